/*
 * Checks the per-timestep attribute tallies that RunModel writes when given attribute tables.
 * Class attributes go into gAttrStats, where categorical values are counted by category and
 * numeric ones are summed by share, and transition attributes go into gCalcAttrStats. The last
 * test runs six calculated attributes on one and four threads against one attribute on one thread.
 * It requires a bit-equal sum for the attribute that repeats the lone one's values.
 */
#include <gtest/gtest.h>

#include "platform/scripted_host.h"
#include "sim/run_model.h"
#include "sim/sim_bench_models.h"
#include "sim/sim_test_model.h"

using namespace simtest;

namespace {

// V is the top index of gAttrStats's fourth dimension.
constexpr int V = MaxClassSlots;   // value indices 0..480 with few cover types

TEST(AttributeTallyTest, CategoricalAndNumericShares) {
    ScriptedHost host;
    FreshModel(0);
    AddClass(1, 2, 1, 0, 1000, 1);   // cover ordinal 2
    AddClass(2, 3, 1, 0, 1000, 2);   // cover ordinal 3
    AddIC(1, 1, 0.4f, 0, 0);
    AddIC(1, 2, 0.6f, 0, 0);
    SetRun(2, 2, 100, 1.0f);

    sim::RunAttributeArrays at;
    at.attrMaxIndex = 2;   // categorical, numeric, text
    at.kinds = {0, 1, 2};
    at.names = {"Canopy", "Volume", "Note"};
    at.units = {"", "m3", ""};
    // Class values are laid out as class × 3 + attribute, with one slot per class up to
    // MaxClassSlots.
    at.classValues.assign((MaxClassSlots + 1) * 3, Variant());
    at.classValues[1 * 3 + 0] = Variant("open");
    at.classValues[2 * 3 + 0] = Variant("CLOSED");
    at.classValues[1 * 3 + 1] = Variant(10.0);
    at.classValues[2 * 3 + 1] = Variant(5.0);
    at.classValues[1 * 3 + 2] = Variant("text");
    at.classTextRows = 2;
    // Two category rows of three columns each; the class values "open" and "CLOSED" are counted
    // under them despite the different case, giving 40 and 60.
    at.classText = {"Open", "", "", "Closed", "", ""};
    sim::RunContext ctx;
    ctx.attributes = &at;
    sim::RunModel(ctx);
    ASSERT_TRUE(model().gResultsValid);

    const auto& s = model().gAttrStats;
    ASSERT_EQ(s.UBound(4), V);
    for (int t = 0; t <= 2; ++t) {
        EXPECT_FLOAT_EQ(s(1, t, 0, 0), 40.0f);
        EXPECT_FLOAT_EQ(s(1, t, 0, 1), 60.0f);
        // Numeric totals: 0.4 × 10 + 0.6 × 5 = 7 in column 0, with class 1's 4 under its cover
        // ordinal 2 and class 2's 3 under ordinal 3.
        EXPECT_FLOAT_EQ(s(1, t, 1, 0), 7.0f);
        EXPECT_FLOAT_EQ(s(1, t, 1, 2), 4.0f);
        EXPECT_FLOAT_EQ(s(1, t, 1, 3), 3.0f);
        EXPECT_FLOAT_EQ(s(4, t, 1, 0), 7.0f);
        EXPECT_EQ(s(5, t, 1, 0), 0.0f);
        EXPECT_EQ(s(1, t, 2, 0), 0.0f);   // text attributes are not tallied
    }
}

TEST(AttributeTallyTest, CalculatedAttributesOfTransitions) {
    ScriptedHost host;
    FreshModel(1);
    SetTypeGroups(1, 1);
    model().gRegionArea(1) = 500.0f;
    AddClass(1, 1, 1, 0, 1000, 1);
    AddClass(2, 1, 1, 0, 1000, 2);
    // Classes 3 to 6 each hold 0.001 of the landscape, which is one of the 1000 cells, and each
    // moves to class 1 by type 1 with certainty.
    for (int c = 3; c <= 6; ++c) {
        AddClass(c, 1, 1, 0, 1000, c);
        AddPath(c, {.typeIdx = 1, .to = 1, .prob = 1.0});
    }
    AddIC(1, 1, 0.4f, 0, 0);
    AddIC(1, 2, 0.596f, 0, 0);
    for (int c = 3; c <= 6; ++c) AddIC(1, c, 0.001f, 0, 0);
    SetRun(2, 1, 1000, 1.0f);

    sim::RunAttributeArrays at;
    at.attCalcCount = 1;
    at.valueTypes = 1;
    at.valueAttrs = 1;
    at.values.assign((MaxClassSlots + 1) * 2 * 2, 0.0f);
    const float v[] = {1, 2, 3, 6};
    // The index is (class × 2 + type) × 2 + attribute, so values 1, 2, 3 and 6 go under type 1,
    // attribute 0.
    for (int c = 3; c <= 6; ++c) at.values[(size_t(c) * 2 + 1) * 2 + 0] = v[c - 3];
    at.timesteps = {1, 2};
    sim::RunContext ctx;
    ctx.attributes = &at;
    sim::RunModel(ctx);
    ASSERT_TRUE(model().gResultsValid);

    const auto& s = model().gCalcAttrStats;
    EXPECT_FLOAT_EQ(s(1, 1, 0, 0), 6.0f);
    // 0.012 is 0.001 × (1 + 2 + 3 + 6), and column 2's 3 is that sum of 12 over the four
    // transitions.
    EXPECT_FLOAT_EQ(s(1, 1, 0, 1), 0.012f);
    EXPECT_FLOAT_EQ(s(1, 1, 0, 2), 3.0f);
    // No transitions in timestep 2.
    for (int k = 0; k <= 2; ++k) EXPECT_EQ(s(1, 2, 0, k), 0.0f);
    // Timestep 0 gets no transition values either.
    EXPECT_EQ(s(1, 0, 0, 0), 0.0f);
}

}  // namespace

