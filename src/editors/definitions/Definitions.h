#pragma once
// The Definitions window's rules: its four lists (cover types, structural
// stages, transition types, transition groups) as working copies, the
// rules for adding, editing and deleting rows, and the store of a list into
// the model, which renumbers the items and keeps every reference to them
// consistent. The window shows the rows and hands every action here.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr int32_t NewRowMark = -999999;
inline constexpr int32_t DeletedRowMark = -1000000;

// Tabs and grid columns.
enum DefTab : int { TabCoverTypes = 0, TabStages = 1, TabTransTypes = 2, TabTransGroups = 3 };
enum DefCol : int { ColCode = 0, ColAbbrev = 1, ColName = 2, ColDescr = 3, ColGroups = 4 };
inline constexpr int DefTabCount = 4;
inline constexpr int DefColCount = 5;

// Tab captions and column headings, as the window shows them.
const char* DefTabCaption(int Index);
const char* DefColHeading(int Col);

struct DefRow {
    std::array<std::string, DefColCount> Cells;
    int32_t Tag = 0;  // 0, NewRowMark or DeletedRowMark
    bool Deleted() const { return Tag == DeletedRowMark; }
};

// The number a code cell holds: its leading number, 0 when none.
double CodeCellNumber(const std::string& Text);
// Whether two code cells name one code: by value when both are numbers
// (5, 5.0 and 05 are one code), else as trimmed text (FIRE and GRAZ differ).
bool SameCode(const std::string& a, const std::string& b);

// The names of the groups of the transition type with this code, ascending,
// joined by ", "; "" when the code is no type or the type has no group.
// Reads the model only (the multiplier windows call it too).
std::string GetTransGroups(const std::string& Code);
// True when some transition type of the model belongs to no group.
bool CheckNotAllTTAssigned();

class DefinitionsEditor {
public:
    // Rows of each tab; grid row r (from 1) is Rows[Index][r - 1].
    std::array<std::vector<DefRow>, DefTabCount> Rows;
    // 0..3 a tab holds changes not yet stored; 4 combines them on closing.
    std::array<bool, DefTabCount + 1> TabDirty{};

    // Opening: every tab filled from the model.
    void Form_Load();
    void FillDefGrid(int Index);

    int RowCount(int Index) const { return static_cast<int>(Rows[Index].size()); }
    DefRow& Row(int Index, int r) { return Rows[Index].at(static_cast<std::size_t>(r - 1)); }
    const DefRow& Row(int Index, int r) const { return Rows[Index].at(static_cast<std::size_t>(r - 1)); }

    // Whether a cell may be edited: not the code of a row from the model,
    // not the group list of a type.
    bool BeforeEdit(int Index, int r, int Col) const;
    // A typed value for columns 0..2: refused (with its message) when it
    // holds an apostrophe, a character the files that carry the cell would
    // cut it at, or another live row already has it. An accepted value is
    // stored as typed and the tab is marked changed.
    bool ValidateEdit(int Index, int r, int Col, const std::string& Text);
    // A key released in the description box: the text goes to row r.
    void DescriptionChanged(int Index, int r, const std::string& Text);
    // Heading-click sort (tabs 0..2): numbers by value, texts alphabetically.
    void SortByColumn(int Index, int Col, bool Ascending);

    // New: the new row's number, or 0 when refused.
    int cmdNew_Click(int Index);
    // Delete of row r: whether the row was marked deleted.
    bool cmdDelete_Click(int Index, int r);
    void CanDeleteRow(int Index, int r, std::string& Message, bool& Allowed) const;

    // Types... on the groups tab for current row r. showGroupEdit runs the
    // membership editor for a group code; r comes back as the row of the
    // same group after the groups were stored again.
    void cmdTypes_Click(int& r, const std::function<void(int16_t)>& showGroupEdit);

    // Stores one tab; the tab stays changed when a check refused it.
    void SaveDefinitionTab(int Index);
    bool HasDuplicateCodes(int Index) const;
    bool CheckRequiredFields(int Index) const;
    // Stores every changed tab; true when none is left changed.
    bool SaveAll();

    // OK: true when the window may close.
    bool cmdOK_Click() { return SaveAll(); }
    void cmdCancel_Click() { TabDirty.fill(false); }
    // The closing request; ShownTab is the tab on show. True: stay open.
    bool Form_QueryUnload(int ShownTab);

private:
    void SaveCoverTypes();
    void SaveStages();
    void SaveTransTypes();
    void SaveTransGroups();
    void StoreRows(int Index);
};
