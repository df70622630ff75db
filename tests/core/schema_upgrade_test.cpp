// Schema version and upgrade: databases of every older version reach
// exactly the schema of a new database, keep their data, and a failed
// upgrade leaves nothing changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SelectDatabase.h"
#include "core/clsDBEngine.h"
#include "core/schema/DBUpdates.h"
#include "core/schema/SchemaCatalog.h"
#include "core/schema_layouts.h"
#include "platform/scripted_host.h"
#include "support/test_support.h"

namespace {

using Rows = std::vector<std::string>;

// Two projects of an old database: Alpha with two regions, whose TSD (2)
// names its group Insects; Beta with one region, whose TSD names no group.
const char* const kOldProjects = R"SQL(
INSERT INTO PVT (PVTID, PVTNo, Name, Description) VALUES (1, 1, 'Set A', 'd'), (2, 1, 'Set B', 'd');
INSERT INTO Region (RegionID, PVTID, RegionNumber, Name) VALUES (1, 1, 1, 'North'), (2, 1, 2, 'South'), (3, 2, 1, 'Only');
INSERT INTO InitialConditions (InitialConditionsID, Name, Description, Area, MaxTSD)
    VALUES (1, 'IC A', 'x', 1000, 5), (2, 'IC B', 'y', 50, 0);
INSERT INTO Project (ProjectID, Name, PVTID, RegionID, InitialConditionsID, TSD, AllTransFilename, GTimeInt)
    VALUES (1, 'Alpha', 1, 1, 1, 2, 'a.txt', '1,100,0,10,50,100'), (2, 'Beta', 2, 3, 2, 7, NULL, NULL);
INSERT INTO CoverType (CoverTypeID, ProjectID, CoverType, Name, Abbreviation)
    VALUES (1, 1, 'DF', 'Douglas-fir', 'DF'), (2, 2, 'PP', 'Pine', 'PP');
INSERT INTO StructuralStage (StructuralStageID, ProjectID, StructuralStage, Name, Abbreviation)
    VALUES (1, 1, 1, 'Seedling', 'S'), (2, 1, 2, 'Pole', 'P'), (3, 2, 1, 'Seedling', 'S');
INSERT INTO StateClass VALUES (1, 1, 1, 1, '1DF'), (2, 1, 1, 2, '2DF'), (3, 2, 2, 3, '1PP');
INSERT INTO InitialConditionsDetails VALUES (1, 1, 0, 10, 0, 0.25), (1, 2, 11, 40, 3, 0.75), (2, 3, 0, 5, 0, 1.0);
INSERT INTO ProbabilisticTransitionGroup VALUES (1, 1, 1, 'Fire'), (2, 1, 2, 'Insects'), (3, 2, 1, 'Fire');
INSERT INTO ProbabilisticTransitionType VALUES (1, 1, '10', 'Replacement fire'), (2, 1, '11', 'Mixed fire'),
    (3, 1, '20', 'Beetle'), (4, 2, '10', 'Fire');
INSERT INTO ProbTransGroupProbTrans VALUES (1, 1), (1, 2), (2, 3), (3, 4);
INSERT INTO DeterministicTransition (PVTID, StateClassID, ToStateClassID, StartAge, EndAge)
    VALUES (1, 1, 2, 0, 10), (1, 2, 2, 11, 999), (2, 3, 3, 0, 999);
INSERT INTO ProbabilisticTransition (PVTID, RegionID, ProbabilisticTransitionTypeID, StateClassID,
    ToStateClassID, MinAge, MaxAge, Probability, TSD, RelativeAge, KeepRelAge)
    VALUES (1, 1, 1, 2, 1, 0, 999, 0.01, 0, 0, 0), (1, 2, 1, 2, 1, 0, 999, 0.02, 0, 0, 0),
           (2, 3, 4, 3, 3, 0, 999, 0.05, 0, 0, 0);
INSERT INTO Location (PVTID, LocationIndex, CoverTypeID, StructuralStageID) VALUES (1, 0, 1, 1), (1, 1, 1, 2), (2, 0, 2, 3);
INSERT INTO OutputEndingConditions VALUES (1, 1, 40, 30, 50, 5), (1, 2, 60, 50, 70, 5);
INSERT INTO OutputProbabilisticTransition VALUES (1, 1, 1, 0.5);
INSERT INTO OutputProbabilisticTransitionMean VALUES (1, 1, 1, 10, 0.4);
INSERT INTO OutputTime VALUES (1, '2024-01-02 03:04:05', 10);
INSERT INTO CalculatedAttribute (ProjectID, Name) VALUES (1, 'Carbon');
)SQL";

