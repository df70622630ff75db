// The run's smaller editing windows opened through their buttons and
// worked with clicks and typed keys: Region Sequencing, the time-interval
// breakpoints, Area Limits and the attribute values dialog. The model then
// holds what was typed, and after a save and a reopen so does the database.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <cstring>
#include <functional>
#include <tuple>

#include "app_fixture.h"
#include "attributes/CAttrs.h"
#include "core/CSession.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "editors/attributes/ui/AttrGridView.h"
#include "editors/attributes/ui/frmAttCalc2.h"
#include "editors/attributes/ui/frmAttValue.h"
#include "editors/attributes/ui/frmAttrCategorical.h"
#include "editors/regions/ui/frmRegionSeq.h"
#include "editors/transitions/ProbGrid.h"
#include "editors/transitions/ui/TransitionGridView.h"
#include "editors/transitions/ui/TransitionWindows.h"
#include "editors/transitions/ui/frmDispOpt.h"
#include "run/RunSettingsIC.h"
#include "run/ui/frmRunSettings.h"
#include "run/ui/frmTimeIntervals.h"
#include "sim/ui/frmAreaLimit.h"
#include "store/CProject.h"
#include "store/stored_project.h"

namespace {

using Check = std::function<void()>;

// A project of two regions, North and South, and two classes, run for 100
// timesteps.
class TypedRunWindows : public KelvoApp {
protected:
    // The run is set to 100 timesteps here, and later checks rely on that: the EYear box shows
    // "100", an untouched interval is captioned "1 - 100", and region sequences are filled out to
    // step 100.
    TypedRunWindows() {
        // North becomes region 1 and South region 2. The region sequence entries below read "N" as
        // 1 and "S" as 2.
        NewProject({"North", "South"});
        NewClass("FOR", "Seed");
        NewClass("FOR", "Pole");
        // The handler is registered before the menu call that opens Run Settings, so it is in
        // place when the modal window appears.
        OnModal<frmRunSettings>([](frmRunSettings& d) {
            TypeIntoBox(d.txtGeneral[0], "100");
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
        // The value typed into the box is checked against the model once OK has closed the window.
        EXPECT_EQ(runSettings().gYears, 100) << Shown();
        // Saving under "Runs" names the project files; the attribute test later answers a file
        // prompt with Runs.ATT in the same directory.
        SaveAs("Runs");
        // Setup may have shown messages. Clearing them lets each test expect an empty message list
        // from its own actions alone.
        host.messages.shown.clear();
    }
    void SaveAndReopen() {
        Save();
        Reopen();
        // If this assertion fails, only this helper returns; the calling test goes on, and its
        // later expectations then read whatever project is loaded.
        ASSERT_EQ(model().gProjectName, projectName.toStdString()) << Shown();
    }
    // A fire pathway from A to B, typed into Probabilistic Transitions:
    // the fire type is then in use.
    void MakeFirePathway() {
        // Messages raised while typing the pathway are dropped, so tests that call this can still
        // expect shown() to be empty.
        TypeFirePathway();
        host.messages.shown.clear();
    }
    // Run Settings opened from its menu, worked by act, closed with OK.
    void InRunSettings(std::function<void(frmRunSettings&)> act) {
        // act is captured by value, so the handler holds its own copy of the caller's function.
        OnModal<frmRunSettings>([act](frmRunSettings& d) {
            act(d);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
        // A refused OK would leave Run Settings showing. This check makes sure the window was
        // closed before the caller inspects the model.
        EXPECT_EQ(Showing<frmRunSettings>(), nullptr);
    }
};

// --- Region Sequencing ---------------------------------------------------------------------------

// (region, timesteps) of each entry of gRegionSequence.
using Entries = std::vector<std::pair<int, int>>;

// gRegionSequence is read as a two-row, 1-based table: row 1 holds the region and row 2 the
// timestep count, one column per entry up to UBound(2). Two columns (1, 50) and (2, 50) give {{1,
// 50}, {2, 50}}.
Entries SequenceNow() {
    const auto& seq = model().gRegionSequence;
    Entries e;
    for (int k = 1; k <= seq.UBound(2); ++k) e.emplace_back(seq(1, k), seq(2, k));
    return e;
}

// Sets how the Region Sequencing window is left. The two Escape cases answer the save prompt that
// Escape raises with Yes or with No.
enum class Leave { OK, Cancel, EscapeSaving, EscapeDiscarding };

struct SequenceEdit {
    const char* name;
    // Each new row: the timestep typed, then the first letter of its region
    // ("" leaves the row without one).
    std::vector<std::pair<const char*, const char*>> typed;
    // entries is the expected sequence; label is the status strip's region text; message is the
    // expected last prompt, where "" means no message at all.
    Leave leave;
    Entries entries;
    const char* label;
    const char* message;
};

TEST_F(TypedRunWindows, RegionSequencing) {
    // Each row starts from the sequence the previous row left behind. For example,
    // EnteredOutOfOrder sorts by start: S from 0 runs 60 steps and N from 60 runs the remaining
    // 40. LettersInTimestepDropped reads "3x0" as 30, giving N 30 and S 70. TooManyYears gives N
    // all 100 steps and S none. NoRows keeps the current region, South, for the whole run. The
    // last three rows begin from {{2, 20}, {1, 80}}.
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
                for (int n = grid->rowCount(); n > 0; --n) {
                    ClickCell(grid, 0, 1);
                    Click(w.cmdDelete);
                }
                for (const auto& [step, region] : r.typed) {
                    Click(w.cmdNew);
                    // New appends its row at the bottom, so the row just made is the last one.
                    const int row = grid->rowCount() - 1;
                    TypeIntoCell(grid, row, 0, QString::fromLatin1(step));
                    // An empty region string leaves the region cell untouched.
                    // LastRowWithoutRegionDropped relies on this to show that such a row is
                    // discarded.
                    if (*region) TypeIntoCell(grid, row, 1, QString::fromLatin1(region));
                }
                switch (r.leave) {
                case Leave::OK: Click(w.cmdOK); break;
                case Leave::Cancel: Click(w.cmdCancel); break;
                case Leave::EscapeSaving:
                case Leave::EscapeDiscarding:
                    // The answer is queued before Escape is pressed, because the save prompt
                    // appears during the key press.
                    host.messages.answers = {r.leave == Leave::EscapeSaving ? mb::Yes : mb::No};
                    PressKey(grid, Qt::Key_Escape);
                    break;
                }
                // If the window is still open, it is cancelled here so that Run Settings can go on
                // and close, instead of leaving the modal window hanging.
                if (w.isVisible()) {
                    ADD_FAILURE() << "the window stayed open: " << Shown();
                    Click(w.cmdCancel);
                }
            });
            Click(d.cmdRegSequencing);
            // With only one entry, the sequencing option does not stay chosen, as in the OneRegion
            // and NoRows rows.
            EXPECT_EQ(d.optReg[1]->isChecked(), r.entries.size() > 1);
        });
        // A row either names the one prompt it expects or expects no message at all.
        if (*r.message) {
            EXPECT_EQ(host.messages.lastPrompt(), r.message) << Shown();
        } else {
            EXPECT_TRUE(shown().empty()) << Shown();
        }
        EXPECT_EQ(SequenceNow(), r.entries);
        // The current region follows the first entry of the sequence. After EnteredOutOfOrder that
        // is South, region 2.
        EXPECT_EQ(model().gCurRegion, r.entries.front().first);
        // The label names the region when the sequence has a single entry, and reads "Various"
        // when it has more than one.
        EXPECT_EQ(statusStrip().REGLabel(), r.label);
    }
    // The sequence that survives the save is the one from the last row, EscapeSaving: North for 25
    // steps, then South for 75.
    SaveAndReopen();
    EXPECT_EQ(SequenceNow(), (Entries{{1, 25}, {2, 75}}));
    EXPECT_EQ(model().gCurRegion, 1);
}

