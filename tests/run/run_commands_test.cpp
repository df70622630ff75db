/*
 * Tests the run commands with a window that records each call as a token and an in-memory project
 * store whose loads, saves and attribute reads can be made to fail. Start Model tests load one
 * project and check the order of window calls, whether results are valid, and how many lines each
 * CSV file holds. Batch tests cover runs from the command line and from the menu, per-project and
 * single-file output, folder naming, and failures at load, run, save or write time. Each failure
 * is checked for its message, the count of failed projects and the output left behind. The last
 * two tests use the real project access against a database and the global project.
 */
#include <gtest/gtest.h>

#include <fcntl.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/CommandGate.h"
#include "core/clsDBEngine.h"
#include "core/schema/SchemaCatalog.h"
#include "platform/scripted_host.h"
#include "run/RunBatch.h"
#include "run/RunCommands.h"
#include "sim/sim_test_model.h"
#include "store/CProject.h"
#include "support/test_support.h"

using namespace simtest;

namespace {

namespace fs = std::filesystem;

// Splits a file into its CRLF-terminated lines, without the endings. Bytes after the last CRLF are
// dropped, so a file holding only a header row gives one line and an empty file gives none. Every
// line count in the tests below comes from here.
std::vector<std::string> Lines(const fs::path& p) {
    const std::string bytes = ReadFileBytes(p);
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Records what the run commands ask of the main window.
struct RecordingWindow : IRunWindow {
    // Each window call in order, as a short token; tests compare the whole list or its last
    // entries.
    std::vector<std::string> calls;
    // What ChooseBatchProjects returns: the IDs in run order. Left empty, it makes the menu batch
    // load nothing.
    std::vector<int32_t> chosen;
    // Counts StampOutputTime calls; a refused run still makes one.
    int stamps = 0;
    // Whether a run goes on is the run's own state, whatever the caller says.
    void SetMenuEnabled(bool p, bool r, bool running) override {
        EXPECT_EQ(running, RunIsGoingOn());
        // The token is "menus", then P or -, then R or -, then " running" while a run goes on. For
        // example, "menus P- running" appears during the run in StartModelSequence and "menus PR"
        // after it.
        calls.push_back(std::string("menus ") + (p ? "P" : "-") + (r ? "R" : "-") + (RunIsGoingOn() ? " running" : ""));
    }
    void BusyPointer() override { calls.push_back("busy"); }
    void RestorePointer() override { calls.push_back("restore"); }
    void DefaultPointer() override { calls.push_back("default pointer"); }
    void UnloadDiagramWindow() override { calls.push_back("unload diagram"); }
    void StampOutputTime(std::time_t) override {
        calls.push_back("stamp");
        ++stamps;
    }
    std::vector<int32_t> ChooseBatchProjects() override {
        calls.push_back("choose");
        return chosen;
    }
    void UnloadBatchDialog() override { calls.push_back("unload dialog"); }
    void SetProgressBarVisibility(bool v) override { calls.push_back(v ? "progress on" : "progress off"); }
};

// A succession model (three classes, 10 cells, 4 timesteps) in region 1.
void ProjectModel(const std::string& name, int32_t id) {
    // Builds a fresh global model for each call, setting name and ID so each loaded project
    // reports its own. Transition group 1 is named "Fire", and TransitionsSummary gets one row per
    // timestep (1 + 4 lines in the tests).
    FreshModel(1);
    AddClass(1, 1, 1, 0, 1, 2);
    AddClass(2, 1, 2, 2, 3, 3);
    AddClass(3, 1, 3, 4, 30000, 3);
    AddIC(1, 1, 1.0f, 0, 0);
    model().gTransGroupNames(1) = "Fire";
    model().gProjectName = name;
    model().gProjectID = id;
    SetRun(4, 1, 10, 1.0f);
}

// One stored project. out is its own detailed-output object, which a batch is checked to leave
// unchanged. noRegion makes loading leave no current region, so the run refuses to start. saves
// counts SaveProject calls made while it is open.
struct FakeProject {
    std::string name;
    std::shared_ptr<CDetailedOutput> out = std::make_shared<CDetailedOutput>();
    bool noRegion = false;
    int saves = 0;
};

// The project store in memory: the projects by ID, in name order.
struct FakeStore : IProjectAccess {
    // Keyed by ID, so map iteration is in ID order, which GetProjectList's stable sort keeps among
    // equal names.
    std::map<int32_t, FakeProject> projects;
    // ID of the loaded project, set only after a load succeeds; detailedOutput gives null while it
    // is 0.
    int32_t open = 0;
    // failLoad and failSave name the project ID whose load or save throws.
    int32_t failLoad = 0;
    int32_t failSave = 0;
    bool failAttributes = false;
    std::vector<int32_t> loads;
    std::shared_ptr<CDetailedOutput> detailedOutput() override {
        return open ? projects.at(open).out : nullptr;
    }
    std::optional<sim::RunAttributeArrays> runAttributes() override {
        if (failAttributes) throw KelvoError(7, "GetRunAttributeArrays", "Out of memory");
        return std::nullopt;
    }
    std::vector<ProjectListEntry> GetProjectList() override {
        std::vector<ProjectListEntry> list;
        for (const auto& [id, p] : projects) list.push_back({id, p.name});
        // Stable sort by name: projects 3 and 4, both named "Same", stay in the order 3, 4. Byte
        // order also puts "" first and upper case before lower case, so "Same" < "a/b" < "a_b" <
        // "same".
        std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.name < b.name; });
        return list;
    }
    void LoadProject(int32_t id) override {
        // Recorded before the failure check, so a load that throws still appears in loads.
        loads.push_back(id);
        if (id == failLoad) throw KelvoError(3021, "LoadProjectFromDB", "Error opening the project.\nNo current record.");
        FakeProject& p = projects.at(id);
        // The model is rebuilt on every load, so the last loaded project's model remains
        // afterwards.
        ProjectModel(p.name, id);
        if (p.noRegion) model().gCurRegion = 0;
        open = id;
    }
    void SaveProject() override {
        // Compared with the open ID, so the save throws only while the failing project is the
        // loaded one.
        if (open == failSave) throw KelvoError(75, "SaveProjectToDB", "Path/File access error");
        projects.at(open).saves++;
    }
};

