#pragma once
// The pathway diagram's own state: the boxes and labels that stand in for
// the window's controls, the canvas, the scroll bar, the layout geometry,
// the lane bookings and the lines of the last drawing. Everything is in
// twips. The window (src/diagram/ui) only paints this state and feeds it
// its sizes and clicks, so loading a project lays out its diagram the same
// way with or without a screen.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/model/MArray.h"

// Colours as 0xRRGGBB.
using RGBColour = uint32_t;
inline constexpr RGBColour kBoxDesignColour = 0x80FF80;  // red 128, green 255, blue 128
inline constexpr RGBColour kYellow = 0xFFFF00;           // palette 14
inline constexpr RGBColour kLightGrey = 0xC0C0C0;        // palette 7
// The classic 16-colour palette.
RGBColour QBColor(int index);

// A label inside a class box; positions relative to the box.
struct BoxLabel {
    std::string Caption;
    bool Visible = true;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    RGBColour BackColor = kBoxDesignColour;
};

// One class box (ClassBox(s)) and its labels Class, CoverType, SStage, Ages.
struct ClassBoxControl {
    bool Loaded = false;
    bool Visible = false;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;  // relative to the canvas
    RGBColour BackColor = kBoxDesignColour;
    BoxLabel Class, CoverType, SStage, Ages;
};

// Label kinds, for measuring captions.
enum class LabelKind { ClassLetters, CoverType, SStage, Ages, Legend };

// Measures a caption as a self-sizing label shows it (twips). The window
// installs one with the real fonts; without it an estimate is used.
class ILabelMetrics {
public:
    virtual ~ILabelMetrics() = default;
    virtual void Measure(LabelKind kind, const std::string& caption, int32_t& width,
                         int32_t& height) const = 0;
};

enum class FormWindowState { Normal, Minimized, Maximized };

// Sizes of the diagram window and what surrounds it (twips).
struct DiagramWindowMetrics {
    float Width = 14400, Height = 9000;   // outer size of the window
    float FrameWidth = 0, FrameHeight = 0;  // outer minus inner size
    float MainInnerWidth = 19200, MainInnerHeight = 12000;  // client area of the main window
    float ScreenHeight = 16200;
    float ScrollBarWidth = 255;
    FormWindowState WindowState = FormWindowState::Normal;
    float ScaleWidth() const { return Width - FrameWidth; }
    float ScaleHeight() const { return Height - FrameHeight; }
};

struct TwipPoint {
    float x = 0, y = 0;
    bool operator==(const TwipPoint&) const = default;
};

// One line of the pathway drawing.
struct DiagramLine {
    int16_t From = 0, To = 0;
    bool Succession = false;
    int16_t Colour = 0;              // palette index
    std::vector<TwipPoint> Path;     // polyline; empty for a loop
    bool HasArrow = false;
    TwipPoint ArrowTip, ArrowA, ArrowB;  // head: tip to A and tip to B
    bool Loop = false;               // a transition back to the same class
    TwipPoint Centre;
    float Radius = 0;
};

// What the logic asks of the diagram window. Without a window (batch,
// tests) nothing is asked and the state alone is the diagram.
class IDiagramWindow {
public:
    virtual ~IDiagramWindow() = default;
    // Destroy the window; the logic has already run its close check and
    // unload.
    virtual void Unload() {}
    // Bring the window's real size and caption in line with the state.
    virtual void ApplyGeometry() {}
    virtual void ApplyCaption() {}
    // The boxes, the canvas or the lines changed.
    virtual void Refresh() {}
    // Send the window behind the other windows (ZOrder 1).
    virtual void SendToBack() {}
};

