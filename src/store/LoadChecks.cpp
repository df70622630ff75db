#include "store/LoadChecks.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/clsDBEngine.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "store/StoreDetail.h"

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

// "<row> (project 'Alpha', table T, field F)": a load of several projects
// (a batch, an export) says which one failed.
std::string Named(const std::string& row, const std::string& table, const std::string& field = {}) {
    std::string named = row + " (";
    if (const LoadReading* load = LoadReading::Current()) named += "project '" + load->Project() + "', ";
    named += "table " + table;
    return named + (field.empty() ? ")" : ", field " + field + ")");
}

// "state class 2300 (key 7) of another project" or "state class key 99999".
std::string NamedClass(const DbValue& key, const DbValue& code) {
    if (code.IsNull()) return "a state class (key " + Key(key) + ") that is not one of the project's state classes";
    return "state class " + code.AsText() + " (key " + Key(key) + ") of another project";
}

void Int16Field(const Recordset& rs, int column) { store_detail::InRange(rs, column, INT16_MIN, INT16_MAX); }

void CheckPathwaySet(std::optional<int32_t> pvtID) {
    if (!pvtID) RefuseStored(Named("The project", "Project", "PVTID"), "has no pathway set: its PVTID is empty.");
    if (DbQuery("SELECT 1 FROM PVT WHERE PVTID = ?", {*pvtID}).Eof())
        RefuseStored(Named("The project", "Project", "PVTID"),
                     "names a pathway set (PVTID " + std::to_string(*pvtID) + ") that is not in the database.");
}

// The codes and numbers by which the other rows are matched, read whole
// first, so that an empty one is named for itself rather than as a row
// that refers to nothing.
void CheckCodes(int32_t projectID, int32_t pvtID) {
    // Each query gives the key, the code and the name.
    const auto read = [](const std::string& sql, int32_t key, const char* what, auto&& take) {
        Recordset rs = DbQuery(sql, {key});
        rs.DescribeRows([what](const Recordset& r) {
            return std::string(what) + (r.Raw(2).IsNull() ? " (key " + r.Raw(0).AsText() + ")" : " '" + r.Raw(2).AsText() + "'");
        });
        for (; !rs.Eof(); rs.MoveNext()) take(rs);
    };
    read("SELECT CoverTypeID, CoverType, Name FROM CoverType WHERE ProjectID = ?", projectID, "The cover type",
         [](const Recordset& rs) { rs.Fields(1).AsText(); });
    read("SELECT StructuralStageID, StructuralStage, Name FROM StructuralStage WHERE ProjectID = ?", projectID,
         "The structural stage", [](const Recordset& rs) { rs.Fields(1).AsInt(); });
    read("SELECT ProbabilisticTransitionTypeID, ProbabilisticTransitionType, Name FROM ProbabilisticTransitionType"
         " WHERE ProjectID = ?",
         projectID, "The transition type", [](const Recordset& rs) { rs.Fields(1).AsText(); });
    read("SELECT ProbabilisticTransitionGroupID, ProbabilisticTransitionGroup, Name FROM ProbabilisticTransitionGroup"
         " WHERE ProjectID = ?",
         projectID, "The transition group", [](const Recordset& rs) { rs.Fields(1).AsInt(); });
    // Regions are read into the places 1, 2, ... by their numbers: a
    // number left out would become a region without a name, and the save
    // keeps one region per number.
    long next = 1;
    read("SELECT RegionID, RegionNumber, Name FROM Region WHERE PVTID = ? ORDER BY RegionNumber, RegionID", pvtID,
         "The region", [&next](const Recordset& rs) {
             const long number = store_detail::InRange(rs, 1, 1, store_detail::kMaxRegions);
             rs.Fields(2).AsText();
             if (number < next)
                 RefuseStored(rs.NameOf(1), "has the number " + std::to_string(number) +
                                                ", which another region of the pathway set has too.");
             if (number > next)
                 RefuseStored(rs.NameOf(1), "has the number " + std::to_string(number) +
                                                ", but no region of the pathway set has the number " +
                                                std::to_string(next) + ": regions are numbered 1, 2, 3... without a gap.");
             next = number + 1;
         });
}

