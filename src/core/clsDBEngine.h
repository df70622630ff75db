#pragma once
// The one object through which the program talks to the project database.
// Callers set SQLString (with "?" placeholders and their values) and call
// RetreiveRecords or Execute; AddRecord inserts one row by column position;
// StartTrans/CommtTrans/RollbckTrans nest; the schema operations serve the
// schema upgrade.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlite_db.h"

class CreateTableText;

// Column type codes the schema operations take.
namespace ado {
constexpr int adSmallInt = 2;
constexpr int adInteger = 3;
constexpr int adSingle = 4;
constexpr int adDouble = 5;
constexpr int adDate = 7;
constexpr int adBoolean = 11;
constexpr int adVarWChar = 202;
constexpr int adLongVarWChar = 203;
constexpr int adColNullable = 2;
constexpr int adKeyPrimary = 1;
constexpr int adKeyForeign = 2;
constexpr int adKeyUnique = 3;
constexpr int adRICascade = 1;
}  // namespace ado

constexpr int32_t NoValue = -1;

class Recordset;

// While one exists, the recordsets filled read by the rule of a project load:
// a stored value of the wrong kind for its reading (empty, text where a
// number belongs, a number out of range of the type read, a fraction where
// a whole number belongs) refuses the project, naming the project, the table, the row and the field. A caller
// that has a default for an empty value takes it explicitly (TextOrEmpty,
// or by handing the DbValue on).
class LoadReading {
public:
    explicit LoadReading(std::string project);
    ~LoadReading();
    LoadReading(const LoadReading&) = delete;
    LoadReading& operator=(const LoadReading&) = delete;
    void Project(std::string project) { project_ = std::move(project); }
    const std::string& Project() const { return project_; }
    static const LoadReading* Current();

private:
    std::string project_;
    LoadReading* previous_;
};

// One value of the current row of a recordset, read by the recordset's rule.
class Field {
public:
    Field(const DbValue& v, const Recordset& rs, int column) : v_(v), rs_(rs), column_(column) {}
    operator const DbValue&() const { return v_; }  // NOLINT: handing the value on takes charge of it
    const DbValue& value() const { return v_; }

    DbValue::Kind kind() const { return v_.kind(); }
    bool IsEmpty() const { return v_.IsEmpty(); }
    bool IsNull() const { return v_.IsNull(); }
    bool IsNumeric() const { return v_.IsNumeric(); }
    // Read by the rule of a project load.
    bool Strict() const;
    bool operator==(const DbValue& o) const { return v_ == o; }

    // Whole numbers: under a load a stored value with a fraction is refused,
    // never rounded, so that a save cannot write back another number.
    int64_t AsInt64() const { return Whole(&DbValue::AsInt64, "a whole number"); }
    int32_t AsLong() const { return Whole(&DbValue::AsLong, "a whole number from -2147483648 to 2147483647"); }
    int16_t AsInt() const { return Whole(&DbValue::AsInt, "a whole number from -32768 to 32767"); }
    // A whole number of any size, for a reader that clamps it.
    double AsWhole() const { return Whole(&DbValue::AsDouble, "a whole number"); }
    double AsDouble() const { return Read(&DbValue::AsDouble, "a number"); }
    float AsSingle() const { return Read(&DbValue::AsSingle, "a single-precision number"); }
    bool AsBool() const { return Read(&DbValue::AsBool, "true or false"); }
    std::string AsText() const;
    // Empty text for an empty value, where that is the value's default.
    std::string TextOrEmpty() const { return v_.AsText(); }

private:
    template <class T>
    T Read(T (DbValue::*read)() const, const char* wanted) const;
    template <class T>
    T Whole(T (DbValue::*read)() const, const char* wanted) const;
    bool HasFraction() const;
    [[noreturn]] void Refuse(const char* wanted) const;

    const DbValue& v_;
    const Recordset& rs_;
    int column_;
};

// The rows of one statement, held in memory: RecordCount is exact at once,
// field names compare without regard to case, Find searches forward.
// Requery needs the clsDBEngine that made it to still exist.
class Recordset {
public:
    // How a refusal names the current row ("The area limit of type FIRE"),
    // reading it with Raw. Without one: its table and key.
    using RowDescriber = std::function<std::string(const Recordset&)>;

    Recordset() = default;

