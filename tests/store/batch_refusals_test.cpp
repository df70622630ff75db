// The real program in batch mode over damaged copies of a stored project:
// what it cannot load whole, or cannot run, it refuses by name and never
// saves; a project whose save fails is rolled back and the batch goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "store/stored_project.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using stored::CopyOf;
using stored::DumpProject;
using stored::Exec;
using stored::RunBatch;

// The example model as one project (key 1, pathway set 1, region 'Valley'
// key 2). Classes by key: 5 = 1100, 6 = 1200, 7 = 2300, 8 = 3300, each
// succeeding to the next, 3300 to itself; FIRE (key 3) from 1200, 2300 and
// 3300 and GRAZ (key 4) from 1100 all lead to 1100.
struct Damage {
    // Labels the case in the trace output.
    const char* name;
    // Run on the fresh copy before the batch starts; it may hold several statements separated by
    // semicolons.
    const char* sql;
    // Every damage here expects 3, while the StartUp cases end with 1 or 2 when the batch stops
    // before any project.
    int exitCode;
    // Each fragment only has to appear somewhere in standard error; their order is not checked.
    std::vector<const char*> said;  // besides the project's name
};

// The stored project's name holds a quote, slashes, a double quote and SQL text, and each message
// must quote it unchanged. Keys map as in the comment above: StateClassID 6 is class 1200,
// ProbabilisticTransitionID 6 is FIRE from 1200 and 7 is FIRE from 2300. In the other-project
// case, cover '900' with stage 1 is reported as class 1900.
const Damage kDamages[] = {
    {"every successor names no class", "UPDATE DeterministicTransition SET ToStateClassID = 99999", 3,
     {"Error opening the project.", "table DeterministicTransition", "ToStateClassID", "key 99999"}},
    {"one successor names no class",
     "UPDATE DeterministicTransition SET ToStateClassID = 99999 WHERE StateClassID = 6", 3,
     {"The deterministic pathway of class 1200 (project 'O'Brien/../x\"; DROP TABLE Project;--', "
      "table DeterministicTransition, field ToStateClassID) leads to a state"
      " class (key 99999) that is not one of the project's state classes."}},
    {"classes without cover type", "UPDATE StateClass SET CoverTypeID = NULL", 3,
     {"(project 'O'Brien/../x\"; DROP TABLE Project;--', "
      "table StateClass, field CoverTypeID) has no cover type: its CoverTypeID (empty)"}},
    {"stages deleted", "DELETE FROM StructuralStage", 3,
     {"of cover type 100 (project 'O'Brien/../x\"; DROP TABLE Project;--', "
      "table StateClass, field StructuralStageID) has no structural stage"}},
    {"transition type key names nothing",
     "UPDATE ProbabilisticTransition SET ProbabilisticTransitionTypeID = 99 WHERE ProbabilisticTransitionID = 6", 3,
     {"The probabilistic pathway from class 1200 in region 'Valley' (project 'O'Brien/../x\"; DROP TABLE Project;--', "
      "table ProbabilisticTransition, field"
      " ProbabilisticTransitionTypeID) has a transition type (ProbabilisticTransitionTypeID 99) that is not"}},
    {"initial conditions of no class",
     "UPDATE InitialConditionsDetails SET StateClassID = 99999 WHERE StateClassID = 6", 3,
     {"An initial-conditions record in region 'Valley' (project 'O'Brien/../x\"; DROP TABLE Project;--', "
      "table InitialConditionsDetails, field StateClassID) names a"
      " state class (key 99999)"}},
    {"region key names nothing", "UPDATE ProbabilisticTransition SET RegionID = 77 WHERE ProbabilisticTransitionID = 7",
     3, {"The probabilistic pathway FIRE (key 7) from class 2300 (project 'O'Brien/../x\"; DROP TABLE Project;--', "
      "table ProbabilisticTransition, field RegionID)",
      "RegionID 77"}},
    {"destination is a class of another project",
     "INSERT INTO CoverType (CoverTypeID, ProjectID, CoverType, Name, Abbreviation) VALUES (50, 99, '900', 'X', 'X');"
     "INSERT INTO StructuralStage (StructuralStageID, ProjectID, StructuralStage, Name, Abbreviation)"
     " VALUES (50, 99, 1, 'X', 'X');"
     "INSERT INTO StateClass (StateClassID, ProjectID, CoverTypeID, StructuralStageID) VALUES (50, 99, 50, 50);"
     "UPDATE ProbabilisticTransition SET ToStateClassID = 50 WHERE ProbabilisticTransitionID = 6",
     3, {"The probabilistic pathway FIRE from class 1200 in region 'Valley' "
      "(project 'O'Brien/../x\"; DROP TABLE Project;--', "
      "table ProbabilisticTransition, field"
      " ToStateClassID) leads to state class 1900 (key 50) of another project."}},
    {"start age too large", "UPDATE DeterministicTransition SET StartAge = 2147483647 WHERE StateClassID = 7", 3,
     {"The deterministic pathway of class 2300 (project '",
      "', table DeterministicTransition, field StartAge) holds 2147483647; it must be a whole number from -32768"
      " to 32767."}},
    {"no simulations", "UPDATE Project SET NumberMC = NULL", 3, {"NumberMC (table Project)", "not saved"}},
    {"negative timesteps", "UPDATE Project SET Years = -5", 3, {"Years (table Project)", "not saved"}},
    {"no cells", "UPDATE Project SET PSize = NULL", 3, {"PSize (table Project)", "not saved"}},
    {"cells 0", "UPDATE Project SET PSize = 0", 3,
     {"PSize (table Project) is empty, 0 or negative: the run takes 100 cells.", "not saved"}},
    {"simulations not whole", "UPDATE Project SET NumberMC = 2.5", 3,
     {"Error opening the project.", "(project 'O'Brien", "table Project, field NumberMC) holds 2.5, which is not a"
      " whole number."}},
    {"group code not whole", "UPDATE ProbabilisticTransitionGroup SET ProbabilisticTransitionGroup = 1.5"
     " WHERE Name = 'Fires'", 3,
     {"The transition group 'Fires' (project 'O'Brien", "table ProbabilisticTransitionGroup, field"
      " ProbabilisticTransitionGroup) holds 1.5, which is not a whole number from -32768 to 32767."}},
    {"negative area", "UPDATE InitialConditions SET Area = -1", 3,
     {"Area of region 'Valley' (table InitialConditions)", "takes 100", "not saved"}},
    {"no area", "UPDATE InitialConditions SET Area = NULL", 3, {"Area of region 'Valley'", "not saved"}},
    {"class without its deterministic pathway", "DELETE FROM DeterministicTransition WHERE StateClassID = 8", 3,
     {"Error opening the project.", "The state class 3300 (project 'O'Brien",
      "table DeterministicTransition, field StateClassID) has no deterministic pathway"}},
};

