/*
 * Tests the graph-drawing helpers: rounding a y-axis maximum and counting its ticks, choosing the
 * top and step of a chart's y axis, placing up to four charts and the identification labels in a
 * window, building time-series and bar pictures from series arrays, and choosing where time-axis
 * labels fall. DrawingTest tests read captions, visibility, values and scales from the pictures
 * collected in window, and the error notices from shown(). ScaleYAxis feeds ChartYAxis in the
 * second test the same way a shared scale is computed for drawing.
 */
#include "graphs/GraphDrawing.h"

#include "graphs_fixture.h"

#include <cmath>
#include <string>

namespace {

// Each row gives an input maximum, the rounded maximum and the tick count; for example, 61 becomes
// 80 in 4 ticks of 20, and 349 becomes 350 in 7 ticks of 50.
TEST(ScaleYAxis, RoundsTheMaximumAndCountsTicks) {
    const struct {
        long in, out;
        int ticks;
    } cases[] = {{0, 0, 5},       {1, 1, 5},      {7, 8, 4},        {2, 3, 3},       {10, 10, 5},
                 {23, 25, 5},     {47, 50, 5},    {61, 80, 4},      {101, 150, 3},   {160, 200, 2},
                 {250, 250, 2},   {349, 350, 7},  {950, 950, 19},   {999, 1000, 5},  {1000, 1000, 5},
                 {1001, 1500, 3}, {10000, 10000, 1}, {10001, 20000, 2}};
    for (const auto& c : cases) {
        long m = c.in;
        // Preset to -1 so that a case where ScaleYAxis leaves the count unset cannot pass by
        // accident.
        int ticks = -1;
        ScaleYAxis(m, ticks);
        EXPECT_EQ(m, c.out) << c.in;
        EXPECT_EQ(ticks, c.ticks) << c.in;
    }
}

// The y axis a chart draws, for series maxima with the same scale on and
// off, at full size and with the fewer intervals of small charts: a round
// step, at least one labelled tick between 0 and the top, never more
// intervals than allowed, and room above the largest value of an
// automatic scale.
TEST(ChartYAxis, RoundTicksBetweenZeroAndTheTop) {
    // A step counts as round when RoundStep leaves it unchanged within a relative 1e-9.
    auto round = [](double step) { return std::fabs(RoundStep(step) - step) <= step * 1e-9; };
    for (const double largest : {0.0, 0.4, 1.0, 2.0, 7.0, 9.0, 12.3, 47.0, 50.0, 61.0, 100.0, 250.0, 349.0,
                                 950.0, 1000.0, 1001.0, 10000.0, 10001.0, 123456.0}) {
        for (const bool same : {false, true}) {
            // The shared maximum is made the same way a same-scale chart gets it: the ceiling of
            // the largest value, then ScaleYAxis.
            long shared = static_cast<long>(std::ceil(largest));
            int ticks = 0;
            ScaleYAxis(shared, ticks);
            // A limit of 0 means no limit, which is why the interval check below runs only when it
            // is positive.
            for (const int most : {0, 3, 2}) {
                SCOPED_TRACE(std::to_string(largest) + (same ? " same scale" : " automatic") + ", at most " +
                             std::to_string(most));
                const YAxisScale y = ChartYAxis(same, static_cast<double>(shared), ticks, largest, most);
                EXPECT_TRUE(round(y.step)) << y.step;
                EXPECT_LT(y.step, y.top * (1 - 1e-9)) << "no tick between 0 and " << y.top;
                // The small epsilon keeps floor from turning a quotient such as 4.9999999 into 4.
                const int intervals = static_cast<int>(std::floor(y.top / y.step + 1e-9));
                if (most > 0) {
                    EXPECT_LE(intervals, most);
                }
                if (same) {
                    // A shared maximum of 0 still gives an axis, with top 1.
                    EXPECT_EQ(y.top, shared > 0 ? static_cast<double>(shared) : 1.0);
                } else {
                    EXPECT_GT(y.top, largest);
                    // On an automatic scale the top must sit on a tick, a whole number of steps
                    // above 0.
                    EXPECT_NEAR(y.top, intervals * y.step, y.step * 1e-9) << "the top is a tick";
                }
            }
        }
    }
    // Named cases: the drawing's own intervals where round, else the most
    // round ones, else round steps below an unlabelled top.
    const struct {
        const char* name;
        bool same;
        double top;   // the shared maximum, or the largest value
        int ticks;
        int most;
        double wantTop, wantStep;
    } cases[] = {
        {"SharedAsDrawn", true, 50, 5, 0, 50, 10},
        {"SharedInTwoKeepsTheMiddle", true, 50, 5, 2, 50, 25},
        {"SharedOneTickSplit", true, 10000, 1, 0, 10000, 2000},
        {"SharedHalvesNotRoundGoFiner", true, 250, 2, 0, 250, 50},
        {"SharedNoRoundDivisor", true, 9, 3, 0, 9, 2},
        {"SharedZero", true, 0, 5, 0, 1, 0.2},
        {"ConstantAtARoundValue", false, 50, 0, 0, 60, 20},
        {"ConstantAtATickInThree", false, 30, 0, 3, 40, 20},
        {"NothingDrawn", false, 0, 0, 0, 1, 0.2},
    };
    // For example, a shared 50 in 5 ticks keeps steps of 10, but limited to 2 intervals it takes
    // steps of 25; a shared 10000 drawn with 1 tick is split into steps of 2000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const YAxisScale y = ChartYAxis(c.same, c.top, c.ticks, c.top, c.most);
        EXPECT_DOUBLE_EQ(y.top, c.wantTop);
        EXPECT_DOUBLE_EQ(y.step, c.wantStep);
    }
}

