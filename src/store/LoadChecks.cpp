#include "store/LoadChecks.h"

#include <cstdint>
#include <string>

#include "core/model/DbLookups.h"
#include "store/StoreDetail.h"

using store_detail::Bounded;
using store_detail::RefuseStored;

namespace {

// The state classes the loaders can place, by key: every class row whose
// cover type and stage rows exist (cls), and of those the ones whose codes
// are codes of this project's classes (own), as the loaders find a class by
// its codes. ?1 is the project, ?2 its pathway set.
constexpr const char* kClasses =
    "WITH cls AS (SELECT sc.StateClassID AS id, sc.ProjectID AS pid,"
    "   CAST(s.StructuralStage AS TEXT) || c.CoverType AS code"
    "   FROM StateClass sc"
    "   INNER JOIN CoverType c ON c.CoverTypeID = sc.CoverTypeID"
    "   INNER JOIN StructuralStage s ON s.StructuralStageID = sc.StructuralStageID"
    "   WHERE c.CoverType IS NOT NULL AND s.StructuralStage IS NOT NULL),"
    " own AS (SELECT id, code FROM cls WHERE code IN (SELECT code FROM cls WHERE pid = ?1)) ";

std::string Key(const DbValue& v) { return v.IsNull() ? std::string("empty") : v.AsText(); }

// "state class 2300 (key 7) of another project" or "state class key 99999".
std::string NamedClass(const DbValue& key, const DbValue& code) {
    if (code.IsNull()) return "a state class (key " + Key(key) + ") that is not one of the project's state classes";
    return "state class " + code.AsText() + " (key " + Key(key) + ") of another project";
}

void Int16Field(const DbValue& v, const std::string& where, const std::string& field) {
    Bounded(v, INT16_MIN, INT16_MAX, where, field);
}

void CheckPathwaySet(std::optional<int32_t> pvtID) {
    if (!pvtID) RefuseStored("The project (table Project)", "has no pathway set: its PVTID is empty.");
    if (DbQuery("SELECT 1 FROM PVT WHERE PVTID = ?", {*pvtID}).Eof())
        RefuseStored("The project (table Project)", "names a pathway set (PVTID " + std::to_string(*pvtID) +
                                                        ") that is not in the database.");
}

void CheckClasses(int32_t projectID) {
    Recordset rs = DbQuery(
        "SELECT sc.StateClassID, sc.CoverTypeID, sc.StructuralStageID, c.CoverType, s.StructuralStage"
        " FROM StateClass sc"
        " LEFT JOIN CoverType c ON c.CoverTypeID = sc.CoverTypeID"
        " LEFT JOIN StructuralStage s ON s.StructuralStageID = sc.StructuralStageID"
        " WHERE sc.ProjectID = ? AND (c.CoverType IS NULL OR s.StructuralStage IS NULL)"
        " ORDER BY sc.StateClassID LIMIT 1",
        {projectID});
    if (rs.Eof()) return;
    const bool noCover = rs.Fields(3).IsNull();
    const std::string row = noCover ? "The state class (key " + rs.Fields(0).AsText() + ")"
                                    : "The state class (key " + rs.Fields(0).AsText() + ") of cover type " +
                                          rs.Fields(3).AsText();
    if (noCover)
        RefuseStored(row + " (table StateClass, field CoverTypeID)",
                     "has no cover type: its CoverTypeID (" + Key(rs.Fields(1)) +
                         ") is not one of the project's cover types.");
    RefuseStored(row + " (table StateClass, field StructuralStageID)",
                 "has no structural stage: its StructuralStageID (" + Key(rs.Fields(2)) +
                     ") is not one of the project's structural stages.");
}

void CheckDeterministic(int32_t projectID, int32_t pvtID) {
    Recordset rs = DbQuery(std::string(kClasses) +
                               "SELECT d.DeterministicTransitionID, d.StateClassID, f.code, d.ToStateClassID, t.code,"
                               " a.code, d.StartAge, d.EndAge"
                               " FROM DeterministicTransition d"
                               " LEFT JOIN own f ON f.id = d.StateClassID"
                               " LEFT JOIN own t ON t.id = d.ToStateClassID"
                               " LEFT JOIN cls a ON a.id = d.ToStateClassID"
                               " WHERE d.PVTID = ?2 ORDER BY d.rowid",
                           {projectID, pvtID});
    for (; !rs.Eof(); rs.MoveNext()) {
        if (rs.Fields(2).IsNull())
            RefuseStored("A deterministic pathway (key " + rs.Fields(0).AsText() +
                             ") (table DeterministicTransition, field StateClassID)",
                         "starts from a state class (key " + Key(rs.Fields(1)) +
                             ") that is not one of the project's state classes.");
        const std::string where =
            "The deterministic pathway of class " + rs.Fields(2).AsText() + " (table DeterministicTransition)";
        // No successor at all is the class's own business (the run checks
        // that no cells reach such a class); a successor that names nothing is not.
        if (!rs.Fields(3).IsNull() && rs.Fields(4).IsNull())
            RefuseStored("The deterministic pathway of class " + rs.Fields(2).AsText() +
                             " (table DeterministicTransition, field ToStateClassID)",
                         "leads to " + NamedClass(rs.Fields(3), rs.Fields(5)) + ".");
        Int16Field(rs.Fields(6), where, "StartAge");
        Int16Field(rs.Fields(7), where, "EndAge");
    }
}

void CheckProbabilistic(int32_t projectID, int32_t pvtID) {
    Recordset rs = DbQuery(
        std::string(kClasses) +
            "SELECT p.ProbabilisticTransitionID, p.RegionID, rg.Name, p.ProbabilisticTransitionTypeID,"
            " t.ProbabilisticTransitionType, p.StateClassID, f.code, p.ToStateClassID, d.code, a.code,"
            " p.MinAge, p.MaxAge, p.TSD, p.RelativeAge, p.TSDMax, p.RelTSD, p.Probability, p.KeepRelAge, p.Proportion"
            " FROM ProbabilisticTransition p"
            " LEFT JOIN Region rg ON rg.RegionID = p.RegionID"
            "   AND rg.Name IN (SELECT Name FROM Region WHERE PVTID = ?2)"
            " LEFT JOIN ProbabilisticTransitionType t"
            "   ON t.ProbabilisticTransitionTypeID = p.ProbabilisticTransitionTypeID"
            "   AND t.ProbabilisticTransitionType IN"
            "     (SELECT ProbabilisticTransitionType FROM ProbabilisticTransitionType WHERE ProjectID = ?1)"
            " LEFT JOIN own f ON f.id = p.StateClassID"
            " LEFT JOIN own d ON d.id = p.ToStateClassID"
            " LEFT JOIN cls a ON a.id = p.ToStateClassID"
            " WHERE p.PVTID = ?2 ORDER BY p.ProbabilisticTransitionID",
        {projectID, pvtID});
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string type = rs.Fields(4).IsNull() ? std::string() : rs.Fields(4).AsText() + " ";
        // The row as the user knows it; its key only where its class or
        // region cannot name it.
        std::string row = "The probabilistic pathway " + type;
        if (rs.Fields(6).IsNull() || rs.Fields(2).IsNull()) row += "(key " + rs.Fields(0).AsText() + ") ";
        if (!rs.Fields(6).IsNull()) row += "from class " + rs.Fields(6).AsText() + " ";
        if (!rs.Fields(2).IsNull()) row += "in region '" + rs.Fields(2).AsText() + "' ";
        const auto where = [&](const char* field) {
            return row + "(table ProbabilisticTransition, field " + field + ")";
        };
        if (rs.Fields(6).IsNull())
            RefuseStored(where("StateClassID"), "starts from a state class (key " + Key(rs.Fields(5)) +
                                                    ") that is not one of the project's state classes.");
        if (rs.Fields(2).IsNull())
            RefuseStored(where("RegionID"), "is for a region (RegionID " + Key(rs.Fields(1)) +
                                                ") that is not one of the project's regions.");
        if (rs.Fields(4).IsNull())
            RefuseStored(where("ProbabilisticTransitionTypeID"),
                         "has a transition type (ProbabilisticTransitionTypeID " + Key(rs.Fields(3)) +
                             ") that is not one of the project's transition types.");
        if (rs.Fields(8).IsNull())
            RefuseStored(where("ToStateClassID"), "leads to " + NamedClass(rs.Fields(7), rs.Fields(9)) + ".");
        const std::string table = row + "(table ProbabilisticTransition)";
        Int16Field(rs.Fields(10), table, "MinAge");
        Int16Field(rs.Fields(11), table, "MaxAge");
        Int16Field(rs.Fields(12), table, "TSD");
        Int16Field(rs.Fields(13), table, "RelativeAge");
        if (!rs.Fields(14).IsNull()) Int16Field(rs.Fields(14), table, "TSDMax");
        if (!rs.Fields(15).IsNull()) Int16Field(rs.Fields(15), table, "RelTSD");
        store_detail::Required(rs.Fields(16), table, "Probability");
        store_detail::Required(rs.Fields(17), table, "KeepRelAge");
        store_detail::Required(rs.Fields(18), table, "Proportion");
    }
}

