/*
 * Checks the placement routines that centre a control within its window and one window over
 * another, and the combo box and list widget adapters that let one transition-group fill and
 * search routine serve both kinds of list.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "core/ui/FormPlacement.h"

TEST(FormPlacement, CenterFormOnControlCentresAButtonInItsWindow) {
    QWidget box;
    box.resize(416, 124);
    QPushButton ok("OK", &box);
    ok.setGeometry(3, 88, 80, 25);
    // With only the horizontal flag set, x becomes (416 - 80) / 2 = 168 and y stays 88.
    CenterFormOnControl(&box, &ok, true, false, false);
    EXPECT_EQ(ok.x(), 168);
    EXPECT_EQ(ok.y(), 88);
    CenterFormOnControl(nullptr, &ok, true, true, false);  // nothing to centre on
    EXPECT_EQ(ok.x(), 168);
}

TEST(FormPlacement, CenterFormOnFormCentresOverTheParent) {
    QWidget parent;
    parent.setGeometry(100, 100, 400, 300);
    QWidget child;
    child.resize(200, 100);
    CenterFormOnForm(&parent, &child, true, true, false);
    const QRect p = parent.frameGeometry();
    const QRect c = child.frameGeometry();
    EXPECT_EQ(c.x() + c.width() / 2, p.x() + p.width() / 2);
    EXPECT_EQ(c.y() + c.height() / 2, p.y() + p.height() / 2);
    // A null child is passed as well; the test only expects the call to return.
    CenterFormOnForm(&parent, nullptr, true, true, false);
}

TEST(FormPlacement, ListAdaptersServeTheListRoutines) {
    QComboBox combo;
    ComboListControl comboList(combo);
    // Three rows come out and the row of group 3 ("Insects"), row 2, is returned and selected;
    // FindItemData(-1) finding row 0 shows that this extra first row carries -1.
    EXPECT_EQ(FillTransGroupCombo(true, 3, comboList, {"", "Fire", "", "Insects"}), 2);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), "Insects");
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(FindItemData(1, comboList), 1);
    EXPECT_EQ(FindItemData(-1, comboList), 0);

    QListWidget list;
    ListWidgetControl listControl(list);
    // With false no extra row is added, so groups 1 and 2 fill rows 0 and 1, and a group that is
    // not listed gives -1.
    EXPECT_EQ(FillTransGroupCombo(false, 1, listControl, {"", "Fire", "Wind"}), 2);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(FindItemData(2, listControl), 1);
    EXPECT_EQ(FindItemData(3, listControl), -1);
}
