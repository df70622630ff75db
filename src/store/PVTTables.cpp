/*
 * Reads a pathway set from the database into the global model and writes it back, keyed by gPVTID.
 * LoadPVTFromDB empties the model arrays, reads the PVT row and then the regions, so that later
 * loaders can size by gNumRegions. It then reads the deterministic pathways, the TSD groups and
 * the probabilistic pathways, and last the diagram places, which are matched against the classes
 * already loaded. SavePVTToDB inserts or updates the PVT row first, so that gPVTID holds the key
 * the child tables are written under; each child save deletes that set's rows and inserts them
 * again.
 */
#include "store/PVTTables.h"

#include <string>
#include <vector>

#include "core/NameCharacters.h"
#include "core/clsDBEngine.h"
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/model/ModelChecks.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "core/TextFileContext.h"
#include "platform/textio_routines.h"
#include "store/DbValues.h"
#include "store/StoreDetail.h"
#include "core/StoreWindows.h"
#include "store/TSDGroupTable.h"
#include "store/TransitionTables.h"

using store_detail::KeyOf;
using store_detail::WithPrefix;

namespace {

// Multiplier 1.0 in every region and no area limits for every type.
void ResetMultiplierDefaults(Model& m) {
    // Negative counts are taken as 0, so the Redim and the loops below never run on a negative
    // size.
    const int R = std::max<int>(m.gNumRegions, 0);
    const int T = std::max<int>(m.gNumTransTypes, 0);
    m.gProbMult.Redim(R + 12, T);
    for (int t = 1; t <= T; ++t) {
        for (int r = 1; r <= R; ++r) m.gProbMult(r, t) = 1.0f;
        // Rows R+1 and R+2 of each type hold -1, and rows 1..R hold 1.0; for example, 3 regions
        // give 1.0 in rows 1..3 and -1 in rows 4 and 5.
        m.gProbMult(R + 1, t) = -1.0f;
        m.gProbMult(R + 2, t) = -1.0f;
    }
}

}  // namespace

bool LoadPVTFromDB() {
    Model& m = model();
    RedimModelArrays(0);
    m.gPVTNames.Redim(MaxPVTIndex);
    m.gPVTNumbers.Redim(MaxPVTIndex);
    // The codes a pathway file read earlier gave its classes name none of
    // the classes loaded here.
    textFiles().PVTClassCodes.Redim(0, 0);

    {
        Recordset rs = DbQuery("SELECT PVTNo, Name FROM PVT WHERE PVTID = ?", {m.gPVTID});
        // With no PVT row the model stays emptied and LoadBody gets false, which it passes on to
        // the menu state.
        if (rs.Eof()) return false;
        rs.DescribeRows([](const Recordset&) { return std::string("The pathway set"); });
        const std::string name = rs.Fields(1).AsText();
        textFiles().gFileBaseName = name;
        // A null PVTNo is stored as 0.
        m.gPVTNumbers(1) = rs.Fields(0).IsNull() ? int16_t(0) : rs.Fields(0).AsInt();
        m.gPVTNames(1) = JoinWords(name);
    }

    LoadRegionsFromDB();
    LoadDeterministicFromDB();
    // The class count is the upper bound of the class codes after the deterministic load, taken as
    // 0 when that bound is negative.
    m.gPVTClassCount(1) = static_cast<I16>(std::max(m.gStateClassCodes.UBound(2), 0));
    storeWindows().ShowUnmodified();

    // LoadBody sets gUseMult again afterwards from the Project row when that row holds a value.
    runSettings().gUseMult = false;
    ResetMultiplierDefaults(m);

    LoadTSDGroupsFromDB();
    LoadProbabilisticFromDB();
    m.gNumClasses = m.gPVTClassCount(1) > 0 ? m.gPVTClassCount(1) : I16(0);
    LoadLocationsFromDB();

    m.gCurPVT = 1;
    m.gPVTName = m.gPVTNames(1);
    storeWindows().SetPathwayLabel("PVT: " + m.gPVTNames(1));
    CheckClasses();
    return true;
}

void LoadRegionsFromDB() {
    Model& m = model();
    Recordset rs =
        DbQuery("SELECT PVTID, RegionNumber, Name FROM Region WHERE PVTID = ? ORDER BY RegionNumber", {m.gPVTID});
    rs.DescribeRows([](const Recordset& r) {
        return r.Raw(2).IsNull() ? "The region number " + r.Raw(1).AsText() : "The region '" + r.Raw(2).AsText() + "'";
    });
    m.gRegionNames.Redim(0);
    // The load's checks have refused numbers given twice or left out.
    for (; !rs.Eof(); rs.MoveNext()) {
        // Numbers outside 1..kMaxRegions are refused; the name array grows to the highest number
        // read, so regions 1, 2 and 3 give gNumRegions 3.
        const int r = static_cast<int>(store_detail::InRange(rs, 1, 1, store_detail::kMaxRegions));
        if (r > m.gRegionNames.UBound(1)) m.gRegionNames.RedimPreserve(r);
        m.gRegionNames.at(r) = rs.Fields(2).AsText();
    }
    m.gNumRegions = static_cast<I16>(m.gRegionNames.UBound(1));
    std::vector<std::string> names;
    for (int r = 1; r <= m.gNumRegions; ++r) names.push_back(m.gRegionNames(r));
    storeWindows().FillRegionList(names);
}

