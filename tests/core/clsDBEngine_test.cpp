/*
 * Exercises clsDBEngine against real SQLite files: opening and closing, materialised recordsets
 * and their cursor, bound parameters, strict reading under a project load, Execute's row counts,
 * AddRecord's keys, nested transactions and schema edits on fields, tables, indexes, keys and
 * column properties. Most tests use a fixture that writes a small four-table schema through the
 * raw sqlite3 API and then opens it in its own engine. Failures are checked by the number carried
 * in the thrown KelvoError, collected through ErrorNumber. The last test repeats the schema edits
 * on the program's blank database to check that declarations and rows survive them.
 */
#include "core/clsDBEngine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/schema/SchemaCatalog.h"
#include "support/test_support.h"

namespace {

// Returns the number of a KelvoError thrown by fn, or 0 when fn returns normally, so a call that
// should have been refused fails the comparison. Any other exception type propagates and fails the
// test.
long ErrorNumber(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const KelvoError& e) {
        return e.number;
    }
    return 0;
}

// A database file with a small project schema, opened in its own engine.
class DBEngineTest : public ::testing::Test {
protected:
    // The fixture file is written and closed through the raw API before the engine opens it. Its
    // stem, Test, is what DBName reports.
    void SetUp() override {
        path = (dir / "Test.mdb").string();
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        // Seed data the tests count on: projects 1 and 2; regions 1 and 2 under project 1 and
        // region 3 under project 2; one InitialConditions row per project; two details for the
        // first of those and one for the second. Region cascades from Project and the details
        // cascade from InitialConditions, while InitialConditions itself has no declared key until
        // a test adds one.
        const char* schema =
            "PRAGMA foreign_keys=ON;"
            "CREATE TABLE Project (ProjectID INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(50) NOT NULL,"
            " Description TEXT);"
            "CREATE TABLE Region (RegionID INTEGER PRIMARY KEY AUTOINCREMENT, ProjectID INTEGER"
            " REFERENCES Project(ProjectID) ON DELETE CASCADE, Name VARCHAR(50));"
            "CREATE TABLE InitialConditions (InitialConditionsID INTEGER PRIMARY KEY AUTOINCREMENT,"
            " ProjectID INTEGER, RegionID INTEGER, Area REAL);"
            "CREATE TABLE InitialConditionsDetails (ID INTEGER PRIMARY KEY, InitialConditionsID INTEGER"
            " REFERENCES InitialConditions(InitialConditionsID) ON DELETE CASCADE, Proportion REAL);"
            "INSERT INTO Project (Name) VALUES ('One'), ('Two');"
            "INSERT INTO Region (ProjectID, Name) VALUES (1, 'North'), (1, 'South'), (2, 'East');"
            "INSERT INTO InitialConditions (ProjectID, RegionID, Area) VALUES (1, 1, 10), (2, 3, 20);"
            "INSERT INTO InitialConditionsDetails (InitialConditionsID, Proportion) VALUES (1, 0.5), (1, 0.5), (2, 1);";
        ASSERT_EQ(sqlite3_exec(raw, schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        db.OpenDB(path);
    }

    // The table name is concatenated because SQL cannot bind an identifier; only names written in
    // these tests reach it.
    long Count(const std::string& table) {
        db.SQLString("SELECT count(*) FROM " + table);
        return db.RetreiveRecords().Fields(0).AsLong();
    }

    // Members are destroyed in reverse order of declaration, so db is destroyed before dir.
    TempDir dir;
    std::string path;
    clsDBEngine db;
};

}  // namespace

// Closing twice, or closing an engine that was never opened, raises nothing, and a closed engine
// reports an empty name and connection string. Reading from a closed engine raises NotOpen.
TEST_F(DBEngineTest, OpenAndCloseKeepNameAndTolerateClosing) {
    EXPECT_EQ(db.DBName(), "Test");
    EXPECT_TRUE(db.IsOpen());
    db.CloseDB();
    db.CloseDB();
    EXPECT_EQ(db.DBName(), "");
    EXPECT_EQ(db.ConnectionString(), "");
    clsDBEngine fresh;
    fresh.CloseDB();
    EXPECT_EQ(ErrorNumber([&] { fresh.RetreiveRecords(); }), db_err::NotOpen);

    // A file of 4096 bytes of 0x01 has no SQLite header, so OpenDB raises NotADatabase and the
    // engine is left closed rather than half open.
    WriteFileBytes(dir / "Access.mdb", std::string(4096, '\x01'));
    EXPECT_EQ(ErrorNumber([&] { db.OpenDB((dir / "Access.mdb").string()); }), db_err::NotADatabase);
    EXPECT_FALSE(db.IsOpen());
}

// Field lookup by name ignores case ("name", "REGIONID"). Index 2 is the third selected column,
// Name.
TEST_F(DBEngineTest, RecordsetIsMaterialisedAndSearchable) {
    db.SQLString("SELECT RegionID, ProjectID, Name FROM Region WHERE ProjectID = ? ORDER BY RegionID", {1});
    Recordset rs = db.RetreiveRecords();
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Fields("name").AsText(), "North");
    EXPECT_EQ(rs["REGIONID"].AsLong(), 1);
    EXPECT_EQ(rs.Fields(2).AsText(), "North");
    EXPECT_EQ(ErrorNumber([&] { rs.Fields("Nope"); }), db_err::ItemNotFound);

