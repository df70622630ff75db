// The transition windows on the offscreen platform: the real grid, its cell
// editors and the buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "../transitions/transitions_fixture.h"
#include "editors/transitions/ClassAges.h"
#include "editors/transitions/ui/TransitionGridView.h"
#include "editors/transitions/ui/TransitionWindows.h"

namespace {

// There are three classes and one Fire path from A to C with probability 0.2. gMaxSlot is set
// without loading the diagram; only the deleting test lays out the boxes.
class TransitionWindowsTest : public TransitionsTest {
protected:
    TransitionWindowsTest() {
        transtest::ThreeClasses();
        transtest::AddPath(1, 1, 3, 0.2);
        m.gMaxSlot = 7;
    }
    // Opens the cell editor, types the text and presses Enter.
    static void Type(TransitionGridView* grid, int row, int col, const QString& text) {
        const QModelIndex index = grid->model()->index(row, col);
        grid->setCurrentIndex(index);
        grid->edit(index);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(index));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        // Each key carries only text and no key code, so the editor inserts it. selectAll makes
        // the first key replace the old value.
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(editor, &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        QApplication::processEvents();
    }
    static QString Text(TransitionGridView* grid, int row, int col) { return grid->item(row, col)->text(); }
};

TEST_F(TransitionWindowsTest, EditAProbabilityAndPressOk) {
    frmProbabilistic w(0);
    EXPECT_EQ(w.windowTitle(), "Probabilistic Transitions");
    TransitionGridView* g = w.grid;
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(Text(g, 0, pcFromBox), "A");
    EXPECT_EQ(Text(g, 0, pcType), "Fire");
    // The model's 0.2 is shown with four decimals.
    EXPECT_EQ(Text(g, 0, pcProb), "0.2000");
    EXPECT_TRUE(g->isColumnHidden(pcDistID));
    EXPECT_TRUE(g->isColumnHidden(pcRegion));
    EXPECT_TRUE(g->isColumnHidden(pcMinAge));
    EXPECT_FALSE(g->item(0, pcFromCover)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(g->CurrentDataRow(), -1);
    // The Type column is at least 1000 twips wide, at 1440 twips to the inch. At 96 DPI that is 96
    // * 1000 / 1440 = 66 pixels.
    EXPECT_GE(g->columnWidth(pcType), g->logicalDpiX() * 1000 / 1440);

    Type(g, 0, pcProb, "0.5");
    // Until the grid is refilled, the cell keeps the text as typed.
    EXPECT_EQ(Text(g, 0, pcProb), "0.5");
    EXPECT_EQ(Text(g, 0, pcProbPropn), "0.5");
    EXPECT_TRUE(w.editor().Dirty);

    w.resize(1000, 300);
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(QStringLiteral(KELVO_BIN_DIR "/../transitions_probabilistic.png")));

    // OK writes the edit to the model, hides the window and is not counted as cancelled. No
    // message is shown.
    w.cmdOK->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Cancelled());
    EXPECT_DOUBLE_EQ(m.gPathProb(1, 1, 1, 1).toNumber(), 0.5);
    EXPECT_TRUE(statusStrip().Modified());
    EXPECT_TRUE(shown().empty());
}

TEST_F(TransitionWindowsTest, ARefusedValueKeepsTheCellInEdit) {
    frmProbabilistic w(0);
    w.show();
    TransitionGridView* g = w.grid;
    // 2 is out of range. One message is shown and the cell keeps 0.2000, while the editor stays
    // open with the refused text so it can be corrected.
    Type(g, 0, pcProb, "2");
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, "Probability and Proportion must be in the range 0.00 to 1.00");
    EXPECT_EQ(Text(g, 0, pcProb), "0.2000");
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->model()->index(0, pcProb)));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "2");
    // Cancel leaves the model's probability at 0.2.
    w.cmdCancel->click();
    EXPECT_TRUE(w.Cancelled());
    EXPECT_DOUBLE_EQ(m.gPathProb(1, 1, 1, 1).toNumber(), 0.2);
}

