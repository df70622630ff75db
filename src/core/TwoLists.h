#pragma once
// The transition group selector's choice, per mode: what the two lists and
// the three check boxes show when it opens, and what OK stores. 0: groups a
// run skips (gDisabledTransGroups); 1: groups the pathway diagram draws
// (gShownTransGroups, gPathwayFilter); 2: up to four transition-group
// graphs (gGraphTransGroups, gGraphLastIndex).
#include <array>
#include <string>
#include <vector>

enum TwoListsMode : int { TwoListsDisable = 0, TwoListsRedisplay = 1, TwoListsGraphs = 2 };

struct TwoListsItem {
    std::string Name;
    int Group = 0;  // the group code, the item's data
};

struct TwoListsChoice {
    std::vector<TwoListsItem> Available;
    std::vector<TwoListsItem> Selected;
    // "All Transitions", "Deterministic Transitions", "All Probabilistic Transitions".
    std::array<bool, 3> Checked{};
    std::array<bool, 3> CheckEnabled{true, true, true};
    int FilterIndex = 0;  // gPathwayFilter + 1
};

// The lists and boxes of the mode from the program-wide arrays. Mode 2 also
// clears the stored graph entries of slots 0..2 whose last-run total is not
// above 0.
TwoListsChoice LoadTwoLists(int mode);

// Mode 2: per slot 0..NumTTypes, the sum over timesteps 1..gYears of the
// maximum over simulations of the last run's transition-group statistics.
std::vector<double> TransGroupTotals();

// Stores the choice of the mode (groups: the item data of the right list in
// list order). Mode 2 with nothing chosen stores slot 0.
void SaveTwoListsChoice(int mode, const std::vector<int>& groups, const std::array<bool, 3>& checked,
                        int filterIndex);
void SaveDisabledGroups(const std::vector<int>& groups);
void SaveShownGroups(const std::vector<int>& groups, bool allTransitions, bool deterministic, int filterIndex);
void SaveGraphGroups(const std::array<bool, 3>& checked, const std::vector<int>& groups);
