// The whole project: saved in one transaction, loaded into a fresh model,
// saved again; its stored simulation output; the load's treatment of the
// Project row and of the files the project names.
#include <algorithm>
#include <map>
#include <vector>

#include "core/StaleResults.h"
#include "core/StatusStrip.h"
#include "run/ProjectAccess.h"
#include "run/RunCommands.h"
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/StatusPanels.h"
#include "store/CProject.h"
#include "store/DbValues.h"
#include "store/LoadProject.h"
#include "store/ProjectFiles.h"
#include "store/SaveProject.h"
#include "store/StoredOutput.h"
#include "store_fixture.h"

namespace {

using Rows = std::map<std::string, std::vector<std::string>>;

// True when the column name ends in "ID", compared letter by letter from the end without regard to
// case, or is exactly DateCreated or DateModified; so "StateClassID" and "pvtid" both count, but
// "datecreated" does not.
bool IsKeyOrStamp(const std::string& column) {
    // The size check comes first, so std::equal on the reverse iterators never reads before the
    // start of the column name; a tail longer than the name simply fails.
    auto ends = [&](const char* tail) {
        const std::string t(tail);
        return column.size() >= t.size() &&
               std::equal(t.rbegin(), t.rend(), column.rbegin(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    };
    // Only the "ID" suffix is matched without regard to case; the two stamp columns must match
    // exactly.
    return ends("ID") || column == "DateCreated" || column == "DateModified";
}

// Every row of every table as text; keysAside leaves out key columns and
// time stamps and sorts the rows, so two saves of one project compare equal.
Rows Dump(bool keysAside) {
    Rows out;
    // The NOT LIKE filter leaves out SQLite's own bookkeeping tables, so only the program's tables
    // are compared.
    Recordset tables = DbQuery("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
    for (; !tables.Eof(); tables.MoveNext()) {
        const std::string table = tables.Fields(0).AsText();
        // The table name is quoted as an identifier; ORDER BY rowid gives insertion order, which
        // is the order kept when keysAside is false, so a dump with keys can be compared row for
        // row.
        Recordset rs = DbQuery("SELECT * FROM \"" + table + "\" ORDER BY rowid");
        // The map entry is made even for a table with no rows, so an empty table still takes part
        // in the comparison by its presence.
        std::vector<std::string>& rows = out[table];
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string line;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                // A skipped column leaves out its name as well as its value, so two saves that
                // gave different keys produce the same text.
                if (keysAside && IsKeyOrStamp(rs.FieldName(i))) continue;
                const DbValue& v = rs.Fields(i);
                // Null is written as <null> so it differs from empty text; each field ends in '|',
                // giving lines such as "Name=North|Area=<null>|".
                line += rs.FieldName(i) + "=" + (v.IsNull() ? "<null>" : v.AsText()) + "|";
            }
            rows.push_back(line);
        }
        // Sorting is needed only when keys are dropped: a second save may insert rows in another
        // order, and without their keys the rows cannot be matched by position.
        if (keysAside) std::sort(rows.begin(), rows.end());
    }
    return out;
}

void ExpectSameRows(const Rows& a, const Rows& b) {
    // The table counts must match first; together with the lookup below, this means both dumps
    // hold the same set of tables.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [table, rows] : a) {
        // Names the table in any failure reported inside the loop.
        SCOPED_TRACE(table);
        ASSERT_TRUE(b.count(table));
        // The rows are compared in order, so unsorted dumps must agree in rowid order as well.
        EXPECT_EQ(rows, b.at(table));
    }
}

// Each test starts with fresh stored-output state, status strip and panels, default file readers
// and a new project holding a detailed-output object; the destructor restores the readers and
// drops the project, so fake readers that capture a test's locals do not outlive that test.
class ProjectStore : public StoreTest {
protected:
    ProjectStore() {
        ResetDBOutput();
        ResetStatusStrip();
        runStatusBar().InitStatusPanels();
        projectFileReaders() = ProjectFileReaders();
        gProject() = std::make_shared<CProject>();
        // Settings() dereferences this object, so it must exist before any test calls Settings().
        gProject()->detailedOutput(std::make_shared<CDetailedOutput>());
    }
    ~ProjectStore() override {
        projectFileReaders() = ProjectFileReaders();
        gProject().reset();
    }

    // The reference stays valid only while the current project holds its detailed-output object.
    CDetailedOutput& Settings() { return *gProject()->detailedOutput(); }

    // Results of a run of the sample (5 timesteps) with two mean intervals.
    static void FakeResults() {
        Model& m = model();
        const int16_t Y = runSettings().gYears;
        // Only the last timestep Y is filled; for example, class 3 in layer 4 gets 0.1 × 3 + 0.01
        // × 4 = 0.34, the value StoredMeans later reads back for that class.
        m.gClassStats.Redim(5, Y, MaxClassSlots);
        for (int c = 1; c <= m.gNumClasses; ++c)
            for (int layer = 1; layer <= 5; ++layer) m.gClassStats(layer, Y, c) = 0.1f * c + 0.01f * layer;
        m.gTransTypeStats.Redim(5, Y, session().NumTTypes());
        for (int t = 1; t <= Y; ++t) {
            // Layer 4 of group slot 1 holds t and slot 5 holds t / 2, so over timesteps 1–2 the
            // means are 1.5 and 0.75, and over 3–5 they are 4.0 and 2.0.
            m.gTransTypeStats(4, t, TransGroupSlot(1)) = static_cast<float>(t);
            m.gTransTypeStats(4, t, TransGroupSlot(5)) = 0.5f * t;
        }
        // Two intervals ending at 2 and 5 split the run into timesteps 1–2 and 3–5.
        m.gNumGraphIntervals = 2;
        m.gGraphIntervalEnds.Redim(2);
        m.gGraphIntervalEnds(1) = 2;
        m.gGraphIntervalEnds(2) = 5;
        ResultsMade();
        // A fixed time, so the OutputTime row written by a save can be compared as exact text.
        MainFormOutputTime()[1] = ParseDbDate("2024-03-05 14:15:16");
    }

