/*
 * Builds an outline grid of transition groups and their types, whose LCF column shows the variable
 * each type is linked to, and keeps a list of chosen types for one variable. Double-clicks add
 * types to the list, skipping types already in it, or remove list items. cmdOK_Click writes the
 * list into row v of gLCFLinks and points gTypeLCF of each listed type at v.
 */
#include "multipliers/landscape/LCFDistEditor.h"

#include <algorithm>

#include "core/model/Model.h"

namespace lcm {

void CLCFDistEditor::Form_Load(const std::vector<std::string>& variableNames) {
    const Model& m = model();
    grid.Reset({"Dist. Group", "Dist. Type", "LCF"});
    // Stops at the lower of the two group bounds, so a group missing from either table is not
    // read.
    const int groups = std::min<int>(m.gTransGroupNames.UBound(), m.gTransGroupMembers.UBound(1));
    for (int g = 1; g <= groups; ++g) {
        std::vector<int> members;
        for (int j = 1; j <= m.gTransGroupMembers(g, 0) && j <= m.gTransGroupMembers.UBound(2); ++j)
            members.push_back(m.gTransGroupMembers(g, j));
        AddOutlineGroup(grid, m.gTransGroupNames(g), nullptr, members, [&](int r, int t) {
            const int v = t <= m.gTypeLCF.UBound() ? m.gTypeLCF(t) : 0;
            // v counts from 1 into variableNames. A value of 0 or one past the list leaves the
            // cell as it is.
            if (v > 0 && v <= static_cast<int>(variableNames.size()))
                grid.Cell(r, 2) = variableNames[static_cast<std::size_t>(v - 1)];
        });
    }
    grid.expanded = false;
}

void CLCFDistEditor::Form_Activate(int variable, const std::string& useName) {
    CurrentVariable = variable;
    // Starts at row 1 because row 0 is the header. Types whose LCF cell shows useName are put in
    // the list.
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.Cell(r, 2) == useName) AddDistToList(r);
}

void CLCFDistEditor::AddDistToList(int row) {
    if (row < 1 || row >= grid.Rows() || grid.rows[static_cast<std::size_t>(row)].group) return;
    const int t = grid.rows[static_cast<std::size_t>(row)].data;
    if (t < 0) return;
    for (const auto& item : lstDist)
        if (item.second == t) return;
    lstDist.emplace_back(grid.Cell(row, 1), t);
}

void CLCFDistEditor::GridDblClick(int row) {
    if (row < 1 || row >= grid.Rows()) return;
    grid.row = row;
    if (!grid.rows[static_cast<std::size_t>(row)].group) {
        AddDistToList(row);
        return;
    }
    for (int r = row + 1; r < grid.Rows() && !grid.rows[static_cast<std::size_t>(r)].group; ++r) AddDistToList(r);
}

void CLCFDistEditor::ListDblClick(int index) {
    if (index < 0 || index >= static_cast<int>(lstDist.size())) return;
    lstDist.erase(lstDist.begin() + index);
}

void CLCFDistEditor::cmdOK_Click() {
    Model& m = model();
    const int v = CurrentVariable;
    const int n = static_cast<int>(lstDist.size());
    if (v < 0 || v > m.gLCFLinks.UBound(1)) return;
    // Widens the table so column n exists. Column 0 holds the count, so later slots in row v are
    // not read as part of the list.
    if (m.gLCFLinks.UBound(2) < n) m.gLCFLinks.RedimPreserve(m.gLCFLinks.UBound(1), n);
    m.gLCFLinks(v, 0) = static_cast<I16>(n);
    for (int i = 0; i < n; ++i) {
        const int t = lstDist[static_cast<std::size_t>(i)].second;
        m.gLCFLinks(v, i + 1) = static_cast<I16>(t);
        if (t <= m.gTypeLCF.UBound()) m.gTypeLCF(t) = static_cast<I16>(v);
    }
}

}  // namespace lcm
