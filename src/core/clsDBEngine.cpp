#include "core/clsDBEngine.h"

#include "platform/sqlite_create_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

namespace {

// Every failure raised this way carries kDbErrorSource as its source.
[[noreturn]] void Raise(long number, const std::string& desc) {
    throw KelvoError(number, kDbErrorSource, desc);
}

std::string Upper(std::string_view s) {
    std::string u(s);
    // Each char goes through unsigned char, because toupper on a negative char is undefined.
    for (auto& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

std::string JoinQuoted(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) {
        if (!out.empty()) out += ", ";
        out += QuoteIdent(n);
    }
    return out;
}

// The declared SQL type for a column type code.
std::string SqlType(int type, int size) {
    switch (type) {
    case ado::adSmallInt: return "SMALLINT";
    case ado::adInteger: return "INTEGER";
    case ado::adSingle: return "REAL";
    case ado::adDouble: return "DOUBLE";
    case ado::adDate: return "DATETIME";
    case ado::adBoolean: return "BOOLEAN";
    // A size of 0 or less declares 255 characters.
    case ado::adVarWChar: return "VARCHAR(" + std::to_string(size > 0 ? size : 255) + ")";
    case ado::adLongVarWChar: return "TEXT";
    // Unknown codes raise, so the function never falls off its end without a value.
    default: Raise(db_err::InvalidArgument, "Unknown column type " + std::to_string(type) + ".");
    }
}

// A default value as an SQL literal: numbers as they are, anything else quoted.
std::string DefaultLiteral(const std::string& value) {
    std::string u = Upper(value);
    // Boolean words become 1 or 0 with case ignored, so "yes" gives 1.
    if (u == "TRUE" || u == "YES") return "1";
    if (u == "FALSE" || u == "NO") return "0";
    double d = 0;
    auto r = std::from_chars(value.data(), value.data() + value.size(), d);
    // Used as is only when from_chars consumes the whole text: "12.5" stays 12.5, while "12abc" is
    // quoted.
    if (!value.empty() && r.ec == std::errc() && r.ptr == value.data() + value.size()) return value;
    std::string out = "'";
    for (char c : value) {
        // Each single quote is doubled, so it's becomes 'it''s'.
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

// Side table for the properties SetColumnProperty stores; it exists only after a first property is
// set.
constexpr const char* kPropertiesTable = "kelvo_ColumnProperties";

}  // namespace

struct clsDBEngine::TableDef {
    struct Col {
        std::string name;
        bool notNull = false;
    };
    struct Unique {
        std::string index;  // its automatic index
        std::vector<std::string> columns;
        bool primary = false;
    };
    struct Fk {
        std::string name, parent, onDelete, onUpdate;
        std::vector<std::string> columns, parentColumns;
    };
    std::string name;
    std::vector<Col> cols;
    std::vector<std::string> pk;
    bool rowidKey = false, autoincrement = false;
    std::vector<Unique> uniques;  // the primary key among them unless rowidKey
    std::vector<Fk> fks;          // in the order they were declared

    // Finds a column by SQL name comparison, or returns -1; callers that index with the result
    // must have checked that the column exists.
    int ColIndex(std::string_view c) const {
        for (size_t i = 0; i < cols.size(); ++i)
            if (SameSqlName(cols[i].name, c)) return static_cast<int>(i);
        return -1;
    }
};

// --- Recordset ----------------------------------------------------------------

void Recordset::Fill(SqliteRows&& r) {
    // The names vector is shared and replaced only when the column names differ, so a requery with
    // the same columns keeps it.
    if (!names_ || *names_ != r.names)
        names_ = std::make_shared<const std::vector<std::string>>(std::move(r.names));
    // Cells are held row by row, names_->size() per row.
    cells_ = std::move(r.cells);
    rows_ = static_cast<long>(r.rows);
    // Starts on the first row; with no rows, pos_ 0 equals rows_ and reads as EOF.
    pos_ = 0;
    open_ = true;
}

void Recordset::CheckCurrent() const {
    if (!open_) Raise(db_err::NotOpen, "Operation is not allowed when the object is closed.");
    // Valid rows are 0..rows_-1; -1 is BOF and rows_ is EOF.
    if (pos_ < 0 || pos_ >= rows_)
        Raise(db_err::NoCurrentRecord,
              "Either BOF or EOF is True, or the current record has been deleted.");
}

void Recordset::MoveNext() {
    // May step from the last row onto EOF, but not past it.
    if (pos_ >= rows_)
        Raise(db_err::NoCurrentRecord,
              "Either BOF or EOF is True, or the current record has been deleted.");
    ++pos_;
}

void Recordset::MovePrevious() {
    // May step from row 0 onto BOF (-1), but not from BOF or in an empty set.
    if (pos_ < 0 || rows_ == 0)
        Raise(db_err::NoCurrentRecord,
              "Either BOF or EOF is True, or the current record has been deleted.");
    --pos_;
}

// Out-of-range targets land on BOF or EOF instead of raising; Move(10) on 3 rows leaves the cursor
// at 3, which is EOF.
void Recordset::Move(long row) { pos_ = std::clamp(row, -1L, rows_); }

const std::string& Recordset::FieldName(int index) const {
    if (index < 0 || index >= FieldCount())
        Raise(db_err::ItemNotFound,
              "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    return (*names_)[static_cast<size_t>(index)];
}

int Recordset::FieldIndex(std::string_view name) const {
    // A recordset that was never filled has no names and finds nothing.
    if (!names_) return -1;
    for (size_t i = 0; i < names_->size(); ++i)
        if (SameSqlName((*names_)[i], name)) return static_cast<int>(i);
    return -1;
}

namespace {

int RequiredIndex(const Recordset& rs, std::string_view name) {
    const int i = rs.FieldIndex(name);
    if (i < 0)
        Raise(db_err::ItemNotFound,
              "Item cannot be found in the collection corresponding to the requested name or ordinal. (" +
                  std::string(name) + ")");
    return i;
}

}  // namespace

Field Recordset::Fields(std::string_view name) const {
    const int i = RequiredIndex(*this, name);
    // Raw checks the cursor, so asking for a field at BOF or EOF raises.
    return Field(Raw(i), *this, i);
}

const DbValue& Recordset::Raw(std::string_view name) const { return Raw(RequiredIndex(*this, name)); }

const DbValue& Recordset::Raw(int index) const {
    CheckCurrent();
    // Called only for its range check, which raises for a bad ordinal.
    FieldName(index);
    // With 4 columns, row 2 column 1 is cell 2*4+1 = 9.
    return cells_[static_cast<size_t>(pos_) * names_->size() + static_cast<size_t>(index)];
}

std::string Recordset::NameOf(int column) const {
    std::vector<SqliteDb::Origin> origins;
    // Without a connection, origins stay empty and every column is named by its result name.
    if (db_) {
        try {
            origins = db_->Origins(sql_);
        } catch (const KelvoError&) {
            // Named by the result column alone.
        }
    }
    // A column without an origin reads as an empty Origin, naming no table.
    const auto origin = [&](int i) { return i < static_cast<int>(origins.size()) ? origins[i] : SqliteDb::Origin{}; };
    const SqliteDb::Origin field = origin(column);
    std::string row;
    // A describe callback, when set, names the row; otherwise the row is named by its table and
    // the first non-null primary-key column of that table in the result.
    if (describe_ && *describe_) {
        row = (*describe_)(*this);
    } else {
        row = field.table.empty() ? std::string("A row") : "A row of table " + field.table;
        for (int i = 0; i < FieldCount(); ++i) {
            const SqliteDb::Origin o = origin(i);
            if (o.primaryKey && o.table == field.table && !Raw(i).IsNull()) {
                row += " (key " + Raw(i).AsText() + ")";
                break;
            }
        }
    }
    std::string named = row + " (";
    if (const LoadReading* load = LoadReading::Current()) named += "project '" + load->Project() + "', ";
    if (!field.table.empty()) named += "table " + field.table + ", ";
    // For example: "A row of table T (key 7) (project 'P', table T, field F)".
    return named + "field " + (field.column.empty() ? FieldName(column) : field.column) + ")";
}

std::string Field::AsText() const {
    // Only strict recordsets, opened while a LoadReading existed, refuse a null here; otherwise
    // DbValue's own conversion of null is returned.
    if (v_.IsNull() && rs_.Strict())
        Refuse("a text");
    return v_.AsText();
}

bool Field::HasFraction() const {
    const DbValue::Kind kind = v_.kind();
    // Integers and nulls never have a fraction; only reals and texts are tested.
    if (kind != DbValue::Kind::Real && kind != DbValue::Kind::Text) return false;
    double d = 0;
    try {
        d = v_.AsDouble();
    } catch (const KelvoError&) {
        return false;  // no number at all: the reading itself refuses it
    }
    // 2.5 gives true and 3.0 gives false.
    return !(d == std::trunc(d));
}

void Field::Refuse(const char* wanted) const {
    std::string problem;
    if (v_.IsNull()) problem = "has no value.";
    else if (v_.kind() == DbValue::Kind::Text) problem = "holds the text '" + v_.AsText() + "' where " + wanted + " belongs.";
    else problem = "holds " + v_.AsText() + ", which is not " + wanted + ".";
    // The message is the row and field named by NameOf, followed by the problem found.
    throw KelvoError(db_err::InvalidArgument, "LoadProjectFromDB", rs_.NameOf(column_) + " " + problem);
}

// --- load reading ------------------------------------------------------------

namespace {
LoadReading* gLoadReading = nullptr;
}

// Scopes nest: each new reading becomes current over the previous one, and its destructor puts
// that one back, so readings must end in reverse order of creation, as automatic objects do.
LoadReading::LoadReading(std::string project) : project_(std::move(project)), previous_(gLoadReading) {
    gLoadReading = this;
}

LoadReading::~LoadReading() { gLoadReading = previous_; }

const LoadReading* LoadReading::Current() { return gLoadReading; }

const DbValue& Recordset::Value(long row, int column) const {
    // Unlike Raw, reads any row directly and leaves the cursor where it is.
    if (row < 0 || row >= rows_ || column < 0 || column >= FieldCount())
        Raise(kelvo_err::SubscriptOutOfRange, "Subscript out of range");
    return cells_[static_cast<size_t>(row) * names_->size() + static_cast<size_t>(column)];
}

bool Recordset::Find(std::string_view column, const DbValue& value) {
    int c = FieldIndex(column);
    if (c < 0)
        Raise(db_err::ItemNotFound,
              "Item cannot be found in the collection corresponding to the requested name or ordinal. (" +
                  std::string(column) + ")");
    // The search starts at the current row, or at row 0 from BOF, so calling Find again after a
    // hit finds the same row unless the cursor is moved on first.
    for (long r = std::max(pos_, 0L); r < rows_; ++r) {
        if (Value(r, c) == value) {
            pos_ = r;
            return true;
        }
    }
    // A miss leaves the cursor at EOF.
    pos_ = rows_;
    return false;
}

void Recordset::Requery() {
    if (!open_ || !db_) Raise(db_err::NotOpen, "Operation is not allowed when the object is closed.");
    // Runs the stored SQL and parameters again; Fill puts the cursor back on the first row.
    Fill(db_->Query(sql_, params_));
}

void Recordset::Close() {
    // The names are kept, but any value read after this raises NotOpen through CheckCurrent.
    open_ = false;
    cells_.clear();
    rows_ = 0;
    pos_ = 0;
}

// --- connection -----------------------------------------------------------------

clsDBEngine::clsDBEngine() = default;
clsDBEngine::~clsDBEngine() = default;

void clsDBEngine::RequireOpen() const {
    if (!conn_.IsOpen()) SqliteDb::FailClosed();
}

void clsDBEngine::OpenDB(const std::string& path) {
    connectionString_ = "Data Source=" + path;
    // A newly opened file starts with no open levels and no plans, which belonged to the previous
    // database.
    transLevel_ = 0;
    plans_.clear();
    conn_.Open(path);
    // The file name without folder or extension; "proj" for a path ending in proj.db.
    dbName_ = std::filesystem::path(path).stem().string();
}

void clsDBEngine::CloseDB() {
    // Closing an engine that is already closed does nothing.
    if (!conn_.IsOpen()) return;
    conn_.Close();  // an open transaction is rolled back
    transLevel_ = 0;
    plans_.clear();
    connectionString_.clear();
    dbName_.clear();
}

Recordset clsDBEngine::RetreiveRecords() {
    RequireOpen();
    Recordset rs;
    rs.db_ = &conn_;
    rs.sql_ = sql_;
    rs.params_ = params_;
    // Strictness is fixed by whether a LoadReading exists when the query runs, not when fields are
    // read.
    rs.strict_ = LoadReading::Current() != nullptr;
    // The recordset keeps a pointer to conn_ for Requery and NameOf, so it must not outlive the
    // engine.
    rs.Fill(conn_.Query(sql_, params_));
    return rs;
}

std::vector<std::vector<DbValue>> clsDBEngine::GetRows() {
    RequireOpen();
    SqliteRows r = conn_.Query(sql_, params_);
    std::vector<std::vector<DbValue>> out;
    // No rows gives an empty outer vector, not one empty vector per column.
    if (r.rows == 0) return out;
    size_t n = r.names.size();
    // The result is column-major, out[c][row], the transpose of the row-major cells.
    out.assign(n, std::vector<DbValue>(r.rows));
    for (size_t row = 0; row < r.rows; ++row)
        for (size_t c = 0; c < n; ++c) out[c][row] = std::move(r.cells[row * n + c]);
    return out;
}

void clsDBEngine::Execute(long& recordsAffected) {
    RequireOpen();
    try {
        recordsAffected = static_cast<long>(conn_.Exec(sql_, params_));
    } catch (const KelvoError& e) {
        // A statement on a missing table is passed over, and recordsAffected keeps whatever it
        // held before.
        if (e.number != db_err::NoSuchTable) throw;
    }
}

long clsDBEngine::Execute() {
    // Returns -1 when the table was missing and nothing ran.
    long n = -1;
    Execute(n);
    return n;
}

// --- AddRecord ----------------------------------------------------------------------

struct clsDBEngine::InsertPlan {
    std::string table;
    int64_t schemaVersion = -1;
    std::vector<std::string> columns;
    bool rowidKey = false;  // the first column is the table's row number
    std::vector<std::string> sql[2];  // by skip flag, then by number of values
};

// Returns the table's insert plan, building it again only when there is none or the schema version
// has moved since it was built.
clsDBEngine::InsertPlan& clsDBEngine::PlanInsert(const std::string& table) {
    int64_t version = 0;
    conn_.ForEachRow("PRAGMA schema_version", {}, [&](SqliteStatement& s) { version = s.Column(0).AsInt64(); });
    InsertPlan* plan = nullptr;
    for (auto& p : plans_)
        if (SameSqlName(p->table, table)) plan = p.get();
    if (plan && plan->schemaVersion == version) return *plan;
    TableDef def = ReadTableDef(table);
    if (!plan) plan = plans_.emplace_back(std::make_unique<InsertPlan>()).get();
    *plan = InsertPlan{};
    plan->table = def.name;
    plan->schemaVersion = version;
    for (auto& c : def.cols) plan->columns.push_back(c.name);
    // rowidKey means the key has no automatic index, which SQLite leaves out only for a single
    // INTEGER PRIMARY KEY column; here that column must also come first.
    plan->rowidKey = def.rowidKey && SameSqlName(def.pk[0], def.cols[0].name);
    return *plan;
}

// Inserts one row and returns its key, the first column's value, as a 32-bit integer.
int32_t clsDBEngine::AddRecord(const std::string& table, const std::vector<DbValue>& values, bool skipKey) {
    RequireOpen();
    InsertPlan& plan = PlanInsert(table);
    // With skipKey, the first column is left to the database and the values fill columns from the
    // second on.
    size_t first = skipKey ? 1 : 0;
    if (first + values.size() > plan.columns.size())
        Raise(db_err::ItemNotFound, "Table '" + table + "' has fewer columns than the values given.");
    auto& cache = plan.sql[first];
    // Texts are cached per skip flag and per number of values; for example, three values with
    // skipKey reuse one INSERT naming columns 2..4.
    if (cache.size() <= values.size()) cache.resize(values.size() + 1);
    std::string& sql = cache[values.size()];
    if (sql.empty()) {
        if (values.empty()) {
            // No values inserts a row made wholly of defaults.
            sql = "INSERT INTO " + QuoteIdent(plan.table) + " DEFAULT VALUES";
        } else {
            std::string cols, marks;
            for (size_t i = 0; i < values.size(); ++i) {
                if (i) {
                    cols += ", ";
                    marks += ", ";
                }
                cols += QuoteIdent(plan.columns[first + i]);
                marks += '?';
            }
            sql = "INSERT INTO " + QuoteIdent(plan.table) + " (" + cols + ") VALUES (" + marks + ")";
        }
    }
    conn_.Exec(sql, values);
    // When the caller gave the key, it is returned as given.
    if (!skipKey && !values.empty()) return values[0].AsLong();
    int64_t rowid = conn_.LastInsertRowId();
    // For a row-number key, the new row id is the key itself.
    if (plan.rowidKey) return DbValue(rowid).AsLong();
    DbValue key;
    // Otherwise the first column of the row just inserted is read back by its row id, giving
    // whatever value the database put there.
    conn_.ForEachRow("SELECT " + QuoteIdent(plan.columns[0]) + " FROM " + QuoteIdent(plan.table) +
                         " WHERE rowid = ?",
                     {rowid}, [&](SqliteStatement& s) { key = s.Column(0); });
    return key.AsLong();
}

// --- transactions ---------------------------------------------------------------------

void clsDBEngine::StartTrans() {
    RequireOpen();
    // Levels are savepoints kelvo_t1, kelvo_t2 and so on; the counter rises only after the
    // savepoint was made.
    conn_.Exec("SAVEPOINT kelvo_t" + std::to_string(transLevel_ + 1));
    ++transLevel_;
}

void clsDBEngine::CommtTrans() {
    RequireOpen();
    // Commit and rollback without a matching StartTrans raise instead of touching the connection.
    if (transLevel_ == 0) Raise(db_err::NoTransaction, "No transaction is active.");
    // Releasing level 1 commits; releasing an inner level merges it into the one below.
    conn_.Exec("RELEASE kelvo_t" + std::to_string(transLevel_));
    --transLevel_;
}

void clsDBEngine::RollbckTrans() {
    RequireOpen();
    if (transLevel_ == 0) Raise(db_err::NoTransaction, "No transaction is active.");
    plans_.clear();  // the rollback may have undone changes of schema
    // After a full disk or an I/O error SQLite may already have rolled the
    // whole transaction back: there is nothing left to undo, and failing here
    // would hide the error that the caller is handling. Each level the
    // callers opened is still closed by their own rollback.
    if (!conn_.InTransaction()) {
        --transLevel_;
        return;
    }
    const std::string name = "kelvo_t" + std::to_string(transLevel_);
    try {
        // ROLLBACK TO undoes the level but leaves the savepoint open, so RELEASE closes it.
        conn_.Exec("ROLLBACK TO " + name);
        conn_.Exec("RELEASE " + name);
    } catch (const KelvoError&) {
        // An error that also ended the transaction is passed over, as above; one that leaves it
        // open is rethrown, and the level count then stays as it was.
        if (conn_.InTransaction()) throw;
    }
    --transLevel_;
}

template <class Fn>
void clsDBEngine::InSavepoint(Fn&& fn) {
    // A fixed name works when nested, because ROLLBACK TO and RELEASE act on the most recent
    // savepoint of that name.
    conn_.Exec("SAVEPOINT kelvo_schema");
    try {
        fn();
    } catch (...) {
        // Plans are dropped because steps now rolled back may have built them against a schema
        // that no longer holds.
        plans_.clear();
        conn_.Exec("ROLLBACK TO kelvo_schema");
        conn_.Exec("RELEASE kelvo_schema");
        throw;
    }
    conn_.Exec("RELEASE kelvo_schema");
}

// --- schema catalogue --------------------------------------------------------------------

std::string clsDBEngine::StoredTableName(const std::string& table) {
    RequireOpen();
    std::string name;
    // Case is ignored and the name comes back spelt as stored; an empty result means there is no
    // such table.
    conn_.ForEachRow("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE", {table},
                     [&](SqliteStatement& s) { name = s.Column(0).AsText(); });
    return name;
}

bool clsDBEngine::TableExists(const std::string& table) {
    RequireOpen();
    bool found = false;
    // Unlike StoredTableName, this match is exact in case.
    conn_.ForEachRow("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?", {table},
                     [&](SqliteStatement&) { found = true; });
    return found;
}

std::vector<std::string> clsDBEngine::ColumnNames(const std::string& table) {
    RequireOpen();
    std::vector<std::string> names;
    conn_.ForEachRow("SELECT name FROM pragma_table_info(?) ORDER BY cid", {table},
                     [&](SqliteStatement& s) { names.push_back(s.Column(0).AsText()); });
    return names;
}

bool clsDBEngine::ColumnExists(const std::string& table, const std::string& column) {
    for (const auto& c : ColumnNames(table))
        if (SameSqlName(c, column)) return true;
    return false;
}

clsDBEngine::TableDef clsDBEngine::ReadTableDef(const std::string& table) {
    TableDef d;
    d.name = StoredTableName(table);
    // Raises for a missing table, so a caller holding a TableDef knows the table exists as d.name.
    if (d.name.empty()) Raise(db_err::NoSuchTable, "Table '" + table + "' does not exist.");
    std::vector<std::pair<int64_t, std::string>> pk;
    conn_.ForEachRow("SELECT name, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid",
                     {d.name}, [&](SqliteStatement& s) {
                         TableDef::Col c;
                         c.name = s.Column(0).AsText();
                         c.notNull = s.Column(1).AsInt64() != 0;
                         // pk is the column's 1-based place in the primary key, 0 for other
                         // columns; sorting on it gives key order, so PRIMARY KEY (B, A) yields B
                         // then A.
                         if (int64_t k = s.Column(2).AsInt64(); k > 0) pk.emplace_back(k, c.name);
                         d.cols.push_back(std::move(c));
                     });
    std::sort(pk.begin(), pk.end());
    for (auto& p : pk) d.pk.push_back(p.second);

    std::string sql;
    conn_.ForEachRow("SELECT sql FROM sqlite_master WHERE type='table' AND name=?", {d.name},
                     [&](SqliteStatement& s) { sql = s.Column(0).AsText(); });
    d.autoincrement = Upper(sql).find("AUTOINCREMENT") != std::string::npos;

    // Automatic indexes stand for the primary key and UNIQUE constraints;
    // a primary key without one is the row number itself.
    bool pkIndex = false;
    std::vector<std::pair<std::string, std::string>> autoIdx;  // name, origin
    conn_.ForEachRow("SELECT name, origin FROM pragma_index_list(?)", {d.name}, [&](SqliteStatement& s) {
        std::string origin = s.Column(1).AsText();
        // "pk" and "u" mark the indexes SQLite makes for PRIMARY KEY and UNIQUE; indexes from
        // CREATE INDEX ("c") are left out.
        if (origin == "pk" || origin == "u") autoIdx.emplace_back(s.Column(0).AsText(), origin);
    });
    for (auto& [idx, origin] : autoIdx) {
        TableDef::Unique u;
        u.primary = origin == "pk";
        pkIndex = pkIndex || u.primary;
        u.index = idx;
        conn_.ForEachRow("SELECT name FROM pragma_index_info(?) ORDER BY seqno", {idx},
                         [&](SqliteStatement& s) { u.columns.push_back(s.Column(0).AsText()); });
        d.uniques.push_back(std::move(u));
    }
    d.rowidKey = !d.pk.empty() && !pkIndex;

    // The list numbers keys from the last declared; keep declaration order.
    std::map<int64_t, TableDef::Fk, std::greater<>> fks;
    conn_.ForEachRow("SELECT id, \"table\", \"from\", \"to\", on_update, on_delete FROM "
                     "pragma_foreign_key_list(?) ORDER BY id, seq",
                     {d.name}, [&](SqliteStatement& s) {
                         // Rows of a multi-column key share an id, so their columns are appended
                         // to one entry in seq order.
                         auto& f = fks[s.Column(0).AsInt64()];
                         f.parent = s.Column(1).AsText();
                         f.columns.push_back(s.Column(2).AsText());
                         if (!s.Column(3).IsNull()) f.parentColumns.push_back(s.Column(3).AsText());
                         f.onUpdate = s.Column(4).AsText();
                         f.onDelete = s.Column(5).AsText();
                     });
    std::map<std::string, int> used;
    for (auto& [id, f] : fks) {
        // SQLite keeps no names for foreign keys, so one is made from the parent and child table
        // names with a counter for repeats: two keys from T to P are named PT and PT1.
        std::string base = f.parent + d.name;
        int n = used[Upper(base)]++;
        f.name = n == 0 ? base : base + std::to_string(n);
        d.fks.push_back(std::move(f));
    }
    return d;
}

// Writes a new definition of the table over the old one where the rows are
// stored the same way (keys of other tables, declared types, defaults). A
// rebuild would drop the old table, and dropping a table that other tables
// refer to deletes their rows in cascade.
CreateTableText clsDBEngine::TableText(const std::string& table) {
    std::string sql;
    conn_.ForEachRow("SELECT sql FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE", {table},
                     [&](SqliteStatement& s) { sql = s.Column(0).AsText(); });
    if (sql.empty()) Raise(db_err::NoSuchTable, "Table '" + table + "' does not exist.");
    return CreateTableText(sql);
}

void clsDBEngine::ReplaceTableSql(const std::string& table, const CreateTableText& text) {
    int64_t version = 0;
    // The version is raised by hand so that the connection, and PlanInsert's check, notice the
    // edited schema.
    conn_.ForEachRow("PRAGMA schema_version", {}, [&](SqliteStatement& s) { version = s.Column(0).AsInt64(); });
    // writable_schema is switched off again on every path, a failure included.
    conn_.Exec("PRAGMA writable_schema=ON");
    try {
        conn_.Exec("UPDATE sqlite_master SET sql=? WHERE type='table' AND name=?", {text.Sql(), table});
        conn_.Exec("PRAGMA schema_version=" + std::to_string(version + 1));
    } catch (...) {
        conn_.Exec("PRAGMA writable_schema=OFF");
        throw;
    }
    conn_.Exec("PRAGMA writable_schema=OFF");
    // A statement that reads the schema makes the connection load the new one
    // (pragmas alone would still see the old).
    conn_.Query("SELECT count(*) FROM sqlite_master");
    plans_.clear();
}

// Copies the table into a new one of the new definition. Only for tables
// that no other table refers to (see ReplaceTableSql).
void clsDBEngine::RebuildTable(const TableDef& def, const CreateTableText& text) {
    // Indexes and triggers of the table go with the old copy; make them again.
    std::vector<std::string> attached;
    conn_.ForEachRow("SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND tbl_name=? AND sql IS NOT NULL",
                     {def.name}, [&](SqliteStatement& s) { attached.push_back(s.Column(0).AsText()); });
    // The AUTOINCREMENT counter is read now, because dropping the old copy removes its
    // sqlite_sequence row.
    bool hasSeq = false;
    DbValue seq;
    if (TableExists("sqlite_sequence"))
        conn_.ForEachRow("SELECT seq FROM sqlite_sequence WHERE name=?", {def.name}, [&](SqliteStatement& s) {
            hasSeq = true;
            seq = s.Column(0);
        });
    // The old table is renamed aside so that the new definition can take its name.
    std::string old = def.name + "__kelvo_rebuild";
    std::vector<std::string> names;
    for (const auto& c : def.cols) names.push_back(c.name);
    // Legacy renaming leaves the triggers of other tables naming this table.
    conn_.Exec("PRAGMA legacy_alter_table=ON");
    try {
        conn_.Exec("ALTER TABLE " + QuoteIdent(def.name) + " RENAME TO " + QuoteIdent(old));
    } catch (...) {
        conn_.Exec("PRAGMA legacy_alter_table=OFF");
        throw;
    }
    conn_.Exec("PRAGMA legacy_alter_table=OFF");
    conn_.Exec(text.Sql());
    // Copies by column name, so the new definition must keep every old column.
    conn_.Exec("INSERT INTO " + QuoteIdent(def.name) + " (" + JoinQuoted(names) + ") SELECT " + JoinQuoted(names) +
               " FROM " + QuoteIdent(old));
    conn_.Exec("DROP TABLE " + QuoteIdent(old));
    // Remade after the drop, because their names belonged to objects dropped with the old copy.
    for (const auto& sql : attached) conn_.Exec(sql);
    if (hasSeq && def.autoincrement) {
        // Updated when the new table already has a sequence row and inserted otherwise, so new
        // keys continue from the old counter.
        if (conn_.Exec("UPDATE sqlite_sequence SET seq=? WHERE name=?", {seq, def.name}) == 0)
            conn_.Exec("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {def.name, seq});
    }
    plans_.clear();
}

void clsDBEngine::AddField(const std::string& table, const std::string& column, int type) {
    std::string t = StoredTableName(table);
    // A missing table raises here; an existing column is left as it is.
    if (t.empty()) Raise(db_err::ItemNotFound, "Table '" + table + "' does not exist.");
    if (ColumnExists(t, column)) return;
    conn_.Exec("ALTER TABLE " + QuoteIdent(t) + " ADD COLUMN " + QuoteIdent(column) + " " + SqlType(type, 0));
    plans_.clear();
}

void clsDBEngine::DeleteField(const std::string& table, const std::string& column) {
    std::string t = StoredTableName(table);
    // A missing table or column is passed over without error.
    if (t.empty() || !ColumnExists(t, column)) return;
    TableDef def = ReadTableDef(t);
    for (const auto& p : def.pk)
        if (SameSqlName(p, column))
            Raise(db_err::Unspecified, "Column '" + column + "' is part of the primary key of '" + t + "'.");
    // Another table's key that refers to this column would be left dangling.
    std::vector<std::string> tables;
    conn_.ForEachRow("SELECT name FROM sqlite_master WHERE type='table'", {},
                     [&](SqliteStatement& s) { tables.push_back(s.Column(0).AsText()); });
    for (const auto& other : tables) {
        if (SameSqlName(other, t)) continue;
        conn_.ForEachRow("SELECT \"to\" FROM pragma_foreign_key_list(?) WHERE \"table\"=? COLLATE NOCASE",
                         {other, t}, [&](SqliteStatement& s) {
                             if (SameSqlName(s.Column(0).AsText(), column))
                                 Raise(db_err::Unspecified, "Column '" + column + "' of '" + t +
                                                                "' is part of a relationship with '" + other + "'.");
                         });
    }
    // Indexes, keys, the column and its properties change in one savepoint, so a refused DROP
    // COLUMN leaves everything as it was.
    InSavepoint([&] {
        std::vector<std::string> indexes;
        // Only CREATE INDEX indexes ("c") that use the column are dropped, since SQLite refuses to
        // drop an indexed column.
        conn_.ForEachRow("SELECT il.name FROM pragma_index_list(?) il WHERE il.origin='c' AND EXISTS "
                         "(SELECT 1 FROM pragma_index_info(il.name) ii WHERE ii.name=? COLLATE NOCASE)",
                         {t, column}, [&](SqliteStatement& s) { indexes.push_back(s.Column(0).AsText()); });
        for (const auto& i : indexes) conn_.Exec("DROP INDEX " + QuoteIdent(i));
        auto uses = [&](const std::vector<std::string>& cols) {
            return std::any_of(cols.begin(), cols.end(), [&](auto& c) { return SameSqlName(c, column); });
        };
        CreateTableText text = TableText(t);
        bool changed = false;
        // Removed from the last to the first, so each index given to RemoveForeignKey still
        // matches the declared order of def.fks.
        for (size_t k = def.fks.size(); k-- > 0;)
            if (uses(def.fks[k].columns)) changed = text.RemoveForeignKey(static_cast<int>(k)) || changed;
        if (changed) ReplaceTableSql(t, text);
        conn_.Exec("ALTER TABLE " + QuoteIdent(t) + " DROP COLUMN " + QuoteIdent(column));
        ForgetProperties(t, &column);
    });
    plans_.clear();
}

void clsDBEngine::RenameField(const std::string& table, const std::string& column, const std::string& newName) {
    std::string t = StoredTableName(table);
    if (t.empty() || !ColumnExists(t, column))
        Raise(db_err::ItemNotFound, "Column '" + column + "' of '" + table + "' does not exist.");
    // The rename and the property update stand or fall together.
    InSavepoint([&] {
        conn_.Exec("ALTER TABLE " + QuoteIdent(t) + " RENAME COLUMN " + QuoteIdent(column) + " TO " +
                   QuoteIdent(newName));
        // Properties follow the column to its new name.
        if (PropertiesTableExists())
            conn_.Exec(std::string("UPDATE ") + kPropertiesTable +
                           " SET ColumnName=? WHERE TableName=? AND ColumnName=?",
                       {newName, t, column});
    });
    plans_.clear();
}

void clsDBEngine::AlterFieldType(const std::string& table, const std::string& column, int type, int size) {
    std::string t = StoredTableName(table);
    if (t.empty() || !ColumnExists(t, column))
        Raise(db_err::ItemNotFound, "Column '" + column + "' of '" + table + "' does not exist.");
    CreateTableText text = TableText(t);
    text.SetColumnType(column, SqlType(type, size));
    // The storage class for the CAST: text types and dates become TEXT, integers INTEGER, floating
    // types REAL, and anything else, such as boolean, NUMERIC.
    const char* storeAs = "NUMERIC";
    if (type == ado::adVarWChar || type == ado::adLongVarWChar || type == ado::adDate) storeAs = "TEXT";
    if (type == ado::adInteger || type == ado::adSmallInt) storeAs = "INTEGER";
    if (type == ado::adSingle || type == ado::adDouble) storeAs = "REAL";
    InSavepoint([&] {
        ReplaceTableSql(t, text);
        // Stored values take the new type, as a conversion of the column would.
        conn_.Exec("UPDATE " + QuoteIdent(t) + " SET " + QuoteIdent(column) + " = CAST(" + QuoteIdent(column) +
                   " AS " + storeAs + ") WHERE " + QuoteIdent(column) + " IS NOT NULL");
    });
}

void clsDBEngine::AddTable(const std::string& table, int groupSize, const std::vector<DbValue>& definitions) {
    RequireOpen();
    if (groupSize != 2 && groupSize != 3)
        Raise(db_err::InvalidArgument, "The group size of column definitions must be 2 or 3.");
    // Groups of 3 are name, type and size; 7 values with group size 3 raise.
    if (definitions.size() % static_cast<size_t>(groupSize) != 0)
        Raise(db_err::InvalidArgument, "Incomplete column definition for table '" + table + "'.");
    // A table that already exists, under any case of its name, is kept whatever its columns.
    if (!StoredTableName(table).empty()) return;
    std::string cols;
    for (size_t i = 0; i < definitions.size(); i += static_cast<size_t>(groupSize)) {
        int size = groupSize == 3 ? definitions[i + 2].AsLong() : 0;
        if (!cols.empty()) cols += ", ";
        // Every column is created NOT NULL.
        cols += QuoteIdent(definitions[i].AsText()) + " " + SqlType(definitions[i + 1].AsLong(), size) + " NOT NULL";
    }
    if (cols.empty()) Raise(db_err::InvalidArgument, "Table '" + table + "' needs at least one column.");
    conn_.Exec("CREATE TABLE " + QuoteIdent(table) + " (" + cols + ")");
}

void clsDBEngine::DeleteTable(const std::string& table) {
    std::string t = StoredTableName(table);
    if (t.empty()) return;
    // The table and its properties go together or not at all.
    InSavepoint([&] {
        conn_.Exec("DROP TABLE " + QuoteIdent(t));
        ForgetProperties(t, nullptr);
    });
    plans_.clear();
}

void clsDBEngine::CreatePK(const std::string& table, const std::vector<std::string>& columns) {
    std::string t = StoredTableName(table);
    // Nothing is done for a missing table, no columns, a missing column, or a key that already
    // exists.
    if (t.empty() || columns.empty()) return;
    for (const auto& c : columns)
        if (!ColumnExists(t, c)) return;
    TableDef def = ReadTableDef(t);
    if (!def.pk.empty()) return;  // the key exists
    bool referenced = false;
    std::vector<std::string> tables;
    conn_.ForEachRow("SELECT name FROM sqlite_master WHERE type='table'", {},
                     [&](SqliteStatement& s) { tables.push_back(s.Column(0).AsText()); });
    // Any table that refers to this one, itself included, blocks the rebuild, because dropping the
    // old copy would delete rows in cascade.
    for (const auto& other : tables)
        conn_.ForEachRow("SELECT 1 FROM pragma_foreign_key_list(?) WHERE \"table\"=? COLLATE NOCASE", {other, t},
                         [&](SqliteStatement&) { referenced = true; });
    if (referenced)
        Raise(db_err::Unspecified, "Table '" + t + "' is referred to by other tables; its primary key cannot be added.");
    CreateTableText text = TableText(t);
    for (const auto& c : columns)
        if (!def.cols[static_cast<size_t>(def.ColIndex(c))].notNull) text.AddColumnConstraint(c, "NOT NULL");
    text.AddTableConstraint("CONSTRAINT \"PrimaryKey\" PRIMARY KEY (" + JoinQuoted(columns) + ")");
    InSavepoint([&] { RebuildTable(def, text); });
}

std::vector<KeyInfo> clsDBEngine::Keys(const std::string& table) {
    TableDef def = ReadTableDef(table);
    std::vector<KeyInfo> keys;
    // Named "PrimaryKey", the same name CreatePK gives its constraint.
    if (!def.pk.empty()) keys.push_back({"PrimaryKey", ado::adKeyPrimary, "", def.pk, {}, false});
    for (const auto& u : def.uniques)
        if (!u.primary) keys.push_back({u.index, ado::adKeyUnique, "", u.columns, {}, false});
    for (const auto& f : def.fks)
        keys.push_back({f.name, ado::adKeyForeign, f.parent, f.columns, f.parentColumns, f.onDelete == "CASCADE"});
    return keys;
}

bool clsDBEngine::RelationshipExists(const std::string& primaryTable, const std::string& foreignTable) {
    if (StoredTableName(foreignTable).empty()) return false;
    // relatedTable holds the parent as written in the key, and it is compared exactly, case
    // included.
    for (const auto& k : Keys(foreignTable))
        if (k.type == ado::adKeyForeign && k.relatedTable == primaryTable) return true;
    return false;
}

void clsDBEngine::DeleteRelationship(const std::string& primaryTable, const std::string& foreignTable) {
    std::string t = StoredTableName(foreignTable);
    if (t.empty()) return;
    TableDef def = ReadTableDef(t);
    for (size_t k = 0; k < def.fks.size(); ++k) {
        // Only the first key to that parent is removed.
        if (def.fks[k].parent == primaryTable) {
            CreateTableText text = TableText(t);
            if (text.RemoveForeignKey(static_cast<int>(k))) InSavepoint([&] { ReplaceTableSql(t, text); });
            return;
        }
    }
}

void clsDBEngine::DropKey(const std::string& table, const std::string& keyName) {
    std::string t = StoredTableName(table);
    if (t.empty()) return;
    TableDef def = ReadTableDef(t);
    for (size_t k = 0; k < def.fks.size(); ++k) {
        // Matched against the names ReadTableDef makes, parent name followed by table name with a
        // counter for repeats.
        if (SameSqlName(def.fks[k].name, keyName)) {
            CreateTableText text = TableText(t);
            if (text.RemoveForeignKey(static_cast<int>(k))) InSavepoint([&] { ReplaceTableSql(t, text); });
            return;
        }
    }
}

void clsDBEngine::CreateRelationship(const std::string& primaryTable, const std::string& foreignTable,
                                     const std::string& primaryColumn, const std::string& foreignColumn) {
    std::string p = StoredTableName(primaryTable), f = StoredTableName(foreignTable);
    if (p.empty() || f.empty() || !ColumnExists(p, primaryColumn) || !ColumnExists(f, foreignColumn)) return;
    TableDef parent = ReadTableDef(p);
    // The referred column must identify one row.
    bool unique = parent.pk.size() == 1 && SameSqlName(parent.pk[0], primaryColumn);
    for (const auto& u : parent.uniques)
        unique = unique || (u.columns.size() == 1 && SameSqlName(u.columns[0], primaryColumn));
    // il.partial=0 skips partial indexes, which do not cover every row.
    conn_.ForEachRow("SELECT 1 FROM pragma_index_list(?) il WHERE il.\"unique\" AND il.partial=0 AND "
                     "(SELECT count(*) FROM pragma_index_info(il.name))=1 AND EXISTS "
                     "(SELECT 1 FROM pragma_index_info(il.name) ii WHERE ii.name=? COLLATE NOCASE)",
                     {p, primaryColumn}, [&](SqliteStatement&) { unique = true; });
    // When the column could match several rows, no key is made.
    if (!unique) return;
    TableDef def = ReadTableDef(f);
    // Named primary table, then foreign table, the scheme ReadTableDef uses, so a second call
    // finds the first key and stops.
    std::string name = primaryTable + foreignTable;
    for (const auto& k : def.fks)
        if (SameSqlName(k.name, name)) return;
    CreateTableText text = TableText(f);
    text.AddTableConstraint("CONSTRAINT " + QuoteIdent(name) + " FOREIGN KEY (" + QuoteIdent(foreignColumn) +
                            ") REFERENCES " + QuoteIdent(primaryTable) + " (" + QuoteIdent(primaryColumn) +
                            ") ON DELETE CASCADE");
    try {
        InSavepoint([&] {
            ReplaceTableSql(f, text);
            // foreign_key_check lists child rows without a parent; any such row raises, which
            // rolls back the new key.
            bool orphans = false;
            conn_.ForEachRow("PRAGMA foreign_key_check(" + QuoteIdent(f) + ")", {},
                             [&](SqliteStatement&) { orphans = true; });
            if (orphans) Raise(db_err::Unspecified, "Rows of '" + f + "' refer to no row of '" + p + "'.");
        });
    } catch (const KelvoError&) {
        // The database cannot take the key: none is made.
    }
}

bool clsDBEngine::IndexExists(const std::string& index) {
    RequireOpen();
    bool found = false;
    conn_.ForEachRow("SELECT 1 FROM sqlite_master WHERE type='index' AND name=? COLLATE NOCASE", {index},
                     [&](SqliteStatement&) { found = true; });
    return found;
}

void clsDBEngine::CreateIndex(const std::string& index, const std::string& table,
                              const std::vector<std::string>& columns, bool unique) {
    RequireOpen();
    // Raises if the index exists, unlike DropIndex, which passes over a missing one.
    conn_.Exec(std::string(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + QuoteIdent(index) + " ON " +
               QuoteIdent(table) + " (" + JoinQuoted(columns) + ")");
}

void clsDBEngine::DropIndex(const std::string& index) {
    if (IndexExists(index)) conn_.Exec("DROP INDEX " + QuoteIdent(index));
}

// --- column properties ------------------------------------------------------------------

bool clsDBEngine::PropertiesTableExists() { return TableExists(kPropertiesTable); }

void clsDBEngine::ForgetProperties(const std::string& table, const std::string* column) {
    if (!PropertiesTableExists()) return;
    // A null column forgets every property of the table.
    if (column)
        conn_.Exec(std::string("DELETE FROM ") + kPropertiesTable + " WHERE TableName=? AND ColumnName=?",
                   {table, *column});
    else
        conn_.Exec(std::string("DELETE FROM ") + kPropertiesTable + " WHERE TableName=?", {table});
}

void clsDBEngine::SetColumnProperty(const std::string& table, const std::string& column,
                                    const std::string& property, const std::string& value) {
    std::string t = StoredTableName(table);
    if (t.empty() || !ColumnExists(t, column))
        Raise(db_err::ItemNotFound, "Column '" + column + "' of '" + table + "' does not exist.");
    InSavepoint([&] {
        // Made on first use; its names compare without case.
        conn_.Exec(std::string("CREATE TABLE IF NOT EXISTS ") + kPropertiesTable +
                   " (TableName TEXT NOT NULL COLLATE NOCASE, ColumnName TEXT NOT NULL COLLATE NOCASE,"
                   " Property TEXT NOT NULL COLLATE NOCASE, Value TEXT,"
                   " PRIMARY KEY (TableName, ColumnName, Property))");
        // Inserts the property, or overwrites the value when the property is already held.
        conn_.Exec(std::string("INSERT INTO ") + kPropertiesTable +
                       " (TableName, ColumnName, Property, Value) VALUES (?, ?, ?, ?)"
                       " ON CONFLICT (TableName, ColumnName, Property) DO UPDATE SET Value=excluded.Value",
                   {t, column, property, value});
        if (SameSqlName(property, "Default")) {
            // Rows stored before the column was added read its default; write
            // their present value out first so that only new rows take it.
            conn_.Exec("UPDATE " + QuoteIdent(t) + " SET " + QuoteIdent(column) + " = " + QuoteIdent(column));
            CreateTableText text = TableText(t);
            // An empty value removes the default.
            text.SetColumnDefault(column, value.empty() ? "" : DefaultLiteral(value));
            ReplaceTableSql(t, text);
        }
    });
}

std::optional<std::string> clsDBEngine::GetColumnProperty(const std::string& table, const std::string& column,
                                                          const std::string& property) {
    RequireOpen();
    // With no properties table yet, every property reads as unset.
    if (!PropertiesTableExists()) return std::nullopt;
    std::optional<std::string> v;
    conn_.ForEachRow(std::string("SELECT Value FROM ") + kPropertiesTable +
                         " WHERE TableName=? AND ColumnName=? AND Property=?",
                     {table, column, property}, [&](SqliteStatement& s) { v = s.Column(0).AsText(); });
    return v;
}

// --- the program's instance -----------------------------------------------------------------

namespace {
std::unique_ptr<clsDBEngine>& Slot() {
    static std::unique_ptr<clsDBEngine> db;
    return db;
}
}  // namespace

clsDBEngine& gDB() {
    auto& s = Slot();
    // Made on first call; after ReplaceGDB empties the slot, the next call makes a fresh engine.
    if (!s) s = std::make_unique<clsDBEngine>();
    return *s;
}

std::unique_ptr<clsDBEngine> ReplaceGDB(std::unique_ptr<clsDBEngine> next) {
    // The caller receives and owns the previous engine, and references taken from gDB to it last
    // only as long as the caller keeps it.
    auto previous = std::move(Slot());
    Slot() = std::move(next);
    return previous;
}
