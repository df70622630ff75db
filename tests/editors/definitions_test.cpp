/*
 * Exercises the four-tab definitions editor (cover types, structural stages, transition types,
 * transition groups) against the model held by the fixture as `m`, checking row loading, edit
 * checks, adding and deleting rows, and storing back into the model tables. Every test starts with
 * rows already loaded by the constructor; a test that changes `m` before relying on the rows calls
 * `Form_Load` again. Stores run through `SaveDefinitionTab`, `SaveAll` and `cmdTypes_Click`: each
 * checks its rows before writing, then renumbers the stored items and rewrites the tables that
 * refer to them. Prompts land in `host_.messages`, whose `answers` list scripts the replies to
 * questions, and row indices are 1-based.
 */
#include <algorithm>

#include "editors/definitions/Definitions.h"
#include "editors_fixture.h"

class DefinitionsTest : public EditorsTest {
protected:
    // Loading in the constructor means each test sees the fixture model's rows with no tab marked
    // dirty.
    DefinitionsTest() { ed.Form_Load(); }
    // Scans rows 1 through `RowCount` and returns the first whose code text matches exactly, or 0
    // when none does, so a missing code shows up as row 0.
    int RowWithCode(int tab, const std::string& code) {
        for (int r = 1; r <= ed.RowCount(tab); ++r)
            if (ed.Row(tab, r).Cells[ColCode] == code) return r;
        return 0;
    }
    // Lets the tests read back the code text stored for a cover type number such as 1000.
    std::string CoverCodeOf(int16_t number) { return GetCoverTypeCode(number); }
    DefinitionsEditor ed;
};

TEST_F(DefinitionsTest, OpeningListsEveryTabFromTheModel) {
    // The fixture model holds three cover types, two stages, three transition types and three
    // groups; the five cells are code, abbreviation, name, description and groups, the last empty
    // for cover types.
    ASSERT_EQ(ed.RowCount(TabCoverTypes), 3);
    EXPECT_EQ(ed.Row(TabCoverTypes, 2).Cells, (std::array<std::string, 5>{"20", "GR", "Grassland",
                                                                          "Grassland forest", ""}));
    ASSERT_EQ(ed.RowCount(TabStages), 2);
    EXPECT_EQ(ed.Row(TabStages, 2).Cells[ColName], "Pole sapling");
    EXPECT_EQ(ed.Row(TabStages, 2).Cells[ColDescr], "about Pole sapling");
    ASSERT_EQ(ed.RowCount(TabTransTypes), 3);
    // The groups cell joins a type's group names with ", ".
    EXPECT_EQ(ed.Row(TabTransTypes, 2).Cells[ColGroups], "Biotic, Wildfire");
    ASSERT_EQ(ed.RowCount(TabTransGroups), 3);
    EXPECT_EQ(ed.Row(TabTransGroups, 3).Cells[ColName], "Management");
    // Filling the grids from the model must leave every tab clean.
    for (bool d : ed.TabDirty) EXPECT_FALSE(d);
}

// In `gTransTypeGroups(slot, typeIndex)` a slot holds a group number, and 0 means no group.
TEST_F(DefinitionsTest, TransGroupsListsEachGroupOnceInNameOrder) {
    m.gTransTypeGroups(2, 1) = 1;  // Fire in Wildfire twice
    m.gTransTypeGroups(3, 1) = 2;
    // A group met twice in one type is listed once, names come out sorted, and an unknown code
    // yields an empty text.
    EXPECT_EQ(GetTransGroups("1"), "Biotic, Wildfire");
    EXPECT_EQ(GetTransGroups("9"), "");
    EXPECT_FALSE(CheckNotAllTTAssigned());
    // Clearing Harvest's only slot leaves a type without a group, which `CheckNotAllTTAssigned`
    // reports as true.
    m.gTransTypeGroups(1, 3) = 0;
    EXPECT_TRUE(CheckNotAllTTAssigned());
}

