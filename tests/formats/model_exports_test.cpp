/*
 * Checks the export writers and their menu commands against the two-region fixture model. The
 * model's pathway and scenario tables, the probabilities report and the three files of
 * WriteDovraLines are each compared line by line with literal text. Writer tests capture output in
 * a TextWriter and split it with Lines. Command tests queue dialog answers, run a click handler,
 * then look at the recorded dialog requests, the written files, the last prompt and the shown
 * messages. Proposed file names come from the base name "Proj" set in the fixture constructor.
 */
#include <filesystem>

#include "core/model/ModelChecks.h"
#include "formats/ModelExports.h"
#include "formats/ScenarioFile.h"
#include "pathway_fixture.h"
#include "platform/textio.h"

namespace {

// Splits on CRLF and keeps only text that a CRLF ends. For example "a\r\nb\r\n" gives {"a","b"}, a
// trailing "c" with no CRLF is dropped, and an empty string gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t a = 0, b; (b = text.find("\r\n", a)) != std::string::npos; a = b + 2) lines.push_back(text.substr(a, b - a));
    return lines;
}

// Text padded with blanks up to (not including) column col.
std::string To(std::string s, size_t col) {
    // Pads or cuts s to col - 1 characters, so whatever is appended next starts at 1-based column
    // col: To("ab", 5) is "ab" plus two blanks. col must be at least 1, because col - 1 is
    // unsigned.
    s.resize(col - 1, ' ');
    return s;
}

}  // namespace

class ModelExportsTest : public PathwayTest {
protected:
    // Every test starts from the two-region model with CheckClasses already run on it. The base
    // name "Proj" is what the commands propose as file names, such as Proj.PRB and Proj.TX1.
    ModelExportsTest() {
        TwoRegionModel();
        CheckClasses();
        textFiles().gFileBaseName = "Proj";
    }
};

TEST_F(ModelExportsTest, PathwayTableHasOneLinePerTypedPathway) {
    m.gPathType(1, 2, 1) = 0;  // B's only pathway: no type, no line
    UpdateCurrentSetPathwayAges();
    textio::TextWriter out;
    WritePDXLines(out);
    // There are four lines for A and one for D, in pathway order. The fields 40, 45, 2 and 0 match
    // the fixture's ages after: C's start 40 plus 0 and plus 5, D's start 0 plus 2, and A's own
    // start 0 for the pathway back to A.
    EXPECT_EQ(Lines(out.str()), (std::vector<std::string>{
                                    " 1,1410,FIRE, 4, 1, 1,410, 0, 9,2410,0, 4,3410, 40, 0, 3,410",
                                    " 1,1410,FIRE, 4, 1, 1,410, 0, 9,2410,0, 4,3410, 45, 5, 3,410",
                                    " 1,1410,FIRE, 4, 1, 1,410, 0, 9,2410,0, 4,1420, 2, 2, 1,420",
                                    " 1,1410,GRAZ, 4, 1, 1,410, 0, 9,2410,0, 4,1410, 0, 3, 1,410",
                                    " 1,1420,FIRE, 4, 4, 1,420, 0, 99,1420,0, 1,1410, 0, 0, 1,410",
                                }));
}

TEST_F(ModelExportsTest, ScenarioTableCountsByRegion) {
    m.gPathRelativeAge(1, 1, 3) = -5;
    textio::TextWriter out;
    WritePSCLines(out);
    const std::string head = " 1,FIRE,1410, 1, 3,\"Test scenario\", 1,410, 1, 0, 1000, 4, 2, 2, ";
    const auto lines = Lines(out.str());
    // Only pathways with a probability in a region get a line. Region 1 has A's four and D's one;
    // region 2 has A's second FIRE, B's GRAZ and D's FIRE; 5 + 3 = 8.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], head + ".05 ");
    EXPECT_EQ(lines[3], " 1,GRAZ,1410, 1, 3,\"Test scenario\", 1,410, 1, 0, 1000, 4, 2, 2, .5 ");
    EXPECT_EQ(lines[4], " 1,FIRE,1420, 1, 3,\"Test scenario\", 1,420, 2, 0, 1000, 1, 2, 2, .125 ");
    // In region 2 only one of A's pathways has a probability, so the field after 1000 is 1 here
    // where the first line has 4.
    EXPECT_EQ(lines[5], " 1,FIRE,1410, 2, 3,\"Test scenario\", 1,410, 1, 0, 1000, 1, 3, 2, .3 ");
    EXPECT_EQ(lines[6], " 1,GRAZ,2410, 2, 3,\"Test scenario\", 2,410, 2, 0, 1000, 1, 3, 2, .25 ");
}

