#pragma once
// The numbers the result charts plot, taken from the statistics arrays of
// the last run for the chosen display series.
#include <cstdint>

#include "core/model/MArray.h"

// (chart, point, series slot). Slot 0 is never written; an element nothing
// wrote holds 0, which is how an empty element counts everywhere.
using GraphSeriesArray = MArray<double, 3>;

inline constexpr int MaxGraphs = 4;

// GraphDisplaySeries: list positions of the display-series choice.
enum GraphDisplaySeries : int {
    SeriesLastSimulation = 0,
    SeriesAvgMinMax = 1,
    SeriesAvgStdDev = 2,
    SeriesAvgCentralTendency = 3,
};

// ResultKind: 1 classes, 2 transition-group slots, 3 cover-type ordinals,
// 4 stage codes, 5 + v attribute value index v, -v calculated-attribute
// variant v (0 totals, 1 average over the total area, 2 over the affected area).
inline constexpr long KindClass = 1;
inline constexpr long KindTransitions = 2;
inline constexpr long KindCoverType = 3;
inline constexpr long KindStage = 4;
inline constexpr long KindAttribute = 5;

// The display series the graph options select; option 4 wins over 5 and 5 over 6.
int CurrentDisplaySeries();
// Upper bound of the series slots a graph kind creates: 1 or 3.
int SeriesUpperBound();

// Adds weight x the statistics of item at timestep into every slot of the
// display series at data(chart, point, slot). With "Display area values"
// and scaleToArea the weight also turns a percentage of cells into an area
// of the current region. A subscript outside the statistics or the data
// raises error 9.
void AddGraphValue(GraphSeriesArray& data, int chart, int point, int timestep, int item,
                   double weight, long kind, bool scaleToArea);
// The line graphs' entry: with the 10-year moving average on, point t gets
// the mean of timesteps 1..t (t < 10) or t-9..t, slot by slot; timestep 0
// is plotted as it is.
void AddGraphValueMovingAvg(GraphSeriesArray& data, int chart, int point, int timestep, int item,
                            double weight, long kind, bool scaleToArea);
