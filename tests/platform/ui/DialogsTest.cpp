#include <gtest/gtest.h>

#include <QCheckBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include "modal_helper.h"
#include "platform/kelvo_error.h"
#include "platform/ui/Progress.h"
#include "platform/ui/QtHost.h"
#include "platform/ui/frmMsgBoxReminder.h"
#include "platform/ui/frmNagMsg.h"

namespace {

void PressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

struct Shown {
    QString image;
    QStringList buttons;
    QString defaultButton;
    QString escape;
};

Shown Inspect(frmMsgBoxReminder& box) {
    Shown s;
    const std::pair<QLabel*, const char*> images[] = {{box.imgCritical, "critical"},
                                                      {box.imgQuestion, "question"},
                                                      {box.imgWarning, "warning"},
                                                      {box.imgInformation, "information"}};
    for (auto [img, name] : images)
        if (img->isVisibleTo(&box)) s.image = QString::fromLatin1(name);
    for (QPushButton* b : {box.cmdYes, box.cmdNo, box.cmdOK, box.cmdCancel}) {
        if (b->isVisibleTo(&box)) s.buttons << b->text();
        if (b->isVisibleTo(&box) && b->isDefault()) s.defaultButton = b->text();
    }
    if (box.escapeButton()) s.escape = box.escapeButton()->text();
    return s;
}

}  // namespace

TEST(frmMsgBoxReminder, StyleChoosesImageButtonsAndDefault) {
    struct Case {
        int style;
        const char* image;
        QStringList buttons;
        const char* def;
        const char* escape;
    };
    const Case cases[] = {
        {289, "question", {"OK", "Cancel"}, "Cancel", "Cancel"},
        {48, "warning", {"OK"}, "OK", ""},
        {3, "", {"Yes", "No", "Cancel"}, "Yes", "Cancel"},
        {3 | 512, "", {"Yes", "No", "Cancel"}, "Cancel", "Cancel"},
        {4 | 256 | 16, "critical", {"Yes", "No"}, "No", ""},
        {64, "information", {"OK"}, "OK", ""},
        {0, "", {"OK"}, "OK", ""},
    };
    for (const auto& c : cases) {
        frmMsgBoxReminder box;
        Shown seen;
        WhenModal([&](QWidget* w) {
            seen = Inspect(box);
            static_cast<QDialog*>(w)->close();
        });
        box.MsgBox(QStringLiteral("Prompt"), c.style, QStringLiteral("Title"));
        EXPECT_EQ(seen.image, QString::fromLatin1(c.image)) << c.style;
        EXPECT_EQ(seen.buttons, c.buttons) << c.style;
        EXPECT_EQ(seen.defaultButton, QString::fromLatin1(c.def)) << c.style;
        EXPECT_EQ(seen.escape, QString::fromLatin1(c.escape)) << c.style;
    }
}

TEST(frmMsgBoxReminder, AnswersAndCheckBox) {
    {
        // 289: Escape answers Cancel; the cleared box reads false afterwards.
        frmMsgBoxReminder box;
        box.setRemindAgainCaption(QStringLiteral("Remind me each time."));
        QString caption, title, prompt;
        WhenModal([&](QWidget* w) {
            caption = box.chkRemindAgain->text();
            title = w->windowTitle();
            prompt = box.lblPrompt->text();
            EXPECT_TRUE(box.chkRemindAgain->isChecked());
            box.chkRemindAgain->click();
            PressKey(w, Qt::Key_Escape);
        });
        EXPECT_EQ(box.MsgBox(QStringLiteral("Delete it?"), 289, QStringLiteral("Delete")), 2);
        EXPECT_EQ(caption, QStringLiteral("Remind me each time."));
        EXPECT_EQ(title, QStringLiteral("Delete"));
        EXPECT_EQ(prompt, QStringLiteral("Delete it?"));
        EXPECT_FALSE(box.RemindAgain());
    }
    {
        // Enter presses the default; Yes/No/Cancel buttons answer 6/7/2.
        frmMsgBoxReminder box;
        WhenModal([&](QWidget* w) { PressKey(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return); });
        EXPECT_EQ(box.MsgBox(QStringLiteral("p"), 289, QStringLiteral("t")), 2);
        WhenModal([&](QWidget*) { box.cmdNo->click(); });
        EXPECT_EQ(box.MsgBox(QStringLiteral("p"), 3, QStringLiteral("t")), 7);
        WhenModal([&](QWidget*) { box.cmdYes->click(); });
        EXPECT_EQ(box.MsgBox(QStringLiteral("p"), 4, QStringLiteral("t")), 6);
        EXPECT_TRUE(box.RemindAgain());
    }
    {
        // Closed without a button: the preset answer (0 for Yes/No in a new box).
        frmMsgBoxReminder box;
        WhenModal([&](QWidget* w) { w->close(); });
        EXPECT_EQ(box.MsgBox(QStringLiteral("p"), 4, QStringLiteral("t")), 0);
        WhenModal([&](QWidget* w) { w->close(); });
        EXPECT_EQ(box.MsgBox(QStringLiteral("p"), 0, QStringLiteral("t")), 1);
    }
}