    // A calculated attribute with a value and a limit.
    static void AddCalculatedAttribute() {
        CAttrs& calcs = *gProject()->AttCalcs();
        calcs.MakeNew("Carbon", "t/ha", "Stored carbon");
        // Item is counted from 1; the new attribute is item 1 because each fixture starts with a
        // fresh project.
        CAttr& attr = *calcs.Item(1);
        attr.Values().MakeNew(2, 1, 12.5);  // class 2, type 1
        attr.Limits().MakeNew(1, 5, 0.0, 40.0);
    }

    void Load(int32_t id) {
        // Resetting the model and run settings first means every value checked after the load must
        // have come from the database, not from memory left by the save.
        ResetModel();
        ResetRunSettings();
        // LoadProjectFromDB takes the project's key from the model, so the key is set after the
        // reset.
        model().gProjectID = id;
        LoadProjectFromDB();
    }

    // Ending-condition rows by class code.
    std::map<std::string, double> StoredMeans() {
        std::map<std::string, double> out;
        // Each ending-condition row is joined through its state class to the structural-stage and
        // cover-type codes, giving keys such as "12/PP"; two rows with the same code would
        // overwrite each other in the map.
        Recordset rs = DbQuery(
            "SELECT ss.StructuralStage || '/' || ct.CoverType, oc.ECPercent FROM OutputEndingConditions oc"
            " JOIN StateClass sc ON sc.StateClassID = oc.StateClassID"
            " JOIN CoverType ct ON ct.CoverTypeID = sc.CoverTypeID"
            " JOIN StructuralStage ss ON ss.StructuralStageID = sc.StructuralStageID");
        for (; !rs.Eof(); rs.MoveNext()) out[rs.Fields(0).AsText()] = rs.Fields(1).AsDouble();
        return out;
    }
};

// --- the whole project ------------------------------------------------------

TEST_F(ProjectStore, SaveLoadSaveGivesTheSameRows) {
    BuildSample();
    // Values the load reads otherwise: an area of 0 reads as 100, and without
    // annual multiplier files the multipliers come from the database.
    model().gRegionArea(2) = 80.0f;
    runSettings().gMCSequence = 3;
    AddCalculatedAttribute();
    FakeResults();
    Settings().DBOutputEnabled(true);
    Settings().Enabled(dofClassesDetailed, true);
    // A save as new assigns the project its key, which is then read back from the model and from
    // the project object.
    ASSERT_TRUE(SaveProjectToDB(true));
    const int32_t id = model().gProjectID;
    ASSERT_GT(id, 0);
    EXPECT_EQ(gProject()->ID(), id);
    // Keys and stamps are left out because only the rows' content must survive the round trip.
    const Rows first = Dump(true);
    // One ending-condition row for each of the sample's four classes.
    ASSERT_EQ(first.at("OutputEndingConditions").size(), 4u);
    ASSERT_FALSE(first.at("CalculatedAttribute").empty());
    ASSERT_FALSE(first.at("CalculatedAttributeValue").empty());

    Load(id);
    ASSERT_EQ(model().gProjectID, id);
    EXPECT_EQ(model().gProjectName, "Sample");
    EXPECT_TRUE(GetOutputInDB());
    // The load reports output stored in the database, yet the results in memory are not valid
    // until a run.
    EXPECT_FALSE(model().gResultsValid);
    EXPECT_EQ(gProject()->AttCalcs()->Count(), 1);
    EXPECT_TRUE(Settings().DBOutputEnabled());
    EXPECT_FALSE(model().gBulkLoad);

    // A save of the stored project keeps its key and must write rows equal, apart from keys and
    // stamps, to those of the first save.
    ASSERT_TRUE(SaveProjectToDB(false));
    EXPECT_EQ(model().gProjectID, id);
    ExpectSameRows(first, Dump(true));
}

TEST_F(ProjectStore, StoredOutputSurvivesSavesWithoutNewResults) {
    BuildSample();
    FakeResults();
    Settings().DBOutputEnabled(true);
    SaveProjectToDB(true);
    const int32_t id = model().gProjectID;
    const auto means = StoredMeans();
    ASSERT_EQ(means.size(), 4u);
    // Class 3 in layer 4 of FakeResults, passed through SingleForDb as the stored single value.
    EXPECT_DOUBLE_EQ(means.at("12/PP"), SingleForDb(0.1f * 3 + 0.04f));

    // With output enabled or disabled, a save made without new results must keep the stored means,
    // six transition-mean rows (three groups × two intervals) and one OutputTime row.
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        Load(id);
        Settings().DBOutputEnabled(enabled);
        SaveProjectToDB(false);
        EXPECT_EQ(StoredMeans(), means);
        EXPECT_EQ(Count("OutputProbabilisticTransitionMean"), 6);
        EXPECT_EQ(Count("OutputTime"), 1);
    }
}

