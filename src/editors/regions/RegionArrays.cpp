/*
 * Keeps every region-indexed model array in step as regions are added, deleted or put back from a
 * copy. CreateRegion appends a region and fills in its pathway values and its multiplier row.
 * DeleteSelectedRegion removes one region index from each array and renumbers the region sequence.
 * BackupRegionData and RestoreRegionData take and return a copy of all those arrays. gProbMult
 * holds its region rows from row 1, followed by twelve further rows, so every change in the region
 * count moves those later rows, and each function ends with DimInitialConditions for the new
 * count.
 */
#include "editors/regions/RegionArrays.h"

#include <algorithm>

#include "core/StatusStrip.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "editors/ArrayEdit.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"

using editors_detail::RemoveIndex;

namespace {

constexpr int P = MaxPVTIndex;
constexpr int C = MaxClassSlots;
// The bar's maximum in DeleteSelectedRegion; each region's pass sets it back to 0 and then up to
// this value.
constexpr int kProgressMax = 11;
// ProgressOverClasses calls Made(1) once per full block of this many classes, that is floor(C /
// 48) times per pass.
constexpr int kClassesPerStep = 48;
constexpr float kDefaultRegionArea = 100.0f;

// Resizes the initial-condition arrays to R regions, keeping their values. The third dimension of
// gICTSD is read before any of these arrays is resized and is reused for gICAges, gICTSD and
// gICProportion, so their last dimension does not change; the max with 0 covers an array with no
// entries there.
void DimInitialConditions(Model& m, int R) {
    m.gRegionArea.RedimPreserve(R);
    m.gICMaxTSD.RedimPreserve(R);
    m.gICHasMaxTSD.RedimPreserve(R);
    m.gICCount.RedimPreserve(R, C);
    const int K = std::max(m.gICTSD.UBound(3), 0);
    m.gICAges.RedimPreserve(R, C, 1, K);
    m.gICTSD.RedimPreserve(R, C, K);
    m.gICProportion.RedimPreserve(R, C, K);
}

// Region numbers are I16, so 32767 is the most regions; a count of 32768 throws Overflow before
// any array changes.
I16 CheckedCount(long n) {
    if (n > INT16_MAX) throw KelvoError(kelvo_err::Overflow, "Regions", "Overflow");
    return static_cast<I16>(n);
}

// The bar's steps over one pass of the classes of one region.
void ProgressOverClasses(IProgress& bar) {
    for (int c = kClassesPerStep; c <= C; c += kClassesPerStep) bar.Made(1);
}

}  // namespace

