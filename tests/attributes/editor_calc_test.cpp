// The calculated and numeric attribute editors' logic.
#include <gtest/gtest.h>

#include "editors/attributes/AttValueDialog.h"
#include "editors/attributes/AttrEditor.h"
#include "editor_fixture.h"
#include "platform/kelvo_error.h"
#include "platform/scripted_host.h"

using atted::CAttrEditor;
using atted::EditorKind;

namespace {

// Holds what the scripted value dialog picks. a, c, s and t are matched against the data of the
// attribute, cover type, structural stage and transition type lists; value is the typed text, and
// cancel presses Cancel instead of OK.
struct DialogChoice {
    int32_t a = 1, c = -1, s = -1, t = -1;
    std::string value = "1";
    bool overwrite = false;
    bool cancel = false;
};

// SetUp builds the editor model. h supplies the scripted answers, check boxes and settings and
// records every message shown.
class CalcEditorTest : public ::testing::Test {
protected:
    void SetUp() override { MakeEditorModel(); }

    // An editor on a set of two attributes: Area (values and limits) and Volume.
    CAttrEditor& Open(EditorKind kind = EditorKind::Calculated) {
        // Each call makes a new editor, so the loop tests start from unchanged grids.
        ed = std::make_unique<CAttrEditor>(kind);
        auto set = ed->Attrs();
        // Area's values are (class, type, value) triples. Its limits give a minimum and maximum
        // per interval, and -1 means no limit, shown later as empty cells.
        set->Add(MakeAttr(11, "Area", {{1, 1, 2.5}, {2, 2, 4}}, {{1, -1}, {-1, 9}}, "the area"));
        set->Add(MakeAttr(12, "Volume", {{4, 2, 3}}));
        // The hook records the presets the editor put in the dialog before Form_Load runs. It then
        // cancels, or selects entries by data, fills the value and presses OK. A failing ASSERT
        // here only leaves the hook.
        ed->dialogs.valueDialog = [this](CAttValueDialog& d) {
            lastPresets = {d.AttributeID, d.CoverTypeID, d.StructuralStageID, d.TransitionTypeID};
            d.Form_Load();
            if (choice.cancel) {
                d.cmdCancel_Click();
                return;
            }
            // Pick the entries the test asks for.
            auto pick = [](const std::vector<CAttValueDialog::Item>& list, int32_t data) {
                // Returns the index of the first entry with that data, or -1 when no entry has it.
                for (std::size_t i = 0; i < list.size(); ++i)
                    if (list[i].data == data) return static_cast<int>(i);
                return -1;
            };
            d.attrIndex = pick(d.cboAttribute, choice.a);
            d.coverIndex = pick(d.cboCoverType, choice.c);
            d.stageIndex = pick(d.cboStructuralStage, choice.s);
            d.typeIndex = pick(d.cboTransitionType, choice.t);
            d.txtValue = choice.value;
            d.textValue = choice.value;
            d.chkOverwrite = choice.overwrite;
            ASSERT_TRUE(d.cmdOK_Click());
        };
        // Form_Load runs only after the hook is installed, since loading reads the set the hook's
        // dialogs depend on.
        ed->Form_Load();
        return *ed;
    }

    // (attribute, class, type, value) of every values row.
    std::vector<std::string> ValueRows() const {
        // Builds "attribute/class/type=value" for each row, reading the value from ValueCol. The
        // type is read from cell 8 only in the calculated editor, so numeric rows look like
        // "1/1/=…".
        std::vector<std::string> out;
        for (const auto& r : ed->values.rows)
            out.push_back(r.cells[0] + "/" + r.cells[2] + "/" + (ed->calculated() ? r.cells[8] : "") + "=" +
                          r.cells[static_cast<std::size_t>(ed->ValueCol())]);
        return out;
    }