TEST_F(TransitionWindowsTest, NewRowsAndTheAgesOption) {
    frmProbabilistic w(0);
    TransitionGridView* g = w.grid;
    // Copy needs a current row. New adds a row, makes it current and puts the cursor in the Type
    // column.
    w.cmdCopyDist->click();  // no current row
    EXPECT_EQ(host_.messages.lastPrompt(), "No current row selected in the Probabilistic grid");
    w.cmdNewDist->click();
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->CurrentDataRow(), 1);
    EXPECT_EQ(g->currentColumn(), pcType);
    // The ages box shows the age columns and stores ShowAges "True" in the Class Properties
    // section, from which the Class Properties window reads it too.
    w.chkDisplayAges->click();
    EXPECT_FALSE(g->isColumnHidden(pcMinAge));
    EXPECT_FALSE(g->isColumnHidden(pcKeepAge));
    EXPECT_EQ(host_.settings.GetSetting(kSettingsApp, kClassPropsSection, "ShowAges", ""), "True");
}

TEST_F(TransitionWindowsTest, DeterministicWindowInTheDeletingMode) {
    // The deleting mode uses the laid-out diagram. Class C is marked as gone, and the window gets
    // C's slot plus one. The title names C, Apply and Sorting are disabled, and the one row's To
    // box is yellow.
    transtest::LoadBoxes();
    m.gClassExists(3) = 0;
    frmDeterministic w(static_cast<int16_t>(m.gClassSlot(3) + 1));
    EXPECT_EQ(w.windowTitle(), "Deterministic Transitions (Deleting Class C)");
    EXPECT_FALSE(w.cmdApply->isEnabled());
    EXPECT_FALSE(w.cmdSorting->isEnabled());
    ASSERT_EQ(w.grid->rowCount(), 1);
    EXPECT_EQ(w.grid->item(0, dcToBox)->background().color(), QColor(255, 255, 0));
    w.show();
    // Typing lower-case "a" resolves to class A, shown in capitals, and the To cover follows with
    // "C1". OK then makes A the successor of class 2.
    Type(w.grid, 0, dcToBox, "a");
    EXPECT_EQ(Text(w.grid, 0, dcToBox), "A");
    EXPECT_EQ(Text(w.grid, 0, dcToCover), "C1");
    w.grab().save(QStringLiteral(KELVO_BIN_DIR "/../transitions_deterministic.png"));
    w.cmdOK->click();
    EXPECT_FALSE(w.Cancelled());
    EXPECT_EQ(m.gDetSuccessor(2), 1);
}

// Cancel at the age question refuses the save: the cells show the ages the
// model keeps, so that the next OK neither asks again nor drops the edit
// without a word.
TEST_F(TransitionWindowsTest, RefusedAgeChangeShowsTheKeptAges) {
    // The same refusal is checked once through Apply and once through OK.
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "Apply" : "OK");
        frmDeterministic w(0);
        w.show();
        TransitionGridView* g = w.grid;
        int row = 0;
        while (row < g->rowCount() && Text(g, row, dcFromBox) != "A") ++row;
        ASSERT_LT(row, g->rowCount());
        Type(g, row, dcEndAge, "30");
        ASSERT_EQ(Text(g, row, dcEndAge), "30");
        // Changing A's end age from 39 to 30 asks the age question. Answering Cancel refuses the
        // save, so the window stays open, and both the model and the cell keep 39.
        host_.messages.answers = {mb::Cancel};
        (apply ? w.cmdApply : w.cmdOK)->click();
        EXPECT_EQ(host_.messages.lastPrompt(), DetermAgeQuestion("A"));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(m.gClassEndAge(1, 1), 39);
        EXPECT_EQ(Text(g, row, dcEndAge), "39");
        // The number of shown messages is noted so that the second OK can be seen to close the
        // window without asking again.
        const size_t asked = shown().size();
        w.cmdOK->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(shown().size(), asked);
        EXPECT_EQ(m.gClassEndAge(1, 1), 39);
    }
}

}  // namespace
