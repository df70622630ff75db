/*
 * Backs the landscape feedback multipliers window. The grid has one group row per feedback
 * variable of gLCFDefs, holding its 0%, breakpoint and 100% percents. Under each group are rows
 * for the transition types linked to it through gLCFLinkTable, holding that type's gLFMults values
 * in columns 2..7. Edits, the Ctrl+C copy and predefined curves change only the type rows, and
 * Redraw plots a type row against its group's percents. File loads and saves collect per-code file
 * values in loadedFiles and the path in loadedPath; OK commits them with the grid's multipliers,
 * or, with the multipliers off, only clears gDoLCF.
 */
#include "multipliers/landscape/LandChgEditor.h"

#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "formats/LFMFile.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"

namespace lcm {

namespace {
constexpr const char* kLFMFilter = "LFM files (*.LFM)|*.LFM|All files (*.*)|*.*";
}  // namespace

// ---- landscape feedback multipliers ------------------------------------

std::string CLCFValsEditor::Instructions() const {
    return "Enter the multipliers for each disturbance type within each feedback group in the table "
           "below. Values need only be entered in columns for which breakpoints have been defined (as "
           "shown in the main feedback row). Feedback groups are defined elsewhere.   NOTE: to copy the "
           "numbers from the line above, use CNTL-C";
}

void CLCFValsEditor::Form_Load() {
    Model& m = model();
    // A negative type count is clamped to 0, so OpenedMults gets no type rows rather than a
    // negative size.
    const int types = std::max<int>(m.gNumTransTypes, 0);
    OpenedMults.Redim(types, kPoints);
    grid.Reset({"LCF group", "Dist.Type ", "0%", " Break 1", " Break 2", " Break 3", " Break 4", " 100%"});
    const int vars = m.gLCFDefs.UBound(1);
    for (int v = 1; v <= vars; ++v) {
        std::vector<int> members;
        // The count is a number when read from a file, the typed text when
        // committed by the variables window.
        const int n = m.gLCFDefs.UBound(2) >= 8 ? static_cast<int>(textio::Val(m.gLCFDefs(v, 8).toText())) : 0;
        // Members are link-table columns 1..K, where K is the variable's Dists field; the bounds
        // stop at the table's edges when K is larger than the table.
        for (int j = 1; j <= n && v <= m.gLCFLinkTable.UBound(1) && j <= m.gLCFLinkTable.UBound(2); ++j)
            members.push_back(m.gLCFLinkTable(v, j));
        const auto fillGroup = [&](int gr) {
            grid.Cell(gr, 2) = "0";
            for (int c = 3; c <= 6; ++c) {
                const Variant& b = TableCell(m.gLCFDefs, v, c + 1);
                double x = 0;
                try {
                    x = b.toNumber();
                } catch (const KelvoError&) {
                    x = 0;
                }
                // A breakpoint that is zero, empty or not a number shows as blank, so Redraw skips
                // that column; e.g. fields 4..7 of 10, 0, 50, 0 give cells 10, "", 50, "" between
                // the fixed 0 and 100.
                grid.Cell(gr, c) = x != 0 ? b.toText() : "";
            }
            grid.Cell(gr, 7) = "100";
        };
        // Each linked type gets a row whose columns 2..7 take values 1..6 of gLFMults; empty
        // values leave the cell blank and are not copied into OpenedMults.
        AddOutlineGroup(grid, CellText(TableCell(m.gLCFDefs, v, 1)), fillGroup, members, [&](int r, int t) {
            for (int c = 2; c <= 7; ++c) {
                const Variant& val = TableCell(m.gLFMults, t, c - 1);
                if (val.isEmpty()) continue;
                grid.Cell(r, c) = val.toText();
                // Types above the current type count are shown but not kept, since OpenedMults has
                // rows only up to that count.
                if (t <= types) OpenedMults(t, c - 1) = val;
            }
        });
    }
    grid.expanded = false;
    // Row 0 is the header, so row 1 is the first group row whenever a variable exists.
    grid.row = grid.Rows() > 1 ? 1 : 0;
    grid.col = 2;
    MenuMultOff = !runSettings().gDoLCF;
}

bool CLCFValsEditor::Form_Activate() {
    // A grid with only its header row has no variables; the warning is shown and false is
    // returned.
    if (grid.Rows() > 1) return true;
    MsgBox("No landscape feedback groups have been defined. You must define some groups before you can "
           "define the multipliers.",
           mb::OKOnly | mb::Exclamation, "Warning");
    return false;
}

void CLCFValsEditor::SaveLCFMult() {
    Model& m = model();
    // The type rows' values from column 2 onward replace the model's gLFMults table, so this runs
    // only from OK and File > Save.
    m.gLFMults = StoreGridMults(grid, 2, m.gNumTransTypes);
}

bool CLCFValsEditor::BeforeEdit(int row, int col) const {
    // Group rows carry the variable's percents from gLCFDefs and cannot be edited here; only type
    // rows' value columns accept edits.
    return row >= 1 && row < grid.Rows() && col >= 2 && !grid.rows.at(row).group;
}

void CLCFValsEditor::AfterEdit(int row, int col) {
    if (grid.rows.at(row).group) return;
    grid.SpreadToType(grid.rows.at(row).data, col, grid.Cell(row, col));
}

void CLCFValsEditor::KeyUp(int keyCode, int shift) {
    const int r = grid.row;
    if (r < 1 || r >= grid.Rows() || grid.rows.at(r).group) return;
    if (grid.col < 2 || grid.col > 7) return;
    // Ctrl+C copies all six value columns from the row directly above, which for a group's first
    // type is the group row itself.
    if (keyCode == kKeyC && shift == kShiftCtrl) {
        for (int c = 2; c <= 7; ++c) grid.Cell(r, c) = grid.Cell(r - 1, c);
        return;
    }
    DeleteOrBackspace(grid, keyCode);
}

void CLCFValsEditor::PredefinedCurveClick(int index) {
    const int r = grid.row;
    if (r < 1 || r >= grid.Rows() || grid.rows.at(r).group) return;
    const auto& curve = PredefinedCurve(index);
    // Curve entries 0..5 fill columns 2..7; group rows are refused, so a curve never overwrites a
    // group's percents.
    for (int c = 2; c <= 7; ++c) grid.Cell(r, c) = curve.at(static_cast<std::size_t>(c - 2));
    grid.row = r;
    Redraw();
}

bool CLCFValsEditor::Redraw() {
    chart = {};
    int r = grid.row;
    if (r < 1 || r >= grid.Rows()) return FinishRedraw();
    int g = r;
    // A selected group row is drawn through its first type, and the cursor moves there; a type row
    // walks up to its group row, whose percents give the x values.
    if (grid.rows.at(r).group) {
        if (r + 1 >= grid.Rows()) return FinishRedraw();
        grid.row = r = r + 1;
    } else {
        while (g > 1 && !grid.rows.at(g).group) --g;
    }
    try {
        for (int c = 2; c <= 7; ++c) {
            // A column is plotted only when both cells are filled; e.g. group 0, 10, "", 50, "",
            // 100 with type 1..6 gives (0,1), (10,2), (50,4), (100,6).
            if (grid.Cell(g, c).empty() || grid.Cell(r, c).empty()) continue;
            const double x = textio::Val(grid.Cell(g, c));
            // The last argument is true only for columns after 0% whose percent is above zero.
            AddCurvePoint(chart, x, textio::Val(grid.Cell(r, c)), c != 2 && x > 0);
        }
    } catch (const KelvoError&) {
        MsgBox(kGraphError, mb::OKOnly, "ERROR");
        chartVisible = false;
        return false;
    }
    return FinishRedraw();
}

bool CLCFValsEditor::OK() {
    RunSettings& rs = runSettings();
    // With the multipliers off, neither the grid nor the loaded files are committed; gDoLCF is
    // cleared only after confirmation.
    if (MenuMultOff) {
        if (!ConfirmMultipliersOff()) return false;
        rs.gDoLCF = false;
        return true;
    }
    SaveLCFMult();
    // Slot 10 changes only when a file was loaded or saved in this window. Its values replace the
    // simulation's entries for the same codes, and codes not in loadedFiles keep their entries.
    if (!loadedPath.empty()) model().gProjectFiles.at(10) = loadedPath;
    for (auto& [code, values] : loadedFiles) sim::landscapeState().gLFMultsFiles[code] = std::move(values);
    loadedFiles.clear();
    rs.gDoLCF = true;
    return true;
}

void CLCFValsEditor::MenuFileSave_Click() {
    Model& m = model();
    FileDialogRequest req;
    req.filter = kLFMFilter;
    req.title = "Save Landscape Feedback Multipliers As";
    req.fileName = textFiles().gFileBaseName + ".LFM";
    const std::string path = PromptSavePath(req);
    if (path.empty()) return;
    try {
        SaveLCFMult();
        // gLFMults changes here, before OK, because the file is written from the model table.
        WriteMultFile(path, m.gLFMults);
        m.gProjectFiles.at(10) = path;
        loadedPath = path;
        // What is held is what the file just written gives.
        for (int t = 1; t <= m.gLFMults.UBound(1) && t <= m.gTypeCodeByIndex.UBound(1); ++t) {
            // Each type, up to the smaller of the two bounds, is recorded under its transition
            // code with the text of each written point, empty for a blank value.
            sim::FeedbackFileValues written{path, {}};
            for (int b = 1; b <= kPoints && b <= m.gLFMults.UBound(2); ++b)
                written.values.push_back(m.gLFMults(t, b).isEmpty() ? std::string() : m.gLFMults(t, b).toText());
            loadedFiles[GetTransTypeCode(m.gTypeCodeByIndex(t))] = std::move(written);
        }
    } catch (const std::exception&) {
        MsgBox(kSaveError, mb::OKOnly, "ERROR");
    }
}

void CLCFValsEditor::MenuFileLoad_Click() {
    // The reader records the file it opens; the project keeps its own
    // until OK stores what was loaded.
    std::string& slot = model().gProjectFiles.at(10);
    // Slot 10 is restored after the read, so the project keeps its path until OK; the path that
    // was read survives only in loadedPath.
    const std::string recorded = slot;
    bool ok = false;
    sim::FeedbackFiles given;
    ReadLFMFile(OpenedMults, ok, &given);
    if (ok) loadedPath = slot;
    slot = recorded;
    if (!ok) return;
    for (auto& [code, values] : given) loadedFiles[code] = std::move(values);
    try {
        for (auto& row : grid.rows) {
            // Only type rows are refilled: cell k+1 takes value k of OpenedMults for the row's
            // type, so columns 2..7 receive values 1..6.
            if (row.group || row.data < 0) continue;
            for (int k = 1; k <= kPoints; ++k)
                row.cells.at(static_cast<std::size_t>(k + 1)) = CellText(TableCell(OpenedMults, row.data, k));
        }
    } catch (const std::exception&) {
        MsgBox("Error occurred while loading LCF multiipliers into table.", mb::OKOnly, "ERROR");
    }
}

}  // namespace lcm
