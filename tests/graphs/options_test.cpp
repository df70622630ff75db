/*
 * Tests the graph options form. It covers storing the typed boxes into the model's graph options,
 * showing them back, the interval-box warnings and the display-variable list. It also covers the
 * Apply and Select flow, which asks pickers for items, remembers the choice per display variable
 * and draws through the graph kinds. ScriptedPickers stands in for the pick-list and
 * transition-group dialogs: it answers from queues and records each request. Each test thus
 * decides what the form receives and can count how often it asked.
 */
#include "graphs/GraphOptions.h"

#include <deque>

#include "core/StaleResults.h"
#include "core/TwoLists.h"
#include "core/model/CodeLookups.h"
#include "graphs_fixture.h"

namespace {

// Pickers answering from queues and recording what they were asked.
struct ScriptedPickers : IGraphItemPickers {
    // Each ShowPickLists call takes the next queued answer. An empty queue, or a queued nullopt,
    // acts as a cancelled dialog.
    std::deque<std::optional<std::vector<int>>> picks;
    std::vector<PickListRequest> requests;
    std::deque<bool> transGroupAnswers;
    int transGroupCalls = 0;
    std::optional<std::vector<int>> ShowPickLists(const PickListRequest& r) override {
        requests.push_back(r);
        if (picks.empty()) return std::nullopt;
        auto a = picks.front();
        picks.pop_front();
        return a;
    }
    // A true answer stores the choice as the dialog would: fixed slot 0 plus group 3, which goes
    // to slot 5.
    bool ChooseTransGroups() override {
        ++transGroupCalls;
        if (transGroupAnswers.empty()) return false;
        const bool ok = transGroupAnswers.front();
        transGroupAnswers.pop_front();
        if (ok) SaveGraphGroups({true, false, false}, {3});
        return ok;
    }
};

class OptionsTest : public GraphsTest {
protected:
    // A run of 100 years, so every clamp below is against 100.
    OptionsTest() : GraphsTest(100), form(pickers) {}
    void Class(int c, int cover, int stage) {
        if (c > m.gNumClasses) m.gNumClasses = static_cast<I16>(c);
        m.gClassCover(m.gCurPVT, c) = static_cast<I16>(cover);
        m.gClassStage(m.gCurPVT, c) = static_cast<I16>(stage);
    }
    // Boxes that StoreGraphOptions accepts: line range 1..100, one bar timestep 0, one standard
    // deviation and 50 percent.
    GraphOptionControls Controls() {
        GraphOptionControls c;
        c.txtLineTimestep = {"1", "100"};
        c.txtBarTimestep = {"0", "", "", ""};
        c.txtNumStdDev = "1";
        c.txtPercCentTend = "50";
        return c;
    }
    ScriptedPickers pickers;
    GraphOptionsLogic form;
};

// Val skips leading spaces, reads the longest leading number including a fraction or exponent, and
// gives 0 when there is none.
TEST(Val, ReadsTheLeadingNumber) {
    EXPECT_EQ(Val(""), 0);
    EXPECT_EQ(Val("12.5"), 12.5);
    EXPECT_EQ(Val("  -5"), -5);
    EXPECT_EQ(Val("30abc"), 30);
    EXPECT_EQ(Val("abc"), 0);
    EXPECT_EQ(Val(".5"), 0.5);
    EXPECT_EQ(Val("1e2"), 100);
}

TEST_F(OptionsTest, BarTimestepsCloseUpAndAreClamped) {
    GraphOptionControls c = Controls();
    // Empty boxes close up and values clamp to the run, so 500 becomes 100. Unused slots hold -1,
    // the last index is 1, and the boxes are rewritten to match.
    c.txtBarTimestep = {"", "20", "", "500"};
    ASSERT_TRUE(StoreGraphOptions(c));
    EXPECT_EQ(m.gBarGraphTimesteps(0), 20);
    EXPECT_EQ(m.gBarGraphTimesteps(1), 100);
    EXPECT_EQ(m.gBarGraphTimesteps(2), -1);
    EXPECT_EQ(m.gBarGraphTimesteps(3), -1);
    EXPECT_EQ(m.gBarGraphLastIndex, 1);
    EXPECT_EQ(c.txtBarTimestep, (std::array<std::string, 4>{"20", "100", "", ""}));

    // Duplicates and descending values are kept as typed.
    c.txtBarTimestep = {"50", "10", "50", ""};
    ASSERT_TRUE(StoreGraphOptions(c));
    EXPECT_EQ(m.gBarGraphTimesteps(0), 50);
    EXPECT_EQ(m.gBarGraphTimesteps(1), 10);
    EXPECT_EQ(m.gBarGraphTimesteps(2), 50);
}

TEST_F(OptionsTest, IntervalEndsKeepOnlyAscendingInteriorValues) {
    GraphOptionControls c = Controls();
    // Interior ends must rise strictly. 30 is kept, 10 is dropped as not above 30, and 50 is kept;
    // with the start 1 and the run's 100 around them, that makes three intervals.
    c.txtTimesteps = {"30", "10", "50", ""};
    ASSERT_TRUE(StoreGraphOptions(c));
    EXPECT_EQ(m.gNumGraphIntervals, 3);
    ASSERT_EQ(m.gGraphIntervalEnds.UBound(), 3);
    EXPECT_EQ(m.gGraphIntervalEnds(0), 1);
    EXPECT_EQ(m.gGraphIntervalEnds(1), 30);
    EXPECT_EQ(m.gGraphIntervalEnds(2), 50);
    EXPECT_EQ(m.gGraphIntervalEnds(3), 100);
    EXPECT_EQ(c.txtTimesteps, (std::array<std::string, 4>{"30", "50", "", ""}));

    // No interior ends leaves one interval, from 1 to 100.
    c.txtTimesteps = {"", "", "", ""};
    ASSERT_TRUE(StoreGraphOptions(c));
    EXPECT_EQ(m.gNumGraphIntervals, 1);
    EXPECT_EQ(m.gGraphIntervalEnds(1), 100);
}

TEST_F(OptionsTest, LineTimestepsAreKeptInOrderAndRange) {
    const struct {
        const char *start, *end;
        int first, last;
    } cases[] = {{"80", "50", 49, 50}, {"0", "0", 0, 0}, {"-5", "10", 0, 10},
                 {"3", "-5", 0, 1},    {"1", "5000", 1, 100}};
    // Traced results: a start after the end becomes end − 1 (80, 50 gives 49, 50). Negatives
    // become 0, an end past the run becomes 100, and 3, −5 ends as 0, 1.
    for (const auto& k : cases) {
        GraphOptionControls c = Controls();
        c.txtLineTimestep = {k.start, k.end};
        ASSERT_TRUE(StoreGraphOptions(c));
        EXPECT_EQ(m.gLineGraphRange(0), k.first) << k.start << " " << k.end;
        EXPECT_EQ(m.gLineGraphRange(1), k.last) << k.start << " " << k.end;
    }
}

TEST_F(OptionsTest, FlagsAndBandWidths) {
    GraphOptionControls c = Controls();
    // SeriesAvgStdDev sets option 5 and clears option 4. The two boxes set options 1 and 7, and
    // option 0 is cleared.
    c.cboDisplaySeries = SeriesAvgStdDev;
    c.chkDisplayArea = c.chkShowInterval = true;
    c.txtNumStdDev = "2.5";
    c.txtPercCentTend = "12.5";
    m.gGraphOptions(2) = true;
    ASSERT_TRUE(StoreGraphOptions(c));
    EXPECT_FALSE(m.gGraphOptions(4));
    EXPECT_TRUE(m.gGraphOptions(5));
    EXPECT_TRUE(m.gGraphOptions(1));
    EXPECT_TRUE(m.gGraphOptions(7));
    EXPECT_FALSE(m.gGraphOptions(0));
    EXPECT_TRUE(m.gGraphOptions(2));  // not touched
    EXPECT_EQ(m.gGraphNumStd, 2);     // halves go to the even neighbour
    // The percentage is stored as a fraction, and an empty box stores 0.
    EXPECT_FLOAT_EQ(m.gGraphPercCT, 0.125f);
    c.txtPercCentTend = "";
    ASSERT_TRUE(StoreGraphOptions(c));
    EXPECT_EQ(m.gGraphPercCT, 0);

    GraphOptionControls shownBack;
    // Showing back writes the stored values into the boxes: 2, and 0.125 as 12.5.
    ShowGraphOptions(shownBack);
    EXPECT_EQ(shownBack.cboDisplaySeries, SeriesAvgStdDev);
    EXPECT_EQ(shownBack.txtNumStdDev, "2");
    m.gGraphPercCT = 0.125f;
    ShowGraphOptions(shownBack);
    EXPECT_EQ(shownBack.txtPercCentTend, "12.5");
}

TEST_F(OptionsTest, BarWithoutTimestepsStopsBeforeTheLineSettings) {
    GraphOptionControls c = Controls();
    c.txtBarTimestep = {"", "", "", ""};
    c.txtLineTimestep = {"5", "50"};
    c.chkSameScale = true;
    // Bar timesteps are checked first. With none, the store returns false after a message, and the
    // line range and option 0 keep their old values although chkSameScale is set.
    EXPECT_FALSE(StoreGraphOptions(c));
    EXPECT_EQ(host_.messages.lastPrompt(),
              "You have not defined any times for bar graphs. Please enter at least one year.");
    EXPECT_EQ(shown().back().title, "Bar graph time error");
    EXPECT_EQ(m.gBarGraphLastIndex, -1);
    EXPECT_EQ(m.gLineGraphRange(0), 1);
    EXPECT_FALSE(m.gGraphOptions(0));

    // With the bar type off, empty bar boxes are accepted.
    c.optGTypeBar = false;
    EXPECT_TRUE(StoreGraphOptions(c));
}

TEST_F(OptionsTest, ShowGraphOptionsLowersTimestepsAboveTheRun) {
    // The run is now 40 long. ShowGraphOptions lowers the stored bar timestep 100 to 40 in the
    // model itself, shows the line end as 40, and shows only the interior interval ends.
    runSettings().gYears = 40;
    m.gBarGraphTimesteps(3) = 100;
    m.gBarGraphTimesteps(2) = -1;
    m.gLineGraphRange(1) = 100;
    m.gGraphIntervalEnds.Redim(3);
    m.gGraphIntervalEnds(1) = 10;
    m.gGraphIntervalEnds(2) = 20;
    m.gNumGraphIntervals = 3;
    GraphOptionControls c;
    ShowGraphOptions(c);
    EXPECT_EQ(m.gBarGraphTimesteps(3), 40);
    EXPECT_EQ(c.txtBarTimestep, (std::array<std::string, 4>{"0", "10", "", "40"}));
    EXPECT_EQ(c.txtLineTimestep[1], "40");
    EXPECT_EQ(c.txtTimesteps, (std::array<std::string, 4>{"10", "20", "", ""}));
}

TEST_F(OptionsTest, IntervalBoxWarnings) {
    GraphOptionControls c = Controls();
    c.txtTimesteps = {"0", "20", "10", "500"};
    // Box 0 holds 0, not above the start. Box 1 is fine. Box 2 holds 10, below box 1, and box 3
    // holds 500, past the end; later boxes get the message that also names the order rule.
    EXPECT_EQ(IntervalBoxWarning(0, c),
              "Time steps must be greater than Start Year and less than the End Year.");
    EXPECT_EQ(IntervalBoxWarning(1, c), "");
    const std::string order =
        "Time steps must be greater than Start Year, greater than preceding value, and less than the "
        "End Year.";
    EXPECT_EQ(IntervalBoxWarning(2, c), order);
    EXPECT_EQ(IntervalBoxWarning(3, c), order);
    c.txtTimesteps = {"", "", "", ""};
    // Empty boxes raise no warning.
    EXPECT_EQ(IntervalBoxWarning(0, c), "");
}

TEST_F(OptionsTest, DisplayVariablesSkipCategoricalsWithoutValues) {
    gProject()->AttrNumerics()->MakeNew("Volume", "", "");
    CAttrs& cats = *gProject()->AttrCategoricals();
    cats.MakeNew("Empty", "", "");
    cats.MakeNew("Seral", "", "");
    cats.Item(2)->Values().MakeNew(1, 0, 0);
    // Empty has no values and is left out. Six entries remain: the numeric entry with code 5, and
    // Seral, the second categorical, with code 7.
    const auto list = DisplayVariableList();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[4].text, "Attributes - Numeric");
    EXPECT_EQ(list[4].code, 5);
    EXPECT_EQ(list[5].text, "Attributes - Categorical : Seral");
    EXPECT_EQ(list[5].code, 7);
}