TEST_F(ProjectStore, InjectedFailureLeavesTheDatabaseAsItWas) {
    // Each case makes either the update of the Project row or the first insert into OutputTime
    // fail, for a new and for a stored project.
    struct Case {
        const char* name;
        bool isNew;
        const char* trigger;
    } cases[] = {
        {"last table saver, new project", true, "BEFORE UPDATE ON main.Project"},
        {"last table saver, stored project", false, "BEFORE UPDATE ON main.Project"},
        {"stored output, stored project", false, "BEFORE INSERT ON main.OutputTime"},
        {"stored output, new project", true, "BEFORE INSERT ON main.OutputTime"},
    };
    BuildSample();
    AddCalculatedAttribute();
    FakeResults();
    Settings().DBOutputEnabled(true);
    SaveProjectToDB(true);
    const int32_t stored = model().gProjectID;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new save is shown by key 0; the project object must carry the same key as the model.
        model().gProjectID = c.isNew ? 0 : stored;
        gProject()->ID(model().gProjectID);
        // Keys are kept in this dump so that any changed key also counts as a change.
        const Rows before = Dump(false);
        // A temporary trigger on the main table fires for the save's own statements; RAISE(ABORT)
        // makes that statement fail with the given text.
        DbExecute(std::string("CREATE TEMP TRIGGER inject ") + c.trigger +
                  " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
        try {
            SaveProjectToDB(c.isNew);
            ADD_FAILURE() << "the save did not fail";
        } catch (const KelvoError& e) {
            // The thrown error must carry the trigger's text, so the failure came from the
            // injected step.
            EXPECT_NE(e.description.find("injected failure"), std::string::npos) << e.description << " @ " << e.source;
        }
        // Dropped before the next case, so each case meets exactly one trigger.
        DbExecute("DROP TRIGGER temp.inject");
        // A transaction level of 0 means the failed save left no transaction open.
        EXPECT_EQ(gDB().TransLevel(), 0);
        // A failed new save must not keep the key it was given along the way.
        EXPECT_EQ(model().gProjectID, c.isNew ? 0 : stored);
        EXPECT_EQ(gProject()->ID(), model().gProjectID);
        ExpectSameRows(before, Dump(false));
    }
}

TEST_F(ProjectStore, SavingAProjectWhoseRowHasGoneFails) {
    BuildSample();
    SaveProjectToDB(true);
    const int32_t id = model().gProjectID;
    // Deleting the Project row alone already removes the StateClass rows, as the count below
    // shows; the failed save must not put any back.
    DbExecute("DELETE FROM Project WHERE ProjectID = ?", {id});
    const Rows before = Dump(false);
    // The failed save leaves the model's key as it was and the database unchanged.
    EXPECT_THROW(SaveProjectToDB(false), KelvoError);
    EXPECT_EQ(model().gProjectID, id);
    ExpectSameRows(before, Dump(false));
    EXPECT_EQ(Count("StateClass"), 0);
}

TEST_F(ProjectStore, SaveKeepsAStoredDescriptionOverAnEmptyOne) {
    BuildSample();
    SaveProjectToDB(true);
    // An empty description in memory must not overwrite the stored one; the save also copies the
    // stored text back into the model.
    model().gProjectDesc.clear();
    SaveProjectToDB(false);
    EXPECT_EQ(model().gProjectDesc, "A small model");
    EXPECT_EQ(DbQuery("SELECT Description FROM Project").Fields(0).AsText(), "A small model");
}

TEST_F(ProjectStore, ALoadLeavesNothingOfThePreviousProject) {
    BuildSample();
    SaveProjectToDB(true);
    const int32_t full = model().gProjectID;

    // A project with one region and nothing else.
    ResetModel();
    // A second project with one region and nothing else, so any array or lookup left over from the
    // full sample shows up after loading it.
    model().gProjectName = "Bare";
    SetRegions({"Only"});
    model().gCurRegion = 1;
    SaveProjectToDB(true);
    const int32_t bare = model().gProjectID;

    // The full project is loaded first so that its transition types, classes and names are in
    // memory.
    Load(full);
    ASSERT_EQ(model().gNumTransTypes, 3);
    // No reset between the two loads: the load itself must clear what the full project left
    // behind.
    model().gProjectID = bare;
    LoadProjectFromDB();
    const Model& m = model();
    // Every group-name slot, from 0 to MaxDistGrps, must be empty.
    for (int g = 0; g <= session().MaxDistGrps; ++g) EXPECT_EQ(m.gTransGroupNames(g), "") << g;
    EXPECT_EQ(m.gNumTransTypes, 0);
    EXPECT_EQ(m.gCoverTypeIndex(CoverTypeCountSlot), 0);
    // The cover-type lookup must no longer know any code from the earlier project.
    EXPECT_EQ(GetCoverTypeCode(1000), "");
    EXPECT_EQ(m.gNumClasses, 0);
    EXPECT_EQ(m.gNumIntervals, 0);
    EXPECT_EQ(m.gNumRegions, 1);
    EXPECT_EQ(m.gProjectName, "Bare");
    // The status strip shows the newly loaded project and its region.
    EXPECT_EQ(statusStrip().PRJLabel(), "Project: Bare");
    EXPECT_EQ(statusStrip().REGLabel(), "Region: Only");
}

// --- the Project row -------------------------------------------------------

class ProjectRow : public ProjectStore {
protected:
    // Each test gets the sample saved once as a new project, with its key kept in id.
    void SetUp() override {
        BuildSample();
        SaveProjectToDB(true);
        id = model().gProjectID;
    }
    // The assignments are pasted into the SQL as text, so only literal test values go there; the
    // key is bound as a parameter.
    void Set(const std::string& assignments) {
        DbExecute("UPDATE Project SET " + assignments + " WHERE ProjectID = ?", {id});
    }
    int32_t id = 0;
};

TEST_F(ProjectRow, TooManyTimestepsOrSimulationsAreCutWithAMessage) {
    // Both values are above what the load accepts: 1500 timesteps and the largest 32-bit count of
    // simulations.
    Set("Years = 1500, NumberMC = 2147483647");
    Load(id);
    EXPECT_EQ(runSettings().gYears, 1000);
    EXPECT_EQ(runSettings().gNumberMC, 300);
    // Exactly one message per value cut, timesteps first.
    ASSERT_EQ(host.messages.shown.size(), 2u);
    EXPECT_EQ(host.messages.shown[0].prompt,
              "The 'Number of Timesteps' found in the database is too large. It will be set to the max. value of 1000");
    EXPECT_EQ(host.messages.shown[1].prompt,
              "The 'Number of Simulations' found in the database is too large. It will be set to the max. value of 300");
    // The run status panels show the cut values and are enabled.
    EXPECT_EQ(runStatusBar().Panel(RunStatusBar::Years).Text, "Years: 1000");
    EXPECT_EQ(runStatusBar().Panel(RunStatusBar::MC).Text, "MC: 300");
    EXPECT_TRUE(runStatusBar().Panel(RunStatusBar::Years).Enabled);
    EXPECT_TRUE(runStatusBar().Panel(RunStatusBar::MC).Enabled);
    // The seed array is sized for at least the 300 simulations the load allows.
    EXPECT_GE(model().gSimulationSeeds.UBound(1), 300);
}