    ScriptedHost h;
    std::unique_ptr<CAttrEditor> ed;
    DialogChoice choice;
    std::array<int32_t, 4> lastPresets{};
};

// Definition rows carry their row number (1, 2) as data rather than the attribute ID. Value rows
// show that number in cell 0. Only Area has limits, so there is one limits row, and its -1 entries
// show as empty cells. Loading leaves the editor unmodified.
TEST_F(CalcEditorTest, LoadFillsTheThreeGridsFromTheSet) {
    CAttrEditor& e = Open();
    ASSERT_EQ(e.defs.rows.size(), 2u);
    EXPECT_EQ(e.defs.rows[1].data, 2);
    EXPECT_EQ(e.defs.rows[0].cells, (std::vector<std::string>{"Area", "t", "the area"}));
    EXPECT_EQ(ValueRows(), (std::vector<std::string>{"1/1/1=2.5", "1/2/2=4", "2/4/2=3"}));
    const auto& row = e.values.rows[1];
    EXPECT_EQ(row.cells[1], "Area");
    EXPECT_EQ(row.cells[3], "B");
    EXPECT_EQ(row.cells[4], "1002");
    EXPECT_EQ(row.cells[6], "12");
    EXPECT_EQ(row.cells[7], "Old");
    EXPECT_EQ(row.cells[9], "Graze");
    // Two limits of the first attribute: intervals 0 - 10 and 11 - 21.
    EXPECT_EQ(e.breakpoints, (std::vector<int16_t>{0, 10, 21}));
    EXPECT_EQ(e.IntervalLabels(), (std::vector<std::string>{"0 - 10", "11 - 21"}));
    ASSERT_EQ(e.limits.rows.size(), 1u);
    EXPECT_EQ(e.limits.rows[0].cells, (std::vector<std::string>{"1", "1", "", "", "9"}));
    EXPECT_FALSE(e.Modified());
}

// With no set, Form_Load throws error -1. The source and description name the form and member of
// each kind.
TEST_F(CalcEditorTest, WithoutASetLoadingRaisesErrorMinusOne) {
    for (EditorKind kind : {EditorKind::Calculated, EditorKind::Numeric}) {
        CAttrEditor e(kind);
        try {
            e.Form_Load();
            FAIL();
        } catch (const KelvoError& err) {
            EXPECT_EQ(err.number, -1);
            EXPECT_EQ(err.source, kind == EditorKind::Calculated ? "frmAttCalc2.Form_Load" : "frmAttrNumeric.Form_Load");
            EXPECT_EQ(err.description, kind == EditorKind::Calculated ? "m_oAttCalcs not set." : "m_oAttrs not set.");
        }
    }
}

// Cancel keeps the row and its values. OK with the reminder unticked hides the row rather than
// removing it, drops its value and limits rows and clears the session prompt flag. The set stays
// as it was until OK, so Cancel leaves it unmodified.
TEST_F(CalcEditorTest, DeletingADefinitionAsksUntilTheReminderIsUnticked) {
    CAttrEditor& e = Open();
    e.defs.current = 0;
    h.messages.answers = {mb::Cancel};
    e.cmdDefinitionsDelete_Click();
    EXPECT_FALSE(e.defs.rows[0].hidden);
    EXPECT_EQ(e.values.rows.size(), 3u);
    ASSERT_EQ(h.messages.shown.size(), 1u);
    EXPECT_EQ(h.messages.shown[0].prompt,
              "This calculated attribute has related values and/or limits. Deleting this attribute will delete those "
              "values/limits as well.  Continue?");
    EXPECT_EQ(h.messages.shown[0].style, 289);
    EXPECT_EQ(h.messages.shown[0].title, "Delete Calculated Attribute's related Values/Limits?");

    h.messages.answers = {mb::OK};
    h.messages.checks = {false};
    e.cmdDefinitionsDelete_Click();
    EXPECT_TRUE(e.defs.rows[0].hidden);
    EXPECT_EQ(ValueRows(), (std::vector<std::string>{"2/4/2=3"}));
    EXPECT_TRUE(e.limits.rows.empty());
    EXPECT_FALSE(session().AttCalcPromptCascadeDelete);
    // No more questions this session; the set itself is untouched until OK.
    e.defs.current = 1;
    e.cmdDefinitionsDelete_Click();
    EXPECT_EQ(h.messages.shown.size(), 2u);
    EXPECT_TRUE(e.values.rows.empty());
    e.cmdCancel_Click();
    EXPECT_FALSE(e.Modified());
    EXPECT_EQ(e.Attrs()->Count(), 2);
}

// Even with no value rows, Area's limits row alone is enough to ask before deleting.
TEST_F(CalcEditorTest, ADefinitionWithOnlyALimitsRowAsksToo) {
    CAttrEditor& e = Open();
    e.values.rows.clear();
    e.defs.current = 0;
    e.cmdDefinitionsDelete_Click();
    EXPECT_EQ(h.messages.shown.size(), 1u);
}

// A hidden row keeps its number, so the new row gets data 3 and becomes current. Typing writes the
// description cell. The limits list and the combo skip the hidden row, and the combo is built as
// "#data;name" entries joined by "|".
TEST_F(CalcEditorTest, NewDefinitionTakesTheNextRowNumber) {
    CAttrEditor& e = Open();
    e.defs.current = 1;
    h.messages.answers = {mb::OK};
    e.cmdDefinitionsDelete_Click();
    e.cmdDefinitionsNew_Click();
    EXPECT_EQ(e.defs.rows.back().data, 3);
    EXPECT_EQ(e.defs.rows.back().cells[0], "<New>");
    EXPECT_EQ(e.defs.current, 2);
    e.txtDefinitions_Change("typed");
    EXPECT_EQ(e.defs.rows.back().cells[2], "typed");
    EXPECT_EQ(e.LimitsAttributeList().size(), 2u);
    EXPECT_EQ(e.CreateAttCalcCombo(), "#1;Area|#3;<New>");
}

// Choosing -1 for cover, stage and type adds one row for each class and type that a pathway joins.
// The grid shows seven significant digits, and after OK the stored value equals 0.3333333 at float
// precision.
TEST_F(CalcEditorTest, NewValuesForAllTypesListEachClassAndTypeOnce) {
    CAttrEditor& e = Open();
    e.values.rows.clear();
    choice = {2, -1, -1, -1, "0.3333333333", false};
    e.cmdValuesAddDel_Click(0);
    // Class 1 has two FIRE pathways, class 3 none.
    std::vector<std::string> rows = ValueRows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"2/1/1=0.3333333", "2/2/2=0.3333333", "2/4/2=0.3333333"}));
    ASSERT_TRUE(e.cmdOK_Click());
    EXPECT_FLOAT_EQ(static_cast<float>(e.Attrs()->Item(2)->Values().Item(1)->value()), 0.3333333f);
}

