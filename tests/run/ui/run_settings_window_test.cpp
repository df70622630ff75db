// The model fixture comes before Qt, whose "slots" keyword it would meet.
#include "run/run_settings_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "core/model/RunSettings.h"
#include "core/ui/MainForm.h"
#include "core/ui/frmTwoLists.h"
#include "editors/ui/EditorCommands.h"
#include "platform/ui/modal_helper.h"
#include "support/mouse_input.h"
#include "run/ui/frmRunSettings.h"
#include "run/ui/frmTimeIntervals.h"

namespace {

// Sets the text and then raises editingFinished by hand, because QLineEdit::setText does not emit
// that signal. The dialog's handler for that signal is what takes the value and marks the dialog
// dirty, as the dirty() checks that follow show.
void Leave(QLineEdit* box, const QString& text) {
    box->setText(text);
    emit box->editingFinished();
}

// Saves a picture of the widget in the parent of the binary directory. A failed save fails the
// check and prints the path, but the test goes on.
void SaveScreenshot(QWidget& w, const char* name) {
    const QString path = QString::fromUtf8(KELVO_BIN_DIR) + "/../" + name;
    EXPECT_TRUE(w.grab().save(path)) << path.toStdString();
}

}  // namespace

// The constructor and the destructor both reset the window callbacks to default-constructed
// values. A callback that one test installs, such as AreaLimits or RunStartModel, therefore cannot
// reach a dialog in the next test.
class RunSettingsWindowTest : public RunSettingsTest {
protected:
    RunSettingsWindowTest() { runSettingsWindows() = RunSettingsWindows(); }
    // The status bar's dialogs are also reset to defaults, so a panel click in a later test starts
    // from a known state.
    ~RunSettingsWindowTest() override {
        runSettingsWindows() = RunSettingsWindows();
        runStatusBar().dialogs = RunStatusDialogs();
    }
};

TEST_F(RunSettingsWindowTest, OKStoresTimestepsAndSimulations) {
    // After OK, gICCount(1, 2) counts the two records passed here, which shows that accepting
    // writes them back.
    SetRecords(1, 2, {{10, 20, 3, 0.25}, {30, 40, 0, 0.75}});
    frmRunSettings dlg;
    // The tab choice is set before Form_Load, as in the test of disabled tabs, so that loading can
    // apply it.
    dlg.RSTab(rstAll);
    dlg.Form_Load(false);
    dlg.resize(720, 480);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Run Settings");
    EXPECT_EQ(dlg.txtGeneral[0]->text(), "100");
    EXPECT_EQ(dlg.cboRegion->currentText(), "North");
    // Filling the boxes during loading does not count as an edit.
    EXPECT_FALSE(dlg.dirty());

    // Box 0 holds the years and box 2 the number of simulations, as gYears 250 and gNumberMC 7
    // after OK show.
    Leave(dlg.txtGeneral[0], "250");
    Leave(dlg.txtGeneral[2], "7");
    EXPECT_TRUE(dlg.dirty());
    dlg.chkAges->setChecked(true);
    dlg.tabOptions->setCurrentIndex(1);
    // processEvents lets the tab switch lay out and paint before the grab is taken.
    QApplication::processEvents();
    SaveScreenshot(dlg, "run_settings_ic.png");
    dlg.tabOptions->setCurrentIndex(0);
    QApplication::processEvents();
    SaveScreenshot(dlg, "run_settings_general.png");

    // OK accepts and hides the dialog, stores the boxes and marks the status strip modified. It
    // also sets the Years panel to "Years: 250" and shows no message.
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(runSettings().gYears, 250);
    EXPECT_EQ(runSettings().gNumberMC, 7);
    EXPECT_TRUE(statusStrip().Modified());
    EXPECT_EQ(m.gICCount(1, 2), 2);
    EXPECT_EQ(runStatusBar().Panel(RunStatusBar::Years).Text, "Years: 250");
    EXPECT_TRUE(shown().empty());
}

