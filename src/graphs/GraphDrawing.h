#pragma once
// Drawing a filled graph data array as line charts (one per graphed item)
// or bar charts (one per bar timestep) in the Results window.
#include <string>
#include <vector>

#include "graphs/GraphSeries.h"
#include "graphs/ResultsWindow.h"

// The charts, labels and caption DrawTimeGraph shows, without showing them.
// Appends the interval-mean series to data when they are asked for.
GraphPicture BuildTimeGraph(GraphSeriesArray& data, std::string& title,
                            std::vector<std::string>& labels);
// labels: chart 0..3. Clears them for attribute graphs (titles with
// "Calculated" or "Over Time"), whose label becomes the y-axis title.
void DrawTimeGraph(GraphSeriesArray& data, std::string& title, std::vector<std::string>& labels);

// labels: by item, from 1. Refuses fewer than two items with a message.
GraphPicture BuildBarGraph(int numItems, const GraphSeriesArray& data, const std::string& title,
                           const std::vector<std::string>& labels, const std::string& xAxisTitle,
                           const std::string& yAxisTitle);
void DrawBarGraph(int numItems, const GraphSeriesArray& data, std::string& title,
                  const std::vector<std::string>& labels, const std::string& xAxisTitle,
                  const std::string& yAxisTitle);

// Raises maximum to a round value and gives the number of y-axis intervals.
void ScaleYAxis(long& maximum, int& ticks);

// The smallest of 1, 2, 2.5 and 5 times a power of ten not below raw (> 0).
double RoundStep(double raw);

// The y axis of one chart: from 0 to top, a labelled tick every step. At
// least one tick lies between 0 and the top, and every tick at a multiple
// of a round step (RoundStep).
struct YAxisScale {
    double top = 1;
    double step = 0.2;
};
// fixed: the shared maximum and intervals of ScaleYAxis, kept as the top;
// otherwise the top leaves room above the chart's largest value, so that a
// line at the largest value is not drawn on the plot's border.
// maxIntervals: at most so many intervals (0: as the drawing asks).
YAxisScale ChartYAxis(bool fixed, double fixedMax, int fixedIntervals, double largest, int maxIntervals);

// The labelled points (from 1) of a time axis whose first point is timestep
// first: the timesteps that are multiples of the smallest step of 1, 2 or 5
// times a power of ten that is at least minStep, so labels read as round
// numbers. A range holding no such timestep labels its first point.
std::vector<int> TimeAxisLabelPoints(int first, int count, int minStep);
