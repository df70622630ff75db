/*
 * Builds the older database layouts that the upgrade tests start from, and gives tests plain
 * SQLite access to database files. The version-0 SQL comes from the current schema catalog. Each
 * current table's definitions are split, the columns that later steps add are removed, and changed
 * keys and checks are put back in their older form. Tables and indexes that steps create are left
 * out, and the tables that steps drop are appended. MakeVersion0Database writes that SQL to a
 * fresh file, and MakeDatabaseAtVersion then runs the program's own upgrade steps on it up to the
 * wanted version. The file helpers each open a short-lived connection of their own, so nothing
 * carries over from one call to the next.
 */
#include "core/schema_layouts.h"

#include <sqlite3.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <stdexcept>

#include "core/clsDBEngine.h"
#include "core/schema/DBUpdates.h"
#include "core/schema/SchemaCatalog.h"

namespace {

using Defs = std::vector<std::string>;

// Compares the name that DefColumnName extracts, so a quoted column matches its bare name. A table
// constraint has an empty name and so never matches a real column.
bool Named(const std::string& def, const std::string& column) {
    return schema::DefColumnName(def) == column;
}

// Takes the list by value and returns the filtered copy. Every definition of each listed column is
// removed wherever it sits, and a name that is not present removes nothing.
Defs Without(Defs defs, std::initializer_list<const char*> columns) {
    for (const char* c : columns)
        defs.erase(std::remove_if(defs.begin(), defs.end(),
                                  [&](const std::string& d) { return Named(d, c); }),
                   defs.end());
    return defs;
}

// The current definitions of a table.
Defs Current(const std::string& table) { return schema::SplitTableDefs(schema::SchemaTableSql(table)); }

// A key of the old form, which does not cascade.
Defs PlainKey(Defs defs, const std::string& column) {
    // For a matching definition, the key clause is whatever WithoutReferences cut from the end,
    // and it is kept only up to " ON ". For example, "PVTID INTEGER REFERENCES PVT (PVTID) ON
    // DELETE CASCADE" becomes "PVTID INTEGER REFERENCES PVT (PVTID)". If there is no " ON ", find
    // gives npos and the whole clause stays.
    for (auto& d : defs) {
        if (!Named(d, column)) continue;
        std::string plain = schema::WithoutReferences(d);
        // Relies on WithoutReferences removing only a tail, so that plain is a prefix of d. The
        // rest starts with the space before REFERENCES.
        std::string key = d.substr(plain.size());
        d = plain + key.substr(0, key.find(" ON "));
    }
    return defs;
}

// Project before step 1: none of the columns that steps 1 to 22 add, the
// link to its one set of initial conditions (gone in step 8), five file
// names that step 11 removes, and 30 characters of disabled groups.
Defs Version0Project() {
    // Walks the current Project definitions in order and stops at AgeAfterTransition, so every
    // column from there on is left out. This depends on the added columns sitting after all the
    // original ones.
    Defs old;
    for (const auto& d : Current("Project")) {
        if (Named(d, "AgeAfterTransition")) break;   // the first column a step added
        // The five file-name columns go in just before GTimeInt, in the position they held in the
        // old table.
        if (Named(d, "GTimeInt"))
            for (const char* c : {"AllTransFilename", "TransFilename", "ClassesFilename", "DistFilename",
                                  "AvgDistProbFilename"})
                old.push_back(std::string(c) + " TEXT");
        // The continue skips the current definition, so the column appears once, in its
        // 30-character form.
        if (Named(d, "DisableProbabilisticTransitions")) {
            old.push_back("DisableProbabilisticTransitions TEXT CONSTRAINT \"DisableProbabilisticTransitions "
                          "may hold at most 30 characters\" CHECK (length(DisableProbabilisticTransitions) <= 30)");
            continue;
        }
        old.push_back(d);
        // The old link goes right after RegionID. It has no ON DELETE clause, so deleting initial
        // conditions does not cascade to Project.
        if (Named(d, "RegionID"))
            old.push_back("InitialConditionsID INTEGER REFERENCES InitialConditions (InitialConditionsID)");
    }
    return old;
}

// The tables of the current schema that steps 5 and 15 to 18 make, the
// version table and the calculated-attribute tables (older forms below).
const std::set<std::string> kNotInVersion0 = {
    "tblDBVersion", "GlobalSettings", "TSDGroup", "AreaLimitByType", "AreaLimitByGroup",
    "AreaLimitByGroupTimestep", "ProbabilisticTransitionMultipliers", "TemporalMultiplier",
    "CalculatedAttribute", "CalculatedAttributeValue", "CalculatedAttributeLimit"};

// Tables that steps drop, in the form they had.
const char* const kOldTables = R"SQL(
CREATE INDEX InitialConditionsScenarioID ON Project (InitialConditionsID);

CREATE TABLE OutputProbabilisticTransition (
    ProjectID INTEGER REFERENCES Project (ProjectID) ON DELETE CASCADE,
    ProbabilisticTransitionGroupID INTEGER REFERENCES ProbabilisticTransitionGroup (ProbabilisticTransitionGroupID),
    TimeStep INTEGER,
    TransPercent REAL
);
CREATE INDEX OutputProbabilisticTransition_ProjectID ON OutputProbabilisticTransition (ProjectID);
CREATE INDEX OutputProbabilisticTransition_ProbabilisticTransitionGroupID
    ON OutputProbabilisticTransition (ProbabilisticTransitionGroupID);

CREATE TABLE CalculatedAttribute (
    CalculatedAttributeID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProjectID INTEGER REFERENCES Project (ProjectID),
    Name TEXT
);
CREATE TABLE CalculatedAttributeValue (
    CalculatedAttributeValueID INTEGER PRIMARY KEY AUTOINCREMENT,
    CalculatedAttributeID INTEGER REFERENCES CalculatedAttribute (CalculatedAttributeID),
    StateClassID INTEGER REFERENCES StateClass (StateClassID),
    TransitionTypeID INTEGER,
    Quantity REAL
);
CREATE TABLE CalculatedAttributeLimit (
    CalculatedAttributeLimitID INTEGER PRIMARY KEY AUTOINCREMENT,
    CalculatedAttributeID INTEGER REFERENCES CalculatedAttribute (CalculatedAttributeID),
    LimitMin REAL,
    LimitMax REAL
);
)SQL";

