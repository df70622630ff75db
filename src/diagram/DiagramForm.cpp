// The diagram window's behaviour: loading, resizing, scrolling, clicks on
// the boxes, moving boxes in set-location mode and closing.
#include <algorithm>
#include <cmath>

#include "core/DBOutputState.h"
#include "core/CommandGate.h"
#include "core/ProjectWindowRegistry.h"
#include "core/model/CodeLookups.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "diagram/Diagram.h"
#include "platform/host.h"

namespace {

// Rounds to the nearest whole number under the current rounding mode, then clamps to the int16
// range, so an overhang of 40000.4 gives 32767 rather than a wrapped value.
int16_t ToI16(double v) { return static_cast<int16_t>(std::clamp(std::lrint(v), -32768L, 32767L)); }

// Does nothing when no window is installed, as in batch runs and tests.
void RefreshWindow() {
    if (IDiagramWindow* w = diagram().window) w->Refresh();
}

}  // namespace

// Picks the smallest factor from 1 to 3 that brings the overhang under the scroll bar's int16
// range. For example, 50000 fails at 1 (32767) and passes at 2 (65534), so it gives 2. A zero or
// negative overhang gives 1, and anything from 98301 up gives 0.
int16_t ScrollFactorFor(float Overhang) {
    for (int16_t f = 1; f <= 3; ++f)
        if (f * 32767.0f > Overhang) return f;
    return 0;
}

// FormLoaded makes repeated calls do nothing. mDiagramReady stays 0 during the layout, so any
// DiagramResize reached from it returns at once. It is set to 1 only once the sizes are final.
void LoadDiagram() {
    Diagram& d = diagram();
    Model& m = model();
    if (d.FormLoaded) return;
    d.FormLoaded = true;
    // The window is loaded for a model read afresh: a drawing that failed
    // for an earlier model (an import given up half-way) must not hide it.
    m.gDiagramDrawFailed = 0;
    // The window is made before the layout so that its factory can fill in the real window sizes
    // first.
    d.window = MakeDiagramWindow();
    d.mDiagramReady = 0;
    if (d.Window.WindowState == FormWindowState::Maximized) d.Window.WindowState = FormWindowState::Normal;
    d.Caption += " - " + m.gPVTName;
    Box(0).Class.Caption.clear();
    LoadClassBoxes(1);
    ArrangeBoxes();
    // Three quarters of the main window's client width, for example 19200 gives 14400.
    d.Window.Width = 0.75f * d.Window.MainInnerWidth;
    SizeDiagramCanvas();
    d.Window.Height = d.pictHeight;
    // The height follows the canvas but is capped at the screen height less 3.5 frame heights, for
    // example 16200 - 3.5*600 = 14100.
    const float limit = d.Window.ScreenHeight - 3.5f * d.Window.FrameHeight;
    if (d.Window.Height > limit) d.Window.Height = limit;
    d.mDiagramReady = 1;
    m.gDiagramLoaded = 1;
    if (d.window) {
        d.window->ApplyCaption();
        d.window->ApplyGeometry();
    }
    // Showing the window lays it out.
    DiagramResize();
}

void SetDiagramCaption(const std::string& Caption) {
    Diagram& d = diagram();
    // Setting a caption loads the diagram first, and the given caption then replaces the one
    // LoadDiagram built.
    if (!d.FormLoaded) LoadDiagram();
    d.Caption = Caption;
    if (d.window) d.window->ApplyCaption();
}

void SetDiagramWindowSize(float Width, float Height) {
    Diagram& d = diagram();
    // Ignored before loading and for an unchanged size, so no extra layout and drawing pass runs.
    if (!d.FormLoaded || (d.Window.Width == Width && d.Window.Height == Height)) return;
    d.Window.Width = Width;
    d.Window.Height = Height;
    if (d.window) d.window->ApplyGeometry();
    DiagramResize();
}

