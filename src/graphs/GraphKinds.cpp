/*
 * Runs each results graph. It picks the items to graph and their labels from the model, the
 * current pathway set and the project's attributes, fills a graph series array through
 * AddGraphValue or AddGraphValueMovingAvg, and hands it to DrawTimeGraph or DrawBarGraph. Line
 * graphs keep at most MaxGraphs items and set gGraphLastIndex before drawing, which the drawing
 * reads. Bar graphs make one chart per bar timestep up to gBarGraphLastIndex. Attribute graphs
 * first check the selection against the attributes defined now and those present at the last run.
 */
#include "graphs/GraphKinds.h"

#include <algorithm>
#include <string>

#include "core/CSession.h"
#include "core/ErrorReport.h"
#include "core/StaleResults.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "graphs/GraphDrawing.h"
#include "graphs/GraphSeries.h"
#include "platform/host.h"
#include "store/CProject.h"

namespace {

const char* const kAttributeError = "Attribute Error";

// The class as NumberToLetters gives it, with its cover type and stage names from the current
// pathway set.
std::string ClassLabel(int c) {
    const Model& m = model();
    return "Class " + NumberToLetters(static_cast<int16_t>(c)) + ": " +
           GetCoverTypeName(m.gClassCover.at(m.gCurPVT, c)) + ", " +
           GetStageName(m.gClassStage.at(m.gCurPVT, c));
}

// Units, when present, follow the name in parentheses.
std::string AttrLabel(const CAttr& a) {
    return a.Units().empty() ? a.Name() : a.Name() + " (" + a.Units() + ")";
}

// Takes a CProject getter by member pointer; without an open project the answer is null, which
// Count reads as zero.
const CAttrs* Attrs(const std::shared_ptr<CAttrs>& (CProject::*which)() const) {
    const auto& p = gProject();
    return p ? ((*p).*which)().get() : nullptr;
}
int32_t Count(const CAttrs* a) { return a ? a->Count() : 0; }

GraphSeriesArray NewLineData() {
    return GraphSeriesArray(MaxGraphs - 1, ResultsTimesteps(), SeriesUpperBound());
}

// Fills one chart per item (at most four) over every timestep, sets
// gGraphLastIndex and draws.
void DrawLines(const std::vector<int>& items, std::vector<std::string> labels, std::string title,
               long kind, bool scaleToArea, double weight = 1.0) {
    // Each timestep t is added as the span t to t, one chart per item; an empty item list sets
    // gGraphLastIndex to -1.
    GraphSeriesArray data = NewLineData();
    const int n = std::min<int>(static_cast<int>(items.size()), MaxGraphs);
    const int years = ResultsTimesteps();
    for (int g = 0; g < n; ++g)
        for (int t = 0; t <= years; ++t)
            AddGraphValueMovingAvg(data, g, t, t, items[g], weight, kind, scaleToArea);
    model().gGraphLastIndex = static_cast<I16>(n - 1);
    labels.resize(MaxGraphs);
    DrawTimeGraph(data, title, labels);
}

std::string YTitleBar() { return model().gGraphOptions(1) ? "Area " : "% Cells "; }

// Every bar timestep gets a chart of the items at points 1..n.
void DrawBars(const std::vector<int>& items, const std::vector<std::string>& labels,
              std::string title, const std::string& xTitle, long kind, int pointBound) {
    const Model& m = model();
    // pointBound must be at least the item count; every caller passes a bound no smaller than its
    // items.
    GraphSeriesArray data(m.gBarGraphLastIndex, pointBound, SeriesUpperBound());
    const int n = static_cast<int>(items.size());
    for (int b = 0; b <= m.gBarGraphLastIndex; ++b)
        for (int p = 1; p <= n; ++p)
            AddGraphValue(data, b, p, m.gBarGraphTimesteps.at(b), items[p - 1], 1.0, kind, true);
    DrawBarGraph(n, data, title, labels, xTitle, YTitleBar());
}

// Keeps the selection's order.
std::vector<int> FirstFour(const GraphSelection& s) {
    return {s.begin(), s.begin() + std::min<size_t>(s.size(), MaxGraphs)};
}

}  // namespace

void DoGraphTimeClass(const GraphSelection& classes) {
    if (classes.empty()) return;
    const std::vector<int> items = FirstFour(classes);
    std::vector<std::string> labels;
    for (int c : items) labels.push_back(ClassLabel(c));
    DrawLines(items, labels, "Results: Time - Class", KindClass, true);
}

void DoGraphTimeCoverType(const GraphSelection& coverNumbers) {
    if (coverNumbers.empty()) return;
    std::vector<int> items;
    std::vector<std::string> labels;
    for (int n : FirstFour(coverNumbers)) {
        // The graph item is the cover type's index, while the label comes from its number.
        items.push_back(model().gCoverTypeIndex.at(n));
        labels.push_back(GetCoverTypeName(static_cast<int16_t>(n)));
    }
    DrawLines(items, labels, "Results: Time - Cover Type", KindCoverType, true);
}