TEST_F(RunSettingsWindowTest, GridEditsKeysAndCommands) {
    frmRunSettings dlg;
    dlg.Form_Load(false);
    dlg.chkAges->setChecked(true);
    dlg.chkTSD->setChecked(true);
    dlg.show();
    // Ages are switched on before the grid is read, which is why icMinAge is visible below while
    // icRegion stays hidden.
    QTableView* grid = dlg.gridIC;
    QAbstractItemModel* model = grid->model();
    // Rows 0 and 1 are header rows holding "Class" and "Stage", so data rows start at 2. The first
    // header cell spans three columns and the proportion header spans both header rows.
    ASSERT_EQ(model->rowCount(), 2 + 3);
    EXPECT_EQ(model->index(0, icBox).data().toString(), "Class");
    EXPECT_EQ(model->index(1, icStage).data().toString(), "Stage");
    EXPECT_EQ(grid->columnSpan(0, icBox), 3);
    EXPECT_EQ(grid->rowSpan(0, icPropn), 2);
    EXPECT_TRUE(grid->isColumnHidden(icRegion));
    EXPECT_FALSE(grid->isColumnHidden(icMinAge));
    // In a data row the cover cell is read-only, while the proportion cell can be edited.
    EXPECT_FALSE(model->flags(model->index(2, icCover)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(2, icPropn)) & Qt::ItemIsEditable);

    // Entering 0.25 and 0.5 gives a total of 0.75 and marks the dialog dirty. The total box
    // therefore follows edits made straight through the model.
    model->setData(model->index(2, icPropn), "0.25");
    model->setData(model->index(3, icPropn), "0.5");
    EXPECT_EQ(dlg.txtTotal->text(), "0.75");
    EXPECT_TRUE(dlg.dirty());

    // A letter does not start an edit; Delete clears the current cell.
    grid->setFocus();
    // Typing a letter opens no editor, so no QLineEdit appears in the viewport. Delete then clears
    // row 3's 0.5, and the total drops from 0.75 to 0.25.
    grid->setCurrentIndex(model->index(3, icPropn));
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(grid, &letter);
    EXPECT_TRUE(grid->viewport()->findChildren<QLineEdit*>().isEmpty());
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(grid, &del);
    EXPECT_EQ(model->index(3, icPropn).data().toString(), "");
    EXPECT_EQ(dlg.txtTotal->text(), "0.25");

    // Normalize scales the proportions to a total of 1: the lone 0.25 becomes "1.", with a
    // trailing point, and the total reads "1." as well.
    dlg.cmdNormalize->click();
    EXPECT_EQ(model->index(2, icPropn).data().toString(), "1.");
    EXPECT_EQ(dlg.txtTotal->text(), "1.");

    // New Age adds a row to the current class and makes it current.
    grid->setCurrentIndex(model->index(4, icMinAge));
    // With row 4 current, New Age adds row 5 to the same class and makes it current. The new row's
    // box column reads "C".
    dlg.cmdNewAge->click();
    ASSERT_EQ(model->rowCount(), 2 + 4);
    EXPECT_EQ(grid->currentIndex().row(), 5);
    EXPECT_EQ(model->index(5, icBox).data().toString(), "C");

    // The other region.
    dlg.cboICRegion->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt raises only for a user's choice, so the
    // test emits it to make the dialog load the other region. The area then reads 200, and the
    // grid is back to three data rows without the age row added above.
    emit dlg.cboICRegion->activated(1);
    EXPECT_EQ(dlg.txtArea->text(), "200");
    EXPECT_EQ(model->rowCount(), 2 + 3);

    // Cancel rejects the dialog, and the count checked stays zero, so the grid edits never reach
    // the model.
    dlg.cmdCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(m.gICCount(1, 3), 0);   // nothing saved
}

TEST_F(RunSettingsWindowTest, TabsAndWindowsThatAreNotThere) {
    frmRunSettings dlg;
    // With the dialog opened for initial conditions alone, only tab 1 stays enabled.
    dlg.RSTab(rstInitialConditions);
    dlg.Form_Load(false);
    EXPECT_FALSE(dlg.tabOptions->isTabEnabled(0));
    EXPECT_TRUE(dlg.tabOptions->isTabEnabled(1));
    EXPECT_FALSE(dlg.tabOptions->isTabEnabled(2));
    EXPECT_FALSE(dlg.tabOptions->isTabEnabled(3));
    // The fixture reset leaves these four windows uninstalled in runSettingsWindows, so each
    // button is disabled and carries kNotAvailableTip.
    for (QPushButton* b : {dlg.cmdNumericalAttr, dlg.cmdAreaLim, dlg.cmdSortIC, dlg.cmdRegSequencing}) {
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_EQ(b->toolTip(), kNotAvailableTip);
    }
    // cmdEndValues is off after Form_Load(false) and on after Form_Load(true) below. cmdNewAge
    // stays off while ages are hidden.
    EXPECT_FALSE(dlg.cmdEndValues->isEnabled());
    EXPECT_FALSE(dlg.cmdNewAge->isEnabled());   // ages hidden

    // An installed window enables its button.
    bool opened = false;
    // The callback is installed before `again` loads, since a button's state is set when a dialog
    // loads. It is then replaced by one that compares the owner with `again`, and the click passes
    // that dialog as the owner.
    runSettingsWindows().AreaLimits = [&](QWidget* owner) { opened = owner == &dlg; };
    frmRunSettings again;
    again.Form_Load(true);
    EXPECT_TRUE(again.cmdEndValues->isEnabled());
    ASSERT_TRUE(again.cmdAreaLim->isEnabled());
    runSettingsWindows().AreaLimits = [&](QWidget* owner) { opened = owner == &again; };
    again.cmdAreaLim->click();
    EXPECT_TRUE(opened);
}

