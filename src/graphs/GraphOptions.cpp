/*
 * Moves the graph options between the model and the Graph Results window's controls, and turns an
 * Apply into a call of one graph kind. ShowGraphOptions fills the controls from the model and
 * clamps the stored timesteps to the run length. StoreGraphOptions reads the text boxes back with
 * Val, keeping only ordered values. Apply stores the options only when mOptionsChanged is set,
 * then picks a bar or line kind by display-variable code. Item choices are remembered per code in
 * mSelections until the next Form_Load.
 */
#include "graphs/GraphOptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/ErrorReport.h"
#include "core/StaleResults.h"
#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "graphs/GraphKinds.h"
#include "graphs/GraphSeries.h"
#include "graphs/IntervalMeans.h"
#include "graphs/ResultsWindow.h"
#include "platform/host.h"
#include "store/CProject.h"

namespace {

const CAttrs* ProjectAttrs(const std::shared_ptr<CAttrs>& (CProject::*which)() const) {
    const auto& p = gProject();
    return p ? ((*p).*which)().get() : nullptr;
}
int32_t Count(const CAttrs* a) { return a ? a->Count() : 0; }

// Only spaces and tabs are stripped; an all-blank text gives "", which the bar-timestep loop
// treats as an unused box.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// CInt: nearest whole number, halves to the even neighbour; error 6 beyond
// the 16-bit range.
int16_t CInt(double v) {
    const double r = std::nearbyint(v);
    if (!(r >= -32768.0 && r <= 32767.0)) throw KelvoError(kelvo_err::Overflow, "frmGraphOpt", "Overflow");
    return static_cast<int16_t>(r);
}

// Int, kept within what a timestep box can mean: the caller clamps to the
// timesteps the results hold.
double IntPart(double v) { return std::floor(v); }

// %.7g keeps at most seven significant digits and drops trailing zeros, so 90 prints as "90".
std::string NumberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}

}  // namespace

