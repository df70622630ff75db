/*
 * These are hook objects that sit in front of whatever model and store windows were installed.
 * Each hook either runs the diagram's own routine, passes the call on to the saved inner windows,
 * or does both, with the diagram acting first. With no inner windows a forwarded call does
 * nothing. Installing remembers the current windows as inner unless they are these hooks already,
 * so installing twice never chains the hooks to themselves. Removing restores the inner windows
 * only if the hooks are still the installed ones.
 */
#include "diagram/DiagramHooks.h"

#include "diagram/Diagram.h"

void DiagramModelWindows::ResetStatusBar() {
    if (inner_) inner_->ResetStatusBar();
}
// The diagram clears itself before the windows behind get the call.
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
bool DiagramModelWindows::DiagramShowsProject() {
    const Diagram& d = diagram();
    // This is true only once the window is loaded and a layout has finished.
    return d.FormLoaded && d.mDiagramReady == 1;
}

void DiagramStoreWindows::DrawBoxes() { ::DrawBoxes(); }
void DiagramStoreWindows::FillRegionList(const std::vector<std::string>& names) {
    if (inner_) inner_->FillRegionList(names);
}
void DiagramStoreWindows::ShowUnmodified() {
    if (inner_) inner_->ShowUnmodified();
}
void DiagramStoreWindows::SetPathwayLabel(const std::string& text) {
    if (inner_) inner_->SetPathwayLabel(text);
}
void DiagramStoreWindows::SetMenuEnabled(bool ProjectOpen, bool ResultsValid, bool Running) {
    if (inner_) inner_->SetMenuEnabled(ProjectOpen, ResultsValid, Running);
}
void DiagramStoreWindows::SetDiagramCaption(const std::string& caption) {
    ::SetDiagramCaption(caption);
    if (inner_) inner_->SetDiagramCaption(caption);
}
void DiagramStoreWindows::SetBusyPointer(bool busy) {
    if (inner_) inner_->SetBusyPointer(busy);
}

namespace {
DiagramModelWindows gHooks;
IModelWindows* gBehind = nullptr;
DiagramStoreWindows gStoreHooks;
IStoreWindows* gStoreBehind = nullptr;
}  // namespace

void InstallDiagramHooks() {
    IModelWindows* now = &modelWindows();
    // A second install keeps the earlier inner windows instead of making the hooks their own
    // inner.
    if (now != &gHooks) gBehind = now;
    gHooks.SetInner(gBehind);
    SetModelWindows(&gHooks);
    IStoreWindows* store = &storeWindows();
    if (store != &gStoreHooks) gStoreBehind = store;
    gStoreHooks.SetInner(gStoreBehind);
    SetStoreWindows(&gStoreHooks);
}

void RemoveDiagramHooks() {
    // If other windows were installed on top since, they are left in place; only the saved links
    // are dropped.
    if (&modelWindows() == &gHooks) SetModelWindows(gBehind);
    if (&storeWindows() == &gStoreHooks) SetStoreWindows(gStoreBehind);
    gBehind = nullptr;
    gStoreBehind = nullptr;
    gHooks.SetInner(nullptr);
    gStoreHooks.SetInner(nullptr);
}
