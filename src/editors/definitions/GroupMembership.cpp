/*
 * Keeps one transition group's membership as two lists of type indexes, Available and Selected,
 * each in case-insensitive order of type name, and writes them back to the model. FillTypeLists
 * reads the group's row of gTransGroupMembers. The move methods shift types between the lists,
 * refusing a type whose third slot in gTransTypeGroups is taken and a type with no other group.
 * StoreMembers rewrites the member row, with its count in column 0, and adds or removes the group
 * in each type's three slots, only when OK or the Yes answer finds Changed set.
 */
#include "editors/definitions/GroupMembership.h"

#include <algorithm>
#include <cctype>

#include "core/StatusStrip.h"
#include "editors/EditorErrors.h"
#include "core/model/Model.h"
#include "platform/host.h"

namespace {

constexpr const char* kForm = "GroupEdit";

// Each char goes through unsigned char because std::tolower is undefined for negative values other
// than EOF.
bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// Slot k (1..3) of type t; indexes outside gTransTypeGroups read as an empty slot, 0.
int16_t Slot(int k, int t) {
    const auto& tg = model().gTransTypeGroups;
    return tg.InRange(k, t) ? tg(k, t) : int16_t{0};
}

// Positions highest first, so erasing one never shifts a position still to come; duplicates and
// positions outside 0..size-1 are dropped. Example: {2, 0, 2, 7} with size 3 gives {2, 0}.
std::vector<int> DescendingPositions(std::vector<int> p, std::size_t size) {
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    p.erase(std::remove_if(p.begin(), p.end(), [&](int i) { return i < 0 || i >= static_cast<int>(size); }),
            p.end());
    std::reverse(p.begin(), p.end());
    return p;
}

}  // namespace

std::string GroupMembership::TypeName(int16_t t) {
    const auto& names = model().gTransTypeNames;
    return names.InRange(t) ? names(t) : std::string();
}

std::string GroupMembership::GroupName() const {
    const auto& names = model().gTransGroupNames;
    return names.InRange(TransGroup) ? names(TransGroup) : std::string();
}

void GroupMembership::Insert(std::vector<int16_t>& list, int16_t t) {
    const std::string name = TypeName(t);
    // upper_bound puts t after every equal name, so equal names keep their insertion order; the
    // list must already be in this order.
    auto at = std::upper_bound(list.begin(), list.end(), name,
                               [](const std::string& n, int16_t x) { return LessNoCase(n, TypeName(x)); });
    list.insert(at, t);
}

void GroupMembership::FillTypeLists() {
    Available.clear();
    Selected.clear();
    const Model& m = model();
    const auto& members = m.gTransGroupMembers;
    for (int16_t t = 1; t <= m.gNumTransTypes; ++t) {
        bool member = false;
        // A group outside the table's rows leaves every type Available; every column of the row is
        // scanned, not only the first members(G, 0).
        if (TransGroup >= 0 && TransGroup <= members.UBound(1))
            for (int j = 1; j <= members.UBound(2); ++j)
                if (members(TransGroup, j) == t) member = true;
        Insert(member ? Selected : Available, t);
    }
    Changed = false;
}

void GroupMembership::cmdRight_Click(std::vector<int> Positions) {
    HandleErrors(kForm, "cmdRight_Click", [&] {
        if (!FormEditable) return;
        // Set before any check, so a click that moves nothing still counts as a change.
        Changed = true;
        std::string refused;
        std::vector<int16_t> moving;
        for (int i : DescendingPositions(std::move(Positions), Available.size())) {
            const int16_t t = Available[static_cast<std::size_t>(i)];
            // A type with all three slots taken stays; the refused names are collected from the
            // bottom of the list upward.
            if (Slot(3, t) != 0) {
                refused += (refused.empty() ? "" : ",") + TypeName(t);
                continue;
            }
            Available.erase(Available.begin() + i);
            moving.push_back(t);
        }
        // Inserted only after all erasures, since the positions refer to Available as it stood.
        for (int16_t t : moving) Insert(Selected, t);
        if (!refused.empty())
            MsgBox("The following Transition Type(s) already belong to three Transition groups and cannot be "
                   "allocated to this group:\r\n" + refused,
                   mb::Exclamation);
    });
}

