/*
 * Loads the run-settings dialog's General, Options and Output tabs from the model, the run
 * settings and the detailed-output object, and writes them back with clamping and warnings.
 * CRunSettings::Load fills every tab, including the Initial Conditions tab through CICTab, inside
 * one try block and then clears mDirty. SaveRunSettings calls the tab savers in the order General,
 * Initial Conditions, Options, Output; an exception from one skips the rest. OK, Run and the close
 * box save only when mDirty is set, then mark the project modified, and every exit, Cancel
 * included, ends with ResultsFollowSettings. Attribute editing works on a cloned collection, which
 * replaces the project's collection only when the editor returns true.
 */
#include "run/RunSettingsLogic.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "attributes/CAttrs.h"
#include "core/CSession.h"
#include "core/ErrorReport.h"
#include "core/StaleResults.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/rng.h"
#include "platform/textio.h"
#include "core/StatusPanels.h"
#include "sim/CDetailedOutput.h"
#include "store/CProject.h"
#include "store/ProjectCommands.h"
#include "store/TemporalMultiplierTable.h"

namespace {

// Form name given with every error report and with the overflow error of WholePartI16.
const char* const kForm = "frmRunSettings";
constexpr int kMaxCells = 50000;
constexpr int kMaxSimulations = 300;

// The whole part of the number a text starts with, as a 16-bit value.
int16_t WholePartI16(const std::string& text) {
    // Floor, not truncation: "12.7" gives 12 but "-2.5" gives -3. A result outside the int16 range
    // throws, so an entry such as "40000" stops SaveGeneralTab before any clamping.
    const double v = std::floor(textio::Val(text));
    if (v < -32768.0 || v > 32767.0) throw KelvoError(kelvo_err::Overflow, kForm, "Overflow");
    return static_cast<int16_t>(v);
}

void Warn(const std::string& text) { MsgBox(text, mb::Exclamation, "Warning"); }

// Upper bound of the sequence's second dimension, read as the entry count; more than one means a
// region sequence is set up.
int SequenceEntries() { return model().gRegionSequence.UBound(2); }

void CutRegionSequence() {
    // Keeps bounds 2 by 1, a single column. SelectSingleRegion then fills it with region and
    // years; SaveGeneralTab leaves its contents as they are.
    MArray<I16, 2>& seq = model().gRegionSequence;
    seq.RedimPreserve(2, 1);
}

// Graph timesteps and interval ends inside a run of `years` timesteps.
void FitGraphSettings(int16_t years) {
    Model& m = model();
    // Each of the first four bar-graph timesteps past the run is pulled back to its end. Element 3
    // is then always set to the run's end: with years 50, {10, 60, 80, 100} becomes {10, 50, 50,
    // 50}.
    for (int i = 0; i <= 3 && i <= m.gBarGraphTimesteps.UBound(); ++i)
        if (m.gBarGraphTimesteps(i) > years) m.gBarGraphTimesteps(i) = years;
    if (m.gBarGraphTimesteps.UBound() >= 3) m.gBarGraphTimesteps(3) = years;
    if (m.gLineGraphRange.UBound() >= 1) {
        // A line-graph start past the run moves to one before its end, and the end always becomes
        // years: (120, 200) with years 100 gives (99, 100).
        if (m.gLineGraphRange(0) > years) m.gLineGraphRange(0) = static_cast<int16_t>(years - 1);
        m.gLineGraphRange(1) = years;
    }

    MArray<I16, 1>& ends = m.gGraphIntervalEnds;
    if (ends.Empty()) return;
    // Without an interval (the list erased) the one over the whole run from
    // timestep 1, the list the next load reads and the stored means take.
    if (m.gNumGraphIntervals < 1) {
        ends.Redim(1);
        ends(0) = 1;
        ends(1) = years;
        m.gNumGraphIntervals = 1;
        return;
    }
    // Element 0 is where the first interval starts; the ends follow it.
    const int upper = std::min<int>(m.gNumGraphIntervals, ends.UBound());
    for (int i = 1; i <= upper; ++i) {
        if (ends(i) >= years) {
            ends(i) = years;
            ends.RedimPreserve(i);
            m.gNumGraphIntervals = static_cast<int16_t>(i);
            return;
        }
    }
    // No end reaches the run's end, so one interval up to it is appended: {1, 20, 50} with years
    // 100 becomes {1, 20, 50, 100}, three intervals.
    ends.RedimPreserve(upper + 1);
    ends(upper + 1) = years;
    m.gNumGraphIntervals = static_cast<int16_t>(upper + 1);
}

int DisabledSlotsUpper() {
    // Last slot index inside both the session's transition-type count and the flag array.
    return std::min<int>(session().NumTTypes(), model().gDisabledTransGroups.UBound());
}

template <class Table>
bool HoldsValue(const Table& t) {
    // Scans from index 1 in both dimensions; a single cell that is neither empty nor null is
    // enough.
    for (int i = 1; i <= t.UBound(1); ++i)
        for (int j = 1; j <= t.UBound(2); ++j)
            if (!t(i, j).isEmpty() && !t(i, j).isNull()) return true;
    return false;
}

}  // namespace

