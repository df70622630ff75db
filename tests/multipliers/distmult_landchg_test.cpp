/*
 * Exercises CLandChgEditor, the landscape-condition multiplier grid. Form_Load takes the share
 * vector shown in the Max column and the interpolation flag by reference. Rows list each group
 * with its in-use types: column 0 holds the group name, 1 the type name, 2 Max, and 3 to 8 the
 * multipliers at 0, 20, 40, 60, 80 and 100 percent. AfterEdit copies a value to the same type's
 * other rows, and from a group row to its members. OK stores the grid in gLandscapeMults, run
 * settings and the flag. The file menus read and write the LCM text layout, and
 * textFileHooks().OpenLandscapeMultipliers is the reader used by a bulk load.
 */
#include <vector>

#include "core/model/RunSettings.h"
#include "distmult_fixture.h"
#include "multipliers/landscape/LandChgEditor.h"

using lcm::CLandChgEditor;

class LandChgTest : public DistMultTest {
protected:
    void Open() {
        // Share 0.2 shows as Fire's Max and 0.05 as Insects'; Wind is not in use and gets no row.
        share.Redim(3);
        share(1) = 0.2f;
        share(2) = 0.05f;
        ed.Form_Load(share, noInterp);
    }
    // Rows in order: "Fire" group, Fire, "All" group, Insects, Fire.
    std::string& C(int r, int c) { return ed.grid.Cell(r, c); }
    // Types a value as the window does: the type's other rows follow.
    void Set(int r, int c, const std::string& text) {
        C(r, c) = text;
        ed.AfterEdit(r, c);
    }
    MArray<float, 1> share;
    bool noInterp = false;
    CLandChgEditor ed;
};

TEST_F(LandChgTest, OpeningBuildsTheOutlineOfGroupsWithTypesInUse) {
    // Grid column c shows table column c - 2, so this value appears in column 5 of each Fire row.
    m.gLandscapeMults(1, 3) = Variant("2.5");
    Open();
    // The header plus five rows; group 3 holds only the unused Wind and shows none.
    ASSERT_EQ(ed.grid.Rows(), 6);
    EXPECT_EQ(ed.grid.headers, (std::vector<std::string>{"Dist.Group    ", "Dist.Type  ", "Max", "0", "20",
                                                          "40", "60", "80", "100"}));
    EXPECT_TRUE(ed.grid.rows[1].group);
    EXPECT_EQ(C(1, 0), "Fire");
    EXPECT_EQ(C(2, 1), "Fire");
    EXPECT_EQ(C(2, 2), "0.2");
    EXPECT_EQ(C(2, 5), "2.5");
    EXPECT_EQ(C(3, 0), "All");
    // A type row's data is its type index, 2 for Insects.
    EXPECT_EQ(ed.grid.rows[4].data, 2);
    EXPECT_EQ(C(4, 2), "0.05");
    EXPECT_EQ(C(5, 5), "2.5");
    EXPECT_TRUE(ed.grid.Hidden(2));
    EXPECT_TRUE(ed.MenuMultOff);
    EXPECT_EQ(m.gLandscapeBreaks(6), 100);
}

TEST_F(LandChgTest, NoTypeInUseLeavesOnlyTheHeader) {
    m.gTransTypeInUse(1) = m.gTransTypeInUse(2) = 0;
    Open();
    EXPECT_EQ(ed.grid.Rows(), 1);
}

TEST_F(LandChgTest, EditsSpreadToTheTypesOtherRowsAndFromGroupRows) {
    Open();
    // Fire also appears at row 5 under "All", and AfterEdit copies the value there.
    C(2, 4) = "3";
    ed.AfterEdit(2, 4);
    EXPECT_EQ(C(5, 4), "3");
    C(3, 5) = "0.5";  // the "All" group row
    ed.AfterEdit(3, 5);
    EXPECT_EQ(C(4, 5), "0.5");
    EXPECT_EQ(C(5, 5), "0.5");
    EXPECT_EQ(C(2, 5), "0.5");  // Fire under its other group
    EXPECT_EQ(C(3, 5), "0.5");
    // The Max column cannot be edited on a type row, while a group row's multiplier cells can.
    EXPECT_FALSE(ed.BeforeEdit(2, 2));
    EXPECT_TRUE(ed.BeforeEdit(3, 3));

    // Delete changes only the current row; on OK the lowest row decides.
    ed.grid.row = 5;
    ed.grid.col = 4;
    // Delete clears only row 5 and does not spread, so the two Fire rows now differ.
    ed.KeyUp(lcm::kKeyDelete, 0);
    EXPECT_EQ(C(2, 4), "3");
    EXPECT_EQ(C(5, 4), "");
    ed.MenuMultOff_Click();
    // Switching multipliers on lets OK store the grid; the last Fire row, row 5, wins, so its
    // empty cell is stored.
    ASSERT_TRUE(ed.OK());
    EXPECT_TRUE(m.gLandscapeMults(1, 2).isEmpty());
    EXPECT_EQ(m.gLandscapeMults(1, 3), Variant("0.5"));
}

