/*
 * Builds a small model of transition types and group area limits, opens frmAreaLimit over it and
 * drives both grids the way a user would: typing, the Delete key, the interval editor and OK. The
 * form reads the model when it is built, so each test resets the session, run settings and model
 * and fills them before constructing it. After OK the tests check what was written back to the
 * model.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QApplication>

#include "core/CSession.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/scripted_host.h"
#include "sim/ui/frmAreaLimit.h"

namespace {

TEST(AreaLimitWindowTest, GridsEditsAndBreakpoints) {
    ScriptedHost host;
    ResetSession();
    ResetRunSettings();
    ResetModel();
    Model& m = model();
    // Two types are named but only Fire is marked in use, so the grid keeps a row for Wind and
    // hides it.
    m.gNumTransTypes = 2;
    m.gTransTypeNames.Redim(2);
    m.gTypeCodeByIndex.Redim(2);
    m.gTransTypeNames(1) = "Fire";
    m.gTransTypeNames(2) = "Wind";
    m.gTypeCodeByIndex(1) = 1000;
    m.gTypeCodeByIndex(2) = 1001;
    m.gTransTypeInUse(1) = 1;
    m.gTransGroupNames(1) = "All";
    // Column c of vsfTypeLim maps to gProbMult row gNumRegions + c: an edit in column 2 lands in
    // row R + 2, and the second test's column 1 in row R + 1.
    m.gProbMult.Redim(m.gNumRegions + 12, 2);
    m.gGroupAreaLimits.Redim(session().MaxDistGrps, 10);
    m.gGroupAreaLimits.Fill(-1.0f);
    // This limit shows in group grid cell (3, 3) as "9"; after Delete clears that cell, OK saves
    // it as -1.
    m.gGroupAreaLimits(1, 2) = 9.0f;
    runSettings().gYears = 20;
    int opened = 0;
    // Stands in for the interval dialog: two intervals starting at 1 and 8, with 20 in slot 2 as
    // the end. The second header then reads "9 - 20", one past the stored 8.
    areaLimitWindows().TimeIntervalsDist = [&opened](QWidget*) {
        ++opened;
        Model& mm = model();
        mm.gNumIntervals = 2;
        mm.gIntervalStarts.Redim(2);
        mm.gIntervalStarts(0) = 1;
        mm.gIntervalStarts(1) = 8;
        mm.gIntervalStarts(2) = 20;
        return true;
    };

    frmAreaLimit form;
    EXPECT_EQ(form.windowTitle(), "Area Limits");
    QTableWidget* t = form.vsfTypeLim;
    ASSERT_EQ(t->rowCount(), 2);
    EXPECT_FALSE(t->isRowHidden(0));
    EXPECT_TRUE(t->isRowHidden(1));   // Wind: not used
    EXPECT_TRUE(t->isColumnHidden(3));
    EXPECT_FALSE(t->item(0, 0)->flags() & Qt::ItemIsEditable);

    QTableWidget* g = form.vsfGroupLim;
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(g->columnCount(), 4);
    EXPECT_EQ(g->item(1, 2)->text(), "1 - 20");
    EXPECT_EQ(g->columnSpan(0, 2), 2);
    EXPECT_EQ(g->rowSpan(0, 0), 3);
    EXPECT_EQ(g->item(3, 3)->text(), "9");

    // The form trims the blanks and marks itself modified.
    t->item(0, 2)->setText(" 12.5 ");   // as an edit leaves it
    EXPECT_EQ(t->item(0, 2)->text(), "12.5");
    EXPECT_TRUE(form.Modified());

    g->setCurrentCell(3, 3);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(g, &del);
    EXPECT_EQ(g->item(3, 3)->text(), "");

    ASSERT_TRUE(form.cmdEditIntervals->isEnabled());
    form.cmdEditIntervals->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(g->columnCount(), 6);
    EXPECT_EQ(g->item(1, 4)->text(), "9 - 20");
    EXPECT_EQ(g->item(2, 5)->text(), " Max ");

    form.cmdOK->click();
    EXPECT_EQ(m.gProbMult(m.gNumRegions + 2, 1), 12.5f);
    EXPECT_EQ(m.gGroupAreaLimits(1, 2), -1.0f);
    EXPECT_TRUE(statusStrip().Modified());
    // The hook captures the local opened by reference, so it is cleared before the test returns.
    areaLimitWindows().TimeIntervalsDist = nullptr;
}

// A stored 0.1 shows as 0.1, and a digit typed after it is taken: the long
// form of the single (0.100000001490116) broke the cell's edit mask.
TEST(AreaLimitWindowTest, StoredSingleShowsShortAndTakesTyping) {
    ScriptedHost host;
    ResetSession();
    ResetRunSettings();
    ResetModel();
    Model& m = model();
    m.gNumTransTypes = 1;
    m.gTransTypeNames.Redim(1);
    m.gTypeCodeByIndex.Redim(1);
    m.gTransTypeNames(1) = "Fire";
    m.gTypeCodeByIndex(1) = 1000;
    m.gTransTypeInUse(1) = 1;
    const int R = m.gNumRegions;
    m.gProbMult.Redim(R + 12, 1);
    m.gProbMult(R + 1, 1) = 0.1f;
    m.gProbMult(R + 2, 1) = -1.0f;
    m.gGroupAreaLimits.Redim(session().MaxDistGrps, 10);
    m.gGroupAreaLimits.Fill(-1.0f);

    frmAreaLimit form;
    QTableWidget* t = form.vsfTypeLim;
    // The single 0.1 is shown in its short form, not its long float expansion.
    ASSERT_EQ(t->item(0, 1)->text(), "0.1");
    t->setFocus();
    t->setCurrentCell(0, 1);
    t->editItem(t->item(0, 1));
    auto* editor = qobject_cast<QLineEdit*>(t->indexWidget(t->model()->index(0, 1)));
    ASSERT_NE(editor, nullptr);
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(editor, &end);
    QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(editor, &five);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    // Lets the editor's commit reach the item before its text is read.
    QApplication::processEvents();
    EXPECT_EQ(t->item(0, 1)->text(), "0.15");
    form.cmdOK->click();
    EXPECT_EQ(m.gProbMult(R + 1, 1), 0.15f);
}

}  // namespace
