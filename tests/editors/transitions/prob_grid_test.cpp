// The probabilistic transition grid: filling, editing rules, new, copy and
// delete, sorting and the save into the pathway arrays.
#include <gtest/gtest.h>

#include "editors/transitions/ProbGrid.h"
#include "transitions_fixture.h"

namespace {

using Cells = std::vector<std::string>;

// The region count defaults to one; ThreeClasses supplies A, B and C as in the deterministic
// tests.
class ProbGridTest : public TransitionsTest {
protected:
    explicit ProbGridTest(int regions = 1) : TransitionsTest(regions) { transtest::ThreeClasses(); }
    ProbGrid Filled() {
        ProbGrid g;
        g.Fill();
        return g;
    }
    // at() throws on a bad row or column, so an index mistake fails the test instead of reading
    // past the rows.
    const std::string& Cell(const ProbGrid& g, int row, int col) { return g.rows.at(row).cells.at(col); }
};

class ProbGridRegionsTest : public ProbGridTest {
protected:
    ProbGridRegionsTest() : ProbGridTest(3) {}
};

// Two transitions over three regions give six rows, grouped by transition with regions R1..R3 in
// turn, so rows 3 to 5 carry Dist ID 2.
TEST_F(ProbGridRegionsTest, FillMakesOneRowPerTransitionAndRegion) {
    transtest::AddPath(1, 1, 3, 0.2, 0.5, 5, 30);
    transtest::AddPath(2, 3, 1, 0.04);
    m.gPathKeepRelAge(1, 2, 1) = true;
    m.gCurPathRelAge(2, 1) = -7;
    m.gPathMinTSD(1, 2, 1, 1) = 3;
    ProbGrid g = Filled();
    // Probability shows four decimals, proportion two, and their product 0.2 × 0.5 = 0.1000 fills
    // the next cell.
    ASSERT_EQ(g.rows.size(), 6u);
    EXPECT_EQ(g.rows[0].cells, (Cells{"1", "R1", "A", "C1", "S1", "1000", "5", "30", "0", "9999", "0.2000", "0.50",
                                      "0.1000", "C", "C2", "S3", "0", "False", "-9999"}));
    EXPECT_EQ(Cell(g, 2, pcRegion), "R3");
    EXPECT_EQ(Cell(g, 3, pcDistID), "2");
    // A TSD set for one region appears only in that region's row; the other transition's row shows
    // the default 0.
    EXPECT_EQ(Cell(g, 1, pcMinTSD), "3");
    EXPECT_EQ(Cell(g, 4, pcMinTSD), "0");
    EXPECT_EQ(Cell(g, 5, pcKeepAge), "True");
    EXPECT_EQ(Cell(g, 5, pcRelAge), "-7");
    // Shown maps the stored type code to its display name.
    EXPECT_EQ(g.Shown(pcType, Cell(g, 5, pcType)), "Cut");
}

// A proportion of 0 shows a probability of 0.0000; the second pathway, its type set to 0, fills
// with empty From and To cells and Save refuses it.
TEST_F(ProbGridTest, ZeroProportionShowsZeroProbabilityAndTypelessRowsNoClasses) {
    transtest::AddPath(1, 1, 2, 0.3, 0.0);
    const int n = transtest::AddPath(2, 1, 3, 0.1);
    m.gPathType(1, 2, n) = 0;
    ProbGrid g = Filled();
    EXPECT_EQ(Cell(g, 0, pcProb), "0.0000");
    EXPECT_EQ(Cell(g, 0, pcPropn), "0.00");
    EXPECT_EQ(Cell(g, 1, pcFromBox), "");
    EXPECT_EQ(Cell(g, 1, pcToBox), "");
    EXPECT_FALSE(g.Save());
    EXPECT_EQ(host_.messages.lastPrompt(), "To Class must be defined for all Probabilistic pathways.");
}

// The list is sorted by shown name, not by code: Beetle, first, carries 1001.
TEST_F(ProbGridTest, TypeListIsOrderedByName) {
    const auto list = ProbTypeList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].shown, "Beetle");
    EXPECT_EQ(list[0].value, "1001");
    EXPECT_EQ(list[1].shown, "Cut");
    EXPECT_EQ(list[2].shown, "Fire");
}