void DoGraphTimeStructuralStage(const GraphSelection& stageCodes) {
    if (stageCodes.empty()) return;
    const std::vector<int> items = FirstFour(stageCodes);
    std::vector<std::string> labels;
    for (int s : items) labels.push_back(GetStageName(static_cast<int16_t>(s)));
    DrawLines(items, labels, "Results: Time - Structural Stage", KindStage, true);
}

void DoGraphTimeTransitions() {
    try {
        Model& m = model();
        // Relies on gGraphLastIndex and gGraphTransGroups left by an earlier selection; a negative
        // index draws nothing.
        if (m.gGraphLastIndex < 0) return;
        GraphSeriesArray data = NewLineData();
        std::vector<std::string> labels(MaxGraphs);
        const int years = ResultsTimesteps();
        for (int g = 0; g <= m.gGraphLastIndex; ++g) {
            const int slot = m.gGraphTransGroups.at(g);
            switch (slot) {
            case SlotAllTransitions: labels[g] = "All Transitions"; break;
            case SlotDeterministic: labels[g] = "Deterministic Transitions"; break;
            case SlotAllProbabilistic: labels[g] = "All Probabilistic Transitions"; break;
            // Other slots name a transition group at position slot minus 2.
            default: labels[g] = m.gTransGroupNames.at(slot - 2); break;
            }
            for (int t = 0; t <= years; ++t)
                AddGraphValueMovingAvg(data, g, t, t, slot, 1.0, KindTransitions, true);
        }
        std::string title = "Results: Time - Transitions";
        DrawTimeGraph(data, title, labels);
    } catch (const std::exception& e) {
        ShowError(e, "Graph", "DoGraphTimeTransitions");
    }
}

void DoGraphCalcAttributes(int variant, const GraphSelection& positions) {
    const CAttrs* calcs = Attrs(&CProject::AttCalcs);
    const int known = model().gCalcAttrStats.UBound(3);
    // Every position is checked, not only the graphed first ones, before anything is drawn;
    // positions are 0-based while the collection is read from 1.
    for (int i : positions) {
        if (i < 0 || i >= Count(calcs)) {
            MsgBox("The number of Calculated attributes previously selected is greater than the number "
                   "of attributes currently defined. Results cannot be shown.",
                   mb::OKOnly, kAttributeError);
            return;
        }
        // A position above the third upper bound of gCalcAttrStats has no stored results.
        if (i > known) {
            MsgBox("The attribute '" + calcs->Item(i + 1)->Name() +
                       "' was not present when the model was run. Results cannot be shown.",
                   mb::OKOnly, kAttributeError);
            return;
        }
    }
    if (positions.empty()) return;
    const std::vector<int> items = FirstFour(positions);
    std::vector<std::string> labels;
    for (int i : items) labels.push_back(AttrLabel(*calcs->Item(i + 1)));
    static const char* const titles[3] = {"Results: Attributes - Calculated Totals",
                                          "Results: Attributes - Calculated Average (total & area)",
                                          "Results: Attributes - Calculated Average (affected area)"};
    // A variant outside 0 to 2 takes the first title; the kind passed on is the negated variant,
    // and values are not scaled to area.
    const std::string title = variant >= 0 && variant <= 2 ? titles[variant] : titles[0];
    DrawLines(items, labels, title, -variant, false);
}

void DoGraphNumericAttributes(int variant, const GraphSelection& positions) {
    const Model& m = model();
    // Variant 1 draws totals, weighting each value by the current region's area; other variants
    // draw averages with weight 1.
    const double weight = variant == 1 ? m.gRegionArea.at(m.gCurRegion) : 1.0;
    const CAttrs* numerics = Attrs(&CProject::AttrNumerics);
    const int fileAttrs = Count(numerics) + Count(Attrs(&CProject::AttrCategoricals));
    for (int i : positions) {
        if (i < 0 || i >= Count(numerics)) {
            MsgBox("The number of attributes previously selected is greater than the number of "
                   "attributes currently defined. Results cannot be shown.",
                   mb::OKOnly, kAttributeError);
            return;
        }
        // Compares the numeric and categorical counts together against the attributes recorded at
        // the last run. The test does not depend on i, so it applies whenever positions is not
        // empty.
        if (fileAttrs > m.gAttrStats.UBound(3) + 1) {
            MsgBox("There are currently more attributes defined than where present when the model "
                   "was last run. Results cannot be shown.",
                   mb::OKOnly, kAttributeError);
            return;
        }
    }
    if (positions.empty()) return;
    std::vector<int> items;
    std::vector<std::string> labels;
    for (int i : FirstFour(positions)) {
        const CAttr& a = *numerics->Item(i + 1);
        items.push_back(a.ID());
        labels.push_back(AttrLabel(a));
    }
    DrawLines(items, labels,
              variant == 1 ? "Results: Attributes - Total Over Time"
                           : "Results: Attributes - Average Over Time",
              KindAttribute, false, weight);
}