class RunCommandsTest : public ::testing::Test {
protected:
    TempDir dir_;
    ScriptedHost host_;
    RecordingWindow window_;
    FakeStore store_;
    void SetUp() override {
        // Output with no requested folder goes under this temporary folder. TearDown clears the
        // setting so later tests do not write here.
        CDetailedOutput::SetProgramFolder(dir_.path());
        ResetModel();
        ResetRunSettings();
    }
    void TearDown() override { CDetailedOutput::SetProgramFolder({}); }
    // Default per-project output folder, used when the request names no output folder.
    fs::path Out(const std::string& project) const { return dir_ / "output" / project; }
    // With files, enables ClassesSummary every timestep and ClassesDetailed every 2nd. A
    // 4-timestep run then writes 1 + 4 × 3 = 13 summary lines and 1 + 2 × 10 = 21 detailed lines
    // (timesteps 2 and 4, 10 cells each). Without files, the object stays as constructed.
    FakeProject& Add(int32_t id, const std::string& name, bool files) {
        FakeProject& p = store_.projects[id];
        p.name = name;
        if (files) {
            p.out->Enabled(dofClassesSummary, true);
            p.out->Enabled(dofClassesDetailed, true);
            p.out->timestepInterval(dofClassesDetailed, 2);
        }
        return p;
    }
};

// ---------------------------------------------------------------------------
// Start Model

