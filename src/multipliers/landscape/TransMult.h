#pragma once
// The "Transition Probability Multipliers" editor's rules: its grid rows
// (one per region and named transition type), the group filter, the edit
// and bulk-change rules, the write-back into gProbMult and Update
// Probabilities. The window (ui/frmTransMult) only shows them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace landscape {

struct TransMultRow {
    std::string RegionName;  // "Region"
    int16_t Region = 0;      // "RegionID"
    int16_t Number = 0;      // "TT ID"
    std::string Code;        // "TT Code"
    std::string Name;        // "Transition Type"
    std::string Mult;        // "Probability Multiplier"
    std::string InUse;       // "In Use"
    std::array<std::string, 3> TG;
    bool Hidden = false;
};

class TransMultEditor {
public:
    std::vector<TransMultRow> Rows;
    bool Changed = false;
    std::string Filter;  // text of the selected cboFilter entry, "" for none

    // BuildMultiplierGrid and ApplyGroupFilter; the changed flag cleared.
    void Form_Load();
    void BuildMultiplierGrid();
    void ApplyGroupFilter();
    static bool CanEdit(int col) { return col == 5; }
    // The cell text an edit leaves: blanks removed, "" counts as 1, "." as 0,
    // then the number in its shortest form.
    static std::string CleanMultiplier(const std::string& typed);
    // After an edit of row i's multiplier.
    void AfterEdit(std::size_t i, const std::string& typed);
    // "Change All Values To:" with the box's text; returns the rows changed.
    // A box without a number changes nothing.
    int BulkSet(const std::string& boxText);
    // Visible rows into gProbMult.
    void SaveMultiplierGrid() const;
    // OK: writes and marks the project modified only when changed.
    void cmdOK_Click();
    // Update Probabilities: true when the window closes (the user said Yes).
    bool cmdUpdate_Click();
};

// Multiplies gPathProb of every probabilistic pathway of the current set in
// each region by the type's multiplier, capping the product at 1.
void UpdateProbabilities();

}  // namespace landscape
