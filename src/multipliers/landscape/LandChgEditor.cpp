/*
 * Reads and edits the landscape condition multipliers: for each transition type, one value at each
 * breakpoint of gLandscapeBreaks (0, 20, 40 and so on), stored in gLandscapeMults. The editor
 * shows transition groups with their member types. Each type row carries its Max share from the
 * caller and its multipliers, an edit to a group row spreads to its types, and Redraw plots the
 * selected row. ReadLCMRecords parses .LCM records both for the window's File > Open, which fills
 * grid cells, and for OpenLandscapeMultiplierFile, which fills the model directly.
 */
#include "multipliers/landscape/LandChgEditor.h"

#include <algorithm>
#include <functional>

#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"
#include "core/StatusPanels.h"
#include "core/ErrorReport.h"
#include "sim/multiplier_files.h"

namespace lcm {

namespace {

constexpr const char* kLCMFilter = "LCM files (*.LCM)|*.LCM|All files (*.*)|*.*";
constexpr const char* kOldLayout =
    "You have a landscape multiplier file from Version 3.0. Please note that the breakpoints have "
    "changed in this version.";

// Reads the records of an .LCM file: `put`(type index, k, v) for each value
// k = 1..6 of 0 or more, and k = 7 for the seventh value of an older file
// (after `oldLayout` once). Returns false with `unknown` set for a code the
// project lacks; other failures raise with `line` set.
bool ReadLCMRecords(const std::string& path, int& line, std::string& unknown,
                    const std::function<void(int, int, double)>& put,
                    const std::function<void()>& oldLayout) {
    Model& m = model();
    textio::TextReader in = textio::TextReader::FromFile(path);
    bool warned = false;
    // line counts the records read so far, so messages can name the failing record; it stays 0
    // only when the file fails before its first record.
    line = 0;
    while (!in.Eof()) {
        ++line;
        std::string rec = in.InputText();
        // Tabs are treated as separators, like spaces.
        std::replace(rec.begin(), rec.end(), '\t', ' ');
        const std::string code = NextToken(rec, " ");
        const int16_t number = GetTransTypeNumber(code);
        // A code the project doesn't know stops the whole read at once; the records before it have
        // already gone to put.
        if (number == -1) {
            unknown = code;
            return false;
        }
        const int t = m.gTransTypeIndex.at(number);
        // Types that are known but not in use, or beyond gTransTypeInUse, are skipped without a
        // message.
        if (t > m.gTransTypeInUse.UBound() || m.gTransTypeInUse(t) < 1) continue;
        std::string rest = rec;
        // The values after the code are split on spaces; e.g. the values 1 0.8 0.5 give
        // put(t,1,1), put(t,2,0.8) and put(t,3,0.5), and the loop ends at the last token.
        for (int k = 1;; ++k) {
            const auto p = rest.find(' ');
            const double v = textio::Val(p == std::string::npos ? rest : rest.substr(0, p));
            if (k <= kPoints) {
                if (p != std::string::npos) {
                    rest = rest.substr(p + 1);
                    // Runs of spaces between values are dropped, so each token is exactly one
                    // value.
                    rest.erase(0, rest.find_first_not_of(' ') == std::string::npos
                                      ? rest.size()
                                      : rest.find_first_not_of(' '));
                }
                // A negative value is not passed to put, so that point keeps what it had.
                if (v >= 0) put(t, k, v);
            } else {
                // A value past kPoints is the older layout's extra value. The warning shows once
                // per file, that value goes to put with k = kPoints + 1, and anything after it on
                // the record is ignored.
                if (!warned) oldLayout();
                warned = true;
                if (v >= 0) put(t, k, v);
                break;
            }
            if (p == std::string::npos) break;
        }
    }
    return true;
}

std::string UnknownCodeMessage(const std::string& path, const std::string& code) {
    return "\r\nThe following disturbance found in " + path + " is not listed in DISTCODE.TXT.\r\n" +
           "   Disturbance number\n   " + code + "\n\r\nPlease fix the files and import the project again.";
}

}  // namespace

// ---- shared ------------------------------------------------------------

std::string CMultEditorBase::MenuMultShow_Click() {
    grid.expanded = !grid.expanded;
    return ShowCaption();
}

void CMultEditorBase::MenuMultOff_Click() {
    MenuMultOff = !MenuMultOff;
    // The status panel follows the toggle and is enabled only while the multipliers are on.
    runStatusBar().SetPanelEnabled(StatusPanel(), !MenuMultOff);
}

void CMultEditorBase::MenuMultNotInterp_Click() { MenuMultNotInterp = !MenuMultNotInterp; }

bool CMultEditorBase::FinishRedraw() {
    // When no points were plotted, because every cell was blank, the error is shown and the chart
    // is hidden; Redraw returns this result.
    if (chart.x.empty()) {
        MsgBox(kTooFewPoints, mb::OKOnly, "ERROR");
        chartVisible = false;
        return false;
    }
    FinishCurve(chart);
    chartVisible = true;
    return true;
}

// ---- landscape condition multipliers -----------------------------------

std::string CLandChgEditor::Instructions() const {
    return "Enter the multipliers for a disturbance group or disturbance type in the grid below. Values "
           "need only be entered in columns for which information should change (i.e., if values change "
           "at 20 and 50, no value need be entered for 100). Note that column headings refer to values "
           "relative to the maximum possible for the current landscape.";
}

void CLandChgEditor::Form_Load(const MArray<float, 1>& typeShare, bool& noInterp) {
    Model& m = model();
    // The caller's flag is kept by pointer and written by OK, so it must outlive the editor.
    noInterp_ = &noInterp;
    m.gLandscapeBreaks.Redim(kPoints);
    // The breakpoints are reset to 20 times (b-1) on each load, e.g. point 3 is 40, and the column
    // headings are built from them.
    for (int b = 1; b <= kPoints; ++b) m.gLandscapeBreaks(b) = static_cast<I16>(20 * (b - 1));

    std::vector<std::string> header{"Dist.Group    ", "Dist.Type  ", "Max"};
    for (int b = 1; b <= kPoints; ++b) header.push_back(std::to_string(m.gLandscapeBreaks(b)));
    grid.Reset(header);

    // Only groups present in both the name list and the member table are shown; column 0 of a
    // member row holds its count.
    const int groups = std::min<int>(m.gTransGroupNames.UBound(), m.gTransGroupMembers.UBound(1));
    for (int g = 1; g <= groups; ++g) {
        std::vector<int> members;
        const int n = m.gTransGroupMembers(g, 0);
        for (int j = 1; j <= n && j <= m.gTransGroupMembers.UBound(2); ++j)
            members.push_back(m.gTransGroupMembers(g, j));
        AddOutlineGroup(grid, m.gTransGroupNames(g), nullptr, members, [&](int r, int t) {
            const float share = t <= typeShare.UBound() ? typeShare(t) : 0.0f;
            // The share goes through its single-precision text and back, so the Max column shows
            // the float's short form and not its double expansion.
            grid.Cell(r, 2) = textio::CStrDouble(textio::Val(textio::SingleText(share)));
            for (int b = 1; b <= kPoints; ++b) grid.Cell(r, b + 2) = CellText(TableCell(m.gLandscapeMults, t, b));
        });
    }
    grid.expanded = false;
    grid.row = grid.Rows() > 1 ? 1 : 0;
    grid.col = 3;
    MenuMultOff = !runSettings().gDoLandscape;
    MenuMultNotInterp = noInterp;
}

void CLandChgEditor::SaveLCMult() {
    Model& m = model();
    m.gLandscapeMults = StoreGridMults(grid, 3, m.gNumTransTypes);
}

void CLandChgEditor::AfterEdit(int row, int col) {
    const std::string text = grid.Cell(row, col);
    if (!grid.rows.at(row).group) {
        grid.SpreadToType(grid.rows.at(row).data, col, text);
        return;
    }
    // An edit to a group row is copied into each type row below it, up to the next group row, and
    // spread from each of those rows.
    for (int r = row + 1; r < grid.Rows() && !grid.rows.at(r).group; ++r) {
        grid.Cell(r, col) = text;
        grid.SpreadToType(grid.rows.at(r).data, col, text);
    }
}

void CLandChgEditor::KeyUp(int keyCode, int) {
    // Only the value columns 3..8 respond to Delete or Backspace.
    if (grid.col >= 3 && grid.col <= 8) DeleteOrBackspace(grid, keyCode);
}

void CLandChgEditor::PredefinedCurveClick(int index) {
    const int r = grid.row;
    if (r < 1 || r >= grid.Rows()) return;
    const auto& curve = PredefinedCurve(index);
    for (int c = 3; c <= 8; ++c) {
        // Curve entries 0..5 fill columns 3..8; on a type row each value is also spread to the
        // type.
        grid.Cell(r, c) = curve.at(static_cast<std::size_t>(c - 3));
        if (!grid.rows.at(r).group) grid.SpreadToType(grid.rows.at(r).data, c, grid.Cell(r, c));
    }
    grid.row = r;
    Redraw();
}

bool CLandChgEditor::Redraw() {
    chart = {};
    if (grid.row < 1 || grid.row >= grid.Rows()) return FinishRedraw();
    const Model& m = model();
    try {
        for (int c = 3; c <= 8; ++c) {
            const std::string& text = grid.Cell(grid.row, c);
            if (text.empty()) continue;
            const int b = c - 2;
            // Column c is point c-2; e.g. "1", "" and "0.5" in columns 3..5 plot (0,1) and
            // (40,0.5). A point beyond the breakpoint table falls back to 20 times (b-1).
            const double x = b <= m.gLandscapeBreaks.UBound() ? m.gLandscapeBreaks(b) : 20.0 * (b - 1);
            // The last argument is true for every column after the first one when Not Interpolated
            // is checked.
            AddCurvePoint(chart, x, textio::Val(text), MenuMultNotInterp && c != 3);
        }
    } catch (const KelvoError&) {
        MsgBox(kGraphError, mb::OKOnly, "ERROR");
        chartVisible = false;
        return false;
    }
    return FinishRedraw();
}

bool CLandChgEditor::OK() {
    RunSettings& rs = runSettings();
    if (MenuMultOff) {
        if (!ConfirmMultipliersOff()) return false;
        rs.gDoLandscape = false;
        return true;
    }
    // The Not Interpolated choice and the grid are committed only while the multipliers are on.
    if (noInterp_) *noInterp_ = MenuMultNotInterp;
    SaveLCMult();
    rs.gDoLandscape = true;
    return true;
}

void CLandChgEditor::MenuFileSave_Click() {
    Model& m = model();
    FileDialogRequest req;
    req.filter = kLCMFilter;
    req.title = "Save Landscape Condition Multipliers As";
    req.fileName = textFiles().gFileBaseName + ".LCM";
    const std::string path = PromptSavePath(req);
    if (path.empty()) return;
    try {
        m.gProjectFiles.at(6) = path;
        SaveLCMult();
        WriteMultFile(path, m.gLandscapeMults);
    } catch (const std::exception&) {
        MsgBox(kSaveError, mb::OKOnly, "ERROR");
    }
}

void CLandChgEditor::MenuFileLoad_Click() {
    Model& m = model();
    FileDialogRequest req;
    req.filter = kLCMFilter;
    req.title = "Open Landscape Condition Multipliers";
    req.fileName = textFiles().gFileBaseName + ".LCM";
    const std::string path = host().files->ShowOpen(req);
    if (path.empty()) return;
    int line = 0;
    std::string unknown;
    try {
        // Slot 6 takes the path before the read, so it names this file even if the read then
        // fails.
        m.gProjectFiles.at(6) = path;
        const bool ok = ReadLCMRecords(
            path, line, unknown,
            [&](int t, int k, double v) {
                const std::string text = ShortNumberText(v);
                for (auto& row : grid.rows) {
                    if (row.group || row.data != t) continue;
                    std::string& cell = row.cells.at(static_cast<std::size_t>(std::min(k, kPoints) + 2));
                    // Point k goes to column k+2 of the type's rows; an older file's extra value
                    // goes to the last column only when that cell is empty. Cells of types missing
                    // from the file keep their text.
                    if (k <= kPoints || cell.empty()) cell = text;
                }
            },
            [] { MsgBox(kOldLayout, mb::OKOnly, "Warning"); });
        // An unknown code is reported after the records before it have already filled the grid.
        if (!ok) MsgBox(UnknownCodeMessage(path, unknown), mb::OKOnly, "ERROR");
    } catch (const std::exception&) {
        MsgBox("Error occurred at line " + std::to_string(line) +
                   " while loading the landscape multiplier file: " + path,
               mb::OKOnly, "ERROR");
    }
}

void OpenLandscapeMultiplierFile() {
    Model& m = model();
    // The model table and breakpoints are redimensioned before the file is asked for, so this
    // happens even when the dialog is cancelled.
    m.gLandscapeMults.Redim(std::max<int>(m.gNumTransTypes, 0), kPoints);
    m.gLandscapeBreaks.Redim(kPoints);
    for (int b = 1; b <= kPoints; ++b) m.gLandscapeBreaks(b) = static_cast<I16>(20 * (b - 1));
    // A bulk load reads the path already stored in slot 6, without asking.
    if (!m.gBulkLoad) {
        FileDialogRequest req;
        req.filter = kLCMFilter;
        req.title = "Open Landscape Condition Multipliers";
        req.fileName = textFiles().gFileBaseName + ".LCM";
        const std::string path = host().files->ShowOpen(req);
        if (path.empty()) return;
        m.gProjectFiles.at(6) = path;
    }
    // The reader reports its own failures; the windows go on without the
    // file, a batch ends the project.
    MultiplierFileOutcome([&] {
        const std::string path = m.gProjectFiles.at(6);
        const char* const kTitle = "ERROR: Landscape variation file";
        const char* const kKind = "landscape condition multiplier (.LCM)";
        int line = 0;
        std::string unknown;
        try {
            const bool ok = ReadLCMRecords(
                path, line, unknown,
                [&](int t, int k, double v) {
                    // Point k is stored as read. The older layout's extra value fills point
                    // kPoints only when that point is still empty, e.g. a record whose value
                    // kPoints is negative takes the extra value there.
                    if (k <= kPoints)
                        m.gLandscapeMults(t, k) = Variant(v);
                    else if (m.gLandscapeMults(t, kPoints).isEmpty())
                        m.gLandscapeMults(t, kPoints) = Variant(v);
                },
                [] { MsgBox(kOldLayout, mb::OKOnly, "Warning: Landscape Multiplier file"); });
            // True tells MultiplierFileOutcome that the read succeeded; both failure paths report
            // the problem and return false.
            if (ok) return true;
            ReportMultiplierFile("\r\nThe following probabilistic transition code in " + path +
                                     " is not defined in this project.\r\n\r\n     Disturbance Code\r\n     " +
                                     unknown + "\r\n\r\nPlease fix the files and import the project again.",
                                 mb::Exclamation, kTitle, {kKind, path, line, unknown},
                                 KelvoError(ErrUnknownDistCode, "MenuVarLandscapeOpen", "Unknown transition type code"));
        } catch (const std::exception& ex) {
            const KelvoError e = AsKelvoError(ex);
            ReportMultiplierFile(line == 0 ? "Error opening the landscape variation file: " + path + "."
                                           : "Error reading file " + path + " at line " + std::to_string(line) + ".",
                                 mb::Exclamation, kTitle, {kKind, path, line}, e);
        }
        return false;
    });
}

}  // namespace lcm

// The project-file import reads the landscape multipliers through this hook.
void ITextFileHooks::OpenLandscapeMultipliers() { lcm::OpenLandscapeMultiplierFile(); }
