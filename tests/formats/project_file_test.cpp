#include "formats/ProjectFile.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "store/ProjectSettingStrings.h"
#include "pathway_fixture.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "core/StatusPanels.h"
#include "store/CProject.h"

namespace {

ProjectFileSettings Parse(const std::string& text, int16_t years = 100) {
    textio::TextReader in(text, "p.PRJ");
    return ParseProjectFile(in, years);
}

}  // namespace

TEST(ProjectFileParse, KeysValuesAndTheirForms) {
    const auto k = Parse(
        "Dists: d.txt\r\n"
        "dists: other.txt\r\n"
        "Dists :x.txt\r\n"
        "PVT: a.PVT\r\n"
        "Atts: \r\n"
        "MCMults: m.mcm\r\n"
        "PFormatOut: a.csv,b.csv\r\n"
        "GOptions: FTFFFTFFF,2\r\n"
        "GMInt: \r\n"
        "DoLCF: true\r\n"
        "Region:2\r\n"
        "Times: 100, 1, 100, -1, -1, -1, -1\r\n"
        "Times: 90\r\n"
        "Size: 500, 20\r\n"
        "MC: 2.5\r\n"
        "Batch:  1 , 1, 100          \r\n"
        "\r\n"
        "MCSeq: 2\r\n",
        150);
    EXPECT_EQ(k.definitionFiles[1], "d.txt");
    EXPECT_EQ(k.pathwayFiles[1], "a.PVT");
    EXPECT_EQ(k.attFile, std::optional<std::string>(""));
    EXPECT_FALSE(k.icFile.has_value());
    EXPECT_EQ(k.projectFiles[7], "m.mcm");
    EXPECT_EQ(k.outputFiles[1], "a.csv");
    EXPECT_EQ(k.outputFiles[2], "b.csv");
    EXPECT_EQ(k.outputFiles[3], "");
    EXPECT_EQ(k.graphFlags, "FTFFFTFFF");
    EXPECT_EQ(k.graphBand, std::optional<std::string>("2"));
    EXPECT_EQ(k.meanTimeIntervals, std::optional<std::string>("1,150"));
    EXPECT_TRUE(k.doLCF);
    EXPECT_FALSE(k.doTrend);
    EXPECT_EQ(k.region, 0);  // no blank after the colon: the value lost its first character
    EXPECT_TRUE(k.timesRead);
    EXPECT_EQ(k.times[1], 90);  // the second line overwrites only what it fills
    EXPECT_EQ(k.times[4], -1);
    EXPECT_EQ(k.size, 500);
    EXPECT_EQ(k.mc, 2);
    EXPECT_EQ(k.batch, std::optional<std::string>("1 , 1, 100"));
    EXPECT_EQ(k.mcSeq, 0);  // after the blank line: not read
    EXPECT_EQ(k.tsd, 0);
}

TEST(ProjectFileParse, ShortOutputNamesAreIgnoredAndTheFlagTextStands) {
    const auto k = Parse("PFormatOut: ab\r\nGOptions: TTFFFFFFF\r\nDoVariation: 0\r\nDoTremd: -1\r\n");
    EXPECT_EQ(k.outputFiles[1], "");
    EXPECT_FALSE(k.graphBand.has_value());
    EXPECT_FALSE(k.doVariation);
    EXPECT_TRUE(k.doTrend);
}

TEST(ProjectFileParse, MalformedFilesFail) {
    const char* cases[] = {
        "",                                  // empty file
        "Dists: a\r\nno colon here\r\n",     // a line without a key
        "DoLCF: maybe\r\n",                  // not a Boolean
        "MC: 99999\r\n",                     // too large for an integer
        "Times: 1, 2, 3, 4, 5, 6, 7, 8\r\n",  // more than seven values
        "Times: 100, x\r\n",                 // not a number
        "PFormatOut: a,b,c,d\r\n",           // more than three names
    };
    for (const char* text : cases) EXPECT_THROW(Parse(text), KelvoError) << text;
}

