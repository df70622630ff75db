// The diagram window's behaviour without a screen: loading and sizing,
// scrolling, moving boxes in set-location mode, clicks, closing and the
// model's window hooks.
#include "diagram_fixture.h"

#include "core/model/ModelChecks.h"

using namespace diagramtest;


namespace {

// Stands in for the diagram host: the three query overrides return fields a test sets beforehand,
// and every other override counts or records its call, so a test can check which host calls the
// close and click handlers make.
class RecordingHost : public IDiagramHost {
public:
    bool setLoc = false;
    int classProperties = 0;
    bool saveAnswer = true;
    int prompts = 0, statusUnloaded = 0, graphOptUnloaded = 0, popups = 0, properties = 0;
    // Starts at -2, which no call in these tests passes, so a test can tell whether ShowClassPopup
    // ran at all; a right click on the canvas is expected to set it to -1.
    int16_t popupIndex = -2;
    // Holds only the flags of the most recent SetMenuEnabled call, since each call replaces the
    // whole vector.
    std::vector<bool> menuCalls;
    bool SetLocationsChecked() override { return setLoc; }
    int ClassPropertiesCount() override { return classProperties; }
    // Counts each save prompt and returns saveAnswer; a false answer is expected to keep the
    // window loaded and the project IDs unchanged.
    bool PromptSaveChanges() override {
        ++prompts;
        return saveAnswer;
    }
    void UnloadStatus() override { ++statusUnloaded; }
    void UnloadGraphOptions() override { ++graphOptUnloaded; }
    void SetMenuEnabled(bool a, bool b, bool c) override { menuCalls = {a, b, c}; }
    void ShowClassProperties() override { ++properties; }
    void ShowClassPopup(int16_t index) override {
        ++popups;
        popupIndex = index;
    }
};

// Counts the window calls; tests point d.window at a local instance and set it back to nullptr
// before that local goes out of scope.
class RecordingWindow : public IDiagramWindow {
public:
    int unloads = 0, toBack = 0, geometry = 0;
    void Unload() override { ++unloads; }
    void SendToBack() override { ++toBack; }
    void ApplyGeometry() override { ++geometry; }
};

}  // namespace

// Installs the recording host before any load and adds classes 1 to 10 with cover 1, stage equal
// to the class number and no successor; the tests expect their boxes to be captioned A to J in
// order.
class FormTest : public DiagramTest {
protected:
    FormTest() {
        SetDiagramHost(&host);
        for (int c = 1; c <= 10; ++c) AddClass(c, 1, c, 0, 9, 0);
    }
    RecordingHost host;
};

TEST_F(FormTest, LoadSizesTheWindowFromTheMainWindow) {
    m.gPVTName = "Upland";
    // -1 in slot entry 0 means no stored locations, so Load arranges the boxes anew; after ten
    // classes that gives two rows.
    m.gClassSlot(0) = -1;
    Load();
    EXPECT_EQ(m.gDiagramLoaded, 1);
    EXPECT_EQ(d.mDiagramReady, 1);
    EXPECT_EQ(d.Caption, "Successional Pathway Diagram - Upland");
    // The diagram takes three quarters of the main window's inner width: 0.75 × 19200 = 14400.
    EXPECT_FLOAT_EQ(d.Window.Width, 0.75f * 19200);
    EXPECT_EQ(m.gDiagramRows, 2);
    // A short screen limits the height.
    ResetDiagram();
    StandardWindow();
    m.gDiagramLoaded = 0;
    d.Window.WindowState = FormWindowState::Maximized;
    d.Window.ScreenHeight = 3000;
    Load();
    // With a screen 3000 high the height becomes 3000 − 3.5 × 450 = 1425.5, and a maximized window
    // is set back to Normal.
    EXPECT_FLOAT_EQ(d.Window.Height, 3000 - 3.5f * 450);
    EXPECT_EQ(d.Window.WindowState, FormWindowState::Normal);
}

TEST_F(FormTest, CaptionLoadsTheWindowFirst) {
    // Setting the caption of an unloaded diagram loads the window first and then keeps the given
    // caption.
    SetDiagramCaption("Transition Pathway Diagram - Project1");
    EXPECT_TRUE(d.FormLoaded);
    EXPECT_EQ(m.gDiagramLoaded, 1);
    EXPECT_EQ(d.Caption, "Transition Pathway Diagram - Project1");
}