// Without overwrite, class 1 type 1 keeps 2.5; with overwrite it becomes 7. Either way no row is
// doubled and three rows remain.
TEST_F(CalcEditorTest, NewValuesKeepOrReplaceExistingRows) {
    struct Case {
        bool overwrite;
        std::string expected;
    };
    for (const Case& c : {Case{false, "1/1/1=2.5"}, Case{true, "1/1/1=7"}}) {
        CAttrEditor& e = Open();
        choice = {1, 1001, 1, 1, "7", c.overwrite};
        e.cmdValuesAddDel_Click(0);
        const auto rows = ValueRows();
        EXPECT_EQ(std::count(rows.begin(), rows.end(), c.expected), 1) << c.overwrite;
        EXPECT_EQ(rows.size(), 3u);
    }
}

// The Information message replaces any rows, so the grid still has its three.
TEST_F(CalcEditorTest, NoMatchingCombinationAddsNothingWithAMessage) {
    CAttrEditor& e = Open();
    choice = {1, 1001, 2, -1, "5", false};   // class 3 has no pathways
    e.cmdValuesAddDel_Click(0);
    EXPECT_EQ(h.messages.lastPrompt(),
              "The selected Transition Type, Cover Type, and Structural Stage combination(s) does not exist. No "
              "Values were added.");
    EXPECT_EQ(h.messages.shown.back().style, mb::Information);
    EXPECT_EQ(e.values.rows.size(), 3u);
}

