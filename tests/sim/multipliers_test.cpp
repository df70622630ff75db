// The run-time multipliers: lookups, trend points, annual sequencing, and
// the area-limit factors of small runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/model/CodeLookups.h"
#include "platform/scripted_host.h"
#include "platform/textio.h"
#include "sim/annual_multipliers.h"
#include "sim/area_limits.h"
#include "sim/landscape_multipliers.h"
#include "sim/run_model.h"
#include "sim/sim_test_model.h"
#include "support/test_support.h"

using namespace simtest;

namespace {

Variant Cell(double v) { return v < 0 ? Variant() : Variant(v); }   // -1: empty

// ---- landscape, feedback and trend lookups ----------------------------------

TEST(LandscapeLookupTest, Breakpoints) {
    struct Case {
        double m[6];   // breakpoints 0, 20, 40, 60, 80, 100; -1 empty
        bool noInterp;
        double f;
        double expected;
    } cases[] = {
        {{1, 2, -1, 4, -1, -1}, false, 0.10, 1.5},
        {{1, 2, -1, 4, -1, -1}, false, 0.30, 2.5},    // empty 40 skipped
        {{1, 2, -1, 4, -1, -1}, false, 0.20, 2.0},
        {{1, 2, -1, 4, -1, -1}, false, 0.90, 4.0},    // above the last value
        {{1, 2, 3, -1, -1, -1}, true, 0.35, 2.0},
        {{1, 2, 3, 4, 5, 6}, false, 1.00, 6.0},
        {{1, 2, 3, 4, 5, 6}, false, 1.70, 6.0},       // capped at 100 %
        {{-1, 2, -1, -1, -1, -1}, false, 0.10, 1.0},  // an empty 0 % counts as 0
        {{-1, -1, -1, -1, -1, -1}, false, 0.50, 1.0},
    };
    FreshModel(1);
    Model& m = model();
    m.gLandscapeMults.Redim(1, 7);
    sim::ComputeLandscapeTypeShare(m);
    for (const Case& c : cases) {
        for (int b = 1; b <= 6; ++b) m.gLandscapeMults(1, b) = Cell(c.m[b - 1]);
        sim::landscapeState().gLandscapeNoInterp = c.noInterp;
        sim::LandscapeLookup(m, 1, c.f);
        EXPECT_DOUBLE_EQ(m.gLandscapeMults(1, 0).toNumber(), c.expected) << c.f;
    }
    sim::ResetLandscapeState();
}

TEST(FeedbackLookupTest, StepWise) {
    struct Case {
        double m[6];      // 0 %, percentages 1..4, 100 %
        double pct[4];    // percentages 1..4; -1 empty
        float value;
        double expected;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6}, {20, 40, 60, 80}, 30.0f, 2.0},
        {{1, 2, 3, 4, 5, 6}, {20, 40, 60, 80}, 20.0f, 2.0},
        {{1, 2, 3, 4, 5, 6}, {20, 40, 60, 80}, 100.0f, 6.0},
        {{1, 2, 3, 4, 5, 6}, {20, -1, 60, 80}, 30.0f, 3.0},   // empty percentage keeps 20
        // A breakpoint at 0 (as a file holds an empty one) looks up as empty.
        {{1, 2, 3, -1, -1, 6}, {10, 50, -1, -1}, 70.0f, 3.0},
        {{1, 2, 3, -1, -1, 6}, {10, 50, 0, 0}, 70.0f, 3.0},
        {{1, 2, 3, 4, 5, 6}, {10, 50, 0, 0}, 50.0f, 3.0},
        {{1, -1, 3, 4, 5, 6}, {20, 40, 60, 80}, 30.0f, 1.0},
        {{-1, -1, -1, -1, -1, -1}, {20, 40, 60, 80}, 50.0f, 1.0},
    };
    FreshModel(1);
    Model& m = model();
    m.gLFMults.Redim(1, 6);
    m.gLCFDefs.Redim(1, 8);
    for (const Case& c : cases) {
        for (int b = 1; b <= 6; ++b) m.gLFMults(1, b) = Cell(c.m[b - 1]);
        for (int k = 0; k < 4; ++k) m.gLCFDefs(1, 4 + k) = Cell(c.pct[k]);
        sim::FeedbackLookup(m, 1, 1, c.value);
        EXPECT_DOUBLE_EQ(m.gLFMults(1, 0).toNumber(), c.expected) << c.value;
    }
}