// Box columns report under Undefined Pathway with an OK-only box and numeric columns with an
// exclamation and no title; an empty type is refused without any box.
TEST_F(ProbGridTest, EditChecks) {
    m.gMaxSlot = 7;
    m.gClassExists(9) = 0;
    struct Case {
        int col;
        std::string text;
        bool accepted;
        std::string message;
    } cases[] = {
        {pcToBox, "B", true, ""},
        {pcToBox, "", true, ""},
        {pcToBox, "__", true, ""},
        {pcFromBox, "I", false, "Class I does not exist\nPlease enter a different letter"},
        {pcToBox, "RL", false, "Class RL does not exist\nPlease enter a different letter"},
        {pcType, "", false, ""},
        {pcKeepAge, "True", true, ""},
        {pcMinAge, "9999", true, ""},
        {pcMaxTSD, "10000", false, "Ages and TSD Min/Max must be in the range 0 to 9999"},
        {pcProb, "1", true, ""},
        {pcProb, "2", false, "Probability and Proportion must be in the range 0.00 to 1.00"},
        {pcPropn, "-0.1", false, "Probability and Proportion must be in the range 0.00 to 1.00"},
        {pcRelAge, "-9999", true, ""},
        {pcRelAge, "-10000", false, "Relative Age must be in the range -9999 to 9999"},
        {pcRelTSD, "10000", false, "Relative TSD must be in the range -9999 to 9999"},
    };
    ProbGrid g;
    for (const Case& c : cases) {
        // Cleared per case so the message checks see only this case's box.
        shown().clear();
        EXPECT_EQ(g.ValidateEdit(c.col, c.text), c.accepted) << c.col << " " << c.text;
        if (c.message.empty()) {
            EXPECT_TRUE(shown().empty()) << c.text;
        } else {
            ASSERT_EQ(shown().size(), 1u);
            EXPECT_EQ(shown()[0].prompt, c.message);
            const bool boxColumn = c.col == pcFromBox || c.col == pcToBox;
            EXPECT_EQ(shown()[0].title, boxColumn ? "Undefined Pathway" : "");
            EXPECT_EQ(shown()[0].style, boxColumn ? mb::OKOnly : mb::Exclamation);
        }
    }
}

// To Box, type and keep-age edits reach all three region rows of a transition; Min Age stays per
// row.
TEST_F(ProbGridRegionsTest, PerTransitionEditsReachEveryRegionRowAfterTheNotice) {
    transtest::AddPath(1, 1, 3, 0.2);
    m.gMaxSlot = 7;
    ProbGrid g = Filled();
    host_.messages.checks = {false, true};
    // The first shared edit shows the region notice; the false tick means the next shared edit
    // shows it again.
    ASSERT_TRUE(g.CommitEdit(1, pcToBox, "b"));
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Cell(g, r, pcToBox), "B");
        EXPECT_EQ(Cell(g, r, pcToCover), "C1");
        EXPECT_EQ(Cell(g, r, pcToStage), "S2");
    }
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, "This value will be made the same for all Regions for the current Class/Transition Type.");
    // This second notice is ticked, which sets gSkipRegionNotice, so the type edit after it shows
    // no box.
    ASSERT_TRUE(g.CommitEdit(2, pcKeepAge, "True"));
    EXPECT_TRUE(session().gSkipRegionNotice);
    ASSERT_TRUE(g.CommitEdit(0, pcType, "1002"));
    EXPECT_EQ(shown().size(), 2u);  // ticked: no further notice
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Cell(g, r, pcKeepAge), "True");
        EXPECT_EQ(Cell(g, r, pcType), "1002");
    }
    ASSERT_TRUE(g.CommitEdit(1, pcMinAge, "12"));
    EXPECT_EQ(Cell(g, 0, pcMinAge), "0");
    EXPECT_EQ(Cell(g, 1, pcMinAge), "12");
    // Clearing To Box clears the cover and stage cells in every region row.
    ASSERT_TRUE(g.CommitEdit(1, pcToBox, ""));
    for (int r = 0; r < 3; ++r) EXPECT_EQ(Cell(g, r, pcToBox) + Cell(g, r, pcToCover) + Cell(g, r, pcToStage), "");
}

