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
#include "editors/regions/RegionArrays.h"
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
