#pragma once
// Landscape set-up: the initial conditions a run allots, the allotment of
// cells to initial-condition records and the area-limit switch.
#include <cstdint>
#include <vector>

#include "sim/sim_state.h"

struct Model;
struct RunSettings;

namespace sim {

// The start region's initial-condition records as a run uses them: a copy,
// so that an even spread given for the run never reaches the model.
struct RunInitialConditions {
    int16_t region = 0;
    int32_t records = 0;                 // upper bound of the record index
    std::vector<int16_t> count;          // (class 0..480)
    std::vector<float> proportion;       // (class, record 0..records)
    std::vector<int16_t> minAge, maxAge, tsd;
    float& prop(int c, int k) { return proportion[size_t(c) * (size_t(records) + 1) + size_t(k)]; }
    float prop(int c, int k) const { return proportion[size_t(c) * (size_t(records) + 1) + size_t(k)]; }
    size_t at(int c, int k) const { return size_t(c) * (size_t(records) + 1) + size_t(k); }
};

// Copies region r's records from the model.
RunInitialConditions CopyInitialConditions(const Model& m, int16_t r);

// When the region's records on the diagram hold no proportion: every class
// 1..numClasses gets at least one record and the landscape is shared evenly
// between the classes and, within a class, between its records. Returns the
// share (0 when the records held a proportion). Raises error 11 when there
// is no class.
float ApplyEvenSpread(const Model& m, RunInitialConditions& ic);

// Highest class whose structural stage is above 0.
int16_t LastClassUsed(const Model& m);

// Allots cells 1..numCells to the records of classes 1..lastClassUsed.
void AllotCells(const RunInitialConditions& ic, int16_t lastClassUsed, int32_t numCells,
                std::vector<int16_t>& initClass, std::vector<int16_t>& icRecord);

// Whether the area-limit step runs.
bool UseAreaLimits(const Model& m, int16_t region, int16_t attCalcTimestepCnt);

// InitModel: run length check, bar-graph timesteps, highest class, arrays,
// allotment, area-limit switch. False when the run must not go on (the
// reason was shown).
bool InitModel(Model& m, RunSettings& rs, SimState& st, const RunInitialConditions& ic);

}  // namespace sim