TEST(TrendTest, PointsByTimestep) {
    FreshModel(3);
    Model& m = model();
    m.gTrendValues.Redim(3, 100);
    m.gTrendSteps.Redim(3, 100);
    for (int t = 1; t <= 3; ++t) m.gTransTypeInUse(t) = 1;
    m.gTransTypeInUse(3) = 0;
    m.gTrendSteps(1, 1) = 10;
    m.gTrendValues(1, 1) = Variant(2.0);
    m.gTrendSteps(1, 2) = 20;
    m.gTrendValues(1, 2) = Variant("3");   // texts read as numbers
    for (int t : {2, 3}) {
        m.gTrendSteps(t, 1) = 5;
        m.gTrendValues(t, 1) = Variant(4.0);
    }
    m.gTrendValues(2, 1) = Variant();      // no points
    struct Case {
        int16_t y;
        double expected;
    } cases[] = {{15, 2.5}, {20, 3.0}, {25, 3.0}, {10, 2.0}, {5, 3.0}};
    for (const Case& c : cases) {
        sim::ApplyTrendMultipliers(m, c.y);
        EXPECT_DOUBLE_EQ(m.gTrendValues(1, 0).toNumber(), c.expected) << c.y;
        EXPECT_EQ(m.gTrendValues(2, 0), Variant(1.0));
        EXPECT_EQ(m.gTrendValues(3, 0), Variant(1.0));   // not in use
    }
    // Every point in use: before the first point the multiplier stays 1.
    for (int p = 1; p <= 100; ++p) {
        m.gTrendSteps(2, p) = int16_t(10 + p);
        m.gTrendValues(2, p) = Variant(double(p));
    }
    m.gTransTypeInUse(2) = 1;
    sim::ApplyTrendMultipliers(m, 5);
    EXPECT_EQ(m.gTrendValues(2, 0), Variant(1.0));
    sim::ApplyTrendMultipliers(m, 500);
    EXPECT_EQ(m.gTrendValues(2, 0), Variant(100.0));
}

// ---- annual multipliers ------------------------------------------------------

class AnnualTest : public ::testing::Test {
protected:
    AnnualTest() {
        FreshModel(2);
        Model& m = model();
        m.gTransTypeCodes.Redim(1, 0);
        AddTransTypeCode("1001");
        AddTransTypeCode("1002");
        for (int y = 1; y <= 1000; ++y) {
            m.gAnnualMults(y, 1) = float(y);
            m.gAnnualMults(y, 2) = float(-y);
        }
        st.annualTypes = 3;
        st.SimulationAnnualMults.assign(1001 * 3, 7.0f);
        st.rng.Reseed(3.0f);
        SetRun(5, 2, 10, 3.0f);
    }
    float Row(int t, int idx) const { return st.SimulationAnnualMults[size_t(t) * 3 + size_t(idx)]; }
    void Load(int16_t s) { annual.LoadAnnualMultipliers(model(), runSettings(), st, s); }

    ScriptedHost host;
    sim::SimState st;
    sim::AnnualMultipliers annual;
};

TEST_F(AnnualTest, SameSequenceDrawsNothing) {
    runSettings().gMCSequence = 0;
    for (int16_t s = 1; s <= 2; ++s) {
        Load(s);
        EXPECT_EQ(Row(0, 1), 0.0f);
        for (int t = 1; t <= 5; ++t) EXPECT_EQ(Row(t, 1), float(t));
        EXPECT_EQ(Row(6, 1), 7.0f);   // beyond the run: untouched
    }
    EXPECT_EQ(st.rng.position(), 0u);
}