void CreateRegion(const std::string& Name) {
    Model& m = model();
    // A negative count is taken as no regions, so the new region is number 1.
    const int R0 = std::max<int>(m.gNumRegions, 0);
    const int R = CheckedCount(R0 + 1);
    const int N = std::max<int>(m.gMaxPathways, 0);
    const int T = std::max<int>(m.gNumTransTypes, 0);

    m.gNumRegions = static_cast<I16>(R);
    m.gRegionNames.RedimPreserve(R);
    m.gRegionNames(R) = Name;

    model_detail::DimRegionPathways(m, R, N, true);
    for (int p = 0; p <= P; ++p) {
        for (int c = 0; c <= C; ++c) {
            // A pathway/class pair outside gClassStartAge gets the age window 0..0.
            const bool hasAges = m.gClassStartAge.InRange(p, c);
            const I16 start = hasAges ? m.gClassStartAge(p, c) : I16{0};
            const I16 end = hasAges ? m.gClassEndAge(p, c) : I16{0};
            for (int n = 0; n <= N; ++n) {
                if (n == 0) {
                    // The deterministic transition has no per-region values.
                    m.gPathProb(p, R, c, 0) = Var();
                    m.gPathPropn(p, R, c, 0) = 0.0;
                    m.gPathAgeRange(0, p, R, c, 0) = 0;
                    m.gPathAgeRange(1, p, R, c, 0) = 0;
                    m.gPathMinTSD(p, R, c, 0) = 0;
                    m.gPathMaxTSD(p, R, c, 0) = 0;
                    m.gPathRelTSD(p, R, c, 0) = 0;
                    continue;
                }
                // Each real pathway starts with probability 0, proportion 1, the class's own age
                // window and TSD limits 0, 9999 and -9999.
                m.gPathProb(p, R, c, n) = Var(0.0);
                m.gPathPropn(p, R, c, n) = 1.0;
                m.gPathAgeRange(0, p, R, c, n) = start;
                m.gPathAgeRange(1, p, R, c, n) = end;
                m.gPathMinTSD(p, R, c, n) = 0;
                m.gPathMaxTSD(p, R, c, n) = 9999;
                m.gPathRelTSD(p, R, c, n) = -9999;
            }
        }
    }

    // Multipliers: the region rows, 1.0 for the new region, then the area
    // limit and interval rows moved down one place.
    const MArray<F32, 2> old = m.gProbMult;
    // Rows 1..R are the regions and rows R+1..R+12 the area limit and interval rows; only types up
    // to Tc exist in the old array. Example: R0 = 3 and L = 15 move old rows 4..15 to 5..16 and
    // leave row 4 for the new region.
    MArray<F32, 2> pm(R + 12, T);
    const int L = old.UBound(1);
    const int Tc = std::min(T, old.UBound(2));
    for (int t = 0; t <= Tc; ++t) {
        for (int r = 1; r <= std::min(R0, L); ++r) pm(r, t) = old(r, t);
        for (int row = R0 + 1; row <= L && row + 1 <= R + 12; ++row) pm(row + 1, t) = old(row, t);
    }
    // This runs after the copies, so the new region's row is 1.0 for every type, including types
    // past Tc.
    for (int t = 0; t <= T; ++t) pm(R, t) = 1.0f;
    m.gProbMult.swap(pm);

    DimInitialConditions(m, R);
    // An area of 0 is no area: the new region has the default one from the
    // start, the area a run, a save and the next load all take.
    m.gRegionArea(R) = kDefaultRegionArea;
}

// d counts from 1. Fewer than two regions, or any d outside 1..gNumRegions, throws
// SubscriptOutOfRange before anything changes.
void DeleteSelectedRegion(int16_t d) {
    Model& m = model();
    const int R0 = m.gNumRegions;
    if (R0 < 2 || d < 1 || d > R0)
        throw KelvoError(kelvo_err::SubscriptOutOfRange, "Regions", "Subscript out of range");
    const int R = R0 - 1;
    const int N = std::max<int>(m.gMaxPathways, 0);
    const int T = std::max<int>(m.gNumTransTypes, 0);

    IProgress& bar = *host().progress;
    bar.SetMax(kProgressMax);
    bar.Prompt("Deleting region...");
    bar.Show();
    // This loop only drives the bar, with one rise from 0 to kProgressMax per region; no array
    // changes yet.
    for (int r = 1; r <= R0; ++r) {
        bar.Made(0);
        ProgressOverClasses(bar);
        bar.Made(kProgressMax);
        bar.Made(0);
    }

    m.gNumRegions = static_cast<I16>(R);
    m.gCurRegion = 1;

    // The region index is dimension 2 of the four-index pathway arrays and dimension 3 of
    // gPathAgeRange, whose first index picks the lower or upper age.
    RemoveIndex(m.gPathProb, 2, d);
    RemoveIndex(m.gPathPropn, 2, d);
    RemoveIndex(m.gPathAgeRange, 3, d);
    RemoveIndex(m.gPathMinTSD, 2, d);
    RemoveIndex(m.gPathMaxTSD, 2, d);
    RemoveIndex(m.gPathRelTSD, 2, d);
    model_detail::DimRegionPathways(m, R, N, true);

    // The area limit and interval rows follow the region rows.
    RemoveIndex(m.gProbMult, 1, d);
    // Removing row d moved the area limit and interval rows up one place; this redim restores R +
    // 12 rows at the current type count.
    m.gProbMult.RedimPreserve(R + 12, T);

    RemoveIndex(m.gRegionNames, 1, d);
    m.gRegionNames.RedimPreserve(R);
    for (int r = 1; r <= R; ++r) ProgressOverClasses(bar);

    RemoveIndex(m.gRegionArea, 1, d);
    RemoveIndex(m.gICMaxTSD, 1, d);
    RemoveIndex(m.gICHasMaxTSD, 1, d);
    RemoveIndex(m.gICCount, 1, d);
    RemoveIndex(m.gICAges, 1, d);
    RemoveIndex(m.gICTSD, 1, d);
    RemoveIndex(m.gICProportion, 1, d);
    DimInitialConditions(m, R);

    // Region sequence: entries of the deleted region go, later regions move
    // down one number; an empty sequence runs the current region throughout.
    auto& seq = m.gRegionSequence;
    // A sequence with fewer than two rows is widened first, so that row 1 (region) and row 2
    // (timestep count) can both be read.
    if (seq.UBound(1) < 2) seq.RedimPreserve(2, std::max(seq.UBound(2), 0));
    // Walking from the last entry down keeps the unvisited indexes valid as entries go; each
    // removed entry takes its timestep count with it.
    for (int i = seq.UBound(2); i >= 1; --i)
        if (seq(1, i) == d) RemoveIndex(seq, 2, i);
    if (seq.UBound(2) < 1) {
        // With no entry left, the whole run of gYears timesteps goes to region 1, which was just
        // made current.
        seq.Redim(2, 1);
        seq(1, 1) = m.gCurRegion;
        seq(2, 1) = runSettings().gYears;
    } else {
        for (int i = 1; i <= seq.UBound(2); ++i)
            if (seq(1, i) > d) --seq(1, i);
    }

    bar.Made(kProgressMax);
    bar.Hide();
    statusStrip().SetREGLabel("Region: " + m.gRegionNames(m.gCurRegion));
}

