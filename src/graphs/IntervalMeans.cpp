/*
 * Holds the program-wide graph state and computes the interval means that line charts draw as step
 * lines. CalcIntervalMeans reads gNumGraphIntervals and gGraphIntervalEnds, so they must be stored
 * before it runs.
 */
#include "graphs/IntervalMeans.h"

#include "core/model/Model.h"
#include "graphs/ResultsWindow.h"

GraphState& graphState() {
    static GraphState s;
    return s;
}

void ResetGraphState() { graphState() = GraphState(); }

void CalcIntervalMeans(GraphSeriesArray& data) {
    const Model& m = model();
    const int lastSlot = data.UBound(3);
    // Three step lines only when there are three slots and option 8 is on; otherwise one, from the
    // last slot.
    const int M = lastSlot > 1 && m.gGraphOptions(8) ? 3 : 1;
    data.RedimPreserve(data.UBound(1), data.UBound(2), lastSlot + M);
    const int n = m.gNumGraphIntervals;
    const int G = m.gGraphLastIndex;
    auto& means = graphState().gGraphIntervalMeans;
    means.Redim(G, n, M);
    const auto& ends = m.gGraphIntervalEnds;
    for (int g = 0; g <= G; ++g) {
        for (int k = 1; k <= M; ++k) {
            const int line = M == 1 ? lastSlot : k;
            const int step = lastSlot + k;
            for (int i = 1; i <= n; ++i) {
                // Ends 0, 10, 30, 50 give intervals 0..10, 11..30 and 31..50. Points in data are
                // indexed by timestep here.
                const int first = ends.at(i - 1) + (i >= 2 ? 1 : 0);
                const int last = ends.at(i);
                if (last < first) continue;
                float sum = 0;
                for (int t = first; t <= last; ++t)
                    sum = static_cast<float>(sum + data.at(g, t, line));
                const float mean = sum / static_cast<float>(last - first + 1);
                means(g, i, k) = mean;
                for (int t = first; t <= last; ++t) data(g, t, step) = mean;
            }
        }
    }
}

void ShowMeanGrid(bool show) {
    const bool visible = show && model().gNumGraphIntervals != 0;
    graphState().gMeanGridVisible = visible;
    resultsWindow().ShowMeanGrid(visible);
}