TEST_F(OptionsTest, ApplyAsksOnceAndRemembersTheChoice) {
    SetCoverTypeName(1001, "Grass");
    SetStageName(1, "Open");
    for (int c = 1; c <= 9; ++c) Class(c, 1001, 1);
    form.Form_Load();
    form.controls.optGTypeBar = false;
    pickers.picks.push_back(std::vector<int>{1, 5, 9});
    // The first Apply with no saved choice asks the picker. Classes get two-character labels
    // padded with "_", so class 3 is "_C". Three picks give gGraphLastIndex 2.
    form.cmdApply_Click(DisplayClasses, "Classes");
    ASSERT_EQ(pickers.requests.size(), 1u);
    const PickListRequest& r = pickers.requests[0];
    EXPECT_EQ(r.caption, "Graphs for Classes");
    EXPECT_EQ(r.availableCaption, "Available Classes");
    EXPECT_EQ(r.selectedCaption, "Selected Classes");
    EXPECT_TRUE(r.current.empty());
    EXPECT_EQ(r.labels[2], "_C: Grass, Open");
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_EQ(m.gGraphLastIndex, 2);

    window.rect = {10, 20, 300, 200};
    // The same choice is reused without asking. The loaded window is unloaded, redrawn and given
    // back its previous geometry, and with no option changed nothing marks the project.
    form.cmdApply_Click(DisplayClasses, "Classes");
    EXPECT_EQ(pickers.requests.size(), 1u);  // no new question
    EXPECT_EQ(window.shown.size(), 2u);
    EXPECT_EQ(window.unloads, 1);
    ASSERT_EQ(window.restored.size(), 1u);
    EXPECT_EQ(window.restored[0].width, 300);
    EXPECT_FALSE(statusStrip().Modified());  // nothing changed, nothing stored

    form.cmdSelectGraphs_Click(DisplayClasses);  // the picker opens with the choice
    EXPECT_EQ(pickers.requests.back().current, (std::vector<int>{1, 5, 9}));
}

