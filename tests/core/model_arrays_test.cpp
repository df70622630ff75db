/*
 * Tests for the fixed-bound multi-dimensional arrays, the variant value type, and the routine that
 * re-dimensions the model's global arrays by mode. The RedimTest fixture fills a model with known
 * values and then calls RedimModelArrays with one mode. Each test then checks which arrays changed
 * bounds and which kept or lost their contents. Negative modes preserve elements, mode 3
 * re-creates only the region arrays, and modes 0 and 1 reset everything, with mode 1 also
 * replacing arrays that mode 0 leaves alone. Every test starts from the fresh model, run settings
 * and session that ModelTest sets up.
 */
#include <string>
#include <vector>

#include "core/model/MArray.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/Variant.h"
#include "model_fixture.h"

// Constructor arguments are upper bounds and indices start at 0, so (1, 2, 3) holds 2 * 3 * 4
// elements. Each value encodes its own indices, so a misplaced element shows up as a wrong number.
TEST(MArray, PreserveKeepsElementsInsideBothBoundsWhicheverDimensionChanges) {
    MArray<int, 3> a(1, 2, 3);
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 2; ++j)
            for (int k = 0; k <= 3; ++k) a(i, j, k) = 100 * i + 10 * j + k;
    a.RedimPreserve(2, 1, 5);  // grow first and last, shrink middle
    EXPECT_EQ(a.UBound(1), 2);
    EXPECT_EQ(a.UBound(2), 1);
    EXPECT_EQ(a.UBound(3), 5);
    // An element survives only where its indices fit both the old and the new bounds (i <= 1, j <=
    // 1, k <= 3). Everything else reads as the int default 0; for example, (2, 0, 0) was never in
    // the old array and reads 0.
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 1; ++j)
            for (int k = 0; k <= 5; ++k)
                EXPECT_EQ(a(i, j, k), (i <= 1 && k <= 3) ? 100 * i + 10 * j + k : 0) << i << j << k;
}

// at() checks bounds inclusively: 3 is the upper bound and is valid, while 4 and -1 both throw
// KelvoError carrying SubscriptOutOfRange.
TEST(MArray, CheckedAccessRaisesSubscriptOutOfRange) {
    MArray<std::string, 1> a(3);
    EXPECT_NO_THROW(a.at(3));
    try {
        a.at(4);
        // Reached only if at(4) returned instead of throwing.
        FAIL();
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.number, kelvo_err::SubscriptOutOfRange);
    }
    EXPECT_THROW(a.at(-1), KelvoError);
}

// A copy is deep, so writing to b leaves a unchanged. Moving hands the storage to c and leaves a
// reporting Empty.
TEST(MArray, CopiesAreIndependentAndMovedFromIsEmpty) {
    MArray<bool, 2> a(1, 1);
    a(1, 1) = true;
    MArray<bool, 2> b = a;
    b(1, 1) = false;
    EXPECT_TRUE(a(1, 1));
    MArray<bool, 2> c = std::move(a);
    EXPECT_TRUE(c(1, 1));
    EXPECT_TRUE(a.Empty());
}

// Numbers compare by value across int, float and double. Texts compare exactly, including case and
// trailing spaces. A text never equals a number, and the Empty variant equals only another Empty,
// neither 0 nor Null.
TEST(VariantValue, ComparesNumbersByValueAndTextsExactly) {
    EXPECT_EQ(Variant(1), Variant(1.0));
    // 0.5 is exact in float, so widening it to double gives the same value.
    EXPECT_EQ(Variant(0.5f), Variant(0.5));
    EXPECT_EQ(Variant("FIRE"), Variant(std::string("FIRE")));
    EXPECT_FALSE(Variant("FIRE") == Variant("fire"));
    EXPECT_FALSE(Variant("FIRE") == Variant("FIRE "));
    EXPECT_FALSE(Variant("1") == Variant(1));
    EXPECT_FALSE(Variant() == Variant(0));
    EXPECT_EQ(Variant(), Variant());
    EXPECT_FALSE(Variant() == Variant::Null());
    EXPECT_TRUE(Variant().isEmpty());
}

// Empty converts to 0 and to "". Text with surrounding spaces parses as a number, while
// non-numeric text and Null throw. Numbers print in their shortest form with no trailing ".0".
TEST(VariantValue, Conversions) {
    EXPECT_EQ(Variant().toNumber(), 0.0);
    EXPECT_EQ(Variant(" 2.5 ").toNumber(), 2.5);
    EXPECT_THROW(Variant("abc").toNumber(), KelvoError);
    EXPECT_THROW(Variant::Null().toNumber(), KelvoError);
    EXPECT_EQ(Variant(0.1).toText(), "0.1");
    EXPECT_EQ(Variant(-2).toText(), "-2");
    EXPECT_EQ(Variant(1000).toText(), "1000");
    EXPECT_EQ(Variant().toText(), "");
}

