/*
 * Tests adding, deleting and renaming regions, and the RegionsEditor window that drives these.
 * CreateRegion and DeleteSelectedRegion reshape every region-indexed array: pathways in all
 * pathway sets, gProbMult rows, initial conditions, areas and the region sequence. The editor
 * keeps a copy of the model at Form_Load. Cancel, or No at the close prompt, lays that copy back,
 * yet types and pathways added outside the window since then are kept. Answers and inputs for the
 * prompts are queued on the scripted host before each click.
 */
#include <algorithm>
#include <functional>

#include "core/model/RedimModelArrays.h"
#include "editors/regions/RegionArrays.h"
#include "editors/regions/RegionsEditor.h"
#include "editors_fixture.h"

class RegionsTest : public EditorsTest {
protected:
    // Region 3 gets values unlike the fixture's, so a test can see where they land after a
    // deletion. A cell in pathway set 2, class 4, is also written, to show other sets move with
    // the regions.
    void AddThirdRegion() {
        CreateRegion("East");
        m.gICCount(3, 1) = 1;
        m.gICAges(3, 1, 1, 1) = 30;
        m.gICProportion(3, 1, 1) = 0.75f;
        m.gRegionArea(3) = 3000.0f;
        m.gPathProb(P, 3, 1, 1) = Var(0.5);
        m.gPathMinTSD(P, 3, 1, 1) = 33;
        m.gProbMult(3, 1) = 3.5f;
        m.gPathMinTSD(2, 3, 4, 1) = 44;  // another pathway set
    }
};

TEST_F(RegionsTest, AddingARegionGivesItDefaultsAndKeepsTheOthers) {
    CreateRegion("East");
    ASSERT_EQ(m.gNumRegions, 3);
    EXPECT_EQ(m.gRegionNames(3), "East");
    EXPECT_EQ(m.gRegionNames(2), "South");
    // Class 7 has no pathways in the fixture, yet it gets the same defaults in slot 2 as class 1.
    // The age range is taken from the class ages.
    for (int c : {1, 7}) {
        EXPECT_EQ(m.gPathProb(P, 3, c, 2).toNumber(), 0.0);
        EXPECT_EQ(m.gPathPropn(P, 3, c, 2), 1.0);
        EXPECT_EQ(m.gPathAgeRange(0, P, 3, c, 2), m.gClassStartAge(P, c));
        EXPECT_EQ(m.gPathAgeRange(1, P, 3, c, 2), m.gClassEndAge(P, c));
        EXPECT_EQ(m.gPathMinTSD(P, 3, c, 2), 0);
        EXPECT_EQ(m.gPathMaxTSD(P, 3, c, 2), 9999);
        EXPECT_EQ(m.gPathRelTSD(P, 3, c, 2), -9999);
    }
    // Slot 0 of the new region stays empty, while region 2 keeps its fixture values (0.021 and
    // 52).
    EXPECT_EQ(m.gPathProb(P, 3, 1, 0).isEmpty(), true);
    EXPECT_EQ(m.gPathProb(P, 2, 1, 1).toNumber(), 0.021);
    EXPECT_EQ(m.gPathMaxTSD(P, 2, 1, 1), 52);
    // Multipliers: the new row 1.0, the area and interval rows moved down.
    ASSERT_EQ(m.gProbMult.UBound(1), 15);
    for (int t = 0; t <= 3; ++t) EXPECT_FLOAT_EQ(m.gProbMult(3, t), 1.0f);
    EXPECT_FLOAT_EQ(m.gProbMult(2, 2), 2.2f);
    EXPECT_FLOAT_EQ(m.gProbMult(4, 2), 200.0f);
    EXPECT_FLOAT_EQ(m.gProbMult(5, 2), 400.0f);
    EXPECT_FLOAT_EQ(m.gProbMult(6, 2), 7.0f);
    // Initial conditions: none for the new region.
    EXPECT_EQ(m.gICCount(3, 1), 0);
    // The area is given a default even though the new region has no initial-condition records.
    EXPECT_EQ(m.gRegionArea(3), 100.0f);  // the default area, not none
    EXPECT_EQ(m.gICAges(2, 1, 1, 1), 20);
    EXPECT_EQ(m.gRegionSequence(1, 1), 1);
}

