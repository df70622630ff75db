// Results and the project as the user left them: a change of the run's
// settings or regions makes the last run's results stale, so they can no
// longer be graphed or viewed until the next run, and the next graph draws
// the timesteps its window shows; the Regions window keeps the commands that
// rebuild its copy waiting; a cancelled File > Database leaves the project
// on screen with its unsaved changes.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app_fixture.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/ui/Status.h"
#include "platform/sqlite_db.h"
#include "editors/definitions/Definitions.h"
#include "editors/definitions/ui/frmDefinitions.h"
#include "editors/regions/ui/Regions.h"
#include "graphs/ui/GraphCommands.h"
#include "graphs/ui/GraphFrm.h"
#include "graphs/ui/frmGraphOpt.h"
#include "run/ui/frmRunSettings.h"
#include "store/ui/frmOpenProject.h"

namespace {

class StaleResults : public KelvoApp {
public:
    // For the tables' steps, which get the fixture as an argument.
    using KelvoApp::host;
    using KelvoApp::Menu;
    using KelvoApp::Showing;

    // Two regions, two classes and a fire pathway, saved as "Stale".
    StaleResults() {
        NewProject({"North", "South"});
        NewClass("GRS", "Seed");
        NewClass("FOR", "Pole");
        TypeFirePathway();
        SaveAs("Stale");
        host.messages.shown.clear();
    }

    bool Enabled(const char* menu) const { return form->Menu(QString::fromLatin1(menu))->isEnabled(); }

    void Run() {
        Menu("MenuRunStartModel");
        ASSERT_TRUE(model().gResultsValid) << Shown();
        ASSERT_TRUE(Enabled("MenuRunGraphResults"));
        ASSERT_TRUE(Enabled("MenuRunViewFinal"));
    }

    // Run > Settings: text typed into the General tab's box, then OK or Cancel.
    void TypeInRunSettings(int box, const char* text, bool ok = true) {
        OnModal<frmRunSettings>([=](frmRunSettings& d) {
            ClickTab(d.tabOptions, 0);
            TypeIntoBox(d.txtGeneral[static_cast<std::size_t>(box)], QString::fromLatin1(text));
            Click(ok ? d.cmdOK : d.cmdCancel);
        });
        Menu("MenuRunSettings");
        ASSERT_EQ(Showing<frmRunSettings>(), nullptr);
    }

    QString ModifiedLabel() const { return form->statusWindow()->ModifyLabel->text(); }
};

// Fails the test when a modal window comes up while it is armed, closing
// that window so that the test goes on.
class NoModalWindow {
public:
    explicit NoModalWindow(QWidget* open = nullptr) {
        QObject::connect(&timer_, &QTimer::timeout, [open] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w != open && w->isVisible()) {
                ADD_FAILURE() << "a window came up: " << w->metaObject()->className();
                w->close();
            }
        });
        timer_.start(5);
    }

private:
    QTimer timer_;
};

// --- results made stale --------------------------------------------------------------------------