// The current schema with every step undone.
std::string BuildVersion0() {
    std::string sql;
    std::set<std::string> tables;
    // Tables come out in SchemaObjects order. Each one is skipped, copied as is, or edited by the
    // branches below, which are marked with the step they undo.
    for (const auto& o : schema::SchemaObjects()) {
        if (o.type != "table" || kNotInVersion0.count(o.name)) continue;
        Defs defs = Current(o.name);
        // Project is rebuilt whole from Version0Project. None of the branches below name Project,
        // so it gets no further edits.
        if (o.name == "Project") defs = Version0Project();
        if (o.name == "CoverType" || o.name == "StructuralStage" ||
            o.name == "ProbabilisticTransitionType" || o.name == "ProbabilisticTransitionGroup")
            defs = Without(defs, {"Description"});                          // step 3
        // Appends the text column that old StateClass rows carry as their fifth value, as the
        // upgrade tests' five-value inserts show.
        if (o.name == "StateClass") defs.push_back("StateClass TEXT");      // step 4
        if (o.name == "ProbabilisticTransition") defs = Without(defs, {"Proportion", "TSDmax", "RelTSD"});
        if (o.name == "InitialConditions") defs = Without(defs, {"ProjectID", "RegionID"});  // step 8
        if (o.name == "OutputEndingConditions") defs = PlainKey(defs, "StateClassID");     // step 1
        if (o.name == "OutputProbabilisticTransitionMean")
            defs = PlainKey(defs, "ProbabilisticTransitionGroupID");
        // JoinTableDefs turns the edited list back into CREATE TABLE text. tables records what
        // exists at version 0 so the second pass can pick its indexes.
        sql += schema::JoinTableDefs(o.name, defs) + ";\n";
        tables.insert(o.name);
    }
    // The second pass writes the indexes and triggers of kept tables only, after every table
    // exists. The three indexes marked step 8 belong to columns or rules that step adds, so they
    // are skipped.
    for (const auto& o : schema::SchemaObjects()) {
        if (o.type == "table" || !tables.count(o.table)) continue;
        if (o.name == "IC_UK" || o.name == "InitialConditions_ProjectID" ||
            o.name == "InitialConditions_RegionID")
            continue;                                                       // step 8
        sql += o.sql + ";\n";
    }
    // kOldTables goes last because its first statement indexes Project's InitialConditionsID,
    // which the Project table above provides.
    return sql + kOldTables;
}