// --- Area Limits and their breakpoints ------------------------------------------------------------

int TypeIndex(const std::string& name) {
    // Type indexes run from 1 to gNumTransTypes. 0 means no type has that name.
    for (int t = 1; t <= model().gNumTransTypes; ++t)
        if (model().gTransTypeNames(t) == name) return t;
    return 0;
}
int GroupCode(const std::string& name) {
    // Group codes are searched from 1 to the session's MaxDistGrps. 0 means no group has that
    // name.
    for (int g = 1; g <= session().MaxDistGrps; ++g)
        if (model().gTransGroupNames(g) == name) return g;
    return 0;
}
// Minimum and maximum area of the type.
std::pair<float, float> TypeLimits(const char* type) {
    const Model& m = model();
    const int t = TypeIndex(type);
    // The type's limits are stored in gProbMult rows just past the regions: gNumRegions + 1 holds
    // the minimum and gNumRegions + 2 the maximum, with one column per type. With North and South
    // these are rows 3 and 4.
    return {m.gProbMult(m.gNumRegions + 1, t), m.gProbMult(m.gNumRegions + 2, t)};
}
// Minimum and maximum area of the group in interval k.
std::pair<float, float> GroupLimits(const char* group, int k) {
    const int g = GroupCode(group);
    // Each interval takes a pair of columns in gGroupAreaLimits. Interval k has its minimum in
    // column 2k - 1 and its maximum in column 2k, so interval 2 uses columns 3 and 4.
    return {model().gGroupAreaLimits(g, 2 * k - 1), model().gGroupAreaLimits(g, 2 * k)};
}
std::vector<int> IntervalsNow() {
    const Model& m = model();
    std::vector<int> v;
    // The starts run from index 0 to gNumIntervals, with the run's first and last steps at the two
    // ends. Breakpoints at 25 and 50 give {1, 25, 50, 100}, while a project without intervals
    // gives a single element.
    for (int i = 0; i <= m.gNumIntervals; ++i) v.push_back(m.gIntervalStarts(i));
    return v;
}

// findItems searches every cell. The row of the first exact match is used, and -1 is returned when
// no cell holds the name.
int RowOf(QTableWidget* grid, const char* name) {
    const auto found = grid->findItems(QString::fromLatin1(name), Qt::MatchExactly);
    return found.isEmpty() ? -1 : found.front()->row();
}

// --- Initial Conditions Sort ----------------------------------------------------------------------

// The box letters of the initial-conditions rows of the shown region, top down.
QString ICBoxes(frmRunSettings& d) {
    QString boxes;
    QAbstractItemModel* m = d.gridIC->model();
    // Reading starts at row 2, so rows 0 and 1 are never counted. Rows hidden for another region
    // are also skipped.
    for (int r = 2; r < m->rowCount(); ++r)
        if (!d.gridIC->isRowHidden(r)) boxes += m->index(r, icBox).data().toString();
    return boxes;
}

// Sort... opens the sort dialog on the tab's own keys; the order chosen
// there orders the grid now and each time the window opens again.
TEST_F(TypedRunWindows, InitialConditionsSort) {
    // Tab 1 of the options is the one with the initial-conditions grid and its Sort... button.
    InRunSettings([&](frmRunSettings& d) {
        ClickTab(d.tabOptions, 1);
        ASSERT_TRUE(d.cmdSortIC->isEnabled());
        EXPECT_EQ(ICBoxes(d), "AB");
        OnModal<frmDispOpt>([](frmDispOpt& s) {
            // Item 4 of the first sort list is checked against "Min Age", so the list shown there
            // holds this tab's own keys.
            EXPECT_EQ(s.cboSortBy[0]->itemText(4), "Min Age");
            // Class A is Seed, B is Pole: by stage from Z to A puts A
            // first, from A to Z puts B first.
            Activate(s.cboSortBy[0]);
            // Selecting all the text makes the typed name replace the current one instead of
            // adding to it.
            s.cboSortBy[0]->setFocus();
            s.cboSortBy[0]->lineEdit()->selectAll();
            TypeKeys(s.cboSortBy[0], "Structural Stage");
            Click(s.cmdOK);
        });
        Click(d.cmdSortIC);
        // The stage sort is taken as soon as the sort window's OK is clicked, with no need to
        // reopen Run Settings.
        EXPECT_EQ(ICBoxes(d), "BA");
        OnModal<frmDispOpt>([](frmDispOpt& s) {
            EXPECT_EQ(s.cboSortBy[0]->currentText(), "Structural Stage");
            // The direction is changed and then the window is cancelled. The unchanged "BA" shows
            // that Cancel discards the change.
            Click(s.optSortByDir[0][1]);
            Click(s.cmdCancel);
        });
        Click(d.cmdSortIC);
        EXPECT_EQ(ICBoxes(d), "BA");
    });
    // The chosen key and direction are kept as settings under the initial-conditions section, with
    // the direction stored as "True".
    EXPECT_EQ(host.settings.GetSetting("Kelvo", kICDisplaySection, "Sort1", ""), "Structural Stage");
    EXPECT_EQ(host.settings.GetSetting("Kelvo", kICDisplaySection, "Sort1Dir", ""), "True");
    // The probabilistic display section is left at its default, so the two grids do not share
    // their sort settings.
    EXPECT_EQ(host.settings.GetSetting("Kelvo", "Probabilistic Display Options", "Sort1", "unset"), "unset");
    // Opening Run Settings again restores the stored sort, so B comes first once more.
    InRunSettings([&](frmRunSettings& d) {
        ClickTab(d.tabOptions, 1);
        EXPECT_EQ(ICBoxes(d), "BA");
    });
    EXPECT_TRUE(shown().empty()) << Shown();
}

