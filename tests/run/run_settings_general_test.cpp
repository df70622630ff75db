/*
 * Tests the general tab of the run settings. LoadGeneralTab fills a GeneralTab from runSettings()
 * and the model m, and SaveGeneralTab writes the edited text back. On the way it clamps, rounds
 * and reports each adjustment as a warning, which the fixture captures in prompts() and shown().
 * Each test sets model state, loads a tab, edits its text boxes, saves, and then checks both the
 * stored values and the text left in the tab. Saving also carries the run length and region choice
 * into the graph settings, the region sequence, the seeds, the temporal bounds and the status
 * strip.
 */
#include "core/model/RunSettings.h"
#include "run_settings_fixture.h"

namespace {

// Expected warning texts, compared whole against prompts(), so any change of wording or line break
// in the save code makes these tests fail.
const std::string kYearsMax =
    "Maximum possible number of years to simulate the model is 1000.\r\n"
    "Entered value was ignored and the maximum will be used.";
const std::string kSimsMax =
    "Maximum possible number of times that the model can be simulated is 300.\r\n"
    "Entered value was ignored and the maximum will be used.";
const std::string kCellsSmall = "The number of cells was too small\r\nOnly one pixel will be used";
const std::string kCellsLarge = "The number of cells was too large\r\nOnly 50,000 cells will be used";
const std::string kCellsNone = "A number was not entered for the number of cells\r\nThe default value will be used";

}  // namespace

using GeneralTabTest = RunSettingsTest;

// A stored year count or simulation count of 0 loads as "1000" and "1". The combo index is
// zero-based, so gCurRegion 2 selects index 1. With no region sequence the sequence option is
// enabled but off.
TEST_F(GeneralTabTest, LoadShowsTheRunSettingsAndTheRegions) {
    runSettings().gYears = 0;
    runSettings().gNumCells = 2500;
    runSettings().gNumberMC = 0;
    m.gCurRegion = 2;
    GeneralTab tab = LoadGeneralTab();
    EXPECT_EQ(tab.txtGeneral[0], "1000");
    EXPECT_EQ(tab.txtGeneral[1], "2500");
    EXPECT_EQ(tab.txtGeneral[2], "1");
    ASSERT_EQ(tab.cboRegion.size(), 2u);
    EXPECT_EQ(tab.cboRegion[1].name, "South");
    EXPECT_EQ(tab.cboRegionIndex, 1);
    EXPECT_TRUE(tab.optRegSequenceEnabled);
    EXPECT_FALSE(tab.optRegSequence);

    // Once a sequence exists and no current region is set, the tab loads in sequence mode with no
    // combo selection (-1).
    m.gRegionSequence.Redim(2, 2);
    m.gCurRegion = 0;
    tab = LoadGeneralTab();
    EXPECT_TRUE(tab.optRegSequence);
    EXPECT_EQ(tab.cboRegionIndex, -1);
}

TEST_F(GeneralTabTest, TimestepsAndSimulationsAreClampedWithTheirMessages) {
    struct Case {
        std::string years, sims;
        int16_t gYears, gNumberMC;
        std::string yearsText, simsText;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"1500", "301", 1000, 300, "1000", "300", {kYearsMax, kSimsMax}},
        {"0", "0", 1, 1, "1", "1", {}},
        {"-5", "abc", 1, 1, "1", "1", {}},
        {"12.9", "7.99", 12, 7, "12.9", "7.99", {}},
        {"x", "300", 1, 300, "1", "300", {}},
    };
    // Clearing shown() per case makes prompts() hold only this case's messages.
    for (const Case& c : cases) {
        shown().clear();
        GeneralTab tab = LoadGeneralTab();
        tab.txtGeneral[0] = c.years;
        tab.txtGeneral[2] = c.sims;
        SaveGeneralTab(tab);
        EXPECT_EQ(runSettings().gYears, c.gYears) << c.years;
        EXPECT_EQ(runSettings().gNumberMC, c.gNumberMC) << c.sims;
        EXPECT_EQ(tab.txtGeneral[0], c.yearsText);
        EXPECT_EQ(tab.txtGeneral[2], c.simsText);
        EXPECT_EQ(prompts(), c.messages) << c.years;
        // Every message, when there is any, must be a Warning with the exclamation style.
        for (const auto& s : shown()) {
            EXPECT_EQ(s.title, "Warning");
            EXPECT_EQ(s.style, mb::Exclamation);
        }
    }
}

