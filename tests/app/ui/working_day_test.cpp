// A whole working day with the program, driven only through its menus,
// keys and clicks: a new project on the example model's definition files,
// its classes and transitions, a run, a graph of the results, an attribute,
// a save, a close and an open again, with the run's output kept in the
// database.
#include <QChart>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "app_fixture.h"
#include "attributes/CAttrs.h"
#include "core/DBOutputState.h"
#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "diagram/ui/NewBox.h"
#include "editors/attributes/ui/AttrGridView.h"
#include "editors/attributes/ui/frmAttCalc2.h"
#include "editors/transitions/DetermGrid.h"
#include "editors/transitions/ProbGrid.h"
#include "editors/transitions/ui/TransitionGridView.h"
#include "editors/transitions/ui/TransitionWindows.h"
#include "graphs/ui/GraphChart.h"
#include "graphs/ui/GraphCommands.h"
#include "graphs/ui/GraphFrm.h"
#include "graphs/ui/frmGraphOpt.h"
#include "run/ui/frmRunSettings.h"
#include "store/CProject.h"
#include "store/StoredOutput.h"
#include "store/ui/frmOpenProject.h"

namespace {

const std::filesystem::path kExamples = std::filesystem::path(KELVO_BIN_DIR) / "examples";

// A class by its stage and cover-type codes, as the stored output names it.
std::string ClassKey(int stage, const std::string& cover) { return std::to_string(stage) + "/" + cover; }

// Shares are whole cells of a few hundred over a couple of simulations:
// a tenth of a percent apart at least, so a thousandth tells them apart
// whether kept in single or double precision.
double Rounded(double percent) { return std::round(percent * 1000) / 1000; }

// What the day's work leaves in the model, compared before and after the reopen.
struct DayState {
    std::vector<std::string> classes;   // "stage/cover" of A, B, C
    int16_t successorOfA = 0;
    int pathsOfB = 0;
    double prob = 0;
    int16_t toStage = 0;
    int years = 0, cells = 0, sims = 0;
    float seed = 0;
    std::string attribute;
    bool operator==(const DayState&) const = default;
};

DayState Now() {
    const Model& m = model();
    DayState s;
    for (int c = 1; c <= m.gNumClasses; ++c)
        s.classes.push_back(ClassKey(m.gClassStage(1, c), GetCoverTypeCode(m.gClassCover(1, c))));
    s.successorOfA = m.gDetSuccessor(1);
    s.pathsOfB = m.gClassPathCount(1, 2);
    if (s.pathsOfB) {
        s.prob = m.gPathProb(1, 1, 2, 1).toNumber();
        s.toStage = m.gPathToStage(1, 2, 1);
    }
    s.years = runSettings().gYears;
    s.cells = runSettings().gNumCells;
    s.sims = runSettings().gNumberMC;
    s.seed = runSettings().gRandomSeed;
    const auto& numeric = gProject()->AttrNumerics();
    if (numeric && numeric->Count() > 0) s.attribute = numeric->Item(1)->Name();
    return s;
}

std::ostream& operator<<(std::ostream& o, const DayState& s) {
    o << "classes";
    for (const std::string& c : s.classes) o << " " << c;
    return o << ", A->" << s.successorOfA << ", " << s.pathsOfB << " paths of B p=" << s.prob << " to stage "
             << s.toStage << ", " << s.years << "y " << s.cells << "c " << s.sims << "s seed " << s.seed << ", attr "
             << s.attribute;
}

// The run's output as the project keeps it: every class's share at the last
// timestep, the number of simulations, when it was produced, and how many
// transition-group means.
struct KeptOutput {
    std::map<std::string, double> endShares;
    int sims = 0;
    std::optional<std::time_t> produced;
    int groupMeans = 0;
    bool operator==(const KeptOutput&) const = default;
};

std::ostream& operator<<(std::ostream& o, const KeptOutput& k) {
    for (const auto& [c, share] : k.endShares) o << c << "=" << share << "% ";
    return o << k.sims << " simulations at " << (k.produced ? *k.produced : 0) << ", " << k.groupMeans
             << " group means";
}

// The results of the run in memory.
KeptOutput OfTheRun(int groupMeans) {
    const Model& m = model();
    KeptOutput k;
    for (int c = 1; c <= m.gNumClasses; ++c)
        k.endShares[ClassKey(m.gClassStage(1, c), GetCoverTypeCode(m.gClassCover(1, c)))] =
            Rounded(m.gClassStats(4, runSettings().gYears, c));
    k.sims = runSettings().gNumberMC;
    k.produced = MainFormOutputTime()[1];
    k.groupMeans = groupMeans;
    return k;
}

// What the database holds for the open project.
KeptOutput InTheDatabase() {
    const int32_t project = model().gProjectID;
    KeptOutput k;
    Recordset ec = DbQuery(
        "SELECT ss.StructuralStage, ct.CoverType, oc.ECPercent FROM OutputEndingConditions oc"
        " JOIN StateClass sc ON sc.StateClassID = oc.StateClassID"
        " JOIN StructuralStage ss ON ss.StructuralStageID = sc.StructuralStageID"
        " JOIN CoverType ct ON ct.CoverTypeID = sc.CoverTypeID WHERE oc.ProjectID = ?",
        {project});
    for (; !ec.Eof(); ec.MoveNext())
        k.endShares[ClassKey(ec.Fields(0).AsInt(), ec.Fields(1).AsText())] = Rounded(ec.Fields(2).AsDouble());
    Recordset time = DbQuery("SELECT OutputTime, NumberMC FROM OutputTime WHERE ProjectID = ?", {project});
    if (!time.Eof()) {
        k.produced = ParseDbDate(time.Fields(0).AsText());
        k.sims = time.Fields(1).AsInt();
    }
    k.groupMeans = DbQuery("SELECT COUNT(*) FROM OutputProbabilisticTransitionMean WHERE ProjectID = ?", {project})
                       .Fields(0)
                       .AsLong();
    return k;
}

// What the program loaded with the project.
KeptOutput Loaded() {
    const DBOutputState& out = dbOutput();
    KeptOutput k;
    if (!out.gOutputInDB) return k;
    for (const StoredEndingCondition& ec : out.gDBOutputEC)
        k.endShares[ClassKey(ec.stage, ec.cover)] = Rounded(ec.ECPercent);
    k.sims = out.gDBOutputNumberMC;
    k.produced = MainFormOutputTime()[1];
    k.groupMeans = static_cast<int>(out.gDBOutputPTMean.size());
    return k;
}

// The run's size and seed as the Run Settings window shows them.
struct ShownSettings {
    std::string years, cells, sims, seed;
    bool seedSet = false, keepOutput = false;
    bool operator==(const ShownSettings&) const = default;
};

std::ostream& operator<<(std::ostream& o, const ShownSettings& s) {
    return o << s.years << "y " << s.cells << "c " << s.sims << "s seed " << (s.seedSet ? s.seed : "none")
             << (s.keepOutput ? ", output kept" : "");
}

class WorkingDay : public KelvoApp {
protected:
    // File > New on the example model's definition files, one region.
    void NewExampleProject(const std::string& region) {
        host.files.answers.push_back((kExamples / "distcode.txt").string());
        host.messages.inputs = {"1", region};
        OnModal<NewBox>([](NewBox& b) { Click(b.CancelBut); });
        Menu("MenuFileNew");
        ASSERT_TRUE(host.messages.inputs.empty()) << Shown();
    }