TEST_F(LandChgTest, SaveLCMultFillsTheEndsOfEachRow) {
    Open();
    Set(2, 5, "3");
    // Fire has only 3 at 40 %, so the empty 0 % becomes 0, the cells after the last value take 3,
    // and the cell between stays empty. Insects has no value, so both its ends become 1. Wind's
    // unused row is left alone.
    ed.SaveLCMult();
    EXPECT_EQ(m.gLandscapeMults(1, 1), Variant(0));
    EXPECT_EQ(m.gLandscapeMults(1, 3), Variant("3"));
    EXPECT_EQ(m.gLandscapeMults(1, 6), Variant("3"));
    EXPECT_TRUE(m.gLandscapeMults(1, 2).isEmpty());
    EXPECT_EQ(m.gLandscapeMults(2, 1), Variant(1));
    EXPECT_EQ(m.gLandscapeMults(2, 6), Variant(1));
    EXPECT_TRUE(m.gLandscapeMults(3, 1).isEmpty());
    EXPECT_EQ(m.gLandscapeMults.UBound(2), 6);
}

TEST_F(LandChgTest, ValidationTrimsNumbersAndAsksForOthers) {
    std::string t = "  2.50 ";
    // A number is accepted with its surrounding spaces removed, and no message is shown.
    EXPECT_TRUE(ed.ValidateEdit(t));
    EXPECT_EQ(t, "2.50");
    EXPECT_TRUE(shown().empty());

    // Text that is not a number prompts to replace it with 0: Yes accepts the 0, and No refuses
    // the edit.
    msgs().answers = {mb::Yes, mb::No};
    t = "abc";
    EXPECT_TRUE(ed.ValidateEdit(t));
    EXPECT_EQ(t, "0");
    EXPECT_EQ(msgs().lastPrompt(),
              "The value you entered was not a number. \nIt will be replaced with the value:     0\nContinue?");
    t = "1.5x";
    EXPECT_FALSE(ed.ValidateEdit(t));
}

TEST_F(LandChgTest, BackspaceAndOtherKeys) {
    Open();
    ed.grid.row = 2;
    ed.grid.col = 3;
    C(2, 3) = "0.25";
    // Backspace drops the last character of the current cell; key 37 leaves it alone, and Delete
    // does nothing in the Max column.
    ed.KeyUp(lcm::kKeyBack, 0);
    EXPECT_EQ(C(2, 3), "0.2");
    ed.KeyUp(37, 0);
    EXPECT_EQ(C(2, 3), "0.2");
    ed.grid.col = 2;
    ed.KeyUp(lcm::kKeyDelete, 0);
    EXPECT_EQ(C(2, 2), "0.2");  // the Max column
}

TEST_F(LandChgTest, PredefinedCurvesReplaceTheRowAndItsTwin) {
    Open();
    ed.grid.row = 2;
    C(2, 4) = "2";
    C(2, 6) = "4";
    // Curve 0 puts 1 at both ends and clears the middle, in row 2 and in Fire's twin row 5.
    ed.PredefinedCurveClick(0);
    for (int r : {2, 5})
        EXPECT_EQ((std::vector<std::string>{C(r, 3), C(r, 4), C(r, 5), C(r, 6), C(r, 7), C(r, 8)}),
                  (std::vector<std::string>{"1", "", "", "", "", "1"}));
    EXPECT_TRUE(ed.chartVisible);

    ed.grid.row = 3;  // a group row takes the curve alone
    ed.PredefinedCurveClick(2);
    // Curve 2 gives 0.25 at 0 % and 3 at 60 %, and the member row below is untouched.
    EXPECT_EQ(C(3, 3), "0.25");
    EXPECT_EQ(C(3, 6), "3");
    EXPECT_EQ(C(4, 3), "");
}

