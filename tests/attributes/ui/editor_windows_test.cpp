// The attribute editor windows on the offscreen platform.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QGroupBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabWidget>

#include "../editor_fixture.h"
#include "editors/attributes/ui/AttrGridView.h"
#include "editors/attributes/ui/frmAttCalc2.h"
#include "editors/attributes/ui/frmAttValue.h"
#include "editors/attributes/ui/frmAttrCategorical.h"
#include "editors/transitions/ui/frmDispOpt.h"
#include "platform/scripted_host.h"
#include "support/typing.h"

namespace {

// This builds a path in a screenshots folder next to the build output and creates the folder if it
// is missing; tests check the bool that grab().save returns.
QString Shot(const char* name) {
    const QString d = QStringLiteral(KELVO_BIN_DIR "/../screenshots");
    QDir().mkpath(d);
    return d + "/" + name;
}

// MakeEditorModel runs before each test. The ScriptedHost member lives as long as the test, and
// tests read its messages and settings.
class EditorWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { MakeEditorModel(); }
    ScriptedHost h;
};

// Area has two values and two limit pairs, and Volume has one value. That gives 2 definition rows,
// 3 value rows, and a limits grid of three header rows plus one row for Area, the only attribute
// with limits.
TEST_F(EditorWindowsTest, CalculatedWindowShowsAndCommitsTheGrids) {
    frmAttCalc2 form;
    auto set = form.AttCalcs();
    set->Add(MakeAttr(11, "Area", {{1, 1, 2.5}, {2, 2, 4}}, {{1, -1}, {-1, 9}}, "the area"));
    set->Add(MakeAttr(12, "Volume", {{4, 2, 3}}));
    form.Form_Load();
    form.show();
    EXPECT_EQ(form.vsfDefinitions->rowCount(), 2);
    EXPECT_TRUE(form.vsfDefinitions->isColumnHidden(2));
    EXPECT_EQ(form.vsfValues->rowCount(), 3);
    EXPECT_TRUE(form.vsfValues->isColumnHidden(0));
    EXPECT_FALSE(form.vsfValues->isColumnHidden(9));
    // Three header rows, then the row of Area shown by its name.
    ASSERT_EQ(form.vsfLimits->rowCount(), 4);
    EXPECT_EQ(form.vsfLimits->item(1, 1)->text(), "0 - 10");
    EXPECT_EQ(form.vsfLimits->item(2, 2)->text(), " Max ");
    EXPECT_EQ(form.vsfLimits->item(3, 0)->text(), "Area");
    EXPECT_EQ(form.vsfLimits->columnSpan(0, 1), 4);
    // Each tab is switched to and captured in turn: definitions (0), values (1), limits (2).
    EXPECT_TRUE(form.grab().save(Shot("attcalc_definitions.png")));
    form.tabAttCalc->setCurrentIndex(1);
    EXPECT_TRUE(form.grab().save(Shot("attcalc_values.png")));
    form.tabAttCalc->setCurrentIndex(2);
    EXPECT_TRUE(form.grab().save(Shot("attcalc_limits.png")));

    // Selecting Area's row fills the description box from that attribute.
    form.vsfDefinitions->setCurrentCell(0, 0);
    EXPECT_EQ(form.txtDefinitions->text(), "the area");
    // The new row as made causes OK to refuse with the unique-names message, and the window stays
    // open.
    form.cmdDefinitionsNew->click();
    form.cmdOK->click();
    EXPECT_EQ(h.messages.lastPrompt(), "Calculated attributes must have unique names.");
    EXPECT_TRUE(form.isVisible());
    // An edit of the cell reaches the grid held by the logic.
    form.vsfDefinitions->item(2, 0)->setText("Carbon");
    EXPECT_EQ(form.logic().defs.Cell(2, 0), "Carbon");
    // Column 10 is written directly; column 0 of this grid is hidden and column 9 is shown.
    form.vsfValues->item(0, 10)->setText("6");
    form.cmdOK->click();
    EXPECT_FALSE(form.isVisible());
    // A successful OK marks the form modified and adds the renamed row to the set as item 3.
    EXPECT_TRUE(form.Modified());
    ASSERT_EQ(set->Count(), 3);
    EXPECT_EQ(set->Item(3)->Name(), "Carbon");
}

