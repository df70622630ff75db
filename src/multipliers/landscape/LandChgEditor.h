#pragma once
// The editors behind the landscape condition multipliers window (frmLandChg)
// and the landscape feedback multipliers window (frmLCFVals): the grid they
// show, their edit rules, OK, Save and Load. The windows forward their
// events here and show the grid and the chart points.
#include <string>

#include "core/model/MArray.h"
#include "multipliers/landscape/LandChgGrid.h"
#include "sim/landscape_multipliers.h"

namespace lcm {

// What both windows do; the shared window class talks to this.
class CMultEditorBase {
public:
    virtual ~CMultEditorBase() = default;

    MultGrid grid;
    bool MenuMultOff = false;        // "Turn off multipliers" checked
    bool MenuMultNotInterp = false;  // "Do not interpolate" checked
    bool chartVisible = false;
    CurvePoints chart;               // what the chart shows

    virtual std::string Caption() const = 0;
    virtual std::string Instructions() const = 0;
    virtual bool HasInterpolationItem() const = 0;
    virtual int FirstValueColumn() const = 0;
    virtual int StatusPanel() const = 0;

    virtual bool BeforeEdit(int row, int col) const = 0;
    // The edited text after validation; false leaves the cell in editing.
    bool ValidateEdit(std::string& text) { return ValidateMultText(text); }
    virtual void AfterEdit(int row, int col) = 0;
    virtual void KeyUp(int keyCode, int shift) = 0;
    virtual void PredefinedCurveClick(int index) = 0;
    // The chart of the current row; false when nothing is drawn.
    virtual bool Redraw() = 0;
    // "Show all" / "Hide all": toggles the outline; returns the new caption.
    std::string MenuMultShow_Click();
    std::string ShowCaption() const { return grid.expanded ? "Hide all" : "Show all"; }
    // Toggles the check item and the status panel at once.
    void MenuMultOff_Click();
    void MenuMultNotInterp_Click();
    // True when the window closes.
    virtual bool OK() = 0;
    virtual void MenuFileSave_Click() = 0;
    virtual void MenuFileLoad_Click() = 0;

protected:
    bool FinishRedraw();
};

// Landscape condition multipliers.
class CLandChgEditor : public CMultEditorBase {
public:
    // Builds the grid from the model; `typeShare` is the highest probability
    // of each type index, `noInterp` the step-wise switch that OK sets.
    void Form_Load(const MArray<float, 1>& typeShare, bool& noInterp);

    std::string Caption() const override { return "Landscape Multipliers"; }
    std::string Instructions() const override;
    bool HasInterpolationItem() const override { return true; }
    int FirstValueColumn() const override { return 3; }
    int StatusPanel() const override { return 7; }

    void SaveLCMult();
    bool BeforeEdit(int row, int col) const override { return row >= 1 && col >= 3; }
    void AfterEdit(int row, int col) override;
    void KeyUp(int keyCode, int shift) override;
    void PredefinedCurveClick(int index) override;
    bool Redraw() override;
    bool OK() override;
    void MenuFileSave_Click() override;
    void MenuFileLoad_Click() override;

private:
    bool* noInterp_ = nullptr;
};

// Landscape feedback multipliers.
class CLCFValsEditor : public CMultEditorBase {
public:
    void Form_Load();
    // The window's first activation: with no groups it warns; false closes.
    bool Form_Activate();

    std::string Caption() const override { return "Landscape Feedback Multipliers"; }
    std::string Instructions() const override;
    bool HasInterpolationItem() const override { return false; }
    int FirstValueColumn() const override { return 2; }
    int StatusPanel() const override { return 8; }
    bool RedrawEnabled() const { return grid.Rows() > 1; }

    void SaveLCFMult();
    bool BeforeEdit(int row, int col) const override;
    void AfterEdit(int row, int col) override;
    void KeyUp(int keyCode, int shift) override;
    void PredefinedCurveClick(int index) override;
    bool Redraw() override;
    bool OK() override;
    void MenuFileSave_Click() override;
    void MenuFileLoad_Click() override;

    MArray<Variant, 2> OpenedMults;
    // The file last loaded into the grid: the project's file once OK
    // stores the grid.
    std::string loadedPath;
    // The files loaded into the grid, by the types they gave values; kept
    // with the multipliers when OK stores the grid.
    sim::FeedbackFiles loadedFiles;
};

// The Variation menu's landscape multiplier reader (MenuVarLandscapeOpen_Click):
// empties gLandscapeMults and reads the .LCM file of gProjectFiles slot 6
// into it, asking for the file first unless a project is being loaded.
// Raises KelvoError ErrUnknownDistCode for a code the project lacks.
void OpenLandscapeMultiplierFile();

}  // namespace lcm
