/*
 * Turns filled graph series arrays into chart pictures for the Results window: time graphs give
 * one line chart per graphed item, and bar graphs give one chart per bar timestep. The Build
 * functions compute charts and caption from the model's graph options without showing them; the
 * Draw functions show them. ScaleYAxis gives the shared maximum and interval count when option 0
 * fixes the scale, and the remaining functions pick round ticks for a single chart.
 */
#include "graphs/GraphDrawing.h"

#include <algorithm>
#include <cmath>

#include "core/model/Model.h"
#include "graphs/IntervalMeans.h"
#include "platform/host.h"

namespace {

// Half-way values go to the even neighbour, as the runtime rounds.
long RoundEven(double v) { return static_cast<long>(std::nearbyint(v)); }

long WholeCeiling(double v) { return static_cast<long>(std::ceil(v)); }

// Negative values are drawn as zero.
double NotBelowZero(double v) { return v < 0 ? 0.0 : v; }

}  // namespace

// Rounds maximum up in place and sets ticks by band; a maximum of 1 or less keeps its value and
// gets five ticks. Examples: 7 grows to 8 with 4 ticks, and 45 grows to 50 with 5.
void ScaleYAxis(long& maximum, int& ticks) {
    long& m = maximum;
    if (m <= 1) {
        ticks = 5;
    } else if (m <= 10) {
        for (;;) {
            if (m % 5 == 0) { ticks = 5; break; }
            if (m % 4 == 0) { ticks = 4; break; }
            if (m % 3 == 0) { ticks = 3; break; }
            ++m;
        }
    } else if (m <= 30) {
        m = (m + 4) / 5 * 5;
        ticks = static_cast<int>(m / 5);
    } else if (m <= 60) {
        m = (m + 9) / 10 * 10;
        ticks = static_cast<int>(m / 10);
    } else if (m <= 100) {
        m = (m + 19) / 20 * 20;
        ticks = static_cast<int>(m / 20);
    } else {
        // Above 100, e comes from the base-ten logarithm and p is ten to the e; m is rounded up to
        // a multiple of step. Example: 340 has p 100 and step 50, so m becomes 350.
        const int e = static_cast<int>(std::log(static_cast<double>(m)) / std::log(10.0));
        long p = 1;
        for (int i = 0; i < e; ++i) p *= 10;
        const long half = p / 2;
        // Every multiple of half a power is an odd multiple of it or a
        // multiple of the whole power.
        const long step = e <= 3 ? half : p;
        m = (m + step - 1) / step * step;
        const double r = static_cast<double>(m) / static_cast<double>(p);
        long t = RoundEven(r);
        // When rounding moved r off its floor, t counts half-power intervals instead: 350 gives r
        // 3.5, which rounds to 4 rather than 3, so t becomes 7 intervals of 50.
        if (t != static_cast<long>(std::floor(r))) t = RoundEven(2 * r);
        // Eight or ten intervals are halved in number, doubling their size: 800 gives 4 intervals
        // of 200.
        if (t == 8) t = 4;
        if (t == 10) t = 5;
        ticks = static_cast<int>(t);
    }
}

// Option 1 picks area over percent of cells for the y title, and option 7 first appends interval
// means. Suffixes for options 3 to 6 are added to title in place and can combine.
GraphPicture BuildTimeGraph(GraphSeriesArray& data, std::string& title,
                            std::vector<std::string>& labels) {
    const Model& m = model();
    const auto& o = m.gGraphOptions;
    if (o(7)) CalcIntervalMeans(data);
    const int S = data.UBound(3);
    labels.resize(MaxGraphs);

    GraphPicture pic;
    std::string yTitle = o(1) ? "Area" : "% Cells";
    const bool attributeGraph =
        title.find("Calculated") != std::string::npos || title.find("Over Time") != std::string::npos;

    long yMax = -1;
    int yTicks = 0;
    // Never past the timesteps the series hold.
    const int first = m.gLineGraphRange(0), last = std::min<int>(m.gLineGraphRange(1), data.UBound(2));
    if (o(0)) {
        double largest = -1;
        // The shared scale looks at chart slots 0 to 3, graphed or not, within the clipped
        // timestep range.
        for (int g = 0; g <= 3; ++g)
            for (int s = 1; s <= S; ++s)
                for (int t = first; t <= last; ++t)
                    if (data.at(g, t, s) > largest) largest = data(g, t, s);
        yMax = WholeCeiling(largest);
        ScaleYAxis(yMax, yTicks);
    }

    const int span = last - first;
    const int k = span <= 10 ? 1 : span / 10;
    for (int g = 0; g <= m.gGraphLastIndex; ++g) {
        ChartContent& c = pic.charts.at(g);
        c.type = ChartType::Line;
        c.numPoints = span + 1;
        c.numSeries = S;
        c.yAxisTitle = yTitle;
        // For attribute graphs the item's label becomes the y title, and the chart title is left
        // empty.
        if (attributeGraph) {
            c.yAxisTitle = labels[g];
            labels[g].clear();
        }
        c.title = labels[g];
        c.labelInterval = k;
        c.xAxisTitle = "Time";
        c.fixedScale = o(0);
        c.yMax = yMax;
        c.yTicks = yTicks;
        c.values.assign(S, std::vector<double>());
        for (int s = 1; s <= S; ++s)
            for (int t = first; t <= last; ++t) c.values[s - 1].push_back(NotBelowZero(data.at(g, t, s)));
        for (int t = first; t <= last; ++t) c.pointLabels.push_back(std::to_string(t));
        c.visible = true;
    }

    if (o(3)) title += " (10-yr Avg)";
    if (o(4)) title += " (Avg, Min, Max)";
    if (o(5)) title += " (Avg +/- SD)";
    if (o(6)) title += " (Avg, Central tendency)";
    pic.caption = title;
    return pic;
}

