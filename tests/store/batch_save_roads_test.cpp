// The real program in batch over copies of the example project: a run, the
// save after it and a second run give the same output files, and a save
// writes back what the load read unless the run changed it. A multiplier
// file that a project names and that cannot be read fails that project
// alone, and a batch that ran nothing leaves the output folder as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/clsDBEngine.h"
#include "core/model/RunSettings.h"
#include "editors/regions/RegionArrays.h"
#include "formats/MultiplierFile.h"
#include "multipliers/landscape/VariationMenu.h"
#include "run/RunCommands.h"
#include "sim/CDetailedOutput.h"
#include "store/ProjectFiles.h"
#include "store/LoadProject.h"
#include "store/SaveProject.h"
#include "store/stored_project.h"
#include "store_fixture.h"

namespace {

using namespace stored;

// Every file under a folder with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = ReadFileBytes(e.path());
    return files;
}

// A fixed seed and a short run, so that two runs can be compared.
const char* const kRepeatable = "UPDATE Project SET RandomSeed = 4321, Years = 20, NumberMC = 2;";

// A second region 'Upland' (number 2) with the transitions of 'Valley' at
// three times their probability.
const char* const kUpland =
    "INSERT INTO Region (PVTID, RegionNumber, Name, Description) VALUES (1, 2, 'Upland', '');"
    "INSERT INTO ProbabilisticTransition (PVTID, RegionID, ProbabilisticTransitionTypeID, StateClassID,"
    " ToStateClassID, MinAge, MaxAge, Probability, TSD, RelativeAge, KeepRelAge, Proportion, TSDmax, RelTSD)"
    " SELECT PVTID, (SELECT RegionID FROM Region WHERE Name = 'Upland'), ProbabilisticTransitionTypeID,"
    " StateClassID, ToStateClassID, MinAge, MaxAge, Probability * 3, TSD, RelativeAge, KeepRelAge, Proportion,"
    " TSDmax, RelTSD FROM ProbabilisticTransition WHERE RegionID = 2;";

// Upland starts old (class 3300) on an area of 400.
const char* const kUplandConditions =
    "INSERT INTO InitialConditions (Name, Description, Area, MaxTSD, ProjectID, RegionID)"
    " VALUES ('x', 'No Description', 400, 0, 1, (SELECT RegionID FROM Region WHERE Name = 'Upland'));"
    "INSERT INTO InitialConditionsDetails VALUES"
    " ((SELECT InitialConditionsID FROM InitialConditions WHERE Area = 400), 8, 80, 200, 0, 1.0);";

// A TSD group, an area limit by type, area limits by group in two
// intervals, two temporal multipliers and a calculated attribute with a
// value and a limit.
const char* const kRich =
    "INSERT INTO TSDGroup VALUES (1, 3, 3);"
    "INSERT INTO AreaLimitByType (ProbabilisticTransitionTypeID, AreaMin, AreaMax) VALUES (3, -1, 60);"
    "INSERT INTO AreaLimitByGroupTimestep (ProjectID, StepStart) VALUES (1, 0), (1, 10), (1, 20);"
    "INSERT INTO AreaLimitByGroup (ProbabilisticTransitionGroupID, TimestepNum, AreaMin, AreaMax)"
    " VALUES (3, 1, 0, 40), (3, 2, 0, 20);"
    "INSERT INTO TemporalMultiplier (ProbabilisticTransitionTypeID, Simulation, TimeStep, Multiplier)"
    " VALUES (3, 1, 5, 2.0), (4, 1, 6, 0.5);"
    "INSERT INTO CalculatedAttribute (ProjectID, Name, Units, Description) VALUES (1, 'Carbon', 't', 'Stock');"
    "INSERT INTO CalculatedAttributeValue (CalculatedAttributeID, StateClassID, ProbabilisticTransitionTypeID,"
    " Quantity) VALUES ((SELECT CalculatedAttributeID FROM CalculatedAttribute WHERE Name = 'Carbon'), 6, 3, 1.5);"
    "INSERT INTO CalculatedAttributeLimit (CalculatedAttributeID, StepStart, StepEnd, LimitMin, LimitMax)"
    " VALUES ((SELECT CalculatedAttributeID FROM CalculatedAttribute WHERE Name = 'Carbon'), 1, 20, 0, 30);";