    // Find searches forward from the current row. After it lands on RegionID 2, the last of the
    // two rows, a search for 1 runs past the end and leaves the recordset at Eof. There, both
    // reading a field and MoveNext raise NoCurrentRecord.
    EXPECT_TRUE(rs.Find("RegionID", 2));
    EXPECT_EQ(rs["Name"].AsText(), "South");
    EXPECT_FALSE(rs.Find("RegionID", 1));  // forward only
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(ErrorNumber([&] { rs.Fields("Name"); }), db_err::NoCurrentRecord);
    EXPECT_EQ(ErrorNumber([&] { rs.MoveNext(); }), db_err::NoCurrentRecord);
    // MoveLast returns to row 2. The first MovePrevious goes to row 1 and the second goes before
    // it, setting Bof.
    rs.MoveLast();
    EXPECT_EQ(rs["Name"].AsText(), "South");
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());

    // Requery runs the same statement with the same values again.
    db.SQLString("INSERT INTO Region (ProjectID, Name) VALUES (?, ?)", {1, "West"});
    db.Execute();
    // Requery reruns the recordset's own SELECT bound to ProjectID 1, not the engine's current
    // INSERT text. The count goes from 2 to 3 and the cursor is back on the first row, North.
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs["Name"].AsText(), "North");

    // No rows match project 99, yet the column count of Region's three columns is still known and
    // Eof and Bof are both true.
    db.SQLString("SELECT * FROM Region WHERE ProjectID = ?", {99});
    Recordset empty = db.RetreiveRecords();
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_EQ(empty.FieldCount(), 3);
}

