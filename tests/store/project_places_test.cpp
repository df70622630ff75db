// A row the load would pass over because another row of the project holds
// its place, or because the model has no such place (a simulation beyond the
// project's count), is refused by name, with the place the rows share, and
// the database stays as it was: else the next save would drop it. Over the
// rich project and a copy of it saved as a second project.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/CSession.h"
#include "core/clsDBEngine.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/scripted_host.h"
#include "store/LoadProject.h"
#include "store/SaveProject.h"
#include "store/stored_project.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using stored::DumpEveryTable;
using stored::Exec;
using stored::Select;

// Returns true when part occurs anywhere in said.
bool Has(const std::string& said, const std::string& part) { return said.find(part) != std::string::npos; }

// Loads project `id` of db in this process; the refusal's text, or empty.
std::string LoadRefusal(const fs::path& db, int id) {
    // The database stays open while this object is in scope. A successful load returns an empty
    // string; only a KelvoError becomes the returned text, and any other exception passes on.
    const stored::OpenInProcess open(db);
    model().gProjectID = id;
    try {
        LoadProjectFromDB();
    } catch (const KelvoError& e) {
        return e.description;
    }
    return {};
}

// The columns of a table but its key, as a list for SQL.
std::string ColumnsBesidesKey(const fs::path& db, const std::string& table) {
    // pk = 0 drops the primary-key column. Each row that Select returns ends in "|\n". Columns a
    // and b give "\"a\", \"b\"".
    const std::string rows = Select(db, "SELECT name FROM pragma_table_info('" + table + "') WHERE pk = 0");
    std::string list;
    for (size_t at = 0, end; (end = rows.find("|\n", at)) != std::string::npos; at = end + 2)
        list += (list.empty() ? "\"" : ", \"") + rows.substr(at, end - at) + "\"";
    return list;
}

// A second row like the first one of `table`, with `change` (SQL assignments
// of its own columns, may be empty) made to it.
std::string Copied(const fs::path& db, const std::string& table, const std::string& change) {
    // Leaving the key out lets the database give the copy a new key. The copy is then the row with
    // the largest rowid, which the optional UPDATE targets.
    const std::string columns = ColumnsBesidesKey(db, table);
    std::string sql = "INSERT INTO \"" + table + "\" (" + columns + ") SELECT " + columns + " FROM \"" + table +
                      "\" WHERE rowid = (SELECT min(rowid) FROM \"" + table + "\")";
    if (!change.empty())
        sql += "; UPDATE \"" + table + "\" SET " + change + " WHERE rowid = (SELECT max(rowid) FROM \"" + table + "\")";
    return sql;
}

// Each test starts from a freshly saved rich project.
class ProjectPlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        rich_ = stored::SavedRichProject(dir_);
        // The stored-output damages need at least one stored ending-condition row to copy.
        ASSERT_EQ(Select(rich_, "SELECT count(*) > 0 FROM OutputEndingConditions"), "1|\n");
    }

    // rich_ with a copy of its project saved as project 2, new keys and all.
    fs::path TwoProjects() {
        // Loads project 1 and saves it again under a new name as a new project. The test expects
        // that save to get key 2, with every row under new keys.
        const fs::path db = dir_ / "two.mdb";
        fs::copy_file(rich_, db, fs::copy_options::overwrite_existing);
        const stored::OpenInProcess open(db);
        model().gProjectID = 1;
        LoadProjectFromDB();
        model().gProjectName = "Second";
        EXPECT_TRUE(SaveProjectToDB(true));
        EXPECT_EQ(model().gProjectID, 2);
        return db;
    }

    TempDir dir_;
    fs::path rich_;
};

// One way to damage the database. The refusal must name table and field in its parenthesis and
// contain every text in said.
struct Damage {
    const char* name;
    std::string sql;
    const char* table;  // as named in the refusal, with its field
    const char* field;
    std::vector<const char*> said;  // the place, the other row
};

