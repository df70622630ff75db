/*
 * Tests CTimeInts, the dialog of up to four interval break points between a start and an end
 * timestep, in attribute mode and in distribution mode. The fixture's OK() types each box, sends
 * its first character as a key press so the dialog counts as modified, then presses OK. OK checks
 * each break point against the one before it and the end, asks whether to erase the existing
 * limits, and only then takes them. In distribution mode a Yes stores them in m.gNumIntervals and
 * m.gIntervalStarts.
 */
#include "core/model/RunSettings.h"
#include "run/TimeIntervals.h"
#include "run_settings_fixture.h"

class TimeIntervalsTest : public RunSettingsTest {
protected:
    TimeIntervalsTest() {
        m.gLineGraphRange(0) = 1;
        runSettings().gYears = 100;
    }
    // Opens in mode, types the boxes and presses OK.
    bool OK(CTimeInts& t, const std::vector<std::string>& boxes) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            t.YearInt[i + 1] = boxes[i];
            // Without a key press the dialog would count as unmodified, and OK would close without
            // asking or taking the boxes.
            if (!boxes[i].empty()) t.YearInt_KeyPress(boxes[i][0]);
        }
        return t.OKBut_Click();
    }
};

// Empty boxes are skipped, and a point equal to the one before it, to the start or to the end adds
// no interval. The steps always run from 1 to 100, and IntervalCount is their number less one.
TEST_F(TimeIntervalsTest, OKKeepsTheBreakPointsInOrder) {
    const struct {
        std::vector<std::string> boxes;
        std::vector<int16_t> steps;
    } cases[] = {
        {{"25", "50", "", ""}, {1, 25, 50, 100}},
        {{"50", "50", "", ""}, {1, 50, 100}},
        {{"100", "", "", ""}, {1, 100}},
        {{"1", "", "", ""}, {1, 100}},
        {{"", "", "", ""}, {1, 100}},
        {{"", "30", "", "60"}, {1, 30, 60, 100}},
        {{"10", "20", "30", "40"}, {1, 10, 20, 30, 40, 100}},
    };
    for (const auto& c : cases) {
        CTimeInts t;
        t.FormMode(kTimeIntsAtt);
        t.TimeSteps({1, 100});
        t.Form_Load();
        // Answering Yes to the erase question lets OK take the boxes.
        host_.messages.answers = {mb::Yes};
        EXPECT_TRUE(OK(t, c.boxes));
        EXPECT_EQ(t.TimeSteps(), c.steps);
        EXPECT_EQ(t.IntervalCount(), static_cast<int16_t>(c.steps.size() - 1));
    }
}

// One rule judges a break point, on leaving its box and at OK alike: it may
// not fall below the break point before it (the last box filled above it,
// else the start) nor pass the end. The same verdict on both roads, and one
// message that names the box; a refused OK takes nothing.
TEST_F(TimeIntervalsTest, LeavingABoxAndOKJudgeByOneRule) {
    // Appended to every refusal, after the sentence that names the box.
    const std::string order =
        "\r\n\r\nTime steps must be greater than or equal to the Start Step and the time step before them, and "
        "less than or equal to the End Step.";
    const struct {
        std::vector<std::string> boxes;   // the last one filled is the one judged
        std::string refusal;              // "" when taken
        std::vector<int16_t> steps;       // OK's intervals when taken
    } cases[] = {
        {{"50"}, "", {1, 50, 100}},
        {{"50", "60"}, "", {1, 50, 60, 100}},
        // At the break point before it, the start or the end: taken, and no
        // interval of its own.
        {{"50", "50"}, "", {1, 50, 100}},
        {{"20", "30", "30", "40"}, "", {1, 20, 30, 40, 100}},
        {{"1"}, "", {1, 100}},
        {{"100"}, "", {1, 100}},
        {{"50", "", "", "100"}, "", {1, 50, 100}},
        {{"50", "25"}, "'Interval 2 ends at timestep:' 25 is lower than the end of interval 1, 50.", {}},
        {{"50", "", "", "25"}, "'Interval 4 ends at timestep:' 25 is lower than the end of interval 1, 50.", {}},
        {{"", "30", "", "20"}, "'Interval 4 ends at timestep:' 20 is lower than the end of interval 2, 30.", {}},
        {{"30", "30", "29"}, "'Interval 3 ends at timestep:' 29 is lower than the end of interval 2, 30.", {}},
        {{"150"}, "'Interval 1 ends at timestep:' 150 is higher than the end timestep, 100.", {}},
        {{"99999"}, "'Interval 1 ends at timestep:' 99999 is higher than the end timestep, 100.", {}},
        {{"0"}, "'Interval 1 ends at timestep:' 0 is lower than the start timestep, 1.", {}},
        {{"", "", "0"}, "'Interval 3 ends at timestep:' 0 is lower than the start timestep, 1.", {}},
    };
    // Each case runs in both modes and both ways: leaving the last filled box, and pressing OK
    // with all boxes typed.
    for (const char* mode : {kTimeIntsAtt, kTimeIntsDist}) {
        for (const auto& c : cases) {
            for (const bool leave : {true, false}) {
                SCOPED_TRACE(std::string(mode) + (leave ? " leave " : " OK ") + c.boxes.back() + " " + c.refusal);
                // Model intervals reset each pass, so a refused OK can be shown to leave them at
                // one interval ending at 100.
                m.gNumIntervals = 1;
                m.gIntervalStarts.Redim(1);
                m.gIntervalStarts(0) = 1;
                m.gIntervalStarts(1) = 100;
                CTimeInts t;
                t.FormMode(mode);
                t.TimeSteps({1, 100});
                t.Form_Load();
                shown().clear();
                host_.messages.answers = {mb::Yes};
                bool taken = false;
                if (leave) {
                    for (std::size_t i = 0; i < c.boxes.size(); ++i) t.YearInt[i + 1] = c.boxes[i];
                    // YearInt_LostFocus takes the 1-based box number; only the last filled box is
                    // judged here.
                    taken = t.YearInt_LostFocus(static_cast<int>(c.boxes.size()));
                } else {
                    taken = OK(t, c.boxes);
                }
                EXPECT_EQ(taken, c.refusal.empty());
                if (!c.refusal.empty()) {
                    ASSERT_EQ(shown().size(), 1u);
                    EXPECT_EQ(shown()[0].prompt, c.refusal + order);
                    EXPECT_EQ(shown()[0].style, mb::Exclamation);
                    if (!leave) {
                        // A refused OK records the refused box and leaves the steps at 1 and 100.
                        EXPECT_EQ(t.RefusedBox(), static_cast<int>(c.boxes.size()));
                        EXPECT_EQ(t.TimeSteps(), (std::vector<int16_t>{1, 100}));
                        EXPECT_EQ(m.gNumIntervals, 1);
                        EXPECT_EQ(m.gIntervalStarts(1), 100);
                    }
                } else if (leave) {
                    EXPECT_TRUE(shown().empty());
                } else {
                    ASSERT_EQ(shown().size(), 1u);   // only the question about the limits
                    EXPECT_EQ(shown()[0].prompt.rfind("Do you want to erase your existing", 0), 0u);
                    EXPECT_EQ(t.TimeSteps(), c.steps);
                }
            }
        }
    }
}

