#pragma once
// Sizing and resetting the model arrays.
#include "core/model/Model.h"
#include "core/model/Variant.h"

class IModelWindows;
struct RunSettings;

// Mode, compared as a number:
//   negative  keep contents while gMaxPathways / gNumberMC grow (-2 also keeps
//             gCurPathToClass and gCurPathRelAge in step);
//   3         region arrays afresh after gNumRegions changed (contents lost);
//   other     full reset to one region (1 also re-creates the current-set
//             views, region names and areas, disabled groups, types in use
//             and the region sequence).
// Every mode ends with gGraphTransGroups(0..3) := -1.
void RedimModelArrays(const Variant& Mode);

// gAnnualMults(1..1000, t) := 1.0 for every type index t in use.
void ResetAnnualMultipliers();

namespace model_detail {
// The work of RedimModelArrays on explicit state; rs and windows may be null
// (the model's own construction uses that).
void Redim(Model& m, RunSettings* rs, int numberMC, int maxDistGrps, IModelWindows* windows,
           double mode);
// The six per-region pathway arrays to (set, 0..R, class slot, 0..N), afresh
// or keeping what lies inside both the old and the new bounds.
void DimRegionPathways(Model& m, int R, int N, bool keep);
}  // namespace model_detail
