#pragma once
// The Monte Carlo and timestep loops of a run, the cell step and the
// tallies of each timestep.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "sim/cell_tally.h"
#include "sim/detailed_output.h"
#include "sim/run_hooks.h"
#include "sim/run_stats.h"
#include "sim/run_tables.h"
#include "sim/sim_state.h"
#include "sim/worker_pool.h"

namespace sim {

// One final-condition record: a combination of class, age and TSD.
struct FinalConditionRec {
    int16_t age = 0;
    int16_t tsd = 0;
    float proportion = 0.0f;
};

// The statistics arrays a run fills, each bound to its single-precision
// storage by the caller.
struct RunStats {
    StatAccumulator classStats, transTypeStats, coverTypeStats, stageStats;
    StatAccumulator attrStats, calcAttrStats;
};

// Fills gPermOrder(1..n) with a random permutation of 1..n, drawing n numbers.
void ShuffleOrder(int16_t n, SimState& st);

// The percentage reported at timestep t of simulation s.
int16_t ProgressPercent(int t, int years, int s, int numberMC);
std::string ProgressText(int s, int numberMC, int t, int years);

class Simulator {
public:
    Simulator(const RunTables& rt, SimState& st, RunStats& stats);

    IDetailedOutput* detailedOutput = nullptr;
    IRunObserver* observer = nullptr;
    IRunMultipliers* multipliers = nullptr;

    // Threads that step the cells of a timestep; 0: the machine's core
    // count. The results do not depend on it.
    int threads = 0;

    // Region of the run (the model's gCurRegion is kept in step by the caller
    // through this reference's owner).
    int16_t* curRegion = nullptr;

    // The seed as the run found it; the recorded seed of each simulation.
    float randomSeed = 0.0f;
    std::vector<float> simulationSeeds;

    // Simulate: every simulation, then the reduction. Errors propagate.
    void Simulate();

    // The pieces, public for the multiplier steps and for tests.
    void StartRun();
    void InitSimulation(int16_t s);
    void RunTimestep(int16_t s, int16_t t);
    void Reduce();

    const RunTables& tables() const { return rt_; }
    SimState& state() { return st_; }

    // Final conditions of simulation 1, by class: records 1..n at 0..n-1.
    const std::vector<std::vector<FinalConditionRec>>& finalConditions() const { return fc_; }
    // The class counts and transition counts of the last timestep.
    const std::vector<int32_t>& classCounts() const { return classCount_; }
    const std::vector<int32_t>& transCounts() const { return transCount_; }
    // The multipliers' cell tallies of the last initial state or step, and
    // the region whose pathways they were counted for (CellTally).
    const std::vector<int32_t>& tallyCounts() const { return tallyCounts_; }
    int16_t tallyRegion() const { return tallyRegion_; }

