/*
 * Edits the model's definitions on four tabs (cover types, structural stages, transition types and
 * transition groups) through per-tab row lists in Rows, then writes them back. FillDefGrid copies
 * the model into Rows. The edit, new and delete handlers change only Rows and set TabDirty;
 * deleted rows stay in place, tagged, until storing skips them. SaveDefinitionTab and SaveAll
 * first run HasDuplicateCodes and CheckRequiredFields, then StoreRows calls one Save method per
 * tab, which rebuilds that tab's model tables and renumbers every model array keyed by the old
 * codes, numbers or indices. SaveAll snapshots the model and puts it back when storing fails or
 * leaves a transition type without a group, and Form_QueryUnload relies on it before the window
 * may close.
 */
#include "editors/definitions/Definitions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "core/TrimBlanks.h"
#include "core/CSession.h"
#include "core/NameCharacters.h"
#include "core/SharedRoutines.h"
#include "core/StatusStrip.h"
#include "editors/EditorErrors.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/ModelChecks.h"
#include "diagram/Diagram.h"
#include "platform/host.h"

namespace {

// Form name handed to every HandleErrors call in this file.
constexpr const char* kForm = "frmDefinitions";

// The whole number nearest to a cell's number, kept within the 16-bit range
// every code table uses.
long WholeNumber(const std::string& Text) {
    // nearbyint rounds in the current rounding mode, which is round-half-to-even by default: "2.5"
    // gives 2 and "3.7" gives 4. Text with no leading number gives 0, and "70000" clamps to 32767.
    const double v = std::nearbyint(CodeCellNumber(Text));
    return static_cast<long>(std::clamp(v, -32768.0, 32767.0));
}

// A text that is a number as a whole (for the grid's generic sort).
bool WholeTextNumber(const std::string& s, double& v) {
    // The trimmed text must parse to its very end: " 12 " gives 12, while "12a" and an empty or
    // blank text are not numbers.
    const std::string t = TrimBlanks(s);
    if (t.empty()) return false;
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    return end && *end == '\0';
}

// Three-way compare (-1, 0, 1) used by SortByColumn.
int GenericCompare(const std::string& a, const std::string& b) {
    double x = 0, y = 0;
    // Texts compare by value only when both are whole numbers, so "9" sorts before "10"; "9"
    // against "x" falls through to the text compare.
    if (WholeTextNumber(a, x) && WholeTextNumber(b, y)) return x < y ? -1 : (x > y ? 1 : 0);
    // Case-insensitive byte compare. When one text is a prefix of the other, the shorter comes
    // first, e.g. "ab" before "ABC".
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// What the files that carry a cell can hold: codes, abbreviations and
// transition-type names travel beyond the definition files; the other
// names only in them.
NameKind CellKind(int Index, int Col) {
    // ValidateEdit calls this only for columns up to ColName, so any column other than ColName
    // here is the Code or Abbrev column.
    if (Col != ColName || Index == TabTransTypes) return NameKind::ListedWord;
    return NameKind::DefinitionWord;
}

// Redraws the diagram only while gDiagramLoaded is 1; the stage and cover stores call this after
// replacing names.
void DrawBoxesIfLoaded() {
    if (model().gDiagramLoaded == 1) DrawBoxes();
}

// Re-lays a table indexed by transition type after the types were stored:
// the data of old index j moves to index NewOf[j] (0: the type is gone);
// other entries get Default. Index 0 of the other dimensions is not copied.
template <class T>
void RemapTypeArray(MArray<T, 1>& a, const std::vector<int>& NewOf, int NT, const T& Default) {
    // The copy is read after Redim and Fill have reset a. With NewOf {0, 2, 0, 1} and NT 2, old
    // entry 1 lands at 2, old 3 lands at 1 and old 2 is dropped; old entries past old's bound are
    // skipped.
    const MArray<T, 1> old = a;
    a.Redim(NT);
    a.Fill(Default);
    for (std::size_t j = 1; j < NewOf.size(); ++j)
        if (NewOf[j] > 0 && static_cast<int>(j) <= old.UBound(1)) a(NewOf[j]) = old(j);
}

// Kind 1: (other, type).
template <class T>
void RemapTypeColumns(MArray<T, 2>& a, const std::vector<int>& NewOf, int NT, const T& Default) {
    // Keeps the size of the first dimension and moves whole columns; new type columns that receive
    // no old column keep Default.
    const MArray<T, 2> old = a;
    const int other = old.UBound(1);
    a.Redim(other, NT);
    a.Fill(Default);
    for (std::size_t j = 1; j < NewOf.size(); ++j) {
        if (NewOf[j] <= 0 || static_cast<int>(j) > old.UBound(2)) continue;
        for (int i = 1; i <= other; ++i) a(i, NewOf[j]) = old(i, static_cast<int>(j));
    }
}

// Kind 2: (type, other).
template <class T>
void RemapTypeRows(MArray<T, 2>& a, const std::vector<int>& NewOf, int NT, const T& Default) {
    // Same as RemapTypeColumns but with the type on the first dimension, so whole rows move.
    const MArray<T, 2> old = a;
    const int other = old.UBound(2);
    a.Redim(NT, other);
    a.Fill(Default);
    for (std::size_t j = 1; j < NewOf.size(); ++j) {
        if (NewOf[j] <= 0 || static_cast<int>(j) > old.UBound(1)) continue;
        for (int i = 1; i <= other; ++i) a(NewOf[j], i) = old(static_cast<int>(j), i);
    }
}

// Kind 3: (other, other, type).
template <class T>
void RemapTypeLayers(MArray<T, 3>& a, const std::vector<int>& NewOf, int NT, const T& Default) {
    // The type is on the third dimension; each x, y plane of an old type moves as a block.
    const MArray<T, 3> old = a;
    const int o1 = old.UBound(1), o2 = old.UBound(2);
    a.Redim(o1, o2, NT);
    a.Fill(Default);
    for (std::size_t j = 1; j < NewOf.size(); ++j) {
        if (NewOf[j] <= 0 || static_cast<int>(j) > old.UBound(3)) continue;
        for (int x = 1; x <= o1; ++x)
            for (int y = 1; y <= o2; ++y) a(x, y, NewOf[j]) = old(x, y, static_cast<int>(j));
    }
}

}  // namespace

// Index must lie in 0..DefTabCount-1.
const char* DefTabCaption(int Index) {
    static const char* const captions[DefTabCount] = {"Cover Types", "Structural Stages",
                                                      "Transition Types", "Transition Groups"};
    return captions[Index];
}

// Col must lie in 0..DefColCount-1; the headings appear in the messages of ValidateEdit and
// CheckRequiredFields.
const char* DefColHeading(int Col) {
    static const char* const headings[DefColCount] = {"Code", "Abbreviation", "Name", "Descr",
                                                      "Assigned Transition Groups"};
    return headings[Col];
}

// Leading spaces and tabs are skipped and only the leading number is read, so "12abc" gives 12.
double CodeCellNumber(const std::string& Text) {
    const char* s = Text.c_str();
    while (*s == ' ' || *s == '\t') ++s;
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    // No number at all, or an overflow to infinity such as "1e999", gives 0.
    if (end == s || !std::isfinite(v)) return 0.0;
    return v;
}

// Finds the column of gTransTypeCodes whose row 0 holds Code as text. That column position is then
// used as the type index into gTransTypeGroups, which holds up to three group numbers per type.
std::string GetTransGroups(const std::string& Code) {
    const Model& m = model();
    const auto& codes = m.gTransTypeCodes;
    int row = 0;
    for (int i = 1; i <= codes.UBound(2); ++i) {
        if (codes(0, i).isText() && codes(0, i).text() == Code) {
            row = i;
            break;
        }
    }
    if (row == 0) return "";
    // Element 0 is a placeholder, so names are collected from index 1 and a size of 1 means none
    // were found.
    std::vector<std::string> names(1);
    for (int k = 1; k <= 3; ++k) {
        if (!m.gTransTypeGroups.InRange(k, row)) continue;
        const int g = m.gTransTypeGroups(k, row);
        if (g == 0 || !m.gTransGroupNames.InRange(g)) continue;
        const std::string& name = m.gTransGroupNames(g);
        // Group 0, numbers outside gTransGroupNames, empty names and repeats are skipped, so slots
        // {2, 0, 2} yield the single name of group 2.
        if (name.empty() || std::find(names.begin() + 1, names.end(), name) != names.end()) continue;
        names.push_back(name);
    }
    // An unknown code, or a type with no named group, yields an empty string.
    if (names.size() == 1) return "";
    SortArray(names);
    std::string out;
    for (std::size_t i = 1; i < names.size(); ++i) out += (i > 1 ? ", " : "") + names[i];
    return out;
}

// True as soon as one type index, looked up through gTypeCodeByIndex and its code, gets an empty
// group list. A type whose groups all have empty names counts as unassigned too.
bool CheckNotAllTTAssigned() {
    const Model& m = model();
    for (int t = 1; t <= m.gTypeCodeByIndex.UBound(1); ++t)
        if (GetTransGroups(GetTransTypeCode(m.gTypeCodeByIndex(t))).empty()) return true;
    return false;
}

// ---- filling --------------------------------------------------------------

void DefinitionsEditor::Form_Load() {
    // Each tab is filled from the model once at load.
    HandleErrors(kForm, "Form_Load", [&] {
        for (int i = 0; i < DefTabCount; ++i) FillDefGrid(i);
    });
}

// Rebuilds one tab's rows from the model, discarding any unsaved edits and deleted-row tags on
// that tab, then sorts them ascending by Code.
void DefinitionsEditor::FillDefGrid(int Index) {
    auto& rows = Rows[Index];
    rows.clear();
    const Model& m = model();
    auto add = [&](std::string code, std::string abbrev, std::string name, std::string descr,
                   std::string groups = {}) {
        DefRow r;
        r.Cells = {std::move(code), std::move(abbrev), std::move(name), std::move(descr), std::move(groups)};
        rows.push_back(std::move(r));
    };
    switch (Index) {
    case TabCoverTypes: {
        // Slot CoverTypeCountSlot of gCoverTypeIndex holds the number of cover types, as
        // SaveCoverTypes writes it; a negative count is read as 0.
        const int n = std::max<int>(m.gCoverTypeIndex(CoverTypeCountSlot), 0);
        std::vector<int> numberOf(static_cast<std::size_t>(n) + 1, 0);
        // gCoverTypeIndex maps an internal number to a position; this loop inverts it and keeps
        // the lowest number per position. For example, index(9) = 1 and index(5) = 2 give
        // numberOf[1] = 9 and numberOf[2] = 5.
        for (int k = FirstInternalNumber; k <= MaxCoverTypeNumber; ++k) {
            const int i = m.gCoverTypeIndex(k);
            if (i >= 1 && i <= n && numberOf[i] == 0) numberOf[i] = k;
        }
        for (int i = 1; i <= n; ++i) {
            const int16_t k = static_cast<int16_t>(numberOf[i]);
            // A position that no number points to still gets a blank row, keeping one row per
            // counted cover type.
            if (k == 0) add("", "", "", "");
            else add(GetCoverTypeCode(k), GetCoverTypeAbbrev(k), GetCoverTypeName(k), m.gCoverTypeDescs(i));
        }
        break;
    }
    case TabStages:
        // Stages are listed by number, only where an abbreviation is stored, and the stage number
        // serves as the code.
        for (int s = 1; s <= MaxStructuralStages; ++s)
            if (!m.gStageAbbrevs(s).empty())
                add(std::to_string(s), m.gStageAbbrevs(s), GetStageName(static_cast<int16_t>(s)),
                    m.gStageDescriptions(s).toText());
        break;
    case TabTransTypes:
        // The code comes from the gTransTypeCodes column at the type's index, the same layout
        // GetTransGroups searches, and the Groups column is derived from that code.
        for (int t = 1; t <= m.gNumTransTypes && t <= m.gTransTypeNames.UBound(1); ++t) {
            if (m.gTransTypeNames(t).empty()) continue;
            const std::string code = m.gTransTypeCodes.InRange(0, t) ? m.gTransTypeCodes(0, t).toText() : "";
            const std::string descr = m.gTransTypeDescriptions.InRange(t) ? m.gTransTypeDescriptions(t) : "";
            add(code, "", m.gTransTypeNames(t), descr, GetTransGroups(code));
        }
        break;
    case TabTransGroups:
        // A group's code is its number, which SaveTransGroups renumbers densely from 1 on each
        // store.
        for (int g = 1; g <= session().MaxDistGrps && g <= m.gTransGroupNames.UBound(1); ++g) {
            if (m.gTransGroupNames(g).empty()) continue;
            const std::string descr = m.gTransGroupDescriptions.InRange(g) ? m.gTransGroupDescriptions(g) : "";
            add(std::to_string(g), "", m.gTransGroupNames(g), descr);
        }
        break;
    default: break;
    }
    // Numeric codes sort by value, so "10" follows "9".
    SortByColumn(Index, ColCode, true);
}

// ---- editing ----------------------------------------------------------------

bool DefinitionsEditor::BeforeEdit(int Index, int r, int Col) const {
    // Rows outside 1..RowCount are never editable.
    if (r < 1 || r > RowCount(Index)) return false;
    // Code is editable only in rows made by cmdNew_Click, which carry NewRowMark. It is never
    // editable on the groups tab, because group codes are positions that SaveTransGroups
    // renumbers.
    if (Col == ColCode && (Index == TabTransGroups || Row(Index, r).Tag != NewRowMark)) return false;
    // Groups is derived from the model and Descr is written by DescriptionChanged, so neither is
    // edited in the cell.
    if (Col == ColGroups || Col == ColDescr) return false;
    // Transition types and groups have no abbreviation.
    if (Col == ColAbbrev && (Index == TabTransTypes || Index == TabTransGroups)) return false;
    return true;
}

// Only Code, Abbrev and Name are checked; other columns are taken as they are. A value that passes
// is stored untrimmed and marks the tab dirty, while false leaves the row unchanged.
bool DefinitionsEditor::ValidateEdit(int Index, int r, int Col, const std::string& Text) {
    if (r < 1 || r > RowCount(Index)) return false;
    if (Col <= ColName) {
        const std::string header = DefColHeading(Col);
        const std::string v = TrimBlanks(Text);
        if (v.find('\'') != std::string::npos) {
            MsgBox("This " + header + " must not contain an appostrophe.", mb::Exclamation);
            return false;
        }
        // A non-empty result names a character that the files carrying this cell cannot hold, and
        // it goes into the message.
        const std::string uncarried = UncarriedCharacter(v, CellKind(Index, Col));
        if (!uncarried.empty()) {
            MsgBox("This " + header + " must not contain " + uncarried + ".", mb::Exclamation);
            return false;
        }
        // Uniqueness compares trimmed texts exactly, against non-deleted rows only. So "10" and
        // "10.0" pass here and are caught by HasDuplicateCodes at save, and a deleted row's value
        // can be reused.
        for (int j = 1; j <= RowCount(Index); ++j) {
            const DefRow& other = Row(Index, j);
            if (j == r || other.Deleted()) continue;
            if (TrimBlanks(other.Cells[Col]) == v) {
                MsgBox("This " + header + " value is already in use. " + header + " values must be unique.",
                       mb::Exclamation);
                return false;
            }
        }
    }
    Row(Index, r).Cells[Col] = Text;
    TabDirty[Index] = true;
    return true;
}

// Marks the tab dirty and keeps the description for rows in range.
void DefinitionsEditor::DescriptionChanged(int Index, int r, const std::string& Text) {
    TabDirty[Index] = true;
    if (r >= 1 && r <= RowCount(Index)) Row(Index, r).Cells[ColDescr] = Text;
}

// A stable sort, so rows with equal keys, deleted ones included, keep their relative order;
// descending flips the compare rather than the rows.
void DefinitionsEditor::SortByColumn(int Index, int Col, bool Ascending) {
    std::stable_sort(Rows[Index].begin(), Rows[Index].end(), [&](const DefRow& a, const DefRow& b) {
        const int c = GenericCompare(a.Cells[Col], b.Cells[Col]);
        return Ascending ? c < 0 : c > 0;
    });
}

// Returns the 1-based position of the appended row, or 0 when a limit refused it or the handler
// did not finish.
int DefinitionsEditor::cmdNew_Click(int Index) {
    int added = 0;
    HandleErrors(kForm, "cmdNew_Click", [&] {
        const int count = RowCount(Index);
        if (Index == TabStages && count >= MaxStructuralStages) {
            MsgBox("Adding a New Structural Stage is not allowed, as Kelvo supports a maximum of " +
                       std::to_string(MaxStructuralStages) + ".",
                   mb::Exclamation);
            return;
        }
        const int G = session().MaxDistGrps;
        if (Index == TabTransGroups && count >= G) {
            MsgBox("Adding a New Group is not allowed, as Kelvo supports a maximum of " + std::to_string(G) + ".",
                   mb::Exclamation);
            return;
        }
        // The new code is one above the largest numeric code, deleted rows included, and at least
        // 2. Codes "3", "x" and "7.6" give top 8 and the code "9"; an empty tab gives "2".
        long top = 1;
        for (const DefRow& r : Rows[Index]) {
            const double v = CodeCellNumber(r.Cells[ColCode]);
            // Only a value above top is taken, rounded by WholeNumber, so "1.4" leaves top at 1.
            if (v > top) top = WholeNumber(r.Cells[ColCode]);
        }
        DefRow r;
        r.Cells[ColCode] = std::to_string(top + 1);
        r.Tag = NewRowMark;
        Rows[Index].push_back(std::move(r));
        TabDirty[Index] = true;
        added = RowCount(Index);
    });
    return added;
}

// ---- deleting ----------------------------------------------------------------

bool DefinitionsEditor::cmdDelete_Click(int Index, int r) {
    // Deleting only tags the row and storing skips it, so nothing reaches the model before a save.
    // Returns true when the row was tagged.
    bool deleted = false;
    HandleErrors(kForm, "cmdDelete_Click", [&] {
        if (r < 1 || r > RowCount(Index) || Row(Index, r).Deleted()) return;
        std::string message;
        bool allowed = true;
        CanDeleteRow(Index, r, message, allowed);
        if (allowed) {
            Row(Index, r).Tag = DeletedRowMark;
            TabDirty[Index] = true;
            deleted = true;
        } else if (!message.empty()) {
            // A refusal with no message, as when the user declines the TSD prompt, is silent.
            MsgBox(message, mb::Exclamation);
        }
    });
    return deleted;
}

// Decides whether a row may be deleted, filling Message when it may not. Although const, it can
// show a Yes/No box for a transition group.
void DefinitionsEditor::CanDeleteRow(int Index, int r, std::string& Message, bool& Allowed) const {
    Message.clear();
    Allowed = true;
    const Model& m = model();
    const std::string code = Row(Index, r).Cells[ColCode];
    const std::string twoLines = "\r\n\r\n";
    // Lists, as letters from NumberToLetters and comma-separated, the classes j whose
    // gStateClassParts(part, j) equals value. Part 1 holds a class's cover number and part 2 its
    // stage.
    auto classesWith = [&](int part, long value) {
        std::string list;
        const auto& parts = m.gStateClassParts;
        if (parts.UBound(1) < part) return list;
        for (int j = 1; j <= parts.UBound(2); ++j)
            if (parts(part, j) == value) list += NumberToLetters(static_cast<int16_t>(j)) + ",";
        if (!list.empty()) list.pop_back();
        return list;
    };
    switch (Index) {
    case TabCoverTypes: {
        const auto& codes = m.gCoverTypeCodes;
        for (int i = 1; i <= codes.UBound(2); ++i) {
            // Only the first column holding the code is checked, and its internal number from row
            // 1 is the value classes store.
            if (!(codes(0, i).isText() && codes(0, i).text() == code)) continue;
            const std::string list = classesWith(1, static_cast<long>(codes(1, i).toNumber()));
            if (!list.empty()) {
                Allowed = false;
                Message = "This Cover Type cannot be deleted. It's used by the following classes:" + twoLines + list +
                          twoLines +
                          "To delete the Cover Type you must first assign a different Cover Type for the above "
                          "class(es) or delete them.";
            }
            return;
        }
        return;
    }
    case TabStages: {
        // A stage's code is its number, the value classes store.
        const std::string list = classesWith(2, WholeNumber(code));
        if (!list.empty()) {
            Allowed = false;
            Message = "This Structural Stage cannot be deleted. It's used by the following classes:" + twoLines +
                      list + twoLines +
                      "To delete the Structural Stage you must first assign a different Structural Stage to the "
                      "above classes or delete them.";
        }
        return;
    }
    case TabTransTypes: {
        // Only the transitions of the current pathway set gCurPVT are searched, up to each class's
        // path count.
        const int n = GetTransTypeNumber(code);
        // A code the model does not know yet has no transitions.
        if (n == -1) return;
        const int p = m.gCurPVT;
        for (int c = 1; c <= m.gNumClasses && c <= MaxClassSlots; ++c) {
            const int count = std::min<int>(m.gClassPathCount(p, c), m.gPathType.UBound(3));
            for (int k = 1; k <= count; ++k) {
                if (m.gPathType(p, c, k) == n) {
                    Allowed = false;
                    Message = "This Transition Type cannot be deleted. It is used in one or more Probabilistic "
                              "Transitions.";
                    return;
                }
            }
        }
        return;
    }
    case TabTransGroups: {
        // g is the model's group number, since group codes are never edited.
        const long g = WholeNumber(code);
        // A group counts as remaining unless its row was deleted here.
        auto remains = [&](int h) {
            for (const DefRow& row : Rows[TabTransGroups])
                if (WholeNumber(row.Cells[ColCode]) == h) return !row.Deleted();
            return true;
        };
        std::string list;
        const auto& tg = m.gTransTypeGroups;
        // A type blocks the delete when it lists g and no other remaining group. With slots {3, 5,
        // 0}, deleting 3 is refused if group 5's row is already tagged deleted.
        for (int t = 1; t <= m.gNumTransTypes && t <= tg.UBound(2); ++t) {
            bool member = false, other = false;
            for (int k = 1; k <= 3; ++k) {
                const int h = tg(k, t);
                if (h == g) member = true;
                else if (h != 0 && remains(h)) other = true;
            }
            if (member && !other)
                list += (m.gTransTypeNames.InRange(t) ? m.gTransTypeNames(t) : std::string()) + ",";
        }
        if (!list.empty()) {
            list.pop_back();
            Allowed = false;
            Message = "This Transition Group cannot be deleted. It's the only group the following Transition "
                      "Types belong to:" +
                      twoLines + list + twoLines +
                      "To delete the Transition Group you must assign the above transition type(s) to another "
                      "group(s).";
            return;
        }
        // When a TSD entry points to g, the user must confirm; any answer but Yes refuses without
        // a message.
        for (const auto& entry : m.gTSDGroupDict) {
            if (entry.second != g) continue;
            if (MsgBox("Deleting this Transition Group will set the TSD Group for Transitions Types associated "
                       "with it to 'NONE'.  Continue?",
                       mb::YesNo) != mb::Yes)
                Allowed = false;
            return;
        }
        return;
    }
    default: return;
    }
}

// ---- group membership ---------------------------------------------------------

void DefinitionsEditor::cmdTypes_Click(int& r, const std::function<void(int16_t)>& showGroupEdit) {
    // r is passed by reference because saving the groups tab renumbers groups by position, e.g.
    // with group 2 deleted, group 3 becomes 2. The grid is then refilled and r moves to the row
    // with the same name, which ValidateEdit keeps unique.
    HandleErrors(kForm, "cmdTypes_Click", [&] {
        if (r < 1 || r > RowCount(TabTransGroups) || Row(TabTransGroups, r).Deleted()) {
            MsgBox("You must select a transition group first.", mb::Exclamation);
            return;
        }
        const std::string name = Row(TabTransGroups, r).Cells[ColName];
        auto group = static_cast<int16_t>(WholeNumber(Row(TabTransGroups, r).Cells[ColCode]));
        // Pending types are stored before groups, each only if its tab is dirty.
        if (TabDirty[TabTransTypes]) SaveDefinitionTab(TabTransTypes);
        if (TabDirty[TabTransGroups]) {
            SaveDefinitionTab(TabTransGroups);
            // A refused store keeps the user's rows as they are.
            if (!TabDirty[TabTransGroups]) {
                FillDefGrid(TabTransGroups);
                for (int j = 1; j <= RowCount(TabTransGroups); ++j) {
                    if (Row(TabTransGroups, j).Cells[ColName] == name) {
                        group = static_cast<int16_t>(WholeNumber(Row(TabTransGroups, j).Cells[ColCode]));
                        r = j;
                        break;
                    }
                }
            }
        }
        // A store refused by its checks leaves its tab dirty, and then the group editor is not
        // opened.
        if (TabDirty[TabTransTypes] || TabDirty[TabTransGroups]) return;
        showGroupEdit(group);
        // The editor may change memberships, so the Groups column of the types tab is rebuilt.
        FillDefGrid(TabTransTypes);
    });
}

// ---- storing ---------------------------------------------------------------------

bool SameCode(const std::string& a, const std::string& b) {
    // Numeric texts compare by value and others by trimmed text, case-sensitively: " 10" equals
    // "10.0", while "A" differs from "a".
    double x = 0, y = 0;
    if (WholeTextNumber(a, x) && WholeTextNumber(b, y)) return x == y;
    return TrimBlanks(a) == TrimBlanks(b);
}

// Pairwise check of non-deleted rows with SameCode; it shows one message and stops at the first
// matching pair.
bool DefinitionsEditor::HasDuplicateCodes(int Index) const {
    const auto& rows = Rows[Index];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Deleted()) continue;
        const std::string& a = rows[i].Cells[ColCode];
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            if (rows[j].Deleted() || !SameCode(rows[j].Cells[ColCode], a)) continue;
            MsgBox(std::string("Duplicate Code values found in ") + DefTabCaption(Index) +
                       ". Please correct before saving.",
                   mb::Exclamation);
            return true;
        }
    }
    return false;
}