TEST(frmMsgBoxReminder, OKAloneIsCentredAndNoButtonsOverlap) {
    frmMsgBoxReminder box;
    int okCentre = -1;
    WhenModal([&](QWidget* w) {
        okCentre = box.cmdOK->geometry().center().x();
        w->close();
    });
    box.MsgBox(QStringLiteral("p"), 0, QStringLiteral("t"));
    EXPECT_NEAR(okCentre, box.width() / 2, 2);

    QRect yes, no, cancel;
    WhenModal([&](QWidget* w) {
        yes = box.cmdYes->geometry();
        no = box.cmdNo->geometry();
        cancel = box.cmdCancel->geometry();
        w->close();
    });
    box.MsgBox(QStringLiteral("p"), 3, QStringLiteral("t"));
    EXPECT_FALSE(yes.intersects(no));
    EXPECT_FALSE(no.intersects(cancel));
    EXPECT_TRUE(box.rect().contains(cancel));
}

TEST(QtMessages, NagWindowKeepsItsCheckBox) {
    QtMessages m;
    WhenModal([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Kelvo Information"));
        EXPECT_EQ(m.nagWindow()->lblMessage->text(), QStringLiteral("Copied to all regions."));
        EXPECT_FALSE(m.nagWindow()->chkNoNag->isChecked());
        m.nagWindow()->chkNoNag->click();
        m.nagWindow()->OKButton->click();
    });
    EXPECT_TRUE(m.NagMsg("Copied to all regions."));
    EXPECT_FALSE(m.nagWindow()->isVisible());
    WhenModal([&](QWidget*) { m.nagWindow()->OKButton->click(); });
    EXPECT_TRUE(m.NagMsg("Again."));  // still checked from the first showing
}

TEST(QtMessages, MessageBoxButtonsIconAndAnswers) {
    struct Case {
        int style;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton def;
        QMessageBox::StandardButton press;
        int answer;
    };
    const Case cases[] = {
        {mb::OKOnly, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, 1},
        {mb::OKCancel | mb::Exclamation, QMessageBox::Warning,
         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel, 2},
        {mb::YesNoCancel | mb::Exclamation | mb::DefaultButton2, QMessageBox::Warning,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No,
         QMessageBox::Yes, 6},
        {mb::YesNo | mb::Question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Yes, QMessageBox::No, 7},
        {mb::Critical, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, 1},
    };
    QtMessages m;
    for (const auto& c : cases) {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton def = QMessageBox::NoButton;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            def = box->standardButton(box->defaultButton());
            box->button(c.press)->click();
        });
        EXPECT_EQ(m.MsgBox("Text", c.style, ""), c.answer) << c.style;
        EXPECT_EQ(title, QStringLiteral("Kelvo"));
        EXPECT_EQ(text, QStringLiteral("Text"));
        EXPECT_EQ(icon, c.icon) << c.style;
        EXPECT_EQ(buttons, c.buttons) << c.style;
        EXPECT_EQ(def, c.def) << c.style;
    }
}

// Right after a file dialog no window is active; a box then still belongs
// to the program's main window, so it is centred on it.
TEST(QtMessages, WithNoActiveWindowTheBoxBelongsToTheMainWindow) {
    QMainWindow main;
    main.show();
    QApplication::processEvents();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QtMessages m;
    QWidget* parent = nullptr;
    WhenModal([&](QWidget* w) {
        parent = w->parentWidget();
        static_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
    });
    m.MsgBox("YSG and YTM information successfully read!", mb::OKOnly, "");
    EXPECT_EQ(parent, &main);
}

TEST(QtMessages, InputBoxOffersDefaultAndCancels) {
    QtMessages m;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->textValue(), QStringLiteral("5"));
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Kelvo"));
        dlg->setTextValue(QStringLiteral(" 12 "));
        dlg->accept();
    });
    EXPECT_EQ(m.InputBox("How many?", "", "5"), std::optional<std::string>(" 12 "));
    WhenModal([&](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(m.InputBox("How many?", "", "5"), std::nullopt);
}

TEST(Progress, MadeCountsStepsUpToMax) {
    Progress p;
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Please wait..."));
    EXPECT_EQ(p.lblProcess->text(), QStringLiteral("Processing"));
    EXPECT_EQ(p.pbProgress->value(), 1);
    const std::pair<int16_t, int> steps[] = {{30, 30}, {50, 80}, {50, 100}, {0, 0}, {5, 5}};
    for (auto [step, value] : steps) {
        p.Made(step);
        EXPECT_EQ(p.pbProgress->value(), value) << step;
    }
    p.Prompt(QStringLiteral("Saving transitions"));
    EXPECT_EQ(p.lblProcess->text(), QStringLiteral("Saving transitions"));

    p.pbProgress->setMaximum(32767);
    p.Made(0);
    p.Made(32767);
    try {
        p.Made(1);
        FAIL() << "no overflow";
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.number, kelvo_err::Overflow);
    }
}

TEST(QtProgress, HostWindowLivesFromShowToHide) {
    QtProgress progress;
    progress.Show();
    ASSERT_NE(progress.window(), nullptr);
    EXPECT_TRUE(progress.window()->isVisible());
    progress.SetMax(10);
    progress.Made(4);
    EXPECT_EQ(progress.window()->pbProgress->value(), 4);
    progress.Hide();
    EXPECT_EQ(progress.window(), nullptr);
}
