#pragma once
// The rules of the "Types for Transition Group" dialog: which transition
// types belong to one group, the moves between the two lists with their
// refusals, and the store that keeps the group's member list and the
// types' group slots consistent.
#include <cstdint>
#include <string>
#include <vector>

class GroupMembership {
public:
    int32_t TransGroup = 0;
    bool Canceled = false;
    bool FormEditable = false;

    // Type indexes, each list in alphabetical order of the type names.
    std::vector<int16_t> Available;
    std::vector<int16_t> Selected;
    bool Changed = false;

    // Loading: the lists from the model.
    void FillTypeLists();
    std::string GroupName() const;
    static std::string TypeName(int16_t t);

    // Moves the items at these positions (from 0) of one list to the
    // other; the positions of every item for ">>" and "<<".
    void cmdRight_Click(std::vector<int> Positions);
    void cmdLeft_Click(std::vector<int> Positions);
    // Stores when something changed; the dialog closes in every case.
    void OKcmd_Click();
    void Cancelcmd_Click();
    // Closing by other means; true keeps the dialog open.
    bool Form_QueryUnload();

    void StoreMembers();

private:
    static void Insert(std::vector<int16_t>& list, int16_t t);
};
