#include "store/AreaLimitTables.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/CSession.h"
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "store/DbValues.h"
#include "store/PVTTables.h"
#include "store/StoreDetail.h"

using store_detail::KeyOf;

namespace {

std::string CodeOf(const Model& m, int t) { return GetTransTypeCode(m.gTypeCodeByIndex.at(t)); }

int32_t TypeKey(const Model& m, int t) { return KeyOf(m.gTransTypeIDDict, CodeOf(m, t)); }

// The rows the project has in the database, as the last load read them or
// the last save wrote them: multipliers by (type code, region number), area
// limits by type code.
struct StoredRows {
    std::set<std::pair<std::string, int>> mults;
    std::set<std::string> limits;
};
StoredRows& rowsWritten() {
    static StoredRows rows;
    return rows;
}

// One value as memory held it after the last load or save, and whether a
// stored row holds it.
struct Kept {
    float value;
    bool stored = false;
};
// A type's multipliers by region number and its area limits.
struct TypeKept {
    std::map<int, Kept> regions;
    Kept areaMin{-1.0f}, areaMax{-1.0f};
};
std::map<std::string, TypeKept>& kept() {
    static std::map<std::string, TypeKept> types;
    return types;
}
// A type the load did not give (none is added while the file is unread
// but by the definitions) as the defaults.
TypeKept KeptOf(const std::string& code) {
    const auto found = kept().find(code);
    return found == kept().end() ? TypeKept{} : found->second;
}
Kept KeptIn(const TypeKept& k, int r) {
    const auto found = k.regions.find(r);
    return found == k.regions.end() ? Kept{1.0f} : found->second;
}

// A load that could not read the .mlt the project names gave the values
// that no stored row holds from the model's defaults, not from the file: a
// save stores a value only where a row held it or it changed since, so that
// the file gives the rest when it is back.
bool FileUnread() {
    const Model& m = model();
    return m.gMultFileUnread && !m.gMultFileName.empty();
}
bool Stores(const Kept& k, float now) { return k.stored || now != k.value; }

void NoGroupLimits(Model& m, int columns) {
    const int G = session().MaxDistGrps;
    m.gGroupAreaLimits.Redim(G, columns);
    for (int g = 1; g <= G; ++g)
        for (int j = 1; j <= columns; ++j) m.gGroupAreaLimits(g, j) = -1.0f;
}

// "20, 1, 40, 100".
std::string Listed(const MArray<I16, 1>& starts) {
    std::string list;
    for (int i = 0; i <= starts.UBound(1); ++i) list += (i == 0 ? "" : ", ") + std::to_string(starts(i));
    return list;
}

// Earlier builds stored starts that fall (a break point typed beyond the
// end, a multiplier file's interval line read before its reader refused
// it). Interval i is its end, starts(i), with the limits stored under its
// number: each is read at the place of its end in rising order, so that no
// interval takes the limits of another. For each stored number 1..n, the
// number it is read under (entry 0 unused); empty when nothing falls.
std::vector<int> RisingIntervals(const MArray<I16, 1>& starts) {
    const int n = starts.UBound(1);
    bool falls = false;
    for (int i = 1; i <= n; ++i) falls = falls || starts(i) < starts(i - 1);
    if (!falls) return {};
    std::vector<int> byEnd(static_cast<size_t>(n));
    std::iota(byEnd.begin(), byEnd.end(), 1);
    std::stable_sort(byEnd.begin(), byEnd.end(), [&](int a, int b) { return starts(a) < starts(b); });
    std::vector<int> number(static_cast<size_t>(n) + 1, 0);
    for (int k = 1; k <= n; ++k) number[static_cast<size_t>(byEnd[static_cast<size_t>(k - 1)])] = k;
    return number;
}

// The starts read under those numbers (some start falls, so there are at
// least two). The first interval begins no later than its end: a start
// beyond it comes down to it, so that no limit is lost.
MArray<I16, 1> RisenStarts(const MArray<I16, 1>& starts, const std::vector<int>& number) {
    const int n = starts.UBound(1);
    MArray<I16, 1> risen;
    risen.Redim(n);
    for (int i = 1; i <= n; ++i) risen(number[static_cast<size_t>(i)]) = starts(i);
    risen(0) = std::min(starts(0), risen(1));
    return risen;
}

}  // namespace