// Each table whose rows fill a place of their own, with a row copied, with
// its first value changed, and in a place the model lacks.
std::vector<Damage> OneProjectDamages(const fs::path& db) {
    // The copies are built from db's columns, so db must have the same tables as the databases
    // they are run on.
    return {
        {"area limit by type copied", Copied(db, "AreaLimitByType", ""), "AreaLimitByType",
         "ProbabilisticTransitionTypeID", {"is for transition type FIRE, as is the row with key"}},
        {"area limit by type, AreaMin changed", Copied(db, "AreaLimitByType", "AreaMin = 7"), "AreaLimitByType",
         "ProbabilisticTransitionTypeID", {"transition type FIRE"}},
        {"area limit by group copied", Copied(db, "AreaLimitByGroup", ""), "AreaLimitByGroup",
         "ProbabilisticTransitionGroupID", {"is for transition group 1 in interval 1, as is"}},
        {"area limit by group, AreaMin changed", Copied(db, "AreaLimitByGroup", "AreaMin = 3"), "AreaLimitByGroup",
         "ProbabilisticTransitionGroupID", {"transition group 1 in interval 1"}},
        {"area limit by group without intervals", "DELETE FROM AreaLimitByGroupTimestep", "AreaLimitByGroup",
         "TimestepNum", {"but the project has no area-limit intervals", "a save would not keep it."}},
        {"one interval start alone",
         "DELETE FROM AreaLimitByGroup; DELETE FROM AreaLimitByGroupTimestep WHERE StepStart > 1",
         "AreaLimitByGroupTimestep", "StepStart", {"is for timestep 1, but it is the only one"}},
        {"deterministic pathway copied", Copied(db, "DeterministicTransition", ""), "DeterministicTransition",
         "StateClassID", {"is for class 1100, as is the row with key"}},
        {"deterministic pathway, StartAge changed", Copied(db, "DeterministicTransition", "StartAge = 3"),
         "DeterministicTransition", "StateClassID", {"is for class 1100"}},
        {"diagram place copied", Copied(db, "Location", ""), "Location", "LocationIndex",
         {"is for diagram place 0, as is the row with key"}},
        {"diagram place, LocationIndex changed", Copied(db, "Location", "LocationIndex = 40"), "Location",
         "CoverTypeID", {"is for class 1100, as is the row with key"}},
        {"transition multiplier copied", Copied(db, "ProbabilisticTransitionMultipliers", ""),
         "ProbabilisticTransitionMultipliers", "ProbabilisticTransitionTypeID",
         {"is for transition type FIRE in region 'Valley', as is the row with key"}},
        {"transition multiplier, Multiplier changed",
         Copied(db, "ProbabilisticTransitionMultipliers", "Multiplier = 2"), "ProbabilisticTransitionMultipliers",
         "ProbabilisticTransitionTypeID", {"transition type FIRE in region 'Valley'"}},
        {"temporal multiplier copied", Copied(db, "TemporalMultiplier", ""), "TemporalMultiplier",
         "ProbabilisticTransitionTypeID", {"is for transition type FIRE, simulation 1, timestep 5, as is"}},
        {"temporal multiplier, Multiplier changed", Copied(db, "TemporalMultiplier", "Multiplier = 4"),
         "TemporalMultiplier", "ProbabilisticTransitionTypeID", {"simulation 1, timestep 5"}},
        {"temporal multiplier beyond the simulations", "UPDATE TemporalMultiplier SET Simulation = 2",
         "TemporalMultiplier", "Simulation", {"simulation 2, timestep 5, but the project runs 1 simulation:"}},
        {"temporal multiplier of simulation 0", "UPDATE TemporalMultiplier SET Simulation = 0", "TemporalMultiplier",
         "Simulation", {"simulation 0, timestep 5, but simulations are numbered from 1: a save would not keep it."}},
        {"temporal multiplier of timestep 0", "UPDATE TemporalMultiplier SET TimeStep = 0", "TemporalMultiplier",
         "TimeStep", {"simulation 1, timestep 0, but timesteps are numbered from 1: a save would not keep it."}},
        {"temporal multiplier beyond the timesteps", "UPDATE TemporalMultiplier SET TimeStep = 101",
         "TemporalMultiplier", "TimeStep", {"timestep 101, but the project runs 100 timesteps:"}},
        {"initial-conditions record copied", Copied(db, "InitialConditionsDetails", ""), "InitialConditionsDetails",
         "StateClassID", {"is for class 1100 from age 0 with TSD 0 in region 'Valley', as is another row"}},
        {"initial-conditions record, Proportion changed",
         Copied(db, "InitialConditionsDetails", "Proportion = 0.05, MaxAge = 3"), "InitialConditionsDetails",
         "StateClassID", {"class 1100 from age 0 with TSD 0"}},
        {"initial-conditions record of no share", "UPDATE InitialConditionsDetails SET Proportion = 0"
         " WHERE rowid = (SELECT min(rowid) FROM InitialConditionsDetails)",
         "InitialConditionsDetails", "Proportion", {"but its proportion 0", "is not above 0"}},
        {"region name twice",
         "INSERT INTO Region (PVTID, RegionNumber, Name, Description) SELECT PVTID, 2, Name, '' FROM Region",
         "Region", "Name", {"The region 2 'Valley' (", "has the name of region 1.", "rename region 2."}},
        {"stored ending conditions copied", Copied(db, "OutputEndingConditions", ""), "OutputEndingConditions",
         "StateClassID", {"is for class 1100, as is another row"}},
        {"stored mean copied", Copied(db, "OutputProbabilisticTransitionMean", ""),
         "OutputProbabilisticTransitionMean", "ProbabilisticTransitionGroupID",
         {"is for transition group 1 from timestep 1, as is another row"}},
        {"time of the stored results copied", Copied(db, "OutputTime", ""), "OutputTime", "ProjectID",
         {"is for the project's stored results, as is another row"}},
        {"stored output without its time", "DELETE FROM OutputTime", "OutputEndingConditions", "ProjectID",
         {"but the project has no time of stored results (table OutputTime)"}},
        {"stored output with a time without count", "UPDATE OutputTime SET NumberMC = NULL", "OutputTime",
         "NumberMC", {"without their count the stored ending conditions and means are not read"}},
    };
}

