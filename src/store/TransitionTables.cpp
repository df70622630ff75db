/*
 * Loads and saves the deterministic and probabilistic transitions of pathway set gPVTID between
 * the database and the model's pathway-set slot 1. The deterministic load sets each class's cover,
 * stage, age range and successor (pathway 0). The probabilistic load sizes the pathway arrays once
 * from the stored row counts. It then reads region by region and maps each row to a pathway of its
 * class through TakePathway, so a type's k-th row lands on the same pathway number in every
 * region. Both saves delete the set's rows and insert them again from the model. They turn
 * destinations back into stored StateClassID keys and divide probabilities by their proportions,
 * the reverse of the load.
 */
#include "store/TransitionTables.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/model/RedimModelArrays.h"
#include "store/DbValues.h"
#include "store/StoreDetail.h"

using store_detail::ClassFinder;
using store_detail::KeyOf;
using store_detail::RefuseStored;
using store_detail::Required;
using store_detail::TypeFinder;
using store_detail::WithPrefix;

namespace {

constexpr int kSet = 1;  // the stored pathway set lives in slot 1

// Maps a stage and cover text pair to its class number through the ClassFinder. When the pair is
// no class it raises SubscriptOutOfRange naming the caller given in where, so callers can use the
// result as a subscript without checking it.
int FindClass(const ClassFinder& classes, const DbValue& stage, const DbValue& cover, const char* where) {
    const int c = classes.Find(stage.AsText(), cover.AsText());
    if (c < 1)
        throw KelvoError(kelvo_err::SubscriptOutOfRange, where,
                         "The state class '" + stage.AsText() + cover.AsText() +
                             "' is not one of the project's state classes.");
    return c;
}

// Reads a nullable integer column and gives the caller's default for NULL; it is used for TSDMax
// (9999) and RelTSD (-9999).
int16_t IntOr(const Field& v, int16_t otherwise) { return v.IsNull() ? otherwise : v.AsInt(); }

// The pathways of one class with one transition type, in order, and how many
// of them rows of the region being read have taken.
struct TypePathways {
    // Pathway numbers of this type in ascending order: first those the class already had, then
    // those appended while reading.
    std::vector<int> numbers;
    // Index into numbers of the next pathway to hand out; LoadProbabilisticFromDB resets it to 0
    // at the start of each region.
    std::size_t taken = 0;
};
using PathwaysOfType = std::unordered_map<int16_t, TypePathways>;

// The pathway of class c that a row of type t fills: the first of that type
// that no row of the same region has taken, else a new one after the last,
// so the rows of a type fill the same pathways in every region.
int TakePathway(Model& m, PathwaysOfType& byType, int c, int16_t t) {
    // Built lazily on the first row for this class. It indexes the class's current pathways by
    // type, so pathways already in the model are reused before any is appended.
    if (byType.empty()) {
        const int count = m.gClassPathCount(kSet, c);
        for (int n = 1; n <= count; ++n) byType[m.gPathType(kSet, c, n)].numbers.push_back(n);
    }
    TypePathways& of = byType[t];
    // Example: pathways 1 (A), 2 (B), 3 (A). A region with three A rows gets 1, then 3, then a new
    // pathway 4. The next region's A rows start again at 1.
    if (of.taken < of.numbers.size()) return of.numbers[of.taken++];
    const int n = m.gClassPathCount(kSet, c) + 1;
    m.gClassPathCount(kSet, c) = static_cast<I16>(n);
    // Appending always raises the class count. Only when the count passes gMaxPathways does the
    // width grow, by one, and the model arrays are resized before pathway n is written.
    if (n > m.gMaxPathways) {
        ++m.gMaxPathways;
        RedimModelArrays(-1);
    }
    // The new pathway takes the row's type so later rows of that type, in this or later regions,
    // find it.
    m.gPathType(kSet, c, n) = t;
    of.numbers.push_back(n);
    ++of.taken;
    return n;
}

}  // namespace

