// The Class Properties window on the offscreen platform: the two grids, an
// edit, Apply, the TO view and the display-option boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "../transitions/transitions_fixture.h"
#include "editors/classprops/ui/SourceFrm.h"
#include "editors/transitions/ui/TransitionGridView.h"

namespace {

// Class A (1) gets a Fire path to C, and class B (2) gets a Beetle path to A. The FROM view of A
// and the TO view of A therefore each hold exactly one probabilistic row.
class ClassPropsWindowTest : public TransitionsTest {
protected:
    ClassPropsWindowTest() {
        transtest::ThreeClasses();
        transtest::AddPath(1, 1, 3, 0.2);
        transtest::AddPath(2, 2, 1, 0.1);
        transtest::LoadBoxes();
        // The slot comes from the layout that LoadBoxes just made, so the window opens on class A.
        m.gSelectedBox = m.gClassSlot(1);
    }
    // Keys are sent with text only and no key code, so the editor inserts each character.
    // selectAll makes the first key replace the old value. Enter commits through the delegate, and
    // processEvents finishes the commit before the caller reads the cell.
    static void Type(TransitionGridView* grid, int row, int col, const QString& text) {
        const QModelIndex index = grid->model()->index(row, col);
        grid->setCurrentIndex(index);
        grid->edit(index);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(index));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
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

TEST_F(ClassPropsWindowTest, FromViewEditApplyAndToView) {
    // The setting is stored before the window is built; right after construction the ages box is
    // checked and the age columns are visible.
    host_.settings.SaveSetting("Kelvo", "Class Properties Display Options", "ShowAges", "True");
    SourceFrm w(nullptr);
    EXPECT_EQ(w.lblClassName->text(), "A");
    EXPECT_FALSE(w.cmdPicture->isEnabled());
    EXPECT_TRUE(w.chkDisplayAges->isChecked());
    EXPECT_FALSE(w.chkDisplayTSD->isChecked());

    TransitionGridView* d = w.gridDeterm;
    TransitionGridView* g = w.gridProb;
    ASSERT_EQ(d->rowCount(), 1);
    EXPECT_TRUE(d->isColumnHidden(dcFromBox));
    EXPECT_EQ(Text(d, 0, dcToBox), "B");
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_TRUE(g->isColumnHidden(pcFromBox));
    EXPECT_FALSE(g->isColumnHidden(pcMinAge));
    EXPECT_TRUE(g->isColumnHidden(pcMinTSD));
    EXPECT_EQ(Text(g, 0, pcType), "Fire");
    EXPECT_EQ(Text(g, 0, pcToBox), "C");
    EXPECT_FALSE(g->item(0, pcToCover)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(g->item(0, pcProb)->flags() & Qt::ItemIsEditable);
    // -1 means no data row is current until the user picks one.
    EXPECT_EQ(g->CurrentDataRow(), -1);
    EXPECT_FALSE(w.editor().Dirty);

    // The typed probability also shows in the ProbPropn column, and the editor stays dirty until
    // it is applied.
    Type(g, 0, pcProb, "0.5");
    EXPECT_EQ(Text(g, 0, pcProbPropn), "0.5");
    EXPECT_TRUE(w.editor().Dirty);

    w.resize(900, 420);
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(QStringLiteral(KELVO_BIN_DIR "/../classprops_from.png")));

    // Apply writes the value to gPathProb for PVT 1, region 1, class 1, path 1, clears Dirty and
    // marks the model modified. The window stays open.
    w.cmdApply->click();
    EXPECT_FALSE(w.editor().Dirty);
    EXPECT_DOUBLE_EQ(m.gPathProb(1, 1, 1, 1).toNumber(), 0.5);
    EXPECT_TRUE(statusStrip().Modified());

    // FormMode 2 lists the paths that lead into A, here B's Beetle path. Its cells are read-only,
    // OK and New are disabled, and Cancel stays enabled.
    w.optToClass->click();
    EXPECT_EQ(w.editor().FormMode, 2);
    EXPECT_FALSE(w.cmdOK->isEnabled());
    EXPECT_FALSE(w.cmdNewDist->isEnabled());
    EXPECT_TRUE(w.cmdCancel->isEnabled());
    ASSERT_EQ(g->rowCount(), 1);  // B -> A
    EXPECT_EQ(Text(g, 0, pcFromBox), "B");
    EXPECT_EQ(Text(g, 0, pcType), "Beetle");
    EXPECT_FALSE(g->item(0, pcProb)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(g->isColumnHidden(pcToBox));
    EXPECT_TRUE(w.grab().save(QStringLiteral(KELVO_BIN_DIR "/../classprops_to.png")));

    // Returning to the FROM view refills the grid from the model, so the applied 0.5 shows in
    // four-decimal form.
    w.optFromClass->click();
    EXPECT_TRUE(w.cmdOK->isEnabled());
    EXPECT_EQ(Text(g, 0, pcProb), "0.5000");
    EXPECT_TRUE(shown().empty());
}

// New adds an unsaved second row. At close, Cancel keeps the window open, while No closes it and
// drops the row, leaving class A with its one path.
TEST_F(ClassPropsWindowTest, CloseWithEditsAsks) {
    SourceFrm w(nullptr);
    w.show();
    w.cmdNewDist->click();
    EXPECT_EQ(w.gridProb->rowCount(), 2);
    EXPECT_TRUE(w.editor().Dirty);
    host_.messages.answers = {mb::Cancel};
    EXPECT_FALSE(w.close());
    EXPECT_EQ(shown().back().prompt, "Do you want to save the changes?");
    host_.messages.answers = {mb::No};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(m.gClassPathCount(1, 1), 1);
}

}  // namespace