// The start of the parenthesis a refusal uses to name the project, with the project's stored name
// exactly as it appears in the message.
const char* const kProject = "(project 'O'Brien/../x\"; DROP TABLE Project;--', table ";

// Each damage is applied to a fresh copy. The load must refuse it by table and field, and the
// file's bytes must be identical afterwards, so the refused load writes nothing.
TEST_F(ProjectPlacesTest, RowWithoutAPlaceOfItsOwnIsRefusedByNameAndNothingChanges) {
    const fs::path db = dir_ / "damaged.mdb";
    for (const Damage& d : OneProjectDamages(rich_)) {
        SCOPED_TRACE(d.name);
        fs::copy_file(rich_, db, fs::copy_options::overwrite_existing);
        Exec(db, d.sql);
        const std::string bytes = ReadFileBytes(db);
        const std::string refusal = LoadRefusal(db, 1);
        EXPECT_TRUE(Has(refusal, "Error opening the project.")) << refusal;
        EXPECT_TRUE(Has(refusal, kProject + std::string(d.table) + ", field " + d.field + ")")) << refusal;
        for (const char* part : d.said) EXPECT_TRUE(Has(refusal, part)) << part << "\n" << refusal;
        EXPECT_EQ(ReadFileBytes(db), bytes);
    }
}

// What a save of the program writes, its next load reads: a transition type
// whose last pathway went over to another type keeps its multipliers in
// memory until the next load, and the save may store them.
TEST_F(ProjectPlacesTest, MultipliersOfATypeThatLostItsPathwaysLoadAfterTheSave) {
    {
        // Every pathway of type FIRE in the loaded model is switched to GRAZ before saving, so no
        // pathway uses FIRE any more while its multipliers are still in memory.
        const stored::OpenInProcess open(rich_);
        model().gProjectID = 1;
        LoadProjectFromDB();
        Model& m = model();
        const int16_t fire = GetTransTypeNumber("FIRE"), graz = GetTransTypeNumber("GRAZ");
        ASSERT_GT(fire, 0);
        ASSERT_GT(graz, 0);
        for (int c = 1; c <= m.gNumClasses; ++c)
            for (int n = 1; n <= m.gClassPathCount(1, c); ++n)
                if (m.gPathType(1, c, n) == fire) m.gPathType(1, c, n) = graz;
        ASSERT_TRUE(SaveProjectToDB(false));
    }
    // The save kept FIRE's multipliers. The next load must accept them rather than treat them as a
    // row without a place.
    ASSERT_EQ(Select(rich_, "SELECT count(*) > 0 FROM ProbabilisticTransitionMultipliers m"
                            " JOIN ProbabilisticTransitionType t USING (ProbabilisticTransitionTypeID)"
                            " WHERE t.ProbabilisticTransitionType = 'FIRE'"),
              "1|\n");
    EXPECT_EQ(LoadRefusal(rich_, 1), "");
}

