/*
 * Edits a CAttrs set of categorical attributes through three grids: definitions with name and
 * description, valid values per attribute, and values per state class. Rows in the other grids
 * refer to a definition by its data key, held as text in their first column. Deleting a definition
 * only hides its row, so each key stays equal to its row position plus one. Form_Load reads the
 * set, the handlers edit the grids and set changed_, and cmdOK_Click checks everything before
 * Rebuild writes the grids back into the set, which must already be set or made by Attrs.
 */
#include "editors/attributes/AttrCatEditor.h"

#include <algorithm>

#include "attributes/CAttrs.h"
#include "editors/attributes/AttValueDialog.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"

namespace atted {

namespace {

constexpr const char* kNewName = "<New>";
constexpr const char* kTitle = "Kelvo - Categorical Attribute";
constexpr int kAttrID = CAttrEditor::kAttrID, kClassID = CAttrEditor::kClassID, kCoverID = CAttrEditor::kCoverID,
              kStageID = CAttrEditor::kStageID;

// Maps a sort option's label to the values-grid column that holds its displayed text; any other
// label, such as "(none)", gives -1.
int KeyColumn(const std::string& label) {
    if (label == "Attribute") return 1;
    if (label == "Box") return 3;
    if (label == "Cover Type") return 5;
    if (label == "Structural Stage") return 7;
    return -1;
}

}  // namespace

CAttrCatEditor::CAttrCatEditor() {
    // Definitions hold name and description, valid values hold attribute key and text, and values
    // hold the nine columns named by ValuesHeaders.
    defs.cols = 2;
    defValues.cols = 2;
    values.cols = 9;
}

std::shared_ptr<CAttrs> CAttrCatEditor::Attrs() {
    // Makes an empty set on first use, so after this call RequireSet no longer throws.
    if (!attrs_) attrs_ = std::make_shared<CAttrs>();
    return attrs_;
}

std::vector<std::string> CAttrCatEditor::ValuesHeaders() {
    return {"CalculatedAttributeID", "Attribute", "StateClassID", "Box", "CoverTypeID",
            "Cover", "StructuralStageID", "Stage", "Value"};
}

void CAttrCatEditor::RequireSet(const char* proc) const {
    if (!attrs_) throw KelvoError(-1, std::string("frmAttrCategorical") + proc, "m_oAttrs not set.");
}

void CAttrCatEditor::Form_Load() {
    RequireSet(".Form_Load");
    // The sort keys are read before the values are loaded and sorted. The valid values are
    // filtered to the current definition, and there is none right after loading.
    sortKeys = ReadSortKeys(SettingsSection());
    LoadDefinitions();
    FilterValuesByAttr();
    ApplyValuesSort();
}

void CAttrCatEditor::LoadDefinitions() {
    RequireSet(".LoadDefinitions");
    defs.rows.clear();
    defValues.rows.clear();
    values.rows.clear();
    defs.current = defValues.current = values.current = -1;
    for (int32_t i = 1; i <= attrs_->Count(); ++i) {
        const CAttr& attr = *attrs_->Item(i);
        Row& d = defs.Append();
        // The definition key is its 1-based position in the set, which matches its row position
        // plus one.
        d.data = i;
        d.cells = {attr.Name(), attr.Description()};
        std::vector<std::string> distinct;
        for (const auto& v : attr.Values()) {
            Row& row = values.Append();
            // Only the key, class and text are stored here; RefreshValues fills the cover and
            // stage IDs and the display columns.
            row.cells[kAttrID] = IntCell(i);
            row.cells[kClassID] = IntCell(v->StateClassID());
            row.cells[kValue] = v->Text();
            // An empty text is no category: as a valid value it could never pass OK.
            if (!v->Text().empty() && std::find(distinct.begin(), distinct.end(), v->Text()) == distinct.end())
                distinct.push_back(v->Text());
        }
        // Each distinct nonempty text becomes one valid value, in order of first appearance; e.g.
        // values A, B, A give valid values A and B.
        for (const std::string& text : distinct) defValues.Append().cells = {IntCell(i), text};
    }
    // changed_ is cleared after the refresh, so loading alone never counts as an edit.
    RefreshValues();
    changed_ = false;
}

void CAttrCatEditor::RefreshValues() {
    for (Row& row : values.rows) {
        const int32_t k = CellInt(row.cells[kAttrID]);
        // The name comes from the definition row at key minus one, hidden or not; a key with no
        // such row gives an empty name.
        row.cells[1] = defs.IsDataRow(k - 1) ? defs.Cell(k - 1, 0) : "";
        const int32_t c = CellInt(row.cells[kClassID]);
        const int16_t cover = ClassCoverOf(c), stage = ClassStageOf(c);
        // Box letters are shown only for class IDs from 1 to 32767, which fit the int16_t
        // argument; other IDs show empty.
        row.cells[3] = c >= 1 && c <= 32767 ? NumberToLetters(static_cast<int16_t>(c)) : "";
        // Cover and stage IDs are recomputed from the class on every refresh, and ValuesRowMatches
        // compares against them.
        row.cells[kCoverID] = IntCell(cover);
        row.cells[5] = GetCoverTypeAbbrev(cover);
        row.cells[kStageID] = IntCell(stage);
        row.cells[7] = StageAbbrevOf(stage);
    }
}

void CAttrCatEditor::ApplyValuesSort() { SortValueRows(values.rows, 1, 7, sortKeys, KeyColumn); }

void CAttrCatEditor::FilterValuesByAttr() {
    // key stays -1 when there is no visible current definition with a nonzero key. Keys are
    // written from positive data, so this hides every valid value row and disables the valid-value
    // buttons.
    int32_t key = -1;
    if (defs.IsDataRow(defs.current) && !defs.rows[static_cast<std::size_t>(defs.current)].hidden &&
        defs.rows[static_cast<std::size_t>(defs.current)].data != 0)
        key = defs.rows[static_cast<std::size_t>(defs.current)].data;
    defValues.current = -1;
    for (std::size_t r = 0; r < defValues.rows.size(); ++r) {
        Row& row = defValues.rows[r];
        row.hidden = LeadingNumber(row.cells[0]) != key;
        if (!row.hidden && defValues.current < 0) defValues.current = static_cast<int>(r);
    }
    validValueButtonsEnabled = key != -1;
}

bool CAttrCatEditor::DefinitionShown(int32_t key) const {
    return defs.IsDataRow(key - 1) && !defs.rows[static_cast<std::size_t>(key - 1)].hidden;
}

void CAttrCatEditor::cmdDefNew_Click() {
    changed_ = true;
    Row& row = defs.Append();
    // The new key is the new row count, which is its position plus one; e.g. a fourth row gets key
    // 4, with hidden deleted rows counted.
    row.data = static_cast<int32_t>(defs.rows.size());
    row.cells[0] = kNewName;
    defs.current = static_cast<int>(defs.rows.size()) - 1;
    FilterValuesByAttr();
}

void CAttrCatEditor::cmdDefDelete_Click() {
    if (defs.rows.empty() || !defs.IsDataRow(defs.current) || defs.rows[static_cast<std::size_t>(defs.current)].hidden)
        return;
    changed_ = true;
    const int32_t key = defs.rows[static_cast<std::size_t>(defs.current)].data;
    const auto holds = [key](const Row& r) { return LeadingNumber(r.cells[kAttrID]) == key; };
    if (std::any_of(values.rows.begin(), values.rows.end(), holds) &&
        !ConfirmCascadeDelete("This attribute has related values. Deleting this attribute will delete those values "
                              "as well.  Continue?",
                              "Delete Attribute's related Values?"))
        return;
    // The row is hidden, not removed, so later keys keep matching row positions. Its valid values
    // stay in the grid but are skipped by the OK checks, and Rebuild never reads them.
    if (defs.IsDataRow(key - 1)) defs.rows[static_cast<std::size_t>(key - 1)].hidden = true;
    defs.current = -1;
    std::erase_if(values.rows, holds);
    if (!values.IsDataRow(values.current)) values.current = -1;
    FilterValuesByAttr();
}

void CAttrCatEditor::cmdDefValueNew_Click() {
    if (!defs.IsDataRow(defs.current) || defs.rows[static_cast<std::size_t>(defs.current)].data == 0) {
        host().messages->MsgBox("An Attribute must be selected before adding Valid Values.", mb::Exclamation);
        return;
    }
    changed_ = true;
    // The new valid value is tied to the current definition's key and becomes current; cmdOK_Click
    // refuses it until it is renamed from <New>.
    defValues.Append().cells = {IntCell(defs.rows[static_cast<std::size_t>(defs.current)].data), kNewName};
    defValues.current = static_cast<int>(defValues.rows.size()) - 1;
}

void CAttrCatEditor::cmdDefValueDelete_Click() {
    if (!defValues.IsDataRow(defValues.current)) return;
    changed_ = true;
    // Key and text are copied out before RemoveAt, because the erase below still needs them.
    const Row row = defValues.rows[static_cast<std::size_t>(defValues.current)];
    const int32_t key = CellInt(row.cells[0]);
    const std::string text = row.cells[1];
    // A value row uses the valid value only when both its attribute key and its text match.
    const auto uses = [&](const Row& r) { return LeadingNumber(r.cells[kAttrID]) == key && r.cells[kValue] == text; };
    if (std::any_of(values.rows.begin(), values.rows.end(), uses) &&
        !ConfirmCascadeDelete("This Valid Value is used in the Values tab. Deleting this Valid Value will delete "
                              "those Values as well.  Continue?",
                              "Delete related Values?"))
        return;
    defValues.RemoveAt(defValues.current);
    std::erase_if(values.rows, uses);
    if (!values.IsDataRow(values.current)) values.current = -1;
}

void CAttrCatEditor::RenameValidValue(int row, const std::string& newText) {
    if (!defValues.IsDataRow(row)) return;
    Row& v = defValues.rows[static_cast<std::size_t>(row)];
    const int32_t key = CellInt(v.cells[0]);
    // Value rows under the same attribute that hold the old text take the new text first, so the
    // rename keeps them attached.
    for (Row& r : values.rows)
        if (LeadingNumber(r.cells[kAttrID]) == key && r.cells[kValue] == v.cells[1]) r.cells[kValue] = newText;
    v.cells[1] = newText;
}

// The choices for a values cell are the texts of every valid value, hidden or not, whose key text
// equals that row's attribute key.
std::vector<std::string> CAttrCatEditor::ValueCellList(int row) const {
    std::vector<std::string> list;
    if (!values.IsDataRow(row)) return list;
    const std::string& key = values.Cell(row, kAttrID);
    for (const Row& r : defValues.rows)
        if (r.cells[0] == key) list.push_back(r.cells[1]);
    return list;
}

void CAttrCatEditor::SetValueCell(int row, const std::string& text) {
    if (!values.IsDataRow(row)) return;
    values.Cell(row, kValue) = text;
    changed_ = true;
}

bool CAttrCatEditor::ValuesRowMatches(const Row& row, int32_t a, int32_t c, int32_t s) const {
    // A c or s of -1 matches any cover or stage. The attribute key is compared as a number, and
    // cover and stage as their text.
    return LeadingNumber(row.cells[kAttrID]) == a && (c == -1 || IntCell(c) == row.cells[kCoverID]) &&
           (s == -1 || IntCell(s) == row.cells[kStageID]);
}

void CAttrCatEditor::cmdValuesAddDel_Click(int index) {
    if (defs.rows.empty()) {
        host().messages->MsgBox("Attribute Definitions must be present before setting Values.", mb::Exclamation);
        return;
    }
    if (!dialogs.valueDialog) return;
    CAttValueDialog dlg;
    // Button 0 adds (dialog mode 4); any other index deletes (mode 5).
    dlg.mode = index == 0 ? 4 : 5;
    for (const Row& r : defs.rows)
        if (!r.hidden) dlg.Attributes.emplace_back(r.data, r.cells[0]);
    for (const Row& r : defValues.rows) dlg.AttrValues.push_back({r.cells[0], r.cells[1]});
    if (values.IsDataRow(values.current)) {
        const Row& r = values.rows[static_cast<std::size_t>(values.current)];
        dlg.AttributeID = CellInt(r.cells[kAttrID]);
        dlg.CoverTypeID = CellInt(r.cells[kCoverID]);
        dlg.StructuralStageID = CellInt(r.cells[kStageID]);
    }
    dialogs.valueDialog(dlg);
    if (dlg.IsCancelled) return;
    changed_ = true;
    const int32_t a = dlg.AttributeID, cv = dlg.CoverTypeID, st = dlg.StructuralStageID;
    const bool adding = index == 0;
    // Deleting, or adding with overwrite on, first removes every row that matches the chosen
    // attribute, cover and stage.
    if (!adding || dlg.OverwriteEnabled()) {
        std::erase_if(values.rows, [&](const Row& r) { return ValuesRowMatches(r, a, cv, st); });
        if (!values.IsDataRow(values.current)) values.current = -1;
    }
    if (!adding) return;
    struct Cls {
        int32_t k;
        int16_t cover, stage;
    };
    std::vector<Cls> classes;
    for (int32_t k = 1; k <= model().gNumClasses; ++k) {
        const int16_t cover = ClassCoverOf(k), stage = ClassStageOf(k);
        if ((cv == -1 || cv == cover) && (st == -1 || st == stage)) classes.push_back({k, cover, stage});
    }
    if (classes.empty()) {
        host().messages->MsgBox(
            "The selected Cover Type and Structural Stage combination(s) does not exist. No Values were added.",
            mb::Information);
        return;
    }
    for (const Cls& c : classes) {
        // Rows added in this pass have no cover or stage yet.
        if (std::any_of(values.rows.begin(), values.rows.end(),
                        [&](const Row& r) { return ValuesRowMatches(r, a, c.cover, c.stage); }))
            continue;
        // A class that already has a row with the same attribute, cover and stage is skipped, so
        // adding without overwrite keeps the existing values.
        Row& row = values.Append();
        row.cells[kAttrID] = IntCell(a);
        row.cells[kClassID] = IntCell(c.k);
        row.cells[kValue] = dlg.AttrText;
    }
    // The refresh fills the cover, stage and display columns of the new rows before they are
    // sorted.
    RefreshValues();
    ApplyValuesSort();
}

void CAttrCatEditor::cmdValuesSort_Click() {
    if (!dialogs.sortOptions) return;
    const auto keys =
        dialogs.sortOptions({"(none)", "Attribute", "Box", "Cover Type", "Structural Stage"}, SettingsSection());
    if (!keys) return;
    sortKeys = *keys;
    ApplyValuesSort();
}

bool CAttrCatEditor::cmdOK_Click() {
    // An unchanged editor closes without any checks and without touching the set.
    if (!changed_) return true;
    for (std::size_t r = 0; r < defs.rows.size(); ++r) {
        if (defs.rows[r].hidden) continue;
        const std::string& name = defs.rows[r].cells[0];
        // A visible name fails when it is empty, still <New>, or equal to a later visible name.
        bool bad = name == kNewName || name.empty();
        for (std::size_t q = r + 1; q < defs.rows.size() && !bad; ++q)
            bad = !defs.rows[q].hidden && defs.rows[q].cells[0] == name;
        if (bad) {
            host().messages->MsgBox("Attributes must have unique names.", mb::Information, kTitle);
            return false;
        }
    }
    if (RefuseUncarried(defs, {{0, "Attribute names"}}, NameKind::QuotedText, kTitle)) return false;
    // Valid values of deleted attributes are never stored and take no part.
    for (std::size_t r = 0; r < defValues.rows.size(); ++r) {
        const Row& row = defValues.rows[r];
        if (!DefinitionShown(CellInt(row.cells[0]))) continue;
        bool bad = row.cells[1] == kNewName || row.cells[1].empty();
        for (std::size_t q = r + 1; q < defValues.rows.size() && !bad; ++q) {
            const Row& later = defValues.rows[q];
            bad = !later.hidden && later.cells[0] == row.cells[0] && later.cells[1] == row.cells[1];
        }
        if (bad) {
            host().messages->MsgBox("Valid values must be unique.", mb::Information, kTitle);
            return false;
        }
    }
    // The attribute file carries each class's category in quotes.
    if (RefuseUncarried(defValues, {{1, "Valid values"}}, NameKind::QuotedText, kTitle,
                        [this](const Row& row) { return DefinitionShown(CellInt(row.cells[0])); }) ||
        RefuseUncarried(values, {{kValue, "Values"}}, NameKind::QuotedText, kTitle))
        return false;
    // Collects, comma-joined, the valid values under visible definitions that no values row holds;
    // the match is on text alone, whatever the row's attribute.
    std::string unused;
    for (const Row& d : defs.rows) {
        if (d.hidden) continue;
        const std::string key = IntCell(d.data);
        for (const Row& v : defValues.rows) {
            if (v.cells[0] != key) continue;
            const bool used = std::any_of(values.rows.begin(), values.rows.end(),
                                          [&](const Row& r) { return r.cells[kValue] == v.cells[1]; });
            if (used) continue;
            if (!unused.empty()) unused += ',';
            unused += v.cells[1];
        }
    }
    if (!unused.empty() &&
        host().messages->MsgBox("The following Valid Values have not been used in the Values tab: \r" + unused +
                                    "\r\nUnused values will not be saved. Would you like to proceed ?",
                                mb::OKCancel + mb::Question) == mb::Cancel)
        return false;
    RequireSet(".cmdOK_Click");
    Rebuild();
    return true;
}

void CAttrCatEditor::Rebuild() {
    // The set is emptied and refilled from the visible definitions. The valid-value grid is not
    // written, because each attribute's categories come from its values.
    attrs_->Clear();
    for (const Row& d : defs.rows) {
        if (d.hidden) continue;
        auto attr = std::make_shared<CAttr>();
        attr->ID(d.data);
        attr->Name(d.cells[0]);
        attr->Description(d.cells[1]);
        for (std::size_t v = 0; v < values.rows.size(); ++v) {
            const Row& row = values.rows[v];
            // Rows of other attributes and rows with empty text are left out.
            if (LeadingNumber(row.cells[kAttrID]) != d.data || row.cells[kValue].empty()) continue;
            auto item = std::make_shared<CAttValue>();
            // A value's ID is its position in the whole values grid plus one, so the IDs within
            // one attribute can skip numbers.
            item->ID(static_cast<int32_t>(v + 1));
            item->StateClassID(CellInt(row.cells[kClassID]));
            item->Text(row.cells[kValue]);
            attr->Values().Add(item);
        }
        attrs_->Add(attr);
    }
}

}  // namespace atted
