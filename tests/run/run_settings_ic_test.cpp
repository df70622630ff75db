/*
 * Tests the initial-conditions tab (CICTab) that CRunSettings holds as dlg.ic. The tab covers the
 * grid of age records per region and class, switching regions, cell edits, normalizing
 * proportions, adding and deleting age rows, reading and writing condition files, sorting, and
 * per-user display options. Rows of every region sit in one list and only the current region's
 * rows are visible, so the helpers read through IsHidden. SaveICTab stores every row, hidden
 * regions included, into the m.gIC* arrays and reports problems through the fixture's prompts()
 * and shown().
 */
#include "core/model/RunSettings.h"
#include "formats/InitialConditions.h"
#include "run_settings_fixture.h"

namespace {

using Cells = std::vector<std::string>;

}  // namespace

class ICTabTest : public RunSettingsTest {
protected:
    // Load(false) opens the dialog without final-condition values; EndValuesResetAndSaveAs uses
    // Load(true).
    void Open() { dlg.Load(false); }
    CICTab& ic() { return dlg.ic; }
    // The visible rows, columns 2..8.
    std::vector<Cells> Visible() {
        std::vector<Cells> out;
        for (int i = 0; i < static_cast<int>(ic().rows.size()); ++i) {
            if (ic().IsHidden(i)) continue;
            const auto& c = ic().rows[i].cell;
            // Columns 2..8 in grid order, so index 0 of a result is the box and index 6 the
            // proportion, as Propns uses them.
            out.push_back({c[2], c[3], c[4], c[5], c[6], c[7], c[8]});
        }
        return out;
    }
    // Returns the first visible row with that box and minimum age, or -1 when none matches.
    int RowOf(const std::string& box, const std::string& minAge) {
        for (int i = 0; i < static_cast<int>(ic().rows.size()); ++i)
            if (!ic().IsHidden(i) && ic().rows[i].cell[icBox] == box && ic().rows[i].cell[icMinAge] == minAge)
                return i;
        return -1;
    }
    std::vector<Cells> Propns() {
        std::vector<Cells> out;
        for (const Cells& c : Visible()) out.push_back({c[0], c[6]});
        return out;
    }
    // Fills visible rows in order and stops when the values run out, leaving the remaining rows as
    // they were.
    void SetPropns(const std::vector<std::string>& values) {
        int k = 0;
        for (int i = 0; i < static_cast<int>(ic().rows.size()) && k < static_cast<int>(values.size()); ++i)
            if (!ic().IsHidden(i)) ic().rows[i].cell[icPropn] = values[k++];
    }

    CRunSettings dlg;
};

TEST(ICFormat, FourAndFiveDecimals) {
    EXPECT_EQ(FormatDecimals(1.0, 4), "1.");
    EXPECT_EQ(FormatDecimals(0.25, 4), "0.25");
    EXPECT_EQ(FormatDecimals(0.0, 4), "0.");
    EXPECT_EQ(FormatDecimals(0.123456, 4), "0.1235");
    EXPECT_EQ(FormatDecimals(1.0 / 3.0, 5), "0.33333");
    EXPECT_EQ(FormatDecimals(12.5f, 4), "12.5");
}

