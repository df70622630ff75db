#pragma once
// What the model logic asks of the windows when it resets or checks the
// model. The window layer installs its implementation at start-up; without
// one (tests, batch) every hook does nothing.
#include <cstdint>

class IModelWindows {
public:
    virtual ~IModelWindows() = default;
    // MainForm.ResetStatusBar: every run panel back to its idle caption.
    virtual void ResetStatusBar() {}
    // The diagram's ClearDiagram (does nothing while the diagram is not loaded).
    virtual void ClearDiagram() {}
    // Uncheck the main window's "&Set Locations..." entry (MenuDSetLoc).
    virtual void UncheckSetLocations() {}
    // Empty the PVTList and then the RegionList of the hidden form.
    virtual void ClearHiddenLists() {}
    // Unload the results graph window (GraphFrm), loaded or not.
    virtual void UnloadGraphWindow() {}
    // The diagram's LoadClassBoxes(row): removes (or adds) one row of boxes.
    virtual void LoadClassBoxes(int16_t /*row*/) {}
    // The diagram's row table entries 1..60 := 0.
    virtual void ClearDiagramRowTable() {}
    // Load the pathway diagram window (SPD).
    virtual void LoadDiagram() {}
    // The diagram is loaded and not unloading: a project is open. Without
    // the diagram's hooks, the model's own flag.
    virtual bool DiagramShowsProject();
};

IModelWindows& modelWindows();
// nullptr puts back the hooks that do nothing.
void SetModelWindows(IModelWindows* windows);
