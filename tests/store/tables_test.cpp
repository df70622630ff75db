// Edge cases of single tables: what is stored, what is skipped, what a load
// makes of unusual rows.
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/RedimModelArrays.h"
#include "core/TextFileContext.h"
#include "store/DbValues.h"
#include "store/StoreDetail.h"
#include "store_fixture.h"

namespace {

// Reads the first column of the first row as text.
std::string Text(const std::string& sql, std::vector<DbValue> params = {}) {
    return DbQuery(sql, std::move(params)).Fields(0).AsText();
}

// InsertProjectRecord leaves the new key in model().gProjectID, which the callers read straight
// after.
void NewProjectRow(const std::string& name) {
    model().gProjectName = name;
    gDB().StartTrans();
    InsertProjectRecord();
    gDB().CommtTrans();
}

// Returns the KelvoError that fn throws; other exception types pass through. If nothing is thrown,
// it records a failure and returns an error numbered 0 with empty text, so the caller's checks
// fail on that instead.
KelvoError ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const KelvoError& e) {
        return e;
    }
    ADD_FAILURE() << "no error";
    return KelvoError(0, "", "");
}

// ---- project record -------------------------------------------------------------

TEST_F(StoreTest, ProjectRecordColumns) {
    BuildSample();
    Model& m = model();
    // A 60-character name is stored cut to 50 characters, while the model keeps all 60.
    m.gProjectName = std::string(60, 'N');
    // The multiplier file name is stored empty and also cleared in the model by the save.
    m.gMultFileName = "old.mlt";
    m.gProjectFiles(8) = "trend.TRD";
    // The disabled-groups text has one T or F for each of the MaxDistGrps groups, so five
    // characters here.
    session().MaxDistGrps = 5;
    m.gDisabledTransGroups.Redim(7);
    m.gDisabledTransGroups(4) = 1;
    m.gDisabledTransGroups(6) = 1;
    detailedOutput.Enabled(dofTransitionsDetailed, true);
    detailedOutput.timestepInterval(dofTransitionsDetailed, 5);
    detailedOutput.Minimized(dofTransitionsDetailed, true);
    detailedOutput.DBOutputEnabled(true);
    detailedOutput.outputFolder("/data/out");
    runSettings().gUseTSD = true;
    SaveAll(true);

    Recordset row = DbQuery("SELECT * FROM Project WHERE ProjectID = ?", {projectID});
    EXPECT_EQ(row.Fields("Name").AsText(), std::string(50, 'N'));
    EXPECT_EQ(m.gProjectName.size(), 60u);
    EXPECT_EQ(row.Fields("Description").AsText(), "A small model");
    EXPECT_EQ(row.Fields("PVTID").AsLong(), pvtID);
    EXPECT_EQ(row.Fields("RegionID").AsLong(), m.gRegionIDs(1));
    EXPECT_EQ(row.Fields("TSD").AsLong(), 0);
    EXPECT_EQ(row.Fields("RandomSeed").AsDouble(), -1.0);
    EXPECT_EQ(row.Fields("PTMultiplierFilename").AsText(), "");
    EXPECT_EQ(m.gMultFileName, "");
    EXPECT_EQ(row.Fields("TrendRuleFilename").AsText(), "trend.TRD");
    EXPECT_EQ(row.Fields("DisableProbabilisticTransitions").AsText(), "FTFTF");
    EXPECT_EQ(row.Fields("DOPath").AsText(), "/data/out");
    EXPECT_EQ(row.Fields("DOSummSCTS").AsLong(), 1);  // interval 0 reads as 1

    // gUseTSD is cleared first, so the check below shows that TakeDetailedOutputColumns sets it
    // from the row.
    CDetailedOutput loaded;
    runSettings().gUseTSD = false;
    TakeDetailedOutputColumns(row, loaded);
    EXPECT_TRUE(runSettings().gUseTSD);
    // The loop covers output kinds 0 to 4.
    for (int i = 0; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded.Enabled(i), detailedOutput.Enabled(i));
        EXPECT_EQ(loaded.timestepInterval(i), detailedOutput.timestepInterval(i));
        EXPECT_EQ(loaded.Minimized(i), detailedOutput.Minimized(i));
    }
    EXPECT_TRUE(loaded.DBOutputEnabled());
    EXPECT_EQ(loaded.outputFolderSetting(), "/data/out");
}

