#pragma once
// The "Define Landscape Condition Variables" window's rules: its rows from
// the committed variables, adding rows, the row prompt of "Add
// Disturbances", the checks and the commit of OK, and the window's file
// commands. The window (ui/frmLCFVars) only shows them.
#include <functional>
#include <string>
#include <vector>

#include "multipliers/landscape/LCFFile.h"

namespace landscape {

// The link dialog (frmLCFDist) for one variable: its row, its name and the
// working tables it changes.
using LCFLinkDialog = std::function<void(int row, const std::string& name, LCFWorking& work)>;
LCFLinkDialog& lcfLinkDialog();

class LCFVarsEditor {
public:
    std::vector<LCFGridRow> rows;  // grid row r is rows[r - 1]; cell 0 the row number
    LCFWorking work;
    NumericAttributeNames attrs;
    bool noAttributes = false;

    // False when the project has no numerical attributes (after the message).
    bool Form_Load();
    static std::string Instructions();
    // Links the types of row r through the link dialog and refreshes its Dists cell.
    void LinkDisturbances(int r);
    // "Add Disturbances": asks for the row and links it.
    void cmdDist_Click();
    void cmdAdd_Click();
    // Checks, then commits; true when the window closes.
    bool cmdOK_Click();
    void MenuFileLoad_Click();
    void MenuFileSave_Click();

private:
    void SetRow(int r, const MArray<Variant, 2>& defs, bool blankZeroBreaks);
};

}  // namespace landscape
