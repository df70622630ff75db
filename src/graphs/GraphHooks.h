#pragma once
// The results graphs' answer to the model's window hooks: a full reset of
// the model arrays (and a run, through the same hook) unloads the Results
// window. Every other hook goes on to the windows installed before.
#include "core/model/ModelWindows.h"

class GraphModelWindows : public IModelWindows {
public:
    void SetInner(IModelWindows* inner) { inner_ = inner == this ? nullptr : inner; }
    IModelWindows* Inner() const { return inner_; }

    void ResetStatusBar() override;
    void ClearDiagram() override;
    void UncheckSetLocations() override;
    void ClearHiddenLists() override;
    void UnloadGraphWindow() override;
    void LoadClassBoxes(int16_t row) override;
    void ClearDiagramRowTable() override;
    void LoadDiagram() override;
    bool DiagramShowsProject() override;

private:
    IModelWindows* inner_ = nullptr;
};

// Puts the graph hooks in front of the windows installed now; calling it
// again only re-reads what stands behind.
void InstallGraphHooks();
// Takes them out again when they are in front.
void RemoveGraphHooks();