// Deleting a definition leaves no definition current: its description goes
// from the box with it.
TEST_F(EditorWindowsTest, DeletedCalculatedAttributeTakesItsDescription) {
    frmAttCalc2 form;
    auto set = form.AttCalcs();
    set->Add(MakeAttr(11, "Area", {{1, 1, 2.5}}, {{1, -1}}, "the area"));
    form.Form_Load();
    form.show();
    form.vsfDefinitions->setCurrentCell(0, 0);
    ASSERT_EQ(form.txtDefinitions->text(), "the area");
    // The scripted answer Yes accepts the confirmation that the values and limits go too.
    h.messages.answers = {mb::Yes};  // its values and limits go too
    Click(form.cmdDefinitionsDelete);
    // The deleted row is hidden rather than removed, and the set loses the attribute only on OK.
    EXPECT_TRUE(form.vsfDefinitions->isRowHidden(0));
    EXPECT_EQ(form.txtDefinitions->text(), "");
    Click(form.cmdOK);
    EXPECT_EQ(set->Count(), 0);
}

// Opens the cell editor of the focused grid, types the text and presses Enter.
void TypeInto(AttrGridView* grid, int row, int col, const QString& text) {
    // Focus and a current cell are set before editItem so that an inline editor opens on this
    // cell.
    grid->setFocus();
    grid->setCurrentCell(row, col);
    grid->editItem(grid->item(row, col));
    // The open editor is the index widget of the cell, and the test stops if it is not a
    // QLineEdit.
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, col)));
    ASSERT_NE(editor, nullptr);
    // Selecting everything first makes the typed text replace what the cell held.
    editor->selectAll();
    for (QChar ch : text) {
        // Key code 0 with text sends only the character, as typing would.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(editor, &press);
    }
    // Return commits the editor, and processEvents lets the commit reach the grid item before the
    // caller reads it.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
}

// The limit pair {1, -1} is minimum 1 and maximum -1. Typing -5 is refused, 0.5 is refused for
// being below the minimum 1, and 20 is accepted.
TEST_F(EditorWindowsTest, CalculatedWindowRefusesANegativeLimit) {
    frmAttCalc2 form;
    auto set = form.AttCalcs();
    set->Add(MakeAttr(11, "Area", {{1, 1, 2.5}}, {{1, -1}, {-1, 9}}, "the area"));
    form.Form_Load();
    form.show();
    form.tabAttCalc->setCurrentIndex(2);
    // Row 3 is Area's limits row; column 2 the maximum of the first interval.
    TypeInto(form.vsfLimits, 3, 2, QStringLiteral("-5"));
    ASSERT_EQ(form.vsfLimits->item(3, 2)->text(), "-5");
    Click(form.cmdOK);
    EXPECT_EQ(h.messages.lastPrompt(), "Limits cannot be negative. Leave a cell empty for no limit.");
    EXPECT_TRUE(form.isVisible());
    // After a refusal the set still holds the old maximum, because nothing is committed.
    EXPECT_EQ(set->Item(1)->Limits().Item(1)->Maximum(), -1);

    TypeInto(form.vsfLimits, 3, 2, QStringLiteral("0.5"));
    Click(form.cmdOK);
    EXPECT_EQ(h.messages.lastPrompt(), "Maximum limits must be greater than or equal to minimum limits.");
    EXPECT_TRUE(form.isVisible());

    TypeInto(form.vsfLimits, 3, 2, QStringLiteral("20"));
    Click(form.cmdOK);
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(set->Count(), 1);
    EXPECT_EQ(set->Item(1)->Limits().Item(1)->Minimum(), 1);
    EXPECT_EQ(set->Item(1)->Limits().Item(1)->Maximum(), 20);
}