    bool IsOpen() const { return open_; }
    long RecordCount() const { return static_cast<long>(rows_); }
    bool Eof() const { return pos_ >= rows_; }
    bool Bof() const { return pos_ < 0 || rows_ == 0; }
    // 0-based position of the current row.
    long Position() const { return pos_; }

    void MoveFirst() { pos_ = 0; }
    void MoveLast() { pos_ = rows_ == 0 ? 0 : rows_ - 1; }
    void MoveNext();
    void MovePrevious();
    void Move(long row);

    int FieldCount() const { return static_cast<int>(names_ ? names_->size() : 0); }
    const std::string& FieldName(int index) const;
    // -1 when the recordset has no such field.
    int FieldIndex(std::string_view name) const;
    // Values of the current row. Unknown names raise ItemNotFound (3265);
    // reading at BOF/EOF raises NoCurrentRecord (3021).
    Field Fields(std::string_view name) const;
    Field Fields(int index) const { return Field(Raw(index), *this, index); }
    Field operator[](std::string_view name) const { return Fields(name); }
    // The same values without the load's rule.
    const DbValue& Raw(std::string_view name) const;
    const DbValue& Raw(int index) const;
    // Any row, without moving.
    const DbValue& Value(long row, int column) const;

    bool Strict() const { return strict_; }
    // The load's rule outside a load, for the database's own settings.
    void ReadStrictly() { strict_ = true; }
    void DescribeRows(RowDescriber describe) { describe_ = std::make_shared<const RowDescriber>(std::move(describe)); }
    // The current row and field as a refusal names them:
    // "<row> (project 'P', table T, field F)".
    std::string NameOf(int column) const;

    // Moves forward from the current row (inclusive) to the first row whose
    // column equals the value; at EOF when there is none.
    bool Find(std::string_view column, const DbValue& value);
    // Runs the statement again and moves to the first row.
    void Requery();
    void Close();

private:
    friend class clsDBEngine;
    SqliteDb* db_ = nullptr;
    std::string sql_;
    std::vector<DbValue> params_;
    std::shared_ptr<const std::vector<std::string>> names_;
    std::vector<DbValue> cells_;
    long rows_ = 0;
    long pos_ = 0;
    bool open_ = false;
    // Filled under a LoadReading.
    bool strict_ = false;
    std::shared_ptr<const RowDescriber> describe_;

    void Fill(SqliteRows&& r);
    void CheckCurrent() const;
};

inline bool Field::Strict() const { return rs_.Strict(); }

template <class T>
T Field::Read(T (DbValue::*read)() const, const char* wanted) const {
    if (!rs_.Strict()) return (v_.*read)();
    try {
        return (v_.*read)();
    } catch (const KelvoError&) {
        Refuse(wanted);
    }
}

template <class T>
T Field::Whole(T (DbValue::*read)() const, const char* wanted) const {
    if (rs_.Strict() && HasFraction()) Refuse(wanted);
    return Read(read, wanted);
}

// One key of a table as the schema catalogue lists it.
struct KeyInfo {
    std::string name;
    int type = ado::adKeyForeign;  // adKeyPrimary, adKeyForeign or adKeyUnique
    std::string relatedTable;      // foreign keys only
    std::vector<std::string> columns;
    std::vector<std::string> relatedColumns;
    bool deleteCascade = false;
};

class clsDBEngine {
public:
    clsDBEngine();
    ~clsDBEngine();
    clsDBEngine(const clsDBEngine&) = delete;
    clsDBEngine& operator=(const clsDBEngine&) = delete;

    void OpenDB(const std::string& path);
    // Closing a closed database does nothing.
    void CloseDB();
    bool IsOpen() const { return conn_.IsOpen(); }
    // For callers that run statements of their own on the open connection.
    SqliteDb& Connection() { return conn_; }
    const std::string& ConnectionString() const { return connectionString_; }
    const std::string& DBName() const { return dbName_; }

    // The statement and its parameter values ("?" placeholders, by position).
    void SQLString(std::string sql, std::vector<DbValue> params = {}) {
        sql_ = std::move(sql);
        params_ = std::move(params);
    }
    const std::string& SQLString() const { return sql_; }
    const std::vector<DbValue>& Parameters() const { return params_; }

    Recordset RetreiveRecords();
    // All rows, column index first and row index second; empty when no rows.
    std::vector<std::vector<DbValue>> GetRows();
    // Rows changed by the statement. A statement on a table that does not
    // exist is no failure: it changes nothing and leaves the count as it was.
    void Execute(long& recordsAffected);
    long Execute();

