/*
 * Keeps a snapshot of everything the results of a run are indexed by and compares it with the
 * project in memory to decide whether those results still apply. ResultsMade takes the snapshot
 * into Model::gResultsShape when a run ends. ResultsAreValid and CheckResultsShape then compare it
 * against the live model and run settings. CheckResultsShape clears gResultsValid once they differ
 * and, outside a batch, updates the menus and closes the graph window. The snapshot stays after
 * that, so ResultsTimesteps can still report the last run's timesteps.
 */
#include "core/StaleResults.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/CSession.h"
#include "core/CommandGate.h"
#include "core/StoreWindows.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"
#include "core/model/RunSettings.h"

namespace results_shape_detail {

// A copy of one model array, compared with the live array in place.
template <class T, int Rank>
struct Kept {
    // Upper bound of each dimension, read with the 1-based dimension numbers of UBound; a resized
    // array therefore differs even when the values it shares with the copy are equal.
    std::array<int, Rank> bounds{};
    std::vector<T> values;

    // Call again for every new run; assign replaces the values kept before, so no earlier copy
    // survives.
    void Take(const MArray<T, Rank>& a) {
        for (int d = 1; d <= Rank; ++d) bounds[d - 1] = a.UBound(d);
        values.assign(a.begin(), a.end());
    }
    bool Same(const MArray<T, Rank>& a) const {
        for (int d = 1; d <= Rank; ++d)
            if (bounds[d - 1] != a.UBound(d)) return false;
        // The four-iterator form also returns false when the lengths differ, so a shorter or
        // longer live array never reads past either range.
        return std::equal(values.begin(), values.end(), a.begin(), a.end());
    }
};

}  // namespace results_shape_detail

struct ResultsShape {
    template <class T, int Rank>
    using Kept = results_shape_detail::Kept<T, Rank>;

    int years = 0, simulations = 0, cells = 0;
    int regions = 0, region = 0;
    Kept<I16, 2> sequence;
    // initial conditions of every region, with its area
    Kept<F32, 1> area;
    Kept<I16, 2> icCount;
    Kept<I16, 4> icAges;
    Kept<I16, 3> icTSD;
    Kept<F32, 3> icProportion;
    Kept<I16, 1> icMaxTSD;
    Kept<Flag, 1> icHasMaxTSD;
    // classes, and the cover-type ordinals of the cover-type statistics
    int classes = 0, pathwaySet = 0;
    Kept<I16, 1> classExists;
    Kept<I16, 2> classCover;
    Kept<I16, 2> classStage;
    Kept<I16, 1> coverTypeIndex;
    // transition types, their groups and the group slots of the statistics
    int transTypes = 0, groupSlots = 0;
    Kept<I16, 1> typeNumbers;
    Kept<I16, 2> typeGroups;

    // The run settings' counters and the model's arrays are taken together, so a snapshot always
    // describes one moment of the project.
    void Take(const Model& m, const RunSettings& rs) {
        years = rs.gYears;
        simulations = rs.gNumberMC;
        cells = rs.gNumCells;
        regions = m.gNumRegions;
        region = m.gCurRegion;
        sequence.Take(m.gRegionSequence);
        area.Take(m.gRegionArea);
        icCount.Take(m.gICCount);
        icAges.Take(m.gICAges);
        icTSD.Take(m.gICTSD);
        icProportion.Take(m.gICProportion);
        icMaxTSD.Take(m.gICMaxTSD);
        icHasMaxTSD.Take(m.gICHasMaxTSD);
        classes = m.gNumClasses;
        pathwaySet = m.gCurPVT;
        classExists.Take(m.gClassExists);
        classCover.Take(m.gClassCover);
        classStage.Take(m.gClassStage);
        coverTypeIndex.Take(m.gCoverTypeIndex);
        transTypes = m.gNumTransTypes;
        // The number of group slots comes from the session rather than from the model, and Fits
        // reads it from the same place.
        groupSlots = session().NumTTypes();
        typeNumbers.Take(m.gTypeCodeByIndex);
        typeGroups.Take(m.gTransTypeGroups);
    }

    // Cheapest parts first: most changes show in a counter.
    bool Fits(const Model& m, const RunSettings& rs) const {
        return years == rs.gYears && simulations == rs.gNumberMC && cells == rs.gNumCells &&
               regions == m.gNumRegions && region == m.gCurRegion && classes == m.gNumClasses &&
               pathwaySet == m.gCurPVT && transTypes == m.gNumTransTypes && groupSlots == session().NumTTypes() &&
               sequence.Same(m.gRegionSequence) && area.Same(m.gRegionArea) && icCount.Same(m.gICCount) &&
               icAges.Same(m.gICAges) && icTSD.Same(m.gICTSD) && icProportion.Same(m.gICProportion) &&
               icMaxTSD.Same(m.gICMaxTSD) && icHasMaxTSD.Same(m.gICHasMaxTSD) &&
               classExists.Same(m.gClassExists) && classCover.Same(m.gClassCover) &&
               classStage.Same(m.gClassStage) && coverTypeIndex.Same(m.gCoverTypeIndex) &&
               typeNumbers.Same(m.gTypeCodeByIndex) && typeGroups.Same(m.gTransTypeGroups);
    }
};

// Each run gets a new shape object that replaces the old one, so the snapshot always matches the
// latest results.
void ResultsMade() {
    Model& m = model();
    auto shape = std::make_shared<ResultsShape>();
    shape->Take(m, runSettings());
    m.gResultsShape = std::move(shape);
    m.gResultsValid = true;
}

bool ResultsAreValid() {
    const Model& m = model();
    // The flag alone is not enough: a change made since the last CheckResultsShape call is caught
    // here by the comparison itself.
    return m.gResultsValid && m.gResultsShape && m.gResultsShape->Fits(m, runSettings());
}

int ResultsTimesteps() {
    const Model& m = model();
    // The shape outlives gResultsValid, so stale results still report their own timesteps. Before
    // any run there is no shape, and the current settings answer instead.
    return m.gResultsShape ? m.gResultsShape->years : runSettings().gYears;
}

void CheckResultsShape() {
    Model& m = model();
    // Nothing to do when results were already dropped or still fit; only a change from valid to
    // stale goes further.
    if (!m.gResultsValid || ResultsAreValid()) return;
    m.gResultsValid = false;
    // A batch run has no windows to update, but the flag is still cleared above.
    if (runSettings().gBatchRunning) return;
    // Also after a batch has closed the project: the menus read whether one is open.
    storeWindows().SetMenuEnabled(ProjectIsOpen(), false, false);
    modelWindows().UnloadGraphWindow();
}
