// The commands of the two transition windows without the windows: Dirty,
// Cancelled, the close and sort questions and the per-user options.
#include <gtest/gtest.h>

#include "editors/transitions/TransitionEditors.h"
#include "transitions_fixture.h"

namespace {

// Every test starts with A, B, C and one pathway from A to C with probability 0.2.
class TransitionEditorsTest : public TransitionsTest {
protected:
    TransitionEditorsTest() {
        transtest::ThreeClasses();
        transtest::AddPath(1, 1, 3, 0.2);
    }
    std::string Setting(const std::string& section, const std::string& key) {
        return host_.settings.GetSetting(kSettingsApp, section, key, "<none>");
    }
};

// OK on a clean editor closes without saving; after NewDist, OK fails on the incomplete row and
// keeps Dirty.
TEST_F(TransitionEditorsTest, OkSavesOnlyWhenDirtyAndStaysOpenOnARefusedSave) {
    ProbTransitionsEditor e(0);
    e.Load();
    EXPECT_FALSE(e.Dirty);
    EXPECT_EQ(e.Caption(), "Probabilistic Transitions");
    EXPECT_TRUE(e.OK());
    EXPECT_FALSE(statusStrip().Modified());  // nothing to save

    e.NewDist();
    EXPECT_TRUE(e.Dirty);
    EXPECT_FALSE(e.OK());
    EXPECT_TRUE(e.Dirty);
    EXPECT_EQ(host_.messages.lastPrompt(), "To Class must be defined for all Probabilistic pathways.");
    // Cancel clears Dirty and sets Cancelled, leaving the model's single pathway.
    e.Cancel();
    EXPECT_TRUE(e.Cancelled());
    EXPECT_FALSE(e.Dirty);
    EXPECT_EQ(m.gClassPathCount(1, 1), 1);
}

TEST_F(TransitionEditorsTest, ApplyRenumbersTheDistIds) {
    transtest::AddPath(1, 2, 2, 0.1);
    transtest::AddPath(2, 1, 1, 0.1);
    ProbTransitionsEditor e(0);
    e.Load();
    // Grid row 1 carries Dist ID 2; after Apply saves and refills, the remaining second transition
    // is numbered 2.
    ASSERT_TRUE(e.DeleteDist(1));  // the row of Dist ID 2
    ASSERT_TRUE(e.Apply());
    EXPECT_FALSE(e.Dirty);
    ASSERT_EQ(e.grid.rows.size(), 2u);
    EXPECT_EQ(e.grid.rows[1].cells[pcDistID], "2");
    EXPECT_EQ(m.gClassPathCount(1, 1), 1);
    // Apply with nothing dirty stores nothing and returns false.
    EXPECT_FALSE(e.Apply());  // nothing to apply
}

TEST_F(TransitionEditorsTest, CopyAndDeleteNeedADataRow) {
    ProbTransitionsEditor e(0);
    e.Load();
    // Each out-of-range row shows an information box and leaves Dirty unset; a valid copy returns
    // its new id, 2, through the out-parameter.
    EXPECT_FALSE(e.CopyDist(-1));
    EXPECT_FALSE(e.DeleteDist(5));
    EXPECT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].prompt, "No current row selected in the Probabilistic grid");
    EXPECT_EQ(shown()[0].style, mb::Information);
    EXPECT_FALSE(e.Dirty);
    int N = 0;
    EXPECT_TRUE(e.CopyDist(0, &N));
    EXPECT_EQ(N, 2);
}