TEST_F(FormTest, OneRowOfTallBoxesFitsWithoutScrollBar) {
    // Only class 1 counts once gNumClasses is cut to 1, although ten classes were added, so one
    // row is laid out.
    m.gNumClasses = 1;
    m.gClassSlot(0) = -1;
    Load();
    EXPECT_EQ(m.gDiagramRows, 1);
    // Making the window 2000 taller than the single row needs leaves no scroll bar, and the
    // picture then spans the full scale width.
    SetDiagramWindowSize(d.Window.Width, d.Window.Height + 2000);
    EXPECT_FALSE(d.vscrollVisible);
    EXPECT_FLOAT_EQ(d.pictWidth, d.Window.ScaleWidth());
}

TEST_F(FormTest, ScrollingToTheEndAndBackKeepsTheBottomEdge) {
    // 200 classes give enough rows to need the vertical scroll bar at the standard window size.
    for (int c = 11; c <= 200; ++c) AddClass(c, 1, c % 99, 0, 9, 0);
    m.gClassSlot(0) = -1;
    Load();
    ASSERT_TRUE(d.vscrollVisible);
    ASSERT_GT(d.vscrollMax, 0);
    const float bottom = d.pictTop + d.pictHeight;
    // Scrolling moves only the picture's top, by mScrollFactor units per scroll step, so top plus
    // height keeps the same bottom edge at both ends of the range.
    DiagramScroll(d.vscrollMax);
    EXPECT_FLOAT_EQ(d.pictTop, -static_cast<float>(d.mScrollFactor) * d.vscrollMax);
    EXPECT_FLOAT_EQ(d.pictTop + d.pictHeight, bottom);
    DiagramScroll(0);
    EXPECT_FLOAT_EQ(d.pictTop, 0);
    EXPECT_FLOAT_EQ(d.pictTop + d.pictHeight, bottom);
    // A large scroll step is one box height and a small step is half of it, rounded to the nearest
    // integer.
    EXPECT_EQ(d.vscrollLarge, Box(0).Height);
    EXPECT_EQ(d.vscrollSmall, std::lrint(Box(0).Height / 2.0));
}

TEST_F(FormTest, TooTallToScrollWarnsOnce) {
    // 480 classes on a very large main window but a short screen make the canvas too tall for the
    // scroll range at one unit per step: the expected factor is 3 and the maximum is clamped to
    // 32767, the largest int16_t.
    for (int c = 11; c <= 480; ++c) AddClass(c, 1, c % 99, 0, 9, 0);
    d.Window.MainInnerWidth = 600000;
    d.Window.MainInnerHeight = 200000;
    d.Window.ScreenHeight = 10000;  // the window is far shorter than the canvas
    m.gClassSlot(0) = -1;
    Load();
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown()[0].prompt,
              "Too many rows for easy viewing of diagram. Some rows may not appear (but are in memory).");
    EXPECT_EQ(shown()[0].style, mb::Information);
    EXPECT_EQ(shown()[0].title, "Warning");
    EXPECT_EQ(d.mScrollFactor, 3);
    EXPECT_EQ(d.vscrollMax, 32767);
}

TEST_F(FormTest, SetLocationClicksMoveABox) {
    m.gClassSlot(0) = -1;
    Load();
    // -1 turns on set-location mode for the clicks below.
    m.gSetLocMode = -1;
    const int16_t empty = 12;  // row 2, column 5: no class
    ASSERT_TRUE(Box(empty).Class.Caption.empty());

    // First click on an empty box.
    ClassBoxClick(empty);
    EXPECT_EQ(host_.messages.lastPrompt(), "An invalid class was selected!");
    // Select C, then click it again: deselected, nothing moved.
    ClassBoxClick(2);
    // mMoveSource holds the class number, 3, not the index of the box that was clicked, 2.
    EXPECT_EQ(d.mMoveSource, 3);
    EXPECT_EQ(Box(2).BackColor, kYellow);
    ClassBoxClick(2);
    EXPECT_EQ(d.mMoveSource, -1);
    EXPECT_EQ(Box(2).BackColor, kBoxDesignColour);
    EXPECT_EQ(Box(2).Class.Caption, "C");
    // Select C and click B: refused, C stays selected.
    ClassBoxClick(2);
    ClassBoxClick(1);
    EXPECT_EQ(host_.messages.lastPrompt(), "Another class is already in this position. Please try again.");
    EXPECT_EQ(shown().back().title, "ERROR");
    EXPECT_EQ(shown().back().style, mb::Exclamation);
    EXPECT_EQ(d.mMoveSource, 3);
    // Then the empty box: C moves there.
    ClassBoxClick(empty);
    EXPECT_EQ(Box(empty).Class.Caption, "C");
    EXPECT_TRUE(Box(2).Class.Caption.empty());
    EXPECT_EQ(Box(2).BackColor, kBoxDesignColour);
    // A move updates both maps: gClassSlot of class 3 becomes 12, slot 12 maps back to class 3,
    // and slot 2 maps to no class.
    EXPECT_EQ(m.gClassSlot(3), empty);
    EXPECT_EQ(m.gSlotClass(empty), 3);
    EXPECT_EQ(m.gSlotClass(2), 0);
    // Slot entry 0 becomes 1 after a move, marking the locations as stored.
    EXPECT_EQ(m.gClassSlot(0), 1);
    // The next arrangement reads the boxes.
    ArrangeBoxes();
    EXPECT_EQ(m.gSlotOccupied(empty), 1);
    EXPECT_EQ(m.gSlotOccupied(2), 0);
}

