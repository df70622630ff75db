#pragma once
// Running statistics over the simulations of a run.
//
// A statistics array (layer 0..5, timestep, item) keeps in layer 1 the first
// simulation's value, in layers 2 and 3 the minimum and maximum. Means and
// standard deviations are accumulated beside it in double precision, as sums
// of the differences from the first simulation's value: equal values then
// give a standard deviation of exactly 0, and values far from 0 with a small
// spread keep their precision. The stored layers stay single precision.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

// A single-precision statistics block laid out (layer, timestep, item) in
// row-major order; `items` counts every item of one timestep (for arrays
// with a value index, attributes x values).
struct StatBlock {
    float* data = nullptr;
    int years = 0;        // highest timestep
    size_t items = 0;     // items per timestep

    size_t layerStride() const { return (size_t(years) + 1) * items; }
    float& at(int layer, int t, size_t item) const {
        return data[size_t(layer) * layerStride() + size_t(t) * items + item];
    }
};

class StatAccumulator {
public:
    StatAccumulator() = default;
    explicit StatAccumulator(const StatBlock& block) { Attach(block); }

    // Binds the accumulator to a zeroed block and zeroes its own sums.
    void Attach(const StatBlock& block) {
        block_ = block;
        sum_.assign((size_t(block.years) + 1) * block.items, 0.0);
        sumSq_.assign(sum_.size(), 0.0);
    }
    const StatBlock& block() const { return block_; }
    bool attached() const { return block_.data != nullptr; }

    // The update rule for one item at timestep t of simulation s (1-based).
    void Update(int t, size_t item, float v, bool firstSimulation) {
        const size_t ls = block_.layerStride();
        const size_t off = size_t(t) * block_.items + item;
        float* l1 = block_.data + ls + off;
        float* l2 = l1 + ls;
        float* l3 = l2 + ls;
        if (firstSimulation) {
            *l1 = v;
            *l2 = v;
            *l3 = v;
        }
        if (v > *l3) *l3 = v;
        if (v < *l2) *l2 = v;
        const double d = double(v) - double(*l1);
        sum_[off] += d;
        sumSq_[off] += d * d;
    }

    // Layer 4 := mean, layer 5 := standard deviation (population form) for
    // items first..last at timestep t. With `zeroSdForSingle` the standard
    // deviation is 0 at timestep 0 and for a single simulation.
    void Reduce(int t, size_t first, size_t last, int numberMC, bool zeroSdForSingle) {
        const size_t ls = block_.layerStride();
        for (size_t i = first; i <= last; ++i) {
            const size_t off = size_t(t) * block_.items + i;
            const double base = block_.data[ls + off];
            const double meanD = sum_[off] / numberMC;
            block_.data[4 * ls + off] = float(base + meanD);
            const double var = sumSq_[off] / numberMC - meanD * meanD;
            float sd = 0.0f;
            if (!(zeroSdForSingle && (t < 1 || numberMC < 2)) && var > 0.0)
                sd = float(std::sqrt(var));
            block_.data[5 * ls + off] = sd;
        }
    }

    // Layers 4 and 5 := the plain running sum and sum of squares of an item
    // that is tallied but not reduced.
    void StoreRunningSums(int t, size_t item, int numberMC) {
        const size_t ls = block_.layerStride();
        const size_t off = size_t(t) * block_.items + item;
        const double k = block_.data[ls + off];
        block_.data[4 * ls + off] = float(numberMC * k + sum_[off]);
        block_.data[5 * ls + off] = float(numberMC * k * k + 2.0 * k * sum_[off] + sumSq_[off]);
    }

private:
    StatBlock block_;
    std::vector<double> sum_, sumSq_;
};

// CalcMeanStdDev: the reduction of the class, cover-type, stage and group
// statistics.
inline void CalcMeanStdDev(int16_t t, size_t first, size_t last, StatAccumulator& stats,
                           int numberMC) {
    if (first > last) return;
    stats.Reduce(t, first, last, numberMC, true);
}

}  // namespace sim
