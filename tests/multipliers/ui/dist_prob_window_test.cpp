// The disturbance probability multipliers window worked through its grid,
// buttons and menus: edits typed into cells, OK, Apply and Reset against
// the model, the group interval limits and the .mlt file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/CSession.h"
#include "core/model/RunSettings.h"
#include "core/ui/MainForm.h"
#include "multipliers/landscape/ui/DistProb.h"
#include "multipliers/landscape/ui/LandscapeCommands.h"
#include "multipliers/landscape_fixture.h"
#include "platform/ui/modal_helper.h"
#include "run/ui/frmTimeIntervals.h"
#include "core/StatusPanels.h"
#include "support/mouse_input.h"
#include "support/test_support.h"

namespace {

// Grid of the fixture (two regions): columns 2 "All Regs", 3 North, 4 South,
// 5 "Min Area ", 6 "Max Area "; rows 2 Disturb, 3 Fire, 4 Insects, 5 Bugs,
// 6 Insects.
constexpr int AllRegs = 2, North = 3, South = 4, MinArea = 5, MaxArea = 6;
constexpr int Disturb = 2, FireRow = 3, InsectsRow = 4, Bugs = 5, InsectsUnderBugs = 6;

class DistProbWindowTest : public LandscapeTest {
protected:
    DistProbWindowTest() {
        m.gTransGroupMembers.Redim(session().MaxDistGrps, 2);
        m.gTransGroupMembers(1, 0) = 2;
        m.gTransGroupMembers(1, 1) = 1;
        m.gTransGroupMembers(1, 2) = 2;
        m.gTransGroupMembers(2, 0) = 1;
        m.gTransGroupMembers(2, 1) = 2;
        m.gCurPVT = 1;
        // Class 1: Insects 0.5, Fire 0.2; class 2: Fire 0.4; both regions.
        for (int r = 1; r <= 2; ++r) {
            m.gPathProb(1, r, 1, 1) = Variant(0.5);
            m.gPathProb(1, r, 1, 2) = Variant(0.2);
            m.gPathProb(1, r, 2, 1) = Variant(0.4);
        }
        runStatusBar().InitStatusPanels();
        form = std::make_unique<MainForm>(nullptr);
        ConnectLandscapeEditorCommands(*form);
    }
    ~DistProbWindowTest() override {
        if (DistProb* w = DistProbWindow()) delete w;
        form.reset();
    }

    DistProb* Open() {
        MenuChProb_Click(*form);
        DistProb* w = DistProbWindow();
        if (w) {
            w->resize(900, 400);
            QApplication::processEvents();
        }
        return w;
    }
    static QString Cell(DistProb* w, int row, int col) {
        const QTableWidgetItem* item = w->gridDist->item(row, col);
        return item ? item->text() : QString();
    }
    // Types text into a cell as the user does: the cell made current, the
    // keys sent to the grid (which opens its editor), Enter to commit.
    static void Type(DistProb* w, int row, int col, const QString& text) {
        QTableWidget* g = w->gridDist;
        g->setFocus();
        g->setCurrentCell(row, col);
        auto target = [g]() -> QWidget* {
            // Closed editors linger hidden until deleted.
            for (QLineEdit* editor : g->viewport()->findChildren<QLineEdit*>())
                if (editor->isVisible()) return editor;
            return g;
        };
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target(), &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target(), &enter);
        QApplication::processEvents();
    }
    static void DeleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<MainForm> form;
};