// Each damage gets its own copy of the database, so no case sees another's change.
TEST(BatchRefusals, DamagedProjectIsNamedAndItsRowsStayAsTheyWere) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        TempDir dir;
        const fs::path db = CopyOf(dir, "one_project.mdb");
        Exec(db, d.sql);
        // The dump is taken after the damage, so equality afterwards shows the batch wrote nothing
        // for a refused project, not that the damage was undone.
        const std::string before = DumpProject(db, 1, true);
        const stored::Batch batch = RunBatch(dir, db);
        EXPECT_EQ(batch.exitCode, d.exitCode) << batch.said;
        // The refusal names the project and its key.
        EXPECT_NE(batch.said.find("The project 'O'Brien/../x\"; DROP TABLE Project;--' (key 1)"), std::string::npos)
            << batch.said;
        for (const char* part : d.said) EXPECT_NE(batch.said.find(part), std::string::npos) << part << "\n" << batch.said;
        EXPECT_EQ(DumpProject(db, 1, true), before);
    }
}

// The undamaged project still runs and is saved.
TEST(BatchRefusals, SoundProjectIsSaved) {
    TempDir dir;
    const fs::path db = CopyOf(dir, "one_project.mdb");
    const std::string before = DumpProject(db, 1, true);
    const stored::Batch batch = RunBatch(dir, db);
    EXPECT_EQ(batch.exitCode, 0) << batch.said;
    // A run that saves changes the project's rows, so a differing dump is the sign that it was
    // saved.
    EXPECT_NE(DumpProject(db, 1, true), before);
}

