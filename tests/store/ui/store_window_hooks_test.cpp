/*
 * Runs the store's window calls against a real main form with the diagram hooks installed on top,
 * checking that the region list, pathway label and modified flag reach the form and the status
 * strip.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/ui/Hidden.h"
#include "core/ui/MainForm.h"
#include "diagram/DiagramHooks.h"
#include "platform/scripted_host.h"
#include "core/StoreWindows.h"
#include "store/ui/StoreWindowHooks.h"

// What the store shows reaches the main window, also through the diagram's
// hooks that stand in front.
TEST(StoreWindowHooks, ReachTheMainWindowThroughTheDiagramHooks) {
    ResetModel();
    ResetStatusStrip();
    ScriptedHost host;
    MainForm form(nullptr);
    InstallStoreWindows(form);
    InstallDiagramHooks();
    storeWindows().FillRegionList({"North", "South"});
    EXPECT_EQ(form.hiddenWindow()->RegionList->count(), 2);
    storeWindows().SetPathwayLabel("PVT: Forest");
    EXPECT_EQ(statusStrip().PVTLabel(), "PVT: Forest");
    // Set first so that ShowUnmodified has a flag to clear.
    statusStrip().SetModified(true);
    storeWindows().ShowUnmodified();
    EXPECT_FALSE(statusStrip().Modified());
    // Only switches the busy pointer on and off; nothing about it is checked.
    storeWindows().SetBusyPointer(true);
    storeWindows().SetBusyPointer(false);
    // Removes in the reverse order of installing, before the form goes out of scope.
    RemoveDiagramHooks();
    SetStoreWindows(nullptr);
}