TEST_F(StaleResults, ChangesOfTheRunMakeTheResultsStale) {
    struct Way {
        const char* name;
        std::function<void(StaleResults&)> change;
        bool stale;
    };
    const Way ways[] = {
        {"Timesteps", [](StaleResults& t) { t.TypeInRunSettings(0, "120"); }, true},
        {"Cells", [](StaleResults& t) { t.TypeInRunSettings(1, "250"); }, true},
        {"Simulations",
         [](StaleResults& t) {
             t.TypeInRunSettings(2, "2");
             EXPECT_EQ(runSettings().gNumberMC, 2);
         },
         true},
        {"TimestepsCancelled", [](StaleResults& t) { t.TypeInRunSettings(0, "80", false); }, false},
        {"SameTimesteps", [](StaleResults& t) { t.TypeInRunSettings(0, std::to_string(runSettings().gYears).c_str()); },
         false},
        {"RegionAdded",
         [](StaleResults& t) {
             t.host.messages.inputs = {std::string("East")};
             t.Menu("MenuFilePropMngRegion");
             Regions* w = t.Showing<Regions>();
             ASSERT_NE(w, nullptr);
             Click(w->cmdNew);
             Click(w->cmdOK);
             EXPECT_EQ(model().gNumRegions, 3);
         },
         true},
        {"RegionRenamed",
         [](StaleResults& t) {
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
        Run();
        OnModal<frmGraphOpt>([](frmGraphOpt& opt) { Click(opt.cmdOK); });
        Menu("MenuRunGraphResults");
        ASSERT_NE(ResultsWindowHost()->window(), nullptr);
        host.messages.shown.clear();
        w.change(*this);
        EXPECT_EQ(model().gResultsValid, !w.stale) << Shown();
        EXPECT_EQ(Enabled("MenuRunGraphResults"), !w.stale);
        EXPECT_EQ(Enabled("MenuRunViewFinal"), !w.stale);
        if (w.stale) {
            EXPECT_TRUE(ResultsWindowHost()->window() == nullptr || !ResultsWindowHost()->window()->isVisible());
        }
        EXPECT_TRUE(Enabled("MenuRunStartModel"));
        EXPECT_EQ(Complaints(), "");
    }
    // The typed settings reach the database.
    Save();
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
        EXPECT_EQ(opt.txtBarTimestep[3]->text(), QString::number(runSettings().gYears));
        Click(opt.cmdOK);
    });
    Menu("MenuRunGraphResults");
    TypeInRunSettings(0, "120");
    ASSERT_FALSE(Enabled("MenuRunGraphResults"));

    Run();
    host.messages.shown.clear();
    OnModal<frmGraphOpt>([](frmGraphOpt& opt) {
        EXPECT_EQ(opt.txtBarTimestep[3]->text(), "120");
        EXPECT_EQ(opt.txtLineTimestep[1]->text(), "120");
        Click(opt.cmdOK);
    });
    Menu("MenuRunGraphResults");
    EXPECT_EQ(Shown(), "");
    ASSERT_NE(ResultsWindowHost()->window(), nullptr);
    EXPECT_TRUE(ResultsWindowHost()->window()->isVisible());
    EXPECT_EQ(model().gBarGraphTimesteps(3), 120);

    // A timestep the user typed and has not applied yet stays in its box.
    TypeInRunSettings(0, "90");
    Run();
    OnModal<frmGraphOpt>([](frmGraphOpt& opt) {
        EXPECT_EQ(opt.txtBarTimestep[3]->text(), "90");
        TypeIntoBox(opt.txtBarTimestep[2], "40");
        EXPECT_EQ(opt.txtBarTimestep[2]->text(), "40");
        EXPECT_TRUE(opt.logic().mOptionsChanged);
        Click(opt.cmdCancel);
    });
    Menu("MenuRunGraphResults");
    OnModal<frmGraphOpt>([](frmGraphOpt& opt) {
        EXPECT_EQ(opt.txtBarTimestep[2]->text(), "40");
        Click(opt.cmdOK);
    });
    Menu("MenuRunGraphResults");
    EXPECT_EQ(model().gBarGraphTimesteps(2), 40);
    EXPECT_EQ(Shown(), "");
}

// --- the Regions window and the commands that rebuild its copy ---------------------------------

TEST_F(StaleResults, RegionsWindowKeepsDefinitionsAndTheConditionsImportWaiting) {
    host.messages.inputs = {std::string("East")};
    Menu("MenuFilePropMngRegion");
    Regions* w = Showing<Regions>();
    ASSERT_NE(w, nullptr);
    Click(w->cmdNew);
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
        host.files.requests.clear();
        {
            NoModalWindow none;
            Menu(r.menu);
        }
        EXPECT_EQ(Shown(), "[" + std::string(r.refusal) + "] ");
        EXPECT_TRUE(host.files.requests.empty()) << "no file dialog";
    }
    Click(w->cmdCancel);
    ASSERT_EQ(model().gNumRegions, 2);

    // Closed, it no longer holds them back.
    host.messages.shown.clear();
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
    int years = 50;
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        TypeInRunSettings(0, std::to_string(years).c_str());
        ASSERT_EQ(ModifiedLabel(), "Modified");
        host.messages.shown.clear();
        host.files.answers.assign(w.files.begin(), w.files.end());
        host.messages.answers = {mb::No};
        host.messages.answers.insert(host.messages.answers.end(), w.answers.begin(), w.answers.end());
        Menu("MenuFilePropDatabase");
        EXPECT_TRUE(host.files.answers.empty());
        EXPECT_TRUE(host.messages.answers.empty()) << Shown();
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
        EXPECT_EQ(host.messages.lastPrompt().rfind("Do you want to save changes you made to 'Stale'?", 0), 0u)
            << Shown();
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
    EXPECT_EQ(host.messages.lastPrompt().rfind("Do you want to save changes you made to 'Stale'?", 0), 0u) << Shown();
    Save();
    Reopen();
    EXPECT_EQ(runSettings().gYears, 70);
}

}  // namespace
