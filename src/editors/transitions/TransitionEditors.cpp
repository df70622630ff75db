/*
 * Carries out the commands shared by the two transition editors, plus what each window does
 * differently. Load, OK, Apply, Cancel, the close box and Sort... all work through Dirty and a
 * Cancelled flag. That flag lives in a function-local static, so it outlasts each editor object.
 * The virtual Fill, Save and ReadDisplayOptions pass the work to the probabilistic or
 * deterministic grid. Every save goes through SaveGrid, which clears Dirty only when the grid's
 * Save succeeds; later steps test Dirty again to learn whether the save went through.
 */
#include "editors/transitions/TransitionEditors.h"

#include <algorithm>

#include "core/ErrorReport.h"
#include "platform/host.h"

// Each window has its own static, handed to the editor by reference, so Cancelled keeps its value
// between openings.
bool& ProbCancelledFlag() {
    static bool cancelled = false;
    return cancelled;
}

bool& DetermCancelledFlag() {
    static bool cancelled = false;
    return cancelled;
}

// Index 0 is the no-key choice; the rest are offered in this order in the sort options dialog.
const std::vector<std::string>& ProbSortLabels() {
    static const std::vector<std::string> labels = {
        "(none)", "Region", "Transition type", "From Box", "From Cover Type", "From Structural Stage",
        "To Box", "To Cover Type", "To Structural Stage"};
    return labels;
}

const std::vector<std::string>& DetermSortLabels() {
    static const std::vector<std::string> labels = {
        "(none)", "From Box", "From Cover Type", "From Structural Stage", "To Box", "To Cover Type",
        "To Structural Stage"};
    return labels;
}

// ---- the shared commands -------------------------------------------------------

void TransitionEditor::Load() {
    ReadDisplayOptions();
    Fill();
    Dirty = false;
    // These come after the reset of Dirty, so in the deleting-class mode only a successful OK
    // clears Cancelled.
    if (DeletingMode()) {
        Dirty = true;
        cancelled_ = true;
    }
}

std::string TransitionEditor::Caption() const {
    std::string c = BaseCaption();
    // deletingClass_ is the slot plus one, so a value of 3 names the class in slot 2.
    if (DeletingMode()) c += " (Deleting Class " + ClassBoxCaptions(ClassInSlot(deletingClass_ - 1)).letters + ")";
    return c;
}

bool TransitionEditor::SaveGrid() {
    if (Save()) Dirty = false;
    return !Dirty;
}

bool TransitionEditor::OK() {
    // Dirty still set after SaveGrid means the save was refused, so the window stays open and
    // Cancelled is untouched.
    if (Dirty) SaveGrid();
    if (Dirty) return false;
    cancelled_ = false;
    return true;
}

bool TransitionEditor::Apply() {
    // With nothing unsaved this gives false without saving or filling again.
    if (!Dirty || !SaveGrid()) return false;
    Fill();
    return true;
}

void TransitionEditor::Cancel() {
    cancelled_ = true;
    Dirty = false;
}

// Yes goes through OK, but its result is ignored, so the window closes either way and Cancelled
// keeps whatever OK left. No closes without saving. An exception is reported and also lets the
// window close.
bool TransitionEditor::QueryUnload() {
    try {
        if (!Dirty) return true;
        const int answer = MsgBox("Do you want to save the changes?", mb::YesNoCancel | mb::Exclamation);
        if (answer == mb::Cancel) return false;
        if (answer == mb::Yes) OK();
        return true;
    } catch (const std::exception& e) {
        ShowError(e, FormName(), "Form_QueryUnload");
        return true;
    }
}

// Answering No drops the edits only by clearing Dirty; the Fill after the dialog then replaces the
// rows from the model. Answering Yes saves first and stops if the save is refused.
bool TransitionEditor::SortCommand(const std::function<bool()>& showDialog) {
    if (Dirty) {
        const int answer = MsgBox("You have unsaved changes. Would you like to save these changes before proceeding ?",
                                  mb::YesNoCancel | mb::Question);
        if (answer == mb::Cancel) return false;
        if (answer == mb::No) Dirty = false;
        else if (!SaveGrid()) return false;
    }
    if (!showDialog()) return false;
    ReadDisplayOptions();
    Fill();
    return true;
}