void GroupMembership::cmdLeft_Click(std::vector<int> Positions) {
    HandleErrors(kForm, "cmdLeft_Click", [&] {
        if (!FormEditable) return;
        Changed = true;
        std::vector<int16_t> moving;
        for (int i : DescendingPositions(std::move(Positions), Selected.size())) {
            const int16_t t = Selected[static_cast<std::size_t>(i)];
            bool other = false;
            for (int k = 1; k <= 3; ++k)
                if (Slot(k, t) != 0 && Slot(k, t) != TransGroup) other = true;
            // break stops at the first type that must stay; types at higher positions already
            // taken out still move, lower ones are not looked at.
            if (!other) {
                MsgBox("This Transition Type cannot be removed from the group since this is the only Transition "
                       "Group it belongs to.",
                       mb::Exclamation);
                break;
            }
            Selected.erase(Selected.begin() + i);
            moving.push_back(t);
        }
        for (int16_t t : moving) Insert(Available, t);
    });
}

void GroupMembership::StoreMembers() {
    Model& m = model();
    auto& members = m.gTransGroupMembers;
    const int G = TransGroup;
    members.at(G, 0);
    // Clears the old members up to the old count; the columns then grow, keeping their contents,
    // when the new count exceeds them.
    for (int j = 1; j <= members(G, 0) && j <= members.UBound(2); ++j) members(G, j) = 0;
    const int n = static_cast<int>(Selected.size());
    if (n > members.UBound(2)) members.RedimPreserve(members.UBound(1), n);
    for (int j = 1; j <= n; ++j) members(G, j) = Selected[static_cast<std::size_t>(j - 1)];
    members(G, 0) = static_cast<I16>(n);

    auto& tg = m.gTransTypeGroups;
    for (int16_t t : Selected) {
        // A type already holding the group is skipped; otherwise the first empty slot gets it, and
        // with all three taken nothing is written.
        if (Slot(1, t) == G || Slot(2, t) == G || Slot(3, t) == G) continue;
        for (int k = 1; k <= 3; ++k) {
            if (tg.at(k, t) == 0) {
                tg(k, t) = static_cast<I16>(G);
                break;
            }
        }
    }
    for (int16_t t : Available) {
        for (int k = 1; k <= 3; ++k) {
            // Removing the group closes the gap: slots (G, 5, 7) become (5, 7, 0), and (4, G, 7)
            // become (4, 7, 0).
            if (Slot(k, t) != G) continue;
            if (k == 1) tg(1, t) = tg(2, t);
            if (k <= 2) tg(2, t) = tg(3, t);
            tg(3, t) = 0;
        }
    }
}

void GroupMembership::OKcmd_Click() {
    HandleErrors(kForm, "OKcmd_Click", [&] {
        if (!Changed) return;
        StoreMembers();
        statusStrip().SetModified(true);
        Changed = false;
    });
}

void GroupMembership::Cancelcmd_Click() {
    Canceled = true;
    Changed = false;
}

bool GroupMembership::Form_QueryUnload() {
    bool stay = false;
    HandleErrors(kForm, "Form_QueryUnload", [&] {
        if (!Changed) return;
        // Yes stores as OK does, No drops the changes, Cancel or any other answer keeps the dialog
        // open.
        switch (MsgBox("Do you want to save the changes?", mb::YesNoCancel | mb::Exclamation)) {
        case mb::Yes:
            StoreMembers();
            statusStrip().SetModified(true);
            Changed = false;
            break;
        case mb::No: Changed = false; break;
        default: stay = true; break;
        }
    });
    return stay;
}
