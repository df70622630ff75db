/*
 * Loads and saves the project's mapping from transition type to TSD group, held in gTSDGroupDict.
 * Loading joins each TSDGroup row to its type and group rows and keys the entry by the internal
 * number that the TypeFinder gives the stored type code. Saving deletes the project's rows and
 * writes each entry again, turning type numbers and group codes into the stored keys of
 * gTransTypeIDDict and gGroupIDDict.
 */
#include "store/TSDGroupTable.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/model/CodeIDDictionary.h"
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "store/StoreDetail.h"

using store_detail::KeyOf;

void LoadTSDGroupsFromDB() {
    Model& m = model();
    m.gTSDGroupDict.clear();
    Recordset rs = DbQuery(
        "SELECT t.ProbabilisticTransitionType AS DistType, g.ProbabilisticTransitionGroup AS DistGroup"
        " FROM TSDGroup tg"
        " INNER JOIN ProbabilisticTransitionType t"
        "   ON t.ProbabilisticTransitionTypeID = tg.ProbabilisticTransitionTypeID"
        " INNER JOIN ProbabilisticTransitionGroup g"
        "   ON g.ProbabilisticTransitionGroupID = tg.ProbabilisticTransitionGroupID"
        " WHERE tg.ProjectID = ?",
        {m.gProjectID});
    rs.DescribeRows([](const Recordset& r) { return "The TSD group of transition type " + r.Raw(0).AsText(); });
    const store_detail::TypeFinder types;
    for (; !rs.Eof(); rs.MoveNext()) {
        const int32_t number = types.Number(rs.Fields(0).AsText());
        // A type code that appears twice among the project's rows makes emplace fail, and loading
        // stops with KeyAlreadyExists instead of keeping either group.
        if (!m.gTSDGroupDict.emplace(number, rs.Fields(1).AsLong()).second)
            throw KelvoError(kelvo_err::KeyAlreadyExists, "LoadTSDGroupsFromDB",
                             "This key is already associated with an element of this collection");
    }
}

void SaveTSDGroupsToDB() {
    Model& m = model();
    DbExecute("DELETE FROM TSDGroup WHERE ProjectID = ?", {m.gProjectID});
    std::vector<std::pair<int32_t, int32_t>> entries(m.gTSDGroupDict.begin(), m.gTSDGroupDict.end());
    // Sorting by type number writes the rows in the same order whatever order the dictionary
    // iterates in.
    std::sort(entries.begin(), entries.end());
    for (const auto& [number, group] : entries) {
        // Numbers outside the int16_t range cannot be passed to GetTransTypeCode, so they get key
        // 0 and are dropped like a type without a stored row.
        const int32_t type = number >= INT16_MIN && number <= INT16_MAX
                                 ? KeyOf(m.gTransTypeIDDict, GetTransTypeCode(static_cast<int16_t>(number)))
                                 : 0;
        const int32_t groupID = KeyOf(m.gGroupIDDict, std::to_string(group));
        // A key of 0 means the type or group has no stored row, so the entry is not written.
        if (type == 0 || groupID == 0) continue;
        DbExecute("INSERT INTO TSDGroup (ProjectID, ProbabilisticTransitionTypeID, ProbabilisticTransitionGroupID)"
                  " VALUES (?, ?, ?)",
                  {m.gProjectID, type, groupID});
    }
}
