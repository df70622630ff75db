// Results and the project as the user left them: a change of the run's
// settings or regions makes the last run's results stale, so they can no
// longer be graphed or viewed until the next run, and the next graph draws
// the timesteps its window shows; the Regions window keeps the commands that
// rebuild its copy waiting; a cancelled File > Database leaves the project
// on screen with its unsaved changes.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app_fixture.h"
#include "core/StaleResults.h"
#include "diagram/ui/NewBox.h"
#include "editors/definitions/Definitions.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/ui/Status.h"
#include "platform/sqlite_db.h"
#include "editors/definitions/ui/frmDefinitions.h"
#include "editors/regions/ui/Regions.h"
#include "editors/regions/ui/frmRegionSeq.h"
#include "editors/transitions/ui/TransitionGridView.h"
#include "editors/transitions/ui/TransitionWindows.h"
#include "graphs/ui/GraphCommands.h"
#include "graphs/ui/GraphFrm.h"
#include "graphs/ui/frmGraphOpt.h"
#include "graphs/ui/frmPickLists.h"
#include "run/ui/frmRunSettings.h"
#include "store/ui/frmOpenProject.h"

namespace {

// Each test starts from the project built below, saved as "Stale", and an empty message log, so
// Shown() reports only what the test itself caused.
class StaleResults : public KelvoApp {
public:
    // For the tables' steps, which get the fixture as an argument.
    using KelvoApp::host;
    using KelvoApp::Menu;
    using KelvoApp::OnModal;
    using KelvoApp::Shown;
    using KelvoApp::Showing;

    // Two regions, two classes and a fire pathway, saved as "Stale".
    StaleResults() {
        // The two names give the project regions 1 and 2. The RegionChosen way below switches
        // between them and expects to end on region 2.
        NewProject({"North", "South"});
        NewClass("GRS", "Seed");
        NewClass("FOR", "Pole");
        TypeFirePathway();
        SaveAs("Stale");
        // Clears what the build-up showed, so that a test's first Shown() starts from nothing.
        host.messages.shown.clear();
    }

    // Finds the main form's menu entry by its object name. Whether it is enabled is how the tests
    // see if the results can be graphed or viewed.
    bool Enabled(const char* menu) const { return form->Menu(QString::fromLatin1(menu))->isEnabled(); }

    // The ASSERTs in this void helper end only the helper on failure, not the test, so a caller
    // goes on after a failed run.
    void Run() {
        Menu("MenuRunStartModel");
        ASSERT_TRUE(model().gResultsValid) << Shown();
        ASSERT_TRUE(Enabled("MenuRunGraphResults"));
        ASSERT_TRUE(Enabled("MenuRunViewFinal"));
    }

    // Run > Settings: text typed into the General tab's box, then OK or Cancel.
    void TypeInRunSettings(int box, const char* text, bool ok = true) {
        // The handler is armed before Menu opens the window it works. box indexes txtGeneral: 0 is
        // timesteps, 1 is cells and 2 is simulations, as the checks of gYears, gNumCells and
        // gNumberMC after the first test's loop show.
        OnModal<frmRunSettings>([=](frmRunSettings& d) {
            ClickTab(d.tabOptions, 0);
            TypeIntoBox(d.txtGeneral[static_cast<std::size_t>(box)], QString::fromLatin1(text));
            Click(ok ? d.cmdOK : d.cmdCancel);
        });
        Menu("MenuRunSettings");
        // A null here shows that the click closed the window rather than leaving it open over a
        // refused value.
        ASSERT_EQ(Showing<frmRunSettings>(), nullptr);
    }

