/*
 * Tests the graph kinds that turn run statistics into a GraphPicture shown in the recording
 * Results window. Time graphs cover classes, cover types, stages and transition groups; bar graphs
 * use the chosen timesteps; attribute graphs cover calculated, numeric and categorical attributes.
 * Each kind reads the selection and graph options from the model and looks up names through the
 * code lookups. It either shows one picture or reports a message through the scripted host and
 * draws nothing.
 */
#include "graphs/GraphKinds.h"

#include "core/model/CodeLookups.h"
#include "graphs_fixture.h"

namespace {

class KindsTest : public GraphsTest {
protected:
    // Class c of cover type `cover` and stage `stage` in the current set.
    void Class(int c, int cover, int stage) {
        // Grows gNumClasses to cover c, so classes set out of order are still counted.
        if (c > m.gNumClasses) m.gNumClasses = static_cast<I16>(c);
        m.gClassCover(m.gCurPVT, c) = static_cast<I16>(cover);
        m.gClassStage(m.gCurPVT, c) = static_cast<I16>(stage);
    }
    void CoverType(int number, int ordinal, const std::string& name, const std::string& abbrev) {
        // The ordinal, not the cover type number, is the item index into gCoverTypeStats.
        m.gCoverTypeIndex(number) = static_cast<I16>(ordinal);
        SetCoverTypeName(static_cast<int16_t>(number), name);
        SetCoverTypeAbbrev(static_cast<int16_t>(number), abbrev);
    }
};

TEST_F(KindsTest, TimeClassGraphsTheFirstFourWithTheirLabels) {
    CoverType(1001, 1, "Grass", "GR");
    SetStageName(2, "Open");
    for (int c : {1, 26, 27, 52, 53, 60}) Class(c, 1001, 2);
    Ramp(m.gClassStats, 27, 10);
    // Six are chosen but only four are graphed, so gGraphLastIndex ends at 3 and charts keep the
    // order given. Classes are lettered A..Z, then AA..AZ: 26 is Z, 27 is AA, 52 is AZ.
    DoGraphTimeClass({26, 27, 52, 1, 53, 60});
    EXPECT_EQ(m.gGraphLastIndex, 3);
    ASSERT_EQ(window.shown.size(), 1u);
    const GraphPicture& p = window.last();
    EXPECT_EQ(p.caption, "Results: Time - Class");
    EXPECT_EQ(p.charts[0].title, "Class Z: Grass, Open");
    EXPECT_EQ(p.charts[1].title, "Class AA: Grass, Open");
    EXPECT_EQ(p.charts[2].title, "Class AZ: Grass, Open");
    EXPECT_EQ(p.charts[3].title, "Class A: Grass, Open");
    EXPECT_EQ(p.charts[1].values[0][0], 11);  // timestep 1 of class 27
    // Points span gLineGraphRange, which the fixture sets to 1..12.
    EXPECT_EQ(p.charts[1].numPoints, 12);

    window.shown.clear();
    // An empty selection shows nothing and raises no message.
    DoGraphTimeClass({});
    EXPECT_TRUE(window.shown.empty());
}

TEST_F(KindsTest, TimeCoverTypesAndStagesReadTheirOwnArrays) {
    CoverType(1005, 3, "Forest", "FO");
    m.gCoverTypeStats(1, 4, 3) = 8;
    DoGraphTimeCoverType({1005});
    EXPECT_EQ(window.last().charts[0].title, "Forest");
    EXPECT_EQ(window.last().charts[0].values[0][3], 8);
    EXPECT_EQ(window.last().caption, "Results: Time - Cover Type");

    SetStageName(7, "Mature");
    m.gStageStats(1, 4, 7) = 6;
    DoGraphTimeStructuralStage({7});
    EXPECT_EQ(window.last().charts[0].title, "Mature");
    EXPECT_EQ(window.last().charts[0].values[0][3], 6);
}

TEST_F(KindsTest, TimeTransitionsGraphTheChosenSlots) {
    // A named group g is read from statistics slot g + 2, so slot 6 takes the title of group 4.
    // Slot 1 is titled "Deterministic Transitions".
    m.gTransGroupNames(4) = "Fire";
    m.gGraphTransGroups(0) = 1;
    m.gGraphTransGroups(1) = 6;
    m.gGraphLastIndex = 1;
    m.gTransTypeStats(1, 2, 6) = 4;
    DoGraphTimeTransitions();
    const GraphPicture& p = window.last();
    EXPECT_EQ(p.caption, "Results: Time - Transitions");
    EXPECT_EQ(p.charts[0].title, "Deterministic Transitions");
    EXPECT_EQ(p.charts[1].title, "Fire");
    EXPECT_EQ(p.charts[1].values[0][1], 4);
    // The kind leaves gGraphLastIndex as set: two charts.
    EXPECT_EQ(m.gGraphLastIndex, 1);

    // A statistics array the run did not make is reported, not drawn.
    window.shown.clear();
    // Dimensions of -1 leave the array with no elements, as when no run made it. The failure
    // becomes a message naming the routine instead of a picture.
    m.gTransTypeStats.Redim(-1, -1, -1);
    DoGraphTimeTransitions();
    EXPECT_TRUE(window.shown.empty());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].prompt.find("Error (9) occurred in Graph.DoGraphTimeTransitions():"), std::string::npos);
}