// A single-key row moved by an outside edit to the same place of another
// project: that project then holds two rows there.
TEST_F(ProjectPlacesTest, RowMovedToAPlaceOfAnotherProjectIsRefusedThere) {
    // Project 2 exists so that a row of project 1 can be pointed at project 2's rows.
    const fs::path two = TwoProjects();
    // The row of project 1 in `table`, its key `column` pointed at the row
    // of project 2 in `parent` that has the same code.
    const auto moved = [](const std::string& table, const std::string& column, const std::string& parent,
                          const std::string& code) {
        // The subquery finds the row of parent in project 2 with the same code as the row that
        // column names now. For example, a key naming project 1's FIRE type ends up naming project
        // 2's FIRE type. Only the table's first row is changed.
        return "UPDATE \"" + table + "\" SET \"" + column + "\" = (SELECT p2.rowid FROM \"" + parent +
               "\" p2 JOIN \"" + parent + "\" p1 ON p1.\"" + code + "\" = p2.\"" + code + "\" WHERE p2.ProjectID = 2" +
               " AND p1.rowid = \"" + table + "\".\"" + column + "\") WHERE rowid = (SELECT min(rowid) FROM \"" +
               table + "\")";
    };
    const std::vector<Damage> damages = {
        {"area limit by type", moved("AreaLimitByType", "ProbabilisticTransitionTypeID", "ProbabilisticTransitionType",
                                     "ProbabilisticTransitionType"),
         "AreaLimitByType", "ProbabilisticTransitionTypeID", {"transition type FIRE, as is the row with key"}},
        {"area limit by group", moved("AreaLimitByGroup", "ProbabilisticTransitionGroupID",
                                      "ProbabilisticTransitionGroup", "ProbabilisticTransitionGroup"),
         "AreaLimitByGroup", "ProbabilisticTransitionGroupID", {"transition group 1 in interval 1, as is"}},
        {"temporal multiplier", moved("TemporalMultiplier", "ProbabilisticTransitionTypeID",
                                      "ProbabilisticTransitionType", "ProbabilisticTransitionType"),
         "TemporalMultiplier", "ProbabilisticTransitionTypeID", {"transition type FIRE, simulation 1, timestep 5"}},
    };
    const fs::path db = dir_ / "damaged.mdb";
    // The undamaged second project must load, so any refusal below comes from the damage.
    ASSERT_EQ(LoadRefusal(two, 2), "");
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        fs::copy_file(two, db, fs::copy_options::overwrite_existing);
        Exec(db, d.sql);
        const std::string bytes = ReadFileBytes(db);
        // Project 2 now holds the moved row next to its own, so the refusal is made when loading
        // project 2, under the name 'Second'.
        const std::string refusal = LoadRefusal(db, 2);
        EXPECT_TRUE(Has(refusal, "(project 'Second', table " + std::string(d.table) + ", field " + d.field + ")"))
            << refusal;
        for (const char* part : d.said) EXPECT_TRUE(Has(refusal, part)) << part << "\n" << refusal;
        EXPECT_EQ(ReadFileBytes(db), bytes);
    }
}

// The keys of the stored output are keys like any other: damaged, the
// project is refused instead of its stored output being deleted by the
// next save, with database output off.
TEST_F(ProjectPlacesTest, StoredOutputKeyDamagedIsRefusedByName) {
    struct Key {
        const char* table;
        const char* column;
    };
    const Key keys[] = {
        {"OutputTime", "ProjectID"},
        {"OutputEndingConditions", "ProjectID"},
        {"OutputEndingConditions", "StateClassID"},
        {"OutputProbabilisticTransitionMean", "ProjectID"},
        {"OutputProbabilisticTransitionMean", "ProbabilisticTransitionGroupID"},
    };
    // Output is switched off once, before the copies, so that every damaged copy is loaded with
    // output off.
    Exec(rich_, "UPDATE Project SET DODBOutputEna = 0");
    const fs::path db = dir_ / "damaged.mdb";
    for (const Key& k : keys) {
        const std::string fraction = "\"" + std::string(k.column) + "\" + 0.5";
        // Each key is tried as a key that names no row, as a fraction (its value plus 0.5) and as
        // null.
        for (const std::string& damaged : {std::string("99999"), fraction, std::string("NULL")}) {
            SCOPED_TRACE(std::string(k.table) + "." + k.column + " = " + damaged);
            fs::copy_file(rich_, db, fs::copy_options::overwrite_existing);
            Exec(db, "UPDATE \"" + std::string(k.table) + "\" SET \"" + k.column + "\" = " + damaged +
                         " WHERE rowid = (SELECT min(rowid) FROM \"" + k.table + "\")");
            const std::string bytes = ReadFileBytes(db);
            const std::string refusal = LoadRefusal(db, 1);
            // A time that no longer names the project leaves its other rows
            // without one; they are named then.
            const bool timeGone = std::string(k.table) == "OutputTime" && damaged != "\"ProjectID\" + 0.5";
            EXPECT_TRUE(Has(refusal, kProject + std::string(timeGone ? "OutputEndingConditions" : k.table) +
                                         ", field " + k.column + ")"))
                << refusal;
            EXPECT_EQ(ReadFileBytes(db), bytes);
        }
    }
}

