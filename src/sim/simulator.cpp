#include "sim/simulator.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>

#include "platform/kelvo_error.h"
#include "sim/run_errors.h"

namespace sim {

namespace {

[[noreturn]] void Raise(long number) { RaiseRunError(number); }

inline int16_t Check16(int v) {
    if (v < -32768 || v > 32767) Raise(kelvo_err::Overflow);
    return int16_t(v);
}

// Nearest integer, halves to the even neighbour. Adding and taking away
// 2^52 rounds so in the default rounding mode without a library call;
// larger values are whole numbers already.
inline int RoundEven(double v) {
    constexpr double kWhole = 4503599627370496.0;
    const double m = std::fabs(v);
    if (!(m < kWhole)) return int(v);
    return int(std::copysign((m + kWhole) - kWhole, v));
}

inline float Percent(int32_t count, int32_t cells) {
    return float(double(count) / cells * 100.0);
}

inline bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x != y && std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

// Eight TSD counters in one vector register.
using Lanes8 = int16_t __attribute__((vector_size(16)));

inline Lanes8 Load8(const int16_t* p) {
    Lanes8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

using ULanes8 = uint16_t __attribute__((vector_size(16)));

// Eight counters of a row one timestep older where the mask has 1 and the
// counter is not negative; the lanes that stood at the limit (and wrap, as
// the run stops) are non-zero in `over`.
inline void Age8(int16_t* row, Lanes8 m, Lanes8& over) {
    const Lanes8 v = Load8(row);
    over |= (v == 32767) & m;
    const Lanes8 aged = Lanes8(ULanes8(v) + ULanes8((v >= 0) & m));
    std::memcpy(row, &aged, sizeof aged);
}

// Age8 for a run whose counters cannot reach the limit.
inline void Age8(int16_t* row, Lanes8 m) {
    const Lanes8 v = Load8(row);
    const Lanes8 aged = Lanes8(ULanes8(v) + ULanes8((v >= 0) & m));
    std::memcpy(row, &aged, sizeof aged);
}

inline bool AnyLane(Lanes8 v) {
    uint64_t half[2];
    std::memcpy(half, &v, sizeof half);
    return (half[0] | half[1]) != 0;
}

// One timestep older for every kept counter of the row that is not
// negative; false when one of them stood at the limit. N: the row's length
// when known at compile time (0: n); always a multiple of 8.
template <int N>
inline bool AgeCounters(int16_t* row, const int16_t* mask, int n) {
    const int len = N ? N : n;
    Lanes8 over = {};
    for (int g = 0; g < len; g += 8) Age8(row + g, Load8(mask + g), over);
    return !AnyLane(over);
}

// The top 24 bits of the draws at the given stream positions: the cell
// draws of a block of cells, in vector registers where the machine has
// 64-bit lane multiplies. (The thread sanitizer cannot start a program
// whose functions are chosen at load time.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
void CellDraws(uint64_t seed, const uint64_t* at, uint32_t* draws, int n) {
    for (int j = 0; j < n; ++j) draws[j] = uint32_t(Rng::RawAt(seed, at[j]) >> 40);
}

// The position (0..63) of the k-th set bit of x, k from 1; x has at least
// k bits set. Halves by counting, down to one bit, with no branch on the
// (random) k.
inline int NthBit(uint64_t x, int k) {
    int base = 0;
    for (int w = 32; w >= 1; w >>= 1) {
        const uint64_t low = x & ((uint64_t(1) << w) - 1);
        const int c = __builtin_popcountll(low);
        const int up = -int(k > c);   // all ones when the bit is in the upper half
        k -= c & up;
        x = (low & ~uint64_t(int64_t(up))) | ((x >> w) & uint64_t(int64_t(up)));
        base += w & up;
    }
    return base;
}

// The chunks thread w of `threads` steps before it takes others': [first,
// end).
inline std::pair<int, int> OwnChunks(int jobs, int threads, int w) {
    return {int(int64_t(jobs) * w / threads), int(int64_t(jobs) * (w + 1) / threads)};
}

}  // namespace

void ShuffleOrder(int16_t n, SimState& st) {
    if (n < 0) n = 0;
    st.gPermCount = n;
    st.gPermPool.assign(size_t(n) + 1, 0);
    st.gPermOrder.assign(size_t(n) + 1, 0);
    for (int i = 1; i <= n; ++i) st.gPermPool[i] = int16_t(i);
    int m = n;
    for (int i = 1; i <= n; ++i) {
        const float u = st.rng.Next();
        int k = int(std::floor(float(m) * u)) + 1;
        if (k > m) k = m;
        st.gPermOrder[i] = st.gPermPool[k];
        for (int j = k; j < m; ++j) st.gPermPool[j] = st.gPermPool[j + 1];
        --m;
    }
}

int16_t ProgressPercent(int t, int years, int s, int numberMC) {
    const double pct = ((double(t) / years) * (1.0 / numberMC) + double(s - 1) / numberMC) * 100.0;
    return int16_t(RoundEven(pct));
}

std::string ProgressText(int s, int numberMC, int t, int years) {
    return "Simulation:" + std::to_string(s) + " of " + std::to_string(numberMC) +
           ";  Years:" + std::to_string(t) + " of " + std::to_string(years) + " ";
}

Simulator::Simulator(const RunTables& rt, SimState& st, RunStats& stats)
    : rt_(rt), st_(st), stats_(stats) {
    // The factor tables exist before the multiplier steps' run-start mode.
    const size_t types = size_t(rt_.numTransTypes) + 1;
    st_.AreaLimitFactors.assign(types, 0.0f);
    st_.annualTypes = int(types);
    st_.SimulationAnnualMults.assign(1001 * types, 0.0f);
    st_.LandscapeFactor.assign(types, 1.0);
    st_.FeedbackFactor.assign(types, 1.0);
    st_.TrendFactor.assign(types, 1.0);
}

// No counter starts above this: the initial values and their random
// maximum.
int Simulator::HighestTSD() const {
    int highest = rt_.icHasMaxTSD ? rt_.icMaxTSD : 0;
    for (const int16_t v : rt_.icTSD) highest = std::max<int>(highest, v);
    return highest;
}

// The highest group whose counter the run can read: a group a transition
// type resets, a pathway's TSD window or the final-condition report. The
// counters above it only age and are never read, unless the rows of a
// per-cell file show them or a counter could reach the overflow limit
// within the run.
int Simulator::KeptTSDGroups() const {
    if (detailedOutput && detailedOutput->WritesCellRows()) return G_;
    int top = std::max<int>(st_.ReportTSDGroup, 0);
    for (const TypeInfo& ty : rt_.types)
        for (int j = 0; j < ty.nGroups; ++j) top = std::max<int>(top, ty.groups[j]);
    for (const auto& region : rt_.paths)
        for (const PathEntry& pe : region) top = std::max<int>(top, pe.tsdGroup);
    if (HighestTSD() + int(rt_.years) >= 32766) return G_;
    return std::min(top, G_);
}

void Simulator::StartRun() {
    G_ = rt_.maxDistGrps;
    keptGroups_ = KeptTSDGroups();
    // A counter grows by one a timestep and a transition never sets it
    // higher than it was unless a pathway adds to it: only then, or when
    // the run is long enough, can one reach the limit.
    watchLimit_ = HighestTSD() + int(rt_.years) >= 32766;
    for (const auto& region : rt_.paths)
        for (const PathEntry& pe : region)
            if (pe.relTSD > 0) watchLimit_ = true;
    st_.tsdGroups = keptGroups_;
    st_.tsdStride = ((keptGroups_ + 1) + 7) / 8 * 8;
    incMask_.assign(size_t(st_.tsdStride), 0);
    for (int g = 1; g <= keptGroups_; ++g) incMask_[g] = 1;

    classCount_.assign(kMaxClassSlots + 1, 0);
    transCount_.assign(size_t(rt_.numTTypes) + 1, 0);

    st_.stepDraws = 0;
    st_.SeedFromClock = false;
    if (randomSeed < 0) {
        randomSeed = clockSeed ? clockSeed() : 0.0f;
        st_.SeedFromClock = true;
    }
    simulationSeeds.assign(size_t(rt_.numberMC) + 1, 0.0f);

    size_t maxPaths = 0, maxCount = 0;
    for (const auto& p : rt_.paths) maxPaths = std::max(maxPaths, p.size());
    for (const auto& c : rt_.classes) maxCount = std::max(maxCount, size_t(std::max<int16_t>(c.pathCount, 0)));
    drawn_.assign(maxPaths, {});
    taken_.assign(maxPaths, {});
    checked_.assign(kMaxClassSlots + 1, 0);
    hot_.assign(kMaxClassSlots + 1, {});
    pathClasses_.clear();
    for (int c = 0; c <= kMaxClassSlots; ++c) {
        const ClassInfo& ci = rt_.classes[size_t(c)];
        hot_[size_t(c)].endAge = ci.endAge;
        if (ci.pathCount > 0) pathClasses_.push_back(int16_t(c));
    }
    const int jobs = std::max(1, threads > 0 ? threads : WorkerPool::MachineThreads());
    workers_.reset();
    if (jobs > 1) workers_ = std::make_unique<WorkerPool>(jobs);
    // More chunks than threads: a thread the machine leaves waiting takes
    // fewer of them.
    chunks_.assign(size_t(jobs > 1 ? jobs * kChunksPerThread : 1), {});
    claimed_ = std::make_unique<std::atomic<bool>[]>(chunks_.size());
    drawsReady_ = 0;
    // A cell holds its initial class, a pathway's destination or a
    // successor: the per-chunk class tallies need go no higher.
    int top = 0;
    for (const int16_t c : st_.gCellInitClass) top = std::max<int>(top, c);
    for (const auto& region : rt_.paths)
        for (const PathEntry& pe : region) top = std::max<int>(top, pe.toClass);
    for (const ClassInfo& ci : rt_.classes) top = std::max<int>(top, ci.successor);
    classTop_ = std::min(top, kMaxClassSlots);
    tally_ = multipliers ? multipliers->CellTallies() : nullptr;
    if (tally_ && !tally_->perCell()) tally_ = nullptr;
    tallyCounts_.assign(tally_ ? tally_->size() : 0, 0);
    tallyRegion_ = 0;
    for (Chunk& ch : chunks_) {
        ch.tally.assign(tally_ ? tally_->chunkSize() : 0, 0);
        ch.classDelta.assign(classCount_.size(), 0);
        ch.transCount.assign(transCount_.size() + 1, 0);   // and a spare slot
        ch.pool.assign(maxCount / 64 + 1, 0);
        ch.before.assign(size_t(st_.tsdStride), 0);
    }
    // Rows of the per-cell files can be formatted by every thread when
    // the writer has every text ready.
    concurrentRows_ = false;
    if (detailedOutput && workers_) {
        std::vector<int16_t> types;
        for (const auto& region : rt_.paths)
            for (const PathEntry& pe : region)
                if (pe.type > 0 && std::find(types.begin(), types.end(), pe.type) == types.end())
                    types.push_back(pe.type);
        concurrentRows_ = detailedOutput->PrepareConcurrentRows(types);
    }
    tbc_.clear();
    pending_ = {};
    pathwaysRegion_ = 0;
    tbcSlot_.assign(rt_.paths.size(), {});
    tbcFrom_.assign(maxPaths, 0);
    for (int c = 0; c <= kMaxClassSlots; ++c) {
        const ClassInfo& ci = rt_.classes[size_t(c)];
        for (int n = 1; n <= ci.pathCount; ++n)
            if (size_t(ci.first) + size_t(n) - 1 < maxPaths) tbcFrom_[size_t(ci.first) + size_t(n) - 1] = int16_t(c);
    }
    for (size_t reg = 0; reg < rt_.paths.size(); ++reg) {
        const auto& P = rt_.paths[reg];
        std::vector<int32_t>& slot = tbcSlot_[reg];
        slot.assign(P.size(), 0);
        std::unordered_map<uint64_t, int32_t> first;
        for (int c = 0; c <= kMaxClassSlots; ++c) {
            const ClassInfo& ci = rt_.classes[size_t(c)];
            for (int n = 1; n <= ci.pathCount; ++n) {
                const size_t at = size_t(ci.first) + size_t(n) - 1;
                if (at >= P.size()) continue;
                const uint64_t key = (uint64_t(uint16_t(P[at].type)) << 32) | (uint64_t(uint16_t(c)) << 16) |
                                     uint64_t(uint16_t(P[at].toClass));
                slot[at] = first.try_emplace(key, int32_t(at)).first->second;
            }
        }
    }
    tbcRow_.assign(maxPaths, -1);
    for (Chunk& ch : chunks_) {
        ch.tbcCount.assign(maxPaths, 0);
        ch.tbcOrder.clear();
    }
    fc_.assign(kMaxClassSlots + 1, {});
    fcIndex_.clear();
    PrepareAttributes();
}

void Simulator::Simulate() {
    StartRun();
    for (int16_t s = 1; s <= rt_.numberMC; ++s) {
        simulationSeeds[s] = (s == 1) ? randomSeed : st_.cellDraw;
        if (s == 1) st_.rng.Reseed(randomSeed);
        InitSimulation(s);
        if (rt_.doVariations && multipliers) multipliers->LoadAnnualMultipliers(*this, s);
        for (int16_t t = 1; t <= rt_.years; ++t) RunTimestep(s, t);
    }
    FinishStatistics();
    workers_.reset();
    Reduce();
    st_.gCellTSD = {};
    st_.gCellInitClass = {};
    st_.gCellICRecord = {};
    st_.gCellClass = {};
    st_.gCellAge = {};
    st_.SimulationAnnualMults = {};
    if (st_.SeedFromClock) randomSeed = -1.0f;
}

void Simulator::InitSimulation(int16_t s) {
    FinishStatistics();
    const int32_t N = rt_.numCells;
    // Every cell's row is written whole below; only a new table starts at 0.
    const size_t rows = (size_t(N) + 1) * size_t(st_.tsdStride);
    if (st_.gCellTSD.size() != rows) st_.gCellTSD.assign(rows, 0);
    drawsReady_ = 0;
    std::fill(classCount_.begin(), classCount_.end(), 0);
    if (multipliers) multipliers->SimulationClear(*this, s);
    const bool cellHook = multipliers && multipliers->WantsCells();
    // The initial cells are tallied with the pathways of the region current
    // now.
    const int16_t region = *curRegion;
    if (tally_ && (region < 1 || region > rt_.numRegions)) Raise(kelvo_err::SubscriptOutOfRange);

    // Each cell takes the same number of draws, so a cell's come from
    // positions known in advance and the cells can start on every thread;
    // the per-cell hook tallies in cell order on one.
    const uint64_t base = st_.rng.position();
    const uint64_t perCell = 1 + (rt_.icHasMaxTSD ? uint64_t(std::max(G_, 0)) : 0);
    const int jobs = cellHook ? 1 : ChunkJobs();
    const auto start = [&](int k) {
        Chunk& ch = chunks_[size_t(k)];
        ClearChunk(ch);
        const int32_t first = int32_t(1 + int64_t(N) * k / jobs), last = int32_t(int64_t(N) * (k + 1) / jobs);
        InitCells(first, last, base + uint64_t(first - 1) * perCell, ch, cellHook, region);
        FoldTally(ch);
    };
    if (jobs == 1) {
        start(0);
    } else {
        const std::vector<std::exception_ptr> errors = ForEachChunk(jobs, start, false);
        for (const auto& e : errors)
            if (e) std::rethrow_exception(e);
    }
    for (int k = 0; k < jobs; ++k)
        for (size_t c = 0; c <= size_t(classTop_); ++c) classCount_[c] += chunks_[size_t(k)].classDelta[c];
    if (tally_) {
        std::fill(tallyCounts_.begin(), tallyCounts_.end(), 0);
        for (int k = 0; k < jobs; ++k) tally_->AddChunk(chunks_[size_t(k)].tally.data(), tallyCounts_.data());
    }
    tallyRegion_ = region;
    st_.rng.Seek(base + uint64_t(N) * perCell);

    const bool first = (s == 1);
    std::vector<float> coverPct(size_t(rt_.numCoverTypes) + 1, 0.0f), stagePct(100, 0.0f);
    for (int c = 1; c <= rt_.numClasses; ++c) {
        const ClassInfo& ci = rt_.classes[c];
        if (ci.cover <= 0) continue;
        const float v = Percent(classCount_[c], N);
        stats_.classStats.Update(0, size_t(c), v, first);
        const int o = rt_.coverOrdinal[c];
        if (o < 0 || o > rt_.numCoverTypes || ci.stage < 0 || ci.stage > 99) Raise(kelvo_err::SubscriptOutOfRange);
        coverPct[o] += v;
        stagePct[ci.stage] += v;
    }
    for (int o = 0; o <= rt_.numCoverTypes; ++o) stats_.coverTypeStats.Update(0, size_t(o), coverPct[o], first);
    for (int g = 0; g <= 99; ++g) stats_.stageStats.Update(0, size_t(g), stagePct[g], first);
    if (st_.gUseAttributes) FileAttributeTally(0, first);
}

// A chunk's tally copies, summed on its own thread.
void Simulator::FoldTally(Chunk& ch) const {
    if (tally_) tally_->Fold(ch.tally.data());
}

// Cell i of class c at age a after its step, into the multipliers' tallies.
[[gnu::always_inline]] inline void Simulator::TallyCell(const TallyClass* tc, const TallyTest* tests, int32_t* counts,
                                                        int16_t t, int32_t i, int16_t c, int16_t a,
                                                        const int16_t* row, int16_t tested) {
    const TallyClass& k = tc[c];
    tally_->CountFirst(k, counts, i, a, tested);
    if (k.rare) [[unlikely]] TallyRare(k, tests, counts, t, i, c, a, row);
}

// The counts of a class with more cuts or tests than the cell loop makes,
// or whose tally walk may raise an error: the walk, after the cell's step
// and before its rows, as a per-cell call would make it.
[[gnu::noinline]] void Simulator::TallyRare(const TallyClass& k, const TallyTest* tests, int32_t* counts, int16_t t,
                                            int32_t i, int16_t c, int16_t a, const int16_t* row) {
    tally_->CountRest(k, tests, counts, i, a, row);
    if (k.slow) multipliers->CheckCell(*this, t, i, c, a);
}

[[gnu::always_inline]] inline void Simulator::TallyCell(const TallyClass* tc, const TallyTest* tests, int32_t* counts,
                                                        int16_t t, int32_t i, int16_t c, int16_t a,
                                                        const int16_t* row) {
    TallyCell(tc, tests, counts, t, i, c, a, row, row[tc[c].test.group]);
}

// The initial state of cells first..last, their draws from stream position
// pos + 1 on; their classes and the multipliers' tallies counted into the
// chunk.
void Simulator::InitCells(int32_t first, int32_t last, uint64_t pos, Chunk& ch, bool cellHook, int16_t region) {
    const uint64_t seed = st_.rng.seedState();
    int32_t* const counts = ch.classDelta.data();
    const TallyClass* const tc = tally_ ? tally_->classes(region) : nullptr;
    const TallyTest* const tests = tally_ ? tally_->tests(region) : nullptr;
    for (int32_t i = first; i <= last; ++i) {
        const int16_t c = st_.gCellInitClass[i];
        st_.gCellClass[i] = c;
        ++counts[c];
        const int16_t k = st_.gCellICRecord[i];
        const size_t rec = size_t(rt_.icFirst[c]) + size_t(k);

        // RandomizeInitialAge
        const float u = Rng::UniformAt(seed, ++pos);
        const int16_t mn = rt_.icMinAge[rec], mx = rt_.icMaxAge[rec];
        const int16_t span = Check16(int(mx) - int(mn));
        int age = Check16(int(mn) + RoundEven(u * float(span)));
        const ClassInfo& ci = rt_.classes[c];
        if (age > ci.endAge) age = ci.endAge;
        if (age < ci.startAge) age = ci.startAge;
        st_.gCellAge[i] = int16_t(age);

        int16_t* row = &st_.CellTSD(0, i);
        std::fill_n(row, st_.tsdStride, int16_t(0));
        if (rt_.icHasMaxTSD) {
            // RandomizeInitialTSD: every group draws, kept or not.
            for (int g = 1; g <= G_; ++g) {
                const float ut = Rng::UniformAt(seed, ++pos);
                int m = rt_.icMaxTSD;
                if (m > st_.gCellAge[i]) m = st_.gCellAge[i];
                const int16_t v = Check16(RoundEven(double(ut) * m));
                if (g <= keptGroups_) row[g] = v;
            }
        } else {
            std::fill(row + 1, row + 1 + keptGroups_, rt_.icTSD[rec]);
        }
        if (tc) TallyCell(tc, tests, ch.tally.data(), 0, i, c, st_.gCellAge[i], row);
        if (cellHook) multipliers->Cell(*this, 0, i, c, st_.gCellAge[i]);
    }
}

// What a cell that takes a pathway of the current region reads of it.
// The draws of every cell step when every class a cell can hold (its
// initial class, a pathway's destination, the successor of one it can
// hold) has as many pathways as the others, else 0.
uint64_t Simulator::UniformCellDraws() const {
    std::vector<uint8_t> holds(kMaxClassSlots + 1, 0);
    const auto hold = [&](int c) {
        if (c < 0 || c > kMaxClassSlots || holds[size_t(c)]) return;
        // A class and the successors that follow it.
        for (int k = c; k >= 0 && k <= kMaxClassSlots && !holds[size_t(k)]; k = rt_.classes[size_t(k)].successor)
            holds[size_t(k)] = 1;
    };
    for (size_t i = 1; i < st_.gCellInitClass.size(); ++i) hold(st_.gCellInitClass[i]);
    for (const auto& region : rt_.paths)
        for (const PathEntry& pe : region) hold(pe.toClass);
    int paths = -1;
    for (int c = 0; c <= kMaxClassSlots; ++c) {
        if (!holds[size_t(c)]) continue;
        const int n = std::max<int16_t>(rt_.classes[size_t(c)].pathCount, 0);
        if (paths >= 0 && n != paths) return 0;
        paths = n;
    }
    return paths >= 0 ? 1 + uint64_t(paths) : 0;
}

void Simulator::SetTakenPaths() {
    if (pathwaysRegion_ == 0) uniformDraws_ = UniformCellDraws();
    const auto& P = rt_.paths[region_];
    const int16_t spare = int16_t(transCount_.size());
    for (const int16_t c : pathClasses_) {
        const ClassInfo& ci = rt_.classes[size_t(c)];
        for (int n = 1; n <= ci.pathCount; ++n) {
            const size_t at = size_t(ci.first) + size_t(n) - 1;
            const PathEntry& pe = P[at];
            TakenPath& tp = taken_[at];
            tp = {};
            tp.slots[0] = tp.slots[1] = tp.slots[2] = spare;
            // A pathway that can be taken has a type; one whose
            // destination is outside the class table raises its error.
            if (pe.type <= 0 || (pe.err != kPathOk && pe.err != kErrAtChosen)) continue;
            if (pe.err == kErrAtChosen) {
                tp.raises = true;
                tp.errNumber = pe.errNumber;
                continue;
            }
            const ClassInfo& ti = rt_.classes[size_t(pe.toClass)];
            tp.to = pe.toClass;
            tp.relAge = pe.relAge;
            tp.startAge = ti.startAge;
            tp.endAge = ti.endAge;
            tp.ownAge = int16_t(-int((pe.toClass == c) | pe.keepRelAge));
            tp.relTSD = pe.relTSD;
            tp.type = pe.type;
            tp.idx = pe.idx;
            tp.tbcSlot = tbcSlot_[size_t(region_)][at];
            const TypeInfo& ty = rt_.types[size_t(pe.idx)];
            for (int j = 0; j < ty.nSlots; ++j) tp.slots[j] = ty.slots[j];
            tp.nGroups = ty.nGroups;
            for (int j = 0; j < ty.nGroups; ++j) {
                tp.groups[j] = ty.groups[j];
                if (ty.groups[j] < 8) tp.groupLanes[ty.groups[j]] = -1;
            }
        }
    }
}

void Simulator::SetTimestepPathways(int16_t t) {
    // Without run-time multipliers the pathways change only with the region.
    const bool varies = rt_.useAreaLimits || rt_.doVariations || rt_.doLandscape || rt_.doLCF || rt_.doTrend;
    if (!varies && region_ == pathwaysRegion_) return;
    if (region_ != pathwaysRegion_) SetTakenPaths();
    pathwaysRegion_ = region_;
    const auto& P = rt_.paths[region_];
    const size_t T1 = size_t(rt_.numTransTypes) + 1;
    // A class without pathways keeps the entry the run started with.
    for (const int16_t c : pathClasses_) {
        const ClassInfo& ci = rt_.classes[size_t(c)];
        double bound = 0.0;
        bool full = false, errs = false;
        for (int n = 1; n <= ci.pathCount; ++n) {
            const size_t at = size_t(ci.first) + size_t(n) - 1;
            const PathEntry& pe = P[at];
            // A pathway that can never be taken tests nothing.
            DrawnPath& d = drawn_[at];
            d = {0.0, INT16_MIN, INT16_MAX, 0, INT16_MIN, INT16_MAX};
            if (pe.err != kPathOk) full = errs = true;
            if (pe.type <= 0 || !pe.enabled || pe.err != kPathOk) continue;
            d.minAge = pe.minAge;
            d.maxAge = pe.maxAge;
            if (rt_.useTSD && pe.tsdGroup != 0) {
                d.tsdGroup = pe.tsdGroup;
                d.minTSD = pe.minTSD;
                d.maxTSD = pe.maxTSD;
            }
            const size_t idx = size_t(pe.idx);
            double p = pe.prob;
            if (rt_.useAreaLimits)
                p *= st_.AreaLimitFactors[idx];
            else if (rt_.useMult)
                p *= rt_.probMult[size_t(region_) * T1 + idx];
            if (rt_.doVariations) p *= st_.SimulationAnnualMults[size_t(t) * T1 + idx];
            if (rt_.doLandscape) p *= st_.LandscapeFactor[idx];
            if (rt_.doLCF) p *= st_.FeedbackFactor[idx];
            if (rt_.doTrend) p *= st_.TrendFactor[idx];
            d.p = p;
            if (p > 0.0) bound += p;
            else if (!(p <= 0.0)) full = true;   // not a number
        }
        checked_[size_t(c)] = errs;
        // Any partial sum of the pathways, in any order and with rounding,
        // stays below this bound; a draw at or above it chooses nothing. A
        // draw u = k / 2^24 is below the bound exactly when k is below the
        // bound times 2^24 rounded up; every draw is tested when a pathway
        // may raise its error.
        HotClass& h = hot_[size_t(c)];
        const double scaled = std::ceil(bound * (1.0 + 1e-9) * 16777216.0);
        h.below = ci.pathCount <= 0 ? 0u
                  : (full || !(scaled < 16777216.0)) ? 16777216u
                                                   : uint32_t(scaled);
        h.paths = std::max<int16_t>(ci.pathCount, 0);
        h.endAge = ci.endAge;
    }
}

void Simulator::RunTimestep(int16_t s, int16_t t) {
    try {
        TimestepStart(t);
    } catch (...) {
        // The timestep before is tallied and written before its error.
        FinishStatistics();
        throw;
    }
    StepCells(s, t);
    // Its statistics and summary rows are made while the next timestep
    // steps.
    DeferStatistics(s, t);

    if (observer)
        observer->ShowRunStatus(ProgressPercent(t, rt_.years, s, rt_.numberMC),
                                ProgressText(s, rt_.numberMC, t, rt_.years));
}

// Everything of timestep t before its cells step.
void Simulator::TimestepStart(int16_t t) {
    // The class counts go on from the timestep before: a step changes them
    // only where a cell changes its class.
    std::fill(transCount_.begin(), transCount_.end(), 0);

    if (rt_.regionSequence.size() >= 2) {
        int run = 0;
        for (const auto& e : rt_.regionSequence) {
            run += e.steps;
            if (run >= t) {
                *curRegion = e.region;
                break;
            }
        }
    }
    region_ = *curRegion;
    if (region_ < 1 || region_ > rt_.numRegions) Raise(kelvo_err::SubscriptOutOfRange);

    if (multipliers) multipliers->TimestepStart(*this, t);
    SetTimestepPathways(t);
    cellArea_ = float(double(rt_.regionArea[region_]) / rt_.numCells);

    q2_ = q3_ = q4_ = detDeterm_ = false;
    if (detailedOutput) {
        q2_ = detailedOutput->GetQualifiedFileHandle(kDetStateClassFile, t, rt_.years) != 0;
        q3_ = detailedOutput->GetQualifiedFileHandle(kDetTransFile, t, rt_.years) != 0;
        q4_ = detailedOutput->GetQualifiedFileHandle(kTransByClassSummFile, t, rt_.years) != 0;
        detDeterm_ = detailedOutput->DetTransDetermEna();
    }
}

// Keeps what the statistics of timestep t read that the next timestep
// changes before its cells step.
void Simulator::DeferStatistics(int16_t s, int16_t t) {
    Pending& p = pending_;
    p.due = true;
    p.s = s;
    p.t = t;
    p.regionArea = rt_.regionArea[region_];
    p.trans = transCount_;
    p.calc.swap(calcLists_);
    p.tbc.swap(tbc_);
    tbc_.clear();
    for (const TbcEntry& e : p.tbc) tbcRow_[size_t(e.slot)] = -1;
}

void Simulator::FinishStatistics() {
    if (!pending_.due) return;
    pending_.due = false;
    TimestepStatistics();
}

// Each chunk clears its own tallies on its thread, not the caller
// between timesteps.
void Simulator::ClearChunk(Chunk& ch) const {
    std::fill_n(ch.classDelta.begin(), classTop_ + 1, 0);
    std::fill(ch.transCount.begin(), ch.transCount.end(), 0);
    for (const int32_t k : ch.tbcOrder) ch.tbcCount[size_t(k)] = 0;
    ch.tbcOrder.clear();
    ch.calc.clear();
    std::fill(ch.tally.begin(), ch.tally.end(), 0);
}

// Chunks a timestep's cells are cut into: one without threads; a chunk of
// fewer cells costs more to hand over than to step.
int Simulator::ChunkJobs() const {
    return workers_ ? std::max(1, std::min(int(chunks_.size()), rt_.numCells / 512)) : 1;
}

// Runs body(k) for chunks 0..jobs - 1 on the worker threads and returns what
// each chunk raised. A thread steps the same chunks every timestep, so that
// their cells stay in its core's cache; once its own are done it takes what
// is left of the others', the last first. With writeQueued the calling
// thread first writes the rows of the timesteps before.
template <class Body>
std::vector<std::exception_ptr> Simulator::ForEachChunk(int jobs, const Body& body, bool writeQueued) {
    std::vector<std::exception_ptr> errors(static_cast<size_t>(jobs));
    std::exception_ptr statsError;
    for (int k = 0; k < jobs; ++k) claimed_[size_t(k)].store(false, std::memory_order_relaxed);
    const int threads = workers_->jobs();
    workers_->Run([&](int w) {
        // The calling thread, the only one that writes to the files, first
        // writes the rows of the timesteps before and makes the statistics
        // of the last one; the other threads step cells meanwhile.
        if (w == 0) {
            if (writeQueued) detailedOutput->WriteQueued();
            try {
                FinishStatistics();
            } catch (...) {
                statsError = std::current_exception();
            }
        }
        const auto [own, ownEnd] = OwnChunks(jobs, threads, w);
        for (int n = 0; n < jobs; ++n) {
            const int k = n < ownEnd - own ? own + n : (own - 1 - (n - (ownEnd - own)) + jobs) % jobs;
            if (claimed_[size_t(k)].load(std::memory_order_relaxed) ||
                claimed_[size_t(k)].exchange(true, std::memory_order_relaxed))
                continue;
            try {
                body(k);
            } catch (...) {
                errors[size_t(k)] = std::current_exception();
            }
        }
    });
    // The timestep before failed first.
    if (statsError) std::rethrow_exception(statsError);
    return errors;
}

void Simulator::StepCells(int16_t s, int16_t t) {
    const int32_t N = rt_.numCells;
    int jobs = ChunkJobs();
    const bool finalStep = t == rt_.years && s == 1;
    // Per-cell hooks make a cell depend on the cells before it; rows need
    // a writer that formats on several threads; the final conditions are
    // recorded after the step unless a bad report group must fail at the
    // first cell.
    if ((multipliers && multipliers->WantsCells()) || ((q2_ || q3_) && !concurrentRows_) ||
        (finalStep && (st_.ReportTSDGroup < 0 || st_.ReportTSDGroup > G_)))
        jobs = 1;
    jobs = std::max(jobs, 1);
    // The chunks' draw counts from the step before hold when it had the
    // same chunks.
    const bool drawsKnown = jobs > 1 && drawsReady_ == jobs;
    drawsReady_ = 0;

    // Each chunk starts its draws where the cells before it leave the
    // stream: one draw per cell and one per pathway of its class.
    std::vector<CellRange> ranges(static_cast<size_t>(jobs));
    // A thread's own chunks (ForEachChunk) get smaller toward its last one:
    // a thread that runs out of its own cells takes a small piece of
    // another's, and the end of the timestep waits for at most such a piece.
    const int threads = jobs > 1 ? workers_->jobs() : 1;
    int64_t weight = 0;
    for (int w = 0; w < threads; ++w) {
        const auto [own, ownEnd] = OwnChunks(jobs, threads, w);
        for (int k = own; k < ownEnd; ++k) {
            ranges[size_t(k)].first = int32_t(weight);
            weight += ownEnd - k;
        }
    }
    for (int k = 0; k < jobs; ++k)
        ranges[size_t(k)].first = int32_t(1 + int64_t(N) * ranges[size_t(k)].first / weight);
    const int16_t* const cellClass = st_.gCellClass.data();
    uint64_t pos = st_.rng.position();
    for (int k = 0; k < jobs; ++k) {
        CellRange& r = ranges[size_t(k)];
        Chunk& ch = chunks_[size_t(k)];
        r.last = k + 1 < jobs ? ranges[size_t(k) + 1].first - 1 : N;
        r.pos = pos;
        r.u = st_.cellDraw;
        r.chunk = &ch;
        r.recordFinal = finalStep && jobs == 1;
        if (k + 1 < jobs) {
            uint64_t draws = 0;
            if (drawsKnown)
                draws = ch.nextDraws;
            else
                for (int32_t i = r.first; i <= r.last; ++i) draws += 1u + uint32_t(hot_[size_t(cellClass[i])].paths);
            pos += draws;
        }
    }
    const bool redirect = (q2_ || q3_) && jobs > 1;
    if (jobs == 1) {
        FinishStatistics();
        ClearChunk(chunks_[0]);
        StepRange(s, t, ranges[0]);
        FoldTally(chunks_[0]);
    } else {
        const std::vector<std::exception_ptr> errors = ForEachChunk(
            jobs,
            [&](int k) {
                Chunk& ch = chunks_[size_t(k)];
                if (redirect) detailedOutput->RedirectRows(&ch.rows);
                try {
                    CellRange& r = ranges[size_t(k)];
                    ClearChunk(ch);
                    const uint64_t start = r.pos;
                    StepRange(s, t, r);
                    FoldTally(ch);
                    // The draws of these cells in the next timestep: this
                    // step's, changed where a cell changed its class.
                    int64_t draws = int64_t(r.pos - start);
                    for (size_t c = 0; c <= size_t(classTop_); ++c)
                        draws += int64_t(ch.classDelta[c]) * (1 + int64_t(hot_[c].paths));
                    ch.nextDraws = uint64_t(draws);
                } catch (...) {
                    if (redirect) detailedOutput->RedirectRows(nullptr);
                    throw;
                }
                if (redirect) detailedOutput->RedirectRows(nullptr);
            },
            concurrentRows_);
        // The error of the first failing cell, after the rows of the cells
        // before it, as one thread would have left the files.
        for (int k = 0; k < jobs; ++k) {
            if (!errors[size_t(k)]) continue;
            for (int j = 0; j <= k && redirect; ++j) detailedOutput->AppendRows(chunks_[size_t(j)].rows);
            std::rethrow_exception(errors[size_t(k)]);
        }
    }

    // Everything summed or written in cell order: chunk by chunk.
    const size_t C1 = size_t(classTop_) + 1, T1 = transCount_.size();
    for (int k = 0; k < jobs; ++k) {
        Chunk& ch = chunks_[size_t(k)];
        for (size_t c = 0; c < C1; ++c) classCount_[c] += ch.classDelta[c];
        for (size_t j = 0; j < T1; ++j) transCount_[j] += ch.transCount[j];
        // One addition of the cell area per transition, in order, as when
        // each was added where it happened.
        for (const int32_t k : ch.tbcOrder) {
            int32_t& row = tbcRow_[size_t(k)];
            if (row < 0) {
                row = int32_t(tbc_.size());
                const PathEntry& pe = rt_.paths[region_][size_t(k)];
                tbc_.push_back({pe.type, tbcFrom_[size_t(k)], pe.toClass, 0.0, k});
            }
            double& area = tbc_[size_t(row)].area;
            for (int32_t n = ch.tbcCount[size_t(k)]; n > 0; --n) area += cellArea_;
        }
        if (redirect) detailedOutput->AppendRows(ch.rows);
    }
    // The calculated attributes are summed with the statistics, while the
    // next timestep steps.
    if (calcAttrs_) {
        calcLists_.resize(size_t(jobs));
        for (int k = 0; k < jobs; ++k) calcLists_[size_t(k)].swap(chunks_[size_t(k)].calc);
    }
    if (tally_) {
        std::fill(tallyCounts_.begin(), tallyCounts_.end(), 0);
        for (int k = 0; k < jobs; ++k) tally_->AddChunk(chunks_[size_t(k)].tally.data(), tallyCounts_.data());
    }
    tallyRegion_ = region_;
    if (jobs > 1) drawsReady_ = jobs;
    if (finalStep && jobs > 1) {
        const int16_t* const cellAge = st_.gCellAge.data();
        for (int32_t i = 1; i <= N; ++i) RecordFinalCondition(i, cellClass[i], cellAge[i]);
    }
    for (const CellRange& r : ranges) st_.stepDraws += r.draws;
    st_.rng.Seek(ranges.back().pos);
    st_.cellDraw = ranges.back().u;
}

namespace {

// The k-th pathway left (k from 1) in the bits of words[0..], taken out;
// counted with the machine's own instruction where it has one.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("popcnt", "default")))
#endif
int TakeBit(uint64_t* words, int nWords, int k) {
    // The word that holds it: every word is counted, so that the loop runs
    // as often for every pick.
    int w = 0;
    bool found = false;
    for (int j = 0; j < nWords; ++j) {
        const int c = __builtin_popcountll(words[j]);
        const bool past = !found & (k > c);
        k -= past ? c : 0;
        w += past;
        found |= !past;
    }
    const int bit = NthBit(words[w], k);
    words[w] &= ~(uint64_t(1) << bit);
    return 64 * w + bit + 1;
}

// A class's pathways 1..cnt in a random order, one pick a pathway from
// draw start + 1 on; the last one left is taken without a draw. Up to 15
// pathways the ones left live in the nibbles of one word and the picks are
// worked out at once (a wrong guess at the tests that branch on them then
// does not throw the draws away); up to 64 in the bits of one word, more in
// the bits of `words`, one per pathway.
class PathOrder {
public:
    [[gnu::always_inline]] PathOrder(int cnt, uint64_t seed, uint64_t start, uint64_t* words, uint64_t& draws)
        : cnt_(cnt), m_(cnt), seed_(seed), start_(start), words_(words), draws_(draws) {
        if (cnt <= 15) {
            ShortPicks(cnt, seed, start, picks_, draws);
        } else if (cnt <= 64) {
            left_ = cnt == 64 ? ~uint64_t(0) : (uint64_t(1) << cnt) - 1;
        } else {
            const int full = cnt / 64;
            std::fill_n(words, full, ~uint64_t(0));
            words[full] = (uint64_t(1) << (cnt % 64)) - 1;
        }
    }

