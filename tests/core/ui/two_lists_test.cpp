// The transition group selector worked as a user works it: groups moved
// between the lists with the mouse, OK clicked, and what the choice does
// afterwards (a disabled group never fires in a run; the graph entries).
#include "sim/sim_test_model.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "core/StatusStrip.h"
#include "core/TwoLists.h"
#include "core/ui/MainForm.h"
#include "core/ui/frmTwoLists.h"
#include "platform/scripted_host.h"
#include "platform/ui/modal_helper.h"
#include "core/StatusPanels.h"
#include "core/ui/RunStatusBar.h"
#include "run/ui/frmRunSettings.h"
#include "sim/run_input.h"
#include "sim/run_model.h"
#include "support/mouse_input.h"

namespace {

// Wildfire (type 1), Insects (type 2) and Blowdown (type 3) have members;
// Windthrow has a name only.
class TwoListsTest : public ::testing::Test {
protected:
    // Every test starts from a fresh model with the four groups below and the project marked
    // unmodified, so a test can check which actions mark it modified.
    TwoListsTest() {
        simtest::FreshModel(3);
        model().gDiagramLoaded = 1;   // the project is open
        statusStrip().SetModified(false);
        Model& m = model();
        const int G = session().MaxDistGrps;
        m.gTransGroupNames.Redim(G);
        // Each group that has a type gets 1 in column 0 and its type number in column 1.
        m.gTransGroupMembers.Redim(G, 3);
        const struct {
            int g;
            const char* name;
            int type;
        } groups[] = {{1, "Wildfire", 1}, {2, "Insects", 2}, {3, "Windthrow", 0}, {4, "Blowdown", 3}};
        for (const auto& x : groups) {
            m.gTransGroupNames(x.g) = x.name;
            // Windthrow gets only its name, so the disable list leaves it out while the graph list
            // offers it.
            if (x.type == 0) continue;
            m.gTransGroupMembers(x.g, 0) = 1;
            m.gTransGroupMembers(x.g, 1) = static_cast<I16>(x.type);
            // Tying the type to its group is what makes a disabled group stop that type's
            // transitions in a run.
            simtest::SetTypeGroups(x.type, x.g);
        }
        m.gShownTransGroups.Redim(session().NumTTypes());
        m.gGraphTransGroups.Redim(3);
        // -1 marks an empty graph entry; entries 0 to 3 are read and written further down.
        m.gGraphTransGroups.Fill(-1);
    }
    // The run status bar's dialogs are put back to a default-built RunStatusDialogs after every
    // test.
    ~TwoListsTest() override { runStatusBar().dialogs = RunStatusDialogs(); }

    // Class 1 burns to class 2 every timestep unless its group is disabled.
    float Class1AreaAfterRun() {
        Model& m = model();
        // The classes are added only on the first call, so a second run in the same test differs
        // from the first only in which groups are disabled.
        if (m.gNumClasses == 0) {
            simtest::AddClass(1, 1, 1, 0, 1000, 1);
            simtest::AddClass(2, 1, 2, 0, 1000, 2);
            // A type-1 (Wildfire) path from class 1 to class 2 with probability 1.0 moves all of
            // class 1's area every timestep unless Wildfire is disabled.
            simtest::AddPath(1, {.typeIdx = 1, .to = 2, .prob = 1.0});
            simtest::AddIC(1, 1, 1.0f, 0, 0);
            simtest::SetRun(5, 2, 50, 3.0f);
        }
        sim::RunContext ctx;
        // A default observer is attached so the run produces no output.
        sim::IRunObserver quiet;
        ctx.observer = &quiet;
        // A fixed clock seed makes every run repeat the same random draws.
        ctx.clockSeed = [] { return 1.5f; };
        sim::RunModel(ctx);
        EXPECT_TRUE(m.gResultsValid);
        // The area read back is 100 when nothing left class 1 and 0 when the path fired.
        return m.gClassStats(3, 5, 1);
    }