// The numeric window has no limits tab, so it shows 2 tabs. Cancel drops the grid edit and leaves
// the form unmodified.
TEST_F(EditorWindowsTest, NumericWindowHasNoLimitsAndCancelKeepsTheSet) {
    frmAttrNumeric form;
    auto set = form.Attrs();
    set->Add(MakeAttr(3, "Height", {{1, 0, 12}}));
    form.Form_Load();
    form.show();
    EXPECT_EQ(form.tabAttCalc->count(), 2);
    EXPECT_EQ(form.windowTitle(), "Numeric Attributes");
    form.vsfDefinitions->item(0, 0)->setText("Depth");
    form.cmdCancel->click();
    EXPECT_FALSE(form.Modified());
    EXPECT_EQ(set->Item(1)->Name(), "Height");
}

// "New" for valid values is disabled until a definition is current. Selecting Owner (row 1) hides
// Habitat's valid-value rows (0 and 1) and shows Owner's row 2.
TEST_F(EditorWindowsTest, CategoricalWindowFiltersValidValuesBySelection) {
    frmAttrCategorical form;
    auto set = form.Attrs();
    set->Add(MakeAttr(5, "Habitat", {{1, 0, 0, "good"}, {2, 0, 0, "poor"}}));
    set->Add(MakeAttr(6, "Owner", {{1, 0, 0, "state"}}));
    form.Form_Load();
    form.show();
    EXPECT_FALSE(form.cmdDefValueNew->isEnabled());
    form.vsfDefinitions->setCurrentCell(1, 0);
    EXPECT_TRUE(form.cmdDefValueNew->isEnabled());
    EXPECT_TRUE(form.vsfDefValues->isRowHidden(0));
    EXPECT_FALSE(form.vsfDefValues->isRowHidden(2));
    EXPECT_TRUE(form.grab().save(Shot("attcat_definitions.png")));
    form.tabAttCalc->setCurrentIndex(1);
    // The values tab has one row per value over all attributes: 2 for Habitat plus 1 for Owner.
    EXPECT_EQ(form.vsfValues->rowCount(), 3);
    EXPECT_TRUE(form.grab().save(Shot("attcat_values.png")));
}

TEST_F(EditorWindowsTest, ValuesDialogShowsTheModesControls) {
    CAttValueDialog logic;
    // Mode 0 is the add mode, as the title shows. AttributeID 2 preselects "Volume" from the list.
    logic.mode = 0;
    logic.Attributes = {{1, "Area"}, {2, "Volume"}};
    logic.AttributeID = 2;
    frmAttValue dlg(logic);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Calculated Attribute - Add - Values");
    EXPECT_EQ(dlg.cboAttribute->currentText(), "Volume");
    EXPECT_TRUE(dlg.fraTransitionType->isVisible());
    EXPECT_FALSE(dlg.cboTextValue->isVisible());
    EXPECT_TRUE(dlg.grab().save(Shot("attvalue_add.png")));
    dlg.txtValue->setText("4");
    dlg.cboCoverType->setCurrentIndex(0);
    dlg.cboStructuralStage->setCurrentIndex(0);
    dlg.cboTransitionType->setCurrentIndex(1);
    // OK writes the dialog's choices back into the logic object, which the test then reads.
    dlg.cmdOK->click();
    EXPECT_FALSE(logic.IsCancelled);
    EXPECT_EQ(logic.AttributeID, 2);
    EXPECT_EQ(logic.TransitionTypeID, 1);
    EXPECT_DOUBLE_EQ(logic.AttrValue, 4);
}

}  // namespace