// Index 1 deletes. The presets come from current row 1: attribute 1, cover 1002, stage 12, type 2.
// Only Area's type 2 row goes; Volume's type 2 row stays.
TEST_F(CalcEditorTest, DeleteValuesRemovesOnlyTheChosenAttributesMatches) {
    CAttrEditor& e = Open();
    e.values.current = 1;
    choice = {1, -1, -1, 2};
    e.cmdValuesAddDel_Click(1);
    EXPECT_EQ(lastPresets, (std::array<int32_t, 4>{1, 1002, 12, 2}));
    EXPECT_EQ(ValueRows(), (std::vector<std::string>{"1/1/1=2.5", "2/4/2=3"}));
}

// A cancelled dialog leaves the editor unmodified. With no definitions, the Values and Limits
// buttons each show an Exclamation message instead of opening a dialog.
TEST_F(CalcEditorTest, ValuesNeedDefinitionsAndACancelledDialogChangesNothing) {
    CAttrEditor& e = Open();
    choice.cancel = true;
    e.cmdValuesAddDel_Click(0);
    EXPECT_FALSE(e.Modified());
    e.defs.rows.clear();
    e.cmdValuesAddDel_Click(0);
    EXPECT_EQ(h.messages.lastPrompt(), "Calculated Attribute Definitions must be present before setting Values.");
    e.cmdLimitsNew_Click();
    EXPECT_EQ(h.messages.lastPrompt(), "Calculated Attribute Definitions must be present before setting Limits.");
    EXPECT_EQ(h.messages.shown.back().style, mb::Exclamation);
}

// The sort settings are read at load: Box descending, then Attribute. The sort dialog returns
// default keys, and the rows go back to the base order.
TEST_F(CalcEditorTest, SortKeysOrderTheValuesRows) {
    h.settings.SaveSetting("Kelvo", "Run Settings Calc Attr Values Display Options", "Sort1", "Box");
    h.settings.SaveSetting("Kelvo", "Run Settings Calc Attr Values Display Options", "Sort1Dir", "False");
    h.settings.SaveSetting("Kelvo", "Run Settings Calc Attr Values Display Options", "Sort2", "Attribute");
    CAttrEditor& e = Open();
    EXPECT_EQ(ValueRows(), (std::vector<std::string>{"2/4/2=3", "1/2/2=4", "1/1/1=2.5"}));
    e.dialogs.sortOptions = [](const std::vector<std::string>& labels, const std::string& section) {
        EXPECT_EQ(labels.back(), "Transition");
        EXPECT_EQ(section, "Run Settings Calc Attr Values Display Options");
        SortKeys k;
        return std::optional<SortKeys>(k);
    };
    e.cmdValuesSort_Click();
    // The base order: attribute name, then box.
    EXPECT_EQ(ValueRows(), (std::vector<std::string>{"1/1/1=2.5", "1/2/2=4", "2/4/2=3"}));
}

// Each filter returns the key to accept or 0 to drop it. Values refuse '-', letters and a second
// '.'. Limits accept '-' only in empty text.
TEST_F(CalcEditorTest, KeyFiltersOfValueAndLimitCells) {
    CAttrEditor& e = Open();
    EXPECT_EQ(e.ValueKeyPress(10, '-', ""), 0);
    EXPECT_EQ(e.ValueKeyPress(10, '.', "1.5"), 0);
    EXPECT_EQ(e.ValueKeyPress(10, '.', "1"), '.');
    EXPECT_EQ(e.ValueKeyPress(10, 'x', ""), 0);
    EXPECT_EQ(e.LimitKeyPress(1, '-', ""), '-');
    EXPECT_EQ(e.LimitKeyPress(1, '-', "2"), 0);
}

