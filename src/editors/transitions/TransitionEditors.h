#pragma once
// The state and commands of the Probabilistic and Deterministic
// Transitions windows, without the windows: Dirty and Cancelled, the
// display options kept per user, and what OK, Apply, Cancel, the close box
// and Sort... do. The windows show the grid and answer the few requests
// below; everything they decide is here.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editors/transitions/DetermGrid.h"
#include "editors/transitions/GridRows.h"
#include "editors/transitions/ProbGrid.h"

class TransitionEditor {
public:
    // deletingClass: gDeletingClass (0, or the slot of the class being
    // deleted + 1).
    explicit TransitionEditor(int16_t deletingClass, bool& cancelled)
        : deletingClass_(deletingClass), cancelled_(cancelled) {}
    virtual ~TransitionEditor() = default;

    bool Dirty = false;
    bool Cancelled() const { return cancelled_; }
    void SetCancelled(bool v) { cancelled_ = v; }
    bool DeletingMode() const { return deletingClass_ > 0; }
    int16_t DeletingClassSlot() const { return deletingClass_; }

    SortKeys sortKeys;
    StoredWidths widths;  // as read from the settings store

    // Form_Load: options, fill; Dirty false. In the deleting-class mode
    // Dirty starts true, and Cancelled true until a save succeeds, so that
    // leaving by the close box never lets the deletion go on.
    void Load();
    // The caption, with " (Deleting Class X)" in the deleting-class mode.
    std::string Caption() const;

    // True when the window closes.
    bool OK();
    // True when the grid was stored and filled again.
    bool Apply();
    void Cancel();
    // The close box: true when the window may close.
    bool QueryUnload();
    // Sort...: showDialog shows the sort options dialog and returns false
    // when it was cancelled. True when the grid was laid out and filled again.
    bool SortCommand(const std::function<bool()>& showDialog);
    // The user resized column col: widths of every column in twips; the
    // resized one is kept at least 300 wide and all are stored.
    void ColumnResized(int col, std::vector<int>& widthsTwips);

    virtual void ReadDisplayOptions() = 0;
    virtual void Fill() = 0;   // rows from the model, sorted
    virtual bool Save() = 0;   // the grid's save; true when stored
    virtual const char* BaseCaption() const = 0;
    virtual const char* FormName() const = 0;
    virtual const char* Section() const = 0;
    virtual int ColumnCount() const = 0;
    // Stores the display options with the given widths (twips).
    virtual void SaveDisplayOptions(const std::vector<int>& widthsTwips);

protected:
    // Runs the grid's save and clears Dirty on success.
    bool SaveGrid();
    int16_t deletingClass_;
    bool& cancelled_;
};

class ProbTransitionsEditor : public TransitionEditor {
public:
    explicit ProbTransitionsEditor(int16_t deletingClass);
    ProbGrid grid;
    bool ShowAges = false;
    bool ShowTSD = false;

    void ReadDisplayOptions() override;
    void SaveDisplayOptions(const std::vector<int>& widthsTwips) override;
    void Fill() override;
    bool Save() override { return grid.Save(); }
    const char* BaseCaption() const override { return "Probabilistic Transitions"; }
    const char* FormName() const override { return "frmProbabilistic"; }
    const char* Section() const override { return kProbSection; }
    int ColumnCount() const override { return ProbColumnCount; }
    // The Dist ID of a new transition.
    int NewDist();
    // Copy and Delete on a data row (-1 for none): false after the
    // "No current row" notice.
    bool CopyDist(int row, int* newDist = nullptr);
    bool DeleteDist(int row);
};

class DetermTransitionsEditor : public TransitionEditor {
public:
    explicit DetermTransitionsEditor(int16_t deletingClass);
    DetermGrid grid;

    void ReadDisplayOptions() override;
    void Fill() override;
    bool Save() override { return grid.Save(); }
    const char* BaseCaption() const override { return "Deterministic Transitions"; }
    const char* FormName() const override { return "frmDeterministic"; }
    const char* Section() const override { return kDetermSection; }
    int ColumnCount() const override { return DetermColumnCount; }
};

// The sort labels the two windows offer in the sort options dialog.
const std::vector<std::string>& ProbSortLabels();
const std::vector<std::string>& DetermSortLabels();

// Cancelled of each window; kept between openings.
bool& ProbCancelledFlag();
bool& DetermCancelledFlag();