void DrawTimeGraph(GraphSeriesArray& data, std::string& title, std::vector<std::string>& labels) {
    const GraphPicture pic = BuildTimeGraph(data, title, labels);
    resultsWindow().Show(pic);
    ShowMeanGrid(model().gGraphOptions(7));
}

// One chart per bar timestep up to gBarGraphLastIndex, each with numItems points; a single series
// draws as bars, more series as high-low charts. Only the first of options 4, 5 and 6 adds a
// suffix, and option 3 adds none.
GraphPicture BuildBarGraph(int numItems, const GraphSeriesArray& data, const std::string& title,
                           const std::vector<std::string>& labels, const std::string& xAxisTitle,
                           const std::string& yAxisTitle) {
    const Model& m = model();
    const auto& o = m.gGraphOptions;
    const int S = data.UBound(3);
    const int lastChart = m.gBarGraphLastIndex;

    long yMax = -1;
    int yTicks = 0;
    if (o(0)) {
        double largest = -1;
        for (int b = 0; b <= lastChart; ++b)
            for (int p = 1; p <= numItems; ++p)
                for (int s = 1; s <= S; ++s)
                    if (data.at(b, p, s) > largest) largest = data(b, p, s);
        yMax = WholeCeiling(largest);
        ScaleYAxis(yMax, yTicks);
    }

    GraphPicture pic;
    for (int b = 0; b <= lastChart; ++b) {
        ChartContent& c = pic.charts.at(b);
        c.type = S == 1 ? ChartType::Bar : ChartType::HighLow;
        c.numPoints = numItems;
        c.numSeries = S;
        c.title = "Timestep " + std::to_string(m.gBarGraphTimesteps.at(b));
        c.labelInterval = 1;
        c.xAxisTitle = xAxisTitle;
        c.yAxisTitle = yAxisTitle;
        c.fixedScale = o(0);
        c.yMax = yMax;
        c.yTicks = yTicks;
        c.pointColour = 5;
        c.values.assign(S, std::vector<double>());
        for (int s = 1; s <= S; ++s)
            for (int p = 1; p <= numItems; ++p) c.values[s - 1].push_back(NotBelowZero(data.at(b, p, s)));
        for (int p = 1; p <= numItems; ++p)
            c.pointLabels.push_back(p < static_cast<int>(labels.size()) ? labels[p] : "");
        c.visible = true;
    }

    pic.caption = title;
    if (o(4)) pic.caption += " (Avg, Min, Max)";
    else if (o(5)) pic.caption += " (Avg +/- SD)";
    else if (o(6)) pic.caption += " (Avg, Central tendency)";
    return pic;
}

void DrawBarGraph(int numItems, const GraphSeriesArray& data, std::string& title,
                  const std::vector<std::string>& labels, const std::string& xAxisTitle,
                  const std::string& yAxisTitle) {
    ShowMeanGrid(false);
    if (numItems <= 1) {
        MsgBox("Only one bar was chosen\n(e.g., one cover type/structural stage/attribute value)."
               "\n\nGraph will not be drawn.",
               mb::OKOnly, "ERROR");
        return;
    }
    const GraphPicture pic = BuildBarGraph(numItems, data, title, labels, xAxisTitle, yAxisTitle);
    title = pic.caption;
    resultsWindow().Show(pic);
}

// Example: minStep 7 tries 1, 2 and 5, then settles on 10; with first 3 and count 20 the labelled
// timesteps are 10 and 20, at points 8 and 18. A minStep of 1 or less keeps step 1.
std::vector<int> TimeAxisLabelPoints(int first, int count, int minStep) {
    long step = 1;
    for (long decade = 1; step < minStep; decade *= 10) {
        for (long m : {1L, 2L, 5L}) {
            step = m * decade;
            if (step >= minStep) break;
        }
    }
    std::vector<int> points;
    for (int p = 1; p <= count; ++p) {
        const long t = static_cast<long>(first) + p - 1;
        if (t % step == 0) points.push_back(p);
    }
    if (points.empty() && count > 0) points.push_back(1);
    return points;
}

// Example: 30 has power 10 and passes over 10, 20 and 25 before 50 is returned; 7 exceeds all four
// multiples and gets 10.
double RoundStep(double raw) {
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (m * power >= raw * (1 - 1e-9)) return m * power;
    return 10 * power;
}

namespace {

bool IsRound(double step) { return std::fabs(RoundStep(step) - step) <= step * 1e-9; }

}  // namespace

YAxisScale ChartYAxis(bool fixed, double fixedMax, int fixedIntervals, double largest, int maxIntervals) {
    // Automatic charts ask for five intervals; a shared scale for its own
    // count, or five when that leaves no tick between 0 and the top.
    const int wanted = fixed ? std::max(fixedIntervals, 5) : 5;
    const int most = std::max(2, maxIntervals > 0 ? maxIntervals : wanted);
    if (fixed) {
        const double top = fixedMax > 0 ? fixedMax : 1;
        // The drawing's own intervals where they fall on round values, else
        // the most intervals that do, else round steps below an unlabelled top.
        if (fixedIntervals >= 2 && fixedIntervals <= most && IsRound(top / fixedIntervals))
            return {top, top / fixedIntervals};
        for (int n = most; n >= 2; --n)
            if (IsRound(top / n)) return {top, top / n};
        return {top, RoundStep(top / most)};
    }
    // A twentieth of the largest value as room above it.
    const double target = largest > 0 ? largest * 1.05 : 1;
    const double step = RoundStep(target / most);
    // The small subtraction keeps an exact quotient from gaining an extra interval.
    const double intervals = std::max(2.0, std::ceil(target / step - 1e-9));
    return {step * intervals, step};
}
