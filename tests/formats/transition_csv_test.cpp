/*
 * Tests the CSV export and import of probabilistic and deterministic transitions against a
 * database each test builds from a blank schema. Exports take their path from a queued save-dialog
 * answer and write the open project's rows in a fixed quoted layout. Imports write the given bytes
 * to in.csv, queue that path, and replace the stored rows only when every row passes its checks.
 * ProbRows turns the probabilistic table into one string, so a test can compare it before and
 * after an import, and TransLevel shows that no transaction is left open.
 */
#include <filesystem>

#include "core/clsDBEngine.h"
#include "core/model/DbLookups.h"
#include "core/schema/SchemaCatalog.h"
#include "formats/TransitionCSV.h"
#include "formats_fixture.h"

// A database with project "Proj" (key 1, pathway set 1): regions North and
// South; type Fire ("FIRE"); cover types 410 (abbreviation PP) and 420 (DF);
// stages 1 (Seed) and 2 (Pole); classes 1 = Seed PP, 2 = Pole PP, 3 = Seed DF.
class TransitionCsvTest : public FormatsTest {
protected:
    TransitionCsvTest() {
        const auto path = dir / "Test.mdb";
        schema::CreateBlankDatabase(path);
        gDB().OpenDB(path.string());
        Exec("INSERT INTO PVT (PVTID, PVTNo, Name) VALUES (1, 1, 'Set')");
        Exec("INSERT INTO Project (ProjectID, Name, PVTID) VALUES (1, 'Proj', 1)");
        Exec("INSERT INTO Region (RegionID, PVTID, RegionNumber, Name) VALUES (1, 1, 1, 'North'), (2, 1, 2, 'South')");
        Exec("INSERT INTO ProbabilisticTransitionType (ProbabilisticTransitionTypeID, ProjectID, "
             "ProbabilisticTransitionType, Name) VALUES (1, 1, 'FIRE', 'Fire')");
        Exec("INSERT INTO CoverType (CoverTypeID, ProjectID, CoverType, Abbreviation) VALUES (1, 1, '410', 'PP'), "
             "(2, 1, '420', 'DF')");
        Exec("INSERT INTO StructuralStage (StructuralStageID, ProjectID, StructuralStage, Abbreviation) VALUES "
             "(1, 1, 1, 'Seed'), (2, 1, 2, 'Pole')");
        Exec("INSERT INTO StateClass (StateClassID, ProjectID, CoverTypeID, StructuralStageID) VALUES (1, 1, 1, 1), "
             "(2, 1, 1, 2), (3, 1, 2, 1)");
        // Row 1 holds TSD 0 with the 9999 and -9999 TSD limits; row 2's probability 0.123456 has
        // more places than the export keeps.
        Exec("INSERT INTO ProbabilisticTransition (PVTID, RegionID, ProbabilisticTransitionTypeID, StateClassID, "
             "ToStateClassID, MinAge, MaxAge, Probability, TSD, RelativeAge, KeepRelAge, Proportion, TSDMax, RelTSD) "
             "VALUES (1, 1, 1, 1, 3, 0, 9, 0.05, 0, 2, 1, 1, 9999, -9999), "
             "(1, 2, 1, 2, 1, 10, 39, 0.123456, 3, 0, 0, 0.5, 50, 4)");
        Exec("INSERT INTO DeterministicTransition (PVTID, StateClassID, ToStateClassID, StartAge, EndAge) VALUES "
             "(1, 1, 2, 0, 9), (1, 2, 2, 10, 999)");
        // Makes Proj the open project, whose rows the exports write.
        m.gProjectID = 1;
    }
    ~TransitionCsvTest() override { gDB().CloseDB(); }
    static void Exec(const std::string& sql) { DbExecute(sql); }
    static long Count(const std::string& table) {
        return DbQuery("SELECT COUNT(*) FROM " + table).Fields(0).AsLong();
    }
    // Queues the path as the save dialog's answer and expects the export to report success.
    std::string Export(bool prob, const std::string& name) {
        const std::string path = Path(name);
        dialogs().answers.push_back(path);
        EXPECT_TRUE(prob ? ExportProbTransitionsCSV() : ExportDetTransitionsCSV());
        return path;
    }
    // Clears the shown messages so a test sees only this import's own, then writes the bytes to
    // in.csv and queues that path for the open dialog; the result is the import's success flag.
    bool Import(bool prob, const std::string& bytes) {
        shown().clear();
        dialogs().answers.push_back(Write("in.csv", bytes));
        return prob ? ImportProbTransitionsCSV() : ImportDetTransitionsCSV();
    }
    // Each field is followed by a comma and each row by a semicolon, in region order, so comparing
    // two such strings compares the whole table.
    static std::string ProbRows() {
        std::string s;
        Recordset rs = DbQuery(
            "SELECT RegionID, ProbabilisticTransitionTypeID, StateClassID, ToStateClassID, MinAge, MaxAge, "
            "Probability, TSD, RelativeAge, KeepRelAge, Proportion, TSDMax, RelTSD FROM ProbabilisticTransition "
            "ORDER BY RegionID");
        for (; !rs.Eof(); rs.MoveNext()) {
            for (int i = 0; i < rs.FieldCount(); ++i) s += rs.Fields(i).AsText() + ",";
            s += ";";
        }
        return s;
    }