// Cells behave unlike years. Zero or non-numeric text keeps the previous 777 and gives the "not
// entered" message. Worked cases: 0.4 rounds up to 1 with the "too small" message, 60000 clamps to
// 50000, 2.5 gives 2 and 3.5 gives 4, so halves round to even. The text box is never rewritten.
TEST_F(GeneralTabTest, CellsAreRoundedAndClampedOrKept) {
    struct Case {
        std::string text;
        int32_t cells;
        std::string message;
    };
    const Case cases[] = {
        {"0", 777, kCellsNone}, {"none", 777, kCellsNone}, {"0.4", 1, kCellsSmall},
        {"60000", 50000, kCellsLarge}, {"2.5", 2, ""}, {"3.5", 4, ""}, {"50000", 50000, ""},
    };
    for (const Case& c : cases) {
        // A marker value, so that a kept value can be told apart from a newly computed one.
        runSettings().gNumCells = 777;
        shown().clear();
        GeneralTab tab = LoadGeneralTab();
        tab.txtGeneral[1] = c.text;
        SaveGeneralTab(tab);
        EXPECT_EQ(runSettings().gNumCells, c.cells) << c.text;
        EXPECT_EQ(tab.txtGeneral[1], c.text);
        EXPECT_EQ(prompts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.text;
    }
}

// 40000 does not fit int16_t, so the save throws KelvoError with Overflow instead of clamping to
// 1000 as 1500 does.
TEST_F(GeneralTabTest, TimestepsBeyondTheSixteenBitRangeRaiseOverflow) {
    GeneralTab tab = LoadGeneralTab();
    tab.txtGeneral[0] = "40000";
    try {
        SaveGeneralTab(tab);
        FAIL() << "no error";
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.number, kelvo_err::Overflow);
    }
}

TEST_F(GeneralTabTest, GraphSettingsFollowTheRunLength) {
    m.gBarGraphTimesteps(0) = 0;
    m.gBarGraphTimesteps(1) = 10;
    m.gBarGraphTimesteps(2) = 50;
    m.gBarGraphTimesteps(3) = 100;
    m.gLineGraphRange(0) = 40;
    m.gLineGraphRange(1) = 100;
    m.gGraphIntervalEnds.Redim(3);
    for (int i = 0; i <= 3; ++i) m.gGraphIntervalEnds(i) = static_cast<int16_t>(10 * (i + 1));  // 10 20 30 40
    m.gNumGraphIntervals = 3;

    // Cutting the run to 25: bar-graph timesteps above 25 drop to 25, and the line graph range
    // becomes 24..25, so its start sits one below the end. Interval ends 10 20 30 40 become 10 20
    // 25, and the interval count drops to 2, matching the upper bound.
    GeneralTab tab = LoadGeneralTab();
    tab.txtGeneral[0] = "25";
    SaveGeneralTab(tab);
    EXPECT_EQ(m.gBarGraphTimesteps(1), 10);
    EXPECT_EQ(m.gBarGraphTimesteps(2), 25);
    EXPECT_EQ(m.gBarGraphTimesteps(3), 25);
    EXPECT_EQ(m.gLineGraphRange(0), 24);
    EXPECT_EQ(m.gLineGraphRange(1), 25);
    ASSERT_EQ(m.gGraphIntervalEnds.UBound(), 2);
    EXPECT_EQ(m.gGraphIntervalEnds(2), 25);
    EXPECT_EQ(m.gNumGraphIntervals, 2);

    // Every end below the run length: the run length is appended.
    tab.txtGeneral[0] = "60";
    // Growing to 60 keeps ends 10 20 25, and the last bar-graph timestep follows the new end while
    // the earlier one stays at 25.
    SaveGeneralTab(tab);
    ASSERT_EQ(m.gNumGraphIntervals, 3);
    EXPECT_EQ(m.gGraphIntervalEnds(2), 25);
    EXPECT_EQ(m.gGraphIntervalEnds(3), 60);
    EXPECT_EQ(m.gBarGraphTimesteps(3), 60);
    EXPECT_EQ(m.gBarGraphTimesteps(2), 25);
}

// The sequence has 3 columns, so a sequence-mode save must leave it at 3. A later single-region
// save cuts it to one column.
TEST_F(GeneralTabTest, RegionSeedsTemporalTableAndStatusStrip) {
    m.gRegionSequence.Redim(2, 3);
    m.gRegionSequence(1, 1) = 2;
    m.gRegionSequence(2, 1) = 30;
    GeneralTab tab = LoadGeneralTab();
    ASSERT_TRUE(tab.optRegSequence);
    tab.txtGeneral[2] = "5";
    tab.txtGeneral[0] = "40";

    // A sequence run keeps the sequence.
    SaveGeneralTab(tab);
    EXPECT_EQ(m.gRegionSequence.UBound(2), 3);

    tab.optRegSequence = false;
    tab.cboRegionIndex = 1;
    // Single region, combo index 1: column 1 holds region 2 and 30 in its second row. The current
    // region becomes 2 and the strip names South. Seeds grow to at least the 5 simulations, and
    // the temporal bounds to at least 5 simulations and 40 years.
    SaveGeneralTab(tab);
    ASSERT_EQ(m.gRegionSequence.UBound(2), 1);
    EXPECT_EQ(m.gRegionSequence(1, 1), 2);
    EXPECT_EQ(m.gRegionSequence(2, 1), 30);
    EXPECT_EQ(m.gCurRegion, 2);
    EXPECT_EQ(statusStrip().REGLabel(), "Region: South");
    EXPECT_GE(m.gSimulationSeeds.UBound(), 5);
    // No multiplier is set: the table keeps its bounds, not their memory.
    EXPECT_TRUE(m.gTemporalMults.Empty());
    EXPECT_GE(m.gTemporalMultBounds[0], 5);
    EXPECT_GE(m.gTemporalMultBounds[1], 40);

    // SelectSingleRegion rewrites row 2 of column 1 with the run length 40, keeping region 2 in
    // row 1.
    SelectSingleRegion();
    EXPECT_EQ(m.gRegionSequence(1, 1), 2);
    EXPECT_EQ(m.gRegionSequence(2, 1), 40);
}
