/*
 * Moves each region's initial conditions between the model's arrays and the InitialConditions and
 * InitialConditionsDetails tables. A save does one of two things. When gICSetUp is set, it
 * rewrites the project's rows from the arrays. Otherwise it puts back a copy that
 * KeepStoredInitialConditions read by region number and class codes before the other savers
 * replaced the region and class rows. Loading sizes the record dimension from a count query, then
 * reads one head row and its detail rows per region, keeping each class's record count in count.
 * At the end it trims the record dimension to the largest count read.
 */
#include "store/InitialConditionTables.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <unordered_map>

#include "core/clsDBEngine.h"
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "store/DbValues.h"
#include "store/PVTTables.h"
#include "store/StoreDetail.h"

using store_detail::KeyOf;
using store_detail::Required;
using store_detail::WithPrefix;

namespace {

constexpr long kWrongClassCode = -2147220985;
constexpr float kDefaultArea = 100.0f;

// One detail row being built; when records merge, proportion is their sum and maxAge the largest
// of their maximum ages.
struct Entry {
    int32_t classKey;
    int32_t minAge, maxAge, tsd;
    float proportion;
};

// Its result is taken as the InitialConditionsID of the region's detail rows.
int32_t InsertRegionRow(const std::string& name, const std::string& desc, double area, int32_t maxTSD,
                        int32_t regionID) {
    return gDB().AddRecord("InitialConditions", {name, desc, area, maxTSD, model().gProjectID, regionID}, true);
}

void InsertDetail(int32_t icID, int32_t classKey, int32_t minAge, int32_t maxAge, int32_t tsd, double proportion) {
    DbExecute("INSERT INTO InitialConditionsDetails (InitialConditionsID, StateClassID, MinAge, MaxAge, TSD, Proportion)"
              " VALUES (?, ?, ?, ?, ?, ?)",
              {icID, classKey, minAge, maxAge, tsd, proportion});
}

void SaveFromModel() {
    Model& m = model();
    // The project's region rows go first, so that a repeated save does not add a second row per
    // region.
    DbExecute("DELETE FROM InitialConditions WHERE ProjectID = ?", {m.gProjectID});
    const std::vector<int32_t> keys = store_detail::StoredClassKeys();
    // Clamping keeps the class loop within MaxClassSlots; a negative class count writes no
    // details.
    const int lastClass = std::clamp<int>(m.gNumClasses, 0, MaxClassSlots);

    for (int r = 1; r <= m.gNumRegions; ++r) {
        const int32_t regionID = GetRegionID(static_cast<int16_t>(r));
        const int32_t icID =
            InsertRegionRow(m.gProjectName, "No Description", SingleForDb(m.gRegionArea.at(r)), m.gICMaxTSD.at(r), regionID);

        std::vector<Entry> list;
        // (class key, minimum age, TSD) -> its entry; records sharing them merge.
        std::unordered_map<uint64_t, size_t> found;
        // Every class of the stored pathway set, whether or not a diagram
        // shows its box: records of a class without a box would otherwise be
        // lost, and with no diagram (batch) all of them would.
        for (int c = 1; c <= lastClass; ++c) {
            if (m.gClassCover(1, c) <= 0) continue;
            // Records outside the count array's range, or of a class whose stored key is 0, are
            // left out.
            if (!m.gICCount.InRange(r, c) || keys[c] == 0) continue;
            // The count is capped at the record dimension, so a count larger than the proportion
            // array reads no further than its last record.
            const int records = std::min<int>(m.gICCount(r, c), m.gICProportion.UBound(3));
            for (int k = 1; k <= records; ++k) {
                const float p = m.gICProportion(r, c, k);
                // Written as !(p > 0) so that a NaN share is skipped along with 0 and negative
                // ones.
                if (!(p > 0)) continue;
                const int32_t minAge = m.gICAges(r, c, 0, k), maxAge = m.gICAges(r, c, 1, k), tsd = m.gICTSD(r, c, k);
                // Merge key: the class key in the upper 32 bits, the minimum age in bits 16 to 31,
                // the TSD in the lowest 16; class key 7, age 10 and TSD 0 give 0x00000007000A0000.
                // The maximum age is not part of it.
                const uint64_t id = (static_cast<uint64_t>(static_cast<uint32_t>(keys[c])) << 32) |
                                    (static_cast<uint64_t>(static_cast<uint16_t>(minAge)) << 16) |
                                    static_cast<uint16_t>(tsd);
                // The first record of a key fixes its place in list, so details are written in the
                // order their keys first appear.
                auto [it, added] = found.emplace(id, list.size());
                if (added) {
                    list.push_back({keys[c], minAge, maxAge, tsd, p});
                } else {
                    Entry& e = list[it->second];
                    // Example: records of key 7 from age 10 with TSD 0, shares 0.2 and 0.3 and
                    // maximum ages 19 and 29, become one detail of share 0.5 for ages 10 to 29.
                    e.proportion += p;
                    e.maxAge = std::max(e.maxAge, maxAge);
                }
            }
        }
        // The summed single is stored through SingleForDb, at its shortest decimal form rather
        // than its full double expansion.
        for (const Entry& e : list) InsertDetail(icID, e.classKey, e.minAge, e.maxAge, e.tsd, SingleForDb(e.proportion));
    }
}

// Kept rows are inserted under the current region and class keys. A region whose number is outside
// 1..gNumRegions or whose region ID is negative is dropped, and so is a detail whose stage and
// cover codes name no class.
void PutBack(const KeptInitialConditions& kept) {
    const Model& m = model();
    for (const auto& region : kept.regions) {
        if (region.regionNumber < 1 || region.regionNumber > m.gNumRegions) continue;
        const int32_t regionID = GetRegionID(static_cast<int16_t>(region.regionNumber));
        if (regionID < 0) continue;
        const int32_t icID = InsertRegionRow(region.name, region.description, region.area, region.maxTSD, regionID);
        for (const auto& d : region.details) {
            const int32_t classKey = KeyOf(m.gStateClassIDDict, StateClassKey(d.stage, d.cover));
            if (classKey == 0) continue;  // the class is no longer in the project
            InsertDetail(icID, classKey, d.minAge, d.maxAge, d.tsd, d.proportion);
        }
    }
}

}  // namespace