TEST_F(RunSettingsWindowTest, OptionsAndOutputReachTheSettings) {
    // Setting slot 2 to 1 before loading makes chkOptions0 start checked, and chkMult[2] starts
    // disabled.
    m.gDisabledTransGroups(TransGroupSlot(2)) = 1;
    frmRunSettings dlg;
    dlg.Form_Load(false);
    EXPECT_TRUE(dlg.chkOptions0->isChecked());
    EXPECT_FALSE(dlg.chkMult[2]->isEnabled());
    // Each click of chkOptions0 writes slot 2 at once, from 1 to 0 and back again, without waiting
    // for OK.
    dlg.chkOptions0->click();
    EXPECT_EQ(m.gDisabledTransGroups(TransGroupSlot(2)), 0);
    dlg.chkOptions0->click();
    EXPECT_EQ(m.gDisabledTransGroups(TransGroupSlot(2)), 1);

    // Turning random mode on fills the seed with "1" and enables Resample. The chkMult[1] choice
    // and report type 3 reach the settings only through OK below, as gDoVariations and detailed
    // output 3.
    dlg.chkRandom->click();
    EXPECT_EQ(dlg.txtRanSeed->text(), "1");
    EXPECT_TRUE(dlg.cmdResample->isEnabled());
    dlg.chkMult[1]->click();
    dlg.chkOPReportType[3]->click();
    EXPECT_TRUE(dlg.chkOPDeterministic->isEnabled());
    dlg.resize(720, 480);
    dlg.show();
    for (int tab : {2, 3}) {
        dlg.tabOptions->setCurrentIndex(tab);
        QApplication::processEvents();
        SaveScreenshot(dlg, tab == 2 ? "run_settings_options.png" : "run_settings_output.png");
    }
    // The timestep box takes digits only. Of "x" and then "4" typed into the empty box, just "4"
    // remains, and OK stores 4 as the interval of output 3.
    dlg.txtOPTimesteps[3]->setText("");
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4");
    QApplication::sendEvent(dlg.txtOPTimesteps[3], &letter);
    QApplication::sendEvent(dlg.txtOPTimesteps[3], &digit);
    EXPECT_EQ(dlg.txtOPTimesteps[3]->text(), "4");
    dlg.cmdOK->click();
    EXPECT_EQ(runSettings().gRandomSeed, 1.0f);
    EXPECT_TRUE(runSettings().gDoVariations);
    EXPECT_TRUE(gProject()->detailedOutput()->Enabled(3));
    EXPECT_EQ(gProject()->detailedOutput()->timestepInterval(3), 4);
}

TEST_F(RunSettingsWindowTest, SelectChoosesTheGroupsToDisable) {
    // Groups 1 and 2 are named and given member entries, so the two-list window has "Wildfire" and
    // "Insects" to offer.
    m.gTransGroupNames.Redim(session().MaxDistGrps);
    m.gTransGroupMembers.Redim(session().MaxDistGrps, 1);
    for (int g : {1, 2}) {
        m.gTransGroupNames(g) = g == 1 ? "Wildfire" : "Insects";
        m.gTransGroupMembers(g, 0) = 1;
        m.gTransGroupMembers(g, 1) = static_cast<int16_t>(g);
    }
    // The Select window is reached through commands connected to a MainForm, so a form is built
    // here even though it is never shown.
    MainForm form(nullptr);
    ConnectRunSettingsCommands(form);
    frmRunSettings dlg;
    dlg.Form_Load(false);
    dlg.tabOptions->setCurrentIndex(2);
    dlg.show();
    // Select stays disabled until chkOptions0 is checked, and has no tooltip once it is enabled.
    EXPECT_FALSE(dlg.cmdSelect0->isEnabled());
    MouseClick(dlg.chkOptions0);
    ASSERT_TRUE(dlg.cmdSelect0->isEnabled());
    EXPECT_TRUE(dlg.cmdSelect0->toolTip().isEmpty());
    // The callback handles the two-list window that Select opens. It moves "Insects" to the
    // right-hand list and presses OK.
    WhenModal([&](QWidget* w) {
        auto* lists = qobject_cast<frmTwoLists*>(w);
        ASSERT_NE(lists, nullptr);
        EXPECT_EQ(lists->windowTitle(), "Select Transitions to Disable");
        ASSERT_TRUE(ClickItem(lists->lstAvailable, "Insects"));
        MouseClick(lists->cmdRight[0]);
        MouseClick(lists->OKcmd);
    });
    MouseClick(dlg.cmdSelect0);
    // Choosing only Insects disables group 2 and leaves group 1 enabled. The option stays checked,
    // and OK keeps the choice.
    EXPECT_EQ(m.gDisabledTransGroups(TransGroupSlot(2)), 1);
    EXPECT_EQ(m.gDisabledTransGroups(TransGroupSlot(1)), 0);
    EXPECT_TRUE(dlg.chkOptions0->isChecked());
    MouseClick(dlg.cmdOK);
    EXPECT_EQ(m.gDisabledTransGroups(TransGroupSlot(2)), 1);
}

