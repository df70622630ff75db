/*
 * Checks the end-condition table: FormatProportion's number layout, EndCondRows building one row
 * per class from the last timestep's statistics, and DiagramBoxes supplying box labels.
 * EndCondRows takes its labels from a lookup, so a lambda can stand in for the diagram. Each test
 * resets the shared model, run settings or diagram it writes.
 */
#include <gtest/gtest.h>

#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "diagram/DiagramState.h"
#include "sim/EndCond.h"

namespace {

TEST(EndCondTest, ProportionLayout) {
    // Proportions show four decimals at most with trailing zeros dropped, and whole values keep
    // their dot, so 0.00004 rounds to "0.".
    const std::pair<double, const char*> cases[] = {
        {1.0, "1."}, {0.1234567, "0.1235"}, {0.0, "0."}, {0.5, "0.5"}, {0.00004, "0."}, {0.25001, "0.25"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(FormatProportion(v), text) << v;
}

TEST(EndCondTest, OneRowPerClassAndEmptyRowsForHiddenBoxes) {
    ResetModel();
    ResetRunSettings();
    Model& m = model();
    runSettings().gYears = 3;
    m.gNumClasses = 3;
    m.gClassSlot(1) = 5;
    m.gClassSlot(2) = 9;   // hidden box
    m.gClassSlot(3) = 2;
    m.gClassStats.Redim(5, 3, MaxClassSlots);
    m.gClassStats(4, 3, 1) = 100.0f;
    m.gClassStats(4, 3, 2) = 50.0f;
    // The stored value is divided by 100, so 12.34567 becomes 0.1234567 and shows as 0.1235.
    m.gClassStats(4, 3, 3) = 12.34567f;
    m.gClassStats(4, 2, 3) = 99.0f;   // not the last timestep
    const auto rows = EndCondRows([](int slot) -> std::optional<EndCondBox> {
        if (slot == 9) return std::nullopt;
        return EndCondBox{"S" + std::to_string(slot), "CT", "SS"};
    });
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].box, "S5");
    EXPECT_EQ(rows[0].proportion, "1.");
    // Slot 9's lookup gives nullopt, so this row stays blank even though its statistic is 50.
    EXPECT_EQ(rows[1].box, "");
    EXPECT_EQ(rows[1].proportion, "");
    EXPECT_EQ(rows[2].box, "S2");
    EXPECT_EQ(rows[2].cover, "CT");
    EXPECT_EQ(rows[2].stage, "SS");
    EXPECT_EQ(rows[2].proportion, "0.1235");
}

}  // namespace

namespace {

TEST(EndCondTest, LabelsComeFromTheDiagramsVisibleBoxes) {
    ResetDiagram();
    Diagram& d = diagram();
    d.Boxes.resize(4);
    d.Boxes[3].Loaded = d.Boxes[3].Visible = true;
    d.Boxes[3].Class.Caption = "C";
    d.Boxes[3].CoverType.Caption = "PP";
    d.Boxes[3].SStage.Caption = "Pole";
    d.Boxes[2].Loaded = true;   // hidden
    const EndCondBoxLookup boxes = DiagramBoxes();
    ASSERT_TRUE(boxes(3));
    EXPECT_EQ(boxes(3)->letter, "C");
    EXPECT_EQ(boxes(3)->cover, "PP");
    EXPECT_EQ(boxes(3)->stage, "Pole");
    EXPECT_FALSE(boxes(2));
    EXPECT_FALSE(boxes(1));
    // Index 40 lies beyond the four boxes and yields nothing rather than failing.
    EXPECT_FALSE(boxes(40));
    ResetDiagram();
}

}  // namespace