class ProjectFileTest : public PathwayTest {
protected:
    ProjectFileTest() {
        DefinitionTables();
        TwoRegionModel();
        runStatusBar().ResetStatusBar();
    }
    // The tables of the definition files the fixture leaves undimensioned,
    // and the stage abbreviations without which no stage file is written: a
    // project file's project knows the stages its files name, and no others.
    void DefinitionTables() {
        m.gTransTypeGroups.Redim(3, m.gNumTransTypes);
        m.gTransTypeDescriptions.Redim(m.gNumTransTypes);
        m.gStageAbbrevs(1) = "S";
        m.gStageAbbrevs(2) = "P";
        m.gStageAbbrevs(3) = "M";
    }
    void Fresh() {
        FreshModel();
        DefinitionTables();
    }
    // Exports into <test dir>/<name>/; true when the success message came.
    bool ExportAs(const std::string& name) {
        shown().clear();
        dialogs().answers.push_back((dir / (name + ".PRJ")).string());
        MenuFileExportProjectfiles_Click();
        return !shown().empty() && shown().back().prompt.rfind("Project successfully exported to ", 0) == 0;
    }
    void ImportFrom(const std::string& path) {
        shown().clear();
        dialogs().answers.push_back(path);
        MenuFileImportProjectPRJ_Click();
    }
};

TEST_F(ProjectFileTest, WritesTheThirtyEightLinesInOrder) {
    RunSettings& rs = runSettings();
    m.gDefinitionFiles(1) = "C:\\d\\distcode.txt";
    m.gOutputFiles(2) = "b.csv";
    m.gGraphOptions(5) = true;
    m.gGraphNumStd = 2;
    m.gGraphOptions(7) = true;
    m.gGraphIntervalEnds.Redim(2);
    m.gGraphIntervalEnds(0) = 1;
    m.gGraphIntervalEnds(1) = 5;
    m.gGraphIntervalEnds(2) = 10;
    m.gMultOptions(2) = 1;
    m.gRegionSequence.Redim(2, 2);
    m.gRegionSequence(1, 1) = 1;
    m.gRegionSequence(2, 1) = 100;
    m.gRegionSequence(1, 2) = 2;
    m.gRegionSequence(2, 2) = 50;
    rs.gYears = 100;
    rs.gUseMult = true;
    rs.gNumCells = 500;
    textio::TextWriter out;
    WriteProjectFileLines(out, -1);
    const std::string text = out.str();
    std::vector<std::string> lines;
    for (size_t a = 0, b; (b = text.find("\r\n", a)) != std::string::npos; a = b + 2) lines.push_back(text.substr(a, b - a));
    ASSERT_EQ(lines.size(), 38u);
    const std::pair<int, std::string> expected[] = {
        {0, "Dists: C:\\d\\distcode.txt"},
        {5, "PVT: "},
        {8, "Atts: "},
        {12, "MSE: "},
        {19, "Mults: "},
        {20, "PFormat: "},
        {21, "PFormatOut: ,b.csv"},
        {22, "GOptions: FFFFFTFTF,2"},
        {23, "GMInt: 1, 5, 10"},
        {24, "DisableDist: " + std::string(30, 'F')},
        {28, "DoTremd: False"},
        {29, "UseMult: True"},
        {30, "TSD: -1"},
        {31, "Region: 1"},
        {32, "Times: 100, 1, 100, 0, 10, 50, 100"},
        {33, "Options: 0, 0, 1, 0"},
        {34, "MC: 1"},
        {36, "Size: 500"},
        {37, "Batch:  2 , 1, 100" + std::string(10, ' ') + ", 2, 50" + std::string(7, ' ')},
    };
    for (const auto& [i, line] : expected) EXPECT_EQ(lines[static_cast<size_t>(i)], line) << i;
}

