#include "sim/cell_tally.h"

#include <algorithm>

namespace sim {

namespace {

// The range a TSD counter can hold after a cell's initial state or step.
// Counters start at the initial conditions' values or drawn between 0 and
// the smaller of the region's maximum and the cell's age; a step adds one
// to those not below 0, resets a transition's groups to 0 or shifts them by
// its relative TSD (never below 0), and sets negative ones to 0. So none
// goes below its start, and none grows by more than one a timestep unless
// a pathway adds to it.
struct CounterRange {
    int low = 0, high = 0;
};

CounterRange Counters(const RunTables& rt) {
    CounterRange r;
    int highest = 0;
    for (const int16_t v : rt.icTSD) {
        r.low = std::min<int>(r.low, v);
        highest = std::max<int>(highest, v);
    }
    if (rt.icHasMaxTSD) {
        int youngest = 0;
        for (const ClassInfo& ci : rt.classes) youngest = std::min<int>(youngest, ci.startAge);
        r.low = std::min({r.low, int(rt.icMaxTSD), youngest});
        highest = std::max<int>(highest, rt.icMaxTSD);
    }
    r.high = std::min(32767, highest + int(rt.years));
    for (const auto& region : rt.paths)
        for (const PathEntry& pe : region)
            if (pe.relTSD > 0) r.high = 32767;
    return r;
}

bool InTable(const PathEntry& pe, const RunTables& rt) { return pe.idx >= 0 && pe.idx <= rt.numTransTypes; }

}  // namespace

// The ages a cell of the class can have after its initial state or a
// step: it starts inside the class's ages, a transition into it leaves it
// between the start age and one below the end age, and it grows only while
// below the end age.
static void ClassAges(const ClassInfo& ci, int& lo, int& hi) {
    lo = std::max(-32768, std::min<int>(ci.startAge, ci.endAge - 1));
    hi = std::max<int>(ci.startAge, ci.endAge);
}

void CellTally::Build(const RunTables& rt, bool landscape, bool areaLimits,
                      const std::vector<uint8_t>& feedbackErrors) {
    const CounterRange counters = Counters(rt);
    regions_.assign(rt.paths.size(), {});
    cutList_.clear();
    size_ = 1;
    perCell_ = false;
    cuts_ = false;
    for (size_t r = 1; r < rt.paths.size(); ++r) {
        Region& reg = regions_[r];
        reg.classes.assign(kMaxClassSlots + 1, {});
        reg.paths.assign(rt.paths[r].size(), {});
        int32_t next = 1;   // count 0 takes what classes without counts add
        for (int c = 0; c <= kMaxClassSlots; ++c) {
            TallyClass& k = reg.classes[size_t(c)];
            k.slow = size_t(c) < feedbackErrors.size() && feedbackErrors[size_t(c)];
            k.rare = k.slow;
            perCell_ = perCell_ || k.slow;
            const ClassInfo& ci = rt.classes[size_t(c)];
            if (ci.pathCount <= 0) continue;
            int lo, hi;
            ClassAges(ci, lo, hi);
            const PathEntry* const P = rt.paths[r].data() + ci.first;
            TallyPath* const T = reg.paths.data() + ci.first;
            std::vector<int> cuts;
            std::vector<int> tested;   // pathways whose TSD window is tested per cell
            for (int n = 0; n < ci.pathCount; ++n) {
                const PathEntry& pe = P[n];
                if (pe.type <= 0) continue;
                // A cell that would add such a pathway raises its error
                // instead; the class's cells are checked one by one.
                if (pe.err != kPathOk && pe.err != kErrAtChosen && (landscape || areaLimits)) k.slow = true;
                TallyPath& tp = T[n];
                tp.landscape = landscape && pe.err != kErrAtType && pe.err != kErrAtProb && InTable(pe, rt);
                tp.area = areaLimits && pe.enabled && pe.err != kErrAtType && pe.err != kErrAtGroups &&
                          pe.err != kErrAtProb && !(rt.usingTSDGroups && pe.err == kErrAtTSD) && InTable(pe, rt);
                // The part of the age window the class's cells can be in.
                const int from = std::max<int>(pe.minAge, lo), to = std::min<int>(pe.maxAge, hi);
                if (from > to) {
                    tp.landscape = tp.area = false;
                    continue;
                }
                bool test = false;
                if (tp.area && rt.usingTSDGroups) {
                    // Group 0 has no counter: its tests read 0.
                    const int low = pe.tsdGroup ? counters.low : 0, high = pe.tsdGroup ? counters.high : 0;
                    if (pe.minTSD > pe.maxTSD || pe.maxTSD < low || pe.minTSD > high)
                        tp.area = false;
                    else
                        test = pe.minTSD > low || pe.maxTSD < high;
                }
                // The first tested pathway's age window cuts the segments,
                // which its TSD test splits.
                if (test) tested.push_back(n);
                if (tp.landscape || (tp.area && !test) || (test && tested.size() == 1)) {
                    if (from > lo) cuts.push_back(from);
                    if (to < hi) cuts.push_back(to + 1);
                }
            }
            std::sort(cuts.begin(), cuts.end());
            cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
            perCell_ = perCell_ || k.slow || !cuts.empty() || !tested.empty();

            k.split = tested.empty() ? 0 : 1;
            if (!cuts.empty() || !tested.empty()) {
                k.base = next;
                k.nCuts = int16_t(cuts.size());
                cuts_ = cuts_ || !cuts.empty();
                next += (int32_t(cuts.size()) + 1) << k.split;
                for (size_t j = 0; j < cuts.size() && j < 8; ++j) k.cuts[j] = int16_t(cuts[j] - 1);
                if (cuts.size() > 8) {
                    k.firstCut = int32_t(cutList_.size());
                    for (const int cut : cuts) cutList_.push_back(int16_t(cut));
                }
            }
            const auto segment = [&cuts](int age) {
                return int32_t(std::upper_bound(cuts.begin(), cuts.end(), age) - cuts.begin());
            };
            for (int n = 0; n < ci.pathCount; ++n) {
                const PathEntry& pe = P[n];
                TallyPath& tp = T[n];
                if (!tp.landscape && !tp.area) continue;
                if (cuts.empty()) {
                    tp.segFirst = tp.segEnd = -1;
                    continue;
                }
                const int from = std::max<int>(pe.minAge, lo), to = std::min<int>(pe.maxAge, hi);
                tp.segFirst = k.base + (segment(from) << k.split);
                tp.segEnd = k.base + ((segment(to) + 1) << k.split);
            }
            k.nTests = int16_t(tested.size());
            k.firstTest = int32_t(reg.tests.size());
            for (size_t j = 0; j < tested.size(); ++j) {
                const PathEntry& pe = P[tested[j]];
                TallyPath& tp = T[tested[j]];
                const TallyTest e{pe.minAge, uint16_t(pe.maxAge - pe.minAge), pe.tsdGroup, pe.minTSD,
                                  int32_t(uint16_t(pe.maxTSD - pe.minTSD)), next};
                if (j == 0) {
                    // The odd counts of its age window's segments.
                    k.test = e;
                    const int from = std::max<int>(pe.minAge, lo), to = std::min<int>(pe.maxAge, hi);
                    tp.tsdFirst = k.base + (segment(from) << 1) + 1;
                    tp.tsdEnd = k.base + ((segment(to) + 1) << 1);
                    tp.tsdStep = 2;
                } else {
                    reg.tests.push_back(e);
                    tp.tsdFirst = next++;
                    tp.tsdEnd = tp.tsdFirst + 1;
                }
            }
            k.rare = k.slow || k.nCuts > 8 || k.nTests > 1;
        }
        size_ = std::max(size_, size_t(next));
    }
}

}  // namespace sim