    // Run Settings opened from its menu, worked by act, closed with OK.
    void InRunSettings(std::function<void(frmRunSettings&)> act) {
        // act is copied into the handler, so a caller may pass a temporary lambda.
        OnModal<frmRunSettings>([act](frmRunSettings& d) {
            act(d);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
        ASSERT_EQ(Showing<frmRunSettings>(), nullptr);
    }

    // Reads the status window's label text. The tests compare it to "Modified" alongside
    // statusStrip().Modified().
    QString ModifiedLabel() const { return form->statusWindow()->ModifyLabel->text(); }
};

// Fails the test when a modal window comes up while it is armed, closing
// that window so that the test goes on.
class NoModalWindow {
public:
    // open is a window that may stay up without failing the test. The default of null makes any
    // visible modal window a failure.
    explicit NoModalWindow(QWidget* open = nullptr) {
        QObject::connect(&timer_, &QTimer::timeout, [open] {
            // A modal widget that is no longer visible is not reported. Closing the window lets
            // the call that opened it return, so the test is not blocked.
            if (QWidget* w = QApplication::activeModalWidget(); w && w != open && w->isVisible()) {
                ADD_FAILURE() << "a window came up: " << w->metaObject()->className();
                w->close();
            }
        });
        // QTimer fires only while an event loop runs, so the check happens in the nested loop of a
        // modal window. It stops when this object leaves scope.
        timer_.start(5);
    }

private:
    QTimer timer_;
};

// --- results made stale --------------------------------------------------------------------------

TEST_F(StaleResults, ChangesOfTheRunMakeTheResultsStale) {
    // change runs after a fresh run with its graph open. stale says whether the results must be
    // invalid afterwards.
    struct Way {
        const char* name;
        std::function<void(StaleResults&)> change;
        bool stale;
    };
    // The ways share one project, and their effects pile up. Timesteps 120, Cells 250 and
    // Simulations 2 are checked after the loop. TimestepsCancelled and SameTimesteps must then
    // leave gYears at 120.
    const Way ways[] = {
        {"Timesteps", [](StaleResults& t) { t.TypeInRunSettings(0, "120"); }, true},
        {"Cells", [](StaleResults& t) { t.TypeInRunSettings(1, "250"); }, true},
        {"Simulations",
         [](StaleResults& t) {
             t.TypeInRunSettings(2, "2");
             EXPECT_EQ(runSettings().gNumberMC, 2);
         },
         true},
        {"RegionChosen",
         [](StaleResults& t) {
             t.InRunSettings([](frmRunSettings& d) {
                 // Activate and setFocus come before the key press so that the key event reaches
                 // the combo box.
                 ClickTab(d.tabOptions, 0);
                 Click(d.optReg[0]);
                 Activate(d.cboRegion);
                 d.cboRegion->setFocus();
                 QTest::keyClick(d.cboRegion, model().gCurRegion == 1 ? Qt::Key_Down : Qt::Key_Up);
             });
             EXPECT_EQ(model().gCurRegion, 2) << t.Shown();
         },
         true},
        {"RegionSequence",
         [](StaleResults& t) {
             t.InRunSettings([&t](frmRunSettings& d) {
                 ClickTab(d.tabOptions, 0);
                 // The sequence window's handler is armed inside the Run Settings handler, before
                 // cmdRegSequencing opens it. Each New row is the last row: timestep 0 gets N and
                 // timestep 40 gets S.
                 t.OnModal<frmRegionSeq>([](frmRegionSeq& w) {
                     for (const auto& [step, region] : {std::pair{"0", "N"}, std::pair{"40", "S"}}) {
                         Click(w.cmdNew);
                         const int row = w.vsFlex->rowCount() - 1;
                         TypeIntoCell(w.vsFlex, row, 0, QString::fromLatin1(step));
                         TypeIntoCell(w.vsFlex, row, 1, QString::fromLatin1(region));
                     }
                     Click(w.cmdOK);
                 });
                 // The sequence option is picked, and then its button opens the window handled
                 // above.
                 Click(d.optReg[1]);
                 Click(d.cmdRegSequencing);
             });
             // Two rows were typed, so the sequence's second dimension must reach at least 2.
             EXPECT_GE(model().gRegionSequence.UBound(2), 2) << t.Shown();
         },
         true},
        {"TimestepsCancelled", [](StaleResults& t) { t.TypeInRunSettings(0, "80", false); }, false},
        {"SameTimesteps", [](StaleResults& t) { t.TypeInRunSettings(0, std::to_string(runSettings().gYears).c_str()); },
         false},
        {"RegionAdded",
         [](StaleResults& t) {
             // The name queued here is the input taken when New adds the region.
             t.host.messages.inputs = {std::string("East")};
             t.Menu("MenuFilePropMngRegion");
             // Showing finds the window after Menu has returned, so Regions stays open without
             // being modal. The test works it directly.
             Regions* w = t.Showing<Regions>();
             ASSERT_NE(w, nullptr);
             Click(w->cmdNew);
             Click(w->cmdOK);
             EXPECT_EQ(model().gNumRegions, 3);
         },
         true},
        {"RegionRenamed",
         [](StaleResults& t) {
             // A rename keeps the results valid, because the table marks it as not stale.
             t.host.messages.inputs = {std::string("Nord")};
             t.Menu("MenuFilePropMngRegion");
             Regions* w = t.Showing<Regions>();
             ASSERT_NE(w, nullptr);
             Click(w->cmdRename);
             Click(w->cmdOK);
             EXPECT_EQ(model().gRegionNames(1), "Nord");
         },
         false},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        // Every way starts with valid results and an open results window, so each way checks only
        // its own change.
        Run();
        OnModal<frmGraphOpt>([](frmGraphOpt& opt) { Click(opt.cmdOK); });
        Menu("MenuRunGraphResults");
        ASSERT_NE(ResultsWindowHost()->window(), nullptr);
        // Cleared so that Shown() after the change holds only what the change showed.
        host.messages.shown.clear();
        w.change(*this);
        EXPECT_EQ(model().gResultsValid, !w.stale) << Shown();
        EXPECT_EQ(Enabled("MenuRunGraphResults"), !w.stale);
        EXPECT_EQ(Enabled("MenuRunViewFinal"), !w.stale);
        if (w.stale) {
            // A stale run may either destroy the results window or hide it. Both count as closed.
            EXPECT_TRUE(ResultsWindowHost()->window() == nullptr || !ResultsWindowHost()->window()->isVisible());
        }
        EXPECT_TRUE(Enabled("MenuRunStartModel"));
        EXPECT_EQ(Complaints(), "");
    }
    // The typed settings reach the database.
    Save();
    // Reopen reloads from the database, so the three values come from what Save stored, not from
    // memory.
    Reopen();
    EXPECT_EQ(runSettings().gYears, 120);
    EXPECT_EQ(runSettings().gNumCells, 250);
    EXPECT_EQ(runSettings().gNumberMC, 2);
}

// The options window keeps its controls while hidden: after a longer run
// it shows the new last timestep and draws it.
TEST_F(StaleResults, TheNextGraphShowsAndDrawsTheNewLastTimestep) {
    Run();
    OnModal<frmGraphOpt>([](frmGraphOpt& opt) {
        // Before any change, the bar graph's fourth timestep box holds the run's own last
        // timestep.
        EXPECT_EQ(opt.txtBarTimestep[3]->text(), QString::number(runSettings().gYears));
        Click(opt.cmdOK);
    });
    Menu("MenuRunGraphResults");
    // 120 timesteps make the results stale, so graphing is refused until the next run.
    TypeInRunSettings(0, "120");
    ASSERT_FALSE(Enabled("MenuRunGraphResults"));

    Run();
    host.messages.shown.clear();
    OnModal<frmGraphOpt>([](frmGraphOpt& opt) {
        // The hidden options window has refreshed its last-timestep boxes after the 120-step run:
        // bar box 3 and line box 1.
        EXPECT_EQ(opt.txtBarTimestep[3]->text(), "120");
        EXPECT_EQ(opt.txtLineTimestep[1]->text(), "120");
        Click(opt.cmdOK);
    });
    Menu("MenuRunGraphResults");
    EXPECT_EQ(Shown(), "");
    ASSERT_NE(ResultsWindowHost()->window(), nullptr);
    EXPECT_TRUE(ResultsWindowHost()->window()->isVisible());
    // OK has applied the box into the model's bar graph timesteps.
    EXPECT_EQ(model().gBarGraphTimesteps(3), 120);

    // A timestep the user typed and has not applied yet stays in its box.
    TypeInRunSettings(0, "90");
    Run();
    OnModal<frmGraphOpt>([](frmGraphOpt& opt) {
        // After the 90-step run, box 3 follows the new length again.
        EXPECT_EQ(opt.txtBarTimestep[3]->text(), "90");
        TypeIntoBox(opt.txtBarTimestep[2], "40");
        EXPECT_EQ(opt.txtBarTimestep[2]->text(), "40");
        // Typing marks the options changed. The 40 typed then survives Cancel and shows again at
        // the next open.
        EXPECT_TRUE(opt.logic().mOptionsChanged);
        Click(opt.cmdCancel);
    });
    Menu("MenuRunGraphResults");
    OnModal<frmGraphOpt>([](frmGraphOpt& opt) {
        EXPECT_EQ(opt.txtBarTimestep[2]->text(), "40");
        Click(opt.cmdOK);
    });
    Menu("MenuRunGraphResults");
    // Only the OK of that second opening applies the 40 kept in box 2.
    EXPECT_EQ(model().gBarGraphTimesteps(2), 40);
    EXPECT_EQ(Shown(), "");
}

// --- every road that changes what the results are indexed by ------------------------------------

const std::filesystem::path kExamples = std::filesystem::path(KELVO_BIN_DIR) / "examples";

// The example model with its initial conditions, saved, and a run of its
// 100 timesteps whose graphs are open.
class ResultsShapeRoads : public KelvoApp {
public:
    using KelvoApp::host;
    using KelvoApp::Menu;
    using KelvoApp::OnModal;
    using KelvoApp::Showing;
    using KelvoApp::dir;
    using KelvoApp::Save;
    using KelvoApp::Shown;
    using KelvoApp::TypeFirePathway;

    // The scenario file with 100 changed to 150 is written once. Both the ImportScenario150 and
    // ImportPVT roads import it, and the former checks gYears becomes 150.
    ResultsShapeRoads() {
        NewExampleModel();
        host.files.answers = {(kExamples / "savanna.ic").string()};
        Menu("MenuFileImportIC");
        SaveAs("Savanna");
        scenario150 = Changed("savanna.SCN", " 1 Savanna 0  100  1 ", " 1 Savanna 0  150  1 ");
        host.messages.shown.clear();
    }

    // A copy of an example file with one piece of text replaced.
    std::string Changed(const char* file, const std::string& from, const std::string& to) {
        // Only the first occurrence is replaced. On a miss, a failure is recorded and the file is
        // written unchanged. The "changed_" name under dir means a second call for the same file
        // overwrites the first.
        std::string text = ReadFileBytes(kExamples / file);
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << file;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        const std::filesystem::path path = dir / (std::string("changed_") + file);
        WriteFileBytes(path, text);
        return path.string();
    }

    bool Enabled(const char* menu) const { return form->Menu(QString::fromLatin1(menu))->isEnabled(); }
    // Counts the results window as open only when it exists and is visible. Stale results may just
    // hide it.
    bool ResultsWindowOpen() const {
        return ResultsWindowHost()->window() != nullptr && ResultsWindowHost()->window()->isVisible();
    }

    void RunAndGraph() {
        Menu("MenuRunStartModel");
        ASSERT_TRUE(ResultsAreValid()) << Shown();
        OnModal<frmGraphOpt>([](frmGraphOpt& opt) { Click(opt.cmdOK); });
        Menu("MenuRunGraphResults");
        ASSERT_TRUE(ResultsWindowOpen());
    }

    // Every queued file answer must be taken. A refusal or a missing file prompt leaves answers
    // behind and fails here.
    void Import(const char* menu, std::vector<std::string> files) {
        host.files.answers.assign(files.begin(), files.end());
        Menu(menu);
        EXPECT_TRUE(host.files.answers.empty()) << Shown();
    }

    // Diagram > New Class or Copy Class: the dialog's cover type and stage.
    void PickClass(const char* menu, const QString& cover, const QString& stage) {
        OnModal<NewBox>([cover, stage](NewBox& box) {
            // For each list, the first item starting with the wanted text is scrolled into view so
            // that its rectangle is on screen, then clicked at its centre. On a miss, the test
            // fails and the dialog is cancelled.
            for (QListWidget* list : {box.NewCTList, box.NewSSList}) {
                const QString want = list == box.NewCTList ? cover : stage;
                const auto found = list->findItems(want, Qt::MatchStartsWith);
                if (found.isEmpty()) {
                    ADD_FAILURE() << "no " << want.toStdString();
                    return Click(box.CancelBut);
                }
                list->scrollToItem(found.front());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
            }
            Click(box.OKBut);
        });
        Menu(menu);
    }

    // Regions is not modal, so act works the window directly, and OK then closes it.
    void InRegions(const std::function<void(Regions&)>& act) {
        Menu("MenuFilePropMngRegion");
        Regions* w = Showing<Regions>();
        ASSERT_NE(w, nullptr);
        act(*w);
        Click(w->cmdOK);
    }

    // tab also picks the grid and the New button out of their arrays. With newRow the cells go
    // into the appended last row, otherwise into row 0. Tab after each cell commits it.
    void InDefinitions(int tab, bool newRow, std::vector<std::pair<int, const char*>> cells) {
        OnModal<frmDefinitions>([=](frmDefinitions& d) {
            ClickTab(d.DefTabs, tab);
            QTableWidget* grid = d.vsFlex[static_cast<std::size_t>(tab)];
            if (newRow) Click(d.cmdNew[static_cast<std::size_t>(tab)]);
            const int row = newRow ? grid->rowCount() - 1 : 0;
            for (const auto& [col, text] : cells) TypeIntoCell(grid, row, col, QString::fromLatin1(text), Qt::Key_Tab);
            Click(d.cmdOK);
        });
        Menu("MenuFilePropDefinitions");
    }

    std::string scenario150;
};

TEST_F(ResultsShapeRoads, EveryRoadThatChangesTheRunsShapeMakesTheResultsStale) {
    struct Road {
        const char* name;
        std::function<void(ResultsShapeRoads&)> change;
        bool stale;
    };
    // The roads share one fixture, so each starts where the last ended. ImportScenarioAgain brings
    // gYears back from 150 to 100. RegionAdded gives the second region that RegionRenamed and
    // RegionDeleted use, and the deletion leaves one.
    const Road roads[] = {
        {"Save", [](ResultsShapeRoads& t) { t.Save(); }, false},
        {"ProbabilisticPathwayTyped", [](ResultsShapeRoads& t) { t.TypeFirePathway(); }, false},
        {"StageRenamed", [](ResultsShapeRoads& t) { t.InDefinitions(TabStages, false, {{ColName, "Young"}}); },
         false},
        {"ImportScenario150",
         [](ResultsShapeRoads& t) {
             t.Import("MenuFileImportScen", {t.scenario150});
             EXPECT_EQ(runSettings().gYears, 150);
         },
         true},
        {"ImportScenarioAgain",
         [](ResultsShapeRoads& t) {
             // Back to 100 timesteps: the results of a 150-timestep run go.
             t.Import("MenuFileImportScen", {(kExamples / "savanna.SCN").string()});
             EXPECT_EQ(runSettings().gYears, 100);
         },
         true},
        {"ImportInitialConditions",
         [](ResultsShapeRoads& t) {
             // Only the one value in the conditions file changes. That is enough to make the last
             // run stale.
             t.Import("MenuFileImportIC", {t.Changed("savanna.ic", " 1 100           .2", " 1 100           .4")});
         },
         true},
        {"ImportPVT",
         [](ResultsShapeRoads& t) {
             // The pathway import asks for three files in turn: pathways, scenario, then
             // locations. The 150-timestep scenario goes in the middle.
             t.Import("MenuFileImportPVT",
                      {(kExamples / "savanna.PVT").string(), t.scenario150, (kExamples / "savanna.LOC").string()});
         },
         true},
        {"DefinitionsNewCoverType",
         [](ResultsShapeRoads& t) {
             t.InDefinitions(TabCoverTypes, true, {{ColCode, "400"}, {ColAbbrev, "OAK"}, {ColName, "Oak"}});
         },
         true},
        {"ClassNew", [](ResultsShapeRoads& t) { t.PickClass("MenuDAdd", "GRS", "Late"); }, true},
        {"ClassCopy",
         [](ResultsShapeRoads& t) {
             t.host.messages.inputs = {std::string("A")};
             t.PickClass("MenuDCopy", "SHR", "Mid");
         },
         true},
        {"ClassDelete",
         [](ResultsShapeRoads& t) {
             t.host.messages.inputs = {std::string("E")};
             t.Menu("MenuDelete");
         },
         true},
        {"RegionAdded",
         [](ResultsShapeRoads& t) {
             t.host.messages.inputs = {std::string("Hills")};
             t.InRegions([](Regions& w) { Click(w.cmdNew); });
             EXPECT_EQ(model().gNumRegions, 2);
         },
         true},
        {"RegionRenamed",
         [](ResultsShapeRoads& t) {
             t.host.messages.inputs = {std::string("Uplands")};
             t.InRegions([](Regions& w) {
                 ClickCell(w.vsFlex, 1, 0);
                 Click(w.cmdRename);
             });
             // Either region may get the name, since the clicked row's order in the grid is not
             // fixed here.
             EXPECT_TRUE(model().gRegionNames(1) == "Uplands" || model().gRegionNames(2) == "Uplands");
         },
         false},
        {"RegionDeleted",
         [](ResultsShapeRoads& t) {
             // Yes is queued to confirm the deletion.
             t.host.messages.answers = {mb::Yes};
             t.InRegions([](Regions& w) {
                 ClickCell(w.vsFlex, 1, 0);
                 Click(w.cmdDelete);
             });
             EXPECT_EQ(model().gNumRegions, 1);
         },
         true},
        {"ImportProjectFile",
         [](ResultsShapeRoads& t) {
             // The export writes its files into a folder named after the project file.
             t.host.files.answers = {(t.dir / "savanna.PRJ").string()};
             // The exported project file is in the folder that the export creates, not where the
             // save dialog's answer pointed.
             const std::string prj = (t.dir / "savanna" / "savanna.PRJ").string();
             t.Menu("MenuFileExportProjectfiles");
             ASSERT_TRUE(std::filesystem::exists(prj)) << t.Shown();
             t.host.messages.answers = {mb::No};
             t.Import("MenuFileImportProjectPRJ", {prj});
         },
         true},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        RunAndGraph();
        host.messages.shown.clear();
        r.change(*this);
        // Checks both the helper and the model's flag, so the two views of validity must agree.
        EXPECT_EQ(ResultsAreValid(), !r.stale) << Shown();
        EXPECT_EQ(model().gResultsValid, !r.stale);
        EXPECT_EQ(Enabled("MenuRunGraphResults"), !r.stale);
        EXPECT_EQ(Enabled("MenuRunViewFinal"), !r.stale);
        EXPECT_EQ(ResultsWindowOpen(), !r.stale);
        EXPECT_TRUE(Enabled("MenuRunStartModel"));
        // A message of any other kind is allowed, but no "Error (" text may appear.
        EXPECT_EQ(Shown().find("Error ("), std::string::npos) << Shown();
    }
}

// A scenario of 150 timesteps after a run of 100: the results cannot be
// graphed; after the next run a line graph to timestep 150 draws it.
TEST_F(ResultsShapeRoads, LineGraphTo150AfterAScenarioOf150) {
    RunAndGraph();
    Import("MenuFileImportScen", {scenario150});
    // The import of 150 timesteps alone disables graphing and closes the results window, without a
    // new run.
    EXPECT_FALSE(Enabled("MenuRunGraphResults"));
    EXPECT_FALSE(ResultsWindowOpen());

    Menu("MenuRunStartModel");
    host.messages.shown.clear();
    OnModal<frmGraphOpt>([this](frmGraphOpt& opt) {
        opt.optGTypeLine->click();
        // Line box 1 takes 150, the new run's length.
        TypeIntoBox(opt.txtLineTimestep[1], "150");
        // The first Apply of a line graph asks for its classes.
        OnModal<frmPickLists>([](frmPickLists& p) {
            // The first available class is picked and moved right, which gives the line graph one
            // class.
            QListWidgetItem* first = p.lstAvailable->item(0);
            QTest::mouseClick(p.lstAvailable->viewport(), Qt::LeftButton, {},
                              p.lstAvailable->visualItemRect(first).center());
            Click(p.cmdRight[0]);
            Click(p.cmdOK);
        });
        Click(opt.cmdApply);
        // The Apply keeps the typed 150 in its box.
        EXPECT_EQ(opt.txtLineTimestep[1]->text(), "150");
        Click(opt.cmdOK);
    });
    ASSERT_EQ(runSettings().gYears, 150);
    Menu("MenuRunGraphResults");
    // The drawn results span the new run's 150 timesteps.
    EXPECT_EQ(ResultsTimesteps(), 150);
    EXPECT_EQ(Shown().find("Error ("), std::string::npos) << Shown();
    EXPECT_EQ(model().gLineGraphRange(1), 150);
    EXPECT_TRUE(ResultsWindowOpen());
}

// --- the Regions window and the commands that rebuild its copy ---------------------------------

TEST_F(StaleResults, RegionsWindowKeepsDefinitionsAndTheConditionsImportWaiting) {
    host.messages.inputs = {std::string("East")};
    Menu("MenuFilePropMngRegion");
    Regions* w = Showing<Regions>();
    ASSERT_NE(w, nullptr);
    Click(w->cmdNew);
    // The third region exists only in the open window's copy until OK. Cancel below drops it.
    ASSERT_EQ(model().gNumRegions, 3);
    const struct {
        const char* menu;
        const char* refusal;
    } refused[] = {
        {"MenuFilePropDefinitions", "Please close the 'Regions' window before changing the definitions."},
        {"MenuFileImportIC", "Please close the 'Regions' window before importing the initial conditions."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.menu);
        host.messages.shown.clear();
        host.files.answers.clear();
        // Emptying requests lets the check below prove that no file dialog was asked for.
        host.files.requests.clear();
        {
            // Armed only around the menu call. Any modal window, such as the definitions window or
            // a file dialog, fails the test.
            NoModalWindow none;
            Menu(r.menu);
        }
        EXPECT_EQ(Shown(), "[" + std::string(r.refusal) + "] ");
        EXPECT_TRUE(host.files.requests.empty()) << "no file dialog";
    }
    // Cancel discards the added region, which brings the count back from 3 to 2.
    Click(w->cmdCancel);
    ASSERT_EQ(model().gNumRegions, 2);

    // Closed, it no longer holds them back.
    host.messages.shown.clear();
    // With Regions closed, Definitions opens normally and shows no message.
    OnModal<frmDefinitions>([](frmDefinitions& d) { Click(d.cmdCancel); });
    Menu("MenuFilePropDefinitions");
    EXPECT_EQ(Shown(), "");
}

// --- a cancelled File > Database ---------------------------------------------------------------

TEST_F(StaleResults, CancelledDatabaseKeepsTheProjectModified) {
    const std::string notADatabase = (dir / "notes.txt").string();
    WriteFileBytes(dir / "notes.txt", "not a database\r\n");
    struct Way {
        const char* name;
        std::vector<std::string> files;
        std::vector<int> answers;   // after No to the save question
    };
    const Way ways[] = {
        {"RefusalCancelled", {notADatabase}, {mb::Cancel}},
        {"RefusalThenDialogCancelled", {notADatabase, ""}, {mb::OK}},
        {"DialogCancelled", {""}, {}},
    };
    // years goes 50, 60 and 70 through the three ways. After the loop it is 80, so the last check
    // uses years - 10, which is 70, the value typed last.
    int years = 50;
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        TypeInRunSettings(0, std::to_string(years).c_str());
        ASSERT_EQ(ModifiedLabel(), "Modified");
        host.messages.shown.clear();
        host.files.answers.assign(w.files.begin(), w.files.end());
        // No answers the save question first. Each way's own answers follow in order.
        host.messages.answers = {mb::No};
        host.messages.answers.insert(host.messages.answers.end(), w.answers.begin(), w.answers.end());
        Menu("MenuFilePropDatabase");
        // Both queues are empty, so the dialog took exactly the planned path and asked nothing
        // more.
        EXPECT_TRUE(host.files.answers.empty());
        EXPECT_TRUE(host.messages.answers.empty()) << Shown();
        // The connection is still the project's own database, not the file that was refused.
        EXPECT_EQ(gDB().Connection().Path(), dbPath);
        EXPECT_EQ(model().gProjectName, "Stale");
        EXPECT_EQ(runSettings().gYears, years);
        EXPECT_TRUE(statusStrip().Modified());
        EXPECT_EQ(ModifiedLabel(), "Modified");

        // File > Exit asks to save; Cancel keeps the program open.
        host.messages.shown.clear();
        host.messages.answers = {mb::Cancel};
        Menu("MenuFileExit");
        EXPECT_EQ(host.messages.shown.size(), 1u) << Shown();
        // rfind with position 0 matches only at the start, so this is a prefix test of the last
        // prompt.
        EXPECT_EQ(host.messages.lastPrompt().rfind("Do you want to save changes you made to 'Stale'?", 0), 0u)
            << Shown();
        // Cancel leaves the main window open, so the next way starts in the same session.
        EXPECT_TRUE(form->isVisible());
        years += 10;
    }
    // The last edit reaches the database when the project is saved.
    Save();
    Reopen();
    EXPECT_EQ(runSettings().gYears, years - 10);
}

// No to the save question, then Cancel in the project list: the project
// stays open with its edit, and File > Exit still asks to save it.
TEST_F(StaleResults, CancelledOpenKeepsTheProjectModified) {
    TypeInRunSettings(0, "70");
    ASSERT_EQ(ModifiedLabel(), "Modified");
    // No goes to the save question. Cancel in the project list then leaves the unsaved project as
    // it was.
    host.messages.answers = {mb::No};
    OnModal<frmOpenProject>([](frmOpenProject& d) { Click(d.cmdCancel); });
    Menu("MenuFileOpenProject");
    EXPECT_TRUE(host.messages.answers.empty()) << Shown();
    EXPECT_EQ(model().gProjectName, "Stale");
    EXPECT_EQ(runSettings().gYears, 70);
    EXPECT_EQ(ModifiedLabel(), "Modified");

    host.messages.shown.clear();
    host.messages.answers = {mb::Cancel};
    Menu("MenuFileExit");
    // The edit still counts as unsaved after the cancelled open, so Exit asks about it.
    EXPECT_EQ(host.messages.lastPrompt().rfind("Do you want to save changes you made to 'Stale'?", 0), 0u) << Shown();
    Save();
    // Reopening shows that Save stored the 70 kept through the cancelled open.
    Reopen();
    EXPECT_EQ(runSettings().gYears, 70);
}

}  // namespace
