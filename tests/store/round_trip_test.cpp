// Save the sample model into a fresh database, load it into a fresh model
// and find it equal, table by table.
#include <cmath>

#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/ModelChecks.h"
#include "core/model/RedimModelArrays.h"
#include "store_fixture.h"

namespace {

class RoundTrip : public StoreTest {
protected:
    void SetUp() override {
        BuildSample();
        // Snapshot of the built model, taken before SaveAll and LoadAll so that each test can
        // compare the reloaded state against an independent value.
        before = model();
        SaveAll(true);
        LoadAll();
    }
    // Declared before `after`, so it is initialised first. It only receives its contents in SetUp.
    Model before;
    // Reference bound to the fixture's model when the object is built. It therefore shows whatever
    // LoadAll wrote into model(), not a separate copy.
    Model& after = model();
};

TEST_F(RoundTrip, GroupsKeepTheirCodesAndDescriptions) {
    // Walks every distribution group slot the session allows, including any unused ones, so empty
    // slots must also survive the round trip.
    for (int g = 1; g <= session().MaxDistGrps; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(after.gTransGroupNames(g), before.gTransGroupNames(g));
        EXPECT_EQ(after.gTransGroupDescriptions(g), before.gTransGroupDescriptions(g));
    }
    // Group 5's member table after reload: slot 0 holds 2, slots 1 and 2 hold 2 and 3. The second
    // dimension's upper bound of 2 shows the array was not left oversized.
    EXPECT_EQ(after.gTransGroupMembers(5, 0), 2);
    EXPECT_EQ(after.gTransGroupMembers(5, 1), 2);
    EXPECT_EQ(after.gTransGroupMembers(5, 2), 3);
    EXPECT_EQ(after.gTransGroupMembers.UBound(2), 2);
}

TEST_F(RoundTrip, TypesKeepIndexesCodesAndGroups) {
    ASSERT_EQ(after.gNumTransTypes, 3);
    // Index 0 is padding so codes[t] lines up with the 1-based type index. The codes are compared
    // as text, so "007" and "7" must come back as distinct strings.
    const char* codes[] = {"", "007", "7", "HX"};
    for (int t = 1; t <= 3; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(after.gTransTypeCodes(0, t).toText(), codes[t]);
        // Type t loads with numeric code 999 + t, and gTransTypeIndex maps it back. For example,
        // type 2 gets code 1001, and index 1001 gives 2.
        EXPECT_EQ(after.gTypeCodeByIndex(t), 999 + t);
        EXPECT_EQ(after.gTransTypeIndex(999 + t), t);
        EXPECT_EQ(after.gTransTypeNames(t), before.gTransTypeNames(t));
        EXPECT_EQ(after.gTransTypeDescriptions(t), before.gTransTypeDescriptions(t));
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(after.gTransTypeGroups(k, t), before.gTransTypeGroups(k, t));
    }
    // Every per-type array is sized for the loaded types.
    EXPECT_EQ(after.gAnnualMults.UBound(2), 3);
    EXPECT_EQ(after.gTrendSteps.UBound(1), 3);
    // Both dictionaries hold exactly one entry per loaded type or group, three each.
    EXPECT_EQ(after.gTransTypeIDDict.Count(), 3u);
    EXPECT_EQ(after.gGroupIDDict.Count(), 3u);
}

TEST_F(RoundTrip, CoverTypesStagesAndClasses) {
    // The CoverTypeCountSlot entry of gCoverTypeIndex holds the number of cover types, 3 here.
    EXPECT_EQ(after.gCoverTypeIndex(CoverTypeCountSlot), 3);
    const char* covers[] = {"DF", "PP", "2PP"};
    // Cover types are keyed 1000 to 1002. Names and abbreviations are indexed by that key, but
    // descriptions by key minus 999, so key 1000 reads description 1.
    for (int16_t n = 1000; n <= 1002; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(GetCoverTypeCode(n), covers[n - 1000]);
        EXPECT_EQ(after.gCoverTypeNames(n), before.gCoverTypeNames(n));
        EXPECT_EQ(after.gCoverTypeAbbrevs(n), before.gCoverTypeAbbrevs(n));
        EXPECT_EQ(after.gCoverTypeDescs(n - 999), before.gCoverTypeDescs(n - 999));
    }
    // Only stages 1, 3 and 12 are compared; these are the ones the sample classes use in the
    // comments below.
    for (int s : {1, 3, 12}) {
        EXPECT_EQ(after.gStageNames(s), before.gStageNames(s));
        EXPECT_EQ(after.gStageAbbrevs(s), before.gStageAbbrevs(s));
        EXPECT_EQ(after.gStageDescriptions(s), before.gStageDescriptions(s));
    }
    ASSERT_EQ(after.gNumClasses, 4);
    for (int c = 1; c <= 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(after.gStateClassCodes(0, c), before.gStateClassCodes(0, c));
        // Row 1 of gStateClassCodes holds the numeric code 999 + c, so class 3 loads as 1002.
        EXPECT_EQ(after.gStateClassCodes(1, c).toNumber(), 999 + c);
        for (int row = 0; row <= 2; ++row) EXPECT_EQ(after.gStateClassParts(row, c), before.gStateClassParts(row, c));
        EXPECT_EQ(after.gClassCover(1, c), before.gClassCover(1, c));
        EXPECT_EQ(after.gClassStage(1, c), before.gClassStage(1, c));
        EXPECT_EQ(after.gClassStartAge(1, c), before.gClassStartAge(1, c));
        EXPECT_EQ(after.gClassEndAge(1, c), before.gClassEndAge(1, c));
        EXPECT_EQ(after.gDetSuccessor(c), before.gDetSuccessor(c));
        EXPECT_EQ(after.gClassSlot(c), before.gClassSlot(c));
        // gSlotClass is zero-based: slot c - 1 maps back to class c.
        EXPECT_EQ(after.gSlotClass(c - 1), c);
    }
    // Classes 3 (12 + PP) and 4 (1 + 2PP) share the code "12PP" and stay apart.
    EXPECT_EQ(after.gStateClassCodes(0, 3).toText(), "12PP");
    EXPECT_EQ(after.gStateClassCodes(0, 4).toText(), "12PP");
    // Four dictionary entries even though two classes share a text code.
    EXPECT_EQ(after.gStateClassIDDict.Count(), 4u);
}

TEST_F(RoundTrip, PathwaySetAndRegions) {
    EXPECT_EQ(after.gCurPVT, 1);
    EXPECT_EQ(after.gPVTNames(1), "Sample");
    EXPECT_EQ(after.gNumRegions, 2);
    EXPECT_EQ(after.gRegionNames(1), "North");
    // A name containing an apostrophe must survive being written to and read from the database.
    EXPECT_EQ(after.gRegionNames(2), "O'Brien");
    // First-dimension upper bound is the two regions plus 12, giving 14.
    EXPECT_EQ(after.gProbMult.UBound(1), 2 + 12);
}

TEST_F(RoundTrip, ProbabilisticPathwaysInEveryRegion) {
    for (int c = 1; c <= 4; ++c) {
        // ASSERT rather than EXPECT, so a count mismatch stops the test before it indexes pathways
        // that may not exist.
        ASSERT_EQ(after.gClassPathCount(1, c), before.gClassPathCount(1, c)) << c;
        for (int n = 1; n <= after.gClassPathCount(1, c); ++n) {
            SCOPED_TRACE(testing::Message() << "class " << c << " pathway " << n);
            EXPECT_EQ(after.gPathType(1, c, n), before.gPathType(1, c, n));
            EXPECT_EQ(after.gPathToCover(1, c, n), before.gPathToCover(1, c, n));
            EXPECT_EQ(after.gPathToStage(1, c, n), before.gPathToStage(1, c, n));
            EXPECT_EQ(after.gPathRelativeAge(1, c, n), before.gPathRelativeAge(1, c, n));
            EXPECT_EQ(after.gPathKeepRelAge(1, c, n), before.gPathKeepRelAge(1, c, n));
            EXPECT_EQ(after.gPathAgeAfter(1, c, n), before.gPathAgeAfter(1, c, n));
            for (int r = 1; r <= 2; ++r) {
                // Probabilities are compared within 1e-12, unlike every other pathway field, which
                // must match exactly.
                EXPECT_NEAR(after.gPathProb(1, r, c, n).toNumber(), before.gPathProb(1, r, c, n).toNumber(), 1e-12);
                EXPECT_EQ(after.gPathPropn(1, r, c, n), before.gPathPropn(1, r, c, n));
                EXPECT_EQ(after.gPathAgeRange(0, 1, r, c, n), before.gPathAgeRange(0, 1, r, c, n));
                EXPECT_EQ(after.gPathAgeRange(1, 1, r, c, n), before.gPathAgeRange(1, 1, r, c, n));
                EXPECT_EQ(after.gPathMinTSD(1, r, c, n), before.gPathMinTSD(1, r, c, n));
                EXPECT_EQ(after.gPathMaxTSD(1, r, c, n), before.gPathMaxTSD(1, r, c, n));
                EXPECT_EQ(after.gPathRelTSD(1, r, c, n), before.gPathRelTSD(1, r, c, n));
            }
        }
    }
    // Stored as probability before proportion: 0.02 x 0.6 in memory is 0.02 stored.
    Recordset rs = DbQuery("SELECT Probability, Proportion FROM ProbabilisticTransition ORDER BY "
                           "ProbabilisticTransitionID LIMIT 1");
    // The first stored row keeps the probability and the proportion as separate columns.
    EXPECT_NEAR(rs.Fields(0).AsDouble(), 0.02, 1e-12);
    EXPECT_NEAR(rs.Fields(1).AsDouble(), 0.6, 1e-12);
    // Self pathway: age after transition is the class's own start age.
    EXPECT_EQ(after.gPathAgeAfter(1, 2, 3), after.gClassStartAge(1, 2));
    // A zero proportion loads as probability 0 and keeps its pathway.
    EXPECT_EQ(after.gPathProb(1, 2, 2, 3).toNumber(), 0.0);
}

TEST_F(RoundTrip, InitialConditionsMergedAndSorted) {
    EXPECT_EQ(after.gRegionArea(1), 250.0f);
    EXPECT_EQ(after.gRegionArea(2), 80.0f);
    EXPECT_EQ(after.gICMaxTSD(1), 30);
    // ASSERT, because the lines below read entries 1 and 2 of region 1, class 1.
    ASSERT_EQ(after.gICCount(1, 1), 2);
    // Sorted by minimum age; 10-20 (0.1) and 10-40 (0.2) merged.
    EXPECT_EQ(after.gICAges(1, 1, 0, 1), 0);
    EXPECT_EQ(after.gICAges(1, 1, 1, 1), 9);
    EXPECT_FLOAT_EQ(after.gICProportion(1, 1, 1), 0.25f);
    EXPECT_EQ(after.gICAges(1, 1, 0, 2), 10);
    EXPECT_EQ(after.gICAges(1, 1, 1, 2), 40);
    // Merging adds 0.1 and 0.2, and the float sum is not exactly 0.3, hence the tolerance.
    EXPECT_NEAR(after.gICProportion(1, 1, 2), 0.3f, 1e-6);
    EXPECT_EQ(after.gICCount(1, 2), 1);
    EXPECT_EQ(after.gICTSD(1, 2, 1), 5);
    EXPECT_EQ(after.gICCount(1, 4), 0);  // proportion 0 is not stored
    EXPECT_EQ(after.gICCount(2, 3), 1);
    // Only two rows sit in the InitialConditions table, while memory holds the entries counted
    // above.
    EXPECT_EQ(Count("InitialConditions"), 2);
}

TEST_F(RoundTrip, TSDGroupsUnderTheNewKeys) {
    // After reload the TSD group dictionary is keyed by the new cover-type keys 1000 and 1002.
    ASSERT_EQ(after.gTSDGroupDict.size(), 2u);
    EXPECT_EQ(after.gTSDGroupDict.at(1000), 1);
    EXPECT_EQ(after.gTSDGroupDict.at(1002), 5);
}

TEST_F(RoundTrip, AreaLimitsAndMultipliersMatchTypesByExactCode) {
    // R is the region count; gProbMult rows run from 1 to R + 2, matching the bound checked in
    // PathwaySetAndRegions.
    const int R = 2;
    for (int t = 1; t <= 3; ++t) {
        SCOPED_TRACE(t);
        for (int row = 1; row <= R + 2; ++row) {
            // Multipliers are stored for types in use only; all three are.
            EXPECT_FLOAT_EQ(after.gProbMult(row, t), before.gProbMult(row, t)) << row;
        }
    }
    EXPECT_EQ(after.gNumIntervals, 3);
    // Three intervals have four start values, indexed 0 to 3.
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(after.gIntervalStarts(i), before.gIntervalStarts(i));
    for (int g = 1; g <= session().MaxDistGrps; ++g)
        for (int j = 1; j <= 6; ++j) EXPECT_FLOAT_EQ(after.gGroupAreaLimits(g, j), before.gGroupAreaLimits(g, j));
    EXPECT_EQ(Count("AreaLimitByType"), 2);
    EXPECT_EQ(Count("AreaLimitByGroup"), 2);
    // Two multiplier rows for each of the three types.
    EXPECT_EQ(Count("ProbabilisticTransitionMultipliers"), 2 * 3);
}

TEST_F(RoundTrip, TemporalMultipliersOtherThanOne) {
    EXPECT_EQ(Count("TemporalMultiplier"), 3);
    // Bound checks come first, so the loops below cannot read outside the loaded array.
    ASSERT_EQ(after.gTemporalMults.UBound(1), 2);
    ASSERT_EQ(after.gTemporalMults.UBound(2), 5);
    ASSERT_EQ(after.gTemporalMults.UBound(3), 3);
    for (int s = 1; s <= 2; ++s)
        for (int y = 1; y <= 5; ++y)
            for (int t = 1; t <= 3; ++t) EXPECT_EQ(after.gTemporalMults(s, y, t), before.gTemporalMults(s, y, t));
}

TEST_F(RoundTrip, SavingAgainGivesNewKeysAndTheSameModel) {
    // Lowest RegionID from the first save, kept to show that the second save assigns larger keys.
    const int32_t firstRegion = DbQuery("SELECT min(RegionID) FROM Region").Fields(0).AsLong();
    // The second save runs with region 1 current and gICSetUp set; SaveAll(false) is then expected
    // to keep the existing pathway-set id.
    model().gCurRegion = 1;
    model().gICSetUp = true;
    SaveAll(false);
    EXPECT_EQ(model().gPVTID, pvtID);
    // The new key exceeds the old minimum while the region count stays 2, so the old region rows
    // were replaced rather than added to.
    EXPECT_GT(model().gRegionIDs(1), firstRegion);
    EXPECT_EQ(Count("Region"), 2);
    // Two regions times five pathways, the same number of rows as after the first save.
    EXPECT_EQ(Count("ProbabilisticTransition"), 2 * 5);
    EXPECT_EQ(Count("DeterministicTransition"), 4);
    EXPECT_EQ(Count("Location"), 4);
    LoadAll();
    EXPECT_EQ(model().gICCount(1, 1), 2);
    EXPECT_EQ(model().gClassPathCount(1, 2), 3);
    EXPECT_EQ(model().gTSDGroupDict.size(), 2u);
}

// One class with 2,000 pathways of interleaved types, different in each
// region: load, save and load again keep every stored row as it was.
class ManyPathwaysRoundTrip : public StoreTest {
protected:
    // kClass is the class that receives the pathways; kMany is its final pathway count.
    static constexpr int kClass = 3, kMany = 2000;