// Reads every deterministic row of gPVTID in insertion order. For each row it sets its class's
// cover, stage and age range in slot 1 and, when the row names one, the successor. Classes without
// a row are left as they were.
void LoadDeterministicFromDB() {
    Model& m = model();
    // The LEFT JOINs keep a row whose ToStateClassID is null or matches no state class; such a row
    // yields null successor columns 3 and 4.
    Recordset rs = DbQuery(
        "SELECT d.PVTID, s.StructuralStage, c.CoverType, s1.StructuralStage, c1.CoverType, d.StartAge, d.EndAge"
        " FROM DeterministicTransition d"
        " INNER JOIN StateClass sc ON sc.StateClassID = d.StateClassID"
        " INNER JOIN CoverType c ON c.CoverTypeID = sc.CoverTypeID"
        " INNER JOIN StructuralStage s ON s.StructuralStageID = sc.StructuralStageID"
        " LEFT JOIN StateClass sc1 ON sc1.StateClassID = d.ToStateClassID"
        " LEFT JOIN CoverType c1 ON c1.CoverTypeID = sc1.CoverTypeID"
        " LEFT JOIN StructuralStage s1 ON s1.StructuralStageID = sc1.StructuralStageID"
        " WHERE d.PVTID = ? ORDER BY d.rowid",
        {m.gPVTID});
    rs.DescribeRows([](const Recordset& r) {
        return "The deterministic pathway of class " + r.Raw(1).AsText() + r.Raw(2).AsText();
    });
    const ClassFinder classes(MaxClassSlots);
    const auto& parts = m.gStateClassParts;
    for (; !rs.Eof(); rs.MoveNext()) {
        const int c = FindClass(classes, rs.Fields(1), rs.Fields(2), "LoadDeterministicFromDB");
        const std::string where =
            "The deterministic pathway of class " + rs.Fields(1).AsText() + rs.Fields(2).AsText();
        // Cover and stage come from the class's entry in gStateClassParts (index 1 cover, 2
        // stage), not from the row's text.
        m.gClassCover(kSet, c) = parts(1, c);
        m.gClassStage(kSet, c) = parts(2, c);
        m.gClassStartAge(kSet, c) = Required(rs.Fields(5), where, "StartAge").AsInt();
        m.gClassEndAge(kSet, c) = Required(rs.Fields(6), where, "EndAge").AsInt();
        // A class stored without a successor keeps its ages and has none.
        if (rs.Fields(3).IsNull() && rs.Fields(4).IsNull()) continue;
        const int d = FindClass(classes, rs.Fields(3), rs.Fields(4), "LoadDeterministicFromDB");
        // The successor is kept both as a class number and as pathway 0's destination cover and
        // stage.
        m.gDetSuccessor(c) = static_cast<I16>(d);
        m.gPathToCover(kSet, c, 0) = parts(1, d);
        m.gPathToStage(kSet, c, 0) = parts(2, d);
    }
}

namespace {

// The most pathways any class of the stored set can take: per class, for
// each transition type the most rows one region gives it (the rows of a type
// fill the same pathways in every region), added up.
int StoredPathwaysPerClass(int32_t pvtID) {
    // The innermost query counts rows per class, type and region. The next level keeps the largest
    // region count per class and type, and the next adds those per class. The outer level takes
    // the largest class total, and COALESCE turns no rows into 0. Example: class 5 has type A rows
    // 2 in region 1 and 3 in region 2, plus one B row, so it needs 3 + 1 = 4.
    Recordset rs = DbQuery(
        "SELECT COALESCE(MAX(paths), 0) FROM ("
        " SELECT SUM(most) AS paths FROM ("
        "  SELECT StateClassID, MAX(rows) AS most FROM ("
        "   SELECT p.StateClassID, t.ProbabilisticTransitionType AS type, p.RegionID, COUNT(*) AS rows"
        "   FROM ProbabilisticTransition p INNER JOIN ProbabilisticTransitionType t"
        "     ON t.ProbabilisticTransitionTypeID = p.ProbabilisticTransitionTypeID"
        "   WHERE p.PVTID = ? GROUP BY p.StateClassID, t.ProbabilisticTransitionType, p.RegionID)"
        "  GROUP BY StateClassID, type)"
        " GROUP BY StateClassID)",
        {pvtID});
    // The aggregate is read as a double and truncated to int.
    return rs.Eof() ? 0 : static_cast<int>(rs.Fields(0).AsDouble());
}

}  // namespace