// Under a project load a value of the wrong kind for its reading is refused
// by project, row, table and field, whatever the query calls its column;
// other readers read as before.
TEST_F(DBEngineTest, LoadReadingRefusesWrongKindsByName) {
    // Project 1's Description is already null from the seed insert. Project 1's Area becomes text,
    // and project 2's becomes 1e40, beyond single precision.
    for (const char* damage : {"UPDATE Project SET Description = NULL",
                               "UPDATE InitialConditions SET Area = 'big' WHERE ProjectID = 1",
                               "UPDATE InitialConditions SET Area = 1e40 WHERE ProjectID = 2"}) {
        db.SQLString(damage);
        db.Execute();
    }
    // Each case runs its query once outside and once inside a load, and the read must raise
    // exactly the message in said.
    struct Case {
        const char* sql;
        bool describe;  // the row named by its region
        std::function<void(const Recordset&)> read;
        const char* said;
    };
    // Worked messages: the aliased Size is reported as table InitialConditions, field Area, while
    // computed columns (Far, Half) name only the field. The project named is the one given to
    // LoadReading, so project 2's row still says 'One'. AsInt takes -32768 to 32767, so 40001 is
    // refused. AsLong takes the 32-bit range, AsInt64 refuses only fractions, and AsWhole refuses
    // text that is not whole, such as '7.25'.
    const Case cases[] = {
        {"SELECT ProjectID, Description FROM Project WHERE ProjectID = 1", false,
         [](const Recordset& rs) { rs.Fields(1).AsText(); },
         "A row of table Project (key 1) (project 'One', table Project, field Description) has no value."},
        {"SELECT r.Name, ic.Area AS Size FROM InitialConditions ic JOIN Region r ON r.RegionID = ic.RegionID"
         " WHERE ic.ProjectID = 1",
         true, [](const Recordset& rs) { rs.Fields("Size").AsDouble(); },
         "The region 'North' (project 'One', table InitialConditions, field Area) holds the text 'big' where a number"
         " belongs."},
        {"SELECT r.Name, ic.Area FROM InitialConditions ic JOIN Region r ON r.RegionID = ic.RegionID"
         " WHERE ic.ProjectID = 2",
         true, [](const Recordset& rs) { rs.Fields(1).AsSingle(); },
         "The region 'East' (project 'One', table InitialConditions, field Area) holds 1e+40, which is not a"
         " single-precision number."},
        {"SELECT ProjectID, ProjectID + 40000 AS Far FROM Project WHERE ProjectID = 1", false,
         [](const Recordset& rs) { rs.Fields(1).AsInt(); },
         "A row (project 'One', field Far) holds 40001, which is not a whole number from -32768 to 32767."},
        // A whole number is never rounded, whichever width reads it.
        {"SELECT ProjectID, ProjectID + 0.5 AS Half FROM Project WHERE ProjectID = 1", false,
         [](const Recordset& rs) { rs.Fields(1).AsInt(); },
         "A row (project 'One', field Half) holds 1.5, which is not a whole number from -32768 to 32767."},
        {"SELECT ProjectID, ProjectID + 1.5 AS Half FROM Project WHERE ProjectID = 1", false,
         [](const Recordset& rs) { rs.Fields(1).AsLong(); },
         "A row (project 'One', field Half) holds 2.5, which is not a whole number from -2147483648 to 2147483647."},
        {"SELECT ProjectID, -0.5 AS Half FROM Project WHERE ProjectID = 1", false,
         [](const Recordset& rs) { rs.Fields(1).AsInt64(); },
         "A row (project 'One', field Half) holds -0.5, which is not a whole number."},
        {"SELECT ProjectID, '7.25' AS Half FROM Project WHERE ProjectID = 1", false,
         [](const Recordset& rs) { rs.Fields(1).AsWhole(); },
         "A row (project 'One', field Half) holds the text '7.25' where a whole number belongs."},
    };
    // The outside recordset is filled first, while no load is active, so it can be compared with
    // the one read under the load.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        db.SQLString(c.sql);
        Recordset outside = db.RetreiveRecords();
        // The test relies on the load ending when reading is destroyed at the end of each pass, so
        // the next pass's outside query is again outside a load.
        LoadReading reading("One");
        db.SQLString(c.sql);
        Recordset rs = db.RetreiveRecords();
        // DescribeRows supplies the opening words of the message, here the raw region name from
        // column 0. Without it the message opens with "A row", as in the other cases.
        if (c.describe) rs.DescribeRows([](const Recordset& r) { return "The region '" + r.Raw(0).AsText() + "'"; });
        try {
            c.read(rs);
            // Reached only when the read raised nothing.
            ADD_FAILURE() << "not refused";
        } catch (const KelvoError& e) {
            EXPECT_EQ(e.number, db_err::InvalidArgument);
            EXPECT_EQ(e.description, c.said);
        }
        // A recordset filled before the load began keeps the old reading.
        EXPECT_NE(ErrorNumber([&] { c.read(outside); }), db_err::InvalidArgument);
    }
    {
        // A whole number stored as a real, or as text, is read as it is.
        LoadReading reading("One");
        // A value that is whole passes whatever it is stored as: the real 2.0 reads as int 2, the
        // text '-3' as long -3, and 1e12, beyond 32 bits, through AsWhole.
        db.SQLString("SELECT 2.0, '-3', 1e12");
        Recordset rs = db.RetreiveRecords();
        EXPECT_EQ(rs.Fields(0).AsInt(), 2);
        EXPECT_EQ(rs.Fields(1).AsLong(), -3);
        EXPECT_EQ(rs.Fields(2).AsWhole(), 1e12);
    }
    // Outside a load a null reads as empty text. Under one, AsText refused it (first case) and
    // TextOrEmpty is the reader that accepts it.
    db.SQLString("SELECT Description FROM Project WHERE ProjectID = 1");
    Recordset plain = db.RetreiveRecords();
    EXPECT_EQ(plain.Fields(0).AsText(), "");
    LoadReading reading("One");
    db.SQLString("SELECT Description FROM Project WHERE ProjectID = 1");
    EXPECT_EQ(db.RetreiveRecords().Fields(0).TextOrEmpty(), "");
}

