/*
 * Applies the variables window's rules to two things: rows, a text copy of the committed gLCFDefs
 * rows, and work, the working link table and per-type links. Form_Load fills both from the model
 * and turns stored attribute indexes into names. Adding rows, the link dialog and File > Open
 * change only rows and work. cmdOK_Click checks every row before touching the model, then writes
 * gLCFDefs, gLCFLinkTable and gTypeLCF and turns attribute names back into indexes. File > Save
 * writes the uncommitted rows and links.
 */
#include "multipliers/landscape/LCFVarsEditor.h"

#include <cmath>

#include "core/TrimBlanks.h"
#include "core/model/Model.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"

namespace landscape {

namespace {

constexpr const char* kTitle = "LCF ERROR";

// The reverse of SetRow's lookup: the name's position plus the categorical count. E.g. with 2
// categoricals and names a, b, the name b gives 3; an absent name gives -1.
int AttributeIndex(const NumericAttributeNames& a, const std::string& name) {
    for (std::size_t i = 0; i < a.names.size(); ++i)
        if (a.names[i] == name) return a.categoricals + static_cast<int>(i);
    return -1;
}

}  // namespace

LCFLinkDialog& lcfLinkDialog() {
    // A single dialog callable shared by all callers; it stays empty until assigned, and
    // LinkDisturbances checks for that before calling it.
    static LCFLinkDialog dialog;
    return dialog;
}

void LCFVarsEditor::SetRow(int r, const MArray<Variant, 2>& defs, bool blankZeroBreaks) {
    LCFGridRow& row = rows.at(static_cast<std::size_t>(r - 1));
    row[0] = std::to_string(r);
    for (int f = 1; f <= 8; ++f) {
        const Variant& v = defs.at(r, f);
        std::string& cell = row[static_cast<std::size_t>(f)];
        cell = v.toText();
        // With blankZeroBreaks, a breakpoint of 0, held as a number or as text, shows blank, the
        // same way an empty breakpoint does.
        if (blankZeroBreaks && f >= 4 && f <= 7 && (v == Variant(0) || v == Variant("0"))) cell.clear();
    }
    const Variant& field2 = defs.at(r, 2);
    // An empty attribute field leaves cell 2 empty.
    if (field2.isEmpty()) return;
    // An attribute that is not one of the project's numerical ones fails the fill.
    if (!field2.isNumber()) throw KelvoError(kelvo_err::TypeMismatch, "frmLCFVars", "Type mismatch");
    // E.g. with 2 categoricals, field 2 of 4 gives position 2, the third numerical name; a value
    // of 1 gives -1, which is a categorical attribute and throws.
    const long pos = std::lround(field2.number()) - attrs.categoricals;
    if (pos < 0 || pos >= static_cast<long>(attrs.names.size()))
        throw KelvoError(kelvo_err::SubscriptOutOfRange, "frmLCFVars", "Subscript out of range");
    row[2] = attrs.names[static_cast<std::size_t>(pos)];
}

bool LCFVarsEditor::Form_Load() {
    const Model& m = model();
    noAttributes = false;
    attrs = ProjectNumericAttributes();
    if (attrs.names.empty()) {
        MsgBox("You have no numerical attributes defined.", mb::OKOnly | mb::Exclamation, "LCF Error");
        noAttributes = true;
        return false;
    }
    const int last = std::max(0, m.gLCFDefs.UBound(1));
    // rows holds one entry per committed row; grid row r is entry r-1.
    rows.assign(static_cast<std::size_t>(last), LCFGridRow{});
    for (int r = 1; r <= last; ++r) {
        try {
            // SetRow throws only after writing cells 1..8, so a failing row keeps its other cells
            // and the catch resets only cell 2.
            SetRow(r, m.gLCFDefs, false);
        } catch (const KelvoError&) {
            // A committed attribute name the project lacks is shown as it is.
            rows[static_cast<std::size_t>(r - 1)][2] = m.gLCFDefs(r, 2).toText();
        }
    }
    // For each row, link columns 0..K are copied, K being the row's Dists field, clipped to both
    // tables.
    const int cols = std::max(0, m.gLCFLinkTable.UBound(2));
    work.links.Redim(last, cols);
    for (int r = 1; r <= last; ++r) {
        const int K = static_cast<int>(textio::Val(m.gLCFDefs(r, 8).toText()));
        for (int j = 0; j <= K && j <= cols && r <= m.gLCFLinkTable.UBound(1); ++j)
            work.links(r, j) = m.gLCFLinkTable(r, j);
    }
    // typeLCF is sized to the current type count; committed entries beyond the model's table are
    // not copied.
    work.typeLCF.Redim(m.gNumTransTypes);
    for (int t = 1; t <= m.gNumTransTypes && t <= m.gTypeLCF.UBound(); ++t) work.typeLCF(t) = m.gTypeLCF(t);
    return true;
}

std::string LCFVarsEditor::Instructions() {
    return "This screen allows you to link together attributes and disturbances for "
           "landscape feedback. Note that only numerical attributes are included, and a disturbance "
           "can only be linked once. To link a disturbance, double-click on the last column or "
           "use the Add Disturbance button.";
}

void LCFVarsEditor::LinkDisturbances(int r) {
    if (r < 1 || r > static_cast<int>(rows.size())) return;
    // The dialog gets the row's name cell and may change work; afterwards the Dists cell shows the
    // count in link column 0, or 0 when the row lies outside the links table.
    if (lcfLinkDialog()) lcfLinkDialog()(r, rows[static_cast<std::size_t>(r - 1)][1], work);
    rows[static_cast<std::size_t>(r - 1)][8] = std::to_string(work.links.InRange(r, 0) ? work.links(r, 0) : 0);
}

void LCFVarsEditor::cmdDist_Click() {
    // gridRows counts the header too, so the valid answers are 1..rows.size().
    const int gridRows = static_cast<int>(rows.size()) + 1;
    const auto answer = host().messages->InputBox("Enter the row number of the row for which you would like to add disturbances"
                                 " (1 -" + std::to_string(gridRows - 1) + ").",
                                 "", "0");
    // A cancelled box gives 0, the same as the default answer, and ends without a message.
    double n = answer ? textio::Val(*answer) : 0;
    if (std::fabs(n) > 32767) n = -1;  // far outside the grid either way
    const int r = textio::CInt(n);
    if (r == 0) return;
    if (r < 0 || r >= gridRows) {
        MsgBox("Invalid row entered. Please choose from the row numbers in the first column.",
               mb::OKOnly | mb::Exclamation);
        return;
    }
    LinkDisturbances(r);
}

void LCFVarsEditor::cmdAdd_Click() {
    LCFGridRow row;
    // A new row starts with proportion 1 and no linked types; the links table grows by one row and
    // keeps its columns, so LinkDisturbances can index it.
    row[0] = std::to_string(rows.size() + 1);
    row[3] = "1";
    row[8] = "0";
    rows.push_back(row);
    const int n = static_cast<int>(rows.size());
    work.links.RedimPreserve(n, std::max(0, work.links.UBound(2)));
}

bool LCFVarsEditor::cmdOK_Click() {
    // Every row is checked before the model changes, so any refusal leaves gLCFDefs, gLCFLinkTable
    // and gTypeLCF untouched.
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
        LCFGridRow& row = rows[static_cast<std::size_t>(r - 1)];
        const std::string R = std::to_string(r);
        for (int c = 1; c <= 8; ++c) {
            const std::string& cell = row[static_cast<std::size_t>(c)];
            const double v = textio::Val(cell);
            if (c == 1 || c == 2) {
                if (!cell.empty()) continue;
                const std::string prompt =
                    c == 1 ? "You have not entered a name in row " + R + ". Are you trying to delete this row?"
                           : "In order to save this information correctly, you must select an attribute in row " + R +
                                 ". Are you trying to delete this row?";
                // Yes ends this row's checks; the build below skips a row with an empty name or
                // attribute, so that gLCFDefs row stays empty.
                if (MsgBox(prompt, mb::YesNo) == mb::Yes) break;  // dropped by the build
                return false;
            }
            if (c == 3) {
                // Yes returns to editing; No sets the proportion to 1 and goes on. E.g. 1.5, 0 or
                // an empty cell becomes 1.
                if (v > 0 && v <= 1) continue;
                if (MsgBox("You must have a value between 0 and 1 in the proportion area column in row " + R +
                               ". The value will default to 1. Do you want to change this value?",
                           mb::YesNo) == mb::Yes)
                    return false;
                row[3] = "1";
                continue;
            }
            if (c <= 7) {
                // An empty cell reads as 0, so breakpoints 2..4 may be blank, but breakpoint 1
                // must be above 0 and at most 100.
                if (v >= 0 && v <= 100 && !(c == 4 && v == 0)) continue;
                MsgBox("All breakpoints values must be between 0 and 100, and you must have a value in at least the "
                       "first one. The problem is in row " + R + ".",
                       mb::OKOnly | mb::Exclamation);
                return false;
            }
            // Column 8 must count at least one linked type.
            if (v > 0) continue;
            MsgBox("You must assign at least one disturbance to row " + R + ".", mb::OKOnly | mb::Exclamation);
            return false;
        }
    }
    Model& m = model();
    const int last = static_cast<int>(rows.size());
    const int cols = std::max(0, work.links.UBound(2));
    // Both model tables are sized to the grid's row count, and the link table also to the working
    // links' columns.
    m.gLCFLinkTable.Redim(last, cols);
    m.gLCFDefs.Redim(last, 8);
    for (int r = 1; r <= last; ++r) {
        const LCFGridRow& row = rows[static_cast<std::size_t>(r - 1)];
        if (row[1].empty() || row[2].empty()) continue;
        for (int f = 1; f <= 8; ++f) m.gLCFDefs(r, f) = row[static_cast<std::size_t>(f)];
        // A breakpoint left empty is none, not a text the run cannot read.
        for (int f = 4; f <= 7; ++f)
            if (TrimBlanks(row[static_cast<std::size_t>(f)]).empty()) m.gLCFDefs(r, f) = Variant();
        const int index = AttributeIndex(attrs, row[2]);
        // The attribute is stored as its index so that SetRow can turn it back into a name; a name
        // not in attrs stays as text.
        if (index >= 0) m.gLCFDefs(r, 2) = index;
        const int K = static_cast<int>(textio::Val(row[8]));
        for (int j = 0; j <= K && j <= cols && work.links.InRange(r, j); ++j) m.gLCFLinkTable(r, j) = work.links(r, j);
    }
    m.gTypeLCF.Redim(m.gNumTransTypes);
    // Per-type links from the working table replace gTypeLCF for types up to the current count.
    for (int t = 1; t <= m.gNumTransTypes && t <= work.typeLCF.UBound(); ++t) m.gTypeLCF(t) = work.typeLCF(t);
    return true;
}

void LCFVarsEditor::MenuFileLoad_Click() {
    MArray<Variant, 2> defs;
    LCFWorking read;
    bool ok = false;
    // The read goes into local tables, so a cancelled or failed read leaves rows and work as they
    // were.
    ReadLCFFile(defs, ok, read);
    if (!ok) return;
    work = std::move(read);
    const int last = std::max(0, defs.UBound(1));
    rows.assign(static_cast<std::size_t>(last), LCFGridRow{});
    try {
        // If a row fails, the rows after it stay blank, while work already holds the file's links.
        for (int r = 1; r <= last; ++r) SetRow(r, defs, true);
    } catch (const KelvoError&) {
        MsgBox("Error occurred while loading file", mb::OKOnly, kTitle);
    }
}

// The grid and working links are saved as they stand, whether or not they were committed with OK.
void LCFVarsEditor::MenuFileSave_Click() { SaveLCFFile(rows, work.links); }

}  // namespace landscape
