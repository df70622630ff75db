#pragma once
// The run panels of the main window's status bar: which run settings are in
// force (an enabled panel), and the progress of a run. The state lives here
// so that the loaders, the run and the tests reach it without a window; the
// status bar window shows it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct StatusPanel {
    std::string Text;
    bool Enabled = false;
    bool Visible = true;
};

class IRunStatusView {
public:
    virtual ~IRunStatusView() = default;
    virtual void PanelChanged(int index) = 0;
    virtual void ProgressVisibilityChanged(bool visible) = 0;
    // Draws the bar at percent (0..100) with its text, then lets pending
    // window events through.
    virtual void DrawRunStatus(int16_t percent, const std::string& text) = 0;
};

// The dialogs a click on a panel opens; their windows connect them.
struct RunStatusDialogs {
    std::function<void(int tab)> OpenRunSettings;   // tab 0 General, 1 Initial Conditions
    std::function<void()> OpenTSDGroups;
    std::function<void(int mode)> OpenTwoLists;     // 0: transitions to disable
};

class RunStatusBar {
public:
    static constexpr int PanelCount = 11;
    // Panel numbers.
    enum : int {
        Progress = 1, InitConds, Years, MC, TransMult, AnnualMult, LandscapeMult, FeedbackMult,
        TrendMult, TSD, TransDisabled
    };

    // Base captions 1..11 (0 unused).
    std::array<std::string, PanelCount + 1> gStatusPanelLabels{};

    const StatusPanel& Panel(int i) const { return panels_.at(i); }
    void SetPanelEnabled(int i, bool enabled);
    void SetPanelText(int i, const std::string& text);
    bool ProgressVisible() const { return progressVisible_; }
    int16_t Percent() const { return percent_; }
    const std::string& ProgressText() const { return progressText_; }

    void InitStatusPanels();
    void ResetStatusBar();
    // Panel 10 enabled, "TSD On" when TSD groups exist and are used, else "TSD Off".
    void SetTSDRun();
    // The five multiplier panels enabled where runs take that multiplier
    // (the run settings' switches), greyed where they do not.
    void SetMultiplierPanels();
    void SetProgressBarVisibility(bool Visible);
    // The run's progress, once per timestep: "Caption (n%)" over a bar of n percent.
    void ShowRunStatus(int16_t Percent, const std::string& Caption);
    // A click on panel i: an enabled multiplier panel switches its multiplier
    // off; panels 2, 3, 4, 10 and 11 open their dialogs.
    void PanelClick(int i);

    void SetView(IRunStatusView* view) { view_ = view; }
    RunStatusDialogs dialogs;

private:
    void changed(int i) {
        if (view_) view_->PanelChanged(i);
    }
    std::array<StatusPanel, PanelCount + 1> panels_{};
    bool progressVisible_ = false;
    int16_t percent_ = 0;
    std::string progressText_;
    IRunStatusView* view_ = nullptr;
};

RunStatusBar& runStatusBar();
