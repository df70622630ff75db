/*
 * Checks DbValue's conversions and comparisons and SqliteDb's opening rules, parameter binding,
 * error numbers and statement cache. MakeDatabase creates fixture databases with raw sqlite3
 * calls. ErrorNumber runs a call and returns the number of the KelvoError it throws, or 0 if it
 * throws none.
 */
#include "platform/sqlite_db.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/test_support.h"

namespace {

// Makes an empty SQLite database file.
void MakeDatabase(const std::filesystem::path& p, const char* sql = nullptr) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.string().c_str(), &db), SQLITE_OK);
    // When sql is given it runs right after creation; sqlite3_exec accepts several statements
    // separated by semicolons.
    if (sql) {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
}

long ErrorNumber(const std::function<void()>& fn) {
    try {
        // Only KelvoError is caught; any other exception propagates out of the test.
        fn();
    } catch (const KelvoError& e) {
        return e.number;
    }
    return 0;
}

}  // namespace

TEST(DbValue, ConversionsFollowTheRuntime) {
    EXPECT_EQ(DbValue(2.5).AsLong(), 2);   // half to even
    EXPECT_EQ(DbValue(3.5).AsLong(), 4);
    EXPECT_EQ(DbValue(-2.5).AsLong(), -2);
    // Blanks around digits are ignored, and an empty DbValue reads as 0 while Null raises
    // InvalidUseOfNull.
    EXPECT_EQ(DbValue(" 42 ").AsLong(), 42);
    EXPECT_EQ(DbValue().AsLong(), 0);
    EXPECT_EQ(ErrorNumber([] { DbValue("abc").AsLong(); }), kelvo_err::TypeMismatch);
    EXPECT_EQ(ErrorNumber([] { DbValue::Null().AsLong(); }), db_err::InvalidUseOfNull);
    // 3000000000 is above 2147483647, the largest AsLong result, and 40000 is above 32767 for
    // AsInt.
    EXPECT_EQ(ErrorNumber([] { DbValue(int64_t{3000000000}).AsLong(); }), kelvo_err::Overflow);
    EXPECT_EQ(ErrorNumber([] { DbValue(40000).AsInt(); }), kelvo_err::Overflow);
    // AsText keeps the zero before the point and turns Null into empty text.
    EXPECT_EQ(DbValue(0.1).AsText(), "0.1");
    EXPECT_EQ(DbValue(12).AsText(), "12");
    EXPECT_EQ(DbValue::Null().AsText(), "");
    EXPECT_TRUE(DbValue(true).AsBool());
    EXPECT_TRUE(DbValue("True").AsBool());
    EXPECT_FALSE(DbValue(0).AsBool());
}

TEST(DbValue, NumbersCompareByValueTextsExactly) {
    // Integer and real compare by value, texts compare case-sensitively, a text does not equal the
    // same number, and Null differs from an empty value.
    EXPECT_EQ(DbValue(5), DbValue(5.0));
    EXPECT_FALSE(DbValue("a") == DbValue("A"));
    EXPECT_FALSE(DbValue("5") == DbValue(5));
    EXPECT_EQ(DbValue::Null(), DbValue::Null());
    EXPECT_FALSE(DbValue::Null() == DbValue());
}

TEST(SqliteDb, OpensOnlyExistingDatabaseFiles) {
    TempDir dir;
    SqliteDb db;
    // Open fails on a missing file and leaves no file behind, where plain sqlite3_open would
    // create one.
    EXPECT_EQ(ErrorNumber([&] { db.Open((dir / "missing.mdb").string()); }), db_err::Unspecified);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.mdb"));

    // A file whose first bytes are not SQLite's header is refused.
    WriteFileBytes(dir / "access.mdb", std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20) + std::string(4000, 'x'));
    EXPECT_EQ(ErrorNumber([&] { db.Open((dir / "access.mdb").string()); }), db_err::NotADatabase);
    EXPECT_FALSE(db.IsOpen());

    // A database whose first page was overwritten.
    MakeDatabase(dir / "damaged.mdb", "CREATE TABLE t(a); INSERT INTO t VALUES (1);");
    std::string bytes = ReadFileBytes(dir / "damaged.mdb");
    // Bytes 16 to 99, the header fields after the 16-byte magic string, are overwritten; Open
    // still reports NotADatabase.
    for (size_t i = 16; i < 100; ++i) bytes[i] = '\xff';
    WriteFileBytes(dir / "damaged.mdb", bytes);
    EXPECT_EQ(ErrorNumber([&] { db.Open((dir / "damaged.mdb").string()); }), db_err::NotADatabase);

    MakeDatabase(dir / "good.mdb");
    db.Open((dir / "good.mdb").string());
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.Query("PRAGMA foreign_keys").cells.at(0).AsLong(), 1);
}

