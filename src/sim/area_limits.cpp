/*
 * Turns the pathway potentials counted over the cells into one area-limit factor per transition
 * type at each timestep. RunStart takes the type limits, the up to three group codes per type and
 * which calculated attributes each type touches. TimestepStart sums the counts into expected areas
 * and scales each in-use type's factor to meet its type limit. It then rescales by the group
 * limits of the current interval and by the calculated-attribute limits, leaving the result in
 * SimState::AreaLimitFactors. CheckCell raises the errors of the pathways a cell's age, TSD
 * counters and groups let it reach.
 */
#include "sim/area_limits.h"

#include <algorithm>
#include <cmath>

#include "core/CSession.h"
#include "core/model/Model.h"
#include "platform/host.h"
#include "sim/cell_tally.h"
#include "sim/run_errors.h"
#include "sim/run_tables.h"
#include "sim/sim_state.h"

namespace sim {

namespace {

// The source name every RaiseRunError call in this step reports.
const char* const kSource = "ApplyAreaLimits";

}  // namespace

std::string ZeroMultiplierMessage(const std::string& typeName) {
    return "You have set area limits on a transition type that has a probability multiplier of 0.  "
           "Set the multiplier to a value greater than zero or remove the area limits for the transition type " +
           typeName + " before running the model.";
}

void AreaLimitStep::RunStart(const Model& m, const RunTables& rt, const SimState& st) {
    T_ = rt.numTransTypes;
    // The per-type tables are indexed by type number 1..T_, so each has one more slot than there
    // are types.
    const size_t T1 = size_t(T_) + 1;
    const int R = m.gNumRegions;
    inUse_.clear();
    minArea_.assign(T1, -1.0f);
    maxArea_.assign(T1, -1.0f);
    typeGroups_.assign(T1 * 3, 0);
    for (int t = 1; t <= T_; ++t) {
        if (m.gTransTypeInUse.at(t) > 0) inUse_.push_back(int16_t(t));
        // The two rows of gProbMult past the last region hold the type's minimum and maximum area;
        // -1 means no limit.
        minArea_[t] = m.gProbMult.at(R + 1, t);
        maxArea_[t] = m.gProbMult.at(R + 2, t);
        for (int k = 1; k <= 3; ++k) {
            const int g = m.gTransTypeGroups.at(k, t);
            // Group codes sit at t * 3 + (k - 1); codes of 0 or below stay 0 and are skipped by
            // GroupLimits.
            if (g > 0) typeGroups_[size_t(t) * 3 + size_t(k - 1)] = int16_t(g);
        }
    }
    typePotential_.assign(T1, 0.0f);
    potentialSum_.assign(T1, 0.0);

    // Attribute limits apply only when calculated attributes are in use and have limit timesteps;
    // otherwise their tables stay empty.
    attrLimits_ = st.gAttCalcTimestepCnt > 0 && st.gUseAttCalcs;
    const int A = attrLimits_ ? st.gAttCalcCount + 1 : 0;
    classTypePotential_.assign(attrLimits_ ? (MaxClassSlots + 1) * T1 : 0, 0.0);
    attrTotal_.assign(size_t(A), 0.0);
    attrFactor_.assign(size_t(A), 0.0);
    attrTouches_.assign(T1 * size_t(A), 0);
    if (attrLimits_) {
        const size_t VT = size_t(st.gAttCalcTypes) + 1, VA = size_t(st.gAttCalcAttrs) + 1;
        for (int idx : inUse_) {
            if (idx > st.gAttCalcTypes) continue;   // raised when the step reads it
            for (int a = 0; a < A; ++a)
                for (int c = 1; c <= rt.numClasses; ++c)
                    if (st.gAttCalcValues[(size_t(c) * VT + size_t(idx)) * VA + size_t(a)] > 0.0f) {
                        attrTouches_[size_t(idx) * size_t(A) + size_t(a)] = 1;
                        break;
                    }
        }
    }
}

void AreaLimitStep::Clear() {
    std::fill(typePotential_.begin(), typePotential_.end(), 0.0f);
    std::fill(classTypePotential_.begin(), classTypePotential_.end(), 0.0);
    std::fill(attrTotal_.begin(), attrTotal_.end(), 0.0);
    std::fill(attrFactor_.begin(), attrFactor_.end(), 0.0);
}

void AreaLimitStep::CheckCell(const RunTables& rt, int16_t region, int16_t cls, int16_t age,
                              const int16_t* tsdRow) const {
    const ClassInfo& ci = rt.classes[cls];
    const PathEntry* P = rt.paths[region].data() + ci.first;
    const bool usingTSD = rt.usingTSDGroups;
    for (int n = 0; n < ci.pathCount; ++n) {
        const PathEntry& pe = P[n];
        if (pe.type <= 0) continue;
        // The checks follow the order of the pathway's gates: a type error is raised before the
        // age window is looked at, a TSD error only when TSD groups are in use, and a probability
        // error only for enabled pathways.
        if (pe.err == kErrAtType) RaiseRunError(pe.errNumber, kSource);
        if (age < pe.minAge || age > pe.maxAge) continue;
        if (usingTSD) {
            if (pe.err == kErrAtTSD) RaiseRunError(pe.errNumber, kSource);
            const int16_t v = tsdRow[pe.tsdGroup];
            if (v < pe.minTSD || v > pe.maxTSD) continue;
        }
        if (pe.err == kErrAtGroups) RaiseRunError(pe.errNumber, kSource);
        if (!pe.enabled) continue;
        if (pe.err == kErrAtProb) RaiseRunError(pe.errNumber, kSource);
    }
}

// TypePotential and ClassTypePotential: each eligible pathway's probability
// times the cells its windows take, summed by class slot, then pathway,
// whatever threads counted the cells.
void AreaLimitStep::TakeCounts(const RunTables& rt, const TallyCounts& cells) {
    // Sums are kept in double, in class then pathway order, and rounded to float only once at the
    // end.
    std::fill(potentialSum_.begin(), potentialSum_.end(), 0.0);
    std::fill(classTypePotential_.begin(), classTypePotential_.end(), 0.0);
    if (cells.tally) {
        const size_t T1 = size_t(T_) + 1;
        const TallyPath* const TP = cells.tally->paths(cells.region);
        const PathEntry* const P = rt.paths[size_t(cells.region)].data();
        for (int c = 0; c <= MaxClassSlots; ++c) {
            // Class slots with no cells in this region add nothing.
            if (cells.classCells[c] <= 0) continue;
            const ClassInfo& ci = rt.classes[size_t(c)];
            double* const ctp = attrLimits_ ? classTypePotential_.data() + size_t(c) * T1 : nullptr;
            for (int32_t at = ci.first; at < ci.first + ci.pathCount; ++at) {
                if (!TP[at].area) continue;
                const int64_t n = CellTally::Cells(TP[at], cells.counts, cells.classCells[c], true);
                if (n <= 0) continue;
                // The pathway's type index picks the slot its probability times cell count is
                // added to.
                const size_t idx = size_t(P[at].idx);
                const double add = P[at].prob * double(n);
                if (ctp) ctp[idx] += add;
                potentialSum_[idx] += add;
            }
        }
    }
    for (size_t idx = 0; idx < potentialSum_.size(); ++idx) typePotential_[idx] = float(potentialSum_[idx]);
}

void AreaLimitStep::TimestepStart(Model& m, const RunTables& rt, SimState& st, int16_t t, int16_t region,
                                  const TallyCounts& cells) {
    TakeCounts(rt, cells);
    const size_t T1 = size_t(T_) + 1;
    const float regionArea = rt.regionArea[region];
    const double cellArea = double(regionArea) / rt.numCells;
    const float* pm = rt.probMult.data() + size_t(region) * T1;
    const float* annual = st.SimulationAnnualMults.data() + size_t(t) * T1;
    float* factors = st.AreaLimitFactors.data();

    // A. Type limits.
    for (int idx : inUse_) {
        const float mn = minArea_[idx], mx = maxArea_[idx];
        // A type is unlimited when it has no minimum and either no maximum or a maximum at least
        // the region's area; e.g. min -1, max 500 in a 400-area region is unlimited.
        const bool limited = !(mn <= -1.0f && (mx <= -1.0f || mx >= regionArea));
        float& tp = typePotential_[idx];
        auto expectedArea = [&] {
            // The lambda writes back into typePotential_, so GroupLimits later reads the expected
            // area rather than the raw potential.
            if (rt.doVariations) tp = float(double(tp) * double(annual[idx]));
            if (rt.doLandscape) tp = float(double(tp) * st.LandscapeFactor[idx]);
            if (rt.doLCF) tp = float(double(tp) * st.FeedbackFactor[idx]);
            if (rt.doTrend) tp = float(double(tp) * st.TrendFactor[idx]);
            tp = float(double(tp) * cellArea);
        };
        // Unlimited types still get their expected area, which the group limits need; their factor
        // is just the region multiplier (or 1).
        if (!limited) {
            expectedArea();
            factors[idx] = rt.useMult ? pm[idx] : 1.0f;
            continue;
        }
        double s = 1.0;
        // With no potential the scale stays 1.
        if (tp > 0.0f) {
            expectedArea();
            double E = tp;
            if (rt.useMult) {
                // A zero multiplier only shows the message; the run continues, and E becomes 0.
                if (pm[idx] == 0.0f)
                    MsgBox(ZeroMultiplierMessage(m.gTransTypeNames.at(idx)), mb::OKOnly | mb::Critical);
                E *= double(pm[idx]);
            }
            // E = 50 with a minimum of 100 gives s = 2; a zero E below a minimum raises division
            // by zero.
            if (mn > -1.0f && E < mn) {
                if (E == 0.0) RaiseRunError(kDivisionByZero, kSource);
                s = double(mn) / E;
            } else if (mx > -1.0f && E > mx) {
                s = double(mx) / E;
            }
        }
        // The stored factor carries the region multiplier when multipliers are on.
        factors[idx] = rt.useMult ? float(s * double(pm[idx])) : float(s);
    }

    // B. Group limits.
    if (m.gNumIntervals > 0) GroupLimits(m, st, t);

    // C. Calculated-attribute limits.
    if (attrLimits_) AttributeLimits(rt, st, t, cellArea);

    // D. Ready for the cells of this timestep.
    Clear();
}

void AreaLimitStep::GroupLimits(Model& m, SimState& st, int16_t t) {
    float* factors = st.AreaLimitFactors.data();
    // The group tally is sized to the session's MaxDistGrps before the types add to it.
    m.gGroupAreaTally.Redim(session().MaxDistGrps);
    for (int idx : inUse_) {
        float& tp = typePotential_[idx];
        // Each type's expected area times its factor is added to every group it belongs to; zero
        // or negative areas add nothing.
        tp = tp * factors[idx];
        if (!(tp > 0.0f)) continue;
        for (int k = 0; k < 3; ++k)
            if (const int g = typeGroups_[size_t(idx) * 3 + size_t(k)]) m.gGroupAreaTally.at(g) += double(tp);
    }

    // The interval is the first whose start value is at least t; e.g. starts 5 and 10 with t = 7
    // give interval 2. When t is past all of them the last one is taken.
    int i = 0;
    for (int j = 1; j <= m.gNumIntervals; ++j)
        if (t <= m.gIntervalStarts.at(j)) {
            i = j;
            break;
        }
    if (i == 0) i = m.gIntervalStarts.UBound();

    for (int idx : inUse_) {
        for (int k = 0; k < 3; ++k) {
            const int g = typeGroups_[size_t(idx) * 3 + size_t(k)];
            if (!g) continue;
            // Interval i's limits are in columns 2i - 1 (minimum) and 2i (maximum).
            const float lo = m.gGroupAreaLimits.at(g, 2 * i - 1), hi = m.gGroupAreaLimits.at(g, 2 * i);
            if (lo <= -1.0f && hi <= -1.0f) continue;
            const double mn = std::nearbyint(double(lo)), mx = std::nearbyint(double(hi));
            const double tally = m.gGroupAreaTally.at(g);
            // Limits are rounded to whole numbers. A minimum needs a positive value and tally,
            // while a maximum of 0 can set the factor to 0; e.g. tally 200 against a maximum of
            // 100 halves the factor. A type in several groups is scaled by each in turn.
            if (tally < mn && mn > 0.0 && tally > 0.0) factors[idx] = float(double(factors[idx]) * mn / tally);
            if (tally > mx && mx >= 0.0 && tally > 0.0) factors[idx] = float(double(factors[idx]) * mx / tally);
        }
    }
}

void AreaLimitStep::AttributeLimits(const RunTables& rt, SimState& st, int16_t t, double cellArea) {
    float* factors = st.AreaLimitFactors.data();
    const int A = st.gAttCalcCount + 1;
    const size_t T1 = size_t(T_) + 1;
    const size_t VT = size_t(st.gAttCalcTypes) + 1, VA = size_t(st.gAttCalcAttrs) + 1;
    const int cnt = st.gAttCalcTimestepCnt;
    const size_t cols = size_t(2) * size_t(cnt);
    // The limit and timestep tables must cover every attribute and limit timestep, or a subscript
    // error is raised.
    if (st.gAttCalcLimits.size() < size_t(A) * cols || st.gAttCalcTimesteps.size() <= size_t(cnt))
        RaiseRunError(kelvo_err::SubscriptOutOfRange, kSource);

    for (int a = 0; a < A; ++a)
        for (int c = 1; c <= rt.numClasses; ++c) {
            const double* ctp = classTypePotential_.data() + size_t(c) * T1;
            for (int idx : inUse_) {
                if (!(ctp[idx] > 0.0)) continue;
                if (idx > st.gAttCalcTypes) RaiseRunError(kelvo_err::SubscriptOutOfRange, kSource);
                const float v = st.gAttCalcValues[(size_t(c) * VT + size_t(idx)) * VA + size_t(a)];
                // Each attribute's total is the factor times potential times the class's attribute
                // value times the cell area, summed over classes and in-use types.
                attrTotal_[a] += double(factors[idx]) * ctp[idx] * double(v) * cellArea;
            }
        }

    // The timestep column follows the same rule as the intervals: the first limit timestep at or
    // after t, else the last.
    int i = cnt;
    for (int j = 1; j <= cnt; ++j)
        if (t <= st.gAttCalcTimesteps[size_t(j)]) {
            i = j;
            break;
        }

    for (int a = 0; a < A; ++a) {
        // An attribute without an expected total needs no correction.
        attrFactor_[a] = 1.0;
        if (!(attrTotal_[a] > 0.0)) continue;
        float mn = st.gAttCalcLimits[size_t(a) * cols + size_t(2 * i - 2)];
        float mx = st.gAttCalcLimits[size_t(a) * cols + size_t(2 * i - 1)];
        // An unset minimum counts as 0 and an unset maximum as 100000000.
        if (mn == -1.0f) mn = 0.0f;
        if (mx == -1.0f) mx = 100000000.0f;
        const float total = float(attrTotal_[a]);
        if (total < mn)
            attrFactor_[a] = double(mn) / double(total);
        else if (total > mx)
            attrFactor_[a] = double(mx) / double(total);
    }

    // A type is scaled by only the first attribute it touches whose factor differs from 1.
    for (int idx : inUse_) {
        if (idx > st.gAttCalcTypes) continue;
        for (int a = 0; a < A; ++a) {
            if (attrTouches_[size_t(idx) * size_t(A) + size_t(a)] && attrFactor_[a] != 1.0) {
                factors[idx] = float(double(factors[idx]) * attrFactor_[a]);
                break;
            }
        }
    }
}

}  // namespace sim