// attribute is 0-based; values index the attribute's distinct values, and each value's index
// offsets KindAttribute.
void DoGraphCategoricalAttributes(int attribute, const GraphSelection& values) {
    if (values.empty()) return;
    const CAttrs* cats = Attrs(&CProject::AttrCategoricals);
    if (!cats) return;
    const CAttr& a = *cats->Item(attribute + 1);
    const std::vector<std::string> distinct = a.Values().GetDistinctValues();
    GraphSeriesArray data = NewLineData();
    std::vector<std::string> labels(MaxGraphs);
    const std::vector<int> chosen = FirstFour(values);
    const int years = ResultsTimesteps();
    for (int g = 0; g < static_cast<int>(chosen.size()); ++g) {
        const int v = chosen[g];
        // An index outside the distinct values throws instead of showing a message.
        if (v < 0 || v >= static_cast<int>(distinct.size()))
            throw KelvoError(kelvo_err::SubscriptOutOfRange, "Graph", "Subscript out of range");
        labels[g] = distinct[static_cast<size_t>(v)];
        for (int t = 0; t <= years; ++t)
            AddGraphValueMovingAvg(data, g, t, t, a.ID(), 1.0, KindAttribute + v, true);
    }
    model().gGraphLastIndex = static_cast<I16>(chosen.size() - 1);
    std::string title = "Results: Categorical Attributes - " + a.Name();
    DrawTimeGraph(data, title, labels);
}

void DoGraphBarClass() {
    const Model& m = model();
    std::vector<int> items;
    std::vector<std::string> labels{""};
    // Only classes with a positive cover type in the current pathway set become bars, labelled by
    // NumberToLetters.
    for (int c = 1; c <= m.gNumClasses; ++c) {
        if (m.gClassCover.at(m.gCurPVT, c) <= 0) continue;
        items.push_back(c);
        labels.push_back(NumberToLetters(static_cast<int16_t>(c)));
    }
    DrawBars(items, labels, "Results: Bar - Class", "Class", KindClass, m.gNumClasses);
}

void DoGraphBarCoverType() {
    const Model& m = model();
    std::vector<int> numbers;
    for (int c = 1; c <= m.gNumClasses; ++c) {
        const int n = m.gClassCover.at(m.gCurPVT, c);
        if (n < 1 || n > MaxCoverTypeNumber || m.gCoverTypeIndex(n) <= 0) continue;
        // Each cover number appears once, in the order of its first class: covers 3, 5, 3 give
        // bars 3 and 5.
        if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
    }
    std::vector<int> items;
    std::vector<std::string> labels{""};
    for (int n : numbers) {
        items.push_back(m.gCoverTypeIndex(n));
        labels.push_back(GetCoverTypeAbbrev(static_cast<int16_t>(n)));
    }
    DrawBars(items, labels, "Results: Bar - Cover Type", "Cover type", KindCoverType, m.gNumClasses);
}

void DoGraphBarStructuralStage() {
    const Model& m = model();
    std::vector<int> items;
    std::vector<std::string> labels{""};
    // Stages appear in ascending order, each once, and only when some class in the current pathway
    // set uses it.
    for (int s = 1; s <= MaxStructuralStages; ++s) {
        for (int c = 1; c <= m.gNumClasses; ++c) {
            if (m.gClassStage.at(m.gCurPVT, c) != s) continue;
            items.push_back(s);
            labels.push_back(m.gStageAbbrevs(s));
            break;
        }
    }
    DrawBars(items, labels, "Results: Bar - Structural Stage", "Structural stage", KindStage,
             m.gNumClasses);
}

void DoGraphBarTransitions() {
    Model& m = model();
    const int numTTypes = session().NumTTypes();
    std::vector<int> items{SlotDeterministic};
    // The first bar is the deterministic slot, labelled Succ; the empty first label fills point 0,
    // which the bar graph does not read.
    std::vector<std::string> labels{"", "Succ"};
    for (int slot = 3; slot <= numTTypes; ++slot) {
        const int g = slot - 2;
        const std::string name = g <= m.gTransGroupNames.UBound() ? m.gTransGroupNames(g) : "";
        // Groups are taken from slot 3 up to the first missing or empty name; each label keeps the
        // first four characters of the name.
        if (name.empty()) break;
        items.push_back(slot);
        labels.push_back(name.substr(0, 4));
    }
    const I16 kept = m.gBarGraphTimesteps(0);
    // A first bar timestep of 0 is drawn as timestep 1 and restored afterwards, also when drawing
    // throws.
    if (kept == 0) m.gBarGraphTimesteps(0) = 1;
    try {
        DrawBars(items, labels, "Results: Bar - Transitions (Single Timestep) ", "Transitions Group",
                 KindTransitions, numTTypes);
    } catch (...) {
        m.gBarGraphTimesteps(0) = kept;
        throw;
    }
    m.gBarGraphTimesteps(0) = kept;
}
