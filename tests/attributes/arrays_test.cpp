// The arrays a run takes of the calculated attributes.
#include <gtest/gtest.h>

#include "attributes/CAttrs.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"

namespace {

// Each test starts from a reset model and reset run settings with three transition types, so the
// type dimension of every values array ends at 3; TearDown resets the model again so no later test
// sees these settings.
class AttrArrays : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        ResetRunSettings();
        model().gNumTransTypes = 3;
    }
    void TearDown() override { ResetModel(); }
};

// Copies a one-dimensional MArray into a vector so that a whole array can be checked with one
// EXPECT_EQ.
std::vector<int16_t> Elements(const MArray<int16_t, 1>& a) { return {a.begin(), a.end()}; }

// The interval of timestep t as the simulator finds it.
int IntervalOf(const MArray<int16_t, 1>& steps, int16_t cnt, int t) {
    // steps(k) is the last timestep of interval k, so the first k whose end reaches t is the
    // interval; a t past every end falls into the last interval. With steps {1, 10, 20, 50} and
    // cnt 3, t = 15 fails at k = 1 (10) and stops at k = 2 (20), and t = 60 passes every end and
    // gives 3.
    for (int k = 1; k <= cnt; ++k)
        if (t <= steps(k)) return k;
    return cnt;
}

// With no attributes there are no limits, the timesteps array is {1, 100} and TimestepCnt is 0.
// The values array still ends at class 480, type 3 and attribute index 0, and every cell holds
// zero.
TEST_F(AttrArrays, EmptySet) {
    CAttrs set;
    EXPECT_EQ(set.TimestepCnt(), 0);
    EXPECT_TRUE(set.LimitsArray().Empty());
    EXPECT_EQ(Elements(set.TimestepsArray()), (std::vector<int16_t>{1, 100}));
    const MArray<float, 3> v = set.ValuesArray();
    EXPECT_EQ(v.UBound(1), 480);
    EXPECT_EQ(v.UBound(2), 3);
    EXPECT_EQ(v.UBound(3), 0);
    for (float f : v) ASSERT_EQ(f, 0.0f);
}

TEST_F(AttrArrays, IntervalsComeFromTheLimitSpans) {
    CAttrs set;
    set.MakeNew("Smoke", "t", "");
    CAttCalcLimits& lim = set.Item(1)->Limits();
    lim.MakeNew(1, 10, 0, 5);
    lim.MakeNew(11, 20, 1, 6);
    lim.MakeNew(21, 50, -1, 7);
    // Element 0 is the first span's start and each later element is a span's end, so three spans
    // give three intervals.
    const auto steps = set.TimestepsArray();
    EXPECT_EQ(Elements(steps), (std::vector<int16_t>{1, 10, 20, 50}));
    const int16_t cnt = set.TimestepCnt();
    EXPECT_EQ(cnt, 3);
    EXPECT_EQ(IntervalOf(steps, cnt, 15), 2);
    EXPECT_EQ(IntervalOf(steps, cnt, 60), 3);

    set.MakeNew("Carbon", "t", "");
    set.Item(2)->Limits().MakeNew(1, 10, 5, -1);
    // Rows are attribute indexes from 0, and columns hold one minimum and one maximum per
    // interval, laid out row by row. Smoke's row is 0,5,1,6,-1,7, so a(0,3) is the second maximum,
    // 6. Carbon has one span, and every cell it does not fill is -1.
    const MArray<float, 2> a = set.LimitsArray();
    ASSERT_EQ(a.UBound(1), 1);
    ASSERT_EQ(a.UBound(2), 5);
    EXPECT_EQ(a(0, 0), 0.0f);
    EXPECT_EQ(a(0, 3), 6.0f);
    EXPECT_EQ(a(0, 4), -1.0f);
    const std::vector<float> row1(a.begin() + 6, a.end());
    EXPECT_EQ(row1, (std::vector<float>{5, -1, -1, -1, -1, -1}));
}

// A has one span and B has two, and the intervals follow B's two spans rather than stopping at A's
// single one.
TEST_F(AttrArrays, AFirstAttributeWithFewerLimitsDoesNotShortenTheIntervals) {
    CAttrs set;
    set.MakeNew("A", "", "");
    set.MakeNew("B", "", "");
    set.Item(1)->Limits().MakeNew(1, 30, 0, 1);
    set.Item(2)->Limits().MakeNew(1, 10, 0, 1);
    set.Item(2)->Limits().MakeNew(11, 30, 0, 1);
    const auto steps = set.TimestepsArray();
    ASSERT_EQ(steps.UBound(1), set.TimestepCnt());
    EXPECT_EQ(Elements(steps), (std::vector<int16_t>{1, 10, 30}));
}

// The array is indexed by state class, transition type and attribute index from 0. When a class
// and type pair is made twice, only the later value appears. C has no values, so its slice stays
// zero and only three cells are non-zero.
TEST_F(AttrArrays, ValuesByClassTypeAndAttribute) {
    CAttrs set;
    set.MakeNew("A", "", "");
    set.MakeNew("B", "", "");
    set.MakeNew("C", "", "");   // no values: zeros only
    CAttValues& a = set.Item(1)->Values();
    a.MakeNew(7, 2, 2.5);
    a.MakeNew(7, 2, 4.0);   // the later one stands
    a.MakeNew(480, 3, 0.1);
    set.Item(2)->Values().MakeNew(1, 1, 3.0);
    const MArray<float, 3> v = set.ValuesArray();
    EXPECT_EQ(v.UBound(3), 3);
    EXPECT_EQ(v(7, 2, 0), 4.0f);
    EXPECT_EQ(v(480, 3, 0), 0.1f);
    EXPECT_EQ(v(1, 1, 1), 3.0f);
    EXPECT_EQ(v(1, 1, 0), 0.0f);
    int nonZero = 0;
    for (float f : v) nonZero += f != 0.0f;
    EXPECT_EQ(nonZero, 3);
}

// Type 5 is beyond gNumTransTypes (3), so ValuesArray throws KelvoError.
TEST_F(AttrArrays, AValueOutsideTheModelIsRefused) {
    CAttrs set;
    set.MakeNew("A", "", "");
    set.Item(1)->Values().MakeNew(1, 5, 1.0);   // only 3 types
    EXPECT_THROW(set.ValuesArray(), KelvoError);
}

}  // namespace
