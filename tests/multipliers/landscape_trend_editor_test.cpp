/*
 * Tests the trend editor. It lists disturbance groups followed by their member types, builds a
 * grid of time steps from a year count and an interval, and keeps each type's curve in a work
 * table while the selection moves. On OK it writes sorted steps and values into gTrendSteps and
 * gTrendValues, and a group's grid goes into its member type. Typed values are checked, the graph
 * needs more than one point, and switching trends off clears gDoTrend once OK is confirmed.
 */
#include "core/model/RunSettings.h"
#include "landscape_fixture.h"
#include "multipliers/landscape/TrendEditor.h"
#include "core/StatusPanels.h"

using namespace landscape;

// Groups: Disturb holds Fire and Insects, Bugs holds Insects.
class TrendEditorTest : public LandscapeTest {
protected:
    TrendEditorTest() {
        // Column 0 holds each group's member count and columns 1 onward hold member type indices,
        // so Disturb has 1 and 2 and Bugs has 2.
        m.gTransGroupMembers.Redim(session().MaxDistGrps, 2);
        m.gTransGroupMembers(1, 0) = 2;
        m.gTransGroupMembers(1, 1) = 1;
        m.gTransGroupMembers(1, 2) = 2;
        m.gTransGroupMembers(2, 0) = 1;
        m.gTransGroupMembers(2, 1) = 2;
        runSettings().gDoTrend = true;
        // Loaded here, so every test starts with the lists already built.
        ed.Form_Load();
    }
    std::vector<int> VisibleSteps() const {
        std::vector<int> v;
        for (const auto& s : ed.steps)
            if (!s.hidden) v.push_back(s.step);
        return v;
    }
    TrendEditor ed;
};

TEST_F(TrendEditorTest, ListsGroupsWithTheirTypesInUse) {
    // Five rows: Disturb, Fire, Insects, Bugs, Insects; Wind is not in use and is left out.
    ASSERT_EQ(ed.dist.size(), 5u);
    EXPECT_TRUE(ed.dist[0].group);
    EXPECT_EQ(ed.dist[0].text0, "Disturb");
    EXPECT_EQ(ed.dist[2].text1, "Insects");
    EXPECT_EQ(ed.dist[4].type, 2);
    EXPECT_EQ(ed.txtYears, "100");
}

TEST_F(TrendEditorTest, ApplyBuildsTheStepGrid) {
    ed.txtYears = "100";
    ed.txtStep = "30";
    ASSERT_TRUE(ed.cmdApply_Click());
    // 100 years gives steps 0 to 100, 101 in all; with interval 30 only multiples of 30 stay
    // visible, so step 100 is hidden.
    EXPECT_EQ(ed.steps.size(), 101u);
    EXPECT_EQ(VisibleSteps(), (std::vector<int>{0, 30, 60, 90}));
    EXPECT_TRUE(shown().empty());
}

TEST_F(TrendEditorTest, ApplyWarningsAndErrors) {
    const struct {
        const char* years;
        const char* step;
        bool ok;
        const char* message;
        const char* stepAfter;
    } cases[] = {
        {"1000", "10", true, nullptr, "10"},
        {"1000", "5", true,
         "There cannot be values entered for more than 100 points. The step size will be changed to 10", "10"},
        {"1500", "10", true,
         "The number of years cannot be greater than 1000. The value has been reset to 1000.", "10"},
        {"100", "2.5", true, "The interval must be an integer. The value has been changed to  2", "2"},
        {"1000", "2.5", true,
         "The interval must be an integer. The value has been changed to  2\"There cannot be values entered for "
         "more than 100 points. The step size will be changed to 10",
         "10"},
        {"", "10", false, "You must enter the maximum number of years for which ANY trend will apply.", "10"},
        {"0", "10", false, "You must enter a value greater than 0 for the number of years", "10"},
        {"0", "0", false, "You must enter a value greater than 0 for the interval", "0"},
    };
    for (const auto& c : cases) {
        shown().clear();
        ed.txtYears = c.years;
        ed.txtStep = c.step;
        // 1000 years at interval 5 would be 201 points, over 100, so the interval becomes 10; 2.5
        // is cut to 2; when both apply, the two messages share a single prompt.
        EXPECT_EQ(ed.cmdApply_Click(), c.ok) << c.years << " " << c.step;
        if (c.message) {
            ASSERT_EQ(shown().size(), 1u) << c.years << " " << c.step;
            EXPECT_EQ(shown()[0].prompt, c.message);
        } else {
            EXPECT_TRUE(shown().empty());
        }
        // A failed Apply leaves the interval text as typed.
        EXPECT_EQ(ed.txtStep, c.stepAfter);
    }
}