// What a save must write back unless the user changes it: the current
// region and the setting texts the run does not change.
std::string Settings(const fs::path& db) {
    return Select(db,
                  "SELECT r.RegionNumber, p.BatchSequence, p.GMeanTimeInt, p.MultiplierOptions, p.GOptions,"
                  " p.DisableProbabilisticTransitions FROM Project p JOIN Region r ON r.RegionID = p.RegionID");
}

std::string Areas(const fs::path& db) {
    return Select(db,
                  "SELECT r.Name, ic.Area FROM InitialConditions ic JOIN Region r ON r.RegionID = ic.RegionID"
                  " ORDER BY r.RegionNumber");
}

// Two batches in a row over `db`, each into its own folder.
struct TwoRuns {
    Batch first, second;
    std::map<std::string, std::string> firstFiles, secondFiles;
};

TwoRuns RunTwice(const TempDir& dir, const fs::path& db, const std::function<void()>& between = {}) {
    TwoRuns r;
    r.first = RunBatch(dir, db, "'-bod=" + (dir / "out1").string() + "'");
    r.firstFiles = Files(dir / "out1");
    if (between) between();
    r.second = RunBatch(dir, db, "'-bod=" + (dir / "out2").string() + "'");
    r.secondFiles = Files(dir / "out2");
    return r;
}

struct Kind {
    const char* name;
    std::string sql;
    int exitCode;       // of both batches
    const char* said;   // by both, when not empty
    const char* areas;  // stored after both; nullptr: not looked at
};

// Saved (exit 0): the stored settings stay as loaded. Not saved (exit 3,
// a default said): every stored row stays as it was.
TEST(BatchSaveRoads, RunSaveRunGivesTheSameFiles) {
    const std::string base = kRepeatable;
    const Kind kinds[] = {
        {"region sequence", base + kUpland + kUplandConditions + "UPDATE Project SET BatchSequence = '2,1,10,2,10';",
         0, "", "Valley|1000.0|\nUpland|400.0|\n"},
        {"rich project", base + kRich, 0, "", nullptr},
        {"one-entry sequence of a window-made project", base + "UPDATE Project SET BatchSequence = '1,0,0';", 0, "",
         nullptr},
        // The default area both times, and no initial conditions stored.
        {"project without initial conditions",
         base + "DELETE FROM InitialConditionsDetails; DELETE FROM InitialConditions;", 0, "", ""},
        // Run in the region without conditions: every region gets its row,
        // that one with the default area that the first run had too.
        {"region without initial conditions",
         base + kUpland + "UPDATE Project SET RegionID = (SELECT RegionID FROM Region WHERE Name = 'Upland');", 0, "",
         "Valley|1000.0|\nUpland|100.0|\n"},
        {"region of area 0", base + "UPDATE InitialConditions SET Area = 0;", 3,
         "Area of region 'Valley' (table InitialConditions) is empty, 0 or negative: the run takes 100.", nullptr},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        TempDir dir;
        const fs::path db = CopyOf(dir, "one_project.mdb");
        Exec(db, k.sql);
        const std::string settings = Settings(db), rows = DumpProject(db, 1, true);
        std::string afterFirst;
        const TwoRuns runs = RunTwice(dir, db, [&] { afterFirst = DumpProject(db, 1, true); });

        EXPECT_EQ(runs.first.exitCode, k.exitCode) << runs.first.said;
        EXPECT_EQ(runs.second.exitCode, k.exitCode) << runs.second.said;
        if (*k.said) {
            EXPECT_NE(runs.second.said.find(k.said), std::string::npos) << runs.second.said;
        }
        ASSERT_FALSE(runs.firstFiles.empty()) << runs.first.said;
        EXPECT_EQ(runs.secondFiles, runs.firstFiles);
        if (k.exitCode == 0) {
            EXPECT_NE(afterFirst, rows) << "the project was not saved";
            EXPECT_EQ(Settings(db), settings);
            if (k.areas) {
                EXPECT_EQ(Areas(db), k.areas);
            }
        } else {
            EXPECT_EQ(afterFirst, rows);
            EXPECT_EQ(DumpProject(db, 1, true), rows);
        }
    }
}