TEST_F(OptionsTest, CancelledFirstPickerDrawsNothingAndAsksAgain) {
    Class(1, 1001, 1);
    form.Form_Load();
    form.controls.optGTypeBar = false;
    // Cover 1001 has no name set here. The cancelled picker stores nothing, so the next Apply asks
    // again.
    form.cmdApply_Click(DisplayCoverTypes, "Cover Types");
    EXPECT_TRUE(window.shown.empty());
    form.cmdApply_Click(DisplayCoverTypes, "Cover Types");
    EXPECT_EQ(pickers.requests.size(), 2u);
}

TEST_F(OptionsTest, ChangedOptionsAreStoredAndMarkTheProject) {
    form.Form_Load();
    form.controls.txtBarTimestep = {"5", "", "", ""};
    // mOptionsChanged makes Apply store the boxes first. Success marks the project modified and
    // clears the flag.
    form.mOptionsChanged = true;
    form.cmdApply_Click(DisplayStages, "Structural Stages");
    EXPECT_EQ(m.gBarGraphTimesteps(0), 5);
    EXPECT_EQ(m.gBarGraphLastIndex, 0);
    EXPECT_TRUE(statusStrip().Modified());
    EXPECT_FALSE(form.mOptionsChanged);

    statusStrip().SetModified(false);
    // Empty bar boxes fail the store. The flag stays set, the project stays unmodified, and the
    // loaded window is not unloaded.
    form.controls.txtBarTimestep = {"", "", "", ""};
    form.mOptionsChanged = true;
    window.loaded = true;
    form.cmdApply_Click(DisplayStages, "Structural Stages");
    EXPECT_TRUE(form.mOptionsChanged);
    EXPECT_FALSE(statusStrip().Modified());
    EXPECT_EQ(window.unloads, 0);  // the Results window is left as it was
}