void DiagramResize() {
    Diagram& d = diagram();
    Model& m = model();
    // The order matters: boxes are placed before they are drawn, and the pathways are drawn over
    // them. gDiagramRedrawing stays -1 for the whole pass.
    if (d.Window.WindowState == FormWindowState::Minimized || d.mDiagramReady != 1) return;
    m.gDiagramRedrawing = -1;
    PlaceBoxes();
    DrawBoxes();
    DrawPathways(-1);

    const float inner = d.Window.ScaleHeight();
    const float overhang = d.pictHeight - inner;
    int16_t f = ScrollFactorFor(overhang);
    // Past three times the int16 range the factor stays at 3, and ToI16 then caps the maximum at
    // 32767, so the lowest rows cannot be scrolled to.
    if (f == 0) {
        MsgBox("Too many rows for easy viewing of diagram. Some rows may not appear (but are in memory).",
               mb::Information, "Warning");
        f = 3;
    }
    d.mScrollFactor = f;
    d.vscrollMax = std::max<int16_t>(0, ToI16(overhang / f));
    // A shorter range moves the value, and the canvas with it.
    if (d.vscrollValue > d.vscrollMax) DiagramScroll(d.vscrollMax);

    const float limit = d.Window.ScreenHeight - 3 * d.Window.FrameHeight;
    const ClassBoxControl& b0 = Box(0);
    // With several rows this is the row pitch (box 8 heads the second row of eight) times rows
    // plus 0.3. For example, a pitch of 1500 with 3 rows gives 4950. Box 8 must be loaded whenever
    // gDiagramRows is above 1, or Box throws.
    const float needed = m.gDiagramRows > 1 ? (Box(8).Top - b0.Top) * (m.gDiagramRows + 0.3f)
                                            : 2.0f * b0.Top + b0.Height;
    // While the canvas fits under the screen limit it fills the client area below pictTop, and the
    // scroll bar appears only when that height does not exceed what the rows need. A taller canvas
    // is cut to the limit and always gets the bar.
    if (d.pictHeight <= limit) {
        d.pictHeight = inner - d.pictTop;
        if (d.pictHeight > needed) {
            d.pictWidth = d.Window.ScaleWidth();
            d.vscrollVisible = false;
        } else {
            d.pictWidth = d.Window.ScaleWidth() - d.Window.ScrollBarWidth;
            d.vscrollVisible = true;
        }
    } else {
        d.pictHeight = limit - d.pictTop;
        d.pictWidth = d.Window.ScaleWidth() - d.Window.ScrollBarWidth;
        d.vscrollVisible = true;
    }
    d.vscrollLeft = d.pictWidth;
    d.vscrollHeight = inner;
    // A page scrolls one box height and an arrow click half of one, each at least 1.
    d.vscrollLarge = std::max<int16_t>(1, ToI16(b0.Height));
    d.vscrollSmall = std::max<int16_t>(1, ToI16(b0.Height / 2.0));
    m.gDiagramRedrawing = 0;
    RefreshWindow();
}

void DiagramScroll(int16_t Value) {
    Diagram& d = diagram();
    // The value is scaled by the scroll factor into a negative canvas top. The height grows by as
    // much as the top moved up, so the canvas bottom stays put. For example, factor 2 and value
    // 100 give a top of -200, and from a top of 0 the height grows by 200.
    const float top = -static_cast<float>(d.mScrollFactor) * Value;
    d.pictHeight += d.pictTop - top;
    d.pictTop = top;
    d.vscrollValue = Value;
}

void EditClasses(int16_t Index) {
    Diagram& d = diagram();
    Model& m = model();
    ClassBoxControl& target = Box(Index);
    // mMoveSource holds the slot plus one, so 0 and -1 both mean no box is picked. The first click
    // on a filled box picks it and the second click moves it.
    if (d.mMoveSource > 0) {
        const int src = d.mMoveSource - 1;
        ClassBoxControl& from = Box(src);
        // The move is refused while the source stays picked and highlighted, so the next click can
        // choose another place.
        if (Index != src && !target.Class.Caption.empty()) {
            MsgBox("Another class is already in this position. Please try again.", mb::Exclamation, "ERROR");
            return;
        }
        // Unpicking without moving takes the colour of a neighbouring box (box 1 for slot 0, box 0
        // otherwise) as the normal colour.
        const RGBColour normal = Index != src ? target.Class.BackColor
                                              : (src == 0 ? Box(1).Class.BackColor : Box(0).Class.BackColor);
        HighlightBox(static_cast<int16_t>(src), normal);
        const int16_t cls = LettersToNumber(from.Class.Caption);
        target.Class.Caption = from.Class.Caption;
        target.CoverType.Caption = from.CoverType.Caption;
        target.SStage.Caption = from.SStage.Caption;
        target.Ages.Caption = from.Ages.Caption;
        if (Index != src) {
            for (BoxLabel* l : {&from.Class, &from.CoverType, &from.SStage, &from.Ages}) l->Caption.clear();
            LayoutBoxLabels(target);
        }
        // Element 0 marks the locations as set by hand. DrawBoxes then keeps empty rows and
        // rearranges instead of leaving placement to the automatic pass.
        m.gClassSlot(0) = 1;
        if (cls > 0) m.gClassSlot(cls) = Index;
        // gSlotClass grows to reach the target slot. The source entry is cleared only if the array
        // covers it.
        if (m.gSlotClass.UBound() < Index) m.gSlotClass.RedimPreserve(Index);
        if (Index != src) {
            m.gSlotClass(Index) = cls;
            if (m.gSlotClass.InRange(src)) m.gSlotClass(src) = 0;
        }
        d.mMoveSource = -1;
    } else if (!target.Class.Caption.empty()) {
        d.mMoveSource = static_cast<int16_t>(Index + 1);
        HighlightBox(Index, kYellow);
    } else {
        MsgBox("An invalid class was selected!", mb::OKOnly, "");
    }
    RefreshWindow();
}

