/*
 * Sets up a run's starting landscape. CopyInitialConditions flattens one region's
 * initial-condition records into class-major arrays, and ApplyEvenSpread fills that copy evenly
 * when it holds no proportion. InitModel checks the run settings and sizes the gFC and cell
 * arrays. It then lets AllotCells give each cell a class and record from the copy, and sets the
 * area-limit switch from UseAreaLimits. Every cell array is 1-based, so element 0 stays unused.
 */
#include "sim/init_model.h"

#include <algorithm>
#include <cmath>

#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"

namespace sim {

RunInitialConditions CopyInitialConditions(const Model& m, int16_t r) {
    RunInitialConditions ic;
    ic.region = r;
    // A negative upper bound is taken as 0, so record 0 always exists and each class row has at
    // least one entry.
    ic.records = std::max(m.gICProportion.UBound(3), 0);
    const size_t recs = size_t(ic.records) + 1;
    const size_t n = (MaxClassSlots + 1) * recs;
    ic.count.assign(MaxClassSlots + 1, 0);
    ic.proportion.assign(n, 0.0f);
    ic.minAge.assign(n, 0);
    ic.maxAge.assign(n, 0);
    ic.tsd.assign(n, 0);
    for (int c = 0; c <= MaxClassSlots; ++c) {
        ic.count[c] = m.gICCount.at(r, c);
        for (int k = 0; k <= ic.records; ++k) {
            const size_t at = ic.at(c, k);
            ic.proportion[at] = m.gICProportion(r, c, k);
            // Ages and counters are copied only where the model's arrays reach this record;
            // elsewhere they stay 0.
            if (m.gICAges.InRange(r, c, 1, k)) {
                ic.minAge[at] = m.gICAges(r, c, 0, k);
                ic.maxAge[at] = m.gICAges(r, c, 1, k);
            }
            if (m.gICTSD.InRange(r, c, k)) ic.tsd[at] = m.gICTSD(r, c, k);
        }
    }
    return ic;
}

namespace {

// Grows the copy's record dimension so that record k exists.
void EnsureRecords(RunInitialConditions& ic, int k) {
    if (k <= ic.records) return;
    // Built anew rather than resized, because at() places record k of class c at c * (records + 1)
    // + k, so changing records moves every entry.
    RunInitialConditions grown;
    grown.region = ic.region;
    grown.records = k;
    grown.count = ic.count;
    const size_t n = (MaxClassSlots + 1) * (size_t(k) + 1);
    grown.proportion.assign(n, 0.0f);
    grown.minAge.assign(n, 0);
    grown.maxAge.assign(n, 0);
    grown.tsd.assign(n, 0);
    for (int c = 0; c <= MaxClassSlots; ++c)
        for (int j = 0; j <= ic.records; ++j) {
            grown.proportion[grown.at(c, j)] = ic.proportion[ic.at(c, j)];
            grown.minAge[grown.at(c, j)] = ic.minAge[ic.at(c, j)];
            grown.maxAge[grown.at(c, j)] = ic.maxAge[ic.at(c, j)];
            grown.tsd[grown.at(c, j)] = ic.tsd[ic.at(c, j)];
        }
    ic = std::move(grown);
}

}  // namespace

float ApplyEvenSpread(const Model& m, RunInitialConditions& ic) {
    double sum = 0.0;
    // The search stops at the first positive proportion, and only classes reached through slots
    // 0..gMaxSlot are looked at.
    for (int s = 0; s <= m.gMaxSlot && s <= m.gSlotClass.UBound() && !(sum > 0.0); ++s) {
        const int c = m.gSlotClass(s);
        if (c < 0 || c > MaxClassSlots) continue;
        for (int k = 1; k <= ic.count[c] && !(sum > 0.0); ++k) {
            if (k > ic.records) throw KelvoError(kelvo_err::SubscriptOutOfRange, "RunModel", "Subscript out of range");
            sum += ic.prop(c, k);
        }
    }
    // Any non-zero sum, a negative one too, leaves the records as they are.
    if (sum != 0.0) return 0.0f;
    // The even spread divides by the number of classes: name what is missing.
    if (m.gNumClasses == 0) throw KelvoError(11, "RunModel", "There is no state class in this project.");
    const float share = float(1.0 / m.gNumClasses);
    for (int c = 1; c <= m.gNumClasses && c <= MaxClassSlots; ++c) {
        if (ic.count[c] < 1) ic.count[c] = 1;
        EnsureRecords(ic, ic.count[c]);
        // Example: with 4 classes the share is 0.25; a class with 2 records gives each 0.125, and
        // a class with none gets one record holding 0.25.
        for (int k = 1; k <= ic.count[c]; ++k) ic.prop(c, k) = share / float(ic.count[c]);
    }
    return share;
}

int16_t LastClassUsed(const Model& m) {
    for (int c = std::min<int>(m.gNumClasses, MaxClassSlots); c >= 1; --c)
        if (m.gClassStage(m.gCurPVT, c) > 0) return int16_t(c);
    return 0;
}

void AllotCells(const RunInitialConditions& ic, int16_t lastClassUsed, int32_t numCells,
                std::vector<int16_t>& initClass, std::vector<int16_t>& icRecord) {
    const int32_t N = numCells;
    initClass.assign(size_t(N) + 1, 0);
    icRecord.assign(size_t(N) + 1, 0);
    // Cells are handed out in runs F..L. Each record with a positive proportion takes floor(p * N)
    // cells, and the dropped fractions are summed in f, adding one cell whenever they reach a
    // whole.
    float f = 0.0f;
    int32_t L = 0, F = 1;
    int16_t highestWithShare = 0, lowestWithRecord = 0;
    for (int c = 1; c <= lastClassUsed; ++c) {
        if (ic.count[c] > 0 && lowestWithRecord == 0) lowestWithRecord = int16_t(c);
        for (int k = 1; k <= ic.count[c]; ++k) {
            if (k > ic.records) throw KelvoError(kelvo_err::SubscriptOutOfRange, "InitModel", "Subscript out of range");
            const float p = ic.prop(c, k);
            if (!(p > 0.0f)) continue;
            highestWithShare = int16_t(c);
            const double prod = double(p) * N;
            double n = std::floor(prod);
            f = float(double(f) + prod - n);
            // Example: N = 10 with records of 0.25, 0.25 and 0.5. The first gets 2 cells (f 0.5),
            // the second 2 plus the carried 1 (f 0), and the third 5, so the runs are 1..2, 3..5
            // and 6..10.
            if (f >= 1.0f) {
                const float whole = std::floor(f);
                n += whole;
                f -= whole;
            }
            // Capped at N, so proportions summing above 1 cannot write past the arrays.
            L = int32_t(std::min<double>(double(L) + n, double(N)));
            for (int32_t i = F; i <= L; ++i) {
                initClass[i] = int16_t(c);
                icRecord[i] = int16_t(k);
            }
            F = L + 1;
        }
    }
    // Cells left over take the highest class that had a positive share, else the lowest class with
    // a record, and keep record 0.
    if (L < N) {
        const int16_t c = highestWithShare ? highestWithShare : lowestWithRecord;
        for (int32_t i = F; i <= N; ++i) initClass[i] = c;
    }
}

bool UseAreaLimits(const Model& m, int16_t region, int16_t attCalcTimestepCnt) {
    const int R = m.gNumRegions;
    for (int t = 1; t <= m.gNumTransTypes; ++t) {
        const float areaMin = m.gProbMult.at(R + 1, t);
        const float areaMax = m.gProbMult.at(R + 2, t);
        // Rows R + 1 and R + 2 of gProbMult give a type's area minimum and maximum; a bound of -1
        // or less counts as absent, and a maximum at or above the region's area limits nothing.
        const bool limited = areaMin > -1.0f || (areaMax > -1.0f && areaMax < m.gRegionArea.at(region));
        // The interval and attribute-count tests sit inside the type loop, so with no transition
        // types the result is false.
        if (limited || m.gNumIntervals > 0 || attCalcTimestepCnt > 0) return true;
    }
    return false;
}

bool InitModel(Model& m, RunSettings& rs, SimState& st, const RunInitialConditions& ic) {
    try {
        // A run without a length is refused here rather than asking for one
        // in the middle of the run.
        if (rs.gYears < 1) {
            MsgBox("No simulation length was entered", mb::OKOnly, "Warning");
            return false;
        }
        // Bar-graph timesteps beyond the run length are pulled back to its last timestep.
        for (int i = 0; i <= 3; ++i)
            if (m.gBarGraphTimesteps(i) > rs.gYears) m.gBarGraphTimesteps(i) = rs.gYears;

        st.gLastClassUsed = LastClassUsed(m);
        const int last = st.gLastClassUsed;
        m.gFCCount.Redim(last);
        m.gFCAges.Redim(last, 1, 1);
        m.gFCTSD.Redim(last, 1);
        m.gFCProportion.Redim(last, 1);

        // A cell count of zero or less is refused with a subscript error before any cell array is
        // sized.
        if (rs.gNumCells < 1) throw KelvoError(kelvo_err::SubscriptOutOfRange, "InitModel", "Subscript out of range");
        AllotCells(ic, st.gLastClassUsed, rs.gNumCells, st.gCellInitClass, st.gCellICRecord);
        st.gCellClass.assign(size_t(rs.gNumCells) + 1, 0);
        st.gCellAge.assign(size_t(rs.gNumCells) + 1, 0);
        st.startRegion = ic.region;

        st.gUseAreaLimits = UseAreaLimits(m, ic.region, st.gAttCalcTimestepCnt);
        return true;
    } catch (const std::exception&) {
        MsgBox("Error occurred while initializing the model.", mb::OKOnly, "ERROR");
        return false;
    }
}

}  // namespace sim
