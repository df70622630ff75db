// The pick-lists dialog worked with the mouse: items kept alphabetical,
// single and all-item moves, the chosen values and labels, and closing.
#include <gtest/gtest.h>

#include <QPushButton>

#include "graphs/ui/frmPickLists.h"
#include "support/mouse_input.h"

namespace {

struct PickListsTest : ::testing::Test {
    PickListsTest() {
        dlg.SetAllLabelValues({"Pole", "Grass", "Sapling", "Mature"}, {3, 1, 2, 3});
        dlg.show();
    }
    frmPickLists dlg;
};

TEST_F(PickListsTest, MovesKeepBothListsAlphabetical) {
    EXPECT_EQ(Texts(dlg.lstAvailable), QStringList({"Grass", "Mature", "Pole", "Sapling"}));
    // First and third chosen with the single-item button.
    ASSERT_TRUE(ClickItem(dlg.lstAvailable, "Sapling"));
    ASSERT_TRUE(ClickItem(dlg.lstAvailable, "Grass", Qt::ControlModifier));
    MouseClick(dlg.cmdRight[0]);
    EXPECT_EQ(Texts(dlg.lstAvailable), QStringList({"Mature", "Pole"}));
    EXPECT_EQ(Texts(dlg.lstSelected), QStringList({"Grass", "Sapling"}));
    EXPECT_EQ(dlg.GetSelectedValues(), (std::vector<int>{1, 2}));
    EXPECT_EQ(dlg.GetSelectedLabels(), (std::vector<std::string>{"Grass", "Sapling"}));

    MouseClick(dlg.cmdRight[1]);
    EXPECT_EQ(dlg.lstAvailable->count(), 0);
    MouseClick(dlg.cmdRight[1]);  // nothing left to move
    EXPECT_EQ(Texts(dlg.lstSelected), QStringList({"Grass", "Mature", "Pole", "Sapling"}));
    ASSERT_TRUE(ClickItem(dlg.lstSelected, "Pole", Qt::NoModifier, true));  // a double-click moves it back
    EXPECT_EQ(Texts(dlg.lstAvailable), QStringList({"Pole"}));
    MouseClick(dlg.cmdLeft[1]);
    EXPECT_TRUE(dlg.GetSelectedValues().empty());
    MouseClick(dlg.cmdOK);
    EXPECT_FALSE(dlg.UserCanceled());
}

TEST_F(PickListsTest, PresetValuesAndClosing) {
    // A value two items carry moves the first of them (in list order) only.
    dlg.SetSelectedValues({3, 7});
    EXPECT_EQ(dlg.GetSelectedLabels(), (std::vector<std::string>{"Mature"}));
    EXPECT_FALSE(dlg.UserCanceled());
    dlg.close();
    EXPECT_TRUE(dlg.UserCanceled());
}

}  // namespace