// ---- RedimModelArrays ------------------------------------------------------

class RedimTest : public ModelTest {
protected:
    // A model with 3 transition types, 2 regions and values everywhere that
    // a reset may or may not clear.
    void Fill() {
        // Mode 1 sizes the type and pathway dimensions from these counts. Regions are then raised
        // to 2 and mode 3 re-creates only the region arrays, so the writes below land inside both
        // region rows.
        m.gNumTransTypes = 3;
        m.gMaxPathways = 10;
        RedimModelArrays(1);
        m.gNumRegions = 2;
        RedimModelArrays(3);
        m.gClassCover(1, 5) = 1000;
        m.gClassPathCount(1, 5) = 2;
        m.gPathType(1, 5, 2) = 1001;
        m.gPathKeepRelAge(1, 5, 2) = true;
        for (int r = 1; r <= 2; ++r) {
            // Values scale with r, so each region's entries differ and a region mix-up during
            // re-dimensioning would be visible.
            m.gPathProb(1, r, 5, 2) = Variant(0.25 * r);
            m.gPathPropn(1, r, 5, 2) = 0.5 * r;
            m.gPathAgeRange(0, 1, r, 5, 2) = static_cast<I16>(10 * r);
            // Pathway 10 is the upper bound of the pathway dimension (gMaxPathways is 10), so a
            // preserving grow must keep elements sitting at the old bound.
            m.gPathAgeRange(1, 1, r, 5, 10) = static_cast<I16>(90 + r);
            m.gPathMinTSD(1, r, 5, 2) = 3;
            m.gPathMaxTSD(1, r, 5, 2) = 9999;
            m.gPathRelTSD(1, r, 5, 2) = -9999;
        }
        // The current-set views take only class and pathway indices, with no set or region index.
        m.gCurPathToClass(5, 2) = 7;
        m.gCurPathRelAge(5, 2) = 4;
        m.gRegionNames(1) = "North";
        m.gRegionArea(1) = 40.0f;
        m.gRegionSequence(1, 1) = 2;
        m.gClassExists(5) = 1;
        m.gTransTypeInUse(2) = 1;
        m.gDisabledTransGroups(3) = 1;
        m.gICCount(1, 5) = 2;
        m.gDetSuccessor(5) = 6;
        m.gClassSlot(5) = 3;
        m.gNumClasses = 5;
        // The dictionary entry, the run switches and the graph groups are set so that a reset can
        // be seen to clear them; gGraphTransGroups in particular is expected back at -1 after
        // every mode.
        m.gTSDGroupDict[1001] = 4;
        runSettings().gDoVariations = true;
        runSettings().gDoLandscape = true;
        m.gGraphTransGroups(2) = 7;
    }
};

// Mode -1 grows the pathway dimension of each pathway array: the 3rd of gPathType, the 4th of
// gPathProb and the 5th of gPathAgeRange. It keeps the values of both regions.
TEST_F(RedimTest, PreservingModeKeepsEveryRegionsWindowsWhenPathwaysGrow) {
    Fill();
    m.gMaxPathways = 15;
    RedimModelArrays(-1);
    EXPECT_EQ(m.gPathType.UBound(3), 15);
    EXPECT_EQ(m.gPathProb.UBound(4), 15);
    EXPECT_EQ(m.gPathAgeRange.UBound(5), 15);
    EXPECT_EQ(m.gPathType(1, 5, 2), 1001);
    EXPECT_TRUE(m.gPathKeepRelAge(1, 5, 2));
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(m.gPathProb(1, r, 5, 2), Variant(0.25 * r));
        EXPECT_EQ(m.gPathPropn(1, r, 5, 2), 0.5 * r);
        EXPECT_EQ(m.gPathAgeRange(0, 1, r, 5, 2), 10 * r);
        EXPECT_EQ(m.gPathAgeRange(1, 1, r, 5, 10), 90 + r);
        EXPECT_EQ(m.gPathMinTSD(1, r, 5, 2), 3);
        EXPECT_EQ(m.gPathMaxTSD(1, r, 5, 2), 9999);
        EXPECT_EQ(m.gPathRelTSD(1, r, 5, 2), -9999);
    }
    // A newly made pathway slot reads as an Empty variant.
    EXPECT_TRUE(m.gPathProb(1, 1, 5, 15).isEmpty());
    EXPECT_EQ(m.gClassPathCount(1, 5), 2);
    // -1 re-creates nothing else: the current-set views keep their old size.
    EXPECT_EQ(m.gCurPathToClass.UBound(2), 10);
    EXPECT_EQ(m.gCurPathToClass(5, 2), 7);
    EXPECT_EQ(m.gGraphTransGroups(2), -1);
}

