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
            if (!boxes[i].empty()) t.YearInt_KeyPress(boxes[i][0]);
        }
        return t.OKBut_Click();
    }
};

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
        host_.messages.answers = {mb::Yes};
        EXPECT_TRUE(OK(t, c.boxes));
        EXPECT_EQ(t.TimeSteps(), c.steps);
        EXPECT_EQ(t.IntervalCount(), static_cast<int16_t>(c.steps.size() - 1));
    }
}

// A break point below the one before it, or above the end, would make the
// intervals fall: OK names its box and takes nothing.
TEST_F(TimeIntervalsTest, OKRefusesABreakPointThatMakesTheIntervalsFall) {
    const struct {
        std::vector<std::string> boxes;
        int box;
        std::string said;
    } cases[] = {
        {{"50", "25", "", ""}, 2, "'Interval 2 ends at timestep:' 25 is lower than the end of interval 1, 50."},
        {{"50", "", "", "25"}, 4, "'Interval 4 ends at timestep:' 25 is lower than the end of interval 1, 50."},
        {{"150", "", "", ""}, 1, "'Interval 1 ends at timestep:' 150 is higher than the end timestep, 100."},
        {{"0", "", "", ""}, 1, "'Interval 1 ends at timestep:' 0 is lower than the start timestep, 1."},
    };
    for (const char* mode : {kTimeIntsAtt, kTimeIntsDist}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(mode) + " " + c.said);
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
            EXPECT_FALSE(OK(t, c.boxes));
            EXPECT_EQ(t.RefusedBox(), c.box);
            ASSERT_EQ(shown().size(), 1u);
            EXPECT_EQ(shown()[0].prompt,
                      c.said + "\r\n\r\nTime steps must be greater than Start Step and less than the End Step.");
            EXPECT_EQ(shown()[0].style, mb::Exclamation);
            EXPECT_EQ(t.TimeSteps(), (std::vector<int16_t>{1, 100}));
            EXPECT_EQ(m.gNumIntervals, 1);
            EXPECT_EQ(m.gIntervalStarts(1), 100);
        }
    }
}

TEST_F(TimeIntervalsTest, LeavingABoxWarnsAboutOrder) {
    CTimeInts t;
    t.FormMode(kTimeIntsAtt);
    t.TimeSteps({1, 100});
    t.Form_Load();
    EXPECT_EQ(t.SYear, "1");
    EXPECT_EQ(t.EYear, "100");
    const struct {
        int box;
        std::string prev, text;
        bool ok;
    } cases[] = {{1, "", "50", true}, {1, "", "1", false}, {1, "", "100", false}, {1, "", "150", false},
                 {2, "50", "25", false}, {2, "", "25", true}, {2, "50", "60", true}, {3, "", "", true}};
    for (const auto& c : cases) {
        shown().clear();
        t.YearInt[c.box - 1 > 0 ? c.box - 1 : 0] = c.prev;
        t.YearInt[c.box] = c.text;
        EXPECT_EQ(t.YearInt_LostFocus(c.box), c.ok) << c.box << " " << c.text;
        if (!c.ok) {
            ASSERT_EQ(shown().size(), 1u);
            EXPECT_EQ(shown()[0].prompt, "Time steps must be greater than Start Step and less than the End Step.");
            EXPECT_EQ(shown()[0].style, mb::Exclamation);
        }
    }
}

TEST_F(TimeIntervalsTest, KeysTakeDigitsAndBackspaceOnly) {
    CTimeInts t;
    t.FormMode(kTimeIntsAtt);
    t.TimeSteps({1, 100});
    t.Form_Load();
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
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(t.YearInt[i], "");

    host_.messages.answers = {mb::No};
    EXPECT_FALSE(OK(t, {"40", "", "", ""}));
    EXPECT_EQ(shown().back().prompt, "Do you want to erase your existing transition group limits?");
    EXPECT_EQ(shown().back().style, mb::YesNo | mb::Exclamation);
    EXPECT_EQ(m.gNumIntervals, 0);
    t.CancelBut_Click();
    EXPECT_FALSE(t.Modified());

    host_.messages.answers = {mb::Yes};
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
    EXPECT_TRUE(again.OKBut_Click());   // unchanged: closes without asking
    EXPECT_TRUE(shown().empty());
}

TEST_F(TimeIntervalsTest, AttModeAnswerNoClearsModified) {
    CTimeInts t;
    t.FormMode(kTimeIntsAtt);
    t.TimeSteps({1, 100});
    t.Form_Load();
    EXPECT_TRUE(t.OKBut_Click());
    EXPECT_FALSE(t.Modified());
    EXPECT_TRUE(shown().empty());

    host_.messages.answers = {mb::No};
    EXPECT_TRUE(OK(t, {"30", "", "", ""}));
    EXPECT_EQ(shown().back().prompt, "Do you want to erase your existing attribute limits?");
    EXPECT_FALSE(t.Modified());
    EXPECT_EQ(t.TimeSteps(), (std::vector<int16_t>{1, 30, 100}));
    host_.messages.answers = {mb::Yes};
    EXPECT_TRUE(OK(t, {"30", "", "", ""}));
    EXPECT_TRUE(t.Modified());
}
