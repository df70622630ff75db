/*
 * Drives AnnualMultGenerator over four transition types that all sit in transition group 1.
 * Options writes the four gMultOptions slots that Load reads. Generate turns year sequence group
 * shares into year-type sequences and multiplier series, Normalize rescales those series, and OK
 * stores them in gAnnualMults and switches variations in run settings. Scripted swaps the random
 * draws for a fixed list so target-criterion results can be traced, and the scripted host h
 * records each message box and supplies its answers.
 */
#include <cmath>

#include "annual_fixture.h"
#include "multipliers/annual/AnnualMultGenerator.h"

using annual::AnnualMultGenerator;
using annual::MultOptionsChoice;

namespace {

class GeneratorTest : public AnnualTest {
protected:
    GeneratorTest() {
        m.gTransGroupNames(1) = "All";
        AddType("1001", "Fire", {1});
        AddType("1002", "Wind", {1});
        AddType("1003", "Bugs", {1});
        AddType("1004", "Harvest", {1});
        // Sized after the types exist, so each type has a column for every timestep.
        m.gAnnualMults.Redim(MaxTimesteps, m.gNumTransTypes);
    }
    // Slot 0 is the year count, 1 the scope, 2 the criterion and 3 the normalization choice.
    void Options(int years, int scope, int crit, int norm) {
        m.gMultOptions(0) = static_cast<int16_t>(years);
        m.gMultOptions(1) = static_cast<int16_t>(scope);
        m.gMultOptions(2) = static_cast<int16_t>(crit);
        m.gMultOptions(3) = static_cast<int16_t>(norm);
    }
    // A generator whose draws come from a list (then repeat the last).
    AnnualMultGenerator Scripted(std::vector<float> draws) {
        // The cursor lives behind a shared pointer, so every copy of the lambda advances the same
        // position. The index is clamped to the last entry, so the list needs at least one draw,
        // and its last value repeats once the list is used up.
        auto pos = std::make_shared<std::size_t>(0);
        return AnnualMultGenerator([draws, pos] {
            const float v = draws[std::min(*pos, draws.size() - 1)];
            ++*pos;
            return v;
        });
    }
};

TEST_F(GeneratorTest, KeepCriterionFillsQuotasAndGivesTheRestToNormal) {
    // Worked quotas for 10 years: 0.14 floors to 1 year for each of year types 1 to 4 and 0.44
    // floors to 4 for type 5, 8 in all, the count checked below. The 2 years left go to type 3,
    // the normal year, which ends with 3.
    SetGroups({"G"}, {{.14f, .14f, .14f, .14f, .44f}}, {{1}});
    Options(10, 0, 0, 1);
    AnnualMultGenerator gen;
    gen.Load();
    ASSERT_TRUE(gen.Generate());
    EXPECT_EQ(gen.YearTypeCounts(1, 0), 8);
    int counts[6] = {};
    for (int i = 1; i <= 10; ++i) ++counts[gen.YearTypeSequence(1, i)];
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(counts[3], 3);
    EXPECT_EQ(counts[4], 1);
    EXPECT_EQ(counts[5], 4);
    EXPECT_TRUE(gen.HasYearTypes);
}

TEST_F(GeneratorTest, KeepCriterionWithAllSharesZeroEnds) {
    // With no share anywhere no quota is filled, so all five years fall to the normal year type 3.
    SetGroups({"G"}, {{0, 0, 0, 0, 0}}, {{1}});
    Options(5, 0, 0, 1);
    AnnualMultGenerator gen;
    gen.Load();
    ASSERT_TRUE(gen.Generate());
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(gen.YearTypeSequence(1, i), 3);
}

TEST_F(GeneratorTest, TargetCriterionDrawsAboveTheSharesGiveSevere) {
    // Cumulative shares are 0.2, 0.4, 0.6 and 0.8, so draw 0.1 picks type 1 and 0.5 picks type 3.
    // Draws 0.85 and 0.99 lie above every share and give severe type 5. Type 1's multiplier for
    // year type k is k, so each multiplier equals its year type.
    SetGroups({"G"}, {{.2f, .2f, .2f, .2f, 0}}, {{1, 2}});
    for (int k = 1; k <= 5; ++k) m.gYearTypeMults(k, 1) = static_cast<float>(k);
    Options(4, 0, 1, 1);
    auto gen = Scripted({.1f, .5f, .85f, .99f});
    gen.Load();
    ASSERT_TRUE(gen.Generate());
    const int expect[] = {0, 1, 3, 5, 5};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(gen.YearTypeSequence(1, i), expect[i]);
        EXPECT_DOUBLE_EQ(gen.MultSequence(i, 1).number(), expect[i]);
    }
    EXPECT_EQ(gen.YearTypeCounts(1, 5), 2);
}