TEST_F(TransitionEditorsTest, CloseQuestion) {
    struct Case {
        int answer;
        bool closes;
        bool saved;
    } cases[] = {{mb::Cancel, false, false}, {mb::No, true, false}, {mb::Yes, true, true}};
    for (const Case& c : cases) {
        ProbTransitionsEditor e(0);
        e.Load();
        ASSERT_TRUE(e.grid.CommitEdit(0, pcProb, "0.4"));
        e.Dirty = true;
        shown().clear();
        host_.messages.answers = {c.answer};
        // Cancel keeps the window open unsaved, No closes discarding, Yes saves then closes.
        EXPECT_EQ(e.QueryUnload(), c.closes);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].prompt, "Do you want to save the changes?");
        EXPECT_EQ(shown()[0].style, mb::YesNoCancel | mb::Exclamation);
        EXPECT_DOUBLE_EQ(m.gPathProb(1, 1, 1, 1).toNumber(), c.saved ? 0.4 : 0.2) << c.answer;
        // Restores the stored probability so the next case starts from 0.2.
        m.gPathProb(1, 1, 1, 1) = Variant(0.2);
    }
    ProbTransitionsEditor clean(0);
    clean.Load();
    shown().clear();
    // A clean editor closes without asking.
    EXPECT_TRUE(clean.QueryUnload());
    EXPECT_TRUE(shown().empty());
}

TEST_F(TransitionEditorsTest, SortQuestionBeforeTheDialog) {
    ProbTransitionsEditor e(0);
    e.Load();
    int dialogs = 0;
    auto cancelled = [&] { ++dialogs; return false; };
    auto confirmed = [&] { ++dialogs; return true; };

    ASSERT_TRUE(e.grid.CommitEdit(0, pcProb, "0.4"));
    e.Dirty = true;
    host_.messages.answers = {mb::Cancel};
    // Cancel stops before the dialog callback runs.
    EXPECT_FALSE(e.SortCommand(confirmed));
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(e.Dirty);
    EXPECT_EQ(shown().back().prompt, "You have unsaved changes. Would you like to save these changes before proceeding ?");
    EXPECT_EQ(shown().back().style, mb::YesNoCancel | mb::Question);

    // No, then a cancelled dialog: the edit stays but is no longer unsaved.
    host_.messages.answers = {mb::No};
    // No clears Dirty and then runs the dialog; a cancelled dialog leaves the grid as edited.
    EXPECT_FALSE(e.SortCommand(cancelled));
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(e.Dirty);
    EXPECT_EQ(e.grid.rows[0].cells[pcProb], "0.4");

    // No, then a confirmed dialog: the grid is filled again from the model.
    e.Dirty = true;
    host_.messages.answers = {mb::No};
    EXPECT_TRUE(e.SortCommand(confirmed));
    EXPECT_EQ(e.grid.rows[0].cells[pcProb], "0.2000");

    // Yes stores first.
    ASSERT_TRUE(e.grid.CommitEdit(0, pcProb, "0.6"));
    e.Dirty = true;
    host_.messages.answers = {mb::Yes};
    // Yes saves the grid before the dialog runs.
    EXPECT_TRUE(e.SortCommand(confirmed));
    EXPECT_DOUBLE_EQ(m.gPathProb(1, 1, 1, 1).toNumber(), 0.6);
}

