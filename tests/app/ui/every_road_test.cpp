// What any road of the program stores, the next load opens whole: each road
// that puts rows into a project is worked in the windows, then File > Save;
// File > Open reads it again, the real program runs it in a batch over a
// copy of the database and saves it, and File > Save writes it again. Every
// stored row of the project (keys shown as the rows they name; run output
// and dates left out) is the same after each of them.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "diagram/DiagramState.h"
#include "diagram/ui/NewBox.h"
#include "editors/attributes/ui/AttrGridView.h"
#include "editors/attributes/ui/frmAttCalc2.h"
#include "editors/attributes/ui/frmAttrCategorical.h"
#include "editors/classprops/ui/SourceFrm.h"
#include "editors/definitions/Definitions.h"
#include "editors/definitions/ui/frmDefinitions.h"
#include "editors/regions/ui/Regions.h"
#include "editors/regions/ui/frmRegionSeq.h"
#include "editors/transitions/DetermGrid.h"
#include "editors/transitions/ProbGrid.h"
#include "editors/transitions/ui/TransitionGridView.h"
#include "editors/transitions/ui/TransitionWindows.h"
#include "graphs/ui/frmGraphOpt.h"
#include "multipliers/annual/TemporalSequencing.h"
#include "multipliers/annual/ui/TemporalWindows.h"
#include "multipliers/landscape/ui/frmTSDGroups.h"
#include "multipliers/landscape/ui/frmTransMult.h"
#include "multipliers/landscape/ui/frmTrend.h"
#include "run/RunSettingsIC.h"
#include "run/ui/frmRunSettings.h"
#include "run/ui/frmTimeIntervals.h"
#include "sim/ui/frmAreaLimit.h"
#include "store/natural_rows.h"
#include "store/stored_project.h"
#include "store/ui/frmOpenProject.h"
#include "store/ui/frmSaveAs.h"
#include "support/mouse_input.h"

namespace {

namespace fs = std::filesystem;

// Folder of example files beside the built program. Roads read it directly or copy it with
// ExampleFiles, so files they replace never touch it.
const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";

// Compared whole in two roads. RegionsNewTakenAndRenameTaken compares only its first sentence
// after a rename.
const char* const kNewRegionTaken = "That Region name already exists. Please enter another name for the new region.";

using stored::Select;

// The example's two-region scenario with its second region named as given.
std::string TwoRegionScenario(const std::string& second) {
    // The example's scenario text, which must contain "Hills": find returns npos otherwise, and
    // replace then throws std::out_of_range.
    std::string text = TwoRegionExampleScenario();
    // Only the first "Hills" changes, and 5 is its length. "valley" gives two regions that differ
    // only in case, and "Valley" gives a scenario that names Valley twice.
    text.replace(text.find("Hills"), 5, second);
    return text;
}

// The using-declarations make these KelvoApp members public here, so the lambdas in kRoads, which
// only get an EveryRoad&, can call them.
class EveryRoad : public KelvoApp {
public:
    using KelvoApp::Complaints;
    using KelvoApp::dbPath;
    using KelvoApp::dir;
    using KelvoApp::EditClass;
    using KelvoApp::host;
    using KelvoApp::OnAnyModal;
    using KelvoApp::PickCoverAndStage;
    using KelvoApp::Menu;
    using KelvoApp::NewClass;
    using KelvoApp::NewExampleModel;
    using KelvoApp::NewProject;
    using KelvoApp::OnModal;
    using KelvoApp::OpenProject;
    using KelvoApp::projectName;
    using KelvoApp::SaveAs;
    using KelvoApp::Shown;
    using KelvoApp::Showing;
    using KelvoApp::TypeFirePathway;

    // The database the windows are on now, which File > Properties > Database can change. The
    // roads and the test ask this, not dbPath, for where rows are.
    fs::path CurrentDb() const { return fs::path(gDB().Connection().Path()); }

    // The example's files in a folder of their own, with files replaced.
    fs::path ExampleFiles(const std::map<std::string, std::string>& replaced = {}) {
        // ++folders numbers the folders example1, example2 and so on, so two calls in one test
        // never copy into the same folder.
        const fs::path to = dir / ("example" + std::to_string(++folders));
        fs::create_directories(to);
        // Every entry of the examples folder is copied first. The replaced texts are written after
        // the copying, so a name given in replaced ends with that text, and a new name such as
        // two.SCN is added.
        for (const auto& e : fs::directory_iterator(kExamples)) fs::copy_file(e.path(), to / e.path().filename());
        for (const auto& [name, text] : replaced) WriteFileBytes(to / name, text);
        return to;
    }

    // File > New on the definition files of folder, the regions answered as
    // given (the count first), the first class cancelled; then the pathway,
    // scenario and location files of the folder.
    void NewFrom(const fs::path& folder, const std::vector<std::string>& answers, const std::string& scenario = "savanna.SCN") {
        // The definition file dialog is answered with the folder's distcode.txt. The region
        // answers are queued as text: the count first, then one name per region, e.g. {"1",
        // "Valley"}.
        host.files.answers = {(folder / "distcode.txt").string()};
        host.messages.inputs.assign(answers.begin(), answers.end());
        // The handler is set before the menu because the class dialog is modal. Cancel leaves the
        // project with no class until the pathway import.
        OnModal<NewBox>([](NewBox& b) { Click(b.CancelBut); });
        Menu("MenuFileNew");
        // Three answers for the three file dialogs of the pathway import, in the order pathway,
        // scenario, location.
        host.files.answers = {(folder / "savanna.PVT").string(), (folder / scenario).string(),
                              (folder / "savanna.LOC").string()};
        Menu("MenuFileImportPVT");
    }
    // File > New on the example's definition files, the regions answered as
    // given, and a first class (grassland, early) in the class dialog.
    void NewWithAFirstClass(const std::vector<std::string>& answers) {
        host.files.answers = {(kExamples / "distcode.txt").string()};
        host.messages.inputs.assign(answers.begin(), answers.end());
        OnModal<NewBox>([](NewBox& b) {
            PickCoverAndStage(b, QStringLiteral("GRS"), QStringLiteral("Early"));
            Click(b.OKBut);
        });
        Menu("MenuFileNew");
        // An ASSERT in a helper only returns from the helper. The test checks HasFatalFailure
        // after the road, so a failure here still stops it.
        ASSERT_EQ(model().gNumClasses, 1) << Shown();
    }
    // Defaults to the example folder; TypeListedTwiceInOneGroup passes its own copy so its
    // replaced definitions are read.
    void ImportConditions(const fs::path& folder = kExamples) {
        host.files.answers = {(folder / "savanna.ic").string()};
        Menu("MenuFileImportIC");
    }
    // The README's example with its initial conditions.
    void Example() {
        NewExampleModel();
        ImportConditions();
        ASSERT_EQ(model().gNumClasses, 4) << Shown();
        // Cleared so Shown and Complaints later hold only what the road itself brought up.
        host.messages.shown.clear();
    }

