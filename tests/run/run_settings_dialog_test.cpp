/*
 * Tests the run-settings dialog on the fixture's two-region model. It checks which tabs RSTab
 * enables, and that OK saves only when mDirty is set. It also checks that a failing save stops the
 * later tabs and keeps the dialog open, and that the close box asks before discarding or saving
 * changes.
 */
#include "core/model/RunSettings.h"
#include "run_settings_fixture.h"

using RunSettingsDialogTest = RunSettingsTest;

TEST_F(RunSettingsDialogTest, TabsFollowTheCallersChoice) {
    CRunSettings dlg;
    const struct {
        int32_t RSTab;
        std::array<bool, 4> enabled;
    } cases[] = {{0, {true, false, false, false}}, {1, {false, true, false, false}}, {4, {true, true, true, true}}};
    for (const auto& c : cases) {
        dlg.RSTab = c.RSTab;
        for (int t = 0; t < 4; ++t) EXPECT_EQ(dlg.TabEnabled(t), c.enabled[t]) << c.RSTab << " " << t;
    }
}

TEST_F(RunSettingsDialogTest, OKSavesOnlyWhatChanged) {
    CRunSettings dlg;
    dlg.Load(false);
    EXPECT_FALSE(dlg.mDirty);
    // Without changes nothing is saved, but the TSD panel is refreshed.
    dlg.general.txtGeneral[0] = "250";
    EXPECT_TRUE(dlg.cmdOK_Click());
    EXPECT_EQ(runSettings().gYears, 100);
    EXPECT_FALSE(statusStrip().Modified());
    EXPECT_TRUE(runStatusBar().Panel(RunStatusBar::TSD).Enabled);
    EXPECT_FALSE(runStatusBar().Panel(RunStatusBar::InitConds).Enabled);

    // With mDirty set, every tab is saved, the panels are updated and the flag is cleared.
    dlg.mDirty = true;
    dlg.general.txtGeneral[2] = "4";
    dlg.options.chkMult[1] = true;
    dlg.output.chkOPGenDbInd = true;
    EXPECT_TRUE(dlg.cmdOK_Click());
    EXPECT_EQ(runSettings().gYears, 250);
    EXPECT_EQ(runSettings().gNumberMC, 4);
    EXPECT_TRUE(runSettings().gDoVariations);
    EXPECT_TRUE(gProject()->detailedOutput()->DBOutputEnabled());
    EXPECT_TRUE(runStatusBar().Panel(RunStatusBar::InitConds).Enabled);
    EXPECT_EQ(runStatusBar().Panel(RunStatusBar::Years).Text, "Years: 250");
    EXPECT_TRUE(statusStrip().Modified());
    EXPECT_FALSE(dlg.mDirty);
}

TEST_F(RunSettingsDialogTest, AFailingSaveStopsTheLaterTabsAndKeepsTheDialogOpen) {
    CRunSettings dlg;
    dlg.Load(false);
    dlg.mDirty = true;
    // 40000 years fails with the error shown before the options tab is saved, so gUseMult stays
    // false.
    dlg.general.txtGeneral[0] = "40000";
    dlg.options.chkMult[0] = true;
    EXPECT_FALSE(dlg.cmdOK_Click());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, "Error (6) occurred in frmRunSettings.cmdOK_Click():\r\nOverflow");
    EXPECT_FALSE(runSettings().gUseMult);
    EXPECT_TRUE(dlg.mDirty);
    EXPECT_FALSE(statusStrip().Modified());
    // Saving before a run fails the same way and reports under cmdRun_Click.
    EXPECT_FALSE(dlg.SaveBeforeRun());
    EXPECT_EQ(shown().back().prompt, "Error (6) occurred in frmRunSettings.cmdRun_Click():\r\nOverflow");
}

TEST_F(RunSettingsDialogTest, TheCloseBoxAsksWhenChanged) {
    CRunSettings dlg;
    dlg.Load(false);
    EXPECT_TRUE(dlg.QueryUnload());
    EXPECT_TRUE(shown().empty());

    dlg.mDirty = true;
    dlg.general.txtGeneral[0] = "30";
    // Answered in order: Cancel keeps the dialog open, No closes without saving, and Yes saves 30.
    host_.messages.answers = {mb::Cancel, mb::No, mb::Yes};
    EXPECT_FALSE(dlg.QueryUnload());
    EXPECT_EQ(shown()[0].prompt, "Do you want to save the changes?");
    EXPECT_EQ(shown()[0].style, mb::YesNoCancel | mb::Exclamation);
    EXPECT_EQ(shown()[0].title, "");
    EXPECT_TRUE(dlg.QueryUnload());
    EXPECT_EQ(runSettings().gYears, 100);
    EXPECT_FALSE(statusStrip().Modified());
    EXPECT_TRUE(dlg.QueryUnload());
    EXPECT_EQ(runSettings().gYears, 30);
    // Yes saves as OK does: the project is marked modified.
    EXPECT_TRUE(statusStrip().Modified());

    // After cmdCancel_Click, the close box lets the dialog close even though mDirty was set.
    dlg.mDirty = true;
    dlg.cmdCancel_Click();
    EXPECT_TRUE(dlg.QueryUnload());
}
