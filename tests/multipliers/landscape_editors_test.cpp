/*
 * Tests two landscape editors that work on the shared model. The TSD groups editor shows one row
 * per transition type with its group, filters rows by the in-use check and a group name, bulk-sets
 * the group of visible rows, and stores every row on OK or on a confirmed close. The transition
 * multiplier editor shows one row per region and named type and cleans typed multipliers. It
 * writes back only visible rows and can fold its multipliers into the pathway probabilities. Each
 * test opens its editor through a helper that has already run Form_Load.
 */
#include "core/CSession.h"
#include "landscape_fixture.h"
#include "multipliers/landscape/TSDGroups.h"
#include "multipliers/landscape/TransMult.h"
#include "formats/ProjectFile.h"

using namespace landscape;

// ---- TSD groups --------------------------------------------------------------

class TSDGroupsTest : public LandscapeTest {
protected:
    // Returns an editor whose rows Form_Load has already built from the model.
    TSDGroupsEditor Opened() {
        TSDGroupsEditor e;
        e.Form_Load();
        return e;
    }
    // Hidden flags in row order, so the result of a filter can be checked in one assertion.
    std::vector<bool> Hidden(const TSDGroupsEditor& e) {
        std::vector<bool> h;
        for (const auto& r : e.Rows) h.push_back(r.Hidden);
        return h;
    }
};

TEST_F(TSDGroupsTest, RowsShowTheTableAndTheListsStopAtTheFirstUnnamedEntry) {
    m.gTSDGroupDict[Number(2)] = 2;
    // This name sits after an unnamed entry, so it is not offered and the group list stays at
    // three entries.
    m.gTransGroupNames(4) = "Past a gap";
    TSDGroupsEditor e = Opened();
    ASSERT_EQ(e.Rows.size(), 3u);
    EXPECT_EQ(e.Rows[0].Group, 0);
    EXPECT_EQ(e.GroupText(e.Rows[0].Group), "(none)");
    EXPECT_EQ(e.Rows[1].Group, 2);
    EXPECT_EQ(e.GroupText(e.Rows[1].Group), "Bugs");
    EXPECT_EQ(e.Rows[1].Code, "2000");
    EXPECT_EQ(e.Rows[1].TG, (std::array<std::string, 3>{"Bugs", "Disturb", ""}));
    EXPECT_EQ(e.Rows[2].InUse, "0");
    EXPECT_EQ(e.GroupList.size(), 3u);  // (none), Disturb, Bugs
    EXPECT_EQ(e.TypeList.size(), 3u);
    EXPECT_FALSE(e.Changed);
}

TEST_F(TSDGroupsTest, InUseCheckAndGroupFilterNarrowTheRows) {
    TSDGroupsEditor e = Opened();
    EXPECT_EQ(Hidden(e), (std::vector<bool>{false, false, false}));
    e.ShowInUseOnly = true;
    // ApplyTSDFilter recomputes every Hidden flag from ShowInUseOnly and Filter. Here the in-use
    // check hides only the third type, and the name filter then also hides the first.
    e.ApplyTSDFilter();
    EXPECT_EQ(Hidden(e), (std::vector<bool>{false, false, true}));
    e.Filter = "Bugs";
    e.ApplyTSDFilter();
    EXPECT_EQ(Hidden(e), (std::vector<bool>{true, false, true}));
}

TEST_F(TSDGroupsTest, BulkChangeTouchesVisibleRowsOnlyAndOKStoresEveryRow) {
    m.gTSDGroupDict[Number(1)] = 1;
    m.gTSDGroupDict[Number(3)] = 1;
    TSDGroupsEditor e = Opened();
    e.Filter = "Bugs";
    e.ApplyTSDFilter();
    // Only the one row the filter leaves visible is set to group 2, so BulkSet reports one changed
    // row.
    EXPECT_EQ(e.BulkSet(2), 1);
    EXPECT_TRUE(e.Changed);
    e.Rows[0].Group = 0;  // "(none)" chosen for Fire
    // OK stores hidden rows as well. Fire, set back to none, leaves the dictionary, Insects takes
    // 2 and Wind keeps 1, so two entries remain.
    EXPECT_TRUE(e.cmdOK_Click());
    EXPECT_EQ(m.gTSDGroupDict.size(), 2u);
    EXPECT_EQ(m.gTSDGroupDict.at(Number(2)), 2);
    EXPECT_EQ(m.gTSDGroupDict.at(Number(3)), 1);
    EXPECT_FALSE(e.Changed);
    EXPECT_EQ(statusStrip().Modified(), true);
}

