#pragma once
// A thin layer over the sqlite3 C API: one connection, prepared statements
// kept for reuse, values that travel as bound parameters, and failures as
// KelvoError with the numbers the program tells apart.
#include <concepts>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/kelvo_error.h"

struct sqlite3;
struct sqlite3_stmt;

// Error numbers of database failures.
namespace db_err {
constexpr long Unspecified = static_cast<int32_t>(0x80004005u);      // the engine refused
constexpr long ErrorsInCommand = static_cast<int32_t>(0x80040E14u);  // the SQL text is wrong
constexpr long NoSuchTable = static_cast<int32_t>(0x80040E37u);
constexpr long ColumnExists = static_cast<int32_t>(0x80040E3Eu);
constexpr long TableExists = static_cast<int32_t>(0x80040E3Fu);
constexpr long KeyExists = static_cast<int32_t>(0x80040E99u);
constexpr long NoTransaction = static_cast<int32_t>(0x8004D00Eu);
constexpr long InvalidArgument = 3001;
constexpr long NoCurrentRecord = 3021;
constexpr long ItemNotFound = 3265;
constexpr long NotOpen = 3704;
constexpr long NotADatabase = 3343;  // not a database file, or a damaged one
constexpr long InvalidUseOfNull = 94;
}  // namespace db_err

inline constexpr const char* kDbErrorSource = "Kelvo database engine";

// One value of a database field or parameter: empty, null, integer, real or
// text. Numbers compare by value, texts by exact characters.
class DbValue {
public:
    enum class Kind { Empty, Null, Integer, Real, Text };

    DbValue() = default;
    template <std::integral T>
    DbValue(T v) {  // NOLINT: implicit on purpose, so value lists read naturally
        if constexpr (std::same_as<T, bool>)
            v_ = int64_t{v ? 1 : 0};
        else
            v_ = static_cast<int64_t>(v);
    }
    DbValue(double v) : v_(v) {}
    DbValue(float v) : v_(static_cast<double>(v)) {}
    DbValue(std::string v) : v_(std::move(v)) {}
    DbValue(std::string_view v) : v_(std::string(v)) {}
    DbValue(const char* v) : v_(std::string(v)) {}
    static DbValue Null() {
        DbValue d;
        d.v_ = NullTag{};
        return d;
    }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool IsEmpty() const { return kind() == Kind::Empty; }
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsNumeric() const { return kind() == Kind::Integer || kind() == Kind::Real; }

    // Conversions as the runtime makes them: reals round half to even,
    // out-of-range raises Overflow (6), text that is no number TypeMismatch
    // (13), null InvalidUseOfNull (94); empty is 0.
    int64_t AsInt64() const;
    int32_t AsLong() const;
    int16_t AsInt() const;
    double AsDouble() const;
    float AsSingle() const;
    bool AsBool() const;
    // Null and empty read as "".
    std::string AsText() const;

    bool operator==(const DbValue& o) const;

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    friend class SqliteStatement;
    std::variant<std::monostate, NullTag, int64_t, double, std::string> v_;
};

// A prepared statement. Values are bound by position (1-based as in "?").
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    void BindAll(const std::vector<DbValue>& params);
    void Bind(int index, const DbValue& v);
    // True while a row is available.
    bool Step();
    void Reset();
    int ColumnCount() const;
    std::string ColumnName(int i) const;
    DbValue Column(int i) const;
    bool ReadOnly() const;
    sqlite3_stmt* handle() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

// Rows of a query held in memory: cells row by row.
struct SqliteRows {
    std::vector<std::string> names;
    std::vector<DbValue> cells;
    size_t rows = 0;
};

class SqliteDb {
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Opens an existing database file for reading and writing. A file that
    // is not a database, or a damaged one, raises db_err::NotADatabase.
    void Open(const std::string& path);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }

    // Runs one statement; returns the rows it inserted, changed or deleted
    // (0 for statements that change no rows).
    int64_t Exec(std::string_view sql, const std::vector<DbValue>& params = {});
    // Runs one statement and keeps all its rows.
    SqliteRows Query(std::string_view sql, const std::vector<DbValue>& params = {});
    // Calls fn(stmt) for every row without copying the rows.
    template <class Fn>
    void ForEachRow(std::string_view sql, const std::vector<DbValue>& params, Fn&& fn) {
        Lease l(*this, sql);
        l->BindAll(params);
        while (l->Step()) fn(*l);
    }
    // Where each result column of a query comes from: its table and column
    // as stored (empty for a computed column), and whether that column is
    // its table's primary key. Meant for naming a value in a message.
    struct Origin {
        std::string table, column;
        bool primaryKey = false;
    };
    std::vector<Origin> Origins(std::string_view sql);
    int64_t LastInsertRowId() const;
    int64_t TotalChanges() const;
    bool InTransaction() const;
    sqlite3* handle() const { return db_; }

    struct Entry {
        std::string sql;
        sqlite3_stmt* stmt = nullptr;
        bool busy = false;
    };

    // A cached prepared statement, reset and cleared when the lease ends.
    class Lease {
    public:
        Lease(SqliteDb& db, std::string_view sql);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SqliteStatement* operator->() { return &stmt_; }
        SqliteStatement& operator*() { return stmt_; }

    private:
        SqliteDb& db_;
        SqliteStatement stmt_;
        Entry* entry_ = nullptr;  // null: not cached, finalized at the end
    };

    // Raises the last failure of the connection as a KelvoError.
    [[noreturn]] void Fail(int rc, bool preparing = false) const;
    [[noreturn]] static void FailClosed();

private:
    friend class Lease;
    sqlite3_stmt* PrepareRaw(std::string_view sql, bool persistent);
    void ClearCache();

    sqlite3* db_ = nullptr;
    std::string path_;
    // Prepared statements by SQL text, most recently used first.
    std::list<Entry> lru_;
    std::unordered_map<std::string_view, std::list<Entry>::iterator> cache_;
    static constexpr size_t kCacheSize = 128;
};

// Double-quoted identifier for SQL texts built from table and column names.
std::string QuoteIdent(std::string_view name);
// Table, column and field names compare without regard to (ASCII) case.
bool SameSqlName(std::string_view a, std::string_view b);
