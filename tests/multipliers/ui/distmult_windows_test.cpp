/*
 * Checks the landscape multipliers window, the landscape feedback values window and the dialog
 * that assigns disturbance types to a feedback group, each built on the DistMult fixture's model.
 * The tests edit cells and trigger actions by object name. They then check grid text, model arrays
 * and status-bar panel 7, and save screenshots to a screenshots folder beside the binaries.
 */
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QListWidget>

#include "multipliers/distmult_fixture.h"
#include "multipliers/landscape/ui/frmLCFDist.h"
#include "multipliers/landscape/ui/frmLandMult.h"

namespace {
QString ShotFolder() {
    // The folder is created if it is missing, so the image saves below can succeed on a fresh
    // build.
    const QString d = QStringLiteral(KELVO_BIN_DIR "/../screenshots");
    QDir().mkpath(d);
    return d;
}
}  // namespace

class DistMultWindowTest : public DistMultTest {};

TEST_F(DistMultWindowTest, LandscapeMultipliersWindowShowsEditsAndDraws) {
    // This 0.5 is replaced at cell (3,3) by the predefined value 0.25, which OK then stores back
    // here.
    m.gLandscapeMults(2, 1) = Variant("0.5");
    QPointer<frmLandMult> w = ShowLandChgWindow(nullptr);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Landscape Multipliers"));
    QTableWidget* g = w->gridDist();
    ASSERT_EQ(g->rowCount(), 5);
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), QStringLiteral("Dist.Group    "));
    // Row 1 stays hidden until Show all is triggered.
    EXPECT_TRUE(g->isRowHidden(1));
    EXPECT_FALSE(g->isRowHidden(2));
    EXPECT_FALSE(runStatusBar().Panel(7).Enabled);
    EXPECT_EQ(ShowLandChgWindow(nullptr), w.data());  // one at a time

    w->action(QStringLiteral("MenuMultShow"))->trigger();
    EXPECT_EQ(w->action(QStringLiteral("MenuMultShow"))->text(), QStringLiteral("Hide all"));
    EXPECT_FALSE(g->isRowHidden(1));
    EXPECT_TRUE(w->EnterCell(3, 5, QStringLiteral(" 3 ")));  // the "All" group's 40 column
    EXPECT_EQ(g->item(3, 5)->text(), QStringLiteral("3"));
    // The entry in row 3, column 5 is copied into the same column of row 1.
    EXPECT_EQ(g->item(1, 5)->text(), QStringLiteral("3"));
    EXPECT_FALSE(g->item(1, 1)->flags() & Qt::ItemIsEditable);

    g->setCurrentCell(3, 3);
    // The predefined type fills the current cell, which is why (3,3) is made current first.
    w->action(QStringLiteral("MenuMultPredefType(1)"))->trigger();
    EXPECT_EQ(g->item(3, 3)->text(), QStringLiteral("0.25"));
    EXPECT_TRUE(w->graphMult()->isVisible());
    w->resize(800, 640);
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(ShotFolder() + QStringLiteral("/landscape_multipliers.png")));

    w->action(QStringLiteral("MenuMultOff"))->trigger();
    // Triggering MenuMultOff enables status panel 7, which was disabled when the window opened.
    EXPECT_TRUE(runStatusBar().Panel(7).Enabled);
    w->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(runSettings().gDoLandscape);
    EXPECT_EQ(m.gLandscapeMults(2, 1), Variant("0.25"));
    // The window is either gone or hidden; deleting through data() does nothing when the QPointer
    // is already null.
    EXPECT_FALSE(w && w->isVisible());
    delete w.data();
}

TEST_F(DistMultWindowTest, FeedbackWindowClosesWithoutGroups) {
    QPointer<frmLandMult> w = ShowLCFValsWindow(nullptr);
    QApplication::processEvents();
    // Two event passes let the window show its message and close.
    QApplication::processEvents();
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_EQ(shown().at(0).prompt,
              "No landscape feedback groups have been defined. You must define some groups before you can "
              "define the multipliers.");
    delete w.data();
}

TEST_F(DistMultWindowTest, FeedbackWindowShowsItsGroups) {
    // One feedback group, with its name in column 1 and 30 in column 4; the 30 appears in row 0,
    // column 3 of the grid.
    m.gLCFDefs.Redim(1, 8);
    m.gLCFLinkTable.Redim(1, 1);
    m.gLCFDefs(1, 1) = Variant("Old forest");
    m.gLCFDefs(1, 4) = Variant(30);
    m.gLCFDefs(1, 8) = Variant(1);
    m.gLCFLinkTable(1, 1) = 1;
    QPointer<frmLandMult> w = ShowLCFValsWindow(nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->gridDist()->rowCount(), 2);
    EXPECT_EQ(w->gridDist()->item(0, 3)->text(), QStringLiteral("30"));
    // The feedback window has no MenuMultNotInterp action.
    EXPECT_EQ(w->action(QStringLiteral("MenuMultNotInterp")), nullptr);
    EXPECT_TRUE(w->grab().save(ShotFolder() + QStringLiteral("/feedback_multipliers.png")));
    delete w.data();
}

TEST_F(DistMultWindowTest, DisturbanceAssignmentDialog) {
    m.gTypeLCF.Redim(3);
    m.gLCFLinks.Redim(1, 0);
    frmLCFDist dlg(1, "Old forest", {"Old forest"});
    QTreeWidget* g = dlg.gridDist();
    ASSERT_EQ(g->topLevelItemCount(), 2);
    EXPECT_EQ(g->topLevelItem(1)->childCount(), 2);
    // Double-clicking the second top-level item, which has two children, leaves the list holding
    // two entries.
    emit g->itemDoubleClicked(g->topLevelItem(1), 0);
    EXPECT_EQ(dlg.lstDist()->count(), 2);
    dlg.show();
    QApplication::processEvents();
    EXPECT_TRUE(dlg.grab().save(ShotFolder() + QStringLiteral("/lcf_disturbances.png")));
    dlg.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    // OK records two links for group 1 and marks type 2 as belonging to group 1.
    EXPECT_EQ(m.gLCFLinks(1, 0), 2);
    EXPECT_EQ(m.gTypeLCF(2), 1);
}