// Execute(n) sets n to the rows changed, 2 for project 1's regions. A statement on a missing table
// returns -1 and leaves n alone instead of raising. A CREATE returns 0, and an unknown column
// raises ErrorsInCommand.
TEST_F(DBEngineTest, ExecuteCountsRowsAndToleratesMissingTables) {
    long n = -1;
    db.SQLString("UPDATE Region SET Name = ? WHERE ProjectID = ?", {"X", 1});
    db.Execute(n);
    EXPECT_EQ(n, 2);
    n = -1;
    db.SQLString("DELETE FROM NoSuchTable");
    db.Execute(n);
    EXPECT_EQ(n, -1);
    db.SQLString("DROP TABLE NoSuchTable");
    EXPECT_EQ(db.Execute(), -1);
    db.SQLString("CREATE TABLE T2 (a INTEGER)");
    EXPECT_EQ(db.Execute(), 0);
    db.SQLString("DELETE FROM Region WHERE Nope = 1");
    EXPECT_EQ(ErrorNumber([&] { db.Execute(); }), db_err::ErrorsInCommand);
    // Deleting a project takes its regions with it.
    db.SQLString("DELETE FROM Project WHERE ProjectID = ?", {1});
    EXPECT_EQ(db.Execute(), 1);
    EXPECT_EQ(Count("Region"), 1);
}

// With true, the values fill the columns after the first and the generated key comes back: 3, then
// 4 after the two seeded projects. With false, the values start at the first column and its value,
// 77, is returned. Table lookup here ignores case.
TEST_F(DBEngineTest, AddRecordReturnsTheKeyOrRaises) {
    int32_t k = db.AddRecord("Project", {"Three", "desc"}, true);
    EXPECT_EQ(k, 3);
    EXPECT_EQ(db.AddRecord("project", {"Four"}, true), 4);  // later columns left null
    EXPECT_EQ(db.AddRecord("Region", {77, 3, "R"}, false), 77);
    // Refused rows raise; no -1 ever comes back.
    EXPECT_EQ(ErrorNumber([&] { db.AddRecord("Project", {DbValue::Null()}, true); }), db_err::Unspecified);
    EXPECT_EQ(ErrorNumber([&] { db.AddRecord("Region", {999, "R"}, true); }), db_err::Unspecified);
    EXPECT_EQ(ErrorNumber([&] { db.AddRecord("Project", {"a", "b", "c"}, true); }), db_err::ItemNotFound);
    EXPECT_EQ(ErrorNumber([&] { db.AddRecord("Nothing", {1}, true); }), db_err::NoSuchTable);
    EXPECT_EQ(Count("Project"), 4);

    // A first column that is not numbered by the database: its stored value.
    db.SQLString("CREATE TABLE Coded (Code INTEGER DEFAULT 5, Name TEXT)");
    db.Execute();
    EXPECT_EQ(db.AddRecord("Coded", {"x"}, true), 5);
    // A column added later is picked up by the next insert.
    db.AddField("Coded", "Extra", ado::adInteger);
    EXPECT_EQ(db.AddRecord("Coded", {8, "y", 1}, false), 8);
}

// The inner commit only lowers the level to 1. The outer rollback then undoes the inner work too:
// the row, the new column and the new table. With no transaction open, both commit and rollback
// raise NoTransaction.
TEST_F(DBEngineTest, TransactionsNestAndRollBackSchemaChanges) {
    db.StartTrans();
    db.AddRecord("Project", {"Outer"}, true);
    db.StartTrans();
    db.AddField("Project", "UseTSD", ado::adBoolean);
    db.AddTable("TSDGroup", 2, {"ProjectID", ado::adInteger, "GroupID", ado::adInteger});
    db.CommtTrans();
    EXPECT_TRUE(db.TableExists("TSDGroup"));
    EXPECT_EQ(db.TransLevel(), 1);
    db.RollbckTrans();
    EXPECT_EQ(db.TransLevel(), 0);
    EXPECT_FALSE(db.TableExists("TSDGroup"));
    EXPECT_FALSE(db.ColumnExists("Project", "UseTSD"));
    EXPECT_EQ(Count("Project"), 2);
    EXPECT_EQ(ErrorNumber([&] { db.CommtTrans(); }), db_err::NoTransaction);
    EXPECT_EQ(ErrorNumber([&] { db.RollbckTrans(); }), db_err::NoTransaction);

    // Committed work survives closing; an open transaction does not.
    db.StartTrans();
    db.AddRecord("Project", {"Kept"}, true);
    db.CommtTrans();
    db.StartTrans();
    db.AddRecord("Project", {"Lost"}, true);
    db.CloseDB();
    db.OpenDB(path);
    EXPECT_EQ(Count("Project"), 3);
    EXPECT_EQ(db.TransLevel(), 0);
}