    ShownSettings RunSettingsShown() {
        ShownSettings s;
        OnModal<frmRunSettings>([&s](frmRunSettings& d) {
            s.years = d.txtGeneral[0]->text().toStdString();
            s.cells = d.txtGeneral[1]->text().toStdString();
            s.sims = d.txtGeneral[2]->text().toStdString();
            ClickTab(d.tabOptions, 2);
            s.seedSet = d.chkRandom->isChecked();
            s.seed = d.txtRanSeed->text().toStdString();
            ClickTab(d.tabOptions, 3);
            s.keepOutput = d.chkOPGenDbInd->isChecked();
            Click(d.cmdCancel);
        });
        Menu("MenuRunSettings");
        return s;
    }
};

TEST_F(WorkingDay, FromNewProjectToReopenedResults) {
    NewExampleProject("Valley");
    NewClass("GRS", "Early");
    NewClass("SHR", "Mid");
    NewClass("PIN", "Late");
    ASSERT_EQ(model().gNumClasses, 3) << Shown();

    // Grassland A grows into shrubland B; fire takes B back to grassland.
    OnModal<frmDeterministic>([](frmDeterministic& w) {
        TypeIntoCell(w.grid, 0, dcToBox, "B", Qt::Key_Tab);
        Click(w.cmdOK);
    });
    Menu("MenuDiagramEditPathwaysDeterm");
    OnModal<frmProbabilistic>([](frmProbabilistic& w) {
        Click(w.cmdNewDist);
        const int row = w.grid->rowCount() - 1;
        TypeIntoCell(w.grid, row, pcFromBox, "B", Qt::Key_Tab);
        TypeIntoCell(w.grid, row, pcType, "F", Qt::Key_Tab);
        TypeIntoCell(w.grid, row, pcProb, "0.1", Qt::Key_Tab);
        TypeIntoCell(w.grid, row, pcToBox, "A", Qt::Key_Tab);
        Click(w.cmdOK);
    });
    Menu("MenuDiagramEditPathwaysProb");
    ASSERT_EQ(model().gDetSuccessor(1), 2) << Shown();
    ASSERT_EQ(model().gClassPathCount(1, 2), 1) << Shown();

    // Run Settings: the size of the run, a fixed seed, the output kept with
    // the project and a numeric attribute.
    OnModal<frmRunSettings>([this](frmRunSettings& d) {
        ClickTab(d.tabOptions, 0);
        TypeIntoBox(d.txtGeneral[0], "20");
        TypeIntoBox(d.txtGeneral[1], "500");
        TypeIntoBox(d.txtGeneral[2], "2");
        ClickTab(d.tabOptions, 2);
        if (!d.chkRandom->isChecked()) Click(d.chkRandom);
        TypeIntoBox(d.txtRanSeed, "42");
        OnModal<frmAttrNumeric>([](frmAttrNumeric& a) {
            Click(a.cmdDefinitionsNew);
            TypeIntoCell(a.vsfDefinitions, a.vsfDefinitions->rowCount() - 1, 0, "Height");
            Click(a.cmdOK);
        });
        Click(d.cmdNumericalAttr);
        ClickTab(d.tabOptions, 3);
        if (!d.chkOPGenDbInd->isChecked()) Tick(d.chkOPGenDbInd);
        Click(d.cmdOK);
    });
    Menu("MenuRunSettings");
    const DayState before = Now();
    EXPECT_EQ(before, (DayState{{"1/100", "2/200", "3/300"}, 2, 1, 0.1, 1, 20, 500, 2, 42.0f, "Height"}))
        << Shown();
    const ShownSettings settings = RunSettingsShown();
    EXPECT_EQ(settings, (ShownSettings{"20", "500", "2", "42", true, true}));

    host.messages.shown.clear();
    Menu("MenuRunStartModel");
    ASSERT_TRUE(model().gResultsValid) << Shown();

    OnModal<frmGraphOpt>([](frmGraphOpt& opt) {
        QListWidgetItem* covers = opt.lstDisplayVar->item(1);
        QTest::mouseClick(opt.lstDisplayVar->viewport(), Qt::LeftButton, {},
                          opt.lstDisplayVar->visualItemRect(covers).center());
        Click(opt.cmdOK);
    });
    Menu("MenuRunGraphResults");
    ASSERT_NE(ResultsWindowHost()->window(), nullptr);
    QChart* chart = ResultsWindowHost()->window()->Graph[0]->chart();
    EXPECT_FALSE(chart->series().isEmpty());
    EXPECT_TRUE(ResultsWindowHost()->subWindow()->isVisible());

    // The numeric attribute goes into the project's attribute file.
    host.files.answers.push_back((dir / "Working day.ATT").string());
    SaveAs("Working day");
    EXPECT_FALSE(statusStrip().Modified());
    const KeptOutput stored = InTheDatabase();
    const KeptOutput run = OfTheRun(stored.groupMeans);
    EXPECT_EQ(run.endShares.size(), 3u);
    EXPECT_GT(stored.groupMeans, 0);
    EXPECT_EQ(stored, run);

    CloseProject();
    EXPECT_EQ(model().gProjectID, 0);
    EXPECT_FALSE(dbOutput().gOutputInDB);
    OpenProject("Working day");
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(RunSettingsShown(), settings);
    EXPECT_EQ(Loaded(), run);
    EXPECT_EQ(InTheDatabase(), run);
    EXPECT_EQ(Complaints(), "");

    // Another seed, another run, saved: those results are the project's now.
    // Opening nothing (the list closed) and saving again keeps them.
    OnModal<frmRunSettings>([](frmRunSettings& d) {
        ClickTab(d.tabOptions, 2);
        TypeIntoBox(d.txtRanSeed, "7");
        Click(d.cmdOK);
    });
    Menu("MenuRunSettings");
    Menu("MenuRunStartModel");
    ASSERT_TRUE(model().gResultsValid) << Shown();
    Save();
    const KeptOutput second = InTheDatabase();
    EXPECT_EQ(second, OfTheRun(second.groupMeans));
    ASSERT_NE(second.endShares, run.endShares);
    OnModal<frmOpenProject>([](frmOpenProject& d) { Click(d.cmdCancel); });
    Menu("MenuFileOpenProject");
    EXPECT_FALSE(model().gResultsValid);
    Save();
    EXPECT_EQ(InTheDatabase(), second);
    EXPECT_EQ(Complaints(), "");
}

}  // namespace