TEST_F(StoreTest, RandomSeedIsStoredAsMinusOneUnlessPositive) {
    BuildSample();
    SaveAll(true);
    // Zero and negative seeds are stored as -1, while positive seeds are stored as given,
    // including fractions such as 0.3.
    for (auto [seed, stored] : {std::pair{0.0f, -1.0}, {-1.0f, -1.0}, {12345.0f, 12345.0}, {0.3f, 0.3}}) {
        runSettings().gRandomSeed = seed;
        gDB().StartTrans();
        UpdateProjectRecord(detailedOutput);
        gDB().CommtTrans();
        // The database holds only this one project, so the query needs no WHERE clause.
        EXPECT_EQ(DbQuery("SELECT RandomSeed FROM Project").Fields(0).AsDouble(), stored) << seed;
    }
}

TEST_F(StoreTest, AnIntervalTheDatabaseRefusesFailsTheUpdate) {
    BuildSample();
    SaveAll(true);
    // The database refuses 1001, and the error raised names the field.
    detailedOutput.timestepInterval(dofTransitionsByClassesSummary, 1001);
    EXPECT_NE(ErrorOf([&] { UpdateProjectRecord(detailedOutput); }).description.find("Timestep Interval"),
              std::string::npos);
}

// Both projects hold the T/F form. CheckGMeanTimeInt clears it only for the current project a. A
// comma-separated value in a is kept on the next call.
TEST_F(StoreTest, CheckGMeanTimeIntClearsOnlyTheOldFormOfItsProject) {
    NewProjectRow("A");
    const int32_t a = model().gProjectID;
    NewProjectRow("B");
    const int32_t b = model().gProjectID;
    DbExecute("UPDATE Project SET GMeanTimeInt = ? WHERE ProjectID = ?", {"TFFT", a});
    DbExecute("UPDATE Project SET GMeanTimeInt = ? WHERE ProjectID = ?", {"TFFT", b});
    model().gProjectID = a;
    CheckGMeanTimeInt();
    EXPECT_TRUE(DbQuery("SELECT GMeanTimeInt FROM Project WHERE ProjectID = ?", {a}).Fields(0).IsNull());
    EXPECT_EQ(Text("SELECT GMeanTimeInt FROM Project WHERE ProjectID = ?", {b}), "TFFT");
    DbExecute("UPDATE Project SET GMeanTimeInt = ? WHERE ProjectID = ?", {"1,10,50", a});
    CheckGMeanTimeInt();
    EXPECT_EQ(Text("SELECT GMeanTimeInt FROM Project WHERE ProjectID = ?", {a}), "1,10,50");
}

// ---- definitions ------------------------------------------------------------------

TEST_F(StoreTest, GroupLimitOfTheSessionIsChecked) {
    NewProjectRow("Groups");
    const int32_t id = model().gProjectID;
    struct Case {
        std::vector<int> codes;
        std::string ending;
    };
    // Thirty-one rows with the same code exceed MaxGrp 30 by count. Codes 1, 2 and 40 exceed it by
    // their highest value. Both cases fail with error number -1.
    const Case cases[] = {
        {std::vector<int>(31, 1), "the number you have defined in ProbabilisticTransitionGroup (31)."},
        {{1, 2, 40}, "the highest code value you have defined in ProbabilisticTransitionGroup (40)."},
    };
    for (const Case& c : cases) {
        DbExecute("DELETE FROM ProbabilisticTransitionGroup");
        for (int code : c.codes)
            DbExecute("INSERT INTO ProbabilisticTransitionGroup (ProjectID, ProbabilisticTransitionGroup, Name)"
                      " VALUES (?, ?, 'G')",
                      {id, code});
        const KelvoError e = ErrorOf([] { LoadTransitionDefsFromDB(); });
        EXPECT_EQ(e.number, -1);
        EXPECT_EQ(e.description, "The GlobalSetting.MaxGrp value of 30 is not large enough to support " + c.ending);
    }
}

