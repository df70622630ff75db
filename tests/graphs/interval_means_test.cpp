/*
 * Tests the step lines that CalcIntervalMeans appends to a graph's series array, the grid that
 * lists those means, the number patterns used in its cells, and two Results-window rules. The
 * fixture helper writes interval ends into the model. The means then land both in
 * graphState().gGraphIntervalMeans and in extra series of the array passed in. DrawTimeGraph
 * reports through the window whether the grid is shown.
 */
#include "graphs/IntervalMeans.h"

#include "graphs/GraphDrawing.h"
#include "graphs_fixture.h"

namespace {

class IntervalMeansTest : public GraphsTest {
protected:
    // ends[0] is the start and each later entry closes one interval. So {1, 5, 10} gives
    // gNumGraphIntervals 2, covering [1, 5] and [6, 10].
    void Ends(std::vector<int> ends) {
        m.gGraphIntervalEnds.Redim(static_cast<int>(ends.size()) - 1);
        for (size_t i = 0; i < ends.size(); ++i) m.gGraphIntervalEnds(static_cast<int>(i)) = static_cast<I16>(ends[i]);
        m.gNumGraphIntervals = static_cast<I16>(ends.size() - 1);
    }
};

TEST_F(IntervalMeansTest, StepLinesHoldTheMeanOfEachInterval) {
    GraphSeriesArray d(3, 12, 1);
    for (int t = 1; t <= 10; ++t) d(0, t, 1) = 10.0 * t;
    m.gGraphLastIndex = 0;
    Ends({1, 5, 10});
    // Line values are 10·t. Timesteps 1–5 average (10+20+30+40+50)/5 = 30 and timesteps 6–10
    // average 80. Outside 1..10 the step line stays 0.
    CalcIntervalMeans(d);
    // The step line is appended as one more series after the single line, so the third bound grows
    // from 1 to 2.
    ASSERT_EQ(d.UBound(3), 2);
    EXPECT_FLOAT_EQ(graphState().gGraphIntervalMeans(0, 1, 1), 30);
    EXPECT_FLOAT_EQ(graphState().gGraphIntervalMeans(0, 2, 1), 80);
    EXPECT_EQ(d(0, 0, 2), 0);
    EXPECT_EQ(d(0, 1, 2), 30);
    EXPECT_EQ(d(0, 5, 2), 30);
    EXPECT_EQ(d(0, 6, 2), 80);
    EXPECT_EQ(d(0, 10, 2), 80);
    EXPECT_EQ(d(0, 11, 2), 0);
    EXPECT_EQ(d(0, 7, 1), 70);  // the line itself is kept
}

TEST_F(IntervalMeansTest, StatisticalSeriesAverageTheMeanOrEveryLine) {
    m.gGraphOptions(4) = true;
    m.gGraphLastIndex = 1;
    Ends({1, 12});
    GraphSeriesArray d(3, 12, 3);
    for (int t = 1; t <= 12; ++t) {
        d(1, t, 1) = 9;
        d(1, t, 2) = -3;  // negative values enter the means as they are
        d(1, t, 3) = 4;
    }
    // A copy, so the second call starts from the same three series.
    GraphSeriesArray one = d;
    // With option 4 alone, only the third series (the mean) gets a step line, valued 4 from its
    // constant 4, so the bound goes from 3 to 4.
    CalcIntervalMeans(one);
    EXPECT_EQ(one.UBound(3), 4);
    EXPECT_EQ(one(1, 6, 4), 4);  // the mean line

    m.gGraphOptions(8) = true;
    // With option 8 also set, each of the three series gets its own step line in order, and the
    // negative line stays -3.
    CalcIntervalMeans(d);
    EXPECT_EQ(d.UBound(3), 6);
    EXPECT_EQ(d(1, 6, 4), 9);
    EXPECT_EQ(d(1, 6, 5), -3);
    EXPECT_EQ(d(1, 6, 6), 4);
    EXPECT_EQ(graphState().gGraphIntervalMeans.UBound(3), 3);
}

TEST_F(IntervalMeansTest, WithoutIntervalsTheGridStaysHidden) {
    // Option 7 asks for the grid. With only the start stored there is no interval, so the grid is
    // reported hidden anyway.
    m.gGraphOptions(7) = true;
    m.gGraphLastIndex = 0;
    Ends({1});
    GraphSeriesArray d(3, 12, 1);
    std::string title = "T";
    std::vector<std::string> labels(4);
    DrawTimeGraph(d, title, labels);
    EXPECT_EQ(d.UBound(3), 2);  // the step-line slot exists, empty
    EXPECT_EQ(window.grids, std::vector<bool>{false});
    EXPECT_FALSE(graphState().gMeanGridVisible);

    Ends({1, 12});
    DrawTimeGraph(d, title, labels);
    EXPECT_EQ(window.grids.back(), true);
    EXPECT_TRUE(graphState().gMeanGridVisible);
}

TEST_F(IntervalMeansTest, GridShapeAndHeaders) {
    // Each interval after the first starts one past the previous end. Columns are a label column
    // plus one per interval, and widths sum as 1100 + 3 × 900 = 3900.
    Ends({1, 30, 50, 100});
    graphState().gGraphIntervalMeans.Redim(0, 3, 1);
    MeanGridLayout g = FormatMeanGrid();
    EXPECT_EQ(g.rows, 2);
    EXPECT_EQ(g.cols, 4);
    EXPECT_EQ(g.header, (std::vector<std::string>{"Interval", "[1, 30]", "[31, 50]", "[51, 100]"}));
    EXPECT_EQ(g.colWidths, (std::vector<int>{1100, 900, 900, 900}));
    EXPECT_EQ(g.width, 3900);
    EXPECT_EQ(g.height, 490);
}

TEST_F(IntervalMeansTest, GridRowsFollowTheDisplaySeries) {
    Ends({1, 5, 10});
    auto& means = graphState().gGraphIntervalMeans;
    // Means are indexed (chart, interval, series). The unset interval 2 holds 0, which prints
    // empty under the default pattern, while 1234.567 prints as 1234.57.
    means.Redim(1, 2, 1);
    means(1, 1, 1) = 1234.567f;
    EXPECT_EQ(LoadMeanValues(1), (std::vector<std::vector<std::string>>{{"Mean of avg", "1234.57", ""}}));
    // Option 3 switches to the thousands pattern: 1234.567 becomes 1,235.
    m.gGraphOptions(3) = true;
    EXPECT_EQ(LoadMeanValues(1)[0][1], "1,235");

    // Option 3 is still set, yet 0.5 prints as 0.5 and 0 as 0. So these three-series rows do not
    // use the thousands pattern, and their labels follow whichever of options 4–6 is on.
    means.Redim(0, 2, 3);
    means(0, 2, 2) = 0.5f;
    const struct {
        int flag;
        const char* labels[3];
    } cases[] = {{4, {"Maximum", "Minimum", "Mean"}},
                 {5, {"Mean(+ xSD)", "Mean(- xSD)", "Mean"}},
                 {6, {"Upper CT", "Lower CT", "Mean"}}};
    for (const auto& c : cases) {
        for (int i = 4; i <= 6; ++i) m.gGraphOptions(i) = i == c.flag;
        const auto rows = LoadMeanValues(0);
        ASSERT_EQ(rows.size(), 3u);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(rows[r][0], c.labels[r]);
        EXPECT_EQ(rows[1][2], "0.5");
        EXPECT_EQ(rows[0][1], "0");
    }
}

// A # digit drops zeros, so 0 and 0.4 can print empty. A 0 digit keeps one integer digit, a comma
// groups thousands, and values round to the pattern's decimal places (-2.346 becomes -2.35).
TEST(FormatNumber, DigitPatterns) {
    const struct {
        double v;
        const char* pattern;
        const char* out;
    } cases[] = {{1234.567, "##.##", "1234.57"}, {0.5, "##.##", ".5"},   {0, "##.##", ""},
                 {3.1, "0.##", "3.1"},           {0.004, "0.##", "0"},  {7, "0.##", "7"},
                 {-2.346, "0.##", "-2.35"},      {1234.567, "#,###", "1,235"},
                 {1234567, "#,###", "1,234,567"}, {0, "#,###", ""},      {0.4, "#,###", ""},
                 {-1500, "#,###", "-1,500"}};
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.v, c.pattern), c.out) << c.v << " " << c.pattern;
}

// The project text is cut to 16 characters after "Project: ". The scenario text is kept whole
// after a leading space, and the region text is cut to 25 characters after a space. Colour indices
// 0 and 5 give 2 and 8, while 6 and 7 both give 16.
TEST(ResultsWindowRules, IdentTextsAndColours) {
    const auto t = IdentTexts("ABCDEFGHIJKLMNOPQRST", "SCN: scenario", "Region: a-region-name-that-is-long");
    EXPECT_EQ(t[0], "Project: ABCDEFGHIJKLMNOP");
    EXPECT_EQ(t[1], " SCN: scenario");
    EXPECT_EQ(t[2], " Region: a-region-name-tha");
    EXPECT_EQ(ColourFromIndex(0), 2);
    EXPECT_EQ(ColourFromIndex(5), 8);
    EXPECT_EQ(ColourFromIndex(6), 16);
    EXPECT_EQ(ColourFromIndex(7), 16);
}

}  // namespace
