#pragma once
// Run-scoped program-wide values of the simulator: set by the run entry and
// the landscape set-up, read by the loops, the graphs and the stored output.
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/Variant.h"
#include "platform/rng.h"

namespace sim {

struct SimState {
    // --- run entry (gResultsValid is the model's) ---------------------------
    bool gUseAttCalcs = false;
    int16_t gAttCalcCount = 0;              // highest calculated-attribute index
    // (class slot 0..480, type index 0..gAttCalcTypes, attribute 0..gAttCalcAttrs)
    std::vector<float> gAttCalcValues;
    int gAttCalcTypes = 0;                  // highest type index of gAttCalcValues
    int gAttCalcAttrs = 0;                  // highest attribute index of gAttCalcValues
    std::vector<float> gAttCalcLimits;      // (attribute, 0..2 x gAttCalcTimestepCnt - 1)
    std::vector<int16_t> gAttCalcTimesteps;
    int16_t gAttCalcTimestepCnt = 0;

    int16_t gAttrMaxIndex = -1;
    std::vector<int32_t> gAttrKinds;        // 0 categorical, 1 numeric, 2 text, 3 picture
    std::vector<std::string> gAttrNames, gAttrUnits;
    // (class slot 0..480, attribute): row-major, gAttrMaxIndex + 1 per class
    std::vector<Variant> gAttrClassValues;
    std::vector<std::string> gAttrClassText;
    int gAttrClassTextRows = 0;             // rows of gAttrClassText (positions 0..rows-1)
    std::vector<std::string> gAttrTransValues;   // (class slot, type index, attribute)
    bool gUseAttributes = false;

    // --- landscape set-up ---------------------------------------------------
    int16_t gLastClassUsed = 0;
    bool gUseAreaLimits = false;
    int16_t startRegion = 0;                // region whose initial conditions were allotted

    std::vector<int16_t> gCellInitClass, gCellICRecord, gCellClass, gCellAge;
    // gCellTSD(g, cell) = gCellTSD[cell * tsdStride + g], g = 0..tsdStride - 1;
    // the row of a cell is padded to tsdStride counters. A run keeps
    // counters only up to the highest group it can read (every group to
    // MaxDistGrps when it writes detailed output).
    std::vector<int16_t> gCellTSD;
    int tsdStride = 0;
    int tsdGroups = 0;                      // groups 1..tsdGroups have counters
    int16_t& CellTSD(int g, int32_t cell) { return gCellTSD[size_t(cell) * tsdStride + g]; }

    // --- loops --------------------------------------------------------------
    int16_t gPermCount = 0;
    std::vector<int16_t> gPermPool, gPermOrder;

    std::vector<float> AreaLimitFactors;         // by type index 0..gNumTransTypes
    std::vector<float> SimulationAnnualMults;    // (timestep 0..1000, type index)
    int annualTypes = 0;                         // type indices per timestep row
    // Current landscape, feedback and trend multipliers by type index.
    std::vector<double> LandscapeFactor, FeedbackFactor, TrendFactor;

    int16_t ReportTSDGroup = 0;
    float cellDraw = 0.0f;
    // Generator outputs the timesteps' cell steps worked out since the run
    // began (cell draws and pathway picks; the positions a cell reserves
    // but does not read are not counted).
    uint64_t stepDraws = 0;
    bool SeedFromClock = false;

    Rng rng;   // the run's generator
};

SimState& simState();
// A fresh state (tests).
void ResetSimState();

}  // namespace sim
