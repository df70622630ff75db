/*
 * Exercises sim::RunModel end to end on small models built with the simtest helpers. The
 * SimRunTest fixture gives each run a RunContext whose observer is a Recorder and whose clock seed
 * is a fixed 4321.5. A test builds a model, sets the number of years, simulations, cells and the
 * seed with SetRun, runs, and then checks gResultsValid, the statistics arrays indexed (layer,
 * timestep, item), the final conditions, and the generator positions logged at each status report.
 * It can also check the rows kept by a RowSink. The last group of tests covers refusals before the
 * run and the error text shown through ScriptedHost, whose shown messages build up across the runs
 * of one test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/rng.h"
#include "platform/scripted_host.h"
#include "sim/run_model.h"
#include "sim/sim_test_model.h"
#include "sim/simulator.h"

using namespace simtest;

namespace {

// Reads one cell of a statistics array. In these tests layers 1 to 4 all hold the same value when
// every simulation agrees, and layer 5 is then 0.
float Stat(const MArray<F32, 3>& a, int layer, int t, int item) { return a(layer, t, item); }

// Records the timesteps reported and the generator's position at each.
struct Recorder : sim::IRunObserver {
    // The three vectors run in step, with one entry for each ShowRunStatus call.
    std::vector<int16_t> percents;
    std::vector<std::string> texts;
    // The generator's draw count at each report, so the difference between two entries is the
    // number of draws taken between those reports.
    std::vector<uint64_t> positions;
    std::function<void()> onTimestep;
    void ShowRunStatus(int16_t p, const std::string& t) override {
        percents.push_back(p);
        texts.push_back(t);
        positions.push_back(sim::simState().rng.position());
        // The report made before the run has empty text, so the hook fires only on timestep
        // reports.
        if (onTimestep && !t.empty()) onTimestep();
    }
};

// The meaning of a to d depends on kind. For DetTrans and TBC rows they are timestep, type, from
// class and to class; for SummSC rows they are timestep and class.
struct Row {
    std::string kind;
    int a = 0, b = 0, c = 0, d = 0;
    float area = 0.0f;
};

// Writes nothing; keeps the rows asked for.
struct RowSink : sim::IDetailedOutput {
    bool qualified = true;
    std::vector<Row> rows;
    // When qualified, every file gets handle 1; otherwise every request gets 0.
    int GetQualifiedFileHandle(int, int16_t, int16_t) override { return qualified ? 1 : 0; }
    bool WritesCellRows() override { return qualified; }
    bool DetTransDetermEna() const override { return false; }
    void WriteDetTrans(int16_t, int16_t t, int16_t, int32_t cell, int16_t type, int16_t from, int16_t to,
                       int16_t, float area, const int16_t*) override {
        // The cell number is dropped, so rows from different cells with equal values cannot be
        // told apart.
        rows.push_back({"DetTrans", t, type, from, to, area});
        (void)cell;
    }
    void WriteDetStateClass(int16_t, int16_t, int16_t, int32_t, int16_t, int16_t, float,
                            const int16_t*) override {}
    void WriteSummStateClass(int16_t, int16_t t, int16_t, int16_t cls, float area) override {
        rows.push_back({"SummSC", t, cls, 0, 0, area});
    }
    void WriteSummTrans(int16_t, int16_t, int16_t, int16_t, float) override {}
    void WriteTransByClassSumm(int16_t, int16_t t, int16_t, int16_t type, int16_t from, int16_t to,
                               float area) override {
        rows.push_back({"TBC", t, type, from, to, area});
    }
};

// shown() returns the messages captured by host_; a second Run in one test adds to the earlier
// ones.
class SimRunTest : public ::testing::Test {
protected:
    ScriptedHost host_;
    Recorder rec_;
    sim::RunContext ctx_;
    void SetUp() override {
        ctx_.observer = &rec_;
        // With a fixed clock seed, a run given a negative seed is still reproducible, and the test
        // can check that gSimulationSeeds(1) is 4321.5.
        ctx_.clockSeed = [] { return 4321.5f; };
    }
    void Run() { sim::RunModel(ctx_); }
    const std::vector<ShownMessage>& shown() { return host_.messages.shown; }
};

// Three classes in a pure succession: A 0..4 -> B 5..9 -> C 10... (stays).
void SuccessionModel() {
    FreshModel(1);
    AddClass(1, 1, 1, 0, 4, 2);
    AddClass(2, 1, 2, 5, 9, 3);
    AddClass(3, 2, 3, 10, 30000, 3);
    // Half the area starts in A at age 0 and half in B at age 7.
    AddIC(1, 1, 0.5f, 0, 0);
    AddIC(1, 2, 0.5f, 7, 7);
}

TEST_F(SimRunTest, PureSuccessionGivesExactAreasForAnySeed) {
    for (float seed : {0.0f, 1.0f, 77.25f, 123456.0f}) {
        SuccessionModel();
        // Runs 12 years, 3 simulations and 200 cells. Succession uses no draws, so every seed must
        // give the same areas.
        SetRun(12, 3, 200, seed);
        RowSink sink;
        ctx_.detailedOutput = &sink;
        Run();
        ASSERT_TRUE(model().gResultsValid) << seed;
        const auto& cs = model().gClassStats;
        // A: 50 % until timestep 4, succeeds at 5; B from 7 succeeds at 10.
        const float a[] = {50, 50, 50, 50, 50, 0, 0, 0, 0, 0, 0, 0, 0};
        // The B cells start at age 7, hold for timesteps 0 to 2 and reach age 10 at timestep 3.
        // The A cells enter B at timestep 5 at age 5 and leave at timestep 10.
        const float b[] = {50, 50, 50, 0, 0, 50, 50, 50, 50, 50, 0, 0, 0};
        for (int t = 0; t <= 12; ++t) {
            for (int layer = 1; layer <= 4; ++layer) {
                EXPECT_EQ(Stat(cs, layer, t, 1), a[t]) << "A t=" << t;
                EXPECT_EQ(Stat(cs, layer, t, 2), b[t]) << "B t=" << t;
                EXPECT_EQ(Stat(cs, layer, t, 3), 100 - a[t] - b[t]) << "C t=" << t;
            }
            // Layer 5 is zero because the three simulations agree.
            EXPECT_EQ(Stat(cs, 5, t, 1), 0.0f);
        }
        // Successions: 50 % at timestep 3 (B age 9) and 5 (A age 4 -> B), B again at 10.
        const auto& ts = model().gTransTypeStats;
        EXPECT_EQ(Stat(ts, 1, 3, 1), 50.0f);
        EXPECT_EQ(Stat(ts, 1, 5, 1), 50.0f);
        EXPECT_EQ(Stat(ts, 1, 10, 1), 50.0f);
        EXPECT_EQ(Stat(ts, 1, 4, 1), 0.0f);
        EXPECT_EQ(Stat(ts, 1, 4, 2), 0.0f);
        // Cover types 1 (A, B) and 2 (C), stages 1..3.
        EXPECT_EQ(Stat(model().gCoverTypeStats, 4, 11, 2), 100.0f);
        EXPECT_EQ(Stat(model().gStageStats, 4, 6, 2), 50.0f);
        // The summary rows carry the class areas of a region of area 100.
        int rowsB = 0;
        for (const Row& r : sink.rows)
            if (r.kind == "SummSC" && r.b == 2 && r.a == 6) {
                ++rowsB;
                EXPECT_EQ(r.area, 50.0f);
            }
        EXPECT_EQ(rowsB, 3);   // once per simulation
    }
}

TEST_F(SimRunTest, ProbabilityOneTransitionHappensInEveryCellAtTimestepOne) {
    FreshModel(1);
    // Type 1 belongs to groups 4 and 2.
    SetTypeGroups(1, 4, 2);
    AddClass(1, 1, 1, 0, 100, 1);
    AddClass(2, 1, 2, 0, 100, 2);
    AddPath(1, {.typeIdx = 1, .to = 2, .prob = 1.0});
    AddIC(1, 1, 1.0f, 0, 50);
    // The initial ages span 0 to 50. The pathway has no age limit, so all 97 cells move at
    // timestep 1.
    SetRun(3, 2, 97, 5.0f);
    Run();
    ASSERT_TRUE(model().gResultsValid);
    EXPECT_EQ(Stat(model().gClassStats, 1, 1, 1), 0.0f);
    EXPECT_EQ(Stat(model().gClassStats, 1, 1, 2), 100.0f);
    const auto& ts = model().gTransTypeStats;
    // Slots 6 and 4 are written as group codes 4 and 2 plus two. Slots 0 and 2 also carry the
    // whole area, and slot 1 carries none.
    for (int slot : {0, 2, 4 + 2, 2 + 2}) EXPECT_EQ(Stat(ts, 4, 1, slot), 100.0f) << slot;
    EXPECT_EQ(Stat(ts, 4, 1, 1), 0.0f);
    // Class 2 has no pathways, so nothing happens at timestep 2.
    EXPECT_EQ(Stat(ts, 4, 2, 0), 0.0f);
}

struct GroupCase {
    const char* name;
    int g1, g2, g3;
    // Indices into gDisabledTransGroups that are set to 1. Each index is a group code plus two, so
    // 7 disables group 5.
    std::vector<int> disabledSlots;
};
class GroupSwitchTest : public SimRunTest, public ::testing::WithParamInterface<GroupCase> {};

// The transition is blocked when the type has no group at all, or when any one of its groups is
// disabled, whether that is the first or the second.
TEST_P(GroupSwitchTest, TransitionNeverHappens) {
    const GroupCase& c = GetParam();
    FreshModel(1);
    SetTypeGroups(1, c.g1, c.g2, c.g3);
    for (int s : c.disabledSlots) model().gDisabledTransGroups(s) = 1;
    AddClass(1, 1, 1, 0, 1000, 1);
    AddClass(2, 1, 2, 0, 1000, 2);
    AddPath(1, {.typeIdx = 1, .to = 2, .prob = 1.0});
    AddIC(1, 1, 1.0f, 0, 0);
    SetRun(5, 2, 50, 3.0f);
    Run();
    ASSERT_TRUE(model().gResultsValid);
    // Layer 3 (the largest over simulations) stays at 100 in class 1, so no simulation moved a
    // cell.
    for (int t = 0; t <= 5; ++t) EXPECT_EQ(Stat(model().gClassStats, 3, t, 1), 100.0f);
    EXPECT_EQ(Stat(model().gTransTypeStats, 3, 5, 0), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupSwitchTest,
                         ::testing::Values(GroupCase{"NoGroup", 0, 0, 0, {}},
                                           GroupCase{"OnlyGroupDisabled", 5, 0, 0, {7}},
                                           GroupCase{"SecondGroupDisabled", 3, 7, 0, {9}},
                                           GroupCase{"FirstGroupDisabled", 3, 7, 0, {5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimRunTest, DrawsOnePlusPathwaysPerCellAndTimestep) {
    FreshModel(3);
    // Each type gets its own group, equal to its index.
    for (int t = 1; t <= 3; ++t) SetTypeGroups(t, t);
    AddClass(1, 1, 1, 0, 30000, 1);
    AddClass(2, 1, 2, 0, 30000, 2);
    AddPath(1, {.typeIdx = 1, .to = 1, .prob = 0.2});
    AddPath(1, {.typeIdx = 2, .to = 1, .prob = 0.0});
    // The pathway with probability 0 still takes a draw. Every pathway of class 1 draws for each
    // of its cells.
    AddPath(1, {.typeIdx = 3, .to = 1, .prob = 0.5});
    AddIC(1, 1, 0.6f, 0, 10);
    AddIC(1, 2, 0.4f, 0, 10);
    // 100 cells: 60 in class 1, which keep returning to class 1, and 40 in class 2, which has no
    // pathways.
    SetRun(4, 2, 100, 9.0f);
    Run();
    ASSERT_TRUE(model().gResultsValid);
    // 0: before the run; then 4 timesteps of each simulation.
    ASSERT_EQ(rec_.positions.size(), 9u);
    for (size_t k = 2; k < rec_.positions.size(); ++k) {
        if (k == 5) continue;   // first timestep of simulation 2 follows the age draws
        // Each later timestep takes 100 cell draws plus 60 cells times 3 pathways, which is 280.
        EXPECT_EQ(rec_.positions[k] - rec_.positions[k - 1], 100u + 60u * 3u) << k;
    }
    // Before timestep 1, each of the 100 cells takes one age draw, giving 100 + 280 = 380.
    EXPECT_EQ(rec_.positions[1], 100u + 280u);           // age draws, then timestep 1
    EXPECT_EQ(rec_.positions[5] - rec_.positions[4], 100u + 280u);
    // Some transitions of type 3 did happen.
    EXPECT_GT(Stat(model().gTransTypeStats, 3, 1, 5), 0.0f);
}

TEST_F(SimRunTest, MaximumTSDDrawsOnePerGroupAtStart) {
    SuccessionModel();
    // With a maximum TSD on record 1, each cell also draws one value per disturbance group at the
    // start.
    model().gICHasMaxTSD(1) = true;
    model().gICMaxTSD(1) = 50;
    SetRun(1, 1, 10, 2.0f);
    Run();
    ASSERT_TRUE(model().gResultsValid);
    const uint64_t G = uint64_t(session().MaxDistGrps);
    // 10 cells each take an age draw and G group draws. Then timestep 1 takes one draw per cell,
    // because the succession classes have no pathways.
    EXPECT_EQ(rec_.positions[1], 10u * (1u + G) + 10u);
}

TEST_F(SimRunTest, SameSeedGivesSameStatisticsAndClockSeedIsRecorded) {
    auto build = [] {
        FreshModel(2);
        SetTypeGroups(1, 1);
        SetTypeGroups(2, 2);
        AddClass(1, 1, 1, 0, 20, 2);
        AddClass(2, 1, 2, 21, 60, 1);
        AddPath(1, {.typeIdx = 1, .to = 2, .prob = 0.1});
        AddPath(2, {.typeIdx = 2, .to = 1, .prob = 0.3});
        AddIC(1, 1, 0.7f, 0, 20);
        AddIC(1, 2, 0.3f, 21, 60);
    };
    build();
    SetRun(20, 5, 300, 17.0f);
    Run();
    // Copies of the first run's statistics, kept because the second build overwrites the globals.
    const MArray<F32, 3> first = model().gClassStats;
    const MArray<F32, 3> firstTrans = model().gTransTypeStats;
    build();
    SetRun(20, 5, 300, 17.0f);
    Run();
    ASSERT_TRUE(model().gResultsValid);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), model().gClassStats.begin()));
    EXPECT_TRUE(std::equal(firstTrans.begin(), firstTrans.end(), model().gTransTypeStats.begin()));
    EXPECT_EQ(runSettings().gRandomSeed, 17.0f);
    // Slot 0 stays 0 and slot 1 holds the run's seed.
    EXPECT_EQ(model().gSimulationSeeds(0), 0.0f);
    EXPECT_EQ(model().gSimulationSeeds(1), 17.0f);
    // Later simulations record the previous simulation's last cell draw.
    EXPECT_GT(model().gSimulationSeeds(2), 0.0f);
    EXPECT_LT(model().gSimulationSeeds(2), 1.0f);
    // The spread between simulations is real.
    EXPECT_GT(Stat(model().gClassStats, 5, 20, 1), 0.0f);

    build();
    // A negative seed makes simulation 1 use the clock seed, and gRandomSeed is set to -1.
    SetRun(20, 2, 300, -5.0f);
    Run();
    ASSERT_TRUE(model().gResultsValid);
    EXPECT_EQ(model().gSimulationSeeds(1), 4321.5f);
    EXPECT_EQ(runSettings().gRandomSeed, -1.0f);
}

TEST_F(SimRunTest, ProgressReport) {
    EXPECT_EQ(sim::ProgressPercent(50, 100, 1, 4), 12);
    EXPECT_EQ(sim::ProgressPercent(35, 100, 2, 10), 14);
    // The text has two spaces after the semicolon and a trailing space.
    EXPECT_EQ(sim::ProgressText(2, 10, 35, 100), "Simulation:2 of 10;  Years:35 of 100 ");
    SuccessionModel();
    // 2 years and 2 simulations give 5 reports: one before the run with empty text and 0 percent,
    // then one per timestep.
    SetRun(2, 2, 10, 1.0f);
    Run();
    ASSERT_EQ(rec_.texts.size(), 5u);
    EXPECT_EQ(rec_.texts[0], "");
    EXPECT_EQ(rec_.percents[0], 0);
    EXPECT_EQ(rec_.texts[4], "Simulation:2 of 2;  Years:2 of 2 ");
    EXPECT_EQ(rec_.percents[4], 100);
}

TEST_F(SimRunTest, FinalConditionsOfSimulationOne) {
    FreshModel(0);
    // The only class ages 0 to 100 and succeeds to itself, so the cells only age.
    AddClass(3, 1, 1, 0, 100, 3);
    AddIC(1, 3, 0.75f, 9, 9);
    AddIC(1, 3, 0.25f, 11, 11);
    // 4 cells: 0.75 of them (3 cells) start at age 9 and one at age 11. One year later they are 10
    // and 12, which gives two final-condition records.
    SetRun(1, 2, 4, 1.0f);
    Run();
    ASSERT_TRUE(model().gResultsValid);
    const Model& m = model();
    ASSERT_EQ(m.gFCCount(3), 2);
    // The middle index of gFCAges picks 0 for the minimum age and 1 for the maximum.
    EXPECT_EQ(m.gFCAges(3, 0, 1), 10);
    EXPECT_EQ(m.gFCAges(3, 1, 1), 10);
    EXPECT_EQ(m.gFCProportion(3, 1), 0.75f);
    EXPECT_EQ(m.gFCAges(3, 0, 2), 12);
    EXPECT_EQ(m.gFCProportion(3, 2), 0.25f);
}

TEST_F(SimRunTest, TransitionsByClassSummedPerKey) {
    FreshModel(4);
    SetTypeGroups(4, 1);
    // 300 area over 100 cells makes each cell worth 3.
    model().gRegionArea(1) = 300.0f;
    AddClass(5, 1, 1, 0, 1000, 5);
    AddClass(8, 1, 2, 0, 1000, 8);
    AddPath(5, {.typeIdx = 4, .to = 8, .prob = 1.0});
    AddIC(1, 5, 0.035f, 0, 0);   // 3 cells
    AddIC(1, 8, 0.965f, 0, 0);
    // Class 8 has no pathways, so only timestep 1 produces a row.
    SetRun(2, 1, 100, 1.0f);
    RowSink sink;
    ctx_.detailedOutput = &sink;
    Run();
    ASSERT_TRUE(model().gResultsValid);
    std::vector<Row> tbc;
    for (const Row& r : sink.rows)
        if (r.kind == "TBC") tbc.push_back(r);
    ASSERT_EQ(tbc.size(), 1u);
    EXPECT_EQ(tbc[0].a, 1);
    EXPECT_EQ(tbc[0].b, TypeNumber(4));
    EXPECT_EQ(tbc[0].c, 5);
    EXPECT_EQ(tbc[0].d, 8);
    // 3 cells times 3 area each.
    EXPECT_FLOAT_EQ(tbc[0].area, 9.0f);
}

// Two pathways of one class with the same type and destination make one
// key; the rows keep the order in which the keys first occur, whatever the
// number of threads that step the cells.
TEST_F(SimRunTest, TransitionsByClassOneRowPerKeyInOrderOfFirstEntry) {
    struct SummaryOnly : RowSink {
        int GetQualifiedFileHandle(int file, int16_t, int16_t) override {
            // Only the transitions-by-class summary file gets a handle, and no cell rows are
            // written.
            return file == sim::kTransByClassSummFile ? 1 : 0;
        }
        bool WritesCellRows() override { return false; }
    };
    std::vector<Row> first;
    for (const int threads : {1, 4}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        FreshModel(2);
        SetTypeGroups(1, 1);
        SetTypeGroups(2, 1);
        // 4000 area over 4000 cells makes each cell worth one unit.
        model().gRegionArea(1) = 4000.0f;
        AddClass(1, 1, 1, 0, 1000, 1);
        AddClass(2, 1, 2, 0, 1000, 2);
        AddClass(3, 1, 3, 0, 1000, 3);
        AddPath(1, {.typeIdx = 2, .to = 3, .prob = 0.1});
        AddPath(1, {.typeIdx = 1, .to = 2, .prob = 0.2});
        // A duplicate of the previous pathway: same type and same destination, so it falls under
        // the same key.
        AddPath(1, {.typeIdx = 1, .to = 2, .prob = 0.2});
        AddIC(1, 1, 1.0f, 0, 0);
        SetRun(3, 1, 4000, 5.0f);
        SummaryOnly sink;
        ctx_.detailedOutput = &sink;
        ctx_.threads = threads;
        Run();
        ASSERT_TRUE(model().gResultsValid);
        std::vector<Row> tbc;
        for (const Row& r : sink.rows)
            if (r.kind == "TBC") tbc.push_back(r);
        // Two keys per timestep, (type 2, 1 to 3) and (type 1, 1 to 2), over 3 timesteps.
        ASSERT_EQ(tbc.size(), 6u);
        for (int t = 1; t <= 3; ++t) {
            // Rows come grouped by timestep, two per timestep.
            const Row& a = tbc[size_t(2 * t - 2)];
            const Row& b = tbc[size_t(2 * t - 1)];
            EXPECT_EQ(a.a, t);
            EXPECT_EQ(b.a, t);
            EXPECT_NE(a.b, b.b);
            // Each cell stands for one unit of area: the cells that left
            // class 1 in the timestep.
            const float left = (Stat(model().gClassStats, 1, t - 1, 1) - Stat(model().gClassStats, 1, t, 1)) * 40.0f;
            EXPECT_FLOAT_EQ(a.area + b.area, left);
        }
        // The single-thread rows are the reference, and the four-thread run must reproduce both
        // their order and their areas.
        if (threads == 1) {
            first = tbc;
        } else {
            for (size_t k = 0; k < tbc.size(); ++k) {
                EXPECT_EQ(tbc[k].b, first[k].b) << k;
                EXPECT_EQ(tbc[k].area, first[k].area) << k;
            }
        }
    }
}

TEST_F(SimRunTest, TSDCountersResetAndAge) {
    // Type 1 in group 2 resets group 2's counter; final conditions report it.
    FreshModel(1);
    SetTypeGroups(1, 2);
    // Maps type number 1000 to TSD group 2, so the type both reads and resets that group's
    // counter.
    model().gTSDGroupDict[TypeNumber(1)] = 2;
    runSettings().gUseTSD = true;
    AddClass(1, 1, 1, 0, 1000, 1);
    AddPath(1, {.typeIdx = 1, .to = 1, .prob = 1.0, .minTSD = 5, .relTSD = -9999});
    AddIC(1, 1, 1.0f, 0, 0, 3);   // TSD 3: the window opens at timestep 3
    SetRun(3, 1, 10, 1.0f);
    Run();
    ASSERT_TRUE(model().gResultsValid);
    // Timesteps 1, 2 age the counter 3 -> 4 -> 5; timestep 3 transitions
    // (window 5..9999), resets to 0 and ages to 1.
    EXPECT_EQ(Stat(model().gTransTypeStats, 1, 2, 0), 0.0f);
    EXPECT_EQ(Stat(model().gTransTypeStats, 1, 3, 0), 100.0f);
    // Final TSD of class 1's record 1.
    EXPECT_EQ(model().gFCTSD(1, 1), 1);
    // The age starts at 0 and reaches 2 after timesteps 1 and 2, then stays there.
    EXPECT_EQ(model().gFCAges(1, 0, 1), 2);   // no ageing in the timestep of the transition
}

TEST_F(SimRunTest, CounterOfAGroupNoTypeUsesStillOverflows) {
    // Group 1 is reset every timestep; the other groups' counters, which no
    // pathway reads, reach the limit of a counter at timestep 9.
    FreshModel(1);
    SetTypeGroups(1, 1);
    // Only group 1 is reset. Every other group starts at 32759.
    model().gTSDGroupDict[TypeNumber(1)] = 1;
    runSettings().gUseTSD = true;
    AddClass(1, 1, 1, 0, 1000, 1);
    AddPath(1, {.typeIdx = 1, .to = 1, .prob = 1.0, .maxTSD = 32767, .relTSD = -9999});
    // 32759 + 8 = 32767 is reached at timestep 8, and the ninth step of ageing overflows.
    AddIC(1, 1, 1.0f, 0, 0, 32759);
    // Also when the cells are stepped by several threads, the error of a
    // cell in any chunk stops the run.
    for (const int threads : {1, 4})
        for (const int years : {8, 10}) {
            // The model is not rebuilt between runs. Each run starts again from the same initial
            // conditions.
            SetRun(years, 1, 2000, 1.0f);
            ctx_.threads = threads;
            Run();
            EXPECT_EQ(model().gResultsValid, years == 8) << years << " " << threads;
            if (years == 10) {
                EXPECT_NE(host_.messages.lastPrompt().find("Overflow"), std::string::npos);
            }
        }
}

TEST_F(SimRunTest, CounterRaisedByAPathwayOverflowsWhereItAges) {
    // No counter starts near the limit; a rare pathway open only to low
    // counters adds 32,700 to its group, and the counter then ages, mostly
    // in steps where the cell draws no pathway, to the limit 67 timesteps
    // later.
    FreshModel(1);
    SetTypeGroups(1, 1);
    model().gTSDGroupDict[TypeNumber(1)] = 1;
    runSettings().gUseTSD = true;
    AddClass(1, 1, 1, 0, 1000, 1);
    // The relative TSD of 32700 plus 67 timesteps of ageing gives 32767, the largest value a
    // counter holds.
    AddPath(1, {.typeIdx = 1, .to = 1, .prob = 0.01, .maxTSD = 10, .relTSD = 32700});
    AddIC(1, 1, 1.0f, 0, 0, 0);
    for (const int years : {67, 90}) {
        SetRun(years, 1, 2000, 1.0f);
        Run();
        EXPECT_EQ(model().gResultsValid, years == 67) << years;
        if (years == 90) {
            EXPECT_NE(host_.messages.lastPrompt().find("Overflow"), std::string::npos);
        }
    }
}

// A transition shifts the counters of every group of its type by the
// pathway's relative TSD (-9999 resets them), stops at 0 and raises an
// overflow past the limit; the counter then ages by one. The pathway is
// open only to the starting counter, so it is taken in the first of two
// timesteps (not the last, which also records the final conditions).
struct ShiftCase {
    const char* name;
    int tsd, relTSD;
    int expected;   // the counter after the two timesteps, -1: overflow
};
// Makes gtest print the case's name instead of its bytes.
void PrintTo(const ShiftCase& c, std::ostream* os) { *os << c.name; }

class TransitionShiftTest : public SimRunTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(TransitionShiftTest, CounterAfterTwoTimesteps) {
    const ShiftCase& sc = GetParam();
    FreshModel(1);
    // Type 1 is in groups 1 and 2, but the TSD dictionary points at group 2.
    SetTypeGroups(1, 1, 2);
    model().gTSDGroupDict[TypeNumber(1)] = 2;
    runSettings().gUseTSD = true;
    AddClass(1, 1, 1, 0, 1000, 1);
    // Opening the TSD window only at the starting counter means the pathway cannot fire again in
    // timestep 2.
    AddPath(1, {.typeIdx = 1, .to = 1, .prob = 1.0, .minTSD = sc.tsd, .maxTSD = sc.tsd, .relTSD = sc.relTSD});
    AddIC(1, 1, 1.0f, 0, 0, sc.tsd);
    // 2 years, 1 simulation, 1 cell.
    SetRun(2, 1, 1, 1.0f);
    Run();
    const Model& m = model();
    if (sc.expected < 0) {
        EXPECT_FALSE(m.gResultsValid);
        EXPECT_NE(host_.messages.lastPrompt().find("Overflow"), std::string::npos);
        return;
    }
    ASSERT_TRUE(m.gResultsValid);
    ASSERT_EQ(m.gFCCount(1), 1);
    EXPECT_EQ(m.gFCTSD(1, 1), sc.expected);
}

// Worked cases, with +1 for each step of ageing. Forward: 100 + 50 + 1 + 1 = 152. BackStopsAtZero:
// 3 - 5 stops at 0, then 2. Reset: 0, then 2. BackNearTheLimit: 32760 - 9000 + 2 = 23762.
// PastTheLimit: 32770 overflows.
INSTANTIATE_TEST_SUITE_P(Cases, TransitionShiftTest,
                         ::testing::Values(ShiftCase{"Forward", 100, 50, 152},
                                           ShiftCase{"BackStopsAtZero", 3, -5, 2},
                                           ShiftCase{"ResetNearTheLimit", 32760, -9999, 2},
                                           ShiftCase{"BackNearTheLimit", 32760, -9000, 23762},
                                           ShiftCase{"PastTheLimit", 32760, 10, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- pre-run checks and mended faults ---------------------------------------

TEST_F(SimRunTest, RefusesWithoutARegion) {
    // gCurRegion 0 means no region is selected. The refusal comes before any status report.
    SuccessionModel();
    model().gCurRegion = 0;
    Run();
    EXPECT_FALSE(model().gResultsValid);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, "A management region must be selected before running the model.");
    EXPECT_EQ(shown()[0].title, "WARNING");
    EXPECT_TRUE(rec_.texts.empty());
}

TEST_F(SimRunTest, RefusesAnnualMultipliersWithoutAFile) {
    SuccessionModel();
    runSettings().gDoVariations = true;
    // Annual multipliers are requested with no file behind them.
    runSettings().gMCSequence = 2;
    Run();
    EXPECT_FALSE(model().gResultsValid);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, "Warning");
    // rfind with position 0 checks that the prompt starts with this text.
    EXPECT_EQ(shown()[0].prompt.rfind("You must ensure that you have created a file", 0), 0u);
}

TEST_F(SimRunTest, AsksForTSDGroupsAndCancelStops) {
    FreshModel(1);
    SetTypeGroups(1, 1);
    runSettings().gUseTSD = true;
    AddClass(1, 1, 1, 0, 100, 1);
    // TSD is on and the pathway sets a minimum TSD, but type 1 has no TSD group entry.
    AddPath(1, {.typeIdx = 1, .to = 1, .prob = 0.0, .minTSD = 1});
    AddIC(1, 1, 1.0f, 0, 0);
    Run();   // probability 0: no question
    EXPECT_TRUE(model().gResultsValid);
    EXPECT_TRUE(shown().empty());

    // A nonzero probability makes the missing TSD group matter, and the scripted Cancel answer
    // stops the run.
    model().gPathProb(1, 1, 1, 1) = Variant(0.5);
    host_.messages.answers.push_back(mb::Cancel);
    Run();
    EXPECT_FALSE(model().gResultsValid);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, sim::kTSDGroupsQuestion);
    EXPECT_EQ(shown()[0].style, mb::YesNoCancel);

    runSettings().gBatchRunning = true;   // never asked in a batch
    Run();
    EXPECT_TRUE(model().gResultsValid);
    // Still 1, because the count includes the message from the earlier run.
    EXPECT_EQ(shown().size(), 1u);
}

TEST_F(SimRunTest, EvenSpreadStaysOutOfTheModel) {
    FreshModel(0);
    AddClass(1, 1, 1, 0, 1000, 1);
    AddClass(2, 1, 2, 0, 1000, 2);
    // A record with share 0 makes the run spread the area evenly over the classes, 50 percent
    // each.
    AddIC(1, 1, 0.0f, 4, 9);   // a record without a share, with its ages
    SetRun(1, 1, 10, 1.0f);
    Run();
    ASSERT_TRUE(model().gResultsValid);
    EXPECT_EQ(Stat(model().gClassStats, 1, 0, 1), 50.0f);
    EXPECT_EQ(Stat(model().gClassStats, 1, 0, 2), 50.0f);
    // The model keeps its records as they were, also after a second run.
    Run();
    const Model& m = model();
    // Class 2 gets no record, and record 1 keeps share 0 and ages 4 to 9.
    EXPECT_EQ(m.gICCount(1, 1), 1);
    EXPECT_EQ(m.gICCount(1, 2), 0);
    EXPECT_EQ(m.gICProportion(1, 1, 1), 0.0f);
    EXPECT_EQ(m.gICAges(1, 1, 0, 1), 4);
    EXPECT_EQ(m.gICAges(1, 1, 1, 1), 9);
}

TEST_F(SimRunTest, NoClassesEndsWithTheErrorMessage) {
    FreshModel(0);
    SetRun(1, 1, 10, 1.0f);
    Run();
    EXPECT_FALSE(model().gResultsValid);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, "The following error occurred:\n\nThere is no state class in this project.\n\nThe run will not be done!");
    EXPECT_EQ(shown()[0].title, "ERROR");
}

TEST_F(SimRunTest, RunLengthFromBarGraphsOrRefused) {
    SuccessionModel();
    runSettings().gYears = 0;
    // With gYears 0, the run length is the largest bar-graph timestep, here 50.
    for (int i = 0; i < 4; ++i) model().gBarGraphTimesteps(i) = int16_t(std::vector<int>{0, 10, 50, 0}[i]);
    Run();
    EXPECT_TRUE(model().gResultsValid);
    EXPECT_EQ(runSettings().gYears, 50);

    runSettings().gYears = 0;
    for (int i = 0; i < 4; ++i) model().gBarGraphTimesteps(i) = 0;
    Run();   // refused, not a dialog loop
    EXPECT_FALSE(model().gResultsValid);
    EXPECT_EQ(host_.messages.lastPrompt(), "No simulation length was entered");
}

TEST_F(SimRunTest, SetUpErrorStopsTheRun) {
    SuccessionModel();
    // Claims 5 records for class 3 while the record tables were sized for fewer.
    model().gICCount(1, 3) = 5;   // more records than the tables hold
    Run();
    EXPECT_FALSE(model().gResultsValid);
    EXPECT_EQ(host_.messages.lastPrompt(), "Error occurred while initializing the model.");
    // At most the report made before the run has been given.
    EXPECT_TRUE(rec_.texts.size() <= 1);
}

TEST_F(SimRunTest, RunErrorRestoresTheClockSeed) {
    FreshModel(1);
    // Group code 200 lies past the group tables, which gives "Subscript out of range" during the
    // run.
    SetTypeGroups(1, 200);   // a group code above MaxDistGrps
    AddClass(1, 1, 1, 0, 100, 1);
    AddPath(1, {.typeIdx = 1, .to = 1, .prob = 1.0});
    AddIC(1, 1, 1.0f, 0, 0);
    SetRun(5, 1, 10, -3.0f);
    Run();
    EXPECT_FALSE(model().gResultsValid);
    // The negative seed is restored as -1 even though the run failed.
    EXPECT_EQ(runSettings().gRandomSeed, -1.0f);
    EXPECT_EQ(host_.messages.lastPrompt(),
              "The following error occurred:\n\nSubscript out of range\n\nThe run will not be done!");
}

}  // namespace