// Pathway ages after a transition are computed from gClassStartAge, which LoadDeterministicFromDB
// fills, so that load has to run first.
void LoadProbabilisticFromDB() {
    Model& m = model();
    // Every error raised inside the block carries this prefix line.
    WithPrefix("Error Reading probabilistic Transitions\r\n", [&] {
        // A negative region count reads as none, and the region loop is then skipped.
        const int R = std::max<int>(m.gNumRegions, 0);
        // The pathway arrays are sized once from the stored counts: growing
        // them row by row copies them for every added pathway.
        int most = 0;
        // Classes are scanned only up to the smaller of MaxClassSlots and the array's bound, so
        // the lookup stays inside gClassPathCount.
        const int lastClass = std::min<int>(MaxClassSlots, m.gClassPathCount.UBound(2));
        for (int c = 1; c <= lastClass; ++c) most = std::max<int>(most, m.gClassPathCount(kSet, c));
        // The sum is an upper bound: any class's existing pathways plus, per type, its largest
        // single-region row count fit within it.
        const int needed = most + StoredPathwaysPerClass(m.gPVTID);
        // Pathway counts and numbers are held as 16-bit values, so a set that needs more is
        // refused instead of overflowing them.
        if (needed > INT16_MAX)
            RefuseStored("The pathway set", "holds " + std::to_string(needed) +
                                                " probabilistic pathways in one state class; at most " +
                                                std::to_string(INT16_MAX) + " can be loaded.");
        // The arrays only grow here; a smaller need keeps the current width.
        if (needed > m.gMaxPathways) {
            m.gMaxPathways = static_cast<I16>(needed);
            RedimModelArrays(-1);
        }
        // The per-region fields and relative ages are read afresh below.
        const int N = std::max<int>(m.gMaxPathways, 0);
        model_detail::DimRegionPathways(m, R, N, false);
        m.gPathRelativeAge.Redim(MaxPVTIndex, MaxClassSlots, N);
        const ClassFinder classes(MaxClassSlots);
        const TypeFinder types;
        const auto& parts = m.gStateClassParts;
        // One type index per class, indexed by class number with slot 0 unused. It persists across
        // regions; only the taken counters are reset.
        std::vector<PathwaysOfType> pathways(MaxClassSlots + 1);

        for (int r = 1; r <= R; ++r) {
            // Resetting taken per region makes each region's k-th row of a type reuse the pathway
            // number the other regions used.
            for (auto& byType : pathways)
                for (auto& entry : byType) entry.second.taken = 0;
            // Rows are matched to the region by its name, compared as binary text. They are read
            // in ID order, and that order decides which pathway each row fills.
            Recordset rs = DbQuery(
                "SELECT p.PVTID, p.RegionID AS RN, t.ProbabilisticTransitionType AS PTType,"
                " s.StructuralStage, c.CoverType, s1.StructuralStage, c1.CoverType,"
                " p.MinAge, p.MaxAge, p.Probability, p.TSD, p.RelativeAge, p.KeepRelAge, p.Proportion,"
                " p.TSDMax, p.RelTSD, p.ToStateClassID"
                " FROM ProbabilisticTransition p"
                " INNER JOIN Region rg ON rg.RegionID = p.RegionID"
                " INNER JOIN ProbabilisticTransitionType t"
                "   ON t.ProbabilisticTransitionTypeID = p.ProbabilisticTransitionTypeID"
                " INNER JOIN StateClass sc ON sc.StateClassID = p.StateClassID"
                " INNER JOIN CoverType c ON c.CoverTypeID = sc.CoverTypeID"
                " INNER JOIN StructuralStage s ON s.StructuralStageID = sc.StructuralStageID"
                " LEFT JOIN StateClass sc1 ON sc1.StateClassID = p.ToStateClassID"
                " LEFT JOIN CoverType c1 ON c1.CoverTypeID = sc1.CoverTypeID"
                " LEFT JOIN StructuralStage s1 ON s1.StructuralStageID = sc1.StructuralStageID"
                " WHERE p.PVTID = ? AND rg.Name = CAST(? AS TEXT) COLLATE BINARY"
                " ORDER BY p.ProbabilisticTransitionID",
                {m.gPVTID, m.gRegionNames.at(r)});
            rs.DescribeRows([&m, r](const Recordset& row) {
                return "The probabilistic pathway " + row.Raw(2).AsText() + " from class " + row.Raw(3).AsText() +
                       row.Raw(4).AsText() + " in region '" + m.gRegionNames.at(r) + "'";
            });
            for (; !rs.Eof(); rs.MoveNext()) {
                const int c = FindClass(classes, rs.Fields(3), rs.Fields(4), "LoadProbabilisticFromDB");
                const int16_t t = types.Number(rs.Fields(2).AsText());

                const int n = TakePathway(m, pathways[c], c, t);

                const std::string where = "The probabilistic pathway " + rs.Fields(2).AsText() + " from class " +
                                          rs.Fields(3).AsText() + rs.Fields(4).AsText() + " in region '" +
                                          m.gRegionNames.at(r) + "'";
                auto value = [&](int column, const char* field) {
                    return Required(rs.Fields(column), where, field);
                };
                // Proportion is read first because the in-memory probability is the stored
                // probability times it: 0.2 with proportion 0.5 is held as 0.1.
                const double propn = value(13, "Proportion").AsDouble();
                m.gPathPropn(kSet, r, c, n) = propn;
                m.gPathProb(kSet, r, c, n) = Var(value(9, "Probability").AsDouble() * propn);
                m.gPathAgeRange(0, kSet, r, c, n) = value(7, "MinAge").AsInt();
                m.gPathAgeRange(1, kSet, r, c, n) = value(8, "MaxAge").AsInt();
                m.gPathMinTSD(kSet, r, c, n) = value(10, "TSD").AsInt();
                m.gPathMaxTSD(kSet, r, c, n) = IntOr(rs.Fields(14), 9999);
                m.gPathRelTSD(kSet, r, c, n) = IntOr(rs.Fields(15), -9999);

                // A destination whose state class row has gone names no class.
                if (rs.Fields(16).IsNull()) RefuseStored(where, "has no destination class.");
                // ToStateClassID is set but its joins found no stage or cover, so the key points
                // at no existing state class; the message quotes the key.
                if (rs.Fields(5).IsNull() || rs.Fields(6).IsNull())
                    RefuseStored(where, "leads to a state class (key " + rs.Fields(16).AsText() +
                                            ") that is not one of the project's state classes.");
                const int d = FindClass(classes, rs.Fields(5), rs.Fields(6), "LoadProbabilisticFromDB");
                // Destination, relative age and keep flag are per set, class and pathway, not per
                // region, so each region's row for a pathway overwrites them and the last region
                // read wins.
                m.gPathToCover(kSet, c, n) = parts(1, d);
                m.gPathToStage(kSet, c, n) = parts(2, d);
                const int16_t relAge = value(11, "RelativeAge").AsInt();
                m.gPathRelativeAge(kSet, c, n) = relAge;
                m.gPathKeepRelAge(kSet, c, n) = value(12, "KeepRelAge").AsBool();
                // A self-transition restarts at the class's own start age. Otherwise RelativeAge
                // is added to the destination's start age, for example 5 + 10 = 15.
                m.gPathAgeAfter(kSet, c, n) = d == c ? m.gClassStartAge(kSet, c)
                                                     : static_cast<I16>(relAge + m.gClassStartAge(kSet, d));
            }
        }
    });
}

