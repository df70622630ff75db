#pragma once
// The run-time multiplier steps of a run: annual, landscape, feedback and
// trend multipliers and the area limits, each in force when its switch is
// on. RunModel uses these unless the caller brings its own.
#include "sim/annual_multipliers.h"
#include "sim/area_limits.h"
#include "sim/cell_tally.h"
#include "sim/landscape_multipliers.h"
#include "sim/run_hooks.h"

struct Model;
struct RunSettings;

namespace sim {

class RunMultipliers : public IRunMultipliers {
public:
    RunMultipliers(Model& m, const RunSettings& rs) : m_(m), rs_(rs) {}

    void RunStart(Simulator& sim) override;
    void SimulationClear(Simulator& sim, int16_t s) override;
    void LoadAnnualMultipliers(Simulator& sim, int16_t s) override;
    void TimestepStart(Simulator& sim, int16_t t) override;
    const CellTally* CellTallies() const override { return cells_ ? &tally_ : nullptr; }
    void CheckCell(Simulator& sim, int16_t t, int32_t cell, int16_t cls, int16_t age) override;

private:
    Model& m_;
    const RunSettings& rs_;
    bool landscapeOrFeedback_ = false, areaLimitsOn_ = false, cells_ = false;
    AnnualMultipliers annual_;
    LandscapeMultipliers landscape_;
    AreaLimitStep areaLimits_;
    CellTally tally_;
};

}  // namespace sim
