/*
 * Gives each test a fresh session, run settings, model and text-file state, plus a project
 * database opened through gDB for the test's lifetime. The database is copied from the blank
 * template when one is built, and created by the schema otherwise. Static builders write straight
 * into the global model's arrays, and BuildSample combines them into one small two-region model.
 * Builders depend on order: classes must exist before SetSuccessor and AddPath name them, and
 * regions before AddPath and AddIC, which loop over gNumRegions. SaveAll writes every table in one
 * committed transaction and keeps the project and pathway-set keys, which LoadAll needs after it
 * resets the model.
 */
#include "store_fixture.h"

#include <algorithm>

#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/ModelChecks.h"
#include "core/model/RedimModelArrays.h"
#include "core/schema/SchemaCatalog.h"
#include "core/TextFileContext.h"

namespace fs = std::filesystem;

// Every global is reset before the database is opened. The TempDir member dir is constructed
// before this body runs, so dbPath lies inside this test's own folder.
StoreTest::StoreTest() {
    ResetSession();
    ResetRunSettings();
    ResetModel();
    SetModelWindows(nullptr);
    ResetTextFiles();
    dbPath = dir / "Test.mdb";
    const fs::path blank = fs::path(KELVO_BIN_DIR) / "Kelvo_Blank.mdb";
    // With default options, copy_file throws if Test.mdb already exists in dir.
    if (fs::exists(blank)) fs::copy_file(blank, dbPath);
    else schema::CreateBlankDatabase(dbPath);
    // The database stays open until the destructor closes it, so every helper and test body works
    // against this one file.
    gDB().OpenDB(dbPath.string());
}

// Closes the database that the constructor opened; the ScopedGDB member is destroyed only after
// this body has run.
StoreTest::~StoreTest() { gDB().CloseDB(); }

// Group names and descriptions are indexed directly by the group number. at() checks g against the
// containers' size and throws rather than writing past them.
void StoreTest::AddGroup(int g, const std::string& name, const std::string& desc) {
    Model& m = model();
    m.gTransGroupNames.at(g) = name;
    m.gTransGroupDescriptions.at(g) = desc;
}

// Registers the code to get its internal number, then grows each per-type array by one while
// keeping earlier values. The type is then linked both ways: gTypeCodeByIndex maps index to
// number, and gTransTypeIndex maps number to index. In the sample, "007" becomes index 1, and "7"
// becomes index 2 with groups 2 and 5 in slots 1 and 2.
int StoreTest::AddType(const std::string& code, const std::string& name, const std::string& desc,
                       std::vector<int> groups) {
    Model& m = model();
    const int16_t number = AddTransTypeCode(code);
    const int t = ++m.gNumTransTypes;
    m.gTypeCodeByIndex.RedimPreserve(t);
    m.gTransTypeNames.RedimPreserve(t);
    m.gTransTypeDescriptions.RedimPreserve(t);
    // Each type has a column of three group slots; the slots are filled from 1 in the order of
    // groups, and unused slots are left as they are.
    m.gTransTypeGroups.RedimPreserve(3, t);
    m.gTypeCodeByIndex(t) = number;
    m.gTransTypeNames(t) = name;
    m.gTransTypeDescriptions(t) = desc;
    m.gTransTypeIndex(number) = static_cast<I16>(t);
    for (size_t k = 0; k < groups.size(); ++k) m.gTransTypeGroups(static_cast<int>(k) + 1, t) = static_cast<I16>(groups[k]);
    return t;
}

// The running count of cover types is kept in gCoverTypeIndex at CoverTypeCountSlot. Each new
// cover takes one more than that count as its ordinal. The name and abbreviation are keyed by the
// internal number, while the description is stored by ordinal.
int16_t StoreTest::AddCover(const std::string& code, const std::string& name, const std::string& abbrev,
                            const std::string& desc) {
    Model& m = model();
    const int16_t number = AddCoverTypeCode(code);
    const int ordinal = ++m.gCoverTypeIndex(CoverTypeCountSlot);
    m.gCoverTypeIndex(number) = static_cast<I16>(ordinal);
    SetCoverTypeName(number, name);
    SetCoverTypeAbbrev(number, abbrev);
    m.gCoverTypeDescs(ordinal) = desc;
    return number;
}