// What the diagram asks of the main window and the neighbouring windows.
class IDiagramHost {
public:
    virtual ~IDiagramHost() = default;
    // The "&Set Locations..." entry carries its check mark.
    virtual bool SetLocationsChecked() { return false; }
    // Number of open Class Properties windows (the child-window registry).
    virtual int ClassPropertiesCount() { return 0; }
    // The save prompt of the project store; false when the user cancelled.
    virtual bool PromptSaveChanges() { return true; }
    // Unload the status strip and the graph options windows.
    virtual void UnloadStatus() {}
    virtual void UnloadGraphOptions() {}
    virtual void SetMenuEnabled(bool /*projectLoaded*/, bool /*resultsValid*/, bool /*running*/) {}
    // Open or bring forward the Class Properties window of gSelectedBox.
    virtual void ShowClassProperties() {}
    // The class pop-up menu for a box (-1: none) at the mouse position.
    virtual void ShowClassPopup(int16_t /*index*/) {}
};

struct Diagram {
    Diagram();

    // ---- the window (SPD) -------------------------------------------------
    bool FormLoaded = false;         // the window is loaded
    std::string Caption = "Successional Pathway Diagram";
    DiagramWindowMetrics Window;
    int16_t mDiagramReady = 0;
    int16_t mScrollFactor = 1;
    int16_t mMoveSource = 0;

    // pictSPD, the drawing canvas.
    float pictLeft = 0, pictTop = 0, pictWidth = 0, pictHeight = 0;
    // vscrollSPD; hscrollSPD is always hidden.
    bool vscrollVisible = false;
    int16_t vscrollMax = 0, vscrollValue = 0, vscrollLarge = 1, vscrollSmall = 1;
    float vscrollLeft = 0, vscrollHeight = 0;
    // DisLabel, the legend.
    std::string DisLabel;
    float DisLabelLeft = 0, DisLabelTop = 0;

    // ClassBox and labels by slot (index = slot).
    std::vector<ClassBoxControl> Boxes;
    int BoxesCreated = 0;            // boxes made new (not taken from reserve)
    int16_t ReserveLow = 0, ReserveHigh = 0;  // rows held in reserve

    // ---- layout geometry (PlaceBoxes) --------------------------------------
    float BoxSize = 0;
    MArray<int32_t, 1> gRowGapY;     // (0..gLaneRows)
    MArray<int32_t, 1> gColumnX;     // (0..9)
    MArray<float, 2> gLaneY;         // (row gap 0..gLaneRows, lane 0..9)
    MArray<float, 2> gLaneX;         // (column gap 0..9, lane 0..9)
    MArray<int32_t, 3> gBoxLanePos;  // (side 0..4, slot 0..gMaxSlot, point 0..7)

    // ---- bookings of one drawing pass ----------------------------------------
    MArray<int16_t, 3> gLaneMapA;    // (column gap 0..9, lane 0..9, row 0..gLaneRows)
    MArray<int16_t, 3> gLaneMapB;    // (row gap 0..gLaneRows, lane 0..9, column 0..9)
    MArray<int16_t, 3> gBoxLanes;    // (side 0..4, slot 0..gMaxSlot, point 0..7)

    // ---- the pathway drawing -------------------------------------------------
    std::optional<RGBColour> NormalBoxColour;
    bool DrawingPathways = false;    // busy flag
    std::vector<DiagramLine> Lines;
    int16_t ShownClass = -1;         // the class singled out by the last drawing

    IDiagramWindow* window = nullptr;
    IDiagramHost* host = nullptr;
    const ILabelMetrics* metrics = nullptr;
};

Diagram& diagram();
// A fresh diagram state as at start-up; keeps the installed window, host
// and metrics.
void ResetDiagram();

// The host with no-op answers when none is installed.
IDiagramHost& diagramHost();
void SetDiagramHost(IDiagramHost* h);
void SetLabelMetrics(const ILabelMetrics* m);
void SetDiagramWindow(IDiagramWindow* w);
// Makes the diagram window when the diagram loads; it fills in the window
// sizes before the layout runs. Without one the diagram has no window.
void SetDiagramWindowFactory(std::function<IDiagramWindow*()> factory);
IDiagramWindow* MakeDiagramWindow();

// Size of a caption as a label shows it (the installed metrics, or an
// estimate of the window's fonts).
void MeasureLabel(LabelKind kind, const std::string& caption, int32_t& width, int32_t& height);

// ClassBox(index), raising error 340 when that box does not exist.
ClassBoxControl& Box(int index);
bool BoxExists(int index);