TEST_F(RegionsTest, DeletingARegionMovesTheLaterRegionsDown) {
    AddThirdRegion();
    // Region 3, East, is current. After region 2 is deleted, the test expects region 1 to be
    // current and the label to show North.
    m.gCurRegion = 3;
    DeleteSelectedRegion(2);
    ASSERT_EQ(m.gNumRegions, 2);
    EXPECT_EQ(m.gRegionNames(1), "North");
    EXPECT_EQ(m.gRegionNames(2), "East");
    EXPECT_EQ(m.gPathProb(P, 2, 1, 1).toNumber(), 0.5);
    EXPECT_EQ(m.gPathMinTSD(P, 2, 1, 1), 33);
    // Pathway set 2 moves too: region 3 becomes region 2 there as well.
    EXPECT_EQ(m.gPathMinTSD(2, 2, 4, 1), 44);
    EXPECT_EQ(m.gPathMaxTSD(P, 1, 1, 1), 51);
    EXPECT_FLOAT_EQ(m.gProbMult(2, 1), 3.5f);
    // With two regions left, row 3 is again the area minimum, and the row count drops from 15 to
    // 14.
    EXPECT_FLOAT_EQ(m.gProbMult(3, 2), 200.0f);  // area minimum row follows the regions
    EXPECT_FLOAT_EQ(m.gProbMult(5, 1), 7.0f);
    EXPECT_EQ(m.gProbMult.UBound(1), 14);
    EXPECT_EQ(m.gICAges(2, 1, 1, 1), 30);
    EXPECT_FLOAT_EQ(m.gICProportion(2, 1, 1), 0.75f);
    EXPECT_FLOAT_EQ(m.gRegionArea(2), 3000.0f);
    EXPECT_EQ(m.gICCount.UBound(1), 2);
    EXPECT_EQ(m.gCurRegion, 1);
    EXPECT_EQ(statusStrip().REGLabel(), "Region: North");
    // The progress prompt was shown during the deletion and hidden afterwards.
    EXPECT_EQ(host_.progress.prompts.back(), "Deleting region...");
    EXPECT_FALSE(host_.progress.visible);
}

TEST_F(RegionsTest, DeletingTheLastRegionLeavesTheOthers) {
    AddThirdRegion();
    DeleteSelectedRegion(3);
    EXPECT_EQ(m.gRegionNames(2), "South");
    EXPECT_EQ(m.gPathMaxTSD(P, 2, 1, 1), 52);
    EXPECT_FLOAT_EQ(m.gProbMult(3, 1), 100.0f);
}

TEST_F(RegionsTest, RegionSequenceAfterADeletion) {
    struct Case {
        std::vector<std::pair<int, int>> before;
        std::vector<std::pair<int, int>> after;
    };
    // Entries for the deleted region 2 are dropped, and region 3 is renumbered to 2. When nothing
    // is left, the sequence falls back to region 1 for 100 steps, as in the last two cases.
    const Case cases[] = {
        {{{2, 10}, {3, 20}, {2, 5}}, {{2, 20}}},
        {{{1, 10}, {3, 20}}, {{1, 10}, {2, 20}}},
        {{{2, 40}}, {{1, 100}}},
        {{}, {{1, 100}}},
    };
    for (const Case& c : cases) {
        // Each case rebuilds the model, because a deletion changes the region count.
        ResetModel();
        Build();
        AddThirdRegion();
        m.gRegionSequence.Redim(2, static_cast<int>(c.before.size()));
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            m.gRegionSequence(1, static_cast<int>(i) + 1) = static_cast<int16_t>(c.before[i].first);
            m.gRegionSequence(2, static_cast<int>(i) + 1) = static_cast<int16_t>(c.before[i].second);
        }
        DeleteSelectedRegion(2);
        ASSERT_EQ(m.gRegionSequence.UBound(2), static_cast<int>(c.after.size()));
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(m.gRegionSequence(1, static_cast<int>(i) + 1), c.after[i].first);
            EXPECT_EQ(m.gRegionSequence(2, static_cast<int>(i) + 1), c.after[i].second);
        }
    }
}