struct LimitCell {
    const char* row;   // the type or group named in column 0
    int col;
    // An empty typed text means the cell is emptied with Delete rather than by typing.
    const char* typed;   // "" presses Delete on the cell
};

struct AreaLimitEdit {
    const char* name;
    bool groups;   // the Transition Groups tab
    std::vector<LimitCell> cells;
    // The expected prompt when OK is refused; "" means OK is taken and no message is shown.
    const char* refusal;
    Check check;
    // When set, the keys for the last cell are typed without committing them, so the cell's editor
    // is still open when OK is clicked.
    bool lastLeftOpen = false;   // OK clicked while the last cell's editor is open
};

TEST_F(TypedRunWindows, AreaLimits) {
    MakeFirePathway();
    // The rows build on each other. A refused OK keeps the earlier (-1, 40). "1x2.5" is read as
    // 12.5. Group columns 2 and 3 are the minimum and maximum of interval 1.
    const AreaLimitEdit rows[] = {
        {"TypeMinimumAndMaximum", false, {{"Fire", 1, "10"}, {"Fire", 2, "50"}}, "",
         [] { EXPECT_EQ(TypeLimits("Fire"), std::pair(10.0f, 50.0f)); }},
        {"EmptyMinimumIsNone", false, {{"Fire", 1, ""}, {"Fire", 2, "40"}}, "",
         [] { EXPECT_EQ(TypeLimits("Fire"), std::pair(-1.0f, 40.0f)); }},
        {"MaximumBelowMinimum", false, {{"Fire", 1, "30"}, {"Fire", 2, "20"}},
         "Maximum area limits must be greater than or equal to minimum area limits.",
         [] { EXPECT_EQ(TypeLimits("Fire"), std::pair(-1.0f, 40.0f)); }},
        {"LettersAreNotTaken", false, {{"Fire", 1, "1x2.5"}, {"Fire", 2, "12.5"}}, "",
         [] { EXPECT_EQ(TypeLimits("Fire"), std::pair(12.5f, 12.5f)); }},
        {"GroupLimitTakenByOK", true, {{"Fires", 2, "5"}, {"Fires", 3, "500"}}, "",
         [] { EXPECT_EQ(GroupLimits("Fires", 1), std::pair(5.0f, 500.0f)); }, true},
    };
    std::vector<Check> checks;
    for (const AreaLimitEdit& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        InRunSettings([&](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            OnModal<frmAreaLimit>([&](frmAreaLimit& w) {
                ClickTab(w.tabAreaLim, r.groups ? 1 : 0);
                QTableWidget* grid = r.groups ? w.vsfGroupLim : w.vsfTypeLim;
                for (const LimitCell& c : r.cells) {
                    // A missing row is reported once, and the rest of that row's cells are still
                    // worked.
                    const int row = RowOf(grid, c.row);
                    if (row < 0) {
                        ADD_FAILURE() << "no row " << c.row;
                        continue;
                    }
                    // The last cell is found by comparing addresses with the last element of the
                    // row's cells.
                    if (r.lastLeftOpen && &c == &r.cells.back()) {
                        Activate(grid);
                        grid->setFocus();
                        ClickCell(grid, row, c.col);
                        // These keys are typed into the grid with nothing to commit them, so the
                        // value is still in the open editor when OK is clicked.
                        TypeKeys(grid, QString::fromLatin1(c.typed));
                    } else if (*c.typed) {
                        TypeIntoCell(grid, row, c.col, QString::fromLatin1(c.typed));
                    } else {
                        // Out of the cell's editor, then Delete on the grid.
                        Activate(grid);
                        grid->setFocus();
                        ClickCell(grid, row, c.col);
                        // Escape closes the editor first; the following Delete then acts on the
                        // grid and empties the cell, which is stored as -1.
                        PressKey(grid, Qt::Key_Escape);
                        PressKey(grid, Qt::Key_Delete);
                    }
                }
                Click(w.cmdOK);
                // A refused OK keeps the window open, so it is left with Cancel and the model
                // keeps its earlier limits.
                if (*r.refusal) {
                    EXPECT_TRUE(w.isVisible());
                    Click(w.cmdCancel);
                }
                EXPECT_FALSE(w.isVisible());
            });
            Click(d.cmdAreaLim);
        });
        // The refusal is the last prompt, checked after Run Settings has closed.
        if (*r.refusal) {
            EXPECT_EQ(host.messages.lastPrompt(), r.refusal);
        } else {
            EXPECT_TRUE(shown().empty()) << Shown();
        }
        r.check();
    }
    // After the save, only the last two checks are run again: the type limits of 12.5 and the
    // group limits of 5 and 500.
    SaveAndReopen();
    rows[3].check();
    rows[4].check();
}

// The breakpoints as the group grid's second header row shows them.
std::vector<std::string> IntervalCaptions(frmAreaLimit& w) {
    std::vector<std::string> out;
    // The captions are in header row 1. Each interval has a minimum and a maximum column, so its
    // caption is read from every second column, starting at column 2.
    for (int c = 2; c < w.vsfGroupLim->columnCount(); c += 2) out.push_back(w.vsfGroupLim->item(1, c)->text().toStdString());
    return out;
}

enum class Answer { None, Yes, No };

struct BreakpointEdit {
    const char* name;
    std::vector<const char*> boxes;   // typed into boxes 1, 2, ...; "" empties the box
    // The answer to the prompt about erasing limits. With None, no prompt is expected at all.
    Answer answer;
    // The prompt expected after the boxes are left; "" means no message.
    const char* warning;   // shown on leaving a box
    std::vector<int> intervals;
    std::vector<std::string> captions;
    // When set, Area Limits is cancelled after the breakpoints are taken, so the model goes back
    // to its earlier intervals.
    bool cancelAreaLimits = false;
    const char* refusal = "";   // the OK refused, naming the box emptied then
    // The box the refused OK moves to, and which is then emptied.
    int emptied = 0;
};