    void SetUp() override {
        BuildSample();
        Model& m = model();
        // Raising gMaxPathways before RedimModelArrays sizes the pathway arrays for 2,000 entries
        // before AddPath writes into them.
        m.gMaxPathways = kMany;
        RedimModelArrays(-2);
        // Starts at 2 because class 3 already has one pathway in the sample, so 1,999 additions
        // bring it to kMany.
        for (int n = 2; n <= kMany; ++n) {
            // Probabilities over proportions 1 and 0.5 come back exactly.
            auto values = [n](int r) {
                // Worked example for n = 2, region 1: probability 0.002 + 0.1 = 0.102, proportion
                // 0.5, then the int16 values 3, 302, 2, 9996 and -2. Region 2 shifts the
                // probability, the first value and the sixth value.
                return PathValues{(n % 97) / 1000.0 + r / 10.0,
                                  n % 2 ? 1.0 : 0.5,
                                  static_cast<int16_t>(n % 300 + r),
                                  static_cast<int16_t>(300 + n % 500),
                                  static_cast<int16_t>(n % 50),
                                  static_cast<int16_t>(9999 - n % 7 - r),
                                  static_cast<int16_t>(-(n % 13))};
            };
            // For n = 2 this adds a pathway from class 3 with the arguments 3 and 3, relative age
            // -3 and the keep flag false.
            AddPath(kClass, n % 3 + 1, n % 4 + 1, static_cast<int16_t>(n % 11 - 5), n % 5 == 0,
                    {values(1), values(2)});
        }
        // Classes are checked again after the many pathways are added, before the tests save
        // anything.
        CheckClasses();
        m.gCurRegion = 1;
    }

