/*
 * Tests the temporal multiplier editor on the fixture's run of two simulations and ten years with
 * three types. The window lists only types that have an entry other than 1, shows every simulation
 * and timestep of such a type, and works on its own rows. The table changes only when OK is
 * pressed on an open window that has changes. Load reads a four-column CSV, counts skipped lines
 * by reason and replaces all rows, while Save As writes only entries other than 1.
 */
#include "multipliers/annual/TemporalMults.h"
#include "temporal_fixture.h"

namespace {

using Editor = TemporalTest;

TEST_F(Editor, AllOnesOpensEmpty) {
    CTemporalMults w;
    w.Form_Load();
    EXPECT_TRUE(w.rows.empty());
    EXPECT_TRUE(w.types.empty());
    // When every entry is 1, no type is listed and the selection is 0.
    EXPECT_EQ(w.SelectedType(), 0);
}

// One multiplier of 2 shows every entry of its type; Save As writes the one
// line that differs from 1.
TEST_F(Editor, OneMultiplierShowsAllEntriesOfItsType) {
    Mult(1, 3, 2) = 2.0;
    Mult(2, 4, 3) = .5;
    CTemporalMults w;
    w.Form_Load();
    // Two types, each with 2 simulations of 10 timesteps, give 40 rows.
    ASSERT_EQ(w.rows.size(), 40u);
    EXPECT_EQ(w.types, (std::vector<int16_t>{2, 3}));
    EXPECT_EQ(w.SelectedType(), 2);
    const auto [first, last] = w.SelectedRows();
    EXPECT_EQ(first, 0u);
    // Type 2 occupies rows 0 to 19; last is one past the end.
    EXPECT_EQ(last, 20u);
    // Rows run by simulation, then timestep: row 2 is simulation 1, timestep 3, and row 10 begins
    // simulation 2.
    EXPECT_EQ(w.rows[2].simulation, 1);
    EXPECT_EQ(w.rows[2].timestep, 3);
    EXPECT_EQ(w.rows[2].multiplier, 2.0);
    EXPECT_EQ(w.rows[10].simulation, 2);
    EXPECT_EQ(w.rows[10].timestep, 1);
    EXPECT_FALSE(w.modified);

    const std::string out = (dir / "out.csv").string();
    host.files.answers = {out};
    w.cmdSaveAs_Click();
    // Only the two entries other than 1 are written, and the name containing a comma is quoted.
    EXPECT_EQ(ReadFileBytes(out), std::string(kCsvHeader) + "\"Insects\",1,3,2\r\n\"Wind, Storm\",2,4,.5\r\n");
    EXPECT_EQ(host.files.requests.back().fileName, "Temporal Multipliers.csv");
    EXPECT_EQ(host.files.requests.back().title, "Export Temporal Multipliers");
    EXPECT_EQ(host.messages.lastPrompt(), "Successfully exported 2 Temporal Multipliers (CSV).");
    EXPECT_EQ(host.messages.shown.back().title, "Export Temporal Multipliers Complete");
}

// A load skips and counts what the file gets wrong, accepts simulations up
// to 300 beyond the run, and uses the table only as work space.
TEST_F(Editor, LoadReplacesRowsAndKeepsTheTable) {
    Mult(1, 1, 1) = 3.0;
    // Seven lines: two valid ones, simulation 301, timestep 1001, a lower-case name, a line with
    // three fields, and a valid line at simulation 250.
    const std::string csv = Write("in.csv", std::string(kCsvHeader) +
                                                "\"Fire\",1,5,1.5\r\n"
                                                "Insects,1,6,.8\r\n"
                                                "\"Fire\",301,1,2\r\n"
                                                "\"Fire\",1,1001,2\r\n"
                                                "\"fire\",1,2,2\r\n"
                                                "\"Fire\",1,2\r\n"
                                                "\"Fire\",250,7,4\r\n");
    const MArray<double, 3> before = model().gTemporalMults;
    CTemporalMults w;
    w.Form_Load();
    host.messages.answers = {mb::Yes};
    host.files.answers = {csv};
    EXPECT_TRUE(w.cmdLoad_Click());
    EXPECT_EQ(host.messages.shown[0].title, "Temporal Multiplier Load Confirmation");
    EXPECT_EQ(host.messages.shown[1].title, "Load Temporal Multipliers (CSV) Complete.");
    EXPECT_EQ(host.messages.shown[1].style, mb::Information);
    // Four lines are skipped but only three reasons are listed, because the three-field line
    // counts only in the total; "fire" being unrecognized shows that names must match case.
    EXPECT_EQ(host.messages.shown[1].prompt,
              "Successfully loaded 3 Temporal Multipliers.\r\n"
              "4 line(s) skipped due to errors, including:\r\n"
              "1 'ProbabilisticTransitionType_name' unrecognized\r\n"
              "1 'Simulation' greater than maximum allowed\r\n"
              "1 'Timestep' greater than maximum allowed");
    EXPECT_TRUE(w.modified);
    EXPECT_EQ(w.types, (std::vector<int16_t>{1, 2}));
    // Types 1 and 2 over 250 simulations and 10 timesteps give 5000 rows.
    EXPECT_EQ(w.rows.size(), 2u * 250u * 10u);

    auto& table = model().gTemporalMults;
    // Before OK the table keeps its size and its old values.
    EXPECT_EQ(table.UBound(1), before.UBound(1));
    EXPECT_EQ(Mult(1, 1, 1), 3.0);

    w.cmdOK_Click();
    // OK grows the table to 250 simulations and replaces every entry, so the earlier 3 at (1, 1,
    // 1) becomes 1.
    EXPECT_EQ(table.UBound(1), 250);
    EXPECT_EQ(Mult(1, 5, 1), 1.5);
    EXPECT_EQ(Mult(1, 6, 2), .8);
    EXPECT_EQ(Mult(250, 7, 1), 4.0);
    EXPECT_EQ(Mult(1, 1, 1), 1.0);
    EXPECT_TRUE(statusStrip().Modified());
}

TEST_F(Editor, CancelAfterLoadLeavesTheTable) {
    Mult(2, 2, 2) = 7.0;
    const MArray<double, 3> before = model().gTemporalMults;
    CTemporalMults w;
    w.Form_Load();
    host.messages.answers = {mb::Yes};
    host.files.answers = {Write("in.csv", std::string(kCsvHeader) + "\"Fire\",1,5,1.5\r\n")};
    w.cmdLoad_Click();
    w.cmdCancel_Click();
    w.cmdOK_Click();   // a closed window applies nothing
    const auto& after = model().gTemporalMults;
    ASSERT_EQ(after.UBound(1), before.UBound(1));
    // Every entry is compared, not only the one the file set.
    for (int s = 1; s <= 2; ++s)
        for (int y = 1; y <= 10; ++y)
            for (int t = 1; t <= 3; ++t) EXPECT_EQ(after(s, y, t), before(s, y, t));
    EXPECT_FALSE(statusStrip().Modified());
}

// Bad headers and bad numbers fail the load: the grid ends empty and the
// table keeps its content.
TEST_F(Editor, FailedLoadsReportAndRestore) {
    struct Case {
        std::string text, message;
    } cases[] = {
        {"\"Probabilistic Transition Type\",\"Simulation\",\"Timestep\",\"Multiplier\"\r\n",
         "The Temporal Multipliers file requires a header column named 'ProbabilisticTransitionType_Name' in "
         "column 1. Import aborted."},
        {"\"ProbabilisticTransitionType_Name\",\"Simulation\",\"Timestep\"\r\n",
         "The Temporal Multipliers file does not contain the expected number of fields in the header row. Load "
         "aborted."},
        {std::string(kCsvHeader) + "\"Fire\",99999,1,2\r\n", "Overflow"},
    };
    for (const Case& c : cases) {
        // A non-1 entry is set before each case to show that a failed load leaves the table alone.
        Mult(1, 1, 1) = 3.0;
        CTemporalMults w;
        w.Form_Load();
        host.messages.shown.clear();
        host.messages.answers = {mb::Yes};
        host.files.answers = {Write("bad.csv", c.text)};
        w.cmdLoad_Click();
        EXPECT_EQ(host.messages.shown.back().title, "Load Temporal Multipliers Error") << c.text;
        EXPECT_EQ(host.messages.shown.back().style, mb::Exclamation);
        // The overflow prompt text is not checked; only its title and style are.
        if (c.message != "Overflow") {
            EXPECT_EQ(host.messages.lastPrompt(), c.message);
        }
        EXPECT_TRUE(w.rows.empty());
        EXPECT_TRUE(w.types.empty());
        EXPECT_EQ(Mult(1, 1, 1), 3.0);
        // Still two simulations, as before the load.
        EXPECT_EQ(model().gTemporalMults.UBound(1), 2);
    }
}

TEST_F(Editor, ClearAllAsksAndOKResetsTheTable) {
    Mult(1, 1, 3) = 2.0;
    CTemporalMults w;
    w.Form_Load();
    host.messages.answers = {mb::No};
    // Answering No returns false and keeps the rows.
    EXPECT_FALSE(w.cmdClearAll_Click());
    EXPECT_EQ(host.messages.lastPrompt(), "Are you sure you want to delete all existing Temporal Multipliers ?");
    EXPECT_EQ(host.messages.shown.back().title, "Temporal Multiplier Clear All Confirmation");
    EXPECT_EQ(host.messages.shown.back().style, mb::YesNo | mb::Question);
    EXPECT_FALSE(w.rows.empty());

    host.messages.answers = {mb::Yes};
    EXPECT_TRUE(w.cmdClearAll_Click());
    EXPECT_TRUE(w.rows.empty());
    w.cmdOK_Click();
    // After Clear All and OK, the entry that was 2 reads as 1.
    EXPECT_EQ(TemporalMultiplier(model(), 1, 1, 3), 1.0);
    EXPECT_TRUE(statusStrip().Modified());
}

TEST_F(Editor, OKWithoutChangesLeavesProjectUnmodified) {
    Mult(1, 1, 3) = 2.0;
    CTemporalMults w;
    w.Form_Load();
    w.cmdOK_Click();
    EXPECT_EQ(Mult(1, 1, 3), 2.0);
    EXPECT_FALSE(statusStrip().Modified());
}

TEST(TemporalCSV, SplitsAtEveryCommaAndDropsQuotes) {
    EXPECT_EQ(SplitTempMultCSVLine("\"Wind, Storm\",1,2,.5"),
              (std::vector<std::string>{"Wind", " Storm", "1", "2", ".5"}));
    // An empty line gives one empty field, not none.
    EXPECT_EQ(SplitTempMultCSVLine(""), (std::vector<std::string>{""}));
}

}  // namespace