TEST_F(ProjectRow, RunSettingsThatAreEmptyOrZeroTakeTheirDefaults) {
    Set("Years = NULL, NumberMC = 0, PSize = NULL, Name = NULL");
    // Load() is not used here, because it would reset the run settings this test sets next; the
    // values set in memory are what the load falls back to.
    ResetModel();
    ResetRunSettings();
    RunSettings& rs = runSettings();
    rs.gYears = 77;
    rs.gNumberMC = 4;
    model().gProjectName = "Chosen";
    model().gProjectID = id;
    LoadProjectFromDB();
    EXPECT_EQ(rs.gYears, 77);
    EXPECT_EQ(rs.gNumberMC, 4);
    EXPECT_EQ(model().gProjectName, "Chosen");
    // Empty run settings do not stop the load: the sample's four classes still arrive.
    EXPECT_EQ(model().gNumClasses, 4);  // the rest of the load went on
    // No message box is shown; the notes go to the caller through LoadDefaultsTaken.
    EXPECT_TRUE(host.messages.shown.empty());
    // Said to the caller, which shows them.
    // NumberMC 0 is a value never set, not damage.
    const std::vector<std::string> said = {
        "Years (table Project) is empty or negative: the run takes 77 timesteps.",
        "PSize (table Project) is empty, 0 or negative: the run takes " + std::to_string(rs.gNumCells) + " cells.",
    };
    EXPECT_EQ(LoadDefaultsTaken(), said);

    // Negative is damage too; the notes are those of the last load only.
    Set("Years = 10, NumberMC = -2, PSize = 50");
    Load(id);
    ASSERT_EQ(LoadDefaultsTaken().size(), 1u);
    // rfind at position 0 is a starts-with test; the count at the end depends on the run settings
    // that Load reset.
    EXPECT_EQ(LoadDefaultsTaken()[0].rfind("NumberMC (table Project) is empty or negative: the run takes ", 0), 0u);
}

TEST_F(ProjectRow, SettingsTakenFromTheRow) {
    // Settings in the Project row that the load turns into model values, run settings and status
    // panels.
    Set("MultiplierOptions = '10,0,1,0', GMeanTimeInt = NULL, BatchSequence = '1,2,50',"
        " YearSequenceFilename = '', UseMult = 1, DoTrend = 0, UseTSD = 1");
    Load(id);
    const Model& m = model();
    // The comma list fills gMultOptions from index 0.
    EXPECT_EQ(m.gMultOptions(0), 10);
    EXPECT_EQ(m.gMultOptions(2), 1);
    // With no stored mean intervals, one interval covers the whole run.
    EXPECT_EQ(m.gNumGraphIntervals, 1);
    EXPECT_EQ(m.gGraphIntervalEnds(1), 5);    // the project's own run length
    EXPECT_EQ(m.gRegionSequence(1, 1), 1);    // one entry: the project's region
    EXPECT_EQ(runSettings().gMCSequence, 3);  // no annual multiplier file named
    EXPECT_TRUE(runStatusBar().Panel(RunStatusBar::TransMult).Enabled);
    EXPECT_FALSE(runStatusBar().Panel(RunStatusBar::TrendMult).Enabled);
    EXPECT_EQ(runStatusBar().Panel(RunStatusBar::TSD).Text, "TSD On");
    EXPECT_TRUE(runStatusBar().Panel(RunStatusBar::InitConds).Enabled);
    EXPECT_TRUE(m.gICSetUp);
    // One flag per region: the first region has a maximum TSD and the second does not.
    ASSERT_EQ(m.gICHasMaxTSD.UBound(1), 2);
    EXPECT_TRUE(m.gICHasMaxTSD(1));
    EXPECT_FALSE(m.gICHasMaxTSD(2));

    // Filled with 7, and the load is called without a reset, so memory still holds the 7s.
    model().gMultOptions.Fill(7);
    Set("MultiplierOptions = '0,0,0,0'");
    model().gProjectID = id;
    LoadProjectFromDB();
    // A row of four zeros leaves gMultOptions as memory held it.
    EXPECT_EQ(model().gMultOptions(0), 7);
}