TEST_F(AnnualTest, ShuffledYearsAreAPermutationDrawnInOrder) {
    runSettings().gMCSequence = 1;
    runSettings().gYears = 40;
    for (int16_t s = 1; s <= 3; ++s) {
        const uint64_t before = st.rng.position();
        Rng copy = st.rng;
        std::vector<std::pair<float, int>> keys;
        for (int y = 1; y <= 40; ++y) keys.push_back({copy.Next(), y});
        std::stable_sort(keys.begin(), keys.end());
        Load(s);
        EXPECT_EQ(st.rng.position(), before + 40);
        std::set<int> years;
        for (int i = 1; i <= 40; ++i) {
            years.insert(int(Row(i, 1)));
            EXPECT_EQ(Row(i, 1), float(keys[size_t(i - 1)].second));
            EXPECT_EQ(Row(i, 2), -Row(i, 1));
        }
        EXPECT_EQ(years.size(), 40u);
        EXPECT_EQ(Row(0, 1), 0.0f);
    }
    runSettings().gYears = 1;
    const uint64_t before = st.rng.position();
    Load(1);
    EXPECT_EQ(Row(1, 1), 1.0f);
    EXPECT_EQ(st.rng.position(), before + 1);
}

TEST(HeapSortKeysTest, SortsWithTiesAndCarriesYears) {
    std::vector<float> keys = {0, .5f, .25f, .5f, .75f, .25f, 0.0f};
    std::vector<int16_t> years = {0, 1, 2, 3, 4, 5, 6};
    sim::HeapSortKeys(6, keys, years);
    EXPECT_TRUE(std::is_sorted(keys.begin() + 1, keys.end()));
    std::vector<float> original = {0, .5f, .25f, .5f, .75f, .25f, 0.0f};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(keys[i], original[years[i]]);
}

TEST_F(AnnualTest, TemporalMultipliersOfTheSimulation) {
    Model& m = model();
    runSettings().gMCSequence = 3;
    m.gTemporalMults.Redim(2, 5, 2);
    m.gTemporalMults.Fill(1.0);
    m.gTemporalMults(2, 3, 1) = 0.1;   // rounded to single precision
    Load(2);
    EXPECT_EQ(Row(3, 1), 0.1f);
    EXPECT_EQ(m.gAnnualMults(3, 1), 0.1f);
    EXPECT_EQ(Row(4, 2), 1.0f);

    runSettings().gYears = 6;   // a timestep the table does not have
    try {
        Load(2);
        FAIL();
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.number, 9);
        EXPECT_EQ(e.description, "Subscript out of range\n");
    }
}

std::string Section(int sim, float v) {
    textio::TextWriter out;
    out.Int(3).Int(sim).EndLine();
    out.Int(1).Text("\"A\" ").Int(1).EndLine();
    out.Int(0).Tab(8).Int(1002).EndLine();
    for (int y = 1; y <= 3; ++y) out.Int(y).Tab(8).Single(v).EndLine();
    out.Text("-999").EndLine();
    return out.Take();
}