    // The stored probabilistic rows in the order saved, keys by their codes.
    static std::vector<std::string> StoredRows() {
        // Joins replace every foreign key with the region name, the type and the stage-plus-cover
        // codes. Rows from two saves with different keys can then be compared as text, in the
        // order saved.
        Recordset rs = DbQuery(
            "SELECT rg.Name, t.ProbabilisticTransitionType, s.StructuralStage || c.CoverType,"
            " s1.StructuralStage || c1.CoverType, p.MinAge, p.MaxAge, p.Probability, p.TSD, p.RelativeAge,"
            " p.KeepRelAge, p.Proportion, p.TSDMax, p.RelTSD"
            " FROM ProbabilisticTransition p"
            " JOIN Region rg ON rg.RegionID = p.RegionID"
            " JOIN ProbabilisticTransitionType t ON t.ProbabilisticTransitionTypeID = p.ProbabilisticTransitionTypeID"
            " JOIN StateClass sc ON sc.StateClassID = p.StateClassID"
            " JOIN CoverType c ON c.CoverTypeID = sc.CoverTypeID"
            " JOIN StructuralStage s ON s.StructuralStageID = sc.StructuralStageID"
            " JOIN StateClass sc1 ON sc1.StateClassID = p.ToStateClassID"
            " JOIN CoverType c1 ON c1.CoverTypeID = sc1.CoverTypeID"
            " JOIN StructuralStage s1 ON s1.StructuralStageID = sc1.StructuralStageID"
            " ORDER BY p.ProbabilisticTransitionID");
        std::vector<std::string> rows;
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string row;
            // Fields 0 to 12 are the 13 selected columns, each followed by "|".
            for (int f = 0; f <= 12; ++f) row += rs.Fields(f).AsText() + "|";
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(ManyPathwaysRoundTrip, LoadSaveLoadKeepsEveryStoredRow) {
    // Copy of the model built in SetUp, taken before anything is saved.
    const Model before = model();
    SaveAll(true);
    const std::vector<std::string> saved = StoredRows();
    // Per region: the five sample rows plus the 1,999 added ones.
    ASSERT_EQ(saved.size(), 2u * (5 + kMany - 1));

    LoadAll();
    Model& m = model();
    ASSERT_EQ(m.gClassPathCount(1, kClass), kMany);
    // Memory for the rows stored, each as long as the longest class's list:
    // three classes with pathways in two regions.
    EXPECT_EQ(m.gPathProb.AllocatedRows(), 3u * 2);
    // Twice the probability rows, since gPathAgeRange has an extra leading dimension of size 2.
    EXPECT_EQ(m.gPathAgeRange.AllocatedRows(), 2u * 3 * 2);
    for (int n = 1; n <= kMany; ++n) {
        SCOPED_TRACE(testing::Message() << "pathway " << n);
        ASSERT_EQ(m.gPathType(1, kClass, n), before.gPathType(1, kClass, n));
        ASSERT_EQ(m.gPathToCover(1, kClass, n), before.gPathToCover(1, kClass, n));
        ASSERT_EQ(m.gPathAgeAfter(1, kClass, n), before.gPathAgeAfter(1, kClass, n));
        ASSERT_EQ(m.gPathKeepRelAge(1, kClass, n), before.gPathKeepRelAge(1, kClass, n));
        for (int r = 1; r <= 2; ++r) {
            ASSERT_EQ(m.gPathProb(1, r, kClass, n), before.gPathProb(1, r, kClass, n)) << "region " << r;
            ASSERT_EQ(m.gPathPropn(1, r, kClass, n), before.gPathPropn(1, r, kClass, n));
            ASSERT_EQ(m.gPathAgeRange(0, 1, r, kClass, n), before.gPathAgeRange(0, 1, r, kClass, n));
            ASSERT_EQ(m.gPathMaxTSD(1, r, kClass, n), before.gPathMaxTSD(1, r, kClass, n));
            ASSERT_EQ(m.gPathRelTSD(1, r, kClass, n), before.gPathRelTSD(1, r, kClass, n));
        }
    }

    m.gICSetUp = true;
    m.gCurRegion = 1;
    SaveAll(false);
    // The second save must reproduce every row, with the same codes and values in the same order,
    // even though the keys changed.
    EXPECT_EQ(StoredRows(), saved);
    LoadAll();
    EXPECT_EQ(model().gClassPathCount(1, kClass), kMany);
    // Class 2 keeps its three sample pathways alongside the large class.
    EXPECT_EQ(model().gClassPathCount(1, 2), 3);
}

}  // namespace
