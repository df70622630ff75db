#pragma once
// The pathway diagram: slots and letters, placing and drawing the class
// boxes, routing and drawing the pathway lines, and the diagram window's
// own behaviour, all on the model arrays and the diagram state. Everything
// here runs without a screen; the window in diagram/ui paints the result.
//
// Slots are numbered from 0 row by row, 8 to a row; rows and columns are
// counted from 1. Positions are twips.
#include <cstdint>
#include <string>

#include "diagram/DiagramState.h"

// ---- grid, slots and letters ------------------------------------------------
inline int SlotRow(int slot) { return slot / 8 + 1; }
inline int SlotColumn(int slot) { return slot % 8 + 1; }
inline int SlotOf(int row, int column) { return (row - 1) * 8 + (column - 1); }
// Lane and attachment-point order, from the middle outward: L9 gives
// 5, 4, 6, 3, 7, 2, 8, 1, 9 and L7 gives 4, 3, 5, 2, 6, 1, 7 (j from 1).
int LaneOrder(int n, int j);

// Resets the diagram state and closes the diagram window; nothing while the
// window is not loaded.
void ClearDiagram();
// Canvas height and width from the rows and the window sizes.
void SizeDiagramCanvas();

// ---- placing boxes -------------------------------------------------------------
// A row beyond gDiagramRows appends one row of boxes; any other row is
// removed, the rows after it moving up.
void LoadClassBoxes(int16_t Row);
// Fills the slot tables: from stored locations, from the boxes on screen,
// or by automatic placement.
void ArrangeBoxes();
void AutoPlaceBoxes(int16_t OldColumns);
// Box size, box positions, lanes and attachment points from the canvas.
void PlaceBoxes();

// ---- drawing boxes ---------------------------------------------------------------
void DrawBoxes();
// "0-39", or "40-" when the end age is 1000 or more.
std::string AgesCaption(int StartAge, int EndAge);
// Positions the four labels of a box whose captions are set.
void LayoutBoxLabels(ClassBoxControl& box);

// ---- drawing pathways --------------------------------------------------------------
// -1: the pathways of all classes; a class number: only those leaving or
// reaching it, its box yellow and its neighbours' boxes light grey.
void DrawPathways(int16_t Mode);
void HighlightBox(int16_t Slot, RGBColour Colour);
int16_t PathwayGroup(int16_t Cls, int16_t Pathway);
// shown: by group code 0..MaxDistGrps + 1.
int16_t ShownPathwayGroup(int16_t Cls, int16_t Pathway, const std::vector<bool>& shown);
// The legend for the current display settings.
std::string PathwayLegend();

// ---- lanes and line routing ----------------------------------------------------------
void DrawPathwayLine(int16_t From, int16_t To, int16_t Colour);
void DrawSuccessionLine(int16_t From, int16_t To, int16_t Colour);
// Sides: 1 top, 2 right, 3 bottom, 4 left. Positions left at 0 when no
// point is free within the limits.
void AllocateAttachPoints(int FromSide, int ToSide, int FromSlot, int ToSlot, int32_t& FromPos,
                          int32_t& ToPos);
// An output holding 0 is a request; any other value is left alone.
void AllocateLanes(int RowGapA, int RowGapB, int ColGapA, int ColGapB, float& LaneYA, float& LaneYB,
                   float& LaneXA, float& LaneXB);

// ---- the diagram window (SPD) ----------------------------------------------------------
// Form_Load: lays out the diagram of the project in memory. Loads nothing
// when the window is already loaded.
void LoadDiagram();
// Sets the window's caption, loading the window first when needed.
void SetDiagramCaption(const std::string& Caption);
// Moves the window to a new outer size (twips); a change runs the resize
// handling as the window system would.
void SetDiagramWindowSize(float Width, float Height);
// Form_Resize: lays out, draws and sizes the canvas and scroll bar again.
void DiagramResize();
// vscrollSPD_Change.
void DiagramScroll(int16_t Value);
// Set-location click on the box of slot Index.
void EditClasses(int16_t Index);
// The close check (QueryUnload): true when the close is refused.
bool QueryUnloadDiagram(bool FromCode);
// Closes the window: the close check, then FormUnload. True when closed;
// without a window only the diagram state is forgotten.
bool UnloadDiagram(bool FromCode);
// Form_Unload: FormUnload, then the window's boxes are gone and the
// diagram state is that of a fresh start (ForgetDiagramLayout). Every way
// of closing the window ends here.
void DiagramFormUnloaded();
// The diagram state of a fresh start: not loaded, no rows, no slot tables,
// no class placed, so that the next project draws and checks only its own.
void ForgetDiagramLayout();
// The project clean-up when the window goes away.
void FormUnload();
// The project in memory is given up or replaced: it has no identity any
// more and nothing of it is left to save, so its Modified mark, its
// results and the stored output held for it go with it. Every road that
// gives up or replaces a project passes here.
void ForgetOpenProject();

// Mouse on the boxes and the canvas.
enum class MouseButton { Left, Right, Middle };
void ClassBoxClick(int16_t Index);
void ClassBoxDblClick(int16_t Index);
// OnBox: the box itself (ClassBox) rather than one of its labels.
void ClassBoxMouseUp(int16_t Index, bool OnBox, MouseButton Button);
void CanvasMouseUp(MouseButton Button);
// The pop-up menu for a box, -1 for none.
void ShowClassPopup(int16_t Index);

// Captions of the Class, CoverType and SStage labels of gSelectedBox.
std::string ClassLetter();
std::string CTLetter();
std::string SSLetter();

// The scroll-factor choice: the smallest of 1, 2, 3 with factor x 32767
// above the overhang; 0 when none suffices.
int16_t ScrollFactorFor(float Overhang);