// Code and Name are required everywhere, and Abbrev also for cover types and stages. The first
// empty cell in a non-deleted row, checked column by column, is reported.
bool DefinitionsEditor::CheckRequiredFields(int Index) const {
    std::vector<int> cols = {ColCode, ColName};
    if (Index == TabCoverTypes || Index == TabStages) cols = {ColCode, ColAbbrev, ColName};
    for (int col : cols) {
        for (const DefRow& r : Rows[Index]) {
            if (r.Deleted() || !r.Cells[col].empty()) continue;
            MsgBox(std::string(DefTabCaption(Index)) + " " + DefColHeading(col) +
                       " is required. Please correct before saving.",
                   mb::Exclamation);
            return false;
        }
    }
    return true;
}

// Stores one tab on its own. When a check fails, TabDirty stays true, which cmdTypes_Click reads
// as a refused store. Unlike SaveAll, no model snapshot is taken here.
void DefinitionsEditor::SaveDefinitionTab(int Index) {
    if (HasDuplicateCodes(Index) || !CheckRequiredFields(Index)) return;
    StoreRows(Index);
    TabDirty[Index] = false;
    statusStrip().SetModified(true);
}

namespace {

void ShowTypeWithoutGroup() {
    MsgBox("Each Transition Type must be\xC2\xA0" "assigned to at least one Transition Group. Please "
           "correct this using the Types button on the Transition Groups tab\xC2\xA0" "before proceeding.",
           mb::Exclamation);
}

}  // namespace