    // Pathway number of pick j (1..cnt), picks taken in order.
    [[gnu::always_inline]] int Next(int j) {
        if (cnt_ <= 15) return TakeNibble(packed_, picks_[j]);
        int k = 1;
        if (m_ > 1) {
            ++draws_;
            k = int(float(m_) * Rng::UniformAt(seed_, start_ + uint64_t(j))) + 1;
            if (k > m_) k = m_;
        }
        --m_;
        return cnt_ <= 64 ? TakeBit(&left_, 1, k) : TakeBit(words_, cnt_ / 64 + 1, k);
    }

    // The picks of a list of up to 15 pathways, one a draw (the last
    // pathway left takes pick 1 without one), at picks[1..cnt].
    [[gnu::always_inline]] static void ShortPicks(int cnt, uint64_t seed, uint64_t start, uint8_t* picks,
                                                  uint64_t& draws) {
        draws += uint64_t(std::max(cnt - 1, 0));
        for (int j = 1; j < cnt; ++j) {
            const int left = cnt - j + 1;
            const int k = int(float(left) * Rng::UniformAt(seed, start + uint64_t(j))) + 1;
            picks[j] = uint8_t(k > left ? left : k);
        }
        picks[cnt] = 1;
    }
    // The k-th of the pathways left in the nibbles of `packed`, taken out.
    [[gnu::always_inline]] static int TakeNibble(uint64_t& packed, int k) {
        const int sh = 4 * (k - 1);
        const int n = int((packed >> sh) & 15u);
        packed = (packed & ((uint64_t(1) << sh) - 1)) | ((packed >> (sh + 4)) << sh);
        return n;
    }
    static constexpr uint64_t kNibbles = 0xFEDCBA987654321ull;   // pathways 1..15

private:
    const int cnt_;
    int m_;
    const uint64_t seed_, start_;
    uint64_t* const words_;
    uint64_t& draws_;
    uint64_t packed_ = kNibbles;
    uint64_t left_ = 0;
    uint8_t picks_[16];
};

}  // namespace

// The probability of pathway d for a cell of age a with counters `row`
// where its windows hold, else 0, by masking its bits: the compiler would
// branch on the windows otherwise. Without TSD windows every window is
// full: the row, which nothing else of the step reads then, stays out of
// the cache.
[[gnu::always_inline]] inline double Simulator::Offered(const DrawnPath& d, int16_t a, const int16_t* row,
                                                        bool useTSD) {
    const int16_t v = useTSD ? row[d.tsdGroup] : int16_t(0);
    const uint64_t in =
        uint64_t(0) - uint64_t((a >= d.minAge) & (a <= d.maxAge) & (v >= d.minTSD) & (v <= d.maxTSD));
    return std::bit_cast<double>(std::bit_cast<uint64_t>(d.p) & in);
}

// The pathway a cell takes, 0 none: its pathways in a random order (one
// draw each from stream position start + 1 on) until the running sum of
// probabilities passes the cell draw u. A pathway that fails a window adds
// 0, which leaves the sum and its test as they were. Kept out of the cell
// loop: most cells never get here.
[[gnu::always_inline]] inline int Simulator::ChoosePathway(int16_t c, int16_t a, const int16_t* row, float u,
                                                           uint64_t start, uint64_t* pool, uint64_t& draws) const {
    if (checked_[size_t(c)]) [[unlikely]]
        return ChooseChecked(c, a, row, u, start, pool, draws);
    const ClassInfo& ci = rt_.classes[size_t(c)];
    const DrawnPath* const D = drawn_.data() + ci.first - 1;
    const int cnt = ci.pathCount;
    const double ud = u;
    const bool useTSD = rt_.useTSD;
    // One pathway: no pick, and a sum from 0 is its probability.
    if (cnt == 1) return ud < Offered(D[1], a, row, useTSD) ? 1 : 0;
    if (cnt <= 15) {
        // The offered probabilities first, each apart from the others,
        // then the walk in the random order without a branch on the
        // (random) place whose sum passes the draw: the first such is kept.
        uint8_t picks[16];
        PathOrder::ShortPicks(cnt, st_.rng.seedState(), start, picks, draws);
        double offered[16];
        for (int n = 1; n <= cnt; ++n) offered[n] = Offered(D[n], a, row, useTSD);
        uint64_t packed = PathOrder::kNibbles;
        double sum = 0.0;
        int chosen = 0;
        for (int j = 1; j <= cnt; ++j) {
            const int n = PathOrder::TakeNibble(packed, picks[j]);
            sum += offered[n];
            chosen |= n & -int((ud < sum) & (chosen == 0));
        }
        return chosen;
    }
    // A longer list draws its picks as far as they are tested.
    PathOrder order(cnt, st_.rng.seedState(), start, pool, draws);
    double sum = 0.0;
    for (int j = 1; j <= cnt; ++j) {
        const int n = order.Next(j);
        sum += Offered(D[n], a, row, useTSD);
        if (ud < sum) return n;
    }
    return 0;
}

// ChoosePathway for a class with a pathway that raises a run-time error:
// the tests one after another, so that the error comes at the same cell
// and test as the model reads it.
[[gnu::noinline]] int Simulator::ChooseChecked(int16_t c, int16_t a, const int16_t* row, float u, uint64_t start,
                                               uint64_t* pool, uint64_t& draws) const {
    const ClassInfo& ci = rt_.classes[size_t(c)];
    const PathEntry* const P = rt_.paths[region_].data();
    const bool useTSD = rt_.useTSD;
    const int cnt = ci.pathCount;
    PathOrder order(cnt, st_.rng.seedState(), start, pool, draws);
    double sum = 0.0;
    for (int j = 1; j <= cnt; ++j) {
        const int n = order.Next(j);
        const size_t at = size_t(ci.first) + size_t(n) - 1;
        const PathEntry& pe = P[at];
        if (pe.type <= 0) continue;
        if (pe.err == kErrAtType) Raise(pe.errNumber);
        if (a < pe.minAge || a > pe.maxAge) continue;
        if (useTSD && pe.tsdGroup != 0) {
            if (pe.err == kErrAtTSD) Raise(pe.errNumber);
            const int16_t v = row[pe.tsdGroup];
            if (v < pe.minTSD || v > pe.maxTSD) continue;
        }
        if (pe.err == kErrAtGroups) Raise(pe.errNumber);
        if (!pe.enabled) continue;
        if (pe.err == kErrAtProb) Raise(pe.errNumber);
        sum += drawn_[at].p;
        if (u < sum) return n;
    }
    return 0;
}

// Cell i of class c and age a takes pathway `chosen`: its new class and age,
// its counters, the tallies and the transition rows.
// Returns the new class (bits 16-31) and age (bits 0-15). Lanes: the TSD
// row's length when known at compile time, else -1.
template <int Lanes>
[[gnu::always_inline]] inline uint32_t Simulator::TakePathway(CellRange& r, int32_t i, int chosen, int16_t c,
                                                              int16_t a, int16_t* row) {
    int32_t* const transCount = r.chunk->transCount.data();
    const size_t at = size_t(rt_.classes[size_t(c)].first) + size_t(chosen) - 1;
    const TakenPath& tp = taken_[at];
    if (tp.raises) [[unlikely]]
        Raise(tp.errNumber);
    const int16_t to = tp.to;
    // From the cell's age or the class's start age, chosen without a
    // branch: which one it is depends on the random pathway.
    const int own = tp.ownAge;
    int na = Check16(((int(a) & own) | (int(tp.startAge) & ~own)) + tp.relAge);
    if (na < tp.startAge) na = tp.startAge;
    if (na > tp.endAge) na = Check16(int(tp.endAge) - 1);

    if (Lanes == 8 && rt_.usingTSDGroups) {
        // The type's groups shifted by the relative TSD (or reset), the
        // other kept counters below 0 set to 0, lane by lane.
        const Lanes8 v = Load8(row);
        const Lanes8 in = Load8(tp.groupLanes);
        const Lanes8 rel = Lanes8{} + tp.relTSD;
        const Lanes8 sum = Lanes8(ULanes8(v) + ULanes8(rel));
        const int16_t shifts = tp.relTSD == -9999 ? 0 : -1;
        const Lanes8 shift = Lanes8{} + shifts;
        const Lanes8 flipped = (v ^ sum) & (rel ^ sum);   // the sign flipped: beyond the range
        if (AnyLane((flipped < Lanes8{}) & in & shift)) [[unlikely]]
            Raise(kelvo_err::Overflow);
        const Lanes8 kept = v & ~((v < 0) & (Load8(incMask_.data()) != 0));
        const Lanes8 moved = sum & ~(sum < 0) & shift;
        const Lanes8 out = (kept & ~in) | (moved & in);
        std::memcpy(row, &out, sizeof out);
    } else if (rt_.usingTSDGroups) {
        int16_t nv[3];
        for (int j = 0; j < tp.nGroups; ++j) {
            const int v = row[tp.groups[j]];
            nv[j] = (tp.relTSD == -9999) ? 0 : std::max<int16_t>(Check16(v + tp.relTSD), 0);
        }
        // Kept counters below 0 start at 0; the type's groups take their new
        // values. In registers, so that the ageing that follows reads the
        // row back from one store.
        const int16_t* const mask = incMask_.data();
        const Lanes8 iota = {0, 1, 2, 3, 4, 5, 6, 7};
        const int lanes = Lanes >= 0 ? Lanes : st_.tsdStride;
        for (int g0 = 0; g0 < lanes; g0 += 8) {
            Lanes8 v = Load8(row + g0);
            v &= ~((v < 0) & (Load8(mask + g0) != 0));
            const Lanes8 lane = iota + int16_t(g0);
            for (int j = 0; j < tp.nGroups; ++j) {
                const Lanes8 in = lane == tp.groups[j];
                v = (v & ~in) | ((Lanes8{} + nv[j]) & in);
            }
            std::memcpy(row + g0, &v, sizeof v);
        }
    }

    // Three slots whatever the type's groups: the ones it has none for
    // count into a spare slot past the others.
    ++transCount[0];
    ++transCount[2];
    ++transCount[tp.slots[0]];
    ++transCount[tp.slots[1]];
    ++transCount[tp.slots[2]];
    if (q3_)
        detailedOutput->WriteDetTrans(r.s, r.t, rt_.years, i, tp.type, c, to, a, cellArea_, r.chunk->before.data());
    // The tallies that sum areas and attribute values in cell order take
    // their transitions after the step.
    if (q4_) {
        const int32_t k = tp.tbcSlot;
        if (r.chunk->tbcCount[size_t(k)]++ == 0) r.chunk->tbcOrder.push_back(k);
    }
    if (calcAttrs_) {
        if (size_t(tp.idx) > size_t(st_.gAttCalcTypes)) Raise(kelvo_err::SubscriptOutOfRange);
        r.chunk->calc.push_back((uint32_t(uint16_t(c)) << 16) | uint16_t(tp.idx));
    }
    --r.chunk->classDelta[size_t(c)];
    ++r.chunk->classDelta[size_t(to)];
    return (uint32_t(uint16_t(to)) << 16) | uint16_t(na);
}

// Choice and transition in one call out of the cell loop, so that the
// loop keeps its class and age in registers: 0 when the cell takes no
// pathway, else bit 32 set, its new class in bits 16-31 and its new age in
// bits 0-15.
[[gnu::noinline]] uint64_t Simulator::TryPathways(CellRange& r, int32_t i, int16_t c, int16_t a, int16_t* row,
                                                  uint32_t draw, uint64_t start) {
    const int chosen = ChoosePathway(c, a, row, float(draw) * (1.0f / 16777216.0f), start,
                                     r.chunk->pool.data(), r.draws);
    if (!chosen) return 0;
    return (uint64_t(1) << 32) | TakePathway<-1>(r, i, chosen, c, a, row);
}

void Simulator::StepRange(int16_t s, int16_t t, CellRange& r) {
    // The plain loops leave out every per-cell extra; each is specialised on
    // the length of the TSD rows.
    r.s = s;
    r.t = t;
    const bool extras = q2_ || q3_ || (multipliers && multipliers->WantsCells()) || r.recordFinal;
    const int lanes = rt_.usingTSDGroups ? st_.tsdStride : 0;
    if (extras) {
        StepRangeT<true, -1>(s, t, r);
        return;
    }
    if (tally_) {
        switch (lanes) {
            case 0: StepPlain<0, false, true>(r); break;
            case 8: watchLimit_ ? StepPlain<8, true, true>(r) : StepPlain<8, false, true>(r); break;
            case 16: StepPlain<16, true, true>(r); break;
            default: StepRangeT<false, -1>(s, t, r); break;
        }
        return;
    }
    switch (lanes) {
        case 0: StepPlain<0, false, false>(r); break;
        case 8: watchLimit_ ? StepPlain<8, true, false>(r) : StepPlain<8, false, false>(r); break;
        case 16: StepPlain<16, true, false>(r); break;
        default: StepRangeT<false, -1>(s, t, r); break;
    }
}

// The rest of the step of a cell whose draw may choose a pathway: choice,
// transition, succession or ageing, its counters. Returns the cell's new
// class (bits 16-31) and age (bits 0-15).
template <int Lanes>
[[gnu::noinline]] uint32_t Simulator::StepDrawnCell(CellRange& r, int32_t i, int16_t c, int16_t a, uint32_t draw,
                                                     uint64_t at) {
    const ClassInfo* const C = rt_.classes.data();
    // Counters that do not age are still read by the TSD windows.
    int16_t* const row = st_.gCellTSD.data() + size_t(i) * size_t(Lanes > 0 ? Lanes : st_.tsdStride);
    uint32_t next;
    const int chosen =
        ChoosePathway(c, a, row, float(draw) * (1.0f / 16777216.0f), at, r.chunk->pool.data(), r.draws);
    if (chosen) {
        next = TakePathway<Lanes>(r, i, chosen, c, a, row);
        if (rt_.ageAfterTransition) {
            const int16_t nc = int16_t(next >> 16), na = int16_t(next);
            next = na >= C[nc].endAge ? Succession(r, nc) : (next & 0xFFFF0000u) | uint16_t(na + 1);
        }
    } else {
        // An age below its class's end age grows without reaching the limit.
        next = a >= C[c].endAge ? Succession(r, c) : (uint32_t(uint16_t(c)) << 16) | uint16_t(a + 1);
    }
    if constexpr (Lanes > 0)
        if (!AgeCounters<Lanes>(row, incMask_.data(), Lanes) && watchLimit_) Raise(kelvo_err::Overflow);
    return next;
}

// A cell of class c at its end age moves to the class's successor: returns
// the successor (bits 16-31) and its start age (bits 0-15).
[[gnu::always_inline]] inline uint32_t Simulator::Succession(CellRange& r, int16_t c) {
    ++r.chunk->transCount[0];
    ++r.chunk->transCount[1];
    const int16_t succ = rt_.classes[size_t(c)].successor;
    if (succ < 0 || succ > kMaxClassSlots) Raise(kelvo_err::SubscriptOutOfRange);
    --r.chunk->classDelta[size_t(c)];
    ++r.chunk->classDelta[size_t(succ)];
    return (uint32_t(uint16_t(succ)) << 16) | uint16_t(rt_.classes[size_t(succ)].startAge);
}

// The cell loop of a timestep without per-cell extras, kept small so that
// everything it carries stays in registers; the rare steps are calls.
// Lanes: the TSD row's length when the counters age, 0 when they do not.
// Watch: a counter may reach the limit of its type within the run.
template <int Lanes, bool Watch, bool Tally>
void Simulator::StepPlain(CellRange& r) {
    int16_t* const cellClass = st_.gCellClass.data();
    int16_t* const cellAge = st_.gCellAge.data();
    int16_t* row = st_.gCellTSD.data() + size_t(r.first) * size_t(Lanes);
    const HotClass* const hot = hot_.data();
    const uint64_t seed = st_.rng.seedState();

    Lanes8 mask = {};
    if constexpr (Lanes > 0) mask = Load8(incMask_.data());
    const TallyClass* const tc = Tally ? tally_->classes(region_) : nullptr;
    const TallyTest* const tests = Tally ? tally_->tests(region_) : nullptr;
    int32_t* const counts = Tally ? r.chunk->tally.data() : nullptr;

    // A block of cells at a time: first where each cell's draws start (its
    // class gives how many it takes), then all their cell draws at once,
    // then the steps.
    constexpr int kBlock = 256;
    uint64_t starts[kBlock];
    uint32_t draws[kBlock];
    uint64_t pos = r.pos, at = 0;
    const int32_t first = r.first, last = r.last;
    for (int32_t i0 = first; i0 <= last; i0 += kBlock) {
        const int n = int(std::min<int64_t>(kBlock, int64_t(last) - i0 + 1));
        // Where every cell takes as many draws, without reading the
        // classes; else two cells a step, so that the running position
        // waits on one addition per two cells.
        int j = 0;
        if (const uint64_t step = uniformDraws_) {
            for (; j < n; ++j) starts[j] = pos + 1 + uint64_t(j) * step;
            pos += uint64_t(n) * step;
        }
        for (; j + 1 < n; j += 2) {
            const uint64_t a = 1 + uint64_t(hot[cellClass[i0 + j]].paths);
            const uint64_t b = 1 + uint64_t(hot[cellClass[i0 + j + 1]].paths);
            starts[j] = pos + 1;
            starts[j + 1] = pos + a + 1;
            pos += a + b;
        }
        if (j < n) {
            starts[j] = pos + 1;
            pos += 1 + uint64_t(hot[cellClass[i0 + j]].paths);
        }
        CellDraws(seed, starts, draws, n);
        r.draws += uint64_t(n);
        at = starts[n - 1];
        for (int j = 0; j < n; ++j, row += Lanes) {
            const int32_t i = i0 + j;
            const int16_t c = cellClass[i];
            const int16_t a = cellAge[i];
            const HotClass h = hot[c];
            const uint32_t draw = draws[j];
            if (draw < h.below) [[unlikely]] {
                const uint32_t next = StepDrawnCell<Lanes>(r, i, c, a, draw, starts[j]);
                cellClass[i] = int16_t(next >> 16);
                cellAge[i] = int16_t(next);
                if constexpr (Tally) TallyCell(tc, tests, counts, r.t, i, int16_t(next >> 16), int16_t(next), row);
                continue;
            }
            int16_t nc = c, na;
            if (a >= h.endAge) [[unlikely]] {
                const uint32_t next = Succession(r, c);
                nc = int16_t(next >> 16);
                na = int16_t(next);
                cellClass[i] = nc;
            } else {
                // Below the class's end age, so below the limit of an age.
                na = int16_t(a + 1);
            }
            cellAge[i] = na;
            // The counter the tally tests, read before the row ages and aged
            // here: a read of the row just stored as a whole would wait.
            int16_t tested = 0;
            if constexpr (Tally && Lanes > 0) {
                const int g = tc[nc].test.group;
                const int16_t v = row[g];
                tested = int16_t(uint16_t(v) + uint16_t((v >= 0) & (incMask_[size_t(g)] != 0)));
            }
            if constexpr (Lanes == 8 && !Watch) {
                Age8(row, mask);
            } else if constexpr (Lanes == 8) {
                Lanes8 over = {};
                Age8(row, mask, over);
                if (AnyLane(over)) [[unlikely]] Raise(kelvo_err::Overflow);
            } else if constexpr (Lanes > 0) {
                if (!AgeCounters<Lanes>(row, incMask_.data(), Lanes)) [[unlikely]] Raise(kelvo_err::Overflow);
            }
            if constexpr (Tally) TallyCell(tc, tests, counts, r.t, i, nc, na, row, tested);
        }
    }
    r.pos = pos;
    if (last >= first) {
        r.u = Rng::UniformAt(seed, at);
        ++r.draws;
    }
}

// Lanes: the TSD row's length when the counters age (0: they do not age; -1:
// known only at run time).
template <bool Extras, int Lanes>
void Simulator::StepRangeT(int16_t s, int16_t t, CellRange& r) {
    const int stride = st_.tsdStride;
    int16_t* const cellClass = st_.gCellClass.data();
    int16_t* const cellAge = st_.gCellAge.data();
    int16_t* const cellTSD = st_.gCellTSD.data();
    const ClassInfo* const C = rt_.classes.data();
    const HotClass* const hot = hot_.data();
    const int16_t* const mask = incMask_.data();
    int32_t* const transCount = r.chunk->transCount.data();
    int16_t* const before = r.chunk->before.data();

    const uint64_t seed = st_.rng.seedState();
    uint64_t pos = r.pos;
    uint32_t draw = 0;
    const bool ages = Lanes == -1 ? rt_.usingTSDGroups : Lanes > 0;
    const bool ageAfter = rt_.ageAfterTransition;
    const bool q2 = Extras && q2_, q3 = Extras && q3_;
    const bool cellHook = Extras && multipliers && multipliers->WantsCells();
    const bool fcStep = Extras && r.recordFinal;
    const bool detDeterm = detDeterm_;
    const int16_t years = rt_.years;
    const float area = cellArea_;
    IDetailedOutput* const out = detailedOutput;
    int32_t* const classDelta = r.chunk->classDelta.data();
    const TallyClass* const tc = tally_ ? tally_->classes(region_) : nullptr;
    const TallyTest* const tests = tally_ ? tally_->tests(region_) : nullptr;
    int32_t* const counts = r.chunk->tally.data();

    const int32_t first = r.first, last = r.last;
    for (int32_t i = first; i <= last; ++i) {
        int16_t c = cellClass[i];
        int16_t a = cellAge[i];
        int16_t* const row = cellTSD + size_t(i) * size_t(stride);
        if (q3) std::memcpy(before, row, sizeof(int16_t) * size_t(stride));

        // The cell draw as its 24 bits: u = draw / 2^24.
        draw = uint32_t(Rng::RawAt(seed, ++pos) >> 40);
        const HotClass h = hot[c];
        const uint64_t start = pos;
        pos += uint32_t(h.paths);
        bool takesSuccession = a >= h.endAge;
        bool ageing = true;
        if (draw < h.below) [[unlikely]] {
            const uint64_t taken = TryPathways(r, i, c, a, row, draw, start);
            if (taken) {
                c = int16_t(taken >> 16);
                a = int16_t(taken);
                takesSuccession = ageAfter && a >= C[c].endAge;
                ageing = ageAfter;
            }
        }

        if (takesSuccession) [[unlikely]] {
            const ClassInfo& cc = C[c];
            ++transCount[0];
            ++transCount[1];
            if (q3 && detDeterm) out->WriteDetTrans(s, t, years, i, 0, c, cc.successor, cc.endAge, area, before);
            const int16_t succ = cc.successor;
            if (succ < 0 || succ > kMaxClassSlots) Raise(kelvo_err::SubscriptOutOfRange);
            --classDelta[c];
            ++classDelta[succ];
            c = succ;
            a = C[succ].startAge;
        } else if (ageing) {
            // Below the class's end age, so below the limit of an age.
            ++a;
        }

        if (ages) {
            const bool ok = AgeCounters<(Lanes > 0 ? Lanes : 0)>(row, mask, stride);
            if (!ok) [[unlikely]] Raise(kelvo_err::Overflow);
        }

        cellClass[i] = c;
        cellAge[i] = a;
        if (tc) TallyCell(tc, tests, counts, t, i, c, a, row);
        if constexpr (Extras) {
            if (cellHook) {
                st_.rng.Seek(pos);
                multipliers->Cell(*this, t, i, c, a);
            }
            if (fcStep) RecordFinalCondition(i, c, a);
            if (q2) out->WriteDetStateClass(s, t, years, i, c, a, area, row);
        }
    }
    r.pos = pos;
    r.draws += uint64_t(std::max(0, last - first + 1));
    if (last >= first) r.u = float(draw) * (1.0f / 16777216.0f);
}

void Simulator::RecordFinalCondition(int32_t cell, int16_t cls, int16_t age) {
    const int g = st_.ReportTSDGroup;
    if (g < 0 || g > G_) Raise(kelvo_err::SubscriptOutOfRange);
    const int16_t d = st_.CellTSD(g, cell);
    const uint64_t key = (uint64_t(uint16_t(cls)) << 32) | (uint64_t(uint16_t(age)) << 16) |
                         uint64_t(uint16_t(d));
    auto& recs = fc_[cls];
    auto [it, added] = fcIndex_.try_emplace(key, recs.size());
    if (added) recs.push_back({age, d, 0.0f});
    FinalConditionRec& r = recs[it->second];
    r.proportion = float(double(r.proportion) + 1.0 / rt_.numCells);
}

// The statistics and summary rows of the deferred timestep; the class
// counts are still those it left.
void Simulator::TimestepStatistics() {
    const int16_t s = pending_.s, t = pending_.t;
    const bool first = (s == 1);
    const int32_t N = rt_.numCells;
    const float regionArea = pending_.regionArea;
    IDetailedOutput* const out = detailedOutput;

    std::vector<float> coverPct(size_t(rt_.numCoverTypes) + 1, 0.0f), stagePct(100, 0.0f);
    for (int c = 1; c <= rt_.numClasses; ++c) {
        const ClassInfo& ci = rt_.classes[c];
        if (ci.cover <= 0) continue;
        const float pct = Percent(classCount_[c], N);
        const int o = rt_.coverOrdinal[c];
        if (o < 0 || o > rt_.numCoverTypes || ci.stage < 0 || ci.stage > 99) Raise(kelvo_err::SubscriptOutOfRange);
        coverPct[o] += pct;
        stagePct[ci.stage] += pct;
        stats_.classStats.Update(t, size_t(c), pct, first);
        if (out) out->WriteSummStateClass(s, t, rt_.years, int16_t(c), float(pct * regionArea) / 100.0f);
    }
    for (int o = 0; o <= rt_.numCoverTypes; ++o) {
        stats_.coverTypeStats.Update(t, size_t(o), coverPct[o], first);
        if (o <= 99) stats_.stageStats.Update(t, size_t(o), stagePct[o], first);
    }
    for (int g = rt_.numCoverTypes + 1; g <= 99; ++g) stats_.stageStats.Update(t, size_t(g), stagePct[g], first);

    for (int slot = 0; slot <= rt_.numTTypes; ++slot) {
        const float v = Percent(pending_.trans[size_t(slot)], N);
        stats_.transTypeStats.Update(t, size_t(slot), v, first);
        if (out) out->WriteSummTrans(s, t, rt_.years, int16_t(slot), float(regionArea * v) / 100.0f);
    }

    if (out)
        for (const TbcEntry& e : pending_.tbc)
            out->WriteTransByClassSumm(s, t, rt_.years, e.type, e.from, e.to, float(e.area));
    pending_.tbc.clear();

    if (st_.gUseAttCalcs) CalcAttributeTally(t, first, regionArea);
    if (st_.gUseAttributes) FileAttributeTally(t, first);
}

void Simulator::PrepareAttributes() {
    V_ = std::max<int>(kMaxClassSlots, rt_.numCoverTypes);
    calcAttrs_ = st_.gUseAttCalcs ? st_.gAttCalcCount + 1 : 0;
    calcTally_.assign(size_t(calcAttrs_) * 3, 0.0f);

    const int A = st_.gUseAttributes ? st_.gAttrMaxIndex + 1 : 0;
    const size_t C1 = kMaxClassSlots + 1;
    attrIndex_.assign(size_t(A) * C1, -1);
    attrNumber_.assign(size_t(A) * C1, 0.0);
    attrError_.assign(size_t(A) * C1, 0);
    attrTally_.assign(size_t(A) * size_t(V_ + 1), 0.0f);
    const size_t perClass = size_t(A);
    for (int a = 0; a < A; ++a) {
        const int kind = st_.gAttrKinds[a];
        if (kind != 0 && kind != 1) continue;
        for (int c = 1; c <= rt_.numClasses; ++c) {
            if (rt_.classes[c].cover <= 0) continue;
            const size_t at = size_t(a) * C1 + size_t(c);
            const Variant& val = st_.gAttrClassValues[size_t(c) * perClass + size_t(a)];
            if (kind == 1) {
                attrIndex_[at] = rt_.coverOrdinal[c];
                if (attrIndex_[at] < 0) attrError_[at] = kelvo_err::SubscriptOutOfRange;
                try {
                    attrNumber_[at] = val.toNumber();
                } catch (const KelvoError& e) {
                    attrError_[at] = int8_t(e.number);
                }
            } else {
                const std::string text = val.toText();
                int found = rt_.numClasses + 1;
                for (int i = 0; i <= rt_.numClasses; ++i) {
                    const std::string empty;
                    const std::string& listed =
                        i < st_.gAttrClassTextRows ? st_.gAttrClassText[size_t(i) * perClass + size_t(a)] : empty;
                    if (EqualNoCase(listed, text)) {
                        found = i;
                        break;
                    }
                }
                attrIndex_[at] = found;
            }
        }
    }
}

void Simulator::FileAttributeTally(int t, bool first) {
    const int A = st_.gAttrMaxIndex + 1;
    const size_t C1 = kMaxClassSlots + 1;
    const size_t V1 = size_t(V_) + 1;
    std::fill(attrTally_.begin(), attrTally_.end(), 0.0f);
    for (int a = 0; a < A; ++a) {
        const int kind = st_.gAttrKinds[a];
        if (kind != 0 && kind != 1) continue;
        float* tally = attrTally_.data() + size_t(a) * V1;
        for (int c = 1; c <= rt_.numClasses; ++c) {
            if (rt_.classes[c].cover <= 0) continue;
            const size_t at = size_t(a) * C1 + size_t(c);
            if (attrError_[at]) Raise(attrError_[at]);
            const float share = float(double(classCount_[c]) / rt_.numCells);
            const int idx = attrIndex_[at];
            if (idx > V_) continue;
            if (kind == 1) {
                const double add = attrNumber_[at] * double(share);
                tally[idx] = float(double(tally[idx]) + add);
                tally[0] = float(double(tally[0]) + add);
            } else {
                tally[idx] += share * 100.0f;
            }
        }
        for (size_t v = 0; v < V1; ++v) stats_.attrStats.Update(t, size_t(a) * V1 + v, tally[v], first);
    }
}

namespace {

// Sums of M attributes from `first` on over the transitions of `lists`
// (class and type index), each a float added one by one in order; M sums
// at a time, so that they wait on their own additions only.
template <int M>
void SumCalcValues(const std::vector<std::vector<uint32_t>>& lists, const float* values, size_t TA, size_t A1,
                   size_t first, float* sums) {
    float s[M] = {};
    for (const std::vector<uint32_t>& list : lists)
        for (const uint32_t e : list) {
            const float* const v = values + (size_t(e >> 16) * TA + size_t(e & 0xFFFFu)) * A1 + first;
            for (int j = 0; j < M; ++j) s[j] += v[j];
        }
    for (int j = 0; j < M; ++j) sums[j] = s[j];
}

}  // namespace

// Each attribute's value sum adds the values of the timestep's transitions
// one by one in cell order, as when each was added where it happened.
void Simulator::CalcAttributeTally(int t, bool first, float area) {
    const size_t V1 = size_t(V_) + 1;
    const size_t TA = size_t(st_.gAttCalcTypes) + 1, A1 = size_t(st_.gAttCalcAttrs) + 1;
    const float* const values = st_.gAttCalcValues.data();
    const auto& lists = pending_.calc;
    int64_t n = 0;
    for (const std::vector<uint32_t>& list : lists) n += int64_t(list.size());
    float* const tally = calcTally_.data();
    float sums[4];
    for (int a0 = 0; a0 < calcAttrs_; a0 += 4) {
        const int m = std::min(4, calcAttrs_ - a0);
        switch (m) {
            case 1: SumCalcValues<1>(lists, values, TA, A1, size_t(a0), sums); break;
            case 2: SumCalcValues<2>(lists, values, TA, A1, size_t(a0), sums); break;
            case 3: SumCalcValues<3>(lists, values, TA, A1, size_t(a0), sums); break;
            default: SumCalcValues<4>(lists, values, TA, A1, size_t(a0), sums); break;
        }
        for (int j = 0; j < m; ++j) {
            float* const k = tally + size_t(a0 + j) * 3;
            k[0] = sums[j];
            k[1] = 0.0f;
            // 1 added n times: n, as far as a float counts one by one.
            k[2] = float(std::min<int64_t>(n, int64_t(1) << 24));
        }
    }
    for (int a = 0; a < calcAttrs_; ++a) {
        float* k = tally + size_t(a) * 3;
        if (k[2] > 0.0f) k[2] = k[0] / k[2];
        k[0] = float(double(area * k[0]) / rt_.numCells);
        k[1] = k[0] / area;
        for (int j = 0; j < 3; ++j) stats_.calcAttrStats.Update(t, size_t(a) * V1 + size_t(j), k[j], first);
    }
}

void Simulator::Reduce() {
    const int mc = rt_.numberMC;
    const size_t V1 = size_t(V_) + 1;
    for (int16_t t = 0; t <= rt_.years; ++t) {
        if (t >= 1) CalcMeanStdDev(t, 0, size_t(rt_.numTTypes), stats_.transTypeStats, mc);
        if (rt_.numClasses >= 1) CalcMeanStdDev(t, 1, size_t(rt_.numClasses), stats_.classStats, mc);
        CalcMeanStdDev(t, 0, size_t(rt_.numCoverTypes), stats_.coverTypeStats, mc);
        CalcMeanStdDev(t, 1, 99, stats_.stageStats, mc);
        // Stage 0 is tallied but not reduced: it keeps its running sums.
        stats_.stageStats.StoreRunningSums(t, 0, mc);
        if (st_.gUseAttCalcs && stats_.calcAttrStats.attached())
            stats_.calcAttrStats.Reduce(t, 0, size_t(calcAttrs_) * V1 - 1, mc, false);
        if (st_.gUseAttributes && stats_.attrStats.attached())
            for (int a = 0; a <= st_.gAttrMaxIndex; ++a)
                if (st_.gAttrKinds[a] == 0 || st_.gAttrKinds[a] == 1)
                    stats_.attrStats.Reduce(t, size_t(a) * V1, size_t(a) * V1 + V1 - 1, mc, false);
    }
}

}  // namespace sim