TEST_F(RegionsTest, CancelPutsBackTheRegionsAsOpened) {
    AddThirdRegion();
    m.gRegionSequence.Redim(2, 4);
    for (int i = 1; i <= 4; ++i) {
        m.gRegionSequence(1, i) = static_cast<int16_t>(i % 3 + 1);
        m.gRegionSequence(2, i) = static_cast<int16_t>(10 * i);
    }
    // These copies are taken before the window opens, so they can be compared element by element
    // after Cancel.
    const MArray<I16, 2> sequence = m.gRegionSequence;
    const MArray<F32, 2> mults = m.gProbMult;
    const auto minTSD = m.gPathMinTSD;
    const MArray<I16, 4> ages = m.gICAges;

    RegionsEditor ed;
    ed.Form_Load();
    // Row 0, North, is deleted after a Yes, then West is added, then row 0 is renamed to Nord.
    // Cancel must undo all three.
    host_.messages.answers = {mb::Yes};
    ed.cmdDelete_Click(0);
    host_.messages.inputs = {std::string("West")};
    ed.cmdNew_Click();
    host_.messages.inputs = {std::string("Nord")};
    ed.cmdRename_Click(0);
    ASSERT_EQ(m.gRegionNames(1), "Nord");
    ed.cmdCancel_Click();

    EXPECT_EQ(m.gNumRegions, 3);
    EXPECT_EQ(m.gRegionNames(1), "North");
    EXPECT_EQ(m.gRegionNames(3), "East");
    EXPECT_EQ(m.gRegionNames.UBound(1), 3);
    EXPECT_TRUE(std::equal(sequence.begin(), sequence.end(), m.gRegionSequence.begin(), m.gRegionSequence.end()));
    EXPECT_TRUE(std::equal(mults.begin(), mults.end(), m.gProbMult.begin(), m.gProbMult.end()));
    EXPECT_TRUE(minTSD == m.gPathMinTSD);
    EXPECT_TRUE(std::equal(ages.begin(), ages.end(), m.gICAges.begin(), m.gICAges.end()));
    EXPECT_FALSE(ed.Dirty);
    EXPECT_FALSE(statusStrip().Modified());
}

// A type added while the copy was kept (types are changed elsewhere): the
// copy's rows are laid over the types as they are now, and the new type
// keeps 1.0 in every region and its own area rows.
TEST_F(RegionsTest, CancelKeepsTheTableOfTheTypesAsTheyAreNow) {
    // The model has two regions here.
    const MArray<F32, 2> before = m.gProbMult;
    RegionsEditor ed;
    ed.Form_Load();
    host_.messages.inputs = {std::string("East")};
    ed.cmdNew_Click();
    ASSERT_EQ(m.gNumRegions, 3);
    AddType("4", "Wind", {1});
    // This stands for another editor adding type 4 with its rows laid out for three regions. After
    // Cancel, the test expects its 1.0 rows cut to two and its area rows moved up to rows 3 and 4.
    m.gProbMult.RedimPreserve(m.gProbMult.UBound(1), 4);
    for (int r = 1; r <= 3; ++r) m.gProbMult(r, 4) = 1.0f;
    m.gProbMult(4, 4) = 40.0f;   // area minimum, after three regions
    m.gProbMult(5, 4) = 50.0f;   // area maximum
    ed.cmdCancel_Click();

    ASSERT_EQ(m.gNumRegions, 2);
    ASSERT_EQ(m.gProbMult.UBound(2), 4);
    ASSERT_EQ(m.gProbMult.UBound(1), before.UBound(1));
    for (int row = 1; row <= before.UBound(1); ++row)
        for (int t = 0; t <= 3; ++t) EXPECT_FLOAT_EQ(m.gProbMult(row, t), before(row, t)) << row << "," << t;
    EXPECT_FLOAT_EQ(m.gProbMult(1, 4), 1.0f);
    EXPECT_FLOAT_EQ(m.gProbMult(2, 4), 1.0f);
    EXPECT_FLOAT_EQ(m.gProbMult(3, 4), 40.0f);
    EXPECT_FLOAT_EQ(m.gProbMult(4, 4), 50.0f);
}

