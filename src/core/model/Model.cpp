/*
 * Holds the single program-wide Model, builds it with every table at its start-up bounds and
 * defaults, and offers a reset, a temporal-multiplier read that works without a table, and a swap
 * that moves the current pathway set to index 1. The constructor sizes the fixed tables, leaves
 * the code and type tables with no entries, sets the graph defaults, and then leaves the remaining
 * sizing to model_detail::Redim.
 */
#include "core/model/Model.h"
#include "core/model/PathwaySlots.h"

#include "core/CSession.h"
#include "core/model/ModelWindows.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"

Model::Model() {
    // The group count comes from the session, so session() must already be usable when model() is
    // first called.
    const int G = session().MaxDistGrps;
    // Fixed-size tables.
    gDetSuccessor.Redim(MaxClassSlots);
    gDetPredecessor.Redim(MaxClassSlots);
    gClassSlot.Redim(MaxClassSlots);
    gSlotClass.Redim(0);
    gSlotOccupied.Redim(0);
    gTransTypeIndex.Redim(MaxDistCode);
    gCoverTypeIndex.Redim(MaxCoverTypeNumber);
    gCoverTypeDescs.Redim(MaxCoverTypeNumber);
    gCoverTypeNames.Redim(MaxCoverTypeNumber);
    gCoverTypeAbbrevs.Redim(MaxCoverTypeNumber);
    gStageNames.Redim(MaxStructuralStages);
    gStageAbbrevs.Redim(MaxStructuralStages);
    gStageDescriptions.Redim(MaxStructuralStages);
    gBarGraphTimesteps.Redim(4);
    gLineGraphRange.Redim(1);
    gGraphOptions.Redim(8);
    gGraphIntervalEnds.Redim(0);
    gMultOptions.Redim(3);
    gProjectFiles.Redim(10);
    gDefinitionFiles.Redim(5);
    gOutputFiles.Redim(3);
    gPVTNumbers.Redim(MaxPVTIndex);
    gPVTNames.Redim(MaxPVTIndex);
    gLandscapeBreaks.Redim(6);

    // Code tables: column 0 only, no entry.
    gTransTypeCodes.Redim(1, 0);
    gCoverTypeCodes.Redim(1, 0);
    gStateClassCodes.Redim(1, 0);
    gStateClassParts.Redim(2, 0);

    // Tables by type index and group code, with no types yet.
    gTypeCodeByIndex.Redim(0);
    gTransTypeNames.Redim(0);
    gTransTypeDescriptions.Redim(0);
    gTransTypeGroups.Redim(3, 0);
    gTransGroupNames.Redim(G);
    gTransGroupDescriptions.Redim(G);
    gTransGroupMembers.Redim(G, 0);
    gIntervalStarts.Redim(0);
    gTypeYSG.Redim(0);
    gYearTypeMults.Redim(5, 0);
    gLandscapeMults.Redim(0, 7);
    gLFMults.Redim(0, 6);
    gTypeLCF.Redim(0);
    gLCFLinks.Redim(0, 0);
    gTrendValues.Redim(0, 100);
    gTrendSteps.Redim(0, 100);

    // Graph defaults for a run of 100 timesteps.
    gBarGraphTimesteps(0) = 0;
    gBarGraphTimesteps(1) = 10;
    gBarGraphTimesteps(2) = 50;
    gBarGraphTimesteps(3) = 100;
    gLineGraphRange(0) = 1;
    gLineGraphRange(1) = 100;

    // Everything else as after a full reset (mode 1), without windows.
    model_detail::Redim(*this, nullptr, runSettings().gNumberMC, G, nullptr, 1);
}

Model& model() {
    // Built on first use and kept for the life of the program; every caller shares this one
    // object.
    static Model m;
    return m;
}

// Move-assigns a newly constructed Model over the shared one, so every field returns to its
// constructor value.
void ResetModel() { model() = Model(); }

F64 TemporalMultiplier(const Model& m, int s, int y, int t) {
    const auto& a = m.gTemporalMults;
    if (!a.Empty()) return a.at(s, y, t);
    // With no table, every multiplier is 1 except where an index is 0 or below, and no bound
    // applies: (1, 5, 3) gives 1.0, (0, 5, 3) gives 0.0.
    return s > 0 && y > 0 && t > 0 ? 1.0 : 0.0;
}

int MakeCurrentSetFirst() {
    Model& m = model();
    const int cur = m.gCurPVT;
    // Set 1 is already current, so nothing moves.
    if (cur == 1) return 1;
    // Each array trades the data of set cur with that of set 1. Afterwards the set being worked on
    // sits at index 1, and the caller gets back the index it came from.
    auto swap1 = [&](auto& a) { SwapIndex(a, 1, 1, cur); };
    swap1(m.gPVTClassCount);
    swap1(m.gPVTNumbers);
    swap1(m.gPVTNames);
    swap1(m.gClassCover);
    swap1(m.gClassStage);
    swap1(m.gClassStartAge);
    swap1(m.gClassEndAge);
    swap1(m.gClassPathCount);
    swap1(m.gPathType);
    swap1(m.gPathToCover);
    swap1(m.gPathToStage);
    swap1(m.gPathAgeAfter);
    swap1(m.gPathRelativeAge);
    swap1(m.gPathKeepRelAge);
    swap1(m.gPathProb);
    swap1(m.gPathPropn);
    swap1(m.gPathMinTSD);
    swap1(m.gPathMaxTSD);
    swap1(m.gPathRelTSD);
    // gPathAgeRange puts min or max first, so its pathway-set dimension is the second.
    SwapIndex(m.gPathAgeRange, 2, 1, cur);
    m.gCurPVT = 1;
    return cur;
}
