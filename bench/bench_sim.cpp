// The simulator's cell step against a floor kernel, on two models: the
// realistic one (30 classes, 3 to 5 pathways, TSD windows on 3 groups) and a
// two-class fire model, each 50,000 cells x 100 timesteps x 10 simulations.
//
// The floor does per timestep only what no cell step can avoid: as many
// generator outputs as the run's cell steps worked out (counted in the run:
// the cell draws and the pathway picks of the cells that draw, not the
// positions each cell reserves), and per cell the read of its class and
// age, a transition where its draw falls below its class's pathway bound,
// succession at its class's end age, and the stores of its class, its age
// and, where the run's counters age, one row of 8 TSD counters. The draws
// are worked out in blocks in vector registers, the rest without branches.
// Both run on one thread. Each iteration runs the model and then the floor,
// so both see the same machine load; the counters give the time per
// cell-step of each and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "sim/sim_bench_models.h"
#include "platform/rng.h"
#include "platform/scripted_host.h"
#include "sim/cell_tally.h"
#include "sim/run_model.h"
#include "sim/simulator.h"
#include "sim/sim_state.h"
#include "sim/worker_pool.h"

using namespace simtest;

namespace {

constexpr ModelSize kSize{50000, 100, 10};

// The cells' classes and ages at the end of simulation 1.
class EndOfFirstSimulation : public sim::IRunObserver {
public:
    std::vector<int16_t> classes, ages;
    int steps = 0;
    void ShowRunStatus(int16_t, const std::string& text) override {
        if (text.empty()) return;
        if (++steps == kSize.years) {
            classes = sim::simState().gCellClass;
            ages = sim::simState().gCellAge;
        }
    }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// What the floor reads per class: the draws (top 24 bits) below `below`
// take the cell to `to`; at `endAge` it goes to `succ` at `succAge`.
struct FloorClass {
    uint32_t below = 0;
    int16_t to = 0, endAge = 0, succ = 0, succAge = 0, toAge = 0;
};

// The top 24 bits of n draws from stream position pos + 1 on, folded into
// a sum; the same code paths as the run's own block draws.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
uint64_t FloorDraws(uint64_t seed, uint64_t pos, uint32_t* draws, int n) {
    uint64_t sum = 0;
    for (int j = 0; j < n; ++j) {
        draws[j] = uint32_t(Rng::RawAt(seed, pos + uint64_t(j) + 1) >> 40);
        sum += draws[j];
    }
    return sum;
}

struct FloorState {
    std::vector<int16_t> classes, ages, tsd;
    std::vector<FloorClass> table;
    int lanes = 0;   // counters per row when they age, else 0
    uint64_t drawsPerStep = 0;
};

// One run's worth of timesteps of the floor.
uint64_t Floor(FloorState& f) {
    const uint64_t seed = 0x1234567ull;
    const int32_t N = kSize.cells;
    const uint64_t extra = f.drawsPerStep > uint64_t(N) ? f.drawsPerStep - uint64_t(N) : 0;
    constexpr int kBlock = 256;
    uint32_t draws[kBlock];
    uint64_t pos = 0, acc = 0;
    int16_t* const cls = f.classes.data();
    int16_t* const age = f.ages.data();
    const FloorClass* const table = f.table.data();
    using Lanes8 = uint16_t __attribute__((vector_size(16)));
    const Lanes8 one = {1, 1, 1, 1, 1, 1, 1, 1};
    for (int s = 0; s < kSize.sims; ++s)
        for (int t = 0; t < kSize.years; ++t) {
            int16_t* row = f.tsd.data() + f.lanes;
            for (int32_t i0 = 1; i0 <= N; i0 += kBlock) {
                const int n = int(std::min<int32_t>(kBlock, N - i0 + 1));
                acc += FloorDraws(seed, pos, draws, n);
                pos += uint64_t(n);
                for (int j = 0; j < n; ++j) {
                    const int32_t i = i0 + j;
                    const FloorClass& h = table[cls[i]];
                    const int16_t a = age[i];
                    const bool moves = draws[j] < h.below, ends = a >= h.endAge;
                    const int16_t nc = moves ? h.to : ends ? h.succ : cls[i];
                    const int16_t na = moves ? h.toAge : ends ? h.succAge : int16_t(a + 1);
                    cls[i] = nc;
                    age[i] = na;
                    if (f.lanes) {
                        Lanes8 v;
                        std::memcpy(&v, row, sizeof v);
                        v += one;
                        std::memcpy(row, &v, sizeof v);
                        row += f.lanes;
                    }
                }
            }
            // The pathway picks of the cells that draw.
            for (uint64_t k = 0; k < extra; k += kBlock) {
                const int n = int(std::min<uint64_t>(kBlock, extra - k));
                acc += FloorDraws(seed, pos, draws, n);
                pos += uint64_t(n);
            }
        }
    return acc;
}

// The floor's class table from the model as built: the bound of a class is
// the sum of its pathways' probabilities, its transition goes to its first
// pathway's destination.
std::vector<FloorClass> FloorTable() {
    const Model& m = model();
    std::vector<FloorClass> table(MaxClassSlots + 1);
    for (int c = 1; c <= m.gNumClasses; ++c) {
        FloorClass& h = table[size_t(c)];
        double bound = 0.0;
        for (int n = 1; n <= m.gClassPathCount(1, c); ++n) bound += m.gPathProb(1, 1, c, n).toNumber();
        h.below = uint32_t(std::min(bound, 1.0) * 16777216.0);
        h.to = m.gClassPathCount(1, c) > 0 ? m.gCurPathToClass(c, 1) : int16_t(c);
        h.toAge = m.gClassStartAge(1, h.to);
        h.endAge = m.gClassEndAge(1, c);
        h.succ = m.gDetSuccessor(c);
        h.succAge = m.gClassStartAge(1, h.succ);
    }
    return table;
}

template <class Build>
void CellStepAgainstFloor(benchmark::State& state, Build build) {
    ScriptedHost host;
    double run = 0.0, floor = 0.0, mean = 0.0;
    for (auto _ : state) {
        build();
        FloorState f;
        f.table = FloorTable();
        const bool tsd = runSettings().gUseTSD;
        EndOfFirstSimulation end;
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