TEST_F(TSDGroupsTest, BulkChangeToTheSameGroupLeavesTheFlagClear) {
    m.gTSDGroupDict[Number(1)] = 1;
    m.gTSDGroupDict[Number(2)] = 1;
    m.gTSDGroupDict[Number(3)] = 1;
    TSDGroupsEditor e = Opened();
    // Every row already holds group 1, so no row changes, the count is 0 and Changed stays false.
    EXPECT_EQ(e.BulkSet(1), 0);
    EXPECT_FALSE(e.Changed);
}

TEST_F(TSDGroupsTest, CloseBoxAsksAfterAClickAndYesStoresWithoutMarkingModified) {
    TSDGroupsEditor e = Opened();
    EXPECT_TRUE(e.Form_QueryUnload());  // nothing clicked: no question
    EXPECT_TRUE(shown().empty());
    // After a grid click the close box asks, and the queued answers are used one per question:
    // Cancel keeps the window open.
    e.GridClick();
    e.Rows[0].Group = 2;
    host_.messages.answers = {mb::Cancel, mb::No, mb::Yes};
    EXPECT_FALSE(e.Form_QueryUnload());
    EXPECT_EQ(shown().back().prompt, "Do you want to save the changes?");
    EXPECT_EQ(shown().back().style, mb::YesNoCancel | mb::Exclamation);
    // Changed is set again before each later close. With No the dictionary stays empty, and with
    // Yes the row's group 2 is stored while the status strip stays unmodified.
    e.Changed = true;
    EXPECT_TRUE(e.Form_QueryUnload());
    EXPECT_TRUE(m.gTSDGroupDict.empty());
    e.Changed = true;
    EXPECT_TRUE(e.Form_QueryUnload());
    EXPECT_EQ(m.gTSDGroupDict.at(Number(1)), 2);
    EXPECT_FALSE(statusStrip().Modified());
}

TEST_F(TSDGroupsTest, GroupsUsedFollowThePathwaysInOrder) {
    // The result lists groups in the order the pathways meet their types. A group whose type no
    // pathway uses is left out, and an empty dictionary gives an empty list.
    EXPECT_TRUE(landscape::GetTSDGroupsUsed().empty());
    m.gTSDGroupDict[Number(1)] = 2;  // Fire, met second
    m.gTSDGroupDict[Number(2)] = 5;  // Insects, met first
    m.gTSDGroupDict[Number(3)] = 7;  // Wind, used by no pathway
    EXPECT_EQ(landscape::GetTSDGroupsUsed(), (std::vector<int16_t>{5, 2}));
    // The global function returns the same list as the one in the namespace.
    EXPECT_EQ(::GetTSDGroupsUsed(), (std::vector<int16_t>{5, 2}));
}

// ---- transition probability multipliers -----------------------------------

class TransMultTest : public LandscapeTest {
protected:
    TransMultEditor Opened() {
        TransMultEditor e;
        e.Form_Load();
        return e;
    }
};

TEST_F(TransMultTest, RowsPerRegionAndNamedTypeSortedByRegionThenName) {
    m.gTransTypeNames(3) = "";  // a type without a name gets no row
    m.gRegionNames(1) = "Zulu";
    // Region 1, renamed Zulu, sorts after region 2, so region 2's rows come first. Its Insects
    // multiplier of 0.5 shows on row 1, and an unset multiplier shows as 1.
    m.gProbMult(2, 2) = 0.5f;
    TransMultEditor e = Opened();
    ASSERT_EQ(e.Rows.size(), 4u);
    EXPECT_EQ(e.Rows[0].RegionName, "South");
    EXPECT_EQ(e.Rows[0].Name, "Fire");
    EXPECT_EQ(e.Rows[1].Name, "Insects");
    EXPECT_EQ(e.Rows[1].Mult, "0.5");
    EXPECT_EQ(e.Rows[2].RegionName, "Zulu");
    EXPECT_EQ(e.Rows[2].Mult, "1");
}