// Returns true whenever it completes.
bool SaveDeterministicToDB() {
    Model& m = model();
    // All rows of the set are deleted first, so the inserts below replace the stored table instead
    // of adding to it.
    DbExecute("DELETE FROM DeterministicTransition WHERE PVTID = ?", {m.gPVTID});

    // Ages are prepared in the current set gCurPVT from the per-class working arrays
    // gCurPathToClass and gCurPathRelAge. The rows below are written from slot kSet.
    const int s = m.gCurPVT;
    const int classes = std::clamp<int>(m.gNumClasses, 0, MaxClassSlots);
    for (int c = 1; c <= classes; ++c) {
        // Pathways beyond the working array's bound are not prepared.
        const int paths = std::min<int>(m.gClassPathCount(s, c), m.gCurPathToClass.UBound(2));
        for (int n = 1; n <= paths; ++n) {
            const int d = m.gCurPathToClass(c, n);
            // A pathway to no class keeps its age; the probabilistic save refuses it.
            if (d < 0 || d > MaxClassSlots) continue;
            // Uses the same rule as the probabilistic load: a self-transition takes its own start
            // age, otherwise the destination's start age plus the relative age.
            m.gPathAgeAfter(s, c, n) = d != c ? static_cast<I16>(m.gClassStartAge(s, d) + m.gCurPathRelAge(c, n))
                                              : m.gClassStartAge(s, c);
            m.gPathRelativeAge(s, c, n) = m.gCurPathRelAge(c, n);
        }
    }

    // Indexed by class number, each entry is the class's stored StateClassID; 0 marks a class
    // without a stored row.
    const std::vector<int32_t> keys = store_detail::StoredClassKeys();
    for (int c = 1; c <= classes; ++c) {
        // Classes with no cover, or with no stored key, get no row.
        if (m.gClassCover(kSet, c) <= 0 || keys[c] == 0) continue;
        const int succ = m.gDetSuccessor(c);
        // A successor that is out of range or has no stored key is written as NULL. The load reads
        // such a row as a class without a successor.
        const DbValue to = succ >= 1 && succ <= MaxClassSlots && keys[succ] != 0 ? DbValue(keys[succ]) : DbValue::Null();
        DbExecute("INSERT INTO DeterministicTransition (PVTID, StateClassID, ToStateClassID, StartAge, EndAge)"
                  " VALUES (?, ?, ?, ?, ?)",
                  {m.gPVTID, keys[c], to, m.gClassStartAge(kSet, c), m.gClassEndAge(kSet, c)});
    }
    return true;
}