// Each tab store rewrites model tables; callers clear TabDirty themselves.
void DefinitionsEditor::StoreRows(int Index) {
    switch (Index) {
    case TabCoverTypes: SaveCoverTypes(); break;
    case TabStages: SaveStages(); break;
    case TabTransTypes: SaveTransTypes(); break;
    case TabTransGroups: SaveTransGroups(); break;
    default: break;
    }
}

// Kept group rows are numbered 1, 2, ... in grid order, and every model table keyed by group
// number moves to the new numbers.
void DefinitionsEditor::SaveTransGroups() {
    Model& m = model();
    const int G = session().MaxDistGrps;
    // Old group code -> new code; 0 for a group that is gone.
    std::vector<int> trans(static_cast<std::size_t>(G) + 1, 0);
    m.gTransGroupNames.Redim(G);
    m.gTransGroupDescriptions.Redim(G);
    // With rows 1, 2 and 3 and row 2 tagged deleted, group 3 becomes 2 and trans is {0, 1, 0, 2}.
    // New rows get a number but no trans entry, since no model data refers to them yet.
    int k = 1;
    for (const DefRow& r : Rows[TabTransGroups]) {
        if (r.Deleted()) continue;
        m.gTransGroupNames.at(k) = r.Cells[ColName];
        m.gTransGroupDescriptions.at(k) = r.Cells[ColDescr];
        if (r.Tag != NewRowMark) {
            const long old = WholeNumber(r.Cells[ColCode]);
            if (old >= 1 && old <= G) trans[old] = k;
        }
        ++k;
    }
    // Codes outside 0..G map to 0.
    auto newCode = [&](long g) { return g >= 0 && g <= G ? trans[g] : 0; };

    // The groups of each type, filled slots first.
    auto& tg = m.gTransTypeGroups;
    // Slots are compacted after renumbering: {0, 3, 3} with group 3 now numbered 2 becomes {2, 0,
    // 0}.
    for (int t = 1; t <= tg.UBound(2); ++t) {
        int16_t slots[3] = {0, 0, 0};
        int used = 0;
        for (int s = 1; s <= 3 && s <= tg.UBound(1); ++s) {
            const int g = newCode(tg(s, t));
            // A group held twice is one membership.
            if (g != 0 && std::find(slots, slots + used, g) == slots + used) slots[used++] = static_cast<int16_t>(g);
        }
        for (int s = 1; s <= 3 && s <= tg.UBound(1); ++s) tg(s, t) = slots[s - 1];
    }

    // Member lists move with their group.
    {
        // Row g of the member table holds a count in column 0 and type indices after it; each
        // surviving row moves to its new number with repeats dropped.
        const MArray<I16, 2> old = m.gTransGroupMembers;
        auto& members = m.gTransGroupMembers;
        members.Redim(G, std::max(old.UBound(2), 0));
        for (int g = 1; g <= G && g <= old.UBound(1); ++g) {
            if (trans[g] <= 0) continue;
            int count = 0;
            for (int j = 1; j <= old(g, 0) && j <= old.UBound(2); ++j) {
                const I16 t = old(g, j);
                bool listed = false;
                for (int i = 1; i <= count; ++i) listed = listed || members(trans[g], i) == t;
                if (!listed) members(trans[g], ++count) = t;
            }
            members(trans[g], 0) = static_cast<I16>(count);
        }
    }

    // A TSD entry whose group is gone gets 0.
    for (auto& entry : m.gTSDGroupDict) entry.second = newCode(entry.second);

    // Area limits and run switches by group follow their group as well.
    {
        const MArray<F32, 2> old = m.gGroupAreaLimits;
        auto& limits = m.gGroupAreaLimits;
        const int cols = old.UBound(2);
        // Groups with no moved data get limits of -1, and the row count never shrinks below the
        // old one.
        limits.Redim(std::max(old.UBound(1), G), cols);
        for (int g = 1; g <= limits.UBound(1); ++g)
            for (int j = 1; j <= cols; ++j) limits(g, j) = -1.0f;
        for (int g = 1; g <= G && g <= old.UBound(1); ++g)
            if (trans[g] > 0)
                for (int j = 1; j <= cols; ++j) limits(trans[g], j) = old(g, j);
    }
    {
        const MArray<I16, 1> old = m.gDisabledTransGroups;
        auto& flags = m.gDisabledTransGroups;
        // Fill resets the live array, so reads come from the copy. Slots below TransGroupSlot(1)
        // are copied unchanged, and only group slots move.
        flags.Fill(0);
        for (int s = 0; s < TransGroupSlot(1) && s <= old.UBound(1); ++s) flags(s) = old(s);
        for (int g = 1; g <= G && TransGroupSlot(g) <= old.UBound(1); ++g)
            if (trans[g] > 0 && TransGroupSlot(trans[g]) <= flags.UBound(1))
                flags(TransGroupSlot(trans[g])) = old(TransGroupSlot(g));
    }
}

