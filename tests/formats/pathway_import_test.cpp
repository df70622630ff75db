// Reading pathway and scenario files: the layouts, the worked examples and
// the messages of bad files, which leave the model as it was.
#include "formats/PathwayImport.h"
#include "formats/ScenarioFile.h"
#include "pathway_fixture.h"
#include "platform/kelvo_error.h"

namespace {

// The class line of the format's example is the third line.
const char* const kExamplePVT =
    "Example\r\n"
    " 1 Northern 3 \r\n"
    "     1001  3 410 0  40  1002  0  2 \r\n"
    "         FIRE Fire           1003  0  0 False\r\n"
    "         GRAZ Grazing        1001  5  5 true\r\n"
    "     1002  1 420 41  80  1003  0  0 \r\n"
    "     1003  2 410 0  999  1003  0  1 \r\n"
    "         FIRE Fire           1001  0  0\r\n";

// Scenario text in the newer layout, read with kExamplePVT: a run of 100 years over two regions.
// Reg2 lists no classes. The blank sixth line sits between two type lines of class 1001, and the
// import still succeeds, so such a line is skipped. Class 1003 gets one FIRE line with a
// probability in exponent form and three extra numbers.
const char* const kExampleSCN =
    "Scen title\r\n"
    " 1 Scen 0  100  2 \r\n"
    "  1 Reg1       2 \r\n"
    "     1 Northern   1001 2 \r\n"
    "       FIRE Fire .05\r\n"
    "\r\n"
    "       GRAZ Grazing .1 0 999 0\r\n"
    "     1 Northern   1003 1 \r\n"
    "       FIRE Fire 5E-02 10 20 3\r\n"
    "  2 Reg2       0 \r\n";

// Replaces only the first match. If the text is not found, the copy comes back unchanged, and a
// failure case built on it would import cleanly and be reported by ImportFails as "the import did
// not fail".
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// Every test starts from the two-region model, so a failed import has a known state to be compared
// against.
class PathwayImportTest : public PathwayTest {
protected:
    // The two-region model stands in memory; a failed import must leave it.
    PathwayImportTest() { TwoRegionModel(); }

