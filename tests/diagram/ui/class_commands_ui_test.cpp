// The class commands' windows on the offscreen platform: a class made
// through the class dialog (pictures of the dialog and the diagram are
// saved as test artefacts), typing letters, the menu wiring, the Class
// Properties windows, printing to a PDF file, and the picture and text
// windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>

#include "core/CSession.h"
#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "core/ui/MainForm.h"
#include "core/ui/frmTwoLists.h"
#include "diagram/ClassCommands.h"
#include "diagram/Diagram.h"
#include "diagram/ui/DiagramCommands.h"
#include "diagram/ui/DiagramInstall.h"
#include "diagram/ui/NewBox.h"
#include "diagram/ui/SPD.h"
#include "diagram/ui/frmPicture.h"
#include "diagram/ui/frmTextEdit.h"
#include "platform/scripted_host.h"
#include "platform/ui/modal_helper.h"
#include "support/mouse_input.h"
#include "support/test_support.h"

namespace {

// Builds a path in a test-artefacts directory next to the build's binary directory. mkpath creates
// the directory first so the image saves that follow can succeed; the pictures are kept to be
// looked at, not compared.
std::string ArtefactPath(const char* name) {
    const QString dir = QStringLiteral(KELVO_BIN_DIR "/../test-artefacts");
    QDir().mkpath(dir);
    return (dir + "/" + name).toStdString();
}

// Pine (PIPO) grass to old growth, A..D in one chain, and the definitions
// the class dialog lists.
void BuildModel() {
    // Every global store is cleared before it is filled, so nothing from an earlier test leaks in.
    // Dropping the model windows leaves LoadDiagram to the fixture's form.
    ResetSession();
    ResetRunSettings();
    ResetModel();
    ResetDiagram();
    ResetClassCommands();
    SetModelWindows(nullptr);
    Model& m = model();
    // Two transition types are sized into the arrays. The group table is redimensioned to 3 group
    // slots by 2 types, type 1 is put in group 1, and type number 1000 maps to type index 1.
    m.gNumTransTypes = 2;
    RedimModelArrays(Variant(1.0));
    m.gTransTypeGroups.Redim(3, 2);
    m.gTransTypeGroups(1, 1) = 1;
    m.gTransTypeIndex(1000) = 1;
    m.gCurPVT = 1;
    m.gCurRegion = 1;
    m.gPVTName = "Upland forest";
    // The cover types are numbered 1000 + k in list order, so PIPO is 1000, ABGR 1001 and POTR
    // 1002. The count of three is stored in CoverTypeCountSlot.
    const char* covers[][2] = {{"PIPO", "Ponderosa pine"}, {"ABGR", "Grand fir"}, {"POTR", "Aspen"}};
    for (int k = 0; k < 3; ++k) {
        AddCoverTypeCode(covers[k][0]);
        SetCoverTypeName(static_cast<int16_t>(1000 + k), covers[k][1]);
        m.gCoverTypeAbbrevs(1000 + k) = covers[k][0];
    }
    m.gCoverTypeIndex(CoverTypeCountSlot) = 3;
    // Five stages are numbered 1..5. The classes use only the first four, so old growth (5) is
    // left free for the dialogs to pick.
    const char* stages[][2] = {{"GF", "Grass forb"}, {"SP", "Sapling"}, {"PL", "Pole"}, {"MS", "Mature"}, {"OG", "Old growth"}};
    for (int s = 1; s <= 5; ++s) {
        SetStageName(static_cast<int16_t>(s), stages[s - 1][1]);
        m.gStageAbbrevs(s) = stages[s - 1][0];
    }
    // Class c gets stage c and a 25-year age band: A 0..24, B 25..49, C 50..74, D 75..999. Each
    // class succeeds to the next and D to itself, and predecessor links are written back from c +
    // 1. Path slot 0 holds the deterministic destination, and the class dictionary key is built by
    // StateClassCode from the stage and "PIPO".
    for (int c = 1; c <= 4; ++c) {
        m.gClassCover(1, c) = 1000;
        m.gClassStage(1, c) = static_cast<int16_t>(c);
        m.gClassStartAge(1, c) = static_cast<int16_t>((c - 1) * 25);
        m.gClassEndAge(1, c) = static_cast<int16_t>(c < 4 ? c * 25 - 1 : 999);
        m.gDetSuccessor(c) = static_cast<int16_t>(c < 4 ? c + 1 : 4);
        if (c < 4) m.gDetPredecessor(c + 1) = static_cast<int16_t>(c);
        m.gPathToCover(1, c, 0) = 1000;
        m.gPathToStage(1, c, 0) = static_cast<int16_t>(c < 4 ? c + 1 : 4);
        SetClassDictEntry(StateClassCode(static_cast<int16_t>(c), "PIPO"), static_cast<int16_t>(c));
        SetClassParts(static_cast<int16_t>(c + 999), 1000, static_cast<int16_t>(c), static_cast<int16_t>(c));
    }
    // The model's class count and region 1's class count must agree, or the diagram and the dialog
    // would see different class sets.
    m.gNumClasses = 4;
    m.gPVTClassCount(1) = 4;
    // Fire from the pole and mature stands back to grass.
    for (int c : {3, 4}) {
        // Classes C and D each get one probabilistic path in slot 1. Its type number is 1000,
        // which maps to type index 1 above; it goes to class 1 (cover 1000, stage 1) with
        // probability 0.02. These are the lines the redisplay test hides and shows.
        m.gClassPathCount(1, c) = 1;
        m.gPathType(1, c, 1) = 1000;
        m.gCurPathToClass(c, 1) = 1;
        m.gPathToCover(1, c, 1) = 1000;
        m.gPathToStage(1, c, 1) = 1;
        m.gPathProb(1, 1, c, 1) = Variant(0.02);
    }
    m.gClassSlot(0) = -1;
}

class ClassCommandWindows : public ::testing::Test {
protected:
    // The model is built before the form exists, and the modified flag is cleared so tests can see
    // a command set it. The form is shown, and the diagram is installed and its commands connected
    // before LoadDiagram, so the diagram window opens inside this form with its menus wired.
    // processEvents lets that window lay itself out.
    ClassCommandWindows() {
        BuildModel();
        statusStrip().SetModified(false);
        form = new MainForm(nullptr);
        form->resize(1100, 760);
        form->show();
        InstallDiagram(*form);
        ConnectDiagramCommands(*form);
        modelWindows().LoadDiagram();
        QApplication::processEvents();
    }
    // The properties factory is cleared first because one test installs a lambda that captures its
    // locals. Events are processed after deleting the form so deferred deletions run before the
    // diagram and class-command state are reset.
    ~ClassCommandWindows() override {
        MDIChildren::SetClassPropertiesFactory(nullptr);
        delete form;
        QApplication::processEvents();
        ResetDiagram();
        ResetClassCommands();
        SetModelWindows(nullptr);
    }
    // Assumes the diagram's window is an SPD; the dynamic_cast result is used without a null
    // check.
    QMdiSubWindow* DiagramWindow() { return dynamic_cast<SPD*>(diagram().window)->subWindow(); }
    // Sends a press and then a release with the same text through sendEvent, which delivers each
    // event at once. The widget therefore sees a whole keystroke before the next line checks it.
    static void Type(QWidget* w, Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &release);
    }
    // Finds a list entry by the number stored under Qt::UserRole, such as a cover number 1002 or a
    // stage number 1, rather than by its position. The result is -1 if no entry carries that
    // number.
    static int Row(QListWidget* list, int data) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == data) return i;
        return -1;
    }

    // Records every message box, prompt answer and queued input for the whole test; tests read
    // lastPrompt from it.
    ScriptedHost scripted;
    MainForm* form = nullptr;
};

}  // namespace