// "<New>", empty text and a second "Area" are refused. "area" passes because the check is
// case-sensitive, and a hidden row's name does not count. SetChanged is needed because OK without
// changes skips these checks.
TEST_F(CalcEditorTest, OkRefusesBadNames) {
    struct Case {
        const char* name;
        bool hideSecond;
        bool ok;
    };
    for (const Case& c : {Case{"<New>", false, false}, Case{"", false, false}, Case{"Area", false, false},
                          Case{"area", false, true}, Case{"Area", true, true}}) {
        CAttrEditor& e = Open();
        e.defs.rows[1].cells[0] = c.name;
        e.defs.rows[1].hidden = c.hideSecond;
        e.SetChanged();
        h.messages.shown.clear();
        EXPECT_EQ(e.cmdOK_Click(), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(h.messages.lastPrompt(), "Calculated attributes must have unique names.");
            EXPECT_EQ(h.messages.shown.back().title, "Kelvo - Calculated Attribute");
            EXPECT_EQ(e.Attrs()->Item(1)->ID(), 11);   // the set is untouched
        }
    }
}

// Nothing was flagged, so OK returns true without checking names and keeps ID 11.
TEST_F(CalcEditorTest, OkWithoutChangesLeavesTheSet) {
    CAttrEditor& e = Open();
    e.defs.rows[0].cells[0] = "<New>";   // not flagged: no key was typed
    EXPECT_TRUE(e.cmdOK_Click());
    EXPECT_FALSE(e.Modified());
    EXPECT_EQ(e.Attrs()->Item(1)->ID(), 11);
}

// An added row naming attribute 1 again is refused. So is a row with a minimum but no attribute.
TEST_F(CalcEditorTest, OkChecksTheLimitsRows) {
    struct Case {
        std::vector<std::string> extra;
        const char* message;   // nullptr: accepted
    };
    const Case cases[] = {
        {{"1", "", "", "", ""}, "Only one Limits record per Calculated attributes is allowed."},
        {{"", "5", "", "", ""}, "A Limits record exists with Minimum and Maximum values but no Attribute specified."},
        {{"", "-5", "", "", ""}, nullptr},
    };
    for (const Case& c : cases) {
        CAttrEditor& e = Open();
        e.cmdLimitsNew_Click();
        e.limits.rows.back().cells = c.extra;
        h.messages.shown.clear();
        EXPECT_EQ(e.cmdOK_Click(), c.message == nullptr);
        if (c.message) EXPECT_EQ(h.messages.lastPrompt(), c.message);
        else EXPECT_TRUE(h.messages.shown.empty());
    }
}

// The run reads only -1 as "no limit": other negative limits and a maximum
// below its minimum are refused, the set stays as it was.
TEST_F(CalcEditorTest, OkRefusesNegativeAndCrossedLimits) {
    struct Case {
        std::vector<std::string> cells;   // Area's limits row
        const char* message;              // nullptr: accepted
    };
    const char* negative = "Limits cannot be negative. Leave a cell empty for no limit.";
    const char* crossed = "Maximum limits must be greater than or equal to minimum limits.";
    // Cells are the attribute, then the minimum and maximum of interval 1, then of interval 2. A
    // typed -5 is refused, but -1 counts as no limit. A minimum above its maximum (8, 3) is
    // refused, while equal limits (4, 4) pass.
    const Case cases[] = {
        {{"1", "", "-5", "", ""}, negative},
        {{"1", "-0.5", "", "", ""}, negative},
        {{"1", "8", "3", "", ""}, crossed},
        {{"1", "", "", "4", "4"}, nullptr},
        {{"1", "-1", "", "7", ""}, nullptr},   // -1 typed is "no limit" as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells[1] + "|" + c.cells[2] + "|" + c.cells[3] + "|" + c.cells[4]);
        CAttrEditor& e = Open();
        ASSERT_EQ(e.limits.rows.size(), 1u);
        e.limits.rows[0].cells = c.cells;
        e.SetChanged();   // as a key typed in the grid does
        h.messages.shown.clear();
        EXPECT_EQ(e.cmdOK_Click(), c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(h.messages.lastPrompt(), c.message);
            EXPECT_EQ(e.Attrs()->Item(1)->ID(), 11);   // the set is untouched
        }
    }
}

