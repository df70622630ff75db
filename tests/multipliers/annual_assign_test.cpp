/*
 * Tests the dialog that assigns disturbance types to the YSGs being edited. The fixture gives each
 * test four types spread over transition groups 1, 2 and 4, two YSGs with only B holding a member,
 * and an opened editor. Each test opens AssignDisturbances on that editor, picks a transition
 * group, toggles list entries and calls OK. It then checks the editor's member table, where index
 * 0 holds the member count, the type-to-YSG table and any prompt the harness recorded.
 */
#include "annual_fixture.h"
#include "multipliers/annual/AssignDisturbances.h"

using annual::AssignDisturbances;
using annual::YsgEditor;

namespace {

class AssignTest : public AnnualTest {
protected:
    AssignTest() {
        m.gTransGroupNames(1) = "Fires";
        m.gTransGroupNames(2) = "Winds";
        m.gTransGroupNames(4) = "Unused";
        // Storm belongs to both groups 1 and 2, so its selection must follow it from one group's
        // list to the other.
        AddType("1001", "Fire", {1});
        AddType("1002", "Storm", {1, 2});
        AddType("1003", "Gust", {2});
        AddType("1004", "Old", {4}, false);
        // YSG A starts with no members and YSG B with type 3 (Gust).
        SetGroups({"A", "B"}, {{0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}}, {{}, {3}});
        ed.Open();
    }
    YsgEditor ed;
};

TEST_F(AssignTest, ListsGroupsWithTypesInUseAndSharesSelectionAcrossGroups) {
    ed.gCurrentYSG = 1;
    AssignDisturbances dlg(ed);
    dlg.Open();
    // Group 4 is left out because its only type, Old, was added with false.
    EXPECT_EQ(dlg.listGroup, (std::vector<int>{1, 2}));
    auto& list = dlg.ChooseGroup(1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[1].selected);
    dlg.lstDistType[1].selected = true;  // Storm, also in Winds
    // In Winds, Storm is entry 0, and it stays selected after the switch.
    dlg.ChooseGroup(2);
    EXPECT_TRUE(dlg.lstDistType[0].selected);
    EXPECT_EQ(dlg.SummaryNames(), (std::vector<std::string>{"Storm"}));
    // YSG 1 ends with a count of 1 and Storm (type 2) as its first member.
    dlg.OK();
    EXPECT_EQ(ed.gYSGMembersEdit(1, 0), 1);
    EXPECT_EQ(ed.gYSGMembersEdit(1, 1), 2);
    EXPECT_EQ(ed.gTypeYSGEdit(2), 1);
    EXPECT_TRUE(h.messages.shown.empty());
}

TEST_F(AssignTest, MovingATypeFromAnotherGroupAsksOnce) {
    for (int answer : {mb::No, mb::Yes}) {
        // Reopening before each round resets the assignments that the previous answer changed.
        ed.Open();
        ed.gCurrentYSG = 1;
        AssignDisturbances dlg(ed);
        dlg.Open();
        dlg.ChooseGroup(2);
        // In Winds, entry 0 is Storm and entry 1 is Gust.
        dlg.lstDistType[1].selected = true;  // Gust is in YSG 2
        h.messages.shown.clear();
        h.messages.answers = {answer};
        dlg.OK();
        ASSERT_EQ(h.messages.shown.size(), 1u);
        EXPECT_EQ(h.messages.lastPrompt(),
                  "The disturbance \"Gust\"is already part of another YSG (#2). Do you wish to remove it "
                  "from that YSG? Note that if the disturbance remains part of that YSG, the disturbance "
                  "will not be added to the current YSG.");
        // Yes moves Gust into YSG 1 and empties YSG 2; No keeps it in YSG 2 and leaves YSG 1
        // empty.
        EXPECT_EQ(ed.gTypeYSGEdit(3), answer == mb::Yes ? 1 : 2);
        EXPECT_EQ(ed.gYSGMembersEdit(2, 0), answer == mb::Yes ? 0 : 1);
        EXPECT_EQ(ed.gYSGMembersEdit(1, 0), answer == mb::Yes ? 1 : 0);
    }
}

TEST_F(AssignTest, DeselectingFreesAType) {
    ed.gCurrentYSG = 2;
    AssignDisturbances dlg(ed);
    dlg.Open();
    dlg.ChooseGroup(2);
    // Gust starts selected here because it already belongs to YSG 2.
    dlg.lstDistType[1].selected = false;
    dlg.OK();
    EXPECT_EQ(ed.gYSGMembersEdit(2, 0), 0);
    // A type type-to-YSG value of 0 means the type is in no YSG.
    EXPECT_EQ(ed.gTypeYSGEdit(3), 0);
}

}  // namespace
