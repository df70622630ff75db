#pragma once
// What a run receives besides the model: the project's attribute tables,
// the window hooks, the run-time multiplier steps and the detailed output.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/model/Variant.h"
#include "sim/detailed_output.h"
#include "sim/run_hooks.h"

namespace sim {

// The project's attributes as plain arrays: the calculated set's
// ValuesArray, LimitsArray, TimestepsArray and TimestepCnt, and the file
// attributes as CProject.GetAttrArrays gives them.
struct RunAttributeArrays {
    // Calculated attributes.
    int32_t attCalcCount = 0;                 // number of calculated attributes
    std::vector<float> values;                // (class 0..480, type 0..valueTypes, attribute 0..valueAttrs)
    int32_t valueTypes = 0, valueAttrs = 0;   // upper bounds
    std::vector<float> limits;                // (attribute, 0..limitCols - 1)
    int32_t limitCols = 0;
    std::vector<int16_t> timesteps;
    int16_t timestepCnt = 0;

    // File attributes: kinds 0 categorical, 1 numeric, 2 text, 3 picture.
    int16_t attrMaxIndex = -1;
    std::vector<int32_t> kinds;
    std::vector<std::string> names, units;
    std::vector<Variant> classValues;         // (class 0..480, attribute)
    std::vector<std::string> classText;       // (position 0..classTextRows - 1, attribute)
    int32_t classTextRows = 0;
    std::vector<std::string> transValues;     // (class 0..480, type index, attribute)
};

struct RunContext {
    IDetailedOutput* detailedOutput = nullptr;
    IRunObserver* observer = nullptr;
    IRunMultipliers* multipliers = nullptr;
    const RunAttributeArrays* attributes = nullptr;   // nullptr: the project has none
    // The clock seed; the time of day by default.
    std::function<float()> clockSeed;
    // Threads that step the cells; 0: the machine's core count.
    int threads = 0;
};

}  // namespace sim
