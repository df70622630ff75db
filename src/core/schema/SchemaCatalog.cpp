/*
 * Keeps the embedded schema script (SchemaSql) as a catalogue and provides the text tools the
 * upgrade uses on CREATE TABLE statements. On first use the script runs in an in-memory SQLite
 * database, and its sqlite_master rows are read once into a static list. The table, index and
 * column lookups search that list by type and by case-insensitive name. The definition parsers
 * skip over quoted text, so commas and keywords inside quotes are never taken for syntax.
 * DBUpdateNote and DBNow supply the version rows, and CreateBlankDatabase writes a new file with
 * the whole schema and one row for each version.
 */
#include "core/schema/SchemaCatalog.h"

#include <sqlite3.h>

#include <cctype>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "platform/kelvo_error.h"

namespace schema {
namespace {

constexpr const char* kSource = "SchemaCatalog";

// Closes the connection on every exit, including the throws from Fail.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

// Finalizes the statement on every exit, including the throws from Fail.
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    // The error number is SQLite's code for the connection, or SQLITE_ERROR when no handle exists;
    // SQLite's message is appended to the text.
    throw KelvoError(db ? sqlite3_errcode(db) : SQLITE_ERROR, kSource,
                     what + (db ? std::string(": ") + sqlite3_errmsg(db) : std::string()));
}

void Exec(sqlite3* db, const char* sql, const std::string& what) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db, what);
}