TEST(SqliteDb, ValuesTravelAsParameters) {
    TempDir dir;
    MakeDatabase(dir / "p.db", "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, x REAL)");
    SqliteDb db;
    db.Open((dir / "p.db").string());
    // Quotes and a semicolon in a bound value are stored and matched as plain text.
    std::string hostile = "O'Brien\"; DROP TABLE t; --";
    EXPECT_EQ(db.Exec("INSERT INTO t(name, x) VALUES (?, ?)", {hostile, 1.5}), 1);
    auto rows = db.Query("SELECT id, name, x FROM t WHERE name = ?", {hostile});
    ASSERT_EQ(rows.rows, 1u);
    EXPECT_EQ(rows.names, (std::vector<std::string>{"id", "name", "x"}));
    EXPECT_EQ(rows.cells[1].AsText(), hostile);
    // cells is row-major, so with one row cells[1] is name and cells[2] is x.
    EXPECT_EQ(rows.cells[2].kind(), DbValue::Kind::Real);
    // Wrong number of values, a second statement in the text, a bad text.
    EXPECT_EQ(ErrorNumber([&] { db.Exec("INSERT INTO t(name) VALUES (?)", {}); }), db_err::ErrorsInCommand);
    // A text with two statements is refused rather than run in part, as the count of 1 below
    // confirms.
    EXPECT_EQ(ErrorNumber([&] { db.Exec("DELETE FROM t; DROP TABLE t"); }), db_err::ErrorsInCommand);
    EXPECT_EQ(ErrorNumber([&] { db.Exec("SELEKT 1"); }), db_err::ErrorsInCommand);
    EXPECT_EQ(ErrorNumber([&] { db.Exec("DELETE FROM nothere"); }), db_err::NoSuchTable);
    EXPECT_EQ(db.Query("SELECT count(*) FROM t").cells[0].AsLong(), 1);
}

TEST(SqliteDb, CachedStatementsSurviveNestingAndSchemaChanges) {
    TempDir dir;
    MakeDatabase(dir / "c.db", "CREATE TABLE t(a INTEGER); INSERT INTO t VALUES (1), (2), (3);");
    SqliteDb db;
    db.Open((dir / "c.db").string());
    // The same text run again while its first run is still stepping.
    int outer = 0;
    db.ForEachRow("SELECT a FROM t ORDER BY a", {}, [&](SqliteStatement&) {
        ++outer;
        EXPECT_EQ(db.Query("SELECT a FROM t ORDER BY a").rows, 3u);
    });
    // outer reaching 3 shows the nested run did not disturb the outer statement's position.
    EXPECT_EQ(outer, 3);
    EXPECT_EQ(db.Query("SELECT * FROM t").names.size(), 1u);
    db.Exec("ALTER TABLE t ADD COLUMN b TEXT");
    // After ALTER TABLE, SELECT * returns the new column, so no stale cached statement is reused.
    EXPECT_EQ(db.Query("SELECT * FROM t").names.size(), 2u);
    // Many distinct texts push old statements out of the cache.
    for (int i = 0; i < 300; ++i) db.Query("SELECT " + std::to_string(i));
    EXPECT_EQ(db.Exec("UPDATE t SET b = ?", {"x"}), 3);
    db.Close();
    // After Close, Query raises NotOpen.
    EXPECT_EQ(ErrorNumber([&] { db.Query("SELECT 1"); }), db_err::NotOpen);
}