TEST_F(TypedRunWindows, BreakpointsOfTheGroupLimits) {
    const char* const erase = "Do you want to erase your existing transition group limits?";
    const std::string falling = "'Interval 2 ends at timestep:' 25 is lower than the end of interval 1, 50.\r\n\r\n"
                                "Time steps must be greater than or equal to the Start Step and the time step "
                                "before them, and less than or equal to the End Step.";
    // The rows build on each other. For FallingRefusedUntilEmptied, 25 after 50 is refused on
    // leaving and again at OK; once box 2 is emptied, only 50 stays.
    // AreaLimitsCancelBringsThemBack shows 1 - 10, 11 - 20 and 21 - 100 in the window, but the
    // model keeps {1, 50, 100}. LettersAreNotTaken reads "2a0" as 20.
    const BreakpointEdit rows[] = {
        {"OKWithoutEditsAsksNothing", {}, Answer::None, "", {1, 100}, {"1 - 100"}},
        {"TwoBreakpoints", {"25", "50"}, Answer::Yes, "", {1, 25, 50, 100}, {"1 - 25", "26 - 50", "51 - 100"}},
        {"FallingRefusedUntilEmptied", {"50", "25"}, Answer::Yes, falling.c_str(), {1, 50, 100}, {"1 - 50", "51 - 100"}, false,
         "'Interval 2 ends at timestep:' 25 is lower than the end of interval 1, 50.", 2},
        {"NoKeepsTheIntervals", {"30"}, Answer::No, "", {1, 50, 100}, {"1 - 50", "51 - 100"}},
        {"AreaLimitsCancelBringsThemBack", {"10", "20"}, Answer::Yes, "", {1, 50, 100}, {"1 - 10", "11 - 20", "21 - 100"},
         true},
        {"LettersAreNotTaken", {"2a0", ""}, Answer::Yes, "", {1, 20, 100}, {"1 - 20", "21 - 100"}},
    };
    for (const BreakpointEdit& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        InRunSettings([&](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            OnModal<frmAreaLimit>([&](frmAreaLimit& w) {
                ClickTab(w.tabAreaLim, 1);
                OnModal<frmTimeInts>([&](frmTimeInts& t) {
                    EXPECT_EQ(t.EYear->text(), "100");
                    // A filled box is left with Tab. An emptied box gets Backspace instead, so it
                    // is not left and judged.
                    for (std::size_t i = 0; i < r.boxes.size(); ++i)
                        TypeIntoBox(t.YearInt[i + 1], QString::fromLatin1(r.boxes[i]),
                                    *r.boxes[i] ? Qt::Key_Tab : Qt::Key_Backspace);
                    if (*r.warning) {
                        EXPECT_EQ(host.messages.lastPrompt(), r.warning);
                    } else {
                        EXPECT_TRUE(shown().empty()) << Shown();
                    }
                    // The refusal message starts with the named text and carries more after it.
                    // rfind(x, 0) == 0 checks only that start.
                    if (*r.refusal) {
                        Click(t.OKBut);
                        EXPECT_EQ(host.messages.lastPrompt().rfind(r.refusal, 0), 0u) << host.messages.lastPrompt();
                        ASSERT_TRUE(t.isVisible());
                        // The refused box gets the focus back, so it can be emptied right away.
                        EXPECT_TRUE(t.YearInt[r.emptied]->hasFocus());
                        TypeIntoBox(t.YearInt[r.emptied], "", Qt::Key_Backspace);
                    }
                    // An answer is always queued. With None no prompt should appear, so the queued
                    // Yes goes unused.
                    host.messages.answers = {r.answer == Answer::No ? mb::No : mb::Yes};
                    Click(t.OKBut);
                    // The erase prompt appears only when the breakpoints changed.
                    // OKWithoutEditsAsksNothing changes nothing.
                    if (r.answer != Answer::None) {
                        EXPECT_EQ(host.messages.lastPrompt(), erase);
                    }
                    if (r.answer == Answer::No) {
                        EXPECT_TRUE(t.isVisible());
                        Click(t.CancelBut);
                    }
                    // Every branch must have closed the breakpoints window by now.
                    EXPECT_FALSE(t.isVisible());
                });
                Click(w.cmdEditIntervals);
                EXPECT_EQ(IntervalCaptions(w), r.captions);
                // The old limits are gone once the intervals changed: a limit
                // typed into the last interval is the group's only one.
                const int row = RowOf(w.vsfGroupLim, "Fires");
                const int cols = w.vsfGroupLim->columnCount();
                // The last two columns are the last interval's minimum and maximum.
                TypeIntoCell(w.vsfGroupLim, row, cols - 2, "7");
                TypeIntoCell(w.vsfGroupLim, row, cols - 1, "70");
                Click(r.cancelAreaLimits ? w.cmdCancel : w.cmdOK);
                EXPECT_FALSE(w.isVisible());
            });
            Click(d.cmdAreaLim);
        });
        // The model's starts, read after Run Settings has closed.
        EXPECT_EQ(IntervalsNow(), r.intervals);
        // last is the number of intervals: {1, 25, 50, 100} holds 4 starts, so there are 3
        // intervals.
        const int last = static_cast<int>(r.intervals.size()) - 1;
        EXPECT_EQ(GroupLimits("Fires", last), std::pair(7.0f, 70.0f));
        // With more than one interval, interval 1 shows whether the earlier limits were erased. -1
        // stands for no limit.
        if (last > 1) {
            EXPECT_EQ(GroupLimits("Fires", 1), std::pair(-1.0f, -1.0f));
        }
    }
    // The project keeps the last row's breakpoint at 20, with 7 and 70 in its second interval.
    SaveAndReopen();
    EXPECT_EQ(IntervalsNow(), (std::vector<int>{1, 20, 100}));
    EXPECT_EQ(GroupLimits("Fires", 1), std::pair(-1.0f, -1.0f));
    EXPECT_EQ(GroupLimits("Fires", 2), std::pair(7.0f, 70.0f));
}