// Mode -2 does what -1 does and also grows the current-set views to the new pathway count, keeping
// their values.
TEST_F(RedimTest, PreservingModeMinus2AlsoGrowsTheCurrentSetViews) {
    Fill();
    m.gMaxPathways = 12;
    RedimModelArrays(-2);
    EXPECT_EQ(m.gCurPathToClass.UBound(2), 12);
    EXPECT_EQ(m.gCurPathRelAge.UBound(2), 12);
    EXPECT_EQ(m.gCurPathToClass(5, 2), 7);
    EXPECT_EQ(m.gCurPathRelAge(5, 2), 4);
}

// Under mode -1, gSimulationSeeds is resized to the run settings' gNumberMC, and the existing seed
// 1 survives.
TEST_F(RedimTest, PreservingModeFollowsTheNumberOfSimulations) {
    Fill();
    m.gSimulationSeeds(1) = 0.5f;
    runSettings().gNumberMC = 5;
    RedimModelArrays(-1);
    EXPECT_EQ(m.gSimulationSeeds.UBound(1), 5);
    EXPECT_EQ(m.gSimulationSeeds(1), 0.5f);
}

// Mode 3 with 4 regions re-creates the region-indexed arrays at the new size, and their old values
// are lost.
TEST_F(RedimTest, RegionModeResizesAndClearsRegionArrays) {
    Fill();
    m.gNumRegions = 4;
    RedimModelArrays(3);
    EXPECT_EQ(m.gRegionArea.UBound(1), 4);
    EXPECT_EQ(m.gRegionArea(1), 0.0f);
    EXPECT_EQ(m.gRegionSequence.UBound(2), 4);
    EXPECT_EQ(m.gICCount.UBound(1), 4);
    EXPECT_EQ(m.gICCount(1, 5), 0);
    EXPECT_EQ(m.gICAges.UBound(4), 1);
    EXPECT_EQ(m.gPathProb.UBound(2), 4);
    EXPECT_TRUE(m.gPathProb(1, 1, 5, 2).isEmpty());
    // gProbMult has gNumRegions + 12 rows, here 16. For each type column, rows 1..4 (one per
    // region) hold 1.0, the next two rows hold -1.0, and later rows hold 0.
    EXPECT_EQ(m.gProbMult.UBound(1), 4 + 12);
    for (int t = 1; t <= 3; ++t) {
        for (int r = 1; r <= 4; ++r) EXPECT_EQ(m.gProbMult(r, t), 1.0f);
        EXPECT_EQ(m.gProbMult(5, t), -1.0f);
        EXPECT_EQ(m.gProbMult(6, t), -1.0f);
        EXPECT_EQ(m.gProbMult(7, t), 0.0f);
    }
    // Classes, region names, views and switches are not region arrays.
    EXPECT_EQ(m.gPathType(1, 5, 2), 1001);
    EXPECT_EQ(m.gRegionNames(1), "North");
    EXPECT_EQ(m.gCurPathToClass(5, 2), 7);
    EXPECT_EQ(m.gNumClasses, 5);
    EXPECT_TRUE(runSettings().gDoVariations);
    EXPECT_EQ(m.gGraphTransGroups(2), -1);
}

