/*
 * Tests the transition-group membership editor with group 1, Wildfire, open and editable. The
 * fixture model is extended with Blowdown in Wildfire and Drought in Biotic and Management.
 * Selected holds the group's members and Available the other types, each sorted by name. The click
 * handlers take positions in those lists. OKcmd_Click writes the result back to both
 * gTransTypeGroups and gTransGroupMembers.
 */
#include "editors/definitions/GroupMembership.h"
#include "editors_fixture.h"

class GroupMembershipTest : public EditorsTest {
protected:
    GroupMembershipTest() {
        AddType("4", "Blowdown", {1});
        AddType("5", "Drought", {2, 3});
        // TransGroup and FormEditable are set before FillTypeLists so that the lists are built for
        // group 1.
        g.TransGroup = 1;
        g.FormEditable = true;
        g.FillTypeLists();
    }
    std::vector<std::string> Names(const std::vector<int16_t>& list) {
        std::vector<std::string> n;
        for (int16_t t : list) n.push_back(GroupMembership::TypeName(t));
        return n;
    }
    GroupMembership g;
};

TEST_F(GroupMembershipTest, ListsAreAlphabetical) {
    EXPECT_EQ(g.GroupName(), "Wildfire");
    EXPECT_EQ(Names(g.Selected), (std::vector<std::string>{"Blowdown", "Fire", "Insects"}));
    EXPECT_EQ(Names(g.Available), (std::vector<std::string>{"Drought", "Harvest"}));
}

TEST_F(GroupMembershipTest, OnlyGroupStopsTheRemoval) {
    // "<<": visited from the last; Insects has another group and moves,
    // Fire's only group is this one: the removal stops there.
    g.cmdLeft_Click({0, 1, 2});
    EXPECT_EQ(host_.messages.lastPrompt(),
              "This Transition Type cannot be removed from the group since this is the only Transition Group it "
              "belongs to.");
    EXPECT_EQ(Names(g.Selected), (std::vector<std::string>{"Blowdown", "Fire"}));
    EXPECT_EQ(Names(g.Available), (std::vector<std::string>{"Drought", "Harvest", "Insects"}));
}

TEST_F(GroupMembershipTest, ATypeWithThreeGroupsStaysOut) {
    // The first write is overwritten. Drought, type 5, ends with groups 2, 3 and 4, so all three
    // of its slots are full. In the sorted Available list, position 0 is Drought and position 1 is
    // Harvest.
    m.gTransTypeGroups(3, 5) = 1;  // Drought in three groups (data as stored)
    m.gTransTypeGroups(3, 5) = 4;
    g.cmdRight_Click({0, 1});
    EXPECT_EQ(host_.messages.lastPrompt(),
              "The following Transition Type(s) already belong to three Transition groups and cannot be allocated "
              "to this group:\r\nDrought");
    // Only Drought is left behind, so Harvest did move.
    EXPECT_EQ(Names(g.Available), (std::vector<std::string>{"Drought"}));
}

TEST_F(GroupMembershipTest, StoreKeepsBothTablesConsistent) {
    // Wildfire is put in the middle slot. The test expects the later slot to move up after
    // removal, leaving 3, 2, 0.
    m.gTransTypeGroups(1, 2) = 3;  // Insects: Management, Wildfire, Biotic
    m.gTransTypeGroups(2, 2) = 1;
    m.gTransTypeGroups(3, 2) = 2;
    g.FillTypeLists();
    g.cmdLeft_Click({2});   // Insects out
    g.cmdRight_Click({0, 1});  // Drought and Harvest in
    g.OKcmd_Click();
    EXPECT_TRUE(statusStrip().Modified());
    EXPECT_EQ(m.gTransTypeGroups(1, 2), 3);
    EXPECT_EQ(m.gTransTypeGroups(2, 2), 2);
    EXPECT_EQ(m.gTransTypeGroups(3, 2), 0);
    EXPECT_EQ(m.gTransTypeGroups(3, 5), 1);
    EXPECT_EQ(m.gTransTypeGroups(2, 3), 1);
    // Group 1 ends with four members, which are expected to be stored in name order.
    ASSERT_EQ(m.gTransGroupMembers(1, 0), 4);
    EXPECT_GE(m.gTransGroupMembers.UBound(2), 4);
    EXPECT_EQ(m.gTransGroupMembers(2, 1), 2);  // other groups kept
    std::vector<std::string> members;
    for (int j = 1; j <= 4; ++j) members.push_back(GroupMembership::TypeName(m.gTransGroupMembers(1, j)));
    EXPECT_EQ(members, (std::vector<std::string>{"Blowdown", "Drought", "Fire", "Harvest"}));
}

TEST_F(GroupMembershipTest, NothingMovesWhenNotEditableAndOkWithoutMovesStoresNothing) {
    g.FormEditable = false;
    g.cmdRight_Click({0});
    EXPECT_EQ(g.Available.size(), 2u);
    g.OKcmd_Click();
    EXPECT_FALSE(statusStrip().Modified());
    g.FormEditable = true;
    // Position 1 of Available is Harvest, type 3; answering No at close leaves its second slot at
    // 0.
    g.cmdRight_Click({1});
    host_.messages.answers = {mb::No};
    EXPECT_FALSE(g.Form_QueryUnload());
    EXPECT_EQ(m.gTransTypeGroups(2, 3), 0);
}
