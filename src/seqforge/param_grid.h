#pragma once
// The outbreak-parameter grid as text cells: one column per YSG, column 0 the
// row headings, row 0 the YSG names. The window shows it; the logic owns it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace seqforge {

// Rows of the grid (ParamRow).
enum ParamRow : int {
    RowName = 0,
    RowRandom = 1,
    RowMinOutbreak = 2,
    RowMaxOutbreak = 3,
    RowMinInterval = 4,
    RowMaxInterval = 5,
    RowLastOutbreak = 6,
    RowPrePost = 7,
};
inline constexpr int kParamRows = 8;

// The headings of column 0, row 0 to 7.
extern const std::array<const char*, kParamRows> kRowHeadings;

class ParamGrid {
public:
    ParamGrid();   // the heading column alone

    int cols() const { return static_cast<int>(cols_.size()); }
    int rows() const { return kParamRows; }
    // Sets the column count, new columns empty, columns beyond it removed.
    void SetCols(int n);

    const std::string& cell(int row, int col) const { return cols_.at(col).at(row); }
    void SetCell(int row, int col, std::string text) { cols_.at(col).at(row) = std::move(text); }

    // First column 1.. whose row-0 cell equals name exactly, 0 when none.
    int FindColumn(const std::string& name) const;

private:
    std::vector<std::array<std::string, kParamRows>> cols_;
};

// GridValues, the copy that ReadGrid makes: per column the Random text and
// rows 2 to 7 as whole numbers.
struct GridColumn {
    std::string random;
    std::array<int32_t, kParamRows> value{};   // rows 2..7 used
};
struct GridValues {
    std::vector<GridColumn> cols;   // index 0 unused
};

// A cell of rows 2 to 7 that is not a number (or is beyond 16 bits).
struct BadCell {
    int row = 0;
    int col = 0;
};

// The number a box or cell holds: the whole text, blanks around it allowed.
std::optional<double> ParseNumberText(const std::string& text);

// The whole part (toward minus infinity) of a cell's number; empty gives 0.
// std::nullopt when the text is not a number or its whole part leaves
// -32768..32767.
std::optional<int32_t> ParamCellValue(const std::string& text);

// ReadGrid: fills values from the grid; on a cell that is not a number
// returns it and leaves values unset.
std::optional<BadCell> ReadGrid(const ParamGrid& grid, GridValues& values);

}  // namespace seqforge