TEST_F(ProbGridTest, ProbTimesPropnFollowsTheEditOfEither) {
    transtest::AddPath(1, 1, 3, 0.2);
    ProbGrid g = Filled();
    // The product is recomputed after an edit of either factor: 0.5 × 0.25 = 0.125, written
    // without padding.
    ASSERT_TRUE(g.CommitEdit(0, pcProb, "0.5"));
    ASSERT_TRUE(g.CommitEdit(0, pcPropn, "0.25"));
    EXPECT_EQ(Cell(g, 0, pcProbPropn), "0.125");
    // A refused value leaves the cell as it was.
    EXPECT_FALSE(g.CommitEdit(0, pcProb, "2"));
    EXPECT_EQ(Cell(g, 0, pcProb), "0.5");
    // The product column takes no edit at all and shows a message.
    EXPECT_FALSE(g.CommitEdit(0, pcProbPropn, "1"));  // read-only
    EXPECT_TRUE(shown().empty() == false);
}

TEST_F(ProbGridRegionsTest, NewCopyAndDelete) {
    ProbGrid g;
    // Each new transition adds one row per region: empty type, probability and ages, Propn "1",
    // TSD 0..9999.
    g.CreateDisturbance(g.MaxDistID() + 1);
    ASSERT_EQ(g.rows.size(), 3u);
    EXPECT_EQ(g.rows[2].cells, (Cells{"1", "R3", "", "", "", "", "", "", "0", "9999", "", "1", "", "", "", "", "0",
                                      "False", "-9999"}));
    // Ids need not be contiguous; MaxDistID returns the highest, 5, so the next id is 6.
    for (int d : {2, 5}) g.CreateDisturbance(d);
    EXPECT_EQ(g.MaxDistID() + 1, 6);

    // Row 3 is the region-1 row of Dist ID 2.
    g.rows[3].cells = {"2", "R1", "A", "C1", "S1", "1000", "5", "50", "1", "90", "0.3", "0.5", "0.15", "B", "C1", "S2",
                       "4", "True", "7"};
    // The copy takes the next free id and appends one row per region, keeping From, type, ages,
    // TSD and probability but blanking Propn, the product and the destination cells.
    const int N = g.CopyDisturbance(2);
    EXPECT_EQ(N, 6);
    ASSERT_EQ(g.rows.size(), 12u);
    EXPECT_EQ(g.rows[9].cells, (Cells{"6", "R1", "A", "C1", "S1", "1000", "5", "50", "1", "90", "0.3", "", "", "", "", "",
                                      "", "True", "7"}));
    EXPECT_EQ(g.rows[11].cells[pcRegion], "R3");

    // Deleting an id removes every region row carrying it, leaving nine rows.
    g.DeleteDisturbance(2);
    ASSERT_EQ(g.rows.size(), 9u);
    for (const GridRow& r : g.rows) EXPECT_NE(r.cells[pcDistID], "2");
}

TEST_F(ProbGridRegionsTest, SortByRegionThenTypeDescending) {
    transtest::AddPath(1, 1, 3, 0.2);  // Fire
    transtest::AddPath(1, 2, 3, 0.2);  // Beetle
    transtest::AddPath(2, 3, 3, 0.2);  // Cut
    // The first fill ran before the names were set; the second rebuilds the rows with them.
    ProbGrid g = Filled();
    m.gRegionNames(1) = "North";
    m.gRegionNames(2) = "East";
    m.gRegionNames(3) = "South";
    g.Fill();
    SortKeys keys;
    keys[0] = {"Region", true};
    keys[1] = {"Transition type", false};
    // Regions sort by name ascending, then type by shown name descending: Fire, Cut, Beetle.
    g.Sort(keys);
    std::vector<std::string> order;
    for (const GridRow& r : g.rows) order.push_back(r.cells[pcRegion] + ":" + g.Shown(pcType, r.cells[pcType]));
    EXPECT_EQ(order, (std::vector<std::string>{"East:Fire", "East:Cut", "East:Beetle", "North:Fire", "North:Cut",
                                               "North:Beetle", "South:Fire", "South:Cut", "South:Beetle"}));
}