// A project the load cannot read, or whose stored values are empty where the
// run needs them or out of the range anything may be sized to, is refused
// with the table, field and row named; no project stays open, so a save
// cannot overwrite the chosen project with what memory held.
TEST_F(ProjectRow, DamagedProjectsAreRefusedNamingTheRow) {
    // Selects the detail rows of this project's initial conditions through their header rows.
    const std::string ic = " WHERE InitialConditionsID IN (SELECT InitialConditionsID FROM InitialConditions"
                           " WHERE ProjectID = ?)";
    struct Case {
        std::string sql;   // one ? for the project's key (or its pathway set's)
        bool byPVT;
        std::string said;
    };
    // Each case damages one field or row, and the text is part of the refusal the load must give;
    // a % in the text stands for the project's key.
    const Case cases[] = {
        {"UPDATE Project SET RegionID = -1 WHERE ProjectID = ?", false,
         "The project 'Sample' (key %) names a region (RegionID -1) that is not in the database (table Project, field RegionID)."},
        {"DELETE FROM Project WHERE ProjectID = ?", false, "The project (key %) is not in the database."},
        {"UPDATE ProbabilisticTransition SET MinAge = NULL WHERE PVTID = ?", true,
         "The probabilistic pathway 007 from class 3DF in region 'North' (project 'Sample', table"
         " ProbabilisticTransition, field MinAge) has no value."},
        {"UPDATE ProbabilisticTransition SET Probability = NULL WHERE PVTID = ?", true, "field Probability) has no value."},
        {"UPDATE ProbabilisticTransition SET TSD = NULL WHERE PVTID = ?", true, "field TSD) has no value."},
        {"UPDATE ProbabilisticTransition SET RelativeAge = NULL WHERE PVTID = ?", true, "field RelativeAge) has no value."},
        {"UPDATE ProbabilisticTransition SET KeepRelAge = NULL WHERE PVTID = ?", true, "field KeepRelAge) has no value."},
        {"UPDATE ProbabilisticTransition SET Proportion = 'half' WHERE PVTID = ?", true,
         "field Proportion) holds the text 'half' where a number belongs."},
        {"UPDATE ProbabilisticTransition SET ToStateClassID = 99999 WHERE PVTID = ?", true,
         "The probabilistic pathway 007 from class 3DF in region 'North' (project 'Sample', table"
         " ProbabilisticTransition, field ToStateClassID) leads to a state class (key 99999) that is not one of the project's state classes."},
        {"UPDATE DeterministicTransition SET EndAge = NULL WHERE PVTID = ?", true,
         "The deterministic pathway of class 1DF (project 'Sample', table DeterministicTransition, field EndAge) has"
         " no value."},
        {"UPDATE InitialConditionsDetails SET TSD = NULL" + ic, false,
         "The initial-conditions record of class 1DF in region 'North' (project 'Sample', table"
         " InitialConditionsDetails, field TSD) has no value."},
        {"UPDATE InitialConditionsDetails SET Proportion = NULL" + ic, false, "field Proportion) has no value."},
        {"UPDATE Project SET RandomSeed = NULL WHERE ProjectID = ?", false,
         "The settings row of the project (project 'Sample', table Project, field RandomSeed) has no value."},
        {"UPDATE Project SET DOSummSCEna = 'yes' WHERE ProjectID = ?", false,
         "The settings row of the project (project 'Sample', table Project, field DOSummSCEna) holds the text 'yes' where"
         " true or false belongs."},
        {"UPDATE Project SET GNumStd = 40000 WHERE ProjectID = ?", false,
         "(project 'Sample', table Project, field GNumStd) holds 40000, which is not a whole number from -32768 to"
         " 32767."},
        {"UPDATE Project SET PSize = 2147483647 WHERE ProjectID = ?", false,
         "The settings row of the project (project 'Sample', table Project, field PSize) holds 2147483647; it must be"
         " a whole number from -2147483648 to 50000."},
        {"UPDATE Region SET RegionNumber = 30000 WHERE PVTID = ? AND RegionNumber = 2", true,
         "(project 'Sample', table Region, field RegionNumber) holds 30000; it must be a whole"
         " number from 1 to 100."},
        {"UPDATE TemporalMultiplier SET Simulation = 32767 WHERE ProbabilisticTransitionTypeID IN"
         " (SELECT ProbabilisticTransitionTypeID FROM ProbabilisticTransitionType WHERE ProjectID = ?)",
         false, "(project 'Sample', table TemporalMultiplier, field Simulation) holds 32767; it must be a whole number"
         " from 0 to 300."},
    };
    // One copy of the sample per case, each damaged its own way.
    std::vector<std::pair<int32_t, int32_t>> keys;   // project, pathway set
    // Each case gets its own copy of the sample, saved as new and then damaged, so no case affects
    // another; the name is set back to "Sample" because the second loop leaves "Chosen" in memory.
    for (const Case& c : cases) {
        model().gProjectName = "Sample";
        ASSERT_TRUE(SaveProjectToDB(true));
        keys.emplace_back(model().gProjectID, model().gPVTID);
        // The statement binds the key of the pathway set or of the project, as the case says.
        DbExecute(c.sql, {c.byPVT ? model().gPVTID : model().gProjectID});
    }
    // The loads run only after all copies exist, so a refused load cannot disturb the saving of a
    // later copy.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.sql);
        const int32_t project = keys[i].first;
        std::string said = c.said;
        // Puts the project's key in place of the %, as in "(key 12)".
        if (const size_t at = said.find('%'); at != std::string::npos)
            said.replace(at, 1, std::to_string(project));
        // Memory holds another name, so a refusal naming 'Sample' shows the name was taken from
        // the stored row.
        model().gProjectName = "Chosen";
        model().gProjectID = project;
        try {
            LoadProjectFromDB();
            ADD_FAILURE() << "the load did not refuse the project";
        } catch (const KelvoError& e) {
            // Every refusal begins with the same line, followed by CR LF.
            EXPECT_EQ(e.description.rfind("Error opening the project.\r\n", 0), 0u) << e.description;
            EXPECT_NE(e.description.find(said), std::string::npos) << e.description;
        }
        // Key 0 means no project stays open, and the bulk-load flag is cleared even though the
        // load threw.
        EXPECT_EQ(model().gProjectID, 0);
        EXPECT_FALSE(model().gBulkLoad);
    }
}

// Empty area and maximum TSD of the initial conditions take the defaults of
// an area of 0 and of no maximum TSD; the records still load.
TEST_F(ProjectRow, EmptyInitialConditionsHeadTakesItsDefaults) {
    // Both regions' headers lose their area and maximum TSD.
    DbExecute("UPDATE InitialConditions SET Area = NULL, MaxTSD = NULL WHERE ProjectID = ?", {id});
    Load(id);
    const Model& m = model();
    // An empty area reads as 100, and an empty maximum TSD as 0 with no maximum.
    EXPECT_EQ(m.gRegionArea(1), 100.0f);
    EXPECT_EQ(m.gICMaxTSD(1), 0);
    EXPECT_FALSE(m.gICHasMaxTSD(1));
    EXPECT_EQ(m.gICCount(1, 1), 2);   // the records of class 1DF
    const std::vector<std::string> said = {
        "Area of region 'North' (table InitialConditions) is empty, 0 or negative: the run takes 100.",
        "Area of region 'O'Brien' (table InitialConditions) is empty, 0 or negative: the run takes 100.",
    };
    // One note per region, in region order.
    EXPECT_EQ(LoadDefaultsTaken(), said);
}

