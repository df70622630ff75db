#pragma once
// What the landscape and area-limit tallies need of each cell, as integer
// counts that the cell loop keeps per chunk of cells: per class, the cells
// in each age segment (segments cut where an age window of one of the
// class's pathways starts or ends), and for the pathways whose TSD window
// can leave a counter out, the cells inside both windows. The multiplier
// steps turn the summed counts into their probability sums at the start of
// the next timestep, in class and pathway order, so the sums do not depend
// on how the cells were cut into chunks.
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

struct TallyClass {
    CutLanes cuts = {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767};
    int32_t base = 0;        // its first count (0: the scratch count of a class that tallies nothing)
    int16_t nCuts = 0;       // above 8: the cuts are in CellTally's list from firstCut
    int16_t nTests = 0;      // TSD-window tests, from firstTest
    int32_t firstCut = 0, firstTest = 0;
    bool slow = false;       // a pathway or feedback attribute of the class may raise its error
};

// A pathway whose TSD window can leave a counter out: the cells inside both
// of its windows are counted at `at`.
struct TallyTest {
    int16_t minAge = 0, maxAge = 0;
    int16_t group = 0, minTSD = 0, maxTSD = 0;
    int32_t at = 0;
};

// What the counts give for one pathway (flat like RunTables::paths).
struct TallyPath {
    int32_t segFirst = 0, segEnd = 0;   // the counts of its age window: [segFirst, segEnd)
    int32_t tsdAt = -1;                 // area limits: its TSD-window count, -1 the age window's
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

    // Some class counts or checks its cells.
    bool active() const { return active_; }
    // Counts a chunk keeps (the largest region's layout).
    size_t size() const { return size_; }

    const TallyClass* classes(int16_t region) const { return regions_[size_t(region)].classes.data(); }
    const TallyTest* tests(int16_t region) const { return regions_[size_t(region)].tests.data(); }
    const TallyPath* paths(int16_t region) const { return regions_[size_t(region)].paths.data(); }

    // The segment of age a in class k: the number of its cuts at or below a.
    int Segment(const TallyClass& k, int16_t a) const {
        if (k.nCuts > 8) [[unlikely]] {
            int s = 0;
            const int16_t* c = cutList_.data() + k.firstCut;
            while (s < k.nCuts && a >= c[s]) ++s;
            return s;
        }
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

    // Counts a cell of class k at age a with TSD counters `row`.
    void Count(const TallyClass& k, const TallyTest* tests, int32_t* counts, int16_t a, const int16_t* row) const {
        ++counts[k.base + Segment(k, a)];
        for (int j = 0; j < k.nTests; ++j) {
            const TallyTest& e = tests[k.firstTest + j];
            const int16_t v = row[e.group];
            counts[e.at] += int32_t((a >= e.minAge) & (a <= e.maxAge) & (v >= e.minTSD) & (v <= e.maxTSD));
        }
    }

    // The cells a pathway's tally takes: its age window, or with `area` and
    // a TSD test the cells inside both windows.
    static int64_t Cells(const TallyPath& p, const int32_t* counts, bool area) {
        if (area && p.tsdAt >= 0) return counts[p.tsdAt];
        int64_t n = 0;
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
    bool active_ = false;
};

}  // namespace sim