RegionBackup BackupRegionData() {
    const Model& m = model();
    RegionBackup c;
    c.NumRegions = m.gNumRegions;
    c.PathProb = m.gPathProb;
    c.PathPropn = m.gPathPropn;
    c.PathAgeRange = m.gPathAgeRange;
    c.PathMinTSD = m.gPathMinTSD;
    c.PathMaxTSD = m.gPathMaxTSD;
    c.PathRelTSD = m.gPathRelTSD;
    c.ProbMult = m.gProbMult;
    c.RegionNames = m.gRegionNames;
    c.RegionSequence = m.gRegionSequence;
    c.RegionArea = m.gRegionArea;
    c.ICCount = m.gICCount;
    c.ICAges = m.gICAges;
    c.ICTSD = m.gICTSD;
    c.ICProportion = m.gICProportion;
    c.ICMaxTSD = m.gICMaxTSD;
    c.ICHasMaxTSD = m.gICHasMaxTSD;
    return c;
}

namespace {

// The six transition arrays of one model, region by region.
struct PathwayArrays {
    RowArray<Var, 4> Prob;
    RowArray<F64, 4> Propn;
    RowArray<I16, 5> AgeRange;
    RowArray<I16, 4> MinTSD, MaxTSD, RelTSD;
};

// Pathways first+1..N of every region the copy and the model share, from
// `now` (the model before the restore) into the model.
void CarryPathwaysBeyondCopy(Model& m, PathwayArrays& now, int first, int N, int R,
                             const std::vector<int>& CopyRegionOf) {
    const int Rn = std::min<int>(now.Prob.UBound(2), static_cast<int>(CopyRegionOf.size()) - 1);
    const int Nn = std::min(N, now.Prob.UBound(4));
    for (int r = 1; r <= Rn; ++r) {
        // q is current region r's number in the copy, and also its number once the copy is back;
        // 0, or anything past the copy's count, leaves nothing to carry into. Example: with 3
        // regions, region 2 deleted and a pathway added, CopyRegionOf = {0, 1, 3}, so region 2's
        // new pathway goes to restored region 3.
        const int q = CopyRegionOf[r];
        if (q < 1 || q > R) continue;
        for (int p = 0; p <= P; ++p)
            for (int c = 0; c <= C; ++c)
                for (int n = first + 1; n <= Nn; ++n) {
                    m.gPathProb(p, q, c, n) = now.Prob(p, r, c, n);
                    m.gPathPropn(p, q, c, n) = now.Propn(p, r, c, n);
                    m.gPathAgeRange(0, p, q, c, n) = now.AgeRange(0, p, r, c, n);
                    m.gPathAgeRange(1, p, q, c, n) = now.AgeRange(1, p, r, c, n);
                    m.gPathMinTSD(p, q, c, n) = now.MinTSD(p, r, c, n);
                    m.gPathMaxTSD(p, q, c, n) = now.MaxTSD(p, r, c, n);
                    m.gPathRelTSD(p, q, c, n) = now.RelTSD(p, r, c, n);
                }
    }
}

}  // namespace

