/*
 * Tests the temporal multiplier imports from MCM and CSV files and the CSV export, driven through
 * a scripted host that queues file-dialog and message-box answers and records each request it
 * sees. McmSection builds MCM text in the column layout the import reads, and sections for several
 * iterations are simply joined. The import fills the model's table, read here as Mult(simulation,
 * timestep, type), and reports skip counts by reason. When the table already holds a value other
 * than 1, the import asks before replacing it; declining or a broken file leaves the table as it
 * was. The export reads the database rows of model().gProjectID, and its file is loaded back
 * through the CSV import.
 */
#include "core/clsDBEngine.h"
#include "core/model/DbLookups.h"
#include "core/schema/SchemaCatalog.h"
#include "multipliers/annual/TemporalMults.h"
#include "multipliers/annual/TemporalTransfers.h"
#include "platform/textio.h"
#include "temporal_fixture.h"

namespace {

using Transfers = TemporalTest;

// An MCM section in the layout Seqforge prints: codes and values from
// column 8, one every 8 columns, a long value pushing the rest of its year
// onto the next line.
std::string McmSection(int years, int iteration, const std::vector<std::string>& codes,
                       const std::vector<std::vector<float>>& values) {
    textio::TextWriter out;
    out.Int(years).Int(iteration).EndLine();
    // The group line carries codes.size(), so each year row below must supply that many values.
    out.Int(1).Text("\"Group\" ").Int(static_cast<long long>(codes.size())).EndLine();
    out.Int(0);
    for (size_t j = 0; j < codes.size(); ++j) out.Tab(8 * static_cast<int>(j + 1)).Text(codes[j]);
    out.EndLine();
    for (int y = 1; y <= years; ++y) {
        out.Int(y);
        for (size_t j = 0; j < codes.size(); ++j)
            out.Tab(8 * static_cast<int>(j + 1)).Single(values[static_cast<size_t>(y - 1)][j]);
        out.EndLine();
    }
    // -999 closes one iteration's section; callers join several sections into one file.
    out.Text("-999").EndLine();
    return out.Take();
}

// Three iterations into a run of two simulations; an undefined code and a
// year beyond the run are counted, the rest loads.
TEST_F(Transfers, MCMImportFillsSimulationsOfTheRun) {
    // With gYears set to 2, both the third iteration and the third year of each section fall
    // outside the run, as the skip counts below show.
    runSettings().gYears = 2;
    std::string text;
    // Only code 1000's year-1 value depends on k (1.25k), so Mult(1,1,1)=1.25 and Mult(2,1,1)=2.5
    // show that iteration k lands in simulation k.
    for (int k = 1; k <= 3; ++k)
        text += McmSection(3, k, {"1000", "9999", "1020"},
                           {{1.25f * k, 1.234567f, 7}, {.5f, 2, 3}, {4, 4, 4}});
    // This confirms the writer really broke the line, so code 1020's year-1 value 7 loading
    // correctly shows the import reads values across line ends.
    ASSERT_NE(text.find("1.234567 \r\n"), std::string::npos);   // the year goes on below
    host.files.answers = {Write("a.mcm", text)};
    ASSERT_TRUE(ImportTempMultsMCM());
    EXPECT_EQ(host.files.requests[0].title, "Import Temporal Mulitpliers");
    EXPECT_EQ(host.files.requests[0].filter, "Temporal Multipliers files (*.mcm)|*.mcm|All files (*.*)|*.*");
    ASSERT_EQ(host.messages.shown.size(), 1u);   // the table was all 1: no question
    EXPECT_EQ(host.messages.shown[0].title, "Import Temporal Multipliers (MCM) Complete.");
    // There are 27 values in all (3 iterations × 3 years × 3 codes) and 8 load (iterations 1–2 ×
    // years 1–2 × codes 1000 and 1020), so 19 are skipped. Each reason counts 9, which sums to 27,
    // so a value failing several checks is counted under each of them.
    EXPECT_EQ(host.messages.shown[0].prompt,
              "Successfully loaded 8 Temporal Multipliers.\r\n\r\n"
              "19 multipliers skipped due to errors, including:\r\n"
              "9 Probabilistic Transition Type Code unrecognized\r\n"
              "9 Simulation greater than Run Settings / Number of Simulations\r\n"
              "9 Timestep greater than Run Settings / Number of Timesteps");
    // The third index follows the type's position: code 1000 reads back at 1 and code 1020 at 3.
    EXPECT_EQ(Mult(1, 1, 1), 1.25);
    EXPECT_EQ(Mult(2, 1, 1), 2.5);
    EXPECT_EQ(Mult(1, 1, 3), 7.0);
    EXPECT_EQ(Mult(1, 2, 1), .5);
    EXPECT_EQ(Mult(2, 2, 3), 3.0);
    // Timestep 3 was skipped, so this cell keeps its 1.
    EXPECT_EQ(Mult(1, 3, 1), 1.0);
}

// A table in use asks first; No keeps it, a broken file keeps it too.
TEST_F(Transfers, ImportsAskFirstAndFailWithoutChange) {
    // A value other than 1 marks the table as in use, which brings up the replace prompt.
    Mult(1, 1, 1) = 5.0;
    host.messages.answers = {mb::No};
    EXPECT_FALSE(ImportTempMultsMCM());
    EXPECT_EQ(host.messages.lastPrompt(), "Are you sure you want to replace all existing Temporal Multipliers ?");
    EXPECT_EQ(host.messages.shown.back().title, "Temporal Multiplier Load MCM Confirmation");
    // Declining stops the import before any file dialog is requested.
    EXPECT_TRUE(host.files.requests.empty());

    host.messages.answers = {mb::Yes};
    // The header promises 3 years of one code, but only year 1 follows and there is no -999, so
    // reading runs off the end of the file.
    host.files.answers = {Write("b.mcm", " 3  1 \r\n 1 \"G\" 1 \r\n 0      1000 \r\n 1      2 \r\n")};
    EXPECT_FALSE(ImportTempMultsMCM());
    EXPECT_EQ(host.messages.shown.back().title, "Import Temporal Multipliers (MCM) Error");
    EXPECT_EQ(host.messages.lastPrompt().rfind(
                  "The following error occurred while loading the Temporal Multipliers (MCM) file. \r\n", 0),
              0u);
    EXPECT_NE(host.messages.lastPrompt().find("(62)"), std::string::npos);
    EXPECT_EQ(Mult(1, 1, 1), 5.0);

    host.messages.answers = {mb::Yes};
    // A CSV holding only its header row also fails, under the CSV error title, and leaves the
    // table untouched.
    host.files.answers = {Write("c.csv", "\"Name\",\"Simulation\",\"Timestep\",\"Multiplier\"\r\n")};
    EXPECT_FALSE(ImportTempMultsCSV());
    EXPECT_EQ(host.messages.shown.back().title, "Import Temporal Multipliers (CSV) Error");
    EXPECT_EQ(Mult(1, 1, 1), 5.0);

    host.messages.answers = {mb::Yes};
    // With an empty path answered, the import returns false and the table keeps its 5.
    host.files.answers = {""};
    EXPECT_FALSE(ImportTempMultsCSV());
    EXPECT_EQ(Mult(1, 1, 1), 5.0);
}

// A broken MCM file is named with its line and what is wrong there, after
// the import's own text.
TEST_F(Transfers, MCMImportFailureSaysWhere) {
    struct Case {
        const char* text;
        const char* said;   // after "<description>(<number>)"
    } cases[] = {
        {" 3  1 \r\n 1 \"G\" 1 \r\n 0      1000 \r\n 1      2 \r\n",
         "Input past end of file(62)\r\n\r\nFile '%', line 4: the file ends before all its values were read."},
        {" 3  1 \r\n 1 \"G\" 1 \r\n 0      1000 \r\n 40000  2 \r\n",
         "Overflow(6)\r\n\r\nFile '%', line 4: '40000' is too large."},
        {" 1  1 \r\n 1 \"G\" 1 \r\n 0      1000 \r\n 1      x \r\n",
         "Type mismatch(13)\r\n\r\nFile '%', line 4: 'x' is not a number."},
        {" 1  40000 \r\n", "Overflow(6)\r\n\r\nFile '%', line 1: '40000' is too large."},
    };
    for (const Case& c : cases) {
        const std::string path = Write("broken.mcm", c.text);
        host.files.answers = {path};
        EXPECT_FALSE(ImportTempMultsMCM()) << c.text;
        std::string said = c.said;
        // The message names the file by the path the dialog returned, so the placeholder is
        // swapped for it.
        said.replace(said.find('%'), 1, path);
        EXPECT_EQ(host.messages.lastPrompt(),
                  "The following error occurred while loading the Temporal Multipliers (MCM) file. \r\n" + said);
    }
}

TEST_F(Transfers, CSVImportStaysWithinTheRun) {
    // The 5 forces the confirmation, which the queued Yes accepts. Mult(1,1,1) is back at 1
    // afterwards, so the import replaces the whole table rather than merging into it.
    Mult(1, 1, 1) = 5.0;
    host.messages.answers = {mb::Yes};
    // Only the first row is valid. Simulation 3 and timestep 11 lie past the run, Smoke is not a
    // known type, and simulation 0 is below 1; each of these gets its own reason line.
    host.files.answers = {Write("in.csv", std::string(kCsvHeader) +
                                              "\"Fire\",2,10,1.5\r\n"
                                              "\"Fire\",3,1,2\r\n"
                                              "\"Fire\",1,11,2\r\n"
                                              "\"Smoke\",1,1,2\r\n"
                                              "\"Fire\",0,1,2\r\n")};
    ASSERT_TRUE(ImportTempMultsCSV());
    EXPECT_EQ(host.files.requests[0].title, "Import Temporal Multipliers (CSV)");
    EXPECT_EQ(host.messages.shown.back().title, "Load Temporal Multipliers (CSV) Complete.");
    EXPECT_EQ(host.messages.lastPrompt(),
              "Successfully imported 1 Temporal Multipliers.\r\n"
              "4 line(s) skipped due to errors, including:\r\n"
              "1 'ProbabilisticTransitionType_name' unrecognized\r\n"
              "1 'Simulation' greater than Run Settings / Number of Simulations\r\n"
              "1 'Timestep' greater than Run Settings / Number of Timesteps\r\n"
              "1 'Simulation' less than 1");
    EXPECT_EQ(Mult(2, 10, 1), 1.5);
    EXPECT_EQ(Mult(1, 1, 1), 1.0);
    // The first dimension, simulations, is sized to the run's two.
    EXPECT_EQ(model().gTemporalMults.UBound(1), 2);
}

// The export writes what the database holds for the open project, ordered
// by code, simulation and timestep; the file reads back through the import.
TEST_F(Transfers, ExportWritesStoredRowsAndReadsBack) {
    const auto db = dir / "Test.mdb";
    schema::CreateBlankDatabase(db);
    gDB().OpenDB(db.string());
    // Project 8 has its own code-1000 type (ID 3) with a row of 9. That row must not reach the
    // file, since the export reads only the rows of project 7.
    DbExecute("INSERT INTO Project (ProjectID, Name) VALUES (7, 'P')");
    DbExecute("INSERT INTO Project (ProjectID, Name) VALUES (8, 'Other')");
    DbExecute("INSERT INTO ProbabilisticTransitionType (ProbabilisticTransitionTypeID, ProjectID,"
              " ProbabilisticTransitionType, Name) VALUES (1, 7, '1020', 'Wind, Storm'), (2, 7, '1000', 'Fire'),"
              " (3, 8, '1000', 'Fire')");
    // Rows are inserted out of order, so the order in the file comes from the export itself: Fire
    // rows by simulation, then timestep.
    DbExecute("INSERT INTO TemporalMultiplier (ProbabilisticTransitionTypeID, Simulation, TimeStep, Multiplier)"
              " VALUES (2, 2, 1, 0.25), (2, 1, 3, 2), (1, 1, 1, 1), (3, 1, 1, 9), (2, 1, 2, 1.5)");
    model().gProjectID = 7;
    const std::string out = (dir / "Temporal Multipliers.csv").string();
    host.files.answers = {out};
    ASSERT_TRUE(ExportTempMultsCSV());
    EXPECT_EQ(host.messages.lastPrompt(), "Successfully exported 4 Temporal Multipliers.");
    EXPECT_EQ(host.messages.shown.back().title, "Export Temporal Multipliers (CSV) Complete");
    // Names are quoted and values are written without a leading zero, as in .25.
    EXPECT_EQ(ReadFileBytes(out), std::string(kCsvHeader) +
                                      "\"Fire\",1,2,1.5\r\n\"Fire\",1,3,2\r\n\"Fire\",2,1,.25\r\n");
    gDB().CloseDB();

    // The read-back runs with the database closed, and the three Fire rows land at type index 1.
    host.files.answers = {out};
    ASSERT_TRUE(ImportTempMultsCSV());
    EXPECT_EQ(Mult(1, 2, 1), 1.5);
    EXPECT_EQ(Mult(1, 3, 1), 2.0);
    EXPECT_EQ(Mult(2, 1, 1), .25);

    // With no file answer queued, the export returns false.
    host.files.answers = {};
    EXPECT_FALSE(ExportTempMultsCSV());
}

}  // namespace