// Gives the version rows as text in ascending order, for example {"0", "1", "2"} after steps 1 and
// 2.
Rows Versions(const std::filesystem::path& file) {
    return QueryFile(file, "SELECT DBVersion FROM tblDBVersion ORDER BY DBVersion");
}

// Gives the list Versions should return after steps first through last, so Range(0, 22) has 23
// entries. When first is greater than last the list is empty.
Rows Range(int first, int last) {
    Rows r;
    for (int v = first; v <= last; ++v) r.push_back(std::to_string(v));
    return r;
}

// Each test gets a fresh temporary directory, a scripted host that records message boxes and
// answers them from a list, and a scoped global database. dir is declared before file and blank
// because members are initialized in declaration order and both paths are built from it. SetUp
// makes only the blank database used for comparison; each test builds its own old file.
class SchemaUpgrade : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedHost host;
    ScopedGDB db;
    std::filesystem::path file = dir / "old.mdb";
    std::filesystem::path blank = dir / "Kelvo_Blank.mdb";

    void SetUp() override { schema::CreateBlankDatabase(blank); }
    void Open() { gDB().OpenDB(file.string()); }
    void Close() { gDB().CloseDB(); }
};

// An upgrade from version 0 with data must end in the exact schema of a new database, including
// index and trigger text after normalization. It must also leave version rows 0 through 22 with
// their notes, and no dangling keys.
TEST_F(SchemaUpgrade, FromVersion0ReachesTheSchemaOfANewDatabase) {
    MakeVersion0Database(file, kOldProjects);
    Open();
    ASSERT_EQ(GetDBVersion(), 0);
    EXPECT_TRUE(UpdateDB(0));
    EXPECT_EQ(host.messages.lastPrompt(), "The database was updated successfully!");
    EXPECT_EQ(host.messages.shown.back().style, mb::Information | mb::OKOnly);
    // An up-to-date file reads as NoValue rather than 22, the same as the blank database in the
    // test further down.
    EXPECT_EQ(GetDBVersion(), NoValue);
    Close();

    EXPECT_EQ(SchemaLines(file), SchemaLines(blank));
    EXPECT_EQ(Versions(file), Range(0, 22));
    EXPECT_EQ(QueryFile(file, "SELECT Notes FROM tblDBVersion WHERE DBVersion = 13"),
              Rows{"Change Project fields Required status from TRUE to FALSE"});
    EXPECT_TRUE(QueryFile(file, "PRAGMA foreign_key_check").empty());
}

