#pragma once
// Area limits during a run: the step collects, cell by cell, the pathway
// probabilities that each cell's state makes possible, and at the start of
// the next timestep turns them into expected areas per transition type,
// compares them with the type, group and calculated-attribute limits, and
// leaves one factor per type in SimState::AreaLimitFactors. The factor
// holds the region's transition multiplier when those are on; the cell step
// takes it in place of that multiplier.
#include <cstdint>
#include <string>
#include <vector>

struct Model;

namespace sim {

struct RunTables;
struct SimState;
struct TallyCounts;

// The message shown when a limited type has a transition multiplier of 0.
std::string ZeroMultiplierMessage(const std::string& typeName);

class AreaLimitStep {
public:
    // Sizes the working tables and takes the run's limits.
    void RunStart(const Model& m, const RunTables& rt, const SimState& st);
    // Clear mode (start of a simulation).
    void Clear();
    // Cell mode of a class that may raise an error: the walk over the
    // pathways of the cell's class in `region` that its age, TSD counters
    // (tsdRow, group 0 first) and groups allow, raising what they raise; the
    // potentials themselves come from counts.
    void CheckCell(const RunTables& rt, int16_t region, int16_t cls, int16_t age, const int16_t* tsdRow) const;
    // Timestep mode for timestep t in `region`, from the cells counted before.
    void TimestepStart(Model& m, const RunTables& rt, SimState& st, int16_t t, int16_t region,
                       const TallyCounts& cells);

private:
    void TakeCounts(const RunTables& rt, const TallyCounts& cells);
    void GroupLimits(Model& m, SimState& st, int16_t t);
    void AttributeLimits(const RunTables& rt, SimState& st, int16_t t, double cellArea);

    bool attrLimits_ = false;
    int T_ = 0;
    std::vector<int16_t> inUse_;
    std::vector<float> minArea_, maxArea_;       // by type index, -1 none
    std::vector<int16_t> typeGroups_;            // (type index, k 0..2): group codes above 0, else 0
    std::vector<float> typePotential_;           // TypePotential
    std::vector<double> potentialSum_;           // TypePotential before its rounding
    std::vector<double> classTypePotential_;     // ClassTypePotential (class, type index)
    std::vector<double> attrTotal_, attrFactor_;
    std::vector<uint8_t> attrTouches_;           // (type index, attribute): a class values it above 0
};

}  // namespace sim
