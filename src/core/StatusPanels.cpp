/*
 * Holds the state of the run panels in the main window's status bar: eleven panels (index 0
 * unused) with their base captions, plus the progress percentage and its text. Every change goes
 * through changed(i), which tells the attached IRunStatusView, if there is one. Progress drawing
 * bypasses changed and calls DrawRunStatus directly. PanelClick turns clicks into edits of the run
 * settings or into the dialogs connected in RunStatusDialogs, each behind a CommandAllowed gate.
 * InitStatusPanels must run before ResetStatusBar, because the reset copies the captions it sets.
 */
#include "core/StatusPanels.h"

#include "core/CommandGate.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"

void RunStatusBar::SetPanelEnabled(int i, bool enabled) {
    // at() throws std::out_of_range for an index outside 0..11, before the view is told anything.
    panels_.at(i).Enabled = enabled;
    changed(i);
}

void RunStatusBar::SetPanelText(int i, const std::string& text) {
    panels_.at(i).Text = text;
    changed(i);
}

void RunStatusBar::InitStatusPanels() {
    // The captions are indexed by panel number; the two empty texts are slot 0 and the Progress
    // panel.
    gStatusPanelLabels = {"",
                          "",
                          "Init. Conds.",
                          "Years",
                          "MC",
                          "Trans. Mult.",
                          "Annual Mult.",
                          "Landscape Mult.",
                          "Feedback Mult.",
                          "Trend Mult.",
                          "TSD",
                          "Trans. Disabled"};
    for (int i = 1; i <= PanelCount; ++i) {
        panels_[i].Enabled = false;
        panels_[i].Text = gStatusPanelLabels[i];
        changed(i);
    }
}

void RunStatusBar::ResetStatusBar() {
    // Reuses the captions InitStatusPanels stored; before that call every panel gets an empty
    // text.
    for (int i = 1; i <= PanelCount; ++i) {
        panels_[i].Enabled = false;
        panels_[i].Text = gStatusPanelLabels[i];
        changed(i);
    }
}

void RunStatusBar::SetTSDRun() {
    panels_[TSD].Enabled = true;
    const bool on = !model().gTSDGroupDict.empty() && runSettings().gUseTSD;
    panels_[TSD].Text = gStatusPanelLabels[TSD] + (on ? " On" : " Off");
    changed(TSD);
}

void RunStatusBar::SetMultiplierPanels() {
    const RunSettings& rs = runSettings();
    SetPanelEnabled(TransMult, rs.gUseMult);
    SetPanelEnabled(AnnualMult, rs.gDoVariations);
    SetPanelEnabled(LandscapeMult, rs.gDoLandscape);
    SetPanelEnabled(FeedbackMult, rs.gDoLCF);
    SetPanelEnabled(TrendMult, rs.gDoTrend);
}

void RunStatusBar::SetProgressBarVisibility(bool Visible) {
    progressVisible_ = Visible;
    panels_[Progress].Visible = true;
    if (view_) view_->ProgressVisibilityChanged(Visible);
    changed(Progress);
}

void RunStatusBar::ShowRunStatus(int16_t Percent, const std::string& Caption) {
    // Clamped only from above: 120 with "Year 5" becomes "Year 5 (100%)".
    if (Percent > 100) Percent = 100;
    percent_ = Percent;
    progressText_ = Caption + " (" + std::to_string(Percent) + "%)";
    if (view_) view_->DrawRunStatus(percent_, progressText_);
}

void RunStatusBar::PanelClick(int i) {
    if (i < 1 || i > PanelCount) return;
    StatusPanel& p = panels_[i];
    // Every panel acts on the run settings, so it passes their entry's gate.
    if (p.Enabled && p.Text.find("Mult") != std::string::npos) {
        // The multiplier panels are 5 to 9 in the order of the two arrays below. Example: i = 7
        // (LandscapeMult) gives index 2, "landscape" and gDoLandscape.
        if (i < TransMult || i > TrendMult) return;
        static const char* const multipliers[] = {"transition", "annual", "landscape", "feedback", "trend"};
        if (!CommandAllowed("MenuRunSettings",
                            std::string("switching off the ") + multipliers[i - TransMult] + " multipliers"))
            return;
        RunSettings& rs = runSettings();
        bool* flags[] = {&rs.gUseMult, &rs.gDoVariations, &rs.gDoLandscape, &rs.gDoLCF, &rs.gDoTrend};
        p.Enabled = false;
        *flags[i - TransMult] = false;
        changed(i);
        return;
    }
    switch (i) {
    case InitConds:
        if (dialogs.OpenRunSettings && CommandAllowed("MenuRunSettings")) dialogs.OpenRunSettings(1);
        break;
    case Years:
    case MC:
        if (dialogs.OpenRunSettings && CommandAllowed("MenuRunSettings")) dialogs.OpenRunSettings(0);
        break;
    case TSD:
        if (!CommandAllowed("MenuRunSettings", "editing the TSD groups")) break;
        if (dialogs.OpenTSDGroups) dialogs.OpenTSDGroups();
        // Runs whether or not a TSD dialog is connected, so the panel text always follows the
        // current groups and switch.
        SetTSDRun();
        break;
    case TransDisabled:
        if (dialogs.OpenTwoLists && CommandAllowed("MenuRunSettings", "choosing the transitions to disable"))
            dialogs.OpenTwoLists(0);
        break;
    default: break;
    }
}

// A single bar for the whole program, created on first use.
RunStatusBar& runStatusBar() {
    static RunStatusBar bar;
    return bar;
}