TEST_F(DefinitionsTest, EditingRules) {
    // Codes of rows loaded from the model are locked, and the groups cell of a loaded transition
    // type is locked too; only a new row's code may be typed.
    EXPECT_FALSE(ed.BeforeEdit(TabCoverTypes, 1, ColCode));  // code of a model row
    EXPECT_TRUE(ed.BeforeEdit(TabCoverTypes, 1, ColName));
    EXPECT_FALSE(ed.BeforeEdit(TabTransTypes, 1, ColGroups));
    const int r = ed.cmdNew_Click(TabCoverTypes);
    EXPECT_TRUE(ed.BeforeEdit(TabCoverTypes, r, ColCode));

    // A refused edit returns false and shows an exclamation message naming the column.
    EXPECT_FALSE(ed.ValidateEdit(TabCoverTypes, r, ColName, "Bob's pine"));
    EXPECT_EQ(host_.messages.lastPrompt(), "This Name must not contain an appostrophe.");
    EXPECT_EQ(shown().back().style, mb::Exclamation);
    // The uniqueness check ignores the surrounding spaces, so " 20 " clashes with the loaded "20".
    EXPECT_FALSE(ed.ValidateEdit(TabCoverTypes, r, ColCode, " 20 "));
    EXPECT_EQ(host_.messages.lastPrompt(), "This Code value is already in use. Code values must be unique.");
    // The same code on a deleted row is free again.
    ASSERT_TRUE(ed.cmdDelete_Click(TabCoverTypes, 3));
    EXPECT_TRUE(ed.ValidateEdit(TabCoverTypes, r, ColCode, "30 "));
    EXPECT_EQ(ed.Row(TabCoverTypes, r).Cells[ColCode], "30 ");  // kept as typed
}

TEST_F(DefinitionsTest, NewRowCodesAndLimits) {
    // The next code is one above the highest code on the tab: transition codes 1, 2 and 3 give
    // "4", and a stage row recoded to "7" gives "8".
    EXPECT_EQ(ed.Row(TabTransTypes, ed.cmdNew_Click(TabTransTypes)).Cells[ColCode], "4");
    ed.Rows[TabStages].clear();
    // On an emptied stage tab the first new row still gets code "2" in this fixture.
    EXPECT_EQ(ed.Row(TabStages, ed.cmdNew_Click(TabStages)).Cells[ColCode], "2");
    ed.Row(TabStages, 1).Cells[ColCode] = "7";
    EXPECT_EQ(ed.Row(TabStages, ed.cmdNew_Click(TabStages)).Cells[ColCode], "8");
    // A new row carries `NewRowMark` in its Tag, and adding it marks the tab dirty.
    EXPECT_EQ(ed.Row(TabStages, 2).Tag, NewRowMark);
    EXPECT_TRUE(ed.TabDirty[TabStages]);

    while (ed.RowCount(TabStages) < 98) ed.cmdNew_Click(TabStages);
    EXPECT_EQ(ed.cmdNew_Click(TabStages), 99);
    EXPECT_EQ(ed.cmdNew_Click(TabStages), 0);
    EXPECT_EQ(host_.messages.lastPrompt(),
              "Adding a New Structural Stage is not allowed, as Kelvo supports a maximum of 99.");

    // Deleted rows count until the tab is stored.
    ed.cmdDelete_Click(TabTransGroups, 3);
    while (ed.RowCount(TabTransGroups) < 29) ed.cmdNew_Click(TabTransGroups);
    EXPECT_EQ(ed.cmdNew_Click(TabTransGroups), 30);
    EXPECT_EQ(ed.cmdNew_Click(TabTransGroups), 0);
    EXPECT_EQ(host_.messages.lastPrompt(), "Adding a New Group is not allowed, as Kelvo supports a maximum of 30.");
}