// A region added through the Regions window's logic has an area from the
// start: the save stores it, and the batches run and store that same one.
class BatchSaveRoadsWindowRegion : public StoreTest {};

TEST_F(BatchSaveRoadsWindowRegion, AddedRegionKeepsItsAreaAndItsResults) {
    gDB().CloseDB();
    fs::remove(dbPath);
    fs::copy_file(kData / "one_project.mdb", dbPath);
    fs::permissions(dbPath, fs::perms::owner_read | fs::perms::owner_write);
    Exec(dbPath, std::string(kRepeatable) + "UPDATE Project SET BatchSequence = '2,1,10,2,10';");
    gDB().OpenDB(dbPath.string());
    model().gProjectID = 1;
    LoadProjectFromDB();
    ASSERT_EQ(model().gProjectID, 1);
    CreateRegion("Added");
    ASSERT_TRUE(SaveProjectToDB(false));
    gDB().CloseDB();
    const std::string areas = Areas(dbPath);
    EXPECT_EQ(areas, "Valley|1000.0|\nAdded|100.0|\n");

    const TwoRuns runs = RunTwice(dir, dbPath);
    EXPECT_EQ(runs.first.exitCode, 0) << runs.first.said;
    EXPECT_EQ(runs.second.exitCode, 0) << runs.second.said;
    ASSERT_FALSE(runs.firstFiles.empty());
    EXPECT_EQ(runs.secondFiles, runs.firstFiles);
    EXPECT_EQ(Areas(dbPath), areas);
    EXPECT_EQ(Select(dbPath, "SELECT BatchSequence FROM Project"), "2,1,10,2,10|\n");
}

// Project '..' (key 2) comes first by name and names a multiplier file that
// cannot be read; the two projects after it are run and saved.
struct BadFile {
    const char* kind;
    const char* column;
    const char* name;      // under the test's folder
    const char* content;   // nullptr: the file does not exist
    const char* settings;  // more of the project's row
    const char* said;      // after the file's name
};

const BadFile kBadFiles[] = {
    {"year sequence groups", "YearSequenceFilename", "bad.YSG", "many\r\n", "",
     "', line 1: "},
    {"missing year sequence groups", "YearSequenceFilename", "gone.YSG", nullptr, "", "' could not be opened"},
    {"year-type multipliers", "YearMultiplierFilename", "bad.YTM", "FIRE 1 2 x 4 5\r\n",
     ", YearSequenceFilename = '@/good.YSG'", "', line 1: "},
    {"annual multiplier sequence", "TemporalPatternFilename", "bad.MSE", "3\r\n1 \"G\" 1\r\n0 NOPE\r\n", "",
     "', line 3: 'NOPE' is not a transition type code of the project."},
    {"multiplier sequence by simulation", "MCMultiplierFilename", "bad.MCM",
     "20 1\r\n1 \"G\" 1\r\n0 FIRE\r\n1 x\r\n", ", DoVariations = 1, MCSequence = 2",
     "', line 4: 'x' is not a number."},
    {"trend", "TrendRuleFilename", "bad.TRD", "NOPE 1 2\r\n", "",
     "', line 1: 'NOPE' is not a transition type code of the project."},
    {"missing landscape condition", "LandscapeDefinitionFilename", "gone.LCF", nullptr, "",
     "' could not be opened"},
    {"landscape feedback multipliers", "LandscapeMultiplierFilename", "bad.LFM", "NOPE 1 2\r\n", "",
     "', line 1: 'NOPE' is not a transition type code of the project."},
};

