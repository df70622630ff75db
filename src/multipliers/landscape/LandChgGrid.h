#pragma once
// The working grid shared by the landscape condition and landscape feedback
// multiplier windows: an outline of group rows with their type rows below,
// six multiplier cells per row, and what both windows do with it (storing
// it into a multiplier table, the predefined curves, the edit checks, the
// chart points, the file lines). The windows only show this model.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/model/MArray.h"
#include "core/model/Variant.h"

namespace lcm {

inline constexpr int kPoints = 6;          // multiplier cells per row
inline constexpr int kKeyBack = 8;         // key codes of the key-released event
inline constexpr int kKeyDelete = 46;
inline constexpr int kKeyC = 67;
inline constexpr int kShiftCtrl = 2;

struct GridRow {
    bool group = false;      // an outline node (a group or feedback variable)
    int data = -1;           // type index of a type row; -1 for group rows
    std::vector<std::string> cells;
};

// Rows from 1; row 0 is the header row.
struct MultGrid {
    std::vector<std::string> headers;
    std::vector<GridRow> rows;   // rows[0] mirrors the headers
    int row = 0, col = 0;        // current cell
    bool expanded = false;       // outline shown in full

    int Rows() const { return static_cast<int>(rows.size()); }
    std::string& Cell(int r, int c) { return rows.at(r).cells.at(c); }
    const std::string& Cell(int r, int c) const { return rows.at(r).cells.at(c); }
    void Reset(std::vector<std::string> header);
    int AddRow(bool group, int data);
    void RemoveRow(int r);
    // A row is hidden when the outline is collapsed and it is a type row.
    bool Hidden(int r) const { return !expanded && !rows.at(r).group; }
    // Writes text into column c of every row (from the top) holding `data`.
    void SpreadToType(int data, int c, const std::string& text);
};

// The predefined curves 0..4: "Neutral", "Fast contagion", "Med. contagion",
// "Slow contagion", "Negative"; "" where a curve leaves a point empty.
const std::array<std::string, kPoints>& PredefinedCurve(int index);
const std::array<std::string, 5>& PredefinedCurveCaptions();

// Copies the six cells (from column firstCol) of every type row into a new
// table of types 0..types by 0..6: texts as typed, an empty 0 % slot of a
// row with values becomes 0 and an empty 100 % slot a copy of the last
// value; a row without values gets 1 at 0 % and at 100 %. The lowest row of
// a type decides.
MArray<Variant, 2> StoreGridMults(const MultGrid& g, int firstCol, int types);

// The validation of an edited multiplier cell: trims it and, for a text
// that is not a number, asks whether to take the number it starts with.
// False when the user refuses (the edit stays open).
bool ValidateMultText(std::string& text);

// Delete clears and Backspace shortens the current cell; other keys nothing.
void DeleteOrBackspace(MultGrid& g, int keyCode);

// The shortest decimal text of a number, with a 0 before the point.
std::string ShortNumberText(double v);

struct CurvePoints {
    std::vector<double> x, y;
};
inline constexpr const char* kTooFewPoints =
    "Too few points to graph. Please add at least one value in the line to be graphed.";
inline constexpr const char* kGraphError =
    "Error occurred while drawing graph. No graph will be shown.";
// Adds a point, with a step point at the same x first when `step` is set
// and a point went before (or the slot before counts as 0).
void AddCurvePoint(CurvePoints& p, double x, double y, bool step);
// Holds the curve flat to 100 %.
void FinishCurve(CurvePoints& p);

// The OK question when the multipliers are turned off; true on Yes.
bool ConfirmMultipliersOff();

// One line of an .LCM or .LFM file: the code, then six fields of two blanks
// and the value (-1 empty, texts as they stand, numbers in print layout).
std::string MultFileLine(const std::string& code, const MArray<Variant, 2>& table, int t);
// Writes a line for every type in use; raises KelvoError on a file error.
void WriteMultFile(const std::string& path, const MArray<Variant, 2>& table);

inline constexpr const char* kSaveError = "Error occurred while saving file";

// gTransTypeInUse(t) is 1.
bool TypeInUse(int t);
// a(t, k), or an empty value outside the table.
const Variant& TableCell(const MArray<Variant, 2>& a, int t, int k);
// The text of a multiplier value; "" for empty.
std::string CellText(const Variant& v);
// Appends a group row named `name` (filled further by fillGroup) and a type
// row for each member in use (fillType(row, t)); a group without members in
// use is removed again.
void AddOutlineGroup(MultGrid& g, const std::string& name, const std::function<void(int)>& fillGroup,
                     const std::vector<int>& members, const std::function<void(int, int)>& fillType);

}  // namespace lcm
