/*
 * Backs both the numeric and the calculated attribute windows, the kind fixed at construction.
 * Form_Load copies the attribute set into three grids: definitions, values, and limits (the last
 * for calculated attributes only). Each definition row's data is its 1-based position. A limits
 * row holds an attribute number, then a minimum and maximum per timestep interval. Edits touch
 * only the grids and mark the editor changed. cmdOK_Click validates the grids, and only then
 * Rebuild clears and refills the set. The set must be given before Form_Load.
 */
#include "editors/attributes/AttrEditor.h"

#include <algorithm>

#include "attributes/CAttrs.h"
#include "editors/attributes/AttValueDialog.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"

namespace atted {

namespace {

// Placeholder name of a fresh definition; NamesUnique refuses it, so the user must rename it
// before OK.
constexpr const char* kNewName = "<New>";

// Maps a sort label to the values column holding its shown text rather than its ID, per
// ValuesHeaders: 1 Attribute, 3 Box, 5 Cover, 7 Stage, 9 Transition Type.
int CalcKeyColumn(const std::string& label) {
    if (label == "Attribute") return 1;
    if (label == "Box") return 3;
    if (label == "Cover Type") return 5;
    if (label == "Structural Stage") return 7;
    if (label == "Transition") return 9;
    return -1;
}

// The numeric grid has only 9 columns, so there is no column 9 and the Transition label is
// dropped.
int NumericKeyColumn(const std::string& label) { return label == "Transition" ? -1 : CalcKeyColumn(label); }

// Empty text or only blanks and tabs; such a limit cell means no limit.
bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

// The limits grid starts with only its attribute column, and LayoutLimitsGrid widens it once
// breakpoints are known.
CAttrEditor::CAttrEditor(EditorKind kind) : kind_(kind) {
    defs.cols = 3;
    values.cols = calculated() ? 11 : 9;
    limits.cols = 1;
}

// Creates an empty set when none was given, so after this call RequireSet no longer throws.
std::shared_ptr<CAttrs> CAttrEditor::Attrs() {
    if (!attrs_) attrs_ = std::make_shared<CAttrs>();
    return attrs_;
}

std::vector<std::string> CAttrEditor::ValuesHeaders() const {
    std::vector<std::string> h = {"CalculatedAttributeID", "Attribute", "StateClassID", "Box", "CoverTypeID",
                                  "Cover", "StructuralStageID", "Stage"};
    if (calculated()) {
        h.push_back("TransitionTypeID");
        h.push_back("Transition Type");
    }
    h.push_back("Value");
    return h;
}

std::vector<std::string> CAttrEditor::SortLabels() const {
    std::vector<std::string> l = {"(none)", "Attribute", "Box", "Cover Type", "Structural Stage"};
    if (calculated()) l.push_back("Transition");
    return l;
}

std::string CAttrEditor::SettingsSection() const {
    return calculated() ? "Run Settings Calc Attr Values Display Options"
                        : "Run Settings Numeric Attr Values Display Options";
}

// The thrown error names the window and the calling procedure.
void CAttrEditor::RequireSet(const char* proc) const {
    if (!attrs_)
        throw KelvoError(-1, FormName() + proc, calculated() ? "m_oAttCalcs not set." : "m_oAttrs not set.");
}

void CAttrEditor::Form_Load() {
    RequireSet(".Form_Load");
    sortKeys = ReadSortKeys(SettingsSection());
    if (calculated()) {
        const MArray<int16_t, 1> steps = attrs_->TimestepsArray();
        breakpoints.assign(steps.begin(), steps.end());
        // With no stored timesteps a single breakpoint 0 is used. This gives zero intervals and a
        // limits grid holding only the attribute column.
        if (breakpoints.empty()) breakpoints = {0};
        LayoutLimitsGrid();
    }
    // Runs after LayoutLimitsGrid because LoadDefinitions fills limit cells only up to
    // limits.cols.
    LoadDefinitions();
    ApplyValuesSort();
}

void CAttrEditor::LoadDefinitions() {
    RequireSet(".LoadDefinitions");
    defs.rows.clear();
    values.rows.clear();
    limits.rows.clear();
    defs.current = values.current = limits.current = -1;
    const int vc = ValueCol();
    // Definitions are numbered by their position in the set (1..Count), and values and limits
    // refer to them by that number.
    for (int32_t i = 1; i <= attrs_->Count(); ++i) {
        const CAttr& attr = *attrs_->Item(i);
        Row& d = defs.Append();
        d.data = i;
        d.cells = {attr.Name(), attr.Units(), attr.Description()};
        for (const auto& v : attr.Values()) {
            Row& row = values.Append();
            row.cells[kAttrID] = IntCell(i);
            row.cells[kClassID] = IntCell(v->StateClassID());
            if (calculated()) row.cells[kTypeID] = IntCell(v->TransitionTypeID());
            // Only the IDs and the value are set here; FillValueNames fills the name columns for
            // all rows at once.
            row.cells[static_cast<std::size_t>(vc)] = DoubleCell(v->value());
        }
        if (calculated() && attr.Limits().Count() > 0) {
            Row& row = limits.Append();
            row.cells[0] = IntCell(i);
            int j = 1;
            // Limits beyond the intervals have no columns and are left out.
            for (const auto& l : attr.Limits()) {
                // Example: two intervals give 5 columns. j=1 fills columns 1 and 2, j=2 fills 3
                // and 4, and j=3 stops since 6 >= 5.
                if (2 * j >= limits.cols) break;
                // -1 is the stored no-limit value and shows as an empty cell; Rebuild turns an
                // empty cell back into -1.
                row.cells[static_cast<std::size_t>(2 * j - 1)] = l->Minimum() == -1 ? "" : DoubleCell(l->Minimum());
                row.cells[static_cast<std::size_t>(2 * j)] = l->Maximum() == -1 ? "" : DoubleCell(l->Maximum());
                ++j;
            }
        }
    }
    FillValueNames();
    // Loading is not an edit, so the flag is cleared after filling.
    changed_ = false;
}

void CAttrEditor::FillValueNames() {
    for (Row& row : values.rows) {
        const int32_t i = CellInt(row.cells[kAttrID]);
        // A definition's data is its position plus one, and deleted definitions are only hidden,
        // never removed, so row i-1 is the attribute numbered i. A number with no such row gives
        // an empty name.
        row.cells[kAttrName] = defs.IsDataRow(i - 1) ? defs.Cell(i - 1, 0) : "";
        const int32_t c = CellInt(row.cells[kClassID]);
        const int16_t cover = ClassCoverOf(c), stage = ClassStageOf(c);
        // Box letters are made only for numbers that fit int16; 0, negatives and larger numbers
        // show no box.
        row.cells[kBox] = c >= 1 && c <= 32767 ? NumberToLetters(static_cast<int16_t>(c)) : "";
        row.cells[kCoverID] = IntCell(cover);
        row.cells[kCover] = GetCoverTypeAbbrev(cover);
        row.cells[kStageID] = IntCell(stage);
        row.cells[kStage] = StageAbbrevOf(stage);
        if (calculated()) row.cells[kTypeName] = TransTypeNameOf(CellInt(row.cells[kTypeID]));
    }
}

void CAttrEditor::ApplyValuesSort() {
    // The base order covers every column from the attribute name to just before Value, leaving out
    // the ID column 0 and the value.
    SortValueRows(values.rows, 1, ValueCol() - 1, sortKeys, calculated() ? CalcKeyColumn : NumericKeyColumn);
}

// ---- definitions ---------------------------------------------------------------

void CAttrEditor::cmdDefinitionsNew_Click() {
    changed_ = true;
    Row& row = defs.Append();
    // The data equals the new position plus one, keeping the rule that FillValueNames and deletion
    // rely on.
    row.data = static_cast<int32_t>(defs.rows.size());
    row.cells[0] = kNewName;
    defs.current = static_cast<int>(defs.rows.size()) - 1;
}

void CAttrEditor::txtDefinitions_Change(const std::string& text) {
    changed_ = true;
    // Writes the current row's description column. Without a current row the text is dropped, yet
    // the window still counts as changed.
    if (defs.IsDataRow(defs.current)) defs.Cell(defs.current, 2) = text;
}

void CAttrEditor::cmdDefinitionsDelete_Click() {
    if (defs.rows.empty() || !defs.IsDataRow(defs.current) || defs.rows[static_cast<std::size_t>(defs.current)].hidden)
        return;
    changed_ = true;
    const int32_t a = defs.rows[static_cast<std::size_t>(defs.current)].data;
    // Values and limits rows both keep the attribute number in column 0, and reading it with
    // LeadingNumber lets " 3" match 3.
    const auto holds = [a](const Row& r) { return LeadingNumber(r.cells[0]) == a; };
    const bool related = std::any_of(values.rows.begin(), values.rows.end(), holds) ||
                         std::any_of(limits.rows.begin(), limits.rows.end(), holds);
    if (related) {
        const bool go =
            calculated()
                ? ConfirmCascadeDelete("This calculated attribute has related values and/or limits. Deleting this "
                                       "attribute will delete those values/limits as well.  Continue?",
                                       "Delete Calculated Attribute's related Values/Limits?")
                : ConfirmCascadeDelete("This attribute has related values. Deleting this attribute will delete "
                                       "those values as well.  Continue?",
                                       "Delete Attribute's related Values?");
        if (!go) return;
    }
    // Because data is position plus one, this hides the current row. The row stays in the grid so
    // later definitions keep their numbers.
    if (defs.IsDataRow(a - 1)) defs.rows[static_cast<std::size_t>(a - 1)].hidden = true;
    defs.current = -1;
    std::erase_if(values.rows, holds);
    std::erase_if(limits.rows, holds);
    if (!values.IsDataRow(values.current)) values.current = -1;
    if (!limits.IsDataRow(limits.current)) limits.current = -1;
}

// ---- values --------------------------------------------------------------------

bool CAttrEditor::ValuesRowMatches(const Row& row, int32_t a, int32_t c, int32_t s, int32_t t) const {
    // The attribute is compared as a number. Cover, stage and type are compared as texts against
    // IntCell of the wanted number, and -1 for any of them matches anything.
    if (LeadingNumber(row.cells[kAttrID]) != a) return false;
    if (c != -1 && IntCell(c) != row.cells[kCoverID]) return false;
    if (s != -1 && IntCell(s) != row.cells[kStageID]) return false;
    if (calculated() && t != -1 && IntCell(t) != row.cells[kTypeID]) return false;
    return true;
}

void CAttrEditor::RemoveMatchingValues(int32_t a, int32_t c, int32_t s, int32_t t) {
    std::erase_if(values.rows, [&](const Row& r) { return ValuesRowMatches(r, a, c, s, t); });
    if (!values.IsDataRow(values.current)) values.current = -1;
}

// Lists the classes whose cover and stage pass the filters (-1 for any). Numeric attributes get
// one entry per class with type 0. Calculated ones get one entry per pathway with a transition
// type when t is -1, so a class can repeat; with a given t a class appears at most once.
std::vector<CAttrEditor::Combination> CAttrEditor::ListValueCombinations(int32_t c, int32_t s, int32_t t) const {
    const Model& m = model();
    const int16_t pvt = m.gCurPVT;
    std::vector<Combination> list;
    for (int32_t k = 1; k <= m.gNumClasses; ++k) {
        const int16_t cover = ClassCoverOf(k), stage = ClassStageOf(k);
        if ((c != -1 && c != cover) || (s != -1 && s != stage)) continue;
        if (!calculated()) {
            list.push_back({k, cover, stage, 0});
            continue;
        }
        const int paths = m.gClassPathCount.InRange(pvt, k) ? m.gClassPathCount(pvt, k) : 0;
        bool listed = false;
        for (int p = 1; p <= paths; ++p) {
            if (!m.gPathType.InRange(pvt, k, p)) break;
            const int16_t number = m.gPathType(pvt, k, p);
            const int32_t type = m.gTransTypeIndex.InRange(number) ? m.gTransTypeIndex(number) : 0;
            if (type == 0) continue;   // a pathway without a transition type takes no value
            if (t == -1) {
                list.push_back({k, cover, stage, type});
            } else if (type == t && !listed) {
                list.push_back({k, cover, stage, t});
                listed = true;
            }
        }
    }
    return list;
}

void CAttrEditor::cmdValuesAddDel_Click(int index) {
    if (defs.rows.empty()) {
        host().messages->MsgBox(calculated() ? "Calculated Attribute Definitions must be present before setting Values."
                                             : "Attribute Definitions must be present before setting Values.",
                                mb::Exclamation);
        return;
    }
    if (!dialogs.valueDialog) return;
    CAttValueDialog dlg;
    // Dialog modes are 0 add and 1 delete for calculated attributes, and 2 add and 3 delete for
    // numeric ones.
    dlg.mode = (calculated() ? 0 : 2) + (index == 0 ? 0 : 1);
    for (const Row& r : defs.rows)
        if (!r.hidden) dlg.Attributes.emplace_back(r.data, r.cells[0]);
    // The current values row, if any, preselects the dialog's attribute, cover, stage and type.
    if (values.IsDataRow(values.current)) {
        const Row& r = values.rows[static_cast<std::size_t>(values.current)];
        dlg.AttributeID = CellInt(r.cells[kAttrID]);
        dlg.CoverTypeID = CellInt(r.cells[kCoverID]);
        dlg.StructuralStageID = CellInt(r.cells[kStageID]);
        if (calculated()) dlg.TransitionTypeID = CellInt(r.cells[kTypeID]);
    }
    dialogs.valueDialog(dlg);
    if (dlg.IsCancelled) return;
    changed_ = true;
    const int32_t a = dlg.AttributeID, c = dlg.CoverTypeID, s = dlg.StructuralStageID;
    // Numeric values have no transition type, so -1 lets any type match.
    const int32_t t = calculated() ? dlg.TransitionTypeID : -1;
    // The calculated window holds the value as a single.
    const std::string v = calculated() ? SingleCell(static_cast<float>(dlg.AttrValue)) : DoubleCell(dlg.AttrValue);
    const bool adding = index == 0;
    // A delete removes every row matching the dialog's choice and stops. An add removes those rows
    // first only when overwriting is enabled.
    if (!adding || dlg.OverwriteEnabled()) RemoveMatchingValues(a, c, s, t);
    if (!adding) return;

    const std::vector<Combination> list = ListValueCombinations(c, s, t);
    if (list.empty()) {
        host().messages->MsgBox(calculated() ? "The selected Transition Type, Cover Type, and Structural Stage "
                                               "combination(s) does not exist. No Values were added."
                                             : "The selected Cover Type and Structural Stage combination(s) does "
                                               "not exist. No Values were added.",
                                mb::Information);
        return;
    }
    const int vc = ValueCol();
    for (const Combination& k : list) {
        bool present;
        if (calculated()) {
            // A row already holding this attribute, class and transition type is kept, so an add
            // without overwrite only fills gaps.
            const std::string cls = IntCell(k.cls), type = IntCell(k.type);
            present = std::any_of(values.rows.begin(), values.rows.end(), [&](const Row& r) {
                return LeadingNumber(r.cells[kAttrID]) == a && r.cells[kClassID] == cls && r.cells[kTypeID] == type;
            });
        } else {
            // Rows added in this pass have no cover or stage yet, so only
            // rows that were there before count.
            present = std::any_of(values.rows.begin(), values.rows.end(),
                                  [&](const Row& r) { return ValuesRowMatches(r, a, k.cover, k.stage, -1); });
        }
        // Example: classes 4 and 7 both have cover 2 and stage 1, and neither has a row. Class 4's
        // new row still has an empty cover cell, so class 7 is added as well.
        if (present) continue;
        Row& row = values.Append();
        row.cells[kAttrID] = IntCell(a);
        row.cells[kClassID] = IntCell(k.cls);
        if (calculated()) row.cells[kTypeID] = IntCell(k.type);
        row.cells[static_cast<std::size_t>(vc)] = v;
    }
    // New rows get their names only now, and then the grid is resorted with the saved keys.
    FillValueNames();
    ApplyValuesSort();
}

void CAttrEditor::cmdValuesSort_Click() {
    if (!dialogs.sortOptions) return;
    // The dialog gets the labels for this kind and the settings section. An empty result means
    // cancelled and leaves the order unchanged.
    const std::optional<SortKeys> keys = dialogs.sortOptions(SortLabels(), SettingsSection());
    if (!keys) return;
    sortKeys = *keys;
    ApplyValuesSort();
}

int16_t CAttrEditor::ValueKeyPress(int col, int16_t key, const std::string& editorText) const {
    // Only the Value column filters keys, and there a minus sign is not let through.
    return col == ValueCol() ? NumberCellKey(key, false, editorText) : key;
}

// ---- limits --------------------------------------------------------------------

void CAttrEditor::LayoutLimitsGrid() {
    // Example: breakpoints {0, 10, 20} give 2 intervals and 5 columns, while one breakpoint gives
    // only the attribute column. Existing rows are cut or padded with empty cells.
    const int n = static_cast<int>(breakpoints.size()) - 1;
    limits.cols = 2 * std::max(n, 0) + 1;
    for (Row& r : limits.rows) r.cells.resize(static_cast<std::size_t>(limits.cols));
}

std::vector<std::string> CAttrEditor::IntervalLabels() const {
    std::vector<std::string> labels;
    for (std::size_t k = 1; k < breakpoints.size(); ++k) {
        // The first interval starts at the first breakpoint and each later one just after the
        // previous end, so {0, 10, 20} gives "0 - 10" and "11 - 20". Rebuild uses the same starts.
        const int first = breakpoints[k - 1] + (k > 1 ? 1 : 0);
        labels.push_back(std::to_string(first) + " - " + std::to_string(breakpoints[k]));
    }
    return labels;
}

std::vector<std::pair<int32_t, std::string>> CAttrEditor::LimitsAttributeList() const {
    std::vector<std::pair<int32_t, std::string>> list;
    for (const Row& r : defs.rows)
        if (!r.hidden) list.emplace_back(r.data, r.cells[0]);
    return list;
}

void CAttrEditor::cmdLimitsNew_Click() {
    if (defs.rows.empty()) {
        host().messages->MsgBox("Calculated Attribute Definitions must be present before setting Limits.",
                                mb::Exclamation);
        return;
    }
    changed_ = true;
    // The new row's attribute cell is empty; LimitsRowsValid accepts such a row only while none of
    // its limit cells holds a positive number.
    limits.Append();
    limits.current = static_cast<int>(limits.rows.size()) - 1;
}

void CAttrEditor::cmdLimitsDelete_Click() {
    if (!limits.IsDataRow(limits.current)) return;
    changed_ = true;
    limits.RemoveAt(limits.current);
}

void CAttrEditor::cmdEditIntervals_Click() {
    if (!dialogs.timeIntervals) return;
    const std::optional<std::vector<int16_t>> steps = dialogs.timeIntervals(breakpoints);
    // Cancelling or getting an empty list keeps the old intervals.
    if (!steps || steps->empty()) return;
    breakpoints = *steps;
    LayoutLimitsGrid();
    // Old limits no longer line up with the new intervals, so every limit cell is cleared while
    // the attribute column 0 is kept.
    for (Row& r : limits.rows)
        for (std::size_t c = 1; c < r.cells.size(); ++c) r.cells[c].clear();
    changed_ = true;
}

int16_t CAttrEditor::LimitKeyPress(int col, int16_t key, const std::string& editorText) const {
    // Limit cells let a minus sign through; negative limits other than -1 are refused on OK
    // instead.
    return col >= 1 ? NumberCellKey(key, true, editorText) : key;
}

// ---- OK -------------------------------------------------------------------------

bool CAttrEditor::NamesUnique() const {
    for (std::size_t r = 0; r < defs.rows.size(); ++r) {
        if (defs.rows[r].hidden) continue;
        const std::string& name = defs.rows[r].cells[0];
        if (name == kNewName || name.empty()) return false;
        for (std::size_t q = r + 1; q < defs.rows.size(); ++q)
            if (!defs.rows[q].hidden && defs.rows[q].cells[0] == name) return false;
    }
    return true;
}

bool CAttrEditor::LimitsRowsValid() const {
    const char* const kTitle = "Kelvo - Calculated Attribute";
    for (std::size_t r = 0; r < limits.rows.size(); ++r) {
        const Row& row = limits.rows[r];
        // A row with a nonzero attribute number is checked for duplicates and for its pairs. A row
        // without one passes only if no limit cell is positive.
        if (LeadingNumber(row.cells[0]) != 0) {
            for (std::size_t q = r + 1; q < limits.rows.size(); ++q) {
                // Duplicates are found by comparing the attribute cells as texts.
                if (limits.rows[q].cells[0] == row.cells[0]) {
                    host().messages->MsgBox("Only one Limits record per Calculated attributes is allowed.",
                                            mb::Information, kTitle);
                    return false;
                }
            }
            // The run takes only -1 (an empty cell) as "no limit": another
            // negative number would turn its probabilities negative.
            for (std::size_t c = 1; c + 1 < row.cells.size(); c += 2) {
                // Blank cells become -1, and a typed -1 is taken the same way. Example: min 5 with
                // max 3 is refused, min 5 with an empty max passes, and min -2 is refused.
                const double mn = IsBlank(row.cells[c]) ? -1 : LeadingNumber(row.cells[c]);
                const double mx = IsBlank(row.cells[c + 1]) ? -1 : LeadingNumber(row.cells[c + 1]);
                if ((mn < 0 && mn != -1) || (mx < 0 && mx != -1)) {
                    host().messages->MsgBox("Limits cannot be negative. Leave a cell empty for no limit.",
                                            mb::Information, kTitle);
                    return false;
                }
                if (mx != -1 && mx < mn) {
                    host().messages->MsgBox("Maximum limits must be greater than or equal to minimum limits.",
                                            mb::Information, kTitle);
                    return false;
                }
            }
        } else {
            for (std::size_t c = 1; c < row.cells.size(); ++c) {
                if (LeadingNumber(row.cells[c]) > 0) {
                    host().messages->MsgBox(
                        "A Limits record exists with Minimum and Maximum values but no Attribute specified.",
                        mb::Information, kTitle);
                    return false;
                }
            }
        }
    }
    return true;
}

void CAttrEditor::Rebuild() {
    // Everything in the set is recreated from the grids.
    attrs_->Clear();
    const int vc = ValueCol();
    const int n = static_cast<int>(breakpoints.size()) - 1;
    for (std::size_t i = 0; i < defs.rows.size(); ++i) {
        const Row& d = defs.rows[i];
        if (d.hidden) continue;
        // The ID is the row's position plus one, so hidden definitions leave gaps. Deleting
        // attribute 2 of 3 leaves IDs 1 and 3.
        const int32_t r = static_cast<int32_t>(i + 1);
        auto attr = std::make_shared<CAttr>();
        attr->ID(r);
        attr->Name(d.cells[0]);
        attr->Units(d.cells[1]);
        attr->Description(d.cells[2]);
        for (std::size_t v = 0; v < values.rows.size(); ++v) {
            const Row& row = values.rows[v];
            if (LeadingNumber(row.cells[kAttrID]) != r) continue;
            const double value = LeadingNumber(row.cells[static_cast<std::size_t>(vc)]);
            // Values that read as 0, including empty or unreadable texts, are not stored.
            if (value == 0) continue;
            auto item = std::make_shared<CAttValue>();
            // A value's ID is its row's position in the sorted grid plus one.
            item->ID(static_cast<int32_t>(v + 1));
            item->StateClassID(CellInt(row.cells[kClassID]));
            if (calculated()) item->TransitionTypeID(CellInt(row.cells[kTypeID]));
            item->value(value);
            attr->Values().Add(item);
        }
        if (calculated()) {
            const auto lim = std::find_if(limits.rows.begin(), limits.rows.end(),
                                          [r](const Row& row) { return LeadingNumber(row.cells[0]) == r; });
            // Every calculated attribute gets one limit per interval even without a limits row;
            // such limits get -1 for both bounds.
            for (int k = 0; k < n; ++k) {
                auto l = std::make_shared<CAttCalcLimit>();
                l->ID(k);
                l->StepStart(static_cast<int16_t>(breakpoints[static_cast<std::size_t>(k)] + (k > 0 ? 1 : 0)));
                l->StepEnd(breakpoints[static_cast<std::size_t>(k + 1)]);
                double mn = -1, mx = -1;
                if (lim != limits.rows.end()) {
                    const std::string& a = lim->cells[static_cast<std::size_t>(2 * k + 1)];
                    const std::string& b = lim->cells[static_cast<std::size_t>(2 * k + 2)];
                    if (!IsBlank(a)) mn = LeadingNumber(a);
                    if (!IsBlank(b)) mx = LeadingNumber(b);
                }
                l->Minimum(mn);
                l->Maximum(mx);
                attr->Limits().Add(l);
            }
        }
        attrs_->Add(attr);
    }
}

bool CAttrEditor::cmdOK_Click() {
    // With nothing edited the set is left as it was and OK succeeds.
    if (!changed_) return true;
    const char* title = calculated() ? "Kelvo - Calculated Attribute" : "Kelvo - Numeric Attribute";
    if (!NamesUnique()) {
        host().messages->MsgBox(calculated() ? "Calculated attributes must have unique names."
                                             : "Numeric attributes must have unique names.",
                                mb::Information, title);
        return false;
    }
    // File attributes reach disk only through the attribute file; the
    // calculated ones live in the database.
    if (!calculated() && RefuseUncarried(defs, {{0, "Attribute names"}, {1, "Units"}}, NameKind::QuotedText, title))
        return false;
    // A number is read up to its first character that no number holds: a
    // pasted "1,5" would become 1.
    if (RefuseUncarried(values, {{ValueCol(), "Values"}}, NameKind::Number, title)) return false;
    // Limit cells are checked for number characters before their ranges and pairs are checked.
    if (calculated()) {
        std::vector<CarriedColumn> limitCols;
        for (int c = 1; c < limits.cols; ++c) limitCols.push_back({c, "Limits"});
        if (RefuseUncarried(limits, limitCols, NameKind::Number, title)) return false;
        if (!LimitsRowsValid()) return false;
    }
    // Any false return above leaves the set untouched; Rebuild runs only once every check has
    // passed.
    RequireSet(".cmdOK_Click");
    Rebuild();
    return true;
}

}  // namespace atted