TEST(ArrangeGraphs, ChartsShareTheWindowNeverTallerThanWide) {
    // Ident(0) is 20 high, so the charts start at y = 20.
    const LabelBox ident0{0, 0, 100, 20};
    // One chart: the full width, no taller than wide.
    GraphLayout one = ArrangeGraphs({true, false, false, false}, 800, 1020, ident0, 100, 100);
    EXPECT_EQ(one.lastVisible, 0);
    EXPECT_EQ(one.charts[0].width, 800);
    EXPECT_EQ(one.charts[0].height, 800);
    EXPECT_EQ(one.charts[0].top, 20);
    // Two side by side.
    GraphLayout two = ArrangeGraphs({true, true, false, false}, 800, 320, ident0, 100, 100);
    EXPECT_EQ(two.charts[1].left, 400);
    EXPECT_EQ(two.charts[1].top, 20);
    EXPECT_EQ(two.charts[1].height, 300);
    // Three: two on top, one below at the left.
    GraphLayout three = ArrangeGraphs({true, true, true, false}, 800, 420, ident0, 100, 100);
    EXPECT_EQ(three.lastVisible, 2);
    EXPECT_EQ(three.charts[2].left, 0);
    EXPECT_EQ(three.charts[2].top, 220);
    // Four in a 2 x 2 grid; counting stops at the first hidden chart.
    GraphLayout four = ArrangeGraphs({true, true, true, true}, 800, 420, ident0, 100, 100);
    EXPECT_EQ(four.charts[3].left, 400);
    EXPECT_EQ(four.charts[3].top, 220);
    // Counting stops at the first hidden chart, so a hidden first chart gives -1 even though the
    // others are shown.
    EXPECT_EQ(ArrangeGraphs({true, false, true, true}, 800, 420, ident0, 100, 100).lastVisible, 0);
    EXPECT_EQ(ArrangeGraphs({false, true, true, true}, 800, 420, ident0, 100, 100).lastVisible, -1);
}

TEST(ArrangeGraphs, IdentLabelsSpreadOrStep) {
    const LabelBox ident0{10, 0, 100, 20};
    // Room enough: equal gaps after Ident(0) and Ident(1).
    GraphLayout wide = ArrangeGraphs({true, false, false, false}, 900, 900, ident0, 80, 200);
    // Here gap = (900 - 450) / 2 = 225, so Ident(1) starts at 10 + 100 + 225 = 335 and Ident(2)
    // starts at 335 + 80 + 225 = 640.
    const double gap = (900 - 1.5 * 300) / 2;
    EXPECT_EQ(wide.ident1Left, static_cast<int>(10 + 100 + gap));
    EXPECT_EQ(wide.ident2Left, static_cast<int>(10 + 100 + gap + 80 + gap));
    EXPECT_FALSE(wide.ident2ToFront);
    // Too narrow: thirds of the width.
    GraphLayout narrow = ArrangeGraphs({true, false, false, false}, 300, 900, ident0, 80, 200);
    EXPECT_EQ(narrow.ident1Left, 110);
    EXPECT_EQ(narrow.ident2Left, 210);
    EXPECT_TRUE(narrow.ident2ToFront);
}

