/*
 * Drives four landscape multiplier dialogs through their widgets and checks what OK writes into
 * the fixture's model m. Each test seeds m or run settings, shows the dialog and pumps events so
 * its grids are filled, then edits cells and combo boxes or calls click handlers directly. It
 * saves a screenshot with Shoot and clicks OK. The tests that create their dialog with new flush
 * pending deferred deletions at the end, and the last test also restores the global project and
 * the link callback it replaced.
 */
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/CSession.h"
#include "multipliers/landscape_fixture.h"
#include "multipliers/landscape/ui/frmTSDGroups.h"
#include "multipliers/landscape/ui/frmTransMult.h"
#include "multipliers/landscape/ui/frmTrend.h"
#include "multipliers/landscape/ui/frmLCFVars.h"
#include "attributes/CAttrs.h"
#include "store/CProject.h"
#include "core/model/RunSettings.h"

namespace {

// Saves what the widget currently draws under KELVO_BIN_DIR; QPixmap::save picks the image format
// from the suffix of name, which is .png in every call here.
void Shoot(QWidget& w, const char* name) {
    w.grab().save(QString(KELVO_BIN_DIR) + "/" + name);
}

}  // namespace

// Empty subclass that gives these tests their own suite name on LandscapeTest's setup, which
// provides m, session(), runSettings() and statusStrip().
class LandscapeWindowsTest : public LandscapeTest {};

TEST_F(LandscapeWindowsTest, TSDGroupsWindowPicksAGroupAndOKStoresIt) {
    // Only entry 2 is seeded, so the combo in row 1 opens on Bugs while row 0 has no entry and
    // shows (none).
    m.gTSDGroupDict[Number(2)] = 2;
    frmTSDGroups dlg;
    dlg.show();
    // Lets the work queued by show() run so the grid is filled and visibility checks see a shown
    // window.
    QApplication::processEvents();
    EXPECT_EQ(dlg.windowTitle(), "Time Since Disturbance Groups");
    ASSERT_EQ(dlg.vsFlex->rowCount(), 3);
    EXPECT_TRUE(dlg.vsFlex->isColumnHidden(0));
    EXPECT_FALSE(dlg.vsFlex->isColumnHidden(3));
    EXPECT_FALSE(dlg.cmdBulkSet->isEnabled());
    EXPECT_FALSE(dlg.chkShowTSDConstraints->isVisible());
    auto* fire = qobject_cast<QComboBox*>(dlg.vsFlex->cellWidget(0, 3));
    auto* insects = qobject_cast<QComboBox*>(dlg.vsFlex->cellWidget(1, 3));
    ASSERT_TRUE(fire && insects);
    EXPECT_EQ(insects->currentText(), "Bugs");
    EXPECT_EQ(fire->currentText(), "(none)");
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand to run the dialog's handler.
    fire->setCurrentIndex(1);
    emit fire->activated(1);
    // Bulk change limited to the in-use rows of group Bugs.
    dlg.cboFilter->setCurrentIndex(2);
    dlg.cboFilter_Click();
    // The filter hid row 0, so the bulk set below reaches only row 1.
    EXPECT_TRUE(dlg.vsFlex->isRowHidden(0));
    dlg.cboTSDGroup->setCurrentIndex(1);
    dlg.cboTSDGroup_Click();
    // Bulk set is enabled once a target group is chosen; it was disabled when the dialog opened.
    EXPECT_TRUE(dlg.cmdBulkSet->isEnabled());
    dlg.cmdBulkSet->click();
    EXPECT_EQ(insects->currentText(), "Disturb");
    Shoot(dlg, "landscape_tsd_groups.png");
    dlg.cmdOK->click();
    // Both keys now map to group 1, one from the pick in row 0 and one from the bulk set, and OK
    // also marks the project modified.
    EXPECT_EQ(m.gTSDGroupDict.size(), 2u);
    EXPECT_EQ(m.gTSDGroupDict.at(Number(1)), 1);
    EXPECT_EQ(m.gTSDGroupDict.at(Number(2)), 1);
    EXPECT_TRUE(statusStrip().Modified());
}