// ---- saving ------------------------------------------------------------------------

TEST_F(ProbGridTest, SaveNumbersPathwaysByDistIdWhateverTheRowOrder) {
    // Rows hold ids 7 then 3; Save numbers A's pathways by ascending Dist ID, so id 3 (to C, type
    // 1002) becomes pathway 1 and id 7 pathway 2.
    ProbGrid g;
    for (int d : {7, 3}) g.CreateDisturbance(d);
    auto set = [&](int row, const char* to, const char* type, const char* prob, const char* propn) {
        auto& s = g.rows[row].cells;
        s[pcFromBox] = "A";
        s[pcToBox] = to;
        s[pcType] = type;
        s[pcProb] = prob;
        s[pcPropn] = propn;
    };
    set(0, "B", "1000", "0.2", "0.5");  // Dist ID 7
    set(1, "C", "1002", "", "");        // Dist ID 3: defaults
    ASSERT_TRUE(g.Save());
    EXPECT_EQ(m.gClassPathCount(1, 1), 2);
    EXPECT_EQ(m.gCurPathToClass(1, 1), 3);
    EXPECT_EQ(m.gPathType(1, 1, 1), 1002);
    EXPECT_EQ(m.gCurPathToClass(1, 2), 2);
    EXPECT_EQ(m.gPathToCover(1, 1, 2), 1000);
    EXPECT_EQ(m.gPathToStage(1, 1, 2), 2);
    // Stored probability is Prob × Propn, 0.2 × 0.5 = 0.1, while the proportion is kept as 0.5.
    EXPECT_DOUBLE_EQ(m.gPathProb(1, 1, 1, 2).toNumber(), 0.2 * 0.5);
    EXPECT_DOUBLE_EQ(m.gPathPropn(1, 1, 1, 2), 0.5);
    // The defaults of empty cells.
    EXPECT_DOUBLE_EQ(m.gPathProb(1, 1, 1, 1).toNumber(), 0);
    EXPECT_DOUBLE_EQ(m.gPathPropn(1, 1, 1, 1), 0);
    EXPECT_EQ(m.gPathAgeRange(0, 1, 1, 1, 1), 0);
    EXPECT_EQ(m.gPathAgeRange(1, 1, 1, 1, 1), 9999);
    EXPECT_EQ(m.gPathMinTSD(1, 1, 1, 1), 0);
    EXPECT_EQ(m.gPathMaxTSD(1, 1, 1, 1), 9999);
    EXPECT_EQ(m.gPathRelTSD(1, 1, 1, 1), -9999);
    EXPECT_EQ(m.gCurPathRelAge(1, 1), 0);
    // Save writes the product back into the grid, "0" for empty factors.
    EXPECT_EQ(g.rows[1].cells[pcProbPropn], "0");
    EXPECT_TRUE(statusStrip().Modified());
}

TEST_F(ProbGridRegionsTest, RegionValuesComeFromTheRowsOfTheirRegion) {
    transtest::AddPath(1, 1, 3, 0.2);
    transtest::AddPath(1, 2, 2, 0.1);
    ProbGrid g = Filled();
    // Reversing the rows shows each value is matched to its pathway and region by the row's own
    // cells, not by position.
    std::reverse(g.rows.begin(), g.rows.end());
    for (GridRow& r : g.rows)
        if (r.cells[pcRegion] == "R2") r.cells[pcMinAge] = "2" + r.cells[pcDistID];
    ASSERT_TRUE(g.Save());
    EXPECT_EQ(m.gClassPathCount(1, 1), 2);
    EXPECT_EQ(m.gPathAgeRange(0, 1, 2, 1, 1), 21);
    EXPECT_EQ(m.gPathAgeRange(0, 1, 2, 1, 2), 22);
    EXPECT_EQ(m.gPathAgeRange(0, 1, 3, 1, 2), 0);
    EXPECT_EQ(m.gPathType(1, 1, 2), 1001);
}