// A break point typed into the editor that Area Limits' Breakpoints...
// opens, then judged on leaving its box (Tab) or by OK (a click): the same
// verdict on both roads, and one message, naming the box. A refused OK
// leaves the editor open; a taken one asks about the limits (No here, so
// nothing changes).
TEST_F(TypedRunWindows, ABreakpointIsJudgedAlikeOnLeavingItsBoxAndAtOK) {
    // Every refusal ends with this rule text. The rows list only the part that names the box.
    const char* const order =
        "\r\n\r\nTime steps must be greater than or equal to the Start Step and the time step before them, and "
        "less than or equal to the End Step.";
    const char* const erase = "Do you want to erase your existing transition group limits?";
    const struct {
        const char* name;
        std::vector<const char*> boxes;   // the last one is judged
        const char* refusal;              // "": taken
    } rows[] = {
        {"Rising", {"20", "40"}, ""},
        {"EqualToTheOneBefore", {"20", "20"}, ""},
        {"AtTheStart", {"1"}, ""},
        {"AtTheEnd", {"100"}, ""},
        {"Falling", {"50", "25"}, "'Interval 2 ends at timestep:' 25 is lower than the end of interval 1, 50."},
        {"FallingPastAnEmptyBox", {"50", "", "25"},
         "'Interval 3 ends at timestep:' 25 is lower than the end of interval 1, 50."},
        {"BeyondTheEnd", {"150"}, "'Interval 1 ends at timestep:' 150 is higher than the end timestep, 100."},
        {"BelowTheStart", {"0"}, "'Interval 1 ends at timestep:' 0 is lower than the start timestep, 1."},
    };
    // Each row is judged twice: once by leaving the box with Tab and once by clicking OK. The test
    // checks that both give the same verdict.
    for (const auto& r : rows) {
        for (const bool leave : {true, false}) {
            SCOPED_TRACE(std::string(r.name) + (leave ? " leaving the box" : " OK"));
            InRunSettings([&](frmRunSettings& d) {
                ClickTab(d.tabOptions, 2);
                OnModal<frmAreaLimit>([&](frmAreaLimit& w) {
                    ClickTab(w.tabAreaLim, 1);
                    OnModal<frmTimeInts>([&](frmTimeInts& t) {
                        // Boxes are numbered from 1, so the last typed box is number last.
                        const std::size_t last = r.boxes.size();
                        for (std::size_t i = 0; i + 1 < last; ++i)
                            TypeIntoBox(t.YearInt[i + 1], QString::fromLatin1(r.boxes[i]),
                                        *r.boxes[i] ? Qt::Key_Tab : Qt::Key_Backspace);
                        // Key_unknown types the text without leaving the box, so nothing judges it
                        // yet.
                        TypeIntoBox(t.YearInt[last], QString::fromLatin1(r.boxes[last - 1]), Qt::Key_unknown);
                        // Earlier messages are cleared so that the count below includes only the
                        // judging step.
                        host.messages.shown.clear();
                        // No is queued for the erase prompt that a taken OK raises, so nothing is
                        // stored.
                        host.messages.answers = {mb::No};
                        if (leave) PressKey(t.YearInt[last], Qt::Key_Tab);
                        else Click(t.OKBut);
                        // A taken value shows nothing when its box is left. OK shows exactly one
                        // message: the refusal, or the erase prompt if the value is taken.
                        ASSERT_EQ(shown().size(), leave && !*r.refusal ? 0u : 1u) << Shown();
                        if (*r.refusal) {
                            EXPECT_EQ(host.messages.lastPrompt(), r.refusal + std::string(order));
                        } else if (!leave) {
                            EXPECT_EQ(host.messages.lastPrompt(), erase);
                        }
                        // The window stays open both when the value is refused and when the erase
                        // prompt is answered No. It is then left with Cancel.
                        EXPECT_TRUE(t.isVisible());
                        Click(t.CancelBut);
                        EXPECT_FALSE(t.isVisible());
                    });
                    Click(w.cmdEditIntervals);
                    Click(w.cmdCancel);
                });
                Click(d.cmdAreaLim);
            });
            // Area Limits cancelled leaves the project without any.
            EXPECT_EQ(model().gNumIntervals, 0);
        }
    }
}

// A break point refused as its box is left, by Tab, Shift+Tab or a click
// into another box: the message states the rule applied, and the keys typed
// next go on in the refused box, not in the one moved to. The box the focus
// passes on its way back is not judged: two refused boxes would otherwise
// hand the focus and the message back and forth.
TEST_F(TypedRunWindows, ARefusedBreakpointKeepsTheKeys) {
    // Every refusal ends with this rule text. The rows list only the part that names the box.
    const std::string rule =
        "\r\n\r\nTime steps must be greater than or equal to the Start Step and the time step before them, and "
        "less than or equal to the End Step.";
    const char* const falling = "'Interval 2 ends at timestep:' 25 is lower than the end of interval 1, 50.";
    // A positive leave value is the number of the box that is clicked into.
    enum { ByTab = 0, ByShiftTab = -1 };   // else a click into that box
    // In IntoABoxItselfRefused, Tab moves into box 3, whose 10 is below 50. That box must not be
    // judged on the way back.
    const struct {
        const char* name;
        std::vector<std::pair<int, const char*>> before;   // (box, text) typed and taken first, in order
        int box;
        const char* typed;
        int leave;
        const char* refusal;
    } rows[] = {
        {"BeyondTheEndByTab", {}, 1, "150", ByTab,
         "'Interval 1 ends at timestep:' 150 is higher than the end timestep, 100."},
        {"FallingByShiftTab", {{1, "50"}}, 2, "25", ByShiftTab, falling},
        {"FallingByAClick", {{1, "50"}}, 2, "25", 4, falling},
        {"IntoABoxItselfRefused", {{3, "10"}, {1, "50"}}, 2, "25", ByTab, falling},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        InRunSettings([&](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            OnModal<frmAreaLimit>([&](frmAreaLimit& w) {
                OnModal<frmTimeInts>([&](frmTimeInts& t) {
                    // The earlier boxes are typed and left in order, so each is taken before the
                    // tested box is filled.
                    for (const auto& [box, text] : r.before) TypeIntoBox(t.YearInt[box], QString::fromLatin1(text));
                    // Key_unknown leaves the tested box unjudged, so no message should have
                    // appeared yet.
                    TypeIntoBox(t.YearInt[r.box], QString::fromLatin1(r.typed), Qt::Key_unknown);
                    ASSERT_TRUE(shown().empty()) << Shown();
                    QStringList others;
                    // The other boxes' texts are recorded so the check at the end can show that
                    // the keys typed after the refusal did not reach them.
                    for (int i = 1; i <= CTimeInts::kBoxes; ++i)
                        if (i != r.box) others << t.YearInt[i]->text();

                    // Shift+Tab reaches the box as Key_Backtab.
                    if (r.leave == ByTab) PressKey(t.YearInt[r.box], Qt::Key_Tab);
                    else if (r.leave == ByShiftTab) PressKey(t.YearInt[r.box], Qt::Key_Backtab);
                    else QTest::mouseClick(t.YearInt[r.leave], Qt::LeftButton);
                    // Queued events run here, so the focus change and the refusal caused by the
                    // click have happened before the messages are counted.
                    QApplication::processEvents();
                    ASSERT_EQ(shown().size(), 1u) << Shown();
                    EXPECT_EQ(host.messages.lastPrompt(), r.refusal + rule);

                    // The focus returns to the refused box.
                    EXPECT_TRUE(t.YearInt[r.box]->hasFocus());
                    // One Backspace for each typed character, sent to whichever widget now has the
                    // focus. If the focus were elsewhere, these keys would change another box.
                    for (std::size_t n = std::strlen(r.typed); n > 0; --n)
                        QTest::keyClick(Focused(&t), Qt::Key_Backspace);
                    TypeKeys(&t, QStringLiteral("75"));
                    // Only the refused box holds the new text; the comparison below shows that no
                    // other box changed.
                    EXPECT_EQ(t.YearInt[r.box]->text(), "75");
                    QStringList othersAfter;
                    for (int i = 1; i <= CTimeInts::kBoxes; ++i)
                        if (i != r.box) othersAfter << t.YearInt[i]->text();
                    EXPECT_EQ(othersAfter, others);
                    Click(t.CancelBut);
                });
                Click(w.cmdEditIntervals);
                Click(w.cmdCancel);
            });
            Click(d.cmdAreaLim);
        });
        // The refusal is cleared so it does not carry over into the next row.
        host.messages.shown.clear();
    }
}