// Returns true to keep the window open. With Set Locations checked it refuses silently, and with
// Class Properties windows open it refuses and sends the diagram back. A close from code skips
// both the project-window check and the save prompt.
bool QueryUnloadDiagram(bool FromCode) {
    IDiagramHost& h = diagramHost();
    if (h.SetLocationsChecked()) return true;
    if (h.ClassPropertiesCount() >= 1) {
        MsgBox("Please close all Class Properties forms before closing this project.", mb::Exclamation, "");
        if (IDiagramWindow* w = diagram().window) w->SendToBack();
        return true;
    }
    if (FromCode) return false;
    // It may save on the way out, and the project goes: not under a window
    // that holds a copy of it to put back.
    if (!ProjectWindowsAllow(ProjectChange::ModelWritten, "closing this project")) return true;
    return !h.PromptSaveChanges();
}

void FormUnload() {
    // Clearing mDiagramReady first stops any resize from drawing while the neighbouring windows
    // unload.
    diagram().mDiagramReady = 0;
    IDiagramHost& h = diagramHost();
    h.UnloadStatus();
    h.UnloadGraphOptions();
    ForgetOpenProject();
    h.SetMenuEnabled(false, false, false);
}

void ForgetOpenProject() {
    Model& m = model();
    m.gProjectID = 0;
    m.gPVTID = 0;
    // Its results and the output stored for it belong to no project now:
    // whatever comes next must not save them as its own.
    m.gResultsValid = false;
    ResetDBOutput();
    statusStrip().SetModified(false);
}

void ForgetDiagramLayout() {
    Model& m = model();
    // Every layout counter returns to 0, so a later DrawBoxes sees no rows and no selection.
    for (int16_t* v : {&m.gDiagramLoaded, &m.gDiagramRows, &m.gCoverTypeRows, &m.gMaxSlot, &m.gLaneRows,
                       &m.gDiagramColumns, &m.gSelectedBox, &m.gDiagramRedrawing, &m.gDiagramDrawFailed})
        *v = 0;
    // The layout flag (element 0 of gClassSlot) included: no locations held.
    for (MArray<int16_t, 1>* a : {&m.gClassSlot, &m.gClassExists, &m.gDetSuccessor, &m.gDetPredecessor}) a->Fill(0);
    m.gSlotClass.Redim(0);
    m.gSlotOccupied.Redim(0);
    m.gPVTName.clear();
}

void DiagramFormUnloaded() {
    FormUnload();
    ForgetDiagramLayout();
    // The window's boxes go with it; a later load starts from the design.
    Diagram& d = diagram();
    // The window sizes and normal box colour survive the reset. The window pointer is cleared
    // first because ResetDiagram keeps whatever window is installed.
    const DiagramWindowMetrics metrics = d.Window;
    const std::optional<RGBColour> normal = d.NormalBoxColour;
    d.window = nullptr;
    ResetDiagram();
    d.Window = metrics;
    d.Window.WindowState = FormWindowState::Normal;
    d.NormalBoxColour = normal;
}

// Returns true when the diagram is closed or was never loaded, and false when QueryUnloadDiagram
// refuses.
bool UnloadDiagram(bool FromCode) {
    Diagram& d = diagram();
    if (!d.FormLoaded) {
        // Nothing on screen; nothing of a project drawn before may stay.
        ForgetDiagramLayout();
        return true;
    }
    if (QueryUnloadDiagram(FromCode)) return false;
    // The window is taken before DiagramFormUnloaded clears it, and it is destroyed only after the
    // state is reset.
    IDiagramWindow* w = d.window;
    DiagramFormUnloaded();
    if (w) w->Unload();
    return true;
}

void ShowClassPopup(int16_t Index) {
    // -1 (the bare canvas) keeps the previous selection.
    if (Index >= 0) model().gSelectedBox = Index;
    diagramHost().ShowClassPopup(Index);
}

void ClassBoxClick(int16_t Index) {
    // In set-location mode (-1) a click moves boxes; otherwise a click does nothing.
    if (model().gSetLocMode == -1) EditClasses(Index);
}

void ClassBoxDblClick(int16_t Index) {
    if (model().gSetLocMode == -1) return;
    // The double-click is refused when the command gate blocks "MenuChange", and the selection
    // then stays unchanged.
    if (!CommandAllowed("MenuChange")) return;
    model().gSelectedBox = Index;
    diagramHost().ShowClassProperties();
}

void ClassBoxMouseUp(int16_t Index, bool OnBox, MouseButton Button) {
    if (OnBox) {
        model().gSelectedBox = Index;
        if (Button == MouseButton::Right) ShowClassPopup(Index);
    } else if (model().gSetLocMode != -1 && Button == MouseButton::Right) {
        ShowClassPopup(Index);
    }
}

void CanvasMouseUp(MouseButton Button) {
    if (Button == MouseButton::Right) ShowClassPopup(-1);
}

namespace {
std::string SelectedCaption(const BoxLabel ClassBoxControl::*label) {
    const int s = model().gSelectedBox;
    // The value is an empty string when the selected slot has no loaded box.
    return BoxExists(s) ? (diagram().Boxes[s].*label).Caption : std::string();
}
}  // namespace

std::string ClassLetter() { return SelectedCaption(&ClassBoxControl::Class); }
std::string CTLetter() { return SelectedCaption(&ClassBoxControl::CoverType); }
std::string SSLetter() { return SelectedCaption(&ClassBoxControl::SStage); }
