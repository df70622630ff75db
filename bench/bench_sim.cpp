// The simulator's cell step on a realistic model: 30 classes with 3 to 5
// probabilistic pathways each, TSD groups on with 3 groups, 50,000 cells,
// 10 simulations of 100 timesteps. Beside it a floor kernel that only draws
// the same random numbers and reads one class-table entry per cell.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "../tests/sim/sim_test_model.h"
#include "platform/rng.h"
#include "platform/scripted_host.h"
#include "sim/run_model.h"

using namespace simtest;

namespace {

constexpr int kClasses = 30, kTypes = 12, kCells = 50000, kYears = 100, kSims = 10;

void RealisticModel() {
    std::mt19937 gen(2024);
    auto pick = [&gen](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    FreshModel(kTypes);
    Model& m = model();
    for (int t = 1; t <= kTypes; ++t) SetTypeGroups(t, 1 + (t - 1) % 6, t % 3 == 0 ? 7 : 0);
    // Three TSD groups.
    for (int t = 1; t <= kTypes; ++t) m.gTSDGroupDict[TypeNumber(t)] = 1 + (t - 1) % 3;
    for (int c = 1; c <= kClasses; ++c) {
        const int start = (c - 1) % 6 * 20;
        AddClass(c, 1 + (c - 1) / 6, 1 + (c - 1) % 6, start, start + 19, c % 6 == 0 ? c : c + 1);
    }
    for (int c = 1; c <= kClasses; ++c) {
        const int paths = pick(3, 5);
        for (int n = 0; n < paths; ++n) {
            PathSpec s;
            s.typeIdx = pick(1, kTypes);
            s.to = 1 + (c - 1) / 6 * 6;   // back to the first stage of its cover type
            s.prob = double(pick(2, 40)) / 1000.0;
            s.minAge = 0;
            s.maxAge = 9999;
            s.minTSD = n == 0 ? 5 : 0;
            s.maxTSD = 9999;
            s.relTSD = -9999;
            AddPath(c, s);
        }
    }
    for (int c = 1; c <= kClasses; ++c) AddIC(1, c, 1.0f / kClasses, 0, 19, 10);
    runSettings().gUseTSD = true;
    SetRun(kYears, kSims, kCells, 42.0f);
}

void BM_CellStep(benchmark::State& state) {
    ScriptedHost host;
    for (auto _ : state) {
        state.PauseTiming();
        RealisticModel();
        state.ResumeTiming();
        sim::RunContext ctx;
        sim::RunModel(ctx);
        if (!model().gResultsValid) state.SkipWithError("run failed");
    }
    const double steps = double(kCells) * kYears * kSims * double(state.iterations());
    state.counters["ns_per_cell_step"] =
        benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CellStep)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same model with every run-time multiplier on: annual multipliers with
// shuffled years, landscape, feedback (one numeric attribute) and trend
// multipliers, type and group area limits; each cell is also tallied for
// the landscape, feedback and area-limit steps.
sim::RunAttributeArrays MultiplierSettings() {
    Model& m = model();
    RunSettings& rs = runSettings();
    const int R = m.gNumRegions;
    for (int t = 1; t <= kTypes; ++t) m.gTransTypeInUse(t) = 1;
    rs.gDoVariations = rs.gDoLandscape = rs.gDoLCF = rs.gDoTrend = true;
    rs.gMCSequence = 1;
    for (int y = 1; y <= kYears; ++y)
        for (int t = 1; t <= kTypes; ++t) m.gAnnualMults(y, t) = 0.8f + 0.04f * float((y + t) % 10);
    m.gLandscapeMults.Redim(kTypes, 7);
    m.gLFMults.Redim(kTypes, 6);
    m.gTrendValues.Redim(kTypes, 100);
    m.gTrendSteps.Redim(kTypes, 100);
    for (int t = 1; t <= kTypes; ++t) {
        m.gLandscapeMults(t, 0) = Variant(1.0);
        for (int b = 1; b <= 6; ++b) m.gLandscapeMults(t, b) = Variant(0.5 + 0.2 * b);
        for (int b = 1; b <= 6; ++b) m.gLFMults(t, b) = Variant(1.5 - 0.1 * b);
        m.gTrendSteps(t, 1) = 10;
        m.gTrendValues(t, 1) = Variant(0.9);
        m.gTrendSteps(t, 2) = 80;
        m.gTrendValues(t, 2) = Variant(1.2);
    }
    m.gLCFDefs.Redim(1, 8);
    m.gLCFDefs(1, 2) = Variant(0);
    m.gLCFDefs(1, 3) = Variant(0.5);
    for (int k = 0; k < 4; ++k) m.gLCFDefs(1, 4 + k) = Variant(20.0 * (k + 1));
    m.gLCFDefs(1, 8) = Variant(kTypes);
    m.gLCFLinkTable.Redim(1, kTypes);
    for (int j = 1; j <= kTypes; ++j) m.gLCFLinkTable(1, j) = int16_t(j);
    m.gProbMult(R + 2, 1) = 2.0f;
    m.gProbMult(R + 1, 2) = 1.0f;
    m.gNumIntervals = 2;
    m.gIntervalStarts.Redim(2);
    m.gIntervalStarts(0) = 1;
    m.gIntervalStarts(1) = 50;
    m.gIntervalStarts(2) = kYears;
    m.gGroupAreaLimits(1, 2) = 3.0f;
    m.gGroupAreaLimits(7, 3) = 1.0f;

    sim::RunAttributeArrays at;
    at.attrMaxIndex = 0;
    at.kinds = {1};
    at.names = {"Open"};
    at.units = {""};
    at.classValues.assign(MaxClassSlots + 1, Variant());
    for (int c = 1; c <= kClasses; ++c) at.classValues[c] = Variant(c % 3 == 0 ? 1.0 : 0.0);
    return at;
}

void BM_CellStepMultipliers(benchmark::State& state) {
    ScriptedHost host;
    for (auto _ : state) {
        state.PauseTiming();
        RealisticModel();
        const sim::RunAttributeArrays at = MultiplierSettings();
        state.ResumeTiming();
        sim::RunContext ctx;
        ctx.attributes = &at;
        sim::RunModel(ctx);
        if (!model().gResultsValid) state.SkipWithError("run failed");
    }
    const double steps = double(kCells) * kYears * kSims * double(state.iterations());
    state.counters["ns_per_cell_step"] =
        benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CellStepMultipliers)->Unit(benchmark::kMillisecond)->Iterations(3);

// Draws 1 + pathways numbers per cell and reads the class's pathway count.
void BM_FloorKernel(benchmark::State& state) {
    RealisticModel();
    const Model& m = model();
    std::vector<int16_t> pathCount(MaxClassSlots + 1, 0);
    for (int c = 0; c <= MaxClassSlots; ++c) pathCount[c] = m.gClassPathCount(1, c);
    std::vector<int16_t> cls(kCells + 1);
    std::mt19937 gen(7);
    for (auto& c : cls) c = int16_t(1 + gen() % kClasses);
    Rng rng(42.0f);
    for (auto _ : state) {
        const uint64_t seed = rng.seedState();
        uint64_t pos = rng.position();
        float acc = 0.0f;
        for (int s = 0; s < kSims; ++s)
            for (int t = 0; t < kYears; ++t)
                for (int i = 1; i <= kCells; ++i) {
                    const int n = 1 + pathCount[cls[i]];
                    for (int k = 0; k < n; ++k) acc += Rng::UniformAt(seed, ++pos);
                }
        rng.Seek(pos);
        benchmark::DoNotOptimize(acc);
    }
    const double steps = double(kCells) * kYears * kSims * double(state.iterations());
    state.counters["ns_per_cell_step"] =
        benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FloorKernel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