// Area Limits opened on a project without intervals shows one interval over
// the whole run. Every way out that stores nothing leaves the project
// without any, so that a save stores none; a limit typed and OK, or new
// break points, are stored, and the project is marked Modified.
TEST_F(TypedRunWindows, AreaLimitsStoreOnlyWhatWasChanged) {
    // Types the minimum 7 and the maximum 70 into the only interval's columns of the Fires row on
    // the group tab.
    const auto typeLimit = [](frmAreaLimit& w) {
        ClickTab(w.tabAreaLim, 1);
        const int row = RowOf(w.vsfGroupLim, "Fires");
        TypeIntoCell(w.vsfGroupLim, row, 2, QStringLiteral("7"));
        TypeIntoCell(w.vsfGroupLim, row, 3, QStringLiteral("70"));
    };
    // A break point at 40, its erasing of the limits confirmed.
    const auto newBreakpoint = [this](frmTimeInts& t) {
        TypeIntoBox(t.YearInt[1], QStringLiteral("40"));
        host.messages.answers = {mb::Yes};
        Click(t.OKBut);
    };
    const struct {
        const char* name;
        std::function<void(frmAreaLimit&)> work;
        std::function<void(frmTimeInts&)> breakpoints;   // Breakpoints... when set
        std::function<void(frmAreaLimit&)> close;
        // The expected text shows the two selected columns, each followed by '|', with "||\n" when
        // neither table holds anything for the project.
        const char* stored;   // the starts, then the group limits
    } rows[] = {
        {"Cancel", {}, {}, [](frmAreaLimit& w) { Click(w.cmdCancel); }, "||\n"},
        {"Esc", {}, {}, [](frmAreaLimit& w) { PressKey(w.cmdOK, Qt::Key_Escape); }, "||\n"},
        {"OKWithoutAnEdit", {}, {}, [](frmAreaLimit& w) { Click(w.cmdOK); }, "||\n"},
        {"LimitTypedThenCancel", typeLimit, {}, [](frmAreaLimit& w) { Click(w.cmdCancel); }, "||\n"},
        {"BreakpointsCancelledThenOK", {}, [](frmTimeInts& t) { Click(t.CancelBut); },
         [](frmAreaLimit& w) { Click(w.cmdOK); }, "||\n"},
        {"BreakpointsThenCancel", {}, newBreakpoint, [](frmAreaLimit& w) { Click(w.cmdCancel); }, "||\n"},
        {"LimitTypedThenOK", typeLimit, {}, [](frmAreaLimit& w) { Click(w.cmdOK); }, "1,100|7.0-70.0|\n"},
        {"BreakpointsThenOKWithoutAnEdit", {}, newBreakpoint, [](frmAreaLimit& w) { Click(w.cmdOK); },
         "1,40,100||\n"},
    };
    // Each row starts again from the saved base project. It then saves under its own name, so each
    // row writes a project of its own.
    const QString base = projectName;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        BackTo(base);
        SaveAs(QString::fromLatin1(r.name));
        // Each row starts without intervals and unmodified, so any change found afterwards comes
        // from this row alone.
        ASSERT_EQ(model().gNumIntervals, 0);
        ASSERT_FALSE(statusStrip().Modified());
        host.messages.shown.clear();
        InRunSettings([&](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            OnModal<frmAreaLimit>([&](frmAreaLimit& w) {
                EXPECT_EQ(IntervalCaptions(w), std::vector<std::string>{"1 - 100"});
                if (r.work) r.work(w);
                if (r.breakpoints) {
                    // The breakpoints handler is registered before the button that opens that
                    // window.
                    OnModal<frmTimeInts>(r.breakpoints);
                    Click(w.cmdEditIntervals);
                }
                r.close(w);
                EXPECT_FALSE(w.isVisible());
            });
            Click(d.cmdAreaLim);
        });
        // Only the two rows that store something should mark the project Modified.
        const bool changed = std::string(r.stored) != "||\n";
        EXPECT_EQ(statusStrip().Modified(), changed) << Shown();
        Save();
        // The query takes the project with the highest ProjectID as the one just saved. It joins
        // the group limits through their groups to that project.
        EXPECT_EQ(stored::Select(dbPath,
                                 "SELECT (SELECT group_concat(StepStart) FROM AreaLimitByGroupTimestep"
                                 "          WHERE ProjectID = (SELECT max(ProjectID) FROM Project)),"
                                 " (SELECT group_concat(al.AreaMin || '-' || al.AreaMax) FROM AreaLimitByGroup al"
                                 "    JOIN ProbabilisticTransitionGroup pg"
                                 "      ON pg.ProbabilisticTransitionGroupID = al.ProbabilisticTransitionGroupID"
                                 "    WHERE pg.ProjectID = (SELECT max(ProjectID) FROM Project))"),
                  r.stored);
    }
}

// --- the attribute values dialog ---------------------------------------------------------------

// The values of the project's first attribute of the kind, in class order:
// numbers, or the texts of a categorical one.
std::vector<std::string> AttrValuesNow(bool categorical) {
    // The first attribute of the chosen kind is Item(1). An empty or missing set gives no values.
    const auto& set = categorical ? gProject()->AttrCategoricals() : gProject()->AttrNumerics();
    std::vector<std::pair<int32_t, std::string>> byClass;
    if (set && set->Count() > 0)
        for (const auto& v : set->Item(1)->Values()) {
            std::string text = categorical ? v->Text() : std::to_string(v->value());
            // std::to_string writes six decimals. Removing the trailing zeros turns 1.200000 into
            // "1.2" and 4.000000 into "4.", which is why the expected values end in a point.
            if (!categorical) text.erase(text.find_last_not_of('0') + 1);
            byClass.emplace_back(v->StateClassID(), text);
        }
    // Sorting the pairs by class ID puts the texts in class order, Seed before Pole, as the
    // expected results show.
    std::sort(byClass.begin(), byClass.end());
    std::vector<std::string> out;
    for (const auto& [cls, text] : byClass) out.push_back(text);
    return out;
}