TEST_F(SchemaUpgrade, StepsFillTheNewColumnsAndTablesFromTheOldData) {
    MakeVersion0Database(file, kOldProjects);
    Open();
    ASSERT_EQ(GetDBVersion(), 0);
    ASSERT_TRUE(UpdateDB(0));
    Close();

    // The cases are worked from kOldProjects. Alpha's TSD value 2 puts all three of its types into
    // group 2, while Beta's TSD of 7 names no group, so Beta gets no row. Alpha's single set of
    // initial conditions is copied for each of its PVT's two regions, and Beta's set goes to
    // region 3. Alpha's two detail rows appear under both copies, which with Beta's one row makes
    // five.
    struct Case {
        const char* what;
        const char* sql;
        Rows want;
    } cases[] = {
        {"project settings",
         "SELECT ProjectID, Name, AgeAfterTransition, GNumStd, GPercCT, DOPath, DOSummSCEna, DOSummSCTS,"
         " DODetTransDeterm, DODBOutputEna, UseTSD, DOTransByClassSummEna, DOTransByClassSummTS, GTimeInt"
         " FROM Project ORDER BY ProjectID",
         {"1|Alpha|1|1|0.125||0|1|1|0|1|0|1|1,100,0,10,50,100", "2|Beta|1|1|0.125||0|1|1|0|0|0|1|NULL"}},
        {"transition defaults",
         "SELECT RegionID, Proportion, TSDmax, RelTSD FROM ProbabilisticTransition ORDER BY ProbabilisticTransitionID",
         {"1|1.0|9999|-9999", "2|1.0|9999|-9999", "3|1.0|9999|-9999"}},
        {"descriptions of one blank", "SELECT DISTINCT '[' || Description || ']' FROM CoverType", {"[ ]"}},
        {"every type of Alpha in its TSD group, none for Beta",
         "SELECT * FROM TSDGroup ORDER BY ProbabilisticTransitionTypeID", {"1|1|2", "1|2|2", "1|3|2"}},
        {"one set of initial conditions per project and region",
         "SELECT ProjectID, RegionID, Name, Area, MaxTSD FROM InitialConditions ORDER BY ProjectID, RegionID",
         {"1|1|IC A|1000.0|5", "1|2|IC A|1000.0|5", "2|3|IC B|50.0|0"}},
        {"details copied to every copy, the former sets' details gone",
         "SELECT ic.RegionID, d.StateClassID, d.MinAge, d.MaxAge, d.TSD, d.Proportion"
         " FROM InitialConditionsDetails d JOIN InitialConditions ic USING (InitialConditionsID)"
         " ORDER BY ic.RegionID, d.StateClassID",
         {"1|1|0|10|0|0.25", "1|2|11|40|3|0.75", "2|1|0|10|0|0.25", "2|2|11|40|3|0.75", "3|3|0|5|0|1.0"}},
        {"no detail row of the former sets",
         "SELECT COUNT(*) FROM InitialConditionsDetails WHERE InitialConditionsID NOT IN"
         " (SELECT InitialConditionsID FROM InitialConditions)",
         {"0"}},
        {"calculated attributes made again empty", "SELECT COUNT(*) FROM CalculatedAttribute", {"0"}},
        {"global settings", "SELECT HideVariationMenu, MaxGrp FROM GlobalSettings", {"1|30"}},
        {"stored output kept", "SELECT ProjectID, StateClassID, ECPercent FROM OutputEndingConditions",
         {"1|1|40.0", "1|2|60.0"}},
    };
    // Streaming c.what names the failing case, since all cases share one test.
    for (const auto& c : cases) EXPECT_EQ(QueryFile(file, c.sql), c.want) << c.what;
}

// MakeDatabaseAtVersion has already run steps 1 to 5, so UpdateDB(5) must start at step 6. A
// re-run step would add a second version row and show up in Range(0, 22).
TEST_F(SchemaUpgrade, FromVersion5RunsOnlyTheLaterSteps) {
    MakeDatabaseAtVersion(file, 5, kOldProjects);
    EXPECT_EQ(Versions(file), Range(0, 5));
    Open();
    ASSERT_EQ(GetDBVersion(), 5);
    EXPECT_TRUE(UpdateDB(5));
    Close();
    EXPECT_EQ(Versions(file), Range(0, 22));
    EXPECT_EQ(SchemaLines(file), SchemaLines(blank));
}

// Each pass rebuilds the file from scratch, because MakeVersion0Database removes it first. An
// ASSERT inside the loop ends the whole test at the first failing start version.
TEST_F(SchemaUpgrade, EveryIntermediateVersionReachesTheSameSchema) {
    for (int k : {1, 8, 9, 12, 13, 17, 21}) {
        MakeDatabaseAtVersion(file, k, kOldProjects);
        Open();
        ASSERT_EQ(GetDBVersion(), k);
        ASSERT_TRUE(UpdateDB(k)) << k;
        Close();
        EXPECT_EQ(SchemaLines(file), SchemaLines(blank)) << "from version " << k;
        EXPECT_EQ(Versions(file), Range(0, 22)) << "from version " << k;
    }
}