TEST_F(KindsTest, BarClassesAndCoverTypesInModelOrder) {
    CoverType(1001, 1, "Grass", "GR");
    CoverType(1003, 2, "Shrub", "SH");
    // Classes list Shrub first, so bar points follow class order even though Grass has the lower
    // ordinal.
    Class(1, 1003, 1);
    Class(2, 1001, 1);
    Class(3, 1003, 2);
    Class(4, 0, 0);  // an empty slot
    // Shrub's ordinal 2 is its statistics item, read at timestep 10 for the second bar chart.
    m.gCoverTypeStats(1, 10, 2) = 30;
    // Two bar timesteps, 0 and 10, fill charts 0 and 1, and chart 2 is hidden.
    m.gBarGraphLastIndex = 1;
    m.gBarGraphTimesteps(0) = 0;
    m.gBarGraphTimesteps(1) = 10;
    DoGraphBarCoverType();
    const GraphPicture& p = window.last();
    EXPECT_EQ(p.caption, "Results: Bar - Cover Type");
    EXPECT_EQ(p.charts[1].pointLabels, (std::vector<std::string>{"SH", "GR"}));
    EXPECT_EQ(p.charts[1].values[0][0], 30);
    EXPECT_EQ(p.charts[1].yAxisTitle, "% Cells ");
    EXPECT_EQ(p.charts[1].xAxisTitle, "Cover type");
    EXPECT_FALSE(p.charts[2].visible);

    // The empty class 4 is skipped, leaving points A, B and C.
    DoGraphBarClass();
    EXPECT_EQ(window.last().charts[0].pointLabels, (std::vector<std::string>{"A", "B", "C"}));
    // Option 1 switches bar values and the y-axis title from percent of cells to area. Only stages
    // 1 and 2 occur in classes, giving two points.
    m.gGraphOptions(1) = true;
    DoGraphBarStructuralStage();
    EXPECT_EQ(window.last().charts[0].numPoints, 2);
    EXPECT_EQ(window.last().charts[0].yAxisTitle, "Area ");
    EXPECT_EQ(window.last().charts[0].xAxisTitle, "Structural stage");
}

TEST_F(KindsTest, BarCoverTypesWithOneItemAreRefused) {
    CoverType(1001, 1, "Grass", "GR");
    Class(1, 1001, 1);
    Class(2, 1001, 2);
    m.gBarGraphLastIndex = 0;
    // Both classes share one cover type, so there is a single bar and the kind refuses with an
    // ERROR message.
    DoGraphBarCoverType();
    EXPECT_TRUE(window.shown.empty());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, "ERROR");
}