// Stage name, abbreviation and description are all keyed by the stage number itself. The sample's
// stages 1, 3 and 12 therefore leave gaps in between.
void StoreTest::AddStage(int s, const std::string& name, const std::string& abbrev, const std::string& desc) {
    Model& m = model();
    SetStageName(static_cast<int16_t>(s), name);
    m.gStageAbbrevs(s) = abbrev;
    m.gStageDescriptions(s) = Var(desc);
}

// Names fill slots starting at 1. An empty list sets gNumRegions to 0 and stores no names.
void StoreTest::SetRegions(const std::vector<std::string>& names) {
    Model& m = model();
    m.gNumRegions = static_cast<I16>(names.size());
    RedimModelArrays(3);
    m.gRegionNames.Redim(m.gNumRegions);
    for (size_t r = 0; r < names.size(); ++r) m.gRegionNames(static_cast<int>(r) + 1) = names[r];
}

// The new class takes the index gNumClasses + 1 in pathway set 1. Its dictionary key is the state
// class code built from the stage and the cover's code, so stage 1 with "2PP" and stage 12 with
// "PP" produce the same text.
int StoreTest::AddClass(int16_t cover, int16_t stage, int16_t startAge, int16_t endAge) {
    Model& m = model();
    const int16_t c = static_cast<int16_t>(m.gNumClasses + 1);
    const int16_t number = SetClassDictEntry(StateClassCode(stage, GetCoverTypeCode(cover)), c);
    SetClassParts(number, cover, stage, c);
    m.gClassCover(1, c) = cover;
    m.gClassStage(1, c) = stage;
    m.gClassStartAge(1, c) = startAge;
    m.gClassEndAge(1, c) = endAge;
    m.gNumClasses = c;
    m.gPVTClassCount(1) = c;
    // Slot arrays grow in blocks of eight. For c = 1, gMaxSlot becomes ((0 / 8) + 1) * 8 - 1 = 7;
    // for c = 9 it becomes (1 + 1) * 8 - 1 = 15. Values already held are kept.
    if (m.gMaxSlot < c - 1) {
        m.gMaxSlot = static_cast<I16>(((c - 1) / 8 + 1) * 8 - 1);
        m.gSlotClass.RedimPreserve(m.gMaxSlot);
        m.gSlotOccupied.RedimPreserve(m.gMaxSlot);
    }
    m.gSlotClass(c - 1) = c;
    m.gSlotOccupied(c - 1) = 1;
    m.gClassSlot(c) = c;
    m.gClassSlot(0) = 1;
    return c;
}

// Pathway 0 of class c receives the cover and stage of class d, so d must already have been added.
void StoreTest::SetSuccessor(int c, int d) {
    Model& m = model();
    m.gPathToCover(1, c, 0) = m.gClassCover(1, d);
    m.gPathToStage(1, c, 0) = m.gClassStage(1, d);
}

// Appends pathway n to class c in set 1. The target is stored as d's cover and stage, not as d's
// index. The age after a self-pathway is c's start age; otherwise it is relAge plus d's start age.
// For example, class 2 to class 4 with relAge 2 gives 2 + 5 = 7.
int StoreTest::AddPath(int c, int typeIndex, int d, int16_t relAge, bool keep, std::vector<PathValues> regions) {
    Model& m = model();
    const int n = ++m.gClassPathCount(1, c);
    m.gPathType(1, c, n) = m.gTypeCodeByIndex(typeIndex);
    m.gPathToCover(1, c, n) = m.gClassCover(1, d);
    m.gPathToStage(1, c, n) = m.gClassStage(1, d);
    m.gPathRelativeAge(1, c, n) = relAge;
    m.gPathKeepRelAge(1, c, n) = keep;
    m.gPathAgeAfter(1, c, n) = d == c ? m.gClassStartAge(1, c) : static_cast<I16>(relAge + m.gClassStartAge(1, d));
    for (int r = 1; r <= m.gNumRegions; ++r) {
        // A region past the end of the list reuses the last entry. For example, the single value
        // given for class 4's beetle pathway serves both regions.
        const PathValues& v = regions[std::min<size_t>(r - 1, regions.size() - 1)];
        // Stores prob times propn. For the first fire pathway in region 1, this is 0.02 * 0.6 =
        // 0.012.
        m.gPathProb(1, r, c, n) = Var(v.prob * v.propn);
        m.gPathPropn(1, r, c, n) = v.propn;
        m.gPathAgeRange(0, 1, r, c, n) = v.minAge;
        m.gPathAgeRange(1, 1, r, c, n) = v.maxAge;
        m.gPathMinTSD(1, r, c, n) = v.minTSD;
        m.gPathMaxTSD(1, r, c, n) = v.maxTSD;
        m.gPathRelTSD(1, r, c, n) = v.relTSD;
    }
    return n;
}

