/*
 * Moves the transition group selector's choices between the model's program-wide arrays and a
 * TwoListsChoice. For modes 0 and 1, LoadTwoLists splits the groups that have members by their
 * marks in the disabled or shown slot array. For mode 2, it offers every named group and rebuilds
 * the graph choice from gGraphTransGroups and the last run's totals, erasing stale box entries.
 * The Save functions rewrite the same arrays from the dialog's result. Group g is always kept at
 * TransGroupSlot(g), and graph slots 0..2 stand for the three check boxes.
 */
#include "core/TwoLists.h"

#include <algorithm>

#include "core/CSession.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/host.h"

namespace {

constexpr int MaxGraphEntries = 4;

// The group count is bounded by both the session maximum and the names array, so the loops below
// stay inside both.
int Groups(const Model& m) { return std::min<int>(session().MaxDistGrps, m.gTransGroupNames.UBound()); }

// A group has members when entry 0 of its row is above 0; a group outside the array has none.
bool HasMembers(const Model& m, int g) { return m.gTransGroupMembers.InRange(g, 0) && m.gTransGroupMembers(g, 0) > 0; }

// Reads 0 outside the array, so a short or empty slot array marks nothing.
I16 Slot(const MArray<I16, 1>& a, int s) { return a.InRange(s) ? a(s) : I16(0); }

// Every slot 0 (a fresh 0..NumTTypes), then 1 in the slots of the groups.
void MarkGroups(MArray<I16, 1>& slots, const std::vector<int>& groups) {
    // A group whose slot falls outside 0..NumTTypes is skipped.
    slots.Redim(session().NumTTypes());
    slots.Fill(0);
    for (int g : groups)
        if (slots.InRange(TransGroupSlot(g))) slots(TransGroupSlot(g)) = 1;
}

}  // namespace

std::vector<double> TransGroupTotals() {
    const Model& m = model();
    // One total per slot 0..NumTTypes, all 0 when there are no statistics.
    std::vector<double> total(session().NumTTypes() + 1, 0.0);
    const auto& st = m.gTransTypeStats;
    // The figure summed is row 3 of the first dimension; with fewer rows every total stays 0.
    if (st.Empty() || st.UBound(1) < 3) return total;
    // Bounded by both the run's years and the timesteps held, and likewise for slots; for example,
    // gYears 50 with statistics for 40 timesteps sums 1..40.
    const int years = std::min<int>(runSettings().gYears, st.UBound(2));
    const int slots = std::min<int>(static_cast<int>(total.size()) - 1, st.UBound(3));
    for (int s = 0; s <= slots; ++s)
        for (int y = 1; y <= years; ++y) total[s] += st(3, y, s);
    return total;
}