TEST_F(StoreTest, UnnamedGroupsAndTypesAreNotStored) {
    BuildSample();
    // With group 2 and type 3 left unnamed, only groups 1 and 5 and types 007 and 7 are stored.
    // The memberships are then 007 in 1 and 7 in 5.
    model().gTransGroupNames(2) = "";        // Beetle's first group
    model().gTransTypeNames(3) = "";         // HX
    model().gTransTypeInUse(3) = 0;
    SaveAll(true);
    EXPECT_EQ(Count("ProbabilisticTransitionGroup"), 2);
    EXPECT_EQ(Count("ProbabilisticTransitionType"), 2);
    EXPECT_EQ(Count("ProbTransGroupProbTrans"), 2);  // 007 in 1, 7 in 5
    // An empty description is stored as a single space and reads back as empty.
    EXPECT_EQ(Text("SELECT Description FROM ProbabilisticTransitionType WHERE ProbabilisticTransitionType = '7'"),
              " ");
    LoadTransitionDefsFromDB();
    EXPECT_EQ(model().gTransTypeGroups(1, 2), 5);  // the unstored group's membership is gone
    EXPECT_EQ(model().gTransTypeDescriptions(2), "");
}

// A group given a type twice in memory is one membership: one row, read
// back into one slot.
TEST_F(StoreTest, AGroupGivenATypeTwiceIsStoredOnce) {
    BuildSample();
    Model& m = model();
    // The row count is taken from the first save. Type 2's groups then become g, g, second, and
    // the second save must give the same count. The load compacts them to g, second, 0.
    const long rows = [&] {
        SaveAll(true);
        return Count("ProbTransGroupProbTrans");
    }();
    const int16_t g = m.gTransTypeGroups(1, 2);  // "7"
    ASSERT_GT(g, 0);
    const int16_t second = m.gTransTypeGroups(2, 2);
    m.gTransTypeGroups(2, 2) = g;
    m.gTransTypeGroups(3, 2) = second;
    SaveAll(false);
    EXPECT_EQ(Count("ProbTransGroupProbTrans"), rows);
    LoadTransitionDefsFromDB();
    EXPECT_EQ(m.gTransTypeGroups(1, 2), g);
    EXPECT_EQ(m.gTransTypeGroups(2, 2), second);
    EXPECT_EQ(m.gTransTypeGroups(3, 2), 0);
}

TEST_F(StoreTest, StagesExistThroughTheirAbbreviation) {
    BuildSample();
    Model& m = model();
    // Stage 7 has a name but no abbreviation and is not stored. Stage 8 has an abbreviation but no
    // name and is stored under the name UnknownStage.
    SetStageName(7, "No abbreviation");
    m.gStageAbbrevs(8) = "X";  // no name
    SaveAll(true);
    EXPECT_EQ(Text("SELECT count(*) FROM StructuralStage WHERE StructuralStage = 7"), "0");
    EXPECT_EQ(Text("SELECT Name FROM StructuralStage WHERE StructuralStage = 8"), "UnknownStage");
    LoadStagesFromDB();
    EXPECT_EQ(m.gStageAbbrevs(8), "X");
    EXPECT_EQ(m.gStageAbbrevs(3), "P");
    // A stage the model cannot hold is refused, not left out of the load
    // (and so out of the next save).
    DbExecute("INSERT INTO StructuralStage (ProjectID, StructuralStage, Name, Abbreviation) VALUES (?, 120, 'Big', 'B')",
              {projectID});
    EXPECT_NE(ErrorOf([] { LoadStagesFromDB(); })
                  .description.find("The structural stage 120 (table StructuralStage, field StructuralStage) is not a"
                                    " stage number from 0 to 99."),
              std::string::npos);
}