TEST_F(ProjectFileTest, ExportThenImportKeepsTheSettings) {
    RunSettings& rs = runSettings();
    rs.gNumberMC = 3;
    rs.gNumCells = 700;
    rs.gDoTrend = true;
    rs.gMCSequence = 1;
    m.gCurRegion = 2;
    m.gRegionSequence.Redim(2, 2);
    m.gRegionSequence(1, 1) = 2;
    m.gRegionSequence(2, 1) = 60;
    m.gRegionSequence(1, 2) = 1;
    m.gRegionSequence(2, 2) = 90;
    m.gGraphOptions(6) = true;
    m.gGraphPercCT = .25f;
    m.gOutputFiles(1) = "all.csv";
    m.gProjectID = 12;
    ASSERT_TRUE(ExportAs("Out"));
    const std::string prj = (dir / "Out" / "Out.PRJ").string();
    EXPECT_EQ(shown().back().prompt, "Project successfully exported to " + prj);
    EXPECT_EQ(host_.settings.GetSetting("Kelvo", "Settings", "Project", ""), prj);
    for (const char* name : {"Out.PVT", "Out.SCN", "Out.LOC", "Out.IC", "distcode.txt", "cover.txt"})
        EXPECT_TRUE(std::filesystem::exists(dir / "Out" / name)) << name;
    EXPECT_TRUE(textFiles().gExportFolder.empty());
    const Model exported = m;

    Fresh();
    m.gProjectID = 99;
    ImportFrom(prj);
    ExpectSameModel(exported, m);
    EXPECT_EQ(m.gProjectName, "Out");
    EXPECT_EQ(m.gProjectID, 0);
    EXPECT_EQ(rs.gNumberMC, 3);
    EXPECT_EQ(rs.gNumCells, 700);
    EXPECT_TRUE(rs.gDoTrend);
    EXPECT_EQ(rs.gMCSequence, 3);  // no sequence file is named
    EXPECT_EQ(m.gCurRegion, 2);
    EXPECT_EQ(m.gRegionSequence.UBound(2), 2);
    EXPECT_EQ(m.gRegionSequence(2, 2), 90);
    EXPECT_TRUE(m.gGraphOptions(6));
    EXPECT_FLOAT_EQ(m.gGraphPercCT, .25f);
    EXPECT_EQ(m.gOutputFiles(1), "all.csv");
    EXPECT_EQ(m.gNumGraphIntervals, 1);  // interval means off: 1 and the timesteps
    EXPECT_EQ(m.gGraphIntervalEnds(1), 100);  // the timesteps when the line was read
    EXPECT_FALSE(rs.gUseTSD);  // no TSD group in use was written as -1
    EXPECT_TRUE(rs.gAgeAfterTransition);
    EXPECT_GE(phooks.modifiedCalls, 1);
    EXPECT_EQ(phooks.caption, "Transition Pathway Diagram - Out");
    EXPECT_EQ(statusStrip().PRJLabel(), "Project: Out");
    EXPECT_EQ(runStatusBar().Panel(RunStatusBar::MC).Text, "MC: 3");
    EXPECT_TRUE(runStatusBar().Panel(RunStatusBar::TrendMult).Enabled);
    EXPECT_TRUE(runStatusBar().Panel(RunStatusBar::InitConds).Enabled);
}

// A named landscape multiplier file that is missing is reported by its own
// reader; the import goes on without it.
TEST_F(ProjectFileTest, MissingLandscapeMultiplierFileDoesNotStopTheImport) {
    const std::string gone = (dir / "gone.LCM").string();
    m.gProjectFiles(6) = gone;
    ASSERT_TRUE(ExportAs("Out"));
    Fresh();
    ImportFrom((dir / "Out" / "Out.PRJ").string());
    const auto said = std::find_if(shown().begin(), shown().end(), [](const auto& s) {
        return s.title == "ERROR: Landscape variation file";
    });
    ASSERT_NE(said, shown().end());
    EXPECT_EQ(said->prompt, "Error opening the landscape variation file: " + gone + ".");
    for (const auto& s : shown()) EXPECT_EQ(s.prompt.find("Error opening the Project file"), std::string::npos);
    EXPECT_EQ(m.gProjectName, "Out");
    EXPECT_EQ(statusStrip().PRJLabel(), "Project: Out");
    // Refused, it is not the new project's file.
    EXPECT_EQ(m.gProjectFiles(6), "");
}