// Rebuilds the type code table from the kept rows in grid order, so a type's index is its row
// position. It then maps every old internal number and old index to the new ones and remaps each
// table keyed by them.
void DefinitionsEditor::SaveTransTypes() {
    Model& m = model();
    // Old type index, internal number and code, in index order.
    struct OldType {
        int index;
        int number;
        std::string code;
    };
    // An old column with internal number 0 is treated as empty.
    std::vector<OldType> olds;
    std::unordered_map<int, std::string> codeOf;
    for (int i = 1; i <= m.gTransTypeCodes.UBound(2); ++i) {
        const int number = static_cast<int>(m.gTransTypeCodes(1, i).toNumber());
        if (number == 0) continue;
        olds.push_back({i, number, m.gTransTypeCodes(0, i).toText()});
        codeOf.emplace(number, olds.back().code);
    }

    // Emptied before each kept code is passed to AddTransTypeCode, whose returned number goes into
    // gTypeCodeByIndex.
    m.gTransTypeCodes.Redim(1, 0);
    int i = 1;
    for (const DefRow& r : Rows[TabTransTypes]) {
        if (r.Deleted()) continue;
        const int16_t number = AddTransTypeCode(r.Cells[ColCode]);
        // Grown one step at a time as needed, then trimmed to T below.
        if (i > m.gTypeCodeByIndex.UBound(1)) {
            m.gTypeCodeByIndex.RedimPreserve(i);
            m.gTransTypeNames.RedimPreserve(i);
            m.gTransTypeDescriptions.RedimPreserve(i);
        }
        m.gTypeCodeByIndex(i) = number;
        m.gTransTypeNames(i) = r.Cells[ColName];
        m.gTransTypeDescriptions(i) = r.Cells[ColDescr];
        ++i;
    }
    const int T = i - 1;
    m.gNumTransTypes = static_cast<I16>(T);
    m.gTypeCodeByIndex.RedimPreserve(T);
    m.gTransTypeNames.RedimPreserve(T);
    m.gTransTypeDescriptions.RedimPreserve(T);

    // Maps an old internal number to the new number through its old code; the result is -1 when
    // the number was not known or its code was deleted.
    auto newNumber = [&](int old) -> int16_t {
        const auto it = codeOf.find(old);
        return it == codeOf.end() ? int16_t{-1} : GetTransTypeNumber(it->second);
    };

    // The transitions of the current pathway set.
    const int p = m.gCurPVT;
    // A transition whose type was deleted gets -1; only the current pathway set is rewritten.
    for (int c = 1; c <= m.gNumClasses && c <= MaxClassSlots; ++c) {
        const int count = std::min<int>(m.gClassPathCount(p, c), m.gPathType.UBound(3));
        for (int n = 1; n <= count; ++n) m.gPathType(p, c, n) = newNumber(m.gPathType(p, c, n));
    }

    // gTransTypeIndex maps an internal number back to its type index.
    m.gTransTypeIndex.Fill(0);
    for (int t = 1; t <= T; ++t) m.gTransTypeIndex.at(m.gTypeCodeByIndex(t)) = static_cast<I16>(t);

    // Where each old type index went (0: deleted).
    std::vector<int> newOf(1, 0);
    // An old column index is taken as the old type index, and a dropped code maps to 0.
    for (const OldType& o : olds) {
        if (static_cast<int>(newOf.size()) <= o.index) newOf.resize(static_cast<std::size_t>(o.index) + 1, 0);
        const int16_t n = GetTransTypeNumber(o.code);
        newOf[o.index] = n == -1 ? 0 : m.gTransTypeIndex(n);
    }
    // kept marks the new indices that inherit old data; the rest are new types.
    std::vector<bool> kept(static_cast<std::size_t>(T) + 1, false);
    for (int t : newOf)
        if (t > 0) kept[t] = true;

    RemapTypeColumns(m.gTransTypeGroups, newOf, T, I16{0});
    // Ensures three group slots per type even if the old table had fewer rows.
    if (m.gTransTypeGroups.UBound(1) < 3) m.gTransTypeGroups.RedimPreserve(3, T);

    // Member lists from the types' groups.
    {
        // Member lists are rebuilt from the slots, and a later slot repeating an earlier group is
        // cleared in place. Slots {2, 2, 5} on type 4 become {2, 0, 5}, adding 4 to groups 2 and
        // 5.
        const int G = session().MaxDistGrps;
        auto& members = m.gTransGroupMembers;
        members.Redim(G, T);
        int most = 0;
        for (int t = 1; t <= T; ++t) {
            for (int k = 1; k <= 3; ++k) {
                I16& slot = m.gTransTypeGroups(k, t);
                // A group held twice is one membership.
                for (int e = 1; e < k; ++e)
                    if (slot != 0 && m.gTransTypeGroups(e, t) == slot) slot = 0;
                const int g = slot;
                if (g < 1 || g > G) continue;
                const int count = ++members(g, 0);
                members(g, count) = static_cast<I16>(t);
                most = std::max(most, count);
            }
        }
        // Trimmed to the longest list.
        members.RedimPreserve(G, most);
    }

    // The TSD groups are kept by internal type number.
    {
        // Entries of deleted types are dropped; the rest are keyed by the new number.
        std::unordered_map<I32, I32> tsd;
        for (const auto& [number, group] : m.gTSDGroupDict) {
            const int16_t n = newNumber(number);
            if (n != -1) tsd.emplace(n, group);
        }
        m.gTSDGroupDict.swap(tsd);
    }

    CheckDisturbanceCodes();

    RemapTypeColumns(m.gProbMult, newOf, T, F32{0});
    const int R = m.gNumRegions;
    // New types get multiplier 1 for each region and -1 in the two rows after the regions.
    for (int t = 1; t <= T; ++t) {
        if (kept[t]) continue;
        for (int r = 1; r <= R && r <= m.gProbMult.UBound(1); ++r) m.gProbMult(r, t) = 1.0f;
        for (int r = R + 1; r <= R + 2 && r <= m.gProbMult.UBound(1); ++r) m.gProbMult(r, t) = -1.0f;
    }
    RemapTypeColumns(m.gYearTypeMults, newOf, T, F32{0});
    RemapTypeRows(m.gLandscapeMults, newOf, T, Var(0));
    RemapTypeRows(m.gLFMults, newOf, T, Var(0));
    RemapTypeArray(m.gTypeLCF, newOf, T, I16{0});
    RemapTypeArray(m.gTypeYSG, newOf, T, I16{0});
    RemapTypeColumns(m.gAnnualMults, newOf, T, F32{0});
    RemapTypeRows(m.gTrendValues, newOf, T, Var(0));
    RemapTypeRows(m.gTrendSteps, newOf, T, I16{0});
    // New types default to a temporal multiplier of 1.
    RemapTypeLayers(m.gTemporalMults, newOf, T, F64{1});
}

