// The simulator's cell step against a floor kernel, on two models: the
// realistic one (30 classes, 3 to 5 pathways, TSD windows on 3 groups) and a
// two-class fire model, each 50,000 cells x 100 timesteps x 10 simulations.
//
// The floor is the kernel of floor_kernel.h. Both run on one thread. Each
// iteration runs the model and then the floor, so both see the same machine
// load; the counters give the time per cell-step of each and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "floor_kernel.h"
#include "sim/sim_bench_models.h"
#include "platform/scripted_host.h"
#include "sim/cell_tally.h"
#include "sim/run_model.h"
#include "sim/simulator.h"
#include "sim/sim_state.h"
#include "sim/worker_pool.h"

using namespace simtest;
using namespace floor_kernel;

namespace {

constexpr ModelSize kSize{50000, 100, 10};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

template <class Build>
void CellStepAgainstFloor(benchmark::State& state, Build build) {
    ScriptedHost host;
    double run = 0.0, floor = 0.0, mean = 0.0;
    for (auto _ : state) {
        build();
        FloorState f;
        f.size = kSize;
        f.table = FloorTable();
        const bool tsd = runSettings().gUseTSD;
        EndOfFirstSimulation end(kSize.years);
        sim::RunContext ctx;
        ctx.observer = &end;
        ctx.threads = 1;
        const auto t0 = std::chrono::steady_clock::now();
        sim::RunModel(ctx);
        const auto t1 = std::chrono::steady_clock::now();
        if (!model().gResultsValid) {
            state.SkipWithError("run failed");
            return;
        }
        const double steps = double(kSize.cells) * kSize.years * kSize.sims;
        mean = double(sim::simState().stepDraws) / steps;
        f.drawsPerStep = uint64_t(std::llround(mean * kSize.cells));
        f.classes = end.classes;
        f.ages = end.ages;
        f.lanes = tsd ? 8 : 0;
        f.tsd.assign((size_t(kSize.cells) + 1) * size_t(f.lanes), 0);
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Floor(f));
        benchmark::DoNotOptimize(f.classes.data());
        benchmark::DoNotOptimize(f.ages.data());
        benchmark::DoNotOptimize(f.tsd.data());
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

// Classes of 70 and 200 pathways (VeryLongListModel) on one thread: the
// time per cell step, most of it the choice of the cells that draw.
void BM_CellStepVeryLongLists(benchmark::State& state) {
    ScriptedHost host;
    constexpr ModelSize size{50000, 100, 2};
    double run = 0.0;
    for (auto _ : state) {
        VeryLongListModel(size);
        sim::RunContext ctx;
        ctx.threads = 1;
        const auto t0 = std::chrono::steady_clock::now();
        sim::RunModel(ctx);
        run += Seconds(std::chrono::steady_clock::now() - t0);
        if (!model().gResultsValid) {
            state.SkipWithError("run failed");
            return;
        }
    }
    const double steps = double(size.cells) * size.years * size.sims * double(state.iterations());
    state.counters["cell_step_ns"] = run / steps * 1e9;
}
BENCHMARK(BM_CellStepVeryLongLists)->Unit(benchmark::kMillisecond)->Iterations(3);

// The largest run's shape, 50,000 cells x 1,000 timesteps, on one thread
// and on every core. Each iteration runs 2 and then 10 simulations on each:
// the difference is the time of 8 simulations, the rest of the shorter run
// the run's fixed cost (tables, result arrays); the counters give the whole
// run's seconds, that cost once and 300 simulations at the measured pace,
// and the speed-up of every core over one.
double LargestRunSeconds(benchmark::State& state, int threads, int sims) {
    RealisticModel({50000, 1000, sims});
    sim::RunContext ctx;
    ctx.threads = threads;
    const auto t0 = std::chrono::steady_clock::now();
    sim::RunModel(ctx);
    const double s = Seconds(std::chrono::steady_clock::now() - t0);
    if (!model().gResultsValid) state.SkipWithError("run failed");
    return s;
}

void BM_LargestRunPace(benchmark::State& state) {
    ScriptedHost host;
    // [0]: one thread, [1]: every core.
    double few[2] = {}, many[2] = {};
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) {
            few[k] += LargestRunSeconds(state, k ? 0 : 1, 2);
            many[k] += LargestRunSeconds(state, k ? 0 : 1, 10);
        }
    const double n = double(state.iterations());
    double run300[2];
    for (int k = 0; k < 2; ++k) {
        const double perSim = (many[k] - few[k]) / 8.0 / n, fixed = std::max(0.0, few[k] / n - 2.0 * perSim);
        run300[k] = fixed + 300.0 * perSim;
        const char* const tag = k ? "_all" : "_one";
        state.counters[std::string("cell_step_ns") + tag] = perSim / (50000.0 * 1000.0) * 1e9;
        state.counters[std::string("fixed_s") + tag] = fixed;
        state.counters[std::string("run_300_s") + tag] = run300[k];
    }
    state.counters["cores"] = sim::WorkerPool::MachineThreads();
    state.counters["speed_up"] = run300[0] / run300[1];
}
BENCHMARK(BM_LargestRunPace)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each run-time feature against the plain realistic model: the feature's
// run over the plain run on one thread, and its run on one thread over its
// run on every core. kTallyOnly: the landscape and area-limit cell tallies
// counted in every cell step and left unused, so that the run's transitions
// are the plain run's: the tallies' own cost.
enum Feature { kLandscape, kFeedback, kAreaLimits, kAttributeLimits, kEveryMultiplier, kTallyOnly };

class TallyOnly : public sim::IRunMultipliers {
public:
    void RunStart(sim::Simulator& s) override { tally_.Build(s.tables(), true, true, {}); }
    const sim::CellTally* CellTallies() const override { return &tally_; }

private:
    sim::CellTally tally_;
};

void BM_FeatureOverPlain(benchmark::State& state) {
    ScriptedHost host;
    const auto feature = Feature(state.range(0));
    const auto timed = [&](bool on, int threads) {
        RealisticModel(kSize);
        sim::RunAttributeArrays at;
        if (on) switch (feature) {
                case kLandscape:
                    at = LandscapeFeedbackSettings();
                    runSettings().gDoLCF = false;
                    break;
                case kFeedback:
                    at = LandscapeFeedbackSettings();
                    runSettings().gDoLandscape = false;
                    break;
                case kAreaLimits: AreaLimitSettings(); break;
                case kAttributeLimits: at = AttributeLimitSettings(); break;
                case kEveryMultiplier: at = MultiplierSettings(); break;
                case kTallyOnly: break;
            }
        TallyOnly only;
        sim::RunContext ctx;
        ctx.threads = threads;
        ctx.attributes = &at;
        if (on && feature == kTallyOnly) ctx.multipliers = &only;
        const auto t0 = std::chrono::steady_clock::now();
        sim::RunModel(ctx);
        const double s = Seconds(std::chrono::steady_clock::now() - t0);
        if (!model().gResultsValid) state.SkipWithError("run failed");
        return s;
    };
    double plain = 0.0, one = 0.0, all = 0.0;
    for (auto _ : state) {
        plain += timed(false, 1);
        one += timed(true, 1);
        all += timed(true, 0);
    }
    const double steps = double(kSize.cells) * kSize.years * kSize.sims * double(state.iterations());
    state.counters["plain_ns"] = plain / steps * 1e9;
    state.counters["feature_ns"] = one / steps * 1e9;
    state.counters["feature_over_plain"] = one / plain;
    state.counters["speed_up"] = one / all;
}
BENCHMARK(BM_FeatureOverPlain)
    ->ArgName("feature")
    ->DenseRange(kLandscape, kTallyOnly)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