TEST_F(DistProbWindowTest, EditsSpreadOverTheTypesRowsAndOKStoresThem) {
    QAction* entry = form->Menu(QStringLiteral("MenuChProb"));
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isVisible());  // the Variation menu keeps it hidden
    DistProb* w = Open();
    ASSERT_NE(w, nullptr);
    w->show();
    EXPECT_EQ(w->windowTitle(), "Disturbance Probability Multipliers");
    EXPECT_EQ(w->MenuViewRegions->text(), "Hide Regions");
    EXPECT_FALSE(w->MenuRemInt->isEnabled());
    ASSERT_EQ(w->gridDist->rowCount(), 7);
    EXPECT_EQ(Cell(w, 0, 0), "Dist.Group    ");
    EXPECT_EQ(Cell(w, 1, North), "North");
    EXPECT_EQ(Cell(w, Disturb, 0), "Disturb");
    EXPECT_TRUE(w->gridDist->item(Disturb, 0)->font().bold());
    EXPECT_EQ(Cell(w, InsectsUnderBugs, 1), "Insects");
    EXPECT_EQ(Cell(w, FireRow, MinArea), "-1");
    EXPECT_FALSE(w->chkUseMults->isChecked());

    // "All Regs" of one Insects row reaches every region of both its rows.
    Type(w, InsectsUnderBugs, AllRegs, "2");
    for (int row : {InsectsRow, InsectsUnderBugs})
        for (int col : {North, South}) EXPECT_EQ(Cell(w, row, col), "2") << row << "," << col;
    EXPECT_EQ(Cell(w, InsectsRow, AllRegs), "2");
    EXPECT_TRUE(w->chkUseMults->isChecked());
    // A group row spreads to its types; text is read as its leading number.
    Type(w, Disturb, South, " .50 ");
    for (int row : {FireRow, InsectsRow, InsectsUnderBugs}) EXPECT_EQ(Cell(w, row, South), "0.5");
    Type(w, FireRow, MinArea, "abc");
    EXPECT_EQ(Cell(w, FireRow, MinArea), "0");
    // Names and the group's "All Regs" take no typing.
    Type(w, FireRow, 1, "x");
    EXPECT_EQ(Cell(w, FireRow, 1), "Fire");
    Type(w, Disturb, AllRegs, "7");
    EXPECT_EQ(Cell(w, Disturb, AllRegs), "");
    // Delete clears a cell; OK stores the empty cell as 0.
    w->gridDist->setCurrentCell(FireRow, MaxArea);
    QKeyEvent del(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w->gridDist, &del);
    EXPECT_EQ(Cell(w, FireRow, MaxArea), "");

    MouseClick(w->OKBut);
    EXPECT_EQ(m.gProbMult(1, 2), 2.0f);
    EXPECT_EQ(m.gProbMult(2, 2), 0.5f);
    EXPECT_EQ(m.gProbMult(1, 1), 1.0f);
    EXPECT_EQ(m.gProbMult(2, 1), 0.5f);
    EXPECT_EQ(m.gProbMult(3, 1), 0.0f);
    EXPECT_EQ(m.gProbMult(4, 1), 0.0f);
    EXPECT_EQ(m.gProbMult(4, 2), -1.0f);
    EXPECT_EQ(m.gProbMult(1, 3), 1.0f);  // Wind has no row: it keeps its multiplier
    EXPECT_TRUE(runSettings().gUseMult);
    EXPECT_TRUE(runStatusBar().Panel(RunStatusBar::TransMult).Enabled);
    EXPECT_FALSE(statusStrip().Modified());
    DeleteLater();
    EXPECT_EQ(DistProbWindow(), nullptr);

    // Reopened: the stored values, "All Regs" empty again.
    w = Open();
    EXPECT_EQ(Cell(w, InsectsRow, North), "2");
    EXPECT_EQ(Cell(w, InsectsRow, AllRegs), "");
    EXPECT_TRUE(w->chkUseMults->isChecked());
}

TEST_F(DistProbWindowTest, OKWithMultipliersOffAsksFirst) {
    DistProb* w = Open();
    w->show();
    ScriptedHost& h = host_;
    h.messages.answers = {mb::No};
    MouseClick(w->OKBut);
    EXPECT_EQ(h.messages.lastPrompt(), "The disturbance multipliers are turned off. \n\nDo you want to continue?");
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(runSettings().gUseMult);
    h.messages.answers = {mb::Yes};
    MouseClick(w->OKBut);
    DeleteLater();
    EXPECT_EQ(DistProbWindow(), nullptr);
    EXPECT_FALSE(runStatusBar().Panel(RunStatusBar::TransMult).Enabled);
}

