/*
 * Keeps the disturbance probability multiplier grid as rows of text cells. Form_Load fills it from
 * the model's gProbMult and gGroupAreaLimits, the edit handlers change cells and copy them between
 * rows of the same type, and StoreGridMultipliers writes the cells back into the model for OK and
 * Save. Each group row comes just before its in-use type rows. The columns are group, type, All
 * Regs, one per region, Min and Max Area, then a Min/Max pair per time interval, which only group
 * rows fill. Form_Load keeps the model's interval data so Cancel can restore it, and
 * WorkGroupLimits holds interval limits while their columns are hidden.
 */
#include "multipliers/landscape/DistProb.h"

#include <algorithm>

#include "core/CSession.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "formats/MultiplierFile.h"
#include "core/TextFileContext.h"
#include "multipliers/landscape/TransMult.h"
#include "multipliers/landscape/TypeRows.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "core/StatusPanels.h"
#include "store/ProjectCommands.h"

namespace landscape {

namespace {

int Regions() { return model().gNumRegions; }
int Groups() { return session().MaxDistGrps; }
int Intervals() { return model().gNumIntervals; }

// The text goes through textio::Val and is narrowed to float.
float Num(const std::string& text) { return static_cast<float>(textio::Val(text)); }

// Falls back to the given default when (r, c) is out of range, so a table made for fewer regions
// or types reads as defaults for the new ones.
float At(const MArray<float, 2>& a, int r, int c, float otherwise) { return a.InRange(r, c) ? a(r, c) : otherwise; }

// A fresh group-limit table for the current intervals: -1 (no limit) everywhere.
MArray<float, 2> NoLimits(int intervals) {
    // Interval i uses column 2i-1 for its minimum and 2i for its maximum, so three intervals give
    // six columns per group.
    MArray<float, 2> a(Groups(), 2 * intervals);
    for (int g = 1; g <= Groups(); ++g)
        for (int k = 1; k <= 2 * intervals; ++k) a(g, k) = -1.0f;
    return a;
}

// Strips spaces only, so other whitespace stays. Text made only of spaces becomes empty, and "
// 2.5 " becomes "2.5".
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

// Growing adds empty cells to both headers and to every row. Shrinking drops trailing columns,
// which is how the interval columns are removed.
void DistProbEditor::SetCols(int n) {
    Header0.resize(static_cast<std::size_t>(n));
    Header1.resize(static_cast<std::size_t>(n));
    for (DistProbRow& r : Rows) r.Cells.resize(static_cast<std::size_t>(n));
}

// The interval data is kept only when intervals exist. Otherwise SavedIntervalCount keeps its
// value, which starts at 0, and Cancel then clears the intervals.
void DistProbEditor::Form_Load() {
    Model& m = model();
    const int R = Regions();
    if (Intervals() > 0) {
        SavedIntervalCount = Intervals();
        SavedIntervalStarts = m.gIntervalStarts;
        SavedGroupLimits = m.gGroupAreaLimits;
    }
    // All parts start shown, so each caption offers to hide its part.
    MenuViewRegions = "Hide Regions";
    MenuViewDists = "Hide All Disturbances";
    MenuViewIntervals = "Hide Time Intervals";
    MenuRemIntEnabled = Intervals() != 0;

    Rows.clear();
    Header0.clear();
    Header1.clear();
    // With R = 4 there are 9 columns: 0 group, 1 type, 2 All Regs, 3..6 regions, 7 Min Area and 8
    // Max Area, so LastTypeCol is 8.
    SetCols(R + 5);
    const char* fixed[] = {"Dist.Group    ", "Dist.Type   ", "All Regs"};
    for (int c = 0; c < 3; ++c) Header0[c] = Header1[c] = fixed[c];
    for (int r = 1; r <= R; ++r) Header0[2 + r] = Header1[2 + r] = m.gRegionNames.InRange(r) ? m.gRegionNames(r) : "";
    Header0[R + 3] = Header1[R + 3] = "Min Area ";
    Header0[R + 4] = Header1[R + 4] = "Max Area ";
    LastTypeCol = R + 4;
    FillMultiplierGrid(m.gProbMult);
    // ShowIntervalColumns takes the model's table by reference and resizes it there.
    // WorkGroupLimits then copies the resized table.
    if (Intervals() > 0) {
        ShowIntervalColumns(m.gGroupAreaLimits);
        WorkGroupLimits = m.gGroupAreaLimits;
    }
    WorkMults = m.gProbMult;
    UseMults = runSettings().gUseMult;
    Loaded = true;
}

// Row k of table holds entry k of each type column. Rows 1..R are region multipliers, defaulting
// to 1, and rows R+1 and R+2 are the minimum and maximum area, defaulting to -1.
void DistProbEditor::FillMultiplierGrid(const MArray<float, 2>& table) {
    const Model& m = model();
    const int R = Regions();
    for (int g = 1; g <= Groups(); ++g) {
        DistProbRow group;
        group.Group = true;
        group.Data = g;
        group.Cells.resize(static_cast<std::size_t>(Cols()));
        group.Cells[0] = m.gTransGroupNames.InRange(g) ? m.gTransGroupNames(g) : "";
        std::vector<DistProbRow> types;
        // Column 0 of gTransGroupMembers holds the group's member count. The loop below also stops
        // at the array's bound.
        const int members = m.gTransGroupMembers.InRange(g, 0) ? m.gTransGroupMembers(g, 0) : 0;
        for (int j = 1; j <= members && j <= m.gTransGroupMembers.UBound(2); ++j) {
            const int t = m.gTransGroupMembers(g, j);
            // A type is shown only when its gTransTypeInUse entry is 1.
            if (!m.gTransTypeInUse.InRange(t) || m.gTransTypeInUse(t) != 1) continue;
            DistProbRow row;
            row.Data = t;
            row.Cells.resize(static_cast<std::size_t>(Cols()));
            row.Cells[1] = m.gTransTypeNames.InRange(t) ? m.gTransTypeNames(t) : "";
            for (int k = 1; k <= R + 2; ++k)
                row.Cells[static_cast<std::size_t>(k + 2)] = ShortSingleText(At(table, k, t, k <= R ? 1.0f : -1.0f));
            types.push_back(std::move(row));
        }
        // A group with no type in use gets no row at all.
        if (types.empty()) continue;
        Rows.push_back(std::move(group));
        for (DistProbRow& r : types) Rows.push_back(std::move(r));
    }
}

// Does nothing to the grid when there are no intervals, apart from the message. limits is resized
// in place to Groups() x 2I before it is read.
void DistProbEditor::ShowIntervalColumns(MArray<float, 2>& limits) {
    const int I = Intervals();
    if (I == 0) {
        MsgBox("There are no area limits defined.", mb::Information);
        return;
    }
    limits.RedimPreserve(Groups(), 2 * I);
    SetCols(LastTypeCol + 2 * I + 1);
    const Model& m = model();
    for (int i = 1; i <= I; ++i) {
        // Each interval after the first starts one year after the previous end. Starts {0, 10, 25}
        // give "Year 0 - 10" and "Year 11 - 25".
        const int a = m.gIntervalStarts.at(i - 1) + (i >= 2 ? 1 : 0);
        const int b = m.gIntervalStarts.at(i);
        const std::string header = "Year " + std::to_string(a) + " - " + std::to_string(b);
        // Both columns of a pair share the year text; the second header row tells Min from Max.
        for (int c : {LastTypeCol + 2 * i - 1, LastTypeCol + 2 * i}) Header0[static_cast<std::size_t>(c)] = header;
        Header1[static_cast<std::size_t>(LastTypeCol + 2 * i - 1)] = "Min Area";
        Header1[static_cast<std::size_t>(LastTypeCol + 2 * i)] = "Max Area";
    }
    // Only group rows hold interval limits, read from limits at the row's group code.
    for (DistProbRow& r : Rows) {
        if (!r.Group) continue;
        for (int k = 1; k <= 2 * I; ++k)
            r.Cells[static_cast<std::size_t>(LastTypeCol + k)] = ShortSingleText(limits(r.Data, k));
    }
}

// Interval column c maps to limit column c - LastTypeCol, and cells outside the table's range are
// skipped.
void DistProbEditor::CaptureGroupLimits(MArray<float, 2>& limits) const {
    for (const DistProbRow& r : Rows) {
        if (!r.Group) continue;
        for (int c = LastTypeCol + 1; c < Cols(); ++c)
            if (limits.InRange(r.Data, c - LastTypeCol)) limits(r.Data, c - LastTypeCol) = Num(r.Cells[c]);
    }
}

void DistProbEditor::StoreGridMultipliers() {
    Model& m = model();
    const int R = Regions(), I = Intervals(), T = m.gNumTransTypes;
    // Types without a row (not in use, or in no group) keep what they held.
    const MArray<float, 2> old = m.gProbMult;
    // There are R+2 rows for the regions and the Min/Max Area, then two rows per interval. With R
    // = 2 and I = 1, rows 5 and 6 are interval 1's Min and Max.
    m.gProbMult.Redim(R + 2 + 2 * I, T);
    for (int t = 1; t <= T; ++t)
        for (int k = 1; k <= R + 2; ++k) m.gProbMult(k, t) = At(old, k, t, k <= R ? 1.0f : -1.0f);
    if (I > 0) {
        m.gGroupAreaLimits = NoLimits(I);
        if (IntervalColumnsShown()) {
            CaptureGroupLimits(m.gGroupAreaLimits);
        } else {
            // Hidden columns: the limits they held when they were hidden.
            for (int g = 1; g <= Groups(); ++g)
                for (int k = 1; k <= 2 * I; ++k) m.gGroupAreaLimits(g, k) = At(WorkGroupLimits, g, k, -1.0f);
        }
    } else {
        m.gGroupAreaLimits = MArray<float, 2>();
    }
    // Type rows follow their group row, so group is always the group listed above the current row.
    // A type that appears under two groups ends with the later group's limits.
    int group = 0;
    for (const DistProbRow& r : Rows) {
        if (r.Group) {
            group = r.Data;
            continue;
        }
        const int t = r.Data;
        // A type index outside 1..T is skipped.
        if (t < 1 || t > T) continue;
        // Columns 3..R+4 map to rows 1..R+2. The All Regs column is not stored, because AfterEdit
        // already copied it into the region cells.
        for (int c = 3; c <= LastTypeCol; ++c) m.gProbMult(c - 2, t) = Num(r.Cells[c]);
        for (int k = 1; k <= 2 * I; ++k) m.gProbMult(R + 2 + k, t) = m.gGroupAreaLimits(group, k);
    }
}

// Rows 0 and 1 are headers, and columns 0 and 1 are names. All Regs cannot be edited on a group
// row, and interval cells can be edited only on group rows.
bool DistProbEditor::BeforeEdit(int row, int col) {
    if (row < 2 || row > LastRow() || col < 0 || col >= Cols()) return false;
    const DistProbRow& edited = Row(row);
    if (col <= 1 || (col == 2 && edited.Group) || (col > LastTypeCol && !edited.Group)) return false;
    if (!edited.Group || col <= LastTypeCol) return true;
    // A type may take its interval limits from one group only.
    for (int r2 = row + 1; r2 <= LastRow() && !Row(r2).Group; ++r2) {
        const int t = Row(r2).Data;
        // Looks for the same type in other rows. Only a limit above 0 in that row's group, in this
        // same column, blocks the edit, so -1 (no limit) does not.
        for (int f = 2; f <= LastRow(); ++f) {
            if (f == r2 || Row(f).Group || Row(f).Data != t) continue;
            // Walks up to the group row that owns row f.
            int g = f - 1;
            while (g >= 2 && !Row(g).Group) --g;
            if (g < 2 || !(Num(Row(g).Cells[col]) > 0)) continue;
            MsgBox("Area limits have already been set for another group that contain the same disturbance type as "
                   "this group.",
                   mb::Information, "Dist type found in " + Row(g).Cells[0]);
            return false;
        }
    }
    return true;
}

// Empty or space-only input stays empty. Any other text is read with Val and written back with
// CStrDouble.
std::string DistProbEditor::ValidateEdit(const std::string& typed) {
    const std::string t = Trim(typed);
    if (t.empty()) return t;
    return textio::CStrDouble(textio::Val(t));
}

void DistProbEditor::SpreadToType(int t, int col, const std::string& text) {
    for (DistProbRow& r : Rows) {
        if (r.Group || r.Data != t) continue;
        r.Cells[col] = text;
        // An All Regs value also goes into every region column 3..R+2 of each matching row.
        if (col == 2)
            for (int c = 3; c <= Regions() + 2; ++c) r.Cells[c] = text;
    }
}

void DistProbEditor::AfterEdit(int row, int col, const std::string& text) {
    DistProbRow& edited = Row(row);
    edited.Cells[col] = text;
    // Cells up to LastTypeCol are copied to every row of the same type. A group row's edit goes to
    // each type under it, and through those to their rows in other groups. Interval cells are not
    // copied.
    if (col <= LastTypeCol) {
        if (!edited.Group) {
            SpreadToType(edited.Data, col, text);
        } else {
            for (int r2 = row + 1; r2 <= LastRow() && !Row(r2).Group; ++r2) SpreadToType(Row(r2).Data, col, text);
        }
    }
    // Any accepted edit switches the multipliers on.
    UseMults = true;
}

void DistProbEditor::DeleteKey(int row, int col) {
    // Only data rows and columns from All Regs onward are cleared; no other rule is checked.
    if (row >= 2 && row <= LastRow() && col >= 2 && col < Cols()) Row(row).Cells[col].clear();
}

bool DistProbEditor::OKBut_Click() {
    // The grid and gUseMult are written to the model before the question. Answering No then
    // returns false and the window stays open.
    StoreGridMultipliers();
    RunSettings& rs = runSettings();
    rs.gUseMult = UseMults;
    if (!rs.gUseMult &&
        MsgBox("The disturbance multipliers are turned off. \n\nDo you want to continue?", mb::YesNo | mb::Exclamation,
               "WARNING") == mb::No)
        return false;
    runStatusBar().SetPanelEnabled(RunStatusBar::TransMult, rs.gUseMult);
    return true;
}

// Only interval data is restored. A SavedIntervalCount below 1 means there were no intervals at
// load, so any intervals are removed.
void DistProbEditor::CancelBut_Click() {
    Model& m = model();
    if (SavedIntervalCount < 1) {
        m.gNumIntervals = 0;
        m.gIntervalStarts = MArray<int16_t, 1>();
        m.gGroupAreaLimits = MArray<float, 2>();
    } else {
        m.gNumIntervals = static_cast<int16_t>(SavedIntervalCount);
        m.gIntervalStarts = SavedIntervalStarts;
        m.gGroupAreaLimits = SavedGroupLimits;
    }
}

bool DistProbEditor::ApplyBut_Click() {
    if (MsgBox("Do you really want to apply these multipliers to the \nexisting probabilities and permanently change "
               "the values?\nIf No, then exit the screen by choosing OK to save the  \nmultipliers without changing "
               "the base probabilities.",
               mb::YesNo, "WARNING!") != mb::Yes)
        return false;
    Model& m = model();
    const int R = Regions(), T = m.gNumTransTypes;
    // Types without a row are left as they are: multiplier 1, no targets.
    m.gProbMult.Redim(R + 12, T);
    // Resets column 0 as well, and every type gets region multipliers of 1 and area targets of -1
    // before the type rows overwrite them.
    for (int t = 0; t <= T; ++t)
        for (int k = 1; k <= R + 2; ++k) m.gProbMult(k, t) = k <= R ? 1.0f : -1.0f;
    m.gGroupAreaLimits = NoLimits(MaxTimeIntervals);
    // Area limits per interval are not taken from the grid here; only columns 3..LastTypeCol are
    // copied.
    UseMults = false;
    runSettings().gUseMult = false;
    for (const DistProbRow& r : Rows) {
        if (r.Group || r.Data < 1 || r.Data > T) continue;
        for (int c = 3; c <= LastTypeCol; ++c) m.gProbMult(c - 2, r.Data) = Num(r.Cells[c]);
    }
    UpdateProbabilities();
    SetProjectModified(true);
    return true;
}

// Touches type rows only. The All Regs cell, the group rows and the interval columns keep their
// text.
void DistProbEditor::cmdReset_Click() {
    if (MsgBox("Are you sure you want to erase all defined values?", mb::YesNo, "Reset Multipliers?") != mb::Yes)
        return;
    const int R = Regions();
    for (DistProbRow& r : Rows) {
        if (r.Group) continue;
        for (int c = 3; c <= R + 2; ++c) r.Cells[c] = "1";
        r.Cells[R + 3] = r.Cells[R + 4] = "-1";
    }
}

void DistProbEditor::MenuViewRegions_Click() {
    // Captions are matched by the words "Show" or "Hide". Either branch writes a caption the other
    // branch recognises, so repeated clicks alternate.
    if (MenuViewRegions.find("Show") != std::string::npos) {
        RegionsHidden = false;
        MenuViewRegions = "Hide All Regions";
    } else if (MenuViewRegions.find("Hide") != std::string::npos) {
        RegionsHidden = true;
        MenuViewRegions = "Show All Regions";
    }
}

void DistProbEditor::MenuViewDists_Click() {
    if (MenuViewDists.find("Show") != std::string::npos) {
        Collapsed = false;
        MenuViewDists = "Hide All Disturbances";
    } else {
        // Any caption without "Show" collapses the outline.
        Collapsed = true;
        MenuViewDists = "Show All Disturbances";
    }
}

void DistProbEditor::MenuViewIntervals_Click() {
    if (MenuViewIntervals.find("Show") != std::string::npos) {
        // Refills the interval columns from WorkGroupLimits, which is first resized to the current
        // intervals.
        ShowIntervalColumns(WorkGroupLimits);
        MenuViewIntervals = "Hide Time Intervals";
    } else if (MenuViewIntervals.find("Hide") != std::string::npos) {
        // Edits of the limits survive hiding: showing the columns again
        // refills them from here.
        if (IntervalColumnsShown()) {
            // Resizes before capturing so every group and interval has a slot, since cells outside
            // the table are skipped.
            WorkGroupLimits.RedimPreserve(Groups(), 2 * Intervals());
            CaptureGroupLimits(WorkGroupLimits);
        }
        SetCols(LastTypeCol + 1);
        MenuViewIntervals = "Show Time Intervals";
    }
}

void DistProbEditor::MenuSetInt_Click(const std::function<bool()>& editIntervals) {
    // When the intervals changed, the earlier limits are dropped and every group starts with -1
    // for each new interval.
    if (editIntervals && editIntervals()) WorkGroupLimits = NoLimits(Intervals());
    ShowIntervalColumns(WorkGroupLimits);
    MenuRemIntEnabled = Intervals() != 0;
    MenuViewIntervals = Intervals() < 1 ? "Show Time Intervals" : "Hide Time Intervals";
}

void DistProbEditor::MenuRemInt_Click() {
    Model& m = model();
    // Asks only when there are intervals to lose. The model is cleared at once, but Cancel can
    // restore the intervals saved at load.
    if (Intervals() > 0 && MsgBox("Remove all area limits for all intervals?", mb::OKCancel) == mb::Cancel) return;
    m.gGroupAreaLimits = MArray<float, 2>();
    m.gIntervalStarts = MArray<int16_t, 1>();
    m.gNumIntervals = 0;
    SetCols(LastTypeCol + 1);
    MenuRemIntEnabled = false;
}

void DistProbEditor::MenuFileSave_Click() {
    Model& m = model();
    FileDialogRequest req;
    req.filter = "Multiplier Files (*.mlt)|*.mlt|All files (*.*)|*.*";
    req.title = "Save Multipliers As";
    req.fileName.clear();
    try {
        const std::string path = PromptSavePath(req);
        // An empty path means the dialog was dismissed.
        if (path.empty()) return;
        TakeMultiplierFileName(path);
        // The grid goes into the model before writing, so a save also changes gProbMult and
        // gGroupAreaLimits.
        StoreGridMultipliers();
        textio::TextWriter out;
        out.Open(path);
        WriteMultiplierLines(out, m.gProbMult, m.gGroupAreaLimits);
        out.Close();
    } catch (const std::exception&) {
        MsgBox("Error occurred while saving disturbance multiplier file", mb::OKOnly, "ERROR");
    }
}

void DistProbEditor::MenuFileLoad_Click() {
    bool ok = false;
    // Fills WorkMults and WorkGroupLimits; when ok is false the grid stays as it was.
    ReadMultiplierFile(WorkMults, WorkGroupLimits, ok);
    if (!ok) return;
    const Model& m = model();
    const int R = Regions(), I = Intervals();
    SetCols(2 * I + LastTypeCol + 1);
    for (DistProbRow& r : Rows) {
        if (r.Group) continue;
        const int t = r.Data;
        // Only in-use types have their cells refilled, and group rows keep their text.
        if (!m.gTransTypeInUse.InRange(t) || m.gTransTypeInUse(t) != 1) continue;
        for (int k = 1; k <= R + 2; ++k) r.Cells[k + 2] = ShortSingleText(At(WorkMults, k, t, k <= R ? 1.0f : -1.0f));
    }
    if (I >= 1) ShowIntervalColumns(WorkGroupLimits);
}

}  // namespace landscape