// A pathway added while the copy was kept: Cancel lays back only the
// pathways the copy holds; the new pathway keeps its values in every region
// the copy had, followed through the window's additions and deletions.
TEST_F(RegionsTest, CancelKeepsPathwaysAddedSince) {
    struct Way {
        const char* name;
        std::function<void(RegionsEditor&)> act;
        // Entry i holds the region before the act that window region i + 1 came from, with 0 for a
        // new region. For example, after FirstDeleted, the only region was region 2.
        std::vector<int> copyRegionOf;   // of each region after the act, from 1
    };
    const Way ways[] = {
        {"Added", [&](RegionsEditor& ed) {
             host_.messages.inputs = {std::string("East")};
             ed.cmdNew_Click();
         }, {1, 2, 0}},
        {"FirstDeleted", [&](RegionsEditor& ed) {
             host_.messages.answers = {mb::Yes};
             ed.cmdDelete_Click(0);
         }, {2}},
        {"Renamed", [&](RegionsEditor& ed) {
             host_.messages.inputs = {std::string("Nord")};
             ed.cmdRename_Click(0);
         }, {1, 2}},
    };
    // A whole-model copy, so each way starts from the same state through the reference m.
    const Model atStart = m;
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        m = atStart;
        const int N = m.gMaxPathways;
        const auto prob = m.gPathProb;
        RegionsEditor ed;
        ed.Form_Load();
        w.act(ed);
        ASSERT_EQ(m.gNumRegions, static_cast<int>(w.copyRegionOf.size()));
        // Another editor adds pathway N + 1 in every region.
        m.gMaxPathways = static_cast<I16>(N + 1);
        // Grows the pathway dimension to N + 1 for the regions the window now has.
        model_detail::DimRegionPathways(m, m.gNumRegions, N + 1, true);
        for (int r = 1; r <= m.gNumRegions; ++r) {
            m.gPathProb(P, r, 1, N + 1) = Var(0.5 + r);
            m.gPathMaxTSD(P, r, 1, N + 1) = static_cast<I16>(70 + r);
        }
        ASSERT_TRUE(ed.cmdCancel_Click());

        ASSERT_EQ(m.gNumRegions, 2);
        ASSERT_EQ(m.gPathProb.UBound(4), N + 1);
        // For each original region q, pathways 1 to N must match the start. Pathway N + 1 must
        // hold the value written for the window region that came from q. In FirstDeleted, q = 2
        // gets 1.5 and 71, and q = 1 stays empty.
        for (int q = 1; q <= 2; ++q) {
            for (int n = 1; n <= N; ++n) EXPECT_TRUE(m.gPathProb(P, q, 1, n) == prob(P, q, 1, n)) << q << "," << n;
            const auto now = std::find(w.copyRegionOf.begin(), w.copyRegionOf.end(), q);
            if (now == w.copyRegionOf.end()) {
                EXPECT_TRUE(m.gPathProb(P, q, 1, N + 1).isEmpty()) << q;
                continue;
            }
            const int r = static_cast<int>(now - w.copyRegionOf.begin()) + 1;
            EXPECT_EQ(m.gPathProb(P, q, 1, N + 1).toNumber(), 0.5 + r) << q;
            EXPECT_EQ(m.gPathMaxTSD(P, q, 1, N + 1), 70 + r) << q;
        }
    }
}

TEST_F(RegionsTest, NewRegionNames) {
    struct Case {
        std::optional<std::string> answer;
        int regions;
        std::string lastName;
    };
    // A blank or cancelled answer adds nothing, only the first word of a name is kept, and an
    // exact existing name is refused while a different letter case is accepted. The window is
    // marked Dirty in every case.
    const Case cases[] = {
        {std::string("   "), 2, "South"},
        {std::nullopt, 2, "South"},
        {std::string("  Upper  Basin "), 3, "Upper"},
        {std::string("South"), 2, "South"},
        {std::string("south"), 3, "south"},
    };
    for (const Case& c : cases) {
        ResetModel();
        Build();
        RegionsEditor ed;
        ed.Form_Load();
        host_.messages.inputs = {c.answer};
        shown().clear();
        ed.cmdNew_Click();
        EXPECT_TRUE(ed.Dirty);
        EXPECT_EQ(m.gNumRegions, c.regions);
        EXPECT_EQ(m.gRegionNames(m.gNumRegions), c.lastName);
        EXPECT_EQ(shown().front().prompt, "Enter the name of the new management region, with no spaces.");
        EXPECT_EQ(shown().front().title, "New Management Region");
    }
    // The refusal of an existing name.
    ResetModel();
    Build();
    // There is no Form_Load here, and the existing-name refusal still appears.
    RegionsEditor ed;
    host_.messages.inputs = {std::string("North")};
    ed.cmdNew_Click();
    EXPECT_EQ(host_.messages.lastPrompt(),
              "That Region name already exists. Please enter another name for the new region.");
}