// ---- General tab --------------------------------------------------------------------

GeneralTab LoadGeneralTab() {
    const Model& m = model();
    const RunSettings& rs = runSettings();
    GeneralTab tab;
    // A stored years of 0 or less is shown as MaxTimesteps, and a stored simulation count of 0 or
    // less as 1.
    tab.txtGeneral[0] = std::to_string(rs.gYears > 0 ? rs.gYears : MaxTimesteps);
    tab.txtGeneral[1] = std::to_string(rs.gNumCells);
    tab.txtGeneral[2] = std::to_string(rs.gNumberMC > 0 ? rs.gNumberMC : 1);
    for (int r = 1; r <= m.gNumRegions && r <= m.gRegionNames.UBound(); ++r)
        tab.cboRegion.push_back({m.gRegionNames(r), static_cast<int16_t>(r)});
    // -1 when the current region has no entry in the list.
    tab.cboRegionIndex = RegionIndexOf(tab, m.gCurRegion);
    tab.optRegSequenceEnabled = m.gNumRegions > 1;
    tab.optRegSequence = SequenceEntries() > 1;
    return tab;
}

int RegionIndexOf(const GeneralTab& tab, int16_t region) {
    for (std::size_t i = 0; i < tab.cboRegion.size(); ++i)
        if (tab.cboRegion[i].region == region) return static_cast<int>(i);
    return -1;
}

void SaveGeneralTab(GeneralTab& tab) {
    Model& m = model();
    RunSettings& rs = runSettings();

    // Clamped values are written back into the text, so the tab shows the value that was stored.
    int16_t years = WholePartI16(tab.txtGeneral[0]);
    if (years > MaxTimesteps) {
        Warn("Maximum possible number of years to simulate the model is " + std::to_string(MaxTimesteps) +
             ".\r\nEntered value was ignored and the maximum will be used.");
        years = MaxTimesteps;
        tab.txtGeneral[0] = std::to_string(MaxTimesteps);
    } else if (years < 1) {
        years = 1;
        tab.txtGeneral[0] = "1";
    }
    rs.gYears = years;
    // Runs after gYears is stored, so graph timesteps and intervals never reach past the new run.
    FitGraphSettings(years);

    // Zero or negative text keeps the previous gNumCells and only warns; unlike timesteps and
    // simulations, the cell text is never rewritten.
    const double cells = textio::Val(tab.txtGeneral[1]);
    if (cells > 0) {
        int32_t n = textio::CLng(cells);
        if (n < 1) {
            n = 1;
            Warn("The number of cells was too small\r\nOnly one pixel will be used");
        } else if (n > kMaxCells) {
            n = kMaxCells;
            Warn("The number of cells was too large\r\nOnly 50,000 cells will be used");
        }
        rs.gNumCells = n;
    } else {
        Warn("A number was not entered for the number of cells\r\nThe default value will be used");
    }

    int16_t sims = WholePartI16(tab.txtGeneral[2]);
    if (sims > kMaxSimulations) {
        Warn("Maximum possible number of times that the model can be simulated is " +
             std::to_string(kMaxSimulations) + ".\r\nEntered value was ignored and the maximum will be used.");
        sims = kMaxSimulations;
        tab.txtGeneral[2] = std::to_string(kMaxSimulations);
    } else if (sims < 1) {
        sims = 1;
        tab.txtGeneral[2] = "1";
    }
    rs.gNumberMC = sims;
    // The seed list grows to cover every simulation but never shrinks.
    if (sims > m.gSimulationSeeds.UBound()) m.gSimulationSeeds.RedimPreserve(sims);

    if (!tab.optRegSequence) CutRegionSequence();
    // Without a chosen region the current one stays.
    if (tab.cboRegionIndex >= 0 && tab.cboRegionIndex < static_cast<int>(tab.cboRegion.size()))
        m.gCurRegion = tab.cboRegion[tab.cboRegionIndex].region;
    const std::string name = m.gRegionNames.InRange(m.gCurRegion) ? m.gRegionNames(m.gCurRegion) : "";
    statusStrip().SetREGLabel("Region: " + name);

    // Needs the just-stored simulation count and years, so it must stay after both are written.
    GrowTemporalMultipliers(rs.gNumberMC, rs.gYears, m.gNumTransTypes);
}

