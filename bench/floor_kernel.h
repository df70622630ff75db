#pragma once
// The floor of the cell step: per timestep only what no cell step can avoid.
// As many generator outputs as the run's cell steps worked out (counted in
// the run: the cell draws and the pathway picks of the cells that draw, not
// the positions each cell reserves), and per cell the read of its class and
// age, a transition where its draw falls below its class's pathway bound,
// succession at its class's end age, and the stores of its class, its age
// and, where the run's counters age, one row of 8 TSD counters. The draws
// are worked out in blocks in vector registers, the rest without branches.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/model/Model.h"
#include "platform/rng.h"
#include "sim/run_hooks.h"
#include "sim/sim_state.h"
#include "sim/sim_bench_models.h"

namespace floor_kernel {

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
inline uint64_t FloorDraws(uint64_t seed, uint64_t pos, uint32_t* draws, int n) {
    uint64_t sum = 0;
    for (int j = 0; j < n; ++j) {
        draws[j] = uint32_t(Rng::RawAt(seed, pos + uint64_t(j) + 1) >> 40);
        sum += draws[j];
    }
    return sum;
}

// The cells' classes and ages at the end of simulation 1, where the floor
// starts from.
class EndOfFirstSimulation : public sim::IRunObserver {
public:
    explicit EndOfFirstSimulation(int years) : years_(years) {}
    std::vector<int16_t> classes, ages;
    void ShowRunStatus(int16_t, const std::string& text) override {
        if (text.empty()) return;
        if (++steps_ == years_) {
            classes = sim::simState().gCellClass;
            ages = sim::simState().gCellAge;
        }
    }

private:
    int years_, steps_ = 0;
};

struct FloorState {
    simtest::ModelSize size;
    std::vector<int16_t> classes, ages, tsd;
    std::vector<FloorClass> table;
    int lanes = 0;   // counters per row when they age, else 0
    uint64_t drawsPerStep = 0;
};

// One run's worth of timesteps of the floor.
inline uint64_t Floor(FloorState& f) {
    const uint64_t seed = 0x1234567ull;
    const int32_t N = f.size.cells;
    const uint64_t extra = f.drawsPerStep > uint64_t(N) ? f.drawsPerStep - uint64_t(N) : 0;
    constexpr int kBlock = 256;
    uint32_t draws[kBlock];
    uint64_t pos = 0, acc = 0;
    int16_t* const cls = f.classes.data();
    int16_t* const age = f.ages.data();
    const FloorClass* const table = f.table.data();
    using Lanes8 = uint16_t __attribute__((vector_size(16)));
    const Lanes8 one = {1, 1, 1, 1, 1, 1, 1, 1};
    for (int s = 0; s < f.size.sims; ++s)
        for (int t = 0; t < f.size.years; ++t) {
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
inline std::vector<FloorClass> FloorTable() {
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

}  // namespace floor_kernel
