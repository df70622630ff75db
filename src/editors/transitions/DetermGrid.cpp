/*
 * Holds the deterministic transition grid's rows as text and moves them between the grid and the
 * model's current pathway set. Fill builds one row per shown class, or in the deleting-class mode
 * per class turning into the class being deleted; Sort reorders the rows by the stored sort keys;
 * CommitEdit validates, stores and completes one cell. Save writes each row's successor and ages
 * back, sending age changes of a class with a successor through UpdateClassAgeBoundaries.
 */
#include "editors/transitions/DetermGrid.h"

#include <algorithm>
#include <cctype>

#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "diagram/Diagram.h"
#include "editors/transitions/ClassAges.h"
#include "platform/host.h"
#include "platform/textio.h"

// Per column: group header, column header and editing kind, in the order of DetermColumn.
const std::array<GridColumn, DetermColumnCount> kDetermColumns = {{
    {"From Class", "Box", CellKind::ReadOnly},
    {"From Class", "Cover", CellKind::ReadOnly},
    {"From Class", "Stage", CellKind::ReadOnly},
    {"Timing", "Start Age", CellKind::Digits},
    {"Timing", "End Age", CellKind::Digits},
    {"To Class", "Box", CellKind::Letters},
    {"To Class", "Cover", CellKind::ReadOnly},
    {"To Class", "Stage", CellKind::ReadOnly},
}};

// deletingClass holds a diagram slot plus one (0: not deleting), so deletingClass 3 gives the
// class standing in slot 2.
int16_t DetermGrid::DeletedClass() const { return deletingClass > 0 ? ClassInSlot(deletingClass - 1) : 0; }

void DetermGrid::Fill() {
    rows.clear();
    try {
        const Model& m = model();
        const int p = m.gCurPVT;
        const int D = deletingClass;
        // Classes beyond MaxClassSlots are never listed.
        for (int i = 1; i <= std::min<int>(m.gNumClasses, MaxClassSlots); ++i) {
            const int s = m.gDetSuccessor(i);
            bool take;
            if (D > 0)
                // Only classes that exist and turn into the class being deleted.
                take = s >= 1 && s <= MaxClassSlots && m.gClassExists(i) != 0 &&
                       D - 1 == m.gClassSlot(s) && D - 1 != m.gClassSlot(i);
            else
                take = ClassBoxVisible(i);
            // In the deleting mode a class whose successor is out of range, that no longer exists,
            // or that sits in the deleted slot itself gets no row.
            if (!take) continue;
            GridRow row;
            row.cells.assign(DetermColumnCount, "");
            // From captions come from the class, To captions from its current successor.
            const BoxCaptions from = ClassBoxCaptions(i), to = ClassBoxCaptions(s);
            row.cells = {from.letters, from.cover, from.stage, std::to_string(m.gClassStartAge(p, i)),
                         std::to_string(m.gClassEndAge(p, i)), to.letters, to.cover, to.stage};
            // In the deleting mode the To Box cell is marked so the user sees which successor must
            // change.
            if (D > 0) row.highlight = dcToBox;
            rows.push_back(std::move(row));
        }
    } catch (const std::exception&) {
        MsgBox("Error showing Deterministic Transitions.", mb::OKOnly, "Error");
    }
}

// Only the six box and caption columns can be sort keys; other labels map to -1 and SortRows skips
// them. Cells are compared as they stand.
void DetermGrid::Sort(const SortKeys& keys) {
    static const std::pair<const char*, int> columns[] = {
        {"From Box", dcFromBox}, {"From Cover Type", dcFromCover}, {"From Structural Stage", dcFromStage},
        {"To Box", dcToBox},     {"To Cover Type", dcToCover},     {"To Structural Stage", dcToStage}};
    SortRows(
        rows, keys,
        [](const std::string& label) {
            for (const auto& [l, c] : columns)
                if (label == l) return c;
            return -1;
        },
        [](int, const std::string& cell) { return cell; });
}

// Only the two ages and the successor's letters can be edited; the caption columns follow from
// them.
bool DetermGrid::Editable(int col) { return col == dcStartAge || col == dcEndAge || col == dcToBox; }

bool DetermGrid::ValidateEdit(int col, const std::string& text) const {
    // Ages are read by CellNumber and must lie in 0..9999 inclusive.
    if (col == dcStartAge || col == dcEndAge) {
        const double v = CellNumber(text);
        if (v >= 0 && v <= 9999) return true;
        MsgBox("Ages and TSD must be in the range 0 to 9999", mb::Exclamation);
        return false;
    }
    if (col == dcToBox) {
        const std::string t = TrimText(text);
        // Empty text or the mask's empty form "__" means no successor and is always accepted;
        // other letters must name an existing class numbered up to gMaxSlot + 1.
        if (t.empty() || t == "__") return true;
        const Model& m = model();
        const int n = LettersToNumber(t);
        if (n >= 1 && n <= m.gMaxSlot + 1 && m.gClassExists(n) != 0) return true;
        MsgBox("Class " + text + " does not exist.\nPlease enter a different letter", mb::OKOnly, kUndefinedPathway);
        return false;
    }
    return true;
}

