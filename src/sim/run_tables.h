#pragma once
// Compact tables that the loops of a run read, built once at run start from
// the model arrays: per class its ages, successor and a contiguous list of
// its probabilistic pathways per region with everything the cell step tests,
// per transition type its group slots. The cell step then touches a few
// cache lines per cell and never walks the full group or pathway arrays.
#include <cstdint>
#include <vector>

namespace sim {

constexpr int kMaxClassSlots = 480;

// The test of the cell step at which reading a pathway raises a run-time
// error (an index outside its table), 0 when none.
enum PathError : int8_t {
    kPathOk = 0,
    kErrAtType = 1,     // type number outside the type-index table
    kErrAtTSD = 3,      // TSD group outside the counters
    kErrAtGroups = 4,   // group code outside 0..MaxDistGrps, or type index outside its tables
    kErrAtProb = 5,     // probability that is not a number
    kErrAtChosen = 6,   // destination class outside the class table
};

struct PathEntry {
    int16_t type = 0;        // internal transition-type number, <= 0 none
    int16_t idx = 0;         // transition-type index
    int16_t minAge = 0, maxAge = 0;
    int16_t minTSD = 0, maxTSD = 0;
    int16_t tsdGroup = 0;    // group whose counter the TSD window tests (0 none)
    int16_t relTSD = 0;
    int16_t toClass = 0;
    int16_t relAge = 0;
    bool keepRelAge = false;
    bool enabled = false;    // belongs to a group and none of its groups is switched off
    int8_t err = kPathOk;
    int32_t errNumber = 0;
    double prob = 0.0;       // probability in the region
};

struct ClassInfo {
    int16_t startAge = 0, endAge = 0, successor = 0;
    int16_t pathCount = 0;
    int16_t cover = 0;       // internal cover-type number, > 0 when the class exists
    int16_t stage = 0;
    int32_t first = 0;       // first pathway in the region's pathway list
};

struct TypeInfo {
    int8_t nSlots = 0;
    int16_t slots[3] = {0, 0, 0};      // group slot of each non-zero group, in order
    int8_t nGroups = 0;
    int16_t groups[3] = {0, 0, 0};     // distinct non-zero group codes
};

struct RegionSeqEntry {
    int16_t region = 0;
    int16_t steps = 0;
};

struct RunTables {
    int32_t numCells = 0;
    int16_t years = 0, numberMC = 0;
    int16_t numClasses = 0, lastClassUsed = 0;
    int16_t maxDistGrps = 30, numTTypes = 32;
    int16_t numTransTypes = 0, numRegions = 0;
    int16_t numCoverTypes = 0;

    std::vector<ClassInfo> classes;                   // 0..480
    std::vector<int16_t> coverOrdinal;                // per class: the ordinal of its cover type (-1: outside the table)
    std::vector<std::vector<PathEntry>> paths;        // [region 1..R], flat by class
    std::vector<TypeInfo> types;                      // by type index 0..numTransTypes
    std::vector<float> probMult;                      // (region 0..R, type index 0..T)
    std::vector<float> regionArea;                    // 0..R
    std::vector<RegionSeqEntry> regionSequence;       // entries 1..n at 0..n-1

    // Initial conditions of the start region: per class, records 0..count.
    std::vector<int32_t> icFirst;                     // per class, into the ic* arrays
    std::vector<int16_t> icMinAge, icMaxAge, icTSD;
    bool icHasMaxTSD = false;
    int16_t icMaxTSD = 0;

    bool useTSD = false, usingTSDGroups = false, ageAfterTransition = false;
    bool useMult = false, doVariations = false, doLandscape = false, doLCF = false, doTrend = false;
    bool useAreaLimits = false;

    const PathEntry& path(int16_t region, int16_t cls, int n) const {
        return paths[region][classes[cls].first + n - 1];
    }
};

}  // namespace sim

struct Model;
struct RunSettings;
class CSession;

namespace sim {

// The run tables of the current pathway set, every region, and the initial
// conditions of startRegion, as given by ic (counts and proportions may be
// the run's own copy, see RunInitialConditions).
struct RunInitialConditions;
RunTables BuildRunTables(const Model& m, const RunSettings& rs, const CSession& ses,
                         int16_t startRegion, const RunInitialConditions& ic);

// The first TSD group used by the current set's pathways (0 when none).
int16_t FirstTSDGroupUsed(const Model& m);

}  // namespace sim