TEST_F(OptionsTest, PickerChoicesPerDisplayVariable) {
    SetCoverTypeName(1001, "Grass");
    SetCoverTypeName(1005, "Forest");
    SetStageName(1, "Open");
    SetStageName(2, "Closed");
    SetStageName(3, "Open");  // the same name as stage 1
    Class(1, 1001, 3);
    Class(2, 1005, 1);
    Class(3, 1001, 2);
    Class(4, 0, 2);  // no cover type: not offered
    // Cover types are offered in class order, and class 4's cover 0 is left out. The empty queue
    // cancels, so the empty current choice comes back.
    std::vector<int> r = form.ChooseGraphItems(DisplayCoverTypes, {});
    EXPECT_EQ(pickers.requests.back().labels, (std::vector<std::string>{"Grass", "Forest"}));
    EXPECT_EQ(pickers.requests.back().values, (std::vector<int>{1001, 1005}));
    EXPECT_TRUE(r.empty());

    // Stages follow class order (3, 1, 2). Stage 1 repeats the name "Open" and is dropped, keeping
    // the first.
    form.ChooseGraphItems(DisplayStages, {});
    EXPECT_EQ(pickers.requests.back().labels, (std::vector<std::string>{"Open", "Closed"}));
    EXPECT_EQ(pickers.requests.back().values, (std::vector<int>{3, 2}));
    EXPECT_EQ(pickers.requests.back().caption, "Graphs for Structural Stages");

    for (int c = 5; c <= 27; ++c) Class(c, 1001, 1);
    form.ChooseGraphItems(DisplayClasses, {});
    // Position 25 is class 26 "_Z" and position 26 is class 27 "AA".
    EXPECT_EQ(pickers.requests.back().labels[25].substr(0, 3), "_Z:");
    EXPECT_EQ(pickers.requests.back().labels[26].substr(0, 3), "AA:");

    // Six chosen: a notice, and all six kept.
    pickers.picks.push_back(std::vector<int>{1, 2, 3, 4, 5, 6});
    r = form.ChooseGraphItems(DisplayClasses, {7});
    EXPECT_EQ(r.size(), 6u);
    EXPECT_EQ(host_.messages.lastPrompt(), "Only the first 4 selected items will be graphed.");
    EXPECT_EQ(shown().back().style, mb::Information);
    // Cancelled: the current choice stays.
    EXPECT_EQ(form.ChooseGraphItems(DisplayClasses, {7}), std::vector<int>{7});
}

