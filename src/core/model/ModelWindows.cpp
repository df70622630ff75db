/*
 * Holds the installed window hooks, falling back to a do-nothing instance; the base project check
 * reads the model's diagram flag.
 */
#include "core/model/ModelWindows.h"

#include "core/model/Model.h"

bool IModelWindows::DiagramShowsProject() { return model().gDiagramLoaded == 1; }

namespace {
IModelWindows gNoWindows;
IModelWindows* gWindows = &gNoWindows;
}  // namespace

IModelWindows& modelWindows() { return *gWindows; }

void SetModelWindows(IModelWindows* windows) { gWindows = windows ? windows : &gNoWindows; }
