/*
 * Tests the batch-run project picker and the run commands of the main window. ListStore stands in
 * for project access: it hands frmBatchRun a fixed project list and hands the run a shared
 * detailed-output object. RunMenuTest builds a blank database in a temporary folder, stores its
 * path as the LastDB0 setting, and loads a MainForm with the run commands connected. SetUp then
 * installs the store, and TearDown undoes these steps in reverse. The tests cover moving projects
 * between the lists, status-panel clicks refused while a run is going on, and a full model run
 * started from the menu.
 */
#include <gtest/gtest.h>

#include "store/StoredOutput.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <optional>

#include "core/CSession.h"
#include "core/CommandGate.h"
#include "core/SelectDatabase.h"
#include "core/StatusStrip.h"
#include "core/clsDBEngine.h"
#include "core/schema/SchemaCatalog.h"
#include "core/ui/MainForm.h"
#include "platform/scripted_host.h"
#include "run/RunCommands.h"
#include "core/StatusPanels.h"
#include "core/ui/RunStatusBar.h"
#include "run/ui/RunWindow.h"
#include "run/ui/frmBatchRun.h"
#include "sim/sim_test_model.h"
#include "support/test_support.h"

namespace {

// LoadProject and SaveProject do nothing, so only the list and the detailed-output settings reach
// the code under test.
struct ListStore : IProjectAccess {
    std::vector<ProjectListEntry> list;
    std::shared_ptr<CDetailedOutput> out = std::make_shared<CDetailedOutput>();
    std::shared_ptr<CDetailedOutput> detailedOutput() override { return out; }
    std::vector<ProjectListEntry> GetProjectList() override { return list; }
    void LoadProject(int32_t) override {}
    void SaveProject() override {}
};

QStringList Texts(const QListWidget* l) {
    QStringList t;
    for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
    return t;
}

TEST(frmBatchRunTest, MovingEntriesBetweenTheLists) {
    ScriptedHost host;
    ListStore store;
    store.list = {{4, "Alpha"}, {2, "Beta"}, {9, "Gamma"}};
    frmBatchRun form(store);
    EXPECT_EQ(form.windowTitle(), "Select Projects to Batch Run");
    EXPECT_EQ(Texts(form.lstAvailable), (QStringList{"Alpha", "Beta", "Gamma"}));
    form.cmdRight[1]->click();   // >>
    EXPECT_EQ(form.lstAvailable->count(), 0);
    // After all entries are moved, the IDs come back in list order (4, 2, 9), not sorted. Moving
    // them back restores the original order.
    EXPECT_EQ(form.SelectedIDs(), (std::vector<int32_t>{4, 2, 9}));
    form.cmdLeft[1]->click();    // <<
    EXPECT_EQ(Texts(form.lstAvailable), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_TRUE(form.SelectedIDs().empty());

    // The items are selected in the order 2 then 0, yet they move in list order, Alpha before
    // Gamma.
    form.lstAvailable->item(2)->setSelected(true);
    form.lstAvailable->item(0)->setSelected(true);
    form.cmdRight[0]->click();   // >
    EXPECT_EQ(Texts(form.lstSelected), (QStringList{"Alpha", "Gamma"}));
    EXPECT_EQ(Texts(form.lstAvailable), (QStringList{"Beta"}));
    // Cancel empties the selection result.
    form.Cancelcmd->click();
    EXPECT_TRUE(form.SelectedIDs().empty());
    EXPECT_TRUE(host.messages.shown.empty());
}

TEST(frmBatchRunTest, NoProjectsSaysSo) {
    ScriptedHost host;
    ListStore store;
    frmBatchRun form(store);
    // With an empty list, the form warns once with an exclamation while it is being built, and
    // HasProjects reports false.
    EXPECT_FALSE(form.HasProjects());
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_EQ(host.messages.shown[0].prompt, "There are no projects defined in the database.");
    EXPECT_EQ(host.messages.shown[0].style, mb::Exclamation);
}

// The main window loaded on a blank database, with the run commands.
class RunMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        ResetRunSettings();
        ResetSession();
        ResetStatusStrip();
        ResetDBSelection();
        // The database path is saved as LastDB0 before the form loads, and the run commands are
        // connected before MDIForm_Load.
        const std::string db = (dir / "Projects.mdb").string();
        schema::CreateBlankDatabase(db);
        host.settings.SaveSetting("Kelvo", "Settings", "LastDB0", db);
        form = std::make_unique<MainForm>(nullptr);
        ConnectRunCommands(*form);
        ASSERT_FALSE(form->MDIForm_Load("").endProgram);
        form->show();
        QApplication::processEvents();
        // Output goes under the temporary folder; the Start Model test looks for its CSV below
        // dir/output.
        CDetailedOutput::SetProgramFolder(dir.path());
        InstallProjectAccess(&store);
    }
    void TearDown() override {
        // Project access is removed before the store it points to is destroyed, and the form is
        // destroyed before the database closes.
        InstallProjectAccess(nullptr);
        CDetailedOutput::SetProgramFolder({});
        form.reset();
        gDB().CloseDB();
        ResetModel();
        ResetRunSettings();
    }
    void Click(QWidget* w) {
        // Only a press is sent, with no release, 2 pixels inside the widget. The panel test shows
        // that a press alone is enough to act.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    ScriptedHost host;
    TempDir dir;
    ListStore store;
    std::unique_ptr<MainForm> form;
};

TEST_F(RunMenuTest, PanelClicksAreRefusedWhileRunning) {
    model().gDiagramLoaded = 1;   // a project is open
    runSettings().gDoVariations = true;
    runStatusBar().SetPanelEnabled(RunStatusBar::AnnualMult, true);
    MainRunWindow window(*form);
    std::optional<RunGoingOn> running;
    // While the RunGoingOn object exists, the AnnualMult click leaves gDoVariations on, and a
    // third argument of true disables Batch Run. Once the object is reset, the same click turns
    // gDoVariations off.
    running.emplace();
    window.SetMenuEnabled(true, false, true);
    Click(form->sbStatus()->panel(RunStatusBar::AnnualMult));
    EXPECT_TRUE(runSettings().gDoVariations);
    EXPECT_FALSE(form->Menu(QStringLiteral("MenuRunBatchRun"))->isEnabled());
    running.reset();
    window.SetMenuEnabled(true, false, false);
    Click(form->sbStatus()->panel(RunStatusBar::AnnualMult));
    EXPECT_FALSE(runSettings().gDoVariations);
}

TEST_F(RunMenuTest, StartModelFromTheMenu) {
    using namespace simtest;
    FreshModel(1);
    AddClass(1, 1, 1, 0, 1000, 1);
    AddIC(1, 1, 1.0f, 0, 0);
    SetRun(3, 1, 10, 1.0f);
    model().gProjectName = "Menu Run";
    model().gProjectID = 1;
    model().gDiagramLoaded = 1;   // the project is open
    // ClassesSummary output is enabled, so the run writes ClassesSummary.csv into a folder named
    // after the project.
    store.out->Enabled(dofClassesSummary, true);
    form->SetMenuEnabled(true, false, false);
    form->Menu(QStringLiteral("MenuRunStartModel"))->trigger();
    // The run must finish with no message shown and with valid results. Progress must reach 100
    // with the bar hidden again, Start Model and View Final must be enabled, and no override
    // cursor may be left.
    EXPECT_TRUE(host.messages.shown.empty()) << host.messages.lastPrompt();
    EXPECT_TRUE(model().gResultsValid);
    EXPECT_TRUE(MainFormOutputTime()[1].has_value());
    EXPECT_EQ(runStatusBar().Percent(), 100);
    EXPECT_TRUE(form->Menu(QStringLiteral("MenuRunViewFinal"))->isEnabled());
    EXPECT_TRUE(form->Menu(QStringLiteral("MenuRunStartModel"))->isEnabled());
    EXPECT_FALSE(form->sbStatus()->pbRunStatus->isVisible());
    EXPECT_TRUE(std::filesystem::exists(dir / "output" / "Menu Run" / "ClassesSummary.csv"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