// Stages are stored by number, so a row's code decides its slot.
void DefinitionsEditor::SaveStages() {
    Model& m = model();
    ClearStageNames();
    m.gStageAbbrevs.Redim(MaxStructuralStages);
    m.gStageDescriptions.Redim(MaxStructuralStages);
    for (const DefRow& r : Rows[TabStages]) {
        if (r.Deleted()) continue;
        // Codes outside 0..MaxStructuralStages are skipped.
        const long s = WholeNumber(r.Cells[ColCode]);
        if (s < 0 || s > MaxStructuralStages) continue;
        m.gStageAbbrevs(s) = r.Cells[ColAbbrev];
        SetStageName(static_cast<int16_t>(s), r.Cells[ColName]);
        m.gStageDescriptions(s) = Var(r.Cells[ColDescr]);
    }
    DrawBoxesIfLoaded();
}

// Rebuilds cover codes, names, abbreviations, positions and descriptions from the kept rows in
// grid order. It then remaps cover numbers stored elsewhere in the model through each old number's
// code.
void DefinitionsEditor::SaveCoverTypes() {
    Model& m = model();
    std::unordered_map<int, std::string> codeOf;
    for (int i = 1; i <= m.gCoverTypeCodes.UBound(2); ++i) {
        const int number = static_cast<int>(m.gCoverTypeCodes(1, i).toNumber());
        if (number != 0) codeOf.emplace(number, m.gCoverTypeCodes(0, i).toText());
    }

    ClearCoverTypeNames();
    ClearCoverTypeAbbrevs();
    m.gCoverTypeIndex.Fill(0);
    m.gCoverTypeDescs.Fill("");
    m.gCoverTypeCodes.Redim(1, 0);
    int k = 1;
    for (const DefRow& r : Rows[TabCoverTypes]) {
        if (r.Deleted()) continue;
        // Cover codes are looked up trimmed, so they are kept trimmed.
        const int16_t n = AddCoverTypeCode(TrimBlanks(r.Cells[ColCode]));
        // A number out of range gets no position, name or description.
        if (n >= MaxCoverTypeNumber || n < 0) {
            m.gCoverTypeIndex(MaxCoverTypeNumber) = static_cast<I16>(k - 1);
            continue;
        }
        SetCoverTypeName(n, r.Cells[ColName]);
        SetCoverTypeAbbrev(n, r.Cells[ColAbbrev]);
        m.gCoverTypeDescs(k) = r.Cells[ColDescr];
        m.gCoverTypeIndex(n) = static_cast<I16>(k);
        ++k;
    }
    // The count goes in its own slot, which FillDefGrid reads back.
    m.gCoverTypeIndex(CoverTypeCountSlot) = static_cast<I16>(k - 1);
    SetCoverTypeAbbrev(0, "");

    // Memoized, since the same number recurs across classes and paths; the result is -1 when the
    // old number's code is gone.
    std::unordered_map<int, int16_t> newOf;
    auto newNumber = [&](int old) -> int16_t {
        const auto hit = newOf.find(old);
        if (hit != newOf.end()) return hit->second;
        int16_t n = -1;
        const auto it = codeOf.find(old);
        if (it != codeOf.end()) {
            std::string code = it->second;
            n = GetCoverTypeNumber(code);
        }
        newOf.emplace(old, n);
        return n;
    };
    // Class covers and path-to-cover entries of the current pathway set, plus part 1 of every
    // state class, are remapped.
    const int p = m.gCurPVT;
    for (int c = 1; c <= m.gNumClasses && c <= MaxClassSlots; ++c) m.gClassCover(p, c) = newNumber(m.gClassCover(p, c));
    auto& parts = m.gStateClassParts;
    for (int j = 1; j <= parts.UBound(2); ++j) parts(1, j) = newNumber(parts(1, j));
    for (int c = 1; c <= MaxClassSlots && c <= m.gPathToCover.UBound(2); ++c)
        for (int n = 0; n <= m.gMaxPathways && n <= m.gPathToCover.UBound(3); ++n)
            m.gPathToCover(p, c, n) = newNumber(m.gPathToCover(p, c, n));
    DrawBoxesIfLoaded();
}