TEST_F(ICTabTest, TheGridHoldsEveryRegionAndShowsTheCurrentOne) {
    // Each record reads min age, max age, TSD, proportion, as the expected rows show. A class
    // without records gets one default row whose max age is the class end (9 for A, 999 for C)
    // with zero TSD and share. Region 1's total is 0.25 + 0.75 = "1.".
    SetRecords(1, 2, {{10, 20, 3, 0.25}, {30, 40, 0, 0.75}});
    SetRecords(2, 3, {{5, 6, 7, 1.0}});
    m.gICHasMaxTSD(2) = true;
    m.gICMaxTSD(2) = 15;
    Open();
    EXPECT_TRUE(ic().regionListVisible);
    ASSERT_EQ(ic().cboICRegion.size(), 2u);
    EXPECT_EQ(ic().rows.size(), 7u);   // region 1: A, B, B, C; region 2: A, B, C
    EXPECT_EQ(Visible(), (std::vector<Cells>{{"A", "C1", "S1", "0", "9", "0", "0"},
                                             {"B", "C1", "S2", "10", "20", "3", "0.25"},
                                             {"B", "C1", "S2", "30", "40", "0", "0.75"},
                                             {"C", "C2", "S1", "0", "999", "0", "0"}}));
    EXPECT_EQ(ic().txtArea, "500");
    EXPECT_EQ(ic().txtTotal, "1.");
    EXPECT_FALSE(ic().chkRandTSD);

    // Switching regions shows region 2's three rows with its own area and max-TSD settings, and
    // does not count as an edit, so mDirty stays false.
    ic().cboICRegion_Click(2);
    EXPECT_EQ(Visible().size(), 3u);
    EXPECT_EQ(Visible()[2], (Cells{"C", "C2", "S1", "5", "6", "7", "1."}));
    EXPECT_EQ(ic().txtArea, "200");
    EXPECT_TRUE(ic().chkRandTSD);
    EXPECT_EQ(ic().txtTSD, "15");
    EXPECT_FALSE(dlg.mDirty);
}

// With a single region the region list is hidden and the grid holds one row per box.
TEST_F(ICTabTest, OneRegionHidesTheRegionList) {
    m.gNumRegions = 1;
    m.gRegionNames.Redim(1);
    m.gRegionNames(1) = "Only";
    Open();
    EXPECT_FALSE(ic().regionListVisible);
    EXPECT_EQ(ic().rows.size(), 3u);
}

// Region 2's area of 0 is replaced by 100 with one message, while region 1's valid 250 is left
// alone.
TEST_F(ICTabTest, AnInvalidAreaTakesTheDefaultAndLeavesTheOthers) {
    m.gRegionArea(1) = 250;
    m.gRegionArea(2) = 0;
    Open();
    ic().SaveICTab();
    EXPECT_EQ(prompts(), (std::vector<std::string>{
                             "An invalid area was entered.\rThe default value will be used"}));
    EXPECT_EQ(m.gRegionArea(1), 250.0f);
    EXPECT_EQ(m.gRegionArea(2), 100.0f);
}

// Both regions have an invalid area and a negative TSD, yet each message text appears once. The
// bad TSD turns the region's max-TSD flag off with value 0. The save still completes, setting
// gICSetUp and enabling the status panel.
TEST_F(ICTabTest, ValidationShowsEachMessageOnce) {
    m.gRegionArea(1) = 0;
    m.gRegionArea(2) = -3;
    Open();
    ic().chkRandTSD_Click(true);
    ic().txtTSD_LostFocus("-5");
    ic().cboICRegion_Click(2);
    ic().chkRandTSD_Click(true);
    ic().txtTSD_LostFocus("-1");
    ic().SaveICTab();
    EXPECT_EQ(prompts(), (std::vector<std::string>{
                             "An invalid area was entered.\rThe default value will be used",
                             "An invalid TSD value was entered.\nThe default TSD value of 0 will be used"}));
    EXPECT_EQ(shown()[0].title, "Warning");
    EXPECT_EQ(m.gRegionArea(1), 100.0f);
    EXPECT_EQ(m.gRegionArea(2), 100.0f);
    EXPECT_FALSE(m.gICHasMaxTSD(1));
    EXPECT_EQ(m.gICMaxTSD(1), 0);
    EXPECT_TRUE(runStatusBar().Panel(RunStatusBar::InitConds).Enabled);
    EXPECT_TRUE(m.gICSetUp);
}