TEST_F(DistProbWindowTest, ApplyFoldsTheMultipliersIntoTheProbabilities) {
    DistProb* w = Open();
    w->show();
    Type(w, InsectsRow, AllRegs, "3");
    Type(w, FireRow, North, "0");
    host_.messages.answers = {mb::No};
    MouseClick(w->ApplyBut);
    EXPECT_EQ(m.gPathProb(1, 1, 1, 1).toNumber(), 0.5);
    EXPECT_TRUE(w->isVisible());

    host_.messages.answers = {mb::Yes};
    MouseClick(w->ApplyBut);
    EXPECT_EQ(host_.messages.shown.back().title, "WARNING!");
    // Insects x3 caps at 1; Fire x0 in the north only.
    EXPECT_EQ(m.gPathProb(1, 1, 1, 1).toNumber(), 1.0);
    EXPECT_EQ(m.gPathProb(1, 2, 1, 1).toNumber(), 1.0);
    EXPECT_EQ(m.gPathProb(1, 1, 1, 2).toNumber(), 0.0);
    EXPECT_EQ(m.gPathProb(1, 1, 2, 1).toNumber(), 0.0);
    EXPECT_NEAR(m.gPathProb(1, 2, 1, 2).toNumber(), 0.2, 1e-6);
    EXPECT_NEAR(m.gPathProb(1, 2, 2, 1).toNumber(), 0.4, 1e-6);
    EXPECT_FALSE(runSettings().gUseMult);
    EXPECT_TRUE(statusStrip().Modified());
    EXPECT_EQ(m.gGroupAreaLimits(1, 10), -1.0f);
    EXPECT_EQ(m.gProbMult(1, 3), 1.0f);  // Wind has no row: its pathways are left alone
    DeleteLater();
    EXPECT_EQ(DistProbWindow(), nullptr);

    w = Open();
    EXPECT_EQ(Cell(w, InsectsRow, North), "3");
    EXPECT_FALSE(w->chkUseMults->isChecked());
}

TEST_F(DistProbWindowTest, ResetIntervalsAndTheOverlapRule) {
    m.gNumIntervals = 1;
    m.gIntervalStarts.Redim(1);
    m.gIntervalStarts(1) = 50;
    m.gGroupAreaLimits(1, 1) = 100;
    m.gGroupAreaLimits(1, 2) = 500;
    DistProb* w = Open();
    w->show();
    ASSERT_EQ(w->gridDist->columnCount(), 9);
    EXPECT_EQ(Cell(w, 0, 7), "Year 0 - 50");
    EXPECT_EQ(Cell(w, 1, 8), "Max Area");
    EXPECT_EQ(Cell(w, Disturb, 7), "100");
    EXPECT_EQ(Cell(w, Bugs, 7), "-1");
    EXPECT_TRUE(w->MenuRemInt->isEnabled());

    // Insects already takes its limits from Disturb.
    Type(w, Bugs, 7, "20");
    EXPECT_EQ(Cell(w, Bugs, 7), "-1");
    EXPECT_EQ(host_.messages.lastPrompt(),
              "Area limits have already been set for another group that contain the same disturbance type as this "
              "group.");
    EXPECT_EQ(host_.messages.shown.back().title, "Dist type found in Disturb");
    Type(w, Disturb, 8, "600");
    EXPECT_EQ(Cell(w, Disturb, 8), "600");
    Type(w, FireRow, 8, "1");  // type rows have no interval limits
    EXPECT_EQ(Cell(w, FireRow, 8), "");

    Type(w, FireRow, North, "4");
    host_.messages.answers = {mb::Yes};
    MouseClick(w->cmdReset);
    EXPECT_EQ(host_.messages.shown.back().title, "Reset Multipliers?");
    EXPECT_EQ(Cell(w, FireRow, North), "1");
    EXPECT_EQ(Cell(w, InsectsRow, MaxArea), "-1");
    EXPECT_EQ(Cell(w, Disturb, 8), "600");

    // Hiding and showing the limits keeps the edit; the View items toggle.
    w->MenuViewIntervals->trigger();
    EXPECT_EQ(w->gridDist->columnCount(), 7);
    EXPECT_EQ(w->MenuViewIntervals->text(), "Show Time Intervals");
    w->MenuViewIntervals->trigger();
    EXPECT_EQ(Cell(w, Disturb, 8), "600");
    w->MenuViewRegions->trigger();
    EXPECT_TRUE(w->gridDist->isColumnHidden(North));
    EXPECT_FALSE(w->gridDist->isColumnHidden(AllRegs));
    Type(w, FireRow, AllRegs, "5");  // still reaches the hidden regions
    EXPECT_EQ(Cell(w, FireRow, South), "5");
    w->MenuViewDists->trigger();
    EXPECT_TRUE(w->gridDist->isRowHidden(FireRow));
    EXPECT_FALSE(w->gridDist->isRowHidden(Bugs));
    EXPECT_EQ(w->MenuViewDists->text(), "Show All Disturbances");

    host_.messages.answers = {mb::OK};
    w->MenuRemInt->trigger();
    EXPECT_EQ(m.gNumIntervals, 0);
    EXPECT_EQ(w->gridDist->columnCount(), 7);
    EXPECT_FALSE(w->MenuRemInt->isEnabled());
    // Cancel puts back the intervals and limits of the opening.
    MouseClick(w->CancelBut);
    EXPECT_EQ(m.gNumIntervals, 1);
    EXPECT_EQ(m.gIntervalStarts(1), 50);
    EXPECT_EQ(m.gGroupAreaLimits(1, 2), 500.0f);
}

