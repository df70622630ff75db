// Export of a model as pathway, scenario and location files and import of
// those files into a fresh program.
#include "formats/ScenarioFile.h"
#include "pathway_fixture.h"
#include "platform/kelvo_error.h"

namespace {

std::string Codes(const Model& m) {
    std::string s;
    for (int c = 1; c <= m.gStateClassCodes.UBound(2); ++c) s += m.gStateClassCodes(0, c).toText() + ";";
    return s;
}

}  // namespace

TEST_F(PathwayTest, TwoRegionModelReadsBackIntoAFreshProgram) {
    TwoRegionModel();
    Export("a");
    const Model original = m;
    const std::string title = textFiles().PVTTitle;

    FreshModel();
    EXPECT_EQ(Import("a"), 0);
    ExpectSameModel(original, m);
    // Class codes are the stage followed by the cover-type code, as after a
    // project load, not the codes the file gave the classes.
    EXPECT_EQ(Codes(m), "1410;2410;3410;1420;");
    EXPECT_EQ(runSettings().gYears, 150);
    EXPECT_EQ(m.ScenarioHeader.ScenarioTitle, "Test scenario");
    EXPECT_EQ(m.ScenarioHeader.ScenarioNumber, 3);
    EXPECT_EQ(m.ScenarioHeader.ScenarioName, "Scen");
    EXPECT_EQ(textFiles().PVTTitle, title);
    EXPECT_TRUE(textFiles().PVTSchemaNew);
    // Set 1 alone is made current without asking.
    EXPECT_TRUE(phooks.chooserShown.empty());
    EXPECT_EQ(phooks.caption, "Transition Pathway Diagram ");
    EXPECT_EQ(m.gPVTName, "Northern");
}

TEST_F(PathwayTest, ExportImportExportGivesTheSameBytes) {
    TwoRegionModel();
    Export("a");
    FreshModel();
    ASSERT_EQ(Import("a"), 0);
    m.gProjectName = "Proj";
    Export("b");
    for (const char* name : {"Proj.PVT", "Proj.SCN", "Proj.LOC"}) {
        SCOPED_TRACE(name);
        const std::string first = ReadFileBytes(dir / "a" / name);
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, ReadFileBytes(dir / "b" / name));
    }
}

// Two pathways of one class with the same type and destination and a third
// of that type elsewhere keep their own values in every region.
TEST_F(PathwayTest, PathwaysOfOneTypeKeepTheirOwnValues) {
    TwoRegionModel();
    Export("a");
    const std::string pvt = ReadFileBytes(dir / "a" / "Proj.PVT");
    // Four pathway lines for class A, each written once.
    EXPECT_NE(pvt.find("     1410  1 410 0  9  2410  0  4 \r\n"), std::string::npos) << pvt;
    const std::string scn = ReadFileBytes(dir / "a" / "Proj.SCN");
    // Region 2 holds the place of A's first FIRE line with probability 0.
    EXPECT_NE(scn.find("  2 South      3 \r\n"
                       "     1 Northern             1410 2 \r\n"
                       "       FIRE Fire             0             0  0  0 \r\n"
                       "       FIRE Fire             .3            1  8  0 \r\n"),
              std::string::npos)
        << scn;

    FreshModel();
    ASSERT_EQ(Import("a"), 0);
    EXPECT_TRUE(m.gPathProb(1, 2, 1, 1).isEmpty());
    EXPECT_EQ(m.gPathProb(1, 2, 1, 2).toNumber(), .3);
    EXPECT_EQ(m.gPathProb(1, 1, 1, 2).toNumber(), .02);
    EXPECT_EQ(m.gPathAgeRange(0, 1, 1, 1, 2), 5);
    EXPECT_EQ(m.gPathToCover(1, 1, 3), Cover420);
    EXPECT_EQ(m.gPathProb(1, 1, 1, 3).toNumber(), .1);
}

TEST_F(PathwayTest, ExportKeepsTheModifiedMark) {
    TwoRegionModel();
    Export("a");
    EXPECT_EQ(phooks.clearedModified, 0);
}

// Set 2 has classes of its own codes; both sets are written from their own
// tables and read back, and the chooser makes the second current.
TEST_F(PathwayTest, SeveralSetsEachFromItsOwnTables) {
    TwoRegionModel();
    m.ScenarioHeader.NumPVTs = 2;
    m.gPVTNumbers(2) = 7;
    m.gPVTNames(2) = "South ern";
    Class(2, 1, "3001", 3, Cover420, 0, 50);
    Class(2, 2, "3002", 2, Cover420, 51, 200);
    Successor(2, 1, 2);
    Successor(2, 2, 2);
    const int n = Pathway(2, 1, GRAZ, 2, 4);
    Prob(2, 2, 1, n, .75, 0, 50, 0);
    Export("a");
    EXPECT_EQ(m.gPVTNames(2), "South_ern");  // one word, as the set header reads it
    m.gPVTNames(2) = "Southern";
    Export("a");
    const std::string pvt = ReadFileBytes(dir / "a" / "Proj.PVT");
    EXPECT_NE(pvt.find(" 7 Southern 2 \r\n"), std::string::npos) << pvt;
    EXPECT_NE(pvt.find("     3420  3 420 0  50  2420  0  1 \r\n"
                       "         GRAZ Grazing        2420  55  4 False\r\n"),
              std::string::npos)
        << pvt;

    FreshModel();
    phooks.chooserAnswer = 1;
    ASSERT_EQ(Import("a"), 0);
    ASSERT_EQ(phooks.chooserShown.size(), 1u);
    EXPECT_EQ(phooks.chooserShown[0], (std::vector<std::string>{"Northern", "Southern"}));
    EXPECT_EQ(m.gCurPVT, 2);
    EXPECT_EQ(Codes(m), "3420;2420;");
    EXPECT_EQ(statusStrip().PVTLabel(), "PVT: Southern");
    EXPECT_EQ(m.gPathProb(2, 2, 1, 1).toNumber(), .75);
    EXPECT_EQ(m.gClassCover(1, 4), Cover420);
    EXPECT_EQ(m.gPVTClassCount(2), 2);
    EXPECT_EQ(m.gNumClasses, 4);
}

TEST_F(PathwayTest, CancelledChooserLeavesTheModelAsItWas) {
    TwoRegionModel();
    m.ScenarioHeader.NumPVTs = 2;
    m.gPVTNumbers(2) = 2;
    m.gPVTNames(2) = "Other";
    Class(2, 1, "1001", 1, Cover410, 0, 9);
    Successor(2, 1, 1);
    Export("a");

    FreshModel();
    m.gCurPVT = 3;
    m.gPVTNames(3) = "kept";
    phooks.chooserAnswer = -1;
    EXPECT_EQ(Import("a"), -2147467259);
    EXPECT_EQ(m.gCurPVT, 3);
    EXPECT_EQ(m.gPVTNames(3), "kept");
    EXPECT_EQ(m.gNumClasses, 0);
    EXPECT_TRUE(shown().empty());
}