// Two regions of one name (a project stored before names had to differ):
// each row still goes to the region it was filled from.
TEST_F(ProbGridRegionsTest, RowsOfRegionsWithOneNameStayApart) {
    // Region 3 is renamed R2 so two regions share a name; editing row 1 changes region 2 alone,
    // and region 3 keeps 0.09.
    transtest::AddPath(1, 1, 3, 0.2);
    m.gPathProb(1, 3, 1, 1) = Variant(0.09);
    m.gRegionNames(3) = "R2";
    ProbGrid g = Filled();
    ASSERT_EQ(g.rows.size(), 3u);
    g.rows[1].cells[pcProb] = "0.5";
    ASSERT_TRUE(g.Save());
    EXPECT_DOUBLE_EQ(m.gPathProb(1, 1, 1, 1).toNumber(), 0.2);
    EXPECT_DOUBLE_EQ(m.gPathProb(1, 2, 1, 1).toNumber(), 0.5);
    EXPECT_DOUBLE_EQ(m.gPathProb(1, 3, 1, 1).toNumber(), 0.09);
}

// Twelve transitions from B exceed the pathway slots, so Save grows gMaxPathways and the
// probability array's fourth bound to 12.
TEST_F(ProbGridTest, MoreTransitionsThanPathwaySlotsGrowTheArrays) {
    ProbGrid g;
    for (int d = 1; d <= 12; ++d) {
        g.CreateDisturbance(d);
        auto& s = g.rows.back().cells;
        s[pcFromBox] = "B";
        s[pcToBox] = "A";
        s[pcType] = "1000";
        s[pcProb] = "0.01";
    }
    ASSERT_TRUE(g.Save());
    EXPECT_EQ(m.gMaxPathways, 12);
    EXPECT_EQ(m.gClassPathCount(1, 2), 12);
    EXPECT_EQ(m.gCurPathToClass(2, 12), 1);
    EXPECT_EQ(m.gPathProb.UBound(4), 12);
}

// With every transition deleted, Save sets A's count to 0 and zeroes its destination and cover
// entries.
TEST_F(ProbGridTest, DeletingEveryTransitionClearsTheDestinations) {
    transtest::AddPath(1, 1, 3, 0.2);
    transtest::AddPath(1, 1, 2, 0.2);
    ProbGrid g = Filled();
    g.DeleteDisturbance(1);
    g.DeleteDisturbance(2);
    ASSERT_TRUE(g.Save());
    EXPECT_EQ(m.gClassPathCount(1, 1), 0);
    EXPECT_EQ(m.gCurPathToClass(1, 1), 0);
    EXPECT_EQ(m.gCurPathToClass(1, 2), 0);
    EXPECT_EQ(m.gPathToCover(1, 1, 1), 0);
}

