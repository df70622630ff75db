/*
 * Edits trend multipliers per transition type over timesteps 0..MaxTimesteps in the `work` table.
 * Form_Load copies gTrendValues into `work` at their steps and lists each group with its in-use
 * types; cmdApply_Click checks the years and interval boxes and lays out the step rows;
 * GridDistClick stores the step rows of the previous selection into `work` before loading the new
 * one. OK stores the current selection and passes `work` to TrendPointsFromTable unless the
 * multipliers are off.
 */
#include "multipliers/landscape/TrendEditor.h"

#include <cmath>

#include "core/CSession.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "multipliers/landscape/TypeRows.h"
#include "platform/host.h"
#include "platform/textio.h"
#include "core/StatusPanels.h"

namespace landscape {

namespace {

// Caps both the trend points read per type and the number of step rows an interval may give.
constexpr int kMaxPoints = 100;

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string PlainNumber(double v) { return textio::CStrDouble(v); }

}  // namespace

void TrendEditor::Form_Load() {
    const Model& m = model();
    work = TrendTable(m.gNumTransTypes, MaxTimesteps);
    txtYears = std::to_string(runSettings().gYears);
    txtStep = "10";
    edited = false;
    // The window opens with the Off item matching gDoTrend.
    multOff = !runSettings().gDoTrend;
    dist.clear();
    for (int g = 1; g <= session().MaxDistGrps && g <= m.gTransGroupNames.UBound(); ++g) {
        const std::size_t groupRow = dist.size();
        // The group row goes in first and is cut off again by the resize below when no member is
        // in use.
        dist.push_back({true, 0, m.gTransGroupNames(g), ""});
        bool any = false;
        // Column 0 holds the member count; the members follow in columns 1..count.
        const int members = m.gTransGroupMembers.InRange(g, 0) ? m.gTransGroupMembers(g, 0) : 0;
        for (int j = 1; j <= members && j <= m.gTransGroupMembers.UBound(2); ++j) {
            const int t = m.gTransGroupMembers(g, j);
            if (!m.gTransTypeInUse.InRange(t) || m.gTransTypeInUse(t) != 1) continue;
            any = true;
            dist.push_back({false, t, "", m.gTransTypeNames.at(t)});
            for (int k = 1; k <= kMaxPoints && k <= m.gTrendValues.UBound(2); ++k) {
                if (t > m.gTrendValues.UBound(1) || m.gTrendValues(t, k).isEmpty()) continue;
                const int step = m.gTrendSteps(t, k);
                // Points whose step lies outside 0..MaxTimesteps are dropped.
                if (step >= 0 && step <= MaxTimesteps) work(t, step) = m.gTrendValues(t, k);
            }
        }
        if (!any) dist.resize(groupRow);
    }
}

bool TrendEditor::cmdApply_Click() {
    std::string error, warning;
    double years = textio::Val(txtYears);
    if (txtYears.empty()) {
        error = "You must enter the maximum number of years for which ANY trend will apply.";
    } else if (!(years > 0)) {
        error = "You must enter a value greater than 0 for the number of years";
    } else if (years > MaxTimesteps) {
        years = MaxTimesteps;
        txtYears = "1000";
        warning = "The number of years cannot be greater than 1000. The value has been reset to 1000.";
    }
    double step = textio::Val(txtStep);
    if (txtStep.empty()) {
        error = "You must enter the default interval that you wish to use for entering values.";
    } else if (!(step > 0) || std::floor(step) < 1) {
        // An interval below 1 has no whole part to fall back on.
        error = "You must enter a value greater than 0 for the interval";
    } else if (!textio::IsNumberText(txtStep) || step != std::floor(step)) {
        // Example: "12.7" becomes 12, and a text such as "10a" that Val reads as 10 is rewritten
        // as "10", each with a warning.
        step = std::floor(step);
        txtStep = PlainNumber(step);
        warning = "The interval must be an integer. The value has been changed to " + textio::StrDouble(step);
    }
    // Example: 1000 years at step 5 would give 200 points, so the step becomes floor(1000 / 100) =
    // 10.
    if (error.empty() && years / step > kMaxPoints) {
        step = std::floor(years / kMaxPoints);
        txtStep = PlainNumber(step);
        if (!warning.empty()) warning += '"';
        warning += "There cannot be values entered for more than 100 points. The step size will be changed to " +
                   PlainNumber(step);
    }
    // A later error replaces an earlier one, so only the last is shown, and warnings are shown
    // only when there is no error.
    if (!error.empty()) {
        MsgBox(error, mb::OKOnly);
        return false;
    }
    if (!warning.empty()) MsgBox(warning, mb::OKOnly);
    // Example: 50 years gives 52, so 51 step rows for steps 0..50.
    const int rows = textio::CInt(years + 2);
    const int interval = static_cast<int>(step);
    // Step rows that already exist keep their values; only their step and hidden flags are set
    // again.
    steps.resize(static_cast<std::size_t>(std::max(0, rows - 1)));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].step = static_cast<int>(i);
        // Step 0 and every multiple of the interval are shown, e.g. 0, 10, 20 for interval 10.
        steps[i].hidden = !(i == 0 || static_cast<int>(i) % interval == 0);
    }
    graphVisible = false;
    return true;
}

