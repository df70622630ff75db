// The current schema: its text helpers, the blank database and the
// cascades that keep a project's rows together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/schema/SchemaCatalog.h"
#include "core/schema_layouts.h"
#include "support/test_support.h"

using namespace schema;

// The CREATE text has commas inside a quoted constraint name, inside CHECK parentheses and inside
// a DEFAULT list. Only the three commas at depth zero and outside quotes split it, which gives
// four definitions. The second check rebuilds the text with JoinTableDefs and compares both sides
// through NormalizeSql, so layout may differ but every definition must survive the round trip.
TEST(SchemaText, SplitsDefinitionsAtTopLevelCommasOnly) {
    const std::string sql =
        "CREATE TABLE T (\n    a INTEGER,\n    \"b c\" TEXT CONSTRAINT \"x, (y\" CHECK (length(b) <= 5),"
        "\n    d REAL DEFAULT (1, 2),\n    CONSTRAINT PrimaryKey PRIMARY KEY (a, d)\n)";
    const std::vector<std::string> want = {
        "a INTEGER", "\"b c\" TEXT CONSTRAINT \"x, (y\" CHECK (length(b) <= 5)",
        "d REAL DEFAULT (1, 2)", "CONSTRAINT PrimaryKey PRIMARY KEY (a, d)"};
    EXPECT_EQ(SplitTableDefs(sql), want);
    EXPECT_EQ(NormalizeSql(JoinTableDefs("T", want)), NormalizeSql(sql));
}

// Each case gives a definition, the column name DefColumnName must find, and the text
// WithoutReferences must leave. A key clause is cut together with its ON DELETE, and a quoted name
// comes back unquoted. The word REFERENCES inside a quoted constraint name is left alone. Table
// constraints, whether starting with CONSTRAINT or with CHECK, have no column name and come back
// unchanged.
TEST(SchemaText, ColumnNamesAndKeys) {
    struct Case {
        std::string def, column, withoutKey;
    } cases[] = {
        {"PVTID INTEGER REFERENCES PVT (PVTID) ON DELETE CASCADE", "PVTID", "PVTID INTEGER"},
        {"\"Odd Name\" TEXT", "Odd Name", "\"Odd Name\" TEXT"},
        {"Name TEXT CONSTRAINT \"no REFERENCES here\" CHECK (length(Name) <= 50)", "Name",
         "Name TEXT CONSTRAINT \"no REFERENCES here\" CHECK (length(Name) <= 50)"},
        {"CONSTRAINT PrimaryKey PRIMARY KEY (a, b)", "", "CONSTRAINT PrimaryKey PRIMARY KEY (a, b)"},
        {"CHECK (a > 0)", "", "CHECK (a > 0)"},
    };
    for (const auto& c : cases) {
        // Streaming c.def names the failing case, since all cases share one test.
        EXPECT_EQ(DefColumnName(c.def), c.column) << c.def;
        EXPECT_EQ(WithoutReferences(c.def), c.withoutKey) << c.def;
    }
}

// Line breaks and spaces next to commas and parentheses vanish, and runs of spaces shrink to one,
// as the first expectation shows. Inside single quotes two spaces stay two, so different quoted
// values still compare unequal.
TEST(SchemaText, NormalizeIgnoresLayoutButNotQuotedText) {
    EXPECT_EQ(NormalizeSql("CREATE TABLE T (\n    a INTEGER ,\n b  TEXT\n)"),
              "CREATE TABLE T(a INTEGER,b TEXT)");
    EXPECT_NE(NormalizeSql("CHECK (x = 'a  b')"), NormalizeSql("CHECK (x = 'a b')"));
}