    // Clock seed: the time of day as a fraction of a day times 1,000,000.
    std::function<float()> clockSeed;

private:
    void SetTimestepPathways(int16_t t);
    // What the cells of one chunk write besides themselves: counts,
    // scratch, and what is summed or written in cell order after the step.
    struct Chunk {
        std::vector<int32_t> classDelta;   // change of the class counts
        std::vector<int32_t> transCount;
        std::vector<uint64_t> pool;        // pathways left of a list longer than 64, a bit each
        std::vector<int16_t> before;       // a cell's counters before its step
        std::vector<int32_t> tally;        // the multipliers' cell tallies
        std::vector<int32_t> tbcCount;     // transitions by class: per key slot
        std::vector<int32_t> tbcOrder;     // key slots in the order first taken
        std::vector<uint32_t> calc;        // calculated attributes: class, type index
        IDetailedOutput::Rows rows;        // per-cell rows formatted by its thread
        uint64_t nextDraws = 0;            // draws of its cells in the next timestep
    };
    // Cells first..last of a timestep, their draws from stream position
    // pos on, their counts and tallies into their chunk.
    struct CellRange {
        int32_t first = 1, last = 0;
        uint64_t pos = 0;
        float u = 0.0f;   // the last cell draw
        uint64_t draws = 0;   // generator outputs worked out
        Chunk* chunk = nullptr;
        bool recordFinal = false;   // record the final conditions cell by cell
        int16_t s = 0, t = 0;
    };
    void InitCells(int32_t first, int32_t last, uint64_t pos, Chunk& ch, bool cellHook, int16_t region);
    void FoldTally(Chunk& ch) const;
    void TallyRare(const TallyClass& k, const TallyTest* tests, int32_t* counts, int16_t t, int32_t i, int16_t c,
                   int16_t a, const int16_t* row);
    void TallyCell(const TallyClass* tc, const TallyTest* tests, int32_t* counts, int16_t t, int32_t i, int16_t c,
                   int16_t a, const int16_t* row, int16_t tested);
    void TallyCell(const TallyClass* tc, const TallyTest* tests, int32_t* counts, int16_t t, int32_t i, int16_t c,
                   int16_t a, const int16_t* row);
    int ChunkJobs() const;
    template <class Body>
    std::vector<std::exception_ptr> ForEachChunk(int jobs, const Body& body, bool writeQueued);
    void StepCells(int16_t s, int16_t t);
    void ClearChunk(Chunk& ch) const;
    void StepRange(int16_t s, int16_t t, CellRange& r);
    template <bool Extras, int Lanes>
    void StepRangeT(int16_t s, int16_t t, CellRange& r);
    template <int Lanes, bool Watch, bool Tally>
    void StepPlain(CellRange& r);
    template <int Lanes>
    uint32_t StepDrawnCell(CellRange& r, int32_t i, int16_t c, int16_t a, uint32_t draw, uint64_t at);
    uint32_t Succession(CellRange& r, int16_t c);
    uint64_t TryPathways(CellRange& r, int32_t i, int16_t c, int16_t a, int16_t* row, uint32_t draw,
                         uint64_t start);
    int ChoosePathway(int16_t c, int16_t a, const int16_t* row, float u, uint64_t start,
                      uint64_t* pool, uint64_t& draws) const;
    int ChooseChecked(int16_t c, int16_t a, const int16_t* row, float u, uint64_t start, uint64_t* pool,
                      uint64_t& draws) const;
    template <int Lanes>
    uint32_t TakePathway(CellRange& r, int32_t i, int chosen, int16_t c, int16_t a, int16_t* row);
    void TimestepStart(int16_t t);
    void DeferStatistics(int16_t s, int16_t t);
    // Makes the statistics of the deferred timestep, if any.
    void FinishStatistics();
    void TimestepStatistics();
    void FileAttributeTally(int t, bool first);
    void CalcAttributeTally(int t, bool first, float area);
    void PrepareAttributes();
    void RecordFinalCondition(int32_t cell, int16_t cls, int16_t age);
    int KeptTSDGroups() const;
    int HighestTSD() const;

    const RunTables& rt_;
    SimState& st_;
    RunStats& stats_;