class DrawingTest : public GraphsTest {
protected:
    // Sets the upper end of the line range to 100 timesteps.
    DrawingTest() : GraphsTest(100) { m.gLineGraphRange(1) = 100; }
};

TEST_F(DrawingTest, LineChartsFromTheLineRange) {
    GraphSeriesArray d(3, 100, 1);
    // Set at series index 50, this value is read back at values[0][49], so the chart's value
    // arrays are zero-based.
    d(0, 50, 1) = -3;
    d(1, 50, 1) = 7;
    // Last index 1 shows charts 0 and 1 and hides the rest.
    m.gGraphLastIndex = 1;
    std::string title = "Results: Time - Class";
    std::vector<std::string> labels = {"Class A: x, y", "Class B: x, z", "", ""};
    DrawTimeGraph(d, title, labels);
    ASSERT_EQ(window.shown.size(), 1u);
    const GraphPicture& p = window.last();
    EXPECT_EQ(p.caption, "Results: Time - Class");
    const ChartContent& c = p.charts[0];
    EXPECT_TRUE(c.visible);
    EXPECT_TRUE(p.charts[1].visible);
    EXPECT_FALSE(p.charts[2].visible);
    EXPECT_EQ(c.numPoints, 100);
    EXPECT_EQ(c.labelInterval, 9);  // the whole part of 99 / 10
    EXPECT_EQ(c.title, "Class A: x, y");
    EXPECT_EQ(c.xAxisTitle, "Time");
    EXPECT_EQ(c.yAxisTitle, "% Cells");
    EXPECT_EQ(c.pointLabels.front(), "1");
    EXPECT_EQ(c.values[0][49], 0.0);  // -3 is drawn at 0
    EXPECT_EQ(p.charts[1].values[0][49], 7.0);
    EXPECT_FALSE(c.fixedScale);
    EXPECT_EQ(window.grids, std::vector<bool>{false});

    // A ten-timestep range brings the label interval down to 1.
    m.gLineGraphRange(0) = 1;
    m.gLineGraphRange(1) = 10;
    EXPECT_EQ(BuildTimeGraph(d, title, labels).charts[0].labelInterval, 1);
}

TEST_F(DrawingTest, AttributeGraphsUseTheLabelOnTheYAxis) {
    GraphSeriesArray d(3, 100, 1);
    m.gGraphLastIndex = 0;
    // With the attribute title and option 1 set, the label becomes the y-axis title and both the
    // chart title and labels[0] end up empty; a class title keeps "Area".
    m.gGraphOptions(1) = true;
    std::vector<std::string> labels = {"Carbon (t)", "", "", ""};
    std::string title = "Results: Attributes - Total Over Time";
    GraphPicture p = BuildTimeGraph(d, title, labels);
    EXPECT_EQ(p.charts[0].yAxisTitle, "Carbon (t)");
    EXPECT_EQ(p.charts[0].title, "");
    EXPECT_EQ(labels[0], "");
    labels = {"Class A", "", "", ""};
    title = "Results: Time - Class";
    EXPECT_EQ(BuildTimeGraph(d, title, labels).charts[0].yAxisTitle, "Area");
}