TEST_F(RunCommandsTest, StartModelSequence) {
    Add(5, "Alpha", true);
    // Loaded through the store first, so the model and the open project exist before the click.
    store_.LoadProject(5);
    RunStartModelClick(window_, store_);
    EXPECT_TRUE(model().gResultsValid);
    // Busy pointer and locked menus first, progress shown around the stamp, then menus unlocked
    // and the pointer restored, in exactly this order.
    const std::vector<std::string> expected = {"busy", "menus P- running", "progress on", "stamp",
                                               "progress off", "menus PR", "restore"};
    EXPECT_EQ(window_.calls, expected);
    EXPECT_EQ(window_.stamps, 1);
    EXPECT_EQ(Lines(Out("Alpha") / "ClassesSummary.csv").size(), 1u + 4u * 3u);
    EXPECT_EQ(Lines(Out("Alpha") / "ClassesDetailed.csv").size(), 1u + 2u * 10u);   // timesteps 2 and 4
    // Only enabled kinds are written.
    EXPECT_FALSE(fs::exists(Out("Alpha") / "TransitionsSummary.csv"));
}

TEST_F(RunCommandsTest, StartModelRefusedStillClosesAndStamps) {
    // Without a region, the run is refused with a single message.
    Add(5, "Alpha", true).noRegion = true;
    store_.LoadProject(5);
    RunStartModelClick(window_, store_);
    EXPECT_FALSE(model().gResultsValid);
    ASSERT_EQ(host_.messages.shown.size(), 1u);
    EXPECT_EQ(window_.stamps, 1);
    // The last-but-one call unlocks menus without R, since the results are not valid.
    EXPECT_EQ(window_.calls[window_.calls.size() - 2], "menus P-");
    // The headers were written and the file closed.
    EXPECT_EQ(Lines(Out("Alpha") / "ClassesSummary.csv").size(), 1u);
}

TEST_F(RunCommandsTest, StartModelWithoutFilesWritesNothing) {
    Add(5, "Alpha", false);
    store_.LoadProject(5);
    RunStartModelClick(window_, store_);
    EXPECT_TRUE(model().gResultsValid);
    // Not even the output folder is made when no kind is enabled.
    EXPECT_FALSE(fs::exists(dir_ / "output"));
}

// ---------------------------------------------------------------------------
// Batch

TEST_F(RunCommandsTest, CommandLineBatchRunsEveryProjectByName) {
    Add(7, "Beta", true);
    Add(3, "Alpha", false);   // writes no file: the summaries every timestep
    BatchRequest req;
    req.commandLine = true;
    RunBatch(window_, store_, req);
    // Run in name order, Alpha (3) before Beta (7), not ID order.
    EXPECT_EQ(store_.loads, (std::vector<int32_t>{3, 7}));
    EXPECT_EQ(store_.projects[3].saves, 1);
    EXPECT_EQ(store_.projects[7].saves, 1);
    EXPECT_EQ(window_.stamps, 2);
    EXPECT_FALSE(runSettings().gBatchRunning);
    EXPECT_TRUE(host_.messages.shown.empty());   // no closing message
    EXPECT_EQ(Lines(Out("Alpha") / "ClassesSummary.csv").size(), 1u + 4u * 3u);
    // Alpha had nothing enabled yet writes summaries: 1 + 4 × 3 class rows and 1 + 4 × 1
    // transition rows.
    EXPECT_EQ(Lines(Out("Alpha") / "TransitionsSummary.csv").size(), 1u + 4u * 1u);
    EXPECT_FALSE(store_.projects[3].out->Enabled(dofClassesSummary));   // settings unchanged
    EXPECT_EQ(Lines(Out("Beta") / "ClassesDetailed.csv").size(), 1u + 2u * 10u);
    EXPECT_EQ(window_.calls.back(), "restore");
    // The diagram window is unloaded at some point during the batch.
    EXPECT_NE(std::find(window_.calls.begin(), window_.calls.end(), "unload diagram"), window_.calls.end());
}

