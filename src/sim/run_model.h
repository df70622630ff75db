#pragma once
// The one entry into the simulator.
#include "sim/run_input.h"

namespace sim {

// RunModel: checks the project, sets up the landscape and runs every
// simulation. The outcome shows in the model's gResultsValid, its
// statistics arrays and final conditions, and the output files.
void RunModel(const RunContext& ctx);

// The question asked when TSD conditions are on without TSD groups.
extern const char* const kTSDGroupsQuestion;

}  // namespace sim