    // Sixteen quoted column names, with the database's TSD column appearing as TSDMin; the import
    // checks the header's field count and each name by its position.
    static constexpr const char* kProbHeader =
        "\"Project_Name\",\"Region_Name\",\"ProbabilisticTransitionType_Name\","
        "\"StateClass_CoverType_Abbreviation\",\"StateClass_StructuralStage_Abbreviation\","
        "\"ToStateClass_CoverType_Abbreviation\",\"ToStateClass_StructuralStage_Abbreviation\",\"MinAge\","
        "\"MaxAge\",\"TSDMin\",\"TSDMax\",\"Probability\",\"Proportion\",\"RelativeAge\",\"KeepRelAge\","
        "\"RelTSD\"\r\n";
    static constexpr const char* kDetHeader =
        "\"Project_Name\",\"StateClass_CoverType_Abbreviation\",\"StateClass_StructuralStage_Abbreviation\","
        "\"ToStateClass_CoverType_Abbreviation\",\"ToStateClass_StructuralStage_Abbreviation\",\"StartAge\","
        "\"EndAge\"\r\n";
};

TEST_F(TransitionCsvTest, ExportsWriteTheStoredRowsInTheWriteLayout) {
    const std::string prob = Export(true, "p.csv");
    // Text fields, the probability, the proportion and KeepRelAge are quoted, while ages and TSD
    // values are not; the probability keeps four places, so 0.05 becomes 0.0500 and 0.123456
    // rounds to 0.1235, and the proportion keeps two.
    EXPECT_EQ(ReadFileBytes(prob), std::string(kProbHeader) +
                                       "\"Proj\",\"North\",\"Fire\",\"PP\",\"Seed\",\"DF\",\"Seed\",0,9,0,9999,"
                                       "\"0.0500\",\"1.00\",2,\"TRUE\",-9999\r\n"
                                       "\"Proj\",\"South\",\"Fire\",\"PP\",\"Pole\",\"PP\",\"Seed\",10,39,3,50,"
                                       "\"0.1235\",\"0.50\",0,\"FALSE\",4\r\n");
    EXPECT_EQ(host_.messages.lastPrompt(), "Successfully exported 2 Probabilistic Transitions.");
    // The save dialog offers this name as its default.
    EXPECT_EQ(dialogs().requests.back().fileName, "Probabilistic Transitions.csv");
    const std::string det = Export(false, "d.csv");
    EXPECT_EQ(ReadFileBytes(det), std::string(kDetHeader) +
                                      "\"Proj\",\"PP\",\"Seed\",\"PP\",\"Pole\",0,9\r\n"
                                      "\"Proj\",\"PP\",\"Pole\",\"PP\",\"Pole\",10,999\r\n");
    EXPECT_EQ(shown().back().title, "Export Deterministic Transitions Complete");
}

TEST_F(TransitionCsvTest, NoOpenProjectExportsTheHeaderOnly) {
    m.gProjectID = 0;
    // With no open project no row matches, but the header is still written.
    EXPECT_EQ(ReadFileBytes(Export(false, "d.csv")), kDetHeader);
    EXPECT_EQ(host_.messages.lastPrompt(), "Successfully exported 0 Deterministic Transitions.");
}