    ScriptedHost host;
};

TEST_F(TwoListsTest, DisabledGroupChosenFromTheStatusPanelNeverFires) {
    MainForm form(nullptr);
    ConnectRunSettingsCommands(form);
    runStatusBar().InitStatusPanels();
    // The panel starts disabled; clicking it must still open the dialog, as the calls below check.
    EXPECT_FALSE(runStatusBar().Panel(RunStatusBar::TransDisabled).Enabled);
    bool shown = false;
    // WhenModal runs the lambda once the dialog is shown modally, and the dialog only returns when
    // the lambda clicks OK.
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<frmTwoLists*>(w);
        ASSERT_NE(dlg, nullptr);
        shown = true;
        EXPECT_EQ(dlg->windowTitle(), "Select Transitions to Disable");
        EXPECT_EQ(dlg->lblList[0]->text(), "&Enabled Transition Groups:");
        EXPECT_EQ(dlg->lblList[1]->text(), "&Disabled Transition Groups:");
        // Alphabetical; a group without member types is not offered.
        EXPECT_EQ(Texts(dlg->lstAvailable), QStringList({"Blowdown", "Insects", "Wildfire"}));
        // Disable mode hides all three "All" check boxes and Frame1.
        for (QCheckBox* c : dlg->chkAll) EXPECT_FALSE(c->isVisible());
        EXPECT_FALSE(dlg->Frame1->isVisible());
        // Clicking selects the item, and cmdRight[0] moves only the selected items across; index 1
        // of the buttons moves every item.
        ASSERT_TRUE(ClickItem(dlg->lstAvailable, "Wildfire"));
        MouseClick(dlg->cmdRight[0]);
        EXPECT_EQ(Texts(dlg->lstSelected), QStringList({"Wildfire"}));
        MouseClick(dlg->OKcmd);
    });
    MouseClick(form.sbStatus()->panel(RunStatusBar::TransDisabled));  // greyed, still the way in
    ASSERT_TRUE(shown);
    const Model& m = model();
    // TransGroupSlot maps a group number to its slot in gDisabledTransGroups; only Wildfire's slot
    // is set.
    EXPECT_EQ(m.gDisabledTransGroups(TransGroupSlot(1)), 1);
    EXPECT_EQ(m.gDisabledTransGroups(TransGroupSlot(2)), 0);
    EXPECT_EQ(m.gDisabledTransGroups(TransGroupSlot(4)), 0);
    // Closing with OK marks the project modified.
    EXPECT_TRUE(statusStrip().Modified());
    EXPECT_FALSE(frmTwoLists::UserCanceled());
    // With Wildfire disabled nothing leaves class 1, so all 100 units stay.
    EXPECT_EQ(Class1AreaAfterRun(), 100.0f);

    // "<<" gives every group back to the run.
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<frmTwoLists*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(Texts(dlg->lstSelected), QStringList({"Wildfire"}));
        // cmdLeft[1] moves the whole disabled list back to the enabled one.
        MouseClick(dlg->cmdLeft[1]);
        EXPECT_EQ(dlg->lstSelected->count(), 0);
        EXPECT_EQ(Texts(dlg->lstAvailable), QStringList({"Blowdown", "Insects", "Wildfire"}));
        MouseClick(dlg->OKcmd);
    });
    MouseClick(form.sbStatus()->panel(RunStatusBar::TransDisabled));  // greyed, still the way in
    EXPECT_EQ(model().gDisabledTransGroups(TransGroupSlot(1)), 0);
    // With Wildfire enabled again, the 1.0 path empties class 1.
    EXPECT_EQ(Class1AreaAfterRun(), 0.0f);
}

TEST_F(TwoListsTest, ClosingWithChangesAsksWhetherToSave) {
    frmTwoLists dlg;
    // The dialog is opened directly in disable mode, without the status panel.
    dlg.FormMode(TwoListsDisable);
    dlg.show();
    // The last argument asks for a double-click.
    ASSERT_TRUE(ClickItem(dlg.lstAvailable, "Insects", Qt::NoModifier, true));  // a double-click moves it
    EXPECT_EQ(Texts(dlg.lstSelected), QStringList({"Insects"}));
    // Answers are used in order: the first close gets Cancel, the second Yes.
    host.messages.answers = {mb::Cancel, mb::Yes};
    dlg.close();
    // Cancel at the question keeps the dialog open.
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_EQ(host.messages.shown[0].prompt, "Do you want to save the changes?");
    EXPECT_EQ(host.messages.shown[0].style, mb::YesNoCancel | mb::Exclamation);
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    // Yes stores the selection, so Insects (group 2) is now disabled.
    EXPECT_EQ(model().gDisabledTransGroups(TransGroupSlot(2)), 1);
    EXPECT_FALSE(statusStrip().Modified());  // only OK marks the project

    // No closes without storing; a close without changes asks nothing.
    frmTwoLists again;
    again.FormMode(TwoListsDisable);
    again.show();
    // "<<" empties the disabled list, but the answer No closes without storing, so group 2 stays
    // disabled.
    MouseClick(again.cmdLeft[1]);
    host.messages.answers = {mb::No};
    again.close();
    EXPECT_EQ(model().gDisabledTransGroups(TransGroupSlot(2)), 1);
    frmTwoLists quiet;
    quiet.FormMode(TwoListsDisable);
    quiet.show();
    quiet.close();
    // Three questions in all: two from the first dialog and one from the second; the unchanged
    // dialog added none.
    EXPECT_EQ(host.messages.shown.size(), 3u);
}