// To Box letters are upper-cased before the check, so "b" is taken as "B"; "__" is then stored as
// an empty cell.
bool DetermGrid::CommitEdit(int row, int col, const std::string& text) {
    if (row < 0 || row >= static_cast<int>(rows.size()) || !Editable(col)) return false;
    std::string t = text;
    if (col == dcToBox)
        for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (!ValidateEdit(col, t)) return false;
    if (col == dcToBox && TrimText(t) == "__") t.clear();
    rows[row].cells[col] = t;
    AfterEdit(row, col);
    return true;
}

// Only a To Box edit needs follow-up: the trimmed letters stay, and the cover and stage become the
// successor's captions, or empty when there is none.
void DetermGrid::AfterEdit(int row, int col) {
    if (col != dcToBox) return;
    auto& cells = rows[row].cells;
    cells[dcToBox] = TrimText(cells[dcToBox]);
    const BoxCaptions b = cells[dcToBox].empty() ? BoxCaptions{} : ClassBoxCaptions(LettersToNumber(cells[dcToBox]));
    cells[dcToCover] = b.cover;
    cells[dcToStage] = b.stage;
}

bool DetermGrid::Save() {
    Model& m = model();
    const int p = m.gCurPVT;
    try {
        for (GridRow& row : rows) {
            auto& s = row.cells;
            // Blank ages are written back into the cells as 0 and 9999. The start must be strictly
            // below the end, so 20 and 20 stop the save.
            if (TrimText(s[dcStartAge]).empty()) s[dcStartAge] = "0";
            if (TrimText(s[dcEndAge]).empty()) s[dcEndAge] = "9999";
            if (CellNumber(s[dcStartAge]) >= CellNumber(s[dcEndAge])) {
                MsgBox("Start Age must be less that End Age for all pathways.", mb::OKOnly, kUndefinedPathway);
                return false;
            }
            const std::string fromText = TrimText(s[dcFromBox]), toText = TrimText(s[dcToBox]);
            const int16_t i = LettersToNumber(fromText);
            const int16_t t = toText.empty() ? 0 : LettersToNumber(toText);
            const int16_t newStart = textio::CInt(CellNumber(s[dcStartAge]));
            const int16_t newEnd = textio::CInt(CellNumber(s[dcEndAge]));
            // A row whose From letters name no class is skipped.
            if (i < 1) continue;
            // With a successor, the link is stored both ways and path 0 takes the successor's
            // stage and cover. Changed ages go through UpdateClassAgeBoundaries; its Cancel stops
            // the save with the old ages put back into the row's cells.
            if (t != 0) {
                if (m.gClassExists(t) == 0) {
                    MsgBox("The Class '" + toText + "' does not exist.\nPlease enter a different letter", mb::OKOnly,
                           kUndefinedPathway);
                    return false;
                }
                m.gDetSuccessor(i) = t;
                m.gDetPredecessor(t) = i;
                m.gCurPathToClass(i, 0) = t;
                m.gPathToStage(p, i, 0) = m.gClassStage(p, t);
                m.gPathToCover(p, i, 0) = m.gClassCover(p, t);
                if ((newStart != m.gClassStartAge(p, i) || newEnd != m.gClassEndAge(p, i)) &&
                    !UpdateClassAgeBoundaries(i, newStart, newEnd, DetermAgeQuestion(fromText), &s[dcStartAge],
                                              &s[dcEndAge]))
                    return false;
            } else {
                // Without a successor the class is its own successor and its ages are stored
                // without any question.
                m.gDetSuccessor(i) = i;
                m.gClassStartAge(p, i) = newStart;
                m.gClassEndAge(p, i) = newEnd;
                m.gCurPathToClass(i, 0) = i;
                m.gPathToCover(p, i, 0) = m.gClassCover(p, i);
                m.gPathToStage(p, i, 0) = m.gClassStage(p, i);
                SetBoxAgesCaption(i, newStart, newEnd);
            }
        }
        statusStrip().SetModified(true);
        // The diagram is redrawn only when not in the deleting mode and a diagram is loaded.
        if (deletingClass == 0 && m.gDiagramLoaded == 1) DrawPathways(-1);
        return true;
    } catch (const std::exception&) {
        MsgBox("Error occurred while saving class properties.", mb::OKOnly, "Error");
        return false;
    }
}
