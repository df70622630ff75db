// Faults of the documented savers and loaders that the store mends.
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/RedimModelArrays.h"
#include "store_fixture.h"

namespace {

// Runs a save that must fail, rolls its transaction back as the project save
// does, and returns the error.
template <class Fn>
KelvoError FailedSave(Fn&& fn) {
    // The callback runs inside the try block, so any KelvoError it throws is caught and returned
    // to the test.
    try {
        fn();
    } catch (const KelvoError& e) {
        while (gDB().TransLevel() > 0) gDB().RollbckTrans();
        return e;
    }
    ADD_FAILURE() << "the save did not fail";
    // An empty error is returned so the caller's own expectations still run, and they then fail on
    // its empty description.
    return KelvoError(0, "", "");
}

TEST_F(StoreTest, AStatementTheDatabaseRefusesFailsTheSave) {
    BuildSample();
    AddGroup(2, "Refused", "");
    // The trigger aborts only the insert of the group named Refused, so the save fails partway
    // through.
    DbExecute("CREATE TRIGGER refuse BEFORE INSERT ON ProbabilisticTransitionGroup WHEN NEW.Name = 'Refused'"
              " BEGIN SELECT RAISE(ABORT, 'refused by the database'); END");
    const KelvoError e = FailedSave([&] { SaveAll(true); });
    EXPECT_NE(e.description.find("refused by the database"), std::string::npos);
    // No Project row may remain, so the rollback must undo every insert the save made before the
    // refusal.
    EXPECT_EQ(Count("Project"), 0);
    EXPECT_EQ(Count("ProbabilisticTransitionGroup"), 0);
}

TEST_F(StoreTest, AProjectWithoutGroupsCoverTypesOrIntervalsLoadsThemEmpty) {
    BuildSample();
    SaveAll(true);
    LoadAll();  // the sample's tables are now in memory

    Model& m = model();
    // A second project record with no groups, types, cover types or intervals, while memory still
    // holds the sample's tables, so each loader must clear what the sample left.
    m.gProjectName = "Empty";
    gDB().StartTrans();
    InsertProjectRecord();
    gDB().CommtTrans();

    LoadTransitionDefsFromDB();
    // Every group slot from 0 to MaxDistGrps must be blanked, not only the ones the sample used.
    for (int g = 0; g <= session().MaxDistGrps; ++g) EXPECT_EQ(m.gTransGroupNames(g), "") << g;
    EXPECT_EQ(m.gNumTransTypes, 0);
    EXPECT_EQ(m.gTransTypeIDDict.Count(), 0u);
    EXPECT_EQ(m.gGroupIDDict.Count(), 0u);
    // An unknown code gives -1 once the type dictionary is emptied.
    EXPECT_EQ(GetTransTypeNumber("007"), -1);

    LoadCoverTypesFromDB();
    EXPECT_EQ(m.gCoverTypeIndex(CoverTypeCountSlot), 0);
    EXPECT_EQ(m.gCoverTypeIndex(1000), 0);
    EXPECT_EQ(GetCoverTypeCode(1000), "");
    EXPECT_EQ(m.gCoverTypeIDDict.Count(), 0u);

    LoadAreaLimitsByGroup();
    EXPECT_EQ(m.gNumIntervals, 0);
    EXPECT_EQ(m.gIntervalStarts.UBound(1), 0);
    // -1 is the value for no limit, the same as the "none" case in the type-code test.
    EXPECT_EQ(m.gGroupAreaLimits(1, 3), -1.0f);
}

TEST_F(StoreTest, IntervalsOfAMultiplierFileReadInTheLoadStand) {
    Model& m = model();
    m.gProjectName = "File";
    gDB().StartTrans();
    InsertProjectRecord();
    gDB().CommtTrans();
    m.gMultFileName = "limits.mlt";
    // These intervals are set by hand; with a multiplier file named, the load must leave the count
    // and the start as they are.
    m.gNumIntervals = 1;
    m.gIntervalStarts.Redim(1);
    m.gIntervalStarts(1) = 40;
    LoadAreaLimitsByGroup();
    EXPECT_EQ(m.gNumIntervals, 1);
    EXPECT_EQ(m.gIntervalStarts(1), 40);
}

TEST_F(StoreTest, TypeCodesAreMatchedAsExactText) {
    // "007" and "7" are one number but two codes; "HX" is no number at all.
    BuildSample();
    SaveAll(true);
    LoadAll();
    const Model& m = model();
    EXPECT_EQ(m.gProbMult(3, 1), 100.0f);   // "007": minimum area
    EXPECT_EQ(m.gProbMult(3, 2), -1.0f);    // "7": none
    EXPECT_EQ(m.gProbMult(4, 3), 40.5f);    // "HX": maximum area
    EXPECT_EQ(m.gProbMult(2, 2), 0.3f);
    EXPECT_EQ(m.gProbMult(2, 1), 1.0f);
    EXPECT_EQ(m.gTemporalMults(1, 3, 1), 2.0);
    EXPECT_EQ(m.gTemporalMults(1, 3, 2), 1.0);
    EXPECT_EQ(m.gTemporalMults(2, 1, 3), 0.125);
}

TEST_F(StoreTest, APathwayToNoClassIsRefusedWithItsClassAndType) {
    BuildSample();
    model().gPathToCover(1, 2, 1) = 1500;  // no class has this cover type
    const KelvoError e = FailedSave([&] { SaveAll(true); });
    // The error is prefixed by the PVT and Scenario save steps and names the type code and the
    // class with its cover type.
    EXPECT_EQ(e.description,
              "Error saving PVT. Error saving Scenario. The transition of type '007' from class B (3DF) goes to a "
              "cover type and structural stage that no state class has.");
    EXPECT_EQ(Count("ProbabilisticTransition"), 0);
    EXPECT_EQ(Count("Project"), 0);
}

TEST_F(StoreTest, ACurrentRegionWithoutItsRowFailsTheSave) {
    BuildSample();
    // Region 3 is not among the regions of the sample's pathway set, so the save must refuse it.
    model().gCurRegion = 3;
    const KelvoError e = FailedSave([&] { SaveAll(true); });
    EXPECT_EQ(e.description, "The current region (3) is not one of the regions of the project's pathway set.");
    EXPECT_EQ(Count("Project"), 0);
}

TEST_F(StoreTest, InitialConditionsNotSetUpSurviveTheSave) {
    BuildSample();
    SaveAll(true);
    const long details = Count("InitialConditionsDetails");
    ASSERT_EQ(details, 4);

    Model& m = model();
    // Not set up and with zero counts: saving from memory alone would erase the stored details.
    m.gICSetUp = false;
    m.gICCount.Fill(0);
    // Key 0 names no stored project, so nothing is kept.
    EXPECT_TRUE(KeepStoredInitialConditions(0).regions.empty());
    const KeptInitialConditions kept = KeepStoredInitialConditions(projectID);
    ASSERT_EQ(kept.regions.size(), 2u);
    // The kept regions are written back in place of the empty ones in memory, so both the row
    // count and the loaded values match the first save.
    SaveAll(false, kept);

    EXPECT_EQ(Count("InitialConditionsDetails"), details);
    LoadAll();
    EXPECT_EQ(model().gRegionArea(1), 250.0f);
    EXPECT_EQ(model().gICMaxTSD(1), 30);
    EXPECT_EQ(model().gICCount(1, 1), 2);
    EXPECT_EQ(model().gICAges(1, 1, 1, 2), 40);
    EXPECT_EQ(model().gICCount(2, 3), 1);
}

TEST_F(StoreTest, KeptInitialConditionsAreEmptyWhileSetUp) {
    BuildSample();
    SaveAll(true);
    // While the conditions are set up, the ones in memory are saved, so nothing stored is kept.
    EXPECT_TRUE(KeepStoredInitialConditions(projectID).regions.empty());
}

}  // namespace