std::string ColumnText(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    // A NULL column gives an empty string.
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Compares letters case-insensitively; strings of different lengths fail at once.
bool IEquals(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::vector<SchemaObject> LoadObjects() {
    sqlite3* raw = nullptr;
    // A scratch database in memory, so loading the catalogue writes nothing to disk.
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) Fail(raw, "Cannot open a scratch database");
    // The whole script runs in one sqlite3_exec, and any error in it stops loading with a throw.
    Exec(db.get(), SchemaSql(), "The embedded schema does not load");
    sqlite3_stmt* st = nullptr;
    // Internal sqlite_ objects and objects without SQL, such as automatic indexes, are left out;
    // rowid order keeps the script's order.
    if (sqlite3_prepare_v2(db.get(),
                           "SELECT type, name, tbl_name, sql FROM sqlite_master "
                           "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' ORDER BY rowid",
                           -1, &st, nullptr) != SQLITE_OK)
        Fail(db.get(), "Cannot read the schema");
    StmtHandle stmt(st);
    std::vector<SchemaObject> objects;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        objects.push_back({ColumnText(st, 0), ColumnText(st, 1), ColumnText(st, 2), ColumnText(st, 3)});
    // Any end other than SQLITE_DONE counts as a failure, not as a short list.
    if (rc != SQLITE_DONE) Fail(db.get(), "Cannot read the schema");
    return objects;
}

const SchemaObject* FindObject(const std::string& type, const std::string& name) {
    for (const auto& o : SchemaObjects())
        if (o.type == type && IEquals(o.name, name)) return &o;
    return nullptr;
}

// Index just past a quoted run that starts at i (', ", ` or [).
size_t SkipQuoted(const std::string& s, size_t i) {
    // In 'it''s' the doubled quote is stepped over and the result points just past the final
    // quote. Brackets have no doubling, and an unterminated run returns s.size().
    char close = s[i] == '[' ? ']' : s[i];
    size_t j = i + 1;
    while (j < s.size()) {
        if (s[j] == close) {
            if (close != ']' && j + 1 < s.size() && s[j + 1] == close) {
                j += 2;   // doubled quote inside the text
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return j;
}

bool IsQuote(char c) { return c == '\'' || c == '"' || c == '`' || c == '['; }

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string Unquote(const std::string& word) {
    // Strips only the outer pair, so "[Order]" becomes Order; doubled quotes inside stay doubled.
    if (word.size() >= 2 && IsQuote(word[0])) return word.substr(1, word.size() - 2);
    return word;
}

// The first word of a definition, quotes included.
std::string FirstWord(const std::string& def) {
    if (def.empty()) return "";
    if (IsQuote(def[0])) return def.substr(0, SkipQuoted(def, 0));
    size_t e = 0;
    // Stops at whitespace or '(', so "Code VARCHAR(30)" gives Code and "Code(30)" also gives Code.
    while (e < def.size() && !std::isspace(static_cast<unsigned char>(def[e])) && def[e] != '(')
        ++e;
    return def.substr(0, e);
}

}  // namespace

const std::vector<SchemaObject>& SchemaObjects() {
    // Loaded on the first call only. If loading throws, the static stays uninitialized and the
    // next call tries again.
    static const std::vector<SchemaObject> objects = LoadObjects();
    return objects;
}

const std::string& SchemaTableSql(const std::string& table) {
    const SchemaObject* o = FindObject("table", table);
    // A missing table throws out_of_range.
    if (!o) throw std::out_of_range("The schema has no table " + table);
    return o->sql;
}

std::vector<std::string> SchemaIndexSqls(const std::string& table) {
    std::vector<std::string> out;
    for (const auto& o : SchemaObjects())
        if (o.type == "index" && IEquals(o.table, table)) out.push_back(o.sql);
    return out;
}

const std::string& SchemaIndexSql(const std::string& index) {
    const SchemaObject* o = FindObject("index", index);
    if (!o) throw std::out_of_range("The schema has no index " + index);
    return o->sql;
}

std::string SchemaColumnDef(const std::string& table, const std::string& column) {
    for (const auto& def : SplitTableDefs(SchemaTableSql(table)))
        if (IEquals(DefColumnName(def), column)) return def;
    throw std::out_of_range("The schema has no column " + table + "." + column);
}

// "CREATE TABLE T (a INTEGER, b TEXT DEFAULT 'x,y', CHECK (a > 0))" splits into "a INTEGER", "b
// TEXT DEFAULT 'x,y'" and "CHECK (a > 0)". Quoted text is copied whole, and only commas at depth 1
// split.
std::vector<std::string> SplitTableDefs(const std::string& createSql) {
    std::vector<std::string> defs;
    size_t i = 0;
    // The scan to the first '(' skips quoted runs, so a quoted table name containing '(' is passed
    // over.
    while (i < createSql.size() && createSql[i] != '(') {
        if (IsQuote(createSql[i])) i = SkipQuoted(createSql, i);
        else ++i;
    }
    int depth = 0;
    std::string current;
    for (; i < createSql.size(); ++i) {
        char c = createSql[i];
        if (IsQuote(c)) {
            size_t j = SkipQuoted(createSql, i);
            current.append(createSql, i, j - i);
            i = j - 1;
            continue;
        }
        if (c == '(') {
            // The outermost '(' is not kept in any definition.
            if (depth++ == 0) continue;
        } else if (c == ')') {
            // The closing of the outer list ends the scan, so text after it, such as a table
            // option, is ignored.
            if (--depth == 0) break;
        } else if (c == ',' && depth == 1) {
            defs.push_back(Trim(current));
            current.clear();
            continue;
        }
        current += c;
    }
    // The last definition has no trailing comma, so it is added here.
    if (!Trim(current).empty()) defs.push_back(Trim(current));
    return defs;
}

std::string JoinTableDefs(const std::string& table, const std::vector<std::string>& defs) {
    // The table name goes in as given, with one definition per line.
    std::string sql = "CREATE TABLE " + table + " (\n";
    for (size_t i = 0; i < defs.size(); ++i) {
        sql += "    " + defs[i];
        sql += i + 1 < defs.size() ? ",\n" : "\n";
    }
    return sql + ")";
}

std::string DefColumnName(const std::string& def) {
    std::string word = FirstWord(def);
    static const char* const constraintWords[] = {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK",
                                                  "FOREIGN"};
    // A quoted first word is always a column name, even one that reads CONSTRAINT; "PRIMARY KEY
    // (a, b)" gives an empty name.
    if (!IsQuote(word.empty() ? ' ' : word[0]))
        for (const char* w : constraintWords)
            if (IEquals(word, w)) return "";
    return Unquote(word);
}

std::string WithoutReferences(const std::string& def) {
    static const std::string kWord = "REFERENCES";
    for (size_t i = 0; i < def.size(); ++i) {
        if (IsQuote(def[i])) {
            i = SkipQuoted(def, i) - 1;
            continue;
        }
        bool startsWord = i == 0 || std::isspace(static_cast<unsigned char>(def[i - 1]));
        // REFERENCES counts only outside quotes, at the start or after whitespace, and followed by
        // whitespace; the size test ensures that following character exists. "X INTEGER REFERENCES
        // P (X)" gives "X INTEGER".
        if (startsWord && def.size() - i > kWord.size() &&
            IEquals(def.substr(i, kWord.size()), kWord) &&
            std::isspace(static_cast<unsigned char>(def[i + kWord.size()])))
            return Trim(def.substr(0, i));
    }
    return def;
}

// Runs of whitespace become one space, and spaces next to '(', ')' and ',' are dropped, while
// quoted text is kept: "a  INTEGER ,\n b" gives "a INTEGER,b".
std::string NormalizeSql(const std::string& sql) {
    std::string out;
    bool pendingBlank = false;
    for (size_t i = 0; i < sql.size(); ++i) {
        char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            // Leading whitespace is dropped because out is still empty, and trailing whitespace
            // because nothing follows it.
            pendingBlank = !out.empty();
            continue;
        }
        bool tight = c == '(' || c == ')' || c == ',';
        bool afterTight = !out.empty() && (out.back() == '(' || out.back() == ')' || out.back() == ',');
        if (pendingBlank && !tight && !afterTight) out += ' ';
        pendingBlank = false;
        if (IsQuote(c)) {
            size_t j = SkipQuoted(sql, i);
            out.append(sql, i, j - i);
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

const char* DBUpdateNote(int version) {
    static const char* const notes[] = {
        "The table was created",
        "Adds field AgeAfterTransition to the Project table.\r\nUpdates the relationships to the Output tables",
        "Adds field Proportion to table ProbabilisticTransition",
        "Adds Description field to all definition tables",
        "Removes StateClass field from StateClass table",
        "TSDGroup related Modifications",
        "Remove table OutputProbabilisticTransition",
        "More TSDGroup related Modifications",
        "Initial Conditions related changes to support Regions",
        "Calculated Attributes tables created.",
        "Added Graph Options Number of Std Deviation (GNumStd) and Central Tendency (GPerCT) fields to Project.",
        "Added Detailed Output Options fields to Project.",
        "Enforce cascade delete ref integrity between StateClass/ProbabilisticTransitionType and CalculatedAttributes",
        "Change Project fields Required status from TRUE to FALSE",
        "Enforce cascade delete ref integrity between Project and CalculatedAttributes",
        "Add new tables AreaLimitByType,AreaLimitByGroup, and AreaLimitByGroupTimestep",
        "Add new table ProbabilisticTransitionMultipliers",
        "Add new table GlobalSettings",
        "Add new table TemporalMultiplier",
        "Added Use TSD field to Project.",
        "Added MaxGrp field to GlobalSettings.",
        "Increase the size Project.DisableProbabilisticTransitions from 30 to 255.",
        "Added Transition by Class Summary Detailed Output Options fields to Project.",
    };
    // The index is the version number, and entry 0 describes the version table's creation; a
    // version out of range gives an empty string.
    if (version < 0 || version > DBSchemaVersion) return "";
    return notes[version];
}

std::string DBNow() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a local struct instead of a shared static one.
    localtime_r(&t, &local);
    char buf[32];
    // Local time as "%Y-%m-%d %H:%M:%S".
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

void CreateBlankDatabase(const std::filesystem::path& path) {
    std::error_code ec;
    // Removes any existing file first; a missing file is not an error.
    std::filesystem::remove(path, ec);
    if (ec) throw KelvoError(kelvo_err::PathFileAccess, kSource,
                             "Cannot replace " + path.string() + ": " + ec.message());
    try {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(path.string().c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        DbHandle db(raw);
        if (rc != SQLITE_OK) Fail(raw, "Cannot create " + path.string());
        Exec(db.get(), "BEGIN", "Cannot begin a transaction");
        Exec(db.get(), SchemaSql(), "Cannot create the tables");
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db.get(),
                               "INSERT INTO tblDBVersion (DateUpdated, DBVersion, Notes) VALUES (?, ?, ?)",
                               -1, &st, nullptr) != SQLITE_OK)
            Fail(db.get(), "Cannot write the version table");
        StmtHandle stmt(st);
        const std::string now = DBNow();
        for (int v = 0; v <= DBSchemaVersion; ++v) {
            // SQLITE_TRANSIENT makes SQLite copy `now`. The notes are string literals that last
            // for the whole program, so SQLITE_STATIC is enough for them.
            sqlite3_bind_text(st, 1, now.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 2, v);
            sqlite3_bind_text(st, 3, DBUpdateNote(v), -1, SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE) Fail(db.get(), "Cannot write the version table");
            // Reset lets the statement run again, and the next iteration's bindings replace the
            // old ones.
            sqlite3_reset(st);
        }
        // Finalizes the statement before COMMIT.
        stmt.reset();
        Exec(db.get(), "COMMIT", "Cannot write " + path.string());
    } catch (...) {
        // The DbHandle has already left scope, so the file is closed before it is removed; errors
        // from the removal are ignored through ec.
        std::filesystem::remove(path, ec);
        throw;
    }
}

}  // namespace schema
