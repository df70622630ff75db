#pragma once
// The assignment of transition types to the year sequence group being
// edited (frmAddDist without its window). Works on the group editor's
// working lists only.
#include <string>
#include <vector>

#include "multipliers/annual/YearSequenceGroups.h"

namespace annual {

class AssignDisturbances {
public:
    explicit AssignDisturbances(YsgEditor& editor) : ed_(editor) {}

    // Fills GroupSelection and the listed groups.
    void Open();
    std::vector<int> listGroup;  // group codes, list order

    // The type list of a chosen group: type indexes and their selection.
    struct Entry {
        int type;
        std::string name;
        bool selected;
    };
    const std::vector<Entry>& ChooseGroup(int g);
    std::vector<Entry> lstDistType;
    int ShownGroup = -1;

    // Stores the type list's selection for the shown group.
    void SaveTypes();
    // Builds the member list of the current group (asks before moving a
    // type out of another group).
    void OK();
    // Names of every type under every group of the selection, each once.
    std::vector<std::string> SummaryNames() const;

    MArray<I16, 2> GroupSelection;  // (g, 0 count | 1..c type)

private:
    void Append(int g, int t);
    void RemoveFrom(int g, int t);
    YsgEditor& ed_;
    std::vector<bool> InitialSelection;
};

}  // namespace annual