// A file-size limit reached inside nested transactions: SQLite rolls the
// whole transaction back by itself. Each level's rollback still succeeds,
// the caller keeps the write error and the stored rows are intact. Run in a
// child process, which alone gets the limit.
TEST_F(DBEngineTest, WriteFailureThatEndsTheTransactionKeepsItsCause) {
    // EXPECT_EXIT runs this in a child process, so the file-size limit and the ignored SIGXFSZ
    // apply there only. Ignoring the signal turns an oversize write into an error instead of
    // killing the process. The limit is the current size plus 20000 bytes, and 5000 rows of 1000
    // bytes far exceed it. The ten-page cache pushes pages to the file while rows are still being
    // added.
    const auto child = [&]() {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(std::filesystem::file_size(path) + 20000), RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        db.Connection().Exec("PRAGMA cache_size=10");
        std::string cause;
        db.StartTrans();
        db.StartTrans();
        try {
            for (int i = 0; i < 5000; ++i) db.AddRecord("Project", {std::string(1000, 'x')}, true);
        } catch (const KelvoError& e) {
            cause = e.description;
        }
        std::fprintf(stderr, "cause: %s\n", cause.c_str());
        // Exit codes: 2 when no error came or its text names a savepoint, 3 when SQLite kept the
        // transaction open, 4 when a rollback raised, 5 when a level is left over, and 6 when the
        // stored rows changed. The printed "cause: " line is what EXPECT_EXIT matches on stderr.
        if (cause.empty() || cause.find("savepoint") != std::string::npos) std::_Exit(2);
        if (db.Connection().InTransaction()) std::_Exit(3);  // the case under test did not arise
        try {
            // One rollback for each StartTrans, though SQLite has already ended the transaction
            // itself.
            db.RollbckTrans();
            db.RollbckTrans();
        } catch (const KelvoError& e) {
            std::fprintf(stderr, "rollback: %s\n", e.description.c_str());
            std::_Exit(4);
        }
        if (db.TransLevel() != 0) std::_Exit(5);
        // The limit is lifted before reopening, so the count reads the file without the write
        // limit in force.
        const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &none);
        db.CloseDB();
        db.OpenDB(path);
        std::_Exit(Count("Project") == 2 ? 0 : 6);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "cause: ");
}

// TableExists compares names exactly, but AddField's existence check ignores case, so "gnumstd"
// adds nothing. The new column goes at the end and accepts null. An unknown table raises
// ItemNotFound and an unknown type code raises InvalidArgument.
TEST_F(DBEngineTest, TablesAndColumns) {
    EXPECT_TRUE(db.TableExists("Project"));
    EXPECT_FALSE(db.TableExists("project"));
    db.AddField("Project", "GNumStd", ado::adInteger);
    db.AddField("Project", "gnumstd", ado::adSingle);  // exists: nothing changes
    EXPECT_EQ(db.ColumnNames("Project").back(), "GNumStd");
    EXPECT_EQ(db.AddRecord("Project", {"N", "d", DbValue::Null()}, true), 3);  // nullable
    EXPECT_EQ(ErrorNumber([&] { db.AddField("Nothing", "c", ado::adInteger); }), db_err::ItemNotFound);
    EXPECT_EQ(ErrorNumber([&] { db.AddField("Project", "c", 999); }), db_err::InvalidArgument);

    db.AddTable("TSDGroup", 2, {"ProjectID", ado::adInteger, "GroupID", ado::adInteger});
    db.AddTable("TSDGroup", 3, {"Other", ado::adVarWChar, 10});  // exists: nothing changes
    EXPECT_EQ(db.ColumnNames("TSDGroup"), (std::vector<std::string>{"ProjectID", "GroupID"}));
    // The columns made by AddTable refuse null, so a row giving only ProjectID is refused.
    EXPECT_EQ(ErrorNumber([&] { db.AddRecord("TSDGroup", {1}, false); }), db_err::Unspecified);  // not null

    // Dropping a column, table or index that is already gone, or that belongs to an unknown table,
    // raises nothing.
    db.DeleteField("Project", "GNumStd");
    db.DeleteField("Project", "GNumStd");
    db.DeleteField("Nothing", "x");
    EXPECT_FALSE(db.ColumnExists("Project", "GNumStd"));
    db.DeleteTable("TSDGroup");
    db.DeleteTable("TSDGroup");
    EXPECT_FALSE(db.TableExists("TSDGroup"));

    db.RenameField("Project", "Description", "Notes");
    EXPECT_TRUE(db.ColumnExists("Project", "Notes"));

    // Row (1, 1) already exists, so the unique index refuses a second one.
    db.CreateIndex("IC_UK", "InitialConditions", {"ProjectID", "RegionID"}, true);
    EXPECT_TRUE(db.IndexExists("IC_UK"));
    EXPECT_EQ(ErrorNumber([&] { db.AddRecord("InitialConditions", {1, 1, 5.0}, true); }), db_err::Unspecified);
    db.DropIndex("IC_UK");
    db.DropIndex("IC_UK");
    EXPECT_FALSE(db.IndexExists("IC_UK"));
}