void LoadLocationsFromDB() {
    Model& m = model();
    m.gSlotClass.Redim(MaxClassSlots);
    Recordset rs = DbQuery(
        "SELECT Location.PVTID, Location.LocationIndex, CoverType.CoverType, StructuralStage.StructuralStage"
        " FROM Location"
        " INNER JOIN CoverType ON CoverType.CoverTypeID = Location.CoverTypeID"
        " INNER JOIN StructuralStage ON StructuralStage.StructuralStageID = Location.StructuralStageID"
        " WHERE Location.PVTID = ? ORDER BY Location.LocationIndex",
        {m.gPVTID});
    rs.DescribeRows([](const Recordset& r) {
        return r.Raw(1).IsNull() ? "The diagram place of class " + r.Raw(3).AsText() + r.Raw(2).AsText()
                                 : "The diagram place " + r.Raw(1).AsText();
    });
    // Only classes up to MaxClassSlots are searched for a matching place.
    const int last = std::min(m.gStateClassCodes.UBound(2), MaxClassSlots);
    for (; !rs.Eof(); rs.MoveNext()) {
        const int i = rs.Fields(1).AsInt();
        std::string coverCode = rs.Fields(2).AsText();
        const int16_t cover = GetCoverTypeNumber(coverCode);
        const int16_t stage = rs.Fields(3).AsInt();
        // Index MaxClassSlots itself passes this check.
        if (i < 0 || i > MaxClassSlots)
            store_detail::RefuseStored(rs.NameOf(1), "is outside the diagram: it must be from 0 to " +
                                                         std::to_string(MaxClassSlots) + ".");
        int c = 1;
        while (c <= last && !(m.gClassCover(1, c) == cover && m.gClassStage(1, c) == stage)) ++c;
        // A place whose cover type and stage match no loaded class of pathway 1 is skipped and not
        // kept.
        if (c > last) continue;
        // gClassSlot holds the index plus one, so place 0 is stored as 1; gClassSlot(0) set to 1
        // marks that at least one place was matched.
        m.gClassSlot(c) = static_cast<I16>(i + 1);
        m.gSlotClass(i) = static_cast<I16>(c);
        m.gClassSlot(0) = 1;
    }
}

bool SavePVTToDB(bool isNew) {
    Model& m = model();
    WithPrefix("Error saving PVT. ", [&] {
        // An unnamed set takes the project's name; only its first 50 characters are stored.
        if (m.gPVTNames(1).empty()) m.gPVTNames(1) = m.gProjectName;
        const std::string name = LeftChars(m.gPVTNames(1), 50);
        const char* desc = "Description not provided";
        if (isNew) {
            // The new row's key becomes gPVTID before the child tables below are written under it.
            m.gPVTID = gDB().AddRecord("PVT", {m.gPVTNumbers(1), name, desc}, true);
        } else {
            DbExecute("UPDATE PVT SET PVTNo = ?, Name = ?, Description = ? WHERE PVTID = ?",
                      {m.gPVTNumbers(1), name, desc, m.gPVTID});
        }
        // The order matters: each of these saves deletes and rewrites its rows under the gPVTID
        // set above.
        SaveLocationsToDB();
        SaveRegionsToDB();
        SaveDeterministicToDB();
        SaveProbabilisticToDB();
    });
    return true;
}

bool SaveRegionsToDB() {
    Model& m = model();
    WithPrefix("Error saving Regions. ", [&] {
        DbExecute("DELETE FROM Region WHERE PVTID = ?", {m.gPVTID});
        const int last = m.gRegionNames.UBound(1);
        m.gRegionIDs.Redim(last);
        for (int r = 1; r <= last; ++r)
            m.gRegionIDs(r) = gDB().AddRecord("Region", {m.gPVTID, r, m.gRegionNames(r), "No description provided"}, true);
    });
    return true;
}

bool SaveLocationsToDB() {
    Model& m = model();
    WithPrefix("Error saving Locations. ", [&] {
        DbExecute("DELETE FROM Location WHERE PVTID = ?", {m.gPVTID});
        for (int i = 0; i <= m.gSlotClass.UBound(1); ++i) {
            const int c = m.gSlotClass(i);
            // Slots with no class, a class beyond MaxClassSlots or a cover number of 0 or less
            // write no row.
            if (c < 1 || c > MaxClassSlots || m.gClassCover(1, c) <= 0) continue;
            const int32_t cover = KeyOf(m.gCoverTypeIDDict, GetCoverTypeCode(m.gClassCover(1, c)));
            const int32_t stage = KeyOf(m.gStageIDDict, std::to_string(m.gClassStage(1, c)));
            // A class whose cover type or stage has no stored row has no place to keep.
            if (cover == 0 || stage == 0) continue;
            DbExecute("INSERT INTO Location (PVTID, LocationIndex, CoverTypeID, StructuralStageID) VALUES (?, ?, ?, ?)",
                      {m.gPVTID, i, cover, stage});
        }
    });
    return true;
}

int32_t GetRegionID(int16_t regionNumber) {
    Recordset rs =
        DbQuery("SELECT RegionID FROM Region WHERE PVTID = ? AND RegionNumber = ?", {model().gPVTID, regionNumber});
    // -1 when the set has no region with that number.
    return rs.Eof() ? -1 : rs.Fields(0).AsLong();
}