// The same in the windows and in a batch: a file of fewer sections than
// simulations is read again from its start, with the reader's message and
// the retry's (a batch's host writes them to standard error).
TEST_F(AnnualTest, MCMFileReadAgainFromItsStart) {
    TempDir dir;
    const auto path = dir / "run.MCM";
    WriteFileBytes(path, Section(1, 0.5f) + Section(2, 2.0f));
    model().gProjectFiles(7) = path.string();
    runSettings().gMCSequence = 2;
    runSettings().gNumberMC = 5;
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "windows");
        runSettings().gBatchRunning = batch;
        host.messages.shown.clear();
        const float expected[] = {0, 0.5f, 2.0f, 0.5f, 2.0f, 0.5f};
        const size_t messages[] = {0, 0, 0, 2, 2, 4};
        for (int16_t s = 1; s <= 5; ++s) {
            ASSERT_NO_THROW(Load(s));
            EXPECT_EQ(Row(2, 2), expected[s]) << s;
            EXPECT_EQ(Row(2, 1), 1.0f);
            EXPECT_EQ(host.messages.shown.size(), messages[s]) << s;
            EXPECT_EQ(annual.mcmOpen(), s < 5);
        }
        const auto& shown = host.messages.shown;
        EXPECT_EQ(shown[0].title, "ERROR:Annual Multipliers");
        EXPECT_NE(shown[0].prompt.find("(62)"), std::string::npos);
        EXPECT_EQ(shown[1].prompt, "Kelvo will make another attempt to read the file from the beginning.");
        EXPECT_EQ(shown[1].title, "Kelvo");
        EXPECT_EQ(shown[1].style, mb::Information);
        EXPECT_EQ(model().gAnnualMults(1, 2), 0.5f);   // the last simulation's section
    }
    runSettings().gBatchRunning = false;
}

// A file that fails again after the re-read: the windows run on with every
// multiplier 1; a batch ends the run, naming the file and the place.
TEST_F(AnnualTest, MCMFileThatFailsAgain) {
    TempDir dir;
    WriteFileBytes(dir / "empty.MCM", "");
    WriteFileBytes(dir / "damaged.MCM", "3 1\r\n1 \"A\" 1\r\n0 1002\r\n1 x\r\n");
    runSettings().gMCSequence = 2;
    runSettings().gNumberMC = 2;
    // A file damaged in a later section is not among them: the re-read
    // from its start gives that simulation the first section.
    struct Case {
        const char* file;
        const char* place;
    };
    const Case cases[] = {
        {"empty.MCM", "', line 1: Input past end of file."},
        {"damaged.MCM", "', line 4: 'x' is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (dir / c.file).string();
        model().gProjectFiles(7) = path;
        runSettings().gBatchRunning = false;
        host.messages.shown.clear();
        Load(1);
        ASSERT_EQ(host.messages.shown.size(), 4u);
        EXPECT_EQ(host.messages.shown[3].prompt, "Annual multipliers are all set to 1");
        EXPECT_EQ(host.messages.shown[3].title, "Warning");
        EXPECT_EQ(Row(1, 1), 1.0f);
        EXPECT_EQ(Row(3, 2), 1.0f);

        runSettings().gBatchRunning = true;
        host.messages.shown.clear();
        try {
            Load(1);
            ADD_FAILURE() << "no failure raised";
        } catch (const KelvoError& e) {
            EXPECT_NE(e.description.find("The annual multiplier file the project names cannot be read. File '" + path +
                                         c.place),
                      std::string::npos)
                << e.description;
        }
        // The reader's message and the retry's, not the all-ones warning.
        ASSERT_EQ(host.messages.shown.size(), 3u);
        EXPECT_EQ(host.messages.shown[1].title, "Kelvo");
        runSettings().gBatchRunning = false;
    }
}

TEST_F(AnnualTest, MCMFileMissing) {
    TempDir dir;
    runSettings().gMCSequence = 2;
    const std::string missing = (dir / "gone.MCM").string();
    model().gProjectFiles(7) = missing;
    try {
        Load(1);
        FAIL();
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.number, 53);
        EXPECT_EQ(e.description, "File not found\nYour MCM file was not found at this location '" + missing +
                                     "'\nPlease correct the path information for this file in the Time "
                                     "Definitions screen and restart the run.");
    }
}

// ---- area limits in small runs -------------------------------------------------