// Two identical version-5 files are made: one is upgraded and must fail at step 15, while the
// other stays untouched as the reference. Matching schema, versions and rows afterwards shows that
// the earlier steps 6 to 14 were undone as well, not just step 15.
TEST_F(SchemaUpgrade, FailedStepLeavesTheDatabaseExactlyAtItsOldVersion) {
    // A view in the way of the table that step 15 makes.
    const std::string inTheWay = std::string(kOldProjects) + "CREATE VIEW AreaLimitByType AS SELECT 1 AS x;";
    MakeDatabaseAtVersion(file, 5, inTheWay);
    MakeDatabaseAtVersion(dir / "reference.mdb", 5, inTheWay);
    const Rows projectsBefore = QueryFile(file, "SELECT * FROM Project");
    const Rows detailsBefore = QueryFile(file, "SELECT * FROM InitialConditionsDetails");

    Open();
    ASSERT_EQ(GetDBVersion(), 5);
    EXPECT_FALSE(UpdateDB(5));
    Close();

    // The error report is the second-to-last message and the failure notice is the last one. The
    // ASSERT guards the index.
    ASSERT_GE(host.messages.shown.size(), 2u);
    const auto& report = host.messages.shown[host.messages.shown.size() - 2];
    // rfind with position 0 can only match at the start, so a result of 0 means the prompt begins
    // with "Error (".
    EXPECT_EQ(report.prompt.rfind("Error (", 0), 0u) << report.prompt;
    EXPECT_NE(report.prompt.find("occurred in DBUpdates.DBUpdate015():\r\n"), std::string::npos)
        << report.prompt;
    EXPECT_EQ(host.messages.lastPrompt(), "The database failed to update!");
    EXPECT_EQ(host.messages.shown.back().style, mb::Exclamation | mb::OKOnly);

    EXPECT_EQ(Versions(file), Range(0, 5));
    EXPECT_EQ(SchemaLines(file), SchemaLines(dir / "reference.mdb"));
    EXPECT_EQ(QueryFile(file, "SELECT * FROM Project"), projectsBefore);
    EXPECT_EQ(QueryFile(file, "SELECT * FROM InitialConditionsDetails"), detailsBefore);
    // Foreign keys work again on the connection after the upgrade.
    Open();
    EXPECT_EQ(gDB().Connection().Query("PRAGMA foreign_keys").cells.at(0).AsLong(), 1);
    Close();
}

// Dropping GPercCT after version 12 makes step 13 fail. The versions must stay 0 to 12, and the
// error report must name DBUpdate013.
TEST_F(SchemaUpgrade, StepFailsWhenAColumnItChangesIsMissing) {
    MakeDatabaseAtVersion(file, 12, kOldProjects);
    ExecOnFile(file, "ALTER TABLE Project DROP COLUMN GPercCT");
    Open();
    ASSERT_EQ(GetDBVersion(), 12);
    EXPECT_FALSE(UpdateDB(12));
    Close();
    EXPECT_EQ(Versions(file), Range(0, 12));
    // at() throws instead of reading out of range when fewer than two messages were shown.
    EXPECT_NE(host.messages.shown.at(host.messages.shown.size() - 2).prompt.find("DBUpdate013"),
              std::string::npos);
}

// Step 5 finds its TSDGroup table and TSDmax column already present, with one of Alpha's rows in
// the table. It must still succeed and end with exactly three rows, without doubling the existing
// (1, 1, 2).
TEST_F(SchemaUpgrade, StepsTolerateWorkAlreadyDone) {
    // A version-4 database that already has the column and the table of
    // step 5, with one of its rows.
    MakeDatabaseAtVersion(file, 4, kOldProjects);
    // The table text comes from the catalog, so it is exactly the table step 5 would create.
    ExecOnFile(file, std::string(schema::SchemaTableSql("TSDGroup")) + ";" +
                         "ALTER TABLE ProbabilisticTransition ADD COLUMN TSDmax INTEGER;"
                         "INSERT INTO TSDGroup VALUES (1, 1, 2);");
    Open();
    ASSERT_EQ(GetDBVersion(), 4);
    EXPECT_TRUE(UpdateDB(4));
    Close();
    EXPECT_EQ(QueryFile(file, "SELECT * FROM TSDGroup ORDER BY ProbabilisticTransitionTypeID"),
              (Rows{"1|1|2", "1|2|2", "1|3|2"}));
    EXPECT_EQ(Versions(file), Range(0, 22));
}

