#pragma once
// The logic of the categorical attributes window (frmAttrCategorical):
// attribute names with their valid values, and the category of each state
// class picked from those values. Valid values are not stored: they come
// from the values' texts on loading, and unused ones are dropped on OK.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editors/attributes/AttrEditor.h"

namespace atted {

class CAttrCatEditor {
public:
    CAttrCatEditor();

    bool Modified() const { return changed_; }
    void SetChanged() { changed_ = true; }
    std::shared_ptr<CAttrs> Attrs();
    void Attrs(std::shared_ptr<CAttrs> set) { attrs_ = std::move(set); }

    EditorDialogs dialogs;   // valueDialog and sortOptions

    Grid defs;        // name, description; row data = key
    Grid defValues;   // key text, valid value; hidden unless of the selected attribute
    Grid values;      // as the numeric editor's values grid, the text in column 8
    SortKeys sortKeys;
    bool validValueButtonsEnabled = false;

    static constexpr int kValue = 8;
    static std::vector<std::string> ValuesHeaders();
    static const char* SettingsSection() { return "Run Settings Categorical Attr Values Display Options"; }

    void Form_Load();
    void LoadDefinitions();
    void RefreshValues();
    void ApplyValuesSort();
    // The selected attribute's valid values are shown, the others hidden.
    void FilterValuesByAttr();

    void cmdDefNew_Click();
    void cmdDefDelete_Click();
    void cmdDefValueNew_Click();
    void cmdDefValueDelete_Click();
    // An edit of a valid value's text is about to be taken.
    void RenameValidValue(int row, const std::string& newText);
    // The drop-down list of a values row's Value cell.
    std::vector<std::string> ValueCellList(int row) const;
    // A value picked into a Value cell.
    void SetValueCell(int row, const std::string& text);

    void cmdValuesAddDel_Click(int index);
    void cmdValuesSort_Click();

    bool cmdOK_Click();
    void cmdCancel_Click() { changed_ = false; }

private:
    void RequireSet(const char* proc) const;
    bool ValuesRowMatches(const Row& row, int32_t a, int32_t c, int32_t s) const;
    bool DefinitionShown(int32_t key) const;
    void Rebuild();

    std::shared_ptr<CAttrs> attrs_;
    bool changed_ = false;
};

}  // namespace atted