TEST_F(ProjectFileTest, ASecondExportToTheSameFolderFails) {
    ASSERT_TRUE(ExportAs("Twice"));
    EXPECT_FALSE(ExportAs("Twice"));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, "Error creating the new Project file.");
    EXPECT_EQ(shown()[0].title, "ERROR: Project file (save)");
    EXPECT_TRUE(textFiles().gExportFolder.empty());
}

namespace {

std::shared_ptr<CAttr> TextAttribute(const std::string& name, int classIndex, const std::string& text) {
    auto a = std::make_shared<CAttr>();
    a->ID(gProject()->AttrText()->Count() + 100);
    a->Name(name);
    gProject()->AttrText()->Add(a);
    auto v = std::make_shared<CAttValue>();
    v->ID(classIndex);
    v->StateClassID(classIndex);
    v->Text(text);
    a->Values().Add(v);
    return a;
}

// Every file under folder with its bytes, names relative to it.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files[std::filesystem::relative(e.path(), folder).string()] = ReadFileBytes(e.path());
    return files;
}

}  // namespace

// An export that fails at any of its files leaves the disk as it was: no
// file cut short, none of the export's files, no folder of its own, the
// files it would have replaced with their old bytes, and the project's
// names of its files as before. The cause mended, the same export succeeds.
TEST_F(ProjectFileTest, AFailedExportLeavesTheFilesAsTheyWere) {
    const std::string cantCreate = "Error creating the new Project file.";
    struct Case {
        const char* name;
        std::function<void()> arrange;   // before the export
        std::vector<std::string> said;                   // every message, in order
        std::function<void()> mend;      // the cause taken away
    } const cases[] = {
        {"LetterInAClassCode",
         [this] {
             const int16_t shrub = AddCoverTypeCode("SHR");
             m.gClassCover(1, 2) = shrub;  // class 1SHR cannot be a number
             MakeCurrent(1);
         },
         {"Error writing file", cantCreate},
         [this] {
             m.gClassCover(1, 2) = Cover410;
             MakeCurrent(1);
         }},
        {"FolderThere",
         [this] {
             std::filesystem::create_directories(dir / "Out");
             WriteFileBytes(dir / "Out" / "Out.PRJ", "old project file");
             WriteFileBytes(dir / "Out" / "Out.PVT", "old pathway file");
         },
         {cantCreate},
         [this] { std::filesystem::remove_all(dir / "Out"); }},
        {"LocationsStillBeingPlaced",
         [this] {
             m.gSetLocMode = -1;
             msgs().answers = {mb::No, mb::No};
         },
         {"Are you done making changes to the locations?", "Do you want to save the file anyway?",
          "No information was saved. Finish with the locations and try again.", cantCreate},
         [this] { m.gSetLocMode = 0; }},
        // The pathway, scenario and location files are written, one
        // descriptor file replaces an old one outside the folder, and the
        // next descriptor file cannot be created.
        {"DescriptorFileInNoFolder",
         [this] {
             gProject() = std::make_shared<CProject>();
             TextAttribute("Notes", 1, "Young stand");
             TextAttribute("More", 2, "Old stand");
             textFiles().gAttributesChanged = true;
             WriteFileBytes(dir / "old.DES", "old descriptors");
             msgs().answers = {mb::Yes, mb::Yes, mb::Yes};  // Notes; overwrite old.DES; More
             dialogs().answers.push_back(Path("old.DES"));
             dialogs().answers.push_back((dir / "nowhere" / "more.DES").string());
         },
         {"Do you also wish to save the text descriptors for the attribute:\n\"Notes\" ?\n\n"
          "If not, the next load will not give these classes the texts they hold now: A (1410)",
          "",
          "Do you also wish to save the text descriptors for the attribute:\n\"More\" ?\n\n"
          "If not, the next load will not give these classes the texts they hold now: B (2410)",
          "Error occurred while saving Attribute files.", cantCreate},
         [this] { msgs().answers = {mb::No, mb::No}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        TwoRegionModel();
        c.arrange();
        const std::map<std::string, std::string> before = FilesUnder(dir.path());
        const Model names = m;
        const TextFileState files = textFiles();
        shown().clear();
        dialogs().answers.push_front((dir / "Out.PRJ").string());
        MenuFileExportProjectfiles_Click();

        std::vector<std::string> said;
        for (const auto& s : shown()) said.push_back(s.prompt);
        std::vector<std::string> expected = c.said;
        // The question before replacing an existing file names it.
        for (std::string& e : expected)
            if (e.empty()) e = "Do you wish to overwrite the file:\n" + Path("old.DES") + "?";
        EXPECT_EQ(said, expected);
        EXPECT_EQ(shown().back().title, "ERROR: Project file (save)");
        EXPECT_EQ(FilesUnder(dir.path()), before);
        EXPECT_EQ(std::filesystem::exists(dir / "Out"), before.count("Out/Out.PRJ") > 0);
        EXPECT_EQ(m.gProjectName, names.gProjectName);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(m.ScenarioHeader.FileNames[i], names.ScenarioHeader.FileNames[i]);
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(m.gDefinitionFiles(i), names.gDefinitionFiles(i));
        EXPECT_EQ(m.gAttFileName, names.gAttFileName);
        EXPECT_EQ(textFiles().gICFileName, files.gICFileName);
        EXPECT_EQ(textFiles().gFileBaseName, files.gFileBaseName);
        EXPECT_EQ(textFiles().gAttributesChanged, files.gAttributesChanged);
        EXPECT_TRUE(textFiles().gExportFolder.empty());

        c.mend();
        EXPECT_TRUE(ExportAs("Out")) << (shown().empty() ? "" : shown().back().prompt);
        EXPECT_TRUE(std::filesystem::exists(dir / "Out" / "Out.PVT"));
        std::filesystem::remove_all(dir / "Out");
    }
    gProject().reset();
}

TEST_F(ProjectFileTest, TwoTSDGroupsAskOnceAndCancelWritesNothing) {
    m.gTransGroupNames(2) = "Fires";
    m.gTSDGroupDict = {{FIRE, 2}, {GRAZ, 5}};
    EXPECT_EQ(GetTSDGroupsUsed(), (std::vector<int16_t>{2, 5}));
    host_.messages.answers = {mb::Cancel};
    MenuFileExportProjectfiles_Click();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt,
              "Multiple Associated TSD Groups were found for this project. \rAs the Project File format can "
              "only support a single TSD Group, 'Fires' will be used.");
    EXPECT_TRUE(dialogs().requests.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(ProjectFileTest, TSDLineGivesEveryTypeThatGroup) {
    ASSERT_TRUE(ExportAs("T"));
    const std::string prj = (dir / "T" / "T.PRJ").string();
    struct Case {
        const char* from;
        const char* to;
        bool useTSD;
        int group;
    };
    const Case cases[] = {{"TSD: -1\r\n", "", true, 0}, {"TSD: -1\r\n", "TSD: 4\r\n", true, 4},
                          {"TSD: -1\r\n", "TSD: -1\r\n", false, 0}};
    const std::string original = ReadFileBytes(prj);
    for (const Case& c : cases) {
        std::string text = original;
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        WriteFileBytes(prj, text);
        Fresh();
        ImportFrom(prj);
        EXPECT_EQ(runSettings().gUseTSD, c.useTSD) << c.to;
        EXPECT_EQ(m.gTSDGroupDict.size(), c.useTSD ? 2u : 0u);
        if (c.useTSD) {
            EXPECT_EQ(m.gTSDGroupDict.at(FIRE), c.group);
        }
    }
}

// A named pathway file that is missing refuses the import, said once by
// the pathway import and once by the project reader, and the open project
// stays as it was: nothing of the project file goes into it.
TEST_F(ProjectFileTest, AMissingPathwayFileLeavesTheOpenProjectAsItWas) {
    ASSERT_TRUE(ExportAs("F"));
    const std::string pvt = (dir / "F" / "F.PVT").string();
    std::filesystem::remove(pvt);
    m.gProjectName = "Open one";
    m.gProjectID = 7;
    statusStrip().SetPRJLabel("Project: Open one");
    const Model before = m;
    const int modifiedCalls = phooks.modifiedCalls;
    ImportFrom((dir / "F" / "F.PRJ").string());
    // The fixture's definitions have no group and stage files to export.
    std::vector<ShownMessage> said;
    for (const ShownMessage& s : shown())
        if (s.prompt.rfind("File '", 0) != 0) said.push_back(s);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].prompt,
              "Error (53) occurred in MainForm.ImportPVT():\r\nPVT file not found: " + pvt + "\r\nFile not found");
    EXPECT_EQ(said[1].prompt, "Error opening the Project file: " + (dir / "F" / "F.PRJ").string() + ".");
    EXPECT_EQ(said[1].title, "ERROR: Project file");
    ExpectSameModel(before, m);
    EXPECT_EQ(m.gProjectName, "Open one");
    EXPECT_EQ(m.gProjectID, 7);
    EXPECT_EQ(m.gNumTransTypes, before.gNumTransTypes);
    EXPECT_FALSE(m.gBulkLoad);
    EXPECT_EQ(statusStrip().PRJLabel(), "Project: Open one");
    EXPECT_EQ(phooks.modifiedCalls, modifiedCalls);
}

// The project file's scenario names the regions: a name given exactly
// twice is refused by the scenario reader, one that differs in letter case
// is a region of its own with its own transitions.
TEST_F(ProjectFileTest, RegionNamesAreToldApartExactly) {
    struct Case {
        const char* name;
        const char* second;  // region 2's name as exported
        bool refused;
    } const cases[] = {
        {"CaseDiffers", "north", false},
        {"Alike", "North", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        TwoRegionModel();
        m.gRegionNames(2) = c.second;
        ASSERT_TRUE(ExportAs(c.name));
        const Model exported = m;
        Fresh();
        ImportFrom((dir / c.name / (std::string(c.name) + ".PRJ")).string());
        bool named = false;
        for (const ShownMessage& said : shown())
            named = named || said.prompt.find("The following region is named twice in your scenario file.\nRegion  North") !=
                                 std::string::npos;
        EXPECT_EQ(named, c.refused) << (shown().empty() ? "" : shown().back().prompt);
        if (c.refused) continue;
        ExpectSameModel(exported, m);
        EXPECT_EQ(m.gRegionNames(1), "North");
        EXPECT_EQ(m.gRegionNames(2), "north");
    }
}

TEST_F(ProjectFileTest, CancelledOpenDialogChangesNothing) {
    m.gProjectID = 7;
    MenuFileImportProjectPRJ_Click();
    EXPECT_EQ(m.gProjectID, 7);
    EXPECT_EQ(dialogs().requests.at(0).title, "Open Project");
    EXPECT_TRUE(shown().empty());
}

TEST_F(ProjectFileTest, OpenClassWindowsStopTheImport) {
    phooks.classWindows = 1;
    MenuFileImportProjectPRJ_Click();
    EXPECT_EQ(host_.messages.lastPrompt(), "Please close all Class Properties forms before importing a new project.");
    EXPECT_TRUE(dialogs().requests.empty());
}
