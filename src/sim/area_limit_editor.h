#pragma once
// The rules of the area-limit editor (frmAreaLimit): the rows of its two
// grids built from the model's limit tables, what an edit does to a cell,
// and what OK writes (minimum and maximum area per transition type, and per
// transition group in each time interval) and Cancel puts back.
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/MArray.h"

namespace sim {

inline constexpr const char* kAreaLimitOrderMessage =
    "Maximum area limits must be greater than or equal to minimum area limits.";
inline constexpr const char* kAreaLimitTitle = "Kelvo - Area Limits";

struct AreaLimitTypeRow {
    std::string name, minArea, maxArea, id;   // id: the type's internal number
    bool hidden = false;                      // not used by the current pathways
};

struct AreaLimitGroupRow {
    std::string name, code;
    std::vector<std::string> cells;           // interval k (from 0): min at 2k, max at 2k + 1
};

// A limit cell's value: blanks removed, its leading number; -1 when empty.
double ReadLimitCell(const std::string& text);
// A cell after an edit: without blanks, and empty for a lone ".".
std::string CleanLimitCell(const std::string& text);

class CAreaLimitEditor {
public:
    // Form_Load: the copies for Cancel, then one interval over the whole
    // run when there is none, both grids.
    void Form_Load();
    void FillTypeGrid();
    void FillGroupGrid();

    // "start - end" of each interval, the group grid's second header row.
    std::vector<std::string> IntervalCaptions() const;

    // Editing: column 0 (the name) is never edited; an edit or the Delete
    // key marks the editor modified.
    static bool CanEdit(int col) { return col != 0; }
    std::string AfterEdit(const std::string& text);
    std::string DeleteKey();

    // After the time-interval editor ("Dist" mode) closed: when it changed
    // the intervals every group limit is erased and the group grid rebuilt.
    // Returns whether it did.
    bool IntervalsEdited(bool changed);
    // The group tab was chosen: true when the time-interval editor must be
    // opened first (no interval); the grid is rebuilt afterwards by the caller.
    bool GroupsTabNeedsIntervals() const;

    // OK: false when a maximum is below its minimum (the message was shown;
    // the form stays open). Writes only when a cell was changed; with no
    // cell changed, intervals the time-interval editor changed are kept and
    // mark the project modified, and otherwise the project is left as found.
    bool cmdOK();
    // Cancel: intervals and group limits as they were at load.
    void cmdCancel();

    bool Modified() const { return modified_; }

    std::vector<AreaLimitTypeRow> typeRows;
    std::vector<AreaLimitGroupRow> groupRows;

private:
    void PutBackAsFound();

    bool modified_ = false;
    bool intervalsEdited_ = false;
    MArray<float, 2> SavedGroupLimits;
    MArray<int16_t, 1> SavedIntervalStarts;
    int16_t SavedNumIntervals = 0;
};

}  // namespace sim