// Mode 0 resets the counts, the class and pathway arrays, the dictionary and the run switches. It
// leaves region names, area and sequence, class existence, types in use, disabled groups and the
// current-set views as Fill wrote them.
TEST_F(RedimTest, FullResetMode0KeepsTheMode1OnlyArrays) {
    Fill();
    RedimModelArrays(0);
    EXPECT_EQ(m.gNumRegions, 1);
    EXPECT_EQ(m.gCurRegion, 0);
    EXPECT_EQ(m.gNumClasses, 0);
    EXPECT_EQ(m.gClassCover(1, 5), 0);
    EXPECT_EQ(m.gPathType(1, 5, 2), 0);
    // The region dimension drops back to 1 because mode 0 also sets gNumRegions to 1.
    EXPECT_EQ(m.gPathProb.UBound(2), 1);
    EXPECT_TRUE(m.gPathProb(1, 1, 5, 2).isEmpty());
    EXPECT_EQ(m.gDetSuccessor(5), 0);
    EXPECT_EQ(m.gClassSlot(5), 0);
    EXPECT_TRUE(m.gTSDGroupDict.empty());
    EXPECT_FALSE(runSettings().gDoVariations);
    EXPECT_FALSE(runSettings().gDoLandscape);
    // Left as they were by mode 0.
    EXPECT_EQ(m.gRegionNames(1), "North");
    EXPECT_EQ(m.gRegionArea(1), 40.0f);
    EXPECT_EQ(m.gRegionSequence(1, 1), 2);
    EXPECT_EQ(m.gClassExists(5), 1);
    EXPECT_EQ(m.gTransTypeInUse(2), 1);
    EXPECT_EQ(m.gDisabledTransGroups(3), 1);
    EXPECT_EQ(m.gCurPathToClass(5, 2), 7);
    EXPECT_EQ(m.gCurPathRelAge(5, 2), 4);
    EXPECT_EQ(m.gGraphTransGroups(2), -1);
}

// Mode 1 re-creates the arrays that mode 0 keeps, sized from the reset counts. The default session
// gives 32 disabled-group slots.
TEST_F(RedimTest, FullResetMode1ReplacesThem) {
    Fill();
    RedimModelArrays(1);
    EXPECT_EQ(m.gRegionNames.UBound(1), 1);
    EXPECT_EQ(m.gRegionNames(1), "");
    EXPECT_EQ(m.gRegionArea(1), 0.0f);
    EXPECT_EQ(m.gRegionSequence.UBound(2), 1);
    EXPECT_EQ(m.gRegionSequence(1, 1), 0);
    EXPECT_EQ(m.gClassExists(5), 0);
    EXPECT_EQ(m.gTransTypeInUse(2), 0);
    EXPECT_EQ(m.gTransTypeInUse.UBound(1), 1000);
    EXPECT_EQ(m.gDisabledTransGroups.UBound(1), 32);
    EXPECT_EQ(m.gDisabledTransGroups(3), 0);
    EXPECT_EQ(m.gCurPathToClass(5, 2), 0);
}

// With one region gProbMult has 1 + 12 = 13 rows. Row 1 holds 1.0, rows 2 and 3 hold -1.0, and all
// other rows and the whole of column 0 stay 0. gGroupAreaLimits holds -1 everywhere except row 0
// and column 0.
TEST_F(RedimTest, FullResetFillsMultipliersAndAreaLimits) {
    Fill();
    RedimModelArrays(0);
    ASSERT_EQ(m.gProbMult.UBound(1), 13);
    ASSERT_EQ(m.gProbMult.UBound(2), 3);
    for (int t = 0; t <= 3; ++t)
        for (int row = 0; row <= 13; ++row) {
            float want = 0.0f;
            if (t >= 1 && row == 1) want = 1.0f;
            if (t >= 1 && (row == 2 || row == 3)) want = -1.0f;
            EXPECT_EQ(m.gProbMult(row, t), want) << row << "," << t;
        }
    ASSERT_EQ(m.gGroupAreaLimits.UBound(1), 30);
    ASSERT_EQ(m.gGroupAreaLimits.UBound(2), 10);
    for (int g = 0; g <= 30; ++g)
        for (int i = 0; i <= 10; ++i)
            EXPECT_EQ(m.gGroupAreaLimits(g, i), (g == 0 || i == 0) ? 0.0f : -1.0f);
    EXPECT_EQ(m.gAnnualMults.UBound(1), 1000);
    EXPECT_EQ(m.gShownTransGroups.UBound(1), 32);
    EXPECT_EQ(m.gShownTransGroups(0), 1);
    EXPECT_EQ(m.gShownTransGroups(3), 0);
    EXPECT_EQ(m.gPathwayFilter, -1);
}

// The group-sized arrays follow session().MaxDistGrps. The disabled-groups array gets two more
// slots than the group count: 5 gives 7, as the default 30 gives 32.
TEST_F(RedimTest, GroupArraysFollowTheSessionsGroupCount) {
    session().MaxDistGrps = 5;
    RedimModelArrays(1);
    EXPECT_EQ(m.gGroupAreaLimits.UBound(1), 5);
    EXPECT_EQ(m.gGroupAreaTally.UBound(1), 5);
    EXPECT_EQ(m.gDisabledTransGroups.UBound(1), 7);
}