TEST_F(LandChgTest, RedrawPoints) {
    Open();
    ed.grid.row = 2;
    struct Case {
        std::vector<std::string> cells;
        bool step;
        std::vector<double> x, y;
    };
    // Points come from the filled cells at their breaks. Without step mode the last value runs on
    // to 100. With step mode each change repeats its break so the value jumps there, starting from
    // 0 when the first filled cell lies past 0 %.
    const std::vector<Case> cases = {
        {{"", "", "", "", "", "1"}, false, {100}, {1}},
        {{"1", "", "3", "", "", ""}, false, {0, 40, 100}, {1, 3, 3}},
        {{"1", "", "3", "", "", ""}, true, {0, 40, 40, 100}, {1, 1, 3, 3}},
        {{"", "2", "", "", "", ""}, true, {20, 20, 100}, {0, 2, 2}},
    };
    for (const auto& c : cases) {
        for (int k = 0; k < 6; ++k) C(2, 3 + k) = c.cells[static_cast<std::size_t>(k)];
        ed.MenuMultNotInterp = c.step;
        EXPECT_TRUE(ed.Redraw());
        EXPECT_EQ(ed.chart.x, c.x);
        EXPECT_EQ(ed.chart.y, c.y);
    }
    // With no filled cell, Redraw fails, hides the chart and shows kTooFewPoints.
    for (int k = 0; k < 6; ++k) C(2, 3 + k).clear();
    EXPECT_FALSE(ed.Redraw());
    EXPECT_FALSE(ed.chartVisible);
    EXPECT_EQ(msgs().lastPrompt(), lcm::kTooFewPoints);
}

TEST_F(LandChgTest, OkStoresOrSwitchesOff) {
    m.gLandscapeMults(1, 1) = Variant("7");
    Open();
    Set(2, 3, "2");
    // Toggles step mode while multipliers are still off.
    ed.MenuMultNotInterp_Click();
    // Turned off: No keeps the window open, Yes switches off and keeps the tables.
    EXPECT_TRUE(ed.MenuMultOff);
    // With multipliers off, OK asks first. No keeps the window open and stores nothing. Yes
    // switches landscape multipliers off and leaves the table and the flag as they were.
    msgs().answers = {mb::No, mb::Yes};
    EXPECT_FALSE(ed.OK());
    runSettings().gDoLandscape = true;
    EXPECT_TRUE(ed.OK());
    EXPECT_FALSE(runSettings().gDoLandscape);
    EXPECT_EQ(m.gLandscapeMults(1, 1), Variant("7"));
    EXPECT_FALSE(noInterp);

    // Once switched on, OK stores row 2's 2 at 0 %, sets gDoLandscape and writes the step mode
    // back through noInterp.
    ed.MenuMultOff_Click();
    EXPECT_TRUE(runStatusBar().Panel(7).Enabled);
    EXPECT_TRUE(ed.OK());
    EXPECT_TRUE(runSettings().gDoLandscape);
    EXPECT_TRUE(noInterp);
    EXPECT_EQ(m.gLandscapeMults(1, 1), Variant("2"));
}

TEST_F(LandChgTest, SaveWritesTheLcmLayout) {
    Open();
    Set(2, 3, "1");
    Set(2, 5, "3");
    // Fire's row is written with -1 for empty cells; Insects has no value and is written as 1 at
    // both ends with -1 between.
    dialogs().answers = {(dir / "out.LCM").string()};
    ed.MenuFileSave_Click();
    EXPECT_EQ(dialogs().requests.at(0).title, "Save Landscape Condition Multipliers As");
    EXPECT_EQ(dialogs().requests.at(0).fileName, "proj.LCM");
    EXPECT_EQ(m.gProjectFiles(6), (dir / "out.LCM").string());
    EXPECT_EQ(ReadFileBytes(dir / "out.LCM"),
              "101  1  -1   3  -1   -1   3\r\n"
              "102   1   -1   -1   -1   -1    1 \r\n");
    // Saving records the path but does not switch landscape multipliers on.
    EXPECT_FALSE(runSettings().gDoLandscape);

    // A row holding only 3 at 40: 0 % is written as the number 0.
    Set(2, 3, "");
    dialogs().answers = {(dir / "two.LCM").string()};
    ed.MenuFileSave_Click();
    EXPECT_EQ(ReadFileBytes(dir / "two.LCM").substr(0, 31), "101   0   -1   3  -1   -1   3\r\n");
}

TEST_F(LandChgTest, CancelledSaveChangesNothing) {
    Open();
    // The cell edit must not reach the model when no path is chosen.
    C(2, 3) = "5";
    ed.MenuFileSave_Click();
    EXPECT_TRUE(m.gProjectFiles(6).empty());
    EXPECT_TRUE(m.gLandscapeMults(1, 1).isEmpty());
    EXPECT_TRUE(shown().empty());
}

