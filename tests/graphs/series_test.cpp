/*
 * Tests how AddGraphValue and AddGraphValueMovingAvg fill a GraphSeriesArray from the statistics
 * arrays, and how CurrentDisplaySeries picks a series from graph options 4 to 6. The fixture's
 * helpers set the options, build a fresh array and add one item's value at timestep 5 and run 0.
 * Each test changes the model directly, so the options and statistics it sets only hold within
 * that test.
 */
#include "graphs/GraphSeries.h"

#include "graphs_fixture.h"

namespace {

class SeriesTest : public GraphsTest {
protected:
    // Clears options 4 to 6, then sets only the one for this series (series + 3), so each case
    // starts without a leftover choice; a series of 0 or below leaves all three off.
    void UseSeries(int series) {
        for (int i = 4; i <= 6; ++i) m.gGraphOptions(i) = false;
        if (series > 0) m.gGraphOptions(series + 3) = true;
    }
    // The array's third dimension comes from SeriesUpperBound(), so its size follows the series
    // the options currently select.
    GraphSeriesArray Add(int item = 7, long kind = KindClass, bool area = true, double weight = 1) {
        GraphSeriesArray d(0, 12, SeriesUpperBound());
        AddGraphValue(d, 0, 5, 5, item, weight, kind, area);
        return d;
    }
};

struct SeriesCase {
    int series;
    int numStd;
    float percCT;
    float first, lo, hi, mean, sd;
    double slot1, slot2, slot3;
};

TEST_F(SeriesTest, EachDisplaySeriesFillsItsSlots) {
    const SeriesCase cases[] = {
        {SeriesLastSimulation, 0, 0, 17, 1, 2, 3, 4, 17, 0, 0},
        {SeriesAvgMinMax, 0, 0, 17, 10, 30, 18, 4, 30, 10, 18},
        {SeriesAvgStdDev, 2, 0, 17, 10, 60, 40, 5, 50, 30, 40},
        {SeriesAvgStdDev, 2, 0, 17, 0, 60, 4, 5, 14, -6, 4},  // a band below 0 stays as computed
        {SeriesAvgCentralTendency, 0, 0.125f, 17, 10, 30, 18, 4, 21.25, 18.75, 18},
        {SeriesAvgCentralTendency, 0, 1.0f, 17, 10, 30, 18, 4, 30, 10, 18},
        {SeriesAvgCentralTendency, 0, 0.0f, 17, 10, 30, 18, 4, 20, 20, 18},
    };
    for (const SeriesCase& c : cases) {
        UseSeries(c.series);
        m.gGraphNumStd = static_cast<I16>(c.numStd);
        m.gGraphPercCT = c.percCT;
        SetLayers(m.gClassStats, 5, 7, c.first, c.lo, c.hi, c.mean, c.sd);
        const GraphSeriesArray d = Add();
        SCOPED_TRACE(c.series);
        EXPECT_EQ(d.UBound(3), c.series == SeriesLastSimulation ? 1 : 3);
        EXPECT_DOUBLE_EQ(d(0, 5, 1), c.slot1);
        if (c.series != SeriesLastSimulation) {
            EXPECT_DOUBLE_EQ(d(0, 5, 2), c.slot2);
            EXPECT_DOUBLE_EQ(d(0, 5, 3), c.slot3);
        }
        // Slot 0 is never written by a series.
        EXPECT_EQ(d(0, 5, 0), 0.0);
    }
}

TEST_F(SeriesTest, FirstSeriesOptionWins) {
    m.gGraphOptions(5) = m.gGraphOptions(6) = true;
    // Option 4 is checked before 5, and 5 before 6.
    EXPECT_EQ(CurrentDisplaySeries(), SeriesAvgStdDev);
    m.gGraphOptions(4) = true;
    EXPECT_EQ(CurrentDisplaySeries(), SeriesAvgMinMax);
}

TEST_F(SeriesTest, AreaValuesScaleOnlyWhereAsked) {
    m.gGraphOptions(1) = true;
    m.gClassStats(1, 5, 7) = 25;
    // The area flag and option 1 must both be on for the value to be scaled: here 25 becomes 500.
    EXPECT_DOUBLE_EQ(Add(7, KindClass, true)(0, 5, 1), 500.0);
    EXPECT_DOUBLE_EQ(Add(7, KindClass, false)(0, 5, 1), 25.0);
    m.gGraphOptions(1) = false;
    EXPECT_DOUBLE_EQ(Add(7, KindClass, true)(0, 5, 1), 25.0);
}

TEST_F(SeriesTest, KindChoosesTheStatisticsArray) {
    m.gTransTypeStats(1, 5, 3) = 2;
    m.gCoverTypeStats(1, 5, 3) = 3;
    m.gStageStats(1, 5, 3) = 4;
    m.gAttrStats.Redim(5, 12, 3, 2);
    m.gAttrStats(1, 5, 3, 2) = 5;
    m.gCalcAttrStats.Redim(5, 12, 3, 2);
    m.gCalcAttrStats(1, 5, 3, 1) = 6;
    EXPECT_EQ(Add(3, KindTransitions)(0, 5, 1), 2);
    EXPECT_EQ(Add(3, KindCoverType)(0, 5, 1), 3);
    EXPECT_EQ(Add(3, KindStage)(0, 5, 1), 4);
    EXPECT_EQ(Add(3, KindAttribute + 2)(0, 5, 1), 5);
    EXPECT_EQ(Add(3, -1)(0, 5, 1), 6);
}

TEST_F(SeriesTest, CallsAddUpAndBadSubscriptsRaiseError9) {
    m.gClassStats(1, 5, 7) = 3;
    GraphSeriesArray d(0, 12, 1);
    AddGraphValue(d, 0, 5, 5, 7, 1, KindClass, true);
    AddGraphValue(d, 0, 5, 5, 7, 2, KindClass, true);
    // Each call adds to the slot: 3 × 1 + 3 × 2 = 9.
    EXPECT_DOUBLE_EQ(d(0, 5, 1), 9.0);
    try {
        AddGraphValue(d, 0, 5, 5, 7, 1, -1, false);  // calculated statistics never dimensioned
        FAIL() << "no error";
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.number, kelvo_err::SubscriptOutOfRange);
    }
    // Run 1 lies outside this array's first dimension, which holds run 0 only.
    EXPECT_THROW(AddGraphValue(d, 1, 5, 5, 7, 1, KindClass, true), KelvoError);
}