bool DefinitionsEditor::SaveAll() {
    // One save: no tab reaches the model until every changed tab passed its
    // checks, and a failure while storing puts the model back as it was.
    for (int i = 0; i < DefTabCount; ++i)
        if (TabDirty[i] && (HasDuplicateCodes(i) || !CheckRequiredFields(i))) return false;
    // Every changed tab has passed its checks above; the model copy and the dirty flags allow a
    // full undo.
    const Model before = model();
    const auto dirtyBefore = TabDirty;
    bool stored = false, done = false;
    const bool ok = HandleErrors(kForm, "SaveAll", [&] {
        for (int i = 0; i < DefTabCount; ++i) {
            if (!TabDirty[i]) continue;
            StoreRows(i);
            TabDirty[i] = false;
            stored = true;
        }
        done = true;
    });
    // The window cannot close on a type without a group: such a store is
    // refused whole, so that the project is not marked for nothing.
    if (ok && done && stored && CheckNotAllTTAssigned()) {
        done = false;
        ShowTypeWithoutGroup();
    }
    // Returns true, without marking the project, when no tab had changed.
    if (ok && done) {
        if (stored) statusStrip().SetModified(true);
        return true;
    }
    // Restoring TabDirty keeps the stored tabs marked as changed, so the user can correct them and
    // save again.
    model() = before;
    TabDirty = dirtyBefore;
    // The boxes may show names of the store given up.
    if (stored) DrawBoxesIfLoaded();
    return false;
}

// Returns true to keep the window open.
bool DefinitionsEditor::Form_QueryUnload(int ShownTab) {
    bool stay = false;
    HandleErrors(kForm, "Form_QueryUnload", [&] {
        // TabDirty has one slot past the tabs, which holds whether any tab changed.
        TabDirty[DefTabCount] = TabDirty[0] || TabDirty[1] || TabDirty[2] || TabDirty[3];
        if (TabDirty[DefTabCount]) {
            switch (MsgBox("Do you want to save the change you made to the definitions?",
                           mb::YesNoCancel | mb::Exclamation)) {
            case mb::Yes:
                if (!SaveAll()) {
                    stay = true;
                    return;
                }
                break;
            // No discards the grid edits; the model is untouched because edits live only in Rows
            // until stored.
            case mb::No: break;
            default: stay = true; return;
            }
        }
        // Even without edits, a type left without a group keeps the window open, and the types
        // grid is refilled.
        if (CheckNotAllTTAssigned()) {
            ShowTypeWithoutGroup();
            stay = true;
            FillDefGrid(TabTransTypes);
        }
        // The shown tab is remembered in the session.
        session().DefinitionsFormTab = static_cast<int16_t>(ShownTab);
    });
    return stay;
}