    // Imports files that must fail; returns the error and checks that the
    // model is the one held before.
    KelvoError ImportFails(const std::string& pvt, const std::string& scn) {
        // The files are written before the copy is taken, so writing them is not part of what the
        // comparison covers.
        WriteFiles("bad", pvt, scn);
        // The copy is taken before Import, so ExpectSameModel sees any partial change the import
        // made before it threw.
        const Model before = m;
        try {
            Import("bad");
        } catch (const KelvoError& e) {
            ExpectSameModel(before, m);
            // The current set index is checked here as well as by ExpectSameModel.
            EXPECT_EQ(m.gCurPVT, before.gCurPVT);
            return e;
        }
        // If no error is thrown, the failure is recorded and an error with number 0 and empty text
        // is returned, so the caller's own checks on number and text fail too.
        ADD_FAILURE() << "the import did not fail";
        return KelvoError(0, "", "");
    }
};

// Class 1001 is set 1, class 1. Its successor 1002 is given as "1002  1 420", so it is stored as a
// stage and cover type, not by code.
TEST_F(PathwayImportTest, WorkedExamplesParse) {
    WriteFiles("ex", kExamplePVT, kExampleSCN);
    ASSERT_EQ(Import("ex"), 0);
    EXPECT_EQ(textFiles().PVTTitle, "Example");
    EXPECT_EQ(m.gPVTNames(1), "Northern");
    EXPECT_EQ(m.gNumClasses, 3);
    // Class 1001: stage 3 of 410, ages 0..40, successor 1002 defined further down.
    EXPECT_EQ(m.gClassStage(1, 1), 3);
    EXPECT_EQ(m.gClassCover(1, 1), Cover410);
    EXPECT_EQ(m.gClassEndAge(1, 1), 40);
    // Index 0 is the succession path, and indices 1 and up are the typed pathways, in file order.
    EXPECT_EQ(m.gPathToStage(1, 1, 0), 1);
    EXPECT_EQ(m.gPathToCover(1, 1, 0), Cover420);
    EXPECT_EQ(m.gClassPathCount(1, 1), 2);
    // The FIRE line goes to 1003, which is stage 2 of 410.
    EXPECT_EQ(m.gPathType(1, 1, 1), FIRE);
    EXPECT_EQ(m.gPathToStage(1, 1, 1), 2);
    // "False" clears the keep flag. Lowercase "true" sets it, and its "5  5" gives relative age 5.
    EXPECT_FALSE(m.gPathKeepRelAge(1, 1, 1));
    EXPECT_TRUE(m.gPathKeepRelAge(1, 1, 2));
    EXPECT_EQ(m.gPathRelativeAge(1, 1, 2), 5);
    // Scenario: 100 years, two regions.
    EXPECT_EQ(runSettings().gYears, 100);
    EXPECT_EQ(m.gNumRegions, 2);
    EXPECT_EQ(m.gRegionNames(2), "Reg2");
    // "FIRE Fire .05" takes the class's ages; "0 999 0" is kept as written.
    EXPECT_EQ(m.gPathProb(1, 1, 1, 1).toNumber(), .05);
    // The FIRE line gives no ages, so it takes class 1001's 0..40.
    EXPECT_EQ(m.gPathAgeRange(0, 1, 1, 1, 1), 0);
    EXPECT_EQ(m.gPathAgeRange(1, 1, 1, 1, 1), 40);
    EXPECT_EQ(m.gPathAgeRange(1, 1, 1, 1, 2), 999);
    // Class 3 is 1003. Its line "5E-02 10 20 3" gives start age 10 and minimum TSD 3.
    EXPECT_EQ(m.gPathMinTSD(1, 1, 3, 1), 3);
    EXPECT_EQ(m.gPathAgeRange(0, 1, 1, 3, 1), 10);
    // Values the scenario line leaves out come back as proportion 1.0 and maximum TSD 9999.
    EXPECT_EQ(m.gPathPropn(1, 1, 1, 1), 1.0);
    EXPECT_EQ(m.gPathMaxTSD(1, 1, 1, 1), 9999);
    // Reg2 lists no classes, so its probabilities stay empty rather than zero.
    EXPECT_TRUE(m.gPathProb(1, 2, 1, 1).isEmpty());
    EXPECT_EQ(phooks.modifiedCalls > 0, true);
    // After the import the status strip names the scenario file, the first region and the current
    // set.
    EXPECT_EQ(statusStrip().SCNLabel(), "SCN: Proj.SCN");
    EXPECT_EQ(statusStrip().REGLabel(), "Region:Reg1");
    EXPECT_EQ(statusStrip().PVTLabel(), "PVT: Northern");
}

// Replacing 410 with "41A" in the third line makes the class line fail the newer-layout test, so
// that file reads as the older layout.
TEST_F(PathwayImportTest, LayoutFollowsTheThirdLine) {
    const std::string para = Write("para.pvt", kExamplePVT);
    const std::string old = Write("old.pvt", Replace(kExamplePVT, " 410 0  40", " 41A 0  40"));
    EXPECT_TRUE(IsPVTSchemaNew(para));
    EXPECT_FALSE(IsPVTSchemaNew(old));
    // Readable files are judged without any message. Only the missing file below adds one.
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(IsPVTSchemaNew(Path("missing.pvt")));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].prompt.find("MainForm.IsPVTSchemaNew():"), std::string::npos);
}

// The cases show case-insensitive True and False, "1" as keep, and "0", "-1", a missing flag and
// "yes" as not keep.
TEST_F(PathwayImportTest, KeepFlags) {
    const struct {
        const char* flag;
        bool keep;
    } cases[] = {{" True", true}, {" true", true}, {" FALSE", false}, {" 1", true},
                 {" 0", false},   {" -1", false},  {"", false},       {" yes", false}};
    // The class line announces 8 pathways, matching the eight flag cases appended below.
    std::string pvt = "T\r\n 1 S 1 \r\n     1001  3 410 0  40  1001  0  8 \r\n";
    for (const auto& k : cases) pvt += std::string("         FIRE Fire 1001  0  0") + k.flag + "\r\n";
    WriteFiles("k", pvt, "S\r\n 1 Scen 0  100  1 \r\n");
    ASSERT_EQ(Import("k"), 0);
    // Pathway n is written from case n-1, so each flag is checked against its own line.
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(m.gPathKeepRelAge(1, 1, n), cases[n - 1].keep) << cases[n - 1].flag;
    // Twelve pathways grow the pathway bound of 10.
    EXPECT_EQ(m.gMaxPathways, 10);
    // The count of 12 is over the bound of 10 seen above.
    std::string many = "T\r\n 1 S 1 \r\n     1001  3 410 0  40  1001  0  12 \r\n";
    for (int n = 1; n <= 12; ++n) many += "         GRAZ Grazing 1001  " + std::to_string(n) + "  0\r\n";
    WriteFiles("k", many, "S\r\n 1 Scen 0  100  1 \r\n");
    ASSERT_EQ(Import("k"), 0);
    EXPECT_EQ(m.gMaxPathways, 12);
    // The number after the destination code is the age after transition: line n writes n, from 1
    // to 12.
    EXPECT_EQ(m.gPathAgeAfter(1, 1, 1), 1);
    EXPECT_EQ(m.gPathAgeAfter(1, 1, 12), 12);
}

