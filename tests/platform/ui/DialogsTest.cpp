/*
 * Drives the program's modal dialogs in tests. Each test first arms WhenModal with a callback that
 * receives the dialog once it is up, inspects it and answers it by a click, a key or a close. Only
 * then does the test make the blocking call and check what it returns. The callback must be armed
 * before the call, because the call does not return until the dialog has closed. frmMsgBoxReminder
 * is checked for how its style number picks the image, buttons, default and escape, and for its
 * answer codes, check box and layout; QtMessages, Progress, QtProgress and QtFileDialogs are
 * checked for their own showings, answers and start folders.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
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
#include "support/test_support.h"

namespace {

// Sends only a key press, with no release, straight to the widget through sendEvent, so the dialog
// has handled it before the call returns.
void PressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Holds what Inspect found on a reminder box. A field stays empty when nothing matches, so an
// empty image means no image is shown.
struct Shown {
    QString image;
    QStringList buttons;
    QString defaultButton;
    QString escape;
};

// Reads the box while it is shown, judging each widget by its visibility relative to the box. If
// more than one image were visible, the last one in the list would win. Buttons are collected in
// the fixed order Yes, No, OK, Cancel, and the expected lists in the tests follow that order.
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
    // escapeButton can be null, as the lone-OK rows expect, and then escape stays empty.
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
    // Each row gives a style number, then the image, the visible buttons, the default button and
    // the escape button the box must show. Adding 512 to style 3 moves the default from Yes to
    // Cancel, and style 0 gives a lone OK with no image.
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
        // Fills seen inside the callback, because the buttons' visibility and default are only
        // meaningful while the box is shown; closing it lets MsgBox return.
        WhenModal([&](QWidget* w) {
            seen = Inspect(box);
            static_cast<QDialog*>(w)->close();
        });
        box.MsgBox(QStringLiteral("Prompt"), c.style, QStringLiteral("Title"));
        // Each failure message is tagged with the row's style.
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
            // Clears the check box, which starts ticked, then presses Escape, which answers with
            // the escape button Cancel, so MsgBox returns 2.
            box.chkRemindAgain->click();
            PressKey(w, Qt::Key_Escape);
        });
        EXPECT_EQ(box.MsgBox(QStringLiteral("Delete it?"), 289, QStringLiteral("Delete")), 2);
        EXPECT_EQ(caption, QStringLiteral("Remind me each time."));
        EXPECT_EQ(title, QStringLiteral("Delete"));
        EXPECT_EQ(prompt, QStringLiteral("Delete it?"));
        // RemindAgain still reports the check box after the box has closed.
        EXPECT_FALSE(box.RemindAgain());
    }
    {
        // Enter presses the default; Yes/No/Cancel buttons answer 6/7/2.
        frmMsgBoxReminder box;
        // Return goes to the focused widget if there is one, otherwise to the dialog, so the
        // default button Cancel takes it and MsgBox returns 2.
        WhenModal([&](QWidget* w) { PressKey(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return); });
        EXPECT_EQ(box.MsgBox(QStringLiteral("p"), 289, QStringLiteral("t")), 2);
        WhenModal([&](QWidget*) { box.cmdNo->click(); });
        EXPECT_EQ(box.MsgBox(QStringLiteral("p"), 3, QStringLiteral("t")), 7);
        WhenModal([&](QWidget*) { box.cmdYes->click(); });
        EXPECT_EQ(box.MsgBox(QStringLiteral("p"), 4, QStringLiteral("t")), 6);
        // The check box was never touched in this box, so it stays set across all three showings.
        EXPECT_TRUE(box.RemindAgain());
    }
    {
        // Closed without a button: the preset answer (0 for Yes/No in a new box).
        frmMsgBoxReminder box;
        // Closing without a button leaves the preset answer, which is 0 for style 4 in a new box
        // and 1 for the lone-OK style 0.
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
    // The lone OK's centre must lie within 2 pixels of half the box width, which allows for
    // rounding.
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
    // Besides not overlapping its neighbours, Cancel must lie wholly inside the box.
    EXPECT_TRUE(box.rect().contains(cancel));
}

// The question before a calculated attribute and its values go runs to
// three lines: the label grows to hold them and the check box and buttons
// stay below it; a short prompt afterwards gives the usual box back.
TEST(frmMsgBoxReminder, ALongPromptIsShownWhole) {
    frmMsgBoxReminder box;
    const QString longPrompt = QStringLiteral(
        "This calculated attribute has related values and/or limits. Deleting this attribute will delete those "
        "values/limits as well.  Continue?");
    // needed is the label's height for its current width, that is, the height the wrapped text
    // requires.
    struct Seen {
        QRect label, check, yes, dialog;
        int needed = 0;
    };
    // Shows the box once with the Yes/No question style and answers No. The geometry is captured
    // inside the callback, while the box is laid out.
    auto show = [&box](const QString& prompt) {
        Seen seen;
        WhenModal([&seen, &box](QWidget*) {
            seen = {box.lblPrompt->geometry(), box.chkRemindAgain->geometry(), box.cmdYes->geometry(), box.rect(),
                    box.lblPrompt->heightForWidth(box.lblPrompt->width())};
            box.grab().save(QStringLiteral("/tmp/kelvo_reminder.png"));
            box.cmdNo->click();
        });
        box.MsgBox(prompt, mb::YesNo | mb::Question, QStringLiteral("Delete Calculated Attribute's related Values/Limits?"));
        return seen;
    };
    const Seen tall = show(longPrompt);
    // The label must be at least as tall as its wrapped text, the check box must sit at or below
    // the label, and Yes must sit strictly below the check box.
    EXPECT_GE(tall.label.height(), tall.needed);
    EXPECT_GE(tall.check.top(), tall.label.bottom());
    EXPECT_GT(tall.yes.top(), tall.check.bottom());
    EXPECT_TRUE(tall.dialog.contains(tall.yes));
    // The same box reused with a short prompt must shrink back, so both its height and the Yes
    // position drop.
    const Seen small = show(QStringLiteral("Delete it?"));
    EXPECT_LT(small.dialog.height(), tall.dialog.height());
    EXPECT_LT(small.yes.top(), tall.yes.top());
}

TEST(QtMessages, NagWindowKeepsItsCheckBox) {
    QtMessages m;
    WhenModal([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Kelvo Information"));
        EXPECT_EQ(m.nagWindow()->lblMessage->text(), QStringLiteral("Copied to all regions."));
        EXPECT_FALSE(m.nagWindow()->chkNoNag->isChecked());
        // Ticking the check box and then pressing OK makes NagMsg return true, the state of the
        // check box.
        m.nagWindow()->chkNoNag->click();
        m.nagWindow()->OKButton->click();
    });
    EXPECT_TRUE(m.NagMsg("Copied to all regions."));
    // The nag window is hidden rather than destroyed, since nagWindow() is used again below.
    EXPECT_FALSE(m.nagWindow()->isVisible());
    // Pressing only OK this time; the check box is not reset between showings.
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
    // Each row gives the style, the expected icon, the button set and the default, the button to
    // press and the code MsgBox must return. DefaultButton2 moves the default from Yes to No. The
    // codes are the reminder box's: 1 for OK, 2 for Cancel, 6 for Yes and 7 for No.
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
        // An empty title gives the fixed program title that is checked below.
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
    // Showing the window and processing events makes it a live top-level; clearing the active
    // window then gives the state that follows a file dialog.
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
    // The box's parent must be the main window even though no window was active.
    EXPECT_EQ(parent, &main);
}

TEST(QtMessages, InputBoxOffersDefaultAndCancels) {
    QtMessages m;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->textValue(), QStringLiteral("5"));
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Kelvo"));
        // The answer comes back exactly as typed, with its spaces, and is neither trimmed nor
        // converted.
        dlg->setTextValue(QStringLiteral(" 12 "));
        dlg->accept();
    });
    EXPECT_EQ(m.InputBox("How many?", "", "5"), std::optional<std::string>(" 12 "));
    // Rejecting gives nullopt, which stays distinct from an empty answer.
    WhenModal([&](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(m.InputBox("How many?", "", "5"), std::nullopt);
}

TEST(Progress, MadeCountsStepsUpToMax) {
    Progress p;
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Please wait..."));
    EXPECT_EQ(p.lblProcess->text(), QStringLiteral("Processing"));
    // A new Progress starts its bar at 1.
    EXPECT_EQ(p.pbProgress->value(), 1);
    // Each pair is a step and the value expected after it. Steps add up (30, then 80), the sum
    // caps at the maximum of 100, a 0 step resets the bar to 0, and 5 then adds from there.
    const std::pair<int16_t, int> steps[] = {{30, 30}, {50, 80}, {50, 100}, {0, 0}, {5, 5}};
    for (auto [step, value] : steps) {
        p.Made(step);
        EXPECT_EQ(p.pbProgress->value(), value) << step;
    }
    p.Prompt(QStringLiteral("Saving transitions"));
    EXPECT_EQ(p.lblProcess->text(), QStringLiteral("Saving transitions"));

    // With the maximum at 32767, Made(0) resets and Made(32767) reaches the top. One more step
    // passes the int16_t range and must throw KelvoError with Overflow instead of capping as it
    // did at 100.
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
    // window() exists only between Show and Hide; after Hide it reads null.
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

// --- file dialogs ------------------------------------------------------------

namespace {

// Types the name into the dialog's file-name box and presses Enter, as a
// user does.
void TypeFileName(QFileDialog* dlg, const QString& name) {
    // Finds the dialog's file-name line edit by its object name, which takes the widget-based
    // dialog; the ASSERT stops the helper if no such edit exists.
    auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Selecting everything first makes the typed name replace any proposed text.
    edit->selectAll();
    QTest::keyClicks(edit, name);
    // Return accepts the dialog through its own checks, as a user's Enter would.
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

// The Open for a file the program makes takes a new name; the plain Open
// refuses it with its own notice and stays open. Both take an existing file
// without a question.
TEST(QtFileDialogs, OpenTakesANewNameOnlyForAFileToBeMade) {
    // Runs the same steps for both kinds of Open; show picks the call under test.
    for (const bool newFile : {true, false}) {
        TempDir dir;
        WriteFileBytes(dir / "old.mdb", "x");
        FileDialogRequest req;
        req.title = "Select Kelvo Database";
        req.filter = "Kelvo Database files (*.mdb)|*.mdb|All files (*.*)|*.*";
        req.initDir = dir.path().string();
        QtFileDialogs files;
        auto show = [&] { return newFile ? files.ShowOpenOrNew(req) : files.ShowOpen(req); };
        bool refused = false;
        WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(dlg->fileMode(), newFile ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
            // For the plain Open a second handler is armed from inside the first, to catch and
            // reject the notice that typing a missing name raises.
            if (!newFile)
                WhenModal([&](QWidget* notice) {
                    refused = qobject_cast<QMessageBox*>(notice) != nullptr;
                    static_cast<QDialog*>(notice)->reject();
                });
            TypeFileName(dlg, QStringLiteral("new.mdb"));
            // A refused name leaves the dialog up, so it is rejected here and the plain Open
            // returns an empty string.
            if (dlg->isVisible()) dlg->reject();
        });
        EXPECT_EQ(show(), newFile ? (dir / "new.mdb").string() : std::string());
        EXPECT_EQ(refused, !newFile);
        // Choosing a new name must not create the file.
        EXPECT_FALSE(std::filesystem::exists(dir / "new.mdb"));

        // An existing file is taken by both modes without any notice.
        WhenModal([](QWidget* w) { TypeFileName(qobject_cast<QFileDialog*>(w), QStringLiteral("old.mdb")); });
        EXPECT_EQ(show(), (dir / "old.mdb").string());
    }
}

// A dialog starts in the folder of the file it proposes; a bare name starts
// in the folder chosen last; the caller's folder counts when the name has
// none.
TEST(QtFileDialogs, StartFolder) {
    TempDir a, b;
    const QString folderA = QString::fromStdString(a.path().string());
    const QString folderB = QString::fromStdString(b.path().string());
    QtFileDialogs files;
    QString started;
    auto answer = [&](const char* name) {
        WhenModal([&started, name](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dlg, nullptr);
            started = dlg->directory().absolutePath();
            TypeFileName(dlg, QString::fromLatin1(name));
        });
    };
    FileDialogRequest req;
    // With a full path, the dialog starts in that path's folder, a.
    req.fileName = (a / "d.TX1").string();
    answer("d.TX1");
    EXPECT_EQ(files.ShowSave(req), (a / "d.TX1").string());
    EXPECT_EQ(started, folderA);

    // A bare name with no initDir starts in a, the folder chosen last.
    req.fileName = "d.TX2";
    answer("d.TX2");
    EXPECT_EQ(files.ShowSave(req), (a / "d.TX2").string());
    EXPECT_EQ(started, folderA);

    // initDir now names b, and it counts because the name has no folder.
    req.initDir = b.path().string();
    answer("d.TX3");
    EXPECT_EQ(files.ShowSave(req), (b / "d.TX3").string());
    EXPECT_EQ(started, folderB);

    // Now b is the last folder used.
    req = FileDialogRequest{};
    // An empty request starts in b, the folder used last; rejecting it gives an empty string.
    WhenModal([&started](QWidget* w) {
        started = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_EQ(files.ShowOpen(req), "");
    EXPECT_EQ(started, folderB);
}