// One class of 100 cells (region area 200: a cell is 2) with one pathway of
// type 1 and probability 0.4 to itself: a potential of 40, an expected area
// of 80. The factors of timestep 1 are caught after it.
class AreaLimitRunTest : public ::testing::Test {
protected:
    AreaLimitRunTest() {
        FreshModel(3);
        Model& m = model();
        m.gRegionArea(1) = 200.0f;
        SetTypeGroups(1, 1);
        SetTypeGroups(2, 1, 2);
        SetTypeGroups(3, 2);
        m.gTransTypeNames.Redim(3);
        for (int t = 1; t <= 3; ++t) {
            m.gTransTypeInUse(t) = 1;
            m.gTransTypeNames(t) = "Type" + std::to_string(t);
        }
        AddClass(1, 1, 1, 0, 1000, 1);
        AddPath(1, {.typeIdx = 1, .to = 1, .prob = 0.4});
        AddIC(1, 1, 1.0f, 5, 5);
        SetRun(1, 1, 100, 1.0f);
    }
    struct Catch : sim::IRunObserver {
        std::vector<std::vector<float>> factors;
        void ShowRunStatus(int16_t, const std::string& text) override {
            if (!text.empty()) factors.push_back(sim::simState().AreaLimitFactors);
        }
    };
    std::vector<float> Run() {
        Catch c;
        sim::RunContext ctx;
        ctx.observer = &c;
        sim::RunModel(ctx);
        return c.factors.empty() ? std::vector<float>{} : c.factors.back();
    }
    void Limits(int t, float mn, float mx) {
        const int R = model().gNumRegions;
        model().gProbMult(R + 1, t) = mn;
        model().gProbMult(R + 2, t) = mx;
    }
    ScriptedHost host;
};

TEST_F(AreaLimitRunTest, TypeLimits) {
    struct Case {
        float mn, mx;
        bool useMult;
        float pm;
        double expected;
    } cases[] = {
        {-1, 60, false, 1, 0.75}, {100, -1, false, 1, 1.25}, {50, 90, false, 1, 1.0},
        {-1, 60, true, 0.5f, 0.5},   // 80 x 0.5 = 40: within, the multiplier stays
        {100, -1, true, 2, 2.0},     {-1, 200, true, 3, 3.0},  // a maximum at the region's area is none
        {-1, -1, true, 4, 4.0},      {0, -1, false, 1, 1.0},
    };
    for (const Case& c : cases) {
        model().gNumIntervals = 0;
        Limits(1, c.mn, c.mx);
        Limits(2, 10, -1);   // keeps the step on
        runSettings().gUseMult = c.useMult;
        model().gProbMult(1, 1) = c.pm;
        const std::vector<float> f = Run();
        ASSERT_TRUE(model().gResultsValid);
        EXPECT_FLOAT_EQ(f[1], float(c.expected)) << c.mn << " " << c.mx << " " << c.pm;
        EXPECT_FLOAT_EQ(f[2], c.useMult ? model().gProbMult(1, 2) : 1.0f);   // no potential: 1 x multiplier
    }
    EXPECT_TRUE(host.messages.shown.empty());
}

TEST_F(AreaLimitRunTest, ZeroMultiplierWarnsEveryTimestepOrFailsOnAMinimum) {
    runSettings().gUseMult = true;
    runSettings().gYears = 3;
    model().gProbMult(1, 1) = 0.0f;
    Limits(1, -1, 60);
    const std::vector<float> f = Run();
    EXPECT_TRUE(model().gResultsValid);
    EXPECT_EQ(f[1], 0.0f);
    ASSERT_EQ(host.messages.shown.size(), 3u);
    EXPECT_EQ(host.messages.shown[0].prompt, sim::ZeroMultiplierMessage("Type1"));
    EXPECT_EQ(host.messages.shown[0].style, mb::Critical);
    EXPECT_NE(host.messages.shown[0].prompt.find("of 0.  Set the"), std::string::npos);

    host.messages.shown.clear();
    Limits(1, 10, -1);
    Run();
    EXPECT_FALSE(model().gResultsValid);
    ASSERT_EQ(host.messages.shown.size(), 2u);
    EXPECT_NE(host.messages.shown[1].prompt.find("Division by zero"), std::string::npos);
}