// A refusal names the row that is damaged, even where another row points
// at it.
TEST_F(ProjectPlacesTest, RefusalNamesTheDamagedRowNotTheOneNamingIt) {
    // A region naming a missing pathway set is named as the Region row. A cover type without a
    // project key is named in CoverType, not through rows that point at them.
    const struct {
        const char* sql;
        const char* said;
    } damages[] = {
        {"UPDATE Region SET PVTID = 99999",
         ") (project 'O'Brien/../x\"; DROP TABLE Project;--', table Region, field PVTID) names a pathway set"
         " (key 99999) that is not one of the project's."},
        {"UPDATE CoverType SET ProjectID = NULL WHERE CoverType = '100'",
         "table CoverType, field ProjectID) has no value."},
    };
    const fs::path db = dir_ / "damaged.mdb";
    for (const auto& d : damages) {
        SCOPED_TRACE(d.sql);
        fs::copy_file(rich_, db, fs::copy_options::overwrite_existing);
        Exec(db, d.sql);
        const std::string refusal = LoadRefusal(db, 1);
        EXPECT_TRUE(Has(refusal, d.said)) << refusal;
    }
}

// Through the real program: exit 3, and nothing of the database changes.
TEST_F(ProjectPlacesTest, BatchOfTheProgramExitsThreeAndStoresNothing) {
    // The same damages through the program's batch must exit with 3 and leave every table as it
    // was.
    const fs::path db = dir_ / "damaged.mdb";
    const std::vector<Damage> all = OneProjectDamages(rich_);
    for (const char* name : {"area limit by type copied", "deterministic pathway, StartAge changed",
                             "temporal multiplier beyond the simulations", "initial-conditions record copied",
                             "stored output without its time"}) {
        SCOPED_TRACE(name);
        const auto d =
            std::find_if(all.begin(), all.end(), [&](const Damage& x) { return x.name == std::string(name); });
        ASSERT_NE(d, all.end());
        fs::copy_file(rich_, db, fs::copy_options::overwrite_existing);
        Exec(db, d->sql);
        const std::string before = DumpEveryTable(db);
        const stored::Batch batch = stored::RunBatch(dir_, db);
        EXPECT_EQ(batch.exitCode, 3) << batch.said;
        EXPECT_TRUE(Has(batch.said, kProject + std::string(d->table) + ", field " + d->field + ")")) << batch.said;
        EXPECT_EQ(DumpEveryTable(db), before);
    }
}


// Rows the load would read into one another, or pass over, with the whole
// message each is refused with.
struct Mixed {
    // One damage, with the full message that follows the refusal's first line.
    const char* name;
    std::string sql;
    std::string said;
};