TEST_F(ModelExportsTest, CommaCommandProposesTheBaseNameForTheScenarioTable) {
    struct Case {
        const char* chosen;
        const char* proposed;
    };
    // The proposed scenario name is the chosen file name, without its folder, cut at its first '.'
    // or '_'. So "Run.2_a.PDX" gives "Run" and "R_1_x.PDX" gives "R".
    const Case cases[] = {{"Run_2.PDX", "Run.PSC"}, {"Run.2_a.PDX", "Run.PSC"}, {"R_1_x.PDX", "R.PSC"}, {"Run.PDX", "Run.PSC"}};
    for (const Case& c : cases) {
        dialogs().requests.clear();
        // Two answers per case: first the pathway table path, then a scenario table path made by
        // adding ".PSC" to it.
        dialogs().answers = {Path(c.chosen), Path(std::string(c.chosen) + ".PSC")};
        MenuFileExportComma_Click();
        ASSERT_EQ(dialogs().requests.size(), 2u) << c.chosen;
        EXPECT_EQ(dialogs().requests[1].fileName, c.proposed);
        EXPECT_EQ(dialogs().requests[1].title, "Save SCNs in Paradox format As");
    }
    // The last case leaves its scenario table at Run.PDX.PSC, holding the eight scenario lines.
    EXPECT_EQ(Lines(ReadFileBytes(Path("Run.PDX.PSC"))).size(), 8u);
    EXPECT_TRUE(shown().empty());

    dialogs().requests.clear();
    dialogs().answers = {Path("NoDot")};
    MenuFileExportComma_Click();
    // A chosen name without a dot stops before the second dialog is asked for.
    EXPECT_EQ(dialogs().requests.size(), 1u);
    EXPECT_FALSE(ReadFileBytes(Path("NoDot")).empty());  // the pathway table stays written
    EXPECT_EQ(host_.messages.lastPrompt(), "Error writing PVT export file");
    EXPECT_EQ(shown().back().title, "ERROR");
}

