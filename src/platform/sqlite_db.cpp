/*
 * Wraps the SQLite C API and turns every failure into a KelvoError carrying SQLite's message.
 * DbValue converts stored values to C++ types with range and type checks. SqliteDb opens an
 * existing database file. Exec and Query each borrow a prepared statement through a Lease from a
 * bounded cache ordered most recently used first. They bind positional parameters, step to the
 * end, and the Lease hands the statement back reset. Query, Exec, LastInsertRowId and TotalChanges
 * raise NotOpen while nothing is open.
 */
#include "platform/sqlite_db.h"

#include <sqlite3.h>

#include <cctype>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace {

[[noreturn]] void Raise(long number, const std::string& desc) {
    throw KelvoError(number, kDbErrorSource, desc);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A number written in a text, or nothing when the text is not a number.
bool ParseNumber(std::string_view text, double& out) {
    text = Trim(text);
    if (text.empty()) return false;
    // from_chars rejects a leading plus, so it is dropped first. The whole trimmed text must be
    // consumed, so "12abc" is not a number.
    if (text.front() == '+') text.remove_prefix(1);
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// E.g. 2.5 becomes 2 and 3.5 becomes 4.
double RoundHalfEven(double d) {
    // nearbyint rounds half to even in the default rounding mode.
    return std::nearbyint(d);
}

bool StartsWithKeyword(std::string_view sql, std::string_view word) {
    sql = Trim(sql);
    if (sql.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(sql[i])) != word[i]) return false;
    // The keyword is matched case-insensitively and must be followed by a non-alphanumeric
    // character, so UPDATED does not count as UPDATE. word must be given in upper case.
    return sql.size() == word.size() || !std::isalnum(static_cast<unsigned char>(sql[word.size()]));
}

// sqlite3_changes64 keeps the count of the last INSERT, UPDATE or DELETE, so Exec reports it only
// for statements that change rows.
bool ChangesRows(std::string_view sql) {
    return StartsWithKeyword(sql, "INSERT") || StartsWithKeyword(sql, "UPDATE") ||
           StartsWithKeyword(sql, "DELETE") || StartsWithKeyword(sql, "REPLACE") ||
           StartsWithKeyword(sql, "WITH");
}

}  // namespace

// --- DbValue ----------------------------------------------------------------

int64_t DbValue::AsInt64() const {
    // Empty reads as 0 and Null raises. Text is parsed as a number and then converted like a real.
    switch (kind()) {
    case Kind::Empty: return 0;
    case Kind::Null: Raise(db_err::InvalidUseOfNull, "Invalid use of Null");
    case Kind::Integer: return std::get<int64_t>(v_);
    case Kind::Real: {
        // Reals round half to even before the range check. The bounds are ±2^63 with the top one
        // excluded, and NaN fails both comparisons, so it raises Overflow too.
        double r = RoundHalfEven(std::get<double>(v_));
        if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18))
            Raise(kelvo_err::Overflow, "Overflow");
        return static_cast<int64_t>(r);
    }
    case Kind::Text: {
        const auto& s = std::get<std::string>(v_);
        double d = 0;
        if (!ParseNumber(s, d)) Raise(kelvo_err::TypeMismatch, "Type mismatch");
        return DbValue(d).AsInt64();
    }
    }
    return 0;
}

int32_t DbValue::AsLong() const {
    int64_t v = AsInt64();
    // E.g. 3e9 fits in 64 bits but raises Overflow here.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        Raise(kelvo_err::Overflow, "Overflow");
    return static_cast<int32_t>(v);
}

int16_t DbValue::AsInt() const {
    int64_t v = AsInt64();
    // E.g. 40000 raises Overflow; a real 2.5 gives 2.
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        Raise(kelvo_err::Overflow, "Overflow");
    return static_cast<int16_t>(v);
}

double DbValue::AsDouble() const {
    switch (kind()) {
    case Kind::Empty: return 0;
    case Kind::Null: Raise(db_err::InvalidUseOfNull, "Invalid use of Null");
    case Kind::Integer: return static_cast<double>(std::get<int64_t>(v_));
    case Kind::Real: return std::get<double>(v_);
    case Kind::Text: {
        double d = 0;
        if (!ParseNumber(std::get<std::string>(v_), d)) Raise(kelvo_err::TypeMismatch, "Type mismatch");
        return d;
    }
    }
    return 0;
}