TEST_F(TimeIntervalsTest, KeysTakeDigitsAndBackspaceOnly) {
    CTimeInts t;
    t.FormMode(kTimeIntsAtt);
    t.TimeSteps({1, 100});
    t.Form_Load();
    // Letters, minus, the decimal point, Enter (13) and Escape (27) are refused without marking
    // the dialog modified; a digit and Backspace (8) are taken.
    for (int key : {int('a'), int('-'), int('.'), 13, 27}) EXPECT_FALSE(t.YearInt_KeyPress(key));
    EXPECT_FALSE(t.Modified());
    EXPECT_TRUE(t.YearInt_KeyPress('7'));
    EXPECT_TRUE(t.YearInt_KeyPress(8));
    EXPECT_TRUE(t.Modified());
}

TEST_F(TimeIntervalsTest, DistModeStoresOnlyAfterYes) {
    m.gNumIntervals = 0;
    CTimeInts t;
    t.FormMode(kTimeIntsDist);
    t.Form_Load();
    // With no stored intervals, distribution mode opens with all four boxes empty.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(t.YearInt[i], "");

    host_.messages.answers = {mb::No};
    // Answering No makes OK return false and store nothing; cancelling afterwards clears Modified.
    EXPECT_FALSE(OK(t, {"40", "", "", ""}));
    EXPECT_EQ(shown().back().prompt, "Do you want to erase your existing transition group limits?");
    EXPECT_EQ(shown().back().style, mb::YesNo | mb::Exclamation);
    EXPECT_EQ(m.gNumIntervals, 0);
    t.CancelBut_Click();
    EXPECT_FALSE(t.Modified());

    host_.messages.answers = {mb::Yes};
    // Yes stores 40, 70 and the end 100 as three intervals.
    EXPECT_TRUE(OK(t, {"40", "70", "", ""}));
    ASSERT_EQ(m.gNumIntervals, 3);
    EXPECT_EQ(m.gIntervalStarts(1), 40);
    EXPECT_EQ(m.gIntervalStarts(3), 100);

    // Opening again shows the stored break points.
    CTimeInts again;
    again.FormMode(kTimeIntsDist);
    again.Form_Load();
    EXPECT_EQ(again.YearInt[1], "40");
    EXPECT_EQ(again.YearInt[2], "70");
    EXPECT_EQ(again.YearInt[3], "");
    shown().clear();
    // Reopened with the stored points and not edited, OK closes without asking.
    EXPECT_TRUE(again.OKBut_Click());   // unchanged: closes without asking
    EXPECT_TRUE(shown().empty());
}

TEST_F(TimeIntervalsTest, AttModeAnswerNoClearsModified) {
    CTimeInts t;
    t.FormMode(kTimeIntsAtt);
    t.TimeSteps({1, 100});
    t.Form_Load();
    // An unedited OK closes at once and shows no message.
    EXPECT_TRUE(t.OKBut_Click());
    EXPECT_FALSE(t.Modified());
    EXPECT_TRUE(shown().empty());

    host_.messages.answers = {mb::No};
    // In attribute mode a No still closes and takes the steps 1, 30, 100, but clears Modified; a
    // Yes keeps it set.
    EXPECT_TRUE(OK(t, {"30", "", "", ""}));
    EXPECT_EQ(shown().back().prompt, "Do you want to erase your existing attribute limits?");
    EXPECT_FALSE(t.Modified());
    EXPECT_EQ(t.TimeSteps(), (std::vector<int16_t>{1, 30, 100}));
    host_.messages.answers = {mb::Yes};
    EXPECT_TRUE(OK(t, {"30", "", "", ""}));
    EXPECT_TRUE(t.Modified());
}
