/*
 * Sits in front of the installed model windows and forwards each hook to them. Unloading also
 * closes the Results window first, and with nothing behind it, DiagramShowsProject gives the base
 * answer. The single instance is installed and removed by the two functions below.
 */
#include "graphs/GraphHooks.h"

#include "graphs/ResultsWindow.h"

void GraphModelWindows::ResetStatusBar() {
    if (inner_) inner_->ResetStatusBar();
}
void GraphModelWindows::ClearDiagram() {
    if (inner_) inner_->ClearDiagram();
}
void GraphModelWindows::UncheckSetLocations() {
    if (inner_) inner_->UncheckSetLocations();
}
void GraphModelWindows::ClearHiddenLists() {
    if (inner_) inner_->ClearHiddenLists();
}
void GraphModelWindows::UnloadGraphWindow() {
    resultsWindow().Unload();
    if (inner_) inner_->UnloadGraphWindow();
}
void GraphModelWindows::LoadClassBoxes(int16_t row) {
    if (inner_) inner_->LoadClassBoxes(row);
}
void GraphModelWindows::ClearDiagramRowTable() {
    if (inner_) inner_->ClearDiagramRowTable();
}
void GraphModelWindows::LoadDiagram() {
    if (inner_) inner_->LoadDiagram();
}
bool GraphModelWindows::DiagramShowsProject() {
    return inner_ ? inner_->DiagramShowsProject() : IModelWindows::DiagramShowsProject();
}

namespace {
GraphModelWindows gHooks;
}  // namespace

void InstallGraphHooks() {
    IModelWindows* now = &modelWindows();
    // Skipped when already in front, so the hooks never forward to themselves.
    if (now != &gHooks) gHooks.SetInner(now);
    SetModelWindows(&gHooks);
}

void RemoveGraphHooks() {
    if (&modelWindows() == &gHooks) SetModelWindows(gHooks.Inner());
    gHooks.SetInner(nullptr);
}