// The first character that fits none of the parts ends the number. Examples: "  12.5ab" gives
// 12.5; "3d2" gives 300, since d is read as an exponent mark; "1e" gives 1, since an exponent
// without digits is ignored; "." or "abc" gives 0.
double Val(const std::string& text) {
    size_t i = 0;
    const size_t n = text.size();
    auto skip = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    skip();
    std::string num;
    if (i < n && (text[i] == '+' || text[i] == '-')) num += text[i++];
    bool digits = false;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) num += text[i++], digits = true;
    if (i < n && text[i] == '.') {
        num += text[i++];
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) num += text[i++], digits = true;
    }
    if (!digits) return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::string exp = "e";
        size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) exp += text[j++];
        const size_t start = j;
        while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) exp += text[j++];
        if (j > start) num += exp;
    }
    const double v = std::strtod(num.c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

// The four fixed entries always come first. Calculated and numeric attributes add an entry only
// when the project has at least one.
std::vector<DisplayVariableEntry> DisplayVariableList() {
    std::vector<DisplayVariableEntry> list = {{"Classes", DisplayClasses},
                                              {"Cover Types", DisplayCoverTypes},
                                              {"Structural Stages", DisplayStages},
                                              {"Transition Groups", DisplayTransGroups}};
    if (Count(ProjectAttrs(&CProject::AttCalcs)) > 0) list.push_back({"Attributes - Calculated", DisplayCalculated});
    if (Count(ProjectAttrs(&CProject::AttrNumerics)) > 0) list.push_back({"Attributes - Numeric", DisplayNumeric});
    if (const CAttrs* cats = ProjectAttrs(&CProject::AttrCategoricals)) {
        for (int32_t k = 0; k < cats->Count(); ++k) {
            const CAttr& a = *cats->Item(k + 1);
            // The code uses k, the position among all categorical attributes, so an attribute
            // without values leaves a gap in the codes instead of shifting later ones.
            if (a.Values().Count() >= 1)
                list.push_back({"Attributes - Categorical : " + a.Name(), DisplayCategorical + k});
        }
    }
    return list;
}

void ShowGraphOptions(GraphOptionControls& c) {
    Model& m = model();
    const int years = ResultsTimesteps();
    const auto& o = m.gGraphOptions;
    c.cboDisplaySeries = CurrentDisplaySeries();
    c.chkDisplayArea = o(1);
    c.chkDisplayAs = o(3);
    c.chkSameScale = o(0);
    c.chkShowInterval = o(7);
    c.chkIncludeMean = o(8);
    for (int i = 0; i <= 3; ++i) {
        I16& b = m.gBarGraphTimesteps(i);
        // This lowers the stored timestep itself, not just the text. -1 marks an unused bar slot
        // and shows as a blank box.
        if (b > years) b = static_cast<I16>(years);
        c.txtBarTimestep[i] = b >= 0 ? std::to_string(b) : "";
    }
    for (int i = 0; i <= 1; ++i) {
        I16& l = m.gLineGraphRange(i);
        if (l > years) l = static_cast<I16>(years);
        c.txtLineTimestep[i] = std::to_string(l);
    }
    c.txtTimesteps.fill("");
    // End 0 is the line start and end n is the run length, so only the interior ends 1..n-1 go
    // into the four boxes.
    for (int i = 1; i < m.gNumGraphIntervals && i <= 4; ++i)
        c.txtTimesteps[i - 1] = std::to_string(m.gGraphIntervalEnds.at(i));
    c.txtNumStdDev = std::to_string(m.gGraphNumStd);
    c.txtPercCentTend = NumberText(static_cast<float>(m.gGraphPercCT * 100.0f));
}

bool StoreGraphOptions(GraphOptionControls& c) {
    Model& m = model();
    const int years = ResultsTimesteps();

    // Interval ends: the line start as it stands, the accepted interior
    // ends in box order, the run length.
    std::vector<int> ends = {m.gLineGraphRange(0), years};
    // Each box is rounded and kept only if it lies strictly between the last accepted end and the
    // run length. Example: start 0, run length 50, boxes 10, 5, 30 and blank give ends 0, 10, 30,
    // 50 and three intervals.
    for (const std::string& box : c.txtTimesteps) {
        const double v = std::nearbyint(Val(Trim(box)));
        if (v > ends[ends.size() - 2] && v < ends.back())
            ends.insert(ends.end() - 1, static_cast<int>(v));
    }
    const int n = static_cast<int>(ends.size()) - 1;
    m.gGraphIntervalEnds.Redim(n);
    for (int i = 0; i <= n; ++i) m.gGraphIntervalEnds(i) = static_cast<I16>(ends[i]);
    m.gNumGraphIntervals = static_cast<I16>(n);
    c.txtTimesteps.fill("");
    // Dropped entries vanish from the boxes and the accepted ends close up in order.
    for (int i = 1; i < n; ++i) c.txtTimesteps[i - 1] = std::to_string(ends[i]);

    // Bar timesteps close up towards the first box.
    for (int i = 0; i <= 3; ++i) m.gBarGraphTimesteps(i) = -1;
    // k is the next free slot and never exceeds i, so clearing box i before writing box k works
    // even when they are the same box. Example: boxes blank, 12.7, blank, 80 with a 50-step run
    // store 12 and 50 in slots 0 and 1.
    int k = 0;
    for (int i = 0; i <= 3; ++i) {
        const std::string text = Trim(c.txtBarTimestep[i]);
        if (text.empty()) continue;
        // Any non-blank text counts, even text Val reads as 0. Fractions are cut down, not
        // rounded, then clamped to 0..run length.
        const double v = std::clamp(IntPart(Val(text)), 0.0, static_cast<double>(years));
        m.gBarGraphTimesteps(k) = static_cast<I16>(v);
        c.txtBarTimestep[i].clear();
        c.txtBarTimestep[k] = std::to_string(m.gBarGraphTimesteps(k));
        ++k;
    }
    m.gBarGraphLastIndex = static_cast<I16>(k - 1);
    // Returning here leaves the interval ends and bar timesteps stored, but not the line range or
    // the check boxes. Apply then draws nothing and keeps mOptionsChanged set.
    if (c.optGTypeBar && k == 0) {
        MsgBox("You have not defined any times for bar graphs. Please enter at least one year.",
               mb::Exclamation, "Bar graph time error");
        return false;
    }

    for (int i = 0; i <= 1; ++i) {
        // A negative value becomes the slot's own index: 0 for the start, 1 for the end.
        double v = IntPart(Val(c.txtLineTimestep[i]));
        if (v > years) v = years;
        if (v < 0) v = i;
        m.gLineGraphRange(i) = static_cast<I16>(v);
        c.txtLineTimestep[i] = std::to_string(m.gLineGraphRange(i));
    }
    // A start not below the end is pulled to one step before it, so start 20 and end 10 become 9
    // and 10. An end of 0 leaves the start as it is.
    if (m.gLineGraphRange(0) >= m.gLineGraphRange(1) && m.gLineGraphRange(1) > 0) {
        m.gLineGraphRange(0) = static_cast<I16>(m.gLineGraphRange(1) - 1);
        c.txtLineTimestep[0] = std::to_string(m.gLineGraphRange(0));
    }

    auto& o = m.gGraphOptions;
    o(4) = c.cboDisplaySeries == SeriesAvgMinMax;
    o(5) = c.cboDisplaySeries == SeriesAvgStdDev;
    o(6) = c.cboDisplaySeries == SeriesAvgCentralTendency;
    o(1) = c.chkDisplayArea;
    o(3) = c.chkDisplayAs;
    o(0) = c.chkSameScale;
    o(7) = c.chkShowInterval;
    o(8) = c.chkIncludeMean;

    // CInt throws for a count outside the 16-bit range. cmdApply_Click reports the error, and
    // everything stored above stays stored.
    m.gGraphNumStd = CInt(Val(c.txtNumStdDev));
    m.gGraphPercCT = static_cast<F32>(Val(c.txtPercCentTend) / 100.0);
    return true;
}

// Only bounds are checked. Box 0 is checked against the stored line start, later boxes against the
// previous box (a blank one reads as 0), and all against the run length. A value equal to its
// lower bound raises no warning.
std::string IntervalBoxWarning(int box, const GraphOptionControls& c) {
    const std::string& text = c.txtTimesteps.at(static_cast<size_t>(box));
    if (text.empty()) return "";
    const double v = Val(text);
    const int years = ResultsTimesteps();
    if (box == 0) {
        if (v < model().gLineGraphRange(0) || v > years)
            return "Time steps must be greater than Start Year and less than the End Year.";
        return "";
    }
    if (v < Val(c.txtTimesteps[static_cast<size_t>(box - 1)]) || v > years)
        return "Time steps must be greater than Start Year, greater than preceding value, and less "
               "than the End Year.";
    return "";
}

// ---- the window's logic -------------------------------------------------------

void GraphOptionsLogic::Form_Load() {
    displayVariables = DisplayVariableList();
    controls = GraphOptionControls();
    controls.optGTypeBar = true;
    controls.attributeSetting = DispTotals;
    ShowGraphOptions(controls);
    // Item choices from an earlier opening are forgotten, so the first Apply for each display
    // variable opens its picker.
    mSelections.clear();
    mOptionsChanged = false;
}

void GraphOptionsLogic::Form_Activate() {
    if (!mOptionsChanged) ShowGraphOptions(controls);
}

void GraphOptionsLogic::cmdApply_Click(int code, const std::string& entryText) {
    try {
        Apply(code, entryText);
    } catch (const std::exception& e) {
        ShowError(e, "frmGraphOpt", "cmdApply_Click");
    }
}

void GraphOptionsLogic::Apply(int code, const std::string& entryText) {
    const bool bar = controls.optGTypeBar;
    // When StoreGraphOptions refuses the options, Apply returns before the results window is
    // touched.
    if (mOptionsChanged) {
        if (!StoreGraphOptions(controls)) return;
        statusStrip().SetModified(true);
        mOptionsChanged = false;
    }
    IResultsWindow& w = resultsWindow();
    const bool wasLoaded = w.FormLoaded();
    WindowRect place;
    if (wasLoaded) {
        place = w.Geometry();
        w.Unload();
    }

    const int setting = controls.attributeSetting;
    const char* const kSettingMessage = "Please select an appropriate Attribute Setting on the Options tab.";
    // Bar kinds draw every item and take no selection; line kinds take the remembered or newly
    // picked items. The attribute cases below ignore the bar/line choice.
    switch (code) {
    case DisplayClasses:
        if (bar) DoGraphBarClass();
        else DoGraphTimeClass(GetGraphItems(code));
        break;
    case DisplayCoverTypes:
        if (bar) DoGraphBarCoverType();
        else DoGraphTimeCoverType(GetGraphItems(code));
        break;
    case DisplayStages:
        if (bar) DoGraphBarStructuralStage();
        else DoGraphTimeStructuralStage(GetGraphItems(code));
        break;
    case DisplayTransGroups:
        if (bar) DoGraphBarTransitions();
        else if (GetTransGroupItems()) DoGraphTimeTransitions();
        break;
    case DisplayCalculated:
        if (setting >= DispTotals && setting <= DispAvgAffected)
            DoGraphCalcAttributes(setting, GetGraphItems(code));
        else
            MsgBox(kSettingMessage, mb::Exclamation);
        break;
    case DisplayNumeric:
        if (setting == DispTotals) DoGraphNumericAttributes(1, GetGraphItems(code));
        else if (setting == DispAverages) DoGraphNumericAttributes(2, GetGraphItems(code));
        else MsgBox(kSettingMessage, mb::Exclamation);
        break;
    default:
        if (code < DisplayCategorical) break;
        // The position can lie past the end if categorical attributes were removed after the list
        // was built in Form_Load.
        if (code - DisplayCategorical < Count(ProjectAttrs(&CProject::AttrCategoricals)))
            DoGraphCategoricalAttributes(code - DisplayCategorical, GetGraphItems(code));
        else
            MsgBox("The number of Categorical Attributes has changed since the last model run. Results "
                   "cannot be shown for Display Variable type of '" + entryText + "'.",
                   mb::Exclamation, "Attribute Error");
        break;
    }

    if (wasLoaded && w.FormLoaded()) w.SetGeometry(place);
}

void GraphOptionsLogic::cmdSelectGraphs_Click(int code) {
    // The chosen last index is copied into graphState so GetTransGroupItems can restore it after
    // this window unloads.
    if (code == DisplayTransGroups) {
        ChooseTransGroups();
        graphState().mTransGroupLastIndex = model().gGraphLastIndex;
        return;
    }
    if (code >= DisplayCategorical &&
        code - DisplayCategorical >= Count(ProjectAttrs(&CProject::AttrCategoricals))) {
        MsgBox("The selected Display Variable Categorical Attribute no longer exists. Results cannot "
               "be shown.",
               mb::OKOnly, "Attribute Error");
        return;
    }
    // The picker starts from the remembered items. A cancel hands those back, so the saved choice
    // is unchanged.
    SaveSelection(code, ChooseGraphItems(code, GetSavedSelection(code)));
}

std::vector<int> GraphOptionsLogic::GetSavedSelection(int code) const {
    const auto it = mSelections.find(code);
    return it == mSelections.end() ? std::vector<int>() : it->second;
}

void GraphOptionsLogic::SaveSelection(int code, std::vector<int> items) {
    mSelections[code] = std::move(items);
}

std::vector<int> GraphOptionsLogic::GetGraphItems(int code) {
    std::vector<int> items = GetSavedSelection(code);
    // With nothing remembered, the picker opens at once. A cancel saves an empty choice, so the
    // next Apply asks again.
    if (items.empty()) {
        items = ChooseGraphItems(code, items);
        SaveSelection(code, items);
    }
    return items;
}

bool GraphOptionsLogic::GetTransGroupItems() {
    Model& m = model();
    for (int i = 0; i <= 3; ++i) {
        // Any used slot among the first four means groups are already chosen. gGraphLastIndex is
        // then restored from the copy in graphState.
        if (m.gGraphTransGroups.at(i) != -1) {
            m.gGraphLastIndex = graphState().mTransGroupLastIndex;
            return true;
        }
    }
    if (!ChooseTransGroups()) return false;
    graphState().mTransGroupLastIndex = m.gGraphLastIndex;
    return true;
}

bool GraphOptionsLogic::ChooseTransGroups() { return pickers_.ChooseTransGroups(); }

std::vector<int> GraphOptionsLogic::ChooseGraphItems(int code, const std::vector<int>& current) {
    const Model& m = model();
    const int p = m.gCurPVT;
    PickListRequest r;
    r.current = current;
    auto add = [&r](std::string label, int value) {
        r.labels.push_back(std::move(label));
        r.values.push_back(value);
    };
    auto captions = [&r](const std::string& what) {
        r.caption = "Graphs for " + what;
        r.availableCaption = "Available " + what;
        r.selectedCaption = "Selected " + what;
    };
    switch (code) {
    case DisplayClasses:
        captions("Classes");
        for (int c = 1; c <= m.gNumClasses; ++c) {
            std::string letters = NumberToLetters(static_cast<int16_t>(c));
            if (letters.size() == 1) letters = "_" + letters;
            add(letters + ": " + GetCoverTypeName(m.gClassCover.at(p, c)) + ", " +
                    GetStageName(m.gClassStage.at(p, c)),
                c);
        }
        break;
    case DisplayCoverTypes: {
        captions("Cover Types");
        for (int c = 1; c <= m.gNumClasses; ++c) {
            const int n = m.gClassCover.at(p, c);
            // Each cover type is listed once, in the order of its first class. Classes with a
            // cover of 0 or below are skipped.
            if (n <= 0 || std::find(r.values.begin(), r.values.end(), n) != r.values.end()) continue;
            add(GetCoverTypeName(static_cast<int16_t>(n)), n);
        }
        break;
    }
    case DisplayStages:
        captions("Structural Stages");
        for (int c = 1; c <= m.gNumClasses; ++c) {
            if (m.gClassCover.at(p, c) <= 0) continue;
            const int s = m.gClassStage.at(p, c);
            std::string name = GetStageName(static_cast<int16_t>(s));
            // Stages are deduplicated by name, not by code: two codes with the same name appear
            // once, under the first code found.
            if (std::find(r.labels.begin(), r.labels.end(), name) != r.labels.end()) continue;
            add(std::move(name), s);
        }
        break;
    case DisplayCalculated:
    case DisplayNumeric: {
        const CAttrs* attrs = code == DisplayCalculated ? ProjectAttrs(&CProject::AttCalcs)
                                                        : ProjectAttrs(&CProject::AttrNumerics);
        captions(code == DisplayCalculated ? "Calculated Attributes" : "Numeric Attributes");
        for (int32_t i = 0; i < Count(attrs); ++i) add(attrs->Item(i + 1)->Name(), i);
        break;
    }
    default: {
        if (code < DisplayCategorical) return current;
        captions("Categorical Attribute Values");
        const CAttrs* cats = ProjectAttrs(&CProject::AttrCategoricals);
        if (!cats || code - DisplayCategorical >= cats->Count()) return current;
        const auto values = cats->Item(code - DisplayCategorical + 1)->Values().GetDistinctValues();
        for (size_t i = 0; i < values.size(); ++i) add(values[i], static_cast<int>(i));
        break;
    }
    }
    return ShowPickLists(std::move(r));
}

std::vector<int> GraphOptionsLogic::ShowPickLists(PickListRequest request) {
    const std::optional<std::vector<int>> chosen = pickers_.ShowPickLists(request);
    if (!chosen) return request.current;
    // All chosen items are returned even past four; the graph kinds use only the first MaxGraphs,
    // as the message says.
    if (chosen->size() > MaxGraphs)
        MsgBox("Only the first 4 selected items will be graphed.", mb::Information);
    return *chosen;
}