TEST_F(RegionsTest, RenameRefusesANameInUse) {
    struct Case {
        const char* answer;
        std::string name2;   // region 2's name afterwards
        bool refused;
    } const cases[] = {
        {"North", "South", true},
        {"South", "South", false},   // its own name
        {"north", "north", false},   // letter case counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        m.gRegionNames(2) = "South";
        RegionsEditor ed;
        host_.messages.inputs = {std::string(c.answer)};
        shown().clear();
        // Row 1 is region 2. Its own name is accepted, and so is North in lower case.
        ed.cmdRename_Click(1);
        EXPECT_EQ(m.gRegionNames(2), c.name2);
        EXPECT_EQ(host_.messages.lastPrompt() ==
                      "That Region name already exists. Please enter another name for region 2.",
                  c.refused);
    }
}

TEST_F(RegionsTest, RenameAndDeleteQuestions) {
    RegionsEditor ed;
    ed.Form_Load();
    host_.messages.inputs = {std::string("  High Plains")};
    // A double-click on row 1 renames region 2 to its first word. It leaves Dirty false, so the
    // later close asks nothing.
    ed.vsFlex_DblClick(1);
    EXPECT_EQ(shown().back().prompt, "Please enter a new name for region  2 (with no spaces).");
    EXPECT_EQ(m.gRegionNames(2), "High");
    EXPECT_FALSE(ed.Dirty);
    EXPECT_EQ(statusStrip().REGLabel(), "Region: North");
    EXPECT_FALSE(ed.Form_QueryUnload());  // a double-click rename asks nothing

    // Answering No keeps the region, yet the window is still marked Dirty.
    host_.messages.answers = {mb::No};
    ed.cmdDelete_Click(1);
    EXPECT_EQ(host_.messages.lastPrompt(), "Are you sure you want to delete the region 'High'?");
    EXPECT_EQ(m.gNumRegions, 2);
    EXPECT_TRUE(ed.Dirty);

    host_.messages.answers = {mb::Yes};
    ed.cmdDelete_Click(1);
    EXPECT_EQ(m.gNumRegions, 1);
    // With one region left, the delete button is disabled and a click on it is refused.
    EXPECT_FALSE(RegionsEditor::DeleteEnabled());
    ed.cmdDelete_Click(0);
    EXPECT_EQ(host_.messages.lastPrompt(), "Cannot delete the Region. The project must have at least one Region.");

    // Closing by the close box: No puts the model back.
    host_.messages.answers = {mb::No};
    EXPECT_FALSE(ed.Form_QueryUnload());
    EXPECT_EQ(host_.messages.lastPrompt(), "Do you want to save the changes you made to the Regions?");
    EXPECT_EQ(m.gNumRegions, 2);
    EXPECT_EQ(m.gRegionNames(2), "South");
}

TEST_F(RegionsTest, OkMarksTheProjectModifiedOnlyAfterAChange) {
    RegionsEditor ed;
    ed.Form_Load();
    ed.cmdOK_Click();
    EXPECT_FALSE(statusStrip().Modified());
    // An empty name adds nothing but marks the window Dirty, so closing asks first. Cancel keeps
    // the window open, and Yes closes it and marks the project modified.
    host_.messages.inputs = {std::string("")};
    ed.cmdNew_Click();
    host_.messages.answers = {mb::Cancel};
    EXPECT_TRUE(ed.Form_QueryUnload());
    host_.messages.answers = {mb::Yes};
    EXPECT_FALSE(ed.Form_QueryUnload());
    EXPECT_TRUE(statusStrip().Modified());
}

TEST_F(RegionsTest, OpeningCommandNamesTheCurrentRegion) {
    // The test expects the first call to leave the bare label. Once the label reads Various, the
    // call is expected to name the current region, North.
    ShowCurrentRegionLabel();
    EXPECT_EQ(statusStrip().REGLabel(), "Region:");
    statusStrip().SetREGLabel("Region: Various");
    ShowCurrentRegionLabel();
    EXPECT_EQ(statusStrip().REGLabel(), "Region: North");
}