void SelectSingleRegion() {
    Model& m = model();
    CutRegionSequence();
    // Row 1 holds the region and row 2 the timestep where its entry ends, here the whole run.
    m.gRegionSequence(1, 1) = m.gCurRegion;
    m.gRegionSequence(2, 1) = runSettings().gYears;
}

// ---- Options tab ----------------------------------------------------------------------

std::string DisabledFlagsText() {
    const Model& m = model();
    std::string s;
    // One flag per slot from slot 0, joined by commas, for example "0,0,1,0".
    for (int i = 0; i <= DisabledSlotsUpper(); ++i) {
        if (i > 0) s += ",";
        s += std::to_string(m.gDisabledTransGroups(i));
    }
    return s;
}

bool SomeTransitionsDisabled() {
    const Model& m = model();
    // Slots before TransGroupSlot(1) never count, and only the value 1 counts as disabled.
    for (int i = TransGroupSlot(1); i <= DisabledSlotsUpper(); ++i)
        if (m.gDisabledTransGroups(i) == 1) return true;
    return false;
}

void DisableSomeTransitionsClicked(bool checked, std::string& DistSimString) {
    Model& m = model();
    const int upper = DisabledSlotsUpper();
    if (checked) {
        // Items are read into slots in order and reading stops at the last item or the last slot.
        // A shorter list leaves later slots unchanged: "0,1" with four slots sets only slots 0 and
        // 1.
        std::string rest = DistSimString;
        for (int i = 0; i <= upper; ++i) {
            const std::size_t comma = rest.find(',');
            const std::string item = rest.substr(0, comma);
            m.gDisabledTransGroups(i) = textio::CInt(textio::Val(item));
            if (comma == std::string::npos) break;
            rest.erase(0, comma + 1);
        }
    } else {
        // The flags are kept in DistSimString before they are zeroed, so checking again restores
        // them. Slots before the first group slot keep their values.
        DistSimString = DisabledFlagsText();
        for (int i = TransGroupSlot(1); i <= upper; ++i) m.gDisabledTransGroups(i) = 0;
    }
}

bool MultiplierDataPresent(int16_t kind) {
    const Model& m = model();
    switch (kind) {
    case 2: return HoldsValue(m.gTrendValues);
    case 3: return HoldsValue(m.gLandscapeMults);
    case 4: return HoldsValue(m.gLFMults);
    default: return false;
    }
}

OptionsTab LoadOptionsTab(std::string& DistSimString) {
    const RunSettings& rs = runSettings();
    OptionsTab tab;
    tab.chkShowIDs = session().ShowIDs;
    DistSimString = DisabledFlagsText();
    tab.chkOptions0 = SomeTransitionsDisabled();
    tab.chkUseTSD = rs.gUseTSD;
    tab.chkMult = {rs.gUseMult, rs.gDoVariations, rs.gDoTrend, rs.gDoLandscape, rs.gDoLCF};
    // The first two multiplier boxes are always enabled; the others only when their table holds
    // data.
    tab.chkMultEnabled = {true, true, MultiplierDataPresent(2), MultiplierDataPresent(3), MultiplierDataPresent(4)};
    tab.chkRandom = rs.gRandomSeed > 0;
    // The checkbox is derived from the seed alone; SaveOptionsTab ignores chkRandom and reads only
    // the seed text.
    tab.txtRanSeed = tab.chkRandom ? textio::SingleText(rs.gRandomSeed) : "";
    return tab;
}

