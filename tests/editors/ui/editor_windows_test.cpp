/*
 * Drives the Definitions, Regions and Region Sequencing windows on the offscreen platform as a
 * user would, and checks what they write back to the model, the session and the status strip. Each
 * test starts from the EditorsTest fixture's model and scripted host. The host answers message
 * boxes and input prompts from queued lists and records each prompt it shows. Cell edits go
 * through the grid's own QLineEdit and an Enter key so that the windows' commit and validation
 * code runs. Event processing after each key flushes the commit before the next check.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "editors/definitions/ui/frmDefinitions.h"
#include "editors/editors_fixture.h"
#include "editors/regions/ui/Regions.h"
#include "editors/regions/ui/frmRegionSeq.h"

namespace {

// Types text into a cell through the grid's own editor and presses Enter.
void TypeIntoCell(QTableWidget* grid, int row, int col, const QString& text) {
    grid->setCurrentCell(row, col);
    grid->editItem(grid->item(row, col));
    // The editor is looked up as a child of the viewport, so a null here means the cell would not
    // open an editor.
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "no editor on row " << row << " column " << col;
    // The text is set in one step; only the Enter key needs to arrive as an event for the delegate
    // to commit.
    editor->setText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
    // The closed editor is removed through a deferred delete, so flushing it keeps the next
    // findChild from returning the stale editor of this cell.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class EditorWindowsTest : public EditorsTest {};

// After New the keys go to the new row: typing fills its first cell and the
// arrows move within the grid, not between the tabs.
TEST_F(EditorWindowsTest, DefinitionsNewRowTakesTheTyping) {
    // The window opens on the tab stored in the session, so tab 0 makes vsFlex[0] the visible
    // grid.
    session().DefinitionsFormTab = 0;
    frmDefinitions dlg;
    dlg.show();
    // Offscreen, no window is active unless one is set, and QApplication::focusWidget would stay
    // null for the key clicks below.
    QApplication::setActiveWindow(&dlg);
    QApplication::processEvents();
    QTableWidget* grid = dlg.vsFlex[0];
    // A real mouse click, unlike click(), goes through press and release, so the button's focus
    // handling runs as it does for a user.
    QTest::mouseClick(dlg.cmdNew[0], Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 4);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Right from the Code cell of new row 3, the fourth row, lands on Abbrev. This shows that the
    // arrow stays in the grid and does not move DefTabs.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(dlg.DefTabs->currentIndex(), 0);
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_EQ(grid->currentColumn(), int(ColAbbrev));
    // Back to the Code cell, so the digits typed next replace the proposed code.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    // Key by key to whatever has the focus, as the keyboard does: the first
    // key opens the cell's editor, which takes the rest.
    for (const char key : {'4', '0'}) QTest::keyClick(QApplication::focusWidget(), key);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    // The proposed code "31" (see the next test) is replaced by the typed "40".
    EXPECT_EQ(grid->item(3, ColCode)->text(), "40");
}

TEST_F(EditorWindowsTest, DefinitionsWindowAddsACoverType) {
    session().DefinitionsFormTab = 0;
    frmDefinitions dlg;
    dlg.show();
    QApplication::processEvents();
    EXPECT_EQ(dlg.windowTitle(), "Definitions");
    ASSERT_EQ(dlg.vsFlex[0]->rowCount(), 3);
    EXPECT_EQ(dlg.vsFlex[0]->item(1, ColName)->text(), "Grassland");
    EXPECT_EQ(dlg.txtDescr[0]->toPlainText(), "Douglas fir forest");
    EXPECT_EQ(dlg.vsFlex[2]->item(1, ColGroups)->text(), "Biotic, Wildfire");

    // New adds a fourth row and proposes "31" as its code before anything is typed.
    dlg.cmdNew[0]->click();
    ASSERT_EQ(dlg.vsFlex[0]->rowCount(), 4);
    EXPECT_EQ(dlg.vsFlex[0]->item(3, ColCode)->text(), "31");
    TypeIntoCell(dlg.vsFlex[0], 3, ColCode, "40");
    TypeIntoCell(dlg.vsFlex[0], 3, ColAbbrev, "PP");
    TypeIntoCell(dlg.vsFlex[0], 3, ColName, "Ponderosa_pine");
    dlg.txtDescr[0]->setPlainText("Dry pine forest");
    // setPlainText sends no key events, so a key release is sent as typing would. The description
    // checked after OK comes from this box.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_T, Qt::NoModifier, "t");
    QApplication::sendEvent(dlg.txtDescr[0], &release);
    // A code from the model cannot be typed over.
    dlg.vsFlex[0]->editItem(dlg.vsFlex[0]->item(0, ColCode));
    EXPECT_EQ(dlg.vsFlex[0]->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(dlg.vsFlex[0]->item(3, ColName)->text(), "Ponderosa_pine");
    QApplication::processEvents();
    dlg.grab().save(QStringLiteral(KELVO_BIN_DIR "/../editors_definitions.png"));

    // OK closes the dialog and stores the new cover type. Code "40" now resolves to number 1003,
    // its description sits at index 4, and the count slot of gCoverTypeIndex reads 4. Class 2's
    // cover stays 1001, so existing numbers are not shifted.
    dlg.cmdOK->click();
    QApplication::processEvents();
    EXPECT_FALSE(dlg.isVisible());
    std::string code = "40";
    const int16_t n = GetCoverTypeNumber(code);
    ASSERT_EQ(n, 1003);
    EXPECT_EQ(GetCoverTypeName(n), "Ponderosa_pine");
    EXPECT_EQ(GetCoverTypeAbbrev(n), "PP");
    EXPECT_EQ(m.gCoverTypeDescs(4), "Dry pine forest");
    EXPECT_EQ(m.gCoverTypeIndex(CoverTypeCountSlot), 4);
    EXPECT_TRUE(statusStrip().Modified());
    EXPECT_EQ(m.gClassCover(P, 2), 1001);
}

// Typing "SI" into stage row 1, whose abbreviation is "PS", is refused with the uniqueness
// message, and the cell goes back to "PS".
TEST_F(EditorWindowsTest, DefinitionsWindowRefusesATakenName) {
    frmDefinitions dlg;
    dlg.show();
    dlg.DefTabs->setCurrentIndex(TabStages);
    TypeIntoCell(dlg.vsFlex[TabStages], 1, ColAbbrev, "SI");
    EXPECT_EQ(host_.messages.lastPrompt(),
              "This Abbreviation value is already in use. Abbreviation values must be unique.");
    EXPECT_EQ(dlg.vsFlex[TabStages]->item(1, ColAbbrev)->text(), "PS");
    // Cancel stores nothing in the model, but it still records the open tab in the session for the
    // next opening.
    dlg.cmdCancel->click();
    QApplication::processEvents();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(session().DefinitionsFormTab, TabStages);
    EXPECT_EQ(m.gStageAbbrevs(2), "PS");
}

// Column 0 is hidden. New takes the region name from the scripted input prompt and raises
// gNumRegions at once, from 2 to 3. Cancel brings the count back down.
TEST_F(EditorWindowsTest, RegionsWindowAddsAndCancelsARegion) {
    Regions w;
    w.show();
    ASSERT_EQ(w.vsFlex->rowCount(), 2);
    EXPECT_TRUE(w.vsFlex->isColumnHidden(0));
    host_.messages.inputs = {std::string("East")};
    w.cmdNew->click();
    ASSERT_EQ(w.vsFlex->rowCount(), 3);
    EXPECT_EQ(w.vsFlex->item(2, 1)->text(), "East");
    EXPECT_EQ(m.gNumRegions, 3);
    w.cmdCancel->click();
    EXPECT_EQ(m.gNumRegions, 2);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(EditorWindowsTest, RegionSequencingStoresItsRows) {
    bool saved = false;
    // ShowRegionSequencing runs a modal loop and only returns when the dialog closes. The checks
    // are therefore queued with a zero-delay timer, which fires inside that loop. The timer finds
    // the dialog as the active modal widget and ends the loop through OK.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<frmRegionSeq*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->vsFlex->rowCount(), 1);
        // TimestepKey refuses a letter and accepts a digit.
        EXPECT_FALSE(dlg->TimestepKey('x'));
        EXPECT_TRUE(dlg->TimestepKey('5'));
        dlg->cmdNew->click();
        // New row 1 gets timestep 60 in column 0, and region index 2 kept under UserRole in column
        // 1.
        dlg->vsFlex->item(1, 0)->setText("60");
        dlg->vsFlex->item(1, 1)->setData(Qt::UserRole, 2);
        dlg->cmdOK->click();
    });
    saved = ShowRegionSequencing(nullptr);
    EXPECT_TRUE(saved);
    // After OK the sequence holds two entries in its second dimension, and the region label on the
    // status strip reads "Various".
    EXPECT_EQ(m.gRegionSequence.UBound(2), 2);
    EXPECT_EQ(m.gRegionSequence(2, 1), 60);
    EXPECT_EQ(m.gRegionSequence(1, 2), 2);
    EXPECT_EQ(m.gRegionSequence(2, 2), 40);
    EXPECT_EQ(statusStrip().REGLabel(), "Region: Various");
}