struct ValuesEdit {
    const char* name;
    bool categorical;
    // The index of the clicked button among the two Values buttons.
    int button;   // 0 New..., 1 Delete...
    // First letters typed on the attribute, cover type and stage lists.
    const char *attribute, *cover, *stage;
    const char* value;   // typed into the value box
    // Whether the Overwrite box is clicked before OK.
    bool overwrite;
    // The expected prompt when OK is refused; "" means OK is taken.
    const char* refusal;
    std::vector<std::string> values;   // the attribute's values afterwards, by class
};

TEST_F(TypedRunWindows, AttributeValuesDialog) {
    // The rows build on each other. "1.2.3" is stored as 1.2. "-4" is stored as 4 for Pole, since
    // the minus sign cannot be typed. 9 without Overwrite keeps 4. Deleting for stage S leaves
    // only Pole's 4. "Leased" with Overwrite replaces Seed's "Public".
    const ValuesEdit rows[] = {
        {"NumberForEveryClass", false, 0, "H", "[", "[", "1.2.3", false, "", {"1.2", "1.2"}},
        {"NoNumberTyped", false, 0, "H", "[", "[", "", false, "'Value' must contain a numeric value.", {"1.2", "1.2"}},
        {"MinusCannotBeTyped", false, 0, "H", "F", "P", "-4", true, "", {"1.2", "4."}},
        {"NotOverwritten", false, 0, "H", "F", "P", "9", false, "", {"1.2", "4."}},
        {"DeletedForOneStage", false, 1, "H", "F", "S", "", false, "", {"4."}},
        {"TextForEveryClass", true, 0, "O", "[", "[", "Public", false, "", {"Public", "Public"}},
        {"NoTextTyped", true, 0, "O", "[", "[", "", false, "'Value' must contain a value.", {"Public", "Public"}},
        {"TextForOneClass", true, 0, "O", "F", "S", "Leased", true, "", {"Leased", "Public"}},
    };
    // A numeric attribute Height and a categorical one Owner, made in their
    // editors; Owner's values are typed texts.
    InRunSettings([&](frmRunSettings& d) {
        ClickTab(d.tabOptions, 2);
        // The numeric attribute is made first and the categorical one second. Their names' first
        // letters, H and O, are what the rows type later.
        OnModal<frmAttrNumeric>([](frmAttrNumeric& w) {
            Click(w.cmdDefinitionsNew);
            TypeIntoCell(w.vsfDefinitions, w.vsfDefinitions->rowCount() - 1, 0, "Height");
            Click(w.cmdOK);
        });
        Click(d.cmdNumericalAttr);
        OnModal<frmAttrCategorical>([](frmAttrCategorical& w) {
            Click(w.cmdDefNew);
            TypeIntoCell(w.vsfDefinitions, w.vsfDefinitions->rowCount() - 1, 0, "Owner");
            Click(w.cmdOK);
        });
        Click(d.cmdCategoricalAttr);
    });
    // Both editors must close without complaint; otherwise the rows below would have no attributes
    // to work on.
    ASSERT_EQ(Complaints(), "");

    for (const ValuesEdit& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        // Shared by both editors: it opens the Values tab, works the values dialog, clicks New...
        // or Delete..., and then closes the editor with OK.
        auto work = [&](QTabWidget* tabs, QPushButton* const buttons[2], QPushButton* ok) {
            ClickTab(tabs, 1);
            OnModal<frmAttValue>([&](frmAttValue& v) {
                TypeIntoList(v.cboAttribute, r.attribute);
                TypeIntoList(v.cboCoverType, r.cover);
                TypeIntoList(v.cboStructuralStage, r.stage);
                // Delete takes no value, so none is typed for it.
                if (r.button == 0) {
                    if (r.categorical) {
                        TypeIntoList(v.cboTextValue, r.value);
                    } else {
                        // The number is typed without leaving the box, so OK is the first thing to
                        // read it.
                        TypeIntoBox(v.txtValue, QString::fromLatin1(r.value), Qt::Key_unknown);
                    }
                }
                // Overwrite is clicked only where a class already has a value that should be
                // replaced.
                if (r.overwrite) Click(v.chkOverwrite);
                Click(v.cmdOK);
                // A refused OK shows its message and keeps the dialog open, so it is left with
                // Cancel and the values stay as they were.
                if (*r.refusal) {
                    EXPECT_TRUE(v.isVisible());
                    EXPECT_EQ(host.messages.lastPrompt(), r.refusal);
                    Click(v.cmdCancel);
                }
                EXPECT_FALSE(v.isVisible());
            });
            Click(buttons[r.button]);
            Click(ok);
        };
        InRunSettings([&](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            if (r.categorical) {
                OnModal<frmAttrCategorical>(
                    [&](frmAttrCategorical& w) { work(w.tabAttCalc, w.cmdValuesAddDel, w.cmdOK); });
                Click(d.cmdCategoricalAttr);
            } else {
                OnModal<frmAttrNumeric>([&](frmAttrNumeric& w) { work(w.tabAttCalc, w.cmdValuesAddDel, w.cmdOK); });
                Click(d.cmdNumericalAttr);
            }
        });
        // After a refused row, the complaints are not checked.
        if (!*r.refusal) {
            EXPECT_EQ(Complaints(), "");
        }
        EXPECT_EQ(AttrValuesNow(r.categorical), r.values);
    }
    // Numeric and categorical attributes are kept in the project's attribute file.
    host.files.answers.push_back((dir / "Runs.ATT").string());
    SaveAndReopen();
    // The file holds a number for every class: B's is the 4 typed for Pole.
    ASSERT_FALSE(AttrValuesNow(false).empty());
    // In class order, the last value is Pole's.
    EXPECT_EQ(AttrValuesNow(false).back(), "4.");
    EXPECT_EQ(AttrValuesNow(true), (std::vector<std::string>{"Leased", "Public"}));
}

// --- the calculated attributes: values by transition type, and breakpoints of their limits ---------