// OK rebuilds the set from the grids. Attributes take their row numbers as IDs (Area 1, Carbon 3).
// The 0 drops Area's first value, so only the class 2 type 2 value remains, with ID 2. Spans
// follow breakpoints {0, 10, 50}: 0–10 and 11–50. Empty limit cells are stored as -1, and Carbon
// gets the same two spans with -1 everywhere.
TEST_F(CalcEditorTest, OkRebuildsTheSetFromTheGrids) {
    CAttrEditor& e = Open();
    e.breakpoints = {0, 10, 50};
    e.values.rows[0].cells[10] = "0";   // a value of 0 is not kept
    e.cmdDefinitionsNew_Click();
    e.defs.rows[2].cells[0] = "Carbon";
    ASSERT_TRUE(e.cmdOK_Click());
    EXPECT_TRUE(e.Modified());
    const CAttrs& set = *e.Attrs();
    ASSERT_EQ(set.Count(), 3);
    const CAttr& area = *set.Item(1);
    EXPECT_EQ(area.ID(), 1);
    EXPECT_EQ(area.Description(), "the area");
    ASSERT_EQ(area.Values().Count(), 1);
    EXPECT_EQ(area.Values().Item(1)->ID(), 2);
    EXPECT_EQ(area.Values().Item(1)->StateClassID(), 2);
    EXPECT_EQ(area.Values().Item(1)->TransitionTypeID(), 2);
    ASSERT_EQ(area.Limits().Count(), 2);
    const CAttCalcLimit& l1 = *area.Limits().Item(1);
    const CAttCalcLimit& l2 = *area.Limits().Item(2);
    EXPECT_EQ(l1.StepStart(), 0);
    EXPECT_EQ(l1.StepEnd(), 10);
    EXPECT_EQ(l1.Minimum(), 1);
    EXPECT_EQ(l1.Maximum(), -1);
    EXPECT_EQ(l2.StepStart(), 11);
    EXPECT_EQ(l2.StepEnd(), 50);
    EXPECT_EQ(l2.Maximum(), 9);
    // Without a limits row: the same spans, -1 everywhere.
    const CAttr& carbon = *set.Item(3);
    EXPECT_EQ(carbon.ID(), 3);
    ASSERT_EQ(carbon.Limits().Count(), 2);
    EXPECT_EQ(carbon.Limits().Item(2)->StepStart(), 11);
    EXPECT_EQ(carbon.Limits().Item(2)->Minimum(), -1);
    EXPECT_EQ(set.TimestepsArray().UBound(), 2);
}

// A cancelled interval dialog changes nothing. Four breakpoints make three intervals: the
// attribute column plus two cells each gives 7 columns, with every limit cell emptied.
TEST_F(CalcEditorTest, NewBreakpointsEmptyTheLimitCells) {
    CAttrEditor& e = Open();
    e.dialogs.timeIntervals = [](const std::vector<int16_t>&) { return std::nullopt; };
    e.cmdEditIntervals_Click();
    EXPECT_EQ(e.limits.rows[0].cells[1], "1");
    EXPECT_FALSE(e.Modified());
    e.dialogs.timeIntervals = [](const std::vector<int16_t>& steps) {
        EXPECT_EQ(steps.size(), 3u);
        return std::optional<std::vector<int16_t>>({0, 5, 20, 40});
    };
    e.cmdEditIntervals_Click();
    EXPECT_TRUE(e.Modified());
    EXPECT_EQ(e.limits.cols, 7);
    EXPECT_EQ(e.limits.rows[0].cells, (std::vector<std::string>{"1", "", "", "", "", "", ""}));
    EXPECT_EQ(e.IntervalLabels(), (std::vector<std::string>{"0 - 5", "6 - 20", "21 - 40"}));
}