// Each case saves one row; the all-empty case reports To Class first, so To Class is checked
// before From Class, type and the min/max pairs, and equal bounds pass.
TEST_F(ProbGridTest, RowChecksStopAtTheFirstFaultyRow) {
    struct Case {
        Cells cells;  // from, to, type, min age, max age, min tsd, max tsd
        std::string message;
        int style;
    } cases[] = {
        {{"", "", "", "", "", "", ""}, "To Class must be defined for all Probabilistic pathways.", mb::OKOnly},
        {{"A", "Q", "1000", "", "", "", ""}, "To Class Q does not exist.\nPlease enter a different letter.", mb::OKOnly},
        {{"", "B", "1000", "", "", "", ""}, "From Class must be defined for all Probabilistic pathways.", mb::OKOnly},
        {{"Q", "B", "1000", "", "", "", ""}, "From Class Q does not exist.\nPlease enter a different letter.", mb::OKOnly},
        {{"A", "B", "", "", "", "", ""}, "Transition Type must be defined", mb::Exclamation},
        {{"A", "B", "1000", "20", "10", "", ""}, "Min Age must be less than or equal to Max Age for all pathways.", mb::OKOnly},
        {{"A", "B", "1000", "", "", "9", "8"}, "Min TSD must be less than or equal to Max TSD for all pathways.", mb::OKOnly},
        {{"A", "B", "1000", "10", "10", "8", "8"}, "", 0},
    };
    for (const Case& c : cases) {
        shown().clear();
        // Reset so the Modified check reflects this case only.
        statusStrip().SetModified(false);
        ProbGrid g;
        g.CreateDisturbance(1);
        auto& s = g.rows[0].cells;
        const int cols[] = {pcFromBox, pcToBox, pcType, pcMinAge, pcMaxAge, pcMinTSD, pcMaxTSD};
        for (int k = 0; k < 7; ++k) s[cols[k]] = c.cells[k];
        const bool saved = g.Save();
        EXPECT_EQ(saved, c.message.empty()) << c.message;
        EXPECT_EQ(statusStrip().Modified(), saved);
        if (c.message.empty()) continue;
        ASSERT_FALSE(shown().empty());
        EXPECT_EQ(shown()[0].prompt, c.message);
        EXPECT_EQ(shown()[0].title, "Undefined Pathway");
        EXPECT_EQ(shown()[0].style, c.style);
        // A refused row leaves A with no stored pathways.
        EXPECT_EQ(m.gClassPathCount(1, 1), 0);
    }
}

// An unreadable keep-age "Maybe" fails the whole save with an Error box; B stores no pathways and
// the strip stays unmodified.
TEST_F(ProbGridTest, AnUnreadableCellStoresNothing) {
    transtest::AddPath(1, 1, 3, 0.2);
    ProbGrid g = Filled();
    g.CreateDisturbance(2);
    auto& s = g.rows[1].cells;
    s[pcFromBox] = "B";
    s[pcToBox] = "A";
    s[pcType] = "1000";
    s[pcKeepAge] = "Maybe";
    EXPECT_FALSE(g.Save());
    EXPECT_EQ(host_.messages.lastPrompt(), "Error occurred while saving class properties.");
    EXPECT_EQ(shown().back().title, "Error");
    EXPECT_EQ(m.gClassPathCount(1, 2), 0);
    EXPECT_FALSE(statusStrip().Modified());
}

// ---- the deleting-class mode ---------------------------------------------------------

TEST_F(ProbGridTest, DeletingModeShowsOnlyTransitionsIntoTheClass) {
    transtest::AddPath(1, 1, 3, 0.2);  // A -> C
    transtest::AddPath(1, 2, 2, 0.2);  // A -> B
    transtest::AddPath(3, 1, 1, 0.2);  // C -> A (C is being deleted)
    transtest::LoadBoxes();
    // The editors pass this slot plus one; DeletedClass maps it back to class 3.
    const int slotC = m.gClassSlot(3);
    m.gClassExists(3) = 0;
    ProbGrid g;
    g.deletingClass = static_cast<int16_t>(slotC + 1);
    EXPECT_EQ(g.DeletedClass(), 3);
    // Two rows are filled: the first visible with its To Box marked, the second hidden.
    g.Fill();
    ASSERT_EQ(g.rows.size(), 2u);
    EXPECT_FALSE(g.rows[0].hidden);
    EXPECT_EQ(g.rows[0].highlight, pcToBox);
    EXPECT_TRUE(g.rows[1].hidden);

    EXPECT_FALSE(g.Save());
    EXPECT_EQ(host_.messages.lastPrompt(), "To Class C does not exist.\nPlease enter a different letter.");
    // Redirecting the row to B lets Save through, and A's pathway then leads to B.
    ASSERT_TRUE(g.CommitEdit(0, pcToBox, "B"));
    ASSERT_TRUE(g.Save());
    EXPECT_EQ(m.gCurPathToClass(1, 1), 2);
    // The class being deleted keeps its transitions.
    EXPECT_EQ(m.gClassPathCount(1, 3), 1);
    EXPECT_EQ(m.gCurPathToClass(3, 1), 1);
}

}  // namespace