TEST_F(ICTabTest, EveryRowIsStoredAsARecord) {
    SetRecords(1, 2, {{10, 20, 3, 0.25}, {30, 40, 0, 0.75}});
    // Class 5 has no box on the diagram, so its record is not stored and its count stays 0.
    SetRecords(1, 5, {{1, 2, 0, 1.0}});   // a class without a box on the diagram
    Open();
    ic().txtArea_LostFocus("750.5");
    ic().chkRandTSD_Click(true);
    ic().txtTSD_LostFocus("12");
    const int r = RowOf("B", "30");
    ASSERT_GE(r, 0);
    // A cell edit marks the dialog dirty; here the TSD of region 1's second B record becomes 8.
    ic().CellEdited(r, icTSD, "8");
    EXPECT_TRUE(dlg.mDirty);
    ic().SaveICTab();
    EXPECT_EQ(m.gRegionArea(1), 750.5f);
    EXPECT_TRUE(m.gICHasMaxTSD(1));
    EXPECT_EQ(m.gICMaxTSD(1), 12);
    // Class A's default row is stored as a real record with max age 9 and share 0.
    EXPECT_EQ(m.gICCount(1, 1), 1);   // the default row
    EXPECT_EQ(m.gICAges(1, 1, 1, 1), 9);
    EXPECT_EQ(m.gICProportion(1, 1, 1), 0.0f);
    ASSERT_EQ(m.gICCount(1, 2), 2);
    EXPECT_EQ(m.gICTSD(1, 2, 2), 8);
    EXPECT_EQ(m.gICProportion(1, 2, 1), 0.25f);
    EXPECT_EQ(m.gICCount(1, 5), 0);
    EXPECT_EQ(m.gICCount(2, 3), 1);   // the hidden region's rows too
}

// A max age of 99999 makes the save fail with one error report naming SaveICTab. Nothing is
// written: the area stays 500 although 321 was typed, the class counts keep their earlier values,
// and the status panel stays disabled.
TEST_F(ICTabTest, ARowThatDoesNotConvertLeavesTheModelAsItWas) {
    SetRecords(1, 2, {{10, 20, 3, 0.25}});
    Open();
    ic().CellEdited(RowOf("A", "0"), icMaxAge, "99999");
    ic().txtArea_LostFocus("321");
    ic().SaveICTab();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].prompt.find("occurred in frmRunSettings.SaveICTab():"), std::string::npos);
    EXPECT_EQ(m.gRegionArea(1), 500.0f);
    EXPECT_EQ(m.gICCount(1, 2), 1);
    EXPECT_EQ(m.gICCount(1, 1), 0);
    EXPECT_FALSE(runStatusBar().Panel(RunStatusBar::InitConds).Enabled);
}

TEST_F(ICTabTest, NormalizeCases) {
    struct Case {
        std::vector<std::string> in, out;
        std::string total;
    };
    // Positive shares are scaled to sum to 1 and zeros become empty: 0.2, 0.6, 0 gives 0.25, 0.75
    // and "". When nothing is positive, every row gets an equal share of 1/3 at five decimals.
    const Case cases[] = {
        {{"0.2", "0.6", "0"}, {"0.25", "0.75", ""}, "1."},
        {{"0.5", "0", ""}, {"1.", "", ""}, "1."},
        {{"0", "0", "0"}, {"0.33333", "0.33333", "0.33333"}, "1."},
        {{"", "", ""}, {"0.33333", "0.33333", "0.33333"}, "1."},
    };
    Open();
    for (const Case& c : cases) {
        SetPropns(c.in);
        // Reset before each press, so the check shows that each Normalize marks the dialog dirty.
        dlg.mDirty = false;
        ic().cmdNormalize_Click();
        std::vector<std::string> got;
        for (const Cells& v : Visible()) got.push_back(v[6]);
        EXPECT_EQ(got, c.out);
        EXPECT_EQ(ic().txtTotal, c.total);
        EXPECT_TRUE(dlg.mDirty);
    }
    // Two decimal points in a positive share stop Normalize with the report.
    SetPropns({"0.5.1", "0.2", "0"});
    // Guard catches the error and reports it under the given procedure name. The report starts
    // with error 13, and the second share is still "0.2", so Normalize stopped before rewriting
    // any row.
    CICTab::Guard("cmdNormalize_Click", [&] { ic().cmdNormalize_Click(); });
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt.rfind("Error (13) occurred in frmRunSettings.cmdNormalize_Click():", 0), 0u);
    EXPECT_EQ(Visible()[1][6], "0.2");
}