TEST_F(GeneratorTest, RandomCriterionSharesASeriesWithinAGroup) {
    // Both groups use the random criterion. Types 1 and 2 share group A's series, type 3 follows
    // group B's, and no value goes below the floor of 0.01.
    SetGroups({"A", "B"}, {{0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}}, {{1, 2}, {3}});
    Options(50, 0, 2, 1);
    AnnualMultGenerator gen;
    gen.Load();
    ASSERT_TRUE(gen.Generate());
    bool differ = false, floored = false;
    for (int i = 1; i <= 50; ++i) {
        EXPECT_EQ(gen.MultSequence(i, 1), gen.MultSequence(i, 2));
        differ = differ || gen.MultSequence(i, 1).number() != gen.MultSequence(i, 3).number();
        floored = floored || gen.MultSequence(i, 1).number() == 0.01;
        EXPECT_GE(gen.MultSequence(i, 3).number(), 0.01);
    }
    EXPECT_TRUE(differ);
    EXPECT_TRUE(floored);
    EXPECT_FALSE(gen.HasYearTypes);
}

TEST_F(GeneratorTest, NormalizeGivesMeanOneAndOnesForAllZero) {
    // Type 1 has multiplier 2 in year type 1 and 4 in year type 3. Type 2 has none, so normalizing
    // it leaves ones, reports Wind once and turns normalization off.
    SetGroups({"G"}, {{.5f, 0, .5f, 0, 0}}, {{1, 2}});
    m.gYearTypeMults(1, 1) = 2;
    m.gYearTypeMults(3, 1) = 4;
    Options(20, 0, 1, 1);
    AnnualMultGenerator gen;
    gen.Load();
    ASSERT_TRUE(gen.Generate());
    gen.Normalize();
    double sum = 0;
    for (int i = 1; i <= 20; ++i) sum += gen.NormSequence(i, 1).number();
    EXPECT_NEAR(sum / 20, 1.0, 1e-9);
    EXPECT_EQ(h.messages.shown.size(), 1u);
    EXPECT_EQ(h.messages.lastPrompt().rfind("All multipliers for the disturbance Wind were 0.", 0), 0u);
    EXPECT_EQ(gen.NormSequence(7, 2).number(), 1.0);
    EXPECT_FALSE(gen.normEnabled);
}

TEST_F(GeneratorTest, ShortPeriodWarnsAndZeroesTheRest) {
    // Eight generated years against a five-year run: a warning is shown, year 5 normalizes to 1,
    // and years past the run become 0.
    SetGroups({"G"}, {{0, 0, 1, 0, 0}}, {{1}});
    m.gYearTypeMults(3, 1) = 2;
    runSettings().gYears = 5;
    Options(8, 0, 1, 0);
    AnnualMultGenerator gen;
    gen.Load();
    gen.Generate();
    gen.Normalize();
    EXPECT_EQ(h.messages.shown.front().title, "Warning");
    EXPECT_EQ(gen.NormSequence(5, 1).number(), 1.0);
    EXPECT_EQ(gen.NormSequence(6, 1).number(), 0.0);
}