    // The example, then File > Import > Scenario of its scenario with a
    // second region, "Hills".
    void TwoRegionExample() {
        Example();
        const fs::path files = ExampleFiles({{"two.SCN", TwoRegionScenario("Hills")}});
        host.files.answers = {(files / "two.SCN").string()};
        // Yes to the question the scenario import asks before it changes the regions.
        host.messages.answers = {mb::Yes};
        Menu("MenuFileImportScen");
        ASSERT_EQ(model().gNumRegions, 2) << Shown();
        host.messages.shown.clear();
    }

    Regions* OpenRegions() {
        Menu("MenuFilePropMngRegion");
        Regions* w = Showing<Regions>();
        // EXPECT, not ASSERT, so a null can still be returned; every caller asserts on it.
        EXPECT_NE(w, nullptr) << Shown();
        return w;
    }
    // Regions window: New with the name typed into its question.
    void NewRegion(Regions& w, const std::string& name) {
        // The name answers the question New asks. A taken name brings up kNewRegionTaken instead
        // of adding a row.
        host.messages.inputs = {name};
        Click(w.cmdNew);
    }
    void RenameRegion(Regions& w, int row, const std::string& name) {
        // Rename acts on the selected row, so the name cell (column 1) of the 0-based row is
        // clicked first; row 1 is the second region.
        ClickCell(w.vsFlex, row, 1);
        host.messages.inputs = {name};
        Click(w.cmdRename);
    }