TEST_F(ClassCommandWindows, NewClassThroughTheDialog) {
    ASSERT_TRUE(diagram().FormLoaded);
    // Mode 0 opens the dialog for a new class. The next letter, E after A..D, is filled in and
    // cannot be edited.
    NewBox box(0, form);
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("New Class"));
    EXPECT_EQ(box.NewLetter->text(), QStringLiteral("E"));
    EXPECT_FALSE(box.NewLetter->isEnabled());
    ASSERT_EQ(box.NewCTList->count(), 3);
    // Entries read "abbreviation - name" in the order the cover types were added, so row 1 is
    // ABGR.
    EXPECT_EQ(box.NewCTList->item(1)->text(), QStringLiteral("ABGR - Grand fir"));
    // The class before is preselected.
    EXPECT_EQ(box.NewSSList->currentItem()->text(), QStringLiteral("MS - Mature"));

    // POTR with grass forb is a pair no existing class has, so OK is accepted.
    box.NewCTList->setCurrentRow(Row(box.NewCTList, 1002));
    box.NewSSList->setCurrentRow(Row(box.NewSSList, 1));
    ASSERT_TRUE(box.grab().toImage().save(QString::fromStdString(ArtefactPath("newbox_new_class.png"))));
    box.OKBut->click();
    QApplication::processEvents();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);

    Model& m = model();
    EXPECT_EQ(m.gNumClasses, 5);
    EXPECT_EQ(m.gClassCover(1, 5), 1002);
    EXPECT_EQ(m.gClassStage(1, 5), 1);
    EXPECT_EQ(m.gClassStartAge(1, 5), 0);  // after an end age of 999
    // The state class code is the stage number followed by the cover abbreviation: stage 1 and
    // POTR give "1POTR".
    EXPECT_EQ(m.gStateClassCodes(0, 5).toText(), "1POTR");
    const ClassBoxControl& b = Box(m.gClassSlot(5));
    EXPECT_TRUE(b.Visible);
    EXPECT_EQ(b.Class.Caption, "E");
    EXPECT_EQ(b.CoverType.Caption, "POTR");
    EXPECT_EQ(m.gClassExists(5), 1);
    EXPECT_TRUE(statusStrip().Modified());
    EXPECT_TRUE(form->Menu("MenuSaveAs")->isEnabled());

    // The new row can be scrolled to.
    ASSERT_EQ(m.gDiagramRows, 2);
    EXPECT_GE(diagram().vscrollMax * diagram().mScrollFactor + diagram().Window.ScaleHeight(),
              b.Top + b.Height);
    QMdiSubWindow* sub = DiagramWindow();
    // The sub-window is made 1.5 times as tall only so the saved picture shows more of the
    // diagram.
    sub->resize(sub->width(), sub->height() * 3 / 2);
    QApplication::processEvents();
    const QImage shot = sub->grab().toImage();
    ASSERT_TRUE(shot.save(QString::fromStdString(ArtefactPath("spd_after_new_class.png"))));
}