TEST_F(StoreTest, AClassWhoseCoverTypeHasNoCodeIsNotStored) {
    BuildSample();
    // Class number 1004 points at cover 1500, which AddCover never created. The count stays at the
    // sample's four classes.
    SetClassParts(1004, 1500, 3, 5);  // cover number without a code
    SaveAll(true);
    EXPECT_EQ(Count("StateClass"), 4);
}

TEST_F(StoreTest, MoreThan480ClassesFailTheLoad) {
    BuildSample();
    SaveAll(true);
    const int32_t stage = DbQuery("SELECT min(StructuralStageID) FROM StructuralStage").Fields(0).AsLong();
    const int32_t cover = DbQuery("SELECT min(CoverTypeID) FROM CoverType").Fields(0).AsLong();
    // Adding 480 rows to the sample's four gives 484 classes, and the load fails with
    // SubscriptOutOfRange.
    for (int i = 0; i < 480; ++i)
        gDB().AddRecord("StateClass", {projectID, cover, stage}, true);
    EXPECT_EQ(ErrorOf([] { LoadStateClassesFromDB(); }).number, kelvo_err::SubscriptOutOfRange);
}

// ---- pathway set ----------------------------------------------------------------------

TEST_F(StoreTest, PathwaySetNameWordsJoinAndTheFileBaseNameKeepsTheStoredText) {
    BuildSample();
    // Runs of spaces join the words with an underscore, while gFileBaseName keeps the stored text
    // unchanged.
    model().gPVTNames(1) = "Two  words ";
    SaveAll(true);
    LoadAll();
    EXPECT_EQ(model().gPVTNames(1), "Two_words");
    EXPECT_EQ(textFiles().gFileBaseName, "Two  words ");

    // A 55-character name is stored as 50. gCurRegion is set again because LoadAll started from a
    // reset model. Region 2, named O'Brien, has no description and gets the stored default text.
    model().gPVTNames(1) = std::string(55, 'p');
    model().gCurRegion = 1;
    SaveAll(false);
    EXPECT_EQ(Text("SELECT Name FROM PVT"), std::string(50, 'p'));
    EXPECT_EQ(Text("SELECT Description FROM Region WHERE RegionNumber = 2"), "No description provided");
}

// A whole load refuses a gap first (project_places_test); the region loader
// on its own places each region at its number.
TEST_F(StoreTest, TheRegionLoaderPlacesEachRegionAtItsNumber) {
    BuildSample();
    SaveAll(true);
    // With regions 1 and 2 stored, adding region 4 gives four regions. Region 3 has an empty name
    // and an ID of -1.
    DbExecute("INSERT INTO Region (PVTID, RegionNumber, Name) VALUES (?, 4, 'South')", {pvtID});
    model().gPVTID = pvtID;
    LoadRegionsFromDB();
    EXPECT_EQ(model().gNumRegions, 4);
    EXPECT_EQ(model().gRegionNames(3), "");
    EXPECT_EQ(model().gRegionNames(4), "South");
    EXPECT_EQ(GetRegionID(3), -1);
}

TEST_F(StoreTest, AMissingPathwaySetRowIsNoError) {
    // With no PVT row for this key, LoadPVTFromDB returns false instead of throwing.
    model().gPVTID = 12345;
    EXPECT_FALSE(LoadPVTFromDB());
}