TEST_F(TrendEditorTest, CurvesAndGroupRowsReplaceTypeValuesAndOKSortsThePoints) {
    ed.cmdApply_Click();
    ed.GridDistClick(1);  // Fire
    // The points are entered out of order; OK must store them as 0, 50, 100.
    ed.steps[100].value = "0.5";
    ed.steps[0].value = "1";
    ed.steps[50].value = "2";
    ed.edited = true;
    ed.GridDistClick(2);  // Insects: Fire's values are stored
    EXPECT_EQ(ed.work(1, 50), Variant("2"));
    // Preset 4 applied to Insects leaves only steps 0 and 100 visible, with 0.25 at 100.
    ed.MenuMultPreTypes_Click(4);
    EXPECT_EQ(VisibleSteps(), (std::vector<int>{0, 100}));
    EXPECT_EQ(ed.steps[100].value, "0.25");
    ed.GridDistClick(3);  // the Bugs group: stores Insects first, then a clean grid
    EXPECT_EQ(ed.work(2, 100), Variant("0.25"));
    ed.steps[10].value = "3";
    ed.edited = true;
    ASSERT_TRUE(ed.cmdOK_Click());  // stores the group's grid into Insects
    EXPECT_TRUE(runSettings().gDoTrend);
    EXPECT_EQ(m.gTrendSteps(1, 1), 0);
    EXPECT_EQ(m.gTrendSteps(1, 2), 50);
    EXPECT_EQ(m.gTrendSteps(1, 3), 100);
    EXPECT_EQ(m.gTrendValues(2, 1), Variant("3"));
    EXPECT_EQ(m.gTrendSteps(2, 1), 10);
    EXPECT_TRUE(m.gTrendValues(2, 2).isEmpty());  // the group grid cleared 0 and 100
}

TEST_F(TrendEditorTest, ValueCheckGraphAndTheOffSwitch) {
    std::string text = " .5 ";
    EXPECT_TRUE(ed.ValidateEdit(text));
    EXPECT_EQ(text, ".5");
    EXPECT_TRUE(shown().empty());
    text = "2x";
    host_.messages.answers = {mb::No, mb::Yes};
    // The first answer, No, refuses the replacement; the second, Yes, accepts 2.
    EXPECT_FALSE(ed.ValidateEdit(text));
    EXPECT_EQ(shown().back().prompt,
              "The value you entered was not a number. \nIt will be replaced with the value:     2\nContinue?");
    EXPECT_TRUE(ed.ValidateEdit(text));
    EXPECT_EQ(text, "2");

    ed.cmdApply_Click();
    ed.steps[0].value = "1";
    // A single value draws nothing and shows a message; a second value gives two points.
    EXPECT_TRUE(ed.cmdRedraw_Click().empty());
    EXPECT_EQ(shown().back().prompt, "Too few points to graph. Please enter more than 1 values.");
    ed.steps[7].value = "2";
    EXPECT_EQ(ed.cmdRedraw_Click().size(), 2u);

    // Set before switching off, so the check at the end shows that OK leaves stored values
    // untouched.
    m.gTrendValues(1, 1) = "9";
    ed.MenuMultOff_Click();
    EXPECT_FALSE(runStatusBar().Panel(RunStatusBar::TrendMult).Enabled);
    host_.messages.answers = {mb::No, mb::Yes};
    // No keeps the window open; the Yes that follows commits with trends off.
    EXPECT_FALSE(ed.cmdOK_Click());
    EXPECT_TRUE(ed.cmdOK_Click());
    EXPECT_FALSE(runSettings().gDoTrend);
    EXPECT_EQ(m.gTrendValues(1, 1), Variant("9"));
}
