/*
 * Holds the editing logic of a class properties window without any widgets. Initialize reads
 * display options, finds the class in slot ClassBox, builds its captions, looks up its picture and
 * text attribute values, and fills the FROM view. The FROM view holds the class's one
 * deterministic row and its probabilistic pathways, one row per pathway and region; the TO view
 * lists the classes leading into it and is read-only. Edits pass through a Validate and a Commit
 * step into string rows and set Dirty. SaveClassProperties checks these rows and writes them into
 * the model arrays for the current gCurPVT. OK, Apply, sort and view switches all offer or force a
 * save while Dirty.
 */
#include "editors/classprops/ClassProperties.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "attributes/CAttrs.h"
#include "core/CSession.h"
#include "core/ErrorReport.h"
#include "core/NameCharacters.h"
#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/ModelChecks.h"
#include "core/model/RedimModelArrays.h"
#include "diagram/Diagram.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/textio.h"
#include "store/CProject.h"

namespace classprops {

namespace {

// Appended after "Class " and the typed letters.
constexpr const char* kDoesNotExist = " does not exist\nPlease enter a different letter";

bool Has(std::initializer_list<int> cols, int col) { return std::find(cols.begin(), cols.end(), col) != cols.end(); }

// The range is inclusive at both ends. For example, "1.5" checked against 0 to 1 shows the message
// and returns false.
bool NumberIn(const std::string& text, double lo, double hi, const char* message) {
    const double v = CellNumber(text);
    if (v >= lo && v <= hi) return true;
    MsgBox(message, mb::Exclamation);
    return false;
}

// Uppercases byte by byte. Each byte is cast to unsigned char because std::toupper takes values
// representable as unsigned char.
std::string Upper(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// Letters the grids accept while editing: an existing class within the
// diagram's slots.
bool EditLettersName(const std::string& text) {
    const Model& m = model();
    const int n = LettersToNumber(TrimText(text));
    // InRange is tested before gClassExists is read. With gMaxSlot 9, only class numbers 1 to 10
    // pass.
    return n >= 1 && n <= m.gMaxSlot + 1 && m.gClassExists.InRange(n) && m.gClassExists(n) != 0;
}

// Letters the save accepts: an existing class number 1..480.
bool SaveLettersName(const std::string& letters) {
    const Model& m = model();
    const int n = LettersToNumber(letters);
    // This differs from EditLettersName only in its upper bound, MaxClassSlots instead of gMaxSlot
    // + 1.
    return n >= 1 && n <= MaxClassSlots && m.gClassExists.InRange(n) && m.gClassExists(n) != 0;
}

int16_t Whole(const std::string& cell) { return textio::CInt(CellNumber(cell)); }

// A stored age cell read for the age-boundary question; an empty cell
// counts as its save default.
double AgeCell(const std::string& cell, double emptyValue) {
    const std::string t = TrimText(cell);
    // Callers pass 0 for a min-age cell and 9999 for a max-age cell, the same defaults
    // CheckProbRows fills in. So an empty cell matches an old boundary of 0 or 9999.
    return t.empty() ? emptyValue : CellNumber(t);
}

// Always returns false, so a check can end with "return Refuse(...)".
bool Refuse(const std::string& text, int style = mb::OKOnly) {
    MsgBox(text, style, kUndefinedPathway);
    return false;
}

CAttrs* FirstCollection(bool pictures) {
    const auto& project = gProject();
    if (!project) return nullptr;
    const auto& attrs = pictures ? project->AttrPictures() : project->AttrText();
    // Returns null when there is no project, no collection, or an empty collection. pictures
    // chooses AttrPictures; otherwise AttrText is used.
    return attrs && attrs->Count() > 0 ? attrs.get() : nullptr;
}

// index comes back as -1 when there is no collection, 0 when the first attribute holds no value
// for cls, and otherwise as the 1-based position of the first matching value. Only the
// collection's first attribute is searched.
void Lookup(bool pictures, int16_t cls, int16_t& index, std::string& value) {
    value.clear();
    CAttrs* attrs = FirstCollection(pictures);
    if (!attrs) {
        index = -1;
        return;
    }
    index = 0;
    CAttValues& values = attrs->Item(1)->Values();
    for (int32_t i = 1; i <= values.Count(); ++i) {
        if (values.Item(i)->StateClassID() == cls) {
            index = static_cast<int16_t>(i);
            value = values.Item(i)->Text();
            return;
        }
    }
}

// Uses the index from Lookup. At -1 nothing happens. At 0, a non-empty value is added through
// MakeNew, and index becomes the new count, so later writes take the update branch. For example,
// with 5 values the new one is written at 6. A MakeNew result of 0 leaves the attribute as it was.
void WriteBack(bool pictures, int16_t cls, int16_t& index, const std::string& value) {
    CAttrs* attrs = FirstCollection(pictures);
    if (!attrs || index < 0) return;
    CAttValues& values = attrs->Item(1)->Values();
    if (index == 0) {
        // A class the attribute holds no value for (one made after the file
        // was read) gets one, so that what the user gave it is kept.
        if (value.empty()) return;
        if (values.MakeNew(cls, 0, 0) == 0) return;
        index = static_cast<int16_t>(values.Count());
        values.Item(index)->Text(value);
    } else {
        // The same text written back changes nothing the attribute file holds.
        if (index > values.Count() || values.Item(index)->Text() == value) return;
        values.Item(index)->Text(value);
    }
    // Reached only when a value was actually written.
    textFiles().gAttributesChanged = true;
}

}  // namespace

// ---- layout ----------------------------------------------------------------------------

std::array<GridColumn, DetermColumnCount> DetermColumns(int formMode) {
    // In the FROM view, every column except start age, end age and the to-box is read-only. In the
    // TO view, every column is read-only.
    std::array<GridColumn, DetermColumnCount> columnList = kDetermColumns;
    for (int c = 0; c < DetermColumnCount; ++c)
        if (formMode != kFromView || !Has({dcStartAge, dcEndAge, dcToBox}, c)) columnList[c].kind = CellKind::ReadOnly;
    return columnList;
}

std::array<GridColumn, ProbColumnCount> ProbColumns(int formMode) {
    // In the TO view, every column is read-only. In the FROM view, only the three from-class
    // columns are read-only.
    std::array<GridColumn, ProbColumnCount> columnList = kProbColumns;
    for (int c = 0; c < ProbColumnCount; ++c)
        if (formMode != kFromView || Has({pcFromBox, pcFromCover, pcFromStage}, c))
            columnList[c].kind = CellKind::ReadOnly;
    return columnList;
}

bool DetermColumnShown(int col, int formMode) {
    // Columns are chosen by position. The FROM view hides every column up to dcFromStage, and the
    // TO view hides dcToBox and every column after it.
    if (formMode == kFromView) return col > dcFromStage;
    return col < dcToBox;
}

bool ProbColumnVisible(int col, int formMode, bool showAges, bool showTSD) {
    // From-class columns appear only in the TO view and to-class columns only in the FROM view.
    // The rest follow the age and TSD display flags.
    if (Has({pcFromBox, pcFromCover, pcFromStage}, col)) return formMode != kFromView;
    if (Has({pcToBox, pcToCover, pcToStage}, col)) return formMode == kFromView;
    return ProbColumnShown(col, showAges, showTSD);
}

// SortProbGrid maps these labels to columns; "(none)" maps to -1.
const std::vector<std::string>& SortLabels() {
    static const std::vector<std::string> labels = {"(none)", "Region", "Transition type", "Box", "Cover Type",
                                                    "Structural Stage"};
    return labels;
}

const char* PictureFilter() {
    // Holds description and pattern pairs separated by "|".
    return "Bitmap files (*.BMP, *.DIB)|*.BMP;*.DIB|Windows metafiles (*.WMF)|*.WMF|JPEG files (*.JPG)|*.JPG|"
           "Enhanced metafiles (.EMF)|*.EMF|GIF files|*.GIF|Icon files (*.ICO)|*.ICO|"
           "Run-length encoded (.RLE) files|*.RLE";
}

// ---- opening ----------------------------------------------------------------------------

ClassPropertiesEditor::ClassPropertiesEditor(int16_t classBox) : ClassBox(classBox) {}

// Display options are read first because the fill below sorts by their sort keys. Cover and stage
// fall back to 0 when the class is out of the arrays' range. Attribute lookup also comes before
// the fill. Dirty is cleared last, so nothing left from an earlier session counts as an unsaved
// change.
void ClassPropertiesEditor::Initialize() {
    ReadClassDisplayOptions();
    const Model& m = model();
    ClassID = ClassInSlot(ClassBox);
    const int p = m.gCurPVT;
    const BoxCaptions box = ClassBoxCaptions(ClassID);
    lblClassName = box.letters;
    const int16_t cover = m.gClassCover.InRange(p, ClassID) ? m.gClassCover(p, ClassID) : 0;
    const int16_t stage = m.gClassStage.InRange(p, ClassID) ? m.gClassStage(p, ClassID) : 0;
    lblCoverType = GetCoverTypeAbbrev(cover) + " - " + GetCoverTypeName(cover);
    const std::string stageAbbrev = m.gStageAbbrevs.InRange(stage) ? m.gStageAbbrevs(stage) : "";
    lblStructStg = stageAbbrev + " - " + GetStageName(stage);
    LookupAttributes();
    FormMode = kFromView;
    FillFromClassGrids();
    Dirty = false;
}

void ClassPropertiesEditor::ReadClassDisplayOptions() {
    ISettingsStore& s = *host().settings;
    // Flags are stored as the text "True" or "False", and both default to off.
    ShowAges = SettingFlag(s.GetSetting(kSettingsApp, kClassPropsSection, "ShowAges", "False"));
    ShowTSD = SettingFlag(s.GetSetting(kSettingsApp, kClassPropsSection, "ShowTSD", "False"));
    sortKeys = ReadSortKeys(kClassPropsSection);
    detWidths.clear();
    probWidths.clear();
    ColWidthsRestored = false;
    // Widths are read in column order up to the first that is missing; a
    // text that is no width (or no 16-bit width) counts as missing.
    auto read = [&](const std::string& prefix, int columns, std::vector<int>& into) {
        for (int i = 0; i < columns; ++i) {
            const double v = textio::Val(s.GetSetting(kSettingsApp, kClassPropsSection, prefix + std::to_string(i), "0"));
            if (!(v >= 1 && v <= 32767)) {
                ColWidthsRestored = false;
                return false;
            }
            into.push_back(static_cast<int>(v));
            ColWidthsRestored = true;
        }
        return true;
    };
    if (read("ColWidthDet", DetermColumnCount, detWidths)) read("ColWidthProb", ProbColumnCount, probWidths);
}

// Widths are keyed by column index. Only as many keys as the vectors hold are written, and no
// older key is removed.
void ClassPropertiesEditor::SaveClassDisplayOptions(const std::vector<int>& detTwips, const std::vector<int>& probTwips) {
    ISettingsStore& s = *host().settings;
    s.SaveSetting(kSettingsApp, kClassPropsSection, "ShowAges", ShowAges ? "True" : "False");
    s.SaveSetting(kSettingsApp, kClassPropsSection, "ShowTSD", ShowTSD ? "True" : "False");
    for (std::size_t i = 0; i < detTwips.size(); ++i)
        s.SaveSetting(kSettingsApp, kClassPropsSection, "ColWidthDet" + std::to_string(i), std::to_string(detTwips[i]));
    for (std::size_t i = 0; i < probTwips.size(); ++i)
        s.SaveSetting(kSettingsApp, kClassPropsSection, "ColWidthProb" + std::to_string(i), std::to_string(probTwips[i]));
}

// ---- the two views ----------------------------------------------------------------------

void ClassPropertiesEditor::SetFormMode(int32_t mode) {
    // Any other mode only sets FormMode and leaves the grids as they are.
    FormMode = mode;
    if (mode == kFromView) FillFromClassGrids();
    else if (mode == kToView) FillToClassGrids();
}

GridRow ClassPropertiesEditor::ProbRow(int x, int k, int r, bool fromView) const {
    const Model& m = model();
    const int p = m.gCurPVT;
    GridRow row;
    row.region = r;
    row.cells.assign(ProbColumnCount, "");
    auto& s = row.cells;
    const int16_t type = m.gPathType.at(p, x, k);
    if (fromView) {
        s[pcDistID] = std::to_string(k);
        s[pcType] = std::to_string(type);
        if (type >= 1) {
            const BoxCaptions to = ClassBoxCaptions(m.gCurPathToClass.at(x, k));
            s[pcToBox] = to.letters;
            s[pcToCover] = to.cover;
            s[pcToStage] = to.stage;
        }
    } else {
        const BoxCaptions from = ClassBoxCaptions(x);
        s[pcFromBox] = from.letters;
        s[pcFromCover] = from.cover;
        s[pcFromStage] = from.stage;
        s[pcType] = GetDistName(type);
    }
    s[pcRegion] = m.gRegionNames.at(r);
    s[pcMinAge] = std::to_string(m.gPathAgeRange.at(0, p, r, x, k));
    s[pcMaxAge] = std::to_string(m.gPathAgeRange.at(1, p, r, x, k));
    s[pcMinTSD] = std::to_string(m.gPathMinTSD.at(p, r, x, k));
    s[pcMaxTSD] = std::to_string(m.gPathMaxTSD.at(p, r, x, k));
    s[pcRelTSD] = std::to_string(m.gPathRelTSD.at(p, r, x, k));
    const double stored = m.gPathProb.at(p, r, x, k).toNumber();
    const double propn = m.gPathPropn.at(p, r, x, k);
    s[pcProbPropn] = FormatFixed(stored, 4);
    s[pcPropn] = FormatFixed(propn, 2);
    s[pcProb] = FormatFixed(propn != 0 ? stored / propn : 0, 4);
    s[pcRelAge] = std::to_string(m.gCurPathRelAge.at(x, k));
    s[pcKeepAge] = m.gPathKeepRelAge.at(p, x, k) ? "True" : "False";
    return row;
}

// Builds one deterministic row, then probabilistic rows ordered by pathway and, within each
// pathway, by region, and then sorts them. An exception while reading the arrays shows a message
// and leaves whatever rows were already built.
void ClassPropertiesEditor::FillFromClassGrids() {
    determRows.clear();
    prob.rows.clear();
    prob.typeList = ProbTypeList();
    try {
        const Model& m = model();
        const int p = m.gCurPVT;
        const int cls = ClassID;
        classPathCount = m.gClassPathCount.at(p, cls);
        GridRow det;
        det.cells.assign(DetermColumnCount, "");
        det.cells[dcStartAge] = std::to_string(m.gClassStartAge.at(p, cls));
        det.cells[dcEndAge] = std::to_string(m.gClassEndAge.at(p, cls));
        const BoxCaptions to = ClassBoxCaptions(m.gDetSuccessor.at(cls));
        det.cells[dcToBox] = to.letters;
        det.cells[dcToCover] = to.cover;
        det.cells[dcToStage] = to.stage;
        determRows.push_back(std::move(det));
        for (int k = 1; k <= classPathCount; ++k)
            for (int r = 1; r <= m.gNumRegions; ++r) prob.rows.push_back(ProbRow(cls, k, r, true));
        SortProbGrid();
    } catch (const std::exception&) {
        MsgBox("Error showing disturbances from this class.", mb::OKOnly, "Error");
    }
}

// A deterministic row is added for each class whose successor is this class, and prob rows for
// each pathway of each class that ends here. The count of classes is capped at MaxClassSlots.
// SaveDetermRow makes a class with an empty to-box its own successor, so such a class appears in
// its own TO list.
void ClassPropertiesEditor::FillToClassGrids() {
    determRows.clear();
    prob.rows.clear();
    try {
        const Model& m = model();
        const int p = m.gCurPVT;
        const int cls = ClassID;
        const int classes = std::min<int>(m.gNumClasses, MaxClassSlots);
        for (int d = 1; d <= classes; ++d) {
            if (m.gDetSuccessor.at(d) != cls) continue;
            GridRow det;
            det.cells.assign(DetermColumnCount, "");
            const BoxCaptions from = ClassBoxCaptions(d);
            det.cells[dcFromBox] = from.letters;
            det.cells[dcFromCover] = from.cover;
            det.cells[dcFromStage] = from.stage;
            det.cells[dcStartAge] = std::to_string(m.gClassStartAge.at(p, d));
            det.cells[dcEndAge] = std::to_string(m.gClassEndAge.at(p, d));
            determRows.push_back(std::move(det));
        }
        for (int d = 1; d <= classes; ++d)
            for (int k = 1; k <= m.gClassPathCount.at(p, d); ++k) {
                if (m.gCurPathToClass.at(d, k) != cls) continue;
                for (int r = 1; r <= m.gNumRegions; ++r) prob.rows.push_back(ProbRow(d, k, r, false));
            }
        SortProbGrid();
    } catch (const std::exception&) {
        MsgBox("Error showing disturbances to this class.", mb::OKOnly, "Error");
    }
}

// The "Box", "Cover Type" and "Structural Stage" labels map to the to-class columns in the FROM
// view and the from-class columns in the TO view. Unknown labels give -1. Rows are compared by
// their shown text from prob.Shown.
void ClassPropertiesEditor::SortProbGrid() {
    const bool from = FormMode == kFromView;
    SortRows(
        prob.rows, sortKeys,
        [from](const std::string& label) {
            if (label == "Region") return static_cast<int>(pcRegion);
            if (label == "Transition type") return static_cast<int>(pcType);
            if (label == "Box") return static_cast<int>(from ? pcToBox : pcFromBox);
            if (label == "Cover Type") return static_cast<int>(from ? pcToCover : pcFromCover);
            if (label == "Structural Stage") return static_cast<int>(from ? pcToStage : pcFromStage);
            return -1;
        },
        [this](int col, const std::string& cell) { return prob.Shown(col, cell); });
}

// ---- editing ----------------------------------------------------------------------------

bool ClassPropertiesEditor::DetermEditable(int col) const {
    // Editing is allowed only in the FROM view, only in the three columns the grid leaves
    // writable, and only once the deterministic row exists.
    return FormMode == kFromView && Has({dcStartAge, dcEndAge, dcToBox}, col) && !determRows.empty();
}

bool ClassPropertiesEditor::ProbEditable(int col) const {
    // Columns from pcType up are editable, except the stored product and the to-class cover and
    // stage, which are not typed directly.
    return FormMode == kFromView && col >= pcType && col < ProbColumnCount &&
           !Has({pcProbPropn, pcToCover, pcToStage}, col);
}

bool ClassPropertiesEditor::ValidateDetermEdit(int col, const std::string& text) const {
    switch (col) {
    case dcStartAge:
    case dcEndAge: return NumberIn(text, 0, 9999, "Ages and TSD must be in the range 0 to 9999");
    case dcToBox: {
        const std::string t = TrimText(text);
        // "__" passes as no class; the commit step turns it into an empty cell.
        if (t.empty() || t == "__" || EditLettersName(t)) return true;
        MsgBox("Class " + text + kDoesNotExist, mb::OKOnly, "Warning");
        return false;
    }
    default: return true;
    }
}

bool ClassPropertiesEditor::ValidateProbEdit(int col, const std::string& text) const {
    switch (col) {
    case pcType:
    case pcKeepAge: return !text.empty();
    case pcMinAge: case pcMaxAge: case pcMinTSD: case pcMaxTSD:
        return NumberIn(text, 0, 9999, "Ages and TSD must be in the range 0 to 9999");
    case pcProb:
        return NumberIn(text, 0, 1, "Probability and Proportion must be in the range 0.00 to 1.00");
    case pcPropn:
        if (!NumberIn(text, 0, 1, "Probability and Proportion must be in the range 0.00 to 1.00")) return false;
        if (CellNumber(text) != 0) return true;
        // A zero proportion needs confirming. Cancel, the default button, refuses the edit.
        return MsgBox("Setting the proportion to 0 will also set the probability to 0 once saved.  Do you want to continue?",
                      mb::OKCancel | mb::DefaultButton2 | mb::Question) == mb::OK;
    case pcToBox: {
        const std::string t = TrimText(text);
        if (t.empty() || t == "__" || EditLettersName(t)) return true;
        MsgBox("Class " + text + kDoesNotExist, mb::OKOnly, kUndefinedPathway);
        return false;
    }
    case pcRelAge: return NumberIn(text, -9999, 9999, "Relative Age must be in the range -9999 to 9999");
    case pcRelTSD: return NumberIn(text, -9999, 9999, "Relative TSD must be in the range -9999 to 9999");
    default: return true;
    }
}

// The to-box text is uppercased before the check, so lowercase letters are accepted. A new to-box
// also rewrites the cover and stage captions, and an empty box blanks them.
bool ClassPropertiesEditor::CommitDetermEdit(int col, const std::string& text) {
    if (!DetermEditable(col)) return false;
    std::string t = col == dcToBox ? Upper(text) : text;
    if (!ValidateDetermEdit(col, t)) return false;
    auto& cells = determRows[0].cells;
    if (col == dcToBox) {
        if (TrimText(t) == "__") t.clear();
        const std::string letters = TrimText(t);
        const BoxCaptions b = letters.empty() ? BoxCaptions{} : ClassBoxCaptions(LettersToNumber(letters));
        cells[dcToCover] = b.cover;
        cells[dcToStage] = b.stage;
    }
    cells[col] = t;
    return true;
}

// AfterEdit runs after the cell holds the new text.
bool ClassPropertiesEditor::CommitProbEdit(int row, int col, const std::string& text) {
    if (row < 0 || row >= static_cast<int>(prob.rows.size()) || !ProbEditable(col)) return false;
    std::string t = col == pcToBox ? Upper(text) : text;
    if (!ValidateProbEdit(col, t)) return false;
    if (col == pcToBox && TrimText(t) == "__") t.clear();
    prob.rows[row].cells[col] = t;
    prob.AfterEdit(row, col);
    return true;
}

// The widths arrive by value. The resized column is clamped to at least kMinUserColumnWidth, and
// both grids' widths are then saved and kept as restored. The result is the clamped width, or 0
// when col is outside the grid.
int ClassPropertiesEditor::ColumnResized(bool determGrid, int col, std::vector<int> detTwips,
                                         std::vector<int> probTwips) {
    std::vector<int>& widths = determGrid ? detTwips : probTwips;
    int width = 0;
    if (col >= 0 && col < static_cast<int>(widths.size())) width = widths[col] = std::max(widths[col], kMinUserColumnWidth);
    SaveClassDisplayOptions(detTwips, probTwips);
    ColWidthsRestored = true;
    detWidths = detTwips;
    probWidths = probTwips;
    return width;
}

// ---- buttons ----------------------------------------------------------------------------

int ClassPropertiesEditor::NewDist() {
    // The new pathway's ID is one above the highest ID in the grid. Only the rows
    // CreateDisturbance appends, from index first on, get the class's age range. That range is
    // taken as typed, even if it is empty.
    const int D = prob.MaxDistID() + 1;
    const std::size_t first = prob.rows.size();
    prob.CreateDisturbance(D);
    // A new transition covers the class's age range as currently typed.
    const std::string start = determRows.empty() ? "" : determRows[0].cells[dcStartAge];
    const std::string end = determRows.empty() ? "" : determRows[0].cells[dcEndAge];
    for (std::size_t i = first; i < prob.rows.size(); ++i) {
        prob.rows[i].cells[pcMinAge] = start;
        prob.rows[i].cells[pcMaxAge] = end;
    }
    Dirty = true;
    return D;
}

// The whole pathway, with every region's row, is copied by its DistID.
bool ClassPropertiesEditor::CopyDist(int row) {
    if (!HasCurrentProbRow(prob, row)) return false;
    prob.CopyDisturbance(prob.DistID(row));
    Dirty = true;
    return true;
}

// Every row carrying that DistID is removed.
bool ClassPropertiesEditor::DeleteDist(int row) {
    if (!HasCurrentProbRow(prob, row)) return false;
    prob.DeleteDisturbance(prob.DistID(row));
    Dirty = true;
    return true;
}

// Returns true only when there was nothing to save or the save cleared Dirty.
bool ClassPropertiesEditor::OK() {
    if (Dirty) SaveClassProperties();
    return !Dirty;
}

// After a successful save, the window returns to the FROM view and is refilled from the model.
bool ClassPropertiesEditor::Apply() {
    if (Dirty) SaveClassProperties();
    if (Dirty) return false;
    FormMode = kFromView;
    FillFromClassGrids();
    return true;
}

// Cancel keeps the window open, and No closes it without saving. An exception is reported and
// still lets the window close.
bool ClassPropertiesEditor::QueryUnload() {
    try {
        if (!Dirty) return true;
        const int answer = MsgBox("Do you want to save the changes?", mb::YesNoCancel | mb::Exclamation);
        if (answer == mb::Cancel) return false;
        if (answer == mb::Yes) OK();
        return true;
    } catch (const std::exception& e) {
        ShowError(e, "SourceFrm", "Form_QueryUnload");
        return true;
    }
}

// No drops the edits by clearing Dirty; the grids are refilled below anyway. A failed save stops
// the sort. Options are reread after the dialog, so the refill uses whatever sort keys are stored
// by then.
bool ClassPropertiesEditor::SortCommand(const std::function<bool()>& showDialog) {
    if (Dirty) {
        const int answer = MsgBox("You have unsaved changes. Would you like to save these changes before proceeding ?",
                                  mb::YesNoCancel | mb::Question);
        if (answer == mb::Cancel) return false;
        if (answer == mb::No) Dirty = false;
        else if (SaveClassProperties(), Dirty) return false;
    }
    if (!showDialog()) return false;
    ReadClassDisplayOptions();
    if (FormMode == kFromView) FillFromClassGrids();
    else FillToClassGrids();
    return true;
}

// No discards the FROM edits. A failed save keeps the FROM view and returns false.
bool ClassPropertiesEditor::SwitchToToView() {
    if (Dirty) {
        const int answer = MsgBox("Any changes made in the 'FROM' screen will be lost.\nDo you wish to save them?",
                                  mb::YesNo, "Warning");
        if (answer == mb::No) {
            Dirty = false;
        } else {
            SaveClassProperties();
            if (Dirty) return false;
        }
    }
    SetFormMode(kToView);
    return true;
}

void ClassPropertiesEditor::SwitchToFromView() {
    if (FormMode != kFromView) SetFormMode(kFromView);
}

// ---- picture and text -------------------------------------------------------------------

void ClassPropertiesEditor::LookupAttributes() {
    // Fills pictureIndex/pictureFile and textIndex/classText, which WriteBackAttributes later
    // uses.
    Lookup(true, ClassID, pictureIndex, pictureFile);
    Lookup(false, ClassID, textIndex, classText);
}

// With no picture name, or a name that is not a regular file, the user is offered a file to pick.
// The error_code form keeps the file check from throwing. A chosen name is kept and marks Dirty;
// it reaches the attribute only on save. The result is false when the user declines, cancels or
// gives a refused name.
bool ClassPropertiesEditor::ShowClassPicture(const std::function<void(const std::string&)>& showViewer) {
    try {
        std::error_code ec;
        if (pictureFile.empty() || !std::filesystem::is_regular_file(pictureFile, ec)) {
            if (MsgBox("You have not defined a picture for this class. Would you like to add one now?", mb::YesNo) !=
                mb::Yes)
                return false;
            FileDialogRequest request;
            request.title = "Choose Picture File";
            request.filter = PictureFilter();
            const std::string chosen = host().files->ShowOpen(request);
            if (chosen.empty()) return false;
            // The attribute file carries the name in quotes.
            if (const std::string refusal = FileNameRefusal(chosen, "A picture file name"); !refusal.empty()) {
                MsgBox(refusal, mb::Exclamation);
                return false;
            }
            pictureFile = chosen;
            Dirty = true;
        }
        showViewer(pictureFile);
        return true;
    } catch (const std::exception&) {
        MsgBox("Error reading or loading picture", mb::OKOnly, "ERROR");
        return false;
    }
}

void ClassPropertiesEditor::EditClassText(
    const std::function<std::optional<std::string>(const std::string&)>& editText) {
    // An empty optional means the edit was cancelled. Unchanged text does not mark Dirty.
    const std::optional<std::string> edited = editText(classText);
    if (!edited || *edited == classText) return;
    classText = *edited;
    Dirty = true;
}

void ClassPropertiesEditor::WriteBackAttributes() {
    WriteBack(false, ClassID, textIndex, classText);
    WriteBack(true, ClassID, pictureIndex, pictureFile);
}

// ---- saving -----------------------------------------------------------------------------

bool ClassPropertiesEditor::SaveDetermRow() {
    // The deterministic row must be the only row. An empty start becomes 0 and an empty end 9999,
    // and start must be below end. An empty to-box makes the class its own successor and stores
    // the ages without asking. Otherwise the letters are checked, successor and predecessor are
    // linked, and pathway 0 takes the target's cover and stage.
    Model& m = model();
    const int p = m.gCurPVT;
    const int16_t cls = ClassID;
    if (determRows.size() != 1) {
        MsgBox("Expected only 1 row of data in Deterministic Transition grid.", mb::Critical, "Application Error");
        return false;
    }
    auto& s = determRows[0].cells;
    if (TrimText(s[dcStartAge]).empty()) s[dcStartAge] = "0";
    if (TrimText(s[dcEndAge]).empty()) s[dcEndAge] = "9999";
    if (CellNumber(s[dcStartAge]) >= CellNumber(s[dcEndAge]))
        return Refuse("Start Age must be less that End Age for all pathways.");
    const std::string toBox = TrimText(s[dcToBox]);
    const int16_t newStart = Whole(s[dcStartAge]);
    const int16_t newEnd = Whole(s[dcEndAge]);
    // Only an empty box means no successor: letters past the class slots
    // are refused below, not taken as empty.
    if (toBox.empty()) {
        m.gDetSuccessor(cls) = cls;
        m.gCurPathToClass(cls, 0) = cls;
        m.gPathToCover(p, cls, 0) = m.gClassCover(p, cls);
        m.gPathToStage(p, cls, 0) = m.gClassStage(p, cls);
        m.gClassStartAge(p, cls) = newStart;
        m.gClassEndAge(p, cls) = newEnd;
        SetBoxAgesCaption(cls, newStart, newEnd);
        return true;
    }
    if (!SaveLettersName(toBox)) return Refuse("Class " + toBox + " does not exist.\nPlease enter a different letter.");
    const int16_t t = LettersToNumber(toBox);
    m.gDetSuccessor(cls) = t;
    m.gDetPredecessor(t) = cls;
    m.gCurPathToClass(cls, 0) = t;
    m.gPathToStage(p, cls, 0) = m.gClassStage(p, t);
    m.gPathToCover(p, cls, 0) = m.gClassCover(p, t);

    const int16_t oldStart = m.gClassStartAge(p, cls);
    const int16_t oldEnd = m.gClassEndAge(p, cls);
    // The typed text is compared as a number with the stored whole ages, so unchanged boundaries
    // skip the question.
    if (CellNumber(s[dcStartAge]) == oldStart && CellNumber(s[dcEndAge]) == oldEnd) return true;
    const int answer = MsgBox(
        "The age boundaries of this class have changed. Do you want the model to automatically update "
        "the ages of those disturbances whose age boundaries matched the previous class age boundaries?"
        "\n\nNOTE: This will not affect the disturbance age boundaries that are different from the original class ages.",
        mb::YesNoCancel, "Warning");
    // Cancel or closing the box puts the old ages back in the cells and fails the save.
    if (answer != mb::Yes && answer != mb::No) {
        s[dcStartAge] = std::to_string(oldStart);
        s[dcEndAge] = std::to_string(oldEnd);
        return false;
    }
    // Yes moves only the matching bounds. For example, with old ages 10 to 50 and new ages 20 to
    // 60, a row with min 10 and max 40 becomes min 20 and max 40.
    if (answer == mb::Yes) {
        for (GridRow& row : prob.rows) {
            if (AgeCell(row.cells[pcMinAge], 0) == oldStart) row.cells[pcMinAge] = s[dcStartAge];
            if (AgeCell(row.cells[pcMaxAge], 9999) == oldEnd) row.cells[pcMaxAge] = s[dcEndAge];
        }
    }
    m.gClassStartAge(p, cls) = newStart;
    m.gClassEndAge(p, cls) = newEnd;
    SetBoxAgesCaption(cls, newStart, newEnd);
    return true;
}

bool ClassPropertiesEditor::CheckProbRows() {
    // Every cell is trimmed and the empty ones are given defaults in place, so the grid keeps
    // these changes even when a later row is refused. An empty probability or proportion also sets
    // the stored-product cell to "0". Min above max is refused; for example, ages 30 and 20 are
    // refused, while 20 and 20 pass.
    for (GridRow& row : prob.rows) {
        auto& s = row.cells;
        for (std::string& c : s) c = TrimText(c);
        if (s[pcType].empty()) return Refuse("Transition Type must be defined", mb::Exclamation);
        if (s[pcProb].empty()) s[pcProb] = s[pcProbPropn] = "0";
        if (s[pcPropn].empty()) s[pcPropn] = s[pcProbPropn] = "0";
        if (s[pcMinAge].empty()) s[pcMinAge] = "0";
        if (s[pcMaxAge].empty()) s[pcMaxAge] = "9999";
        if (CellNumber(s[pcMaxAge]) < CellNumber(s[pcMinAge]))
            return Refuse("Min Age must be less than or equal to Max Age for all pathways.");
        if (s[pcMinTSD].empty()) s[pcMinTSD] = "0";
        if (s[pcMaxTSD].empty()) s[pcMaxTSD] = "9999";
        if (CellNumber(s[pcMaxTSD]) < CellNumber(s[pcMinTSD]))
            return Refuse("Min TSD must be less than or equal to Max TSD for all pathways.");
        if (s[pcRelTSD].empty()) s[pcRelTSD] = "-9999";
        if (s[pcToBox].empty()) return Refuse("To Class must be defined for all Probabilistic pathways", mb::Exclamation);
        if (s[pcRelAge].empty()) s[pcRelAge] = "0";
        if (!SaveLettersName(s[pcToBox]))
            return Refuse("Class " + s[pcToBox] + " does not exist.\nPlease enter a different letter.");
    }
    return true;
}

void ClassPropertiesEditor::StoreProbRows() {
    Model& m = model();
    const int p = m.gCurPVT;
    const int16_t cls = ClassID;
    // At least 1 region is used, so the division below never divides by zero.
    const int regions = std::max<int>(m.gNumRegions, 1);

    int M = 0;
    for (std::size_t i = 0; i < prob.rows.size(); ++i) M = std::max(M, prob.DistID(static_cast<int>(i)));
    // N is the number of pathways. For example, 6 rows over 3 regions give N = 2. The arrays are
    // resized when N exceeds gMaxPathways or the second bound of gCurPathToClass.
    const int16_t N = static_cast<int16_t>(prob.rows.size() / regions);
    if (N > m.gMaxPathways || N > m.gCurPathToClass.UBound(2)) {
        if (m.gMaxPathways < N) m.gMaxPathways = N;
        RedimModelArrays(Variant(-2.0));
    }
    m.gClassPathCount(p, cls) = N;

    // region 0: the first row of D whatever its region.
    auto firstRow = [&](int D, int region) -> const std::vector<std::string>* {
        for (std::size_t i = 0; i < prob.rows.size(); ++i) {
            if (prob.DistID(static_cast<int>(i)) != D) continue;
            if (region != 0 && prob.rows[i].region != region) continue;
            return &prob.rows[i].cells;
        }
        return nullptr;
    };
    int n = 0;
    // Pathways are renumbered 1..n in DistID order with gaps closed, so IDs 1 and 3 are stored as
    // 1 and 2. The to-class, type, relative age and keep flag come from the pathway's first row in
    // any region. Each region's values come from that region's own row, and a region without a row
    // keeps its old values.
    for (int D = 1; D <= M; ++D) {
        const std::vector<std::string>* first = firstRow(D, 0);
        if (!first) continue;
        ++n;
        const auto& s = *first;
        const int16_t t = LettersToNumber(s[pcToBox]);
        m.gCurPathToClass.at(cls, n) = t;
        m.gPathToStage.at(p, cls, n) = m.gClassStage(p, t);
        m.gPathToCover.at(p, cls, n) = m.gClassCover(p, t);
        m.gPathType.at(p, cls, n) = Whole(s[pcType]);
        m.gCurPathRelAge.at(cls, n) = Whole(s[pcRelAge]);
        m.gPathKeepRelAge.at(p, cls, n) = textio::BoolFromText(s[pcKeepAge]);
        for (int r = 1; r <= m.gNumRegions; ++r) {
            const std::vector<std::string>* row = firstRow(D, r);
            if (!row) continue;
            const auto& c = *row;
            const double probValue = CellNumber(c[pcProb]);
            const double propn = CellNumber(c[pcPropn]);
            // The product is stored. For example, 0.12 times 0.5 stores 0.06, which ProbRow
            // divides back to 0.12.
            m.gPathProb.at(p, r, cls, n) = Variant(probValue * propn);
            m.gPathPropn.at(p, r, cls, n) = propn;
            m.gPathAgeRange.at(0, p, r, cls, n) = Whole(c[pcMinAge]);
            m.gPathAgeRange.at(1, p, r, cls, n) = Whole(c[pcMaxAge]);
            m.gPathMinTSD.at(p, r, cls, n) = Whole(c[pcMinTSD]);
            m.gPathMaxTSD.at(p, r, cls, n) = Whole(c[pcMaxTSD]);
            m.gPathRelTSD.at(p, r, cls, n) = Whole(c[pcRelTSD]);
        }
    }
    // Slots above N are cleared of their target class, stage and cover.
    for (int k = N + 1; k <= m.gMaxPathways; ++k) {
        m.gCurPathToClass.at(cls, k) = 0;
        m.gPathToStage.at(p, cls, k) = 0;
        m.gPathToCover.at(p, cls, k) = 0;
    }
}

// In the FROM view, the deterministic row is saved first, so its refusal stops the save before any
// prob row is checked or stored. Dirty is cleared only after every step succeeds. An exception
// shows a message and leaves Dirty set, which makes OK and Apply report failure.
bool ClassPropertiesEditor::SaveClassProperties() {
    try {
        // The TO view's rows belong to other classes: only the picture and
        // text values are stored from there.
        if (FormMode == kFromView) {
            if (!SaveDetermRow()) return false;
            if (!CheckProbRows()) return false;
            StoreProbRows();
        }
        WriteBackAttributes();
        statusStrip().SetModified(true);
        CheckDisturbanceCodes();
        // Pathways are redrawn only while a diagram is loaded.
        if (model().gDiagramLoaded == 1) DrawPathways(-1);
        Dirty = false;
        return true;
    } catch (const std::exception&) {
        MsgBox("Error occurred while saving class properties.", mb::OKOnly, "Error");
        return false;
    }
}

}  // namespace classprops