void SaveOptionsTab(const OptionsTab& tab) {
    RunSettings& rs = runSettings();
    rs.gUseTSD = tab.chkUseTSD;
    runStatusBar().SetTSDRun();
    rs.gUseMult = tab.chkMult[0];
    rs.gDoVariations = tab.chkMult[1];
    rs.gDoTrend = tab.chkMult[2];
    rs.gDoLandscape = tab.chkMult[3];
    rs.gDoLCF = tab.chkMult[4];
    const double seed = textio::Val(tab.txtRanSeed);
    // Empty, zero or negative text stores -1, which the next load shows as an unchecked box with
    // empty text.
    rs.gRandomSeed = seed > 0 ? static_cast<float>(seed) : -1.0f;

    RunStatusBar& bar = runStatusBar();
    // Reads gYears and gNumberMC, which SaveGeneralTab stored earlier in the save order.
    bar.SetPanelText(RunStatusBar::Years, bar.gStatusPanelLabels[RunStatusBar::Years] + ": " + std::to_string(rs.gYears));
    bar.SetPanelText(RunStatusBar::MC, bar.gStatusPanelLabels[RunStatusBar::MC] + ": " + std::to_string(rs.gNumberMC));
    bar.SetPanelEnabled(RunStatusBar::Years, true);
    bar.SetPanelEnabled(RunStatusBar::MC, true);
    bar.SetMultiplierPanels();
}

float TimeOfDaySeed() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Local time in seconds, 0 to 86399: 13:05:09 gives 47109.
    return static_cast<float>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

std::string ResampleSeed(float clockSeed) {
    Rng rng(clockSeed);
    const float r = rng.Next();
    // Scaled and floored: a draw of 0.5 gives "16383".
    return std::to_string(static_cast<int>(std::floor(r * 32767.0f)));
}

// ---- Output tab -----------------------------------------------------------------------

OutputTab LoadOutputTab(const CDetailedOutput& out) {
    OutputTab tab;
    tab.txtOPDir = out.outputFolderSetting();
    // The enabled flags and intervals of all four report types are loaded, but minimized sizes
    // only for types 2 and 3.
    for (int t = 0; t <= 3; ++t) {
        tab.chkOPReportType[t] = out.Enabled(t);
        tab.txtOPTimesteps[t] = std::to_string(out.timestepInterval(t));
    }
    tab.chkOPMinimizeSize[2] = out.Minimized(2);
    tab.chkOPDeterministic = out.DetTransDetermEna();
    tab.chkOPMinimizeSize[3] = out.Minimized(3);
    tab.chkOPGenDbInd = out.DBOutputEnabled();
    return tab;
}

void SaveOutputTab(CDetailedOutput& out, const OutputTab& tab) {
    auto interval = [&](int t) { return textio::CInt(textio::Val(tab.txtOPTimesteps[t])); };
    out.outputFolder(tab.txtOPDir);
    for (int t = 0; t <= 2; ++t) {
        out.Enabled(t, tab.chkOPReportType[t]);
        out.timestepInterval(t, interval(t));
    }
    out.Minimized(2, tab.chkOPMinimizeSize[2]);
    out.Enabled(3, tab.chkOPReportType[3]);
    out.DetTransDetermEna(tab.chkOPDeterministic);
    out.timestepInterval(3, interval(3));
    out.Minimized(3, tab.chkOPMinimizeSize[3]);
    out.DBOutputEnabled(tab.chkOPGenDbInd);
}

std::string BrowseOutputFolder(const CDetailedOutput& out) {
    std::string start = out.outputFolder();
    std::error_code ec;
    // The error_code form never throws; a start that is not an existing folder opens the browser
    // with no start folder.
    if (!std::filesystem::is_directory(start, ec)) start.clear();
    return host().files->BrowseForFolder("Select Output Folder", start);
}

// ---- attribute editors ---------------------------------------------------------------------