TEST_F(AreaLimitRunTest, GroupLimitsOfTheInterval) {
    Model& m = model();
    AddPath(1, {.typeIdx = 2, .to = 1, .prob = 0.1});   // 20 in groups 1 and 2
    AddPath(1, {.typeIdx = 3, .to = 1, .prob = 0.05});  // 10 in group 2
    m.gNumIntervals = 2;
    m.gIntervalStarts.Redim(2);
    m.gIntervalStarts(0) = 1;
    m.gIntervalStarts(1) = 1;
    m.gIntervalStarts(2) = 2;
    struct Case {
        int16_t years;         // the factors of the last timestep are read
        float g1[2], g2[2];    // group limits of that timestep's interval
        double f1, f2, f3;
    } cases[] = {
        {1, {-1, 50}, {-1, -1}, 0.5, 0.5, 1.0},           // group 1: 80 + 20 = 100 > 50
        {1, {-1, 60.5f}, {-1, -1}, 0.6, 0.6, 1.0},        // limits rounded, halves to even
        {1, {-1, 61.5f}, {-1, -1}, 0.62, 0.62, 1.0},
        {1, {0, -1}, {-1, -1}, 1.0, 1.0, 1.0},            // a minimum of 0 is no limit
        {2, {-1, -1}, {0, 0}, 1.0, 0.0, 0.0},             // a maximum of 0 in interval 2
        {2, {-1, -1}, {60, -1}, 1.0, 2.0, 2.0},           // group 2: 30 < 60
        {3, {-1, 50}, {-1, 15}, 0.5, 0.25, 0.5},          // after the last boundary: interval 2; both groups
    };
    for (const Case& c : cases) {
        runSettings().gYears = c.years;
        const int i = c.years == 1 ? 1 : 2;
        m.gGroupAreaLimits.Fill(-1.0f);
        m.gGroupAreaLimits(1, 2 * i - 1) = c.g1[0];
        m.gGroupAreaLimits(1, 2 * i) = c.g1[1];
        m.gGroupAreaLimits(2, 2 * i - 1) = c.g2[0];
        m.gGroupAreaLimits(2, 2 * i) = c.g2[1];
        const std::vector<float> f = Run();
        ASSERT_TRUE(m.gResultsValid);
        EXPECT_NEAR(f[1], c.f1, 1e-6) << c.years << " " << c.g1[1];
        EXPECT_NEAR(f[2], c.f2, 1e-6) << c.years << " " << c.g1[1];
        EXPECT_NEAR(f[3], c.f3, 1e-6) << c.years << " " << c.g1[1];
    }
}