TEST_F(ProjectRow, AFailureEndsTheLoadWithItsReason) {
    // A batch sequence the load cannot use, so the load must fail.
    Set("BatchSequence = '3,1'");
    model().gProjectID = id;
    try {
        LoadProjectFromDB();
        ADD_FAILURE() << "the load did not fail";
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.description.rfind("Error opening the project.\r\n", 0), 0u) << e.description;
    }
    // The bulk-load flag is cleared even when the load throws.
    EXPECT_FALSE(model().gBulkLoad);
}

TEST_F(ProjectRow, NamedFilesAreReadInOrderWhileBulkLoading) {
    // Names for all the project files, so that every reader is called.
    Set("AttributesFilename = 'a.att', TrendRuleFilename = 't.trd', LandscapeMultiplierFilename = 'f.lfm',"
        " PTMultiplierFilename = 'm.mlt', TemporalPatternFilename = 's.mse'");
    std::vector<std::string> calls;
    // Each fake reader checks that bulk loading is on when it is called and records its name; it
    // holds a reference to calls, which the fixture's destructor lets go by resetting the readers.
    auto record = [&](const char* what) {
        return [&calls, what] {
            EXPECT_TRUE(model().gBulkLoad) << what;
            calls.push_back(what);
        };
    };
    ProjectFileReaders& r = projectFileReaders();
    r.attributeFile = record("attribute");
    r.trendFile = record("trend");
    r.feedbackFiles = record("feedback");
    r.multiplierFile = record("multiplier");
    r.annualFiles = record("annual");
    Load(id);
    // The readers run in this fixed order.
    EXPECT_EQ(calls, (std::vector<std::string>{"attribute", "trend", "feedback", "multiplier", "annual"}));
    // The temporal-pattern and trend file names are kept in their slots of gProjectFiles.
    EXPECT_EQ(model().gProjectFiles(4), "s.mse");
    EXPECT_EQ(model().gProjectFiles(8), "t.trd");
    // Named annual multiplier files leave gMCSequence at 0, unlike the 3 the load sets when none
    // is named.
    EXPECT_EQ(runSettings().gMCSequence, 0);

    calls.clear();
    // Null and empty names skip their readers; the temporal-pattern name is still set, so only the
    // annual reader runs.
    Set("AttributesFilename = NULL, TrendRuleFilename = '', LandscapeMultiplierFilename = NULL,"
        " PTMultiplierFilename = NULL");
    Load(id);
    EXPECT_EQ(calls, std::vector<std::string>{"annual"});
}

// --- stored output ------------------------------------------------------------

TEST_F(ProjectStore, OutputRowsOfARun) {
    BuildSample();
    // A class without a cover type gets no row.
    const int gap = model().gNumClasses + 1;
    // One class beyond the sample's four that has no cover type; the count is put back after the
    // save.
    model().gNumClasses = static_cast<I16>(gap);
    FakeResults();
    Settings().DBOutputEnabled(true);
    SaveProjectToDB(true);
    model().gNumClasses = static_cast<I16>(gap - 1);
    // Four rows, not five: the class without a cover type gets none.
    EXPECT_EQ(Count("OutputEndingConditions"), 4);

    // Groups 1 and 5 (above the three types too), two intervals each.
    Recordset rs = DbQuery(
        "SELECT g.ProbabilisticTransitionGroup, om.IntervalStart, om.IntervalEnd, om.MeanPercent"
        " FROM OutputProbabilisticTransitionMean om JOIN ProbabilisticTransitionGroup g"
        " ON g.ProbabilisticTransitionGroupID = om.ProbabilisticTransitionGroupID ORDER BY 1, 2");
    std::vector<std::vector<double>> rows;
    for (; !rs.Eof(); rs.MoveNext())
        rows.push_back({rs.Fields(0).AsDouble(), rs.Fields(1).AsDouble(), rs.Fields(2).AsDouble(),
                        rs.Fields(3).AsDouble()});
    // Group 1 over timesteps 1–2 is (1 + 2) / 2 = 1.5 and over 3–5 is (3 + 4 + 5) / 3 = 4.0; group
    // 2 was not filled and gets 0; group 5 gets half of group 1.
    const std::vector<std::vector<double>> expected = {
        {1, 1, 2, 1.5}, {1, 3, 5, 4.0}, {2, 1, 2, 0.0}, {2, 3, 5, 0.0}, {5, 1, 2, 0.75}, {5, 3, 5, 2.0}};
    EXPECT_EQ(rows, expected);

    Recordset time = DbQuery("SELECT OutputTime, NumberMC FROM OutputTime");
    EXPECT_EQ(time.Fields(0).AsText(), "2024-03-05 14:15:16");
    EXPECT_EQ(time.Fields(1).AsInt(), 2);
}

