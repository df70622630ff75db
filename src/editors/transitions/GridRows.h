#pragma once
// What the transition grids share: the data rows as texts, reading numbers
// from cell texts, the class-box captions the grids show, the stable
// multi-key sort and the per-user sort keys and column widths.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr const char* kSettingsApp = "Kelvo";
inline constexpr const char* kUndefinedPathway = "Undefined Pathway";
// A column the user drags narrower is kept at least this wide (twips).
inline constexpr int kMinUserColumnWidth = 300;
inline constexpr uint32_t kDeletingColour = 0xFFFF00;  // yellow

// One data row of a grid (grid rows below the two header rows).
struct GridRow {
    std::vector<std::string> cells;
    bool hidden = false;
    int highlight = -1;  // column shown on a yellow background, -1 none
    // The region a per-region row stands for, by number: names need not
    // stay unique or unchanged while the rows are edited. 0: none.
    int region = 0;
};

std::string TrimText(const std::string& s);
// The leading number of the trimmed text; 0 when none starts it.
double CellNumber(const std::string& text);
// Fixed decimals ("0.0000"); never "-0.0000".
std::string FormatFixed(double v, int decimals);
// General number form of a single-precision value: up to seven significant
// digits, a 0 before the point.
std::string FormatGeneral(float v);
// Settings flags: only "TRUE" in any letter case is true.
bool SettingFlag(const std::string& text);

// The captions of a class's box on the diagram: letters, cover-type and
// stage abbreviation. Taken from the box when the diagram shows it, from
// the model otherwise; empty for a number that is no class.
struct BoxCaptions {
    std::string letters, cover, stage;
};
BoxCaptions ClassBoxCaptions(int cls);
// Whether the class's box is shown on the diagram (without a diagram
// window: whether the class exists).
bool ClassBoxVisible(int cls);
// The class standing in a diagram slot; 0 when none.
int16_t ClassInSlot(int slot);
// Sets the age caption of the class's box to "start-end".
void SetBoxAgesCaption(int cls, int startAge, int endAge);
// The all-regions notice before a per-transition value is copied to the
// rows of every region.
void ShowAllRegionsNotice();

// ---- sorting -------------------------------------------------------------------
struct SortKey {
    std::string label = "(none)";
    bool ascending = true;
};
using SortKeys = std::array<SortKey, 4>;
SortKeys ReadSortKeys(const std::string& section);
// The grid's generic order: two numbers by value, anything else as text
// without regard to letter case. Negative, zero or positive.
int GenericCompare(const std::string& a, const std::string& b);
// Stable sorts from key 4 to key 1, so the rows end ordered by key 1, then
// 2, 3 and 4. column gives the column of a key label (-1: not a key); text
// gives the compared text of a cell (the shown text).
void SortRows(std::vector<GridRow>& rows, const SortKeys& keys,
              const std::function<int(const std::string&)>& column,
              const std::function<std::string(int col, const std::string&)>& text);

// ---- column widths -----------------------------------------------------------
// "ColWidth0".. of a section, read in column order up to the first 0 (or
// missing) width; restored when every column had one.
struct StoredWidths {
    std::vector<int> widths;  // twips, only the columns read
    bool restored = false;
};
StoredWidths ReadColumnWidths(const std::string& section, int columns);
void SaveColumnWidths(const std::string& section, const std::vector<int>& widths);