TEST_F(LandChgTest, LoadMergesTheFileIntoTheGrid) {
    Open();
    C(2, 4) = "9";
    C(4, 8) = "8";
    // Each line holds a code and values for 0 to 100 %; type 103 has no row in the grid.
    const std::string path = Write("in.LCM",
                                   "101  1  -1  3\r\n"
                                   "103  5 5 5 5 5 5\r\n"
                                   "102\t2  -1  -1  -1  -1  -1  4  6\r\n");
    dialogs().answers = {path};
    ed.MenuFileLoad_Click();
    EXPECT_EQ(m.gProjectFiles(6), path);
    EXPECT_EQ(C(2, 3), "1");
    EXPECT_EQ(C(2, 4), "9");  // -1 leaves the cell
    EXPECT_EQ(C(5, 5), "3");
    EXPECT_EQ(C(4, 3), "2");
    EXPECT_EQ(C(4, 8), "8");  // the seventh value fills 100 only where empty
    // The whole load shows a single warning.
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, "Warning");
    EXPECT_TRUE(m.gLandscapeMults(1, 1).isEmpty());  // nothing stored before OK
}

TEST_F(LandChgTest, LoadStopsAtAnUnknownCode) {
    Open();
    // The unknown 999 stops the load: the line before it applies, and the line after it does not.
    const std::string path = Write("bad.LCM", "101 4\r\n999 1\r\n102 7\r\n");
    dialogs().answers = {path};
    ed.MenuFileLoad_Click();
    EXPECT_EQ(C(2, 3), "4");
    EXPECT_EQ(C(4, 3), "");
    EXPECT_EQ(msgs().lastPrompt(), "\r\nThe following disturbance found in " + path +
                                       " is not listed in DISTCODE.TXT.\r\n   Disturbance number\n   999\n\r\n"
                                       "Please fix the files and import the project again.");
}

TEST_F(LandChgTest, LoadOfAMissingFileReportsTheLine) {
    Open();
    dialogs().answers = {(dir / "none.LCM").string()};
    ed.MenuFileLoad_Click();
    EXPECT_EQ(msgs().lastPrompt(),
              "Error occurred at line 0 while loading the landscape multiplier file: " + (dir / "none.LCM").string());
}

TEST_F(LandChgTest, VariationReaderFillsNumbersForTheBulkLoad) {
    m.gLandscapeMults(2, 2) = Variant("old");
    // The reader stores numbers rather than text, and the seventh value fills the 100 % column
    // left at -1; Insects' earlier entry does not survive the load.
    m.gProjectFiles(6) = Write("p.LCM", "101  1  -1  3 -1 -1 -1 2\r\n102 -1\r\n");
    // A bulk load reads the recorded path without opening a file dialog.
    m.gBulkLoad = true;
    textFileHooks().OpenLandscapeMultipliers();
    EXPECT_EQ(m.gLandscapeMults(1, 1), Variant(1.0));
    EXPECT_EQ(m.gLandscapeMults(1, 3), Variant(3.0));
    EXPECT_EQ(m.gLandscapeMults(1, 6), Variant(2.0));
    EXPECT_TRUE(m.gLandscapeMults(2, 2).isEmpty());
    EXPECT_EQ(shown().at(0).title, "Warning: Landscape Multiplier file");
    EXPECT_TRUE(dialogs().requests.empty());

}

// The reader reports its own failures in its own words and returns, so that
// a project load or import goes on without the file.
TEST_F(LandChgTest, VariationReaderReportsItsOwnFailures) {
    // Each case shows exactly one exclamation box, and the call returns without throwing.
    struct Case {
        const char* file;
        const char* bytes;   // nullptr: no such file
        std::string message;
    };
    const std::string q = (dir / "q.LCM").string(), none = (dir / "none.LCM").string();
    const Case cases[] = {
        {"q.LCM", "777 1\r\n",
         "\r\nThe following probabilistic transition code in " + q +
             " is not defined in this project.\r\n\r\n     Disturbance Code\r\n     777\r\n\r\n"
             "Please fix the files and import the project again."},
        {"none.LCM", nullptr, "Error opening the landscape variation file: " + none + "."},
    };
    m.gBulkLoad = true;
    for (const Case& c : cases) {
        // A null byte list leaves the path pointing at a file that was never written.
        m.gProjectFiles(6) = c.bytes ? Write(c.file, c.bytes) : (dir / c.file).string();
        msgs().shown.clear();
        EXPECT_NO_THROW(textFileHooks().OpenLandscapeMultipliers());
        ASSERT_EQ(shown().size(), 1u) << c.file;
        EXPECT_EQ(shown()[0].prompt, c.message);
        EXPECT_EQ(shown()[0].title, "ERROR: Landscape variation file");
        EXPECT_EQ(shown()[0].style, mb::Exclamation);
    }
}
