#pragma once
// The commands on state classes and on the pathway display: the class
// dialog (new, edit cover and stage, copy), deleting a class, the Diagram
// menu and the class pop-up menu, set-location mode and the page positions
// of a printed diagram. All of it works on the model arrays and the diagram
// state; the windows in diagram/ui only show and collect.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/MainMenu.h"
#include "diagram/DiagramState.h"

// ---- what the commands open elsewhere ---------------------------------------
// The windows of other subsystems that the class commands open. An entry not
// installed yet opens nothing and answers "not cancelled" / "no output".
struct DiagramEditorHooks {
    // frmDeterministic and frmProbabilistic shown modally; true when the
    // user cancelled. While gDeletingClass is above 0 they open in their
    // deleting-class mode and leave the redraw to the caller.
    std::function<bool()> ShowDeterministic;
    std::function<bool()> ShowProbabilistic;
    // frmTwoLists shown modally in the given mode (1: pathways shown on the
    // diagram); true when the choice was stored.
    std::function<bool(int)> ShowTwoLists;
};
DiagramEditorHooks& diagramEditors();

// What the commands ask of the main window and of the class dialog.
class IClassCommandHost {
public:
    virtual ~IClassCommandHost() = default;
    // Main-window menu entries by name.
    virtual bool MenuEnabled(const std::string& /*name*/) { return true; }
    virtual void SetMenuEnabled(const std::string& /*name*/, bool /*on*/) {}
    virtual bool MenuChecked(const std::string& /*name*/) { return false; }
    virtual void SetMenuChecked(const std::string& /*name*/, bool /*on*/) {}
    virtual void Beep() {}
    // The class dialog NewBox, shown modally in mode 0 (new), 1 (edit) or 2
    // (copy).
    virtual void ShowNewBox(int32_t /*mode*/) {}
    // Opens or brings forward the Class Properties window of gSelectedBox.
    virtual void ShowClassProperties() {}
    // Puts the diagram window in a window state; the window's resize
    // handling follows.
    virtual void SetDiagramWindowState(FormWindowState state) { diagram().Window.WindowState = state; }
};
IClassCommandHost& classCommandHost();
void SetClassCommandHost(IClassCommandHost* h);

// ---- program-wide state of the commands --------------------------------------
struct ClassCommandState {
    // 0, or while DeleteClass works one more than the slot of the class
    // being deleted; the transition editors read it when they open.
    int16_t gDeletingClass = 0;
    // Saved by set-location mode while it is on.
    std::vector<bool> savedMenus;
    std::vector<int16_t> savedShownTransGroups;
    FormWindowState savedWindowState = FormWindowState::Normal;
};
ClassCommandState& classCommands();
void ResetClassCommands();
inline int16_t& gDeletingClass() { return classCommands().gDeletingClass; }

// ---- shared routines ------------------------------------------------------------
// Checks letters typed by the user; every message is titled "Class Error".
// result: 0 usable (letters then upper-cased and right-trimmed), 1 a problem
// was reported or the user answered No, 2 blank entry and the user answered
// Yes.
void CheckDestinationLetter(std::string& letters, int16_t& result);
// Positions the CoverType and SStage labels of a box at its right and
// bottom edges.
void AlignBoxLabels(int16_t Slot);
// Opens or brings forward the Class Properties window of gSelectedBox.
void ShowClassProperties();
// The caption (and registry key) of the selected box's Class Properties
// window.
std::string ClassPropertiesCaption();
// Where the next new Class Properties window opens: 500 twips right and
// down, back to the corner when it would come closer to the screen's right
// or bottom edge than 0.15 of the window's size.
void AdvanceChildPosition(int32_t& Left, int32_t& Top, double ScreenWidth, double ScreenHeight,
                          double WindowWidth, double WindowHeight);

// ---- the class dialog (NewBox) ---------------------------------------------------
struct ClassListEntry {
    std::string text;
    int16_t itemData = 0;
};

// The dialog's state: the form shows Caption, LetterText, LetterEnabled,
// the two lists and their selections, and hands each event to the handler
// of the same name. Closed becomes true when the dialog should close.
class NewBoxState {
public:
    int32_t FormMode = 0;

    std::string Caption;
    std::string LetterText;
    bool LetterEnabled = false;
    std::vector<ClassListEntry> CoverTypes, Stages;  // NewCTList, NewSSList
    int CoverIndex = -1, StageIndex = -1;       // selected entries, -1 none
    bool Closed = false;

    void Form_Load();
    void Form_Activate();
    // The letter box holds LetterText; the handler may rewrite it.
    void NewLetter_Change();
    void OKBut_Click();
    void CancelBut_Click();

    int16_t ClassNumber() const { return newClass_; }

private:
    bool Apply();
    void EditClass(int16_t oldCover, int16_t oldStage);
    void MakeClass();
    void PlaceNewClass();
    void CloseDialog();

    int16_t newClass_ = 0;
    int16_t coverType_ = 0;
    int16_t stage_ = 0;
    int16_t letterCheck_ = 0;
    bool rewriting_ = false;
};

// ---- deleting a class -------------------------------------------------------------
void MenuDelete_Click();
// Letters as the class's box shows them.
void DeleteClass(const std::string& Letters);

// ---- the Diagram menu and the class pop-up menu ------------------------------------
void MenuRedraw_Click();
void MenuDiagramEditPathwaysDeterm_Click();
void MenuDiagramEditPathwaysProb_Click();
void MenuChange_Click();
void MenuDAdd_Click();
void MenuDCopy_Click();
void MenuEdit_Click();
void mnuPopupClassProperties_Click();
void mnuPopupShowClass_Click();
void mnuPopupShowAll_Click();
void mnuPopupRedisp_Click(int Index);

// ---- set-location mode ----------------------------------------------------------------
void MenuDSetLoc_Click();

// ---- printing --------------------------------------------------------------------------
// The scroll values of the printed pages, one page per scroll-bar height H
// of the scroll range 0..M, the last page ending at the bottom.
std::vector<int16_t> PrintPageScrollValues(int16_t ScrollMax, double ScrollHeight);

// The diagram's look while it is printed: white boxes and the pathway
// set's name beside the legend. End puts the colours back as the label of
// box 0 had them.
struct DiagramPrintLook {
    RGBColour boxColour = kBoxDesignColour;
    std::string pvtName;
};
DiagramPrintLook BeginDiagramPrint();
void EndDiagramPrint(const DiagramPrintLook& look);