TEST_F(ICTabTest, NewAgeCopiesTheTSDOfTheNearestYoungerRecord) {
    // Class C (start 0): records at ages 10 (TSD 4) and 30 (TSD 6).
    SetRecords(1, 3, {{30, 40, 6, 0.5}, {10, 20, 4, 0.5}});
    Open();
    ic().ShowAges(true);
    ic().Row = RowOf("C", "30");
    // The new row is appended and becomes current with the cursor on min age. It gets ages 0 and
    // 999 and TSD 4, taken from the record at 10, the nearest one younger than 30.
    ic().cmdNewAge_Click();
    ASSERT_EQ(ic().Row, static_cast<int>(ic().rows.size()) - 1);
    EXPECT_EQ(ic().rows.back().cell, (std::array<std::string, icColumnCount>{"1", "3", "C", "C2", "S1", "0", "999", "4", "0"}));
    EXPECT_EQ(ic().Col, icMinAge);
    EXPECT_TRUE(dlg.mDirty);

    // Class A ends at 9: records 10 and 30 apart do not count.
    m.gClassEndAge(1, 1) = 5;
    SetRecords(1, 1, {{10, 20, 4, 0.5}, {30, 40, 6, 0.5}});
    Open();
    ic().Row = RowOf("A", "10");
    ic().cmdNewAge_Click();
    // No record counts as younger here, so the TSD falls back to 0.
    EXPECT_EQ(ic().rows.back().cell[icTSD], "0");

    // A header row is not a valid row.
    ic().Row = -1;
    const std::size_t n = ic().rows.size();
    ic().cmdNewAge_Click();
    EXPECT_EQ(ic().rows.size(), n);
    // Information style, and the row count is unchanged.
    EXPECT_EQ(shown().back().prompt, "Please select a valid row.");
    EXPECT_EQ(shown().back().style, mb::Information);
}

TEST_F(ICTabTest, DeleteAgeKeepsOneRecordPerClass) {
    SetRecords(1, 2, {{10, 20, 3, 0.25}, {30, 40, 0, 0.75}});
    Open();
    ic().Row = RowOf("A", "0");
    // The only record of its class cannot be deleted. The refusal uses OKCancel with Information,
    // and no row is removed.
    ic().cmdDeleteAge_Click();
    EXPECT_EQ(shown().back().prompt,
              "The record selected cannot be deleted. You must have at least one record for each class.");
    EXPECT_EQ(shown().back().style, mb::OKCancel | mb::Information);
    EXPECT_EQ(Visible().size(), 4u);

    const int second = RowOf("B", "30");
    ic().Row = second;
    // Deleting the second B record moves the current row up to the B record at age 10.
    ic().cmdDeleteAge_Click();
    EXPECT_EQ(Visible().size(), 3u);
    EXPECT_EQ(ic().Row, RowOf("B", "10"));
    EXPECT_TRUE(dlg.mDirty);

    // The first visible row: the current row moves to the next one down.
    m.gNumRegions = 2;
    SetRecords(1, 1, {{0, 5, 0, 0.5}, {6, 9, 0, 0.5}});
    Open();
    ic().Row = RowOf("A", "0");
    ic().cmdDeleteAge_Click();
    // With nothing above it, the current row becomes the next record down, at age 6.
    EXPECT_EQ(ic().Row, RowOf("A", "6"));
}