TEST_F(GeneratorTest, OkWritesOnesOutsideGroupsAndAfterTheGeneratedYears) {
    // Type 2 is in no year sequence group and year 11 lies past the 10 generated years, so both
    // keep 1 while type 1 gets 3. Option 2 stores without normalizing and reports the range of
    // averages.
    SetGroups({"G"}, {{0, 0, 1, 0, 0}}, {{1}});
    m.gYearTypeMults(3, 1) = 3;
    m.gAnnualMults.Fill(1.0f);
    runSettings().gYears = 10;
    Options(10, 0, 1, 2);
    AnnualMultGenerator gen;
    gen.Load();
    gen.turnOff = false;
    gen.Generate();
    ASSERT_TRUE(gen.OK());
    EXPECT_TRUE(runSettings().gDoVariations);
    EXPECT_EQ(m.gAnnualMults(5, 1), 3.0f);
    EXPECT_EQ(m.gAnnualMults(11, 1), 1.0f);
    EXPECT_EQ(m.gAnnualMults(5, 2), 1.0f);
    EXPECT_EQ(h.messages.lastPrompt(), "The saved multipliers have not been normalized. Their range of averages is: 1-3");
}

TEST_F(GeneratorTest, ScopeNeedsAGroupAndCancelStops) {
    // Scope 1 works on one selected group only. Once a group is selected and both YTSRead flags
    // are set, a Cancel answer to the next prompt still stops generation before any multiplier is
    // written.
    SetGroups({"G"}, {{0, 0, 1, 0, 0}}, {{1}});
    Options(10, 1, 1, 0);
    AnnualMultGenerator gen;
    gen.Load();
    EXPECT_FALSE(gen.Generate());
    EXPECT_EQ(h.messages.lastPrompt(), "A 'Year Sequence Group' must be selected before a sequence can be "
                                       "generated (or change the multiplier options)");
    gen.selectedGroup = 1;
    gen.YTSRead(0) = gen.YTSRead(1) = true;
    h.messages.answers = {mb::Cancel};
    EXPECT_FALSE(gen.Generate());
    EXPECT_TRUE(gen.MultSequence(1, 1).number() == 0);
}

TEST_F(GeneratorTest, TurnOffAsksAndKeepsTheTable) {
    // With turnOff set, OK asks first: No leaves variations on and returns false, and Yes switches
    // them off.
    runSettings().gDoVariations = true;
    Options(10, 0, 1, 0);
    AnnualMultGenerator gen;
    gen.Load();
    gen.turnOff = true;
    h.messages.answers = {mb::No, mb::Yes};
    EXPECT_FALSE(gen.OK());
    EXPECT_TRUE(runSettings().gDoVariations);
    EXPECT_TRUE(gen.OK());
    EXPECT_FALSE(runSettings().gDoVariations);
}

TEST_F(GeneratorTest, OptionsDialogRules) {
    // Stored norm 12 loads as choice 2 and is written back unchanged; criterion 1 shows as based
    // on target, and scope 2 gives the Selected caption.
    Options(100, 2, 1, 12);
    auto c = MultOptionsChoice::Load();
    EXPECT_EQ(c.norm, 2);
    EXPECT_TRUE(c.baseOnTarget);
    bool disable = true;
    EXPECT_EQ(c.Store(disable), "&Generate Selected");
    EXPECT_FALSE(disable);
    EXPECT_EQ(m.gMultOptions(3), 12);
    // 12.5 stores 12 and 13.5 stores 14, with halves going to the even neighbour. Text that is not
    // a number and 5000 are rejected and keep the previous 14.
    struct {
        const char* text;
        int stored;
    } years[] = {{"12.5", 12}, {"13.5", 14}, {"abc", 14}, {"5000", 14}};
    for (auto y : years) {
        c.years = y.text;
        c.scope = 0;
        c.baseOnTarget = false;
        EXPECT_EQ(c.Store(disable), "&Generate All");
        EXPECT_TRUE(disable);
        EXPECT_EQ(m.gMultOptions(0), y.stored) << y.text;
    }
}

}  // namespace
