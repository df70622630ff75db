/*
 * Exercises YsgEditor, the grid editor for year sequence groups. Each grid row from 1 up holds a
 * group: column 0 the name, columns 1 to 5 the percentages for the five year types, 6 their total
 * and 7 the member count. Open copies the model's groups into the grid and into the working lists
 * gTypeYSGEdit and gYSGMembersEdit, and edits and file loads change only those copies. OK
 * validates them and writes them back to gYSGNames, gYSGFractions, gYSGMembers and gTypeYSG.
 * SaveTo and LoadFrom round-trip the group file layout, and the menu handlers ask the scripted
 * host for a path.
 */
#include "annual_fixture.h"
#include "multipliers/annual/YearSequenceGroups.h"

using annual::YsgEditor;

namespace {

class YsgEditorTest : public AnnualTest {
protected:
    void FireInsects() {
        m.gTransGroupNames(1) = "Fires";
        AddType("1001", "Fire", {1});
        AddType("1002", "Windthrow", {1});
        AddType("1003", "Beetles", {1});
        SetGroups({"Fire", "Insects"}, {{.1f, .2f, .4f, .2f, .1f}, {0, 0, .5f, .3f, .2f}}, {{1, 2}, {2, 3}});
        // SetGroups lists type 2 in both groups; these writes restate that type 2 belongs to group
        // 2 while group 1 keeps its count of 2.
        m.gTypeYSG(2) = 2;  // a type is in one group only
        m.gYSGMembers(1, 0) = 2;
    }
    YsgEditor ed;
};

TEST_F(YsgEditorTest, FreshModelOpensOneEmptyRowAndOKRefusesIt) {
    // Resizing to zero leaves no groups, which Open shows as one blank row.
    RedimModelArrays(0);
    ed.Open();
    ASSERT_EQ(ed.Rows(), 1);
    EXPECT_EQ(ed.grid[1][0], "");
    EXPECT_EQ(ed.grid[1][1], "0");
    EXPECT_EQ(ed.grid[1][6], "0");
    EXPECT_EQ(ed.grid[1][7], "0");
    EXPECT_TRUE(ed.deleteEnabled);
    EXPECT_FALSE(ed.OK());
    EXPECT_EQ(h.messages.lastPrompt(), "You must enter a name for each YSG before continuing!");
    EXPECT_EQ(h.messages.shown.back().title, "Error");
    // Spaces and dashes are dropped, while letters, digits and the dot are kept.
    ed.TypeChar('A');
    ed.TypeChar(' ');
    ed.TypeChar('-');
    ed.TypeChar('1');
    ed.TypeChar('.');
    EXPECT_EQ(ed.grid[1][0], "A1.");
    EXPECT_TRUE(ed.OK());
    EXPECT_EQ(m.gYSGNames(1), "A1.");
}

TEST_F(YsgEditorTest, TypingIsLimitedByColumn) {
    FireInsects();
    ed.Open();
    // Column 3 takes only digits and one dot, so the letter is dropped. Column 7 follows the
    // members and ignores typing, keeping 2.
    ed.CellClick(1, 3);
    ed.KeyDelete();
    for (char c : std::string("x5.")) ed.TypeChar(c);
    EXPECT_EQ(ed.grid[1][3], "5.");
    ed.KeyBack();
    EXPECT_EQ(ed.grid[1][3], "5");
    ed.CellClick(1, 7);
    ed.TypeChar('9');
    EXPECT_EQ(ed.grid[1][7], "2");
}

// Recalc turns the five values into whole percentages of their sum, truncated: three ones give 33
// each with total 99, and 1.2 and 0.8 give 60 and 40. Blank cells become 0 once any value is
// present. Five blanks leave every cell and the total untouched, and "1.2.3" reads as 1.2.
TEST_F(YsgEditorTest, RecalcCases) {
    struct Case {
        std::array<std::string, 5> in;
        std::array<std::string, 5> out;
        std::string total;
    } cases[] = {
        {{"20", "20", "20", "20", "20"}, {"20", "20", "20", "20", "20"}, "100"},
        {{"1", "1", "1", "", ""}, {"33", "33", "33", "0", "0"}, "99"},
        {{"", "", "", "", ""}, {"", "", "", "", ""}, "keep"},
        {{"1.2.3", "0.8", "", "", ""}, {"60", "40", "0", "0", "0"}, "100"},
        {{"1", "1", "", "", ""}, {"50", "50", "0", "0", "0"}, "100"},
    };
    for (const auto& c : cases) {
        RedimModelArrays(0);
        ed.Open();
        // The marker shows whether Recalc rewrote the total.
        ed.grid[1][6] = "keep";
        for (int k = 0; k < 5; ++k) ed.grid[1][k + 1] = c.in[k];
        ed.Recalc();
        for (int k = 0; k < 5; ++k) EXPECT_EQ(ed.grid[1][k + 1], c.out[k]) << c.in[0];
        EXPECT_EQ(ed.grid[1][6], c.total) << c.in[0];
    }
}

TEST_F(YsgEditorTest, OpenShowsPercentagesAndDeleteMovesMembersUp) {
    FireInsects();
    // Three groups with one type each; deleting B leaves type 2 without a group and renumbers type
    // 3's group from 3 to 2.
    SetGroups({"A", "B", "C"}, {{.2f, .2f, .2f, .2f, .2f}, {0, 0, 1, 0, 0}, {0, 0, .5f, .5f, 0}},
              {{1}, {2}, {3}});
    ed.Open();
    EXPECT_EQ(ed.grid[1][1], "20");
    EXPECT_EQ(ed.grid[1][6], "100");
    ed.CellClick(2, 0);
    // The deletion asks first, and No leaves the row in place.
    h.messages.answers = {mb::No};
    EXPECT_FALSE(ed.DeleteCurrentRow());
    h.messages.answers = {mb::Yes};
    ASSERT_TRUE(ed.DeleteCurrentRow());
    EXPECT_EQ(ed.gTypeYSGEdit(2), 0);
    EXPECT_EQ(ed.gTypeYSGEdit(3), 2);
    ASSERT_TRUE(ed.OK());
    ASSERT_EQ(m.gYSGNames.UBound(1), 2);
    EXPECT_EQ(m.gYSGNames(2), "C");
    EXPECT_EQ(m.gYSGMembers(2, 0), 1);
    EXPECT_EQ(m.gYSGMembers(2, 1), 3);
    EXPECT_EQ(m.gTypeYSG(3), 2);
    EXPECT_EQ(m.gTypeYSG(2), 0);
    EXPECT_FLOAT_EQ(m.gYSGFractions(2, 3), .5f);

    // Row 0 is the header, so no group row is selected.
    ed.CellClick(0, 0);
    ed.DeleteCurrentRow();
    EXPECT_EQ(h.messages.lastPrompt(), "Please select a row before deleting.");
}

// The file that Seqforge's fixture holds is exactly what the editor writes.
TEST_F(YsgEditorTest, SavedFileMatchesTheSeqforgeFixtureAndReadsBack) {
    // These types join transition group 1 without giving it a name.
    AddType("1001", "Fire", {1});
    AddType("1002", "Wind", {1});
    AddType("1003", "Bugs", {1});
    SetGroups({"Fire", "Insects"}, {{.1f, .2f, .4f, .2f, .1f}, {0, 0, .5f, .3f, .2f}}, {{1, 2}, {2, 3}});
    m.gTypeYSG(2) = 2;
    ed.Open();
    const auto path = dir / "out.YSG";
    ed.SaveTo(path.string());
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(std::string(KELVO_TEST_DATA) + "/seqforge/fire.YSG"));

