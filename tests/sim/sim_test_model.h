/*
 * Builds test models by writing straight into the global session, run-settings, model and
 * simulator state. FreshModel resets all four and sizes the arrays, so it must run before
 * SetTypeGroups, AddClass, AddPath and AddIC, which write into those arrays. Transition types take
 * internal numbers 999 + index and covers take 999 + ordinal. SetRun fills the run length,
 * simulation count, cell count and seed that RunModel reads.
 */
#pragma once
// Small models for the simulator's tests and benchmark, built straight into
// the program-wide model arrays.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/CSession.h"
#include "core/model/Model.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "sim/sim_state.h"

namespace simtest {

// A fresh model with numTypes transition types (internal numbers 1000 up,
// no groups yet), `regions` regions named "R1".. of area 100 each, one
// region current.
inline void FreshModel(int numTypes, int regions = 1, int maxPathways = 10) {
    ResetSession();
    ResetRunSettings();
    ResetModel();
    sim::ResetSimState();
    Model& m = model();
    m.gNumTransTypes = int16_t(numTypes);
    m.gMaxPathways = int16_t(maxPathways);
    // The region-sized arrays are sized a second time only when more than one region is asked for.
    RedimModelArrays(Variant(1.0));
    if (regions != 1) {
        m.gNumRegions = int16_t(regions);
        RedimModelArrays(Variant(3.0));
        m.gRegionNames.Redim(regions);
    }
    const int G = session().MaxDistGrps;
    m.gTransTypeGroups.Redim(3, numTypes);
    m.gTypeCodeByIndex.Redim(numTypes);
    // Two slots more than the group count, because the tests address a group as its code plus two.
    m.gDisabledTransGroups.Redim(G + 2);
    for (int t = 1; t <= numTypes; ++t) {
        m.gTypeCodeByIndex(t) = int16_t(999 + t);
        // Index and number map both ways: index 1 is number 1000 and back.
        m.gTransTypeIndex(999 + t) = int16_t(t);
    }
    for (int r = 1; r <= m.gNumRegions; ++r) {
        std::string name = "R";
        name += std::to_string(r);
        m.gRegionNames(r) = name;
        m.gRegionArea(r) = 100.0f;
    }
    m.gCurPVT = 1;
    m.gCurRegion = 1;
    // The count slot starts at 0, and AddClass raises it to the highest cover ordinal.
    m.gCoverTypeIndex(CoverTypeCountSlot) = 0;
    m.gRegionSequence.Redim(2, 0);
}

inline int TypeNumber(int idx) { return 999 + idx; }

inline void SetTypeGroups(int idx, int g1, int g2 = 0, int g3 = 0) {
    Model& m = model();
    // Three group slots per type. A type whose three groups are all 0 never transitions in the
    // group tests.
    m.gTransTypeGroups(1, idx) = int16_t(g1);
    m.gTransTypeGroups(2, idx) = int16_t(g2);
    m.gTransTypeGroups(3, idx) = int16_t(g3);
}

// A class with cover type number 1000 + cover ordinal (ordinals from 1).
inline void AddClass(int c, int coverOrdinal, int stage, int startAge, int endAge, int successor) {
    Model& m = model();
    const int p = m.gCurPVT;
    const int cover = 999 + coverOrdinal;
    m.gClassCover(p, c) = int16_t(cover);
    m.gClassStage(p, c) = int16_t(stage);
    m.gClassStartAge(p, c) = int16_t(startAge);
    m.gClassEndAge(p, c) = int16_t(endAge);
    // The successor is indexed by class alone, not by the current PVT.
    m.gDetSuccessor(c) = int16_t(successor);
    m.gCoverTypeIndex(cover) = int16_t(coverOrdinal);
    if (coverOrdinal > m.gCoverTypeIndex(CoverTypeCountSlot))
        m.gCoverTypeIndex(CoverTypeCountSlot) = int16_t(coverOrdinal);
    if (c > m.gNumClasses) m.gNumClasses = int16_t(c);
    // Grows the slot table, keeping its contents, so that slot c exists and maps to class c.
    m.gSlotClass.RedimPreserve(std::max<int>(m.gSlotClass.UBound(), c));
    m.gSlotClass(c) = int16_t(c);
    m.gMaxSlot = std::max<int16_t>(m.gMaxSlot, int16_t(c));
}

struct PathSetup {
    int typeIdx = 1;
    int to = 0;
    double prob = 0.0;
    // By default every age and every TSD up to 9999 is open, and a relative TSD of -9999 resets
    // the counter.
    int minAge = 0, maxAge = 9999;
    int minTSD = 0, maxTSD = 9999;
    int relTSD = -9999;
    int relAge = 0;
    bool keepRelAge = false;
};

// Adds pathway n = count + 1 of class c with the same values in every region.
inline int AddPath(int c, const PathSetup& s) {
    Model& m = model();
    const int p = m.gCurPVT;
    // Bumps the class's pathway count first, so the first pathway of a class is 1.
    const int n = ++m.gClassPathCount(p, c);
    m.gPathType(p, c, n) = int16_t(TypeNumber(s.typeIdx));
    m.gPathKeepRelAge(p, c, n) = s.keepRelAge;
    m.gCurPathToClass(c, n) = int16_t(s.to);
    m.gCurPathRelAge(c, n) = int16_t(s.relAge);
    for (int r = 1; r <= m.gNumRegions; ++r) {
        // The probability is stored as a Variant in every region; the type, destination and
        // relative age are shared by all regions.
        m.gPathProb(p, r, c, n) = Variant(s.prob);
        m.gPathAgeRange(0, p, r, c, n) = int16_t(s.minAge);
        m.gPathAgeRange(1, p, r, c, n) = int16_t(s.maxAge);
        m.gPathMinTSD(p, r, c, n) = int16_t(s.minTSD);
        m.gPathMaxTSD(p, r, c, n) = int16_t(s.maxTSD);
        m.gPathRelTSD(p, r, c, n) = int16_t(s.relTSD);
    }
    return n;
}

// Adds record k = count + 1 of class c in region r.
inline int AddIC(int r, int c, float proportion, int minAge, int maxAge, int tsd = 0) {
    Model& m = model();
    const int k = ++m.gICCount(r, c);
    // When record k exceeds the third bound, the three record tables grow to k and keep their
    // data.
    if (k > m.gICProportion.UBound(3)) {
        m.gICProportion.RedimPreserve(m.gNumRegions, MaxClassSlots, k);
        m.gICTSD.RedimPreserve(m.gNumRegions, MaxClassSlots, k);
        m.gICAges.RedimPreserve(m.gNumRegions, MaxClassSlots, 1, k);
    }
    m.gICProportion(r, c, k) = proportion;
    // Index 0 holds the minimum age and index 1 the maximum.
    m.gICAges(r, c, 0, k) = int16_t(minAge);
    m.gICAges(r, c, 1, k) = int16_t(maxAge);
    m.gICTSD(r, c, k) = int16_t(tsd);
    return k;
}

inline void SetRun(int years, int numberMC, int numCells, float seed) {
    RunSettings& rs = runSettings();
    rs.gYears = int16_t(years);
    rs.gNumberMC = int16_t(numberMC);
    rs.gNumCells = numCells;
    rs.gRandomSeed = seed;
}

}  // namespace simtest