void SaveAreaLimitsByType() {
    const Model& m = model();
    const int R = m.gNumRegions;
    const bool unread = FileUnread();
    rowsWritten().limits.clear();
    for (int t = 1; t <= m.gNumTransTypes; ++t) {
        const float lo = m.gProbMult.at(R + 1, t), hi = m.gProbMult.at(R + 2, t);
        const std::string code = CodeOf(m, t);
        const TypeKept k = KeptOf(code);
        // With the file unread a row of no limits too, in place of the file's.
        if (unread ? !(Stores(k.areaMin, lo) || Stores(k.areaMax, hi)) : lo == -1.0f && hi == -1.0f) continue;
        const int32_t type = TypeKey(m, t);
        if (type == 0) continue;
        DbExecute("INSERT INTO AreaLimitByType (ProbabilisticTransitionTypeID, AreaMin, AreaMax) VALUES (?, ?, ?)",
                  {type, SingleForDb(lo), SingleForDb(hi)});
        rowsWritten().limits.insert(code);
    }
}

void SaveAreaLimitsByGroup() {
    const Model& m = model();
    DbExecute("DELETE FROM AreaLimitByGroupTimestep WHERE ProjectID = ?", {m.gProjectID});
    const int I = m.gNumIntervals;
    if (I <= 0) return;
    for (int i = 0; i <= I; ++i)
        DbExecute("INSERT INTO AreaLimitByGroupTimestep (ProjectID, StepStart) VALUES (?, ?)",
                  {m.gProjectID, m.gIntervalStarts.at(i)});
    const int G = std::min<int>(session().MaxDistGrps, m.gGroupAreaLimits.UBound(1));
    for (int g = 1; g <= G; ++g) {
        for (int i = 1; i <= I; ++i) {
            const float lo = m.gGroupAreaLimits.at(g, 2 * i - 1), hi = m.gGroupAreaLimits.at(g, 2 * i);
            if (lo == -1.0f && hi == -1.0f) continue;
            const int32_t group = KeyOf(m.gGroupIDDict, std::to_string(g));
            if (group == 0) continue;
            DbExecute("INSERT INTO AreaLimitByGroup (ProbabilisticTransitionGroupID, TimestepNum, AreaMin, AreaMax)"
                      " VALUES (?, ?, ?, ?)",
                      {group, i, static_cast<double>(lo), static_cast<double>(hi)});
        }
    }
}

void SaveTransitionMultipliers() {
    const Model& m = model();
    const int T = std::min<int>(m.gNumTransTypes, m.gTransTypeInUse.UBound(1));
    const bool unread = FileUnread();
    rowsWritten().mults.clear();
    for (int r = 1; r <= m.gNumRegions; ++r) {
        const int32_t region = GetRegionID(static_cast<int16_t>(r));
        for (int t = 1; t <= T; ++t) {
            if (m.gTransTypeInUse(t) == 0) continue;
            const std::string code = CodeOf(m, t);
            const float value = m.gProbMult.at(r, t);
            if (unread && !Stores(KeptIn(KeptOf(code), r), value)) continue;
            const int32_t type = TypeKey(m, t);
            if (type == 0) continue;
            DbExecute("INSERT INTO ProbabilisticTransitionMultipliers (ProbabilisticTransitionTypeID, RegionID,"
                      " Multiplier) VALUES (?, ?, ?)",
                      {type, region, SingleForDb(value)});
            rowsWritten().mults.emplace(code, r);
        }
    }
}

void KeepStoredMultipliers() {
    const Model& m = model();
    const StoredRows& rows = rowsWritten();
    std::map<std::string, TypeKept>& types = kept();
    types.clear();
    const int R = m.gNumRegions;
    for (int t = 1; t <= m.gNumTransTypes; ++t) {
        const std::string code = CodeOf(m, t);
        TypeKept& k = types[code];
        for (int r = 1; r <= R; ++r) k.regions[r] = {m.gProbMult.at(r, t), rows.mults.contains({code, r})};
        const bool limits = rows.limits.contains(code);
        k.areaMin = {m.gProbMult.at(R + 1, t), limits};
        k.areaMax = {m.gProbMult.at(R + 2, t), limits};
    }
}

void LoadAreaLimitsByType() {
    Model& m = model();
    rowsWritten().limits.clear();
    Recordset rs = DbQuery("SELECT pt.ProbabilisticTransitionType, al.AreaMin, al.AreaMax"
                           " FROM AreaLimitByType al INNER JOIN ProbabilisticTransitionType pt"
                           "   ON al.ProbabilisticTransitionTypeID = pt.ProbabilisticTransitionTypeID"
                           " WHERE pt.ProjectID = ?",
                           {m.gProjectID});
    if (rs.Eof()) return;
    rs.DescribeRows([](const Recordset& r) { return "The area limit of transition type " + r.Raw(0).AsText(); });
    const int R = m.gNumRegions;
    const store_detail::TypeFinder types;
    for (; !rs.Eof(); rs.MoveNext()) {
        const int t = types.Index(rs.Fields(0).AsText(), "LoadAreaLimitsByType");
        m.gProbMult.at(R + 1, t) = rs.Fields(1).AsSingle();
        m.gProbMult.at(R + 2, t) = rs.Fields(2).AsSingle();
        rowsWritten().limits.insert(CodeOf(m, t));
    }
}