TEST_F(TransMultTest, EditedCellsFollowTheBlankAndPointRules) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"", "1"}, {"  ", "1"}, {".", "0"}, {"2.", "2"}, {" 1. 25", "1.25"}, {"0.5", "0.5"}};
    for (const auto& c : cases) EXPECT_EQ(TransMultEditor::CleanMultiplier(c.typed), c.shown) << c.typed;
}

TEST_F(TransMultTest, UnusedTypesStayHiddenAndFilteredRowsAreNotWrittenBack) {
    TransMultEditor e = Opened();
    for (const auto& r : e.Rows) EXPECT_EQ(r.Hidden, r.Name == "Wind");
    // Every row gets 3, the hidden Wind row included, yet OK writes back only the rows still
    // visible after the group filter.
    for (std::size_t i = 0; i < e.Rows.size(); ++i) e.AfterEdit(i, "3");
    e.Filter = "Bugs";
    e.ApplyGroupFilter();
    e.cmdOK_Click();
    EXPECT_EQ(m.gProbMult(1, 2), 3.0f);
    EXPECT_EQ(m.gProbMult(2, 2), 3.0f);
    EXPECT_EQ(m.gProbMult(1, 1), 1.0f);  // Fire hidden by the filter
    EXPECT_EQ(m.gProbMult(1, 3), 1.0f);  // Wind never visible
    EXPECT_TRUE(statusStrip().Modified());
}

TEST_F(TransMultTest, BulkChangeAndOKWithoutChangesWriteNothing) {
    m.gProbMult(1, 1) = m.gProbMult(1, 2) = m.gProbMult(2, 1) = m.gProbMult(2, 2) = 0.5f;
    TransMultEditor e = Opened();
    // Neither "0.5", which every row already holds, nor "." changes a row, so both report 0 and
    // Changed stays false.
    EXPECT_EQ(e.BulkSet("0.5"), 0);
    EXPECT_EQ(e.BulkSet("."), 0);
    EXPECT_FALSE(e.Changed);
    m.gProbMult(1, 1) = 9;  // OK without a change must not overwrite it
    e.cmdOK_Click();
    EXPECT_EQ(m.gProbMult(1, 1), 9.0f);
    EXPECT_FALSE(statusStrip().Modified());
    // The four visible rows (two regions by Fire and Insects) all change to 2.
    EXPECT_EQ(e.BulkSet("2"), 4);
    EXPECT_TRUE(e.Changed);
}

TEST_F(TransMultTest, UpdateProbabilitiesMultipliesAndCapsAtOne) {
    // Both regions start at 0.4 for each type. Region 1 Insects becomes 0.4×3=1.2 and is capped to
    // 1, region 2 Insects becomes 0.4×2=0.8, region 1 Fire becomes 0.4×0=0, and region 2 Fire
    // keeps 0.4.
    for (int r = 1; r <= 2; ++r) {
        m.gPathProb(1, r, 1, 1) = 0.4;  // Insects
        m.gPathProb(1, r, 1, 2) = 0.4;  // Fire
    }
    m.gProbMult(1, 2) = 3;
    m.gProbMult(2, 2) = 2;
    m.gProbMult(1, 1) = 0;
    TransMultEditor e = Opened();
    // A No to the confirmation returns false and leaves every probability as it was.
    host_.messages.answers = {mb::No};
    EXPECT_FALSE(e.cmdUpdate_Click());
    EXPECT_EQ(m.gPathProb(1, 1, 1, 1).toNumber(), 0.4);
    EXPECT_EQ(shown().back().title, "Update Probabilities");
    host_.messages.answers = {mb::Yes};
    EXPECT_TRUE(e.cmdUpdate_Click());
    EXPECT_EQ(m.gPathProb(1, 1, 1, 1).toNumber(), 1.0);
    EXPECT_DOUBLE_EQ(m.gPathProb(1, 2, 1, 1).toNumber(), 0.8);
    EXPECT_EQ(m.gPathProb(1, 1, 1, 2).toNumber(), 0.0);
    EXPECT_FLOAT_EQ(m.gPathProb(1, 2, 1, 2).toNumber(), 0.4);
    EXPECT_EQ(m.gProbMult(1, 2), 3.0f);  // multipliers stay
    EXPECT_TRUE(statusStrip().Modified());
}
