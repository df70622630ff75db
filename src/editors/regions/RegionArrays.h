#pragma once
// The model work of adding and deleting a management region: every array
// with a region dimension is re-laid so that each remaining region keeps its
// own values under its (possibly new) number. Failures pass to the caller.
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/Model.h"

// Adds region gNumRegions + 1 named Name at the end. Its transitions get
// probability 0, proportion 1, the class's ages as age window and the TSD
// defaults; its multipliers 1.0; no initial conditions and area 0.
void CreateRegion(const std::string& Name);

// Removes region d (1..gNumRegions, at least two regions), renumbering the
// regions after it, dropping it from the region sequence, and making
// region 1 current. Shows the progress window while it works.
void DeleteSelectedRegion(int16_t d);

// The region data as the Regions window found them on opening; Cancel puts
// them back. The initial conditions and areas are kept too, since a
// deletion renumbers them.
struct RegionBackup {
    I16 NumRegions = 0;
    RowArray<Var, 4> PathProb;
    RowArray<F64, 4> PathPropn;
    RowArray<I16, 5> PathAgeRange;
    RowArray<I16, 4> PathMinTSD, PathMaxTSD, PathRelTSD;
    MArray<F32, 2> ProbMult;
    MArray<Str, 1> RegionNames;
    MArray<I16, 2> RegionSequence;
    MArray<F32, 1> RegionArea;
    MArray<I16, 2> ICCount;
    MArray<I16, 4> ICAges;
    MArray<I16, 3> ICTSD;
    MArray<F32, 3> ICProportion;
    MArray<I16, 1> ICMaxTSD;
    MArray<Flag, 1> ICHasMaxTSD;
};

RegionBackup BackupRegionData();
// Puts the copy back. The pathway and type dimensions follow the model as
// it is now. CopyRegionOf(r) names the region of the copy that region r of
// the model holds now (0: added since); the values of pathways the copy
// does not hold are carried from there instead of coming out empty.
void RestoreRegionData(const RegionBackup& Copy, const std::vector<int>& CopyRegionOf = {});