TEST_F(RunSettingsWindowTest, RunSavesHidesAndCallsTheRunCommand) {
    frmRunSettings dlg;
    dlg.Form_Load(false);
    dlg.show();
    bool hiddenDuringRun = false;
    // The callback runs after the dialog has saved and hidden itself, so it already sees gYears as
    // 30. The dialog catches the error it throws.
    runSettingsWindows().RunStartModel = [&] {
        hiddenDuringRun = !dlg.isVisible();
        EXPECT_EQ(runSettings().gYears, 30);
        throw KelvoError(75, "RunStartModelClick", "Path/File access error");
    };
    Leave(dlg.txtGeneral[0], "30");
    dlg.cmdRun->click();
    EXPECT_TRUE(hiddenDuringRun);
    ASSERT_EQ(shown().size(), 1u);
    // The message names the dialog's own handler rather than the source given in the thrown error.
    // It joins the error number and the error text with CR LF.
    EXPECT_EQ(shown()[0].prompt, "Error (75) occurred in frmRunSettings.cmdRun_Click():\r\nPath/File access error");
}

TEST_F(RunSettingsWindowTest, MenuAndStatusPanelsOpenTheDialog) {
    MainForm form(nullptr);
    // Connecting the run settings commands installs RunStartModel, which the first assert checks.
    ConnectRunSettingsCommands(form);
    ConnectEditorCommands(form);  // the region-sequence window is the editors'
    ASSERT_TRUE(bool(runSettingsWindows().RunStartModel));
    ASSERT_TRUE(bool(runSettingsWindows().RegionSequence));
    std::vector<std::array<bool, 4>> tabs;
    // Each dialog that opens records which of its four tabs are enabled and is then cancelled, so
    // the call that opened it can return.
    auto check = [&](QWidget* w) {
        auto* dlg = qobject_cast<frmRunSettings*>(w);
        ASSERT_NE(dlg, nullptr);
        std::array<bool, 4> t{};
        for (int i = 0; i < 4; ++i) t[i] = dlg->tabOptions->isTabEnabled(i);
        tabs.push_back(t);
        dlg->cmdCancel->click();
    };
    // The callback is armed before each way of opening the dialog. The menu item gives all four
    // tabs, while the Years panel gives only the first.
    WhenModal(check);
    QAction* settings = form.Menu("MenuRunSettings");
    ASSERT_NE(settings, nullptr);
    // The item is enabled by hand, because Qt ignores trigger() on a disabled QAction.
    settings->setEnabled(true);
    settings->trigger();
    WhenModal(check);
    runStatusBar().PanelClick(RunStatusBar::Years);
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0], (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(tabs[1], (std::array<bool, 4>{true, false, false, false}));
}

TEST_F(RunSettingsWindowTest, TimeIntervalEditor) {
    frmTimeInts dlg;
    // In this mode the title keeps its two leading spaces, and the end-year box shows the last of
    // the steps {1, 100}.
    dlg.FormMode(kTimeIntsAtt);
    dlg.TimeSteps({1, 100});
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "  Time Interval Breakpoints");
    EXPECT_EQ(dlg.EYear->text(), "100");
    for (const char* key : {"2", "5", "x", "-"}) {
        // Key_unknown carries only the text, so the box filters by the character typed. "2" and
        // "5" are kept and "x" and "-" are dropped, which leaves "25".
        QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(dlg.YearInt[1], &e);
    }
    EXPECT_EQ(dlg.YearInt[1]->text(), "25");
    // A single Yes is scripted for a question that the OK press may raise. After it the dialog is
    // accepted and reports Modified.
    host_.messages.answers = {mb::Yes};
    dlg.OKBut->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.Modified());
    // The new breakpoint 25 lands between the two ends, giving {1, 25, 100}.
    EXPECT_EQ(dlg.TimeSteps(), (std::vector<int16_t>{1, 25, 100}));
    SaveScreenshot(dlg, "time_intervals.png");
}