bool EditProjectAttributes(AttrKind kind, const std::function<bool(CAttrs&)>& editor) {
    const std::shared_ptr<CProject>& project = gProject();
    // Without a project or an editor nothing changes and the result is false.
    if (!project || !editor) return false;
    const std::shared_ptr<CAttrs>& current = kind == AttrKind::Numeric       ? project->AttrNumerics()
                                             : kind == AttrKind::Categorical ? project->AttrCategoricals()
                                                                             : project->AttCalcs();
    auto copy = std::make_shared<CAttrs>();
    // The editor works on the clone, so a cancelled edit leaves the project's collection
    // untouched.
    copy->Clone(current.get());
    if (!editor(*copy)) return false;
    switch (kind) {
    case AttrKind::Numeric:
        // Only the numeric and categorical copies are flagged Modified; the calculated copy is
        // stored as it is.
        copy->Modified(true);
        project->AttrNumerics(copy);
        break;
    case AttrKind::Categorical:
        copy->Modified(true);
        project->AttrCategoricals(copy);
        break;
    case AttrKind::Calculated: project->AttCalcs(copy); break;
    }
    // The next save writes the attribute file (calculated attributes live
    // in the database).
    if (kind != AttrKind::Calculated) textFiles().gAttributesChanged = true;
    statusStrip().SetModified(true);
    return true;
}

// ---- the dialog ----------------------------------------------------------------------------

void CRunSettings::Load(bool finalConditionsEnabled) {
    try {
        // Set before the other loads, so the box follows the session even when a later step
        // throws; LoadOptionsTab sets it again.
        options.chkShowIDs = session().ShowIDs;
        // Display options come before the grid layout and fill, and the grid shows the current
        // region once it is filled.
        ic.LoadICDisplayOptions();
        general = LoadGeneralTab();
        ic.LayoutICGrid();
        ic.FillICGrid(finalConditionsEnabled);
        ic.ShowICRegion(model().gCurRegion);
        options = LoadOptionsTab(DistSimString);
        const std::shared_ptr<CProject>& project = gProject();
        if (project && project->detailedOutput()) output = LoadOutputTab(*project->detailedOutput());
    } catch (const std::exception& e) {
        ShowError(e, kForm, "Form_Load");
    }
    // Cleared even after a failed load, so filling the controls never counts as a user change.
    mDirty = false;
}

bool CRunSettings::TabEnabled(int tab) const {
    // RSTab 0 allows only tab 0, and 1 allows only tab 1.
    if (RSTab == rstGeneral) return tab == 0;
    if (RSTab == rstInitialConditions) return tab == 1;
    return true;
}

void CRunSettings::SaveRunSettings() {
    // General goes first, so the new years and simulation count are stored before the later savers
    // read them. mDirty is cleared only when every saver finishes.
    SaveGeneralTab(general);
    ic.SaveICTab();
    SaveOptionsTab(options);
    const std::shared_ptr<CProject>& project = gProject();
    if (project && project->detailedOutput()) SaveOutputTab(*project->detailedOutput(), output);
    mDirty = false;
}

bool CRunSettings::cmdOK_Click() {
    try {
        if (mDirty) {
            SaveRunSettings();
            // The project is marked modified only when something was saved.
            SetProjectModified(true);
        }
        ResultsFollowSettings();
        // OK refreshes the TSD panel here; the Run path does not.
        runStatusBar().SetTSDRun();
        return true;
    } catch (const std::exception& e) {
        ShowError(e, kForm, "cmdOK_Click");
        return false;
    }
}

bool CRunSettings::SaveBeforeRun() {
    try {
        if (mDirty) {
            SaveRunSettings();
            SetProjectModified(true);
        }
        ResultsFollowSettings();
        return true;
    } catch (const std::exception& e) {
        ShowError(e, kForm, "cmdRun_Click");
        return false;
    }
}

bool CRunSettings::QueryUnload() {
    if (mDirty) {
        const int answer = MsgBox("Do you want to save the changes?", mb::YesNoCancel | mb::Exclamation);
        // Cancel keeps the dialog open. No closes without saving, but the results check still
        // runs.
        if (answer == mb::Cancel) return false;
        if (answer == mb::Yes) {
            try {
                SaveRunSettings();
                // Saved as OK saves: the next Close must ask before it drops the change.
                SetProjectModified(true);
            } catch (const std::exception& e) {
                ShowError(e, kForm, "Form_QueryUnload");
                return false;
            }
        }
    }
    ResultsFollowSettings();
    return true;
}

void CRunSettings::cmdCancel_Click() {
    // Cleared so that no later close asks about the dropped changes.
    mDirty = false;
    ResultsFollowSettings();
}

void CRunSettings::ResultsFollowSettings() { CheckResultsShape(); }
