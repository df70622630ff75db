// The simulator's cell step against a floor kernel, on two models: the
// realistic one (30 classes, 3 to 5 pathways, TSD windows on 3 groups) and a
// two-class fire model, each 50,000 cells x 100 timesteps x 10 simulations.
//
// The floor does per cell-step only what no cell step can avoid: exactly the
// model's mean number of draws (measured on the run itself, a fixed trip
// count per timestep) and one read of the class table, summed into an
// integer so that nothing saturates. Both run on one thread. Each iteration runs the model and then
// the floor, so both see the same machine load; the counters give the time
// per cell-step of each and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "sim/sim_bench_models.h"
#include "platform/rng.h"
#include "platform/scripted_host.h"
#include "sim/run_model.h"
#include "sim/sim_state.h"

using namespace simtest;

namespace {

constexpr ModelSize kSize{50000, 100, 10};

// Positions of the generator after each timestep, and the cells' classes at
// the end of simulation 1.
class DrawCounter : public sim::IRunObserver {
public:
    std::vector<uint64_t> positions;
    std::vector<int16_t> classes;
    void ShowRunStatus(int16_t, const std::string& text) override {
        if (text.empty()) return;
        positions.push_back(sim::simState().rng.position());
        if (positions.size() == size_t(kSize.years)) classes = sim::simState().gCellClass;
    }
    // Mean draws per cell-step over every timestep but each simulation's
    // first (which also holds the initial draws).
    double MeanDraws() const {
        double draws = 0.0, steps = 0.0;
        for (size_t k = 1; k < positions.size(); ++k) {
            if (k % size_t(kSize.years) == 0) continue;
            draws += double(positions[k] - positions[k - 1]);
            steps += kSize.cells;
        }
        return draws / steps;
    }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One timestep of the floor per (simulation, timestep): a class-table read
// per cell and `draws` generator outputs.
uint64_t Floor(const std::vector<int16_t>& classes, const std::vector<int16_t>& table, uint64_t draws) {
    const uint64_t seed = 0x1234567ull;
    uint64_t pos = 0, acc = 0;
    for (int s = 0; s < kSize.sims; ++s)
        for (int t = 0; t < kSize.years; ++t) {
            for (int32_t i = 1; i <= kSize.cells; ++i) acc += uint64_t(table[size_t(classes[size_t(i)])]);
            for (uint64_t k = 0; k < draws; ++k) acc += Rng::RawAt(seed, ++pos) >> 40;
        }
    return acc;
}

template <class Build>
void CellStepAgainstFloor(benchmark::State& state, Build build) {
    ScriptedHost host;
    double run = 0.0, floor = 0.0, mean = 0.0;
    for (auto _ : state) {
        build();
        std::vector<int16_t> table(MaxClassSlots + 1, 0);
        for (int c = 0; c <= MaxClassSlots; ++c) table[size_t(c)] = model().gClassPathCount(1, c);
        DrawCounter counter;
        sim::RunContext ctx;
        ctx.observer = &counter;
        ctx.threads = 1;
        const auto t0 = std::chrono::steady_clock::now();
        sim::RunModel(ctx);
        const auto t1 = std::chrono::steady_clock::now();
        if (!model().gResultsValid) {
            state.SkipWithError("run failed");
            return;
        }
        mean = counter.MeanDraws();
        const auto draws = uint64_t(std::llround(mean * kSize.cells));
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Floor(counter.classes, table, draws));
        const auto t3 = std::chrono::steady_clock::now();
        run += Seconds(t1 - t0);
        floor += Seconds(t3 - t2);
    }
    const double steps = double(kSize.cells) * kSize.years * kSize.sims * double(state.iterations());
    state.counters["cell_step_ns"] = run / steps * 1e9;
    state.counters["floor_ns"] = floor / steps * 1e9;
    state.counters["draws_per_step"] = mean;
    state.counters["step_over_floor"] = run / floor;
}

void BM_CellStepRealistic(benchmark::State& state) {
    CellStepAgainstFloor(state, [] { RealisticModel(kSize); });
}
BENCHMARK(BM_CellStepRealistic)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CellStepFire(benchmark::State& state) {
    CellStepAgainstFloor(state, [] { FireModel(kSize); });
}
BENCHMARK(BM_CellStepFire)->Unit(benchmark::kMillisecond)->Iterations(5);

// The largest run's shape, 50,000 cells x 1,000 timesteps, on one thread
// and on every core. Each iteration runs 2 and then 10 simulations: the
// difference is the time of 8 simulations, the rest of the shorter run the
// run's fixed cost (tables, result arrays); the counter gives the whole
// run's seconds, that cost once and 300 simulations at the measured pace.
void BM_LargestRunPace(benchmark::State& state) {
    ScriptedHost host;
    const auto timed = [&](int sims) {
        RealisticModel({50000, 1000, sims});
        sim::RunContext ctx;
        ctx.threads = int(state.range(0));
        const auto t0 = std::chrono::steady_clock::now();
        sim::RunModel(ctx);
        const double s = Seconds(std::chrono::steady_clock::now() - t0);
        return model().gResultsValid ? s : -1.0;
    };
    double few = 0.0, many = 0.0;
    for (auto _ : state) {
        const double a = timed(2), b = timed(10);
        if (a < 0.0 || b < 0.0) {
            state.SkipWithError("run failed");
            return;
        }
        few += a;
        many += b;
    }
    const double n = double(state.iterations());
    const double perSim = (many - few) / 8.0 / n, fixed = std::max(0.0, few / n - 2.0 * perSim);
    state.counters["cell_step_ns"] = perSim / (50000.0 * 1000.0) * 1e9;
    state.counters["fixed_s"] = fixed;
    state.counters["run_300_s"] = fixed + 300.0 * perSim;
}
// 1: one thread; 0: the machine's core count.
BENCHMARK(BM_LargestRunPace)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// The realistic model with every run-time multiplier on, each cell tallied
// for the landscape, feedback and area-limit steps; against the same model
// without them.
void BM_MultipliersOverPlain(benchmark::State& state) {
    ScriptedHost host;
    double plain = 0.0, with = 0.0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            RealisticModel(kSize);
            const sim::RunAttributeArrays at = k ? MultiplierSettings() : sim::RunAttributeArrays{};
            sim::RunContext ctx;
            ctx.threads = 1;
            if (k) ctx.attributes = &at;
            const auto t0 = std::chrono::steady_clock::now();
            sim::RunModel(ctx);
            (k ? with : plain) += Seconds(std::chrono::steady_clock::now() - t0);
            if (!model().gResultsValid) {
                state.SkipWithError("run failed");
                return;
            }
        }
    }
    const double steps = double(kSize.cells) * kSize.years * kSize.sims * double(state.iterations());
    state.counters["plain_ns"] = plain / steps * 1e9;
    state.counters["multipliers_ns"] = with / steps * 1e9;
    state.counters["multipliers_over_plain"] = with / plain;
}
BENCHMARK(BM_MultipliersOverPlain)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
