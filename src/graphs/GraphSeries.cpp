/*
 * Turns the last run's statistics into chart values. Stat picks the statistics array by result
 * kind. AddGraphValue adds weighted values into the slots of the chosen display series.
 * AddGraphValueMovingAvg spreads one point over up to ten timesteps through it. The display series
 * is read from gGraphOptions on each call.
 */
#include "graphs/GraphSeries.h"

#include "core/model/Model.h"

namespace {

// StatLayer
constexpr int LayerFirstSim = 1, LayerMin = 2, LayerMax = 3, LayerMean = 4, LayerStdDev = 5;

// Kinds 1 to 4 have their own arrays. Kinds 5 and above index attribute values from 0, so kind 7
// is value 2; 0 or below selects calculated variant -kind.
float Stat(const Model& m, long kind, int layer, int t, int item) {
    switch (kind) {
    case KindClass: return m.gClassStats.at(layer, t, item);
    case KindTransitions: return m.gTransTypeStats.at(layer, t, item);
    case KindCoverType: return m.gCoverTypeStats.at(layer, t, item);
    case KindStage: return m.gStageStats.at(layer, t, item);
    default:
        if (kind >= KindAttribute) return m.gAttrStats.at(layer, t, item, kind - KindAttribute);
        return m.gCalcAttrStats.at(layer, t, item, -kind);
    }
}

}  // namespace

int CurrentDisplaySeries() {
    const auto& o = model().gGraphOptions;
    if (o(4)) return SeriesAvgMinMax;
    if (o(5)) return SeriesAvgStdDev;
    if (o(6)) return SeriesAvgCentralTendency;
    return SeriesLastSimulation;
}

int SeriesUpperBound() { return CurrentDisplaySeries() == SeriesLastSimulation ? 1 : 3; }

void AddGraphValue(GraphSeriesArray& data, int chart, int point, int timestep, int item,
                   double weight, long kind, bool scaleToArea) {
    const Model& m = model();
    // Example: a weight of 1 in a region of area 2000 becomes 20, so a statistic of 15 percent
    // adds 300.
    if (m.gGraphOptions(1) && scaleToArea) weight = weight * m.gRegionArea.at(m.gCurRegion) / 100.0;
    // Values are added, not assigned, so several items or timesteps can sum into one point.
    auto add = [&](int slot, double value) { data.at(chart, point, slot) += weight * value; };
    auto A = [&](int layer) { return Stat(m, kind, layer, timestep, item); };

    switch (CurrentDisplaySeries()) {
    case SeriesAvgMinMax:
        add(1, A(LayerMax));
        add(2, A(LayerMin));
        add(3, A(LayerMean));
        break;
    case SeriesAvgStdDev: {
        const float mean = A(LayerMean);
        const float spread = static_cast<float>(m.gGraphNumStd) * A(LayerStdDev);
        add(1, static_cast<float>(mean + spread));
        add(2, static_cast<float>(mean - spread));
        add(3, mean);
        break;
    }
    case SeriesAvgCentralTendency: {
        const float lo = A(LayerMin), hi = A(LayerMax);
        // The band keeps the middle gGraphPercCT share of the min-max range. Min 10, max 30 and
        // 0.8 give b = 2, so the slots get 28 and 12.
        const float b = static_cast<float>(static_cast<double>(hi - lo) *
                                           ((1.0 - static_cast<double>(m.gGraphPercCT)) / 2.0));
        add(1, static_cast<float>(hi - b));
        add(2, static_cast<float>(lo + b));
        add(3, A(LayerMean));
        break;
    }
    default: add(1, A(LayerFirstSim)); break;
    }
}

void AddGraphValueMovingAvg(GraphSeriesArray& data, int chart, int point, int timestep, int item,
                            double weight, long kind, bool scaleToArea) {
    const int t = timestep;
    if (!model().gGraphOptions(3) || t <= 0) {
        AddGraphValue(data, chart, point, t, item, weight, kind, scaleToArea);
        return;
    }
    // Example: t = 4 adds timesteps 1 to 4 at a quarter each, and t = 15 adds 6 to 15 at a tenth
    // each; timestep 0 never enters the window.
    const int first = t <= 9 ? 1 : t - 9;
    const double share = t <= 9 ? 1.0 / t : 0.1;
    for (int k = first; k <= t; ++k)
        AddGraphValue(data, chart, point, k, item, weight * share, kind, scaleToArea);
}
