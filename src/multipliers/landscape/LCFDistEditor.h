#pragma once
// The dialog that chooses the transition types driving one landscape
// feedback variable (frmLCFDist): types in use under their groups with the
// variable each is linked to, and the list being built for this variable.
// OK writes the list into the variables editor's working links (gLCFLinks,
// gTypeLCF).
#include <string>
#include <utility>
#include <vector>

#include "multipliers/landscape/LandChgGrid.h"

namespace lcm {

class CLCFDistEditor {
public:
    // variableNames[v - 1]: the variables editor's column-1 text of row v.
    void Form_Load(const std::vector<std::string>& variableNames);
    // labRow and labUse as the caller set them: the list starts with the
    // types whose LCF cell shows `useName`.
    void Form_Activate(int variable, const std::string& useName);
    void AddDistToList(int row);
    // A double-click on grid row `row`: a group row adds all its types.
    void GridDblClick(int row);
    // Removes list item `index` (from 0); -1 when nothing is selected.
    void ListDblClick(int index);
    void cmdOK_Click();

    MultGrid grid;
    std::vector<std::pair<std::string, int>> lstDist;  // type name, type index
    int CurrentVariable = 0;
};

}  // namespace lcm