TwoListsChoice LoadTwoLists(int mode) {
    Model& m = model();
    TwoListsChoice c;
    const int G = Groups(m);
    auto item = [&](int g) { return TwoListsItem{m.gTransGroupNames(g), g}; };
    if (mode == TwoListsDisable || mode == TwoListsRedisplay) {
        const auto& slots = mode == TwoListsDisable ? m.gDisabledTransGroups : m.gShownTransGroups;
        for (int g = 1; g <= G; ++g) {
            if (!HasMembers(m, g)) continue;
            // Disable takes a slot only when it is exactly 1; redisplay takes any positive mark.
            const bool chosen = mode == TwoListsDisable ? Slot(slots, TransGroupSlot(g)) == 1
                                                        : Slot(slots, TransGroupSlot(g)) >= 1;
            (chosen ? c.Selected : c.Available).push_back(item(g));
        }
        if (mode == TwoListsRedisplay) {
            c.Checked[0] = Slot(m.gShownTransGroups, SlotAllTransitions) != 0;
            c.Checked[1] = Slot(m.gShownTransGroups, SlotDeterministic) != 0;
            // gPathwayFilter -1..1 maps to index 0..2; values outside are clamped to the nearer
            // end.
            c.FilterIndex = std::clamp<int>(m.gPathwayFilter + 1, 0, 2);
        }
        return c;
    }
    const std::vector<double> total = TransGroupTotals();
    // A box whose slot had no transitions in the last run is disabled.
    for (int s = 0; s < 3; ++s) c.CheckEnabled[s] = total[s] > 0;
    for (int g = 1; g <= G; ++g)
        if (!m.gTransGroupNames(g).empty()) c.Available.push_back(item(g));
    // Reads at most four stored entries, fewer when the array is shorter.
    for (int i = 0; i < MaxGraphEntries && i <= m.gGraphTransGroups.UBound(); ++i) {
        const int slot = m.gGraphTransGroups(i);
        if (slot == -1) continue;
        // Slots below 3 are the check boxes. A negative one, or one whose total is 0, is erased
        // from the model; otherwise its box is checked.
        if (slot < 3) {
            if (slot < 0 || total[slot] <= 0)
                m.gGraphTransGroups(i) = -1;
            else
                c.Checked[slot] = true;
            continue;
        }
        // A stored group moves from Available to Selected in stored order. A slot whose group is
        // no longer offered stays stored but is not shown.
        auto it = std::find_if(c.Available.begin(), c.Available.end(),
                               [&](const TwoListsItem& x) { return TransGroupSlot(x.Group) == slot; });
        if (it == c.Available.end()) continue;
        c.Selected.push_back(*it);
        c.Available.erase(it);
    }
    return c;
}

void SaveDisabledGroups(const std::vector<int>& groups) { MarkGroups(model().gDisabledTransGroups, groups); }

// The two box marks are written after the group slots, so a group cannot clear them.
void SaveShownGroups(const std::vector<int>& groups, bool allTransitions, bool deterministic, int filterIndex) {
    Model& m = model();
    MarkGroups(m.gShownTransGroups, groups);
    if (allTransitions) m.gShownTransGroups(SlotAllTransitions) = 1;
    if (deterministic) m.gShownTransGroups(SlotDeterministic) = 1;
    // filterIndex 0..2 is stored as -1..1, the inverse of the load.
    m.gPathwayFilter = static_cast<I16>(filterIndex - 1);
}

void SaveGraphGroups(const std::array<bool, 3>& checked, const std::vector<int>& groups) {
    Model& m = model();
    // Four entries 0..3, all -1 for unused, and no last index until one is stored.
    m.gGraphTransGroups.Redim(MaxGraphEntries - 1);
    m.gGraphTransGroups.Fill(-1);
    m.gGraphLastIndex = -1;
    std::vector<int> slots;
    // Boxes come first, in box order, then groups in list order. For example, boxes 0 and 2 with
    // three groups give five slots, and the fifth brings the message.
    for (int s = 0; s < 3; ++s)
        if (checked[s]) slots.push_back(s);
    for (int g : groups) slots.push_back(TransGroupSlot(g));
    int k = 0;
    for (int slot : slots) {
        if (k == MaxGraphEntries) {
            MsgBox("More than 4 graphs were chosen.\nOnly the first four will be shown.", mb::Information);
            break;
        }
        m.gGraphTransGroups(k) = static_cast<I16>(slot);
        m.gGraphLastIndex = static_cast<I16>(k++);
    }
    // With nothing chosen, the all-transitions slot becomes the single entry, so there is always
    // one graph.
    if (k == 0) {
        m.gGraphTransGroups(0) = SlotAllTransitions;
        m.gGraphLastIndex = 0;
    }
}

void SaveTwoListsChoice(int mode, const std::vector<int>& groups, const std::array<bool, 3>& checked,
                        int filterIndex) {
    switch (mode) {
    case TwoListsDisable: SaveDisabledGroups(groups); break;
    case TwoListsRedisplay: SaveShownGroups(groups, checked[0], checked[1], filterIndex); break;
    case TwoListsGraphs: SaveGraphGroups(checked, groups); break;
    // Any other mode stores nothing.
    default: break;
    }
}