void TrendEditor::GridDistClick(int i) {
    // The previous selection is stored only when the user edited it and the grid and years box are
    // in place.
    if (selected >= 0 && gridVisible && !txtYears.empty() && edited) StoreTrendGrid();
    if (i < 0 || i >= static_cast<int>(dist.size())) return;
    selected = i;
    edited = false;
    const TrendDistRow& row = dist[static_cast<std::size_t>(i)];
    for (TrendStepRow& s : steps) s.value.clear();
    gridVisible = true;
    if (row.group) {
        // A group row shows the box layout with empty values; what is entered then goes to each
        // type of the group through StoreTrendGrid.
        cmdApply_Click();
        return;
    }
    // The first type shown since the window opened has no step grid yet: without
    // one its stored values would not show, and OK would store the empty grid
    // over them.
    if (steps.empty()) {
        bool stored = false;
        for (int y = 0; y <= MaxTimesteps && !stored; ++y) stored = !work.at(row.type, y).isEmpty();
        // With stored values but invalid boxes the grid stays empty and nothing is loaded.
        if (stored && !cmdApply_Click()) return;
    }
    bool any = false;
    for (TrendStepRow& s : steps) {
        s.value = work.at(row.type, s.step).toText();
        // Only steps holding a stored value are shown, which replaces the interval layout by the
        // type's own points.
        s.hidden = s.value.empty();
        any = any || !s.hidden;
    }
    // A type without values gets the default interval layout instead of a chart.
    if (!any) cmdApply_Click();
    else cmdRedraw_Click();
}

void TrendEditor::StoreTrendGrid() {
    if (selected < 0) return;
    auto store = [this](int t) {
        for (const TrendStepRow& s : steps)
            work.at(t, s.step) = s.value.empty() ? Variant() : Variant(s.value);
    };
    const TrendDistRow& row = dist[static_cast<std::size_t>(selected)];
    if (!row.group) {
        store(row.type);
        return;
    }
    // For a group row the same step rows go to every type row below it, up to the next group row.
    for (std::size_t j = static_cast<std::size_t>(selected) + 1; j < dist.size() && !dist[j].group; ++j)
        store(dist[j].type);
}

void TrendEditor::MenuMultPreTypes_Click(int index) {
    static const char* ends[] = {"1", "2", "4", "0.5", "0.25"};
    if (selected < 0 || steps.empty() || index < 0 || index > 4) return;
    for (TrendStepRow& s : steps) {
        s.value.clear();
        s.hidden = true;
    }
    // Example: index 3 gives 1 at step 0 and 0.5 at the last step row, all rows between emptied
    // and hidden.
    steps.front() = {0, "1", false};
    steps.back().value = ends[index];
    steps.back().hidden = false;
    edited = true;
    cmdRedraw_Click();
}

bool TrendEditor::ValidateEdit(std::string& text) {
    text = Trim(text);
    if (!text.empty() && !textio::IsNumberText(text)) {
        const std::string number = PlainNumber(textio::Val(text));
        if (MsgBox("The value you entered was not a number. \nIt will be replaced with the value:     " + number +
                       "\nContinue?",
                   mb::YesNo, "Warning") != mb::Yes)
            return false;
        text = number;
    }
    // `edited` is set even when the text did not change, so the next selection change stores the
    // grid.
    edited = true;
    return true;
}

std::vector<std::pair<double, double>> TrendEditor::cmdRedraw_Click() {
    std::vector<std::pair<double, double>> points;
    for (const TrendStepRow& s : steps)
        if (!s.value.empty()) points.emplace_back(s.step, textio::Val(s.value));
    if (points.size() < 2) {
        MsgBox("Too few points to graph. Please enter more than 1 values.", mb::OKOnly, "ERROR");
        graphVisible = false;
        graphPoints.clear();
        return {};
    }
    graphVisible = true;
    graphPoints = points;
    return points;
}

void TrendEditor::MenuMultOff_Click() {
    multOff = !multOff;
    runStatusBar().SetPanelEnabled(RunStatusBar::TrendMult, !multOff);
}

bool TrendEditor::cmdOK_Click() {
    // After Yes nothing is stored and gDoTrend is set off; on No the window stays open.
    if (multOff) {
        if (MsgBox("WARNING: The trend multipliers are turned off. \nNo changes will be saved and the multipliers "
                   "will not be used.\n\nDo you want to continue?",
                   mb::YesNo | mb::Exclamation, "WARNING") != mb::Yes)
            return false;
        runSettings().gDoTrend = false;
        return true;
    }
    StoreTrendGrid();
    TrendPointsFromTable(work, false);
    runSettings().gDoTrend = true;
    return true;
}

void TrendEditor::MenuFileOpen_Click() {
    const Model& m = model();
    TrendTable read;
    bool ok = false;
    ReadTrendFile(read, ok);
    // A failed read leaves `work` as it was.
    if (!ok) return;
    // Types not in use stay empty even when the file has values for them; the step rows on screen
    // are not reloaded here.
    work = TrendTable(m.gNumTransTypes, MaxTimesteps);
    for (int t = 1; t <= m.gNumTransTypes; ++t) {
        if (!m.gTransTypeInUse.InRange(t) || m.gTransTypeInUse(t) < 1) continue;
        for (int y = 0; y <= MaxTimesteps; ++y) work(t, y) = read(t, y);
    }
}

void TrendEditor::MenuFileSave_Click() {
    // The grid's values first, so the file holds what the window shows.
    StoreTrendGrid();
    SaveTrendFile(work);
}

}  // namespace landscape