TEST_F(DefinitionsTest, StoreChecksComeBeforeAnyWrite) {
    // Each case adds two rows whose names differ, so only the code or a missing field can trip the
    // check.
    struct Case {
        int tab;
        std::string code1, code2, abbrev, name;
        std::string message;
    };
    const Case cases[] = {
        {TabCoverTypes, "5", "5.0", "A", "N", "Duplicate Code values found in Cover Types. Please correct before saving."},
        {TabCoverTypes, "05", "5", "A", "N", "Duplicate Code values found in Cover Types. Please correct before saving."},
        {TabCoverTypes, "", "", "A", "N", "Duplicate Code values found in Cover Types. Please correct before saving."},
        {TabCoverTypes, "40", "41", "", "N", "Cover Types Abbreviation is required. Please correct before saving."},
        {TabTransTypes, "40", "41", "", "", "Transition Types Name is required. Please correct before saving."},
    };
    // A fresh editor per case keeps an earlier refusal from leaving rows behind.
    for (const Case& c : cases) {
        DefinitionsEditor e;
        e.Form_Load();
        const int a = e.cmdNew_Click(c.tab), b = e.cmdNew_Click(c.tab);
        // Cell order here is code, abbreviation, name, description, groups.
        e.Row(c.tab, a).Cells = {c.code1, c.abbrev, c.name, "", ""};
        e.Row(c.tab, b).Cells = {c.code2, c.abbrev, c.name + "2", "", ""};
        // Captured to prove a refused store writes nothing to the model.
        const int typesBefore = m.gNumTransTypes;
        // Numeric codes of equal value ("5" and "5.0", "05" and "5") and two empty codes all count
        // as duplicates, and a cover type needs an abbreviation.
        e.SaveDefinitionTab(c.tab);
        EXPECT_EQ(host_.messages.lastPrompt(), c.message) << c.code1 << "/" << c.code2;
        EXPECT_TRUE(e.TabDirty[c.tab]);
        EXPECT_EQ(m.gNumTransTypes, typesBefore);
        // The cover count slot stays 3 after every refusal, so no tab wrote anything before its
        // check failed.
        EXPECT_EQ(m.gCoverTypeIndex(CoverTypeCountSlot), 3);
    }
    // A deleted row with an empty name is ignored.
    DefinitionsEditor e;
    e.Form_Load();
    // A new row deleted before storing, with its name still empty, must not trip the required-name
    // check.
    const int r = e.cmdNew_Click(TabTransTypes);
    e.cmdDelete_Click(TabTransTypes, r);
    shown().clear();
    e.SaveDefinitionTab(TabTransTypes);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(e.TabDirty[TabTransTypes]);
    // A store that passes its checks clears the tab's dirty flag and marks the status strip as
    // modified.
    EXPECT_TRUE(statusStrip().Modified());
}