TEST_F(FormTest, ClicksOutsideSetLocationMode) {
    m.gClassSlot(0) = -1;
    Load();
    ClassBoxClick(1);
    // Outside set-location mode a click selects nothing to move, so mMoveSource stays 0.
    EXPECT_EQ(d.mMoveSource, 0);
    ClassBoxDblClick(4);
    EXPECT_EQ(m.gSelectedBox, 4);
    EXPECT_EQ(host.properties, 1);
    ClassBoxMouseUp(9, true, MouseButton::Right);
    EXPECT_EQ(host.popupIndex, 9);
    // Box 9 holds class 10, J, whose cover abbreviation is C1 and whose stage abbreviation is S10.
    EXPECT_EQ(ClassLetter(), "J");
    EXPECT_EQ(CTLetter(), "C1");
    EXPECT_EQ(SSLetter(), "S10");
    // The canvas popup is shown with index -1 and leaves gSelectedBox at the last box clicked.
    CanvasMouseUp(MouseButton::Right);
    EXPECT_EQ(host.popupIndex, -1);
    EXPECT_EQ(m.gSelectedBox, 9);
    // In set-location mode double clicks and label right clicks do nothing.
    m.gSetLocMode = -1;
    ClassBoxDblClick(3);
    ClassBoxMouseUp(3, false, MouseButton::Right);
    EXPECT_EQ(host.properties, 1);
    // The two popups so far come from box 9 and the canvas; the click in set-location mode adds
    // neither a popup nor a properties form.
    EXPECT_EQ(host.popups, 2);
}

TEST_F(FormTest, CloseIsRefusedWhileClassPropertiesAreOpen) {
    RecordingWindow w;
    Load();
    d.window = &w;
    host.classProperties = 1;
    // The close is refused before any save prompt, and the window is sent to the back.
    EXPECT_FALSE(UnloadDiagram(false));
    EXPECT_EQ(host_.messages.lastPrompt(), "Please close all Class Properties forms before closing this project.");
    EXPECT_EQ(shown().back().style, mb::Exclamation);
    EXPECT_EQ(w.toBack, 1);
    EXPECT_EQ(host.prompts, 0);
    EXPECT_TRUE(d.FormLoaded);
    d.window = nullptr;
}

TEST_F(FormTest, CloseIsRefusedSilentlyInSetLocationMode) {
    Load();
    host.setLoc = true;
    // Clears the messages from loading, so the empty check covers only the refused close.
    shown().clear();
    EXPECT_FALSE(UnloadDiagram(false));
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(host.prompts, 0);
    EXPECT_TRUE(d.FormLoaded);
}

TEST_F(FormTest, UserCloseAsksToSave) {
    m.gProjectID = 7;
    m.gPVTID = 8;
    Load();
    host.saveAnswer = false;
    EXPECT_FALSE(UnloadDiagram(false));
    EXPECT_EQ(host.prompts, 1);
    EXPECT_EQ(m.gProjectID, 7);
    host.saveAnswer = true;
    RecordingWindow w;
    d.window = &w;
    // An accepted close unloads the window once, clears d.window, zeroes the project and set IDs,
    // unloads the status and graph option windows and disables all three menus.
    EXPECT_TRUE(UnloadDiagram(false));
    EXPECT_EQ(w.unloads, 1);
    EXPECT_FALSE(d.FormLoaded);
    EXPECT_EQ(d.window, nullptr);
    EXPECT_EQ(m.gProjectID, 0);
    EXPECT_EQ(m.gPVTID, 0);
    EXPECT_EQ(host.statusUnloaded, 1);
    EXPECT_EQ(host.graphOptUnloaded, 1);
    EXPECT_EQ(host.menuCalls, (std::vector<bool>{false, false, false}));
}

