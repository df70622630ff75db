#pragma once
// What the landscape and area-limit tallies need of each cell, as integer
// counts that the cell loop keeps per chunk of cells: per class, the cells
// in each age segment (segments cut where an age window of one of the
// class's pathways starts or ends inside the ages its cells can have), and
// for the pathways whose TSD window can leave a counter out, the cells
// inside both windows. A class whose windows cut nothing needs no count of
// its own: its cells are the class's cells. The multiplier
// steps turn the summed counts into their probability sums at the start of
// the next timestep, in class and pathway order, so the sums do not depend
// on how the cells were cut into chunks.
//
// A cell takes one count: its segment, split in two by the class's first
// TSD window when it has one, so that the cell step adds one number.
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "sim/run_tables.h"

namespace sim {

// Eight age cuts of a class, each stored as cut - 1 and sorted; unused lanes
// hold 32767, which no age exceeds.
using CutLanes = int16_t __attribute__((vector_size(16)));

// A pathway whose TSD window can leave a counter out: the cells inside both
// of its windows are counted at `at`. A class's first test reads only the
// TSD window, as its age window cuts the class's segments.
struct TallyTest {
    int16_t minAge = -32768;
    uint16_t ageSpan = 65535;   // maximum - minimum
    int16_t group = 0;
    int16_t minTSD = 0;
    int32_t tsdSpan = -1;       // maximum - minimum; -1: no window, no cell inside
    int32_t at = 0;
};

struct TallyClass {
    CutLanes cuts = {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767};
    int32_t base = 0;        // its first age-segment count (0: none, a scratch count)
    TallyTest test;          // its first TSD-window test
    int16_t nCuts = 0;       // above 8: all of them in CellTally's list from firstCut
    int16_t nTests = 0;      // TSD-window tests, the first above, the others from firstTest
    int8_t split = 0;        // 1 with a first test: segment s counts at base + 2 s (+ 1 inside its window)
    int32_t firstCut = 0, firstTest = 0;
    bool slow = false;       // a pathway or feedback attribute of the class may raise its error
    bool rare = false;       // slow, or more cuts or tests than the ones above
};

// What the counts give for one pathway (flat like RunTables::paths).
struct TallyPath {
    int32_t segFirst = 0, segEnd = 0;   // the counts of its age window: [segFirst, segEnd); -1: every cell of the class
    int32_t tsdFirst = -1, tsdEnd = 0;  // area limits: its TSD-window counts, every tsdStep-th; -1: the age window's
    int32_t tsdStep = 1;
    bool landscape = false;             // counts for the landscape tally
    bool area = false;                  // counts for the area-limit potentials
};

class CellTally;

// The summed counts of the last initial state or step, for the multiplier
// steps at the start of the next timestep.
struct TallyCounts {
    const CellTally* tally = nullptr;     // null: nothing was counted per cell
    const int32_t* counts = nullptr;
    int16_t region = 0;                   // whose pathways the counts follow
    const int32_t* classCells = nullptr;  // cells per class slot 0..480
};

class CellTally {
public:
    // What the run tallies per cell; feedbackErrors: per class slot, 1 when a
    // feedback attribute of the class raises an error (empty: none).
    void Build(const RunTables& rt, bool landscape, bool areaLimits, const std::vector<uint8_t>& feedbackErrors);

    // Some class counts or checks its cells one by one; otherwise every
    // tally follows from the cells per class.
    bool perCell() const { return perCell_; }
    // Counts of the largest region's layout. A chunk keeps kCopies of each
    // count side by side and counts a cell into copy i % kCopies, so that
    // neighbouring cells, often of one class, do not wait on each other's
    // count.
    static constexpr int kCopies = 4;
    size_t size() const { return size_; }
    size_t chunkSize() const { return size_ * kCopies; }
    // Sums a chunk's copies into its first size() counts, on the chunk's
    // thread, so that the sum over the chunks reads a quarter as much.
    void Fold(int32_t* chunk) const {
        // Count j is written after every count at or below 4 j was read.
        for (size_t j = 0; j < size_; ++j) {
            const int32_t* const c = chunk + j * kCopies;
            chunk[j] = (c[0] + c[1]) + (c[2] + c[3]);
        }
    }
    // Adds a folded chunk to `total` (size() counts).
    void AddChunk(const int32_t* chunk, int32_t* total) const {
        for (size_t j = 0; j < size_; ++j) total[j] += chunk[j];
    }