    // A new row is named by its row number.
    ed.AddRow();
    EXPECT_EQ(ed.grid[3][0], "3");
    ed.SaveTo(path.string());
    YsgEditor back;
    back.Open();
    back.LoadFrom(path.string());
    ASSERT_EQ(back.Rows(), 3);
    EXPECT_EQ(back.grid[2][0], "Insects");
    EXPECT_EQ(back.grid[2][3], "50");
    EXPECT_EQ(back.grid[2][6], "100");
    EXPECT_EQ(back.grid[3][7], "0");
    // The second member of group 2 is type 3.
    EXPECT_EQ(back.gYSGMembersEdit(2, 2), 3);
    EXPECT_EQ(back.gTypeYSGEdit(3), 2);
}

// A load that stops keeps every item read before the failure, in the grid
// and in the working lists; "#Dists" and the total follow what the rows hold.
TEST_F(YsgEditorTest, StoppedLoadKeepsWhatItRead) {
    AddType("1001", "Fire", {1});
    const auto path = dir / "bad.YSG";
    // Layout: the group count, then per group a quoted name, five percentages and a member count,
    // then one transition code per member. Group A's row shows total 100 and count 1.
    const std::string first = " 2 \r\n\"A\" 10 20 30 20 20 1\r\n1001\r\n";
    const YsgEditor::Row groupA = {"A", "10", "20", "30", "20", "20", "100", "1"};
    struct Case {
        const char* name;
        std::string file;
        std::string said;   // the start of the message
        std::vector<YsgEditor::Row> rows;
    };
    // UnknownCode keeps row B with count 0, since its one member is never added.
    // TextForAPercentage keeps the values before the bad field and totals 5 + 15 = 20.
    // EndAfterAName keeps only the name, with zero values.
    const Case cases[] = {
        {"UnknownCode", first + "\"B\" 0 0 100 0 0 1\r\n1999\r\n",
         "\r\nThe following disturbance found in " + path.string() +
             " is not listed in DISTCODE.TXT.\r\n   Disturbance number\n   1999\n\r\n"
             "Please fix the files and import the project again.",
         {groupA, {"B", "0", "0", "100", "0", "0", "100", "0"}}},
        {"TextForAPercentage", first + "\"B\" 5 15 x 0 0 0\r\n",
         "The following error occurred:\r\n\r\nType mismatch", {groupA, {"B", "5", "15", "", "", "", "20", "0"}}},
        // The row the window opened with keeps what it showed.
        {"EndAfterAName", " 1 \r\n\"Lone\"", "The following error occurred:\r\n\r\n",
         {{"Lone", "0", "0", "0", "0", "0", "0", "0"}}},
    };
    textFiles().gFileBaseName = "proj";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, c.file);
        // Cleared for each case, so the size check counts only this load's messages.
        h.messages.shown.clear();
        h.files.answers = {path.string()};
        ed.Open();
        ed.MenuFileLoad_Click();
        EXPECT_EQ(h.files.requests.back().title, "Load YSG Information ");
        EXPECT_EQ(h.files.requests.back().fileName, "proj.YSG");
        ASSERT_EQ(h.messages.shown.size(), 1u);
        EXPECT_EQ(h.messages.lastPrompt().rfind(c.said, 0), 0u) << h.messages.lastPrompt();
        EXPECT_EQ(h.messages.shown.back().title, "ERROR: Loading file");
        EXPECT_EQ(std::vector<YsgEditor::Row>(ed.grid.begin() + 1, ed.grid.end()), c.rows);
        // Type 1 joins group A only in the cases that read group A.
        EXPECT_EQ(ed.gTypeYSGEdit(1), c.rows.size() == 2 ? 1 : 0);
        EXPECT_EQ(ed.MemberNames(c.rows.size()).size(), 0u);
        // A file that did not load never becomes the project's group file.
        EXPECT_EQ(ed.loadedPath, "");
    }
    // After the last case the grid holds only "Lone", which OK stores while the project file entry
    // stays empty.
    EXPECT_TRUE(ed.OK());
    EXPECT_EQ(m.gProjectFiles(1), "");
    EXPECT_EQ(m.gYSGNames(1), "Lone");
}

TEST_F(YsgEditorTest, CancelledSaveWritesNothingAndKeepsThePath) {
    // Set again after RedimModelArrays, so the entry holds whatever that call does to the project
    // file list. No file answer is scripted, so the save dialog gives no path.
    m.gProjectFiles(1) = "old.YSG";
    RedimModelArrays(0);
    m.gProjectFiles(1) = "old.YSG";
    ed.Open();
    ed.MenuFileSave_Click();
    EXPECT_EQ(m.gProjectFiles(1), "old.YSG");
    EXPECT_TRUE(h.messages.shown.empty());
}

}  // namespace