// Each case's SQL runs on a fresh copy of the rich project.
std::vector<Mixed> MixedRows() {
    const std::string project = "(project 'O'Brien/../x\"; DROP TABLE Project;--', table ";
    // The statement is closed by the code each case appends. It finds a state class's key from its
    // code, which is the structural stage followed by the cover type.
    const std::string classOf = "(SELECT sc.StateClassID FROM StateClass sc JOIN CoverType c USING (CoverTypeID)"
                                " JOIN StructuralStage s USING (StructuralStageID)"
                                " WHERE s.StructuralStage || c.CoverType = ";
    // Each case appends the number, name and description of the extra region. Every row of Region
    // is copied, so with one region this adds one region.
    const std::string region = "INSERT INTO Region (PVTID, RegionNumber, Name, Description) SELECT PVTID, ";
    return {
        {"two regions of exactly one name", region + "2, Name, '' FROM Region",
         "The region 2 'Valley' " + project +
             "Region, field Name) has the name of region 1. The pathways of a region are found by its name, so each"
             " of the two would be given the pathways of both: rename region 2."},
        {"region numbers with a gap", region + "3, 'North', '' FROM Region",
         "The region 'North' " + project +
             "Region, field RegionNumber) has the number 3, but no region of the pathway set has the"
             " number 2: regions are numbered 1, 2, 3... without a gap."},
        {"region numbers not from 1", "UPDATE Region SET RegionNumber = 2",
         "The region 'Valley' " + project +
             "Region, field RegionNumber) has the number 2, but no region of the pathway set has the"
             " number 1: regions are numbered 1, 2, 3... without a gap."},
        {"a class without its deterministic pathway",
         "DELETE FROM DeterministicTransition WHERE StateClassID = " + classOf + "'3300')",
         "The state class 3300 " + project +
             "DeterministicTransition, field StateClassID) has no deterministic pathway (its ages and successor)."
             " The classes are read from these rows, so the class would be left out with its diagram place,"
             " pathways and initial conditions."},
        // Their diagram places then stand for one class as well: the code is told first.
        {"two state classes of one code",
         "UPDATE StateClass SET StructuralStageID = (SELECT StructuralStageID FROM StructuralStage"
         " WHERE StructuralStage = 2 AND ProjectID = 1) WHERE StateClassID = " + classOf + "'3300')",
         "You have specified the same code '2300' for more than one state class in your model."},
    };
}

// The in-process load must give exactly the header line, CR-LF and the case's message, without
// writing to the file. The batch must then exit with 3, show the message and leave every table
// unchanged.
TEST_F(ProjectPlacesTest, RowsTheLoadWouldMixOrPassOverAreRefusedWithTheirMessage) {
    const fs::path db = dir_ / "damaged.mdb";
    for (const Mixed& d : MixedRows()) {
        SCOPED_TRACE(d.name);
        fs::copy_file(rich_, db, fs::copy_options::overwrite_existing);
        Exec(db, d.sql);
        const std::string bytes = ReadFileBytes(db);
        EXPECT_EQ(LoadRefusal(db, 1), "Error opening the project.\r\n" + d.said);
        EXPECT_EQ(ReadFileBytes(db), bytes);

        const std::string before = DumpEveryTable(db);
        const stored::Batch batch = stored::RunBatch(dir_, db);
        EXPECT_EQ(batch.exitCode, 3) << batch.said;
        EXPECT_TRUE(Has(batch.said, d.said)) << batch.said;
        EXPECT_EQ(DumpEveryTable(db), before);
    }
}