TEST_F(SeriesTest, MovingAverageOverTheTimestepsBefore) {
    Ramp(m.gClassStats, 7, 100);  // value 100 + t
    m.gGraphOptions(3) = true;
    GraphSeriesArray d(0, 12, 1);
    for (int t = 0; t <= 12; ++t) AddGraphValueMovingAvg(d, 0, t, t, 7, 1, KindClass, true);
    EXPECT_DOUBLE_EQ(d(0, 0, 1), 100.0);   // the initial state as it is
    EXPECT_NEAR(d(0, 1, 1), 101.0, 1e-9);
    // Timestep 0 is left out of the window: the mean of 101 to 105 is 103.
    EXPECT_NEAR(d(0, 5, 1), 103.0, 1e-9);  // mean of 1..5
    // The window holds at most ten timesteps: the mean of 103 to 112 is 107.5.
    EXPECT_NEAR(d(0, 12, 1), 107.5, 1e-9); // mean of 3..12
    m.gGraphOptions(3) = false;
    GraphSeriesArray plain(0, 12, 1);
    AddGraphValueMovingAvg(plain, 0, 12, 12, 7, 1, KindClass, true);
    EXPECT_DOUBLE_EQ(plain(0, 12, 1), 112.0);
}

TEST_F(SeriesTest, MovingAverageAveragesEachBandSlot) {
    UseSeries(SeriesAvgMinMax);
    m.gGraphOptions(3) = true;
    for (int t = 1; t <= 3; ++t) SetLayers(m.gClassStats, t, 7, 0, float(t), float(10 * t), float(5 * t), 0);
    GraphSeriesArray d(0, 12, 3);
    AddGraphValueMovingAvg(d, 0, 3, 3, 7, 1, KindClass, true);
    // Each slot is averaged on its own over timesteps 1 to 3: maxima 10, 20, 30 give 20, minima 1,
    // 2, 3 give 2, and means 5, 10, 15 give 10.
    EXPECT_NEAR(d(0, 3, 1), 20.0, 1e-9);  // mean of the maxima
    EXPECT_NEAR(d(0, 3, 2), 2.0, 1e-9);
    EXPECT_NEAR(d(0, 3, 3), 10.0, 1e-9);
}

}  // namespace
