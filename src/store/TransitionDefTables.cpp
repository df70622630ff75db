/*
 * Saves and loads the project's transition groups, transition types and each type's group
 * memberships. Saving deletes the group and type rows, inserts the named ones and rebuilds the key
 * dictionaries after each table, so memberships are written last with the new keys. Loading checks
 * the number of groups and the highest group code against MaxDistGrps, fills names and
 * descriptions, and numbers the type codes. It then gathers each type's groups and builds the
 * per-group member lists. Every per-type array is resized to the new type count before both
 * dictionaries are rebuilt.
 */
#include "store/TransitionDefTables.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CSession.h"
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "store/DbValues.h"
#include "store/StoreDetail.h"

void SaveTransitionDefsToDB() {
    Model& m = model();
    const int32_t project = m.gProjectID;
    DbExecute("DELETE FROM ProbabilisticTransitionGroup WHERE ProjectID = ?", {project});
    DbExecute("DELETE FROM ProbabilisticTransitionType WHERE ProjectID = ?", {project});

    // Group codes run from 1 to the smaller of MaxDistGrps and the names array's bound; a group
    // without a name is not stored.
    const int lastGroup = std::min<int>(session().MaxDistGrps, m.gTransGroupNames.UBound(1));
    for (int g = 1; g <= lastGroup; ++g) {
        if (m.gTransGroupNames(g).empty()) continue;
        const std::string& desc = m.gTransGroupDescriptions.at(g);
        DbExecute("INSERT INTO ProbabilisticTransitionGroup (ProjectID, ProbabilisticTransitionGroup, Name, Description)"
                  " VALUES (?, ?, ?, ?)",
                  {project, g, m.gTransGroupNames(g), desc.empty() ? std::string(" ") : desc});
    }
    // Rebuilding here puts the keys just inserted into gGroupIDDict, which the membership loop
    // below looks up.
    BuildGroupDictionary();

    const int n = m.gNumTransTypes;
    for (int t = 1; t <= n; ++t) {
        if (m.gTransTypeNames.at(t).empty()) continue;
        const std::string& desc = m.gTransTypeDescriptions.at(t);
        DbExecute("INSERT INTO ProbabilisticTransitionType (ProjectID, ProbabilisticTransitionType, Name, Description)"
                  " VALUES (?, ?, ?, ?)",
                  {project, m.gTransTypeCodes.at(0, t).toText(), m.gTransTypeNames(t),
                   desc.empty() ? std::string(" ") : desc});
    }
    BuildTransTypeDictionary();

    // k walks the three group slots each type has.
    for (int k = 1; k <= 3; ++k) {
        for (int t = 1; t <= n; ++t) {
            // A group given a type twice is one membership.
            const int16_t code = m.gTransTypeGroups.at(k, t);
            bool before = false;
            // For example, a type with groups (4, 4, 7) skips slot 2 because it repeats slot 1, so
            // rows are written for 4 and 7 only.
            for (int j = 1; j < k; ++j) before = before || m.gTransTypeGroups.at(j, t) == code;
            if (before) continue;
            const int32_t group = store_detail::KeyOf(m.gGroupIDDict, std::to_string(code));
            // A code with no stored group, such as an empty slot, yields no key and writes
            // nothing.
            if (group <= 0) continue;
            const int32_t type = store_detail::KeyOf(m.gTransTypeIDDict, m.gTransTypeCodes(0, t).toText());
            // A type without a name was not stored, and neither are its memberships.
            if (type <= 0 || m.gTransTypeNames(t).empty()) continue;
            DbExecute("INSERT INTO ProbTransGroupProbTrans (probabilisticTransitionGroupID, probabilisticTransitionTypeID)"
                      " VALUES (?, ?)",
                      {group, type});
        }
    }
}