// (min, max, first and last timestep) of each limit of the project's first
// calculated attribute; and its values.
using Limit = std::tuple<double, double, int, int>;
std::vector<Limit> CalcLimitsNow() {
    std::vector<Limit> out;
    const auto& set = gProject()->AttCalcs();
    if (set && set->Count() > 0)
        for (const auto& l : set->Item(1)->Limits()) out.emplace_back(l->Minimum(), l->Maximum(), l->StepStart(), l->StepEnd());
    // Limits are ordered by their first timestep, so the interval from 1 comes before the one from
    // 41.
    std::sort(out.begin(), out.end(), [](const Limit& a, const Limit& b) { return std::get<2>(a) < std::get<2>(b); });
    return out;
}
// Values are listed in the order the attribute holds them.
std::vector<double> CalcValuesNow() {
    std::vector<double> out;
    const auto& set = gProject()->AttCalcs();
    if (set && set->Count() > 0)
        for (const auto& v : set->Item(1)->Values()) out.push_back(v->value());
    return out;
}

// A fire pathway and a calculated attribute's windows.
class CalculatedAttributes : public TypedRunWindows {
protected:
    // The Values tab's New... or Delete... in the calculated editor.
    void CalcValues(frmAttCalc2& w, int button, const char* type, const char* value,
                    const char* refusal = "") {
        // Tab 1 is the Values tab. The transition type list must be visible there, since
        // calculated values are set per type.
        ClickTab(w.tabAttCalc, 1);
        OnModal<frmAttValue>([&](frmAttValue& v) {
            EXPECT_TRUE(v.fraTransitionType->isVisible());
            TypeIntoList(v.cboAttribute, "C");
            TypeIntoList(v.cboCoverType, "[");
            TypeIntoList(v.cboStructuralStage, "[");
            if (*type) TypeIntoList(v.cboTransitionType, type);
            if (button == 0) TypeIntoBox(v.txtValue, QString::fromLatin1(value), Qt::Key_unknown);
            Click(v.cmdOK);
            if (*refusal) {
                EXPECT_EQ(host.messages.lastPrompt(), refusal);
                Click(v.cmdCancel);
            }
            EXPECT_FALSE(v.isVisible());
        });
        Click(w.cmdValuesAddDel[button]);
    }

    // The Limits tab's Breakpoints..., a break point typed into the first box.
    void CalcBreakpoint(frmAttCalc2& w, const char* typed, int answer) {
        ClickTab(w.tabAttCalc, 2);
        OnModal<frmTimeInts>([&](frmTimeInts& t) {
            TypeIntoBox(t.YearInt[1], QString::fromLatin1(typed));
            // The answer is queued before OK, because the erase prompt appears during the click.
            // In this window, either answer closes the breakpoints window.
            host.messages.answers = {answer};
            Click(t.OKBut);
            EXPECT_EQ(host.messages.lastPrompt(), "Do you want to erase your existing attribute limits?");
            EXPECT_FALSE(t.isVisible());
        });
        Click(w.cmdEditIntervals);
    }
};

struct CalcEdit {
    const char* name;
    std::function<void(frmAttCalc2&)> act;
    Check check;
};

TEST_F(CalculatedAttributes, ValuesAndBreakpoints) {
    MakeFirePathway();
    // The rows build on each other: Carbon is made in the first row, and the later rows change it.
    // In BreakpointAndLimits, cells 1 and 2 hold interval 1's minimum and maximum and cells 3 and
    // 4 hold interval 2's, which gives (1, 5, 1, 40) and (2, 8, 41, 100). BreakpointAnsweredNo
    // keeps both.
    const CalcEdit rows[] = {
        {"ValueForFire",
         [this](frmAttCalc2& w) {
             Click(w.cmdDefinitionsNew);
             TypeIntoCell(w.vsfDefinitions, w.vsfDefinitions->rowCount() - 1, 0, "Carbon");
             CalcValues(w, 0, "F", "2.5");
         },
         [] { EXPECT_EQ(CalcValuesNow(), std::vector<double>{2.5}); }},
        {"TypeNotChosen",
         [this](frmAttCalc2& w) { CalcValues(w, 0, "", "7", "Please select a Transition Type."); },
         [] { EXPECT_EQ(CalcValuesNow(), std::vector<double>{2.5}); }},
        {"DeletedForAllTypes", [this](frmAttCalc2& w) { CalcValues(w, 1, "[", ""); },
         [] { EXPECT_TRUE(CalcValuesNow().empty()); }},
        {"BreakpointAndLimits",
         [this](frmAttCalc2& w) {
             CalcValues(w, 0, "[", "3");
             CalcBreakpoint(w, "40", mb::Yes);
             // The breakpoint at 40 splits the 100-step run into two intervals.
             ASSERT_EQ(w.logic().IntervalLabels(), (std::vector<std::string>{"1 - 40", "41 - 100"}));
             // Carbon has its limits row since it was made; its cells were emptied.
             ASSERT_EQ(w.logic().limits.rows.size(), 1u);
             const int row = w.vsfLimits->rowCount() - 1;
             const char* typed[] = {"1", "5", "2", "8"};
             // Each cell is left with Tab, so its value is committed before the editor's OK.
             for (int c = 1; c <= 4; ++c) TypeIntoCell(w.vsfLimits, row, c, typed[c - 1], Qt::Key_Tab);
         },
         [] {
             EXPECT_EQ(CalcValuesNow(), std::vector<double>{3});
             EXPECT_EQ(CalcLimitsNow(), (std::vector<Limit>{{1, 5, 1, 40}, {2, 8, 41, 100}}));
         }},
        {"BreakpointAnsweredNo",
         [this](frmAttCalc2& w) {
             // With No answered, the intervals and their limits stay as the previous row left
             // them.
             CalcBreakpoint(w, "60", mb::No);
             EXPECT_EQ(w.logic().IntervalLabels(), (std::vector<std::string>{"1 - 40", "41 - 100"}));
         },
         [] { EXPECT_EQ(CalcLimitsNow(), (std::vector<Limit>{{1, 5, 1, 40}, {2, 8, 41, 100}})); }},
    };
    for (const CalcEdit& r : rows) {
        SCOPED_TRACE(r.name);
        host.messages.shown.clear();
        InRunSettings([&](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            OnModal<frmAttCalc2>([&](frmAttCalc2& w) {
                r.act(w);
                Click(w.cmdOK);
                // If OK is refused, the editor is cancelled and No is queued for the save prompt,
                // so the test can go on to the next row.
                if (w.isVisible()) {
                    ADD_FAILURE() << "OK refused: " << Shown();
                    host.messages.answers = {mb::No};   // leave without saving
                    Click(w.cmdCancel);
                }
            });
            Click(d.cmdCalculated);
        });
        r.check();
    }
    // After the reopen, the value 3 and both limits from BreakpointAndLimits are checked again,
    // since BreakpointAnsweredNo left them unchanged.
    SaveAndReopen();
    rows[3].check();
}

}  // namespace
