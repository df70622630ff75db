/*
 * Exercises YtmEditor, the editor for multipliers per year type. The grid shows one row per
 * transition group that has a type in a year sequence group. Column 0 holds the expand marker, 1
 * the group name and 2 a type name on type rows. Column 3 holds the year sequence group, or "*"
 * when the group's types lie in different ones, and columns 4 onward the multipliers for the five
 * year types. Group rows spread typed values to their type rows, and expanding inserts those rows
 * below. OK writes gYearTypeMults, and SaveTo, LoadFrom and the load menu use a text layout of one
 * line per type code with five values.
 */
#include "annual_fixture.h"
#include "multipliers/annual/YearTypeMults.h"

using annual::YtmEditor;

namespace {

class YtmEditorTest : public AnnualTest {
protected:
    // Groups 1 (types 1, 2) and 2 (type 3, also in group 1's YSG "*" case),
    // type 4 without a YSG.
    void Build() {
        // Group 3 holds only Harvest, which is in no year sequence group, so it gets no row.
        m.gTransGroupNames(1) = "Fires";
        m.gTransGroupNames(2) = "Bugs";
        m.gTransGroupNames(3) = "Other";
        AddType("1001", "Fire", {1});
        AddType("1002", "Wind", {1, 2});
        AddType("1003", "Beetle", {2});
        AddType("1004", "Harvest", {3});
        SetGroups({"Fire", "Insects"}, {{.2f, .2f, .2f, .2f, .2f}, {.2f, .2f, .2f, .2f, .2f}}, {{1}, {2, 3}});
    }
    YtmEditor ed;
};

TEST_F(YtmEditorTest, GroupRowsShowYsgNamesAndStarForMixedGroups) {
    Build();
    ed.Open();
    ASSERT_EQ(ed.Rows(), 2);
    EXPECT_EQ(ed.grid[1][1], "Fires");
    // Fire is in Fire's group and Wind in Insects, so group 1 mixes groups and shows "*"; Wind and
    // Beetle are both in Insects.
    EXPECT_EQ(ed.grid[1][3], "*");
    EXPECT_EQ(ed.grid[2][3], "Insects");
    EXPECT_EQ(ed.grid[1][0], "+");
}

TEST_F(YtmEditorTest, GroupValueSpreadsAndExpandMovesLaterGroups) {
    Build();
    ed.Open();
    ed.CellClick(1, 4);
    for (char c : std::string("1.5")) ed.TypeChar(c);
    // Expanding inserts Fire and Wind at rows 2 and 3, so group 2 moves from row 2 to row 4.
    ed.CellClick(1, 0);  // expand
    ASSERT_EQ(ed.Rows(), 4);
    EXPECT_EQ(ed.grid[1][0], "-");
    EXPECT_EQ(ed.grid[2][2], "Fire");
    EXPECT_EQ(ed.grid[3][2], "Wind");
    EXPECT_EQ(ed.grid[2][4], "1.5");
    EXPECT_EQ(ed.grid[4][1], "Bugs");
    EXPECT_EQ(ed.GroupRow(2), 4);
    // a type row change marks the group cell
    ed.CellClick(3, 4);
    ed.KeyDelete();
    ed.TypeChar('3');
    EXPECT_EQ(ed.grid[1][4], "*");
    ed.CellClick(1, 0);  // collapse keeps what was typed
    EXPECT_EQ(ed.Rows(), 2);
    EXPECT_EQ(ed.GroupRow(2), 2);
    ASSERT_TRUE(ed.OK());
    EXPECT_FLOAT_EQ(m.gYearTypeMults(1, 1), 1.5f);
    EXPECT_FLOAT_EQ(m.gYearTypeMults(1, 2), 3.0f);
    // Harvest never had a row, so OK leaves it at 0.
    EXPECT_FLOAT_EQ(m.gYearTypeMults(1, 4), 0.0f);
}

TEST_F(YtmEditorTest, SavedFileMatchesSeqforgeLayoutAndReadsBack) {
    m.gTransGroupNames(1) = "All";
    AddType("1001", "Fire", {1});
    AddType("1002", "Wind", {1});
    AddType("1003", "Beetle", {1});
    SetGroups({"Fire"}, {{.2f, .2f, .2f, .2f, .2f}}, {{1, 2, 3}});
    // Rows are types and columns the year types 1 to 5.
    const float mults[3][5] = {{.5f, .8f, 1, 1.5f, 2}, {.25f, .5f, 1, 2, 4}, {1, 1, 1, 1.25f, 3}};
    for (int t = 1; t <= 3; ++t)
        for (int k = 1; k <= 5; ++k) m.gYearTypeMults(k, t) = mults[t - 1][k - 1];
    ed.Open();
    const auto path = dir / "out.YTM";
    ed.SaveTo(path.string());
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(std::string(KELVO_TEST_DATA) + "/seqforge/fire.YTM"));

