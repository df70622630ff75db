// The categorical attributes editor's logic and the values dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include "editors/attributes/AttValueDialog.h"
#include "editors/attributes/AttrCatEditor.h"
#include "core/model/CodeLookups.h"
#include "editor_fixture.h"
#include "platform/scripted_host.h"

using atted::CAttrCatEditor;

namespace {

// Each test starts from the editor fixture model with three categorical attributes: Habitat with
// text values for classes 1, 2 and 4, Owner with one for class 1, and Zone with none. The values
// dialog is replaced by a hook, and the editor is loaded from these attributes.
class CatEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeEditorModel();
        auto set = ed.Attrs();
        set->Add(MakeAttr(5, "Habitat", {{1, 0, 0, "good"}, {2, 0, 0, "poor"}, {4, 0, 0, "good"}}));
        set->Add(MakeAttr(6, "Owner", {{1, 0, 0, "state"}}));
        set->Add(MakeAttr(7, "Zone", {}));
        // The hook stands in for the user. It loads the dialog for attribute a so the offered text
        // values can be captured, then writes the fixture's choices back as if entered.
        // AttributeID is set again after Form_Load, so the returned attribute is always a whatever
        // loading left there. Tests change a, cv, st, text and overwrite before clicking add or
        // delete.
        ed.dialogs.valueDialog = [this](CAttValueDialog& d) {
            d.AttributeID = a;
            d.Form_Load();
            offered = d.cboTextValue;
            d.AttributeID = a;
            d.CoverTypeID = cv;
            d.StructuralStageID = st;
            d.AttrText = text;
            d.chkOverwrite = overwrite;
        };
        // Loading comes last, after the attributes are added and the hook is installed, so the
        // grids are built from these three attributes.
        ed.Form_Load();
    }

    // Renders each value row as key/class=text and sorts the list so comparisons ignore row order.
    // For example, Habitat's class 4 value shows as 1/4=good, because the editor shows Habitat as
    // key 1 rather than its ID 5.
    std::vector<std::string> Values() const {
        std::vector<std::string> out;
        for (const auto& r : ed.values.rows) out.push_back(r.cells[0] + "/" + r.cells[2] + "=" + r.cells[8]);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Unlike Values, this keeps grid order and skips rows the current filter hides.
    std::vector<std::string> ShownValidValues() const {
        std::vector<std::string> out;
        for (const auto& r : ed.defValues.rows)
            if (!r.hidden) out.push_back(r.cells[1]);
        return out;
    }
    // Does what a change of attribute row does in the form: moves the current row, then refilters
    // the valid values and values for it.
    void Select(int row) {
        ed.defs.current = row;
        ed.FilterValuesByAttr();
    }

    ScriptedHost h;
    CAttrCatEditor ed;
    // A value of -1 for cover or stage means no single one, which is what the dialog returns when
    // its first, "all" entry is chosen.
    int32_t a = 1, cv = -1, st = -1;
    std::string text;
    bool overwrite = false;
    std::vector<std::string> offered;
};

// The three valid values are pooled over all attributes, so Habitat's "good" in classes 1 and 4
// counts once. The buttons stay disabled until an attribute row is selected.
TEST_F(CatEditorTest, LoadingTakesTheValidValuesFromTheValues) {
    EXPECT_EQ(ed.defs.rows.size(), 3u);
    EXPECT_EQ(ed.defValues.rows.size(), 3u);   // good, poor, state
    EXPECT_FALSE(ed.validValueButtonsEnabled);
    Select(0);
    EXPECT_EQ(ShownValidValues(), (std::vector<std::string>{"good", "poor"}));
    EXPECT_TRUE(ed.validValueButtonsEnabled);
    EXPECT_EQ(ed.defValues.current, 0);
    EXPECT_EQ(ed.ValueCellList(0), (std::vector<std::string>{"good", "poor"}));
    // The second cell holds the attribute's name, while the first holds its key.
    EXPECT_EQ(ed.values.rows[0].cells[1], "Habitat");
    EXPECT_FALSE(ed.Modified());
}