void CheckInitialConditions(int32_t projectID, int32_t pvtID) {
    {
        Recordset rs = DbQuery(
            "SELECT ic.InitialConditionsID, ic.RegionID FROM InitialConditions ic"
            " LEFT JOIN Region rg ON rg.RegionID = ic.RegionID AND rg.PVTID = ?2"
            " WHERE ic.ProjectID = ?1 AND rg.RegionID IS NULL LIMIT 1",
            {projectID, pvtID});
        if (!rs.Eof())
            RefuseStored("The initial conditions (table InitialConditions, key " + rs.Fields(0).AsText() + ")",
                         "are for a region (RegionID " + Key(rs.Fields(1)) +
                             ") that is not one of the project's regions.");
    }
    Recordset rs = DbQuery(std::string(kClasses) +
                               "SELECT rg.Name, d.StateClassID, f.code, a.code, d.MinAge, d.MaxAge, d.TSD, d.Proportion"
                               " FROM InitialConditionsDetails d"
                               " INNER JOIN InitialConditions ic ON ic.InitialConditionsID = d.InitialConditionsID"
                               " INNER JOIN Region rg ON rg.RegionID = ic.RegionID"
                               " LEFT JOIN own f ON f.id = d.StateClassID"
                               " LEFT JOIN cls a ON a.id = d.StateClassID"
                               " WHERE ic.ProjectID = ?1 ORDER BY d.rowid",
                           {projectID});
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string in = " in region '" + rs.Fields(0).AsText() + "'";
        if (rs.Fields(2).IsNull())
            RefuseStored("An initial-conditions record" + in + " (table InitialConditionsDetails, field StateClassID)",
                         "names " + NamedClass(rs.Fields(1), rs.Fields(3)) + ".");
        const std::string where =
            "The initial-conditions record of class " + rs.Fields(2).AsText() + in + " (table InitialConditionsDetails)";
        Int16Field(rs.Fields(4), where, "MinAge");
        Int16Field(rs.Fields(5), where, "MaxAge");
        Int16Field(rs.Fields(6), where, "TSD");
        store_detail::Required(rs.Fields(7), where, "Proportion");
    }
}