// A full reset keeps the current pathway set, the pathway count, type names and codes, and the
// simulated years. The pathway dimension is re-created from the kept gMaxPathways of 14.
TEST_F(RedimTest, FullResetLeavesDefinitionsCodesAndCurrentSetAlone) {
    m.gCurPVT = 3;
    m.gMaxPathways = 14;
    m.gNumTransTypes = 2;
    m.gTransTypeNames.Redim(2);
    m.gTransTypeNames(1) = "Fire";
    m.gTransTypeCodes.Redim(1, 1);
    m.gTransTypeCodes(0, 1) = Variant("FIRE");
    runSettings().gYears = 50;
    RedimModelArrays(0);
    EXPECT_EQ(m.gCurPVT, 3);
    EXPECT_EQ(m.gMaxPathways, 14);
    EXPECT_EQ(m.gPathType.UBound(3), 14);
    EXPECT_EQ(m.gTransTypeNames(1), "Fire");
    EXPECT_EQ(m.gTransTypeCodes(0, 1), Variant("FIRE"));
    EXPECT_EQ(runSettings().gYears, 50);
}

// Records each window callback by name in call order; LoadClassBoxes has its row number appended.
struct RecordingWindows : IModelWindows {
    std::vector<std::string> calls;
    void ResetStatusBar() override { calls.push_back("ResetStatusBar"); }
    void ClearDiagram() override { calls.push_back("ClearDiagram"); }
    void UncheckSetLocations() override { calls.push_back("UncheckSetLocations"); }
    void ClearHiddenLists() override { calls.push_back("ClearHiddenLists"); }
    void UnloadGraphWindow() override { calls.push_back("UnloadGraphWindow"); }
    void LoadClassBoxes(int16_t row) override { calls.push_back("LoadClassBoxes" + std::to_string(row)); }
    void ClearDiagramRowTable() override { calls.push_back("ClearDiagramRowTable"); }
    void LoadDiagram() override { calls.push_back("LoadDiagram"); }
};

// Modes -1 and 3 make no window calls and keep gICSetUp. Mode 0 clears gICSetUp and makes exactly
// these five calls in this order.
TEST_F(RedimTest, OnlyTheFullResetTouchesTheWindows) {
    RecordingWindows w;
    // The fixture's destructor sets the windows back to nullptr, so this stack object is not left
    // registered after the test.
    SetModelWindows(&w);
    m.gICSetUp = true;
    RedimModelArrays(-1);
    RedimModelArrays(3);
    EXPECT_TRUE(w.calls.empty());
    EXPECT_TRUE(m.gICSetUp);
    RedimModelArrays(0);
    EXPECT_FALSE(m.gICSetUp);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"UncheckSetLocations", "ResetStatusBar", "ClearDiagram",
                                                 "ClearHiddenLists", "UnloadGraphWindow"}));
}

// Every mode resets gGraphTransGroups(0..3) to -1, including the modes 2 and 7 and the Empty
// variant that no other test uses. The array is refilled with 4 before each call.
TEST_F(RedimTest, GraphGroupsAreClearedByEveryMode) {
    const std::vector<Variant> modes{Variant(-2), Variant(-1), Variant(0), Variant(1),
                                     Variant(2),  Variant(3),  Variant(7), Variant()};
    for (const Variant& mode : modes) {
        m.gGraphTransGroups.Fill(4);
        RedimModelArrays(mode);
        for (int i = 0; i <= 3; ++i) EXPECT_EQ(m.gGraphTransGroups(i), -1) << mode.toText();
    }
}

// ResetAnnualMultipliers sets to 1.0 only the column of each type whose gTransTypeInUse is
// nonzero, for years 1 to 1000. Year 0 and the columns of unused types keep 2.0.
TEST_F(RedimTest, ResetAnnualMultipliersTouchesOnlyTypesInUseAndNotYear0) {
    m.gNumTransTypes = 3;
    RedimModelArrays(1);
    m.gAnnualMults.Fill(2.0f);
    ResetAnnualMultipliers();  // nothing in use
    EXPECT_EQ(m.gAnnualMults(5, 2), 2.0f);
    m.gTransTypeInUse(2) = 1;
    ResetAnnualMultipliers();
    EXPECT_EQ(m.gAnnualMults(0, 2), 2.0f);
    EXPECT_EQ(m.gAnnualMults(1, 2), 1.0f);
    EXPECT_EQ(m.gAnnualMults(1000, 2), 1.0f);
    EXPECT_EQ(m.gAnnualMults(5, 1), 2.0f);
    EXPECT_EQ(m.gAnnualMults(5, 3), 2.0f);
}