TEST_F(OptionsTest, AttributeSettingsChooseTheVariant) {
    gProject()->AttCalcs()->MakeNew("Carbon", "", "");
    m.gCalcAttrStats.Redim(5, 100, 0, 2);
    form.Form_Load();
    // SaveSelection seeds the remembered choice, so Apply draws without asking. DispAverages gives
    // the total & area caption.
    form.SaveSelection(DisplayCalculated, {0});
    form.controls.attributeSetting = DispAverages;
    form.cmdApply_Click(DisplayCalculated, "Attributes - Calculated");
    EXPECT_EQ(window.last().caption, "Results: Attributes - Calculated Average (total & area)");

    gProject()->AttrNumerics()->MakeNew("Volume", "", "");
    // DispAvgAffected is refused for numeric attributes with an exclamation, and nothing more is
    // drawn.
    form.controls.attributeSetting = DispAvgAffected;
    form.cmdApply_Click(DisplayNumeric, "Attributes - Numeric");
    EXPECT_EQ(host_.messages.lastPrompt(), "Please select an appropriate Attribute Setting on the Options tab.");
    EXPECT_EQ(shown().back().style, mb::Exclamation);
    EXPECT_EQ(window.shown.size(), 1u);

    // Categorical entry 2 does not exist. Apply names the caption it was given, and Select refuses
    // before any picker opens.
    form.cmdApply_Click(DisplayCategorical + 2, "Attributes - Categorical : Gone");
    EXPECT_EQ(host_.messages.lastPrompt(),
              "The number of Categorical Attributes has changed since the last model run. Results cannot "
              "be shown for Display Variable type of 'Attributes - Categorical : Gone'.");
    EXPECT_EQ(shown().back().title, "Attribute Error");
    form.cmdSelectGraphs_Click(DisplayCategorical + 2);
    EXPECT_EQ(host_.messages.lastPrompt(),
              "The selected Display Variable Categorical Attribute no longer exists. Results cannot be shown.");
    EXPECT_TRUE(pickers.requests.empty());
}