// Deleting the column also removes the index and the key built on it. The three details rows,
// which refer to InitialConditionsID, all remain. That column is refused deletion because the
// details' key refers to it.
TEST_F(DBEngineTest, DeleteFieldDropsItsKeysAndIndexes) {
    db.CreateIndex("ICProject", "InitialConditions", {"ProjectID"}, false);
    db.CreateRelationship("Project", "InitialConditions", "ProjectID", "ProjectID");
    db.DeleteField("InitialConditions", "ProjectID");
    EXPECT_FALSE(db.ColumnExists("InitialConditions", "ProjectID"));
    EXPECT_FALSE(db.IndexExists("ICProject"));
    EXPECT_EQ(Count("InitialConditionsDetails"), 3);
    // A column that another table's key refers to stays.
    EXPECT_EQ(ErrorNumber([&] { db.DeleteField("InitialConditions", "InitialConditionsID"); }), db_err::Unspecified);
}

// The key is named by joining the two table names. Adding it keeps every row of the table and of
// the details that refer to it.
TEST_F(DBEngineTest, RelationshipsCascadeAndNeverTouchOtherRows) {
    db.CreateRelationship("Project", "InitialConditions", "ProjectID", "ProjectID");
    auto keys = db.Keys("InitialConditions");
    ASSERT_EQ(keys.size(), 2u);  // primary key and the new one
    EXPECT_EQ(keys[1].name, "ProjectInitialConditions");
    EXPECT_EQ(keys[1].relatedTable, "Project");
    EXPECT_TRUE(keys[1].deleteCascade);
    // The table's own rows and the rows that refer to it are all still there.
    EXPECT_EQ(Count("InitialConditions"), 2);
    EXPECT_EQ(Count("InitialConditionsDetails"), 3);

    db.CreateRelationship("Region", "InitialConditions", "RegionID", "RegionID");
    // Deleting project 2 removes its InitialConditions row through the new key's cascade, and that
    // row's one detail through the seeded cascade: 2 rows to 1 and 3 to 2.
    db.SQLString("DELETE FROM Project WHERE ProjectID = ?", {2});
    db.Execute();
    EXPECT_EQ(Count("InitialConditions"), 1);
    EXPECT_EQ(Count("InitialConditionsDetails"), 2);
    // Project 55 does not exist, so the new key refuses the row.
    EXPECT_EQ(ErrorNumber([&] { db.AddRecord("InitialConditions", {55, 1, 1.0}, true); }), db_err::Unspecified);

    // Missing tables or columns, and a second key of the same name: nothing.
    db.CreateRelationship("Project", "Nothing", "ProjectID", "ProjectID");
    db.CreateRelationship("Project", "InitialConditions", "ProjectID", "Nope");
    db.CreateRelationship("Project", "InitialConditions", "ProjectID", "ProjectID");
    EXPECT_EQ(db.Keys("InitialConditions").size(), 3u);
}

// The row pointing at missing project 42 makes the key refused, with nothing added.
// Region.ProjectID holds 1 twice, so it cannot be referred to either. The count of 2 shows the
// refused attempts lost no rows.
TEST_F(DBEngineTest, RelationshipRefusedWhenRowsReferToNothing) {
    db.SQLString("UPDATE InitialConditions SET ProjectID = 42 WHERE InitialConditionsID = 2");
    db.Execute();
    db.CreateRelationship("Project", "InitialConditions", "ProjectID", "ProjectID");
    EXPECT_FALSE(db.RelationshipExists("Project", "InitialConditions"));
    // A primary column that does not identify one row cannot be referred to.
    db.CreateRelationship("Region", "InitialConditions", "ProjectID", "ProjectID");
    EXPECT_FALSE(db.RelationshipExists("Region", "InitialConditions"));
    EXPECT_EQ(Count("InitialConditions"), 2);
}