// 480 classes, the most a project holds: a pathway and a succession into
// the last of them run like any other.
TEST(BatchRefusals, ProjectOf480ClassesRunsIntoItsLastClass) {
    TempDir dir;
    const fs::path db = CopyOf(dir, "one_project.mdb");
    // Adds 476 cover types with one stage-4 class each, so the 4 existing classes plus 476 give
    // 480. Each new class succeeds to itself over ages 0 to 999. Class 8's probabilistic pathway
    // and class 7's succession are then pointed at the highest key, the last class.
    Exec(db,
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 476)"
         " INSERT INTO CoverType (ProjectID, CoverType, Name, Abbreviation, Description)"
         " SELECT 1, 'C' || i, 'Cover ' || i, 'A' || i, ' ' FROM n;"
         "INSERT INTO StateClass (ProjectID, CoverTypeID, StructuralStageID)"
         " SELECT 1, CoverTypeID, 4 FROM CoverType WHERE CoverType LIKE 'C%' ORDER BY CoverTypeID;"
         "INSERT INTO DeterministicTransition (PVTID, StateClassID, ToStateClassID, StartAge, EndAge)"
         " SELECT 1, StateClassID, StateClassID, 0, 999 FROM StateClass WHERE StateClassID > 8 ORDER BY StateClassID;"
         "UPDATE ProbabilisticTransition SET ToStateClassID = (SELECT max(StateClassID) FROM StateClass)"
         " WHERE StateClassID = 8;"
         "UPDATE DeterministicTransition SET ToStateClassID = (SELECT max(StateClassID) FROM StateClass)"
         " WHERE StateClassID = 7");
    // Select returns each row's fields followed by '|', and a newline after each row.
    ASSERT_EQ(stored::Select(db, "SELECT count(*) FROM StateClass WHERE ProjectID = 1"), "480|\n");
    const std::string before = DumpProject(db, 1, true);
    const stored::Batch batch = RunBatch(dir, db);
    EXPECT_EQ(batch.exitCode, 0) << batch.said;
    EXPECT_EQ(batch.said.find("does not exist"), std::string::npos) << batch.said;
    EXPECT_NE(DumpProject(db, 1, true), before) << "not saved";
    // Saved as it was read: the pathway and the succession still lead into the last class.
    EXPECT_EQ(stored::Select(db, "SELECT count(*) FROM ProbabilisticTransition p JOIN StateClass sc"
                                 " ON sc.StateClassID = p.ToStateClassID JOIN CoverType c USING (CoverTypeID)"
                                 " WHERE c.CoverType = 'C476'"),
              "1|\n");
    // Two: the succession redirected from class 7, plus the last class's own succession into
    // itself.
    EXPECT_EQ(stored::Select(db, "SELECT count(*) FROM DeterministicTransition d JOIN StateClass sc"
                                 " ON sc.StateClassID = d.ToStateClassID JOIN CoverType c USING (CoverTypeID)"
                                 " WHERE c.CoverType = 'C476'"),
              "2|\n");
}

