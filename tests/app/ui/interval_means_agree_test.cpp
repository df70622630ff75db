// The interval means the Results window shows for a transition group and
// the ones the run's output keeps in the database are the means of the same
// intervals.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "app_fixture.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/ui/frmTwoLists.h"
#include "graphs/IntervalMeans.h"
#include "graphs/ui/frmGraphOpt.h"
#include "run/ui/frmRunSettings.h"
#include "store/ui/frmOpenProject.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";

// (group code, interval start) to the mean, rounded to what single
// precision keeps.
using Means = std::map<std::pair<int, int>, double>;

double Rounded(double v) { return std::round(v * 1e4) / 1e4; }

void ClickListItem(QListWidget* list, const char* text) {
    const QList<QListWidgetItem*> found = list->findItems(QString::fromLatin1(text), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
}

class IntervalMeansAgree : public KelvoApp {
protected:
    // Graph Results: the line graphs of every transition group with their
    // interval means; options changed only when asked.
    void GraphGroups(bool changeOptions) {
        OnModal<frmGraphOpt>([this, changeOptions](frmGraphOpt& opt) {
            if (changeOptions) {
                ClickTab(opt.tabOptions, 0);
                ClickListItem(opt.lstDisplayVar, "Transition Groups");
                // On its indicator: the button is wider than what it shows.
                QTest::mouseClick(opt.optGTypeLine, Qt::LeftButton, {}, QPoint(6, opt.optGTypeLine->height() / 2));
                ClickTab(opt.tabOptions, 1);
                if (!opt.chkShowInterval->isChecked()) Click(opt.chkShowInterval);
                ClickTab(opt.tabOptions, 0);
                OnModal<frmTwoLists>([](frmTwoLists& d) {
                    for (const char* group : {"Fires", "Herbivory"}) {
                        ClickListItem(d.lstAvailable, group);
                        Click(d.cmdRight[0]);
                    }
                    Click(d.OKcmd);
                });
                Click(opt.cmdSelectGraphs);
            }
            Click(opt.cmdOK);
        });
        Menu("MenuRunGraphResults");
    }
    // The means the Results window holds, by the group of each chart.
    static Means GraphMeans() {
        const Model& m = model();
        const auto& means = graphState().gGraphIntervalMeans;
        Means out;
        for (int g = 0; g <= m.gGraphLastIndex; ++g) {
            const int slot = m.gGraphTransGroups.at(g);
            if (slot < 3) continue;
            for (int i = 1; i <= m.gNumGraphIntervals; ++i) {
                const int start = i == 1 ? m.gGraphIntervalEnds(0) : m.gGraphIntervalEnds(i - 1) + 1;
                out[{slot - 2, start}] = Rounded(means(g, i, 1));
            }
        }
        return out;
    }
    static Means Stored() {
        Means out;
        for (Recordset rs = DbQuery("SELECT g.ProbabilisticTransitionGroup, om.IntervalStart, om.MeanPercent"
                                    " FROM OutputProbabilisticTransitionMean om JOIN ProbabilisticTransitionGroup g"
                                    " ON g.ProbabilisticTransitionGroupID = om.ProbabilisticTransitionGroupID"
                                    " WHERE om.ProjectID = ?",
                                    {model().gProjectID});
             !rs.Eof(); rs.MoveNext())
            out[{rs.Fields(0).AsInt(), rs.Fields(1).AsInt()}] = Rounded(rs.Fields(2).AsDouble());
        return out;
    }
};

// A new project run with its output kept, and the same project after
// File > Open closed without a choice erased its intervals and Run Settings
// gave it the one over the whole run again.
TEST_F(IntervalMeansAgree, TheGraphsMeansAreTheStoredMeans) {
    NewExampleModel();
    host.files.answers = {(kExamples / "savanna.ic").string()};
    Menu("MenuFileImportIC");
    OnModal<frmRunSettings>([](frmRunSettings& d) {
        ClickTab(d.tabOptions, 0);
        TypeIntoBox(d.txtGeneral[0], "20");
        ClickTab(d.tabOptions, 3);
        if (!d.chkOPGenDbInd->isChecked()) Tick(d.chkOPGenDbInd);
        Click(d.cmdOK);
    });
    Menu("MenuRunSettings");
    Menu("MenuRunStartModel");
    ASSERT_TRUE(model().gResultsValid) << Shown();
    GraphGroups(true);
    SaveAs("Means");
    const Means first = GraphMeans();
    ASSERT_EQ(first.size(), 2u) << Shown();
    EXPECT_EQ(first, Stored());

    OnModal<frmOpenProject>([](frmOpenProject& d) { Click(d.cmdCancel); });
    Menu("MenuFileOpenProject");
    ASSERT_EQ(model().gNumGraphIntervals, 0);
    OnModal<frmRunSettings>([](frmRunSettings& d) {
        ClickTab(d.tabOptions, 0);
        TypeIntoBox(d.txtGeneral[0], "20");
        Click(d.cmdOK);
    });
    Menu("MenuRunSettings");
    ASSERT_EQ(model().gNumGraphIntervals, 1);
    EXPECT_EQ(model().gGraphIntervalEnds(0), 1);
    EXPECT_EQ(model().gGraphIntervalEnds(1), 20);
    Menu("MenuRunStartModel");
    GraphGroups(false);
    Save();
    const Means second = GraphMeans();
    ASSERT_EQ(second.size(), 2u) << Shown();
    EXPECT_EQ(second, Stored());
}

}  // namespace