// A minimal wrapper over one sqlite3 connection. It opens or creates the file read-write and
// throws if that fails, and the destructor closes it, so each helper's connection lasts only as
// long as its Db object. Foreign keys stay at SQLite's per-connection default unless the SQL turns
// them on.
struct Db {
    sqlite3* db = nullptr;
    explicit Db(const std::filesystem::path& path) {
        if (sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path.string());
    }
    ~Db() { sqlite3_close(db); }
    void Exec(const std::string& sql) {
        char* err = nullptr;
        // sqlite3_exec runs each statement of a multi-statement string in order and stops at the
        // first error. Earlier statements stay applied unless the SQL wraps them in a transaction.
        // The message quotes at most 200 characters of the SQL so that a whole layout does not
        // flood the error.
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            // err can be null after a failure, hence the "?" fallback. sqlite3_free accepts a null
            // pointer.
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(msg + " in: " + sql.substr(0, 200));
        }
    }
    std::vector<std::vector<std::string>> Rows(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql);
        std::vector<std::vector<std::string>> rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                // SQL NULL cells come out as the text "NULL", so callers cannot tell NULL from the
                // string "NULL"; the upgrade tests' expected rows rely on this.
                row.push_back(t ? reinterpret_cast<const char*>(t) : "NULL");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        return rows;
    }
};

}  // namespace

// Built on first use and cached in a function-local static, so every version-0 database in a run
// gets identical SQL and the catalog is walked only once.
const std::string& Version0LayoutSql() {
    static const std::string sql = BuildVersion0();
    return sql;
}

// The Db temporary is destroyed at the end of the statement, so the connection is closed before
// the call returns and later connections find the file unlocked.
void ExecOnFile(const std::filesystem::path& path, const std::string& sql) { Db(path).Exec(sql); }

std::vector<std::string> QueryFile(const std::filesystem::path& path, const std::string& sql) {
    std::vector<std::string> out;
    for (const auto& row : Db(path).Rows(sql)) {
        std::string line;
        // Joins values with "|" and puts no separator before the first, so the row (1, 'Alpha')
        // becomes "1|Alpha".
        for (size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + row[i];
        out.push_back(line);
    }
    return out;
}

void MakeVersion0Database(const std::filesystem::path& path, const std::string& extraSql) {
    // Removing the file first means the layout goes into an empty database. Otherwise the CREATE
    // TABLE statements would fail on tables left from an earlier run.
    std::filesystem::remove(path);
    Db db(path);
    db.Exec(Version0LayoutSql());
    // extraSql runs on the same connection after the layout, so its inserts find every table in
    // place.
    if (!extraSql.empty()) db.Exec(extraSql);
}

void MakeDatabaseAtVersion(const std::filesystem::path& path, int version,
                           const std::string& extraSql) {
    MakeVersion0Database(path, extraSql);
    ScopedGDB scoped;
    gDB().OpenDB(path.string());
    // Reading the version must give 0. As the upgrade tests show, this first read is also what
    // adds the version table with its row 0, before any step runs.
    if (GetDBVersion() != 0) throw std::runtime_error("a version-0 database has a version");
    // Version 0 runs no step. For example, version 5 runs steps 1 to 5 and leaves version rows 0
    // to 5.
    if (version > 0 && !RunDBUpdates(0, version))
        throw std::runtime_error("steps 1.." + std::to_string(version) + " failed");
    // Closing the database lets tests reopen it or query it through their own connections.
    gDB().CloseDB();
}

std::vector<std::string> SchemaLines(const std::filesystem::path& path) {
    std::vector<std::string> out;
    // Rows with null sql are SQLite's automatic indexes, so they are dropped. Sorting by type and
    // then name makes two files comparable line by line, whatever order their objects were created
    // in.
    for (const auto& row :
         Db(path).Rows("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL"
                       " AND name NOT LIKE 'sqlite_%' ORDER BY type, name"))
        out.push_back(row[0] + " " + row[1] + ": " + schema::NormalizeSql(row[2]));
    return out;
}

std::vector<std::string> TableColumnLines(const std::filesystem::path& path) {
    Db db(path);
    std::vector<std::string> out;
    for (const auto& t : db.Rows("SELECT name FROM sqlite_master WHERE type = 'table'"
                                 " AND name NOT LIKE 'sqlite_%' ORDER BY name")) {
        std::string line = t[0] + ":";
        // Each column adds " name type,", so a table T with columns a INTEGER and b TEXT gives "T:
        // a INTEGER, b TEXT,".
        for (const auto& c : db.Rows("SELECT name, type FROM pragma_table_info('" + t[0] + "')"))
            line += " " + c[0] + " " + c[1] + ",";
        out.push_back(line);
    }
    return out;
}