TEST_F(DrawingTest, SameScaleAndCaptionSuffixes) {
    GraphSeriesArray d(3, 100, 3);
    d(2, 40, 2) = 12.3;
    d(3, 40, 2) = 99;  // chart 3 is not graphed but counts for the scale
    d(0, 0, 1) = 500;  // outside the line range
    m.gGraphLastIndex = 0;
    // Options 0, 3 and 5 together give the fixed shared scale and the two caption suffixes checked
    // below.
    m.gGraphOptions(0) = true;
    m.gGraphOptions(3) = true;
    m.gGraphOptions(5) = true;
    std::vector<std::string> labels(4);
    std::string title = "T";
    GraphPicture p = BuildTimeGraph(d, title, labels);
    EXPECT_TRUE(p.charts[0].fixedScale);
    EXPECT_EQ(p.charts[0].yMax, 100);
    EXPECT_EQ(p.charts[0].yTicks, 5);
    EXPECT_EQ(p.caption, "T (10-yr Avg) (Avg +/- SD)");
    // BuildTimeGraph also writes the suffixed caption back into the title it was passed.
    EXPECT_EQ(title, p.caption);

    // Without the 99, the shared maximum comes from 12.3 alone and is split into 3 ticks of 5.
    d(3, 40, 2) = 0;
    title = "T";
    p = BuildTimeGraph(d, title, labels);
    EXPECT_EQ(p.charts[0].yMax, 15);  // 12.3 -> 13 -> 15
    EXPECT_EQ(p.charts[0].yTicks, 3);
}

TEST_F(DrawingTest, BarChartsOnePerBarTimestep) {
    GraphSeriesArray d(3, 3, 3);
    d(1, 2, 1) = 5;
    // A negative bar value is drawn at 0, as values[1][1] shows.
    d(1, 2, 2) = -1;
    m.gBarGraphLastIndex = 3;
    m.gGraphOptions(6) = true;
    m.gGraphOptions(3) = true;  // the bar caption takes no moving-average suffix
    std::string title = "Results: Bar - Class";
    // The point labels start at index 1; the empty first entry is not drawn, so chart 1 shows A, B
    // and C.
    DrawBarGraph(3, d, title, {"", "A", "B", "C"}, "Class", "% Cells ");
    const GraphPicture& p = window.last();
    EXPECT_EQ(p.caption, "Results: Bar - Class (Avg, Central tendency)");
    const char* titles[4] = {"Timestep 0", "Timestep 10", "Timestep 50", "Timestep 100"};
    for (int b = 0; b < 4; ++b) {
        EXPECT_TRUE(p.charts[b].visible);
        EXPECT_EQ(p.charts[b].title, titles[b]);
        EXPECT_EQ(p.charts[b].type, ChartType::HighLow);
    }
    EXPECT_EQ(p.charts[1].pointLabels, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(p.charts[1].values[0][1], 5);
    EXPECT_EQ(p.charts[1].values[1][1], 0);
    EXPECT_EQ(p.charts[1].pointColour, 5);
    EXPECT_EQ(p.charts[1].xAxisTitle, "Class");
    EXPECT_EQ(window.grids, std::vector<bool>{false});
}

// A single bar draws nothing and raises one ERROR notice instead.
TEST_F(DrawingTest, OneBarIsRefused) {
    GraphSeriesArray d(3, 1, 1);
    std::string title = "Results: Bar - Cover Type";
    DrawBarGraph(1, d, title, {"", "CT"}, "Cover type", "% Cells ");
    EXPECT_TRUE(window.shown.empty());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt,
              "Only one bar was chosen\n(e.g., one cover type/structural stage/attribute value)."
              "\n\nGraph will not be drawn.");
    EXPECT_EQ(shown()[0].title, "ERROR");
}

}  // namespace

// Point p shows timestep first + p - 1, and labels fall on multiples of minStep rounded up to a
// round step: with first 0, count 51 and minStep 11 the step is 20, so timesteps 0, 20 and 40 sit
// at points 1, 21 and 41.
TEST(TimeAxisLabels, FallOnRoundTimesteps) {
    struct Case {
        int first, count, minStep;
        std::vector<int> points;
    };
    const Case cases[] = {
        {1, 10, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {0, 11, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {1, 100, 9, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},   // step 10
        {1, 1000, 99, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}},
        {0, 31, 3, {1, 6, 11, 16, 21, 26, 31}},                    // step 5 from timestep 0
        {0, 51, 11, {1, 21, 41}},                                  // 11 rounds up to 20
        {3, 5, 5, {3}},                                            // timestep 5 at point 3
        {6, 3, 5, {1}},                                            // no multiple: the first point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.count) + " " + std::to_string(c.minStep));
        EXPECT_EQ(TimeAxisLabelPoints(c.first, c.count, c.minStep), c.points);
    }
}