TEST_F(DistProbWindowTest, SetIntervalsShowsFreshLimits) {
    DistProb* w = Open();
    w->show();
    EXPECT_EQ(w->gridDist->columnCount(), 7);
    bool edited = false;
    WhenModal([&](QWidget* d) {
        auto* ints = qobject_cast<frmTimeInts*>(d);
        ASSERT_NE(ints, nullptr);
        edited = true;
        for (const char* key : {"3", "0"}) {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
            QApplication::sendEvent(ints->YearInt[1], &e);
        }
        host_.messages.answers = {mb::Yes, mb::Yes};
        MouseClick(ints->OKBut);
    });
    w->MenuSetInt->trigger();
    ASSERT_TRUE(edited);
    ASSERT_EQ(m.gNumIntervals, 2);
    ASSERT_EQ(w->gridDist->columnCount(), 11);
    EXPECT_EQ(Cell(w, 0, 9), "Year 31 - 100");
    for (int col = 7; col <= 10; ++col) EXPECT_EQ(Cell(w, Disturb, col), "-1");
    EXPECT_TRUE(w->MenuRemInt->isEnabled());
    EXPECT_EQ(w->MenuViewIntervals->text(), "Hide Time Intervals");
    // Cancel: there were no intervals at opening.
    MouseClick(w->CancelBut);
    EXPECT_EQ(m.gNumIntervals, 0);
    EXPECT_TRUE(m.gGroupAreaLimits.Empty());
}

TEST_F(DistProbWindowTest, SavesAndLoadsTheMultiplierFile) {
    TempDir dir;
    const std::string path = (dir / "mults.mlt").string();
    m.gProbMult(2, 2) = 0.5f;
    DistProb* w = Open();
    w->show();
    Type(w, FireRow, AllRegs, "1.5");
    host_.files.answers = {path};
    w->MenuFileSave->trigger();
    EXPECT_EQ(host_.files.requests.back().title, "Save Multipliers As");
    EXPECT_EQ(m.gMultFileName, path);
    const std::string zone(10, ' ');  // the code's print zone runs to column 14
    EXPECT_EQ(ReadFileBytes(path), " 1000" + zone + "1.5  1.5 -1 -1 \r\n 2000" + zone + "1  .5 -1 -1 \r\n");

    // A file with one interval adds its two columns and fills them.
    const std::string other = (dir / "other.mlt").string();
    WriteFileBytes(other, "-999\r\n 0  40\r\n 2  10  90\r\n-9999\r\n 1000  3  4 -1 -1\r\n");
    host_.files.answers = {other};
    w->MenuFileLoad->trigger();
    ASSERT_EQ(w->gridDist->columnCount(), 9);
    EXPECT_EQ(Cell(w, 0, 7), "Year 0 - 40");
    EXPECT_EQ(Cell(w, Bugs, 7), "10");
    EXPECT_EQ(Cell(w, Bugs, 8), "90");
    EXPECT_EQ(Cell(w, Disturb, 7), "-1");
    EXPECT_EQ(Cell(w, FireRow, North), "3");
    EXPECT_EQ(Cell(w, FireRow, AllRegs), "1.5");  // not touched by a load
}

}  // namespace