// The first version read on a version-0 file creates tblDBVersion with its row 0. Because no
// upgrade runs, this stands for a declined upgrade. The second open finds the table and adds
// nothing, so it still has one row.
TEST_F(SchemaUpgrade, VersionTableIsMadeOnceAndKeptWhenTheUpgradeIsDeclined) {
    MakeVersion0Database(file);
    Open();
    EXPECT_EQ(GetDBVersion(), 0);
    Close();
    EXPECT_EQ(QueryFile(file, "SELECT DBVersion, Notes FROM tblDBVersion"),
              Rows{"0|The table was created"});
    Open();
    EXPECT_EQ(GetDBVersion(), 0);
    Close();
    EXPECT_EQ(Versions(file), Range(0, 0));
}

// A blank database and an emptied version table both read as current, that is NoValue. A row with
// version 23, above the highest step 22, must make GetDBVersion throw a KelvoError carrying
// DBNewerVersionError and the file's path.
TEST_F(SchemaUpgrade, CurrentEmptyAndNewerVersionTables) {
    schema::CreateBlankDatabase(file);
    Open();
    EXPECT_EQ(GetDBVersion(), NoValue);
    Close();

    ExecOnFile(file, "DELETE FROM tblDBVersion");
    Open();
    EXPECT_EQ(GetDBVersion(), NoValue);
    Close();

    // Values go in by position: a time, the version number, then the notes.
    ExecOnFile(file, "INSERT INTO tblDBVersion VALUES ('2030-01-01 00:00:00', 23, 'later')");
    Open();
    try {
        GetDBVersion();
        ADD_FAILURE() << "a version-23 database was taken as current";
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.number, DBNewerVersionError);
        EXPECT_NE(e.description.find("was made by a newer version of Kelvo"), std::string::npos);
        EXPECT_NE(e.description.find(file.string()), std::string::npos);
    }
    Close();
}

// The selector with the upgrade installed, as start-up runs it.
class SelectorWithUpgrade : public SchemaUpgrade {
protected:
    // InstallSchemaUpgrader hooks the upgrade into database selection. TearDown installs an empty
    // set of hooks, so later tests in the same process select databases without an upgrade.
    void SetUp() override {
        SchemaUpgrade::SetUp();
        InstallSchemaUpgrader();
    }
    void TearDown() override { InstallDBVersionHooks({}); }
};

TEST_F(SelectorWithUpgrade, NewDatabasesOpenWithoutAQuestion) {
    std::string path = blank.string();
    // The blank file is already current, so it opens with no question and no message.
    EXPECT_TRUE(SelectDatabase(path, false));
    EXPECT_TRUE(host.messages.shown.empty());
    EXPECT_EQ(GetDBVersion(), NoValue);
}

TEST_F(SelectorWithUpgrade, YesUpgradesAnOldDatabaseAndOpensIt) {
    MakeVersion0Database(file, kOldProjects);
    // The single answer, Yes, is taken by the only question. After that exactly two messages must
    // appear: the question naming the path, and the success notice.
    host.messages.answers = {mb::Yes};
    std::string path = file.string();
    EXPECT_TRUE(SelectDatabase(path, false));
    ASSERT_EQ(host.messages.shown.size(), 2u);
    EXPECT_EQ(host.messages.shown[0].prompt,
              "The database '" + path + "' is not up-to-date.\r\n\r\nDo you want to update it now?");
    EXPECT_EQ(host.messages.shown[1].prompt, "The database was updated successfully!");
    EXPECT_TRUE(gDB().IsOpen());
    Close();
    EXPECT_EQ(Versions(file), Range(0, 22));
}

TEST_F(SelectorWithUpgrade, FailedUpgradeIsNotOpened) {
    // The view takes the name of a table that a later step creates, so the upgrade from version 14
    // fails. SelectDatabase must then return false and leave the database closed, and the file
    // must stay at version 14.
    MakeDatabaseAtVersion(file, 14, std::string(kOldProjects) + "CREATE VIEW AreaLimitByGroup AS SELECT 1 AS x;");
    host.messages.answers = {mb::Yes};
    std::string path = file.string();
    EXPECT_FALSE(SelectDatabase(path, false));
    EXPECT_EQ(host.messages.lastPrompt(), "The database failed to update!");
    EXPECT_FALSE(gDB().IsOpen());
    EXPECT_EQ(Versions(file), Range(0, 14));
}

}  // namespace