TEST_F(ModelExportsTest, ProbabilitiesReportLayout) {
    // The scenario as the strip names it: a scenario saved in a project-file
    // export shows its name without the extension.
    m.ScenarioHeader.FileNames[2] = (std::filesystem::path("scenarios") / "Proj.SCN").string();
    statusStrip().SetSCNLabel("SCN: Proj");
    m.gPVTNumbers(1) = 7;   // the set's own number, not its slot
    textio::TextWriter out;
    WriteProbabilityLines(out);
    const auto lines = Lines(out.str());
    // Pathway line: letters and type, then each region from column 34 every
    // 18 columns, then the relative age at column 70.
    auto path = [](const std::string& head, const std::string& r1, const std::string& r2, const std::string& rel) {
        return To(To(To(head, 34) + r1, 52) + r2, 70) + rel;
    };
    // The number on each succession line is the class's end age less its start age: A 9 - 0 = 9, B
    // 39 - 10 = 29, C 999 - 40 = 959. Pathway lines follow destination letter (GRAZ to A comes
    // before FIRE to C) rather than the order the pathways were added. A region with no
    // probability shows 0 0 0.
    const std::vector<std::string> expected{
        "SCN: Proj",
        " 7 Northern",
        "    A    1  Seed  410 Pine",
        To("       Succession: B", 28) + " 9 ",
        path("       A   GRAZ Grazing", " .5  2  9 ", " 0  0  0 ", " 3 "),
        path("       C   FIRE Fire", " .05  0  4 ", " 0  0  0 ", " 0 "),
        path("       C   FIRE Fire", " .02  5  9 ", " .3  1  8 ", " 5 "),
        path("       D   FIRE Fire", " .1  0  9 ", " 0  0  0 ", " 2 "),
        "    B    2  Pole  410 Pine",
        To("       Succession: C", 28) + " 29 ",
        path("       A   GRAZ Grazing", " 0  0  0 ", " .25  10  39 ", " 0 "),
        "    C    3 Mature 410 Pine",
        To("       Succession: C", 28) + " 959 ",
    };
    // Only the lines of A, B and C are compared; anything after them is not checked.
    ASSERT_GE(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
}

TEST_F(ModelExportsTest, ProbabilitiesCommandWritesAndReports) {
    dialogs().answers = {Path("p.PRB")};
    MenuFileExportProb_Click();
    // The proposal is the base name with .PRB, while the file goes to the answered path.
    EXPECT_EQ(dialogs().requests.at(0).fileName, "Proj.PRB");
    EXPECT_EQ(host_.messages.lastPrompt(), "Finished saving probabilites to file");
    EXPECT_EQ(shown().back().title, " ");
    EXPECT_FALSE(ReadFileBytes(Path("p.PRB")).empty());
}

// A project-file export saves the scenario beside the project file and the
// strip names it without its extension: the report begins as the strip does.
TEST_F(ModelExportsTest, ProbabilitiesBeginWithTheStripAfterAProjectFileExport) {
    textFiles().gExportFolder = dir.path().string();
    ASSERT_TRUE(SaveScenarioFile());
    // The export folder is set only for the save and cleared before the report command runs.
    textFiles().gExportFolder.clear();
    EXPECT_EQ(statusStrip().SCNLabel(), "SCN: Proj");
    dialogs().answers = {Path("p.PRB")};
    MenuFileExportProb_Click();
    const std::string text = ReadFileBytes(Path("p.PRB"));
    EXPECT_EQ(text.substr(0, text.find('\r')), statusStrip().SCNLabel());
}

TEST_F(ModelExportsTest, DovraFilesClassByClass) {
    m.gClassStartAge(1, 3) = 1;  // C: "yes" in the field of a destination starting at 1
    textio::TextWriter tx1, tx2, tx3;
    WriteDovraLines(tx1, tx2, tx3);
    // There is one line per class. The third field is end age less start age, so C gives 999 - 1 =
    // 998 after the start-age change, and the last field is the start age itself.
    EXPECT_EQ(tx1.str(), "1,1,9,1410,2410,0\r\n1,1,29,2410,3410,10\r\n1,1,998,3410,3410,1\r\n1,1,99,1420,1420,0\r\n");
    EXPECT_EQ(tx2.str(), "1410,410,1\r\n2410,410,2\r\n3410,410,3\r\n1420,420,1\r\n");
    // There is one line per pathway, with or without a probability: A's four, B's one and D's one.
    // B has no region-1 values, so its line shows zeros and "no".
    const auto lines = Lines(tx3.str());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "1,FIRE,1,1410,3410,0,yes,.05,0,4,0,no,9999,-9999");
    // This GRAZ pathway keeps its relative age, and its second yes/no field is "yes" where the
    // first line has "no".
    EXPECT_EQ(lines[3], "1,GRAZ,1,1410,1410,3,yes,.5,2,9,0,yes,9999,-9999");
    EXPECT_EQ(lines[4], "1,GRAZ,1,2410,1410,0,yes,0,0,0,0,no,0,0");
}

TEST_F(ModelExportsTest, DovraCommandCancelsQuietlyAndNeedsADot) {
    // The empty second answer cancels the second dialog, and no message is shown.
    dialogs().answers = {Path("d.TX1"), ""};
    MenuFileExportDovra_Click();
    ASSERT_EQ(dialogs().requests.size(), 2u);
    EXPECT_EQ(dialogs().requests[0].fileName, "Proj.TX1");
    // Beside the first file, wherever that was saved.
    EXPECT_EQ(dialogs().requests[1].fileName, Path("d.TX2"));
    EXPECT_TRUE(shown().empty());

    dialogs().answers = {Path("d.TX1"), Path("d.TX2"), Path("d.TX3")};
    MenuFileExportDovra_Click();
    EXPECT_EQ(dialogs().requests.back().fileName, Path("d.TX3"));
    EXPECT_EQ(Lines(ReadFileBytes(Path("d.TX3"))).size(), 6u);

    dialogs().answers = {Path("nodot")};
    // A first path without a dot ends with the error prompt for these files.
    MenuFileExportDovra_Click();
    EXPECT_EQ(host_.messages.lastPrompt(), "Error writing Dovra export files");
}