// Reads in two passes: first the head rows in key order, then every detail row of the project,
// each attached to its head through byID. A detail whose class has no cover type or stage row is
// left out by the joins.
KeptInitialConditions KeepStoredInitialConditions(int32_t projectID) {
    KeptInitialConditions kept;
    if (projectID == 0 || model().gICSetUp) return kept;
    Recordset rows = DbQuery(
        "SELECT ic.InitialConditionsID, reg.RegionNumber, ic.Name, ic.Description, ic.Area, ic.MaxTSD"
        " FROM InitialConditions ic INNER JOIN Region reg ON reg.RegionID = ic.RegionID"
        " WHERE ic.ProjectID = ? ORDER BY ic.InitialConditionsID",
        {projectID});
    std::unordered_map<int32_t, size_t> byID;
    for (; !rows.Eof(); rows.MoveNext()) {
        KeptInitialConditions::Region r;
        r.regionNumber = rows.Fields(1).AsLong();
        r.name = rows.Fields(2).AsText();
        r.description = rows.Fields(3).AsText();
        // An empty area and an empty maximum TSD are kept as 0.
        r.area = rows.Fields(4).IsNull() ? 0.0 : rows.Fields(4).AsDouble();
        r.maxTSD = rows.Fields(5).IsNull() ? 0 : rows.Fields(5).AsLong();
        byID.emplace(rows.Fields(0).AsLong(), kept.regions.size());
        kept.regions.push_back(std::move(r));
    }
    // Ordered by rowid so that PutBack inserts the details in their stored order.
    Recordset details = DbQuery(
        "SELECT d.InitialConditionsID, s.StructuralStage, c.CoverType, d.MinAge, d.MaxAge, d.TSD, d.Proportion"
        " FROM InitialConditionsDetails d"
        " INNER JOIN InitialConditions ic ON ic.InitialConditionsID = d.InitialConditionsID"
        " INNER JOIN StateClass sc ON sc.StateClassID = d.StateClassID"
        " INNER JOIN CoverType c ON c.CoverTypeID = sc.CoverTypeID"
        " INNER JOIN StructuralStage s ON s.StructuralStageID = sc.StructuralStageID"
        " WHERE ic.ProjectID = ? ORDER BY d.rowid",
        {projectID});
    for (; !details.Eof(); details.MoveNext()) {
        auto it = byID.find(details.Fields(0).AsLong());
        // A head whose Region row is missing is not read by the first query, so its details find
        // no entry here and are skipped.
        if (it == byID.end()) continue;
        kept.regions[it->second].details.push_back({details.Fields(1).AsText(), details.Fields(2).AsText(),
                                                    details.Fields(3).AsLong(), details.Fields(4).AsLong(),
                                                    details.Fields(5).AsLong(), details.Fields(6).AsDouble()});
    }
    return kept;
}