// Pair has a primary key and three references, four entries in Keys. Only A's key, the first one
// to Project, is dropped, which leaves B's key at index 1 after the primary key.
TEST_F(DBEngineTest, DeleteRelationshipDropsOnlyTheFirstMatchingKey) {
    db.SQLString("CREATE TABLE Pair (ID INTEGER PRIMARY KEY, A INTEGER REFERENCES Project(ProjectID),"
                 " B INTEGER REFERENCES Project(ProjectID), R INTEGER REFERENCES Region(RegionID))");
    db.Execute();
    db.DeleteRelationship("project", "Pair");  // names compare exactly
    EXPECT_EQ(db.Keys("Pair").size(), 4u);
    db.DeleteRelationship("Project", "Pair");
    auto keys = db.Keys("Pair");
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[1].columns, std::vector<std::string>{"B"});
    db.DeleteRelationship("Project", "Nothing");
    // Dropping a key inside a transaction that is rolled back leaves it.
    db.StartTrans();
    db.DeleteRelationship("Region", "Pair");
    EXPECT_FALSE(db.RelationshipExists("Region", "Pair"));
    db.RollbckTrans();
    EXPECT_TRUE(db.RelationshipExists("Region", "Pair"));
}

// CreatePK rebuilds the table with a key named PrimaryKey on the given columns and keeps both rows
// and the separate index. Afterwards a second (1, 2) pair is refused.
TEST_F(DBEngineTest, CreatePKRebuildsTheTableWithItsRows) {
    db.AddTable("TSDGroup", 2, {"ProjectID", ado::adInteger, "TypeID", ado::adInteger, "GroupID", ado::adInteger});
    db.AddRecord("TSDGroup", {1, 1, 1}, false);
    db.AddRecord("TSDGroup", {1, 2, 1}, false);
    db.CreateIndex("TSDGroupByGroup", "TSDGroup", {"GroupID"}, false);
    db.CreatePK("TSDGroup", {"ProjectID", "TypeID"});
    auto keys = db.Keys("TSDGroup");
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys[0].name, "PrimaryKey");
    EXPECT_EQ(keys[0].columns, (std::vector<std::string>{"ProjectID", "TypeID"}));
    EXPECT_EQ(Count("TSDGroup"), 2);
    EXPECT_TRUE(db.IndexExists("TSDGroupByGroup"));
    EXPECT_EQ(ErrorNumber([&] { db.AddRecord("TSDGroup", {1, 2, 5}, false); }), db_err::Unspecified);
    // Existing key, missing table or column: nothing.
    db.CreatePK("TSDGroup", {"GroupID"});
    db.CreatePK("Nothing", {"A"});
    db.CreatePK("TSDGroup", {"Nope"});
    EXPECT_EQ(db.Keys("TSDGroup")[0].columns.size(), 2u);
    // The numbering of an automatic key goes on after a rebuild.
    db.SQLString("CREATE TABLE Auto (ID INTEGER PRIMARY KEY AUTOINCREMENT, V INTEGER)");
    db.Execute();
    db.AddRecord("Auto", {1}, true);
    int32_t second = db.AddRecord("Auto", {2}, true);
    db.SQLString("DELETE FROM Auto WHERE ID = ?", {second});
    db.Execute();
    db.AlterFieldType("Auto", "V", ado::adVarWChar, 255);
    EXPECT_EQ(db.AddRecord("Auto", {3}, true), 3);
}