// The value sums of many attributes, summed a few at a time, against one
// attribute alone: an attribute with the same values has the same sum to
// the bit, on any number of threads; the transitions are summed in cell
// order, which the values make tell.
TEST(AttributeTallyTest, ManyCalculatedAttributesSumAsOneAlone) {
    ScriptedHost host;
    constexpr int kTypes = 12, kYears = 6;
    const auto value = [](int c, int t) { return 0.1f * float(c % 7) + 0.37f * float(t) + 1e-3f * float(c); };
    const auto run = [&](int attrs, int threads) {
        RealisticModel({3000, kYears, 1});
        for (int t = 1; t <= kTypes; ++t) model().gTransTypeInUse(t) = 1;
        sim::RunAttributeArrays at;
        at.attCalcCount = attrs;
        at.valueTypes = kTypes;
        // valueAttrs is the highest attribute index.
        at.valueAttrs = attrs - 1;
        // The table is indexed (class × (kTypes + 1) + type) × attrs + attribute, and only classes
        // 1 to 30 are filled below.
        at.values.assign(size_t(MaxClassSlots + 1) * (kTypes + 1) * size_t(attrs), 0.0f);
        // The last attribute takes the first's values, the others differ.
        for (int c = 1; c <= 30; ++c)
            for (int t = 1; t <= kTypes; ++t)
                for (int a = 0; a < attrs; ++a)
                    at.values[(size_t(c) * (kTypes + 1) + size_t(t)) * size_t(attrs) + size_t(a)] =
                        a == attrs - 1 ? value(c, t) : value(c, t) * float(a + 1) + 0.5f * float(a);
        at.timesteps = {1, 2};
        sim::RunContext ctx;
        ctx.attributes = &at;
        ctx.threads = threads;
        sim::RunModel(ctx);
        EXPECT_TRUE(model().gResultsValid);
        return model().gCalcAttrStats;
    };
    // Reference result: one attribute on one thread.
    const auto alone = run(1, 1);
    for (const int threads : {1, 4}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        const auto many = run(6, threads);
        for (int t = 1; t <= kYears; ++t)
            for (int k = 0; k <= 2; ++k) {
                // Attribute 5 repeats the lone attribute's values and must match it exactly;
                // attribute 1, scaled by 2 and offset by 0.5, must differ.
                EXPECT_EQ(many(1, t, 5, k), alone(1, t, 0, k)) << "timestep " << t << " column " << k;
                EXPECT_NE(many(1, t, 1, k), alone(1, t, 0, k)) << "timestep " << t << " column " << k;
            }
    }
}