    int G_ = 0;
    int keptGroups_ = 0;                  // groups 1..keptGroups_ have counters
    bool watchLimit_ = true;              // a counter may reach the limit within the run
    std::vector<int16_t> incMask_;        // per TSD lane: 1 for groups 1..G
    // Per pathway of the current region (flat as the region's list), what
    // the choice of a pathway reads: its effective probability, 0 for one
    // that can never be taken, so that adding it changes nothing; its age
    // window; its TSD window, full (on group 0) when it tests none.
    struct DrawnPath {
        double p = 0.0;
        int16_t minAge = 0, maxAge = 0;
        int16_t tsdGroup = 0, minTSD = 0, maxTSD = 0;
    };
    std::vector<DrawnPath> drawn_;
    static double Offered(const DrawnPath& d, int16_t a, const int16_t* row, bool useTSD);
    // Per pathway of the current region, what a cell that takes it reads.
    struct TakenPath {
        int16_t to = 0, relAge = 0;
        int16_t startAge = 0, endAge = 0;   // of the destination
        int16_t ownAge = 0;                 // -1: the new age starts from the cell's own
        int16_t relTSD = 0;
        int16_t type = 0, idx = 0;
        int16_t slots[3] = {0, 0, 0};       // group slots to count, the spare one for none
        int16_t nGroups = 0;
        int16_t groups[3] = {0, 0, 0};
        int16_t groupLanes[8] = {};         // -1 at the groups below 8
        int32_t tbcSlot = 0;
        bool raises = false;                // taking it raises errNumber
        int32_t errNumber = 0;
    };
    std::vector<TakenPath> taken_;
    void SetTakenPaths();
    uint64_t UniformCellDraws() const;
    uint64_t uniformDraws_ = 0;           // draws of every cell step when all take as many, else 0
    int16_t pathwaysRegion_ = 0;          // region drawn_ and hot_ were made for (0 none)
    std::vector<uint8_t> checked_;        // per class: a pathway of it raises an error when tested
    // Per class, what the cell loop reads for every cell: the cell draws
    // (top 24 bits) that may choose a pathway are those below `below`.
    struct HotClass {
        uint32_t below = 0;
        int16_t paths = 0;
        int16_t endAge = 0;
    };
    std::vector<HotClass> hot_;
    std::vector<int16_t> pathClasses_;    // the classes with pathways
    std::vector<int32_t> classCount_;
    std::vector<int32_t> transCount_;
    const CellTally* tally_ = nullptr;    // the multipliers' cell tallies, when they count
    std::vector<int32_t> tallyCounts_;
    int16_t tallyRegion_ = 0;
    std::unique_ptr<WorkerPool> workers_;
    std::vector<Chunk> chunks_;
    std::unique_ptr<std::atomic<bool>[]> claimed_;   // per chunk: taken this timestep
    static constexpr int kChunksPerThread = 4;
    int drawsReady_ = 0;                  // chunks whose nextDraws hold (0 none)
    int classTop_ = kMaxClassSlots;       // the highest class a cell can hold
    bool concurrentRows_ = false;         // the writer formats rows on any thread

    // Transitions by class: keys in order of first entry. Each key (type,
    // from, to) is counted at a key slot: the first pathway of the region's
    // list that has it.
    struct TbcEntry { int16_t type, from, to; double area; int32_t slot; };
    std::vector<TbcEntry> tbc_;
    std::vector<std::vector<int32_t>> tbcSlot_;   // per region: pathway -> key slot
    std::vector<int16_t> tbcFrom_;                // per pathway: its class
    // A timestep whose statistics and summary rows are still to be made,
    // with what they read that the next timestep changes first.
    struct Pending {
        bool due = false;
        int16_t s = 0, t = 0;
        float regionArea = 0.0f;
        std::vector<int32_t> trans;
        std::vector<std::vector<uint32_t>> calc;   // the chunks' calc lists, in chunk order
        std::vector<TbcEntry> tbc;
    };
    Pending pending_;
    std::vector<int32_t> tbcRow_;                 // per key slot: its entry in tbc_, -1 none

    std::vector<std::vector<FinalConditionRec>> fc_;
    std::unordered_map<uint64_t, size_t> fcIndex_;

    // Attribute tallies.
    int V_ = 0;
    std::vector<int32_t> attrIndex_;      // (attribute, class): value index, -1 none
    std::vector<double> attrNumber_;      // (attribute, class): numeric value
    std::vector<int8_t> attrError_;       // (attribute, class): 13 type mismatch, 9 bad index
    std::vector<float> attrTally_;        // (attribute, value index)
    std::vector<float> calcTally_;        // (calculated attribute, 0..2)
    std::vector<std::vector<uint32_t>> calcLists_;   // the last step's chunk calc lists
    int calcAttrs_ = 0;                   // gAttCalcCount + 1 when in use

    int16_t region_ = 0;
    float cellArea_ = 0.0f;
    bool q2_ = false, q3_ = false, q4_ = false, detDeterm_ = false;
};

}  // namespace sim