float DbValue::AsSingle() const {
    double d = AsDouble();
    // Only finite values beyond float's range raise; infinities and NaN convert as they are.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        Raise(kelvo_err::Overflow, "Overflow");
    return static_cast<float>(d);
}

bool DbValue::AsBool() const {
    if (kind() == Kind::Text) {
        const auto& s = std::get<std::string>(v_);
        std::string u;
        for (char c : Trim(s)) u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // TRUE and FALSE are recognized in any case after trimming. Other text must be numeric,
        // with nonzero meaning true, or AsDouble raises TypeMismatch.
        if (u == "TRUE") return true;
        if (u == "FALSE") return false;
    }
    return AsDouble() != 0;
}

std::string DbValue::AsText() const {
    switch (kind()) {
    case Kind::Empty:
    case Kind::Null: return {};
    case Kind::Integer: return std::to_string(std::get<int64_t>(v_));
    case Kind::Real: {
        char buf[32];
        // %.15g keeps at most 15 significant digits: 0.1 reads "0.1", 3.0 reads "3", and 1e20
        // reads "1e+20".
        std::snprintf(buf, sizeof buf, "%.15g", std::get<double>(v_));
        return buf;
    }
    case Kind::Text: return std::get<std::string>(v_);
    }
    return {};
}

bool DbValue::operator==(const DbValue& o) const {
    // Numeric values compare by value, so integer 1 equals real 1.0. Two integers compare exactly,
    // keeping precision above 2^53. Anything else must match in alternative and value, so text "1"
    // differs from integer 1.
    if (IsNumeric() && o.IsNumeric()) {
        if (kind() == Kind::Integer && o.kind() == Kind::Integer)
            return std::get<int64_t>(v_) == std::get<int64_t>(o.v_);
        return AsDouble() == o.AsDouble();
    }
    return v_ == o.v_;
}

// --- SqliteStatement -------------------------------------------------------

