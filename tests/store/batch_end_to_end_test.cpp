// A database with two saved projects, run unattended by the real program
// without any display: both projects are loaded, run, saved, and their
// output files written under the output folder.
#include <cstdlib>
#include <fstream>

#include "core/clsDBEngine.h"
#include "core/model/DbLookups.h"
#include "sim/CDetailedOutput.h"
#include "store/CProject.h"
#include "store/SaveProject.h"
#include "store_fixture.h"

namespace {

class BatchEndToEnd : public StoreTest {
protected:
    void SaveAs(const std::string& name) {
        model().gProjectName = name;
        ASSERT_TRUE(SaveProjectToDB(true));
    }
    // The sample saved as "Alpha", two timesteps writing ClassesSummary.csv,
    // and the database closed for the program to open.
    void SaveAlphaWritingSummaries() {
        BuildSample();
        if (!gProject()) gProject() = std::make_shared<CProject>();
        runSettings().gYears = 2;
        gProject()->detailedOutput()->Enabled(dofClassesSummary, true);
        SaveAs("Alpha");
        gDB().CloseDB();
    }
    int RunKelvo(const std::string& args) {
        const std::filesystem::path runtime = dir / "runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        // No display and no Qt platform: a batch run must not need either.
        std::string sanitizers;
        for (const char* var : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* v = std::getenv(var)) sanitizers += std::string(var) + "='" + v + "' ";
        const std::string cmd = "env -i PATH=/usr/bin:/bin HOME=" + dir.path().string() +
                                " XDG_RUNTIME_DIR=" + runtime.string() + " " + sanitizers +
                                KELVO_BIN_DIR "/kelvo -batch -db=\"" + dbPath.string() + "\" " + args +
                                " > \"" + (dir / "err.txt").string() + "\" 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static int Lines(const std::filesystem::path& p) {
        std::ifstream in(p);
        int n = 0;
        for (std::string line; std::getline(in, line);) ++n;
        return n;
    }
};

TEST_F(BatchEndToEnd, RunsEveryProjectWithoutADisplay) {
    BuildSample();
    if (!gProject()) gProject() = std::make_shared<CProject>();
    runSettings().gYears = 5;
    runSettings().gNumberMC = 2;
    gProject()->detailedOutput()->Enabled(dofClassesSummary, true);
    SaveAs("Alpha");
    SaveAs("Beta");
    gDB().CloseDB();

    const std::filesystem::path out = dir / "out";
    ASSERT_EQ(RunKelvo("-bod=\"" + out.string() + "\""), 0) << ReadFileBytes(dir / "err.txt");
    for (const char* name : {"Alpha", "Beta"}) {
        const std::filesystem::path summary = out / name / "ClassesSummary.csv";
        ASSERT_TRUE(std::filesystem::exists(summary)) << name << "\n" << ReadFileBytes(dir / "err.txt");
        EXPECT_GT(Lines(summary), 1) << name;
    }

    // One set of common files with the project's name first.
    const std::filesystem::path single = dir / "single";
    ASSERT_EQ(RunKelvo("-bsf -bod=\"" + single.string() + "\""), 0) << ReadFileBytes(dir / "err.txt");
    const std::string common = ReadFileBytes(single / "ClassesSummary.csv");
    EXPECT_EQ(common.rfind("\"ProjectName\"", 0), 0u) << common.substr(0, 80);
    EXPECT_NE(common.find("\"Alpha\""), std::string::npos);
    EXPECT_NE(common.find("\"Beta\""), std::string::npos);
}

// Projects of equal names keep their own output; damaged projects are
// refused by name, write no file and make the batch end non-zero, while the
// sound ones are run and saved.
TEST_F(BatchEndToEnd, DamagedProjectsAreRefusedAndEveryOtherKeepsItsOutput) {
    BuildSample();
    if (!gProject()) gProject() = std::make_shared<CProject>();
    runSettings().gYears = 5;
    runSettings().gNumberMC = 2;
    gProject()->detailedOutput()->Enabled(dofClassesSummary, true);
    struct Damage {
        const char* name;
        const char* sql;   // ? is the project's key, or its pathway set's
        bool byPVT;
        const char* said;  // on standard error
    };
    const Damage damages[] = {
        {"Lost", "UPDATE Project SET RegionID = -1 WHERE ProjectID = ?", false, "names a region (RegionID -1)"},
        {"NullAge", "UPDATE ProbabilisticTransition SET MinAge = NULL WHERE PVTID = ?", true, "table ProbabilisticTransition, field MinAge) has no value."},
        {"NullShare",
         "UPDATE InitialConditionsDetails SET Proportion = NULL WHERE InitialConditionsID IN"
         " (SELECT InitialConditionsID FROM InitialConditions WHERE ProjectID = ?)",
         false, "table InitialConditionsDetails, field Proportion) has no value."},
        {"Huge", "UPDATE Project SET PSize = 2147483647 WHERE ProjectID = ?", false, "field PSize) holds 2147483647"},
        {"FarRegion", "UPDATE Region SET RegionNumber = 30000 WHERE PVTID = ? AND RegionNumber = 2", true,
         "field RegionNumber) holds 30000"},
    };
    SaveAs("Alpha");
    const int32_t firstAlpha = model().gProjectID;
    SaveAs("Alpha");
    const int32_t secondAlpha = model().gProjectID;
    for (const Damage& d : damages) {
        SaveAs(d.name);
        DbExecute(d.sql, {d.byPVT ? model().gPVTID : model().gProjectID});
    }
    // The class that two pathways lead into (1DF, ages 0 to 19) loses its row.
    SaveAs("NoClass");
    DbExecute("DELETE FROM DeterministicTransition WHERE PVTID = ? AND StartAge = 0 AND EndAge = 19",
              {model().gPVTID});
    gDB().CloseDB();

    const std::filesystem::path out = dir / "out";
    EXPECT_EQ(RunKelvo("-bod=\"" + out.string() + "\""), 3);
    const std::string said = ReadFileBytes(dir / "err.txt");
    for (const int32_t id : {firstAlpha, secondAlpha}) {
        const std::filesystem::path folder = out / (id == firstAlpha ? "Alpha" : "Alpha_" + std::to_string(id));
        EXPECT_GT(Lines(folder / "ClassesSummary.csv"), 1) << folder << "\n" << said;
        EXPECT_NE(said.find("Project 'Alpha' (key " + std::to_string(id) + "): " + folder.string()), std::string::npos)
            << said;
    }
    for (const Damage& d : damages) {
        EXPECT_NE(said.find(std::string("The project '") + d.name + "'"), std::string::npos) << d.name << "\n" << said;
        EXPECT_NE(said.find(d.said), std::string::npos) << d.name << "\n" << said;
        EXPECT_FALSE(std::filesystem::exists(out / d.name)) << d.name;
    }
    EXPECT_NE(said.find("The state class 1DF (project 'NoClass', table DeterministicTransition, field StateClassID)"
                        " has no deterministic pathway"),
              std::string::npos)
        << said;
    EXPECT_LE(Lines(out / "NoClass" / "ClassesSummary.csv"), 1);
}

TEST_F(BatchEndToEnd, PathsWithBlanksAndQuotesReachTheRunWhole) {
    SaveAlphaWritingSummaries();
    const std::filesystem::path db = dir / "q\"uo te.mdb", out = dir / "x y\"z";
    std::filesystem::copy_file(dbPath, db);
    const std::filesystem::path runtime = dir / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    // Single quotes: the shell hands each argument over as it stands.
    const std::string cmd = "XDG_RUNTIME_DIR='" + runtime.string() + "' " KELVO_BIN_DIR "/kelvo -batch '-db=" +
                            db.string() + "' '-bod=" + out.string() + "' > '" + (dir / "err.txt").string() +
                            "' 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFileBytes(dir / "err.txt");
    EXPECT_TRUE(std::filesystem::is_directory(out / "Alpha")) << ReadFileBytes(dir / "err.txt");
    EXPECT_FALSE(std::filesystem::exists(dir / "x")) << "the output folder was cut at its blank";
}

// The real program never writes through a link in a project's output
// folder, and an output folder it cannot make fails the batch by name.
TEST_F(BatchEndToEnd, OutputLinksAreNotFollowedAndAFileForAFolderFails) {
    SaveAlphaWritingSummaries();

    const std::filesystem::path out = dir / "out", target = dir / "elsewhere.csv";
    std::filesystem::create_directories(out / "Alpha");
    WriteFileBytes(target, "keep");
    std::filesystem::create_symlink(target, out / "Alpha" / "ClassesSummary.csv");
    ASSERT_EQ(RunKelvo("-bod=\"" + out.string() + "\""), 0) << ReadFileBytes(dir / "err.txt");
    EXPECT_EQ(ReadFileBytes(target), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(out / "Alpha" / "ClassesSummary.csv"));
    EXPECT_GT(Lines(out / "Alpha" / "ClassesSummary.csv"), 1);

    const std::filesystem::path file = dir / "afile";
    WriteFileBytes(file, "x");
    EXPECT_EQ(RunKelvo("-bod=\"" + file.string() + "\""), 3);
    EXPECT_NE(ReadFileBytes(dir / "err.txt").find("Unable to create Detailed Output folder '" + file.string() + "'."),
              std::string::npos)
        << ReadFileBytes(dir / "err.txt");
    EXPECT_EQ(ReadFileBytes(file), "x");
}

}  // namespace
