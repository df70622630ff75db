/*
 * Checks that the graph hooks sit in front of the model windows. Unloading the graph window also
 * unloads a loaded Results window, every call still reaches the windows behind, and removing the
 * hooks puts those windows back.
 */
#include "graphs/GraphHooks.h"

#include "graphs_fixture.h"

namespace {

struct RecordingModelWindows : IModelWindows {
    int statusResets = 0, graphUnloads = 0, diagramLoads = 0;
    void ResetStatusBar() override { ++statusResets; }
    void UnloadGraphWindow() override { ++graphUnloads; }
    void LoadDiagram() override { ++diagramLoads; }
};

TEST_F(GraphsTest, ModelHooksUnloadTheResultsWindowAndPassTheRestOn) {
    RecordingModelWindows behind;
    SetModelWindows(&behind);
    InstallGraphHooks();
    InstallGraphHooks();  // again: still one link in front of the same windows
    window.loaded = true;
    modelWindows().UnloadGraphWindow();
    modelWindows().ResetStatusBar();
    modelWindows().LoadDiagram();
    EXPECT_EQ(window.unloads, 1);
    EXPECT_FALSE(window.loaded);
    EXPECT_EQ(behind.graphUnloads, 1);
    EXPECT_EQ(behind.statusResets, 1);
    EXPECT_EQ(behind.diagramLoads, 1);
    RemoveGraphHooks();
    EXPECT_EQ(&modelWindows(), &behind);
    // Clears the link so later tests do not call into this local object.
    SetModelWindows(nullptr);
}

}  // namespace