void SaveInitialConditionsToDB(const KeptInitialConditions& kept) {
    WithPrefix("Error saving Initial Conditions. ", [&] {
        if (model().gICSetUp) SaveFromModel();
        else PutBack(kept);
    });
}

void LoadInitialConditionsFromDB(MArray<float, 1>& area, MArray<int16_t, 1>& maxTSD, MArray<float, 3>& proportion,
                                 MArray<int16_t, 4>& ages, MArray<int16_t, 3>& tsd, MArray<int16_t, 2>& count) {
    const Model& m = model();
    // A negative region count sizes the arrays to no regions.
    const int R = std::max<int>(m.gNumRegions, 0);
    area.Redim(R);
    maxTSD.Redim(R);
    count.Redim(R, MaxClassSlots);
    // Sized once for the class with the most records; growing while reading
    // copies every region's and class's records each time.
    Recordset counted = DbQuery("SELECT COALESCE(MAX(n), 1) FROM (SELECT COUNT(*) AS n"
                                " FROM InitialConditionsDetails d INNER JOIN InitialConditions ic"
                                " ON ic.InitialConditionsID = d.InitialConditionsID WHERE ic.ProjectID = ?"
                                " GROUP BY d.InitialConditionsID, d.StateClassID)",
                                {m.gProjectID});
    // expected is the largest number of records any one class has in any region, and at least 1.
    // For example, 3 records of one class and 1 of every other give 3. The clamp keeps the bound
    // within int16.
    const int expected = std::clamp<int>(counted.Fields(0).AsLong(), 1, INT16_MAX);
    ages.Redim(R, MaxClassSlots, 1, expected);
    tsd.Redim(R, MaxClassSlots, expected);
    proportion.Redim(R, MaxClassSlots, expected);
    // Find gives the model class number of a stage and cover code pair, below 1 when the model has
    // no such class.
    const store_detail::ClassFinder classes(m.gNumClasses);
    // Two stored classes of one model class are the only way past `expected`.
    const auto Size = [&](int records) {
        ages.RedimPreserve(R, MaxClassSlots, 1, records);
        tsd.RedimPreserve(R, MaxClassSlots, records);
        proportion.RedimPreserve(R, MaxClassSlots, records);
    };
    int most = 1;

    for (int r = 1; r <= R; ++r) {
        const int32_t regionID = GetRegionID(static_cast<int16_t>(r));
        // Only the first head row of the region is read.
        Recordset head = DbQuery("SELECT ic.InitialConditionsID, reg.RegionNumber, ic.Area, ic.MaxTSD"
                                 " FROM InitialConditions ic INNER JOIN Region reg ON reg.RegionID = ic.RegionID"
                                 " WHERE ic.ProjectID = ? AND ic.RegionID = ?",
                                 {m.gProjectID, regionID});
        const std::string region = "region '" + m.gRegionNames.at(r) + "'";
        head.DescribeRows([&](const Recordset&) { return "The initial conditions of " + region; });
        // A region never given initial conditions has the default area, as
        // a new project and a new region have it in the windows, so that a
        // run sees the same area before and after a save.
        if (head.Eof()) {
            area(r) = kDefaultArea;
            continue;
        }
        // A stored area that is none (empty, 0 or less) takes the default. An
        // empty maximum TSD means the region has none.
        const bool noArea = head.Fields(2).IsNull();
        // An empty area reads as 0, so at the next line it is replaced by 100, as a negative area
        // is.
        const float a = noArea ? 0.0f : head.Fields(2).AsSingle();
        area(r) = a > 0 ? a : kDefaultArea;
        maxTSD(r) = head.Fields(3).IsNull() ? int16_t(0) : head.Fields(3).AsInt();
        const int32_t icID = head.Fields(0).AsLong();

        Recordset rs = DbQuery(
            "SELECT d.InitialConditionsID, s.StructuralStage, c.CoverType, d.MinAge, d.MaxAge, d.TSD, d.Proportion"
            " FROM InitialConditionsDetails d"
            " INNER JOIN StateClass sc ON sc.StateClassID = d.StateClassID"
            " INNER JOIN CoverType c ON c.CoverTypeID = sc.CoverTypeID"
            " INNER JOIN StructuralStage s ON s.StructuralStageID = sc.StructuralStageID"
            " WHERE d.InitialConditionsID = ?"
            " ORDER BY CAST(s.StructuralStage AS TEXT) || c.CoverType, d.MinAge, d.MaxAge",
            {icID});
        rs.DescribeRows([&](const Recordset& row) {
            return "The initial-conditions record of class " + row.Raw(1).AsText() + row.Raw(2).AsText() + " in " + region;
        });
        bool records = false;
        for (; !rs.Eof(); rs.MoveNext()) {
            records = true;
            const int c = classes.Find(rs.Fields(1).AsText(), rs.Fields(2).AsText());
            if (c < 1)
                throw KelvoError(kWrongClassCode, "LoadInitialConditionsFromDB",
                                 "Wrong class code found in Initial Conditions");
            // Refused at INT16_MAX, before the increment would pass the int16 range.
            if (count(r, c) == INT16_MAX) throw KelvoError(kelvo_err::Overflow, "LoadInitialConditionsFromDB", "Overflow");
            const int k = ++count(r, c);
            most = std::max(most, k);
            // Growth doubles: with expected 3, a fourth record of one class resizes to 8 records,
            // capped at INT16_MAX.
            if (k > ages.UBound(4)) Size(std::min(2 * k, static_cast<int>(INT16_MAX)));
            const std::string where = "The initial-conditions record of class " + rs.Fields(1).AsText() +
                                      rs.Fields(2).AsText() + " in region '" + m.gRegionNames.at(r) + "'";
            tsd(r, c, k) = Required(rs.Fields(5), where, "TSD").AsInt();
            ages(r, c, 0, k) = Required(rs.Fields(3), where, "MinAge").AsInt();
            ages(r, c, 1, k) = Required(rs.Fields(4), where, "MaxAge").AsInt();
            proportion(r, c, k) = Required(rs.Fields(6), where, "Proportion").AsSingle();
        }
        // The windows store a region never given initial conditions as a row
        // of area 0 without records: the default is its own area then. Any
        // other area that is none was damaged, and taking the default is said.
        const bool withoutConditions = !noArea && a == 0 && !records;
        if (!(a > 0) && !withoutConditions)
            store_detail::NoteDefault("Area of region '" + m.gRegionNames.at(r) +
                                      "' (table InitialConditions) is empty, 0 or negative: the run takes 100.");
    }
    // The record dimension ends at the most records of a class, as before.
    if (ages.UBound(4) > most) Size(most);
}

bool HasInitialConditionRows(int32_t projectID) {
    return !DbQuery("SELECT 1 FROM InitialConditions WHERE ProjectID = ? LIMIT 1", {projectID}).Eof();
}

void LoadInitialConditionsFromDB() {
    Model& m = model();
    LoadInitialConditionsFromDB(m.gRegionArea, m.gICMaxTSD, m.gICProportion, m.gICAges, m.gICTSD, m.gICCount);
}