// Appends record k for region r and class c. Slot 0 of gICAges holds the minimum age and slot 1
// the maximum.
void StoreTest::AddIC(int r, int c, int16_t minAge, int16_t maxAge, int16_t tsd, float proportion) {
    Model& m = model();
    const int k = ++m.gICCount(r, c);
    // When k passes the current record bound, all three arrays grow to k records across every
    // region and MaxClassSlots classes, keeping the values already stored.
    if (k > m.gICAges.UBound(4)) {
        const int R = m.gNumRegions;
        m.gICAges.RedimPreserve(R, MaxClassSlots, 1, k);
        m.gICTSD.RedimPreserve(R, MaxClassSlots, k);
        m.gICProportion.RedimPreserve(R, MaxClassSlots, k);
    }
    m.gICAges(r, c, 0, k) = minAge;
    m.gICAges(r, c, 1, k) = maxAge;
    m.gICTSD(r, c, k) = tsd;
    m.gICProportion(r, c, k) = proportion;
}

void StoreTest::BuildSample() {
    Model& m = model();
    RunSettings& rs = runSettings();
    m.gProjectName = "Sample";
    m.gProjectDesc = "A small model";

    AddGroup(1, "Fire", "Wildfire");
    AddGroup(2, "Insects", "");
    AddGroup(5, "Harvest", "Cutting");
    const int fire = AddType("007", "Fire", "Stand-replacing fire", {1});
    const int beetle = AddType("7", "Beetle", "", {2, 5});
    const int harvest = AddType("HX", "Harvest", "Clearcut", {5});

    const int16_t df = AddCover("DF", "Douglas-fir", "DF", "Dry forest");
    const int16_t pp = AddCover("PP", "Ponderosa pine", "PP", "");
    const int16_t pp2 = AddCover("2PP", "Second pine", "P2", "Look-alike code");
    AddStage(1, "Seedling", "S", "Young");
    AddStage(3, "Pole", "P", "");
    AddStage(12, "Mature", "M", "Old");

    SetRegions({"North", "O'Brien"});

    const int c1 = AddClass(df, 1, 0, 19);
    const int c2 = AddClass(df, 3, 20, 99);
    const int c3 = AddClass(pp, 12, 0, 999);
    const int c4 = AddClass(pp2, 1, 5, 50);
    SetSuccessor(c1, c2);
    SetSuccessor(c2, c2);
    SetSuccessor(c3, c3);
    SetSuccessor(c4, c3);

    // Class 2: two fire pathways (0.6 to class 1, 0.4 to class 4), then a self pathway.
    AddPath(c2, fire, c1, 0, false, {{0.02, 0.6, 20, 80, 0, 9999, -9999}, {0.03, 0.6, 25, 70, 1, 500, 3}});
    AddPath(c2, fire, c4, 2, true, {{0.02, 0.4, 20, 80, 0, 9999, -9999}, {0.03, 0.4, 25, 70, 1, 500, 3}});
    AddPath(c2, beetle, c2, 7, false, {{0.01, 1.0}, {0.0, 0.0}});
    AddPath(c3, harvest, c1, 0, false, {{0.05, 1.0, 100, 999}});
    AddPath(c4, beetle, c3, -3, false, {{0.2, 0.5}});

    CheckClasses();  // current-set tables and types in use (region 0 takes its records)
    m.gCurRegion = 1;

    // Indexes 1 and 2 of gRegionArea match the two regions set above.
    m.gRegionArea(1) = 250.0f;
    m.gRegionArea(2) = 80.0f;
    m.gICMaxTSD(1) = 30;
    AddIC(1, c1, 10, 20, 0, 0.1f);
    AddIC(1, c1, 10, 40, 0, 0.2f);  // merges with the record before
    AddIC(1, c1, 0, 9, 0, 0.25f);
    AddIC(1, c2, 20, 99, 5, 0.45f);
    AddIC(1, c4, 5, 50, 0, 0.0f);   // no share: not stored
    AddIC(2, c3, 0, 999, 0, 1.0f);
    m.gICSetUp = true;

    // The TSD group dictionary is keyed by the type's internal number, not by its index.
    m.gTSDGroupDict[m.gTypeCodeByIndex(fire)] = 1;
    m.gTSDGroupDict[m.gTypeCodeByIndex(harvest)] = 5;

    // Besides the per-region rows 1 and 2, rows R + 1 and R + 2 of gProbMult are also written.
    const int R = m.gNumRegions;
    m.gProbMult(R + 1, fire) = 100.0f;   // minimum only
    m.gProbMult(R + 2, harvest) = 40.5f;
    m.gProbMult(1, fire) = 1.5f;
    m.gProbMult(2, beetle) = 0.3f;

    // Three intervals take four starts, 0, 10, 50 and 100, held at indexes 0 through 3.
    m.gNumIntervals = 3;
    m.gIntervalStarts.Redim(3);
    m.gIntervalStarts(0) = 0;
    m.gIntervalStarts(1) = 10;
    m.gIntervalStarts(2) = 50;
    m.gIntervalStarts(3) = 100;
    m.gGroupAreaLimits(1, 3) = 5.0f;
    m.gGroupAreaLimits(1, 4) = 50.0f;
    m.gGroupAreaLimits(5, 6) = 0.1f;

    rs.gNumberMC = 2;
    rs.gYears = 5;
    // As RedimTemporalMultipliersTest shows, mode 0 only records the bounds (2 simulations, 5
    // years, every type). Mode 1 then allocates the array at those bounds, filled with 1.0, so the
    // three writes below fall inside it.
    RedimTemporalMultipliers(2, 5, m.gNumTransTypes, 0);
    RedimTemporalMultipliers(2, 5, m.gNumTransTypes, 1);
    m.gTemporalMults(1, 3, fire) = 2.0;
    m.gTemporalMults(2, 5, fire) = 0.0;
    m.gTemporalMults(2, 1, harvest) = 0.125;
}