TEST_F(ProjectRow, ManyPathwaysOfOneClassLoadIntoArraysSizedOnce) {
    // Class 2 holds two fire pathways and one beetle pathway in both regions;
    // 30 more beetle rows in North and 20 in O'Brien fill the same pathways,
    // so the class has 2 + 31 of them.
    const char* copies =
        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 40)"
        " INSERT INTO ProbabilisticTransition (PVTID, RegionID, ProbabilisticTransitionTypeID, StateClassID,"
        " ToStateClassID, MinAge, MaxAge, Probability, TSD, RelativeAge, KeepRelAge, Proportion, TSDmax, RelTSD)"
        " SELECT p.PVTID, p.RegionID, p.ProbabilisticTransitionTypeID, p.StateClassID, p.ToStateClassID, k.i,"
        " p.MaxAge, 0.5, p.TSD, p.RelativeAge, p.KeepRelAge, 1.0, p.TSDmax, p.RelTSD"
        " FROM ProbabilisticTransition p JOIN Region r ON r.RegionID = p.RegionID, k"
        " WHERE p.RelativeAge = 7 AND r.Name = ? AND k.i <= ? ORDER BY k.i";
    // Copies the pathway with RelativeAge 7 for each i from 1 to the bound, with MinAge i,
    // probability 0.5 and proportion 1; ORDER BY k.i inserts the copies in the order of i.
    DbExecute(copies, {"North", 30});
    DbExecute(copies, {"O'Brien", 20});
    Load(id);
    const Model& m = model();
    // In the first region, class 2 holds 2 + 31 = 33 pathways.
    ASSERT_EQ(m.gClassPathCount(1, 2), 33);
    // The pathway arrays are sized by the largest count over all regions: 33 in the first, 23 in
    // the second.
    EXPECT_EQ(m.gMaxPathways, 33);
    EXPECT_EQ(m.gPathProb.UBound(4), 33);
    EXPECT_EQ(m.gPathType.UBound(3), 33);
    for (int n = 4; n <= 33; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(m.gPathType(1, 2, n), m.gPathType(1, 2, 3));
        // Pathway n is copy n − 3, so its minimum age is n − 3; for example, pathway 4 is the copy
        // with MinAge 1.
        EXPECT_EQ(m.gPathAgeRange(0, 1, 1, 2, n), n - 3);
        EXPECT_DOUBLE_EQ(m.gPathProb(1, 1, 2, n).toNumber(), 0.5);
        // The second region has 20 copies, pathways 4 to 23; above 23 its probabilities stay
        // empty.
        if (n <= 23) EXPECT_EQ(m.gPathAgeRange(0, 1, 2, 2, n), n - 3);
        else EXPECT_TRUE(m.gPathProb(1, 2, 2, n).isEmpty());
    }
}

TEST_F(ProjectRow, WithoutStoredIntervalsTheMeansCoverTheProjectsOwnTimesteps) {
    Set("Years = 20, GMeanTimeInt = NULL, DODBOutputEna = 1");
    // The project open before ran 100 timesteps.
    runSettings().gYears = 100;
    model().gProjectID = id;
    // Called without a reset, so the 100 timesteps are still in memory and the load must replace
    // them.
    LoadProjectFromDB();
    Model& m = model();
    ASSERT_EQ(runSettings().gYears, 20);
    ASSERT_EQ(m.gNumGraphIntervals, 1);
    // The single interval ends at the project's 20 timesteps, not at the 100 held before.
    EXPECT_EQ(m.gGraphIntervalEnds(1), 20);

    m.gClassStats.Redim(5, 20, MaxClassSlots);
    m.gTransTypeStats.Redim(5, 20, session().NumTTypes());
    // Layer 4 of group 1 holds t, so its mean over 1–20 is 210 / 20 = 10.5.
    for (int t = 1; t <= 20; ++t) m.gTransTypeStats(4, t, TransGroupSlot(1)) = static_cast<float>(t);
    ResultsMade();
    SaveProjectToDB(false);
    Recordset rs = DbQuery(
        "SELECT g.ProbabilisticTransitionGroup, om.IntervalStart, om.IntervalEnd, om.MeanPercent"
        " FROM OutputProbabilisticTransitionMean om JOIN ProbabilisticTransitionGroup g"
        " ON g.ProbabilisticTransitionGroupID = om.ProbabilisticTransitionGroupID WHERE g.ProbabilisticTransitionGroup = 1");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(1).AsInt(), 1);
    EXPECT_EQ(rs.Fields(2).AsInt(), 20);
    EXPECT_DOUBLE_EQ(rs.Fields(3).AsDouble(), 10.5);
    // The default is the load's reading of an empty text, not a change.
    EXPECT_TRUE(DbQuery("SELECT GMeanTimeInt FROM Project WHERE ProjectID = ?", {id}).Fields(0).IsNull());
}

// Shares of a third are single values that seven digits do not give back:
// run, save, load and run again must allot the same cells.
TEST_F(ProjectStore, AnUnchangedProjectRunsTheSameAfterSaveAndLoad) {
    BuildSample();
    RunSettings& rs = runSettings();
    rs.gYears = 3;
    rs.gNumberMC = 1;
    rs.gNumCells = 300;  // 300 x 0.3333333 falls short of 100 cells
    rs.gRandomSeed = 12345.0f;
    ASSERT_TRUE(SaveProjectToDB(true));
    const int32_t id = model().gProjectID;
    Load(id);
    // Shares typed in as a third each.
    Model& m = model();
    // Clears the first region's initial-condition counts, so only the three shares added next
    // remain.
    for (int c = 1; c <= MaxClassSlots; ++c) m.gICCount(1, c) = 0;
    AddIC(1, 1, 0, 9, 0, 1.0f / 3.0f);
    AddIC(1, 2, 20, 99, 0, 1.0f / 3.0f);
    AddIC(1, 3, 0, 999, 0, 1.0f / 3.0f);
    m.gCurRegion = 1;
    // Runs go through the store's project access; it is uninstalled at the end of the test.
    InstallStoreProjectAccess();
    IRunWindow window;
    // Turns on the class summary, writes it to its own folder and returns the file's bytes, so two
    // runs can be compared byte for byte.
    auto runInto = [&](const char* folder) {
        Settings().Enabled(dofClassesSummary, true);
        Settings().outputFolder((dir / folder).string());
        RunStartModelClick(window, projectAccess());
        EXPECT_TRUE(model().gResultsValid) << host.messages.lastPrompt();
        return ReadFileBytes(dir / folder / "ClassesSummary.csv");
    };
    const std::string first = runInto("first");
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(SaveProjectToDB(false));
    Load(id);
    // The load gives back exactly the single value of a third, so the saved row kept its full
    // precision.
    ASSERT_EQ(model().gICProportion(1, 1, 1), 1.0f / 3.0f);
    // The same seed and the same shares must give the same summary file.
    EXPECT_EQ(runInto("second"), first);
    InstallProjectAccess(nullptr);
}

// DB output was never enabled on the fresh project's settings, so the save writes none and shows
// no progress window.
TEST_F(ProjectStore, NoOutputIsWrittenWhenItIsNotEnabled) {
    BuildSample();
    FakeResults();
    SaveProjectToDB(true);
    EXPECT_EQ(Count("OutputTime"), 0);
    EXPECT_EQ(Count("OutputEndingConditions"), 0);
    EXPECT_FALSE(host.progress.visible);
    EXPECT_TRUE(host.progress.prompts.empty());
}