    YtmEditor back;
    // Clears the multipliers, so the values checked can only come from the loaded file.
    m.gYearTypeMults.Redim(5, 3);
    back.Open();
    back.LoadFrom(path.string());
    ASSERT_TRUE(back.OK());
    EXPECT_FLOAT_EQ(m.gYearTypeMults(5, 2), 4.0f);
    EXPECT_FLOAT_EQ(m.gYearTypeMults(4, 3), 1.25f);
}

TEST_F(YtmEditorTest, TypeInTwoGroupsIsWrittenTwiceAndUnknownCodeStopsLoad) {
    Build();
    ed.Open();
    const auto path = dir / "two.YTM";
    ed.SaveTo(path.string());
    const std::string text = ReadFileBytes(path);
    // Wind is in both shown groups, so the file has four lines: Fire, Wind twice and Beetle, with
    // Harvest left out.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    EXPECT_NE(text.find("1002"), text.rfind("1002"));

    WriteFileBytes(path, "1001 2 2 2 2 2\r\n9999 1 1 1 1 1\r\n");
    h.files.answers = {path.string()};
    ed.MenuFileLoad_Click();
    EXPECT_EQ(h.messages.lastPrompt(), "Error occurred while loading file\r\n\r\nFile '" + path.string() +
                                           "', line 2: '9999' is not a transition type code of the project.");
    EXPECT_EQ(m.gProjectFiles(2), path.string());
    ASSERT_TRUE(ed.OK());
    EXPECT_FLOAT_EQ(m.gYearTypeMults(3, 1), 2.0f);
}

// Every failure of a load names the file, the line and the cause.
TEST_F(YtmEditorTest, LoadFailureSaysWhere) {
    Build();
    ed.Open();
    const auto path = dir / "broken.YTM";
    const struct {
        const char* text;
        const char* said;
    } cases[] = {
        {"1001 2 2 x 2 2\r\n", "line 1: 'x' is not a number."},
        {"1001 2 2 2 2 2\r\n1002 1 1\r\n", "line 2: the file ends before all its values were read."},
    };
    // Each case reloads the same path, and the message carries the file, the line and the cause.
    for (const auto& c : cases) {
        WriteFileBytes(path, c.text);
        h.files.answers = {path.string()};
        ed.MenuFileLoad_Click();
        EXPECT_EQ(h.messages.lastPrompt(),
                  "Error occurred while loading file\r\n\r\nFile '" + path.string() + "', " + c.said);
    }
    h.files.answers = {(dir / "none.YTM").string()};
    ed.MenuFileLoad_Click();
    EXPECT_EQ(h.messages.lastPrompt(), "Error occurred while loading file\r\n\r\nFile '" +
                                           (dir / "none.YTM").string() + "': File not found.");
}

TEST_F(YtmEditorTest, NoAssignedTypeShowsNoRowsAndOKClears) {
    Build();
    // No type is in the one group, so no rows appear and OK clears the earlier 7.
    SetGroups({"Fire"}, {{0, 0, 1, 0, 0}}, {{}});
    m.gYearTypeMults(1, 1) = 7;
    ed.Open();
    EXPECT_EQ(ed.Rows(), 0);
    ASSERT_TRUE(ed.OK());
    EXPECT_FLOAT_EQ(m.gYearTypeMults(1, 1), 0.0f);
}

}  // namespace