    const TallyClass* classes(int16_t region) const { return regions_[size_t(region)].classes.data(); }
    const TallyTest* tests(int16_t region) const { return regions_[size_t(region)].tests.data(); }
    const TallyPath* paths(int16_t region) const { return regions_[size_t(region)].paths.data(); }

    // The segment of age a in class k as far as its first 8 cuts tell: the
    // number of them at or below a.
    static int Segment(const TallyClass& k, int16_t a) {
#if defined(__SSE2__)
        // The lanes above a cut form a prefix, as the cuts are sorted.
        const CutLanes above = (CutLanes{} + a) > k.cuts;
        __m128i v;
        std::memcpy(&v, &above, sizeof v);
        const unsigned mask = unsigned(_mm_movemask_epi8(v));
        return __builtin_ctz(~mask) >> 1;
#else
        int s = 0;
        while (s < 8 && a > k.cuts[s]) ++s;
        return s;
#endif
    }

    static int32_t InsideTSD(const TallyTest& e, int16_t v) { return int32_t(int32_t(uint16_t(v - e.minTSD)) <= e.tsdSpan); }
    static int32_t Inside(const TallyTest& e, int16_t a, int16_t v) {
        return int32_t(uint16_t(a - e.minAge) <= e.ageSpan) & InsideTSD(e, v);
    }

    // Counts cell i of class k at age a whose counter of the class's first
    // test's group (group 0 without one) is `first`. A class with `rare`
    // set needs CountRest as well.
    void CountFirst(const TallyClass& k, int32_t* chunk, int32_t i, int16_t a, int16_t first) const {
        // Most runs cut no class's ages.
        const int s = cuts_ ? Segment(k, a) : 0;
        ++chunk[At(k.base + (s << k.split) + InsideTSD(k.test, first), i)];
    }
    // The cuts beyond the first 8 and the tests beyond the first; `row`:
    // the cell's TSD counters.
    void CountRest(const TallyClass& k, const TallyTest* tests, int32_t* chunk, int32_t i, int16_t a,
                   const int16_t* row) const {
        const int s = Segment(k, a);
        if (k.nCuts > 8 && s == 8) {
            const int16_t* const c = cutList_.data() + k.firstCut;
            int t = 8;
            while (t < k.nCuts && a >= c[t]) ++t;
            const int in = InsideTSD(k.test, row[k.test.group]);
            --chunk[At(k.base + (8 << k.split) + in, i)];
            ++chunk[At(k.base + (t << k.split) + in, i)];
        }
        for (int j = 1; j < k.nTests; ++j) {
            const TallyTest& e = tests[k.firstTest + j - 1];
            chunk[At(e.at, i)] += Inside(e, a, row[e.group]);
        }
    }
    void Count(const TallyClass& k, const TallyTest* tests, int32_t* chunk, int32_t i, int16_t a,
               const int16_t* row) const {
        CountFirst(k, chunk, i, a, row[k.test.group]);
        if (k.rare) CountRest(k, tests, chunk, i, a, row);
    }

    // The cells a pathway's tally takes: its age window, or with `area` and
    // a TSD test the cells inside both windows; `classCells`: the cells of
    // its class.
    static int64_t Cells(const TallyPath& p, const int32_t* counts, int32_t classCells, bool area) {
        int64_t n = 0;
        if (area && p.tsdFirst >= 0) {
            for (int32_t s = p.tsdFirst; s < p.tsdEnd; s += p.tsdStep) n += counts[s];
            return n;
        }
        if (p.segFirst < 0) return classCells;
        for (int32_t s = p.segFirst; s < p.segEnd; ++s) n += counts[s];
        return n;
    }

private:
    struct Region {
        std::vector<TallyClass> classes;   // 0..480
        std::vector<TallyTest> tests;
        std::vector<TallyPath> paths;
    };
    std::vector<Region> regions_;
    std::vector<int16_t> cutList_;
    size_t size_ = 1;
    bool perCell_ = false;
    bool cuts_ = false;   // some class's ages are cut

    // Where cell i counts count j in its chunk.
    static size_t At(int32_t j, int32_t i) { return size_t(j) * kCopies + size_t(i & (kCopies - 1)); }
};

}  // namespace sim