// Row 0 is copied and given key 2, so Owner holds a "good" too. Renaming Habitat's "good" to
// "fine" must change only rows with key 1, and Owner's copy keeps "good".
TEST_F(CatEditorTest, RenamingAValidValueRenamesItsAttributesValuesOnly) {
    ed.values.rows.push_back(ed.values.rows[0]);
    ed.values.rows.back().cells[0] = "2";   // Owner also says "good"
    Select(0);
    ed.RenameValidValue(0, "fine");
    EXPECT_EQ(Values(), (std::vector<std::string>{"1/1=fine", "1/2=poor", "1/4=fine", "2/1=good", "2/1=state"}));
}

// Adds "north" to Zone without using it and deletes Owner. OK is then clicked twice: the first
// confirmation is cancelled, the second accepted.
TEST_F(CatEditorTest, OkListsUnusedValidValuesAndRebuildsWithKeysAsIDs) {
    Select(2);
    ed.cmdDefValueNew_Click();
    ed.defValues.rows.back().cells[1] = "north";
    Select(1);
    // Each message box takes the next scripted answer; this OK confirms deleting Owner and its
    // value.
    h.messages.answers = {mb::OK};
    ed.cmdDefDelete_Click();   // Owner and its value go
    h.messages.answers = {mb::Cancel};
    // Cancelling the unused-values prompt makes OK return false and save nothing.
    EXPECT_FALSE(ed.cmdOK_Click());
    EXPECT_EQ(h.messages.lastPrompt(),
              "The following Valid Values have not been used in the Values tab: \rnorth\r\nUnused values will not be "
              "saved. Would you like to proceed ?");
    h.messages.answers = {mb::OK};
    ASSERT_TRUE(ed.cmdOK_Click());
    const CAttrs& set = *ed.Attrs();
    ASSERT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Item(1)->ID(), 1);
    // Zone comes back with ID 3, its key, even though key 2 was deleted, so the keys are not
    // compacted.
    EXPECT_EQ(set.Item(2)->ID(), 3);
    // "north" was never used in a value, so it is not saved and Zone stays empty.
    EXPECT_EQ(set.Item(2)->Values().Count(), 0);
    EXPECT_EQ(set.Item(1)->Values().Item(2)->Text(), "poor");
    // MakeAttr gave every attribute units "t"; the categorical editor saves them empty.
    EXPECT_EQ(set.Item(1)->Units(), "");
}

// In each case one attribute name or one valid value is changed, then OK is clicked. A null
// message means OK must succeed. "habitat" passing shows that the name check is case-sensitive,
// and "<New>" is refused with the same text as a real duplicate.
TEST_F(CatEditorTest, OkRefusesBadNamesAndValidValues) {
    struct Case {
        int defRow;
        const char* name;
        int validRow;
        const char* valid;
        const char* message;
    };
    const Case cases[] = {
        {2, "<New>", -1, "", "Attributes must have unique names."},
        {2, "Habitat", -1, "", "Attributes must have unique names."},
        {2, "habitat", -1, "", nullptr},
        {-1, "", 1, "good", "Valid values must be unique."},
        {-1, "", 1, "<New>", "Valid values must be unique."},
    };
    for (const Case& c : cases) {
        // The editor is reset and SetUp run again, which also rebuilds the model, so each case
        // starts from the fixture's state.
        ed = CAttrCatEditor();
        SetUp();
        Select(0);
        if (c.defRow >= 0) ed.defs.rows[static_cast<std::size_t>(c.defRow)].cells[0] = c.name;
        if (c.validRow >= 0) ed.defValues.rows[static_cast<std::size_t>(c.validRow)].cells[1] = c.valid;
        // Without this, OK does not validate or rebuild; see the test that clicks OK without a
        // change.
        ed.SetChanged();
        // Clearing the shown messages makes lastPrompt and back() refer only to this case.
        h.messages.shown.clear();
        h.messages.answers = {mb::OK};
        EXPECT_EQ(ed.cmdOK_Click(), c.message == nullptr) << c.name << c.valid;
        if (c.message) {
            EXPECT_EQ(h.messages.lastPrompt(), c.message);
            EXPECT_EQ(h.messages.shown.back().title, "Kelvo - Categorical Attribute");
        }
    }
}

