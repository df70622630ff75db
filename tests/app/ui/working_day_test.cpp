// A whole working day with the program, driven only through its menus,
// keys and clicks: a new project, its classes and transitions, a run, a
// graph of the results, an attribute, a save, a close and an open again.
// The definition files are the test's own (written by the fixture).
#include <QChart>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <cmath>

#include "app_fixture.h"
#include "attributes/CAttrs.h"
#include "editors/attributes/ui/AttrGridView.h"
#include "editors/attributes/ui/frmAttCalc2.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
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

namespace {

void ClickTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// What the day's work leaves in the model, compared before and after the reopen.
struct DayState {
    int classes = 0;
    int16_t successorOfA = 0;
    int paths = 0;
    double prob = 0;
    int years = 0, cells = 0, sims = 0;
    float seed = 0;
    std::string attribute;
    bool operator==(const DayState&) const = default;
};

DayState Now() {
    const Model& m = model();
    DayState s;
    s.classes = m.gNumClasses;
    s.successorOfA = m.gDetSuccessor(1);
    s.paths = m.gClassPathCount(1, 1);
    s.prob = s.paths ? m.gPathProb(1, 1, 1, 1).toNumber() : 0;
    s.years = runSettings().gYears;
    s.cells = runSettings().gNumCells;
    s.sims = runSettings().gNumberMC;
    s.seed = runSettings().gRandomSeed;
    const auto& numeric = gProject()->AttrNumerics();
    if (numeric && numeric->Count() > 0) s.attribute = numeric->Item(1)->Name();
    return s;
}

std::ostream& operator<<(std::ostream& o, const DayState& s) {
    return o << s.classes << " classes, A->" << s.successorOfA << ", " << s.paths << " paths p=" << s.prob << ", "
             << s.years << "y " << s.cells << "c " << s.sims << "s seed " << s.seed << ", attr " << s.attribute;
}

class WorkingDay : public KelvoApp {};

TEST_F(WorkingDay, FromNewProjectToReopenedResults) {
    NewProject({"Valley"});
    NewClass("FOR", "Seed");
    NewClass("FOR", "Pole");
    NewClass("GRS", "Seed");
    ASSERT_EQ(model().gNumClasses, 3) << Shown();

    // A grows into B; fire takes A back to grass.
    OnModal<frmDeterministic>([](frmDeterministic& w) {
        TypeIntoCell(w.grid, 0, dcToBox, "B", Qt::Key_Tab);
        Click(w.cmdOK);
    });
    Menu("MenuDiagramEditPathwaysDeterm");
    OnModal<frmProbabilistic>([](frmProbabilistic& w) {
        Click(w.cmdNewDist);
        const int row = w.grid->rowCount() - 1;
        TypeIntoCell(w.grid, row, pcFromBox, "A", Qt::Key_Tab);
        TypeIntoCell(w.grid, row, pcType, "F", Qt::Key_Tab);
        TypeIntoCell(w.grid, row, pcProb, "0.1", Qt::Key_Tab);
        TypeIntoCell(w.grid, row, pcToBox, "C", Qt::Key_Tab);
        Click(w.cmdOK);
    });
    Menu("MenuDiagramEditPathwaysProb");
    ASSERT_EQ(model().gDetSuccessor(1), 2) << Shown();
    ASSERT_EQ(model().gClassPathCount(1, 1), 1) << Shown();

    // Run Settings: the size of the run, a fixed seed and a numeric attribute.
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
        Click(d.cmdOK);
    });
    Menu("MenuRunSettings");
    const DayState before = Now();
    EXPECT_EQ(before, (DayState{3, 2, 1, 0.1, 20, 500, 2, 42.0f, "Height"})) << Shown();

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

    CloseProject();
    EXPECT_EQ(model().gProjectID, 0);
    OpenProject("Working day");
    EXPECT_EQ(Now(), before);
}

}  // namespace

