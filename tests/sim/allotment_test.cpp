/*
 * Checks how AllotCells shares a run's cells among one region's initial-condition records, that
 * classes past the last staged class get none, and when UseAreaLimits switches area limits on.
 * Each parameterized case counts every (class, record) pair in the 1-based output arrays and
 * compares the whole map, so any pair not listed must get no cells.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "sim/init_model.h"
#include "sim/sim_test_model.h"

using namespace simtest;

namespace {

struct Rec {
    int cls;
    float prop;
};
struct AllotCase {
    const char* name;
    int cells;
    std::vector<Rec> records;
    // (class, record) -> cells; record 0 = leftover cells
    std::map<std::pair<int, int>, int> expected;
};

class AllotmentTest : public ::testing::TestWithParam<AllotCase> {};

TEST_P(AllotmentTest, CellsPerRecord) {
    const AllotCase& c = GetParam();
    FreshModel(0);
    // Classes 1 to 4 all have a nonzero stage, so LastClassUsed returns 4 and none of them is cut
    // off.
    for (int cls = 1; cls <= 4; ++cls) AddClass(cls, 1, cls, 0, 100, cls);
    for (const Rec& r : c.records) AddIC(1, r.cls, r.prop, 0, 0);
    const sim::RunInitialConditions ic = sim::CopyInitialConditions(model(), 1);
    std::vector<int16_t> cls, rec;
    sim::AllotCells(ic, sim::LastClassUsed(model()), c.cells, cls, rec);
    std::map<std::pair<int, int>, int> got;
    for (int i = 1; i <= c.cells; ++i) ++got[{cls[i], rec[i]}];
    EXPECT_EQ(got, c.expected);
}

// Worked cases: halves of 101 give 50 and 51, the odd cell going to the later record. With shares
// 0.5 and 0.25, the 25 unclaimed cells go to class 3 as leftovers, because class 4 has no share.
// With shares summing to 1.4, class 2 gets only the 40 cells left after class 1's 60, and class 3
// gets none.
INSTANTIATE_TEST_SUITE_P(
    Cases, AllotmentTest,
    ::testing::Values(
        AllotCase{"HalvesOf101", 101, {{1, 0.5f}, {2, 0.5f}}, {{{1, 1}, 50}, {{2, 1}, 51}}},
        AllotCase{"ThirdsOf100", 100, {{1, 1.0f / 3}, {2, 1.0f / 3}, {3, 1.0f / 3}},
                  {{{1, 1}, 33}, {{2, 1}, 33}, {{3, 1}, 34}}},
        AllotCase{"ShortfallToHighestWithShare", 100, {{1, 0.5f}, {3, 0.25f}, {4, 0.0f}},
                  {{{1, 1}, 50}, {{3, 1}, 25}, {{3, 0}, 25}}},
        AllotCase{"OverOneStarvesHighest", 100, {{1, 0.6f}, {2, 0.6f}, {3, 0.2f}},
                  {{{1, 1}, 60}, {{2, 1}, 40}}},
        AllotCase{"ZeroShareGetsNothing", 3, {{1, 0.5f}, {2, 0.0f}, {3, 0.5f}},
                  {{{1, 1}, 1}, {{3, 1}, 2}}},
        AllotCase{"TwoRecordsOfOneClass", 10, {{2, 0.3f}, {2, 0.7f}}, {{{2, 1}, 3}, {{2, 2}, 7}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AllotmentTest, ClassesAboveTheLastStagedClassGetNoCells) {
    FreshModel(0);
    AddClass(1, 1, 1, 0, 100, 1);
    AddClass(2, 1, 0, 0, 100, 2);   // stage 0: not in use
    AddIC(1, 1, 0.5f, 0, 0);
    AddIC(1, 2, 0.5f, 0, 0);
    EXPECT_EQ(sim::LastClassUsed(model()), 1);
    const sim::RunInitialConditions ic = sim::CopyInitialConditions(model(), 1);
    std::vector<int16_t> cls, rec;
    // With 1 as the last class, class 2's half is never given out: cells 1 to 5 go to class 1's
    // record and cells 6 to 10 go to class 1 as leftovers.
    sim::AllotCells(ic, 1, 10, cls, rec);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(cls[i], 1);
    EXPECT_EQ(rec[5], 1);
    EXPECT_EQ(rec[6], 0);
}

TEST(AllotmentTest, AreaLimitSwitch) {
    FreshModel(2);
    Model& m = model();
    m.gRegionArea(1) = 500.0f;
    // With no limit set the switch is off, and a maximum counts only when it is below the region's
    // area.
    EXPECT_FALSE(sim::UseAreaLimits(m, 1, 0));
    m.gProbMult(3, 2) = 500.0f;   // maximum equal to the region's area
    EXPECT_FALSE(sim::UseAreaLimits(m, 1, 0));
    m.gProbMult(3, 2) = 499.0f;
    EXPECT_TRUE(sim::UseAreaLimits(m, 1, 0));
    m.gProbMult(3, 2) = -1.0f;
    m.gProbMult(2, 1) = 0.0f;     // a minimum of 0
    EXPECT_TRUE(sim::UseAreaLimits(m, 1, 0));
    m.gProbMult(2, 1) = -1.0f;
    EXPECT_TRUE(sim::UseAreaLimits(m, 1, 2));
    m.gNumTransTypes = 0;         // no types: never
    EXPECT_FALSE(sim::UseAreaLimits(m, 1, 2));
}

}  // namespace