TEST_F(KindsTest, BarTransitionsUseNamedGroupsAndTimestepOne) {
    m.gTransGroupNames(1) = "Wildfire";
    m.gTransGroupNames(2) = "Insects";
    m.gTransTypeStats(1, 1, 1) = 2;
    m.gTransTypeStats(1, 1, 3) = 3;
    m.gTransTypeStats(1, 1, 4) = 4;
    m.gBarGraphLastIndex = 2;
    m.gBarGraphTimesteps(0) = 0;
    m.gBarGraphTimesteps(1) = 10;
    m.gBarGraphTimesteps(2) = 12;
    // Points are slot 1 and each named group (group g from slot g + 2), labelled by their first
    // four letters. This picture uses timestep 1 only and leaves the stored bar timesteps
    // unchanged.
    DoGraphBarTransitions();
    const GraphPicture& p = window.last();
    EXPECT_EQ(p.caption, "Results: Bar - Transitions (Single Timestep) ");
    EXPECT_EQ(p.charts[0].title, "Timestep 1");
    EXPECT_EQ(p.charts[0].pointLabels, (std::vector<std::string>{"Succ", "Wild", "Inse"}));
    EXPECT_EQ(p.charts[0].values[0], (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(p.charts[0].xAxisTitle, "Transitions Group");
    EXPECT_EQ(m.gBarGraphTimesteps(0), 0);
}

TEST_F(KindsTest, CalculatedAttributesAreCheckedAgainstProjectAndRun) {
    CAttrs& calcs = *gProject()->AttCalcs();
    calcs.MakeNew("Carbon", "t", "");
    calcs.MakeNew("Habitat", "", "");
    m.gCalcAttrStats.Redim(5, 12, 0, 2);  // the run knew the first one only
    m.gCalcAttrStats(1, 3, 0, 2) = 9;

    // A selection of five entries exceeds the two attributes defined now.
    DoGraphCalcAttributes(0, {0, 0, 0, 0, 2});
    EXPECT_TRUE(window.shown.empty());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt,
              "The number of Calculated attributes previously selected is greater than the number of "
              "attributes currently defined. Results cannot be shown.");
    EXPECT_EQ(shown()[0].title, "Attribute Error");

    // Habitat is attribute 1, outside the run's attribute range 0..0.
    DoGraphCalcAttributes(0, {1});
    EXPECT_EQ(shown().back().prompt,
              "The attribute 'Habitat' was not present when the model was run. Results cannot be shown.");

    m.gGraphOptions(1) = true;  // area values do not apply to attributes
    // Setting 2 picks both the caption variant and the fourth statistics index. The timestep 3
    // value stays 9, unscaled, although option 1 is set.
    DoGraphCalcAttributes(2, {0});
    const GraphPicture& p = window.last();
    EXPECT_EQ(p.caption, "Results: Attributes - Calculated Average (affected area)");
    EXPECT_EQ(p.charts[0].yAxisTitle, "Carbon (t)");
    EXPECT_EQ(p.charts[0].values[0][2], 9);
}

TEST_F(KindsTest, NumericTotalsAreWeightedByTheRegionArea) {
    m.gRegionArea(1) = 500;
    m.gGraphOptions(1) = true;
    CAttrs& nums = *gProject()->AttrNumerics();
    nums.MakeNew("Volume", "m3", "");
    nums.Item(1)->ID(2);  // the attribute statistics are addressed by the attribute's ID
    m.gAttrStats.Redim(5, 12, 4, 0);
    m.gAttrStats(1, 2, 2, 0) = 3;
    // Option 1 multiplies by the region area: 3 × 500 = 1500 at timestep 2. Setting 1 gives the
    // total caption.
    DoGraphNumericAttributes(1, {0});
    EXPECT_EQ(window.last().caption, "Results: Attributes - Total Over Time");
    EXPECT_EQ(window.last().charts[0].values[0][1], 1500);
}

TEST_F(KindsTest, NumericAttributesUnknownToTheRunAreRefused) {
    gProject()->AttrNumerics()->MakeNew("Volume", "", "");
    gProject()->AttrCategoricals()->MakeNew("Type", "", "");
    m.gAttrStats.Redim(5, 12, 0, 0);  // the run knew one attribute
    // One numeric and one categorical are defined against the run's single slot, so the comparison
    // with the run fails.
    DoGraphNumericAttributes(2, {0});
    EXPECT_TRUE(window.shown.empty());
    EXPECT_EQ(shown().back().prompt,
              "There are currently more attributes defined than where present when the model was last "
              "run. Results cannot be shown.");
    // With selection {1} the selection message is shown instead, so that check runs before the
    // comparison with the run.
    DoGraphNumericAttributes(2, {1});
    EXPECT_EQ(shown().back().prompt,
              "The number of attributes previously selected is greater than the number of attributes "
              "currently defined. Results cannot be shown.");
}

TEST_F(KindsTest, CategoricalValuesInPercentOrArea) {
    CAttrs& cats = *gProject()->AttrCategoricals();
    cats.MakeNew("Seral", "", "");
    const auto& a = cats.Item(1);
    a->ID(1);
    for (const char* text : {"early", "late", "early", "mid"}) {
        const int32_t id = a->Values().MakeNew(1, 0, 0);
        a->Values().Item(a->Values().Count())->Text(text);
        (void)id;
    }
    m.gAttrStats.Redim(5, 12, 1, 2);
    m.gAttrStats(1, 3, 1, 2) = 10;  // "mid", value index 2
    m.gGraphOptions(1) = true;
    // The selection {2, 0} yields charts titled "mid" then "early", in selection order. Option 1
    // turns the percentage into area.
    DoGraphCategoricalAttributes(0, {2, 0});
    const GraphPicture& p = window.last();
    EXPECT_EQ(p.caption, "Results: Categorical Attributes - Seral");
    EXPECT_EQ(p.charts[0].title, "mid");
    EXPECT_EQ(p.charts[1].title, "early");
    EXPECT_EQ(p.charts[0].values[0][2], 200);  // 10 % of 2000
    EXPECT_EQ(m.gGraphLastIndex, 1);
}

}  // namespace
