/*
 * Turns the model's arrays for the current pathway set, plus the run settings, into the flat
 * RunTables a run reads. These cover class ages and successors, each transition type's group
 * slots, and each region's pathway list laid out class after class. They also hold probability
 * multipliers, region areas, the region sequence and the start region's initial conditions. A
 * problem found while reading a pathway is not raised here: it is stored on the entry with the
 * test it belongs to, so the cell step raises it only when a cell reaches that pathway.
 */
#include "sim/run_tables.h"

#include <algorithm>

#include "core/CSession.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/kelvo_error.h"
#include "sim/init_model.h"

namespace sim {

namespace {

// The entry of a type in the TSD-group table, 0 when it has none.
int32_t TSDGroupOf(const Model& m, int type) {
    auto it = m.gTSDGroupDict.find(type);
    return it == m.gTSDGroupDict.end() ? 0 : it->second;
}

}  // namespace

int16_t FirstTSDGroupUsed(const Model& m) {
    const int p = m.gCurPVT;
    // Classes run from 1 to the model's class count, capped at the slot count; class 0 is not
    // scanned here.
    for (int c = 1; c <= m.gNumClasses && c <= MaxClassSlots; ++c) {
        const int count = m.gClassPathCount.at(p, c);
        // n also stops at the third bound of gPathType, so a path count larger than that table
        // never reads past it.
        for (int n = 1; n <= count && n <= m.gPathType.UBound(3); ++n) {
            const int32_t g = TSDGroupOf(m, m.gPathType(p, c, n));
            // The first type with a positive group wins; negative group values are passed over
            // like 0.
            if (g > 0) return int16_t(g);
        }
    }
    return 0;
}

RunTables BuildRunTables(const Model& m, const RunSettings& rs, const CSession& ses,
                         int16_t startRegion, const RunInitialConditions& ic) {
    RunTables rt;
    const int p = m.gCurPVT;
    const int G = ses.MaxDistGrps;
    const int T = m.gNumTransTypes;
    const int R = m.gNumRegions;
    rt.numCells = rs.gNumCells;
    rt.years = rs.gYears;
    rt.numberMC = rs.gNumberMC;
    rt.numClasses = m.gNumClasses;
    rt.maxDistGrps = int16_t(G);
    rt.numTTypes = ses.NumTTypes();
    rt.numTransTypes = int16_t(T);
    rt.numRegions = int16_t(R);
    rt.numCoverTypes = m.gCoverTypeIndex.at(CoverTypeCountSlot);

    rt.useTSD = rs.gUseTSD;
    // Groups are in use only when TSD is on and at least one type has a group entry.
    rt.usingTSDGroups = rs.gUseTSD && !m.gTSDGroupDict.empty();
    rt.ageAfterTransition = rs.gAgeAfterTransition;
    rt.useMult = rs.gUseMult;
    rt.doVariations = rs.gDoVariations;
    rt.doLandscape = rs.gDoLandscape;
    rt.doLCF = rs.gDoLCF;
    rt.doTrend = rs.gDoTrend;

    // Classes.
    rt.classes.assign(MaxClassSlots + 1, {});
    rt.coverOrdinal.assign(MaxClassSlots + 1, 0);
    int32_t first = 0;
    for (int c = 0; c <= MaxClassSlots; ++c) {
        ClassInfo& ci = rt.classes[c];
        ci.startAge = m.gClassStartAge(p, c);
        ci.endAge = m.gClassEndAge(p, c);
        ci.successor = m.gDetSuccessor(c);
        // A negative count is stored as 0, so the running offset below never goes back.
        ci.pathCount = std::max<int16_t>(m.gClassPathCount(p, c), 0);
        ci.cover = m.gClassCover(p, c);
        ci.stage = m.gClassStage(p, c);
        // Class c's pathways occupy [first, first + pathCount) in every region's list; counts 2,
        // 0, 3 give firsts 0, 2, 2.
        ci.first = first;
        first += ci.pathCount;
        const int cover = ci.cover;
        // A cover inside the index table takes its ordinal, a negative cover gets -1 (rejected
        // when statistics are made), and one at or above MaxCoverTypeNumber gets 0.
        rt.coverOrdinal[c] = (cover >= 0 && cover < MaxCoverTypeNumber) ? m.gCoverTypeIndex(cover)
                             : cover < 0 ? int16_t(-1) : int16_t(0);
    }

    // Types: the group slots each transition counts in.
    rt.types.assign(size_t(T) + 1, {});
    // Types beyond the second bound of gTransTypeGroups keep an empty TypeInfo.
    for (int t = 0; t <= T && t <= m.gTransTypeGroups.UBound(2); ++t) {
        TypeInfo& ty = rt.types[t];
        for (int j = 1; j <= 3; ++j) {
            const int g = m.gTransTypeGroups(j, t);
            // Group 0 means no group; codes outside 1..G are dropped here rather than reported.
            if (g == 0 || g < 0 || g > G) continue;
            // The slot is the group code plus 2, because slots 0..2 of the transition counts hold
            // other tallies. A type listing group 5 twice gets slot 7 twice, which counts it
            // twice, but group 5 only once.
            ty.slots[ty.nSlots++] = int16_t(g + 2);
            if (std::find(ty.groups, ty.groups + ty.nGroups, g) == ty.groups + ty.nGroups)
                ty.groups[ty.nGroups++] = int16_t(g);
        }
    }

    // Pathways of every region.
    const int maxN = m.gPathType.UBound(3);
    rt.paths.assign(size_t(R) + 1, {});
    for (int r = 1; r <= R; ++r) {
        auto& list = rt.paths[r];
        // Every region's list has the same length, the sum of all path counts, so one class offset
        // serves every region.
        list.resize(size_t(first));
        for (int c = 0; c <= MaxClassSlots; ++c) {
            const ClassInfo& ci = rt.classes[c];
            for (int n = 1; n <= ci.pathCount; ++n) {
                PathEntry& pe = list[size_t(ci.first) + size_t(n) - 1];
                // Only the first failure is kept, so the stage recorded is the earliest test a
                // cell would reach.
                auto fail = [&pe](int8_t stage, int32_t number) {
                    if (pe.err == kPathOk) {
                        pe.err = stage;
                        pe.errNumber = number;
                    }
                };
                if (n > maxN) {   // more pathways than the tables hold
                    // Type 1 keeps the entry from being skipped as empty, so its error is raised
                    // when a cell reaches it.
                    pe.type = 1;
                    fail(kErrAtType, kelvo_err::SubscriptOutOfRange);
                    continue;
                }
                pe.type = m.gPathType(p, c, n);
                // A type of 0 or below means no pathway: the entry keeps its defaults and no
                // error.
                if (pe.type <= 0) continue;
                if (pe.type > MaxDistCode) {
                    fail(kErrAtType, kelvo_err::SubscriptOutOfRange);
                    continue;
                }
                pe.idx = m.gTransTypeIndex(pe.type);
                pe.minAge = m.gPathAgeRange(0, p, r, c, n);
                pe.maxAge = m.gPathAgeRange(1, p, r, c, n);
                pe.minTSD = m.gPathMinTSD(p, r, c, n);
                pe.maxTSD = m.gPathMaxTSD(p, r, c, n);
                pe.relTSD = m.gPathRelTSD(p, r, c, n);
                pe.keepRelAge = m.gPathKeepRelAge(p, c, n);
                // Outside the current-set tables, the destination and relative age are 0.
                pe.toClass = m.gCurPathToClass.InRange(c, n) ? m.gCurPathToClass(c, n) : 0;
                pe.relAge = m.gCurPathRelAge.InRange(c, n) ? m.gCurPathRelAge(c, n) : 0;

                if (rs.gUseTSD) {
                    const int32_t g = TSDGroupOf(m, pe.type);
                    if (g != 0) {
                        // Clamped into 0..G so the stored group can index the counters; an
                        // out-of-range group is still flagged.
                        pe.tsdGroup = int16_t(std::clamp<int32_t>(g, 0, G));
                        if (g < 0 || g > G) fail(kErrAtTSD, kelvo_err::SubscriptOutOfRange);
                    }
                }

                // The group walk: a type takes part when it belongs to a
                // group and none of its groups is switched off.
                if (pe.idx < 0 || pe.idx > T || pe.idx > m.gTransTypeGroups.UBound(2)) {
                    fail(kErrAtGroups, kelvo_err::SubscriptOutOfRange);
                } else {
                    // The slot ends as the last non-zero group seen, or the first switched-off
                    // one, where the loop stops. For example, groups 4 then 6 with slot 8 off give
                    // slot 8, so the pathway is not enabled. With no group the slot stays -1, also
                    // not enabled.
                    int slot = -1;
                    bool bad = false;
                    auto disabled = [&m](int s) -> int {
                        // A slot outside the disabled table reads as -1, which the walk treats as
                        // a bad group.
                        return m.gDisabledTransGroups.InRange(s) ? m.gDisabledTransGroups(s) : -1;
                    };
                    for (int j = 1; j <= 3; ++j) {
                        const int g = m.gTransTypeGroups(j, pe.idx);
                        if (g == 0) continue;
                        if (g < 0 || g > G || disabled(g + 2) < 0) {
                            bad = true;
                            break;
                        }
                        slot = g + 2;
                        if (disabled(slot) == 1) break;
                    }
                    if (bad)
                        fail(kErrAtGroups, kelvo_err::SubscriptOutOfRange);
                    else
                        pe.enabled = slot > 0 && disabled(slot) == 0;
                }

                try {
                    // A failed conversion keeps its error number for the cell step instead of
                    // stopping the build.
                    pe.prob = m.gPathProb(p, r, c, n).toNumber();
                } catch (const KelvoError& e) {
                    fail(kErrAtProb, int32_t(e.number));
                }
                // This is checked last, so it is recorded only when every earlier test passed.
                if (pe.toClass < 0 || pe.toClass > MaxClassSlots)
                    fail(kErrAtChosen, kelvo_err::SubscriptOutOfRange);
            }
        }
    }

    // The flat (region, type index) table has rows of T + 1, and entries the model table lacks
    // stay at 1. With T = 4, region 2 and type 3 sit at 2*5+3 = 13.
    rt.probMult.assign((size_t(R) + 1) * (size_t(T) + 1), 1.0f);
    for (int r = 0; r <= R && r <= m.gProbMult.UBound(1); ++r)
        for (int t = 0; t <= T && t <= m.gProbMult.UBound(2); ++t)
            rt.probMult[size_t(r) * (size_t(T) + 1) + size_t(t)] = m.gProbMult(r, t);
    rt.regionArea.assign(size_t(R) + 1, 0.0f);
    for (int r = 0; r <= R && r <= m.gRegionArea.UBound(); ++r) rt.regionArea[r] = m.gRegionArea(r);
    // Column i of the sequence becomes entry i - 1; row 1 is the region and row 2 its step count.
    for (int i = 1; i <= m.gRegionSequence.UBound(2); ++i)
        rt.regionSequence.push_back({m.gRegionSequence(1, i), m.gRegionSequence(2, i)});

    // Initial conditions of the start region.
    const size_t recs = size_t(ic.records) + 1;
    rt.icFirst.assign(MaxClassSlots + 1, 0);
    // Each class gets a block of records + 1, so class c's record k is at c*(records+1)+k; with
    // records 3, class 2 record 1 is at 9.
    for (int c = 0; c <= MaxClassSlots; ++c) rt.icFirst[c] = int32_t(size_t(c) * recs);
    rt.icMinAge = ic.minAge;
    rt.icMaxAge = ic.maxAge;
    rt.icTSD = ic.tsd;
    rt.icHasMaxTSD = m.gICHasMaxTSD.at(startRegion);
    rt.icMaxTSD = m.gICMaxTSD.at(startRegion);
    return rt;
}

}  // namespace sim
