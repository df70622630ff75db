#pragma once
// What the run-settings dialog loads, checks and saves: the General,
// Options and Output tabs and the dialog's save order, OK, Run, Cancel and
// close question. The window (run/ui/frmRunSettings) shows the values held
// here and hands every click to these routines; the Initial Conditions tab
// lives in RunSettingsIC.h.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "run/RunSettingsIC.h"

class CAttrs;
class CDetailedOutput;

// Which tabs a caller allows (RSTab): 0 General only, 1 Initial Conditions
// only, anything else (the menu passes 4) all four.
enum RunSettingsTab : int32_t { rstGeneral = 0, rstInitialConditions = 1, rstAll = 4 };

// ---- General tab -------------------------------------------------------------
struct RegionItem {
    std::string name;
    int16_t region = 0;   // item data
};

struct GeneralTab {
    std::array<std::string, 3> txtGeneral;   // timesteps, cells, simulations
    std::vector<RegionItem> cboRegion;
    int cboRegionIndex = -1;                 // -1: nothing selected
    bool optRegSequence = false;             // optReg(1) selected
    bool optRegSequenceEnabled = false;      // optReg(1) enabled
};

GeneralTab LoadGeneralTab();
// Writes timesteps, cells, simulations and the region into the run settings
// and the model; rewrites a clamped timesteps or simulations text.
void SaveGeneralTab(GeneralTab& tab);
// "Simulate a single region" selected: the sequence becomes one entry of
// the current region over the whole run.
void SelectSingleRegion();
// Index of the region entry of gCurRegion, -1 when none.
int RegionIndexOf(const GeneralTab& tab, int16_t region);

// ---- Options tab -------------------------------------------------------------
struct OptionsTab {
    bool chkUseTSD = false;
    bool chkOptions0 = false;                // "&Disable some transitions"
    std::array<bool, 5> chkMult{};           // Transition, Temporal, Trend, Landscape, Feedback
    std::array<bool, 5> chkMultEnabled{};
    bool chkRandom = false;
    std::string txtRanSeed;
    bool chkShowIDs = false;
};

OptionsTab LoadOptionsTab(std::string& DistSimString);
void SaveOptionsTab(const OptionsTab& tab);
// True when the table of multiplier kind 2 (trend), 3 (landscape condition)
// or 4 (landscape feedback) holds a value from index 1 in both dimensions.
bool MultiplierDataPresent(int16_t kind);
// The disabled-transition flags of slots 0..NumTTypes joined by ",".
std::string DisabledFlagsText();
// Some group (slot 3 on) is switched off for runs.
bool SomeTransitionsDisabled();
// "&Disable some transitions" clicked: checked restores the flags kept in
// DistSimString; unchecked keeps them there and switches every group on.
void DisableSomeTransitionsClicked(bool checked, std::string& DistSimString);
// "Res&ample": a new seed 0..32766 drawn from a generator seeded by clockSeed.
std::string ResampleSeed(float clockSeed);
// Seconds since midnight, the clock seed of "Res&ample".
float TimeOfDaySeed();

// ---- Output tab ----------------------------------------------------------------
struct OutputTab {
    std::string txtOPDir;
    std::array<bool, 4> chkOPReportType{};
    std::array<std::string, 4> txtOPTimesteps;
    std::array<bool, 4> chkOPMinimizeSize{};   // types 2 and 3
    bool chkOPDeterministic = false;
    bool chkOPGenDbInd = false;
};

OutputTab LoadOutputTab(const CDetailedOutput& out);
void SaveOutputTab(CDetailedOutput& out, const OutputTab& tab);
// "&Browse...": the chosen folder, "" when cancelled.
std::string BrowseOutputFolder(const CDetailedOutput& out);

// ---- attribute editors of the Options tab ------------------------------------------
enum class AttrKind { Numeric, Categorical, Calculated };
// The editor works on a copy of the project's collection; returns whether
// the user changed it and closed with OK. On a change the project takes the
// copy and is marked modified. Returns whether the project changed.
bool EditProjectAttributes(AttrKind kind, const std::function<bool(CAttrs&)>& editor);

// ---- the dialog -------------------------------------------------------------------
class CRunSettings {
public:
    int32_t RSTab = rstAll;
    bool mDirty = false;
    GeneralTab general;
    OptionsTab options;
    OutputTab output;
    std::string DistSimString;
    CICTab ic{mDirty};

    // Form_Load: every tab from the model, in the dialog's load order.
    // finalConditionsEnabled: the main window's Final Conditions entry.
    void Load(bool finalConditionsEnabled);
    bool TabEnabled(int tab) const;

    // The save driver: General, Initial Conditions, Options, Output. An
    // error is passed on; the savers after it do not run.
    void SaveRunSettings();

    // OK: saves when changed and marks the project modified, then refreshes
    // the TSD panel. Errors are reported; false keeps the dialog open.
    bool cmdOK_Click();
    // Run, before the run: saves when changed as OK does. False when the
    // save failed (reported) and the run must not start.
    bool SaveBeforeRun();
    // Cancel: nothing is saved (the region choices made at once stay).
    void cmdCancel_Click();
    // The window's close box: false keeps the dialog open.
    bool QueryUnload();

private:
    // Region choices are made at once, even when the dialog is cancelled:
    // the results go stale when the run no longer has their shape.
    void ResultsFollowSettings();
};