namespace {

TEST_F(EditorWindowsTest, SortOptionsAreKeptInTheEditorsOwnSection) {
    QWidget owner;
    const atted::EditorDialogs dialogs = AttrEditorDialogs(&owner);
    // The zero-delay timer fires once the modal dialog's event loop runs. It picks "Box" and the
    // second direction button for the first sort key.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<frmDispOpt*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->cboSortBy[0]->setCurrentIndex(2);
        dlg->optSortByDir[0][1]->click();
        dlg->cmdOK->click();
    });
    const auto keys = dialogs.sortOptions({"(none)", "Attribute", "Box"}, "Run Settings Numeric Attr Values Display Options");
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ((*keys)[0].label, "Box");
    EXPECT_FALSE((*keys)[0].ascending);
    EXPECT_EQ(h.settings.GetSetting("Kelvo", "Run Settings Numeric Attr Values Display Options", "Sort1", ""), "Box");
    EXPECT_EQ(h.settings.GetSetting("Kelvo", "Run Settings Numeric Attr Values Display Options", "Sort1Dir", ""), "False");
    // The choice is written only under the section passed in; another editor's section keeps no
    // Sort1 value.
    EXPECT_EQ(h.settings.GetSetting("Kelvo", "Probabilistic Display Options", "Sort1", "unset"), "unset");
}

}  // namespace

namespace {

// A name typed into the new row of each editor reaches the set on OK; a
// name already in use is refused and the window stays open.
struct TypedNameCase {
    // The name is used for SCOPED_TRACE only.
    const char* name;
    int kind;   // 0 numeric, 1 calculated, 2 categorical
    const char* typed;
    const char* refusal;   // "" when OK must close the window
};

// The window is shown and activated so that the typed keys reach the grid. The name goes into the
// last row, the one New adds.
template <class Form>
void TypeNewName(Form& form, QPushButton* newButton, const TypedNameCase& c, ScriptedHost& h) {
    form.show();
    form.activateWindow();
    Click(newButton);
    AttrGridView* grid = form.vsfDefinitions;
    TypeIntoCell(grid, grid->rowCount() - 1, 0, QString::fromLatin1(c.typed));
    Click(form.cmdOK);
    // An empty refusal string means OK must succeed with no message shown.
    if (*c.refusal) {
        EXPECT_EQ(h.messages.lastPrompt(), c.refusal);
        EXPECT_TRUE(form.isVisible());
    } else {
        EXPECT_TRUE(h.messages.shown.empty()) << h.messages.lastPrompt();
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(form.Modified());
    }
}

TEST_F(EditorWindowsTest, NamesTypedIntoTheNewRowReachTheSet) {
    const TypedNameCase cases[] = {
        {"Numeric", 0, "Depth", ""},
        {"NumericTakenName", 0, "Height", "Numeric attributes must have unique names."},
        {"Calculated", 1, "Carbon", ""},
        {"CalculatedTakenName", 1, "Height", "Calculated attributes must have unique names."},
        {"Categorical", 2, "Owner", ""},
        {"CategoricalTakenName", 2, "Height", "Attributes must have unique names."},
    };
    for (const TypedNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // h is shared across the loop, so each case starts with no shown messages.
        h.messages.shown.clear();
        // set is declared outside the branches so that it outlives the form it came from.
        std::shared_ptr<CAttrs> set;
        if (c.kind == 2) {
            frmAttrCategorical form;
            set = form.Attrs();
            set->Add(MakeAttr(3, "Height", {{1, 0, 0, "tall"}}));
            form.Form_Load();
            TypeNewName(form, form.cmdDefNew, c, h);
        } else {
            // frmAttrNumeric is held through a frmAttCalc2 pointer, so numeric and calculated
            // cases share one path.
            std::unique_ptr<frmAttCalc2> form =
                c.kind == 0 ? std::make_unique<frmAttrNumeric>() : std::make_unique<frmAttCalc2>();
            set = form->AttCalcs();
            set->Add(MakeAttr(3, "Height", {{1, 0, 12}}));
            form->Form_Load();
            TypeNewName(*form, form->cmdDefinitionsNew, c, h);
        }
        // The added name is checked only for cases that OK accepted, where it becomes item 2 after
        // "Height".
        if (!*c.refusal) {
            ASSERT_EQ(set->Count(), 2);
            EXPECT_EQ(set->Item(2)->Name(), c.typed);
        }
    }
}

}  // namespace
