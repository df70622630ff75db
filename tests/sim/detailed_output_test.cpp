/*
 * Tests CDetailedOutput, which writes five CSV files of class and transition areas. It covers
 * folder rules, header and row layouts, output timesteps and file numbers, and the reporting of
 * failures to create folders, open files or write them. It also checks that links are replaced
 * rather than followed, and runs whole models through RunModel. The fixture points the program
 * folder at a temporary directory and loads a named three-class succession. Tests enable file
 * types 0 to 4, write the headers, write rows directly or through RunModel, and close the files
 * before reading them back.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/model/CodeLookups.h"
#include "platform/kelvo_error.h"
#include "platform/scripted_host.h"
#include "platform/textio.h"
#include "sim/CDetailedOutput.h"
#include "sim/run_model.h"
#include "sim/sim_test_model.h"
#include "support/test_support.h"

using namespace simtest;

namespace {

namespace fs = std::filesystem;

// File names by file type, in the order filename(0) to filename(4) gives them.
const char* const kFiles[] = {"ClassesSummary.csv", "TransitionsSummary.csv", "ClassesDetailed.csv",
                              "TransitionsDetailed.csv", "TransitionsByClassesSummary.csv"};

// The lines of a file; every line must end with CR LF.
std::vector<std::string> Lines(const fs::path& p) {
    const std::string bytes = ReadFileBytes(p);
    std::vector<std::string> lines;
    size_t at = 0;
    // Bytes after the last CR LF fail the test and are dropped; a bare LF inside a line fails it
    // too.
    while (at < bytes.size()) {
        const size_t end = bytes.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << p << ": line without CR LF";
        if (end == std::string::npos) break;
        EXPECT_EQ(bytes.substr(at, end - at).find('\n'), std::string::npos) << p;
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Splits on every comma, quoted or not, so callers use it only for the leading numeric MC and
// timestep fields.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == ',')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Three classes in a pure succession: A 0..4 -> B 5..9 -> C 10... (stays),
// with codes, abbreviations, one transition type and named groups 1 and 3.
void NamedSuccessionModel() {
    FreshModel(1);
    Model& m = model();
    const int16_t pp = AddCoverTypeCode("PP");   // 1000, ordinal 1
    const int16_t df = AddCoverTypeCode("DF");   // 1001, ordinal 2
    SetCoverTypeAbbrev(pp, "Pine");
    SetCoverTypeAbbrev(df, "Fir");
    AddTransTypeCode("FIRE");                    // 1000 = type index 1
    m.gTransTypeNames.Redim(1);
    m.gTransTypeNames(1) = "Wildfire";
    // Stage abbreviations by stage 1 to 3, written in the SSAbbr columns.
    m.gStageAbbrevs(1) = "Seed";
    m.gStageAbbrevs(2) = "Pole";
    m.gStageAbbrevs(3) = "Old";
    AddClass(1, 1, 1, 0, 4, 2);
    AddClass(2, 1, 2, 5, 9, 3);
    AddClass(3, 2, 3, 10, 30000, 3);
    // Class codes, written in the ClassCode columns.
    SetClassDictEntry("1PP", 1);
    SetClassDictEntry("2PP", 2);
    SetClassDictEntry("3DF", 3);
    // Only named groups get TSD columns and TransitionsSummary rows, so groups 1 and 3 appear and
    // group 2 does not.
    m.gTransGroupNames(1) = "Fire";
    m.gTransGroupNames(3) = "Insects";
    m.gProjectName = "North Fork";
    AddIC(1, 1, 0.5f, 0, 0);
    AddIC(1, 2, 0.5f, 7, 7);
}

class DetailedOutputTest : public ::testing::Test {
protected:
    TempDir dir_;
    ScriptedHost host_;
    CDetailedOutput out_;
    // Pointing the program folder at the temporary directory makes the default output folder
    // dir/output/<project name>.
    void SetUp() override {
        CDetailedOutput::SetProgramFolder(dir_.path());
        NamedSuccessionModel();
    }
    void TearDown() override {
        // Files are closed before the folder setting is cleared.
        out_.CloseFiles();
        CDetailedOutput::SetProgramFolder({});
    }
    fs::path Default() const { return dir_ / "output" / "North Fork"; }
    void EnableAll() {
        for (int t = 0; t <= 4; ++t) out_.Enabled(t, true);
    }
    void Run() {
        sim::RunContext ctx;
        ctx.detailedOutput = &out_;
        // A fixed clock seed makes each run draw the same numbers.
        ctx.clockSeed = [] { return 1.0f; };
        // Headers are written before the run and the files are closed after it, so tests read
        // complete files.
        out_.WriteAllHdrs();
        sim::RunModel(ctx);
        out_.CloseFiles();
    }
};

// ---------------------------------------------------------------------------
// Folders

TEST_F(DetailedOutputTest, FolderRules) {
    EXPECT_EQ(out_.outputFolder(), Default().string());
    EXPECT_EQ(out_.filename(0), (Default() / "ClassesSummary.csv").string());
    // Only types 0 to 4 have files.
    EXPECT_EQ(out_.filename(5), "");

    // The default folder set by hand is kept as "" and follows the name.
    out_.outputFolder(Default().string());
    // When set to the default path, the folder is stored as "", so it follows a later change of
    // project name.
    EXPECT_EQ(out_.outputFolderSetting(), "");
    model().gProjectName = "South";
    EXPECT_EQ(out_.outputFolder(), (dir_ / "output" / "South").string());

    out_.outputFolder("/data/runs");
    EXPECT_EQ(out_.outputFolderSetting(), "/data/runs");
    EXPECT_EQ(out_.outputFolder(), "/data/runs");

    // Single-file batch mode uses output/batch unless SFBatchOutputDir names a folder.
    out_.SingleFileBatch(true);
    EXPECT_EQ(out_.outputFolder(), (dir_ / "output" / "batch").string());
    out_.SFBatchOutputDir("/tmp/sf");
    EXPECT_EQ(out_.outputFolder(), "/tmp/sf");
}

TEST_F(DetailedOutputTest, ProjectNameNeverLeavesTheOutputFolder) {
    // Path separators, commas and characters not allowed in file names become "_". A name made
    // only of dots has every dot replaced, so "." and ".." cannot name the output folder's parent.
    // "../../etc" keeps its dots because its slashes are already gone.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b:c", "a_b_c"}, {"..", "__"}, {".", "_"}, {"../../etc", ".._.._etc"}, {"x\\y*?\"<>|,", "x_y_______"},
    };
    for (const auto& [name, folder] : cases) {
        model().gProjectName = name;
        EXPECT_EQ(CDetailedOutput::DefaultFolder(), (dir_ / "output" / folder).string()) << name;
    }
    model().gProjectName = "..";
    // The header lands in output/__, not in the program folder.
    out_.Enabled(0, true);
    out_.WriteAllHdrs();
    out_.CloseFiles();
    EXPECT_TRUE(fs::exists(dir_ / "output" / "__" / "ClassesSummary.csv"));
    EXPECT_FALSE(fs::exists(dir_ / "ClassesSummary.csv"));
}

TEST_F(DetailedOutputTest, IntervalAndOutputTimesteps) {
    EXPECT_EQ(out_.timestepInterval(0), 1);
    // A negative interval is ignored.
    out_.timestepInterval(0, -3);
    EXPECT_EQ(out_.timestepInterval(0), 1);
    for (int t = 0; t <= 4; ++t) out_.timestepInterval(t, 10);
    std::map<int, std::vector<int>> got;
    for (int type = 0; type <= 4; ++type)
        for (int16_t ts = 0; ts <= 25; ++ts)
            if (out_.IsOutputTimestep(type, ts, 25)) got[type].push_back(ts);
    // With interval 10 over 25 timesteps, class files 0 and 2 also write the last timestep, 25,
    // while transition files 1, 3 and 4 write only multiples of 10.
    const std::vector<int> classes = {0, 10, 20, 25}, trans = {0, 10, 20};
    EXPECT_EQ(got[0], classes);
    EXPECT_EQ(got[2], classes);
    EXPECT_EQ(got[1], trans);
    EXPECT_EQ(got[3], trans);
    EXPECT_EQ(got[4], trans);
    // Asking about type 6 raises KelvoError.
    EXPECT_THROW(out_.Enabled(6), KelvoError);
}

TEST_F(DetailedOutputTest, HandlesAndOpening) {
    EXPECT_EQ(out_.fileHandle(0), 0);   // disabled, nothing reserved
    // Opening a disabled type, or one past 4, gives 0.
    EXPECT_EQ(out_.OpenFile(0), 0);
    EXPECT_EQ(out_.OpenFile(7), 0);
    out_.Enabled(0, true);
    const int16_t h = out_.OpenFile(0);
    ASSERT_GT(h, 0);
    // Open again: same number, file untouched.
    WriteFileBytes(Default() / "marker", "x");
    EXPECT_EQ(out_.OpenFile(0), h);
    EXPECT_EQ(out_.fileHandles()[0], h);
    // Closing clears the handle in fileHandles but keeps the reserved number, so writes to that
    // type then find no file and are skipped instead of failing.
    out_.CloseFile(0);
    EXPECT_EQ(out_.fileHandles()[0], 0);
    // A reserved number without a file behind it gives no rows.
    EXPECT_GT(out_.fileHandle(0), 0);
    EXPECT_EQ(out_.GetQualifiedFileHandle(0, 1, 10), 0);
    out_.WriteSummStateClass(1, 1, 10, 1, 5.0f);   // no bad file number
    // Opening again puts the handle back, after which qualified handles are found.
    EXPECT_EQ(out_.OpenFile(0), out_.fileHandles()[0]);
    EXPECT_GT(out_.GetQualifiedFileHandle(0, 1, 10), 0);
}

// ---------------------------------------------------------------------------
// Header lines: every file and layout

struct HeaderCase {
    int type;
    bool minimized, singleFile, verbose;
    const char* header;
};

class HeaderTest : public DetailedOutputTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderTest, ExactHeaderLine) {
    const HeaderCase& c = GetParam();
    out_.Enabled(c.type, true);
    out_.Minimized(c.type, c.minimized);
    out_.SingleFileBatch(c.singleFile);
    out_.SFBatchVerbose(c.verbose);
    out_.WriteAllHdrs();
    const std::string file = out_.filename(c.type);
    out_.CloseFiles();
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.header);
    // The other types are disabled: no files of theirs.
    for (int t = 0; t <= 4; ++t) {
        if (t == c.type) continue;
        EXPECT_FALSE(fs::exists(fs::path(file).parent_path() / kFiles[t])) << t;
    }
}

// Single-file batch puts ProjectName first. The full ClassesDetailed and TransitionsDetailed
// layouts end with one TSD column per named group. Minimized and single-file layouts drop names
// and abbreviations, single-file also drops Pixel unless verbose, and TransitionsSummary only ever
// gains ProjectName.
INSTANTIATE_TEST_SUITE_P(
    Layouts, HeaderTest,
    ::testing::Values(
        HeaderCase{0, false, false, false,
                   R"("MC","Timestep","ClassCode","CTCode","CTAbbr","SSCode","SSAbbr","Area")"},
        HeaderCase{0, false, true, false,
                   R"("ProjectName","MC","Timestep","ClassCode","CTCode","CTAbbr","SSCode","SSAbbr","Area")"},
        HeaderCase{1, false, false, false, R"("MC","Timestep","TransGrpCode","TransGrpName","Area")"},
        HeaderCase{1, true, true, true, R"("ProjectName","MC","Timestep","TransGrpCode","TransGrpName","Area")"},
        HeaderCase{2, false, false, false,
                   R"("MC","Timestep","Pixel","ClassCode","CTCode","CTAbbr","SSCode","SSAbbr","Age","Area",)"
                   R"("TSD-Fire","TSD-Insects")"},
        HeaderCase{2, true, false, false, R"("MC","Timestep","ClassCode","Age","Area")"},
        HeaderCase{2, false, true, false, R"("ProjectName","MC","Timestep","ClassCode","Age","Area")"},
        HeaderCase{2, false, true, true, R"("ProjectName","MC","Timestep","Pixel","ClassCode","Age","Area")"},
        HeaderCase{3, false, false, false,
                   R"("MC","Timestep","Pixel","TransTypeCode","TransTypeName","StartClassCode","StartCTCode",)"
                   R"("StartCTAbbr","StartSSCode","StartSSAbbr","EndClassCode","EndCTCode","EndCTAbbr",)"
                   R"("EndSSCode","EndSSAbbr","Age","Area","TSD-Fire","TSD-Insects")"},
        HeaderCase{3, true, false, false,
                   R"("MC","Timestep","TransTypeCode","StartClassCode","EndClassCode","Area")"},
        HeaderCase{3, true, true, false,
                   R"("ProjectName","MC","Timestep","TransTypeCode","StartClassCode","EndClassCode","Area")"},
        HeaderCase{3, false, true, true,
                   R"("ProjectName","MC","Timestep","Pixel","TransTypeCode","StartClassCode","EndClassCode",)"
                   R"("Age","Area")"},
        HeaderCase{4, false, false, false,
                   R"("MC","Timestep","TransTypeCode","TransTypeName","StartClassCode","StartCTAbbr",)"
                   R"("StartSSAbbr","EndClassCode","EndCTAbbr","EndSSAbbr","Area")"}));

TEST_F(DetailedOutputTest, WithoutNamedGroupsFullLinesEndWithAComma) {
    // With no group named, no TSD column is written, yet the full layout still ends in a comma, in
    // the header and the row alike; the area 0.5 is written as .5.
    model().gTransGroupNames(1) = "";
    model().gTransGroupNames(3) = "";
    out_.Enabled(2, true);
    out_.WriteAllHdrs();
    // The arguments are MC 1, timestep 5, pixel 7, class 2, age 6 and area 0.5; the third does not
    // appear in the row.
    out_.WriteDetStateClass(1, 5, 10, 7, 2, 6, 0.5f, nullptr);
    const std::string file = out_.filename(2);
    out_.CloseFiles();
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"("MC","Timestep","Pixel","ClassCode","CTCode","CTAbbr","SSCode","SSAbbr","Age","Area",)");
    EXPECT_EQ(lines[1], R"(1,5,7,"2PP","PP","Pine",2,"Pole",6,.5,)");
}

// ---------------------------------------------------------------------------
// Rows written straight from the writers

TEST_F(DetailedOutputTest, TSDColumnsOfEveryWidthAndSign) {
    // Eleven named groups give eleven TSD columns, each written as a plain integer from -32768 to
    // 32767.
    const int16_t values[] = {-32768, -100, -9, -1, 0, 9, 10, 99, 100, 1000, 32767};
    int16_t tsd[32] = {};
    for (int g = 1; g <= 11; ++g) {
        model().gTransGroupNames(g) = "G" + std::to_string(g);
        tsd[g] = values[g - 1];
    }
    out_.Enabled(dofClassesDetailed, true);
    out_.WriteAllHdrs();
    // Pixel numbers beyond 16 bits are written in full.
    out_.WriteDetStateClass(1, 2, 9, 123456, 1, 7, 0.5f, tsd);
    const std::string file = out_.filename(dofClassesDetailed);
    out_.CloseFiles();
    EXPECT_EQ(Lines(file)[1], R"(1,2,123456,"1PP","PP","Pine",1,"Seed",7,.5,)"
                              "-32768,-100,-9,-1,0,9,10,99,100,1000,32767");
}

TEST_F(DetailedOutputTest, RowLayouts) {
    EnableAll();
    // With deterministic transitions enabled, type 0 rows appear under the name "Deterministic".
    out_.DetTransDetermEna(true);
    out_.WriteAllHdrs();
    int16_t tsd[32] = {};
    tsd[1] = 4;
    tsd[3] = 12;
    // The arguments are MC, timestep, an unwritten value, pixel, type code, start class, end
    // class, age, area and TSD counters.
    out_.WriteDetTrans(2, 3, 9, 17, 1000, 2, 1, 8, 0.25f, tsd);
    out_.WriteDetTrans(2, 3, 9, 18, 0, 1, 2, 4, 0.25f, tsd);
    out_.WriteDetStateClass(2, 3, 9, 17, 1, 0, 0.25f, tsd);
    // 12345678 is written with seven significant digits, as 1.234568E+07.
    out_.WriteSummStateClass(2, 3, 9, 3, 12345678.0f);
    out_.WriteSummTrans(2, 3, 9, 3, 1.5f);    // group 1 "Fire"
    out_.WriteSummTrans(2, 3, 9, 4, 1.5f);    // group 2 has no name
    out_.WriteSummTrans(2, 3, 9, 2, 1.5f);    // all probabilistic: never a row
    out_.WriteTransByClassSumm(2, 3, 9, 1000, 2, 1, 0.75f);
    out_.WriteTransByClassSumm(2, 3, 9, 0, 1, 2, 0.75f);
    std::vector<std::string> files;
    for (int t = 0; t <= 4; ++t) files.push_back(out_.filename(t));
    out_.CloseFiles();

    auto body = [&](int t) {
        auto l = Lines(files[size_t(t)]);
        l.erase(l.begin());
        return l;
    };
    EXPECT_EQ(body(0), std::vector<std::string>{R"(2,3,"3DF","DF","Fir",3,"Old",1.234568E+07)"});
    EXPECT_EQ(body(1), std::vector<std::string>{R"(2,3,1,"Fire",1.5)"});
    EXPECT_EQ(body(2), std::vector<std::string>{R"(2,3,17,"1PP","PP","Pine",1,"Seed",0,.25,4,12)"});
    EXPECT_EQ(body(3), (std::vector<std::string>{
                           R"(2,3,17,"FIRE","Wildfire","2PP","PP","Pine",2,"Pole","1PP","PP","Pine",1,"Seed",8,.25,4,12)",
                           R"(2,3,18,0,"Deterministic","1PP","PP","Pine",1,"Seed","2PP","PP","Pine",2,"Pole",4,.25,4,12)"}));
    EXPECT_EQ(body(4), (std::vector<std::string>{R"(2,3,"FIRE","Wildfire","2PP","Pine","Pole","1PP","Pine","Seed",.75)",
                                                 R"(2,3,0,"Deterministic","1PP","Pine","Seed","2PP","Pine","Pole",.75)"}));
}

// Minimized rows keep codes, age and area and drop pixel, names and abbreviations; minimized
// TransitionsDetailed rows drop the age too.
TEST_F(DetailedOutputTest, ShortAndSingleFileRows) {
    out_.Enabled(2, true);
    out_.Enabled(3, true);
    out_.Minimized(2, true);
    out_.Minimized(3, true);
    out_.WriteAllHdrs();
    out_.WriteDetTrans(1, 1, 9, 5, 1000, 2, 1, 8, 2.0f, nullptr);
    out_.WriteDetTrans(1, 1, 9, 5, 0, 1, 2, 4, 2.0f, nullptr);
    out_.WriteDetStateClass(1, 1, 9, 5, 1, 0, 2.0f, nullptr);
    const std::string detTrans = out_.filename(3), detClass = out_.filename(2);
    out_.CloseFiles();
    EXPECT_EQ(Lines(detTrans)[1], R"(1,1,"FIRE","2PP","1PP",2)");
    EXPECT_EQ(Lines(detTrans)[2], R"(1,1,0,"1PP","2PP",2)");
    EXPECT_EQ(Lines(detClass)[1], R"(1,1,"1PP",0,2)");

    // Single-file batch, not verbose: the project's Minimized flag does not
    // matter; the project's name (made safe) comes first.
    model().gProjectName = "North, \"Fork\"";
    // The comma and quotes in "North, "Fork"" become "_", giving "North_ _Fork_".
    out_.Minimized(2, false);
    out_.SingleFileBatch(true);
    out_.WriteAllHdrs();
    out_.WriteDetStateClass(1, 1, 9, 5, 1, 0, 2.0f, nullptr);
    // Verbose single-file rows add the pixel back, and TransitionsDetailed rows also add the age.
    out_.SFBatchVerbose(true);
    out_.WriteDetStateClass(1, 2, 9, 5, 1, 1, 2.0f, nullptr);
    out_.WriteDetTrans(1, 2, 9, 5, 1000, 2, 1, 8, 2.0f, nullptr);
    const std::string sfClass = out_.filename(2), sfTrans = out_.filename(3);
    out_.CloseFiles();
    const auto lines = Lines(sfClass);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], R"("North_ _Fork_",1,1,"1PP",0,2)");
    EXPECT_EQ(lines[2], R"("North_ _Fork_",1,2,5,"1PP",1,2)");
    EXPECT_EQ(Lines(sfTrans)[1], R"("North_ _Fork_",1,2,5,"FIRE","2PP","1PP",8,2)");
}

TEST_F(DetailedOutputTest, QuoteInsideATextIsDoubled) {
    model().gStageAbbrevs(1) = "12\" dbh";
    out_.Enabled(0, true);
    out_.WriteAllHdrs();
    out_.WriteSummStateClass(1, 1, 9, 1, 1.0f);
    const std::string file = out_.filename(0);
    out_.CloseFiles();
    EXPECT_EQ(Lines(file)[1], R"(1,1,"1PP","PP","Pine",1,"12"" dbh",1)");
}

// ---------------------------------------------------------------------------
// Failures while opening: reported once, the run goes on without the file

// A folder that cannot be made is said once, with the folder and why; the
// run goes on without the files.
TEST_F(DetailedOutputTest, FolderThatCannotBeCreated) {
    // A plain file named blocker stands either in a folder's path or in its place.
    WriteFileBytes(dir_ / "blocker", "x");
    // The 300-character name is longer than common file systems allow for one name.
    const struct {
        const char* name;
        fs::path folder;
        std::string why;
    } cases[] = {
        {"FileInItsPath", dir_ / "blocker" / "sub", "'" + (dir_ / "blocker").string() + "' is a file, not a folder."},
        {"FileInItsPlace", dir_ / "blocker", "'" + (dir_ / "blocker").string() + "' is a file, not a folder."},
        {"NameTooLong", dir_ / std::string(300, 'n'), "File name too long."},
    };
    for (const auto& c : cases) {
        host_.messages.shown.clear();
        out_.outputFolder(c.folder.string());
        EnableAll();
        Run();
        ASSERT_EQ(host_.messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(host_.messages.shown[0].prompt,
                  "Unable to create Detailed Output folder '" + c.folder.string() + "'.\n\n" + c.why)
            << c.name;
        EXPECT_EQ(host_.messages.shown[0].style, mb::Critical);
        // Each of the five enabled files counts as a failure, though only one message is shown.
        EXPECT_EQ(out_.OpenFailures(), 5) << c.name;
        EXPECT_TRUE(model().gResultsValid) << c.name;
    }
    EXPECT_EQ(ReadFileBytes(dir_ / "blocker"), "x");
}

TEST_F(DetailedOutputTest, FileThatCannotBeOpenedIsReportedOnceAndSkipped) {
    // Only ClassesSummary fails; TransitionsSummary still gets its header and, over 5 timesteps,
    // one row for each of the two named groups.
    fs::create_directories(Default() / "ClassesSummary.csv");   // a folder in the file's place
    out_.Enabled(0, true);
    out_.Enabled(1, true);
    SetRun(5, 1, 10, 1.0f);
    Run();
    ASSERT_EQ(host_.messages.shown.size(), 1u);
    EXPECT_EQ(host_.messages.shown[0].prompt,
              "Path/File access error\n\nA folder stands in the place of the output file '" +
                  (Default() / "ClassesSummary.csv").string() + "'.");
    EXPECT_EQ(out_.OpenFailures(), 1);
    EXPECT_TRUE(model().gResultsValid);
    EXPECT_EQ(Lines(Default() / "TransitionsSummary.csv").size(), 1u + 5u * 2u);   // "Fire" and "Insects"
}

TEST_F(DetailedOutputTest, FileThatMayNotBeWrittenIsReportedAsOpen) {
    // Root ignores file permissions, so for root the read-only file would not fail to open.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    fs::create_directories(Default());
    WriteFileBytes(Default() / "ClassesSummary.csv", "old");
    ::chmod((Default() / "ClassesSummary.csv").c_str(), 0444);
    out_.Enabled(0, true);
    out_.Enabled(1, true);
    SetRun(5, 1, 10, 1.0f);
    Run();
    ASSERT_EQ(host_.messages.shown.size(), 1u);
    EXPECT_EQ(host_.messages.shown[0].prompt,
              "Output file '" + (Default() / "ClassesSummary.csv").string() +
                  "' is already open. Please close and retry.");
    EXPECT_TRUE(model().gResultsValid);
    EXPECT_EQ(ReadFileBytes(Default() / "ClassesSummary.csv"), "old");
    EXPECT_EQ(Lines(Default() / "TransitionsSummary.csv").size(), 1u + 5u * 2u);   // "Fire" and "Insects"
}

// ---------------------------------------------------------------------------
// A disk that takes no more bytes: rows that reach it during the run stop
// the run; rows that reach it only when the file is closed fail the closing.
// The failure is said once either way, as a full disk with the file's name,
// and no file is left under that name cut short.

struct FullDiskCase {
    // runFails says whether the run itself is expected to fail, rather than only the closing.
    const char* name;
    int threads, cells;
    bool runFails;
};

// Lets gtest print a case by its name.
void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class FullDiskTest : public DetailedOutputTest, public ::testing::WithParamInterface<FullDiskCase> {
protected:
    void TearDown() override {
        // Restores the default way of opening files before the base class closes them.
        CDetailedOutput::OpenFilesWith({});
        DetailedOutputTest::TearDown();
    }
};

TEST_P(FullDiskTest, WriteFailureIsReportedOnce) {
    const FullDiskCase& c = GetParam();
    const fs::path detailed = Default() / "ClassesDetailed.csv";
    CDetailedOutput::OpenFilesWith([&](const fs::path& file) {
        // ClassesDetailed opens on /dev/full, where every write fails for lack of space. Returning
        // -1 for the other file leaves it to the usual opening, as the whole ClassesSummary in the
        // closing case shows.
        return file == detailed ? ::open("/dev/full", O_WRONLY | O_CLOEXEC) : -1;
    });
    fs::create_directories(Default());
    // An earlier run's file, which must survive unchanged.
    WriteFileBytes(detailed, "an earlier run\r\n");
    out_.Enabled(dofClassesSummary, true);
    out_.Enabled(dofClassesDetailed, true);
    // 30 timesteps of one MC: 10 cells give some 300 ClassesDetailed rows, which reach the disk
    // only at closing, while 6000 cells give some 180000, which reach it during the run.
    SetRun(30, 1, c.cells, 1.0f);
    sim::RunContext ctx;
    ctx.detailedOutput = &out_;
    ctx.threads = c.threads;
    ctx.clockSeed = [] { return 1.0f; };
    out_.WriteAllHdrs();
    sim::RunModel(ctx);
    std::string closeError;
    try {
        out_.CloseFiles();
    } catch (const KelvoError& e) {
        // CloseFiles reports the full disk as error 61.
        EXPECT_EQ(e.number, 61);
        closeError = e.description;
    }
    const std::string said = "Disk full\n\nThe disk has no room left for the output file '" + detailed.string() + "'.";
    // When the run fails, the message is shown and closing raises nothing; when only closing
    // fails, no message is shown and the error carries the same text.
    if (c.runFails) {
        EXPECT_FALSE(model().gResultsValid);
        ASSERT_EQ(host_.messages.shown.size(), 1u);
        EXPECT_NE(host_.messages.shown[0].prompt.find(said), std::string::npos) << host_.messages.shown[0].prompt;
        EXPECT_EQ(closeError, "");
    } else {
        EXPECT_TRUE(model().gResultsValid);
        EXPECT_TRUE(host_.messages.shown.empty());
        EXPECT_EQ(closeError, said);
        // The other file is whole.
        EXPECT_EQ(Lines(Default() / "ClassesSummary.csv").size(), 1u + 30u * 3u);
    }
    // Nothing cut short under the file's name, nothing left beside it.
    EXPECT_EQ(ReadFileBytes(detailed), "an earlier run\r\n");
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(Default())) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"ClassesDetailed.csv", "ClassesSummary.csv"}));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FullDiskTest,
    ::testing::Values(FullDiskCase{"AtClosing", 1, 10, false}, FullDiskCase{"OneThread", 1, 6000, true},
                      FullDiskCase{"FourThreads", 4, 6000, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Links in the output folder are replaced by the new file, never written
// through: what they point to stays as it was.

TEST_F(DetailedOutputTest, LinkInTheOutputFolderIsReplacedNotFollowed) {
    fs::create_directories(Default());
    WriteFileBytes(dir_ / "elsewhere.csv", "keep");
    const struct {
        const char* name;
        fs::path target;
    } cases[] = {
        {"ToAFile", dir_ / "elsewhere.csv"},
        {"ToAFullDevice", "/dev/full"},
        {"Dangling", dir_ / "nowhere.csv"},
    };
    SetRun(5, 1, 10, 1.0f);
    out_.Enabled(dofClassesSummary, true);
    for (const auto& c : cases) {
        const fs::path file = Default() / "ClassesSummary.csv";
        // Each case replaces the output file with a link to a file, to /dev/full, or to nothing.
        fs::remove(file);
        fs::create_symlink(c.target, file);
        Run();
        // Even the link to /dev/full gives no message, since the run writes a new file instead of
        // writing through the link.
        EXPECT_TRUE(host_.messages.shown.empty()) << c.name;
        EXPECT_FALSE(fs::is_symlink(file)) << c.name;
        // One header line plus 3 class rows for each of the 5 timesteps.
        EXPECT_EQ(Lines(file).size(), 1u + 5u * 3u) << c.name;
    }
    EXPECT_EQ(ReadFileBytes(dir_ / "elsewhere.csv"), "keep");
    EXPECT_FALSE(fs::exists(dir_ / "nowhere.csv"));
}

// ---------------------------------------------------------------------------
// Whole runs

TEST_F(DetailedOutputTest, RowCountsOfARunFollowTheIntervals) {
    // A transition so that the transition files get rows: B burns back to A.
    Model& m = model();
    SetTypeGroups(1, 1);
    AddPath(2, {.typeIdx = 1, .to = 1, .prob = 0.3});
    // Runs 25 timesteps of 2 MCs over 40 cells, as the row counts below assume.
    SetRun(25, 2, 40, 7.0f);
    EnableAll();
    out_.DetTransDetermEna(true);
    for (int t = 0; t <= 4; ++t) out_.timestepInterval(t, 10);
    Run();
    ASSERT_TRUE(m.gResultsValid);

    std::map<int, std::map<int, int>> rows;   // file -> timestep -> rows
    for (int t = 0; t <= 4; ++t) {
        const auto lines = Lines(Default() / kFiles[t]);
        ASSERT_GE(lines.size(), 1u) << kFiles[t];
        for (size_t i = 1; i < lines.size(); ++i) {
            const auto f = Fields(lines[i]);
            // Field 0 is the MC and field 1 the timestep.
            rows[t][std::stoi(f[1])]++;
            EXPECT_GE(std::stoi(f[0]), 1);
            EXPECT_LE(std::stoi(f[0]), 2);
        }
    }
    // With interval 10 over 25 timesteps, class files get rows at 10, 20 and the final 25: 2 MCs ×
    // 3 classes for the summary and 2 × 40 cells for the detail. TransitionsSummary gets 2 MCs × 2
    // named groups at 10 and 20 only, and no file gets rows for timestep 0.
    const std::map<int, int> classRows = {{10, 2 * 3}, {20, 2 * 3}, {25, 2 * 3}};
    const std::map<int, int> cellRows = {{10, 2 * 40}, {20, 2 * 40}, {25, 2 * 40}};
    const std::map<int, int> groupRows = {{10, 2 * 2}, {20, 2 * 2}};
    EXPECT_EQ(rows[0], classRows);
    EXPECT_EQ(rows[2], cellRows);
    EXPECT_EQ(rows[1], groupRows);
    // Which timesteps have transitions depends on the random draws, so the transition files are
    // checked only for rows at 10 or 20.
    for (int t : {3, 4}) {
        std::set<int> steps;
        for (const auto& [ts, n] : rows[t]) steps.insert(ts);
        EXPECT_FALSE(steps.empty()) << kFiles[t];
        for (int ts : steps) EXPECT_TRUE(ts == 10 || ts == 20) << kFiles[t] << " " << ts;
    }
}

TEST_F(DetailedOutputTest, PureSuccessionClassesSummaryAreas) {
    out_.Enabled(0, true);
    SetRun(12, 2, 200, 3.0f);
    Run();
    ASSERT_TRUE(model().gResultsValid);
    // Region of area 100: A 50 until timestep 4, B from 7 succeeds at 10.
    const float a[] = {50, 50, 50, 50, 50, 0, 0, 0, 0, 0, 0, 0, 0};
    const float b[] = {50, 50, 50, 0, 0, 50, 50, 50, 50, 50, 0, 0, 0};
    std::vector<std::string> expected = {R"("MC","Timestep","ClassCode","CTCode","CTAbbr","SSCode","SSAbbr","Area")"};
    // Areas use the writer's own single-precision text format.
    auto area = [](float v) { return textio::SingleText(v); };
    for (int mc = 1; mc <= 2; ++mc)
        for (int t = 1; t <= 12; ++t) {
            const std::string head = std::to_string(mc) + "," + std::to_string(t) + ",";
            expected.push_back(head + R"("1PP","PP","Pine",1,"Seed",)" + area(a[t]));
            expected.push_back(head + R"("2PP","PP","Pine",2,"Pole",)" + area(b[t]));
            expected.push_back(head + R"("3DF","DF","Fir",3,"Old",)" + area(100 - a[t] - b[t]));
        }
    EXPECT_EQ(Lines(Default() / "ClassesSummary.csv"), expected);
}

TEST_F(DetailedOutputTest, SingleFileBatchSharesTheMastersFiles) {
    CDetailedOutput master;
    master.SingleFileBatch(true);
    master.SFBatchOutputDir((dir_ / "sf").string());
    // The master opens the shared files in single-file batch mode and writes their headers.
    for (int t : {2, 3, 0, 1, 4}) master.Enabled(t, true);
    master.WriteAllHdrs();
    // Two projects write into the common files through copies of the handles.
    for (const char* name : {"One", "Two"}) {
        model().gProjectName = name;
        CDetailedOutput project;
        project.Enabled(0, true);
        project.SingleFileBatch(true);
        // Copies of the master's handles let each project write into the master's files, with each
        // row led by the project's name.
        project.fileHandles(master.fileHandles());
        project.WriteSummStateClass(1, 1, 5, 1, 2.0f);
        // ClassesDetailed is not enabled in the project, so this writes no row even though the
        // master has the file open.
        project.WriteDetStateClass(1, 1, 5, 1, 1, 0, 2.0f, nullptr);   // not enabled here
    }
    master.CloseFiles();
    const auto lines = Lines(dir_ / "sf" / "ClassesSummary.csv");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(0, 6), "\"One\",");
    EXPECT_EQ(lines[2].substr(0, 6), "\"Two\",");
    EXPECT_EQ(Lines(dir_ / "sf" / "ClassesDetailed.csv").size(), 1u);
}

}  // namespace