TEST_F(ClassCommandWindows, DuplicateClassKeepsTheDialogOpen) {
    NewBox box(0, form);
    box.show();
    QApplication::processEvents();
    // The preselected cover 1000 and stage 4 match class D, so OK shows the message and leaves the
    // dialog open; Cancel then adds nothing.
    box.OKBut->click();  // class D's cover and stage are preselected
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(scripted.messages.lastPrompt(), "Class already exists\nChoose another structural stage or cover type.");
    box.CancelBut->click();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(model().gNumClasses, 4);
}

TEST_F(ClassCommandWindows, TypedLettersReadInTheOrderTyped) {
    // Mode 1 edits an existing class, so the letter can be typed.
    NewBox box(1, form);
    box.show();
    QApplication::processEvents();
    EXPECT_TRUE(box.NewLetter->isEnabled());
    box.NewLetter->setFocus();
    // The lower-case c is shown upper-cased, and naming class C moves the stage list to C's stage,
    // pole.
    Type(box.NewLetter, Qt::Key_C, QStringLiteral("c"));
    EXPECT_EQ(box.NewLetter->text(), QStringLiteral("C"));
    EXPECT_EQ(box.NewSSList->currentItem()->text(), QStringLiteral("PL - Pole"));
    // "CB" names no class. The message gives the valid range as A to the last letter, D with four
    // classes.
    Type(box.NewLetter, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(box.NewLetter->text(), QStringLiteral("CB"));
    EXPECT_EQ(scripted.messages.lastPrompt(), "Letter is invalid.  Please enter a letter between A and D");

    // Change C's stage to old growth... which D already is; then to sapling
    // under grand fir.
    box.NewLetter->clear();
    // After clearing, a single C names the class again; ABGR with sapling is a pair no class has.
    Type(box.NewLetter, Qt::Key_C, QStringLiteral("c"));
    box.NewCTList->setCurrentRow(Row(box.NewCTList, 1001));
    box.NewSSList->setCurrentRow(Row(box.NewSSList, 2));
    box.OKBut->click();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(model().gClassCover(1, 3), 1001);
    // B's slot 0 stores the cover of its deterministic destination, so changing C's cover to 1001
    // must also update that entry.
    EXPECT_EQ(model().gPathToCover(1, 2, 0), 1001);  // B still succeeds to C
    EXPECT_EQ(Box(model().gClassSlot(3)).CoverType.Caption, "ABGR");
}

TEST_F(ClassCommandWindows, MenusReachTheCommands) {
    Model& m = model();
    QAction* setLoc = form->Menu(QStringLiteral("MenuDSetLoc"));
    form->SetMenuEnabled(true, false, false);
    // The queued "4" answers the row-count prompt that entering set-location mode asks. The mode
    // sets gSetLocMode to -1 and disables Add until it is left.
    scripted.messages.inputs.push_back(std::string("4"));
    setLoc->trigger();
    EXPECT_TRUE(setLoc->isChecked());
    EXPECT_EQ(m.gSetLocMode, -1);
    EXPECT_EQ(m.gDiagramRows, 4);
    EXPECT_FALSE(form->Menu(QStringLiteral("MenuDAdd"))->isEnabled());
    QApplication::processEvents();
    DiagramWindow()->grab().toImage().save(QString::fromStdString(ArtefactPath("spd_set_locations.png")));
    // A second trigger toggles the checked action off, restoring mode 0 and Add.
    setLoc->trigger();
    EXPECT_FALSE(setLoc->isChecked());
    EXPECT_EQ(m.gSetLocMode, 0);
    EXPECT_TRUE(form->Menu(QStringLiteral("MenuDAdd"))->isEnabled());

    // Delete through the menu: D leads nowhere but into itself once C stops.
    m.gDetSuccessor(3) = 3;
    // The queued "d" is the letter the delete command asks for. Deleting D clears its cover to 0
    // and leaves three classes.
    scripted.messages.inputs.push_back(std::string("d"));
    form->Menu(QStringLiteral("MenuDelete"))->trigger();
    EXPECT_EQ(m.gClassCover(1, 4), 0);
    EXPECT_EQ(m.gNumClasses, 3);
}

TEST_F(ClassCommandWindows, ClassPropertiesWindowsOpenOnceAndCascade) {
    Model& m = model();
    // No Class Properties window can be made yet: nothing happens.
    m.gSelectedBox = m.gClassSlot(2);
    // With no factory installed, ShowClassProperties opens no window at all.
    ShowClassProperties();
    EXPECT_EQ(form->gMDIChildren().Count(), 0);

    int made = 0;
    // The factory counts each call, so the test can tell whether a window was made anew or reused.
    MDIChildren::SetClassPropertiesFactory([&] {
        ++made;
        return new QLabel(QStringLiteral("properties"));
    });
    ShowClassProperties();
    ASSERT_EQ(form->gMDIChildren().Count(), 1);
    // The window is found by its title, which joins the class letter, cover abbreviation and stage
    // abbreviation (B: PIPO SP).
    QWidget* w = form->gMDIChildren().FormFound(QStringLiteral("Class Properties for Class B: PIPO SP"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Class Properties for Class B: PIPO SP"));
    EXPECT_EQ(form->ChildPositionLeft, 500);
    EXPECT_EQ(form->ChildPositionTop, 500);

    // A double click on the same box brings the same window forward.
    ClassBoxDblClick(static_cast<int16_t>(m.gClassSlot(2)));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(form->gMDIChildren().Count(), 1);

    // A different box opened through the pop-up menu gets its own window and a second factory
    // call.
    m.gSelectedBox = m.gClassSlot(3);
    form->Menu(QStringLiteral("mnuPopupClassProperties"))->trigger();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(form->gMDIChildren().Count(), 2);

    // The transition editors wait while these are open.
    form->Menu(QStringLiteral("MenuDiagramEditPathwaysDeterm"))->trigger();
    EXPECT_EQ(scripted.messages.lastPrompt(),
              "Please close all Class Properties forms before opening the Deterministic Pathways form.");
}

TEST_F(ClassCommandWindows, RedisplayDrawsOnlyTheChosenGroups) {
    Model& m = model();
    // Group tables are sized to the session's group maximum. Fire lists transition type 1, the
    // type of the C-to-A and D-to-A paths, and Insects lists type 2.
    m.gTransGroupNames.Redim(session().MaxDistGrps);
    m.gTransGroupMembers.Redim(session().MaxDistGrps, 1);
    m.gTransGroupNames(1) = "Fire";
    m.gTransGroupMembers(1, 0) = 1;
    m.gTransGroupMembers(1, 1) = 1;
    m.gTransGroupNames(2) = "Insects";
    m.gTransGroupMembers(2, 0) = 1;
    m.gTransGroupMembers(2, 1) = 2;
    // Reports whether a non-succession line from one box to another is currently drawn.
    auto line = [](int from, int to) {
        for (const DiagramLine& l : diagram().Lines)
            if (l.From == from && l.To == to && !l.Succession) return true;
        return false;
    };
    // Counts the succession lines; the bool adds as 0 or 1.
    auto successions = [] {
        int n = 0;
        for (const DiagramLine& l : diagram().Lines) n += l.Succession;
        return n;
    };
    // The fire line from C to A must be drawn before the redisplay, or its disappearance later
    // would prove nothing.
    ASSERT_TRUE(line(3, 1));
    form->SetMenuEnabled(true, false, false);

    // All transitions off, deterministic on, fire left out.
    bool shown = false;
    // Runs when the Redisplay dialog goes modal. While "all transitions" is checked, the
    // deterministic box and the group list are disabled. Unchecking it enables both, and the click
    // on the deterministic box turns it on; no group is moved across, so Fire stays hidden.
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<frmTwoLists*>(w);
        ASSERT_NE(dlg, nullptr);
        shown = true;
        EXPECT_EQ(dlg->windowTitle(), "Redisplay Pathways");
        EXPECT_TRUE(dlg->chkAll[0]->isChecked());
        EXPECT_FALSE(dlg->chkAll[1]->isEnabled());
        EXPECT_FALSE(dlg->lstAvailable->isEnabled());
        EXPECT_FALSE(dlg->chkAll[2]->isVisible());
        EXPECT_TRUE(dlg->Frame1->isVisible());
        EXPECT_TRUE(dlg->optFilter[0]->isChecked());
        EXPECT_EQ(Texts(dlg->lstAvailable), QStringList({"Fire", "Insects"}));
        MouseClick(dlg->chkAll[0]);
        EXPECT_TRUE(dlg->chkAll[1]->isEnabled());
        EXPECT_TRUE(dlg->lstAvailable->isEnabled());
        MouseClick(dlg->chkAll[1]);
        MouseClick(dlg->OKcmd);
    });
    form->Menu(QStringLiteral("MenuRedraw"))->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(m.gShownTransGroups(SlotAllTransitions), 0);
    EXPECT_EQ(m.gShownTransGroups(SlotDeterministic), 1);
    EXPECT_EQ(m.gShownTransGroups(TransGroupSlot(1)), 0);
    // Filter option 0 stores -1. Both fire lines then disappear, while succession lines are still
    // drawn.
    EXPECT_EQ(m.gPathwayFilter, -1);
    EXPECT_FALSE(line(3, 1));
    EXPECT_FALSE(line(4, 1));
    EXPECT_GT(successions(), 0);

    // The box's pop-up entry: fire chosen, no zero probabilities, the
    // selected class drawn with it.
    m.gSelectedBox = m.gClassSlot(4);
    // From a box's pop-up entry, option 2 draws only the selected class and Fire is moved across
    // with cmdRight[0]. The filter becomes 1, so D's fire line to A is drawn but C's is not.
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<frmTwoLists*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->optFilter[0]->isChecked());
        MouseClick(dlg->optFilter[2]);
        ASSERT_TRUE(ClickItem(dlg->lstAvailable, "Fire"));
        MouseClick(dlg->cmdRight[0]);
        MouseClick(dlg->OKcmd);
    });
    QAction* popup = form->Menu(QStringLiteral("mnuPopupRedisp(1)"));
    popup->setEnabled(true);
    popup->trigger();
    EXPECT_EQ(m.gShownTransGroups(TransGroupSlot(1)), 1);
    EXPECT_EQ(m.gPathwayFilter, 1);
    EXPECT_TRUE(line(4, 1));
    EXPECT_FALSE(line(3, 1));  // only the selected class is drawn

    // The entry beside the boxes; Cancel stores nothing and draws nothing new.
    const std::vector<int16_t> before(m.gShownTransGroups.begin(), m.gShownTransGroups.end());
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<frmTwoLists*>(w);
        ASSERT_NE(dlg, nullptr);
        MouseClick(dlg->cmdLeft[1]);
        MouseClick(dlg->Cancelcmd);
    });
    popup = form->Menu(QStringLiteral("mnuPopupRedisp(0)"));
    popup->setEnabled(true);
    popup->trigger();
    EXPECT_EQ(std::vector<int16_t>(m.gShownTransGroups.begin(), m.gShownTransGroups.end()), before);
    EXPECT_TRUE(line(4, 1));
}