void LoadAreaLimitsByGroup() {
    Model& m = model();
    // In the order saved: the limits are stored by interval number, and
    // each stays with the start saved under that number.
    Recordset steps = DbQuery(
        "SELECT StepStart FROM AreaLimitByGroupTimestep WHERE ProjectID = ? ORDER BY AreaLimitByGroupTimestepID",
        {m.gProjectID});
    if (steps.Eof()) {
        // The intervals of a multiplier file read in this load stand; those
        // of the project loaded before must not.
        if (m.gMultFileName.empty()) {
            m.gNumIntervals = 0;
            m.gIntervalStarts.Redim(0);
            NoGroupLimits(m, 2 * MaxTimeIntervals);
        }
        return;
    }
    steps.DescribeRows([](const Recordset&) { return std::string("A start of the area-limit intervals"); });
    const int I = static_cast<int>(steps.RecordCount()) - 1;
    MArray<I16, 1> starts;
    starts.Redim(I);
    for (int i = 0; !steps.Eof(); steps.MoveNext(), ++i) starts(i) = steps.Fields(0).AsInt();
    const std::vector<int> number = RisingIntervals(starts);
    if (!number.empty()) {
        MArray<I16, 1> risen = RisenStarts(starts, number);
        steps.DescribeRows([](const Recordset&) { return std::string("The starts of the area-limit intervals"); });
        store_detail::NoteChange(steps.NameOf(0) + " fall: " + Listed(starts) + ". They are read in rising order, " +
                                 Listed(risen) +
                                 ", each interval with the limits stored with it; the next save stores this order.");
        starts = std::move(risen);
    }
    Recordset rs = DbQuery("SELECT pg.ProbabilisticTransitionGroup, al.AreaMin, al.AreaMax, al.TimestepNum"
                           " FROM AreaLimitByGroup al INNER JOIN ProbabilisticTransitionGroup pg"
                           "   ON al.ProbabilisticTransitionGroupID = pg.ProbabilisticTransitionGroupID"
                           " WHERE pg.ProjectID = ?",
                           {m.gProjectID});
    rs.DescribeRows([](const Recordset& r) {
        std::string row = "The area limit of transition group " + r.Raw(0).AsText();
        return r.Raw(3).IsNull() ? row : row + " in interval " + r.Raw(3).AsText();
    });
    m.gNumIntervals = static_cast<I16>(I);
    m.gIntervalStarts = std::move(starts);
    NoGroupLimits(m, 2 * I);
    for (; !rs.Eof(); rs.MoveNext()) {
        const int g = rs.Fields(0).AsInt();
        int i = static_cast<int>(store_detail::InRange(rs, 3, 1, I));
        if (!number.empty()) i = number[static_cast<size_t>(i)];
        m.gGroupAreaLimits.at(g, 2 * i - 1) = rs.Fields(1).AsSingle();
        m.gGroupAreaLimits.at(g, 2 * i) = rs.Fields(2).AsSingle();
    }
}

void LoadTransitionMultipliers() {
    Model& m = model();
    rowsWritten().mults.clear();
    Recordset rs = DbQuery("SELECT pt.ProbabilisticTransitionType, rg.RegionNumber, ml.Multiplier"
                           " FROM ProbabilisticTransitionMultipliers ml"
                           " INNER JOIN ProbabilisticTransitionType pt"
                           "   ON ml.ProbabilisticTransitionTypeID = pt.ProbabilisticTransitionTypeID"
                           " INNER JOIN Region rg ON ml.RegionID = rg.RegionID"
                           " WHERE pt.ProjectID = ?",
                           {m.gProjectID});
    if (rs.Eof()) return;
    rs.DescribeRows([](const Recordset& r) {
        return "The multiplier of transition type " + r.Raw(0).AsText() + " in region number " + r.Raw(1).AsText();
    });
    const store_detail::TypeFinder types;
    for (; !rs.Eof(); rs.MoveNext()) {
        const int t = types.Index(rs.Fields(0).AsText(), "LoadTransitionMultipliers");
        const int r = rs.Fields(1).AsInt();
        if (r < 1 || r > m.gNumRegions)
            throw KelvoError(kelvo_err::SubscriptOutOfRange, "LoadTransitionMultipliers", "Subscript out of range");
        m.gProbMult(r, t) = rs.Fields(2).AsSingle();
        rowsWritten().mults.emplace(CodeOf(m, t), r);
    }
}