void CheckLocations(int32_t projectID, int32_t pvtID) {
    Recordset rs = DbQuery(std::string(kClasses) +
                               "SELECT l.LocationIndex, c.CoverType, s.StructuralStage FROM Location l"
                               " LEFT JOIN CoverType c ON c.CoverTypeID = l.CoverTypeID"
                               " LEFT JOIN StructuralStage s ON s.StructuralStageID = l.StructuralStageID"
                               " WHERE l.PVTID = ?2 AND (c.CoverType IS NULL OR s.StructuralStage IS NULL"
                               "   OR CAST(s.StructuralStage AS TEXT) || c.CoverType NOT IN (SELECT code FROM own))"
                               " ORDER BY l.LocationIndex LIMIT 1",
                           {projectID, pvtID});
    if (rs.Eof()) return;
    const std::string where = "The diagram place " + Key(rs.Fields(0)) + " (table Location, field LocationIndex)";
    if (rs.Fields(1).IsNull() || rs.Fields(2).IsNull())
        RefuseStored(where, "names a cover type or structural stage that is not one of the project's.");
    RefuseStored(where, "is for class " + rs.Fields(2).AsText() + rs.Fields(1).AsText() +
                            ", which is not one of the project's state classes.");
}

}  // namespace

void RefuseRowsTheLoadCannotPlace(int32_t projectID, std::optional<int32_t> pvtID) {
    CheckPathwaySet(pvtID);
    CheckClasses(projectID);
    CheckDeterministic(projectID, *pvtID);
    CheckProbabilistic(projectID, *pvtID);
    CheckInitialConditions(projectID, *pvtID);
    CheckLocations(projectID, *pvtID);
}