TEST_F(ClassCommandWindows, PrintsTheDiagramAsVectorPages) {
    TempDir dir;
    const std::string pdf = (dir / "diagram.pdf").string();
    // A high-resolution printer writes the pages to a PDF file in a temporary directory instead of
    // a device.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    // The window size and the first box's colour are saved because printing changes them for the
    // pages; both must be back afterwards.
    const DiagramWindowMetrics before = diagram().Window;
    const RGBColour colour = Box(0).BackColor;
    const int pages = PrintDiagramPages(printer);
    EXPECT_GE(pages, 1);
    const std::string bytes = ReadFileBytes(pdf);
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    // Vector output: no page is a picture.
    EXPECT_EQ(bytes.find("/Subtype /Image"), std::string::npos);
    EXPECT_EQ(diagram().Window.Width, before.Width);
    EXPECT_EQ(diagram().Window.Height, before.Height);
    EXPECT_EQ(Box(0).BackColor, colour);
}

TEST(PictureAndTextWindows, PictureTakesItsSizeOrReportsTheError) {
    ScriptedHost scripted;
    TempDir dir;
    {
        // The inner scope destroys this window before the second one is made. A missing file
        // reports the load error and leaves the picture control hidden.
        frmPicture pic;
        pic.PicFilename = QString::fromStdString((dir / "missing.png").string());
        pic.show();
        QApplication::processEvents();
        EXPECT_EQ(scripted.messages.lastPrompt(), "Error loading the picture.");
        EXPECT_FALSE(pic.Pict->isVisible());
    }
    // A 640 by 360 image written to disk. On a successful load the picture sits at the origin at
    // that size, the window takes the same size, and no second message is added.
    QImage image(640, 360, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString file = QString::fromStdString((dir / "stand.png").string());
    ASSERT_TRUE(image.save(file));
    frmPicture pic;
    pic.PicFilename = file;
    pic.show();
    QApplication::processEvents();
    EXPECT_TRUE(pic.Pict->isVisible());
    EXPECT_EQ(pic.Pict->geometry(), QRect(0, 0, 640, 360));
    EXPECT_EQ(pic.size(), QSize(640, 360));
    EXPECT_EQ(scripted.messages.shown.size(), 1u);
}

TEST(PictureAndTextWindows, TextEditorButtonsAndKeys) {
    frmTextEdit ed;
    EXPECT_EQ(ed.windowTitle(), QStringLiteral("Text"));
    ed.txtEditText->setPlainText(QStringLiteral("Dry site"));
    ed.show();
    QApplication::processEvents();
    ed.txtEditText->setFocus();
    ed.txtEditText->moveCursor(QTextCursor::End);
    // Return typed in the text box adds a line break and does not close the editor.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(ed.txtEditText, &enter);
    EXPECT_TRUE(ed.isVisible());
    EXPECT_EQ(ed.txtEditText->toPlainText(), QStringLiteral("Dry site\n"));

    // Escape sent to the window hides it and sets Cancelled.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&ed, &esc);
    EXPECT_FALSE(ed.isVisible());
    EXPECT_TRUE(ed.Cancelled);

    ed.show();
    // OK hides the editor with Cancelled cleared and keeps the typed text.
    ed.cmdOK->click();
    EXPECT_FALSE(ed.isVisible());
    EXPECT_FALSE(ed.Cancelled);
    EXPECT_EQ(ed.txtEditText->toPlainText(), QStringLiteral("Dry site\n"));
}
