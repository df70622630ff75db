/*
 * Returns the installed window hooks, or a shared instance whose hooks do nothing.
 */
#include "core/StoreWindows.h"

namespace {
IStoreWindows& NoWindows() {
    static IStoreWindows none;
    return none;
}
IStoreWindows* current = nullptr;
}  // namespace

IStoreWindows& storeWindows() { return current ? *current : NoWindows(); }
void SetStoreWindows(IStoreWindows* windows) { current = windows; }