class GraphGroupsTest : public TwoListsTest {
protected:
    GraphGroupsTest() {
        // The last run: all transitions and all probabilistic ones, no
        // deterministic area.
        Model& m = model();
        // The last run is faked as five years in which every transition and every probabilistic
        // transition had area 4.
        runSettings().gYears = 5;
        m.gTransTypeStats.Redim(5, 5, session().NumTTypes());
        for (int y = 1; y <= 5; ++y) {
            m.gTransTypeStats(3, y, SlotAllTransitions) = 4;
            m.gTransTypeStats(3, y, SlotAllProbabilistic) = 4;
        }
        // The stored graph entries: the deterministic slot, groups 1 and 4, then an empty entry.
        const I16 stored[] = {SlotDeterministic, static_cast<I16>(TransGroupSlot(1)),
                              static_cast<I16>(TransGroupSlot(4)), -1};
        for (int i = 0; i < 4; ++i) m.gGraphTransGroups(i) = stored[i];
        // The last index points at the last filled entry, here 2.
        m.gGraphLastIndex = 2;
    }
};

TEST_F(GraphGroupsTest, OpensFromTheStoredEntriesAndTheLastRun) {
    const Model& m = model();
    frmTwoLists dlg;
    dlg.FormMode(TwoListsGraphs);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Graphs for Transition Groups");
    EXPECT_EQ(dlg.lblList[0]->text(), "A&vailable Probabilistic Transition Groups:");
    // Graph mode shows the third check box; of the three only chkAll[1] is disabled, and it is
    // unticked.
    EXPECT_TRUE(dlg.chkAll[2]->isVisible());
    EXPECT_FALSE(dlg.Frame1->isVisible());
    EXPECT_TRUE(dlg.chkAll[0]->isEnabled());
    EXPECT_FALSE(dlg.chkAll[1]->isEnabled());
    EXPECT_TRUE(dlg.chkAll[2]->isEnabled());
    EXPECT_FALSE(dlg.chkAll[1]->isChecked());
    // Named groups are offered whether or not they have members.
    EXPECT_EQ(Texts(dlg.lstAvailable), QStringList({"Insects", "Windthrow"}));
    // Blowdown and Wildfire come from the stored group entries and are listed alphabetically.
    EXPECT_EQ(Texts(dlg.lstSelected), QStringList({"Blowdown", "Wildfire"}));
    // The deterministic entry had no area: cleared on opening, kept so by Cancel.
    EXPECT_EQ(m.gGraphTransGroups(0), -1);
    MouseClick(dlg.Cancelcmd);
    // UserCanceled is static and is read after the dialog has closed.
    EXPECT_TRUE(frmTwoLists::UserCanceled());
    EXPECT_EQ(m.gGraphTransGroups(0), -1);
    EXPECT_EQ(m.gGraphTransGroups(1), TransGroupSlot(1));
    // Cancel keeps the stored group entries and the last index as they were.
    EXPECT_EQ(m.gGraphLastIndex, 2);
    EXPECT_FALSE(statusStrip().Modified());
}

TEST_F(GraphGroupsTest, OKStoresAtMostFourEntries) {
    const Model& m = model();
    struct Case {
        const char* name;
        bool all;          // tick "All Transitions"
        int groupsButton;  // 1: ">>", 0: "<<"
        std::vector<int> want;
        int last;
        bool warned;
        bool staysOpen;
    };
    // Ticking All and pressing ">>" asks for five graphs: entry 0 (All Transitions) and then
    // Blowdown, Insects and Wildfire fill the four entries; Windthrow is dropped and a warning is
    // shown.
    const Case cases[] = {
        {"AllThenGroupsAlphabetical", true, 1, {0, TransGroupSlot(4), TransGroupSlot(2), TransGroupSlot(1)}, 3, true,
         false},
        // Nothing to graph: all transitions stored, the picker still open.
        {"NothingChosenStoresAllTransitions", false, 0, {0, -1, -1, -1}, 0, false, true},
    };
    // The fixture's entries are copied and restored before each case, so the cases do not depend
    // on each other.
    const MArray<I16, 1> stored = m.gGraphTransGroups;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model().gGraphTransGroups = stored;
        host.messages.shown.clear();
        statusStrip().SetModified(false);
        frmTwoLists dlg;
        dlg.FormMode(TwoListsGraphs);
        dlg.show();
        if (c.all) MouseClick(dlg.chkAll[0]);
        EXPECT_EQ(dlg.chkAll[0]->isChecked(), c.all);
        EXPECT_TRUE(dlg.lstAvailable->isEnabled());  // mode 2 keeps the lists open
        MouseClick(c.groupsButton == 1 ? dlg.cmdRight[1] : dlg.cmdLeft[1]);
        MouseClick(dlg.OKcmd);
        // With nothing chosen, All Transitions is still stored in entry 0, but the dialog stays
        // open.
        EXPECT_EQ(dlg.isVisible(), c.staysOpen);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(m.gGraphTransGroups(i), c.want[i]) << i;
        EXPECT_EQ(m.gGraphLastIndex, c.last);
        EXPECT_EQ(!host.messages.shown.empty(), c.warned);
        if (c.warned) {
            EXPECT_EQ(host.messages.lastPrompt(),
                      "More than 4 graphs were chosen.\nOnly the first four will be shown.");
        }
        // The project is marked modified only when OK actually closes the dialog.
        EXPECT_EQ(statusStrip().Modified(), !c.staysOpen);
    }
}

}  // namespace
