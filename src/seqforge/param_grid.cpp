/*
 * Keeps the parameter grid as text cells stored column by column and turns its number rows into
 * whole numbers. A grid starts with the heading column alone; SetCols grows or trims it, and
 * FindColumn finds a YSG column by its row-0 name. ReadGrid walks columns 1.. and rows 2 to 7
 * through ParamCellValue, stopping at the first cell that fails.
 */
#include "seqforge/param_grid.h"

#include <charconv>
#include <cmath>

namespace seqforge {

const std::array<const char*, kParamRows> kRowHeadings = {
    " ",           "Random ",        "Min outbreak ",   " Max outbreak ",
    "Min interval ", " Max interval ", " Last outbreak ", " Pre/Post years"};

ParamGrid::ParamGrid() {
    cols_.resize(1);
    // SetCols never goes below one column, so this heading column survives every resize.
    for (int r = 0; r < kParamRows; ++r) cols_[0][r] = kRowHeadings[r];
}

void ParamGrid::SetCols(int n) {
    if (n < 1) n = 1;
    cols_.resize(static_cast<size_t>(n));
}

int ParamGrid::FindColumn(const std::string& name) const {
    // Starts at column 1, so a name equal to a heading never matches; 0 serves as not found.
    for (int c = 1; c < cols(); ++c)
        if (cols_[c][RowName] == name) return c;
    return 0;
}

std::optional<double> ParseNumberText(const std::string& text) {
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return std::nullopt;
    size_t e = text.find_last_not_of(" \t") + 1;
    // One leading '+' is skipped because from_chars does not take it; "+ 5", "++5" and "+" alone
    // are refused.
    if (text[b] == '+') ++b;
    if (b >= e || text[b] == '+' || text[b] == ' ') return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, v);
    // The whole trimmed span must be used: "12abc" fails, and an infinity or NaN that from_chars
    // parses is refused.
    if (ec != std::errc() || end != text.data() + e || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int32_t> ParamCellValue(const std::string& text) {
    // Only truly empty text gives 0; text of blanks alone fails in ParseNumberText.
    if (text.empty()) return 0;
    auto v = ParseNumberText(text);
    if (!v) return std::nullopt;
    // Floors toward minus infinity: 2.9 gives 2, -2.5 gives -3, and -32768.5 gives -32769, which
    // is refused.
    const double whole = std::floor(*v);
    if (whole < -32768.0 || whole > 32767.0) return std::nullopt;
    return static_cast<int32_t>(whole);
}

std::optional<BadCell> ReadGrid(const ParamGrid& grid, GridValues& values) {
    // Values is sized first, so after a bad cell it holds the columns and rows read before it.
    values.cols.assign(static_cast<size_t>(grid.cols()), GridColumn{});
    for (int c = 1; c < grid.cols(); ++c) {
        values.cols[c].random = grid.cell(RowRandom, c);
        for (int r = RowMinOutbreak; r <= RowPrePost; ++r) {
            auto v = ParamCellValue(grid.cell(r, c));
            if (!v) return BadCell{r, c};
            values.cols[c].value[r] = *v;
        }
    }
    return std::nullopt;
}

}  // namespace seqforge