// The stored 12 comes back as Text after the type change. Region still has 3 rows, so rebuilding
// Project did not set off Region's delete cascade.
TEST_F(DBEngineTest, ColumnTypesAndProperties) {
    db.AddField("Project", "Flags", ado::adInteger);
    db.SQLString("UPDATE Project SET Flags = 12");
    db.Execute();
    db.AlterFieldType("Project", "Flags", ado::adVarWChar, 255);
    db.SQLString("SELECT Flags FROM Project");
    EXPECT_EQ(db.RetreiveRecords().Fields(0).kind(), DbValue::Kind::Text);
    EXPECT_EQ(Count("Region"), 3);

    db.AddField("Project", "MaxGrp", ado::adInteger);
    // Property names are passed through as strings and read back the same way. A property never
    // set reads as nullopt.
    db.SetColumnProperty("Project", "MaxGrp", "Description", "The maximum number of groups");
    db.SetColumnProperty("Project", "MaxGrp", "Jet OLEDB:Column Validation Rule", ">0 And <=255");
    db.SetColumnProperty("Project", "MaxGrp", "Default", "30");
    EXPECT_EQ(db.GetColumnProperty("Project", "MaxGrp", "Description"), "The maximum number of groups");
    EXPECT_EQ(db.GetColumnProperty("Project", "MaxGrp", "Jet OLEDB:Column Validation Rule"), ">0 And <=255");
    EXPECT_EQ(db.GetColumnProperty("Project", "MaxGrp", "Default"), "30");
    EXPECT_EQ(db.GetColumnProperty("Project", "Name", "Description"), std::nullopt);
    // Rows that were there keep their null; new rows take the default.
    db.SQLString("SELECT MaxGrp FROM Project ORDER BY ProjectID");
    EXPECT_TRUE(db.RetreiveRecords().Fields(0).IsNull());
    int32_t id = db.AddRecord("Project", {"New"}, true);
    db.SQLString("SELECT MaxGrp FROM Project WHERE ProjectID = ?", {id});
    EXPECT_EQ(db.RetreiveRecords().Fields(0).AsLong(), 30);

    // Properties follow a renamed column and go away with a deleted one. Setting one on a missing
    // column raises ItemNotFound.
    db.RenameField("Project", "MaxGrp", "MaxGroups");
    EXPECT_EQ(db.GetColumnProperty("Project", "MaxGroups", "Description"), "The maximum number of groups");
    db.DeleteField("Project", "MaxGroups");
    EXPECT_EQ(db.GetColumnProperty("Project", "MaxGroups", "Description"), std::nullopt);
    EXPECT_EQ(ErrorNumber([&] { db.SetColumnProperty("Project", "Nope", "Description", "x"); }),
              db_err::ItemNotFound);

    sqlite3* raw = db.Connection().handle();
    char* err = nullptr;
    sqlite3_exec(raw, "PRAGMA integrity_check", nullptr, nullptr, &err);
    EXPECT_EQ(err, nullptr);
}

// Within its scope ScopedGDB makes gDB() return another engine, and afterwards the outer one
// again. SQLString() with no argument returns the current text.
TEST(GDB, ReplaceableForTests) {
    clsDBEngine* outer = &gDB();
    {
        ScopedGDB scoped;
        EXPECT_NE(&gDB(), outer);
        gDB().SQLString("SELECT 1");
        EXPECT_EQ(gDB().SQLString(), "SELECT 1");
    }
    EXPECT_EQ(&gDB(), outer);
}

// The schema operations on the program's own blank database keep what its
// tables declare (collations, checks, triggers) and every row.
TEST(DBEngineOnBlankDatabase, SchemaEditsKeepTheDeclarations) {
    // tableSql reads each table's CREATE statement from sqlite_master, so the test can check that
    // the rebuilds kept the collation and the CHECK. A 51-character name breaks the 50-character
    // check and is refused. An empty foreign_key_check means the recreated PVT key finds a match
    // for every region row.
    TempDir dir;
    auto path = dir / "Kelvo_Blank.mdb";
    schema::CreateBlankDatabase(path);
    clsDBEngine db;
    db.OpenDB(path.string());
    auto tableSql = [&](const std::string& t) {
        db.SQLString("SELECT sql FROM sqlite_master WHERE type='table' AND name=?", {t});
        return db.RetreiveRecords().Fields(0).AsText();
    };
    db.AddRecord("Project", {"P", "D"}, true);
    std::string before = tableSql("Project");
    ASSERT_NE(before.find("COLLATE NOCASE"), std::string::npos);

    db.StartTrans();
    db.AlterFieldType("Project", "DisableProbabilisticTransitions", ado::adVarWChar, 255);
    db.SetColumnProperty("Project", "GNumStd", "Default", "3");
    db.DeleteRelationship("PVT", "Region");
    db.CreateRelationship("PVT", "Region", "PVTID", "PVTID");
    db.CommtTrans();

    std::string after = tableSql("Project");
    EXPECT_NE(after.find("COLLATE NOCASE"), std::string::npos);
    EXPECT_NE(after.find("CHECK (length(Name) <= 50)"), std::string::npos);
    EXPECT_EQ(ErrorNumber([&] { db.AddRecord("Project", {std::string(51, 'x')}, true); }), db_err::Unspecified);
    EXPECT_TRUE(db.RelationshipExists("PVT", "Region"));
    EXPECT_NE(tableSql("Region").find("COLLATE NOCASE"), std::string::npos);
    db.SQLString("PRAGMA integrity_check");
    EXPECT_EQ(db.RetreiveRecords().Fields(0).AsText(), "ok");
    db.SQLString("PRAGMA foreign_key_check");
    EXPECT_EQ(db.RetreiveRecords().RecordCount(), 0);
}
