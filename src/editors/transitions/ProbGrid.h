#pragma once
// The probabilistic transition grid (gridProb) without its window: one row
// per transition and region, tied by a Dist ID that exists only here;
// filling from the model, the editing rules, new/copy/delete, sorting and
// the save back into the pathway arrays of the current pathway set.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "editors/transitions/GridRows.h"

enum ProbColumn : int {
    pcDistID, pcRegion, pcFromBox, pcFromCover, pcFromStage, pcType, pcMinAge, pcMaxAge, pcMinTSD,
    pcMaxTSD, pcProb, pcPropn, pcProbPropn, pcToBox, pcToCover, pcToStage, pcRelAge, pcKeepAge, pcRelTSD,
    ProbColumnCount
};

enum class CellKind { ReadOnly, Letters, Digits, SignedDigits, Fraction, List };

struct GridColumn {
    const char* row0;
    const char* row1;
    CellKind kind;
    int maxDecimals = 0;  // Fraction cells
    int minWidth = 0;     // twips after auto-sizing; 0 keeps the fitted width
};
extern const std::array<GridColumn, ProbColumnCount> kProbColumns;

inline constexpr const char* kProbSection = "Probabilistic Display Options";
inline constexpr const char* kClassPropsSection = "Class Properties Display Options";

// Whether a column is shown for the display options.
bool ProbColumnShown(int col, bool showAges, bool showTSD);

// The Transition Type pick list: by name, then number.
struct PickListEntry {
    std::string value;  // the cell's text
    std::string shown;
};
std::vector<PickListEntry> ProbTypeList();
std::vector<PickListEntry> KeepAgeList();

class ProbGrid {
public:
    std::vector<GridRow> rows;      // data rows, grid rows 2..
    int16_t deletingClass = 0;      // gDeletingClass: slot of the class being deleted + 1
    std::vector<PickListEntry> typeList = ProbTypeList();

    // The class being deleted; 0 when not in the deleting-class mode.
    int16_t DeletedClass() const;

    // FillProbGrid's rows: the transitions of the current pathway set,
    // Dist IDs 1..T. A failure shows its message and keeps the rows so far.
    void Fill();
    // The text a cell shows (the type's name for its number).
    std::string Shown(int col, const std::string& cell) const;
    // Sorts on the keys' labels; only the display changes.
    void Sort(const SortKeys& keys);

    int DistID(int row) const;
    int MaxDistID() const;
    void CreateDisturbance(int D);
    int CopyDisturbance(int D);
    void DeleteDisturbance(int D);

    static bool Editable(int col);
    // The check of an edited text; shows the refusal's message and returns
    // false when it is refused.
    bool ValidateEdit(int col, const std::string& text) const;
    // Stores an edited text into a row (letters in upper case, as the edit
    // mask gives them) after the check, then keeps the transition's rows
    // alike. False when refused.
    bool CommitEdit(int row, int col, const std::string& text);
    void AfterEdit(int row, int col);

    // SaveProbGrid: true when the rows were stored.
    bool Save();

private:
    bool CheckRows();
    void StoreRows();
};

// Whether row is a row of the grid; otherwise tells the user no row is selected.
bool HasCurrentProbRow(const ProbGrid& g, int row);