TEST_F(TransitionEditorsTest, DisplayOptionsAndWidthsInTheSettingsStore) {
    auto& s = host_.settings;
    s.SaveSetting(kSettingsApp, kClassPropsSection, "ShowAges", "true");
    s.SaveSetting(kSettingsApp, kProbSection, "Sort2", "To Box");
    s.SaveSetting(kSettingsApp, kProbSection, "Sort2Dir", "no");
    // ColWidth3 is 0, so only three widths are read, ColWidth4 is ignored and restored stays
    // false.
    for (int i = 0; i <= 2; ++i) s.SaveSetting(kSettingsApp, kProbSection, "ColWidth" + std::to_string(i), "700");
    s.SaveSetting(kSettingsApp, kProbSection, "ColWidth3", "0");
    s.SaveSetting(kSettingsApp, kProbSection, "ColWidth4", "800");
    ProbTransitionsEditor e(0);
    e.Load();
    EXPECT_TRUE(e.ShowAges);
    EXPECT_FALSE(e.ShowTSD);
    EXPECT_EQ(e.sortKeys[0].label, "(none)");
    EXPECT_TRUE(e.sortKeys[0].ascending);
    EXPECT_EQ(e.sortKeys[1].label, "To Box");
    EXPECT_FALSE(e.sortKeys[1].ascending);
    EXPECT_EQ(e.widths.widths, (std::vector<int>{700, 700, 700}));
    EXPECT_FALSE(e.widths.restored);

    // Column 6 resized to 120 comes back as 300.
    std::vector<int> widths(ProbColumnCount, 900);
    widths[6] = 120;
    e.ShowTSD = true;
    // One resize stores every column width, up to ColWidth18, and writes both display options as
    // "True".
    e.ColumnResized(6, widths);
    EXPECT_EQ(widths[6], 300);
    EXPECT_TRUE(e.widths.restored);
    EXPECT_EQ(Setting(kProbSection, "ColWidth6"), "300");
    EXPECT_EQ(Setting(kProbSection, "ColWidth18"), "900");
    EXPECT_EQ(Setting(kClassPropsSection, "ShowTSD"), "True");
    EXPECT_EQ(Setting(kClassPropsSection, "ShowAges"), "True");
    ProbTransitionsEditor again(0);
    again.Load();
    EXPECT_TRUE(again.widths.restored);

    // The deterministic editor stores widths under its own section, up to ColWidth7, and writes no
    // ShowAges.
    DetermTransitionsEditor d(0);
    std::vector<int> dw(DetermColumnCount, 500);
    d.ColumnResized(0, dw);
    EXPECT_EQ(Setting(kDetermSection, "ColWidth7"), "500");
    EXPECT_EQ(Setting(kDetermSection, "ShowAges"), "<none>");
}

TEST_F(TransitionEditorsTest, DeletingModeCancelledUntilASaveSucceeds) {
    transtest::LoadBoxes();
    m.gClassExists(3) = 0;
    const auto slot = static_cast<int16_t>(m.gClassSlot(3) + 1);
    for (bool closeBox : {false, true}) {
        // Reset on each pass because the flag outlives the editor.
        ProbCancelledFlag() = false;
        ProbTransitionsEditor e(slot);
        e.Load();
        // A deleting-mode editor starts dirty and cancelled, with the class letter in its caption.
        EXPECT_TRUE(e.Dirty);
        EXPECT_TRUE(e.Cancelled());
        EXPECT_EQ(e.Caption(), "Probabilistic Transitions (Deleting Class C)");
        if (closeBox) {
            host_.messages.answers = {mb::No};
            // Closing with No leaves the editor cancelled.
            EXPECT_TRUE(e.QueryUnload());
            EXPECT_TRUE(e.Cancelled());
        } else {
            // OK fails while a row still leads into C; after redirecting it to B, OK succeeds and
            // clears Cancelled.
            EXPECT_FALSE(e.OK());  // still leads into C
            ASSERT_TRUE(e.grid.CommitEdit(0, pcToBox, "B"));
            EXPECT_TRUE(e.OK());
            EXPECT_FALSE(e.Cancelled());
        }
    }

    DetermCancelledFlag() = false;
    DetermTransitionsEditor d(slot);
    d.Load();
    EXPECT_EQ(d.Caption(), "Deterministic Transitions (Deleting Class C)");
    ASSERT_EQ(d.grid.rows.size(), 1u);
    EXPECT_TRUE(d.Cancelled());
    // The deterministic row is redirected to A, and the save stores 1 as the successor of class 2,
    // B.
    ASSERT_TRUE(d.grid.CommitEdit(0, dcToBox, "A"));
    EXPECT_TRUE(d.OK());
    EXPECT_FALSE(d.Cancelled());
    EXPECT_EQ(m.gDetSuccessor(2), 1);
}

}  // namespace