// With overwrite off, adding "fair" to Habitat fills only class 3, the one class without a value.
// With overwrite on, all four are replaced. The argument 0 adds and 1 deletes.
TEST_F(CatEditorTest, AddingValuesFillsOnlyClassesWithoutOne) {
    a = 1;
    text = "fair";
    ed.cmdValuesAddDel_Click(0);
    // The dialog offers Habitat's own valid values for attribute 1.
    EXPECT_EQ(offered, (std::vector<std::string>{"good", "poor"}));
    EXPECT_EQ(Values(), (std::vector<std::string>{"1/1=good", "1/2=poor", "1/3=fair", "1/4=good", "2/1=state"}));
    overwrite = true;
    ed.cmdValuesAddDel_Click(0);
    EXPECT_EQ(Values(), (std::vector<std::string>{"1/1=fair", "1/2=fair", "1/3=fair", "1/4=fair", "2/1=state"}));
    // Delete with one stage: that attribute's classes of stage 1 only.
    st = 1;
    ed.cmdValuesAddDel_Click(1);
    // Stage 1 holds classes 1 and 4 in the fixture model, so only those go; Owner's class 1 value
    // stays because it belongs to another attribute.
    EXPECT_EQ(Values(), (std::vector<std::string>{"1/2=fair", "1/3=fair", "2/1=state"}));
    EXPECT_TRUE(ed.Modified());
}

// Row 0 is "good", used by Habitat's classes 1 and 4. Confirming deletes both values, leaving
// "poor".
TEST_F(CatEditorTest, DeletingAValidValueInUseAsksAndRemovesItsValues) {
    Select(0);
    h.messages.answers = {mb::OK};
    ed.cmdDefValueDelete_Click();
    EXPECT_EQ(h.messages.lastPrompt(),
              "This Valid Value is used in the Values tab. Deleting this Valid Value will delete those Values as "
              "well.  Continue?");
    EXPECT_EQ(h.messages.shown.back().title, "Delete related Values?");
    EXPECT_EQ(Values(), (std::vector<std::string>{"1/2=poor", "2/1=state"}));
}

TEST_F(CatEditorTest, MessagesWithoutSelectionOrDefinitions) {
    ed.defs.current = -1;
    ed.cmdDefValueNew_Click();
    EXPECT_EQ(h.messages.lastPrompt(), "An Attribute must be selected before adding Valid Values.");
    ed.defs.rows.clear();
    ed.cmdValuesAddDel_Click(0);
    EXPECT_EQ(h.messages.lastPrompt(), "Attribute Definitions must be present before setting Values.");
}

// An empty text is set directly in the model. An OK without a change returns true and keeps all
// three values. After reloading and marking the editor changed, OK rebuilds and drops the
// empty-text value, leaving 2.
TEST_F(CatEditorTest, OkWithoutChangeKeepsEmptyTexts) {
    ed.Attrs()->Item(1)->Values().Item(1)->Text("");
    EXPECT_TRUE(ed.cmdOK_Click());
    EXPECT_EQ(ed.Attrs()->Item(1)->Values().Count(), 3);
    ed.Form_Load();
    ed.SetChanged();
    h.messages.answers = {mb::OK};
    ASSERT_TRUE(ed.cmdOK_Click());
    EXPECT_EQ(ed.Attrs()->Item(1)->Values().Count(), 2);
}

// ---- the values dialog ---------------------------------------------------------------

class ValueDialogTest : public ::testing::Test {
protected:
    void SetUp() override { MakeEditorModel(); }
    ScriptedHost h;
};

// For an ID, the preset index points at its entry in the list: ID 3 is the second attribute (index
// 1) and cover 1002 is the third entry (index 2). Each list starts with an "all" entry at index 0.
TEST_F(ValueDialogTest, ListsAndPresets) {
    CAttValueDialog d;
    d.mode = 0;
    d.Attributes = {{1, "Area"}, {3, "Volume"}};
    d.AttributeID = 3;
    d.CoverTypeID = 1002;
    d.StructuralStageID = -1;
    d.TransitionTypeID = 2;
    d.Form_Load();
    EXPECT_EQ(d.Caption(), "Calculated Attribute - Add - Values");
    // Mode 0 gives the calculated-attribute caption and the per-unit-area value label.
    EXPECT_EQ(d.ValueLabel(), "Value / unit area");
    ASSERT_EQ(d.cboCoverType.size(), 3u);
    EXPECT_EQ(d.cboCoverType[1].data, 1001);
    EXPECT_EQ(d.cboCoverType[1].text, GetCoverTypeAbbrev(1001));
    ASSERT_EQ(d.cboStructuralStage.size(), 4u);   // all, 1, 12, 2
    EXPECT_EQ(d.cboStructuralStage[3].text, "Pole");
    EXPECT_EQ(d.cboTransitionType.size(), 3u);
    EXPECT_EQ(d.attrIndex, 1);
    EXPECT_EQ(d.coverIndex, 2);
    // Stage -1 leaves no entry selected rather than choosing "all".
    EXPECT_EQ(d.stageIndex, -1);   // "all" is never preselected
    EXPECT_EQ(d.typeIndex, 2);
}