TEST_F(LandscapeWindowsTest, TransMultWindowCleansAnEditAndOKWritesIt) {
    frmTransMult dlg;
    dlg.show();
    QApplication::processEvents();
    EXPECT_EQ(dlg.windowTitle(), "Transition Probability Multipliers");
    ASSERT_EQ(dlg.vsfTransMult->rowCount(), 6);
    EXPECT_FALSE(dlg.vsfTransMult->isColumnHidden(0));  // two regions
    EXPECT_TRUE(dlg.vsfTransMult->isColumnHidden(1));
    // Row 0: North, Fire. Type "2." through the grid's own editor.
    dlg.vsfTransMult->setCurrentCell(0, 5);
    // editItem opens the grid's line editor inside its viewport, where findChild locates it.
    dlg.vsfTransMult->editItem(dlg.vsfTransMult->item(0, 5));
    auto* editor = dlg.vsfTransMult->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("2.");
    // Return commits through the grid, so the dialog's cleanup turns the typed 2. into 2.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
    EXPECT_EQ(dlg.vsfTransMult->item(0, 5)->text(), "2");
    EXPECT_EQ(dlg.txtBulkSet->text(), "1");  // current cell moved there before the edit
    Shoot(dlg, "landscape_trans_mult.png");
    dlg.cmdOK->click();
    // OK writes the edited cell to gProbMult at (1, 1); entry (2, 1) keeps 1.
    EXPECT_EQ(m.gProbMult(1, 1), 2.0f);
    EXPECT_EQ(m.gProbMult(2, 1), 1.0f);
}

TEST_F(LandscapeWindowsTest, TrendWindowAppliesACurveAndOKStoresIt) {
    // Gives transition group 1 its members before the dialog reads them, which yields the two rows
    // asserted below.
    m.gTransGroupMembers.Redim(session().MaxDistGrps, 2);
    m.gTransGroupMembers(1, 0) = 1;
    m.gTransGroupMembers(1, 1) = 1;
    runSettings().gDoTrend = true;
    auto* dlg = new frmTrend;
    dlg->show();
    QApplication::processEvents();
    EXPECT_EQ(dlg->windowTitle(), "Trends");
    ASSERT_EQ(dlg->gridDist->rowCount(), 2);
    dlg->gridDist_Click(1);  // Fire: no values yet, a fresh step grid
    EXPECT_TRUE(dlg->gridMult->isVisible());
    EXPECT_EQ(dlg->gridMult->rowCount(), 101);
    EXPECT_FALSE(dlg->gridMult->isRowHidden(10));
    EXPECT_TRUE(dlg->gridMult->isRowHidden(5));
    dlg->MenuMultPreTypes_Click(2);  // Fast increase
    EXPECT_TRUE(dlg->graphMult->isVisible());
    EXPECT_EQ(dlg->gridMult->item(100, 1)->text(), "4");
    Shoot(*dlg, "landscape_trend.png");
    dlg->cmdOK->click();
    // OK stores the curve's last row, step 100 with text 4, at (1, 2) of the trend arrays.
    EXPECT_EQ(m.gTrendSteps(1, 2), 100);
    EXPECT_EQ(m.gTrendValues(1, 2), Variant("4"));
    // Runs pending deferred deletions before the test ends.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(LandscapeWindowsTest, LCFVariablesWindowAddsALinkedRowAndOKCommitsIt) {
    gProject() = std::make_shared<CProject>();
    auto attr = std::make_shared<CAttr>();
    attr->ID(-1);
    attr->Name("Cover");
    gProject()->AttrNumerics()->Add(attr);
    // Upper bound 0 leaves no definitions, so Add creates the first grid row.
    m.gLCFDefs.Redim(0, 8);
    // Replaces the link dialog with a callback that widens links to two columns, links the given
    // row to 1 and records the row in typeLCF(1), so the double click below opens no window.
    landscape::lcfLinkDialog() = [](int row, const std::string&, landscape::LCFWorking& w) {
        w.links.RedimPreserve(w.links.UBound(1), 1);
        w.links(row, 0) = 1;
        w.links(row, 1) = 1;
        w.typeLCF(1) = static_cast<int16_t>(row);
    };
    auto* dlg = new frmLCFVars;
    dlg->show();
    QApplication::processEvents();
    EXPECT_EQ(dlg->windowTitle(), "Define Landscape Condition Variables");
    dlg->cmdAdd->click();
    ASSERT_EQ(dlg->gridDef->rowCount(), 1);
    EXPECT_EQ(dlg->gridDef->item(0, 3)->text(), "1");
    dlg->gridDef->item(0, 1)->setText("Open");
    dlg->gridDef->item(0, 4)->setText("20");
    qobject_cast<QComboBox*>(dlg->gridDef->cellWidget(0, 2))->setCurrentIndex(1);
    // The double click on column 8 runs the callback, after which the cell shows the link 1.
    emit dlg->gridDef->cellDoubleClicked(0, 8);
    EXPECT_EQ(dlg->gridDef->item(0, 8)->text(), "1");
    Shoot(*dlg, "landscape_lcf_vars.png");
    dlg->cmdOK->click();
    EXPECT_EQ(m.gLCFDefs(1, 1), Variant("Open"));
    EXPECT_EQ(m.gLCFDefs(1, 2), Variant(0));
    EXPECT_EQ(m.gLCFLinkTable(1, 1), 1);
    EXPECT_EQ(m.gTypeLCF(1), 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Restores the callback and the global project so later tests start without them.
    landscape::lcfLinkDialog() = nullptr;
    gProject().reset();
}