TEST_F(AreaLimitRunTest, CalculatedAttributeLimits) {
    AddClass(2, 1, 2, 0, 1000, 2);                       // no cells
    AddPath(1, {.typeIdx = 3, .to = 1, .prob = 0.1});    // 20, valued only in class 2
    sim::RunAttributeArrays at;
    at.attCalcCount = 3;
    at.valueTypes = 3;
    at.valueAttrs = 2;
    at.values.assign((MaxClassSlots + 1) * 4 * 3, 0.0f);
    auto value = [&at](int c, int idx, int a) -> float& { return at.values[(size_t(c) * 4 + size_t(idx)) * 3 + size_t(a)]; };
    value(1, 1, 0) = 1.0f;    // type 1: 80 of attribute 0
    value(1, 1, 1) = 2.0f;    // and 160 of attribute 1
    value(2, 3, 2) = 5.0f;    // type 3: attribute 2, only where no cell is
    at.timestepCnt = 1;
    at.timesteps = {1, 1};
    at.limitCols = 2;
    struct Case {
        float lim0[2], lim1[2];
        double f1, f3;
    } cases[] = {
        {{-1, 40}, {-1, 40}, 0.5, 1.0},      // the first attribute out of bounds corrects
        {{-1, -1}, {-1, 40}, 0.25, 1.0},     // -1: no minimum, a maximum of 100,000,000
        {{100, -1}, {-1, -1}, 1.25, 1.0},
        {{-1, -1}, {-1, -1}, 1.0, 1.0},      // type 3 is not cut although attribute 2 has no total
        {{-1, 80}, {-1, 160}, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        at.limits = {c.lim0[0], c.lim0[1], c.lim1[0], c.lim1[1], -1, 10};
        Catch ct;
        sim::RunContext ctx;
        ctx.observer = &ct;
        ctx.attributes = &at;
        sim::RunModel(ctx);
        ASSERT_TRUE(model().gResultsValid);
        ASSERT_FALSE(ct.factors.empty());
        EXPECT_NEAR(ct.factors.back()[1], c.f1, 1e-6) << c.lim0[1] << " " << c.lim1[1];
        EXPECT_NEAR(ct.factors.back()[3], c.f3, 1e-6) << c.lim0[1] << " " << c.lim1[1];
    }
}

// Feedback on an attribute that half the cells carry; variable 2 is linked
// to type 1 with the proportion given.
sim::RunAttributeArrays FeedbackModel(const Variant& proportion) {
    FreshModel(1);
    Model& m = model();
    SetTypeGroups(1, 1);
    m.gTransTypeInUse(1) = 1;
    m.gLFMults.Redim(1, 6);
    m.gLFMults(1, 1) = Variant("1");
    m.gLFMults(1, 6) = Variant("3");
    m.gLCFDefs.Redim(2, 8);
    m.gLCFDefs(2, 1) = Variant("Burnt share");
    m.gLCFDefs(2, 2) = Variant(0);
    m.gLCFDefs(2, 3) = proportion;
    m.gLCFDefs(2, 8) = Variant(1);
    m.gLCFLinkTable.Redim(2, 1);
    m.gLCFLinkTable(2, 1) = 1;
    AddClass(1, 1, 1, 0, 1000, 1);
    AddClass(2, 1, 2, 0, 1000, 2);
    AddPath(1, {.typeIdx = 1, .to = 1, .prob = 0.0});
    AddIC(1, 1, 0.5f, 0, 0);
    AddIC(1, 2, 0.5f, 0, 0);
    SetRun(2, 1, 10, 1.0f);
    runSettings().gDoLCF = true;
    sim::RunAttributeArrays at;
    at.attrMaxIndex = 0;
    at.kinds = {1};
    at.names = {"Burnt"};
    at.units = {""};
    at.classValues.assign(MaxClassSlots + 1, Variant());
    at.classValues[1] = Variant(1.0);
    return at;
}

// Half the landscape with half affected is full feedback; variable 1, a
// row dropped in the editor (every field empty), takes no part.
TEST(FeedbackRunTest, HalfTheLandscapeWithHalfAffectedIsFullFeedback) {
    ScriptedHost host;
    const sim::RunAttributeArrays at = FeedbackModel(Variant(0.5));
    Model& m = model();
    sim::RunContext ctx;
    ctx.attributes = &at;
    sim::RunModel(ctx);
    ASSERT_TRUE(m.gResultsValid) << (host.messages.shown.empty() ? "" : host.messages.shown[0].prompt);
    EXPECT_EQ(m.gLFMults(1, 0), Variant("3"));
    EXPECT_EQ(sim::simState().FeedbackFactor[1], 3.0);
}

// A variable with a name, an attribute and types but no proportion is not
// passed over: the division by its proportion ends the run with an error.
TEST(FeedbackRunTest, EmptyProportionEndsTheRun) {
    for (const Variant& proportion : {Variant(), Variant(""), Variant(0)}) {
        ScriptedHost host;
        const sim::RunAttributeArrays at = FeedbackModel(proportion);
        sim::RunContext ctx;
        ctx.attributes = &at;
        sim::RunModel(ctx);
        EXPECT_FALSE(model().gResultsValid);
        ASSERT_EQ(host.messages.shown.size(), 1u);
        EXPECT_NE(host.messages.shown[0].prompt.find("The run will not be done!"), std::string::npos);
    }
}

// A run that fails on a variable whose attribute the project lacks names
// the variable and the attribute, and the file the variables came from.
TEST(FeedbackRunTest, UnknownAttributeIsNamedWithItsVariableAndFile) {
    struct Case {
        const char* name;
        Variant attribute;
        const char* file;
        const char* said;
    };
    const Case cases[] = {
        {"name read from a file", Variant("Moss"), "/data/fire.LCF",
         "Type mismatch\n\nThe landscape feedback variable 'Burnt share' of the file '/data/fire.LCF' names the "
         "attribute 'Moss', which is not a numerical attribute of the project."},
        {"number beyond the attributes", Variant(7), "",
         "Subscript out of range\n\nThe landscape feedback variable 'Burnt share' names attribute number 7, which "
         "is not a numerical attribute of the project."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHost host;
        const sim::RunAttributeArrays at = FeedbackModel(Variant(0.5));
        model().gLCFDefs(2, 2) = c.attribute;
        model().gProjectFiles(9) = c.file;
        sim::RunContext ctx;
        ctx.attributes = &at;
        sim::RunModel(ctx);
        EXPECT_FALSE(model().gResultsValid);
        ASSERT_EQ(host.messages.shown.size(), 1u);
        EXPECT_EQ(host.messages.shown[0].prompt,
                  "The following error occurred:\n\n" + std::string(c.said) + "\n\nThe run will not be done!");
    }
}

// A multiplier kept as text from the feedback file ends the run when the
// lookup reaches it, naming the type, the value and the file it came from,
// which need not be the project's file; text it does not reach is never read.
TEST(FeedbackRunTest, TextForAMultiplierIsNamedWithItsTypeAndFile) {
    struct Case {
        const char* name;
        int column;
        const char* projectFile;  // gProjectFiles slot 10
        const char* cameFrom;     // the file that gave FIRE 'lots', "" none
        const char* said;         // "" the run is done
    };
    const char* const unknown =
        "Type mismatch\n\nThe landscape feedback multipliers give transition type 'FIRE' the value 'lots', which is "
        "not a number.";
    const Case cases[] = {
        {"reached, read from the project's file", 6, "/data/fire.LFM", "/data/fire.LFM",
         "Type mismatch\n\nThe landscape feedback multiplier file '/data/fire.LFM' gives transition type 'FIRE' the "
         "value 'lots', which is not a number."},
        {"reached, loaded in the editor from another file", 6, "/data/graz.LFM", "/data/fire.LFM",
         "Type mismatch\n\nThe landscape feedback multiplier file '/data/fire.LFM' gives transition type 'FIRE' the "
         "value 'lots', which is not a number."},
        {"reached, typed over the file's value", 6, "/data/fire.LFM", "", unknown},
        {"reached, typed without a file", 6, "", "", unknown},
        {"not reached", 3, "/data/fire.LFM", "/data/fire.LFM", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHost host;
        const sim::RunAttributeArrays at = FeedbackModel(Variant(0.5));
        // The file names the type by its code.
        model().gTypeCodeByIndex(1) = AddTransTypeCode("FIRE");
        model().gLFMults(1, c.column) = Variant("lots");
        model().gProjectFiles(10) = c.projectFile;
        // The file gave FIRE its value, or another one that was typed over.
        sim::FeedbackFileValues given{*c.cameFrom ? c.cameFrom : c.projectFile, std::vector<std::string>(6, "1")};
        if (*c.cameFrom) given.values[static_cast<std::size_t>(c.column - 1)] = "lots";
        sim::landscapeState().gLFMultsFiles = {{"FIRE", given}};
        sim::RunContext ctx;
        ctx.attributes = &at;
        sim::RunModel(ctx);
        EXPECT_EQ(model().gResultsValid, !*c.said);
        if (!*c.said) {
            EXPECT_TRUE(host.messages.shown.empty());
            continue;
        }
        ASSERT_EQ(host.messages.shown.size(), 1u);
        EXPECT_EQ(host.messages.shown[0].prompt,
                  "The following error occurred:\n\n" + std::string(c.said) + "\n\nThe run will not be done!");
    }
    sim::ResetLandscapeState();
}

}  // namespace