// Rows that look alike to the database but that memory holds apart (region
// names that differ in case, interval starts as a list), or as one (a group
// given a type twice): each opens, saves, opens again and runs in the
// program's batch, the rows as the first save wrote them.
TEST_F(ProjectPlacesTest, RowsMemoryHoldsApartOrAsOneOpenSaveAndRun) {
    // The rows field selects what a save must write, and saved is that selection's text. For
    // example, the second region, which differs only in case, keeps its own pathways at half the
    // probability.
    const struct {
        const char* name;
        std::string sql;
        std::string rows;  // what is to be kept, as SQL
        const char* saved;  // the rows after a save
    } cases[] = {
        {"region names that differ in case",
         "INSERT INTO Region (PVTID, RegionNumber, Name, Description) SELECT PVTID, 2, 'valley', '' FROM Region;"
         "INSERT INTO ProbabilisticTransition (PVTID, RegionID, ProbabilisticTransitionTypeID, StateClassID,"
         " ToStateClassID, MinAge, MaxAge, Probability, TSD, RelativeAge, KeepRelAge, Proportion, TSDMax, RelTSD)"
         " SELECT PVTID, (SELECT max(RegionID) FROM Region), ProbabilisticTransitionTypeID, StateClassID,"
         " ToStateClassID, MinAge, MaxAge, Probability / 2, TSD, RelativeAge, KeepRelAge, Proportion, TSDMax, RelTSD"
         " FROM ProbabilisticTransition",
         "SELECT rg.RegionNumber, rg.Name, t.ProbabilisticTransitionType, s.StructuralStage || c.CoverType,"
         " p.Probability FROM ProbabilisticTransition p JOIN Region rg USING (RegionID)"
         " JOIN ProbabilisticTransitionType t USING (ProbabilisticTransitionTypeID)"
         " JOIN StateClass sc ON sc.StateClassID = p.StateClassID JOIN CoverType c ON c.CoverTypeID = sc.CoverTypeID"
         " JOIN StructuralStage s ON s.StructuralStageID = sc.StructuralStageID ORDER BY 1, 3, 4",
         "1|Valley|FIRE|1200|0.04|\n1|Valley|FIRE|2300|0.02|\n1|Valley|FIRE|3300|0.005|\n1|Valley|GRAZ|1100|0.1|\n"
         "2|valley|FIRE|1200|0.02|\n2|valley|FIRE|2300|0.01|\n2|valley|FIRE|3300|0.0025|\n2|valley|GRAZ|1100|0.05|\n"},
        {"a type listed twice in one group", Copied(rich_, "ProbTransGroupProbTrans", ""),
         "SELECT t.ProbabilisticTransitionType, g.ProbabilisticTransitionGroup FROM ProbTransGroupProbTrans m"
         " JOIN ProbabilisticTransitionType t ON t.ProbabilisticTransitionTypeID = m.probabilisticTransitionTypeID"
         " JOIN ProbabilisticTransitionGroup g ON g.ProbabilisticTransitionGroupID = m.probabilisticTransitionGroupID"
         " ORDER BY 1, 2",
         "FIRE|1|\nGRAZ|2|\n"},
        {"an interval start given twice",
         "DELETE FROM AreaLimitByGroupTimestep;"
         "INSERT INTO AreaLimitByGroupTimestep (ProjectID, StepStart) VALUES (1, 1), (1, 20), (1, 20), (1, 40)",
         "SELECT StepStart FROM AreaLimitByGroupTimestep ORDER BY StepStart",
         "1|\n20|\n20|\n40|\n"},
    };
    // Each case is loaded and saved in process and then checked. A second load and a batch run
    // must accept it, and the batch must leave the checked rows as the save wrote them.
    const fs::path db = dir_ / "alike.mdb";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(rich_, db, fs::copy_options::overwrite_existing);
        Exec(db, c.sql);
        {
            const stored::OpenInProcess open(db);
            model().gProjectID = 1;
            ASSERT_NO_THROW(LoadProjectFromDB());
            ASSERT_TRUE(SaveProjectToDB(false));
        }
        EXPECT_EQ(Select(db, c.rows), c.saved);
        EXPECT_EQ(LoadRefusal(db, 1), "");
        const stored::Batch batch = stored::RunBatch(dir_, db);
        EXPECT_EQ(batch.exitCode, 0) << batch.said;
        EXPECT_EQ(Select(db, c.rows), c.saved);
        EXPECT_EQ(LoadRefusal(db, 1), "");
    }
}

// A group given a type twice takes one of the type's three group slots and
// counts the type once among the group's members.
TEST_F(ProjectPlacesTest, TypeListedTwiceInAGroupIsOneMembershipInMemory) {
    // Loads project 1 of db and returns copies of the two group arrays, taken before the database
    // is closed.
    const auto groups = [](const fs::path& db) {
        const stored::OpenInProcess open(db);
        model().gProjectID = 1;
        LoadProjectFromDB();
        const Model& m = model();
        return std::pair{m.gTransTypeGroups, m.gTransGroupMembers};
    };
    // Equal when both dimensions have the same upper bounds and every element from index 0
    // matches.
    const auto same = [](const MArray<I16, 2>& a, const MArray<I16, 2>& b) {
        if (a.UBound(1) != b.UBound(1) || a.UBound(2) != b.UBound(2)) return false;
        for (int i = 0; i <= a.UBound(1); ++i)
            for (int j = 0; j <= a.UBound(2); ++j)
                if (a(i, j) != b(i, j)) return false;
        return true;
    };
    const auto sound = groups(rich_);
    const fs::path db = dir_ / "twice.mdb";
    fs::copy_file(rich_, db);
    // A duplicated membership row must give the same arrays as the undamaged project, so the type
    // is counted once.
    Exec(db, Copied(rich_, "ProbTransGroupProbTrans", ""));
    const auto twice = groups(db);
    EXPECT_TRUE(same(twice.first, sound.first));
    EXPECT_TRUE(same(twice.second, sound.second));
}

}  // namespace