// Each OK click reports the first failing check in a fixed order: value, attribute, cover, stage,
// type. After each failure, step fixes that one field. "1.2.3" passes and yields 1.2, the leading
// number.
TEST_F(ValueDialogTest, OkChecksInOrderAndReadsTheLeadingNumber) {
    CAttValueDialog d;
    d.mode = 0;
    d.Attributes = {{1, "Area"}};
    d.Form_Load();
    const char* expected[] = {"'Value/unit area' must contain a numeric value.", "Please select an Attribute.",
                              "Please select a Cover Type.", "Please select a Structural Stage.",
                              "Please select a Transition Type."};
    auto step = [&](int i) {
        if (i == 0) d.txtValue = "1.2.3";
        if (i == 1) d.attrIndex = 0;
        if (i == 2) d.coverIndex = 0;
        if (i == 3) d.stageIndex = 0;
        if (i == 4) d.typeIndex = 1;
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(d.cmdOK_Click());
        EXPECT_EQ(h.messages.lastPrompt(), expected[i]);
        EXPECT_EQ(h.messages.shown.back().style, mb::Exclamation);
        step(i);
    }
    // Choosing index 0 ("all") for cover and stage returns -1, while type index 1 returns ID 1.
    ASSERT_TRUE(d.cmdOK_Click());
    EXPECT_DOUBLE_EQ(d.AttrValue, 1.2);
    EXPECT_EQ(d.CoverTypeID, -1);
    EXPECT_EQ(d.StructuralStageID, -1);
    EXPECT_EQ(d.TransitionTypeID, 1);
    // The key filter drops '-' by returning 0 and passes '.' unchanged.
    EXPECT_EQ(CAttValueDialog::txtValue_KeyPress('-'), 0);
    EXPECT_EQ(CAttValueDialog::txtValue_KeyPress('.'), '.');
}

// Mode 5 hides the transition type and disables overwrite even when chkOverwrite is set. A stage
// whose abbreviation is empty counts as unselected.
TEST_F(ValueDialogTest, ModesDecideWhatIsShownAndReturned) {
    // The abbreviation must be cleared before Form_Load so the stage list is built without one for
    // stage 12.
    model().gStageAbbrevs(12) = "";
    CAttValueDialog d;
    d.mode = 5;
    d.Attributes = {{1, "A"}};
    d.chkOverwrite = true;
    d.Form_Load();
    EXPECT_FALSE(d.ShowsTransitionType());
    EXPECT_FALSE(d.OverwriteEnabled());
    d.attrIndex = 0;
    d.coverIndex = 0;
    d.stageIndex = 2;   // stage 12 without an abbreviation
    EXPECT_FALSE(d.cmdOK_Click());
    EXPECT_EQ(h.messages.lastPrompt(), "Please select a Structural Stage.");

    CAttValueDialog c;
    c.mode = 4;
    c.Attributes = {{1, "A"}, {2, "B"}};
    // In mode 4, text values come from the pairs whose first item matches the attribute ID.
    // Duplicates are kept, so attribute 2 gets "x" twice.
    c.AttrValues = {{"2", "x"}, {"1", "y"}, {"2", "x"}};
    c.AttributeID = 2;
    c.Form_Load();
    EXPECT_EQ(c.cboTextValue, (std::vector<std::string>{"x", "x"}));
    // Picking the first attribute re-filters the list to attribute 1's values.
    c.cboAttribute_Click(0);
    EXPECT_EQ(c.cboTextValue, (std::vector<std::string>{"y"}));
    c.coverIndex = c.stageIndex = 0;
    EXPECT_FALSE(c.cmdOK_Click());
    // In mode 4, an empty text fails with this message, in place of the numeric check.
    EXPECT_EQ(h.messages.lastPrompt(), "'Value' must contain a value.");
    c.textValue = "typed";
    ASSERT_TRUE(c.cmdOK_Click());
    EXPECT_EQ(c.AttrText, "typed");
}

}  // namespace