TEST_F(OptionsTest, ErrorsOfTheGraphKindsAreReported) {
    Class(1, 1001, 1);
    // Statistics without elements make the class graph fail inside Apply. The error surfaces as a
    // message naming cmdApply_Click.
    m.gClassStats.Redim(-1, -1, -1);  // no run
    form.Form_Load();
    form.controls.optGTypeBar = false;
    form.SaveSelection(DisplayClasses, {1});
    form.cmdApply_Click(DisplayClasses, "Classes");
    EXPECT_NE(host_.messages.lastPrompt().find("Error (9) occurred in frmGraphOpt.cmdApply_Click():"),
              std::string::npos);
}

TEST_F(OptionsTest, TransitionGroupChoiceIsKeptWithItsCount) {
    form.Form_Load();
    form.controls.optGTypeBar = false;
    pickers.transGroupAnswers.push_back(false);
    // A declined group dialog draws nothing.
    form.cmdApply_Click(DisplayTransGroups, "Transition Groups");
    EXPECT_TRUE(window.shown.empty());

    pickers.transGroupAnswers.push_back(true);  // all transitions and group 3
    m.gTransGroupNames(3) = "Fire";
    // Accepted, the picker stores slots 0 and 5 (group 3). That gives two charts and
    // mTransGroupLastIndex 1.
    form.cmdApply_Click(DisplayTransGroups, "Transition Groups");
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_EQ(window.last().charts[1].title, "Fire");
    EXPECT_EQ(graphState().mTransGroupLastIndex, 1);

    // Another kind overwrites gGraphLastIndex; the transition graph gets its own back.
    m.gGraphLastIndex = 3;
    // The dialog is not opened again (two calls in all), and gGraphLastIndex is restored from
    // mTransGroupLastIndex.
    form.cmdApply_Click(DisplayTransGroups, "Transition Groups");
    EXPECT_EQ(pickers.transGroupCalls, 2);
    EXPECT_EQ(m.gGraphLastIndex, 1);
}

