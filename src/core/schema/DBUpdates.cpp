#include "core/schema/DBUpdates.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <vector>

#include "core/clsDBEngine.h"
#include "core/SelectDatabase.h"
#include "platform/host.h"

// SQLite cannot add or drop a key, or change a column, in place: such a
// change copies the table into a new one with the changed CREATE TABLE text.
// The new text is built from the definitions of schema.sql, so an upgraded
// database ends with exactly the tables of a new one. The upgrade runs with
// foreign keys switched off (dropping a table would otherwise delete, in
// cascade, the rows that refer to it) and checks them before it commits.

namespace {

// Names the module in every KelvoError raised here and in the report text
// "DBUpdates.<procedure>()".
constexpr const char* kModule = "DBUpdates";

// The engine's underlying connection. The catalogue helpers and the rebuilds send their statements
// to it directly with bound values, while Run and Query go through the engine object.
SqliteDb& Conn() { return gDB().Connection(); }

// Runs a statement through the database object (values bound).
void Run(const std::string& sql, std::vector<DbValue> params = {}) {
    // SQLString stores the text and parameters for the next call, and Execute runs them; the value
    // Execute writes to its out parameter is ignored here.
    gDB().SQLString(sql, std::move(params));
    long count = -1;
    gDB().Execute(count);
}

// Same two-call pattern, returning the engine's recordset; callers walk it with Eof and MoveNext
// and read values with Fields.
Recordset Query(const std::string& sql, std::vector<DbValue> params = {}) {
    gDB().SQLString(sql, std::move(params));
    return gDB().RetreiveRecords();
}

// Every refusal carries db_err::Unspecified and this module's name, so RunStep reports it under
// that number with the given text.
[[noreturn]] void Refuse(const std::string& description) {
    throw KelvoError(db_err::Unspecified, kModule, description);
}

// Compares letters case-insensitively, so "projectid" equals "ProjectID". Strings of different
// lengths fail before any character is read, and the unsigned char cast keeps tolower defined for
// bytes above 127.
bool IEquals(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// --- the catalogue of the open database ---------------------------------------

// The stored name and CREATE text of a table; nullopt when there is none.
struct StoredTable {
    // The spelling stored in sqlite_master, which can differ in case from the name that was asked
    // for; rebuilds and sqlite_sequence lookups use this spelling.
    std::string name;
    std::string sql;
};

// The name is matched with NOCASE, as SQLite itself matches table names; only the first row found
// is used.
std::optional<StoredTable> FindTable(const std::string& table) {
    SqliteRows r = Conn().Query(
        "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
        {table});
    if (r.rows == 0) return std::nullopt;
    return StoredTable{r.cells[0].AsText(), r.cells[1].AsText()};
}

// Turns a missing table into a refusal, which aborts the current step before anything is changed.
StoredTable RequireTable(const std::string& table) {
    auto t = FindTable(table);
    if (!t) Refuse("The table " + table + " does not exist.");
    return *t;
}

bool HasColumn(const std::string& table, const std::string& column) {
    SqliteRows r = Conn().Query(
        "SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE", {table, column});
    return r.rows > 0;
}

// Case-insensitive like FindTable; callers use it to avoid creating an index a second time.
bool IndexExists(const std::string& index) {
    SqliteRows r = Conn().Query(
        "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE", {index});
    return r.rows > 0;
}

// Copies the table into one made from `defs`, keeping the rows (of the
// columns that remain), its indexes and triggers and its key counter.
void RebuildTable(const std::string& table, const std::vector<std::string>& defs) {
    // The stored spelling from here is used for every later statement, so a name given in other
    // case still reaches the right table.
    StoredTable stored = RequireTable(table);
    // Table constraints such as PRIMARY KEY or CHECK give an empty name, so only real columns are
    // collected.
    std::vector<std::string> newColumns;
    for (const auto& d : defs) {
        std::string c = schema::DefColumnName(d);
        if (!c.empty()) newColumns.push_back(c);
    }
    // Decides whether an index survives: every column it covers must appear among the new
    // definitions.
    auto kept = [&](const std::string& c) {
        return std::any_of(newColumns.begin(), newColumns.end(),
                           [&](const std::string& n) { return IEquals(n, c); });
    };

    // Only columns present both in the new definitions and in the stored table are copied. For new
    // columns A, B, C and stored columns A, C, D, copied is the quoted "A", "C": D's values are
    // lost, and B takes its default in every row.
    std::string copied;
    for (const auto& c : newColumns)
        if (HasColumn(stored.name, c)) copied += (copied.empty() ? "" : ", ") + QuoteIdent(c);

    // Indexes whose columns all remain, and triggers, come back afterwards.
    std::vector<std::string> recreate;
    // These objects are read before the drop because dropping the table removes its indexes and
    // triggers. ORDER BY rowid replays them in creation order. Automatic indexes have no sql, so
    // they are skipped here and come back from the constraints in the new CREATE text.
    SqliteRows objects = Conn().Query(
        "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('index', 'trigger') "
        "AND sql IS NOT NULL ORDER BY rowid",
        {stored.name});
    for (size_t i = 0; i < objects.rows; ++i) {
        const std::string type = objects.cells[i * 3].AsText();
        if (type == "index") {
            SqliteRows cols =
                Conn().Query("SELECT name FROM pragma_index_info(?)", {objects.cells[i * 3 + 1]});
            bool all = true;
            for (size_t j = 0; j < cols.rows; ++j) all = all && kept(cols.cells[j].AsText());
            if (!all) continue;
        }
        // Triggers skip the column test and are replayed unchanged.
        recreate.push_back(objects.cells[i * 3 + 2].AsText());
    }
    std::optional<DbValue> seq;
    // sqlite_sequence exists only once some table uses AUTOINCREMENT; without it there is no
    // counter to keep.
    if (FindTable("sqlite_sequence")) {
        SqliteRows s = Conn().Query("SELECT seq FROM sqlite_sequence WHERE name = ?", {stored.name});
        if (s.rows > 0) seq = s.cells[0];
    }

    const std::string q = QuoteIdent(stored.name);
    // The rows are parked in a temp-schema table and named explicitly as temp.kelvo_rebuild
    // afterwards. This CREATE fails if a temp table of that name already exists.
    Conn().Exec("CREATE TEMP TABLE kelvo_rebuild AS SELECT * FROM main." + q);
    Conn().Exec("DROP TABLE main." + q);
    // The new table gets the stored name and one line per definition from JoinTableDefs.
    Conn().Exec(schema::JoinTableDefs(stored.name, defs));
    // With no shared column nothing is inserted, and the new table starts empty.
    if (!copied.empty())
        Conn().Exec("INSERT INTO main." + q + " (" + copied + ") SELECT " + copied +
                    " FROM temp.kelvo_rebuild");
    Conn().Exec("DROP TABLE temp.kelvo_rebuild");
    // Indexes and triggers return only after the rows are in, so the copy does not fire any
    // trigger.
    for (const auto& sql : recreate) Conn().Exec(sql);
    // Deleting and then inserting leaves the saved counter as the only row for the name, whatever
    // the drop and refill left there, so later keys continue from the old counter.
    if (seq) {
        Conn().Exec("DELETE FROM sqlite_sequence WHERE name = ?", {stored.name});
        Conn().Exec("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {stored.name, *seq});
    }
}

// The table's current definitions in stored order, split by the catalogue's parser.
std::vector<std::string> StoredDefs(const StoredTable& t) { return schema::SplitTableDefs(t.sql); }

// The definition of a column of the current schema without its key.
std::string PlainDef(const std::string& table, const std::string& column) {
    // Lets a column exist and be filled before it gets its key. Step 8 uses it for
    // InitialConditions, whose cascading keys come later from CreateRelationship.
    return schema::WithoutReferences(schema::SchemaColumnDef(table, column));
}

// --- schema operations of the steps --------------------------------------------

// Adds a column at the end of the table; a column that is there already is
// left as it is.
void AddColumn(const std::string& table, const std::string& def) {
    // A missing table refuses here with a clear message instead of failing inside ALTER TABLE.
    RequireTable(table);
    // The column name is the definition's first word, so "GNumStd INTEGER" checks for GNumStd.
    if (HasColumn(table, schema::DefColumnName(def))) return;
    Conn().Exec("ALTER TABLE " + QuoteIdent(table) + " ADD COLUMN " + def);
}

// Adds a column as the current schema defines it.
void AddSchemaColumn(const std::string& table, const std::string& column) {
    // The catalogue throws out_of_range when the schema has no such column; RunStep reports it
    // like any other exception.
    AddColumn(table, schema::SchemaColumnDef(table, column));
}

void DropColumn(const std::string& table, const std::string& column) {
    auto t = FindTable(table);
    // A missing table or column makes the whole call a no-op; otherwise one rebuild copies every
    // remaining column.
    if (!t) return;
    std::vector<std::string> defs = StoredDefs(*t);
    auto it = std::find_if(defs.begin(), defs.end(), [&](const std::string& d) {
        return IEquals(schema::DefColumnName(d), column);
    });
    if (it == defs.end()) return;
    defs.erase(it);
    RebuildTable(t->name, defs);
}

// Gives columns of a table new definitions, in place.
void SetColumnDefs(const std::string& table, const std::vector<std::string>& newDefs) {
    // Each new definition replaces the stored one of the same column in the same place, so column
    // order is kept. All replacements happen in memory and the table is rebuilt once; one unknown
    // column refuses the whole call.
    StoredTable t = RequireTable(table);
    std::vector<std::string> defs = StoredDefs(t);
    for (const auto& nd : newDefs) {
        const std::string column = schema::DefColumnName(nd);
        auto it = std::find_if(defs.begin(), defs.end(), [&](const std::string& d) {
            return IEquals(schema::DefColumnName(d), column);
        });
        if (it == defs.end()) Refuse("The column " + table + "." + column + " does not exist.");
        *it = nd;
    }
    RebuildTable(t.name, defs);
}

// Whether a definition's key refers to the table (exact name).
bool RefersTo(const std::string& def, const std::string& primary) {
    // WithoutReferences returns the definition unchanged when it has no REFERENCES clause, so
    // equal sizes mean there is no key.
    const std::string plain = schema::WithoutReferences(def);
    if (plain.size() == def.size()) return false;
    // What follows the definition proper is "REFERENCES <table> (<column>) ...".
    const size_t word = def.find_first_not_of(" \t\r\n", plain.size());
    size_t b = def.find_first_not_of(" \t\r\n", word + std::string("REFERENCES").size());
    if (b == std::string::npos) return false;
    size_t e = def.find_first_of(" \t\r\n(", b);
    // The table name is compared with its case and its length exactly, so "Project" does not match
    // a key on "ProjectX".
    return def.compare(b, e == std::string::npos ? std::string::npos : e - b, primary) == 0;
}

// Drops the first key of the foreign table that refers to the primary table.
void DropRelationship(const std::string& primary, const std::string& foreign) {
    auto t = FindTable(foreign);
    if (!t) return;
    std::vector<std::string> defs = StoredDefs(*t);
    for (auto& d : defs) {
        // Constraint lines, whose column name is empty, are never changed. The rebuild runs at
        // once and the loop returns, so at most one column loses its key per call; a missing table
        // or key is a no-op.
        if (!schema::DefColumnName(d).empty() && RefersTo(d, primary)) {
            d = schema::WithoutReferences(d);
            RebuildTable(t->name, defs);
            return;
        }
    }
}

// A key from the foreign table's column to the same column of the primary
// table that deletes in cascade, with the index that the cascade needs.
void CreateRelationship(const std::string& primary, const std::string& foreign,
                        const std::string& column) {
    // Both tables and both columns must exist. The foreign column's old key, if any, is replaced
    // rather than added to: for StateClass, OutputEndingConditions and StateClassID the column
    // ends "REFERENCES StateClass (StateClassID) ON DELETE CASCADE".
    StoredTable t = RequireTable(foreign);
    RequireTable(primary);
    if (!HasColumn(primary, column)) Refuse("The column " + primary + "." + column + " does not exist.");
    std::vector<std::string> defs = StoredDefs(t);
    auto it = std::find_if(defs.begin(), defs.end(), [&](const std::string& d) {
        return IEquals(schema::DefColumnName(d), column);
    });
    if (it == defs.end()) Refuse("The column " + foreign + "." + column + " does not exist.");
    *it = schema::WithoutReferences(*it) + " REFERENCES " + primary + " (" + column +
          ") ON DELETE CASCADE";
    RebuildTable(t.name, defs);
    // The name joins the stored table name and the column spelling, as in
    // "OutputEndingConditions_StateClassID". The index is made only if missing, since the rebuild
    // has already restored any index on the column.
    const std::string index = t.name + "_" + schema::DefColumnName(*it);
    if (!IndexExists(index))
        Conn().Exec("CREATE INDEX " + index + " ON " + t.name + " (" + schema::DefColumnName(*it) + ")");
}

// Creates a table of the current schema, with its indexes, unless it exists;
// `defs` replaces the schema's definitions where a later step changes them.
void CreateTable(const std::string& table, const std::vector<std::string>& defs = {}) {
    // An existing table is left as found, even when its definitions differ. The schema's indexes
    // for the table are created with it, whether or not `defs` replace the columns.
    if (FindTable(table)) return;
    Conn().Exec(defs.empty() ? schema::SchemaTableSql(table) : schema::JoinTableDefs(table, defs));
    for (const auto& sql : schema::SchemaIndexSqls(table)) Conn().Exec(sql);
}

// The current schema's definitions of a table, with keys that do not cascade
// on the given columns: the form that an earlier step made.
std::vector<std::string> DefsWithPlainKeys(const std::string& table,
                                           const std::vector<std::string>& columns) {
    // "X INTEGER REFERENCES P (X) ON DELETE CASCADE" becomes "X INTEGER REFERENCES P (X)". rest
    // starts after the trimmed plain text, and everything from " ON " is cut; a definition without
    // " ON " keeps all of rest, because substr(0, npos) is the whole string.
    std::vector<std::string> defs = schema::SplitTableDefs(schema::SchemaTableSql(table));
    for (auto& d : defs) {
        for (const auto& c : columns) {
            if (!IEquals(schema::DefColumnName(d), c)) continue;
            std::string rest = d.substr(schema::WithoutReferences(d).size());
            size_t on = rest.find(" ON ");
            d = schema::WithoutReferences(d) + rest.substr(0, on);
        }
    }
    return defs;
}

void DropTable(const std::string& table) {
    // Dropped by its stored name, together with its indexes and triggers; a missing table is a
    // no-op.
    if (auto t = FindTable(table)) Conn().Exec("DROP TABLE " + QuoteIdent(t->name));
}

// --- the frame of every step ----------------------------------------------------

// The error report in the program's one wording: "Error (n) occurred in
// DBUpdates.<procedure>():", a line break and the description.
void ShowStepError(const std::exception& e, const char* procName) {
    // Exceptions that are not KelvoError are reported with this fixed number and their what()
    // text; a KelvoError supplies its own number and description.
    long number = 51;
    std::string description = e.what();
    if (const auto* k = dynamic_cast<const KelvoError*>(&e)) {
        number = k->number;
        description = k->description;
    }
    MsgBox("Error (" + std::to_string(number) + ") occurred in " + kModule + "." + procName + "():\r\n" +
               description,
           mb::Exclamation | mb::OKOnly);
}

// The step's transaction holds both its operations and its version row, so a failed step leaves
// neither. The report is shown before the rollback. Only std::exception is caught; anything else
// passes on to RunDBUpdates.
bool RunStep(int version, const char* procName, const std::function<void()>& operations) {
    clsDBEngine& db = gDB();
    db.StartTrans();
    try {
        operations();
        // The version row is written inside the same transaction, so a version is recorded only
        // when its step's work commits.
        AddDBVersionRecord(version, schema::DBUpdateNote(version));
        db.CommtTrans();
        return true;
    } catch (const std::exception& e) {
        ShowStepError(e, procName);
        db.RollbckTrans();
        return false;
    }
}

void SetForeignKeys(bool on) {
    Conn().Exec(on ? "PRAGMA foreign_keys = ON" : "PRAGMA foreign_keys = OFF");
    SqliteRows r = Conn().Query("PRAGMA foreign_keys");
    if (r.rows == 0 || r.cells[0].AsBool() != on)
        Refuse("The database cannot be upgraded while a transaction is open.");
}

}  // namespace

// --- version table ----------------------------------------------------------------

int32_t GetDBVersion() {
    // Returns 0 after creating a missing version table together with its version 0 row, in a
    // transaction of its own. It returns a stored version that is below DBSchemaVersion, and
    // NoValue for a current version or an empty table.
    clsDBEngine& db = gDB();
    if (!db.TableExists("tblDBVersion")) {
        db.StartTrans();
        try {
            Run(schema::SchemaTableSql("tblDBVersion"));
            Run("INSERT INTO tblDBVersion (DateUpdated, DBVersion, Notes) VALUES (?, 0, ?)",
                {schema::DBNow(), schema::DBUpdateNote(0)});
            db.CommtTrans();
        } catch (...) {
            db.RollbckTrans();
            throw;
        }
        // 0 makes the caller run every step from the first.
        return 0;
    }
    // One row is appended per version, so the table keeps the history and only the highest row
    // decides.
    Recordset rs = Query("SELECT DBVersion FROM tblDBVersion ORDER BY DBVersion DESC LIMIT 1");
    // An empty table gives NoValue, the same result as a current schema.
    if (rs.Eof()) return NoValue;
    const int32_t v = rs.Fields(0).AsLong();
    rs.Close();
    if (v < DBSchemaVersion) return v;
    // Throwing stops the caller from opening, and so from writing to, a database newer than this
    // program. The message names the file and both versions.
    if (v > DBSchemaVersion) {
        throw KelvoError(DBNewerVersionError, kModule,
                         "The database '" + Conn().Path() +
                             "' was made by a newer version of Kelvo (schema version " +
                             std::to_string(v) + ").\r\n\r\nThis version of Kelvo works with schema version " +
                             std::to_string(DBSchemaVersion) +
                             " and older, and will not open it. Please select a different Kelvo database.");
    }
    return NoValue;
}

void AddDBVersionRecord(int32_t version, const std::string& note) {
    // DateUpdated is the local time from DBNow. Callers run this inside a step's transaction.
    Run("INSERT INTO tblDBVersion (DateUpdated, DBVersion, Notes) VALUES (?, ?, ?)",
        {schema::DBNow(), version, note});
}

// --- the driver -------------------------------------------------------------------

bool RunDBUpdates(int32_t from, int32_t to) {
    using Step = bool (*)();
    // Entry k - 1 is the step for version k, so the order of the table must follow the version
    // numbers.
    static const Step steps[] = {
        DBUpdate001, DBUpdate002, DBUpdate003, DBUpdate004, DBUpdate005, DBUpdate006,
        DBUpdate007, DBUpdate008, DBUpdate009, DBUpdate010, DBUpdate011, DBUpdate012,
        DBUpdate013, DBUpdate014, DBUpdate015, DBUpdate016, DBUpdate017, DBUpdate018,
        DBUpdate019, DBUpdate020, DBUpdate021, DBUpdate022};
    clsDBEngine& db = gDB();
    SetForeignKeys(false);
    bool ok = true;
    try {
        db.StartTrans();
        // For from = 19 and to = 22 the loop runs steps 20, 21 and 22. It also stops at
        // DBSchemaVersion and at the first step that returns false, so later steps never run.
        for (int k = 1; k <= to && k <= DBSchemaVersion && ok; ++k)
            if (from < k) ok = steps[k - 1]();
        if (ok) {
            // Each row of foreign_key_check is a child row whose parent is missing. The message
            // names only the first such row, taking the child table from cell 0 and the parent
            // table from cell 2.
            SqliteRows bad = Conn().Query("PRAGMA foreign_key_check");
            if (bad.rows > 0) {
                ShowStepError(KelvoError(db_err::Unspecified, kModule,
                                         "Rows of the table " + bad.cells[0].AsText() +
                                             " refer to rows of the table " + bad.cells[2].AsText() +
                                             " that do not exist."),
                              "UpdateDB");
                ok = false;
            }
        }
        // One outcome for the whole run: a failed step or a failed check rolls back every step,
        // including those that succeeded.
        if (ok) db.CommtTrans();
        else db.RollbckTrans();
    } catch (...) {
        // Foreign keys are switched back on when the run ends by exception too, and the exception
        // is passed on.
        SetForeignKeys(true);
        throw;
    }
    SetForeignKeys(true);
    return ok;
}

bool UpdateDB(int32_t from) {
    // Always upgrades to the current version and tells the user the outcome in a message box.
    const bool ok = RunDBUpdates(from, DBSchemaVersion);
    if (ok)
        MsgBox("The database was updated successfully!", mb::Information | mb::OKOnly);
    else
        MsgBox("The database failed to update!", mb::Exclamation | mb::OKOnly);
    return ok;
}

void InstallSchemaUpgrader() {
    DBVersionHooks hooks;
    // Registers both services and the current version number with the database selector.
    hooks.GetDBVersion = GetDBVersion;
    hooks.UpdateDB = UpdateDB;
    hooks.schemaVersion = DBSchemaVersion;
    InstallDBVersionHooks(std::move(hooks));
}

// --- the steps ----------------------------------------------------------------------

bool DBUpdate001() {
    // Each key is dropped and then recreated so that it cascades. OutputProbabilisticTransition
    // may be gone already, so its key is made only when the table exists; the drop before it is a
    // no-op without the table.
    return RunStep(1, "DBUpdate001", [] {
        AddSchemaColumn("Project", "AgeAfterTransition");
        // Existing projects get 1 wherever the new column is null.
        Run("UPDATE Project SET AgeAfterTransition = 1 WHERE AgeAfterTransition IS NULL");
        DropRelationship("StateClass", "OutputEndingConditions");
        DropRelationship("ProbabilisticTransitionGroup", "OutputProbabilisticTransition");
        DropRelationship("ProbabilisticTransitionGroup", "OutputProbabilisticTransitionMean");
        CreateRelationship("StateClass", "OutputEndingConditions", "StateClassID");
        if (FindTable("OutputProbabilisticTransition"))
            CreateRelationship("ProbabilisticTransitionGroup", "OutputProbabilisticTransition",
                               "ProbabilisticTransitionGroupID");
        CreateRelationship("ProbabilisticTransitionGroup", "OutputProbabilisticTransitionMean",
                           "ProbabilisticTransitionGroupID");
    });
}

bool DBUpdate002() {
    return RunStep(2, "DBUpdate002", [] {
        AddSchemaColumn("ProbabilisticTransition", "Proportion");
        // Existing transitions get a Proportion of 1.
        Run("UPDATE ProbabilisticTransition SET Proportion = 1 WHERE Proportion IS NULL");
    });
}

bool DBUpdate003() {
    return RunStep(3, "DBUpdate003", [] {
        for (const char* table : {"CoverType", "StructuralStage", "ProbabilisticTransitionType",
                                  "ProbabilisticTransitionGroup"}) {
            // Each of the four tables gets the column, and rows without a value get a single
            // space.
            AddSchemaColumn(table, "Description");
            Run(std::string("UPDATE ") + table + " SET Description = ' ' WHERE Description IS NULL");
        }
    });
}

bool DBUpdate004() {
    // The rebuild removes column StateClass from table StateClass and keeps the rows and the
    // indexes on other columns.
    return RunStep(4, "DBUpdate004", [] { DropColumn("StateClass", "StateClass"); });
}

bool DBUpdate005() {
    return RunStep(5, "DBUpdate005", [] {
        // The table with its key over (ProjectID, ProbabilisticTransitionTypeID)
        // and its three cascading keys.
        CreateTable("TSDGroup");
        // Every transition type of a project goes into the project's former
        // single TSD group, the group whose code is the project's TSD.
        Recordset projects = Query(
            "SELECT Project.ProjectID, ProbabilisticTransitionGroup.ProbabilisticTransitionGroupID"
            " FROM Project INNER JOIN ProbabilisticTransitionGroup"
            " ON Project.ProjectID = ProbabilisticTransitionGroup.ProjectID"
            " WHERE ProbabilisticTransitionGroup.ProbabilisticTransitionGroup = Project.TSD");
        // Only projects whose TSD equals one of their group codes appear here. For each, every
        // transition type of the project is mapped to that group g.
        for (; !projects.Eof(); projects.MoveNext()) {
            const int32_t p = projects.Fields(0).AsLong();
            const int32_t g = projects.Fields(1).AsLong();
            Recordset types = Query(
                "SELECT ProbabilisticTransitionTypeID FROM ProbabilisticTransitionType WHERE ProjectID = ?",
                {p});
            for (; !types.Eof(); types.MoveNext()) {
                const int32_t t = types.Fields(0).AsLong();
                Recordset there = Query(
                    "SELECT ProbabilisticTransitionGroupID FROM TSDGroup"
                    " WHERE ProjectID = ? AND ProbabilisticTransitionTypeID = ?",
                    {p, t});
                // A pair already mapped to g is skipped, so running the step again adds no
                // duplicate row.
                if (!there.Eof() && there.Fields(0).AsLong() == g) continue;   // done before
                Run("INSERT INTO TSDGroup (ProjectID, ProbabilisticTransitionTypeID, "
                    "ProbabilisticTransitionGroupID) VALUES (?, ?, ?)",
                    {p, t, g});
            }
        }
        AddSchemaColumn("ProbabilisticTransition", "TSDmax");
        // Existing transitions get this value wherever the new column is null.
        Run("UPDATE ProbabilisticTransition SET TSDmax = 9999 WHERE TSDmax IS NULL");
    });
}

bool DBUpdate006() {
    // Its keys go with the table.
    return RunStep(6, "DBUpdate006", [] { DropTable("OutputProbabilisticTransition"); });
}

bool DBUpdate007() {
    return RunStep(7, "DBUpdate007", [] {
        AddSchemaColumn("ProbabilisticTransition", "RelTSD");
        // Existing transitions get this value wherever the new column is null.
        Run("UPDATE ProbabilisticTransition SET RelTSD = -9999 WHERE RelTSD IS NULL");
    });
}

bool DBUpdate008() {
    return RunStep(8, "DBUpdate008", [] {
        // Added as plain columns so the insert below can fill them; their cascading keys come at
        // the end of the step, after the old sets are gone.
        AddColumn("InitialConditions", PlainDef("InitialConditions", "ProjectID"));
        AddColumn("InitialConditions", PlainDef("InitialConditions", "RegionID"));
        // Removes Project's key on InitialConditions so that Project.InitialConditionsID can be
        // dropped below.
        DropRelationship("InitialConditions", "Project");
        // A copy of each project's set for every region of its pathway set.
        Run("INSERT INTO InitialConditions (Name, Description, Area, MaxTSD, ProjectID, RegionID)"
            " SELECT ic.Name, ic.Description, ic.Area, ic.MaxTSD, prj.ProjectID, reg.RegionID"
            " FROM Project AS prj INNER JOIN Region AS reg ON prj.PVTID = reg.PVTID"
            " INNER JOIN InitialConditions AS ic ON ic.InitialConditionsID = prj.InitialConditionsID"
            " ORDER BY prj.ProjectID, reg.RegionNumber, reg.RegionID");
        // Pairs each new copy (icid) with the set it came from (icsrc).
        Recordset copies = Query(
            "SELECT prj.ProjectID, prj.InitialConditionsID AS icsrc, ic.InitialConditionsID AS icid"
            " FROM Project prj, InitialConditions ic WHERE prj.ProjectID = ic.ProjectID");
        for (; !copies.Eof(); copies.MoveNext()) {
            // Each copy gets its own detail rows, duplicated from its source set.
            Run("INSERT INTO InitialConditionsDetails"
                " (InitialConditionsID, StateClassID, MinAge, MaxAge, TSD, Proportion)"
                " SELECT ?, StateClassID, MinAge, MaxAge, TSD, Proportion"
                " FROM InitialConditionsDetails WHERE InitialConditionsID = ?",
                {copies.Fields("ICID"), copies.Fields("icsrc")});
        }
        // The former sets go, and their details with them.
        Run("DELETE FROM InitialConditionsDetails WHERE InitialConditionsID IN"
            " (SELECT InitialConditionsID FROM InitialConditions"
            " WHERE ProjectID IS NULL AND RegionID IS NULL)");
        Run("DELETE FROM InitialConditions WHERE ProjectID IS NULL AND RegionID IS NULL");
        // IF EXISTS lets a database without this index pass.
        Conn().Exec("DROP INDEX IF EXISTS InitialConditionsScenarioID");
        // Project's link column goes only after the copies no longer need it.
        DropColumn("Project", "InitialConditionsID");
        CreateRelationship("Project", "InitialConditions", "ProjectID");
        CreateRelationship("Region", "InitialConditions", "RegionID");
        // IC_UK is taken from the schema and created only if missing.
        if (!IndexExists("IC_UK")) Conn().Exec(schema::SchemaIndexSql("IC_UK"));
    });
}

bool DBUpdate009() {
    return RunStep(9, "DBUpdate009", [] {
        // The three tables go with any rows they hold, and come back empty.
        DropTable("CalculatedAttributeLimit");
        DropTable("CalculatedAttributeValue");
        DropTable("CalculatedAttribute");
        // The drops are committed through the engine and a new transaction is opened before the
        // tables are made again; RunStep commits or rolls back this second transaction.
        gDB().CommtTrans();
        gDB().StartTrans();
        // Their keys to projects, classes and types do not cascade yet.
        CreateTable("CalculatedAttribute", DefsWithPlainKeys("CalculatedAttribute", {"ProjectID"}));
        CreateTable("CalculatedAttributeValue",
                    DefsWithPlainKeys("CalculatedAttributeValue",
                                      {"StateClassID", "ProbabilisticTransitionTypeID"}));
        // Made with the schema's definitions as they are.
        CreateTable("CalculatedAttributeLimit");
    });
}

bool DBUpdate010() {
    return RunStep(10, "DBUpdate010", [] {
        // Plain types here; step 13 gives these columns the schema's definitions.
        AddColumn("Project", "GNumStd INTEGER");
        AddColumn("Project", "GPercCT REAL");
        // Every project gets these values, not only rows where the columns are null.
        Run("UPDATE Project SET GNumStd = 1, GPercCT = 0.125");
    });
}

bool DBUpdate011() {
    return RunStep(11, "DBUpdate011", [] {
        // Plain TEXT first; step 13 replaces the definition.
        AddColumn("Project", "DOPath TEXT");
        for (const char* c : {"DOSummSCEna", "DOSummSCTS", "DOSummTransEna", "DOSummTransTS",
                              "DODetSCEna", "DODetSCTS", "DODetSCMin", "DODetTransEna",
                              "DODetTransTS", "DODetTransMin", "DODetTransDeterm", "DODBOutputEna"})
            AddSchemaColumn("Project", c);
        // Sets the defaults for every existing project.
        Run("UPDATE Project SET DOPath = '',"
            " DOSummSCEna = 0, DOSummSCTS = 1,"
            " DOSummTransEna = 0, DOSummTransTS = 1,"
            " DODetSCEna = 0, DODetSCTS = 1, DODetSCMin = 0,"
            " DODetTransEna = 0, DODetTransTS = 1, DODetTransMin = 0, DODetTransDeterm = 1,"
            " DODBOutputEna = 0");
        // Each drop is a separate full rebuild of Project.
        for (const char* c : {"AllTransFilename", "TransFilename", "ClassesFilename", "DistFilename",
                              "AvgDistProbFilename"})
            DropColumn("Project", c);
    });
}

bool DBUpdate012() {
    return RunStep(12, "DBUpdate012", [] {
        DropRelationship("StateClass", "CalculatedAttributeValue");
        CreateRelationship("StateClass", "CalculatedAttributeValue", "StateClassID");
        DropRelationship("ProbabilisticTransitionType", "CalculatedAttributeValue");
        CreateRelationship("ProbabilisticTransitionType", "CalculatedAttributeValue",
                           "ProbabilisticTransitionTypeID");
    });
}

bool DBUpdate013() {
    // The seven columns accept nulls, keep their values and their places;
    // DOPath takes at most 255 characters.
    return RunStep(13, "DBUpdate013", [] {
        // Definitions come from the current schema, and SetColumnDefs keeps each column in its
        // place with its values.
        std::vector<std::string> defs;
        for (const char* c : {"GNumStd", "GPercCT", "DOPath", "DOSummSCTS", "DOSummTransTS",
                              "DODetSCTS", "DODetTransTS"})
            defs.push_back(schema::SchemaColumnDef("Project", c));
        SetColumnDefs("Project", defs);
    });
}

bool DBUpdate014() {
    return RunStep(14, "DBUpdate014", [] {
        DropRelationship("Project", "CalculatedAttribute");
        // Same pattern as step 12, for the key from CalculatedAttribute to Project.
        CreateRelationship("Project", "CalculatedAttribute", "ProjectID");
    });
}

bool DBUpdate015() {
    return RunStep(15, "DBUpdate015", [] {
        // Each table is made with the schema's indexes for it, if missing.
        CreateTable("AreaLimitByType");
        CreateTable("AreaLimitByGroup");
        CreateTable("AreaLimitByGroupTimestep");
    });
}

bool DBUpdate016() {
    return RunStep(16, "DBUpdate016", [] { CreateTable("ProbabilisticTransitionMultipliers"); });
}

bool DBUpdate017() {
    return RunStep(17, "DBUpdate017", [] {
        // Made with only HideVariationMenu, so step 20 finds MaxGrp missing and adds it.
        CreateTable("GlobalSettings", {schema::SchemaColumnDef("GlobalSettings", "HideVariationMenu")});
        Recordset rows = Query("SELECT COUNT(*) FROM GlobalSettings");
        // Ensures one settings row; a table that already has rows is left as it is.
        if (rows.Fields(0).AsLong() == 0) Run("INSERT INTO GlobalSettings (HideVariationMenu) VALUES (1)");
    });
}

bool DBUpdate018() {
    return RunStep(18, "DBUpdate018", [] { CreateTable("TemporalMultiplier"); });
}

bool DBUpdate019() {
    return RunStep(19, "DBUpdate019", [] {
        AddSchemaColumn("Project", "UseTSD");
        // Off for every project first, then on for each project that has any TSDGroup row.
        Run("UPDATE Project SET UseTSD = 0");
        Run("UPDATE Project SET UseTSD = 1 WHERE ProjectID IN (SELECT DISTINCT ProjectID FROM TSDGroup)");
    });
}

bool DBUpdate020() {
    return RunStep(20, "DBUpdate020", [] {
        AddSchemaColumn("GlobalSettings", "MaxGrp");
        // Every settings row gets 30.
        Run("UPDATE GlobalSettings SET MaxGrp = 30");
    });
}

bool DBUpdate021() {
    return RunStep(21, "DBUpdate021", [] {
        // One column is redefined from the schema in place, keeping its values.
        SetColumnDefs("Project", {schema::SchemaColumnDef("Project", "DisableProbabilisticTransitions")});
    });
}

bool DBUpdate022() {
    return RunStep(22, "DBUpdate022", [] {
        AddSchemaColumn("Project", "DOTransByClassSummEna");
        AddSchemaColumn("Project", "DOTransByClassSummTS");
        // Sets the defaults for every existing project.
        Run("UPDATE Project SET DOTransByClassSummEna = 0, DOTransByClassSummTS = 1");
    });
}