    // Inserts one row, values by column position from the first column, or
    // from the second when skipKey is set. Returns the first column of the new
    // row (the generated key with skipKey). Any refusal raises.
    int32_t AddRecord(const std::string& table, const std::vector<DbValue>& values, bool skipKey);

    void StartTrans();
    void CommtTrans();
    void RollbckTrans();
    int TransLevel() const { return transLevel_; }

    // --- schema catalogue ---------------------------------------------------
    // Exact, case-sensitive match of the name.
    bool TableExists(const std::string& table);
    bool ColumnExists(const std::string& table, const std::string& column);
    std::vector<std::string> ColumnNames(const std::string& table);
    // Adds a column that accepts nulls; an existing column is left alone.
    void AddField(const std::string& table, const std::string& column, int type);
    void DeleteField(const std::string& table, const std::string& column);
    void RenameField(const std::string& table, const std::string& column, const std::string& newName);
    // Changes the declared type of a column (size for text columns).
    void AlterFieldType(const std::string& table, const std::string& column, int type, int size = 0);
    // Definitions in groups of groupSize (2: name, type; 3: name, type, size).
    // The columns do not accept nulls. An existing table is left alone.
    void AddTable(const std::string& table, int groupSize, const std::vector<DbValue>& definitions);
    void DeleteTable(const std::string& table);
    // The primary key "PrimaryKey" over the columns.
    void CreatePK(const std::string& table, const std::vector<std::string>& columns);
    std::vector<KeyInfo> Keys(const std::string& table);
    bool RelationshipExists(const std::string& primaryTable, const std::string& foreignTable);
    // Drops the first key of the foreign table that refers to the primary table.
    void DeleteRelationship(const std::string& primaryTable, const std::string& foreignTable);
    // A foreign key named primary & foreign table, deleting in cascade. When
    // the database cannot take the key (rows that refer to nothing, a primary
    // column that is not unique) no key is made.
    void CreateRelationship(const std::string& primaryTable, const std::string& foreignTable,
                            const std::string& primaryColumn, const std::string& foreignColumn);
    void DropKey(const std::string& table, const std::string& keyName);
    bool IndexExists(const std::string& index);
    void CreateIndex(const std::string& index, const std::string& table,
                     const std::vector<std::string>& columns, bool unique);
    void DropIndex(const std::string& index);
    // Column properties ("Description", "Default", validation rule and text).
    // "Default" also becomes the column's default value.
    void SetColumnProperty(const std::string& table, const std::string& column,
                           const std::string& property, const std::string& value);
    std::optional<std::string> GetColumnProperty(const std::string& table, const std::string& column,
                                                 const std::string& property);

private:
    struct TableDef;
    struct InsertPlan;
    TableDef ReadTableDef(const std::string& table);
    CreateTableText TableText(const std::string& table);
    void ReplaceTableSql(const std::string& table, const CreateTableText& text);
    void RebuildTable(const TableDef& def, const CreateTableText& text);
    template <class Fn>
    void InSavepoint(Fn&& fn);
    std::string StoredTableName(const std::string& table);
    bool PropertiesTableExists();
    void ForgetProperties(const std::string& table, const std::string* column);
    InsertPlan& PlanInsert(const std::string& table);
    void RequireOpen() const;

    SqliteDb conn_;
    std::string connectionString_;
    std::string dbName_;
    std::string sql_;
    std::vector<DbValue> params_;
    int transLevel_ = 0;
    std::vector<std::unique_ptr<InsertPlan>> plans_;
};

// The program's one database object.
clsDBEngine& gDB();
// Puts another object in its place (tests; nullptr for a fresh one on next
// use) and hands back the previous one.
std::unique_ptr<clsDBEngine> ReplaceGDB(std::unique_ptr<clsDBEngine> next);

// A fresh database object for the lifetime of a scope.
class ScopedGDB {
public:
    ScopedGDB() : previous_(ReplaceGDB(std::make_unique<clsDBEngine>())) {}
    ~ScopedGDB() { ReplaceGDB(std::move(previous_)); }
    ScopedGDB(const ScopedGDB&) = delete;
    ScopedGDB& operator=(const ScopedGDB&) = delete;

private:
    std::unique_ptr<clsDBEngine> previous_;
};
