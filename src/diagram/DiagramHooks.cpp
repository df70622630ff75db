#include "diagram/DiagramHooks.h"

#include "diagram/Diagram.h"

void DiagramModelWindows::ResetStatusBar() {
    if (inner_) inner_->ResetStatusBar();
}
void DiagramModelWindows::ClearDiagram() {
    ::ClearDiagram();
    if (inner_) inner_->ClearDiagram();
}
void DiagramModelWindows::UncheckSetLocations() {
    if (inner_) inner_->UncheckSetLocations();
}
void DiagramModelWindows::ClearHiddenLists() {
    if (inner_) inner_->ClearHiddenLists();
}
void DiagramModelWindows::UnloadGraphWindow() {
    if (inner_) inner_->UnloadGraphWindow();
}
void DiagramModelWindows::LoadClassBoxes(int16_t row) { ::LoadClassBoxes(row); }
// The row counts of the automatic placement live only for one placement.
void DiagramModelWindows::ClearDiagramRowTable() {}
void DiagramModelWindows::LoadDiagram() { ::LoadDiagram(); }

namespace {
DiagramModelWindows gHooks;
IModelWindows* gBehind = nullptr;
}  // namespace

void InstallDiagramHooks() {
    IModelWindows* now = &modelWindows();
    if (now != &gHooks) gBehind = now;
    gHooks.SetInner(gBehind);
    SetModelWindows(&gHooks);
}

void RemoveDiagramHooks() {
    if (&modelWindows() == &gHooks) SetModelWindows(gBehind);
    gBehind = nullptr;
    gHooks.SetInner(nullptr);
}