// ---- numeric -----------------------------------------------------------------------

TEST_F(CalcEditorTest, NumericValuesCoverEveryClassAndKeepAllDigits) {
    // The numeric grid has 9 columns and no type. Choosing all adds one row per class (four here)
    // and keeps the typed digits. OK stores the full double and makes no limits.
    CAttrEditor& e = Open(EditorKind::Numeric);
    EXPECT_EQ(e.values.cols, 9);
    e.values.rows.clear();
    choice = {1, -1, -1, -1, "0.3333333333", false};
    e.cmdValuesAddDel_Click(0);
    std::vector<std::string> rows = ValueRows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"1/1/=0.3333333333", "1/2/=0.3333333333", "1/3/=0.3333333333",
                                              "1/4/=0.3333333333"}));
    ASSERT_TRUE(e.cmdOK_Click());
    const CAttr& a = *e.Attrs()->Item(1);
    EXPECT_EQ(a.Description(), "the area");
    EXPECT_DOUBLE_EQ(a.Values().Item(1)->value(), 0.3333333333);
    EXPECT_EQ(a.Limits().Count(), 0);
}

// Volume's class 4 already holds a value, and class 1 shares its cover and stage. So without
// overwrite nothing is added; with overwrite class 4 takes 8 and class 1 is added with 8.
TEST_F(CalcEditorTest, NumericSkipsClassesWhoseCoverAndStageAlreadyHaveAValue) {
    CAttrEditor& e = Open(EditorKind::Numeric);
    choice = {2, 1001, 1, -1, "8", false};   // class 4 has a value; class 1 shares its cover and stage
    e.cmdValuesAddDel_Click(0);
    EXPECT_EQ(ValueRows().size(), 3u);
    choice.overwrite = true;
    e.cmdValuesAddDel_Click(0);
    auto rows = ValueRows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"1/1/=2.5", "1/2/=4", "2/1/=8", "2/4/=8"}));
}

// The numeric editor's texts name plain or Numeric attributes, and its combination message leaves
// out the transition type. The missing-definitions check also applies when deleting values (index
// 1).
TEST_F(CalcEditorTest, NumericMessagesAndQuestion) {
    CAttrEditor& e = Open(EditorKind::Numeric);
    e.defs.current = 1;
    h.messages.answers = {mb::Cancel};
    e.cmdDefinitionsDelete_Click();
    EXPECT_EQ(h.messages.lastPrompt(),
              "This attribute has related values. Deleting this attribute will delete those values as well.  "
              "Continue?");
    EXPECT_EQ(h.messages.shown.back().title, "Delete Attribute's related Values?");
    e.defs.rows[1].cells[0] = "";
    EXPECT_FALSE(e.cmdOK_Click());
    EXPECT_EQ(h.messages.lastPrompt(), "Numeric attributes must have unique names.");
    EXPECT_EQ(h.messages.shown.back().title, "Kelvo - Numeric Attribute");
    choice = {1, 1002, 1, -1, "3", false};
    e.cmdValuesAddDel_Click(0);
    EXPECT_EQ(h.messages.lastPrompt(),
              "The selected Cover Type and Structural Stage combination(s) does not exist. No Values were added.");
    e.defs.rows.clear();
    e.cmdValuesAddDel_Click(1);
    EXPECT_EQ(h.messages.lastPrompt(), "Attribute Definitions must be present before setting Values.");
}

}  // namespace