TEST_F(ICTabTest, LoadReplacesTheShownRegionFromAFile) {
    TempDir dir;
    const auto path = dir / "in.ic";
    // Each record line ends in min age, max age and TSD, with the share third. 0.6 and 0.2 are
    // normalized to 0.75 and 0.25. The lines starting -999 and -9999 carry the area and the max
    // TSD, which also turns chkRandTSD on. Box A, absent from the file, gets an empty share.
    WriteFileBytes(path, "2 C1 0.6 20 30 5\r\n1 C2 0.2 3 4 1\r\n-999 1234\r\n-9999 25\r\n");
    Open();
    host_.files.answers = {path.string()};
    ic().cmdLoad_Click();
    // The file dialog's title and filter are fixed strings, and the chosen path becomes
    // gICFileName.
    EXPECT_EQ(host_.files.requests.back().title, "Read Conditions");
    EXPECT_EQ(host_.files.requests.back().filter,
              "Initial Conditions files (*.ic)|*.ic|Final Conditions files (*.fc)|*.fc|All files (*.*)|*.*");
    EXPECT_EQ(textFiles().gICFileName, path.string());
    EXPECT_EQ(Visible(), (std::vector<Cells>{{"A", "C1", "S1", "0", "9", "0", ""},
                                             {"B", "C1", "S2", "20", "30", "5", "0.75"},
                                             {"C", "C2", "S1", "3", "4", "1", "0.25"}}));
    EXPECT_EQ(ic().txtArea, "1234");
    EXPECT_TRUE(ic().chkRandTSD);
    EXPECT_EQ(ic().txtTSD, "25");
    EXPECT_TRUE(dlg.mDirty);
    // Region 2 is untouched.
    ic().cboICRegion_Click(2);
    EXPECT_EQ(Visible().size(), 3u);
    EXPECT_EQ(ic().txtArea, "200");
}

TEST_F(ICTabTest, LoadOfAMissingFileGivesEqualDefaultShares) {
    Open();
    host_.files.answers = {"/no/such/file.ic"};
    ic().cmdLoad_Click();
    // A missing file is reported by path. The shown region then gets equal shares of 1/3, area "0"
    // and the max-TSD option off.
    EXPECT_EQ(shown().back().prompt, "File not found: /no/such/file.ic");
    EXPECT_EQ(Propns(), (std::vector<Cells>{{"A", "0.33333"}, {"B", "0.33333"}, {"C", "0.33333"}}));
    EXPECT_EQ(ic().txtArea, "0");
    EXPECT_FALSE(ic().chkRandTSD);

    // Cancelling the dialog changes nothing.
    dlg.mDirty = false;
    ic().cmdLoad_Click();
    EXPECT_FALSE(dlg.mDirty);
}

TEST_F(ICTabTest, EndValuesResetAndSaveAs) {
    m.gFCCount.Redim(2);
    m.gFCAges.Redim(2, 1, 1);
    m.gFCTSD.Redim(2, 1);
    m.gFCProportion.Redim(2, 1);
    m.gFCCount(2) = 1;
    m.gFCAges(2, 0, 1) = 50;
    m.gFCAges(2, 1, 1) = 60;
    m.gFCTSD(2, 1) = 2;
    m.gFCProportion(2, 1) = 0.4f;
    // Load(true) enables the End Values button. Its values come from the gFC* arrays: ages index 0
    // and 1 are min and max, so region 2 class 2 shows 50 to 60, TSD 2, share 0.4.
    dlg.Load(true);
    EXPECT_TRUE(ic().cmdEndValuesEnabled);
    ic().cmdEndValues_Click();
    // Class C lies beyond the final-condition arrays: a row of zeros.
    EXPECT_EQ(Visible(), (std::vector<Cells>{{"A", "C1", "S1", "0", "0", "0", "0"},
                                             {"B", "C1", "S2", "50", "60", "2", "0.4"},
                                             {"C", "C2", "S1", "0", "0", "0", "0"}}));
    EXPECT_EQ(ic().txtTotal, "0.4");

    // Reset puts back one default row per class, with max age at the class end (9, 99, 999) and
    // zeros elsewhere.
    ic().cmdReset_Click();
    EXPECT_EQ(Visible(), (std::vector<Cells>{{"A", "C1", "S1", "0", "9", "0", "0"},
                                             {"B", "C1", "S2", "10", "99", "0", "0"},
                                             {"C", "C2", "S1", "0", "999", "0", "0"}}));

    TempDir dir;
    host_.files.answers = {(dir / "out.ic").string()};
    // Save As first stores the grid, so class 2 keeps one record with max 99. It then writes the
    // file and enables the status panel.
    ic().cmdSaveAs_Click();
    EXPECT_EQ(m.gICCount(1, 2), 1);
    EXPECT_EQ(m.gICAges(1, 2, 1, 1), 99);
    EXPECT_EQ(host_.files.requests.back().title, "Save Initial Values As");
    EXPECT_TRUE(std::filesystem::exists(dir / "out.ic"));
    EXPECT_TRUE(runStatusBar().Panel(RunStatusBar::InitConds).Enabled);
}

