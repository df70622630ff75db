#pragma once
// The logic of the calculated attributes window (frmAttCalc2) and of the
// numeric attributes window (frmAttrNumeric), which is the same window
// without transition types, limits and description box. Everything the
// user does changes the grids held here; OK checks them and rebuilds the
// attribute set in one pass.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/attributes/AttrEditGrid.h"

class CAttrs;
class CAttValueDialog;

namespace atted {

// The dialogs the editors open, shown modally by the window.
struct EditorDialogs {
    // frmAttValue, filled in by the editor; the window shows it.
    std::function<void(CAttValueDialog&)> valueDialog;
    // frmDispOpt in mode 3 for labels and a settings section; nullopt when cancelled.
    std::function<std::optional<SortKeys>(const std::vector<std::string>& labels, const std::string& section)> sortOptions;
    // frmTimeInts in mode "Att": the new breakpoints when it reports Modified.
    std::function<std::optional<std::vector<int16_t>>(const std::vector<int16_t>& steps)> timeIntervals;
};

enum class EditorKind { Calculated, Numeric };

class CAttrEditor {
public:
    explicit CAttrEditor(EditorKind kind);

    EditorKind kind() const { return kind_; }
    bool calculated() const { return kind_ == EditorKind::Calculated; }

    // The changed flag as the caller reads it.
    bool Modified() const { return changed_; }
    void SetChanged() { changed_ = true; }
    // The set being edited; an empty one is made on first read.
    std::shared_ptr<CAttrs> Attrs();
    void Attrs(std::shared_ptr<CAttrs> set) { attrs_ = std::move(set); }

    EditorDialogs dialogs;

    Grid defs;     // Name, Units, Description (row data = attribute number)
    Grid values;   // see ValueCol and the column constants
    Grid limits;   // attribute number, then minimum and maximum per interval
    std::vector<int16_t> breakpoints;
    SortKeys sortKeys;

    // Values grid columns.
    static constexpr int kAttrID = 0, kAttrName = 1, kClassID = 2, kBox = 3, kCoverID = 4, kCover = 5,
                         kStageID = 6, kStage = 7, kTypeID = 8, kTypeName = 9;
    int ValueCol() const { return calculated() ? 10 : 8; }
    std::vector<std::string> ValuesHeaders() const;
    std::vector<std::string> SortLabels() const;
    std::string SettingsSection() const;
    std::string FormName() const { return calculated() ? "frmAttCalc2" : "frmAttrNumeric"; }

    // Form_Load: raises error -1 without a set.
    void Form_Load();
    void LoadDefinitions();
    void FillValueNames();
    void ApplyValuesSort();

    // Definitions tab.
    void cmdDefinitionsNew_Click();
    void cmdDefinitionsDelete_Click();
    // The description box typed into: copies it into the current row.
    void txtDefinitions_Change(const std::string& text);

    // Values tab: index 0 New..., 1 Delete...
    void cmdValuesAddDel_Click(int index);
    void cmdValuesSort_Click();
    // A key typed into a Value cell: the key to let through, 0 to drop it.
    int16_t ValueKeyPress(int col, int16_t key, const std::string& editorText) const;

    // Limits tab.
    void LayoutLimitsGrid();
    std::vector<std::string> IntervalLabels() const;
    // The attribute list of the limits grid's column 0 (visible definitions).
    std::vector<std::pair<int32_t, std::string>> LimitsAttributeList() const;
    std::string CreateAttCalcCombo() const { return ComboListText(LimitsAttributeList()); }
    void cmdLimitsNew_Click();
    void cmdLimitsDelete_Click();
    void cmdEditIntervals_Click();
    int16_t LimitKeyPress(int col, int16_t key, const std::string& editorText) const;

    // OK: true when the window closes. Cancel always closes.
    bool cmdOK_Click();
    void cmdCancel_Click() { changed_ = false; }

    bool HasDefinitionRows() const { return !defs.rows.empty(); }

private:
    void RequireSet(const char* proc) const;
    bool ValuesRowMatches(const Row& row, int32_t a, int32_t c, int32_t s, int32_t t) const;
    void RemoveMatchingValues(int32_t a, int32_t c, int32_t s, int32_t t);
    struct Combination {
        int32_t cls;
        int16_t cover, stage;
        int32_t type;
    };
    std::vector<Combination> ListValueCombinations(int32_t c, int32_t s, int32_t t) const;
    bool NamesUnique() const;
    bool LimitsRowsValid() const;
    void Rebuild();

    EditorKind kind_;
    std::shared_ptr<CAttrs> attrs_;
    bool changed_ = false;
};

}  // namespace atted