TEST_F(RunCommandsTest, OutputFolderHoldsAFolderPerProject) {
    Add(1, "../Up", true);
    Add(2, "Two", false);
    BatchRequest req;
    req.commandLine = true;
    req.outputFolder = (dir_ / "OUT").string();
    RunBatch(window_, store_, req);
    // The slash becomes an underscore, so "../Up" gives ".._Up" inside OUT rather than climbing
    // out of it.
    EXPECT_TRUE(fs::exists(dir_ / "OUT" / ".._Up" / "ClassesSummary.csv"));
    EXPECT_TRUE(fs::exists(dir_ / "OUT" / "Two" / "TransitionsSummary.csv"));
    // With a folder requested, the default one under the program folder is never made.
    EXPECT_FALSE(fs::exists(dir_ / "output"));
    // The stored folder stays the project's own.
    EXPECT_EQ(store_.projects[1].out->outputFolderSetting(), "");
}

TEST_F(RunCommandsTest, SingleFileBatchWritesTheCommonFilesOnce) {
    Add(1, "Alpha", true);
    Add(2, "Beta", false);
    BatchRequest req;
    req.commandLine = true;
    req.singleFile = true;
    req.outputFolder = (dir_ / "sf").string();
    RunBatch(window_, store_, req);
    const auto summary = Lines(dir_ / "sf" / "ClassesSummary.csv");
    // 1 header + 2 projects × 4 timesteps × 3 classes = 25 lines, with Alpha's rows first because
    // the batch runs by name.
    ASSERT_EQ(summary.size(), 1u + 2u * 4u * 3u);
    // Rows in the common files start with the project name and MC columns.
    EXPECT_EQ(summary[0].substr(0, 19), R"("ProjectName","MC",)");
    EXPECT_EQ(summary[1].substr(0, 8), R"("Alpha",)");
    EXPECT_EQ(summary.back().substr(0, 7), R"("Beta",)");
    // Alpha writes ClassesDetailed in the short layout at 2 and 4; Beta none.
    const auto detailed = Lines(dir_ / "sf" / "ClassesDetailed.csv");
    ASSERT_EQ(detailed.size(), 1u + 2u * 10u);
    EXPECT_EQ(detailed[0], R"("ProjectName","MC","Timestep","ClassCode","Age","Area")");
    EXPECT_EQ(Lines(dir_ / "sf" / "TransitionsSummary.csv").size(), 1u + 4u);   // Beta's summaries
    // Kinds that no project wrote still get a header line.
    for (const char* f : {"TransitionsDetailed.csv", "TransitionsByClassesSummary.csv"})
        EXPECT_EQ(Lines(dir_ / "sf" / f).size(), 1u) << f;
    // The projects' objects keep no batch state.
    EXPECT_FALSE(store_.projects[1].out->SingleFileBatch());
    EXPECT_EQ(store_.projects[1].out->fileHandles(), CDetailedOutput::Handles{});
}

// A project whose run fails half-way leaves none of its rows in the common
// files: they hold what a batch without it writes, byte for byte.
TEST_F(RunCommandsTest, SingleFileBatchKeepsNoRowsOfARunThatFailed) {
    // Fails the run of Beta at its third progress report, after rows of its
    // first timesteps were written.
    struct FailingBeta : RecordingWindow {
        // Counts Beta's reports only; reports from other projects pass through.
        int reports = 0;
        void ShowRunStatus(int16_t, const std::string&) override {
            if (model().gProjectName == "Beta" && ++reports == 3)
                throw KelvoError(6, "Simulate", "Overflow");
        }
    };
    Add(1, "Alpha", true);
    Add(3, "Gamma", true);
    // Runs a single-file batch into the named folder and returns the failed count with every
    // file's bytes, keyed by file name.
    const auto common = [&](const char* folder, IRunWindow& window) {
        BatchRequest req;
        req.commandLine = true;
        req.singleFile = true;
        req.outputFolder = (dir_ / folder).string();
        const int refused = RunBatch(window, store_, req);
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(dir_ / folder))
            files[e.path().filename().string()] = ReadFileBytes(e.path());
        return std::make_pair(refused, files);
    };
    // The reference run holds Alpha and Gamma only.
    const auto without = common("without", window_);
    ASSERT_EQ(without.first, 0);
    // Beta sorts between them, so its rows would fall amid theirs. It also enables
    // TransitionsSummary, which Alpha and Gamma leave as a header only.
    Add(2, "Beta", true).out->Enabled(dofTransitionsSummary, true);
    FailingBeta failing;
    const auto with = common("with", failing);
    EXPECT_EQ(with.first, 1);
    // Exactly the third report threw.
    EXPECT_EQ(failing.reports, 3);
    EXPECT_EQ(store_.projects[2].saves, 0);
    ASSERT_EQ(with.second.size(), 5u);
    // Same file names with identical bytes as the run without Beta.
    EXPECT_EQ(with.second, without.second);
}