TEST_F(FormTest, ClearDiagramOnlyWhileLoaded) {
    m.gClassSlot(1) = 5;
    m.gDetSuccessor(1) = 2;
    m.gDiagramRows = 3;
    // Before the diagram is loaded, ClearDiagram leaves slots, successors and the row count
    // untouched.
    ClearDiagram();
    EXPECT_EQ(m.gClassSlot(1), 5);
    EXPECT_EQ(m.gDetSuccessor(1), 2);
    EXPECT_EQ(m.gDiagramRows, 3);

    m.gDiagramRows = 0;
    m.gClassSlot(1) = 0;
    m.gClassSlot(0) = -1;
    m.gProjectID = 3;
    Load();
    // Once loaded, ClearDiagram resets the layout, successors, set name and project ID and closes
    // the window without a save prompt.
    ClearDiagram();
    EXPECT_EQ(m.gDiagramLoaded, 0);
    EXPECT_EQ(m.gDiagramRows, 0);
    EXPECT_EQ(m.gMaxSlot, 0);
    EXPECT_EQ(m.gClassSlot(1), 0);
    EXPECT_EQ(m.gDetSuccessor(1), 0);
    EXPECT_TRUE(m.gPVTName.empty());
    EXPECT_FALSE(d.FormLoaded);
    EXPECT_EQ(host.prompts, 0);  // closed by the program: no save prompt
    EXPECT_EQ(m.gProjectID, 0);
}

namespace {
// Counts the main window's own hooks so the test can check that the diagram hooks still forward to
// them.
class RecordingModelWindows : public IModelWindows {
public:
    int resets = 0, clears = 0;
    void ResetStatusBar() override { ++resets; }
    void ClearDiagram() override { ++clears; }
};
}  // namespace

TEST_F(FormTest, ModelHooksLayOutTheDiagramWithoutAScreen) {
    RecordingModelWindows mainWindow;
    SetModelWindows(&mainWindow);
    // Wraps the current model windows; RemoveDiagramHooks is expected to restore the main window
    // itself.
    InstallDiagramHooks();
    m.gClassSlot(0) = -1;
    modelWindows().LoadDiagram();
    EXPECT_EQ(m.gDiagramLoaded, 1);
    EXPECT_EQ(m.gDiagramRows, 2);
    EXPECT_EQ(Box(9).Class.Caption, "J");
    // A table loader's redraw reaches the boxes.
    m.gCoverTypeAbbrevs(1000) = "Pine";
    storeWindows().DrawBoxes();
    EXPECT_EQ(Box(9).CoverType.Caption, "Pine");
    // The model-array dimensioning clears the diagram and still reaches
    // the main window's own hooks.
    RedimModelArrays(Variant(1.0));
    EXPECT_EQ(m.gDiagramLoaded, 0);
    EXPECT_FALSE(d.FormLoaded);
    EXPECT_EQ(mainWindow.resets, 1);
    EXPECT_EQ(mainWindow.clears, 1);
    RemoveDiagramHooks();
    EXPECT_EQ(&modelWindows(), &mainWindow);
    SetModelWindows(nullptr);
}

TEST_F(DiagramTest, ClassCheckLaysOutTheDiagramWithoutAScreen) {
    // As a project load does in a batch run: classes with their succession
    // given by cover type and stage, then the class check.
    for (int c = 1; c <= 3; ++c) {
        AddClass(c, 1, c, 0, 9, 0);
        // Each class's succession goes to cover 1 and the next stage, and class 3 goes to its own
        // stage; the class check is expected to derive successors from this, place class c in slot
        // c − 1 and draw a succession line from 1 to 2.
        m.gPathToCover(1, c, 0) = 1000;
        m.gPathToStage(1, c, 0) = static_cast<int16_t>(c < 3 ? c + 1 : 3);
    }
    InstallDiagramHooks();
    CheckClasses();
    RemoveDiagramHooks();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(m.gDiagramLoaded, 1);
    EXPECT_EQ(m.gDetSuccessor(1), 2);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(SlotOfClass(c), c - 1);
    EXPECT_EQ(Box(2).Class.Caption, "C");
    EXPECT_NE(FindLine(1, 2, true), nullptr);
}