// FindStateClassByParts takes cover before stage, the reverse of this function's parameter order.
int32_t LookupTransitionForSave(int16_t toStage, int16_t toCover) {
    const int c = FindStateClassByParts(toCover, toStage);
    if (c < 1) return 0;
    const std::string key = store_detail::ClassKeyOfIndex(c);
    // A class index without a stored key yields 0 without consulting gStateClassIDDict.
    return key.empty() ? 0 : KeyOf(model().gStateClassIDDict, key);
}

// Writes one row per region, class and pathway of slot kSet. The per-class fields (destination,
// RelativeAge, KeepRelAge) repeat in every region's row.
bool SaveProbabilisticToDB() {
    Model& m = model();
    WithPrefix("Error saving Scenario. ", [&] {
        // The set's rows are deleted first, so the inserts below replace them.
        DbExecute("DELETE FROM ProbabilisticTransition WHERE PVTID = ?", {m.gPVTID});
        const std::vector<int32_t> keys = store_detail::StoredClassKeys();
        // Classes are limited to both the code table's bound and MaxClassSlots.
        const int classes = std::min(m.gStateClassCodes.UBound(2), MaxClassSlots);

        // Keys of every type number and destination, worked out once.
        std::vector<int32_t> typeKey(MaxDistCode + 1, -1);
        auto keyOfType = [&](int16_t number) {
            // Type numbers outside 0..MaxDistCode yield 0 and are skipped like types without a
            // stored row.
            if (number < 0 || number > MaxDistCode) return int32_t(0);
            int32_t& k = typeKey[number];
            if (k < 0) k = KeyOf(m.gTransTypeIDDict, GetTransTypeCode(number));
            return k;
        };

        for (int r = 1; r <= m.gNumRegions; ++r) {
            const int32_t regionID = m.gRegionIDs.at(r);
            for (int c = 1; c <= classes; ++c) {
                if (m.gClassCover(kSet, c) == 0 || keys[c] == 0) continue;
                const int paths = std::min<int>(m.gClassPathCount(kSet, c), m.gPathType.UBound(3));
                for (int n = 1; n <= paths; ++n) {
                    const int32_t type = keyOfType(m.gPathType(kSet, c, n));
                    // A type without a stored row (no name) has nothing to refer to.
                    if (type == 0) continue;
                    const int dc = FindStateClassByParts(m.gPathToCover(kSet, c, n), m.gPathToStage(kSet, c, n));
                    const int32_t to = dc >= 1 && dc <= MaxClassSlots ? keys[dc] : 0;
                    // A destination cover and stage that no class has, or a class without a stored
                    // key, stops the whole save; the message names the type, the class letters and
                    // its code.
                    if (to == 0)
                        throw KelvoError(kelvo_err::SubscriptOutOfRange, "SaveProbabilisticToDB",
                                         "The transition of type '" + GetTransTypeCode(m.gPathType(kSet, c, n)) +
                                             "' from class " + NumberToLetters(static_cast<int16_t>(c)) + " (" +
                                             m.gStateClassCodes(0, c).toText() +
                                             ") goes to a cover type and structural stage that no state class has.");
                    const double propn = m.gPathPropn(kSet, r, c, n);
                    double prob = m.gPathProb(kSet, r, c, n).toNumber();
                    // Undoes the load's multiplication: 0.1 in memory with proportion 0.5 is
                    // stored as 0.2. A zero proportion stores the probability unchanged.
                    if (propn != 0) prob /= propn;
                    DbExecute(
                        "INSERT INTO ProbabilisticTransition (PVTID, RegionID, ProbabilisticTransitionTypeID,"
                        " StateClassID, ToStateClassID, MinAge, MaxAge, Probability, TSD, RelativeAge, KeepRelAge,"
                        " Proportion, TSDMax, RelTSD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {m.gPVTID, regionID, type, keys[c], to, m.gPathAgeRange(0, kSet, r, c, n),
                         m.gPathAgeRange(1, kSet, r, c, n), prob, m.gPathMinTSD(kSet, r, c, n),
                         m.gPathRelativeAge(kSet, c, n), m.gPathKeepRelAge(kSet, c, n), propn,
                         m.gPathMaxTSD(kSet, r, c, n), m.gPathRelTSD(kSet, r, c, n)});
                }
            }
        }
    });
    return true;
}