    void RunSettings(const std::function<void(frmRunSettings&)>& work) {
        // work is copied into the handler. OK is clicked after it, so whatever work typed is what
        // OK accepts.
        OnModal<frmRunSettings>([work](frmRunSettings& d) {
            work(d);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
    }
    // Run Settings, General: few timesteps and one simulation.
    void ShortRun() {
        RunSettings([](frmRunSettings& d) {
            ClickTab(d.tabOptions, 0);
            // Box 0 of General is the number of timesteps and box 2 the number of simulations. The
            // RunSettings road stores box 0 as Years, box 1 as PSize and box 2 as NumberMC.
            TypeIntoBox(d.txtGeneral[0], QStringLiteral("20"));
            TypeIntoBox(d.txtGeneral[2], QStringLiteral("1"));
        });
    }

    // Class Properties of the class of letter, its grids typed into, OK.
    void ClassProperties(const char* letter, const std::function<void(SourceFrm&)>& work) {
        // The class letter answers the question the menu asks for which class to open.
        host.messages.inputs = {std::string(letter)};
        Menu("MenuChange");
        SourceFrm* w = Showing<SourceFrm>();
        ASSERT_NE(w, nullptr) << Shown();
        work(*w);
        Click(w->cmdOK);
        // Lets the window's closing be handled before the check. A window still showing means OK
        // did not accept what was typed.
        QApplication::processEvents();
        EXPECT_EQ(Showing<SourceFrm>(), nullptr) << Shown();
    }

    // A multiplier-sequence file: two timesteps of fire for simulation 1.
    fs::path SequenceFile() {
        const fs::path mcm = dir / "law.MCM";
        // Written to law.MCM in the test's folder. SequencingFromAFile checks that the stored file
        // name ends in that name, and the import reports 2 multipliers loaded from it.
        WriteFileBytes(mcm, " 2  1 \r\n 1 \"Fires\"  1 \r\n 0       FIRE\r\n 1       1.5\r\n 2       .5\r\n-999\r\n");
        return mcm;
    }

    // A temporal multiplier file of the lines given, the answer to the next
    // file dialog; yes, the multipliers held are replaced.
    void TemporalFileChosen(const char* lines) {
        const fs::path csv = dir / "temporal.csv";
        // The header row first, then the lines given, each ending in CRLF.
        WriteFileBytes(csv, std::string("\"ProbabilisticTransitionType_Name\",\"Simulation\",\"Timestep\",\"Multiplier\"\r\n") +
                                lines);
        host.files.answers = {csv.string()};
        // The file queued here is taken by whichever dialog comes next: the CSV import menu or the
        // Load button of the temporal window. Yes answers the question whether the held
        // multipliers are replaced.
        host.messages.answers = {mb::Yes};
    }

    // Run Settings, Options: the option's box ticked, the window its button
    // opens worked.
    using Part = std::function<QWidget*(frmRunSettings&)>;
    // Part picks a widget out of the open dialog, so the lambdas reach the widgets of the instance
    // the menu opened.
    template <class W>
    void FromRunSettings(const Part& box, const Part& button, const std::function<void(W&)>& work) {
        // [=, this] copies box, button and work, and keeps this for OnModal. The lambda runs
        // later, inside RunSettings' modal.
        RunSettings([=, this](frmRunSettings& d) {
            // Tab 2 of Run Settings holds the options' boxes and their buttons.
            ClickTab(d.tabOptions, 2);
            // A null box (as for the area limits) ticks nothing. A box is ticked only when it is
            // not ticked already.
            if (auto* tick = qobject_cast<QCheckBox*>(box ? box(d) : nullptr); tick && !tick->isChecked()) Tick(tick);
            auto* open = qobject_cast<QPushButton*>(button(d));
            // The option's button has to be enabled by now, which is why its box is ticked first.
            ASSERT_TRUE(open && open->isEnabled());
            // Set before the click because the option's window is modal too.
            OnModal<W>(work);
            Click(open);
        });
    }

    // One of the attribute editors of Run Settings: a new attribute named.
    void NewAttribute(int kind, const char* name) {
        RunSettings([kind, name](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            // One handler serves all three buttons. It takes the grid and buttons of whichever of
            // the two editor types opens, and any other window fails with its class name.
            OnAnyModal([name](QWidget* w) {
                AttrGridView* names = nullptr;
                QPushButton *add = nullptr, *ok = nullptr;
                if (auto* cat = qobject_cast<frmAttrCategorical*>(w)) {
                    names = cat->vsfDefinitions, add = cat->cmdDefNew, ok = cat->cmdOK;
                } else if (auto* num = qobject_cast<frmAttCalc2*>(w)) {
                    names = num->vsfDefinitions, add = num->cmdDefinitionsNew, ok = num->cmdOK;
                }
                ASSERT_NE(names, nullptr) << w->metaObject()->className();
                Click(add);
                // Add appends a row, so the name goes into the last row's first cell.
                TypeIntoCell(names, names->rowCount() - 1, 0, QString::fromLatin1(name));
                Click(ok);
            });
            // kind 0 is the numerical button, 1 the categorical one, anything else the calculated
            // one.
            Click(kind == 0 ? d.cmdNumericalAttr : kind == 1 ? d.cmdCategoricalAttr : d.cmdCalculated);
        });
    }

    // The project stored as the road left it: Save As "Law" when it was
    // never stored, else Save.
    void Store() {
        // A project ID of 0 means the project was never stored.
        if (model().gProjectID == 0) {
            SaveAs(QStringLiteral("Law"));
        } else {
            // projectName is the name the test later reopens and compares with the model. A road
            // that ends on an opened project may not have set it yet.
            if (projectName.isEmpty()) projectName = QString::fromStdString(model().gProjectName);
            Menu("MenuSave");
        }
    }

    // The real program in batch mode over a copy of the database the
    // windows use.
    stored::Batch RunBatchOnACopy(const fs::path& copy) {
        // Copied after Store, so the batch works on the stored project, and the windows' database
        // stays as it was for the final File > Save.
        fs::copy_file(CurrentDb(), copy, fs::copy_options::overwrite_existing);
        return stored::RunBatch(dir, copy);
    }

    // Counts ExampleFiles calls so each gets its own folder name.
    int folders = 0;
};

// A road: what a user does to put rows into a project, ending with the
// project open (stored or not).
struct Road {
    // Used as the test's name, so it must be unique among the roads and may only hold letters,
    // digits and underscores.
    const char* name;
    // Runs the road. Any fatal failure in it ends the test before Store.
    std::function<void(EveryRoad&)> take;
    // What the first save must have stored, as rows of a query (none: not looked at).
    const char* query = nullptr;
    // The expected text in Select's form: each field of a row followed by "|", each row by a
    // newline. "2|2|\n" is one row of two fields.
    const char* rows = nullptr;
};

// The first row of grid whose cell in column col reads text; -1 when none.
int RowOf(QTableWidget* grid, int col, const char* text) {
    // Cells with no item are skipped, and the trimmed text must match exactly. With several
    // matches, the top one is taken.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, col) && grid->item(r, col)->text().trimmed() == QString::fromLatin1(text)) return r;
    return -1;
}

// Ordered by region number, so the rows give the order of the regions and not an alphabetical one.
const char* const kRegionNames = "SELECT Name FROM Region ORDER BY RegionNumber";

// Each entry becomes one test of EveryRoadLaw. A road without a query is checked only by the rows
// staying unchanged.
const Road kRoads[] = {
    // --- File > New and its answers, the imports of the README ---
    {"NewWithClassesAndAPathway",
     [](EveryRoad& t) {
         // Two regions, two classes and one typed fire pathway; the query expects 2 classes and 2
         // probabilistic transitions.
         t.NewProject({"North", "South"});
         t.NewClass("FOR", "Seed");
         t.NewClass("FOR", "Pole");
         t.TypeFirePathway();
     },
     "SELECT (SELECT COUNT(*) FROM StateClass), (SELECT COUNT(*) FROM ProbabilisticTransition)", "2|2|\n"},
    {"NewWithAFirstClass", [](EveryRoad& t) { t.NewWithAFirstClass({"1", "North"}); }},
    {"ExampleWithInitialConditions", [](EveryRoad& t) { t.Example(); },
     "SELECT COUNT(*) FROM InitialConditionsDetails", "4|\n"},
    {"NewWithTwoRegionsAnsweredAlike",
     [](EveryRoad& t) {
         // Answers "2", then "Dup" twice and "Other". The second "Dup" is refused with
         // kNewRegionTaken, so "Other" becomes the second region.
         t.NewWithAFirstClass({"2", "Dup", "Dup", "Other"});
         bool said = false;
         for (const ShownMessage& m : t.host.messages.shown) said = said || m.prompt == kNewRegionTaken;
         EXPECT_TRUE(said) << t.Shown();
     },
     kRegionNames, "Dup|\nOther|\n"},
    {"ScenarioWithRegionsDifferingInCase",
     [](EveryRoad& t) {
         // The scenario's second region is "valley" while the region answered is "Valley". Both
         // are kept, and the kRegionStoredTwice check must not count them as one name.
         const fs::path files = t.ExampleFiles({{"two.SCN", TwoRegionScenario("valley")}});
         t.NewFrom(files, {"1", "Valley"}, "two.SCN");
         ASSERT_EQ(model().gNumRegions, 2) << t.Shown();
         // The example's initial conditions come from the examples folder, not from the copy.
         t.ImportConditions();
     },
     kRegionNames, "Valley|\nvalley|\n"},
    {"ScenarioImported", [](EveryRoad& t) { t.TwoRegionExample(); },
     kRegionNames, "Valley|\nHills|\n"},
    // Refused at its import: the project keeps the regions it had.
    {"ScenarioWithRegionsOfOneName",
     [](EveryRoad& t) {
         t.Example();
         // The example's first region is Valley, so this scenario names Valley for both regions.
         const fs::path files = t.ExampleFiles({{"two.SCN", TwoRegionScenario("Valley")}});
         t.host.files.answers = {(files / "two.SCN").string()};
         t.host.messages.answers = {mb::Yes};
         t.Menu("MenuFileImportScen");
         // No query: the import is refused, and the rows of the example must come back unchanged.
         EXPECT_NE(t.Shown().find("The following region is named twice in your scenario file."), std::string::npos)
             << t.Shown();
     }},
    {"TypeListedTwiceInOneGroup",
     [](EveryRoad& t) {
         // A replaced definition file for this road only. The query expects one group row for each
         // type: FIRE in 1, GRAZ in 2.
         const fs::path files = t.ExampleFiles({{"distcode.txt", "FIRE 1 1 0 Fire\r\nGRAZ  2  0  0  Grazing\r\n"}});
         t.NewFrom(files, {"1", "Valley"});
         t.ImportConditions(files);
     },
     "SELECT t.ProbabilisticTransitionType, g.ProbabilisticTransitionGroup FROM ProbTransGroupProbTrans m"
     " JOIN ProbabilisticTransitionType t ON t.ProbabilisticTransitionTypeID = m.probabilisticTransitionTypeID"
     " JOIN ProbabilisticTransitionGroup g ON g.ProbabilisticTransitionGroupID = m.probabilisticTransitionGroupID"
     " ORDER BY 1, 2",
     "FIRE|1|\nGRAZ|2|\n"},
    // --- the other imports ---
    {"TransitionMultipliersWithAStartGivenTwice",
     [](EveryRoad& t) {
         t.Example();
         const fs::path mlt = t.dir / "twice.mlt";
         WriteFileBytes(mlt, "-999 \r\n1 20 20 40 \r\n1 10 50 20 60 30 70 \r\n-9999 \r\nFIRE 1.5 \r\nGRAZ 0.5 \r\n");
         t.host.files.answers = {mlt.string()};
         t.Menu("MenuFileImportMultsTransition");
         // Three intervals. The expected StepStart rows, in key order, keep the start 20 that the
         // file gives twice.
         ASSERT_EQ(model().gNumIntervals, 3) << t.Shown();
     },
     "SELECT StepStart FROM AreaLimitByGroupTimestep ORDER BY AreaLimitByGroupTimestepID", "1|\n20|\n20|\n40|\n"},
    {"TemporalMultipliersFromCSV",
     [](EveryRoad& t) {
         t.Example();
         // Two lines, so two rows are expected in TemporalMultiplier.
         t.TemporalFileChosen("\"Fire\",1,5,1.5\r\n\"Grazing\",1,7,.5\r\n");
         t.Menu("MenuFileImportMultsTempCSV");
     },
     "SELECT COUNT(*) FROM TemporalMultiplier", "2|\n"},
    {"ProjectFile",
     [](EveryRoad& t) {
         // A project file naming the example's files, with Atts left empty. The query expects
         // Years 100 and NumberMC 2 after the import.
         const std::string lines[] = {
             "Dists: " + (kExamples / "distcode.txt").string(), "DistGroups: " + (kExamples / "distgrp.txt").string(),
             "LongCover: " + (kExamples / "cover.txt").string(), "ShortCover: " + (kExamples / "coverc.txt").string(),
             "Structure: " + (kExamples / "structur.txt").string(), "PVT: " + (kExamples / "savanna.PVT").string(),
             "SCN: " + (kExamples / "savanna.SCN").string(), "LOC: " + (kExamples / "savanna.LOC").string(),
             "Atts: ", "ICs: " + (kExamples / "savanna.ic").string(), "TSD: -1", "Region: 1",
             "Times: 100, 1, 100, 0, 10, 50, 100", "MC: 2", "Batch:  1 , 1, 100"};
         std::string text;
         for (const std::string& l : lines) text += l + "\r\n";
         const fs::path prj = t.dir / "law.PRJ";
         // Lines end in CRLF, as the other written files do.
         WriteFileBytes(prj, text);
         t.host.files.answers = {prj.string()};
         t.Menu("MenuFileImportProjectPRJ");
         ASSERT_EQ(model().gNumClasses, 4) << t.Shown();
     },
     "SELECT Years, NumberMC FROM Project", "100|2|\n"},
    {"ProbabilisticTransitionsFromCSV",
     [](EveryRoad& t) {
         t.Example();
         // Saved first so there are stored transitions to export and a project Law to reopen.
         t.SaveAs(QStringLiteral("Law"));
         const fs::path csv = t.dir / "prob.csv";
         t.host.files.answers = {csv.string()};
         t.Menu("MenuFileExportTransProb");
         std::string text = ReadFileBytes(csv);
         // Fire in the young pine twice as likely.
         const std::size_t at = text.find("0.0200");
         ASSERT_NE(at, std::string::npos) << text;
         text.replace(at, 6, "0.0400");
         WriteFileBytes(csv, text);
         t.host.files.answers = {csv.string()};
         t.Menu("MenuFileImportTransProb");
         // Reopening loads the project from the database, so the road ends on what the import
         // stored, not on what the windows held.
         t.OpenProject(QStringLiteral("Law"));
         ASSERT_EQ(model().gProjectName, "Law") << t.Shown();
     },
     "SELECT COUNT(*) FROM ProbabilisticTransition WHERE Probability BETWEEN 0.039 AND 0.041", "2|\n"},
    {"DeterministicTransitionsFromCSV",
     [](EveryRoad& t) {
         t.Example();
         t.SaveAs(QStringLiteral("Law"));
         const fs::path csv = t.dir / "det.csv";
         t.host.files.answers = {csv.string()};
         // Exported and imported again unchanged. The road is checked only by the rows staying the
         // same.
         t.Menu("MenuFileExportTransDeterm");
         t.host.files.answers = {csv.string()};
         t.Menu("MenuFileImportTransDeterm");
         t.OpenProject(QStringLiteral("Law"));
         ASSERT_EQ(model().gProjectName, "Law") << t.Shown();
     }},
    {"ProjectFromAnotherDatabase",
     [](EveryRoad& t) {
         t.Example();
         t.SaveAs(QStringLiteral("Law"));
         const fs::path other = t.dir / "other.mdb";
         // A blank database copied beside the test, for the windows to switch to.
         fs::copy_file(KELVO_BIN_DIR "/Kelvo_Blank.mdb", other);
         t.host.files.answers = {other.string()};
         t.Menu("MenuFilePropDatabase");
         ASSERT_EQ(t.CurrentDb(), other) << t.Shown();
         // The import's file dialog is answered with the database Law was saved in.
         t.host.files.answers = {t.dbPath};
         t.OnModal<frmOpenProject>([](frmOpenProject& d) {
             const auto found = d.vsFlex->findItems(QStringLiteral("Law"), Qt::MatchExactly);
             ASSERT_FALSE(found.isEmpty());
             // A list of several choices: a click on the chosen one would take it back.
             if (!found.front()->isSelected()) ClickCell(d.vsFlex, found.front()->row(), found.front()->column());
             Click(d.cmdOpen);
         });
         t.Menu("MenuFileImportProjectMDB");
         // After the import the windows must still be on the other database, and it must hold Law.
         ASSERT_EQ(t.CurrentDb(), other) << t.Shown();
         ASSERT_EQ(Select(other, "SELECT Name FROM Project"), "Law|\n") << t.Shown();
         // Loads Law from the other database, so Store and every later step work there, as
         // CurrentDb shows.
         t.OpenProject(QStringLiteral("Law"));
         ASSERT_EQ(model().gProjectName, "Law") << t.Shown();
     },
     "SELECT Name FROM Project", "Law|\n"},
    // --- the editors' OK ---
    {"Definitions",
     [](EveryRoad& t) {
         t.Example();
         t.OnModal<frmDefinitions>([](frmDefinitions& d) {
             ClickTab(d.DefTabs, TabCoverTypes);
             Click(d.cmdNew[TabCoverTypes]);
             QTableWidget* grid = d.vsFlex[TabCoverTypes];
             // New appends a row, so its cells are in the last row. Tab moves on after each cell
             // so each entry is accepted.
             const int row = grid->rowCount() - 1;
             for (const auto& [col, text] :
                  std::vector<std::pair<int, const char*>>{{ColCode, "400"}, {ColAbbrev, "OAK"}, {ColName, "Oak"}})
                 TypeIntoCell(grid, row, col, QString::fromLatin1(text), Qt::Key_Tab);
             ClickTab(d.DefTabs, TabStages);
             // Row 0 of the stages tab is stage 1, which the query reads back as Seedling.
             TypeIntoCell(d.vsFlex[TabStages], 0, ColName, QStringLiteral("Seedling"), Qt::Key_Tab);
             Click(d.cmdOK);
         });
         t.Menu("MenuFilePropDefinitions");
         // Complaints must be empty, so the definitions' OK raised no message.
         EXPECT_EQ(t.Complaints(), "");
     },
     "SELECT (SELECT Name FROM StructuralStage WHERE StructuralStage = 1), (SELECT Name FROM CoverType WHERE CoverType = '400')", "Seedling|Oak|\n"},
    {"RegionsNewDifferingInCase",
     [](EveryRoad& t) {
         t.Example();
         Regions* w = t.OpenRegions();
         ASSERT_NE(w, nullptr);
         // Differs from Valley only in case and is not refused: the rows expect both.
         t.NewRegion(*w, "VALLEY");
         Click(w->cmdOK);
         ASSERT_EQ(model().gNumRegions, 2) << t.Shown();
     },
     kRegionNames, "Valley|\nVALLEY|\n"},
    {"RegionsNewTakenAndRenameTaken",
     [](EveryRoad& t) {
         t.Example();
         Regions* w = t.OpenRegions();
         ASSERT_NE(w, nullptr);
         t.NewRegion(*w, "Hills");
         // The second "Hills" is refused.
         t.NewRegion(*w, "Hills");
         EXPECT_EQ(t.host.messages.lastPrompt(), kNewRegionTaken);
         // Renaming the second region to the first one's name is refused too. Only the opening
         // sentence of the message is compared.
         t.RenameRegion(*w, 1, "Valley");
         EXPECT_EQ(t.host.messages.lastPrompt().rfind("That Region name already exists. Please enter another name", 0),
                   0u)
             << t.Shown();
         // The same by a double-click on the name.
         t.host.messages.shown.clear();
         t.host.messages.inputs = {std::string("Valley")};
         MouseClick(w->vsFlex->viewport(), w->vsFlex->visualItemRect(w->vsFlex->item(1, 1)).center(), Qt::NoModifier,
                    true);
         // The queued "Valley" has to be used up, which shows the double-click asked for a name.
         EXPECT_TRUE(t.host.messages.inputs.empty()) << "no question asked";
         EXPECT_NE(t.Shown().find("That Region name already exists. Please enter another name"), std::string::npos)
             << t.Shown();
         // gRegionNames counts from 1, so 2 is grid row 1; the refused name left it as Hills.
         EXPECT_EQ(model().gRegionNames(2), "Hills");
         t.RenameRegion(*w, 1, "Upland");
         Click(w->cmdOK);
         ASSERT_EQ(model().gNumRegions, 2) << t.Shown();
         EXPECT_EQ(model().gRegionNames(2), "Upland");
     },
     kRegionNames, "Valley|\nUpland|\n"},
    {"RegionsDelete",
     [](EveryRoad& t) {
         const fs::path files = t.ExampleFiles({{"two.SCN", TwoRegionScenario("Hills")}});
         t.NewFrom(files, {"1", "Valley"}, "two.SCN");
         t.ImportConditions();
         Regions* w = t.OpenRegions();
         ASSERT_NE(w, nullptr);
         // Row 0 is the first region, Valley. Yes confirms the deletion.
         ClickCell(w->vsFlex, 0, 1);
         t.host.messages.answers = {mb::Yes};
         Click(w->cmdDelete);
         Click(w->cmdOK);
         ASSERT_EQ(model().gNumRegions, 1) << t.Shown();
         // Hills, the only region left, is now region 1.
         EXPECT_EQ(model().gRegionNames(1), "Hills");
     },
     kRegionNames, "Hills|\n"},
    {"ProbabilisticTransitions",
     [](EveryRoad& t) {
         t.Example();
         t.OnModal<frmProbabilistic>([](frmProbabilistic& w) {
             Click(w.cmdNewDist);
             // Counts back gNumRegions rows from the end, which reaches the first new row when New
             // adds one row per region.
             const int row = w.grid->rowCount() - model().gNumRegions;
             for (const auto& [col, text] : std::vector<std::pair<int, const char*>>{
                      {pcFromBox, "B"}, {pcType, "G"}, {pcProb, "0.05"}, {pcToBox, "A"}})
                 TypeIntoCell(w.grid, row, col, QString::fromLatin1(text), Qt::Key_Tab);
             // Row 0's probability becomes 0.2, the only one above 0.15 in the query.
             TypeIntoCell(w.grid, 0, pcProb, QStringLiteral("0.2"), Qt::Key_Tab);
             Click(w.cmdOK);
         });
         t.Menu("MenuDiagramEditPathwaysProb");
         EXPECT_EQ(t.Complaints(), "");
     },
     "SELECT COUNT(*), SUM(Probability > 0.15) FROM ProbabilisticTransition", "5|1|\n"},
    {"DeterministicTransitions",
     [](EveryRoad& t) {
         t.Example();
         t.OnModal<frmDeterministic>([](frmDeterministic& w) {
             TypeIntoCell(w.grid, 0, dcToBox, QStringLiteral("C"), Qt::Key_Tab);
             Click(w.cmdOK);
         });
         t.Menu("MenuDiagramEditPathwaysDeterm");
         EXPECT_EQ(t.Complaints(), "");
         // To-box C means class 3 (A is 1), so class 1's successor is 3.
         EXPECT_EQ(model().gDetSuccessor(1), 3);
     }},
    {"ClassProperties",
     [](EveryRoad& t) {
         t.Example();
         t.ClassProperties("C", [](SourceFrm& w) {
             // The first probability becomes 0.03, the only one between 0.025 and 0.035 in the
             // query.
             TypeIntoCell(w.gridProb, 0, pcProb, QStringLiteral("0.03"), Qt::Key_Tab);
             Click(w.cmdNewDist);
             // Counts back gNumRegions rows from the end, as in ProbabilisticTransitions.
             const int row = w.gridProb->rowCount() - model().gNumRegions;
             for (const auto& [col, text] :
                  std::vector<std::pair<int, const char*>>{{pcType, "G"}, {pcProb, "0.01"}, {pcToBox, "C"}})
                 TypeIntoCell(w.gridProb, row, col, QString::fromLatin1(text), Qt::Key_Tab);
         });
         EXPECT_EQ(t.Complaints(), "");
     },
     "SELECT COUNT(*), SUM(Probability BETWEEN 0.025 AND 0.035) FROM ProbabilisticTransition", "5|1|\n"},
    {"CalculatedAttribute",
     [](EveryRoad& t) {
         t.Example();
         // Kind 2 clicks the calculated-attribute button.
         t.NewAttribute(2, "Carbon");
     },
     "SELECT Name FROM CalculatedAttribute", "Carbon|\n"},
    {"NumericAndCategoricalAttributes",
     [](EveryRoad& t) {
         t.Example();
         t.NewAttribute(0, "Height");
         // Two calls, each in its own Run Settings and each clicking OK.
         t.NewAttribute(1, "Owner");
         // The save asks where the attribute file goes.
         t.host.files.answers = {(t.dir / "law.ATT").string()};
     },
     "SELECT AttributesFilename <> '' FROM Project", "1|\n"},
    {"AttributesImported",
     [](EveryRoad& t) {
         t.Example();
         const fs::path att = t.dir / "imported.ATT";
         // Written to the test's folder under a name other than the law.ATT that
         // NumericAndCategoricalAttributes gives its save.
         WriteFileBytes(att, " 1, 1,\"Vol\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"m3\"\r\n"
                             " 1, 1100,  12.5\r\n 1, 1200,  3\r\n 1, 2300,  40\r\n 1, 3300,  250\r\n");
         t.host.files.answers = {att.string()};
         t.Menu("MenuFileImportAttrs");
     },
     "SELECT AttributesFilename <> '' FROM Project", "1|\n"},
    {"RunSettings",
     [](EveryRoad& t) {
         t.Example();
         t.RunSettings([](frmRunSettings& d) {
             ClickTab(d.tabOptions, 0);
             TypeIntoBox(d.txtGeneral[0], QStringLiteral("30"));
             TypeIntoBox(d.txtGeneral[1], QStringLiteral("400"));
             TypeIntoBox(d.txtGeneral[2], QStringLiteral("2"));
             ClickTab(d.tabOptions, 1);
             // Tab 1's area box; the query does not read it.
             TypeIntoBox(d.txtArea, QStringLiteral("250"));
             ClickTab(d.tabOptions, 3);
             // Tab 3's box is ticked only when it is not ticked already. The query expects
             // DODBOutputEna as 1.
             if (!d.chkOPGenDbInd->isChecked()) Tick(d.chkOPGenDbInd);
         });
         EXPECT_EQ(runSettings().gYears, 30) << t.Shown();
     },
     "SELECT Years, PSize, NumberMC, DODBOutputEna FROM Project", "30|400|2|1|\n"},
    {"GraphResultsIntervals",
     [](EveryRoad& t) {
         t.Example();
         // Twenty timesteps, so the run ends at step 20.
         t.ShortRun();
         t.Menu("MenuRunStartModel");
         t.OnModal<frmGraphOpt>([](frmGraphOpt& opt) {
             ClickTab(opt.tabOptions, 1);
             // A click on a ticked box would untick it.
             if (!opt.chkShowInterval->isChecked()) Click(opt.chkShowInterval);
             TypeIntoBox(opt.txtTimesteps[0], QStringLiteral("5"));
             TypeIntoBox(opt.txtTimesteps[1], QStringLiteral("12"));
             Click(opt.cmdOK);
         });
         t.Menu("MenuRunGraphResults");
         // Two typed steps make 3 intervals. GMeanTimeInt is stored as "1,5,12,20": step 1, the
         // typed 5 and 12, and the run's last step.
         ASSERT_EQ(model().gNumGraphIntervals, 3) << t.Shown();
     },
     "SELECT GMeanTimeInt FROM Project", "1,5,12,20|\n"},
    // --- the windows of Run Settings' options ---
    {"TSDGroups",
     [](EveryRoad& t) {
         t.Example();
         t.FromRunSettings<frmTSDGroups>(
             [](frmRunSettings& d) { return d.chkUseTSD; }, [](frmRunSettings& d) { return d.cmdSelectTSD; },
             [](frmTSDGroups& w) {
                 // Column 2 holds the type names and column 3 each type's group box; the query
                 // expects FIRE in group 2.
                 const int row = RowOf(w.vsFlex, 2, "Fire");
                 auto* combo = qobject_cast<QComboBox*>(w.vsFlex->cellWidget(row, 3));
                 ASSERT_NE(combo, nullptr);
                 Activate(combo);
                 combo->setFocus();
                 // The typed key picks the box's item by its first letter.
                 TypeKeys(combo, QStringLiteral("H"));
                 Click(w.cmdOK);
             });
         EXPECT_EQ(t.Complaints(), "");
     },
     "SELECT t.ProbabilisticTransitionType, g.ProbabilisticTransitionGroup FROM TSDGroup m"
     " JOIN ProbabilisticTransitionType t ON t.ProbabilisticTransitionTypeID = m.ProbabilisticTransitionTypeID"
     " JOIN ProbabilisticTransitionGroup g ON g.ProbabilisticTransitionGroupID = m.ProbabilisticTransitionGroupID"
     " WHERE t.ProbabilisticTransitionType = 'FIRE'",
     "FIRE|2|\n"},
    {"TransitionMultipliers",
     [](EveryRoad& t) {
         t.Example();
         t.FromRunSettings<frmTransMult>(
             [](frmRunSettings& d) { return d.chkMult[0]; }, [](frmRunSettings& d) { return d.cmdTransMult; },
             [](frmTransMult& w) {
                 // Column 4 holds the type names and column 5 the multipliers. The query expects
                 // 1.5 as the only multiplier other than 1.
                 const int row = RowOf(w.vsfTransMult, 4, "Fire");
                 ASSERT_GE(row, 0);
                 TypeIntoCell(w.vsfTransMult, row, 5, QStringLiteral("1.5"));
                 Click(w.cmdOK);
             });
         EXPECT_EQ(t.Complaints(), "");
     },
     "SELECT Multiplier FROM ProbabilisticTransitionMultipliers WHERE Multiplier <> 1", "1.5|\n"},
    {"TemporalMultipliersLoadedInTheirWindow",
     [](EveryRoad& t) {
         t.Example();
         // Queued before the window opens, for its Load button.
         t.TemporalFileChosen("\"Fire\",1,3,2.5\r\n");
         t.FromRunSettings<frmTemporalMults>([](frmRunSettings& d) { return d.chkMult[1]; },
                                             [](frmRunSettings& d) { return d.cmdTempMultipliers; },
                                             [](frmTemporalMults& w) {
                                                 Click(w.cmdLoad);
                                                 Click(w.cmdOK);
                                             });
     },
     "SELECT COUNT(*) FROM TemporalMultiplier", "1|\n"},
    {"TemporalMultipliersFromASequenceFile",
     [](EveryRoad& t) {
         t.Example();
         t.host.files.answers = {t.SequenceFile().string()};
         t.Menu("MenuFileImportMultsTempMCM");
         // The success report must be the only message shown.
         EXPECT_EQ(t.Shown(), "[Successfully loaded 2 Temporal Multipliers.] ");
     },
     "SELECT COUNT(*) FROM TemporalMultiplier", "2|\n"},
    {"SequencingFromAFile",
     [](EveryRoad& t) {
         t.Example();
         const fs::path mcm = t.SequenceFile();
         t.OnModal<frmAnnMultSeq>([&mcm](frmAnnMultSeq& d) {
             QRadioButton* fromFile = d.optVar[msReadFromFile];
             // Clicked 6 pixels in from the left, on the button's mark, halfway down.
             QTest::mouseClick(fromFile, Qt::LeftButton, {}, QPoint(6, fromFile->height() / 2));
             // The file name is typed with Qt::Key_unknown as the closing key.
             TypeIntoBox(d.txtVar, QString::fromStdString(mcm.string()), Qt::Key_unknown);
             Click(d.cmdOK);
         });
         t.Menu("MenuVarTempSeq");
         // No message may be shown.
         EXPECT_EQ(t.Shown(), "");
         EXPECT_EQ(runSettings().gMCSequence, msReadFromFile);
     },
     "SELECT MCSequence, MCMultiplierFilename LIKE '%law.MCM' FROM Project", "2|1|\n"},
    {"AreaLimitsByTypeAndByGroupWithIntervals",
     [](EveryRoad& t) {
         t.Example();
         // No box: the area-limit button is pressed as it is. t is taken by reference, which holds
         // because the lambda runs during the road.
         t.FromRunSettings<frmAreaLimit>(nullptr, [](frmRunSettings& d) { return d.cmdAreaLim; }, [&t](frmAreaLimit& w) {
             ClickTab(w.tabAreaLim, 0);
             // Fire's row in the type limits gets 10 in column 1 and 50 in column 2, stored as
             // "10.0-50.0".
             const int type = RowOf(w.vsfTypeLim, 0, "Fire");
             ASSERT_GE(type, 0);
             TypeIntoCell(w.vsfTypeLim, type, 1, QStringLiteral("10"));
             TypeIntoCell(w.vsfTypeLim, type, 2, QStringLiteral("50"));
             ClickTab(w.tabAreaLim, 1);
             t.OnModal<frmTimeInts>([&t](frmTimeInts& d) {
                 // The second interval box gets step 5. Yes answers the erase question that OK
                 // asks.
                 TypeIntoBox(d.YearInt[1], QStringLiteral("5"));
                 t.host.messages.answers = {mb::Yes};
                 Click(d.OKBut);
             });
             Click(w.cmdEditIntervals);
             const int group = RowOf(w.vsfGroupLim, 0, "Herbivory");
             ASSERT_GE(group, 0);
             const int cols = w.vsfGroupLim->columnCount();
             // The group limits' last two columns get 7 and 70.
             TypeIntoCell(w.vsfGroupLim, group, cols - 2, QStringLiteral("7"));
             TypeIntoCell(w.vsfGroupLim, group, cols - 1, QStringLiteral("70"));
             Click(w.cmdOK);
         });
         // The erase question must be the only message. The starts stored are "1,5,100".
         EXPECT_EQ(t.Complaints(), "[Do you want to erase your existing transition group limits?] ");
     },
     "SELECT (SELECT group_concat(StepStart) FROM AreaLimitByGroupTimestep),"
     " (SELECT group_concat(AreaMin || '-' || AreaMax) FROM AreaLimitByType WHERE AreaMin >= 0)",
     "1,5,100|10.0-50.0|\n"},
    {"RegionSequencing",
     [](EveryRoad& t) {
         t.TwoRegionExample();
         t.RunSettings([&t](frmRunSettings& d) {
             // optReg[1] selects sequencing of the regions, which enables its button.
             Click(d.optReg[1]);
             t.OnModal<frmRegionSeq>([](frmRegionSeq& w) {
                 // Each pair adds a row: step in column 0, region letter in column 1, V from step
                 // 0 and H from step 40.
                 for (const auto& [step, region] : std::vector<std::pair<const char*, const char*>>{{"0", "V"}, {"40", "H"}}) {
                     Click(w.cmdNew);
                     const int row = w.vsFlex->rowCount() - 1;
                     TypeIntoCell(w.vsFlex, row, 0, QString::fromLatin1(step));
                     TypeIntoCell(w.vsFlex, row, 1, QString::fromLatin1(region));
                 }
                 Click(w.cmdOK);
             });
             Click(d.cmdRegSequencing);
         });
         EXPECT_EQ(t.Complaints(), "");
     },
     "SELECT BatchSequence <> '' FROM Project", "1|\n"},
    {"InitialConditionTyped",
     [](EveryRoad& t) {
         t.Example();
         t.RunSettings([](frmRunSettings& d) {
             ClickTab(d.tabOptions, 1);
             // Class A's row, below the two rows of headings.
             TypeIntoCell(d.gridIC, 2, icPropn, QStringLiteral("0.4"));
         });
     },
     "SELECT COUNT(*) FROM InitialConditionsDetails WHERE Proportion BETWEEN 0.39 AND 0.41", "1|\n"},
    {"TrendMultipliers",
     [](EveryRoad& t) {
         t.Example();
         t.Menu("MenuVarTrendEdit");
         frmTrend* w = t.Showing<frmTrend>();
         ASSERT_NE(w, nullptr) << t.Shown();
         // Triggered only when ticked, so the multipliers end up switched on.
         if (w->MenuMultOff->isChecked()) w->MenuMultOff->trigger();
         // Column 1 holds the type names.
         ClickCell(w->gridDist, RowOf(w->gridDist, 1, "Fire"), 1);
         TypeIntoBox(w->txtYears, QStringLiteral("20"));
         TypeIntoBox(w->txtStep, QStringLiteral("10"));
         Click(w->cmdApply);
         // Row 10 of the multiplier grid gets 1.5.
         TypeIntoCell(w->gridMult, 10, 1, QStringLiteral("1.5"));
         // The save asks where the trend file goes.
         t.host.files.answers = {(t.dir / "law.TRD").string()};
         Click(w->cmdOK);
         EXPECT_EQ(t.Complaints(), "");
     },
     "SELECT DoTrend <> 0 FROM Project", "1|\n"},
    // --- the diagram's classes and the project's name ---
    {"ClassCopied",
     [](EveryRoad& t) {
         t.Example();
         // Answers which class the copy menu copies.
         t.host.messages.inputs = {std::string("A")};
         t.NewClass("SHR", "Mid", "MenuDCopy");
         // The copy is the fifth class.
         ASSERT_EQ(model().gNumClasses, 5) << t.Shown();
     },
     "SELECT COUNT(*) FROM StateClass", "5|\n"},
    {"ClassCoverAndStageEdited",
     [](EveryRoad& t) {
         t.Example();
         // B becomes SHR Late; the query expects 2 classes at stage 3.
         t.EditClass(QStringLiteral("B"), QStringLiteral("SHR"), QStringLiteral("Late"));
     },
     "SELECT COUNT(*) FROM StateClass WHERE StructuralStageID = (SELECT StructuralStageID FROM StructuralStage"
     " WHERE StructuralStage = 3)", "2|\n"},
    {"ClassDeleted",
     [](EveryRoad& t) {
         t.Example();
         // The new class is the fifth, E.
         t.NewClass("SHR", "Mid");
         t.host.messages.inputs = {std::string("E")};
         // Yes confirms deleting E; class 5 must be gone.
         t.host.messages.answers = {mb::Yes};
         t.Menu("MenuDelete");
         ASSERT_EQ(model().gClassExists(5), 0) << t.Shown();
     },
     "SELECT COUNT(*) FROM StateClass", "4|\n"},
    {"ClassLocationsSet",
     [](EveryRoad& t) {
         t.Example();
         t.host.messages.inputs = {std::string("2")};
         t.Menu("MenuDSetLoc");
         // Two rows for the diagram.
         ASSERT_EQ(model().gDiagramRows, 2) << t.Shown();
         // Picking the menu again must leave the location mode at 0.
         t.Menu("MenuDSetLoc");
         EXPECT_EQ(model().gSetLocMode, 0);
     }},
    {"ProjectNameAndDescription",
     [](EveryRoad& t) {
         t.Example();
         t.SaveAs(QStringLiteral("Law"));
         t.OnModal<frmSaveAs>([](frmSaveAs& d) {
             d.txtDescription->setFocus();
             // Typed at the end, so the stored description ends in " of the savanna".
             d.txtDescription->moveCursor(QTextCursor::End);
             QTest::keyClicks(d.txtDescription, QStringLiteral(" of the savanna"));
             Click(d.cmdOK);
         });
         t.Menu("MenuFilePropProject");
     },
     "SELECT Description LIKE '%of the savanna' FROM Project", "1|\n"},
};

// Lets gtest print a Road by its name instead of its bytes.
void PrintTo(const Road& road, std::ostream* os) { *os << road.name; }

// Each test gets its Road from GetParam and the helpers of EveryRoad.
class EveryRoadLaw : public EveryRoad, public ::testing::WithParamInterface<Road> {};

// Region names that are one exactly, in one pathway set: the load would
// give each region the other's pathways.
const char* const kRegionsStoredTwice =
    "SELECT a.Name FROM Region a JOIN Region b ON a.PVTID = b.PVTID AND a.RegionID < b.RegionID"
    " AND a.Name = b.Name COLLATE BINARY";

// The road; Store; then reopen, a batch run on a copy, and File > Save, with every stored row
// compared after each.
TEST_P(EveryRoadLaw, WhatTheRoadStoresOpensRunsAndSavesUnchanged) {
    GetParam().take(*this);
    // ASSERTs in the road only return from its lambda, so this ends the test after one.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(diagram().FormLoaded) << Shown();
    Store();
    ASSERT_NE(model().gProjectID, 0) << Shown();
    // Snapshot of the stored rows that each later step must match.
    const std::string stored = stored::NaturalRows(CurrentDb());
    // Equal names in one pathway set, compared byte for byte, must never be stored.
    EXPECT_EQ(Select(CurrentDb(), kRegionsStoredTwice), "");
    if (GetParam().query) {
        EXPECT_EQ(Select(CurrentDb(), GetParam().query), GetParam().rows);
    }

    // Cleared so leftover answers and messages of the road do not reach the reopening.
    host.messages.shown.clear();
    host.messages.answers.clear();
    Reopen();
    // The reopened project must be the one stored.
    ASSERT_EQ(model().gProjectName, projectName.toStdString()) << Shown();
    EXPECT_EQ(Complaints(), "");

    const fs::path copy = dir / "batch.mdb";
    const stored::Batch batch = RunBatchOnACopy(copy);
    // The batch's output is printed when its exit code is not 0.
    EXPECT_EQ(batch.exitCode, 0) << batch.said;
    EXPECT_EQ(stored::NaturalRows(copy), stored) << "after the batch's save";

    // The save writes the project again (its classes under new keys).
    const char* const keysUsed = "SELECT seq FROM sqlite_sequence WHERE name = 'StateClass'";
    // The StateClass key counter, taken before the save.
    const std::string keysBefore = Select(CurrentDb(), keysUsed);
    Menu("MenuSave");
    EXPECT_EQ(Complaints(), "");
    // A changed counter shows the save wrote the classes again under new keys.
    EXPECT_NE(Select(CurrentDb(), keysUsed), keysBefore) << "File > Save wrote nothing";
    EXPECT_EQ(stored::NaturalRows(CurrentDb()), stored) << "after File > Open and File > Save";
}

// One test for each road, named by its name field.
INSTANTIATE_TEST_SUITE_P(Roads, EveryRoadLaw, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

}  // namespace