TEST(BatchSaveRoads, UnreadableMultiplierFileFailsItsProjectAlone) {
    for (const BadFile& b : kBadFiles) {
        SCOPED_TRACE(b.kind);
        TempDir dir;
        const fs::path db = CopyOf(dir, "three_projects.mdb");
        const fs::path file = dir / b.name;
        if (b.content) WriteFileBytes(file, b.content);
        WriteFileBytes(dir / "good.YSG", "1\r\n\"Dry\",10,20,40,20,10,1\r\nFIRE\r\n");
        std::string settings = b.settings;
        if (const size_t at = settings.find('@'); at != std::string::npos)
            settings.replace(at, 1, dir.path().string());
        Exec(db, "UPDATE Project SET RandomSeed = 4321, Years = 5;"
                 "UPDATE Project SET " + std::string(b.column) + " = '" + file.string() + "'" + settings +
                     " WHERE ProjectID = 2");
        std::vector<std::string> before;
        for (int id : {1, 2, 3}) before.push_back(DumpProject(db, id, false));

        const Batch batch = RunBatch(dir, db);
        EXPECT_EQ(batch.exitCode, 3) << batch.said;
        EXPECT_NE(batch.said.find("The project '..' (key 2)"), std::string::npos) << batch.said;
        EXPECT_NE(batch.said.find(file.string() + b.said), std::string::npos) << batch.said;
        EXPECT_EQ(DumpProject(db, 2, false), before[1]);
        EXPECT_NE(DumpProject(db, 1, false), before[0]) << "the project after it was not saved";
        EXPECT_NE(DumpProject(db, 3, false), before[2]) << "the project after it was not saved";
    }
}

// One section of an MCM file: five years of Fire at `mult`.
std::string McmSection(int sim, const char* mult) {
    std::string s = "5 " + std::to_string(sim) + "\r\n1 \"G\" 1\r\n0 FIRE\r\n";
    for (int y = 1; y <= 5; ++y) s += std::to_string(y) + " " + mult + "\r\n";
    return s + "-999\r\n";
}

// A multiplier file of each kind, valid or damaged, named by the project
// (key 1, three simulations): the windows (the project load, then Run >
// Start Model) and a batch (Run > Batch Run in the program, and the real
// program with -batch) reach the same outcome. Valid: the run is done and
// the batch saves. Damaged: the windows show the reader's failure and the
// batch ends the project with exit 3, its rows unchanged.
class MultiplierFileRoads : public StoreTest {
protected:
    MultiplierFileRoads() {
        CDetailedOutput::SetProgramFolder(dir.path());
        InstallFormatReaders();
        landscape::InstallLandscapeFileReaders();
    }
    ~MultiplierFileRoads() override {
        projectFileReaders() = kept;
        CDetailedOutput::SetProgramFolder({});
        runSettings().gBatchRunning = false;
    }
    // A fresh copy of the project with `sql` run on it, open in the store.
    void Open(const fs::path& db, const std::string& sql) {
        gDB().CloseDB();
        fs::remove(db);
        fs::copy_file(kData / "one_project.mdb", db);
        fs::permissions(db, fs::perms::owner_read | fs::perms::owner_write);
        Exec(db, sql);
        gDB().OpenDB(db.string());
    }
    const ProjectFileReaders kept = projectFileReaders();
};