TEST_F(StoreTest, MorePathwaysThanTheArraysHoldWidenThem) {
    BuildSample();
    SaveAll(true);
    // NULL TSD values load as 9999 for the maximum and -9999 for the relative value.
    DbExecute("UPDATE ProbabilisticTransition SET TSDmax = NULL, RelTSD = NULL");
    ResetModel();
    Model& m = model();
    m.gProjectID = projectID;
    // Arrays are first sized for one pathway per class. Class 2 has three pathways, so the load
    // widens them to 3.
    m.gMaxPathways = 1;
    RedimModelArrays(0);
    LoadTransitionDefsFromDB();
    LoadCoverTypesFromDB();
    LoadStagesFromDB();
    LoadStateClassesFromDB();
    m.gPVTID = pvtID;
    ASSERT_TRUE(LoadPVTFromDB());
    EXPECT_EQ(m.gMaxPathways, 3);
    EXPECT_EQ(m.gPathType.UBound(3), 3);
    EXPECT_EQ(m.gClassPathCount(1, 2), 3);
    EXPECT_EQ(m.gPathToCover(1, 2, 2), m.gClassCover(1, 4));  // kept while widening
    EXPECT_EQ(m.gPathMaxTSD(1, 2, 2, 1), 9999);
    EXPECT_EQ(m.gPathRelTSD(1, 2, 2, 1), -9999);
}

// ---- TSD groups, limits, multipliers ------------------------------------------------------

TEST_F(StoreTest, NoTSDGroupsLoadAnEmptyDictionary) {
    BuildSample();
    // With no TSD groups, no rows are stored and the dictionary loads back empty.
    model().gTSDGroupDict.clear();
    SaveAll(true);
    EXPECT_EQ(Count("TSDGroup"), 0);
    LoadAll();
    EXPECT_TRUE(model().gTSDGroupDict.empty());
}

TEST_F(StoreTest, WithoutIntervalsNoGroupLimitIsStored) {
    BuildSample();
    // With no intervals, no area-limit rows are stored, even though BuildSample set
    // gGroupAreaLimits.
    model().gNumIntervals = 0;
    SaveAll(true);
    EXPECT_EQ(Count("AreaLimitByGroupTimestep"), 0);
    EXPECT_EQ(Count("AreaLimitByGroup"), 0);
}

// Starts that fall (earlier builds stored them) are read in rising order,
// each interval with the limits saved under its number, and the load says
// what it changed.
TEST_F(StoreTest, FallingIntervalsComeBackRisingWithTheirLimits) {
    BuildSample();
    Model& m = model();
    // Starts of 0, 50, 10 and 100 are saved. The limits set at interval 3 and 4 come back at 1 and
    // 2, and the vacated places read -1.
    m.gIntervalStarts(1) = 50;
    m.gIntervalStarts(2) = 10;
    SaveAll(true);
    // The change list is cleared first, so exactly one message from this load is expected.
    store_detail::LoadChanges().clear();
    LoadAll();
    const Model& read = model();
    ASSERT_EQ(read.gNumIntervals, 3);
    EXPECT_EQ(read.gIntervalStarts(0), 0);
    EXPECT_EQ(read.gIntervalStarts(1), 10);
    EXPECT_EQ(read.gIntervalStarts(2), 50);
    EXPECT_EQ(read.gIntervalStarts(3), 100);
    // Saved with the end 10, now the first interval.
    EXPECT_EQ(read.gGroupAreaLimits(1, 1), 5.0f);
    EXPECT_EQ(read.gGroupAreaLimits(1, 2), 50.0f);
    EXPECT_EQ(read.gGroupAreaLimits(1, 3), -1.0f);
    EXPECT_EQ(read.gGroupAreaLimits(1, 4), -1.0f);
    EXPECT_EQ(read.gGroupAreaLimits(5, 6), 0.1f);
    ASSERT_EQ(store_detail::LoadChanges().size(), 1u);
    EXPECT_NE(store_detail::LoadChanges().front().find("table AreaLimitByGroupTimestep, field StepStart) fall: 0, 50,"
                                                       " 10, 100. They are read in rising order, 0, 10, 50, 100,"),
              std::string::npos)
        << store_detail::LoadChanges().front();
}

