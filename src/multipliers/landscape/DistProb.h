#pragma once
// The "Disturbance Probability Multipliers" window's rules: one grid of a
// group row and its type rows per transition group, holding each type's
// multiplier per management region, its target minimum and maximum area,
// and each group's area limits per time interval. OK and Save store the
// grid into gProbMult and gGroupAreaLimits; Apply folds the multipliers into
// the pathway probabilities for good. The window (ui/DistProb) only shows
// the grid and passes the user's edits here.
#include <functional>
#include <string>
#include <vector>

#include "core/model/MArray.h"

namespace landscape {

struct DistProbRow {
    bool Group = false;   // an outline node: the group row
    int Data = 0;         // group code on a group row, type index on a type row
    std::vector<std::string> Cells;
};

class DistProbEditor {
public:
    // Grid rows are numbered as the window's: rows 0 and 1 are the headers,
    // the first group row is row 2.
    std::vector<std::string> Header0, Header1;
    std::vector<DistProbRow> Rows;
    int Cols() const { return static_cast<int>(Header0.size()); }
    int LastRow() const { return static_cast<int>(Rows.size()) + 1; }
    DistProbRow& Row(int r) { return Rows.at(static_cast<std::size_t>(r - 2)); }
    const DistProbRow& Row(int r) const { return Rows.at(static_cast<std::size_t>(r - 2)); }

    bool Loaded = false;
    int LastTypeCol = 0;  // the "Max Area " column; interval columns follow it
    MArray<float, 2> WorkMults;
    MArray<float, 2> WorkGroupLimits;
    int SavedIntervalCount = 0;
    MArray<int16_t, 1> SavedIntervalStarts;
    MArray<float, 2> SavedGroupLimits;

    // What the window shows besides the grid.
    bool UseMults = false;  // chkUseMults
    std::string MenuViewRegions = "Show Regions";
    std::string MenuViewDists = "Show All Disturbances";
    std::string MenuViewIntervals = "Show Time Intervals";
    bool MenuRemIntEnabled = false;
    bool RegionsHidden = false;
    bool Collapsed = false;

    void Form_Load();
    void FillMultiplierGrid(const MArray<float, 2>& table);
    // Resizes limits to the current intervals and shows them in the interval columns.
    void ShowIntervalColumns(MArray<float, 2>& limits);
    void StoreGridMultipliers();

    // Grid events. BeforeEdit false refuses the edit.
    bool BeforeEdit(int row, int col);
    static std::string ValidateEdit(const std::string& typed);
    void AfterEdit(int row, int col, const std::string& text);
    void DeleteKey(int row, int col);

    // The buttons; true when the window closes.
    bool OKBut_Click();
    void CancelBut_Click();
    bool ApplyBut_Click();
    void cmdReset_Click();

    void MenuViewRegions_Click();
    void MenuViewDists_Click();
    void MenuViewIntervals_Click();
    // editIntervals shows the interval editor in its "Dist" mode and tells
    // whether it changed the intervals.
    void MenuSetInt_Click(const std::function<bool()>& editIntervals);
    void MenuRemInt_Click();
    void MenuFileSave_Click();
    void MenuFileLoad_Click();

private:
    void SetCols(int n);
    bool IntervalColumnsShown() const { return Cols() > LastTypeCol + 1; }
    // The group limits the interval columns hold.
    void CaptureGroupLimits(MArray<float, 2>& limits) const;
    // Every row of type t but the group rows gets text in col (and in the
    // region columns when col is "All Regs").
    void SpreadToType(int t, int col, const std::string& text);
};

}  // namespace landscape