// Lookups ignore case: "project" and "dotransbyclasssummts" find the Project column, which comes
// back in its stored spelling. An unknown table throws std::out_of_range instead of giving empty
// text.
TEST(SchemaCatalog, KnowsTablesIndexesAndColumnsOfSchemaFile) {
    EXPECT_EQ(SchemaColumnDef("project", "dotransbyclasssummts"),
              "DOTransByClassSummTS INTEGER DEFAULT 1 CONSTRAINT \"Timestep Interval must be greater "
              "than 0 and less than or equal to 1000\" CHECK (DOTransByClassSummTS > 0 AND "
              "DOTransByClassSummTS <= 1000)");
    EXPECT_NE(SchemaIndexSql("IC_UK").find("UNIQUE"), std::string::npos);
    EXPECT_THROW(SchemaTableSql("NoSuchTable"), std::out_of_range);
    // The first columns, which rows are inserted into by position.
    auto defs = SplitTableDefs(SchemaTableSql("Project"));
    // ASSERT stops the test before the lines below index past a short list.
    ASSERT_GE(defs.size(), 4u);
    EXPECT_EQ(DefColumnName(defs[0]), "ProjectID");
    EXPECT_EQ(DefColumnName(defs[1]), "Name");
    EXPECT_EQ(DefColumnName(defs[2]), "Description");
}

// Gives each test a fresh blank database in its own temporary directory. SetUp writes it before
// the test body runs, so a test may change it freely.
class BlankDatabase : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path file = dir / "Kelvo_Blank.mdb";
    void SetUp() override { CreateBlankDatabase(file); }
};

// The version table must hold one row for each step from 0 through 22, which is 23 rows, and the
// value at each sorted position equals that position. Row 0 carries the creation note,
// GlobalSettings has exactly one row, and there are no projects.
TEST_F(BlankDatabase, IsCurrentWithSettingsRowAndNoProject) {
    auto versions = QueryFile(file, "SELECT DBVersion FROM tblDBVersion ORDER BY DBVersion");
    // This is an ASSERT rather than an EXPECT because the loop below reads versions[0] to
    // versions[22].
    ASSERT_EQ(versions.size(), 23u);
    for (int v = 0; v <= 22; ++v) EXPECT_EQ(versions[v], std::to_string(v));
    EXPECT_EQ(QueryFile(file, "SELECT Notes FROM tblDBVersion WHERE DBVersion = 0"),
              std::vector<std::string>{"The table was created"});
    EXPECT_EQ(QueryFile(file, "SELECT HideVariationMenu, MaxGrp FROM GlobalSettings"),
              std::vector<std::string>{"1|30"});
    EXPECT_EQ(QueryFile(file, "SELECT COUNT(*) FROM Project"), std::vector<std::string>{"0"});
    // A blank made again replaces the file.
    CreateBlankDatabase(file);
    EXPECT_EQ(QueryFile(file, "SELECT COUNT(*) FROM tblDBVersion"), std::vector<std::string>{"23"});
}