void RestoreRegionData(const RegionBackup& c, const std::vector<int>& CopyRegionOf) {
    Model& m = model();
    const int R = c.NumRegions;
    const int N = std::max<int>(m.gMaxPathways, 0);
    const int T = std::max<int>(m.gNumTransTypes, 0);
    // Rc is the count before the restore; R - Rc is how far the rows below the regions in
    // gProbMult must move back.
    const int Rc = std::max<int>(m.gNumRegions, 0);
    m.gNumRegions = c.NumRegions;
    PathwayArrays was;
    // Swapping leaves the current pathway arrays readable in was after the copy's arrays are
    // assigned into the model.
    was.Prob.swap(m.gPathProb);
    was.Propn.swap(m.gPathPropn);
    was.AgeRange.swap(m.gPathAgeRange);
    was.MinTSD.swap(m.gPathMinTSD);
    was.MaxTSD.swap(m.gPathMaxTSD);
    was.RelTSD.swap(m.gPathRelTSD);
    m.gPathProb = c.PathProb;
    m.gPathPropn = c.PathPropn;
    m.gPathAgeRange = c.PathAgeRange;
    m.gPathMinTSD = c.PathMinTSD;
    m.gPathMaxTSD = c.PathMaxTSD;
    m.gPathRelTSD = c.PathRelTSD;
    model_detail::DimRegionPathways(m, R, N, true);
    // A pathway added since the copy was taken keeps its values.
    const int copied = std::max(c.PathProb.UBound(4), 0);
    if (N > copied) CarryPathwaysBeyondCopy(m, was, copied, N, R, CopyRegionOf);
    // The copy's rows laid over the types as they are now: a type added
    // since the copy was taken keeps the rows it has, under its region
    // rows 1.0 as every new type gets.
    const MArray<F32, 2> now = m.gProbMult;
    MArray<F32, 2> pm(std::max(c.ProbMult.UBound(1), R + 2), T);
    const int Tc = std::min(T, c.ProbMult.UBound(2));
    for (int t = 0; t <= T; ++t) {
        // A type the copy had gets the copy's rows as they stand, row 0 included.
        if (t <= Tc) {
            const int rows = std::min(pm.UBound(1), c.ProbMult.UBound(1));
            for (int row = 0; row <= rows; ++row) pm(row, t) = c.ProbMult(row, t);
            continue;
        }
        for (int r = 1; r <= R; ++r) pm(r, t) = 1.0f;
        // For a type added since the copy, the rows below the current regions move by R - Rc.
        // Example: Rc = 4 and R = 3 move row 5 to row 4. The now.UBound(2) check skips a type the
        // pre-restore array lacks.
        for (int row = Rc + 1; row <= now.UBound(1) && row - Rc + R <= pm.UBound(1); ++row)
            if (t <= now.UBound(2)) pm(row - Rc + R, t) = now(row, t);
    }
    m.gProbMult.swap(pm);
    m.gRegionNames = c.RegionNames;
    m.gRegionNames.RedimPreserve(R);
    m.gRegionSequence = c.RegionSequence;
    m.gRegionArea = c.RegionArea;
    m.gICCount = c.ICCount;
    m.gICAges = c.ICAges;
    m.gICTSD = c.ICTSD;
    m.gICProportion = c.ICProportion;
    m.gICMaxTSD = c.ICMaxTSD;
    m.gICHasMaxTSD = c.ICHasMaxTSD;
    DimInitialConditions(m, R);
}