TEST_F(StoreTest, ATypeNotInUseGetsNoMultiplierRows) {
    BuildSample();
    // Type 2, code 7, is marked unused, so it saves no multiplier rows and loads back at 1.0.
    model().gTransTypeInUse(2) = 0;
    SaveAll(true);
    EXPECT_EQ(Count("ProbabilisticTransitionMultipliers"), 2 * 2);
    LoadAll();
    EXPECT_EQ(model().gProbMult(2, 2), 1.0f);
}

TEST_F(StoreTest, TemporalMultipliersBeyondTheRunSettingsSizeTheTable) {
    BuildSample();
    SaveAll(true);
    const int32_t fire = DbQuery("SELECT min(ProbabilisticTransitionTypeID) FROM ProbabilisticTransitionType")
                             .Fields(0)
                             .AsLong();
    // The row at simulation 4, step 9 lies beyond the run's 2 by 5 size, so the array grows to 4
    // by 9. Cells not stored read 1.0.
    DbExecute("INSERT INTO TemporalMultiplier (ProbabilisticTransitionTypeID, Simulation, TimeStep, Multiplier)"
              " VALUES (?, 4, 9, 3.5)",
              {fire});
    LoadAll();
    EXPECT_EQ(model().gTemporalMults.UBound(1), 4);
    EXPECT_EQ(model().gTemporalMults.UBound(2), 9);
    EXPECT_EQ(model().gTemporalMults(4, 9, 1), 3.5);
    EXPECT_EQ(model().gTemporalMults(3, 9, 1), 1.0);
}

TEST(RedimTemporalMultipliersTest, Modes) {
    ResetModel();
    auto& a = model().gTemporalMults;
    const auto& bounds = model().gTemporalMultBounds;
    RedimTemporalMultipliers(2, 3, 1, 0);  // ones: bounds only
    EXPECT_TRUE(a.Empty());
    EXPECT_EQ(bounds, (std::array<int, 3>{2, 3, 1}));
    RedimTemporalMultipliers(0, 0, 0, 1);  // about to be written: ones at the bounds
    ASSERT_EQ(a.UBound(1), 2);
    EXPECT_EQ(a(2, 3, 1), 1.0);
    // Only indexes from 1 are filled with ones; index 0 stays at 0.0.
    EXPECT_EQ(a(0, 3, 1), 0.0);
    a(2, 3, 1) = 5.0;
    RedimTemporalMultipliers(1, 1, 1, 2);  // nothing grows: untouched
    EXPECT_EQ(a(2, 3, 1), 5.0);
    RedimTemporalMultipliers(4, 1, 2, 2);  // grows, keeping the values
    EXPECT_EQ(a.UBound(1), 4);
    EXPECT_EQ(a.UBound(2), 3);
    EXPECT_EQ(a(2, 3, 1), 5.0);
    EXPECT_EQ(a(4, 3, 2), 1.0);
    RedimTemporalMultipliers(0, 0, 0, 1);  // all back to 1 at the same size
    EXPECT_EQ(a.UBound(1), 4);
    EXPECT_EQ(a(2, 3, 1), 1.0);
    RedimTemporalMultipliers(1, 1, 1, 0);
    EXPECT_TRUE(a.Empty());
    EXPECT_EQ(bounds, (std::array<int, 3>{1, 1, 1}));
    RedimTemporalMultipliers(1, 2, 1, 2);  // a write into ones: grown from the kept bounds
    EXPECT_EQ(a.UBound(1), 1);
    EXPECT_EQ(a.UBound(2), 2);
    EXPECT_EQ(a(1, 2, 1), 1.0);
}

// ---- detailed-output settings ------------------------------------------------------------------