TEST_F(ProjectStore, LoadingOutput) {
    BuildSample();
    SaveProjectToDB(true);
    const int32_t id = model().gProjectID;

    // Ending conditions without an OutputTime row, or with one without a
    // count, are not read as stored output, and a save would lose them.
    const auto refused = [&](const std::string& said) {
        model().gProjectID = id;
        try {
            LoadProjectFromDB();
            ADD_FAILURE() << "loaded";
        } catch (const KelvoError& e) {
            EXPECT_NE(e.description.find(said), std::string::npos) << e.description;
        }
    };
    // Ending conditions for every state class, with no OutputTime row.
    DbExecute("INSERT INTO OutputEndingConditions (ProjectID, StateClassID, ECPercent, ECmin, ECmax, ECSD)"
              " SELECT ?, StateClassID, 1, 0, 2, 0.5 FROM StateClass",
              {id});
    refused("(project 'Sample', table OutputEndingConditions, field ProjectID) is for class");

    // With the row: the statistics of an earlier run are cleared.
    DbExecute("INSERT INTO OutputTime (ProjectID, OutputTime, NumberMC) VALUES (?, '2023-01-02 03:04:05', 7)", {id});
    // A value from an earlier run, which loading the stored output must clear.
    model().gClassStats.Redim(5, 5, MaxClassSlots);
    model().gClassStats(4, 5, 1) = 9.0f;
    model().gProjectID = id;
    LoadProjectFromDB();
    EXPECT_TRUE(GetOutputInDB());
    EXPECT_EQ(dbOutput().gDBOutputNumberMC, 7);
    // One stored ending-condition row per class.
    EXPECT_EQ(dbOutput().gDBOutputEC.size(), 4u);
    EXPECT_EQ(model().gClassStats(4, 5, 1), 0.0f);
    EXPECT_EQ(DbDateText(*MainFormOutputTime()[1]), "2023-01-02 03:04:05");

    // The rows a save writes where the time of the results, or the results
    // themselves, were not known: they load as such.
    DbExecute("UPDATE OutputTime SET OutputTime = NULL WHERE ProjectID = ?", {id});
    model().gProjectID = id;
    LoadProjectFromDB();
    EXPECT_TRUE(GetOutputInDB());
    EXPECT_FALSE(MainFormOutputTime()[1].has_value());
    // A row without a count is refused.
    DbExecute("UPDATE OutputTime SET NumberMC = NULL WHERE ProjectID = ?", {id});
    refused("(project 'Sample', table OutputTime, field NumberMC)");
    // Restores the row, so the next step tests only the missing ending conditions.
    DbExecute("UPDATE OutputTime SET OutputTime = '2023-01-02 03:04:05', NumberMC = 7 WHERE ProjectID = ?", {id});

    // And without ending conditions the results are no longer valid.
    DbExecute("DELETE FROM OutputEndingConditions");
    // Set beforehand, so the load itself must clear it.
    model().gResultsValid = true;
    model().gProjectID = id;
    LoadProjectFromDB();
    EXPECT_FALSE(model().gResultsValid);
}

TEST_F(ProjectStore, LoadedOutputThatNoLongerFitsTheClassesIsDeleted) {
    BuildSample();
    FakeResults();
    Settings().DBOutputEnabled(true);
    SaveProjectToDB(true);
    const int32_t id = model().gProjectID;
    Load(id);
    // A class that did not exist when the output was stored makes the output no longer fit, so the
    // save deletes it.
    AddClass(static_cast<int16_t>(1000), 12, 0, 50);  // a class the output does not know
    SaveProjectToDB(false);
    EXPECT_FALSE(GetOutputInDB());
    EXPECT_EQ(Count("OutputTime"), 0);
    EXPECT_EQ(Count("OutputEndingConditions"), 0);
    EXPECT_EQ(Count("OutputProbabilisticTransitionMean"), 0);
}

TEST_F(ProjectStore, OutputMarkedForDeletionGoesAtTheNextSave) {
    BuildSample();
    FakeResults();
    Settings().DBOutputEnabled(true);
    SaveProjectToDB(true);
    const int32_t id = model().gProjectID;
    Load(id);
    // The output stays in the database until the next save removes it.
    MarkDBOutputForDeletion();
    SaveProjectToDB(false);
    EXPECT_FALSE(GetOutputInDB());
    EXPECT_EQ(Count("OutputTime"), 0);
    EXPECT_EQ(Count("OutputEndingConditions"), 0);
}

TEST_F(ProjectStore, OutputFunctionsRefuseProjectZero) {
    // Both functions return −1 for project key 0.
    EXPECT_EQ(DeleteDBOutput(0), -1);
    EXPECT_EQ(CountOutputClassMismatch(0), -1);
}

TEST_F(ProjectStore, SavingOutputShowsTheProgressWindow) {
    BuildSample();
    FakeResults();
    Settings().DBOutputEnabled(true);
    SaveProjectToDB(true);
    // The progress maximum is three steps per transition type, and one step is taken for each
    // group; the window is hidden again when the save ends.
    EXPECT_EQ(host.progress.max, 3 * model().gNumTransTypes);
    EXPECT_FALSE(host.progress.visible);
    EXPECT_EQ(host.progress.prompts, std::vector<std::string>{"Saving Mean Output"});
    EXPECT_EQ(host.progress.steps.size(), static_cast<size_t>(session().MaxDistGrps));
}

TEST(DbDates, TextAndBack) {
    const auto t = ParseDbDate("2021-12-31 23:59:58");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(DbDateText(*t), "2021-12-31 23:59:58");
    // Empty text, a date without a time, words and trailing characters are all refused.
    for (const char* bad : {"", "2021-12-31", "yesterday", "2021-12-31 23:59:58x"}) EXPECT_FALSE(ParseDbDate(bad)) << bad;
}

}  // namespace
