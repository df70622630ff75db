/*
 * Keeps the year-type multiplier editor's grid and per-type values, and reads and writes the .YTM
 * file, one record per transition type. Open builds one collapsed heading row per distribution
 * group that has members with a year sequence group. Expand and Collapse insert or remove that
 * group's type rows and shift the recorded rows of the groups below. TypeMults holds each type's
 * five values, but an expanded group's values live in its grid cells until SaveMults copies them
 * back, which Collapse, OK and SaveTo do first. OK converts everything into a separate table and
 * stores it in the model only when every value fits a float.
 */
#include "multipliers/annual/YearTypeMults.h"

#include <algorithm>

#include "core/CSession.h"
#include "core/model/CodeLookups.h"
#include "core/TextFileContext.h"
#include "multipliers/annual/YearSequenceGroups.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"

namespace annual {

namespace {
// Index into the project's file list where the last saved or loaded .YTM path is kept.
constexpr int kYtmFileSlot = 2;
const char* const kYtmFilter = "YTM files (*.YTM)|*.YTM|All files (*.*)|*.*";
// One heading per grid column: the toggle, the group and type names, the YSG name, then year types
// 1..5 in columns 4..8, so year type k sits at column k + 3.
const char* const kHeadings[YtmEditor::kCols] = {"",    "DistGroup", "DistType", "YSG",   "Very low",
                                                 "Low", "Normal",    "High",     "Severe"};

// The name of the year sequence group that type t belongs to, or empty when t or that group's
// index falls outside the model's arrays.
std::string YsgName(int t) {
    const Model& m = model();
    const int y = m.gTypeYSG.InRange(t) ? m.gTypeYSG(t) : 0;
    return m.gYSGNames.InRange(y) ? m.gYSGNames(y) : "";
}

// A 32-bit value keeps its own shortest digits (0.8f is written .8).
Var SingleVar(float v) { return Var(textio::Val(textio::SingleText(v))); }

// The number a cell stands for: typed text goes through LeadingValue, so an empty cell counts 0.
double VarValue(const Var& v) { return v.isText() ? LeadingValue(v.text()) : v.number(); }

// The text shown for a value: text as typed, a number in the grid's general form, anything else an
// empty cell.
std::string VarCell(const Var& v) {
    if (v.isText()) return v.text();
    if (v.isNumber()) return GeneralText(v.number());
    return "";
}
}  // namespace

// mults is indexed 1..5 by year type; entry 0 is never written. Zone separates the code from the
// five numbers.
void WriteYtmRecord(textio::TextWriter& out, const std::string& code,
                    const std::array<double, 6>& mults) {
    out.Text(code).Zone();
    for (int k = 1; k <= kNumYearTypes; ++k) out.Double(mults[k]);
    out.EndLine();
}

int YtmEditor::MaxGroups() const { return session().MaxDistGrps; }

// GroupRow(MaxGroups() + 1) records the last grid row, the end of the last listed group; Open,
// Expand and Collapse, the calls that change the grid's length, each call this again.
void YtmEditor::SetLastRow() { GroupRow(MaxGroups() + 1) = static_cast<I16>(Rows()); }

void YtmEditor::Open() {
    const Model& m = model();
    const int G = MaxGroups(), T = m.gNumTransTypes;
    TypeMults.Redim(kNumYearTypes, T);
    GroupTypes.Redim(G, 1);
    GroupRow.Redim(G + 1);
    GroupOrder.Redim(G + 1);
    GroupExpanded.Redim(G);
    grid.assign(1, Row{});
    for (int c = 0; c < kCols; ++c) grid[0][c] = kHeadings[c];
    int listed = 0;
    for (int g = 1; g <= G; ++g) {
        // Groups are read in order until the model's member table has no row g.
        if (!m.gTransGroupMembers.InRange(g, 0)) break;
        std::string ysg;
        bool first = true;
        int c = 0;
        // A member count past the table's width is cut at its upper bound.
        for (int j = 1; j <= m.gTransGroupMembers(g, 0) && j <= m.gTransGroupMembers.UBound(2); ++j) {
            const int t = m.gTransGroupMembers(g, j);
            // Only types with a year sequence group (index above 0) are kept; c counts them, and
            // GroupTypes widens one column at a time when a group needs more.
            if (t < 1 || t > T || !m.gTypeYSG.InRange(t) || m.gTypeYSG(t) <= 0) continue;
            ++c;
            if (c > GroupTypes.UBound(2)) GroupTypes.RedimPreserve(G, c);
            GroupTypes(g, c) = static_cast<I16>(t);
            // Each kept type's stored multipliers are copied in; a missing model entry starts as
            // 0.
            for (int k = 1; k <= kNumYearTypes; ++k)
                TypeMults(k, t) = m.gYearTypeMults.InRange(k, t) ? SingleVar(m.gYearTypeMults(k, t)) : Var(0);
            const std::string name = YsgName(t);
            // The YSG column shows the first member's group name, or "*" once any later member's
            // name differs.
            if (first) ysg = name, first = false;
            else if (name != ysg) ysg = "*";
        }
        GroupTypes(g, 0) = static_cast<I16>(c);
        // A group with no kept member gets no row and no place in GroupOrder, so GroupAt never
        // returns it.
        if (c == 0) continue;
        Row r{};
        r[kColToggle] = "+";
        r[kColGroup] = m.gTransGroupNames.InRange(g) ? m.gTransGroupNames(g) : "";
        r[kColType] = "All";
        r[kColYsg] = ysg;
        grid.push_back(r);
        // Example: if groups 1 and 3 keep members and group 2 does not, group 1 sits at row 1,
        // group 3 at row 2, and GroupOrder holds 2, 1, 3, then G + 1.
        GroupRow(g) = static_cast<I16>(Rows());
        GroupOrder(++listed) = static_cast<I16>(g);
    }
    // Slot 0 holds the listed count; the slot after the last listed group holds G + 1 as an end
    // marker.
    GroupOrder(0) = static_cast<I16>(listed);
    GroupOrder(listed + 1) = static_cast<I16>(G + 1);
    SetLastRow();
    row = Rows();
    col = 0;
}

// Heading rows rise with the listing order, so the last group whose heading is at or above r owns
// r. Example: group 1 at row 1 expanded over rows 2..4 and group 3 at row 5: rows 2..4 give 1, row
// 5 gives 3, and row 0, the headings, gives 0.
int YtmEditor::GroupAt(int r) const {
    int found = 0;
    for (int i = 1; i <= ListedCount(); ++i)
        if (GroupRow(GroupOrder(i)) <= r) found = GroupOrder(i);
    return r >= 1 ? found : 0;
}

// Inserts the group's n type rows right under its heading, filled from TypeMults, then pushes
// every later group's heading row down by n so GroupAt stays right.
void YtmEditor::Expand(int g) {
    const Model& m = model();
    const int n = GroupTypes(g, 0);
    const int at = GroupRow(g) + 1;
    grid.insert(grid.begin() + at, static_cast<size_t>(n), Row{});
    for (int j = 1; j <= n; ++j) {
        const int t = GroupTypes(g, j);
        Row& r = grid[static_cast<size_t>(at + j - 1)];
        r[kColType] = m.gTransTypeNames.InRange(t) ? m.gTransTypeNames(t) : "";
        r[kColYsg] = YsgName(t);
        // Year type k goes to column k + 3.
        for (int k = 1; k <= kNumYearTypes; ++k) r[k + 3] = VarCell(TypeMults(k, t));
    }
    for (int i = 1; i <= ListedCount(); ++i)
        if (GroupRow(GroupOrder(i)) > GroupRow(g)) GroupRow(GroupOrder(i)) = static_cast<I16>(GroupRow(GroupOrder(i)) + n);
    GroupExpanded(g) = true;
    grid[static_cast<size_t>(GroupRow(g))][kColToggle] = "-";
    SetLastRow();
}

// SaveMults runs before the rows are erased, since while expanded the type rows are the only copy
// of edits made to them.
void YtmEditor::Collapse(int g) {
    SaveMults(g);
    const int n = GroupTypes(g, 0);
    const int at = GroupRow(g) + 1;
    grid.erase(grid.begin() + at, grid.begin() + at + n);
    for (int i = 1; i <= ListedCount(); ++i)
        if (GroupRow(GroupOrder(i)) > GroupRow(g)) GroupRow(GroupOrder(i)) = static_cast<I16>(GroupRow(GroupOrder(i)) - n);
    GroupExpanded(g) = false;
    grid[static_cast<size_t>(GroupRow(g))][kColToggle] = "+";
    SetLastRow();
}

// Only heading rows carry + or -; type rows have an empty toggle cell, so a click there only moves
// the current cell.
void YtmEditor::CellClick(int r, int c) {
    row = r;
    col = c;
    if (c != kColToggle || r < 1 || r > Rows()) return;
    const std::string& mark = grid[static_cast<size_t>(r)][kColToggle];
    if (mark != "+" && mark != "-") return;
    const int g = GroupAt(r);
    if (g == 0) return;
    if (GroupExpanded(g)) Collapse(g);
    else Expand(g);
}

// Only multiplier columns of data rows take input. Each digit is applied at once through ApplyMult
// with the cell's whole text; a point is only appended, so "1." takes effect when the next digit
// follows. Any other character is dropped.
void YtmEditor::TypeChar(char ch) {
    if (row < 1 || row > Rows() || col < kFirstMult || col >= kCols) return;
    std::string& cell = grid[static_cast<size_t>(row)][col];
    if (ch >= '0' && ch <= '9') {
        cell += ch;
        const int r = row, c = col;
        ApplyMult(Var(cell));
        row = r;
        col = c;
    } else if (ch == '.') {
        cell += ch;
    }
}

void YtmEditor::KeyDelete() {
    if (row >= 1 && row <= Rows() && col >= 0 && col < kCols) grid[static_cast<size_t>(row)][col].clear();
}

// Neither Delete nor Backspace goes through ApplyMult; an expanded group's changed cell reaches
// TypeMults only when SaveMults reads the grid.
void YtmEditor::KeyBack() {
    if (row < 1 || row > Rows() || col < 0 || col >= kCols) return;
    std::string& s = grid[static_cast<size_t>(row)][col];
    if (!s.empty()) s.pop_back();
}

// Moves down one row, stopping at the last; the column is kept.
void YtmEditor::KeyEnter() {
    if (row < Rows()) ++row;
}

// On a heading row the value fills every type row's cell when expanded, or is set into TypeMults
// for every member directly when collapsed; on a type row it only turns a non-empty heading cell
// into "*". Columns 4..8 map to year type k = col - 3.
void YtmEditor::ApplyMult(const Var& value) {
    const int g = GroupAt(row);
    if (g == 0 || col < kFirstMult || col >= kCols) return;
    const int k = col - 3;
    const int groupRow = GroupRow(g);
    if (row == groupRow) {
        if (GroupExpanded(g)) {
            for (int j = 1; j <= GroupTypes(g, 0); ++j)
                grid[static_cast<size_t>(groupRow + j)][col] = value.toText();
        } else {
            for (int j = 1; j <= GroupTypes(g, 0); ++j) TypeMults(k, GroupTypes(g, j)) = value;
        }
    } else {
        std::string& cell = grid[static_cast<size_t>(groupRow)][col];
        if (!cell.empty()) cell = "*";
    }
}

// Copies an expanded group's type rows back into TypeMults as text; collapsed or out-of-range
// groups are left alone, as their values already are in TypeMults.
void YtmEditor::SaveMults(int g) {
    if (g < 1 || g > GroupExpanded.UBound(1) || !GroupExpanded(g)) return;
    for (int j = 1; j <= GroupTypes(g, 0); ++j) {
        const int t = GroupTypes(g, j);
        const Row& r = grid[static_cast<size_t>(GroupRow(g) + j)];
        for (int k = 1; k <= kNumYearTypes; ++k) TypeMults(k, t) = Var(r[k + 3]);
    }
}

bool YtmEditor::OK() {
    Model& m = model();
    // Built aside, so that a value the table cannot hold leaves it as it was.
    decltype(m.gYearTypeMults) mults;
    // Only types of listed groups are written below; every other entry keeps what Redim gave it.
    mults.Redim(kNumYearTypes, m.gNumTransTypes);
    try {
        for (int i = 1; i <= ListedCount(); ++i) SaveMults(GroupOrder(i));
        for (int i = 1; i <= ListedCount(); ++i) {
            const int g = GroupOrder(i);
            for (int j = 1; j <= GroupTypes(g, 0); ++j) {
                const int t = GroupTypes(g, j);
                for (int k = 1; k <= kNumYearTypes; ++k) {
                    const double v = VarValue(TypeMults(k, t));
                    // The bound is the largest finite float; a value larger in size throws
                    // Overflow before anything is stored.
                    if (std::abs(v) > 3.4028234663852886e38)
                        throw KelvoError{kelvo_err::Overflow, "frmYTMult", "Overflow"};
                    mults(k, t) = static_cast<float>(v);
                }
            }
        }
        m.gYearTypeMults = std::move(mults);
    } catch (const KelvoError&) {
        // Yes keeps the window open for another try; No closes it with the model's table
        // unchanged.
        return MsgBox("Error occurred while saving the information. Do you wish try again?", mb::YesNo,
                      "ERROR") != mb::Yes;
    }
    return true;
}

// Writes one record per kept type, in listed-group order then member order, after pulling expanded
// groups' cells into TypeMults.
void YtmEditor::SaveTo(const std::string& path) {
    const Model& m = model();
    for (int i = 1; i <= ListedCount(); ++i) SaveMults(GroupOrder(i));
    textio::TextWriter out;
    out.Open(path);
    for (int i = 1; i <= ListedCount(); ++i) {
        const int g = GroupOrder(i);
        for (int j = 1; j <= GroupTypes(g, 0); ++j) {
            const int t = GroupTypes(g, j);
            std::array<double, 6> mults{};
            for (int k = 1; k <= kNumYearTypes; ++k) mults[k] = VarValue(TypeMults(k, t));
            WriteYtmRecord(out, GetTransTypeCode(m.gTypeCodeByIndex(t)), mults);
        }
    }
    out.Close();
}

void YtmEditor::LoadFrom(const std::string& path) {
    const Model& m = model();
    textio::TextReader in = textio::TextReader::FromFile(path);
    std::string last;
    try {
        while (!in.Eof()) {
            // last keeps the latest token read so that the error can name it together with the
            // line.
            const std::string code = last = in.InputNumberText();
            // A blank token at the end of the file ends the loop instead of counting as a code.
            if (code.empty() && in.Eof()) break;
            const I16 number = GetTransTypeNumber(code);
            // A code the project lacks stops the load; records read before it stay in TypeMults.
            if (number < 0) throw KelvoError{ErrUnknownDistCode, "frmYTMult", "Unknown code " + code};
            const int t = m.gTransTypeIndex(number);
            double v[kNumYearTypes + 1];
            // All five values are read before any is stored, so a record that fails midway leaves
            // that type's values as they were.
            for (int k = 1; k <= kNumYearTypes; ++k) v[k] = NumberField(last = in.InputNumberText());
            for (int k = 1; k <= kNumYearTypes; ++k) TypeMults(k, t) = Var(v[k]);
        }
    } catch (const KelvoError& e) {
        throw PlacedError(e, in.LineNumber(), last);
    }
}

void YtmEditor::MenuFileSave_Click() {
    FileDialogRequest req;
    req.filter = kYtmFilter;
    req.title = "Save Year-Type Multipliers As";
    req.fileName = textFiles().gFileBaseName + ".YTM";
    const std::string path = PromptSavePath(req);
    if (path.empty()) return;
    // The path becomes the project's .YTM file before the write, so it is kept even when saving
    // fails.
    model().gProjectFiles(kYtmFileSlot) = path;
    try {
        SaveTo(path);
    } catch (const KelvoError&) {
        MsgBox("Error occurred while saving file", mb::OKOnly, "ERROR");
    }
}

void YtmEditor::MenuFileLoad_Click() {
    FileDialogRequest req;
    req.filter = kYtmFilter;
    req.title = "Open Year-Type Multipliers As";
    req.fileName = textFiles().gFileBaseName + ".YTM";
    const std::string path = host().files->ShowOpen(req);
    if (path.empty()) return;
    // As with saving, the path is recorded before the load and stays when the load fails.
    model().gProjectFiles(kYtmFileSlot) = path;
    try {
        LoadFrom(path);
    } catch (const PlacedError& e) {
        MsgBox("Error occurred while loading file\r\n\r\n" + FailurePlace(path, e.line, e.number, e.token),
               mb::OKOnly, "ERROR");
    } catch (const KelvoError& e) {
        MsgBox("Error occurred while loading file\r\n\r\nFile '" + path + "': " + e.description + ".", mb::OKOnly,
               "ERROR");
    }
    // After any load, even a partial one, expanded groups' cells are refreshed from TypeMults;
    // collapsed groups pick the values up on their next Expand. Heading cells are left as they
    // were.
    for (int i = 1; i <= ListedCount(); ++i) {
        const int g = GroupOrder(i);
        if (!GroupExpanded(g)) continue;
        for (int j = 1; j <= GroupTypes(g, 0); ++j)
            for (int k = 1; k <= kNumYearTypes; ++k)
                grid[static_cast<size_t>(GroupRow(g) + j)][k + 3] = VarCell(TypeMults(k, GroupTypes(g, j)));
    }
}

}  // namespace annual