TEST_F(TransitionCsvTest, ExportThenImportGivesBackTheRowsRounded) {
    const std::string before = ProbRows();
    const std::string bytes = ReadFileBytes(Export(true, "p.csv"));
    Exec("DELETE FROM ProbabilisticTransition");
    // Spreadsheet programs start the file with a byte-order mark.
    ASSERT_TRUE(Import(true, "\xEF\xBB\xBF" + bytes));
    EXPECT_EQ(host_.messages.lastPrompt(), "Successfully imported 2 Probabilistic Transitions into project 'Proj'.");
    EXPECT_EQ(shown().back().title, "Import Probabilistic Transitions Complete.");
    std::string expected = before;
    // Only the probability changes, rounded as the export wrote it; every other field comes back
    // as stored.
    expected.replace(expected.find("0.123456"), 8, "0.1235");
    EXPECT_EQ(ProbRows(), expected);

    const std::string det = ReadFileBytes(Export(false, "d.csv"));
    // The added row's 12abc and spaced 1 000 are accepted, and the count of 3 shows that the
    // import replaced the two exported rows rather than adding to them.
    ASSERT_TRUE(Import(false, det + "\"Proj\",\"DF\",\"Seed\",\"PP\",\"Seed\",12abc, 1 000\r\n"));
    EXPECT_EQ(Count("DeterministicTransition"), 3);
    EXPECT_EQ(DbQuery("SELECT StartAge, EndAge FROM DeterministicTransition WHERE StateClassID = 3").Fields(1).AsLong(),
              1000);
}

TEST_F(TransitionCsvTest, ChecksRollBackEverythingWithTheirOwnText) {
    const std::string good = "\"Proj\",\"North\",\"Fire\",\"PP\",\"Seed\",\"DF\",\"Seed\",0,9,0,9999,\"0.05\",\"1\",0,\"TRUE\",0\r\n";
    struct Case {
        std::string bytes;
        std::string text;
    };
    const std::string head = kProbHeader;
    // Builds a file of the header, the good row and a copy of it with the given 1-based column
    // replaced, so every failure it sets up falls in row 3.
    auto row = [&](int column, const std::string& value) {
        std::string line = good;
        size_t a = 0;
        for (int i = 1; i < column; ++i) a = line.find(',', a) + 1;
        line.replace(a, line.find(',', a) - a, value);
        return head + good + line;
    };
    const std::string P = "The Probabilistic TransitionType file contains ";
    // In order: a two-field header, a blank before the second name, a trailing blank line counted
    // as row 3, a quoted comma that still splits its field, a file whose only row names an unknown
    // project, two project names in one file, each name column in turn, a cover and stage that
    // exist but form no class, and ages too large for their fields.
    const Case cases[] = {
        {"\"Project_Name\",\"Region_Name\"\r\n",
         "The Probabilistic Transitions file does not contain the expected number of fields in the header row. "
         "Import aborted."},
        {std::string(kProbHeader).replace(head.find(','), 1, ", "),
         "The Probabilistic Transitions file requires a header column named 'Region_Name' in column 2. Import "
         "aborted."},
        {head + good + "\r\n",
         "The Probabilistic Transitions file does not contain the expected number of fields in row 3. Import "
         "aborted."},
        {row(2, "\"North, East\""),
         "The Probabilistic Transitions file does not contain the expected number of fields in row 3. Import "
         "aborted."},
        {row(1, "\"Nobody\"").substr(head.size() + good.size()).insert(0, head),
         "Unable to find a project of name 'Nobody' in current database. Import Aborted."},
        {row(1, "\"Other\""), P + "records for more than one project. Import Aborted."},
        {row(2, "\"East\""), P + "the unrecognized region 'East' in row #3. Import Aborted."},
        {row(3, "\"Flood\""), P + "the unrecognized ProbabilisticTransitionType_Name 'Flood' in row #3. Import Aborted."},
        {row(4, "\"XX\""), P + "the unrecognized StateClass_CoverType_Abbreviation 'XX' in row #3. Import Aborted."},
        {row(5, "\"Old\""), P + "the unrecognized StateClass_StructuralStage_Abbreviation 'Old' in row #3. Import Aborted."},
        {head + good + "\"Proj\",\"North\",\"Fire\",\"DF\",\"Pole\",\"DF\",\"Seed\",0,9,0,9999,\"0.05\",\"1\",0,\"TRUE\",0\r\n",
         P + "the unrecognized StateClass (CT/SS) 'DF/Pole' in row #3. Import Aborted."},
        {row(6, "\"XX\""), P + "the unrecognized ToStateClassID_CoverType_Abbreviation 'XX' in row #3. Import Aborted."},
        {row(7, "\"Old\""),
         P + "the unrecognized ToStateClassID_StructuralStage_Abbreviation 'Old' in row #3. Import Aborted."},
        {row(7, "\"Pole\""), P + "the unrecognized To StateClass (CT/SS) 'DF/Pole' in row #3. Import Aborted."},
        {row(8, "99999"), "Overflow\r\n\r\nFile '" + Path("in.csv") + "', line 3, field 'MinAge': '99999' is too large."},
        {row(10, "-40000"),
         "Overflow\r\n\r\nFile '" + Path("in.csv") + "', line 3, field 'TSDMin': '-40000' is too large."},
    };
    // Taken once, because no failing import may change the table.
    const std::string before = ProbRows();
    for (const Case& c : cases) {
        EXPECT_FALSE(Import(true, c.bytes)) << c.text;
        ASSERT_FALSE(shown().empty());
        EXPECT_EQ(shown().back().prompt, c.text);
        EXPECT_EQ(shown().back().title, "Import Probabilistic Transitions Error");
        EXPECT_EQ(ProbRows(), before);
        // A failed import leaves no transaction open.
        EXPECT_EQ(gDB().TransLevel(), 0);
    }
}

