/*
 * Tests RunStatusBar: the panel captions after InitStatusPanels and ResetStatusBar, the TSD panel
 * text, progress drawing through an IRunStatusView, and what clicks on panels do. Panels are
 * numbered from 1 to RunStatusBar::PanelCount. The fixture resets the global model and run
 * settings, sets gDiagramLoaded, and initialises the bar before each test, because the click
 * handlers check that flag.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/StatusPanels.h"

namespace {

class StatusPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        ResetRunSettings();
        model().gDiagramLoaded = 1;   // a project is open
        bar.InitStatusPanels();
    }
    void TearDown() override {
        ResetModel();
        ResetRunSettings();
    }
    RunStatusBar bar;
};

// Records each draw and each panel change the bar reports.
struct DrawnView : IRunStatusView {
    std::vector<std::pair<int, std::string>> drawn;
    std::vector<int> changed;
    void PanelChanged(int i) override { changed.push_back(i); }
    void ProgressVisibilityChanged(bool) override {}
    void DrawRunStatus(int16_t p, const std::string& t) override { drawn.push_back({p, t}); }
};

}  // namespace

TEST_F(StatusPanelsTest, CaptionsAndReset) {
    // Panel 1 has an empty caption, and every panel starts disabled.
    const char* captions[] = {"",           "Init. Conds.",   "Years",          "MC",
                              "Trans. Mult.", "Annual Mult.", "Landscape Mult.", "Feedback Mult.",
                              "Trend Mult.", "TSD",           "Trans. Disabled"};
    for (int i = 1; i <= RunStatusBar::PanelCount; ++i) {
        EXPECT_EQ(bar.Panel(i).Text, captions[i - 1]) << i;
        EXPECT_FALSE(bar.Panel(i).Enabled) << i;
    }
    bar.SetPanelText(RunStatusBar::Years, "Years: 100");
    bar.SetPanelEnabled(RunStatusBar::Years, true);
    bar.SetPanelText(RunStatusBar::MC, "MC: 5");
    // The reset restores the default captions and disables the panels again.
    bar.ResetStatusBar();
    EXPECT_EQ(bar.Panel(RunStatusBar::Years).Text, "Years");
    EXPECT_EQ(bar.Panel(RunStatusBar::MC).Text, "MC");
    EXPECT_FALSE(bar.Panel(RunStatusBar::Years).Enabled);
}

TEST_F(StatusPanelsTest, TSDPanel) {
    struct Case {
        bool useTSD;
        bool groups;
        const char* text;
    };
    // The text reads "TSD On" only when gUseTSD is set and gTSDGroupDict holds a group. The panel
    // is enabled in all three cases.
    for (const Case& c : {Case{true, false, "TSD Off"}, Case{false, true, "TSD Off"},
                          Case{true, true, "TSD On"}}) {
        runSettings().gUseTSD = c.useTSD;
        model().gTSDGroupDict.clear();
        if (c.groups) model().gTSDGroupDict[1001] = 1;
        bar.SetTSDRun();
        EXPECT_EQ(bar.Panel(RunStatusBar::TSD).Text, c.text);
        EXPECT_TRUE(bar.Panel(RunStatusBar::TSD).Enabled);
    }
}

TEST_F(StatusPanelsTest, ProgressTextAndBar) {
    DrawnView view;
    bar.SetView(&view);
    // The percentage is capped at 100. " (n%)" is appended to the text, even to an empty one.
    bar.ShowRunStatus(0, "");
    bar.ShowRunStatus(40, "Simulation 1 of 2, timestep 40");
    bar.ShowRunStatus(150, "x");
    // Detached before view goes out of scope.
    bar.SetView(nullptr);
    ASSERT_EQ(view.drawn.size(), 3u);
    EXPECT_EQ(view.drawn[0], (std::pair<int, std::string>{0, " (0%)"}));
    EXPECT_EQ(view.drawn[1].second, "Simulation 1 of 2, timestep 40 (40%)");
    EXPECT_EQ(view.drawn[2], (std::pair<int, std::string>{100, "x (100%)"}));
    bar.SetProgressBarVisibility(true);
    EXPECT_TRUE(bar.ProgressVisible());
    EXPECT_TRUE(bar.Panel(RunStatusBar::Progress).Visible);
}

TEST_F(StatusPanelsTest, ClickSwitchesMultipliersOff) {
    RunSettings& rs = runSettings();
    struct Case {
        int panel;
        bool* flag;
    };
    const Case cases[] = {{RunStatusBar::TransMult, &rs.gUseMult},
                          {RunStatusBar::AnnualMult, &rs.gDoVariations},
                          {RunStatusBar::LandscapeMult, &rs.gDoLandscape},
                          {RunStatusBar::FeedbackMult, &rs.gDoLCF},
                          {RunStatusBar::TrendMult, &rs.gDoTrend}};
    for (const auto& c : cases) {
        *c.flag = true;
        bar.SetPanelEnabled(c.panel, true);
        // A click on an enabled panel clears its flag and greys the panel.
        bar.PanelClick(c.panel);
        EXPECT_FALSE(*c.flag) << c.panel;
        EXPECT_FALSE(bar.Panel(c.panel).Enabled) << c.panel;
        // Greyed: a second click does nothing.
        *c.flag = true;
        bar.PanelClick(c.panel);
        EXPECT_TRUE(*c.flag) << c.panel;
    }
}

TEST_F(StatusPanelsTest, ClickOpensTheDialogs) {
    std::vector<std::string> opened;
    bar.dialogs.OpenRunSettings = [&](int tab) { opened.push_back("settings " + std::to_string(tab)); };
    bar.dialogs.OpenTSDGroups = [&] { opened.push_back("tsd"); };
    bar.dialogs.OpenTwoLists = [&](int mode) { opened.push_back("lists " + std::to_string(mode)); };
    // Six clicks give five entries in this order, so one of the six panels opens nothing.
    for (int panel : {1, 2, 3, 4, 10, 11}) bar.PanelClick(panel);
    EXPECT_EQ(opened, (std::vector<std::string>{"settings 1", "settings 0", "settings 0", "tsd",
                                                "lists 0"}));
    // No TSD group is set, so the text that follows the editor reads "TSD Off".
    EXPECT_EQ(bar.Panel(RunStatusBar::TSD).Text, "TSD Off");  // SetTSDRun after the editor

    // With no project open the panels pass the menus' gate: nothing opens.
    opened.clear();
    // With gDiagramLoaded at 0, the clicks open nothing.
    model().gDiagramLoaded = 0;
    for (int panel : {1, 2, 3, 4, 10, 11}) bar.PanelClick(panel);
    EXPECT_TRUE(opened.empty());
}