// Two rows of one code, told as the loaders of the codes tell them, in
// their order, before any rule below takes the two for two rows of one place.
void CheckCodesUnique(int32_t projectID) {
    for (int16_t kind : {ckTransType, ckCoverType, ckStage, ckStateClass}) BuildCodeIDDictionary(kind, projectID);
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
        RefuseStored(Named(row, "StateClass", "CoverTypeID"),
                     "has no cover type: its CoverTypeID (" + Key(rs.Fields(1)) +
                         ") is not one of the project's cover types.");
    RefuseStored(Named(row, "StateClass", "StructuralStageID"),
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
    rs.DescribeRows([](const Recordset& r) { return "The deterministic pathway of class " + r.Raw(2).AsText(); });
    for (; !rs.Eof(); rs.MoveNext()) {
        if (rs.Fields(2).IsNull())
            RefuseStored(Named("A deterministic pathway (key " + rs.Fields(0).AsText() + ")", "DeterministicTransition",
                               "StateClassID"),
                         "starts from a state class (key " + Key(rs.Fields(1)) +
                             ") that is not one of the project's state classes.");
        // No successor at all is the class's own business (the run checks
        // that no cells reach such a class); a successor that names nothing is not.
        if (!rs.Fields(3).IsNull() && rs.Fields(4).IsNull())
            RefuseStored(Named("The deterministic pathway of class " + rs.Fields(2).AsText(), "DeterministicTransition",
                               "ToStateClassID"),
                         "leads to " + NamedClass(rs.Fields(3), rs.Fields(5)) + ".");
        Int16Field(rs, 6);
        Int16Field(rs, 7);
    }
}

// The loader builds the classes from their deterministic rows: a class
// without one would be left out, and with it its place, pathways and
// initial conditions.
void CheckEveryClassHasItsDeterministicPathway(int32_t projectID, int32_t pvtID) {
    Recordset rs = DbQuery(std::string(kClasses) +
                               "SELECT code FROM cls WHERE pid = ?1 AND code NOT IN"
                               " (SELECT f.code FROM DeterministicTransition d INNER JOIN cls f ON f.id = d.StateClassID"
                               "  WHERE d.PVTID = ?2)"
                               " ORDER BY id LIMIT 1",
                           {projectID, pvtID});
    if (rs.Eof()) return;
    RefuseStored(Named("The state class " + rs.Fields(0).AsText(), "DeterministicTransition", "StateClassID"),
                 "has no deterministic pathway (its ages and successor). The classes are read from these rows,"
                 " so the class would be left out with its diagram place, pathways and initial conditions.");
}

void CheckProbabilistic(int32_t projectID, int32_t pvtID) {
    Recordset rs = DbQuery(
        std::string(kClasses) +
            "SELECT p.ProbabilisticTransitionID, p.RegionID, rg.Name, p.ProbabilisticTransitionTypeID,"
            " t.ProbabilisticTransitionType, p.StateClassID, f.code, p.ToStateClassID, d.code, a.code,"
            " p.MinAge, p.MaxAge, p.TSD, p.RelativeAge, p.TSDMax, p.RelTSD, p.Probability, p.KeepRelAge, p.Proportion"
            " FROM ProbabilisticTransition p"
            " LEFT JOIN Region rg ON rg.RegionID = p.RegionID"
            "   AND rg.Name COLLATE BINARY IN (SELECT Name FROM Region WHERE PVTID = ?2)"
            " LEFT JOIN ProbabilisticTransitionType t"
            "   ON t.ProbabilisticTransitionTypeID = p.ProbabilisticTransitionTypeID"
            "   AND t.ProbabilisticTransitionType IN"
            "     (SELECT ProbabilisticTransitionType FROM ProbabilisticTransitionType WHERE ProjectID = ?1)"
            " LEFT JOIN own f ON f.id = p.StateClassID"
            " LEFT JOIN own d ON d.id = p.ToStateClassID"
            " LEFT JOIN cls a ON a.id = p.ToStateClassID"
            " WHERE p.PVTID = ?2 ORDER BY p.ProbabilisticTransitionID",
        {projectID, pvtID});
    // The row as the user knows it; its key only where its class or
    // region cannot name it.
    const auto named = [](const Recordset& r) {
        std::string row = "The probabilistic pathway ";
        if (!r.Raw(4).IsNull()) row += r.Raw(4).AsText() + " ";
        if (r.Raw(6).IsNull() || r.Raw(2).IsNull()) row += "(key " + r.Raw(0).AsText() + ") ";
        if (!r.Raw(6).IsNull()) row += "from class " + r.Raw(6).AsText() + " ";
        if (!r.Raw(2).IsNull()) row += "in region '" + r.Raw(2).AsText() + "' ";
        row.pop_back();
        return row;
    };
    rs.DescribeRows(named);
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string row = named(rs);
        const auto where = [&](const char* field) { return Named(row, "ProbabilisticTransition", field); };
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
        for (int column = 10; column <= 13; ++column) Int16Field(rs, column);
        // Empty: no upper TSD limit, no relative TSD.
        if (!rs.Fields(14).IsNull()) Int16Field(rs, 14);
        if (!rs.Fields(15).IsNull()) Int16Field(rs, 15);
        rs.Fields(16).AsDouble();
        rs.Fields(17).AsBool();
        rs.Fields(18).AsDouble();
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
            RefuseStored(Named("The initial conditions (key " + rs.Fields(0).AsText() + ")", "InitialConditions",
                               "RegionID"),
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
    rs.DescribeRows([](const Recordset& r) {
        return "The initial-conditions record of class " + r.Raw(2).AsText() + " in region '" + r.Raw(0).AsText() + "'";
    });
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string in = " in region '" + rs.Fields(0).AsText() + "'";
        if (rs.Fields(2).IsNull())
            RefuseStored(Named("An initial-conditions record" + in, "InitialConditionsDetails", "StateClassID"),
                         "names " + NamedClass(rs.Fields(1), rs.Fields(3)) + ".");
        for (int column = 4; column <= 6; ++column) Int16Field(rs, column);
        rs.Fields(7).AsSingle();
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
    const std::string where = Named("The diagram place " + Key(rs.Fields(0)), "Location", "LocationIndex");
    if (rs.Fields(1).IsNull() || rs.Fields(2).IsNull())
        RefuseStored(where, "names a cover type or structural stage that is not one of the project's.");
    RefuseStored(where, "is for class " + rs.Fields(2).AsText() + rs.Fields(1).AsText() +
                            ", which is not one of the project's state classes.");
}

// Every table a project owns and every key by which its rows point at other
// rows. A row is the project's when any of its keys names a row of the
// project (the save's deletes reach it that way), so each of its keys must
// name one, or the loaders' joins would pass over the row and the next save
// would delete it. Project and PVT are the roots.
struct KeyColumn {
    const char* column;
    const char* parent;
    bool mayBeEmpty = false;
};
struct OwnedTable {
    const char* name;
    const char* row;   // a row, as the user knows it
    const char* noun;  // what a key naming such a row names
    bool keyed;        // its rowid is its key
    std::vector<KeyColumn> keys;
    bool namedByItsOwnCheck = false;  // the checks of its rows name them better
};

const std::vector<OwnedTable>& OwnedTables() {
    static const std::vector<OwnedTable> tables = {
        {"Project", "The settings row of the project", "a project", true, {{"RegionID", "Region"}}},
        {"PVT", "The pathway set", "a pathway set", true, {}},
        {"Region", "A region", "a region", true, {{"PVTID", "PVT"}}},
        {"ProbabilisticTransitionGroup", "A transition group", "a transition group", true, {{"ProjectID", "Project"}}},
        {"ProbabilisticTransitionType", "A transition type", "a transition type", true, {{"ProjectID", "Project"}}},
        {"ProbTransGroupProbTrans", "A group membership", "a group membership", false,
         {{"probabilisticTransitionTypeID", "ProbabilisticTransitionType"},
          {"probabilisticTransitionGroupID", "ProbabilisticTransitionGroup"}}},
        {"CoverType", "A cover type", "a cover type", true, {{"ProjectID", "Project"}}},
        {"StructuralStage", "A structural stage", "a structural stage", true, {{"ProjectID", "Project"}}},
        {"StateClass", "A state class", "a state class", true,
         {{"StructuralStageID", "StructuralStage"}, {"CoverTypeID", "CoverType"}, {"ProjectID", "Project"}}},
        {"Location", "A diagram place", "a diagram place", true,
         {{"StructuralStageID", "StructuralStage"}, {"CoverTypeID", "CoverType"}, {"PVTID", "PVT"}}},
        // No successor at all is the class's own business.
        {"DeterministicTransition", "A deterministic pathway", "a deterministic pathway", true,
         {{"StateClassID", "StateClass"}, {"PVTID", "PVT"}, {"ToStateClassID", "StateClass", true}},
         true},
        {"ProbabilisticTransition", "A probabilistic pathway", "a probabilistic pathway", true,
         {{"StateClassID", "StateClass"},
          {"ProbabilisticTransitionTypeID", "ProbabilisticTransitionType"},
          {"RegionID", "Region"},
          {"PVTID", "PVT"},
          {"ToStateClassID", "StateClass"}},
         true},
        {"InitialConditions", "The initial conditions of a region", "a set of initial conditions", true,
         {{"RegionID", "Region"}, {"ProjectID", "Project"}},
         true},
        {"InitialConditionsDetails", "An initial-conditions record", "an initial-conditions record", false,
         {{"StateClassID", "StateClass"}, {"InitialConditionsID", "InitialConditions"}},
         true},
        {"TSDGroup", "A TSD group", "a TSD group", false,
         {{"ProbabilisticTransitionGroupID", "ProbabilisticTransitionGroup"},
          {"ProbabilisticTransitionTypeID", "ProbabilisticTransitionType"},
          {"ProjectID", "Project"}}},
        {"AreaLimitByType", "An area limit by type", "an area limit", true,
         {{"ProbabilisticTransitionTypeID", "ProbabilisticTransitionType"}}},
        {"AreaLimitByGroup", "An area limit by group", "an area limit", true,
         {{"ProbabilisticTransitionGroupID", "ProbabilisticTransitionGroup"}}},
        {"AreaLimitByGroupTimestep", "A start of the area-limit intervals", "an interval start", true,
         {{"ProjectID", "Project"}}},
        {"ProbabilisticTransitionMultipliers", "A transition multiplier", "a transition multiplier", true,
         {{"ProbabilisticTransitionTypeID", "ProbabilisticTransitionType"}, {"RegionID", "Region"}}},
        {"TemporalMultiplier", "A temporal multiplier", "a temporal multiplier", true,
         {{"ProbabilisticTransitionTypeID", "ProbabilisticTransitionType"}}},
        {"CalculatedAttribute", "A calculated attribute", "a calculated attribute", true, {{"ProjectID", "Project"}}},
        {"CalculatedAttributeValue", "A value of a calculated attribute", "a value", true,
         {{"ProbabilisticTransitionTypeID", "ProbabilisticTransitionType"},
          {"StateClassID", "StateClass"},
          {"CalculatedAttributeID", "CalculatedAttribute"}}},
        {"CalculatedAttributeLimit", "A limit of a calculated attribute", "a limit", true,
         {{"CalculatedAttributeID", "CalculatedAttribute"}}},
        {"OutputTime", "The time of the stored results", "stored results", false, {{"ProjectID", "Project"}}},
        {"OutputEndingConditions", "A stored ending condition", "a stored ending condition", false,
         {{"ProjectID", "Project"}, {"StateClassID", "StateClass"}}},
        {"OutputProbabilisticTransitionMean", "A stored mean of a transition group", "a stored mean", false,
         {{"ProjectID", "Project"}, {"ProbabilisticTransitionGroupID", "ProbabilisticTransitionGroup"}}},
    };
    return tables;
}

const OwnedTable& TableNamed(const std::string& name) {
    for (const OwnedTable& t : OwnedTables())
        if (name == t.name) return t;
    throw KelvoError(kelvo_err::SubscriptOutOfRange, "OwnedTables", "No owned table " + name + ".");
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }
std::string OwnedSet(const std::string& table) { return Quoted("own_" + table); }

// Whether a row of table t is the project's: any of its keys names a row of
// the project. A key with a fraction points at the row its whole part
// names, so that the row is refused rather than passed over.
std::string Owned(const OwnedTable& t) {
    if (std::string(t.name) == "Project") return "rowid = ?1";
    if (std::string(t.name) == "PVT") return "rowid = ?2";
    std::string owned;
    for (const KeyColumn& k : t.keys)
        owned += std::string(owned.empty() ? "(" : " OR ") + "CAST(" + Quoted(k.column) + " AS INTEGER) IN " +
                 OwnedSet(k.parent);
    return owned + ")";
}

// The rows of each table that are the project's, by rowid, table after
// table; and the run's counts as the load takes them, empty where none is
// stored (the load then takes a default, and says so).
std::string OwnedRows() {
    std::string with = "WITH ";
    for (const OwnedTable& t : OwnedTables())
        with += OwnedSet(t.name) + "(id) AS MATERIALIZED (SELECT rowid FROM " + Quoted(t.name) + " WHERE " +
                Owned(t) + "), ";
    return with + "counts(simulations, timesteps) AS (SELECT"
                  " CASE WHEN CAST(NumberMC AS REAL) >= 1 THEN min(CAST(NumberMC AS INTEGER), " +
           std::to_string(store_detail::kMaxSimulations) +
           ") END,"
           " CASE WHEN CAST(Years AS REAL) >= 1 THEN min(CAST(Years AS INTEGER), " +
           std::to_string(MaxTimesteps) + ") END FROM Project WHERE ProjectID = ?1) ";
}

struct PlaceFault;

// Where a row stands in the model once loaded. Rows alike in `same` take one
// place, and a save writes one of them; a row that meets `outside` has no
// place a save writes. SQL over the row (alias x) and `joins`; `place` and
// `why` give text. `tell`, where set, refuses two rows of one place in
// words of their own.
struct Place {
    const char* table;
    const char* field;  // the field the refusal names
    std::string same, outside, why, joins, place;
    void (*tell)(const PlaceFault&) = nullptr;
};

// A row of the project that a load cannot read into its place: the row, the
// other row of the same place (empty for a place the model lacks), the place
// and why.
struct PlaceFault {
    const Place* place;
    DbValue rowid, other, at, why;
};

// Two regions of exactly one name: the load finds a region's pathways by
// its name, so each would take the pathways of both. The later one is
// named for renaming.
[[noreturn]] void RefuseRegionsOfOneName(const PlaceFault& fault) {
    Recordset rs = DbQuery("SELECT RegionNumber, Name FROM Region WHERE RegionID IN (?1, ?2)"
                           " ORDER BY RegionNumber, RegionID",
                           {fault.other, fault.rowid});
    const std::string first = rs.Fields(0).AsText();
    rs.MoveNext();
    const std::string region = "region " + rs.Fields(0).AsText();
    RefuseStored(Named("The " + region + " '" + rs.Fields(1).AsText() + "'", "Region", "Name"),
                 "has the name of region " + first + ". The pathways of a region are found by its name, so each of"
                 " the two would be given the pathways of both: rename " + region + ".");
}

const std::string kTypeJoin =
    " LEFT JOIN ProbabilisticTransitionType t ON t.ProbabilisticTransitionTypeID = x.ProbabilisticTransitionTypeID";
const std::string kGroupJoin =
    " LEFT JOIN ProbabilisticTransitionGroup g ON g.ProbabilisticTransitionGroupID = x.ProbabilisticTransitionGroupID";
const std::string kClassJoin =
    " LEFT JOIN StateClass sc ON sc.StateClassID = x.StateClassID"
    " LEFT JOIN CoverType c ON c.CoverTypeID = sc.CoverTypeID"
    " LEFT JOIN StructuralStage s ON s.StructuralStageID = sc.StructuralStageID";
const std::string kRegionJoin = " LEFT JOIN Region rg ON rg.RegionID = x.RegionID";
const std::string kType = "'transition type ' || t.ProbabilisticTransitionType";
const std::string kGroup = "'transition group ' || g.ProbabilisticTransitionGroup";
const std::string kClass = "'class ' || s.StructuralStage || c.CoverType";
const std::string kRegion = "'region ''' || rg.Name || ''''";
// Stored output is read only with the time of its results and their count.
const std::string kNoResultsTime = "NOT EXISTS (SELECT 1 FROM \"own_OutputTime\")";
const std::string kNoResultsTimeWhy = "'the project has no time of stored results (table OutputTime)'";
const std::string kStoredOutput =
    "(EXISTS (SELECT 1 FROM \"own_OutputEndingConditions\")"
    " OR EXISTS (SELECT 1 FROM \"own_OutputProbabilisticTransitionMean\"))";
// A number the loader takes, outside the run's counts (the loader refuses
// the others by their own limits).
std::string Beyond(const char* column, int most, const char* count) {
    const std::string v = std::string("x.") + column;
    return "typeof(" + v + ") = 'integer' AND " + v + " BETWEEN 0 AND " + std::to_string(most) + " AND " + v +
           " NOT BETWEEN 1 AND (SELECT " + count + " FROM counts)";
}

std::string Runs(const char* count, const char* one, const char* many) {
    const std::string n = std::string("(SELECT ") + count + " FROM counts)";
    return "'the project runs ' || " + n + " || CASE " + n + " WHEN 1 THEN ' " + one + "' ELSE ' " + many + "' END";
}

// Why a number of a run (simulation or timestep) is one the run does not
// reach.
std::string NotRun(const char* column, const char* count, const char* one, const char* many) {
    return std::string("CASE WHEN x.") + column + " = 0 THEN '" + many + " are numbered from 1' ELSE " +
           Runs(count, one, many) + " END";
}

const std::vector<Place>& Places() {
    static const std::vector<Place> places = {
        // Transitions find their region by its name, compared exactly.
        {"Region", "Name", "x.Name COLLATE BINARY", {}, {}, {}, "x.Name", RefuseRegionsOfOneName},
        {"Location", "LocationIndex", "x.LocationIndex", {}, {}, {}, "'diagram place ' || x.LocationIndex"},
        {"Location", "CoverTypeID", "x.CoverTypeID, x.StructuralStageID", {}, {},
         " LEFT JOIN CoverType c ON c.CoverTypeID = x.CoverTypeID"
         " LEFT JOIN StructuralStage s ON s.StructuralStageID = x.StructuralStageID",
         kClass},
        {"DeterministicTransition", "StateClassID", "x.StateClassID", {}, {}, kClassJoin, kClass},
        {"InitialConditions", "RegionID", "x.RegionID", {}, {}, kRegionJoin, kRegion},
        // The save merges the records of a class that share the first age and TSD.
        {"InitialConditionsDetails", "StateClassID", "x.InitialConditionsID, x.StateClassID, x.MinAge, x.TSD", {}, {},
         kClassJoin + " LEFT JOIN InitialConditions ic ON ic.InitialConditionsID = x.InitialConditionsID"
                      " LEFT JOIN Region rg ON rg.RegionID = ic.RegionID",
         kClass + " || ' from age ' || x.MinAge || ' with TSD ' || x.TSD || ' in ' || " + kRegion},
        {"InitialConditionsDetails", "Proportion", {}, "NOT (x.Proportion > 0)",
         "'its proportion ' || x.Proportion || ' is not above 0'",
         kClassJoin + " LEFT JOIN InitialConditions ic ON ic.InitialConditionsID = x.InitialConditionsID"
                      " LEFT JOIN Region rg ON rg.RegionID = ic.RegionID",
         kClass + " || ' from age ' || x.MinAge || ' in ' || " + kRegion},
        {"AreaLimitByType", "ProbabilisticTransitionTypeID", "x.ProbabilisticTransitionTypeID", {}, {}, kTypeJoin,
         kType},
        {"AreaLimitByGroup", "ProbabilisticTransitionGroupID", "x.ProbabilisticTransitionGroupID, x.TimestepNum", {},
         {}, kGroupJoin, kGroup + " || ' in interval ' || x.TimestepNum"},
        {"AreaLimitByGroup", "TimestepNum", {}, "(SELECT count(*) FROM \"own_AreaLimitByGroupTimestep\") < 2",
         "'the project has no area-limit intervals (table AreaLimitByGroupTimestep)'", kGroupJoin,
         kGroup + " || ' in interval ' || x.TimestepNum"},
        // Starts bound intervals: one alone bounds none.
        {"AreaLimitByGroupTimestep", "StepStart", {}, "(SELECT count(*) FROM \"own_AreaLimitByGroupTimestep\") = 1",
         "'it is the only one: an interval needs a start and the start of the next'", {}, "'timestep ' || x.StepStart"},
        {"ProbabilisticTransitionMultipliers", "ProbabilisticTransitionTypeID",
         "x.ProbabilisticTransitionTypeID, x.RegionID", {}, {}, kTypeJoin + kRegionJoin,
         kType + " || ' in ' || " + kRegion},
        {"TemporalMultiplier", "ProbabilisticTransitionTypeID",
         "x.ProbabilisticTransitionTypeID, x.Simulation, x.TimeStep", {}, {}, kTypeJoin, kType + " || ', simulation ' || x.Simulation || ', timestep ' || x.TimeStep"},
        {"TemporalMultiplier", "Simulation", {}, Beyond("Simulation", store_detail::kMaxSimulations, "simulations"),
         NotRun("Simulation", "simulations", "simulation", "simulations"), kTypeJoin,
         kType + " || ', simulation ' || x.Simulation || ', timestep ' || x.TimeStep"},
        {"TemporalMultiplier", "TimeStep", {}, Beyond("TimeStep", MaxTimesteps, "timesteps"),
         NotRun("TimeStep", "timesteps", "timestep", "timesteps"), kTypeJoin,
         kType + " || ', simulation ' || x.Simulation || ', timestep ' || x.TimeStep"},
        {"OutputTime", "ProjectID", "x.ProjectID", {}, {}, {}, "'the project''s stored results'"},
        {"OutputTime", "NumberMC", {}, "x.NumberMC IS NULL AND " + kStoredOutput,
         "'without their count the stored ending conditions and means are not read'", {},
         "'the project''s stored results'"},
        {"OutputEndingConditions", "StateClassID", "x.StateClassID", {}, {}, kClassJoin, kClass},
        {"OutputEndingConditions", "ProjectID", {}, kNoResultsTime, kNoResultsTimeWhy, kClassJoin, kClass},
        {"OutputProbabilisticTransitionMean", "ProbabilisticTransitionGroupID",
         "x.ProbabilisticTransitionGroupID, x.IntervalStart", {}, {}, kGroupJoin,
         kGroup + " || ' from timestep ' || x.IntervalStart"},
        {"OutputProbabilisticTransitionMean", "ProjectID", {}, kNoResultsTime, kNoResultsTimeWhy, kGroupJoin,
         kGroup + " || ' from timestep ' || x.IntervalStart"},
    };
    return places;
}

// The rows of one table that take a place another row of the project has
// taken, or no place at all.
std::string PlaceFaults(const Place& p, size_t k) {
    std::string sql = "SELECT " + std::to_string(k) + ", ";
    const std::string from = " FROM " + Quoted(p.table) + " x" + p.joins + " WHERE x.rowid IN " + OwnedSet(p.table);
    // A place with an empty part is the empty value's, which the loaders
    // refuse by name.
    const std::string at = "(" + p.place + ")";
    if (!p.same.empty())
        return sql + "max(x.rowid), min(x.rowid), " + at + ", NULL" + from + " GROUP BY " + p.same +
               " HAVING count(*) > 1 AND " + at + " IS NOT NULL";
    return sql + "x.rowid, NULL, " + at + ", " + p.why + from + " AND (" + p.outside + ")";
}

// The faults of the keys, in the order they are told: a key that is not a
// whole number, then one of a table that has no check of its own, then the
// rest (after the checks that name those rows better); last, two rows in one
// place or a row in none.
struct KeyFault {
    const OwnedTable* table;
    const KeyColumn* key;
    DbValue rowid, value;
};
struct Faults {
    std::array<std::optional<KeyFault>, 3> keys;
    std::optional<PlaceFault> place;
};

// One query over the owned tables, each table read once for its keys and
// once for each of its places: the first row of the project, of each kind of
// fault, whose key is empty, not a whole number or names no row of the
// project, and the first row in a place taken or in none.
Faults FindFaults(int32_t projectID, int32_t pvtID) {
    // Index k of a key fault: its kind times the number of keys, plus its
    // key; places follow.
    std::vector<std::pair<const OwnedTable*, const KeyColumn*>> keys;
    for (const OwnedTable& t : OwnedTables())
        for (const KeyColumn& k : t.keys) keys.emplace_back(&t, &k);
    std::string sql = OwnedRows();
    size_t index = 0;
    for (const OwnedTable& t : OwnedTables()) {
        if (t.keys.empty()) continue;
        // A row's first fault in this order is its first to tell.
        std::string which, value, bad;
        const auto add = [&](const std::string& wrong, size_t k, const std::string& key) {
            which += " WHEN " + wrong + " THEN " + std::to_string(k);
            value += " WHEN " + wrong + " THEN " + key;
            bad += (bad.empty() ? "" : " OR ") + wrong;
        };
        for (size_t i = 0; i < t.keys.size(); ++i) {
            const std::string key = Quoted(t.keys[i].column);
            add("(" + key + " IS NOT NULL AND typeof(" + key + ") <> 'integer')", index + i, key);
        }
        for (size_t i = 0; i < t.keys.size(); ++i) {
            const KeyColumn& k = t.keys[i];
            const std::string key = Quoted(k.column);
            add("(" + (k.mayBeEmpty ? key + " IS NOT NULL AND " : std::string()) + "NOT (typeof(" + key +
                    ") = 'integer' AND " + key + " IN " + OwnedSet(k.parent) + "))",
                (t.namedByItsOwnCheck ? 2 : 1) * keys.size() + index + i, key);
        }
        sql += std::string(index == 0 ? "" : " UNION ALL ") + "SELECT CASE" + which + " END AS k, rowid AS r, CASE" +
               value + " END AS v, NULL, NULL FROM " + Quoted(t.name) + " WHERE " + Owned(t) + " AND (" + bad + ")";
        index += t.keys.size();
    }
    const size_t firstPlace = 3 * keys.size();
    const std::vector<Place>& places = Places();
    for (size_t i = 0; i < places.size(); ++i) sql += " UNION ALL " + PlaceFaults(places[i], firstPlace + i);
    Faults faults;
    Recordset rs = DbQuery(sql + " ORDER BY k, r", {projectID, pvtID});
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto k = static_cast<size_t>(rs.Raw(0).AsDouble());
        if (k >= firstPlace) {
            faults.place = PlaceFault{&places.at(k - firstPlace), rs.Raw(1), rs.Raw(2), rs.Raw(3), rs.Raw(4)};
            break;
        }
        auto& fault = faults.keys.at(k / keys.size());
        const auto& [table, key] = keys.at(k % keys.size());
        if (!fault) fault = KeyFault{table, key, rs.Raw(1), rs.Raw(2)};
        if (faults.keys[2]) break;
    }
    return faults;
}

// Whether the row `rowid` of table `parent` exists and one of its own keys
// names no row at all: it then belongs to no project, and the damage is
// there, not in the key that names it. That key, or none.
std::optional<KeyFault> DamagedParent(const KeyFault& fault) {
    if (fault.value.kind() != DbValue::Kind::Integer) return std::nullopt;
    const OwnedTable& parent = TableNamed(fault.key->parent);
    for (const KeyColumn& k : parent.keys) {
        const std::string key = Quoted(k.column);
        Recordset rs = DbQuery("SELECT " + key + " FROM " + Quoted(parent.name) + " WHERE rowid = ?1" +
                                   (k.mayBeEmpty ? " AND " + key + " IS NOT NULL" : std::string()) + " AND (typeof(" +
                                   key + ") <> 'integer' OR " + key + " NOT IN (SELECT rowid FROM " +
                                   Quoted(k.parent) + "))",
                               {fault.value});
        if (!rs.Eof()) return KeyFault{&parent, &k, fault.value, rs.Raw(0)};
    }
    return std::nullopt;
}

void Refuse(std::optional<KeyFault> fault) {
    if (!fault) return;
    // Followed up the keys as far as the rows that name nothing go.
    for (int depth = 0; depth < 4; ++depth) {
        std::optional<KeyFault> parent = DamagedParent(*fault);
        if (!parent) break;
        fault = parent;
    }
    std::string row = fault->table->row;
    if (fault->table->keyed) row += " (key " + fault->rowid.AsText() + ")";
    const std::string where = Named(row, fault->table->name, fault->key->column);
    const DbValue& v = fault->value;
    if (v.IsNull()) RefuseStored(where, "has no value.");
    if (v.kind() == DbValue::Kind::Text)
        RefuseStored(where, "holds the text '" + v.AsText() + "' where a key belongs.");
    if (std::trunc(v.AsDouble()) != v.AsDouble())
        RefuseStored(where, "holds " + v.AsText() + ", which is not a whole number.");
    RefuseStored(where, "names " + std::string(TableNamed(fault->key->parent).noun) + " (key " + v.AsText() +
                            ") that is not one of the project's.");
}

void Refuse(const std::optional<PlaceFault>& fault) {
    if (!fault) return;
    const Place& p = *fault->place;
    if (p.tell && !fault->other.IsNull()) p.tell(*fault);
    const OwnedTable& table = TableNamed(p.table);
    std::string row = table.row;
    if (table.keyed) row += " (key " + fault->rowid.AsText() + ")";
    const std::string where = Named(row, p.table, p.field) + " is for " + fault->at.AsText();
    if (!fault->other.IsNull())
        RefuseStored(where + ",", "as is " +
                                      (table.keyed ? "the row with key " + fault->other.AsText() : "another row") +
                                      ": the project holds one such row for each, and a save would keep one of"
                                      " the two.");
    RefuseStored(where + ",", "but " + fault->why.AsText() + ": a save would not keep it.");
}

}  // namespace

void RefuseRowsTheLoadCannotPlace(int32_t projectID, std::optional<int32_t> pvtID) {
    CheckPathwaySet(pvtID);
    const Faults faults = FindFaults(projectID, *pvtID);
    // A fraction is named as such before the checks below take it for a
    // key that names nothing.
    Refuse(faults.keys[0]);
    CheckCodes(projectID, *pvtID);
    CheckClasses(projectID);
    Refuse(faults.keys[1]);
    CheckCodesUnique(projectID);
    CheckDeterministic(projectID, *pvtID);
    CheckProbabilistic(projectID, *pvtID);
    CheckInitialConditions(projectID, *pvtID);
    Refuse(faults.keys[2]);
    // A deterministic row is the class's once its keys are sound.
    CheckEveryClassHasItsDeterministicPathway(projectID, *pvtID);
    CheckLocations(projectID, *pvtID);
    // Two rows in one place are told once the keys and codes are sound.
    Refuse(faults.place);
}