void SqliteStatement::Bind(int index, const DbValue& v) {
    int rc = SQLITE_OK;
    switch (v.kind()) {
    case DbValue::Kind::Empty:
    // Empty and Null both bind SQL NULL.
    case DbValue::Kind::Null: rc = sqlite3_bind_null(stmt_, index); break;
    case DbValue::Kind::Integer: rc = sqlite3_bind_int64(stmt_, index, std::get<int64_t>(v.v_)); break;
    case DbValue::Kind::Real: rc = sqlite3_bind_double(stmt_, index, std::get<double>(v.v_)); break;
    case DbValue::Kind::Text: {
        const auto& s = std::get<std::string>(v.v_);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the DbValue need not outlive the
        // binding.
        rc = sqlite3_bind_text64(stmt_, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
    if (rc == SQLITE_RANGE)
        Raise(db_err::ErrorsInCommand, "The statement has fewer parameters than values given.");
    if (rc != SQLITE_OK) Raise(db_err::Unspecified, sqlite3_errmsg(db_));
}

void SqliteStatement::BindAll(const std::vector<DbValue>& params) {
    int wanted = sqlite3_bind_parameter_count(stmt_);
    // The count must match exactly; values bind in order to positions 1 to n.
    if (static_cast<int>(params.size()) != wanted)
        Raise(db_err::ErrorsInCommand, "The statement needs " + std::to_string(wanted) +
                                           " parameter value(s); " + std::to_string(params.size()) +
                                           " were given.");
    for (size_t i = 0; i < params.size(); ++i) Bind(static_cast<int>(i) + 1, params[i]);
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The message is taken before sqlite3_reset. Masking to the low byte turns an extended code
    // into its primary one.
    std::string msg = sqlite3_errmsg(db_);
    int primary = rc & 0xff;
    sqlite3_reset(stmt_);
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) Raise(db_err::NotADatabase, msg);
    Raise(db_err::Unspecified, msg);
}

void SqliteStatement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::ColumnCount() const { return sqlite3_column_count(stmt_); }

std::string SqliteStatement::ColumnName(int i) const {
    const char* n = sqlite3_column_name(stmt_, i);
    return n ? n : "";
}

DbValue SqliteStatement::Column(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER: return DbValue(static_cast<int64_t>(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT: return DbValue(sqlite3_column_double(stmt_, i));
    case SQLITE_NULL: return DbValue::Null();
    default: {
        // Text and blobs both land here and come back as text. The byte count is read after the
        // text pointer, and a null pointer gives an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        int n = sqlite3_column_bytes(stmt_, i);
        return DbValue(std::string(p ? p : "", p ? static_cast<size_t>(n) : 0));
    }
    }
}

bool SqliteStatement::ReadOnly() const { return sqlite3_stmt_readonly(stmt_) != 0; }

// --- SqliteDb ---------------------------------------------------------------

SqliteDb::~SqliteDb() { Close(); }

void SqliteDb::FailClosed() {
    Raise(db_err::NotOpen, "Operation is not allowed when the object is closed.");
}

void SqliteDb::Fail(int rc, bool preparing) const {
    // Without a connection, the message comes from the result code alone.
    std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) Raise(db_err::NotADatabase, msg);
    if (preparing) {
        // During preparation a missing table gets its own number; any other preparation error is
        // reported as an error in the command.
        if (msg.rfind("no such table", 0) == 0) Raise(db_err::NoSuchTable, msg);
        Raise(db_err::ErrorsInCommand, msg);
    }
    Raise(db_err::Unspecified, msg);
}

void SqliteDb::Open(const std::string& path) {
    Close();
    std::error_code ec;
    // An absolute path keeps a name such as "file:..." from being read as a URI.
    std::string full = std::filesystem::absolute(path, ec).string();
    // If making the path absolute fails, the given path is used as it is.
    if (ec) full = path;
    sqlite3* db = nullptr;
    // Read-write without create, so a missing file fails instead of being created.
    int rc = sqlite3_open_v2(full.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // sqlite3_open_v2 can hand back a handle even on failure, so it is closed before raising.
        sqlite3_close_v2(db);
        Raise(db_err::Unspecified, "Could not open the database '" + path + "': " + msg + ".");
    }
    db_ = db;
    path_ = path;
    // Extended result codes are off, and a locked database is waited on for up to two seconds.
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, 2000);
    try {
        // The first read of the schema tells a database from any other file.
        Query("SELECT count(*) FROM sqlite_master");
        // Foreign-key enforcement is a per-connection setting, so it is turned on at each open.
        Exec("PRAGMA foreign_keys=ON");
    } catch (const KelvoError& e) {
        // A failed check leaves nothing open, and a file that is not a database gets a message
        // naming the path.
        Close();
        if (e.number == db_err::NotADatabase)
            Raise(db_err::NotADatabase, "Unrecognized database format '" + path + "'.");
        throw;
    }
}

void SqliteDb::ClearCache() {
    cache_.clear();
    for (auto& e : lru_) sqlite3_finalize(e.stmt);
    lru_.clear();
}

void SqliteDb::Close() {
    if (!db_) return;
    ClearCache();
    // close_v2 defers the real close while any statement is still unfinalized.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
}

sqlite3_stmt* SqliteDb::PrepareRaw(std::string_view sql, bool persistent) {
    if (!db_) FailClosed();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                persistent ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, &tail);
    if (rc != SQLITE_OK) Fail(rc, true);
    // A null statement with an OK result means the text held only blanks or comments.
    if (!stmt) Raise(db_err::ErrorsInCommand, "Invalid SQL statement.");
    std::string_view rest(tail, static_cast<size_t>(sql.data() + sql.size() - tail));
    // Only semicolons and white space may follow the first statement, so "SELECT 1; SELECT 2"
    // raises.
    for (char c : rest) {
        if (c != ';' && !std::isspace(static_cast<unsigned char>(c))) {
            sqlite3_finalize(stmt);
            Raise(db_err::ErrorsInCommand, "Characters found after end of SQL statement.");
        }
    }
    return stmt;
}

