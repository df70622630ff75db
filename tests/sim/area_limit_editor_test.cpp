// The area-limit editor's rules: grids from the limit tables, edits, OK
// validation and writing, Cancel and the interval editor.
#include <gtest/gtest.h>

#include "core/CSession.h"
#include "core/StatusStrip.h"
#include "platform/scripted_host.h"
#include "sim/area_limit_editor.h"
#include "sim/sim_test_model.h"

using namespace simtest;

namespace {

// Three transition types, with type 3 hidden because it is not in use, and named groups 2 and 5
// with every group limit at -1. Per-type limits sit in gProbMult rows R + 1 (minimum) and R + 2
// (maximum): type 3 has a minimum of 5 and type 1 a maximum of 40.
class AreaLimitEditorTest : public ::testing::Test {
protected:
    AreaLimitEditorTest() {
        FreshModel(3);
        Model& m = model();
        m.gTransTypeNames.Redim(3);
        m.gTransTypeNames(1) = "Fire";
        m.gTransTypeNames(2) = "bugs";
        m.gTransTypeNames(3) = "Wind";
        for (int t = 1; t <= 3; ++t) m.gTransTypeInUse(t) = 1;
        m.gTransTypeInUse(3) = 0;   // not used by the pathways
        m.gTransGroupNames(2) = "Fire group";
        m.gTransGroupNames(5) = "Bug group";   // gaps between named groups
        m.gGroupAreaLimits.Redim(session().MaxDistGrps, 10);
        m.gGroupAreaLimits.Fill(-1.0f);
        R = m.gNumRegions;
        m.gProbMult(R + 1, 3) = 5.0f;
        m.gProbMult(R + 2, 1) = 40.0f;
        runSettings().gYears = 30;
        // Cleared so that each test can see whether OK marked the project changed.
        statusStrip().SetModified(false);
    }
    ScriptedHost host;
    sim::CAreaLimitEditor ed;
    int R = 1;
};

TEST_F(AreaLimitEditorTest, LoadsOneIntervalAndSortedRows) {
    // With no intervals in the project, loading sets one that spans all 30 years. Type rows are
    // sorted by name ignoring case, so "bugs" comes before "Fire". Only named groups get rows,
    // with one minimum and one maximum cell per interval.
    ed.Form_Load();
    const Model& m = model();
    EXPECT_EQ(m.gNumIntervals, 1);
    EXPECT_EQ(ed.IntervalCaptions(), std::vector<std::string>{"1 - 30"});
    ASSERT_EQ(ed.typeRows.size(), 3u);
    EXPECT_EQ(ed.typeRows[0].name, "bugs");
    EXPECT_EQ(ed.typeRows[1].name, "Fire");
    EXPECT_EQ(ed.typeRows[1].maxArea, "40");
    EXPECT_EQ(ed.typeRows[1].minArea, "");
    EXPECT_EQ(ed.typeRows[1].id, "1000");
    EXPECT_TRUE(ed.typeRows[2].hidden);
    ASSERT_EQ(ed.groupRows.size(), 2u);
    EXPECT_EQ(ed.groupRows[0].name, "Bug group");
    EXPECT_EQ(ed.groupRows[0].code, "5");
    EXPECT_EQ(ed.groupRows[0].cells, (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(ed.Modified());

    // Captions are read from the model at each call: starts 1, 10 and 25 give "1 - 10" and "11 -
    // 25", each later interval beginning one past the previous start.
    model().gNumIntervals = 2;
    model().gIntervalStarts.Redim(2);
    model().gIntervalStarts(0) = 1;
    model().gIntervalStarts(1) = 10;
    model().gIntervalStarts(2) = 25;
    EXPECT_EQ(ed.IntervalCaptions(), (std::vector<std::string>{"1 - 10", "11 - 25"}));
}

TEST_F(AreaLimitEditorTest, CellsAfterAnEdit) {
    // Blank text and a lone point clean to empty, which reads as -1 for no limit. Inner spaces are
    // dropped before reading, and unreadable text reads as 0.
    EXPECT_EQ(sim::CleanLimitCell(" 12.5  "), "12.5");
    EXPECT_EQ(sim::CleanLimitCell(" . "), "");
    EXPECT_EQ(sim::ReadLimitCell(""), -1.0);
    EXPECT_EQ(sim::ReadLimitCell("1 2.5"), 12.5);
    EXPECT_EQ(sim::ReadLimitCell("abc"), 0.0);
    EXPECT_FALSE(sim::CAreaLimitEditor::CanEdit(0));
    EXPECT_TRUE(sim::CAreaLimitEditor::CanEdit(2));
}

// A minimum above the maximum is refused with a message and nothing is written; equal bounds pass,
// and an empty cell is stored as -1.
TEST_F(AreaLimitEditorTest, OkValidatesThenWrites) {
    struct Case {
        const char *mn, *mx;
        bool accepted;
        float storedMin, storedMax;
    } cases[] = {
        {"", "50", true, -1, 50}, {"30", "20", false, 0, 0}, {"25", "25", true, 25, 25}, {"7", "", true, 7, -1},
    };
    for (const Case& c : cases) {
        host.messages.shown.clear();
        statusStrip().SetModified(false);
        ed.Form_Load();
        ed.typeRows[0].minArea = ed.AfterEdit(c.mn);   // "bugs", type 2
        ed.typeRows[0].maxArea = ed.AfterEdit(c.mx);
        EXPECT_EQ(ed.cmdOK(), c.accepted) << c.mn << " " << c.mx;
        if (!c.accepted) {
            ASSERT_EQ(host.messages.shown.size(), 1u);
            EXPECT_EQ(host.messages.shown[0].prompt, sim::kAreaLimitOrderMessage);
            EXPECT_EQ(host.messages.shown[0].title, "Kelvo - Area Limits");
            EXPECT_EQ(host.messages.shown[0].style, mb::Information);
            EXPECT_FALSE(statusStrip().Modified());
            continue;
        }
        EXPECT_EQ(model().gProbMult(R + 1, 2), c.storedMin);
        EXPECT_EQ(model().gProbMult(R + 2, 2), c.storedMax);
        // OK writes every type row, so type 1's untouched maximum stays 40 while hidden type 3's
        // minimum of 5 is cleared.
        EXPECT_EQ(model().gProbMult(R + 2, 1), 40.0f);
        EXPECT_EQ(model().gProbMult(R + 1, 3), -1.0f);   // hidden row: its limits are erased
        EXPECT_TRUE(statusStrip().Modified());
    }
}

TEST_F(AreaLimitEditorTest, GroupLimitsPerIntervalAndUnchangedOk) {
    ed.Form_Load();
    ed.groupRows[1].cells = {"30", "10"};   // "Fire group": maximum below minimum
    // The edit call marks the editor changed; OK writes only when it is.
    ed.AfterEdit("");
    EXPECT_FALSE(ed.cmdOK());
    ed.groupRows[1].cells = {"", "10.5"};
    EXPECT_TRUE(ed.cmdOK());
    EXPECT_EQ(model().gGroupAreaLimits(2, 1), -1.0f);
    // Group 2's columns 1 and 2 hold the minimum and maximum of interval 1.
    EXPECT_EQ(model().gGroupAreaLimits(2, 2), 10.5f);

    // OK without a change writes nothing, even the intervals set at load stay.
    statusStrip().SetModified(false);
    // Restores type 3's minimum, which the previous OK cleared, so that an unchanged OK can be
    // seen leaving it.
    model().gProbMult(R + 1, 3) = 5.0f;
    sim::CAreaLimitEditor again;
    again.Form_Load();
    EXPECT_TRUE(again.cmdOK());
    EXPECT_EQ(model().gProbMult(R + 1, 3), 5.0f);
    EXPECT_FALSE(statusStrip().Modified());

    // The Delete key alone marks the editor changed: OK then writes.
    again.Form_Load();
    again.typeRows[0].minArea = again.DeleteKey();
    EXPECT_TRUE(again.cmdOK());
    EXPECT_EQ(model().gProbMult(R + 1, 3), -1.0f);
    EXPECT_TRUE(statusStrip().Modified());
}

TEST_F(AreaLimitEditorTest, NewIntervalsEraseGroupLimitsAndCancelRestores) {
    Model& m = model();
    m.gGroupAreaLimits(2, 1) = 4.0f;
    ed.Form_Load();
    EXPECT_EQ(ed.groupRows[1].cells[0], "4");
    EXPECT_FALSE(ed.IntervalsEdited(false));
    EXPECT_EQ(m.gGroupAreaLimits(2, 1), 4.0f);

    m.gNumIntervals = 2;   // what the time-interval editor wrote
    m.gIntervalStarts.Redim(2);
    m.gIntervalStarts(0) = 1;
    m.gIntervalStarts(1) = 5;
    m.gIntervalStarts(2) = 30;
    // Once the project's intervals change to two, IntervalsEdited(true) resets all group limits to
    // -1 at two columns per interval and blanks the grid, without marking the editor changed.
    EXPECT_TRUE(ed.IntervalsEdited(true));
    EXPECT_EQ(m.gGroupAreaLimits(2, 1), -1.0f);
    EXPECT_EQ(m.gGroupAreaLimits.UBound(2), 4);
    EXPECT_EQ(ed.groupRows[1].cells, (std::vector<std::string>{"", "", "", ""}));
    EXPECT_FALSE(ed.Modified());

    // The project as found: without intervals (not the one shown at load),
    // its limits back.
    ed.cmdCancel();
    EXPECT_EQ(m.gNumIntervals, 0);
    EXPECT_EQ(m.gGroupAreaLimits(2, 1), 4.0f);
    EXPECT_EQ(m.gGroupAreaLimits.UBound(2), 10);
}

}  // namespace
