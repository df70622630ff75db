#pragma once
// The deterministic transition grid (gridDeterm) without its window: one
// row per class with its start and end ages and its successor; filling,
// the editing rules, sorting and the save into the current pathway set.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "editors/transitions/GridRows.h"
#include "editors/transitions/ProbGrid.h"

enum DetermColumn : int {
    dcFromBox, dcFromCover, dcFromStage, dcStartAge, dcEndAge, dcToBox, dcToCover, dcToStage,
    DetermColumnCount
};
extern const std::array<GridColumn, DetermColumnCount> kDetermColumns;

inline constexpr const char* kDetermSection = "Deterministic Display Options";

class DetermGrid {
public:
    std::vector<GridRow> rows;
    int16_t deletingClass = 0;  // gDeletingClass

    int16_t DeletedClass() const;
    // FillDetermGrid's rows (without sorting): the classes whose box is
    // shown, or in the deleting-class mode the classes turning into the
    // class being deleted. A failure shows its message and keeps the rows
    // so far.
    void Fill();
    void Sort(const SortKeys& keys);

    static bool Editable(int col);
    bool ValidateEdit(int col, const std::string& text) const;
    bool CommitEdit(int row, int col, const std::string& text);
    void AfterEdit(int row, int col);

    // SaveDetermGrid: true when every row was stored. A row that stops the
    // save leaves the rows above it stored.
    bool Save();
};