// An empty message means the statement must succeed; otherwise it must throw, and the error text
// must contain the message. Each rule is tried on both sides of its limit: MaxGrp 0 and 256 fail
// while 255 passes, the timestep 0 and 1001 fail while 1000 passes, and a 51-character name fails
// while 50 passes. For the CHECK rules the message is the quoted constraint name, as in the
// DOTransByClassSummTS definition checked above.
TEST_F(BlankDatabase, RefusesValuesOutsideTheirRulesWithTheirText) {
    struct Case {
        std::string sql;
        std::string message;   // empty: accepted
    } cases[] = {
        {"UPDATE GlobalSettings SET MaxGrp = 0",
         "MaxGrp must be greater than 0 and less than or equal to 255"},
        {"UPDATE GlobalSettings SET MaxGrp = 256",
         "MaxGrp must be greater than 0 and less than or equal to 255"},
        {"UPDATE GlobalSettings SET MaxGrp = 255", ""},
        {"INSERT INTO Project (Name, DOTransByClassSummTS) VALUES ('A', 0)",
         "Timestep Interval must be greater than 0 and less than or equal to 1000"},
        {"INSERT INTO Project (Name, DOTransByClassSummTS) VALUES ('A', 1001)",
         "Timestep Interval must be greater than 0 and less than or equal to 1000"},
        {"INSERT INTO Project (Name, DOTransByClassSummTS) VALUES ('A', 1000)", ""},
        {"INSERT INTO Project (Name) VALUES ('" + std::string(51, 'x') + "')",
         "Project name may hold at most 50 characters"},
        {"INSERT INTO Project (Name) VALUES ('" + std::string(50, 'x') + "')", ""},
        {"INSERT INTO Project (DisableProbabilisticTransitions) VALUES ('" + std::string(256, 'F') + "')",
         "at most 255 characters"},
        {"INSERT INTO CalculatedAttribute (ProjectID, Name) VALUES (NULL, NULL)", "NOT NULL"},
    };
    // Statements run in order on one file, and the accepted inserts stay. The last Project row
    // that was stored is the one with the 50-character name, which set no DOTransByClassSummTS, so
    // the closing check reads the default 1.
    for (const auto& c : cases) {
        if (c.message.empty()) {
            EXPECT_NO_THROW(ExecOnFile(file, c.sql)) << c.sql;
            continue;
        }
        // ADD_FAILURE is reached only when ExecOnFile returned normally, meaning a statement that
        // should have been refused was stored.
        try {
            ExecOnFile(file, c.sql);
            ADD_FAILURE() << "accepted: " << c.sql;
        } catch (const std::exception& e) {
            // Matching a substring lets SQLite's wording around the constraint text vary.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A new row takes the defaults.
    EXPECT_EQ(QueryFile(file, "SELECT DOTransByClassSummTS FROM Project WHERE ProjectID ="
                              " (SELECT MAX(ProjectID) FROM Project)"),
              std::vector<std::string>{"1"});
}

// The count of 1 for 'ALPHA' shows that = ignores case but still needs the whole name, so 'alpha2'
// does not match. The ORDER BY check pins the sorted order under the same collation.
TEST_F(BlankDatabase, ComparesNamesWithoutRegardToCase) {
    ExecOnFile(file, "INSERT INTO Project (Name) VALUES ('beta'), ('Alpha'), ('alpha2')");
    EXPECT_EQ(QueryFile(file, "SELECT Name FROM Project ORDER BY Name"),
              (std::vector<std::string>{"Alpha", "alpha2", "beta"}));
    EXPECT_EQ(QueryFile(file, "SELECT COUNT(*) FROM Project WHERE Name = 'ALPHA'"),
              std::vector<std::string>{"1"});
}

// Every table that belongs to a project, filled for projects 1 and 2 alike.
std::string ProjectRows(int p) {
    // Keys of project p are p*100+n, so project 1 uses 101 and 102 and project 2 uses 201 and 202.
    // The projects never share a key, and each row of one has a twin in the other. PVT, Project
    // and the output tables use p itself.
    auto k = [&](int n) { return std::to_string(p * 100 + n); };
    const std::string P = std::to_string(p);
    // Everything is one string of semicolon-separated statements for a single exec call. The
    // inserts without a column list depend on each table's current column order, so adding or
    // moving a column in the schema changes what these rows mean, or makes them fail.
    return "INSERT INTO PVT (PVTID, PVTNo, Name) VALUES (" + P + ", 1, 'Set');"
           "INSERT INTO Project (ProjectID, Name, PVTID, RegionID) VALUES (" + P + ", 'Project " + P + "', " + P + ", " + k(1) + ");"
           "INSERT INTO Region VALUES (" + k(1) + ", " + P + ", 1, 'North', NULL), (" + k(2) + ", " + P + ", 2, 'South', NULL);"
           "INSERT INTO ProbabilisticTransitionGroup VALUES (" + k(1) + ", " + P + ", 1, 'Fire', ' ');"
           "INSERT INTO ProbabilisticTransitionType VALUES (" + k(1) + ", " + P + ", '10', 'Fire', ' ');"
           "INSERT INTO ProbTransGroupProbTrans VALUES (" + k(1) + ", " + k(1) + ");"
           "INSERT INTO CoverType VALUES (" + k(1) + ", " + P + ", 'DF', 'Douglas-fir', 'DF', ' ');"
           "INSERT INTO StructuralStage VALUES (" + k(1) + ", " + P + ", 1, 'Seedling', 'S', ' ');"
           "INSERT INTO StateClass VALUES (" + k(1) + ", " + P + ", " + k(1) + ", " + k(1) + ");"
           "INSERT INTO Location VALUES (" + k(1) + ", " + P + ", 0, " + k(1) + ", " + k(1) + ");"
           "INSERT INTO DeterministicTransition VALUES (" + k(1) + ", " + P + ", " + k(1) + ", " + k(1) + ", 0, 999);"
           "INSERT INTO ProbabilisticTransition VALUES (" + k(1) + ", " + P + ", " + k(2) + ", " + k(1) + ", " + k(1) + ", " + k(1) + ", 0, 999, 0.01, 0, 0, 0, 1, 9999, -9999);"
           "INSERT INTO InitialConditions VALUES (" + k(1) + ", 'Project', 'No Description', 100, 0, " + P + ", " + k(1) + ");"
           "INSERT INTO InitialConditionsDetails VALUES (" + k(1) + ", " + k(1) + ", 0, 10, 0, 1);"
           "INSERT INTO TSDGroup VALUES (" + P + ", " + k(1) + ", " + k(1) + ");"
           "INSERT INTO AreaLimitByType (ProbabilisticTransitionTypeID, AreaMin, AreaMax) VALUES (" + k(1) + ", -1, 50);"
           "INSERT INTO AreaLimitByGroupTimestep (ProjectID, StepStart) VALUES (" + P + ", 0);"
           "INSERT INTO AreaLimitByGroup (ProbabilisticTransitionGroupID, TimestepNum, AreaMin, AreaMax) VALUES (" + k(1) + ", 1, 1, 2);"
           "INSERT INTO ProbabilisticTransitionMultipliers (RegionID, ProbabilisticTransitionTypeID, Multiplier) VALUES (" + k(2) + ", " + k(1) + ", 1.5);"
           "INSERT INTO TemporalMultiplier (ProbabilisticTransitionTypeID, Simulation, TimeStep, Multiplier) VALUES (" + k(1) + ", 1, 1, 0.5);"
           "INSERT INTO CalculatedAttribute (CalculatedAttributeID, ProjectID, Name) VALUES (" + k(1) + ", " + P + ", 'Carbon');"
           "INSERT INTO CalculatedAttributeValue (CalculatedAttributeID, StateClassID, ProbabilisticTransitionTypeID, Quantity) VALUES (" + k(1) + ", " + k(1) + ", NULL, 2.5), (" + k(1) + ", NULL, " + k(1) + ", 1.5);"
           "INSERT INTO CalculatedAttributeLimit (CalculatedAttributeID, StepStart, StepEnd, LimitMin, LimitMax) VALUES (" + k(1) + ", 1, 10, 0, 5);"
           "INSERT INTO OutputEndingConditions VALUES (" + P + ", " + k(1) + ", 100, 100, 100, 0);"
           "INSERT INTO OutputProbabilisticTransitionMean VALUES (" + P + ", " + k(1) + ", 1, 10, 0.5);"
           "INSERT INTO OutputTime VALUES (" + P + ", '2024-05-06 07:08:09', 1);";
}

// Row counts of every table but the two that belong to the whole database.
std::vector<std::string> RowCounts(const std::filesystem::path& file) {
    // Lines have the form "Table count" in name order, for example "Region 4". SQLite's own tables
    // and the two database-wide tables are left out, so every line counts project rows.
    std::vector<std::string> out;
    // Each count query opens its own connection through QueryFile.
    for (const auto& t : QueryFile(file, "SELECT name FROM sqlite_master WHERE type = 'table'"
                                         " AND name NOT LIKE 'sqlite_%' AND name NOT IN"
                                         " ('tblDBVersion', 'GlobalSettings') ORDER BY name"))
        out.push_back(t + " " + QueryFile(file, "SELECT COUNT(*) FROM " + t)[0]);
    return out;
}

// Both projects are loaded with foreign keys on and checked clean. Each table must then hold a
// nonzero, even count, since both projects add the same rows. Deleting project 1 must halve every
// count, which happens only if each project table's rows hang from Project through cascading keys.
TEST_F(BlankDatabase, DeletingAProjectTakesEveryRowOfItAlong) {
    ExecOnFile(file, "PRAGMA foreign_keys = ON;" + ProjectRows(1) + ProjectRows(2));
    ASSERT_TRUE(QueryFile(file, "PRAGMA foreign_key_check").empty());
    // Every table holds rows of both projects, as many of one as of the other.
    const auto counts = [&] {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& line : RowCounts(file))
            out.emplace_back(line.substr(0, line.rfind(' ')), std::stoi(line.substr(line.rfind(' ') + 1)));
        return out;
    };
    const auto both = counts();
    for (const auto& [table, n] : both) EXPECT_TRUE(n > 0 && n % 2 == 0) << table << " " << n;

    ExecOnFile(file, "PRAGMA foreign_keys = ON; DELETE FROM Project WHERE ProjectID = 1");
    const auto one = counts();
    ASSERT_EQ(one.size(), both.size());
    // Both lists come from the same sorted query and their sizes match, so index i names the same
    // table in each. For example, Region 4 before must become Region 2 after.
    for (size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i].second * 2, both[i].second) << one[i].first;
    EXPECT_TRUE(QueryFile(file, "PRAGMA foreign_key_check").empty());
    // Only project 2's row is left here, as its ProjectID shows.
    EXPECT_EQ(QueryFile(file, "SELECT ProjectID FROM OutputTime"), std::vector<std::string>{"2"});
    // Region rows carry PVTID rather than ProjectID. The two rows left are project 2's, under PVT
    // 2.
    EXPECT_EQ(QueryFile(file, "SELECT PVTID FROM Region"), (std::vector<std::string>{"2", "2"}));
}

