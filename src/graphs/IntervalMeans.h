#pragma once
// Means of the line-graph lines over the graph intervals: step lines in the
// charts and numbers in the Results window's grid.
#include <cstdint>

#include "core/model/MArray.h"
#include "graphs/GraphSeries.h"

// Program-wide state of the results graphs that is not saved with a project.
struct GraphState {
    // The interval-means grid is shown.
    bool gMeanGridVisible = false;
    // (chart 0..gGraphLastIndex, interval 0..n, line 0..M); index 0 of the
    // last two stays 0.
    MArray<float, 3> gGraphIntervalMeans;
    // gGraphLastIndex of the transition-group choice; survives the options
    // window's unloading.
    int16_t mTransGroupLastIndex = 0;
};

GraphState& graphState();
void ResetGraphState();

// Widens data's series slots by the step lines and fills gGraphIntervalMeans.
void CalcIntervalMeans(GraphSeriesArray& data);
// Sets gMeanGridVisible (show, and there are intervals) and shows or hides
// the grid of the Results window.
void ShowMeanGrid(bool show);
