#pragma once
// The working grids of the attribute editors: rows of cell texts with the
// number each row carries and a hidden flag. The windows show these; the
// attribute set is only rebuilt from them on OK.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/NameCharacters.h"
#include "editors/transitions/GridRows.h"

namespace atted {

struct Row {
    std::vector<std::string> cells;
    int32_t data = 0;   // row data; 0 when none
    bool hidden = false;
};

struct Grid {
    int cols = 0;
    std::vector<Row> rows;   // data rows only (headers live in the window)
    int current = -1;        // current data row, -1 none

    Row& Append() {
        rows.push_back(Row{std::vector<std::string>(static_cast<std::size_t>(cols)), 0, false});
        return rows.back();
    }
    bool IsDataRow(int r) const { return r >= 0 && r < static_cast<int>(rows.size()); }
    void RemoveAt(int r) {
        rows.erase(rows.begin() + r);
        if (current >= static_cast<int>(rows.size())) current = static_cast<int>(rows.size()) - 1;
    }
    const std::string& Cell(int r, int c) const { return rows[static_cast<std::size_t>(r)].cells[static_cast<std::size_t>(c)]; }
    std::string& Cell(int r, int c) { return rows[static_cast<std::size_t>(r)].cells[static_cast<std::size_t>(c)]; }
};

// The number the start of a text spells (blanks before it skipped, one
// decimal point, optional exponent); 0 when none, never an error.
double LeadingNumber(const std::string& text);
// A cell's number as a 32-bit integer, rounded; 0 when out of range.
int32_t CellInt(const std::string& text);

// Texts of numbers as the grids show them.
std::string IntCell(long long v);
std::string DoubleCell(double v);   // up to 15 significant digits, "0.5"
std::string SingleCell(float v);    // up to 7 significant digits

// A key typed into a number cell: the key to let through, 0 to drop it.
int16_t NumberCellKey(int16_t key, bool allowNegative, const std::string& text);

// The class tables of the current pathway set, 0 for a number that is no class.
int16_t ClassCoverOf(int32_t cls);
int16_t ClassStageOf(int32_t cls);
std::string StageAbbrevOf(int16_t stage);
std::string TransTypeNameOf(int32_t t);

// Sorts rows ascending on columns [first, last] together, then by the keys
// from 4 to 1 (label to column through keyColumn, -1 none); every pass is
// stable.
void SortValueRows(std::vector<Row>& rows, int first, int last, const SortKeys& keys,
                   int (*keyColumn)(const std::string& label));

// The combo list of a column: "#data;text" items joined by "|".
std::string ComboListText(const std::vector<std::pair<int32_t, std::string>>& items);

// A column of a grid whose texts a file or a number must carry whole, and
// what the message calls them ("Attribute names").
struct CarriedColumn {
    int col;
    const char* what;
};

// Whether a row of grid that counts (a shown one unless told otherwise)
// holds, in one of cols, a character that the kind of field cannot carry;
// when one does the user is told "<what> must not contain <character>."
// (under title) and the OK is refused.
bool RefuseUncarried(const Grid& grid, const std::vector<CarriedColumn>& cols, NameKind kind, const char* title,
                     const std::function<bool(const Row&)>& counts = {});

// The reminder question before a definition with related data is deleted;
// false when the user cancelled. Asks only while the session flag is on.
bool ConfirmCascadeDelete(const std::string& prompt, const std::string& title);

}  // namespace atted
