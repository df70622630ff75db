#pragma once
// The "Time Since Disturbance Groups" editor's rules: the rows of its grid,
// the group filter, the bulk change and what OK and the close question
// store in gTSDGroupDict. The window (ui/frmTSDGroups) only shows them.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace landscape {

// One data row of the grid: a transition-type index in ascending order;
// rows of indices without a type stay empty (Number 0) at the bottom.
struct TSDRow {
    int16_t Number = 0;    // "TT ID", and the key of "Transition Type"
    std::string Code;      // "TT Code"
    std::string Name;      // what "Transition Type" displays
    int16_t Group = 0;     // "Associated TSD Group": 0 (none) or a group code
    std::string Placeholder;
    std::string InUse;     // "1", "0", "" for an empty row
    std::array<std::string, 3> TG;
    bool Hidden = false;
};

class TSDGroupsEditor {
public:
    std::vector<TSDRow> Rows;
    // Translated lists of columns 2 and 3: (number, text); the group list
    // starts with (0, "(none)").
    std::vector<std::pair<int, std::string>> TypeList;
    std::vector<std::pair<int, std::string>> GroupList;
    bool Changed = false;
    std::string Filter;        // text of the selected cboFilter entry, "" for none
    bool ShowInUseOnly = false;  // chkShowInUse

    // SetUpTSDGrid, FillTSDGrid and ApplyTSDFilter.
    void Form_Load();
    void ApplyTSDFilter();
    // Any click in the grid.
    void GridClick() { Changed = true; }
    // Only "Associated TSD Group" is edited.
    static bool CanEdit(int col) { return col == 3; }
    // The text shown for a group number.
    std::string GroupText(int group) const;
    // A bulk change to group g of every visible row; the number of rows changed.
    int BulkSet(int16_t g);
    // gTSDGroupDict from every data row, hidden ones included.
    void SaveTSDGroups() const;
    // OK: stores, marks the project modified when changed. False when the
    // store failed (reported); the window then stays open.
    bool cmdOK_Click();
    void cmdCancel_Click() { Changed = false; }
    // The close box: true when the window may close.
    bool Form_QueryUnload();
};

// The associated TSD groups used by the transitions of the current pathway
// set, in the order first met (class by class, pathway by pathway).
std::vector<int16_t> GetTSDGroupsUsed();

}  // namespace landscape
