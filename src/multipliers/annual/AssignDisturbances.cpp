/*
 * Edits which transition types belong to the year sequence group being edited, using
 * GroupSelection as a scratch table with one row per transition group. Open fills it from the
 * group's current members, ChooseGroup and SaveTypes move one group's checkbox list in and out of
 * it, and OK turns every row into the editor's member list. Checkbox changes reach GroupSelection
 * only through SaveTypes, which ChooseGroup and OK call whenever a group is shown.
 */
#include "multipliers/annual/AssignDisturbances.h"

#include <algorithm>

#include "core/CSession.h"
#include "platform/host.h"

namespace annual {

// Column 0 holds the count and slots 1..count hold the types. The second dimension grows for all
// rows when this row outgrows it. Duplicates are not checked, so a type already listed would
// appear twice.
void AssignDisturbances::Append(int g, int t) {
    const int c = GroupSelection(g, 0) + 1;
    if (c > GroupSelection.UBound(2)) GroupSelection.RedimPreserve(GroupSelection.UBound(1), c);
    GroupSelection(g, c) = static_cast<I16>(t);
    GroupSelection(g, 0) = static_cast<I16>(c);
}

// Only the first slot holding t is removed. Later slots shift down and the freed last slot is
// zeroed: with count 3 and t in slot 1, slots 2 and 3 move to 1 and 2, and slot 3 becomes 0. A
// type not in the row leaves the row unchanged.
void AssignDisturbances::RemoveFrom(int g, int t) {
    const int n = GroupSelection(g, 0);
    for (int j = 1; j <= n; ++j) {
        if (GroupSelection(g, j) != t) continue;
        for (int k = j; k < n; ++k) GroupSelection(g, k) = GroupSelection(g, k + 1);
        GroupSelection(g, n) = 0;
        GroupSelection(g, 0) = static_cast<I16>(n - 1);
        return;
    }
}

void AssignDisturbances::Open() {
    const Model& m = model();
    const int G = session().MaxDistGrps;
    GroupSelection.Redim(G, 1);
    const int y = ed_.gCurrentYSG;
    const int n = ed_.gYSGMembersEdit.InRange(y, 0) ? ed_.gYSGMembersEdit(y, 0) : 0;
    for (int j = 1; j <= n; ++j) {
        const int t = ed_.gYSGMembersEdit(y, j);
        // A type can sit in up to three transition groups (rows 1..3 of gTransTypeGroups), so a
        // member is listed under each of them. Group codes outside 1..G are ignored.
        for (int k = 1; k <= 3; ++k) {
            const int g = m.gTransTypeGroups.InRange(k, t) ? m.gTransTypeGroups(k, t) : 0;
            if (g > 0 && g <= G) Append(g, t);
        }
    }
    // A group is offered only if it has a name and at least one member type whose in-use flag is
    // 1.
    listGroup.clear();
    for (int g = 1; g <= G; ++g) {
        if (!m.gTransGroupNames.InRange(g) || m.gTransGroupNames(g).empty()) continue;
        if (!m.gTransGroupMembers.InRange(g, 0)) continue;
        bool inUse = false;
        for (int j = 1; j <= m.gTransGroupMembers(g, 0) && j <= m.gTransGroupMembers.UBound(2); ++j) {
            const int t = m.gTransGroupMembers(g, j);
            if (m.gTransTypeInUse.InRange(t) && m.gTransTypeInUse(t) == 1) inUse = true;
        }
        if (inUse) listGroup.push_back(g);
    }
    ShownGroup = -1;
    lstDistType.clear();
}

const std::vector<AssignDisturbances::Entry>& AssignDisturbances::ChooseGroup(int g) {
    const Model& m = model();
    // The previous group's checkboxes are stored before the list is replaced.
    if (ShownGroup > 0) SaveTypes();
    lstDistType.clear();
    for (int j = 1; j <= m.gTransGroupMembers(g, 0) && j <= m.gTransGroupMembers.UBound(2); ++j) {
        const int t = m.gTransGroupMembers(g, j);
        if (!m.gTransTypeInUse.InRange(t) || m.gTransTypeInUse(t) != 1) continue;
        bool selected = false;
        for (int i = 1; i <= GroupSelection(g, 0); ++i) selected = selected || GroupSelection(g, i) == t;
        lstDistType.push_back({t, m.gTransTypeNames(t), selected});
    }
    ShownGroup = g;
    // Each checkbox's starting state is kept so SaveTypes can tell which ones the user changed.
    InitialSelection.clear();
    for (const auto& e : lstDistType) InitialSelection.push_back(e.selected);
    return lstDistType;
}

void AssignDisturbances::SaveTypes() {
    if (ShownGroup <= 0) return;
    const Model& m = model();
    const int g = ShownGroup;
    std::vector<I16> kept;
    // A checkbox that changed also adds the type to, or removes it from, its other transition
    // groups. This keeps one type's selection the same under every group it appears in.
    for (std::size_t i = 0; i < lstDistType.size(); ++i) {
        const int t = lstDistType[i].type;
        const bool was = i < InitialSelection.size() && InitialSelection[i];
        for (int k = 1; k <= 3; ++k) {
            const int g2 = m.gTransTypeGroups(k, t);
            if (g2 <= 0 || g2 == g || g2 > GroupSelection.UBound(1)) continue;
            if (lstDistType[i].selected && !was) Append(g2, t);
            if (!lstDistType[i].selected && was) RemoveFrom(g2, t);
        }
        if (lstDistType[i].selected) kept.push_back(static_cast<I16>(t));
    }
    // The shown group's row becomes the checked types in list order. Slots past the new count keep
    // old values and are ignored through column 0.
    const int c = static_cast<int>(kept.size());
    if (c > GroupSelection.UBound(2)) GroupSelection.RedimPreserve(GroupSelection.UBound(1), c);
    for (int j = 1; j <= c; ++j) GroupSelection(g, j) = kept[static_cast<size_t>(j) - 1];
    GroupSelection(g, 0) = static_cast<I16>(c);
}

void AssignDisturbances::OK() {
    const Model& m = model();
    if (ShownGroup > 0) SaveTypes();
    const int y = ed_.gCurrentYSG;
    const int former = ed_.gYSGMembersEdit.InRange(y, 0) ? ed_.gYSGMembersEdit(y, 0) : 0;
    std::vector<I16> formerMembers;
    for (int j = 1; j <= former; ++j) formerMembers.push_back(ed_.gYSGMembersEdit(y, j));
    std::vector<I16> added;
    std::vector<bool> isAdded(static_cast<size_t>(m.gNumTransTypes) + 1, false);
    // Rows are walked in group order, and isAdded takes each type only once, so a type selected
    // under several groups becomes a single member.
    for (int g = 1; g <= GroupSelection.UBound(1); ++g) {
        for (int j = 1; j <= GroupSelection(g, 0); ++j) {
            const int t = GroupSelection(g, j);
            if (t <= 0 || t > m.gNumTransTypes || isAdded[static_cast<size_t>(t)]) continue;
            const int z = ed_.gTypeYSGEdit.InRange(t) ? ed_.gTypeYSGEdit(t) : 0;
            // A type already in another year sequence group joins this one only if the user agrees
            // to remove it from that group. On No its slot is zeroed, so SummaryNames no longer
            // lists it.
            if (z >= 1 && z != y) {
                const std::string q = "The disturbance \"" + m.gTransTypeNames(t) +
                                      "\"is already part of another YSG (#" + std::to_string(z) +
                                      "). Do you wish to remove it from that YSG? "
                                      "Note that if the disturbance remains part of that YSG, the "
                                      "disturbance will not be added to the current YSG.";
                if (MsgBox(q, mb::YesNo) != mb::Yes) {
                    GroupSelection(g, j) = 0;
                    continue;
                }
                ed_.RemoveMember(z, t);
            }
            added.push_back(static_cast<I16>(t));
            isAdded[static_cast<size_t>(t)] = true;
        }
    }
    const int n = static_cast<int>(added.size());
    if (n > ed_.gYSGMembersEdit.UBound(2))
        ed_.gYSGMembersEdit.RedimPreserve(ed_.gYSGMembersEdit.UBound(1), n);
    for (int j = 1; j <= ed_.gYSGMembersEdit.UBound(2); ++j)
        ed_.gYSGMembersEdit(y, j) = j <= n ? added[static_cast<size_t>(j) - 1] : 0;
    ed_.gYSGMembersEdit(y, 0) = static_cast<I16>(n);
    // Former members that were not added back and still point at this group are cleared. Then
    // every added type is pointed at it.
    for (I16 t : formerMembers)
        if (t > 0 && t <= m.gNumTransTypes && !isAdded[static_cast<size_t>(t)] && ed_.gTypeYSGEdit.InRange(t) &&
            ed_.gTypeYSGEdit(t) == y)
            ed_.gTypeYSGEdit(t) = 0;
    for (I16 t : added) ed_.gTypeYSGEdit(t) = static_cast<I16>(y);
}

std::vector<std::string> AssignDisturbances::SummaryNames() const {
    const Model& m = model();
    std::vector<std::string> names;
    std::vector<int> seen;
    for (int g = 1; g <= GroupSelection.UBound(1); ++g)
        for (int j = 1; j <= GroupSelection(g, 0); ++j) {
            const int t = GroupSelection(g, j);
            // Zeroed slots, including those refused in OK, are skipped.
            if (t <= 0 || std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
            seen.push_back(t);
            names.push_back(m.gTransTypeNames(t));
        }
    return names;
}

}  // namespace annual
