// The run's smaller editing windows opened through their buttons and
// worked with clicks and typed keys: Region Sequencing, the time-interval
// breakpoints, Area Limits and the attribute values dialog. The model then
// holds what was typed, and after a save and a reopen so does the database.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include "app_fixture.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "editors/regions/ui/frmRegionSeq.h"
#include "run/ui/frmRunSettings.h"

namespace {

void ClickTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

using Check = std::function<void()>;

// A project of two regions, North and South, and two classes, run for 100
// timesteps.
class TypedRunWindows : public KelvoApp {
protected:
    TypedRunWindows() {
        NewProject({"North", "South"});
        NewClass("FOR", "Seed");
        NewClass("FOR", "Pole");
        OnModal<frmRunSettings>([](frmRunSettings& d) {
            TypeIntoBox(d.txtGeneral[0], "100");
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
        EXPECT_EQ(runSettings().gYears, 100) << Shown();
        SaveAs("Runs");
        host.messages.shown.clear();
    }
    void SaveAndReopen() {
        Save();
        Reopen();
        ASSERT_EQ(model().gProjectName, projectName.toStdString()) << Shown();
    }
    // Run Settings opened from its menu, worked by act, closed with OK.
    void InRunSettings(std::function<void(frmRunSettings&)> act) {
        OnModal<frmRunSettings>([act](frmRunSettings& d) {
            act(d);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
        EXPECT_EQ(Showing<frmRunSettings>(), nullptr);
    }
};

// --- Region Sequencing ---------------------------------------------------------------------------

// (region, timesteps) of each entry of gRegionSequence.
using Entries = std::vector<std::pair<int, int>>;

Entries SequenceNow() {
    const auto& seq = model().gRegionSequence;
    Entries e;
    for (int k = 1; k <= seq.UBound(2); ++k) e.emplace_back(seq(1, k), seq(2, k));
    return e;
}

enum class Leave { OK, Cancel, EscapeSaving, EscapeDiscarding };

struct SequenceEdit {
    const char* name;
    // Each new row: the timestep typed, then the first letter of its region
    // ("" leaves the row without one).
    std::vector<std::pair<const char*, const char*>> typed;
    Leave leave;
    Entries entries;
    const char* label;
    const char* message;
};

TEST_F(TypedRunWindows, RegionSequencing) {
    const SequenceEdit rows[] = {
        {"TwoRegions", {{"0", "N"}, {"50", "S"}}, Leave::OK, {{1, 50}, {2, 50}}, "Region: Various", ""},
        {"EnteredOutOfOrder", {{"60", "N"}, {"0", "S"}}, Leave::OK, {{2, 60}, {1, 40}}, "Region: Various", ""},
        {"LettersInTimestepDropped", {{"0", "N"}, {"3x0", "S"}}, Leave::OK, {{1, 30}, {2, 70}}, "Region: Various", ""},
        {"OneRegion", {{"0", "S"}}, Leave::OK, {{2, 100}}, "Region: South", ""},
        {"NoRows", {}, Leave::OK, {{2, 100}}, "Region: South", "No regions were defined. The run will use the current region."},
        {"TooManyYears", {{"0", "N"}, {"150", "S"}}, Leave::OK, {{1, 100}, {2, 0}}, "Region: Various",
         "Too many years are defined in the batch run. The last region may not completely run."},
        {"LastRowWithoutRegionDropped", {{"0", "S"}, {"20", "N"}, {"70", ""}}, Leave::OK, {{2, 20}, {1, 80}},
         "Region: Various", ""},
        {"CancelKeepsTheSequence", {{"0", "N"}}, Leave::Cancel, {{2, 20}, {1, 80}}, "Region: Various", ""},
        {"EscapeDiscarding", {{"0", "N"}}, Leave::EscapeDiscarding, {{2, 20}, {1, 80}}, "Region: Various",
         "Do you want to save the changes?"},
        {"EscapeSaving", {{"0", "N"}, {"25", "S"}}, Leave::EscapeSaving, {{1, 25}, {2, 75}}, "Region: Various",
         "Do you want to save the changes?"},
    };
    for (const SequenceEdit& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        InRunSettings([&](frmRunSettings& d) {
            Click(d.optReg[1]);
            OnModal<frmRegionSeq>([&](frmRegionSeq& w) {
                QTableWidget* grid = w.vsFlex;
                // Every row there was goes, by its Delete button.
                while (grid->rowCount() > 0) {
                    ClickCell(grid, 0, 1);
                    Click(w.cmdDelete);
                }
                for (const auto& [step, region] : r.typed) {
                    Click(w.cmdNew);
                    const int row = grid->rowCount() - 1;
                    TypeIntoCell(grid, row, 0, QString::fromLatin1(step));
                    if (*region) TypeIntoCell(grid, row, 1, QString::fromLatin1(region));
                }
                switch (r.leave) {
                case Leave::OK: Click(w.cmdOK); break;
                case Leave::Cancel: Click(w.cmdCancel); break;
                case Leave::EscapeSaving:
                case Leave::EscapeDiscarding:
                    host.messages.answers = {r.leave == Leave::EscapeSaving ? mb::Yes : mb::No};
                    PressKey(grid, Qt::Key_Escape);
                    break;
                }
                EXPECT_FALSE(w.isVisible());
            });
            Click(d.cmdRegSequencing);
            EXPECT_EQ(d.optReg[1]->isChecked(), r.entries.size() > 1);
        });
        if (*r.message) {
            EXPECT_EQ(host.messages.lastPrompt(), r.message) << Shown();
        } else {
            EXPECT_TRUE(shown().empty()) << Shown();
        }
        EXPECT_EQ(SequenceNow(), r.entries);
        EXPECT_EQ(model().gCurRegion, r.entries.front().first);
        EXPECT_EQ(statusStrip().REGLabel(), r.label);
    }
    SaveAndReopen();
    EXPECT_EQ(SequenceNow(), (Entries{{1, 25}, {2, 75}}));
    EXPECT_EQ(model().gCurRegion, 1);
}

}  // namespace