TEST_F(PathwayImportTest, OlderLayout) {
    // Stage and cover numbers; cover number 1001 is the internal number of 420.
    const std::string pvt =
        "Old\r\n"
        " 4 Set 2 \r\n"
        "1 1 Seed 1000 Pine 0 9 2 1000 1\r\n"
        "1001 Fire 2 0 1000 0\r\n"
        "2 2 Pole 1000 Pine 10 99 2 1000 0\r\n";
    // The older scenario layout names the class by set number and name, stage, and cover number
    // and name. "GRAZ Grazing 5" is a percentage.
    const std::string scn =
        "Old scen\r\n"
        " 1 S 0  50  1 \r\n"
        "  1 R 1 \r\n"
        "     4 Set 1 Seed 1000 Pine 1\r\n"
        "       GRAZ Grazing 5\r\n";
    WriteFiles("old", pvt, scn);
    ASSERT_EQ(Import("old"), 0);
    EXPECT_FALSE(textFiles().PVTSchemaNew);
    EXPECT_EQ(m.gPVTNumbers(1), 4);
    EXPECT_EQ(m.gClassCover(1, 2), Cover410);
    EXPECT_EQ(m.gPathType(1, 1, 1), GRAZ);  // type numbers are internal numbers
    EXPECT_EQ(m.gPathToStage(1, 1, 1), 2);
    // Percentages in the older layout.
    EXPECT_DOUBLE_EQ(m.gPathProb(1, 1, 1, 1).toNumber(), .05);

    // With the count raised to 30000, the message gives the line of the pathway file and the
    // allowed range. The model must still be the one from before.
    const KelvoError e = ImportFails(Replace(pvt, "2 1000 1\r\n", "2 1000 30000\r\n"), scn);
    EXPECT_EQ(e.number, kelvo_err::SubscriptOutOfRange);
    EXPECT_NE(e.description.find("Count 30000 at line 3 is out of range (0 to 2)"), std::string::npos)
        << e.description;
}

// BURN is not a transition type of this project, so the pathway file is refused and the model is
// kept.
TEST_F(PathwayImportTest, UndefinedTransitionCodeInThePathwayFile) {
    const KelvoError e = ImportFails(Replace(kExamplePVT, "GRAZ Grazing", "BURN Burn"), kExampleSCN);
    EXPECT_EQ(e.number, ErrUnknownDistCode);
    EXPECT_EQ(e.description,
              "An error occurred when reading the PVT input file." + Path("bad/Proj.PVT") +
                  "\r\n\r\nThe following probabilistic transition code in your PVT file is not defined in this "
                  "project.\r\nClass            Disturbance number\n 1001 (A)      BURN\n\r\n"
                  "Please fix the file and import the project again.");
    // Reported by the import, raised to the caller.
    ASSERT_EQ(shown().size(), 1u);
    // The shown prompt puts the error number and method name before the same description that
    // reaches the caller.
    EXPECT_EQ(shown()[0].prompt, "Error (-2147220991) occurred in MainForm.ImportPVT():\r\n" + e.description);
}