// Start-up, as a shell hands the command line over ('@' the database, '%'
// the output folder): a key followed by a blank takes the next word, a
// quote that is not closed gives no path, and global settings that cannot
// be read whole end the batch before any project.
TEST(BatchRefusals, StartUp) {
    // One command line, with '@' and '%' standing for the database and output folder until the
    // loop below replaces them.
    struct Line {
        const char* name;
        const char* arguments;
        const char* sql;
        int exitCode;
        const char* said;
    };
    // Exit 2 means no database could be taken from the line, and 1 means the line or the global
    // settings stopped the batch. In "-batch as the next word", -db= with a blank takes -batch as
    // its value, and the message names it.
    const Line lines[] = {
        {"blanks after the keys", "-batch -db= '@' -bod= '%'", "", 0, ""},
        {"quoted values", "-batch '-db=\"@\"' '-bod=\"%\"'", "", 0, ""},
        {"quote not closed", "-batch '-db=\"@' -bod='%'", "", 2, "No database was given."},
        {"nothing after the key", "-batch -bod='%' -db=", "", 2, "No database was given."},
        {"-batch as the next word", "-db= -batch -bod='%'", "", 1, "-batch"},
        {"group count not whole", "-batch -db='@' -bod='%'", "UPDATE GlobalSettings SET MaxGrp = 40.5", 1,
         "The global settings (table GlobalSettings, field MaxGrp) holds 40.5, which is not a whole number from"
         " -32768 to 32767."},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.name);
        TempDir dir;
        const fs::path db = CopyOf(dir, "one_project.mdb");
        // Every case first sets Years to 5 and then runs its own SQL; an empty string adds
        // nothing.
        Exec(db, "UPDATE Project SET Years = 5;" + std::string(l.sql));
        const std::string before = DumpProject(db, 1, true);
        std::string arguments = l.arguments;
        // Replaces every occurrence of each mark, not only the first.
        for (const auto& [mark, path] : {std::pair{'@', db}, std::pair{'%', dir / "out"}})
            for (size_t at; (at = arguments.find(mark)) != std::string::npos;)
                arguments.replace(at, 1, path.string());
        // Uses the caller's own arguments instead of the fixed command line RunBatch builds.
        const stored::Batch batch = stored::RunKelvo(dir, arguments);
        EXPECT_EQ(batch.exitCode, l.exitCode) << batch.said;
        EXPECT_NE(batch.said.find(l.said), std::string::npos) << batch.said;
        // Only a run that succeeds must both save the project and write something into the output
        // folder; any failure leaves the project's rows as they were.
        if (l.exitCode == 0) {
            EXPECT_NE(DumpProject(db, 1, true), before) << "not saved";
            EXPECT_TRUE(fs::exists(dir / "out") && !fs::is_empty(dir / "out")) << "no output in the folder given";
        } else {
            EXPECT_EQ(DumpProject(db, 1, true), before);
        }
    }
}

// '..' (key 2) comes first by name; its save fails part way through.
TEST(BatchRefusals, FailedSaveIsRolledBackAndTheOthersAreStored) {
    TempDir dir;
    const fs::path db = CopyOf(dir, "three_projects.mdb");
    // The trigger aborts any insert of a StateClass row for project 2 with a disk-full message, so
    // only the save of '..' fails, after it has begun.
    Exec(db,
         "CREATE TRIGGER full BEFORE INSERT ON StateClass WHEN NEW.ProjectID = 2"
         " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    std::vector<std::string> before;
    for (int id : {1, 2, 3}) before.push_back(DumpProject(db, id, false));
    const stored::Batch batch = RunBatch(dir, db);
    // One failed save is enough to make the batch exit 3, yet the other projects are still run and
    // saved.
    EXPECT_EQ(batch.exitCode, 3) << batch.said;
    EXPECT_NE(batch.said.find("The project '..' (key 2) could not be saved"), std::string::npos) << batch.said;
    EXPECT_NE(batch.said.find("database or disk is full"), std::string::npos) << batch.said;
    // Project 2's rows match the dump from before the run, so its partial save was rolled back;
    // projects 1 and 3 differ, so they were stored.
    EXPECT_EQ(DumpProject(db, 2, false), before[1]);
    EXPECT_NE(DumpProject(db, 1, false), before[0]);
    EXPECT_NE(DumpProject(db, 3, false), before[2]);
}

}  // namespace