// The project row is inserted first for a new project, and its record is updated last, after all
// other tables are written. The keys are copied only after the commit, so LoadAll can find the
// rows again once ResetModel has cleared the model.
void StoreTest::SaveAll(bool isNew, const KeptInitialConditions& kept) {
    Model& m = model();
    gDB().StartTrans();
    if (isNew) InsertProjectRecord();
    SaveTransitionDefsToDB();
    SaveCoverTypesToDB();
    SaveStagesToDB();
    SaveStateClassesToDB();
    SavePVTToDB(isNew);
    SaveInitialConditionsToDB(kept);
    SaveTSDGroupsToDB();
    SaveAreaLimitsByType();
    SaveAreaLimitsByGroup();
    SaveTransitionMultipliers();
    SaveTemporalMultipliers();
    UpdateProjectRecord(detailedOutput);
    gDB().CommtTrans();
    projectID = m.gProjectID;
    pvtID = m.gPVTID;
}

// The project ID is restored before any load runs. The pathway-set ID is set just before
// LoadPVTFromDB. Run settings are not reset. If LoadPVTFromDB fails, ASSERT_TRUE returns from
// LoadAll and skips the loads that follow.
void StoreTest::LoadAll() {
    ResetModel();
    Model& m = model();
    m.gProjectID = projectID;
    RedimModelArrays(0);
    LoadTransitionDefsFromDB();
    LoadCoverTypesFromDB();
    LoadStagesFromDB();
    LoadStateClassesFromDB();
    m.gPVTID = pvtID;
    ASSERT_TRUE(LoadPVTFromDB());
    LoadInitialConditionsFromDB();
    LoadAreaLimitsByType();
    LoadAreaLimitsByGroup();
    LoadTransitionMultipliers();
    LoadTemporalMultipliers();
}

// Counts every row of the table, whatever project owns it.
long StoreTest::Count(const std::string& table) {
    return DbQuery("SELECT count(*) FROM " + table).Fields(0).AsLong();
}