// Each case breaks one thing in the example pathway file and gives the expected error number and a
// part of its text.
TEST_F(PathwayImportTest, PathwayFileFailures) {
    const struct {
        std::string pvt;
        long number;
        std::string text;
    } cases[] = {
        {Replace(kExamplePVT, "1003  0  0 False", "1009  0  0 False"), ErrUndefinedDestination,
         "The following class to go to through succession in your PVT file is not defined in this project.\n"
         "Originating class,     Class to go to\r\n   1001              1009\n\n"},
        {Replace(kExamplePVT, "1002  1 420", "1002  1 999"), ErrPVTCoverType,
         "Class     Stage     Cover Type\r\n1002     1         999\n\n"},
        {Replace(kExamplePVT, "1002  1 420", "1002  7 420"), ErrPVTStage,
         "The following stage number in your PVT file is not defined in this project."},
        {Replace(kExamplePVT, " 1 Northern 3 ", " 1 North ern 3 "), kelvo_err::TypeMismatch,
         "Error importing PVT file.Type mismatch"},
        // A pathway count is refused before anything is sized by it.
        {Replace(kExamplePVT, "1003  0  1 ", "1003  0  32767 "), kelvo_err::SubscriptOutOfRange,
         "Error importing PVT file.Count 32767 at line 7 is out of range (0 to 1)"},
        {Replace(kExamplePVT, "1003  0  1 ", "1003  0  -1 "), kelvo_err::SubscriptOutOfRange, "Count -1 at line 7"},
        {Replace(kExamplePVT, "1003  0  1 ", "1003  0  x "), kelvo_err::TypeMismatch, "Type mismatch"},
    };
    // SCOPED_TRACE labels any failure with the expected text. Matching a substring lets a case
    // check only the part it breaks.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        const KelvoError e = ImportFails(k.pvt, kExampleSCN);
        EXPECT_EQ(e.number, k.number);
        EXPECT_NE(e.description.find(k.text), std::string::npos) << e.description;
    }
}

// Six sets of one class each. The error text must start with the reading prefix: rfind at position
// 0 tests the start only.
TEST_F(PathwayImportTest, SixthSetIsAReadingError) {
    std::string pvt = "T\r\n";
    for (int p = 1; p <= 6; ++p) pvt += " " + std::to_string(p) + " S 1 \r\n     1001  3 410 0  40  1001  0  0 \r\n";
    const KelvoError e = ImportFails(pvt, kExampleSCN);
    EXPECT_EQ(e.description.rfind("An error occurred when reading the PVT input file.", 0), 0u);
}

// The missing file is one failure, said once: by the import, not also by
// the layout test before it.
TEST_F(PathwayImportTest, MissingPathwayFileIsReportedOnceByTheImport) {
    // A marker file name and a dialog answer of a missing file. The marker must survive the failed
    // import.
    m.ScenarioHeader.FileNames[1] = "kept";
    dialogs().answers.push_back(Path("none.PVT"));
    const Model before = m;
    MenuFileImportPVT_Click();
    ExpectSameModel(before, m);
    ASSERT_EQ(shown().size(), 2u);  // substantial change, import; the menu adds nothing
    // The prompt gives error 53, the path that was not found, and the error's own text.
    EXPECT_EQ(shown()[1].prompt, "Error (53) occurred in MainForm.ImportPVT():\r\nPVT file not found: " +
                                     Path("none.PVT") + "\r\n" + "File not found");
    EXPECT_EQ(m.ScenarioHeader.FileNames[1], "kept");
    // No call re-enables the menus after the failure, and gAgeAfterTransition stays true.
    EXPECT_EQ(phooks.menusEnabledCalls, 0);
    EXPECT_TRUE(runSettings().gAgeAfterTransition);
}

TEST_F(PathwayImportTest, UndefinedClassInTheScenarioFile) {
    // Class 1004 sits on the eighth line of the scenario text, counting the title and the blank
    // line, hence "at line # 8".
    const KelvoError e = ImportFails(kExamplePVT, Replace(kExampleSCN, "1003 1", "1004 1"));
    EXPECT_EQ(e.number, ErrUndefinedClass);
    EXPECT_EQ(e.description,
              "An error occurred after reading the input files.\nIf an error also occurred when reading the "
              "scenario file,\nthen fix the file and try re-reading it.\r\n"
              "An error occurred when reading the Scenario input file " +
                  Path("bad/Proj.SCN") +
                  "\nat line # 8\r\n\r\nThe following class in your scenario file is not defined for this "
                  "project.\nClass  1004\n\r\nPlease fix the Scenario file and import the project again.");
}

// The stored transitions find their region by its name: a file naming two
// regions alike would have them share their transitions after a save.
TEST_F(PathwayImportTest, RegionNamedTwiceInTheScenarioFile) {
    // Renaming Reg2 to Reg1 puts the duplicate on the tenth line, the last region line.
    const KelvoError e = ImportFails(kExamplePVT, Replace(kExampleSCN, "  2 Reg2 ", "  2 Reg1 "));
    EXPECT_EQ(e.number, ErrDuplicateRegion);
    EXPECT_NE(e.description.find("at line # 10\r\n\r\nThe following region is named twice in your scenario "
                                 "file.\nRegion  Reg1\n\r\nPlease fix the Scenario file and import the project again."),
              std::string::npos)
        << e.description;
}