TEST_F(RunCommandsTest, SingleFileBatchWithoutProjectsLeavesHeaders) {
    BatchRequest req;
    req.commandLine = true;
    req.singleFile = true;
    // No projects and no folder: the common files go to output/batch under the program folder.
    RunBatch(window_, store_, req);
    for (const char* f : {"ClassesSummary.csv", "TransitionsSummary.csv", "ClassesDetailed.csv",
                          "TransitionsDetailed.csv", "TransitionsByClassesSummary.csv"})
        EXPECT_EQ(Lines(dir_ / "output" / "batch" / f).size(), 1u) << f;
}

// A failed save is reported by name and the batch goes on with the others.
TEST_F(RunCommandsTest, FailedSaveIsReportedAndTheBatchGoesOn) {
    Add(1, "Alpha", true);
    Add(2, "Beta", true);
    Add(3, "Gamma", true);
    store_.failSave = 2;
    BatchRequest req;
    req.commandLine = true;
    req.singleFile = true;
    // The return value counts failed projects; here only Beta fails.
    EXPECT_EQ(RunBatch(window_, store_, req), 1);
    EXPECT_EQ(store_.projects[1].saves, 1);
    EXPECT_EQ(store_.projects[3].saves, 1);
    // Gamma is still loaded after Beta's save failed.
    EXPECT_EQ(store_.loads, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(runSettings().gBatchRunning);
    ASSERT_EQ(host_.messages.shown.size(), 1u);
    EXPECT_EQ(host_.messages.shown[0].prompt,
              "The project 'Beta' (key 2) could not be saved; its stored rows are unchanged.\n\nThe following error "
              "occured:\n\n(75) Path/File access error");
}

// A project that cannot be loaded is reported and left out; the others are
// run and saved, and the batch counts it.
TEST_F(RunCommandsTest, UnreadableProjectIsReportedAndTheBatchGoesOn) {
    Add(1, "Alpha", true);
    Add(2, "Beta", true);
    Add(3, "Gamma", true);
    store_.failLoad = 2;
    BatchRequest req;
    req.commandLine = true;
    EXPECT_EQ(RunBatch(window_, store_, req), 1);
    EXPECT_EQ(store_.loads, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(store_.projects[1].saves, 1);
    // Beta never loaded, so nothing of it ran or was saved.
    EXPECT_EQ(store_.projects[2].saves, 0);
    EXPECT_EQ(store_.projects[3].saves, 1);
    // No output folder was made for the project that failed to load.
    EXPECT_FALSE(fs::exists(Out("Beta")));
    ASSERT_EQ(host_.messages.shown.size(), 1u);
    EXPECT_EQ(host_.messages.shown[0].prompt,
              "The project 'Beta' (key 2) was not run.\n\nThe following error occured:\n\n(3021) Error opening the "
              "project.\nNo current record.");
    EXPECT_EQ(window_.calls.back(), "restore");
}

TEST_F(RunCommandsTest, CommandLineEntryGivesExitCodes) {
    Add(1, "Alpha", false);
    // The flag-based entry reads projects through the installed access, which is removed again
    // before the test ends.
    InstallProjectAccess(&store_);
    bool cmd = true, single = false, verbose = false;
    std::string folder;
    EXPECT_EQ(RunBatch(cmd, single, verbose, folder), exit_code::BatchDone);
    store_.failLoad = 1;
    // Each later call fails one way in turn: the load, then the save, then a run refused for lack
    // of a region.
    EXPECT_EQ(RunBatch(cmd, single, verbose, folder), exit_code::BatchFailed);
    store_.failLoad = 0;
    store_.failSave = 1;
    EXPECT_EQ(RunBatch(cmd, single, verbose, folder), exit_code::BatchFailed);
    store_.failSave = 0;
    store_.projects[1].noRegion = true;   // the run refuses to start
    EXPECT_EQ(RunBatch(cmd, single, verbose, folder), exit_code::BatchFailed);
    InstallProjectAccess(nullptr);
    // Load refused, save failed, run refused and the project not saved.
    ASSERT_EQ(host_.messages.shown.size(), 4u);
    // Index 1 is the save failure, the second message in call order.
    EXPECT_EQ(host_.messages.shown[1].prompt,
              "The project 'Alpha' (key 1) could not be saved; its stored rows are unchanged.\n\nThe following error "
              "occured:\n\n(75) Path/File access error");
}

// Under -bod every project writes into a folder of its own: names that give
// the same folder, differ only in case or give none get the project's key.
TEST_F(RunCommandsTest, OutputFoldersStayApartAndNeverTheRoot) {
    Add(1, "a/b", false);
    Add(2, "a_b", false);
    Add(3, "Same", false);
    Add(4, "Same", false);
    Add(5, "same", false);
    Add(6, "", false);
    BatchRequest req;
    req.commandLine = true;
    req.outputFolder = (dir_ / "OUT").string();
    std::ostringstream said;
    // The batch prints the folder chosen for each project; standard output is captured around the
    // call and restored right after.
    std::streambuf* const was = std::cout.rdbuf(said.rdbuf());
    const int refused = RunBatch(window_, store_, req);
    std::cout.rdbuf(was);
    // None of the six fails. "" gives "Project". The first "Same" keeps its name and key 4 gets
    // "Same_4". "a/b" becomes "a_b", so the real "a_b" (key 2) gets "a_b_2". "same" differs from
    // "Same" only in case and gets "same_5".
    EXPECT_EQ(refused, 0);
    // In name order: "", "Same" (3), "Same" (4), "a/b", "a_b", "same".
    for (const char* folder : {"Project", "Same", "Same_4", "a_b", "a_b_2", "same_5"})
        EXPECT_EQ(Lines(dir_ / "OUT" / folder / "ClassesSummary.csv").size(), 1u + 4u * 3u) << folder;
    // No project writes straight into the output folder itself.
    EXPECT_FALSE(fs::exists(dir_ / "OUT" / "ClassesSummary.csv"));
    // The printed line names the project, its key and the folder it was given.
    EXPECT_NE(said.str().find("Project 'Same' (key 4): " + (dir_ / "OUT" / "Same_4").string() + "\n"),
              std::string::npos)
        << said.str();
}

// The stand-in output object outlives the batch's error handling, which
// closes its files when the project fails after they were opened.
TEST_F(RunCommandsTest, FailureAfterTheFilesOpenedClosesTheStandIns) {
    Add(1, "Alpha", false);
    // Makes the run fail after its output files were opened.
    store_.failAttributes = true;
    BatchRequest req;
    req.commandLine = true;
    req.outputFolder = (dir_ / "OUT").string();
    // This failure is not counted and passed over: it leaves RunBatch as an exception.
    EXPECT_THROW(RunBatch(window_, store_, req), KelvoError);
    EXPECT_EQ(store_.projects[1].saves, 0);
    EXPECT_FALSE(runSettings().gBatchRunning);
    // After the throw, the last call sets the default pointer rather than restoring the previous
    // one.
    EXPECT_EQ(window_.calls.back(), "default pointer");
    // Closed: the header line is in the file.
    EXPECT_EQ(Lines(dir_ / "OUT" / "Alpha" / "ClassesSummary.csv").size(), 1u);
}

// Standard output goes into a string while it lives.
struct CaptureOut {
    // said is declared before was, because was's initializer hands said's buffer to std::cout. The
    // destructor body puts the old buffer back before said is destroyed.
    std::ostringstream said;
    std::streambuf* const was = std::cout.rdbuf(said.rdbuf());
    ~CaptureOut() { std::cout.rdbuf(was); }
};

// Output that cannot be written makes the batch fail, naming the path: an
// output folder that cannot be made ends it before any project is loaded;
// a project's folder or a file that cannot be written fails that project
// while the others run and keep their output.
TEST_F(RunCommandsTest, OutputFolderThatIsAFileEndsTheBatchFirst) {
    Add(1, "Alpha", true);
    // A file named OUT stands where the output folder must go.
    WriteFileBytes(dir_ / "OUT", "x");
    InstallProjectAccess(&store_);
    bool cmd = true, single = false, verbose = false;
    std::string folder = (dir_ / "OUT").string();
    for (const bool singleFile : {false, true}) {
        // Cleared on each pass, so each pass counts only its own message.
        host_.messages.shown.clear();
        single = singleFile;
        EXPECT_EQ(RunBatch(cmd, single, verbose, folder), exit_code::BatchFailed);
        ASSERT_EQ(host_.messages.shown.size(), 1u);
        EXPECT_EQ(host_.messages.shown[0].prompt,
                  "The following error occured:\n\n(75) Unable to create Detailed Output folder '" + folder +
                      "'.\n\n'" + folder + "' is a file, not a folder.");
    }
    InstallProjectAccess(nullptr);
    // The folder check comes before any project is loaded.
    EXPECT_TRUE(store_.loads.empty());
    // The file in the way is left untouched.
    EXPECT_EQ(ReadFileBytes(dir_ / "OUT"), "x");
    EXPECT_FALSE(runSettings().gBatchRunning);
}

TEST_F(RunCommandsTest, ProjectFolderThatCannotBeMadeFailsThatProject) {
    // As the expected message shows, a 300-character name is too long for a folder name. It sorts
    // after Alpha, so Alpha runs first.
    const std::string longName(300, 'n');
    Add(1, "Alpha", true);
    Add(2, longName, true);
    BatchRequest req;
    req.commandLine = true;
    req.outputFolder = (dir_ / "OUT").string();
    const CaptureOut capture;
    EXPECT_EQ(RunBatch(window_, store_, req), 1);
    ASSERT_EQ(host_.messages.shown.size(), 1u);
    EXPECT_EQ(host_.messages.shown[0].prompt, "Unable to create Detailed Output folder '" +
                                                  (dir_ / "OUT" / longName).string() + "'.\n\nFile name too long.");
    // Alpha's output is complete: 1 + 4 × 3 lines.
    EXPECT_EQ(Lines(dir_ / "OUT" / "Alpha" / "ClassesSummary.csv").size(), 1u + 4u * 3u);
}

TEST_F(RunCommandsTest, FullDiskFailsThatProjectAndLeavesNoFileCut) {
    Add(1, "Alpha", true);
    Add(2, "Beta", true);
    const fs::path full = dir_ / "OUT" / "Alpha" / "ClassesSummary.csv";
    // Opening Alpha's ClassesSummary.csv goes to /dev/full, where every write fails for lack of
    // room; every other path gets -1.
    CDetailedOutput::OpenFilesWith(
        [&](const fs::path& file) { return file == full ? ::open("/dev/full", O_WRONLY | O_CLOEXEC) : -1; });
    BatchRequest req;
    req.commandLine = true;
    req.outputFolder = (dir_ / "OUT").string();
    int failed = 0;
    {
        // Capture ends with the block, so the checks below print to the real standard output.
        const CaptureOut capture;
        failed = RunBatch(window_, store_, req);
    }
    // The hook is cleared so later tests are not affected by it.
    CDetailedOutput::OpenFilesWith({});
    EXPECT_EQ(failed, 1);
    ASSERT_EQ(host_.messages.shown.size(), 1u);
    EXPECT_EQ(host_.messages.shown[0].prompt,
              "The following error occured:\n\n(61) Disk full\n\nThe disk has no room left for the output file '" +
                  full.string() + "'.");
    // The file that failed is removed rather than left cut short.
    EXPECT_FALSE(fs::exists(full));
    // Alpha's other file was written in full: 1 + 2 × 10 lines.
    EXPECT_EQ(Lines(dir_ / "OUT" / "Alpha" / "ClassesDetailed.csv").size(), 1u + 2u * 10u);
    EXPECT_EQ(Lines(dir_ / "OUT" / "Beta" / "ClassesSummary.csv").size(), 1u + 4u * 3u);
    // Beta still runs and is saved after Alpha failed.
    EXPECT_EQ(store_.projects[2].saves, 1);
}

TEST_F(RunCommandsTest, MenuBatchCancelChangesNothing) {
    Add(1, "Alpha", true);
    BatchRequest req;
    // Without commandLine, the batch asks the window for projects; an empty choice ends it once
    // the dialog is unloaded.
    RunBatch(window_, store_, req);
    EXPECT_EQ(window_.calls, (std::vector<std::string>{"choose", "unload dialog"}));
    EXPECT_TRUE(store_.loads.empty());
    EXPECT_FALSE(runSettings().gBatchRunning);
}

TEST_F(RunCommandsTest, MenuBatchRunsTheChosenOrderAndSaysSo) {
    Add(1, "Alpha", true);
    Add(2, "Beta", true);
    // Projects run in the chosen order, not in name order.
    window_.chosen = {2, 1};
    BatchRequest req;
    RunBatch(window_, store_, req);
    EXPECT_EQ(store_.loads, (std::vector<int32_t>{2, 1}));
    ASSERT_EQ(host_.messages.shown.size(), 1u);
    EXPECT_EQ(host_.messages.shown[0].prompt, "Batch Run complete.");
    // Unlike the command line, a menu batch ends with an information message.
    EXPECT_EQ(host_.messages.shown[0].style, mb::Information);
    EXPECT_EQ(model().gProjectID, 1);   // the last project stays loaded
}

}  // namespace

namespace {

TEST(StoreProjectAccessTest, ListsTheDatabasesProjectsByName) {
    ScriptedHost host;
    TempDir dir;
    // A blank database built from the schema, with rows inserted as Zeta then Alpha.
    const std::string db = (dir / "P.mdb").string();
    schema::CreateBlankDatabase(db);
    gDB().OpenDB(db);
    for (const char* name : {"Zeta", "Alpha"}) {
        gDB().SQLString("INSERT INTO Project (Name) VALUES (?)", {DbValue(name)});
        gDB().Execute();
    }
    const auto list = projectAccess().GetProjectList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Alpha");
    EXPECT_EQ(list[1].name, "Zeta");
    // Alpha was inserted later and has the larger ID, so the order is by name.
    EXPECT_GT(list[0].id, list[1].id);
    // A project row without its region cannot be loaded: no project is open.
    model().gProjectID = 7;
    try {
        projectAccess().LoadProject(list[0].id);
        ADD_FAILURE() << "loaded";
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.description, "Error opening the project.\r\nThe project 'Alpha' (key " +
                                     std::to_string(list[0].id) + ") has no region.");
    }
    EXPECT_EQ(model().gProjectID, 0);
    // An ID with no row also throws.
    EXPECT_THROW(projectAccess().LoadProject(list[0].id + 100), KelvoError);
    // Closes the database and resets the global project and model for later tests.
    gDB().CloseDB();
    gProject().reset();
    ResetModel();
}

TEST(StoreProjectAccessTest, TheOpenProjectsOutputObject) {
    gProject().reset();
    // With no project open, there is no output object and no attribute arrays.
    EXPECT_EQ(projectAccess().detailedOutput(), nullptr);
    EXPECT_FALSE(projectAccess().runAttributes());
    gProject() = std::make_shared<CProject>();
    // The output object is made when first asked for; later calls return the same object, which
    // the project also holds.
    const auto out = projectAccess().detailedOutput();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(projectAccess().detailedOutput(), out);
    EXPECT_EQ(gProject()->detailedOutput(), out);
    EXPECT_TRUE(projectAccess().runAttributes());
    gProject().reset();
}

}  // namespace
