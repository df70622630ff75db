#pragma once
// The "Trends" window's rules: the group and type list, the step grid that
// Apply builds, storing its values into the working table, the predefined
// curves, the value check, the graph's points and OK. The window
// (ui/frmTrend) only shows them.
#include <string>
#include <utility>
#include <vector>

#include "multipliers/landscape/TrendFile.h"

namespace landscape {

struct TrendDistRow {
    bool group = false;  // an outline node: a transition group
    int type = 0;        // the type index of a type row
    std::string text0;   // "Dist.Group"
    std::string text1;   // "Dist.Type"
};

struct TrendStepRow {
    int step = 0;
    std::string value;
    bool hidden = false;
};

class TrendEditor {
public:
    TrendTable work;
    std::vector<TrendDistRow> dist;   // gridDist's data rows
    std::vector<TrendStepRow> steps;  // gridMult's data rows (timesteps 0..)
    std::string txtYears;
    std::string txtStep = "10";
    bool multOff = false;         // MenuMultOff's check mark
    int selected = -1;            // the selected gridDist row, -1 none
    bool edited = false;
    bool gridVisible = false;     // gridMult shown
    bool graphVisible = false;
    std::vector<std::pair<double, double>> graphPoints;  // what the graph shows

    void Form_Load();
    // Apply: false when an error was shown and nothing changed.
    bool cmdApply_Click();
    // A click on data row i of gridDist (-1: the heading row).
    void GridDistClick(int i);
    void StoreTrendGrid();
    // Predefined curve 0..4 ("No trend" .. "Fast decrease").
    void MenuMultPreTypes_Click(int index);
    // Validate-edit of a value cell: the text to keep, or false when the
    // user cancelled (the cell stays in editing).
    bool ValidateEdit(std::string& text);
    // Redraw: the points to draw, or an empty list after a message.
    std::vector<std::pair<double, double>> cmdRedraw_Click();
    void MenuMultOff_Click();
    // True when the window closes.
    bool cmdOK_Click();
    // File > Open and File > Save.
    void MenuFileOpen_Click();
    void MenuFileSave_Click();
};

}  // namespace landscape