// Names that differ only in letter case are two regions: the import
// refuses only a name given exactly twice.
TEST_F(PathwayImportTest, RegionNamesThatDifferInCaseAreTwoRegions) {
    // "reg1" differs from "Reg1" only in case, so the import keeps both regions.
    WriteFiles("case", kExamplePVT, Replace(kExampleSCN, "  2 Reg2 ", "  2 reg1 "));
    Import("case");
    ASSERT_EQ(m.gNumRegions, 2);
    EXPECT_EQ(m.gRegionNames(1), "Reg1");
    EXPECT_EQ(m.gRegionNames(2), "reg1");
}

TEST_F(PathwayImportTest, UndefinedTransitionCodeInTheScenarioFile) {
    // BURN replaces the GRAZ type line, which is the seventh line of the scenario text.
    const KelvoError e = ImportFails(kExamplePVT, Replace(kExampleSCN, "GRAZ Grazing .1", "BURN Burn .1"));
    EXPECT_EQ(e.number, ErrUnknownDistCode);
    EXPECT_NE(e.description.find("at line # 7\r\nThe following probabilistic transition code in your scenario "
                                 "file is not defined in this project.\nDisturbance BURN\n\r\n"
                                 "Please fix the Scenario file and import the project again."),
              std::string::npos)
        << e.description;
}

// ---- the scenario file on its own --------------------------------------------

class ScenarioFileTest : public PathwayTest {
protected:
    // Loads the worked examples and clears the messages that produces, so each test sees only the
    // messages of its own read.
    ScenarioFileTest() {
        WriteFiles("ex", kExamplePVT, kExampleSCN);
        Import("ex");
        shown().clear();
    }
    // FileNames[2] holds the scenario path that ReadScenarioFile reads.
    void Read(const std::string& scn) {
        m.ScenarioHeader.FileNames[2] = Write("s.SCN", scn);
        ReadScenarioFile();
    }
};

TEST_F(ScenarioFileTest, ManyRegionsAsksToKeepSix) {
    // Eight regions and a last year of 2500.
    std::string scn = "T\r\n 1 Scen 0  2500  8 \r\n";
    for (int r = 1; r <= 8; ++r) scn += "  " + std::to_string(r) + " R" + std::to_string(r) + " 0 \r\n";
    // Each answer is queued before its read. Yes keeps six regions and No keeps all eight, and
    // each answer follows a WARNING.
    for (const int answer : {mb::Yes, mb::No}) {
        msgs().answers.push_back(answer);
        Read(scn);
        EXPECT_EQ(m.gNumRegions, answer == mb::Yes ? 6 : 8);
        EXPECT_EQ(shown().back().title, "WARNING");
    }
    // The run length stays at 1000 years while the header keeps 2500 as its last year.
    EXPECT_EQ(runSettings().gYears, 1000);
    EXPECT_EQ(m.ScenarioHeader.LastYear, 2500);
}

TEST_F(ScenarioFileTest, TypesTheClassLacksAreListed) {
    // Class 1002 has no pathways in the example pathway file, so both scenario types are listed,
    // each with ID 0.
    Read("T\r\n 1 Scen 0  100  1 \r\n  1 R 1 \r\n     1 Northern 1002 2 \r\n"
         "       FIRE Fire .1\r\n       GRAZ Grazing .2\r\n");
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, "WARNING: Scenario file");
    EXPECT_EQ(shown()[0].prompt,
              "Disturbance(s) in scenario file does not exist in PVT file.\nClass: 2 (B) \nDist ID, Dist Name\n"
              " 0   Fire\n 0   Grazing\n");
}

TEST_F(ScenarioFileTest, ASecondLineOfATypeAddsAPathway) {
    // Class 1003 has one FIRE pathway. The second FIRE line adds pathway 2, which takes the
    // destination of the first.
    Read("T\r\n 1 Scen 0  100  1 \r\n  1 R 1 \r\n     1 Northern 1003 2 \r\n"
         "       FIRE Fire .1\r\n       FIRE Fire .2 5 6 0\r\n");
    ASSERT_EQ(m.gClassPathCount(1, 3), 2);
    EXPECT_EQ(m.gPathType(1, 3, 2), FIRE);
    EXPECT_EQ(m.gPathToStage(1, 3, 2), m.gPathToStage(1, 3, 1));
    EXPECT_EQ(m.gPathProb(1, 1, 3, 2).toNumber(), .2);
}