TEST_F(OptionsTest, TwoListsStoresSlotsThenGroups) {
    // Flag i selects fixed slot i, then each group g goes to slot g + 2. So {false, true, true}
    // with {1, 4} gives 1, 2, 3, 6 and last index 3.
    SaveGraphGroups({false, true, true}, {1, 4});
    EXPECT_EQ(m.gGraphTransGroups(0), 1);
    EXPECT_EQ(m.gGraphTransGroups(1), 2);
    EXPECT_EQ(m.gGraphTransGroups(2), 3);
    EXPECT_EQ(m.gGraphTransGroups(3), 6);
    EXPECT_EQ(m.gGraphLastIndex, 3);
    EXPECT_TRUE(shown().empty());

    // Five entries (0, 1, 3, 4, 5) exceed four, so a notice is shown and the first four are
    // stored, the fourth being 4.
    SaveGraphGroups({true, true, false}, {1, 2, 3});
    EXPECT_EQ(host_.messages.lastPrompt(), "More than 4 graphs were chosen.\nOnly the first four will be shown.");
    EXPECT_EQ(m.gGraphTransGroups(3), 4);

    // A single group leaves the later slots at -1 and the last index at 0.
    SaveGraphGroups({false, false, false}, {5});
    EXPECT_EQ(m.gGraphTransGroups(1), -1);
    EXPECT_EQ(m.gGraphLastIndex, 0);

    // An empty choice leaves slot 0 holding 0.
    SaveGraphGroups({false, false, false}, {});
    EXPECT_EQ(m.gGraphTransGroups(0), 0);
}

// Results of a 100-timestep run after the project was given 150 timesteps
// (a scenario import): whatever the boxes or the stored options say, no
// graph reads a timestep the results do not hold.
TEST_F(OptionsTest, GraphsDrawOnlyTheTimestepsTheResultsHold) {
    struct Case {
        const char* name;
        int code;
        bool bar;
        const char* lineEnd;     // typed into the end box; empty: the options stay stored
        int storedLineEnd;       // the stored range after the window loaded
        const char* barStep;
    };
    const Case cases[] = {
        {"LineTypedTo150", DisplayClasses, false, "150", 100, ""},
        {"LineStoredTo150", DisplayClasses, false, "", 150, ""},
        {"CoverTypeLineStoredTo150", DisplayCoverTypes, false, "", 150, ""},
        {"TransitionLineStoredTo150", DisplayTransGroups, false, "", 150, ""},
        {"BarTypedAt150", DisplayClasses, true, "", 100, "150"},
        {"TransitionBarTypedAt150", DisplayTransGroups, true, "", 100, "150"},
    };
    Class(1, 1001, 1);
    Class(2, 1001, 2);
    m.gCoverTypeIndex(1001) = 1;
    m.gTransGroupNames(1) = "Fires";
    SaveGraphGroups({true, false, false}, {});
    // ResultsMade is called while the run has 100 years. The run length is then raised to 150, and
    // every case expects graphs capped at 100.
    ResultsMade();
    runSettings().gYears = 150;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        host_.messages.shown.clear();
        window.shown.clear();
        form.Form_Load();
        form.controls.optGTypeBar = k.bar;
        form.SaveSelection(DisplayClasses, {1});
        form.SaveSelection(DisplayCoverTypes, {1001});
        // Typed boxes are stored only when mOptionsChanged is set.
        if (*k.lineEnd || *k.barStep) {
            if (*k.lineEnd) form.controls.txtLineTimestep[1] = k.lineEnd;
            if (*k.barStep) form.controls.txtBarTimestep[0] = k.barStep;
            form.mOptionsChanged = true;
        }
        // Set after Form_Load, so the stored-option cases reach Apply with 150.
        m.gLineGraphRange(1) = static_cast<I16>(k.storedLineEnd);
        form.cmdApply_Click(k.code, "");
        EXPECT_TRUE(shown().empty()) << host_.messages.lastPrompt();
        ASSERT_EQ(window.shown.size(), 1u);
        const ChartContent& chart = window.last().charts[0];
        if (k.bar) {
            // A typed bar timestep of 150 is lowered to 100 before drawing.
            EXPECT_EQ(m.gBarGraphTimesteps(0), 100);
            EXPECT_EQ(chart.title, "Timestep 100");
        } else {
            EXPECT_EQ(chart.numPoints, 100) << "timesteps 1 to 100";
        }
    }
}

}  // namespace