TEST_F(StoreTest, DetailedOutputSettings) {
    // The colon in the project name becomes an underscore in the default folder. A negative
    // interval is ignored, so the value stays 1. Choosing the default folder stores an empty
    // setting. Index 6 is out of range.
    model().gProjectName = "My: project";
    CDetailedOutput d;
    EXPECT_EQ(d.timestepInterval(0), 1);
    d.timestepInterval(0, -4);
    EXPECT_EQ(d.timestepInterval(0), 1);
    EXPECT_NE(CDetailedOutput::DefaultFolder().find("My_ project"), std::string::npos);
    d.outputFolder(CDetailedOutput::DefaultFolder());
    EXPECT_EQ(d.outputFolderSetting(), "");
    EXPECT_EQ(d.outputFolder(), CDetailedOutput::DefaultFolder());
    d.outputFolder("/elsewhere");
    EXPECT_EQ(d.outputFolderSetting(), "/elsewhere");
    d.SingleFileBatch(true);
    EXPECT_EQ(d.outputFolder(), CDetailedOutput::DefaultBatchFolder());
    EXPECT_EQ(ErrorOf([&] { d.Enabled(6, true); }).number, kelvo_err::SubscriptOutOfRange);
}

}  // namespace

namespace {

TEST(DbValuesTest, ConversionsBetweenDatabaseAndModelValues) {
    EXPECT_EQ(ToVariant(DbValue(int64_t{7})), Variant(7));
    EXPECT_EQ(ToVariant(DbValue(0.5)), Variant(0.5));
    EXPECT_EQ(ToVariant(DbValue("12PP")), Variant("12PP"));
    EXPECT_TRUE(ToVariant(DbValue::Null()).isNull());
    EXPECT_TRUE(ToVariant(DbValue()).isEmpty());
    // 3.0 converts to an integer value and 0.25 stays a real. NULL converts to NULL in both
    // directions, and an empty DbValue becomes an empty Variant.
    EXPECT_EQ(ToDbValue(Variant(3.0)).kind(), DbValue::Kind::Integer);
    EXPECT_EQ(ToDbValue(Variant(0.25)), DbValue(0.25));
    EXPECT_EQ(ToDbValue(Variant("x")), DbValue("x"));
    EXPECT_TRUE(ToDbValue(Variant::Null()).IsNull());
    EXPECT_EQ(SingleForDb(0.3f), 0.3);
    EXPECT_EQ(TrimmedText(DbValue("  a b ")), "a b");
    EXPECT_EQ(TrimmedText(DbValue::Null()), "");
    // LeftChars counts a two-byte UTF-8 sequence as one character, so 2 characters keep three
    // bytes.
    EXPECT_EQ(LeftChars("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
}

TEST(DbValuesTest, SinglesComeBackExactlyFromTheirStoredDouble) {
    // Values that seven digits give back keep their short stored form.
    EXPECT_EQ(SingleForDb(0.3f), 0.3);
    EXPECT_EQ(SingleForDb(12.5f), 12.5);
    EXPECT_EQ(SingleForDb(1.0f / 3.0f), 0.33333334);
    const float cases[] = {1.0f / 3.0f, 2.0f / 3.0f, 0.1f, 1.0f / 7.0f, 16777215.0f, 3.4028235e38f, 1.0e-40f,
                           -0.3333333f, 7.0f / 480.0f, 0.0f};
    // Each float must survive the trip to a double and back unchanged, including the largest
    // float, a denormal and zero.
    for (float v : cases) EXPECT_EQ(static_cast<float>(SingleForDb(v)), v) << v;
    // Shares k/n as the initial conditions hold them.
    for (int n = 1; n <= 480; ++n)
        for (int k = 1; k <= n; k += 7) {
            const float v = static_cast<float>(k) / static_cast<float>(n);
            ASSERT_EQ(DbValue(SingleForDb(v)).AsSingle(), v) << k << "/" << n;
        }
}

}  // namespace