// The file tells its own layout, whatever layout the session's pathway file
// had: a class line of four items names the class by its code, one of seven
// by stage and cover type (probabilities in percent). The writer's layout
// stays as it was.
TEST_F(ScenarioFileTest, TheFileTellsItsLayout) {
    // The same pathway, age 5 to 6, in each layout. The older one writes probability 20 in
    // percent, so both must read as 0.2.
    const std::string head = "T\r\n 1 Scen 0  100  1 \r\n  1 R 1 \r\n";
    const struct {
        const char* name;
        std::string scn;
    } files[] = {
        {"newer", head + "     1 Northern   1003 1 \r\n       FIRE Fire .2 5 6 0\r\n"},
        {"older", head + "     1 Northern   2 Pole 1000 Pine 1\r\n       FIRE Fire 20 5 6 0\r\n"},
    };
    // Both file layouts are read after each pathway-file layout, and the flag set beforehand must
    // be left as it was.
    for (const bool newerPathways : {true, false}) {
        for (const auto& f : files) {
            SCOPED_TRACE(std::string(f.name) + (newerPathways ? " after newer pathways" : " after older pathways"));
            textFiles().PVTSchemaNew = newerPathways;
            Read(f.scn);
            EXPECT_DOUBLE_EQ(m.gPathProb(1, 1, 3, 1).toNumber(), .2);
            EXPECT_EQ(m.gPathAgeRange(1, 1, 1, 3, 1), 6);
            EXPECT_TRUE(shown().empty()) << shown().front().prompt;
            EXPECT_EQ(textFiles().PVTSchemaNew, newerPathways);
        }
    }
}

TEST_F(ScenarioFileTest, FailedReadLeavesTheModel) {
    const Model before = m;
    // The class line names set 9, which the model does not have, so the read throws.
    m.ScenarioHeader.FileNames[2] = Write("s.SCN", "T\r\n 1 Scen 0  100  1 \r\n  1 R 1 \r\n     9 X 1001 1 \r\n");
    EXPECT_THROW(ReadScenarioFile(), KelvoError);
    ExpectSameModel(before, m);
    // The run length of 100 from the example is kept after the failed read.
    EXPECT_EQ(runSettings().gYears, 100);
}

TEST_F(ScenarioFileTest, DeclinedDialogWithoutRegionsSetsUpOne) {
    // No current region and no scenario file name, so the read turns to the file dialog.
    m.gCurRegion = 0;
    m.ScenarioHeader.FileNames[2].clear();
    try {
        ReadScenarioFile();
        FAIL();
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.number, kelvo_err::DialogCancel);
        EXPECT_NE(e.description.find("Kelvo will assume one management region is being used."), std::string::npos);
    }
    // Even after the cancel, one region named Reg1 is set up and made current.
    EXPECT_EQ(m.gCurRegion, 1);
    EXPECT_EQ(m.gRegionNames(1), "Reg1");
}

// Saving the imported example must reproduce its title, header and first region line. The
// comparison stops where the first class line begins.
TEST_F(ScenarioFileTest, WorkedExampleLines) {
    m.gProjectName = "Proj";
    m.ScenarioHeader.ScenarioNumber = 1;
    textFiles().gExportFolder = dir.path().string();
    ASSERT_TRUE(SaveScenarioFile());
    const std::string scn = ReadFileBytes(dir / "Proj.SCN");
    EXPECT_EQ(scn.substr(0, scn.find("\r\n     ")),
              "Scen title\r\n 1 Scen 0  100  2 \r\n  1 Reg1       2 ");
}

TEST_F(PathwayImportTest, UnfinishedLocationsWriteNothing) {
    // Location setting is left unfinished. Two No answers save nothing and write no file.
    m.gSetLocMode = -1;
    msgs().answers = {mb::No, mb::No};
    textFiles().gExportFolder = dir.path().string();
    EXPECT_FALSE(SavePVTFiles());
    EXPECT_EQ(shown().back().prompt, "No information was saved. Finish with the locations and try again.");
    EXPECT_FALSE(std::filesystem::exists(dir / "Proj.PVT"));
    // A Yes ends the location setting once, and then the pathway file is written.
    msgs().answers = {mb::Yes};
    EXPECT_TRUE(SavePVTFiles());
    EXPECT_EQ(phooks.endSetLocations, 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "Proj.PVT"));
}