// Codes are one code when both are numbers of one value, else when their
// texts match: text codes never collide through a numeric reading.
TEST_F(DefinitionsTest, DuplicateCodesCompareAsTextUnlessBothAreNumbers) {
    struct Case {
        std::string code1, code2;
        bool duplicate;
    };
    const Case cases[] = {
        {"FIRE", "GRAZ", false}, {"5", "5.0", true}, {"05", "5", true}, {"", "", true},
        {"FIRE", "FIRE ", true}, {"FIRE", "fire", false}, {"5", "5A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code1 + "/" + c.code2);
        // Rebuilds the model for each case, because an accepted store adds two types to it.
        ResetModel();
        Build();
        shown().clear();
        DefinitionsEditor e;
        e.Form_Load();
        const int a = e.cmdNew_Click(TabTransTypes), b = e.cmdNew_Click(TabTransTypes);
        // Transition types are stored without an abbreviation, so only the codes decide each case.
        e.Row(TabTransTypes, a).Cells = {c.code1, "", "First", "", ""};
        e.Row(TabTransTypes, b).Cells = {c.code2, "", "Second", "", ""};
        e.SaveDefinitionTab(TabTransTypes);
        EXPECT_EQ(e.TabDirty[TabTransTypes], c.duplicate);
        if (c.duplicate) {
            EXPECT_EQ(host_.messages.lastPrompt(),
                      "Duplicate Code values found in Transition Types. Please correct before saving.");
            // A refused store leaves the model with its three types; an accepted one makes five.
            EXPECT_EQ(m.gNumTransTypes, 3);
        } else {
            EXPECT_TRUE(shown().empty()) << host_.messages.lastPrompt();
            ASSERT_EQ(m.gNumTransTypes, 5);
            // Looks up the second row by its code, to prove the stored name went with that code.
            EXPECT_EQ(m.gTransTypeNames(m.gTransTypeIndex(GetTransTypeNumber(c.code2))), "Second");
        }
    }
}

// OK stores every changed tab or none: a tab refused by its check leaves
// the tabs before it unstored too, and Cancel then keeps the model as it was.
TEST_F(DefinitionsTest, SaveAllStoresNothingWhenALaterTabIsRefused) {
    // Marks the cover tab dirty by hand, since changing a cell directly does not set the flag.
    ed.Row(TabCoverTypes, 1).Cells[ColName] = "Mixed conifer";
    ed.TabDirty[TabCoverTypes] = true;
    const int r = ed.cmdNew_Click(TabTransTypes);
    // "1.0" has the same numeric value as the loaded code "1", so the transition tab is refused.
    ed.Row(TabTransTypes, r).Cells = {"1.0", "", "Windthrow", "", ""};
    EXPECT_FALSE(ed.SaveAll());
    EXPECT_EQ(host_.messages.lastPrompt(),
              "Duplicate Code values found in Transition Types. Please correct before saving.");
    EXPECT_TRUE(ed.TabDirty[TabCoverTypes]);
    std::string code = ed.Row(TabCoverTypes, 1).Cells[ColCode];
    // The cover tab's check passed, yet its new name did not reach the model because a later tab
    // was refused.
    EXPECT_NE(GetCoverTypeName(GetCoverTypeNumber(code)), "Mixed conifer");
    // A refused `SaveAll` leaves the status strip unmodified.
    EXPECT_FALSE(statusStrip().Modified());
    ed.cmdCancel_Click();
    EXPECT_EQ(m.gNumTransTypes, 3);
}

TEST_F(DefinitionsTest, CoverTypesSortedByNameAreRenumberedAndReferencesFollow) {
    // Passing false sorts descending.
    ed.SortByColumn(TabCoverTypes, ColName, false);  // Shrubland, Grassland, Douglas fir
    ed.TabDirty[TabCoverTypes] = true;
    // Storing numbers cover types by row order from 1000: Shrubland (code 30) becomes 1000,
    // Grassland stays 1001, and Douglas fir (code 10) becomes 1002.
    ASSERT_TRUE(ed.SaveAll());
    EXPECT_EQ(CoverCodeOf(1000), "30");
    EXPECT_EQ(CoverCodeOf(1002), "10");
    EXPECT_EQ(m.gCoverTypeIndex(1000), 1);
    EXPECT_EQ(m.gCoverTypeIndex(CoverTypeCountSlot), 3);
    EXPECT_EQ(GetCoverTypeName(1002), "Douglas fir");
    EXPECT_EQ(GetCoverTypeAbbrev(1000), "SH");
    // Descriptions move with their rows: index 3 now holds Douglas fir's description.
    EXPECT_EQ(m.gCoverTypeDescs(3), "Douglas fir forest");
    // Douglas fir was 1000 and is now 1002; grassland stays 1001; shrub 1002 -> 1000.
    EXPECT_EQ(m.gClassCover(P, 1), 1002);
    EXPECT_EQ(m.gClassCover(P, 2), 1001);
    EXPECT_EQ(m.gStateClassParts(1, 3), 1002);
    EXPECT_EQ(m.gPathToCover(P, 1, 2), 1002);
    EXPECT_EQ(m.gPathToCover(P, 3, 1), 1000);
    // Slot 0 of `gPathToCover` holds the successor, and it is remapped like the other destination
    // slots.
    EXPECT_EQ(m.gPathToCover(P, 2, 0), 1002);  // the successor too
    // Empty slots hold -1 and are left untouched by the remap.
    EXPECT_EQ(m.gPathToCover(P, 5, 0), -1);    // an empty slot has no code
    EXPECT_FALSE(ed.TabDirty[TabCoverTypes]);
}

TEST_F(DefinitionsTest, CoverTypeDeletion) {
    // Adds a class that uses cover 1000 and reloads so the rows reflect it.
    AddClass(27, 1000, 1);
    ed.Form_Load();
    // A cover type used by any class is refused, and the message lists the class names joined by
    // commas.
    EXPECT_FALSE(ed.cmdDelete_Click(TabCoverTypes, 1));
    EXPECT_EQ(host_.messages.lastPrompt(),
              "This Cover Type cannot be deleted. It's used by the following classes:\r\n\r\nA,C,AA\r\n\r\n"
              "To delete the Cover Type you must first assign a different Cover Type for the above class(es) "
              "or delete them.");
    // A refused deletion leaves the row's Tag at 0, so the row is not marked deleted.
    EXPECT_EQ(ed.Row(TabCoverTypes, 1).Tag, 0);
    // Shrubland is only a destination: deleting it stores two cover types.
    ASSERT_TRUE(ed.cmdDelete_Click(TabCoverTypes, 3));
    // A row added here and not yet stored can go too.
    const int r = ed.cmdNew_Click(TabCoverTypes);
    EXPECT_TRUE(ed.cmdDelete_Click(TabCoverTypes, r));
    // Only the two remaining cover types are stored, and the pathway destination that pointed at
    // Shrubland becomes -1.
    ASSERT_TRUE(ed.SaveAll());
    EXPECT_EQ(m.gCoverTypeIndex(CoverTypeCountSlot), 2);
    EXPECT_EQ(m.gPathToCover(P, 3, 1), -1);
    EXPECT_EQ(m.gClassCover(P, 2), 1001);
}

TEST_F(DefinitionsTest, StageRules) {
    // Stage 2 is used by classes B and C, so deleting it is refused with their names listed.
    EXPECT_FALSE(ed.cmdDelete_Click(TabStages, 2));
    EXPECT_EQ(host_.messages.lastPrompt(),
              "This Structural Stage cannot be deleted. It's used by the following classes:\r\n\r\nB,C\r\n\r\n"
              "To delete the Structural Stage you must first assign a different Structural Stage to the above "
              "classes or delete them.");
    const int r = ed.cmdNew_Click(TabStages);
    // A stage coded 120 is stored without any message.
    ed.Row(TabStages, r).Cells = {"120", "XX", "Too far", "", ""};
    const int s = ed.cmdNew_Click(TabStages);
    ed.Row(TabStages, s).Cells = {"5", "OF", "Old forest", "tall", ""};
    shown().clear();
    // Stage values are stored at the index given by the code, so code 5 fills slot 5.
    ed.SaveDefinitionTab(TabStages);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(m.gStageAbbrevs(5), "OF");
    EXPECT_EQ(GetStageName(5), "Old forest");
    EXPECT_EQ(m.gStageDescriptions(5).toText(), "tall");
    EXPECT_EQ(m.gStageAbbrevs(1), "SI");
    // Existing stage values and class stages stay as they were.
    EXPECT_EQ(m.gClassStage(P, 2), 2);
}

TEST_F(DefinitionsTest, TransitionTypeUsedByATransitionCannotBeDeleted) {
    // Fire is used by a probabilistic transition in pathway set P, so it cannot be deleted.
    EXPECT_FALSE(ed.cmdDelete_Click(TabTransTypes, 1));
    EXPECT_EQ(host_.messages.lastPrompt(),
              "This Transition Type cannot be deleted. It is used in one or more Probabilistic Transitions.");
    // Used only in another pathway set: allowed.
    m.gPathType(2, 1, 1) = 1002;
    EXPECT_TRUE(ed.cmdDelete_Click(TabTransTypes, 3));
}

TEST_F(DefinitionsTest, DeletingAndAddingTypesRelaysEveryTypeTable) {
    // Fire is used; move Fire's transitions to Harvest so that Fire can go.
    m.gPathType(P, 1, 1) = 1002;
    m.gPathType(P, 3, 1) = 1002;
    ASSERT_TRUE(ed.cmdDelete_Click(TabTransTypes, RowWithCode(TabTransTypes, "1")));
    const int r = ed.cmdNew_Click(TabTransTypes);
    ed.Row(TabTransTypes, r).Cells[ColName] = "Wind";
    // OK cannot close on a type without a group: it stores nothing.
    EXPECT_FALSE(ed.SaveAll());
    EXPECT_EQ(GetTransTypeNumber("1"), 1000);
    EXPECT_FALSE(statusStrip().Modified());
    // The tab's own store gives the new type no group.
    ed.SaveDefinitionTab(TabTransTypes);
    ASSERT_FALSE(ed.TabDirty[TabTransTypes]);

    // Insects (was index 2, 1001) -> index 1, 1000; Harvest (3, 1002) -> 2, 1001; Wind 3, 1002.
    ASSERT_EQ(m.gNumTransTypes, 3);
    EXPECT_EQ(GetTransTypeNumber("2"), 1000);
    EXPECT_EQ(GetTransTypeNumber("3"), 1001);
    EXPECT_EQ(GetTransTypeNumber("4"), 1002);
    EXPECT_EQ(m.gTransTypeNames(3), "Wind");
    EXPECT_EQ(m.gTransTypeIndex(1002), 3);
    // Path types are rewritten through the same old-to-new map, so 1002 becomes 1001 and 1001
    // becomes 1000.
    EXPECT_EQ(m.gPathType(P, 1, 1), 1001);
    EXPECT_EQ(m.gPathType(P, 1, 2), 1000);
    // Old tables moved with their types.
    EXPECT_FLOAT_EQ(m.gProbMult(1, 1), 1.2f);
    EXPECT_FLOAT_EQ(m.gProbMult(2, 2), 2.3f);
    EXPECT_FLOAT_EQ(m.gProbMult(3, 2), 300.0f);
    EXPECT_FLOAT_EQ(m.gYearTypeMults(1, 2), 31.0f);
    EXPECT_EQ(m.gLandscapeMults(1, 1).toNumber(), 2.5);
    EXPECT_EQ(m.gTypeYSG(2), 4);
    EXPECT_FLOAT_EQ(m.gAnnualMults(7, 1), 0.2f);
    EXPECT_EQ(m.gTrendSteps(2, 3), 15);
    EXPECT_EQ(m.gTemporalMults(1, 2, 1), 3.0);
    // The new type: no change, no limits, no groups.
    EXPECT_FLOAT_EQ(m.gProbMult(1, 3), 1.0f);
    EXPECT_FLOAT_EQ(m.gProbMult(2, 3), 1.0f);
    EXPECT_FLOAT_EQ(m.gProbMult(3, 3), -1.0f);
    EXPECT_FLOAT_EQ(m.gProbMult(4, 3), -1.0f);
    EXPECT_EQ(m.gTemporalMults(1, 2, 3), 1.0);
    EXPECT_EQ(m.gYearTypeMults(1, 3), 0.0f);
    EXPECT_EQ(m.gLandscapeMults(3, 1).toNumber(), 0.0);
    EXPECT_EQ(m.gTransTypeGroups(1, 3), 0);
    // Groups and members follow the types.
    EXPECT_EQ(m.gTransTypeGroups(1, 1), 2);
    EXPECT_EQ(m.gTransTypeGroups(2, 1), 1);
    EXPECT_EQ(m.gTransGroupMembers(1, 0), 1);
    EXPECT_EQ(m.gTransGroupMembers(1, 1), 1);
    EXPECT_EQ(m.gTransGroupMembers(3, 1), 2);
    // The TSD group of Harvest follows its new number; Fire's is gone.
    EXPECT_EQ(m.gTSDGroupDict.size(), 1u);
    EXPECT_EQ(m.gTSDGroupDict.at(1001), 3);
}

TEST_F(DefinitionsTest, GroupDeletionRules) {
    // Harvest belongs to Management only.
    EXPECT_FALSE(ed.cmdDelete_Click(TabTransGroups, 3));
    EXPECT_EQ(host_.messages.lastPrompt(),
              "This Transition Group cannot be deleted. It's the only group the following Transition Types belong "
              "to:\r\n\r\nHarvest\r\n\r\nTo delete the Transition Group you must assign the above transition type(s) "
              "to another group(s).");
    // Insects is in Biotic and Wildfire: Biotic may go (no TSD group), then
    // Wildfire is Insects' and Fire's only group.
    shown().clear();
    // Biotic has no TSD use, so it goes with no question; after that Wildfire becomes the only
    // group of Fire and Insects, and the list shows both names.
    EXPECT_TRUE(ed.cmdDelete_Click(TabTransGroups, 2));
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(ed.cmdDelete_Click(TabTransGroups, 1));
    EXPECT_NE(host_.messages.lastPrompt().find("\r\n\r\nFire,Insects\r\n\r\n"), std::string::npos);
}

TEST_F(DefinitionsTest, TsdGroupQuestionGuardsTheDeletion) {
    // Giving Harvest a second group lets Management pass the only-group check and reach the TSD
    // question.
    m.gTransTypeGroups(2, 3) = 2;  // Harvest also Biotic
    const std::string question =
        "Deleting this Transition Group will set the TSD Group for Transitions Types associated with it to "
        "'NONE'.  Continue?";
    host_.messages.answers = {mb::No};
    // A No answer refuses the deletion and leaves the row's Tag at 0; Yes lets it through.
    EXPECT_FALSE(ed.cmdDelete_Click(TabTransGroups, 3));
    EXPECT_EQ(host_.messages.lastPrompt(), question);
    EXPECT_EQ(shown().back().style, mb::YesNo);
    EXPECT_EQ(ed.Row(TabTransGroups, 3).Tag, 0);
    host_.messages.answers = {mb::Yes};
    EXPECT_TRUE(ed.cmdDelete_Click(TabTransGroups, 3));
}

TEST_F(DefinitionsTest, DeletingTheMiddleGroupRenumbersTheLaterOnes) {
    // Harvest holds Management (3) then Wildfire (1), Insects' TSD group is set to Biotic (2), and
    // two group area-limit rows are seeded to watch them move.
    m.gTransTypeGroups(2, 3) = 1;  // Harvest: Management, Wildfire
    m.gTSDGroupDict[1001] = 2;
    m.gGroupAreaLimits(3, 1) = 55.0f;
    m.gGroupAreaLimits(2, 1) = 44.0f;
    ed.Form_Load();
    ASSERT_TRUE(ed.cmdDelete_Click(TabTransGroups, 2));
    ASSERT_TRUE(ed.SaveAll());
    // Groups after the deleted one shift down one number, and the freed last slot is emptied.
    EXPECT_EQ(m.gTransGroupNames(1), "Wildfire");
    EXPECT_EQ(m.gTransGroupNames(2), "Management");
    EXPECT_EQ(m.gTransGroupNames(3), "");
    EXPECT_EQ(m.gTransGroupDescriptions(2), "Management types");
    // Insects (Biotic, Wildfire) keeps Wildfire in its first slot.
    EXPECT_EQ(m.gTransTypeGroups(1, 2), 1);
    EXPECT_EQ(m.gTransTypeGroups(2, 2), 0);
    EXPECT_EQ(m.gTransTypeGroups(1, 3), 2);
    EXPECT_EQ(m.gTransTypeGroups(2, 3), 1);
    // Management's member list moves to group 2, and group 3 is left with no members.
    EXPECT_EQ(m.gTransGroupMembers(2, 0), 1);
    EXPECT_EQ(m.gTransGroupMembers(2, 1), 3);
    EXPECT_EQ(m.gTransGroupMembers(3, 0), 0);
    EXPECT_EQ(m.gTSDGroupDict.at(1000), 1);
    // A TSD group that pointed at the deleted group becomes 0, and one that pointed at a later
    // group drops by one.
    EXPECT_EQ(m.gTSDGroupDict.at(1001), 0);
    EXPECT_EQ(m.gTSDGroupDict.at(1002), 2);
    // Area limits shift with their group, and the freed row is reset to -1.
    EXPECT_FLOAT_EQ(m.gGroupAreaLimits(2, 1), 55.0f);
    EXPECT_FLOAT_EQ(m.gGroupAreaLimits(3, 1), -1.0f);
}

// A type that memory holds twice in one group (as an older project may
// store it) is one member of that group once either tab is stored.
TEST_F(DefinitionsTest, AGroupHeldTwiceBecomesOneMembership) {
    // Runs once for each tab, resetting the duplicated memberships at the start of each pass.
    for (const int tab : {TabTransTypes, TabTransGroups}) {
        SCOPED_TRACE(tab);
        m.gTransTypeGroups(1, 3) = 3;  // Harvest: Management, twice
        m.gTransTypeGroups(2, 3) = 3;
        m.gTransTypeGroups(3, 3) = 0;
        auto& members = m.gTransGroupMembers;
        // Widens the member array so group 3 can list Harvest twice.
        if (members.UBound(2) < 2) members.RedimPreserve(members.UBound(1), 2);
        members(3, 0) = 2;
        members(3, 1) = 3;
        members(3, 2) = 3;
        ed.Form_Load();
        ed.TabDirty[tab] = true;
        // Either tab's store collapses the repeat into one slot and one member.
        ASSERT_TRUE(ed.SaveAll());
        EXPECT_EQ(m.gTransTypeGroups(1, 3), 3);
        EXPECT_EQ(m.gTransTypeGroups(2, 3), 0);
        EXPECT_EQ(m.gTransTypeGroups(3, 3), 0);
        EXPECT_EQ(m.gTransGroupMembers(3, 0), 1);
        EXPECT_EQ(m.gTransGroupMembers(3, 1), 3);
    }
}

TEST_F(DefinitionsTest, TypesButtonStoresNewGroupsFirst) {
    int r = 0;
    // With no group row selected the callback must not run, and a message is shown instead.
    ed.cmdTypes_Click(r, [](int16_t) { FAIL() << "no group chosen"; });
    EXPECT_EQ(host_.messages.lastPrompt(), "You must select a transition group first.");

    r = ed.cmdNew_Click(TabTransGroups);
    ed.Row(TabTransGroups, r).Cells[ColName] = "Climate";
    ASSERT_TRUE(ed.cmdDelete_Click(TabTransGroups, 2));  // Biotic; Insects keeps Wildfire
    int16_t opened = 0;
    // Choosing a group first stores the groups tab: deleting Biotic packs the groups so Climate
    // becomes number 3, and `r` is updated to Climate's new row.
    ed.cmdTypes_Click(r, [&](int16_t g) { opened = g; });
    EXPECT_EQ(opened, 3);  // Climate after Wildfire and Management
    EXPECT_EQ(r, 3);
    EXPECT_EQ(ed.Row(TabTransGroups, r).Cells[ColName], "Climate");
    EXPECT_FALSE(ed.TabDirty[TabTransGroups]);

    // A refused store keeps the rows and opens nothing.
    r = ed.cmdNew_Click(TabTransGroups);
    opened = 0;
    ed.cmdTypes_Click(r, [&](int16_t g) { opened = g; });
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(host_.messages.lastPrompt(), "Transition Groups Name is required. Please correct before saving.");
    EXPECT_EQ(ed.RowCount(TabTransGroups), 4);
}

TEST_F(DefinitionsTest, ClosingChecksThatEveryTypeHasAGroup) {
    const std::string nag =
        "Each Transition Type must be\xC2\xA0" "assigned to at least one Transition Group. Please correct this "
        "using the Types button on the Transition Groups tab\xC2\xA0" "before proceeding.";
    m.gTransTypeGroups(1, 3) = 0;  // Harvest has no group
    ed.cmdNew_Click(TabStages);
    host_.messages.answers = {mb::No};
    // Returns true to keep the window open: the dirty stage tab first asks to save (answered No),
    // then the missing group shows the Each Transition Type message, and the tab passed is saved
    // to the session.
    EXPECT_TRUE(ed.Form_QueryUnload(2));
    EXPECT_EQ(shown().front().prompt, "Do you want to save the change you made to the definitions?");
    EXPECT_EQ(shown().front().style, mb::YesNoCancel | mb::Exclamation);
    EXPECT_EQ(host_.messages.lastPrompt(), nag);
    EXPECT_EQ(session().DefinitionsFormTab, 2);
    // Cancel clears the flags but the check still holds the window.
    ed.cmdCancel_Click();
    shown().clear();
    EXPECT_TRUE(ed.Form_QueryUnload(1));
    EXPECT_EQ(shown().size(), 1u);
    m.gTransTypeGroups(1, 3) = 3;
    // Once every type has a group, the window may close and the session records tab 1.
    EXPECT_FALSE(ed.Form_QueryUnload(1));
    EXPECT_EQ(session().DefinitionsFormTab, 1);
}

TEST_F(DefinitionsTest, ClosingWithCancelAnswerKeepsTheWindowAndTheTab) {
    session().DefinitionsFormTab = 0;
    ed.cmdNew_Click(TabStages);
    host_.messages.answers = {mb::Cancel};
    // A Cancel answer keeps the window open, leaves the session tab unchanged, and does not store
    // the new stage.
    EXPECT_TRUE(ed.Form_QueryUnload(3));
    EXPECT_EQ(session().DefinitionsFormTab, 0);
    EXPECT_EQ(m.gStageAbbrevs(3), "");
}