void LoadTransitionDefsFromDB() {
    Model& m = model();
    const int G = session().MaxDistGrps;
    const int32_t project = m.gProjectID;

    Recordset groups = DbQuery(
        "SELECT ProbabilisticTransitionGroupID AS GID, ProbabilisticTransitionGroup, Name, Description"
        " FROM ProbabilisticTransitionGroup WHERE ProjectID = ? ORDER BY ProbabilisticTransitionGroupID",
        {project});
    const std::string maxGrp = "The GlobalSetting.MaxGrp value of " + std::to_string(G);
    // Both the row count and the highest code are checked, because codes index the arrays 1..G
    // directly. Three groups coded 1, 2 and 40 fail the second check when G is 30.
    if (groups.RecordCount() > G)
        throw KelvoError(-1, "",
                         maxGrp + " is not large enough to support the number you have defined in "
                                  "ProbabilisticTransitionGroup (" +
                             std::to_string(groups.RecordCount()) + ").");
    {
        Recordset top = DbQuery("SELECT Max(ProbabilisticTransitionGroup) FROM ProbabilisticTransitionGroup"
                                " WHERE ProjectID = ?",
                                {project});
        const Field v = top.Fields(0);
        if (!v.IsNull() && v.AsLong() > G)
            throw KelvoError(-1, "",
                             maxGrp + " is not large enough to support the highest code value you have defined in "
                                      "ProbabilisticTransitionGroup (" +
                                 v.AsText() + ").");
    }
    m.gTransGroupNames.Redim(G);
    m.gTransGroupDescriptions.Redim(G);
    groups.DescribeRows([](const Recordset& r) {
        return r.Raw(2).IsNull() ? "The transition group " + r.Raw(1).AsText()
                                 : "The transition group '" + r.Raw(2).AsText() + "'";
    });
    for (; !groups.Eof(); groups.MoveNext()) {
        const int g = groups.Fields(1).AsInt();
        m.gTransGroupNames.at(g) = groups.Fields(2).AsText();
        m.gTransGroupDescriptions.at(g) = TrimmedText(groups.Fields(3));
    }

    Recordset types = DbQuery(
        "SELECT ProbabilisticTransitionTypeID AS ID, ProbabilisticTransitionType, Name, Description"
        " FROM ProbabilisticTransitionType WHERE ProjectID = ? ORDER BY ProbabilisticTransitionTypeID",
        {project});
    const int n = static_cast<int>(types.RecordCount());
    // Internal numbers run from FirstInternalNumber to MaxDistCode, which caps how many types can
    // be numbered.
    if (n > MaxDistCode - FirstInternalNumber + 1)
        throw KelvoError(kelvo_err::Overflow, "LoadTransitionDefsFromDB",
                         "The project has more transition types than the program can number.");
    // gProbMult holds R regional rows plus 12 more per type; the regional rows start at 1, and
    // rows R+1 and R+2 start at -1.
    const int R = std::max<int>(m.gNumRegions, 0);
    m.gNumTransTypes = static_cast<I16>(n);
    m.gTypeCodeByIndex.Redim(n);
    m.gTransTypeNames.Redim(n);
    m.gTransTypeDescriptions.Redim(n);
    m.gTransTypeGroups.Redim(3, n);
    // gTransTypeIndex maps an internal number back to its type index, so it is sized by
    // MaxDistCode, not by the type count.
    m.gTransTypeIndex.Redim(MaxDistCode);
    m.gTransGroupMembers.Redim(G, n);
    m.gProbMult.Redim(R + 12, n);
    m.gGroupAreaLimits.Redim(G, 2 * MaxTimeIntervals);
    // Every group starts with -1 in each of its two limits per time interval.
    for (int g = 1; g <= G; ++g)
        for (int j = 1; j <= 2 * MaxTimeIntervals; ++j) m.gGroupAreaLimits(g, j) = -1.0f;
    // gTransTypeCodes is left with no type columns before the codes are added below.
    m.gTransTypeCodes.Redim(1, 0);

    std::unordered_map<int32_t, int> indexOfKey;
    types.DescribeRows([](const Recordset& r) { return "The transition type " + r.Raw(1).AsText(); });
    // t is the row's position in key order, starting at 1; indexOfKey records it so membership
    // rows can find their type index by stored key.
    for (int t = 1; !types.Eof(); types.MoveNext(), ++t) {
        const int16_t number = AddTransTypeCode(types.Fields(1).AsText());
        m.gTypeCodeByIndex(t) = number;
        m.gTransTypeNames(t) = types.Fields(2).AsText();
        m.gTransTypeDescriptions(t) = TrimmedText(types.Fields(3));
        m.gTransTypeIndex.at(number) = static_cast<I16>(t);
        for (int r = 1; r <= R; ++r) m.gProbMult(r, t) = 1.0f;
        m.gProbMult(R + 1, t) = -1.0f;
        m.gProbMult(R + 2, t) = -1.0f;
        indexOfKey.emplace(types.Fields(0).AsLong(), t);
    }

    // Memberships of every type in one pass, in the order the rows were stored.
    Recordset members = DbQuery(
        "SELECT m.probabilisticTransitionTypeID, g.ProbabilisticTransitionGroup AS GCODE, t.ProbabilisticTransitionType"
        " FROM ProbTransGroupProbTrans m"
        " INNER JOIN ProbabilisticTransitionGroup g"
        "   ON g.ProbabilisticTransitionGroupID = m.probabilisticTransitionGroupID"
        " INNER JOIN ProbabilisticTransitionType t"
        "   ON t.ProbabilisticTransitionTypeID = m.probabilisticTransitionTypeID"
        " WHERE t.ProjectID = ? ORDER BY m.rowid",
        {project});
    members.DescribeRows(
        [](const Recordset& r) { return "The group membership of transition type " + r.Raw(2).AsText(); });
    // Group codes of each type in the order its rows were stored; a group
    // stored twice for one type (as earlier builds could) is one membership.
    std::vector<std::vector<int>> groupsOf(n + 1);
    for (; !members.Eof(); members.MoveNext()) {
        auto it = indexOfKey.find(members.Fields(0).AsLong());
        if (it == indexOfKey.end()) continue;  // the join keeps only the project's types
        std::vector<int>& groups = groupsOf[it->second];
        const int g = members.Fields(1).AsInt();
        if (std::find(groups.begin(), groups.end(), g) != groups.end()) continue;
        groups.push_back(g);
        // The model holds three groups per type; a fourth would be lost.
        if (groups.size() > 3)
            store_detail::RefuseStored(members.NameOf(0), "is one more than the three groups a transition type can belong to.");
    }
    std::vector<int> count(G + 1, 0);  // members per group
    for (int t = 1; t <= n; ++t) {
        const int k3 = std::min<int>(3, static_cast<int>(groupsOf[t].size()));
        for (int k = 1; k <= k3; ++k) {
            int g = groupsOf[t][k - 1];
            // A code outside 0..G is kept in its slot as 0 and gets no member entry.
            if (g > G || g < 0) g = 0;
            m.gTransTypeGroups(k, t) = static_cast<I16>(g);
            if (g == 0) continue;
            // The member list widens by one column whenever a group's count passes its width,
            // which starts at n after the Redim above.
            if (++count[g] > m.gTransGroupMembers.UBound(2)) m.gTransGroupMembers.RedimPreserve(G, count[g]);
            m.gTransGroupMembers(g, count[g]) = static_cast<I16>(t);
        }
    }
    int most = 0;
    for (int g = 1; g <= G; ++g) {
        // Column 0 holds each group's member count and columns 1..count hold type indexes. For
        // example, group 2 with types 1 and 3 holds (2,0)=2, (2,1)=1, (2,2)=3.
        m.gTransGroupMembers(g, 0) = static_cast<I16>(count[g]);
        most = std::max(most, count[g]);
    }
    // The width is trimmed to the largest member count.
    m.gTransGroupMembers.RedimPreserve(G, most);

    // The remaining per-type arrays are laid out again at the new type count.
    m.gYearTypeMults.Redim(5, n);
    m.gLandscapeMults.Redim(n, 7);
    m.gLFMults.Redim(n, 6);
    m.gTypeLCF.Redim(n);
    m.gTypeYSG.Redim(n);
    m.gAnnualMults.Redim(MaxTimesteps, n);
    m.gTrendValues.Redim(n, 100);
    m.gTrendSteps.Redim(n, 100);

    // Both dictionaries are rebuilt from the rows just loaded, so their keys belong to this
    // project.
    BuildTransTypeDictionary();
    BuildGroupDictionary();
}