TEST_F(BlankDatabase, DeletingDefinitionsTakesWhatRefersToThemAlong) {
    // A save deletes a project's definitions first and writes everything
    // that refers to them again afterwards.
    ExecOnFile(file, "PRAGMA foreign_keys = ON;" + ProjectRows(1) + ProjectRows(2) +
                         "DELETE FROM ProbabilisticTransitionGroup WHERE ProjectID = 1;"
                         "DELETE FROM ProbabilisticTransitionType WHERE ProjectID = 1;"
                         "DELETE FROM CoverType WHERE ProjectID = 1;"
                         "DELETE FROM StructuralStage WHERE ProjectID = 1;"
                         "DELETE FROM Region WHERE PVTID = 1;");
    // foreign_key_check lists rows whose referenced row is gone. An empty result means the
    // cascades left no key pointing at a deleted row.
    EXPECT_TRUE(QueryFile(file, "PRAGMA foreign_key_check").empty());
    // Each project adds the same rows, so a count that halved means project 1's rows went. PVT,
    // Project, OutputTime, AreaLimitByGroupTimestep, CalculatedAttribute and
    // CalculatedAttributeLimit keep both projects' rows, because they name none of the deleted
    // rows. CalculatedAttributeValue, by contrast, drops from 4 to 2, because each of project 1's
    // value rows names a state class or transition type that was deleted.
    const std::vector<std::string> left = {
        "AreaLimitByGroup 1", "AreaLimitByGroupTimestep 2", "AreaLimitByType 1",
        "CalculatedAttribute 2", "CalculatedAttributeLimit 2", "CalculatedAttributeValue 2",
        "CoverType 1", "DeterministicTransition 1", "InitialConditions 1",
        "InitialConditionsDetails 1", "Location 1", "OutputEndingConditions 1",
        "OutputProbabilisticTransitionMean 1", "OutputTime 2", "PVT 2",
        "ProbTransGroupProbTrans 1", "ProbabilisticTransition 1",
        "ProbabilisticTransitionGroup 1", "ProbabilisticTransitionMultipliers 1",
        "ProbabilisticTransitionType 1", "Project 2", "Region 2", "StateClass 1",
        "StructuralStage 1", "TSDGroup 1", "TemporalMultiplier 1"};
    EXPECT_EQ(RowCounts(file), left);
}

// The two database files built beside the program must have the same normalized schema as a blank
// database made now, and top version 22. The blank one must also hold no project. The test is
// skipped when the build did not produce the files.
TEST(BuildOutput, DatabasesBesideTheProgramAreBlankAndCurrent) {
    const std::filesystem::path bin = KELVO_BIN_DIR;
    if (!std::filesystem::exists(bin / "Kelvo_Blank.mdb")) GTEST_SKIP() << "databases not built";
    TempDir dir;
    CreateBlankDatabase(dir / "fresh.mdb");
    // The name is streamed with each failure, so it is clear which of the two files differs.
    for (const char* name : {"Kelvo_Blank.mdb", "Kelvo.mdb"}) {
        EXPECT_EQ(SchemaLines(bin / name), SchemaLines(dir / "fresh.mdb")) << name;
        EXPECT_EQ(QueryFile(bin / name, "SELECT MAX(DBVersion) FROM tblDBVersion"),
                  std::vector<std::string>{"22"});
    }
    EXPECT_EQ(QueryFile(bin / "Kelvo_Blank.mdb", "SELECT COUNT(*) FROM Project"),
              std::vector<std::string>{"0"});
}
