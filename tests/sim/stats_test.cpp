/*
 * Checks StatAccumulator on a caller-owned float block of six layers by timesteps 0 to years by
 * items. Update adds one simulation's value for a timestep and item, with a flag for the first
 * simulation. Reduce turns what was added into layers 1 to 5: first value, minimum, maximum, mean
 * and standard deviation. StoreRunningSums instead leaves the raw sum and sum of squares in layers
 * 4 and 5.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sim/run_stats.h"

using sim::StatAccumulator;
using sim::StatBlock;

namespace {

struct Series {
    std::vector<float> data;
    StatAccumulator acc;
    // data is declared before acc, so it exists when Attach takes its pointer and it lives as long
    // as acc.
    Series(int years, size_t items) : data(6 * size_t(years + 1) * items, 0.0f) {
        acc.Attach(StatBlock{data.data(), years, items});
    }
    float at(int layer, int t, size_t item) const { return acc.block().at(layer, t, item); }
};

struct StatCase {
    const char* name;
    std::vector<float> values;   // one per simulation
    int t;
    bool zeroSdRule;
    float first, min, max, mean, sd;
};

class StatisticsTest : public ::testing::TestWithParam<StatCase> {};

TEST_P(StatisticsTest, ReducesToMinMaxMeanAndStdDev) {
    const StatCase& c = GetParam();
    Series s(2, 3);
    const int n = int(c.values.size());
    // Only the first simulation passes true, which sets layer 1.
    for (int i = 0; i < n; ++i) s.acc.Update(c.t, 1, c.values[i], i == 0);
    s.acc.Reduce(c.t, 0, 2, n, c.zeroSdRule);
    EXPECT_FLOAT_EQ(s.at(1, c.t, 1), c.first);
    EXPECT_FLOAT_EQ(s.at(2, c.t, 1), c.min);
    EXPECT_FLOAT_EQ(s.at(3, c.t, 1), c.max);
    EXPECT_FLOAT_EQ(s.at(4, c.t, 1), c.mean);
    // For constant series such as 300 copies of 47.3, rounding must not leave a tiny nonzero
    // deviation.
    EXPECT_EQ(s.at(5, c.t, 1), c.sd);   // exact: 0 must be 0
    // Neighbouring items and layer 0 are left alone.
    EXPECT_EQ(s.at(4, c.t, 0), 0.0f);
    EXPECT_EQ(s.at(0, c.t, 1), 0.0f);
}

std::vector<float> Repeat(float v, int n) { return std::vector<float>(size_t(n), v); }

INSTANTIATE_TEST_SUITE_P(
    Cases, StatisticsTest,
    ::testing::Values(
        StatCase{"ThirtyAndFifty", {30.0f, 50.0f}, 1, true, 30, 30, 50, 40, 10},
        StatCase{"FiftyThenThirty", {50.0f, 30.0f}, 1, true, 50, 30, 50, 40, 10},
        StatCase{"ConstantOver300", Repeat(47.3f, 300), 1, true, 47.3f, 47.3f, 47.3f, 47.3f, 0},
        StatCase{"ConstantSmallShare", Repeat(0.37f, 257), 2, true, 0.37f, 0.37f, 0.37f, 0.37f, 0},
        StatCase{"SingleSimulation", {12.5f}, 1, true, 12.5f, 12.5f, 12.5f, 12.5f, 0},
        StatCase{"TimestepZeroHasNoSpread", {30.0f, 50.0f}, 0, true, 30, 30, 50, 40, 0},
        StatCase{"AttributeRuleNegatives", {-4.0f, -2.0f}, 0, false, -4, -4, -2, -3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatisticsTest, RunningSumsOfAnUnreducedItem) {
    Series s(1, 2);
    s.acc.Update(1, 0, 2.0f, true);
    s.acc.Update(1, 0, 3.0f, false);
    s.acc.StoreRunningSums(1, 0, 2);
    // Layer 4 holds the sum 2 + 3 = 5.
    EXPECT_FLOAT_EQ(s.at(4, 1, 0), 5.0f);
    // Layer 5 holds the sum of squares 4 + 9 = 13.
    EXPECT_FLOAT_EQ(s.at(5, 1, 0), 13.0f);
}

}  // namespace