SqliteDb::Lease::Lease(SqliteDb& db, std::string_view sql) : db_(db), stmt_(db.db_, nullptr) {
    if (!db.db_) FailClosed();
    auto it = db.cache_.find(sql);
    // A cached, free statement moves to the front of the LRU list.
    if (it != db.cache_.end() && !it->second->busy) {
        db.lru_.splice(db.lru_.begin(), db.lru_, it->second);
        entry_ = &*it->second;
    } else if (it == db.cache_.end()) {
        sqlite3_stmt* s = db.PrepareRaw(sql, true);
        db.lru_.push_front(Entry{std::string(sql), s, false});
        db.cache_.emplace(db.lru_.front().sql, db.lru_.begin());
        entry_ = &db.lru_.front();
        // Drop the least recently used statements that nobody is using.
        for (auto r = db.lru_.end(); db.lru_.size() > kCacheSize && r != db.lru_.begin();) {
            --r;
            // The statement just added and any busy one are never evicted, so the cache can stay
            // above kCacheSize while many are busy.
            if (r->busy || &*r == entry_) continue;
            db.cache_.erase(r->sql);
            sqlite3_finalize(r->stmt);
            // erase returns the node after the removed one, so the next --r lands on its
            // predecessor.
            r = db.lru_.erase(r);
        }
    }
    // No entry is taken when the cached statement is already busy.
    if (entry_) {
        entry_->busy = true;
        stmt_ = SqliteStatement(db.db_, entry_->stmt);
    } else {
        // The same text is in use further up the call stack: a statement of its own.
        stmt_ = SqliteStatement(db.db_, db.PrepareRaw(sql, false));
    }
}

SqliteDb::Lease::~Lease() {
    // A pooled statement is reset with its bindings cleared and marked free; a private one is
    // finalized.
    if (entry_) {
        stmt_.Reset();
        entry_->busy = false;
    } else {
        sqlite3_finalize(stmt_.handle());
    }
}

int64_t SqliteDb::Exec(std::string_view sql, const std::vector<DbValue>& params) {
    Lease l(*this, sql);
    l->BindAll(params);
    // Any rows the statement returns are stepped through and dropped.
    while (l->Step()) {
    }
    // E.g. a DELETE removing 3 rows returns 3, while CREATE TABLE or a WITH ... SELECT returns 0.
    if (l->ReadOnly() || !ChangesRows(sql)) return 0;
    return sqlite3_changes64(db_);
}

SqliteRows SqliteDb::Query(std::string_view sql, const std::vector<DbValue>& params) {
    Lease l(*this, sql);
    l->BindAll(params);
    SqliteRows out;
    // The columns are read after the first step: a statement from the cache
    // is prepared again there when the schema changed since.
    bool row = l->Step();
    int n = l->ColumnCount();
    out.names.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.names.push_back(l->ColumnName(i));
    for (; row; row = l->Step()) {
        // Cells are stored row by row, n per row, so cell (r, c) sits at r*n + c. With no rows,
        // the names are still filled.
        for (int i = 0; i < n; ++i) out.cells.push_back(l->Column(i));
        ++out.rows;
    }
    return out;
}

std::vector<SqliteDb::Origin> SqliteDb::Origins(std::string_view sql) {
    // Prepared without stepping and finalized here. A column computed by an expression keeps its
    // default Origin.
    sqlite3_stmt* stmt = PrepareRaw(sql, false);
    std::vector<Origin> out(static_cast<size_t>(sqlite3_column_count(stmt)));
    for (size_t i = 0; i < out.size(); ++i) {
        const char* table = sqlite3_column_table_name(stmt, static_cast<int>(i));
        const char* column = sqlite3_column_origin_name(stmt, static_cast<int>(i));
        if (!table || !column) continue;
        out[i].table = table;
        out[i].column = column;
        int primaryKey = 0;
        // A null database name lets SQLite search every attached database for the table.
        if (sqlite3_table_column_metadata(db_, nullptr, table, column, nullptr, nullptr, nullptr, &primaryKey,
                                          nullptr) == SQLITE_OK)
            out[i].primaryKey = primaryKey != 0;
    }
    sqlite3_finalize(stmt);
    return out;
}

int64_t SqliteDb::LastInsertRowId() const {
    if (!db_) FailClosed();
    return sqlite3_last_insert_rowid(db_);
}

int64_t SqliteDb::TotalChanges() const {
    if (!db_) FailClosed();
    return sqlite3_total_changes64(db_);
}

// False when closed; autocommit off means a transaction is open.
bool SqliteDb::InTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

std::string QuoteIdent(std::string_view name) {
    // Wraps the name in double quotes and doubles inner ones, so a"b becomes "a""b".
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

bool SameSqlName(std::string_view a, std::string_view b) {
    // Names of equal length are compared byte by byte through tolower.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