// An out-of-range col leaves every width as given. The widths are stored and also copied into
// widths, marked restored.
void TransitionEditor::ColumnResized(int col, std::vector<int>& widthsTwips) {
    if (col >= 0 && col < static_cast<int>(widthsTwips.size()))
        widthsTwips[col] = std::max(widthsTwips[col], kMinUserColumnWidth);
    SaveDisplayOptions(widthsTwips);
    widths.widths = widthsTwips;
    widths.restored = true;
}

void TransitionEditor::SaveDisplayOptions(const std::vector<int>& widthsTwips) {
    SaveColumnWidths(Section(), widthsTwips);
}

// ---- Probabilistic Transitions -------------------------------------------------

ProbTransitionsEditor::ProbTransitionsEditor(int16_t deletingClass)
    : TransitionEditor(deletingClass, ProbCancelledFlag()) {
    grid.deletingClass = deletingClass;
}

// ShowAges and ShowTSD come from the Class Properties section and default to False. Sort keys and
// widths come from the probabilistic section.
void ProbTransitionsEditor::ReadDisplayOptions() {
    ISettingsStore& s = *host().settings;
    ShowAges = SettingFlag(s.GetSetting(kSettingsApp, kClassPropsSection, "ShowAges", "False"));
    ShowTSD = SettingFlag(s.GetSetting(kSettingsApp, kClassPropsSection, "ShowTSD", "False"));
    sortKeys = ReadSortKeys(kProbSection);
    widths = ReadColumnWidths(kProbSection, ProbColumnCount);
}

void ProbTransitionsEditor::SaveDisplayOptions(const std::vector<int>& widthsTwips) {
    ISettingsStore& s = *host().settings;
    s.SaveSetting(kSettingsApp, kClassPropsSection, "ShowAges", ShowAges ? "True" : "False");
    s.SaveSetting(kSettingsApp, kClassPropsSection, "ShowTSD", ShowTSD ? "True" : "False");
    TransitionEditor::SaveDisplayOptions(widthsTwips);
}

void ProbTransitionsEditor::Fill() {
    // The type pick list is rebuilt on every fill, before the rows are read.
    grid.typeList = ProbTypeList();
    grid.Fill();
    grid.Sort(sortKeys);
}

int ProbTransitionsEditor::NewDist() {
    // A new Dist ID follows the largest one, so with IDs 1..5 the new transition gets 6.
    const int D = grid.MaxDistID() + 1;
    grid.CreateDisturbance(D);
    Dirty = true;
    return D;
}

bool ProbTransitionsEditor::CopyDist(int row, int* newDist) {
    // HasCurrentProbRow shows the notice itself when row is -1 or not a data row.
    if (!HasCurrentProbRow(grid, row)) return false;
    const int N = grid.CopyDisturbance(grid.DistID(row));
    if (newDist) *newDist = N;
    Dirty = true;
    return true;
}

bool ProbTransitionsEditor::DeleteDist(int row) {
    if (!HasCurrentProbRow(grid, row)) return false;
    grid.DeleteDisturbance(grid.DistID(row));
    Dirty = true;
    return true;
}

// ---- Deterministic Transitions -------------------------------------------------

DetermTransitionsEditor::DetermTransitionsEditor(int16_t deletingClass)
    : TransitionEditor(deletingClass, DetermCancelledFlag()) {
    grid.deletingClass = deletingClass;
}

void DetermTransitionsEditor::ReadDisplayOptions() {
    sortKeys = ReadSortKeys(kDetermSection);
    widths = ReadColumnWidths(kDetermSection, DetermColumnCount);
}

void DetermTransitionsEditor::Fill() {
    grid.Fill();
    grid.Sort(sortKeys);
}