TEST_F(MultiplierFileRoads, EndAlikeInTheWindowsAndInABatch) {
    struct Case {
        const char* name;
        const char* settings;   // '@' stands for the test's folder
        const char* file;
        std::string content;
        bool fails;
        const char* said;       // in both, when it fails
        size_t windowsMessages;   // shown on the way when it does not fail
    };
    const std::string mcm = ", DoVariations = 1, MCSequence = 2";
    const std::string lcf = "1\r\n\"Burnt\",\"Moss\",0.5,10,25,50,0,1\r\n";
    const Case cases[] = {
        {"YSG", "YearSequenceFilename = '@/f.YSG'", "f.YSG", "1\r\n\"Dry\",10,20,40,20,10,1\r\nFIRE\r\n", false,
         "", 0},
        {"YSG with text for a percentage", "YearSequenceFilename = '@/f.YSG'", "f.YSG",
         "1\r\n\"G1\" 0 0 abc 0 0 1\r\nFIRE\r\n", true, "f.YSG' at line 2", 0},
        {"YTM", "YearSequenceFilename = '@/f.YSG', YearMultiplierFilename = '@/f.YTM'", "f.YTM",
         "FIRE 1 2 1 1 1\r\n", false, "", 0},
        {"YTM with text for a multiplier", "YearSequenceFilename = '@/f.YSG', YearMultiplierFilename = '@/f.YTM'",
         "f.YTM", "FIRE 1 2 x 4 5\r\n", true, "f.YTM' at line 1", 0},
        {"MSE", "TemporalPatternFilename = '@/f.MSE'", "f.MSE", "3\r\n1 \"G\" 1\r\n0 FIRE\r\n1 1.5\r\n2 .5\r\n3 1\r\n",
         false, "", 0},
        {"MSE with an unknown code", "TemporalPatternFilename = '@/f.MSE'", "f.MSE", "3\r\n1 \"G\" 1\r\n0 NOPE\r\n", true,
         "     NOPE", 0},
        {"NSE", "NSEMultiplierFilename = '@/f.NSE'", "f.NSE", "3\r\n1 \"G\" 1\r\n0 FIRE\r\n1 1.5\r\n2 .5\r\n3 1\r\n",
         false, "", 0},
        {"MCM of a section per simulation", "MCMultiplierFilename = '@/f.MCM'", "f.MCM",
         McmSection(1, "1.5") + McmSection(2, ".5") + McmSection(3, "1"), false, "", 0},
        // Read again from its start in simulations 2 and 3: the reader's
        // message and the retry's each time.
        {"MCM of fewer sections than simulations", "MCMultiplierFilename = '@/f.MCM'", "f.MCM",
         McmSection(1, "1.5"), false, "", 4},
        {"MCM damaged in its second section", "MCMultiplierFilename = '@/f.MCM'", "f.MCM",
         McmSection(1, "1.5") + "5 2\r\n1 \"G\" 1\r\n0 FIRE\r\n1 x\r\n", false, "", 4},
        {"MCM damaged in its first section", "MCMultiplierFilename = '@/f.MCM'", "f.MCM",
         "5 1\r\n1 \"G\" 1\r\n0 FIRE\r\n1 x\r\n", true, "(13)", 0},
        {"TRD", "TrendRuleFilename = '@/f.TRD'", "f.TRD", "FIRE 1 1.5 3 2\r\n", false, "", 0},
        {"TRD with an unknown code", "TrendRuleFilename = '@/f.TRD'", "f.TRD", "NOPE 1 2\r\n", true,
         "f.TRD is not listed in DISTCODE.TXT.", 0},
        {"LCF", "LandscapeDefinitionFilename = '@/f.LCF'", "f.LCF", lcf + "FIRE\r\n", false, "", 0},
        {"LCF with an unknown code", "LandscapeDefinitionFilename = '@/f.LCF'", "f.LCF", lcf + "NOPE\r\n", true,
         "f.LCF is not listed in DISTCODE.TXT.", 0},
        {"LCF naming an attribute the project lacks, in a run", "LandscapeDefinitionFilename = '@/f.LCF', DoLCF = 1",
         "f.LCF", lcf + "FIRE\r\n", true,
         "f.LCF' names the attribute 'Moss', which is not a numerical attribute of the project.", 0},
        {"transition multipliers", "PTMultiplierFilename = '@/f.mlt'", "f.mlt", "FIRE 1.5\r\n", false, "", 0},
        {"transition multipliers with text for a multiplier", "PTMultiplierFilename = '@/f.mlt'", "f.mlt",
         "FIRE x\r\n", true, "f.mlt\r\nType mismatch (13)", 0},
        {"LFM", "LandscapeMultiplierFilename = '@/f.LFM'", "f.LFM", "FIRE 1 1 1 1 1 1\r\n", false, "", 0},
        {"LFM with an unknown code", "LandscapeMultiplierFilename = '@/f.LFM'", "f.LFM", "NOPE 1 2\r\n", true,
         "f.LFM is not listed in DISTCODE.TXT.", 0},
        // Feedback on Char, which every class has: the lookup reaches 100 %.
        {"LFM with text for a multiplier, in a run",
         "LandscapeMultiplierFilename = '@/f.LFM', LandscapeDefinitionFilename = '@/char.LCF',"
         " AttributesFilename = '@/char.ATT', DoLCF = 1",
         "f.LFM", "FIRE 1 1 1 1 1 lots\r\n", true,
         "f.LFM' gives transition type 'FIRE' the value 'lots', which is not a number.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / "files";
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteFileBytes(folder / "f.YSG", "1\r\n\"Dry\",10,20,40,20,10,1\r\nFIRE\r\n");
        WriteFileBytes(folder / "char.ATT", " 1, 1,\"Char\"\r\n 1, 1,\"Numerical\"\r\n 1, 1,\"\"\r\n"
                                            " 1, 1100,  1\r\n 1, 1200,  1\r\n 1, 2300,  1\r\n 1, 3300,  1\r\n");
        WriteFileBytes(folder / "char.LCF", "1\r\n\"Burnt\",\"Char\",0.5,10,25,50,0,1\r\nFIRE\r\n");
        WriteFileBytes(folder / c.file, c.content);
        std::string settings = c.settings;
        if (std::string(c.settings).find("MCMultiplier") != std::string::npos) settings += mcm;
        for (size_t at; (at = settings.find('@')) != std::string::npos;) settings.replace(at, 1, folder.string());
        const std::string sql = "UPDATE Project SET RandomSeed = 4321, Years = 5, NumberMC = 3, " + settings;
        const std::string said = c.fails ? c.said : "";

        // The windows: the load, then Run > Start Model.
        Open(dbPath, sql);
        host.messages.shown.clear();
        model().gProjectID = 1;
        LoadProjectFromDB();
        ASSERT_EQ(model().gProjectID, 1);
        IRunWindow window;
        RunStartModelClick(window, projectAccess());
        std::string windowsSaid;
        for (const ShownMessage& m : host.messages.shown) windowsSaid += m.prompt + "\n";
        if (c.fails) {
            EXPECT_NE(windowsSaid.find(said), std::string::npos) << windowsSaid;
        } else {
            EXPECT_TRUE(model().gResultsValid) << windowsSaid;
            EXPECT_EQ(host.messages.shown.size(), c.windowsMessages) << windowsSaid;
            EXPECT_EQ(windowsSaid.find("Annual multipliers are all set to 1"), std::string::npos);
        }

        // Run > Batch Run.
        const std::string before = DumpProject(dbPath, 1, false);
        struct Choose : IRunWindow {
            std::vector<int32_t> ChooseBatchProjects() override { return {1}; }
        } menu;
        BatchRequest request;
        EXPECT_EQ(RunBatch(menu, projectAccess(), request), c.fails ? 1 : 0);
        gDB().CloseDB();
        if (c.fails)
            EXPECT_EQ(DumpProject(dbPath, 1, false), before);
        else
            EXPECT_NE(DumpProject(dbPath, 1, false), before) << "not saved";

        // The program with -batch.
        const fs::path db = dir / "batch.mdb";
        Open(db, sql);
        gDB().CloseDB();
        const std::string rows = DumpProject(db, 1, false);
        const Batch batch = RunBatch(dir, db);
        EXPECT_EQ(batch.exitCode, c.fails ? 3 : 0) << batch.said;
        if (c.fails) {
            EXPECT_NE(batch.said.find(said), std::string::npos) << batch.said;
            EXPECT_EQ(DumpProject(db, 1, false), rows);
        } else {
            EXPECT_NE(DumpProject(db, 1, false), rows) << "not saved";
        }
    }
}

// Full results in the output folder, then a batch whose only project is
// not run: at load, or at its run. Neither one file per project nor the
// common files of -bsf replace what was there.
TEST(BatchSaveRoads, BatchThatRanNothingLeavesTheOutputFolder) {
    struct Case {
        const char* name;
        const char* damage;
        bool singleFile;
    };
    const Case cases[] = {
        {"refused at load, common files", "UPDATE Project SET RegionID = -1", true},
        {"refused at its run, common files",
         "UPDATE Project SET MCMultiplierFilename = '/nonexistent/x.MCM', DoVariations = 1, MCSequence = 2", true},
        {"refused at its run, own files",
         "UPDATE Project SET MCMultiplierFilename = '/nonexistent/x.MCM', DoVariations = 1, MCSequence = 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path db = CopyOf(dir, "one_project.mdb");
        Exec(db, "UPDATE Project SET Name = 'Alpha', Years = 5, RandomSeed = 4321");
        const fs::path out = dir / "out";
        const std::string options = (c.singleFile ? "-bsf " : "") + std::string("'-bod=") + out.string() + "'";
        ASSERT_EQ(RunBatch(dir, db, options).exitCode, 0);
        const std::map<std::string, std::string> results = Files(out);
        ASSERT_FALSE(results.empty());

        Exec(db, c.damage);
        const Batch batch = RunBatch(dir, db, options);
        EXPECT_EQ(batch.exitCode, 3) << batch.said;
        EXPECT_EQ(Files(out), results);
    }
}

}  // namespace
