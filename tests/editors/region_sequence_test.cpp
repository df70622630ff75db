/*
 * Tests the region-sequence grid. Each row gives a start timestep as text and a region number.
 * SaveRegionSequence turns the rows into gRegionSequence entries, with the region in row 1 and its
 * number of timesteps in row 2. It also sets gCurRegion and the status-strip region label, and
 * warns when the starts pass the run length. FillRegionSeqGrid turns the entries back into rows of
 * start timesteps. The constructor adds a third region, East.
 */
#include "editors/regions/RegionSequence.h"
#include "editors_fixture.h"

class RegionSequenceTest : public EditorsTest {
protected:
    RegionSequenceTest() {
        // The names array is grown before the count is raised, so name 3 exists for any region
        // lookup.
        m.gRegionNames.RedimPreserve(3);
        m.gRegionNames(3) = "East";
        m.gNumRegions = 3;
    }
    std::vector<std::pair<int, int>> Entries() {
        std::vector<std::pair<int, int>> e;
        for (int i = 1; i <= m.gRegionSequence.UBound(2); ++i)
            e.emplace_back(m.gRegionSequence(1, i), m.gRegionSequence(2, i));
        return e;
    }
};

TEST_F(RegionSequenceTest, SavedRowsBecomeNumbersOfTimesteps) {
    using Entries_t = std::vector<std::pair<int, int>>;
    struct Case {
        std::vector<RegionSeqRow> rows;
        Entries_t entries;
        int current;
        std::string label;
        bool tooMany;
    };
    // Rows are sorted by start, and each region runs until the next start or 100. For example,
    // {"10",3},{"50",1} gives region 3 40 steps and region 1 50 steps. A row with region 0 is
    // dropped. A start beyond 100 gives 0 steps plus one warning. The label names the region when
    // one entry is left, otherwise it reads Various.
    const Case cases[] = {
        {{{"0", 1}, {"50", 2}}, {{1, 50}, {2, 50}}, 1, "Region: Various", false},
        {{{"0", 2}}, {{2, 100}}, 2, "Region: South", false},
        {{{"0", 1}, {"150", 2}}, {{1, 100}, {2, 0}}, 1, "Region: Various", true},
        {{{"50", 2}, {"0", 1}}, {{1, 50}, {2, 50}}, 1, "Region: Various", false},
        {{{"10", 3}, {"50", 1}}, {{3, 40}, {1, 50}}, 3, "Region: Various", false},
        {{{"0", 3}, {"60", 0}}, {{3, 100}}, 3, "Region: East", false},
        {{{"0", 1}, {"150", 2}, {"200", 3}}, {{1, 100}, {2, 0}, {3, 0}}, 1, "Region: Various", true},
        {{{"0", 2}, {"99999999", 3}}, {{2, 100}, {3, 0}}, 2, "Region: Various", true},
    };
    for (const Case& c : cases) {
        // Each case resets the current region, messages and flag, because all cases share one
        // fixture.
        m.gCurRegion = 1;
        shown().clear();
        statusStrip().SetModified(false);
        std::vector<RegionSeqRow> rows = c.rows;
        SaveRegionSequence(rows);
        EXPECT_EQ(Entries(), c.entries);
        EXPECT_EQ(m.gCurRegion, c.current);
        EXPECT_EQ(statusStrip().REGLabel(), c.label);
        EXPECT_TRUE(statusStrip().Modified());
        ASSERT_EQ(shown().size(), c.tooMany ? 1u : 0u);
        if (c.tooMany) {
            EXPECT_EQ(shown()[0].prompt,
                      "Too many years are defined in the batch run. The last region may not completely run.");
            EXPECT_EQ(shown()[0].style, mb::Information);
            EXPECT_EQ(shown()[0].title, "Warning");
        }
    }
}

TEST_F(RegionSequenceTest, AnEmptyGridKeepsTheCurrentRegion) {
    m.gCurRegion = 2;
    // With no real region, one {0, 0} entry is stored and the current region and label stay.
    std::vector<RegionSeqRow> rows = {{"5", 0}};
    SaveRegionSequence(rows);
    EXPECT_EQ(host_.messages.lastPrompt(), "No regions were defined. The run will use the current region.");
    EXPECT_EQ(Entries(), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(m.gCurRegion, 2);
    EXPECT_EQ(statusStrip().REGLabel(), "Region: South");
}

TEST_F(RegionSequenceTest, FillShowsStartTimestepsInOrder) {
    // Region 2 runs 40 steps, region 1 runs 0 and region 3 runs 60, so the starts are 0, 40 and
    // 40.
    m.gRegionSequence.Redim(2, 3);
    m.gRegionSequence(1, 1) = 2;
    m.gRegionSequence(2, 1) = 40;
    m.gRegionSequence(1, 2) = 1;
    m.gRegionSequence(2, 2) = 0;
    m.gRegionSequence(1, 3) = 3;
    m.gRegionSequence(2, 3) = 60;
    const auto rows = FillRegionSeqGrid();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Timestep, "0");
    EXPECT_EQ(rows[1].Timestep, "40");
    EXPECT_EQ(rows[1].Region, 1);  // equal starts keep their order
    EXPECT_EQ(rows[2].Timestep, "40");
    EXPECT_EQ(rows[2].Region, 3);
    // Region 0 shows as an empty cell.
    EXPECT_EQ(RegionCellText(3), "East");
    EXPECT_EQ(RegionCellText(0), "");

    // With no entries, the grid has no rows.
    m.gRegionSequence.Redim(2, 0);
    EXPECT_TRUE(FillRegionSeqGrid().empty());
}
