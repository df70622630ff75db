/*
 * Tests the editor that links disturbance types to one landscape feedback variable. Form_Load
 * fills a grid of group and type rows from the model's tables, and Form_Activate builds the list
 * of types already linked to the chosen variable. Double clicks then move types between the grid
 * and the list, and OK writes the list into the link table and the type flags. Every test runs
 * load, then activate, then its actions, in that order.
 */
#include <vector>

#include "distmult_fixture.h"
#include "multipliers/landscape/LCFDistEditor.h"

using lcm::CLCFDistEditor;

// Rows: 1 "Fire" group, 2 Fire, 3 "All" group, 4 Insects, 5 Fire.
class LCFDistTest : public DistMultTest {
protected:
    // The link table starts with room for one link per variable, so picking two types makes OK
    // grow its second dimension.
    LCFDistTest() {
        m.gTypeLCF.Redim(3);
        m.gLCFLinks.Redim(2, 1);
    }
    // Type numbers of the list entries, in list order, without their names.
    std::vector<int> Listed() const {
        std::vector<int> out;
        for (const auto& item : ed.lstDist) out.push_back(item.second);
        return out;
    }
    CLCFDistEditor ed;
    const std::vector<std::string> names{"Old forest", "Edges"};
};

TEST_F(LCFDistTest, OpeningShowsLinksAndStartsWithThisVariablesTypes) {
    m.gTypeLCF(1) = 2;
    ed.Form_Load(names);
    ASSERT_EQ(ed.grid.Rows(), 6);
    EXPECT_EQ(ed.grid.Cell(2, 2), "Edges");
    EXPECT_EQ(ed.grid.Cell(4, 2), "");
    ed.Form_Activate(2, "Edges");
    EXPECT_EQ(Listed(), std::vector<int>{1});  // twice in the grid, once in the list
    EXPECT_EQ(ed.lstDist[0].first, "Fire");

    CLCFDistEditor unnamed;  // an empty name matches every unlinked type
    unnamed.Form_Load(names);
    unnamed.Form_Activate(1, "");
    EXPECT_EQ(unnamed.lstDist.size(), 1u);
    EXPECT_EQ(unnamed.lstDist[0].second, 2);
}

TEST_F(LCFDistTest, DoubleClicksAddAndRemove) {
    ed.Form_Load(names);
    ed.Form_Activate(1, "Old forest");
    ed.GridDblClick(2);
    ed.GridDblClick(3);  // the group adds its collapsed types once
    EXPECT_EQ(Listed(), (std::vector<int>{1, 2}));
    // Rows 0 and 9 lie outside the five grid rows and index -1 lies outside the list, so these
    // three clicks change nothing.
    ed.GridDblClick(0);
    ed.GridDblClick(9);
    ed.ListDblClick(-1);
    EXPECT_EQ(Listed().size(), 2u);
    ed.ListDblClick(0);
    EXPECT_EQ(Listed(), std::vector<int>{2});
}

TEST_F(LCFDistTest, OkWritesTheLinksAndGrowsTheTable) {
    m.gLCFLinks(1, 1) = 3;
    ed.Form_Load(names);
    ed.Form_Activate(1, "Old forest");
    ed.GridDblClick(3);
    ed.cmdOK_Click();
    // Two chosen types need two link slots. Slot 0 holds the count, and slots 1 and 2 hold types 2
    // and 1, replacing the 3 set before opening.
    EXPECT_EQ(m.gLCFLinks.UBound(2), 2);
    EXPECT_EQ(m.gLCFLinks(1, 0), 2);
    EXPECT_EQ(m.gLCFLinks(1, 1), 2);
    EXPECT_EQ(m.gLCFLinks(1, 2), 1);
    EXPECT_EQ(m.gTypeLCF(1), 1);
    EXPECT_EQ(m.gTypeLCF(2), 1);

    CLCFDistEditor again;  // reopening starts from the recorded links
    again.Form_Load(names);
    again.Form_Activate(1, "Old forest");
    EXPECT_EQ(again.lstDist.size(), 2u);
    // OK with an empty list sets the count to zero, so OK rewrites the links from the list rather
    // than merging with them.
    again.lstDist.clear();
    again.cmdOK_Click();
    EXPECT_EQ(m.gLCFLinks(1, 0), 0);
}