// The row number is a 16-bit count: a file of more rows than it can count
// is refused whole, before the stored transitions are touched.
TEST_F(TransitionCsvTest, MoreRowsThanAnImportCountsAreRefusedFirst) {
    const std::string good = "\"Proj\",\"PP\",\"Seed\",\"PP\",\"Pole\",0,9\r\n";
    std::string rows;
    // 32765 rows is the most an import takes, so these plus one more make 32766 transitions in
    // rows 2 to 32767.
    for (int i = 0; i < 32765; ++i) rows += good;
    const long before = Count("DeterministicTransition");
    EXPECT_FALSE(Import(false, kDetHeader + rows + good));
    EXPECT_EQ(shown().back().prompt,
              "The Deterministic Transitions file holds 32766 transitions in rows 2 to 32767; an import takes at "
              "most 32765. Import aborted.\r\n\r\nFile '" + Path("in.csv") + "'.");
    EXPECT_EQ(Count("DeterministicTransition"), before);
    ASSERT_TRUE(Import(false, kDetHeader + rows));
    EXPECT_EQ(Count("DeterministicTransition"), 32765);

    // An overflow in row 3 fails this later import, and the 32765 rows of the import before stay
    // in place.
    EXPECT_FALSE(Import(false, std::string(kDetHeader) + good + "\"Proj\",\"PP\",\"Seed\",\"PP\",\"Pole\",0,40000\r\n"));
    EXPECT_EQ(shown().back().prompt,
              "Overflow\r\n\r\nFile '" + Path("in.csv") + "', line 3, field 'EndAge': '40000' is too large.");
    EXPECT_EQ(Count("DeterministicTransition"), 32765);
}

TEST_F(TransitionCsvTest, EmptyFilesCommitNothingAndKeepRelAgeIsCaseSensitive) {
    // An empty file is a successful import with no project name and no rows.
    ASSERT_TRUE(Import(true, ""));
    EXPECT_EQ(host_.messages.lastPrompt(), "Successfully imported 0 Probabilistic Transitions into project ''.");
    // A header with no rows commits nothing, so the two fixture rows remain.
    ASSERT_TRUE(Import(true, kProbHeader));
    EXPECT_EQ(Count("ProbabilisticTransition"), 2);
    // Unquoted fields are accepted, and True reads as false because only the exact TRUE sets
    // KeepRelAge; this single row replaces the two stored ones.
    ASSERT_TRUE(Import(true, std::string(kProbHeader) +
                                 "Proj,South,Fire,PP,Seed,PP,Pole,0,9,0,9999,0.5,1,0,True,0\r\n"));
    EXPECT_EQ(ProbRows(), "2,1,1,2,0,9,0.5,0,0,0,1,9999,0,;");
}

TEST_F(TransitionCsvTest, CancelledDialogsChangeNothingButImportsEndTheOpenProject) {
    m.gPVTID = 1;
    // No dialog answer is queued, so the open dialog is cancelled; the import still clears the
    // open project and pathway set, but leaves the table and the transactions as they were.
    MenuFileImportTransDeterm_Click();
    EXPECT_EQ(m.gProjectID, 0);
    EXPECT_EQ(m.gPVTID, 0);
    EXPECT_EQ(Count("DeterministicTransition"), 2);
    EXPECT_EQ(gDB().TransLevel(), 0);
    // With no answer queued, the save dialog is cancelled and the export returns false without
    // showing a message.
    EXPECT_FALSE(ExportProbTransitionsCSV());
    EXPECT_TRUE(shown().empty());
}
