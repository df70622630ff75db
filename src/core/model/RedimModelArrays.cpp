/*
 * Sizes the model arrays for the current pathway, region and type counts, either keeping contents
 * while they grow or starting over, and refills the defaults a fresh array needs. RedimModelArrays
 * gathers the counts and the window hooks and passes them to model_detail::Redim.
 * ResetAnnualMultipliers only touches types flagged in gTransTypeInUse, so that array must be
 * current first.
 */
#include "core/model/RedimModelArrays.h"

#include <algorithm>

#include "core/CSession.h"
#include "core/model/ModelWindows.h"
#include "core/model/RunSettings.h"

namespace model_detail {
namespace {

constexpr int P = MaxPVTIndex;
constexpr int C = MaxClassSlots;

// Per-set pathway arrays indexed (set, class slot, 0..N); keep preserves what lies in both the old
// and new bounds.
void DimPathways(Model& m, int N, bool keep) {
    auto dim = [&](auto& a) {
        if (keep) a.RedimPreserve(P, C, N);
        else a.Redim(P, C, N);
    };
    dim(m.gPathToStage);
    dim(m.gPathToCover);
    dim(m.gPathAgeAfter);
    dim(m.gPathKeepRelAge);
    dim(m.gPathRelativeAge);
    dim(m.gPathType);
}

// Always afresh, whatever the mode; the inner dimensions start at bound 1.
void DimInitialConditions(Model& m, int R) {
    m.gICHasMaxTSD.Redim(R);
    m.gICMaxTSD.Redim(R);
    m.gICCount.Redim(R, C);
    m.gICAges.Redim(R, C, 1, 1);
    m.gICTSD.Redim(R, C, 1);
    m.gICProportion.Redim(R, C, 1);
}

// Area limits all "no limit"; multipliers 1.0 in every region, area min and
// max "no limit". Row 0, column 0 and the spare rows stay 0.
void FillLimitsAndMultipliers(Model& m, int R, int T, int G) {
    for (int g = 1; g <= G; ++g)
        for (int i = 1; i <= 2 * MaxTimeIntervals; ++i) m.gGroupAreaLimits(g, i) = -1.0f;
    // With R = 1, for each type t row 1 gets 1.0 and rows 2 and 3 get -1.
    for (int t = 1; t <= T; ++t) {
        for (int r = 1; r <= R; ++r) m.gProbMult(r, t) = 1.0f;
        m.gProbMult(R + 1, t) = -1.0f;
        m.gProbMult(R + 2, t) = -1.0f;
    }
}

// At least TransTypeInUseBound, so with T = 0 the array still spans the fixed bound.
int TypesInUseBound(int T) { return std::max(TransTypeInUseBound, T); }

}  // namespace

void DimRegionPathways(Model& m, int R, int N, bool keep) {
    auto dim = [&](auto& a) {
        if (keep) a.RedimPreserve(P, R, C, N);
        else a.Redim(P, R, C, N);
    };
    dim(m.gPathProb);
    dim(m.gPathPropn);
    if (keep) m.gPathAgeRange.RedimPreserve(1, P, R, C, N);
    else m.gPathAgeRange.Redim(1, P, R, C, N);
    dim(m.gPathMinTSD);
    dim(m.gPathMaxTSD);
    dim(m.gPathRelTSD);
}

void Redim(Model& m, RunSettings* rs, int numberMC, int G, IModelWindows* w, double mode) {
    // S is the G transition groups plus two extra slots; counts below zero are clamped to 0 so
    // each array keeps index 0.
    const int S = G + 2;
    const int N = std::max<int>(m.gMaxPathways, 0);
    const int T = std::max<int>(m.gNumTransTypes, 0);
    const int MC = std::max(numberMC, 0);

    // mode is a double: any negative value preserves, 3 rebuilds the region arrays, and any other
    // value, 0, 2 or 1.5 included, resets fully.
    if (mode < 0) {
        const int R = std::max<int>(m.gNumRegions, 0);
        DimPathways(m, N, true);
        DimRegionPathways(m, R, N, true);
        m.gSimulationSeeds.RedimPreserve(MC);
        if (mode == -2) {
            m.gCurPathToClass.RedimPreserve(C, N);
            m.gCurPathRelAge.RedimPreserve(C, N);
        }
    } else if (mode == 3) {
        const int R = std::max<int>(m.gNumRegions, 0);
        DimRegionPathways(m, R, N, false);
        m.gProbMult.Redim(R + 12, T);
        m.gGroupAreaLimits.Redim(G, 2 * MaxTimeIntervals);
        FillLimitsAndMultipliers(m, R, T, G);
        m.gSimulationSeeds.Redim(MC);
        DimInitialConditions(m, R);
        m.gRegionSequence.Redim(2, R);
        m.gRegionArea.Redim(R);
    } else {
        // Set before sizing so every region array below gets one region.
        m.gNumRegions = 1;
        const int R = 1;
        DimPathways(m, N, false);
        m.gClassPathCount.Redim(P, C);
        m.gClassCover.Redim(P, C);
        m.gClassStage.Redim(P, C);
        m.gClassEndAge.Redim(P, C);
        m.gClassStartAge.Redim(P, C);
        DimInitialConditions(m, R);
        DimRegionPathways(m, R, N, false);
        m.gProbMult.Redim(R + 12, T);
        m.gGroupAreaLimits.Redim(G, 2 * MaxTimeIntervals);
        m.gPVTClassCount.Redim(P);
        m.gShownTransGroups.Redim(S);
        m.gSimulationSeeds.Redim(MC);
        if (mode == 1) m.gRegionSequence.Redim(2, 1);
        m.gGroupAreaTally.Redim(G);
        FillLimitsAndMultipliers(m, R, T, G);
        m.gYSGMembers.Redim(1, 1);
        m.gYSGFractions.Redim(1, 5);
        m.gYSGNames.Redim(1);
        m.gAnnualMults.Redim(MaxTimesteps, T);
        m.gLCFLinkTable.Redim(1, 0);
        m.gLCFDefs.Redim(1, 8);
        // Class slots, deterministic links and counters go back to empty so no class of the old
        // project survives.
        m.gClassSlot.Fill(0);
        m.gDetSuccessor.Fill(0);
        m.gDetPredecessor.Fill(0);
        m.gNumClasses = 0;
        m.gDiagramRows = 0;
        m.gMaxSlot = 0;
        m.gShownTransGroups(SlotAllTransitions) = 1;
        m.gPathwayFilter = -1;
        if (w) w->UncheckSetLocations();
        m.gSetLocMode = 0;
        if (rs) {
            rs->gDoVariations = false;
            rs->gDoLandscape = false;
        }
        m.gTSDGroupDict.clear();
        m.gCurRegion = 0;
        // The status bar's reset switches "Init. Conds." off with it.
        m.gICSetUp = false;
        if (w) {
            w->ResetStatusBar();
            w->ClearDiagram();
            w->ClearHiddenLists();
            w->UnloadGraphWindow();
        }
        // Outside mode 1 these arrays keep their old bounds and contents, even if N changed.
        if (mode == 1) {
            m.gCurPathToClass.Redim(C, N);
            m.gClassExists.Redim(C);
            m.gCurPathRelAge.Redim(C, N);
            m.gRegionNames.Redim(1);
            m.gDisabledTransGroups.Redim(S);
            m.gTransTypeInUse.Redim(TypesInUseBound(T));
            m.gRegionArea.Redim(1);
        }
    }
    m.gGraphTransGroups.Redim(3);
    m.gGraphTransGroups.Fill(-1);
}

}  // namespace model_detail

// Mode.toNumber throws type mismatch for null or non-numeric text; an empty Variant reads as 0 and
// so gives a full reset without the mode-1 extras.
void RedimModelArrays(const Variant& Mode) {
    RunSettings& rs = runSettings();
    model_detail::Redim(model(), &rs, rs.gNumberMC, session().MaxDistGrps, &modelWindows(),
                        Mode.toNumber());
}

void ResetAnnualMultipliers() {
    Model& m = model();
    const int T = m.gNumTransTypes;
    if (T < 1) return;
    // Each bound is clamped to the array's own size, so a smaller gAnnualMults or gTransTypeInUse
    // is not overrun; types not in use keep their multipliers.
    const int lastType = std::min(T, m.gAnnualMults.UBound(2));
    const int lastInUse = m.gTransTypeInUse.UBound(1);
    const int lastYear = std::min(MaxTimesteps, m.gAnnualMults.UBound(1));
    for (int t = 1; t <= lastType && t <= lastInUse; ++t) {
        if (m.gTransTypeInUse(t) <= 0) continue;
        for (int y = 1; y <= lastYear; ++y) m.gAnnualMults(y, t) = 1.0f;
    }
}
