#include "core/model/ModelWindows.h"

namespace {
IModelWindows gNoWindows;
IModelWindows* gWindows = &gNoWindows;
}  // namespace

IModelWindows& modelWindows() { return *gWindows; }

void SetModelWindows(IModelWindows* windows) { gWindows = windows ? windows : &gNoWindows; }
