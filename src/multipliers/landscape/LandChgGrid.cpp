/*
 * Implements the outline grid model and the helpers both multiplier windows share. Row 0 holds the
 * headers, type rows carry their type index in `data` and group rows carry -1, and AddOutlineGroup
 * builds a group with its type rows, dropping the group again when no member is in use.
 * StoreGridMults turns the six cells of each type row into a multiplier table with filled end
 * slots, and MultFileLine and WriteMultFile turn such a table back into file lines. The edit, key
 * and chart helpers work on single cells and point lists, independent of the table.
 */
#include "multipliers/landscape/LandChgGrid.h"

#include <algorithm>

#include "core/model/Model.h"
#include "core/model/CodeLookups.h"
#include "platform/host.h"
#include "platform/textio.h"

namespace lcm {

void MultGrid::Reset(std::vector<std::string> header) {
    headers = std::move(header);
    rows.clear();
    // Row 0 takes the headers as its cells, so each row added later gets as many cells as there
    // are headers.
    rows.push_back(GridRow{false, -1, headers});
    row = col = 0;
    expanded = false;
}

int MultGrid::AddRow(bool group, int data) {
    // The new row's cells are all empty strings; the returned index is the row just appended.
    rows.push_back(GridRow{group, data, std::vector<std::string>(headers.size())});
    return Rows() - 1;
}

// `r` must be a valid row index; the current row is only pulled back when it now points past the
// end, not when a row above it is removed.
void MultGrid::RemoveRow(int r) {
    rows.erase(rows.begin() + r);
    if (row >= Rows()) row = Rows() - 1;
}

void MultGrid::SpreadToType(int data, int c, const std::string& text) {
    // Group rows and negative data are never touched; `cells.at` throws when `c` is beyond the
    // row's columns.
    if (data < 0) return;
    for (auto& r : rows)
        if (!r.group && r.data == data) r.cells.at(c) = text;
}

const std::array<std::string, kPoints>& PredefinedCurve(int index) {
    static const std::array<std::array<std::string, kPoints>, 5> curves{{
        {"1", "", "", "", "", "1"},
        {"0.25", "3", "", "", "", ""},
        {"0.25", "", "", "3", "", ""},
        {"0.25", "", "", "", "", "3"},
        {"3", "", "", "", "", "0"},
    }};
    // Indices outside 0..4 get the nearest curve, so 7 gives "Negative" and -1 gives "Neutral".
    return curves.at(static_cast<std::size_t>(std::clamp(index, 0, 4)));
}

const std::array<std::string, 5>& PredefinedCurveCaptions() {
    static const std::array<std::string, 5> captions{
        "Neutral", "Fast contagion", "Med. contagion", "Slow contagion", "Negative"};
    return captions;
}

MArray<Variant, 2> StoreGridMults(const MultGrid& g, int firstCol, int types) {
    MArray<Variant, 2> table(std::max(types, 0), kPoints);
    for (int r = 1; r < g.Rows(); ++r) {
        const GridRow& row = g.rows[static_cast<std::size_t>(r)];
        const int t = row.data;
        // Group rows and rows whose type lies outside 0..types are skipped; a later row of the
        // same type overwrites an earlier one.
        if (row.group || t < 0 || t > types) continue;
        // `last` ends as the highest slot with text, 0 when the row is blank.
        int last = 0;
        for (int b = 1; b <= kPoints; ++b) {
            const std::string& text = row.cells.at(static_cast<std::size_t>(firstCol + b - 1));
            if (!text.empty()) {
                table(t, b) = Variant(text);
                last = b;
            } else {
                table(t, b) = Variant();
            }
        }
        // Example: cells "", "2", "", "3", "", "" give slot 1 = 0, slot 6 = a copy of slot 4
        // ("3"), and slots 3 and 5 stay empty.
        if (last > 0) {
            if (table(t, 1).isEmpty()) table(t, 1) = Variant(0);
            if (table(t, kPoints).isEmpty()) table(t, kPoints) = table(t, last);
        } else {
            table(t, 1) = Variant(1);
            table(t, kPoints) = Variant(1);
        }
    }
    return table;
}

std::string ShortNumberText(double v) { return textio::CStrDouble(v); }

bool ValidateMultText(std::string& text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    // Only spaces are trimmed; an all-blank entry becomes "" and is accepted as empty.
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    if (text.empty() || textio::IsNumberText(text)) return true;
    double v = 0;
    try {
        // A text Val cannot read counts as 0, so the offer is then the text of 0.
        v = textio::Val(text);
    } catch (const std::exception&) {
        v = 0;
    }
    const std::string replacement = ShortNumberText(v);
    const int answer = MsgBox("The value you entered was not a number. \nIt will be replaced with the value:     " +
                                  replacement + "\nContinue?",
                              mb::YesNo, "Warning");
    // On No the trimmed text stays in `text` and the cell stays in editing.
    if (answer != mb::Yes) return false;
    text = replacement;
    return true;
}

void DeleteOrBackspace(MultGrid& g, int keyCode) {
    // The header row and rows outside the grid are left alone; the column is not checked here, and
    // `Cell` throws on a bad one.
    if (g.row < 1 || g.row >= g.Rows()) return;
    std::string& cell = g.Cell(g.row, g.col);
    if (keyCode == kKeyDelete)
        cell.clear();
    else if (keyCode == kKeyBack && !cell.empty())
        cell.pop_back();
}

void AddCurvePoint(CurvePoints& p, double x, double y, bool step) {
    // Example: after a point with y 2, adding (40, 3) with `step` gives (40, 2) then (40, 3); with
    // no earlier point the step point is (40, 0).
    if (step) {
        p.x.push_back(x);
        p.y.push_back(p.y.empty() ? 0.0 : p.y.back());
    }
    p.x.push_back(x);
    p.y.push_back(y);
}

void FinishCurve(CurvePoints& p) {
    // An empty curve stays empty; a curve already ending at 100 or beyond gets no extra point.
    if (!p.x.empty() && p.x.back() < 100) {
        p.x.push_back(100);
        p.y.push_back(p.y.back());
    }
}

bool ConfirmMultipliersOff() {
    return MsgBox("WARNING: The multipliers are turned off. \nNo changes will be saved and the multipliers "
                  "will not be used.\n\nDo you want to continue?",
                  mb::YesNo | mb::Exclamation, "WARNING") == mb::Yes;
}

std::string MultFileLine(const std::string& code, const MArray<Variant, 2>& table, int t) {
    textio::TextWriter w;
    w.Text(code);
    for (int b = 1; b <= kPoints; ++b) {
        w.Text("  ");
        // Slots beyond the table's bounds, and empty or null values, are written as -1.
        const Variant* v = (t <= table.UBound(1) && b <= table.UBound(2)) ? &table(t, b) : nullptr;
        if (!v || v->isEmpty() || v->isNull())
            w.Int(-1);
        else if (v->isText())
            w.Text(v->text());
        else
            w.Double(v->number());
    }
    w.EndLine();
    return w.Take();
}

void WriteMultFile(const std::string& path, const MArray<Variant, 2>& table) {
    Model& m = model();
    textio::TextWriter w;
    w.Open(path);
    for (int t = 1; t <= m.gNumTransTypes; ++t) {
        // Types beyond gTransTypeInUse or with a value of 0 or less get no line; any positive
        // value counts as in use here.
        if (t > m.gTransTypeInUse.UBound() || m.gTransTypeInUse(t) <= 0) continue;
        w.Raw(MultFileLine(GetTransTypeCode(m.gTypeCodeByIndex.at(t)), table, t));
    }
    w.Close();
}

bool TypeInUse(int t) {
    const Model& m = model();
    // Only exactly 1 counts, so a value of 2 is not in use here though WriteMultFile writes it.
    return t >= 0 && t <= m.gTransTypeInUse.UBound() && m.gTransTypeInUse(t) == 1;
}

const Variant& TableCell(const MArray<Variant, 2>& a, int t, int k) {
    static const Variant empty;
    // Out-of-range positions return a shared static empty value, so the reference stays valid
    // after the call.
    if (t < 0 || k < 0 || t > a.UBound(1) || k > a.UBound(2)) return empty;
    return a(t, k);
}

std::string CellText(const Variant& v) { return v.isEmpty() || v.isNull() ? std::string() : v.toText(); }

void AddOutlineGroup(MultGrid& g, const std::string& name, const std::function<void(int)>& fillGroup,
                     const std::vector<int>& members, const std::function<void(int, int)>& fillType) {
    const Model& m = model();
    const int gr = g.AddRow(true, -1);
    g.Cell(gr, 0) = name;
    // The group row becomes current before fillGroup runs, so fillGroup can work on `g.row`.
    g.row = gr;
    if (fillGroup) fillGroup(gr);
    int count = 0;
    for (int t : members) {
        if (!TypeInUse(t)) continue;
        ++count;
        const int r = g.AddRow(false, t);
        g.Cell(r, 1) = t <= m.gTransTypeNames.UBound() ? m.gTransTypeNames(t) : "";
        fillType(r, t);
    }
    // The group row is the last row here, so RemoveRow also moves the current row back to the row
    // before it.
    if (count == 0) g.RemoveRow(gr);
}

}  // namespace lcm