TEST_F(ICTabTest, SortKeysOrderTheRowsThenRegionClassAndBox) {
    SetRecords(1, 1, {{5, 9, 0, 0.5}, {0, 4, 0, 0.5}});
    SetRecords(1, 3, {{7, 8, 0, 0.5}, {2, 3, 0, 0.5}});
    // Sort1 is Cover Type descending, then Min Age. C's cover C2 comes before C1, and rows of
    // equal cover order by min age: A 0, A 5, B 10.
    host_.settings.SaveSetting(kProgramTitle, kICDisplaySection, "Sort1", "Cover Type");
    host_.settings.SaveSetting(kProgramTitle, kICDisplaySection, "Sort1Dir", "False");
    host_.settings.SaveSetting(kProgramTitle, kICDisplaySection, "Sort2", "Min Age");
    Open();
    std::vector<Cells> order;
    for (const Cells& c : Visible()) order.push_back({c[0], c[3]});
    EXPECT_EQ(order, (std::vector<Cells>{{"C", "2"}, {"C", "7"}, {"A", "0"}, {"A", "5"}, {"B", "10"}}));

    // The sort-options dialog's choice replaces the keys; cancelling keeps them.
    ic().cmdSortIC_Click([] { return std::optional<ICSortChoice>(); });
    EXPECT_EQ(Visible()[0][0], "C");
    // A chosen set of keys replaces the stored ones; "(none)" fills unused keys, and this choice
    // sorts by box only.
    ic().cmdSortIC_Click([] {
        ICSortChoice c;
        c.keys = {"Box", "(none)", "(none)", "(none)"};
        c.ascending = {true, true, true, true};
        return std::optional<ICSortChoice>(c);
    });
    order.clear();
    for (const Cells& c : Visible()) order.push_back({c[0], c[3]});
    EXPECT_EQ(order, (std::vector<Cells>{{"A", "0"}, {"A", "5"}, {"B", "10"}, {"C", "2"}, {"C", "7"}}));
}

TEST_F(ICTabTest, DisplayOptionsAreKeptPerUser) {
    Open();
    EXPECT_FALSE(ic().ShowAges());
    ic().ShowAges(true);
    ic().ShowTSD(false);
    // Each display option is saved as "True" or "False" the moment it changes. A fresh
    // CRunSettings reads it back, and sort keys default to "(none)" ascending.
    EXPECT_EQ(host_.settings.GetSetting(kProgramTitle, kICDisplaySection, "ShowICAges", ""), "True");
    EXPECT_EQ(host_.settings.GetSetting(kProgramTitle, kICDisplaySection, "ShowICTSD", ""), "False");
    CRunSettings again;
    again.Load(false);
    EXPECT_TRUE(again.ic.ShowAges());
    EXPECT_EQ(again.ic.mICSortKeys[0], "(none)");
    EXPECT_TRUE(again.ic.mICSortAscending[0]);

    // Delete clears the current cell, class columns included.
    ic().Row = 0;
    ic().Col = icPropn;
    ic().rows[0].cell[icPropn] = "0.5";
    ic().DeleteCurrentCell();
    EXPECT_EQ(ic().rows[0].cell[icPropn], "");
    // CanEdit refuses the stage column but allows min age, while DeleteCurrentCell clears any
    // current cell.
    EXPECT_FALSE(CICTab::CanEdit(icStage));
    EXPECT_TRUE(CICTab::CanEdit(icMinAge));
}
