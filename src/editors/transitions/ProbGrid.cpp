/*
 * Keeps the probabilistic transition grid as text rows, one per transition and region, and moves
 * them between the grid and the model's current pathway set. Fill expands each class's transitions
 * into per-region rows sharing a Dist ID; CommitEdit validates one cell and AfterEdit copies
 * per-transition values to every row of that Dist ID and recomputes Prob x Propn. Save runs
 * CheckRows, which trims, fills defaults or refuses, then StoreRows, which parses every row before
 * rewriting the model's path arrays, then CheckDisturbanceCodes. In the deleting-class mode the
 * deleted class's own transitions are left out and only rows leading to it stay visible.
 */
#include "editors/transitions/ProbGrid.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/ModelChecks.h"
#include "core/SharedRoutines.h"
#include "core/model/RedimModelArrays.h"
#include "diagram/Diagram.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"

// One entry per ProbColumn in enum order: group header, column header, editing kind, then the
// numbers given per column.
const std::array<GridColumn, ProbColumnCount> kProbColumns = {{
    {"Dist ID", "Dist ID", CellKind::ReadOnly},
    {"Region", "Region", CellKind::ReadOnly},
    {"From Class", "Box", CellKind::Letters, 0, 500},
    {"From Class", "Cover", CellKind::ReadOnly, 0, 600},
    {"From Class", "Stage", CellKind::ReadOnly, 0, 600},
    {"Transition Type", "Transition Type", CellKind::List, 0, 1000},
    {"Min Age", "Min Age", CellKind::Digits, 0, 500},
    {"Max Age", "Max Age", CellKind::Digits, 0, 500},
    {"Min TSD", "Min TSD", CellKind::Digits, 0, 500},
    {"Max TSD", "Max TSD", CellKind::Digits, 0, 500},
    {"Prob", "Prob", CellKind::Fraction, 4, 600},
    {"Propn", "Propn", CellKind::Fraction, 2, 600},
    {"Prob x Propn", "Prob x Propn", CellKind::ReadOnly, 0, 650},
    {"To Class", "Box", CellKind::Letters, 0, 500},
    {"To Class", "Cover", CellKind::ReadOnly, 0, 600},
    {"To Class", "Stage", CellKind::ReadOnly, 0, 600},
    {"Rel. Age", "Rel. Age", CellKind::SignedDigits, 0, 500},
    {"Keep Age", "Keep Age", CellKind::List},
    {"Rel. TSD", "Rel. TSD", CellKind::SignedDigits, 0, 500},
}};

// Dist ID is never shown, Region only when the number of regions is not 1; the age and TSD columns
// follow the two flags.
bool ProbColumnShown(int col, bool showAges, bool showTSD) {
    switch (col) {
    case pcDistID: return false;
    case pcRegion: return model().gNumRegions != 1;
    case pcMinAge: case pcMaxAge: case pcRelAge: case pcKeepAge: return showAges;
    case pcMinTSD: case pcMaxTSD: case pcRelTSD: return showTSD;
    default: return true;
    }
}

std::vector<PickListEntry> ProbTypeList() {
    const Model& m = model();
    // "name;#number" sorted as text, so by name and then by number.
    std::vector<std::string> texts(1);
    for (int i = 1; i <= m.gNumTransTypes; ++i) {
        const std::string name = m.gTransTypeNames.InRange(i) ? m.gTransTypeNames(i) : "";
        const int number = m.gTypeCodeByIndex.InRange(i) ? m.gTypeCodeByIndex(i) : 0;
        texts.push_back(name + ";#" + std::to_string(number));
    }
    SortArray(texts);
    std::vector<PickListEntry> list;
    for (std::size_t i = 1; i < texts.size(); ++i) {
        const auto cut = texts[i].rfind(";#");
        // Split at the last ";#": "Fire;#3" gives the entry with value "3" and shown text "Fire",
        // so a type cell holds the number and shows the name.
        list.push_back({texts[i].substr(cut + 2), texts[i].substr(0, cut)});
    }
    return list;
}

std::vector<PickListEntry> KeepAgeList() { return {{"False", "False"}, {"True", "True"}}; }

int16_t ProbGrid::DeletedClass() const { return deletingClass > 0 ? ClassInSlot(deletingClass - 1) : 0; }

// D numbers transitions consecutively over all listed classes, one number for all region rows of a
// transition, so class A's two transitions with three regions give rows 1,1,1,2,2,2. The deleted
// class's own transitions are skipped.
void ProbGrid::Fill() {
    rows.clear();
    try {
        const Model& m = model();
        const int p = m.gCurPVT;
        const int deleted = DeletedClass();
        int D = 0;
        for (int c = 1; c <= std::min<int>(m.gNumClasses, MaxClassSlots); ++c) {
            if (deleted != 0 && c == deleted) continue;
            const int count = m.gClassPathCount(p, c);
            if (count <= 0) continue;
            const BoxCaptions from = ClassBoxCaptions(c);
            for (int n = 1; n <= count; ++n) {
                const int t = m.gCurPathToClass.at(c, n);
                const int type = m.gPathType.at(p, c, n);
                const BoxCaptions to = ClassBoxCaptions(t);
                ++D;
                for (int r = 1; r <= m.gNumRegions; ++r) {
                    GridRow row;
                    row.region = r;
                    row.cells.assign(ProbColumnCount, "");
                    auto& s = row.cells;
                    s[pcDistID] = std::to_string(D);
                    s[pcRegion] = m.gRegionNames.at(r);
                    s[pcFromBox] = from.letters;
                    s[pcFromCover] = from.cover;
                    s[pcFromStage] = from.stage;
                    // A row of type 0 shows no classes: the To captions stay empty and the From
                    // Box is cleared.
                    if (type > 0) {
                        s[pcToBox] = to.letters;
                        s[pcToCover] = to.cover;
                        s[pcToStage] = to.stage;
                        // In the deleting mode a row leading to the deleted class has its To Box
                        // highlighted; every other row is hidden.
                        if (deleted != 0) {
                            if (t == deleted) row.highlight = pcToBox;
                            else row.hidden = true;
                        }
                    } else {
                        s[pcFromBox].clear();
                    }
                    s[pcType] = std::to_string(type);
                    s[pcMinAge] = std::to_string(m.gPathAgeRange.at(0, p, r, c, n));
                    s[pcMaxAge] = std::to_string(m.gPathAgeRange.at(1, p, r, c, n));
                    s[pcMinTSD] = std::to_string(m.gPathMinTSD.at(p, r, c, n));
                    s[pcMaxTSD] = std::to_string(m.gPathMaxTSD.at(p, r, c, n));
                    s[pcRelTSD] = std::to_string(m.gPathRelTSD.at(p, r, c, n));
                    // The model keeps Prob x Propn; Prob is derived back. Stored 0.25 with Propn
                    // 0.5 shows Prob 0.5000, Propn 0.50 and Prob x Propn 0.2500; Propn 0 shows
                    // Prob 0.
                    const double stored = m.gPathProb.at(p, r, c, n).toNumber();
                    const double propn = m.gPathPropn.at(p, r, c, n);
                    const double shown = propn != 0 ? stored / propn : 0;
                    s[pcProbPropn] = FormatFixed(stored, 4);
                    s[pcPropn] = FormatFixed(propn, 2);
                    s[pcProb] = FormatFixed(shown, 4);
                    s[pcRelAge] = std::to_string(m.gCurPathRelAge.at(c, n));
                    s[pcKeepAge] = m.gPathKeepRelAge.at(p, c, n) ? "True" : "False";
                    rows.push_back(std::move(row));
                }
            }
        }
    } catch (const std::exception&) {
        MsgBox("Error showing disturbances from this class.", mb::OKOnly, "Error");
    }
}

// Maps a type number to its name so sorting uses what the user sees; other cells and unknown
// numbers pass unchanged.
std::string ProbGrid::Shown(int col, const std::string& cell) const {
    if (col == pcType)
        for (const PickListEntry& e : typeList)
            if (e.value == cell) return e.shown;
    return cell;
}

void ProbGrid::Sort(const SortKeys& keys) {
    static const std::pair<const char*, int> columns[] = {
        {"Region", pcRegion},           {"Transition type", pcType}, {"From Box", pcFromBox},
        {"From Cover Type", pcFromCover}, {"From Structural Stage", pcFromStage}, {"To Box", pcToBox},
        {"To Cover Type", pcToCover},   {"To Structural Stage", pcToStage}};
    SortRows(
        rows, keys,
        [](const std::string& label) {
            for (const auto& [l, c] : columns)
                if (label == l) return c;
            return -1;
        },
        [this](int col, const std::string& cell) { return Shown(col, cell); });
}

int ProbGrid::DistID(int row) const { return static_cast<int>(CellNumber(rows[row].cells[pcDistID])); }

// 0 when there are no rows, so the first new transition gets Dist ID 1.
int ProbGrid::MaxDistID() const {
    int d = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) d = std::max(d, DistID(static_cast<int>(i)));
    return d;
}

// Adds one row per region with Propn 1, Rel Age 0, Keep Age False and TSD 0..9999, Rel TSD -9999;
// classes, type and Prob stay empty for the user, and CheckRows refuses an empty class or type.
void ProbGrid::CreateDisturbance(int D) {
    const Model& m = model();
    for (int r = 1; r <= m.gNumRegions; ++r) {
        GridRow row;
        row.region = r;
        row.cells.assign(ProbColumnCount, "");
        auto& s = row.cells;
        s[pcDistID] = std::to_string(D);
        s[pcRegion] = m.gRegionNames.at(r);
        s[pcPropn] = "1";
        s[pcRelAge] = "0";
        s[pcKeepAge] = "False";
        s[pcMinTSD] = "0";
        s[pcMaxTSD] = "9999";
        s[pcRelTSD] = "-9999";
        rows.push_back(std::move(row));
    }
}

int ProbGrid::CopyDisturbance(int D) {
    // The copy gets an ID one past the highest, so it never collides.
    const int N = MaxDistID() + 1;
    // Only rows present before the loop are scanned, so the appended copies are not copied again.
    const std::size_t before = rows.size();
    for (std::size_t i = 0; i < before; ++i) {
        if (DistID(static_cast<int>(i)) != D) continue;
        GridRow row;
        row.cells = rows[i].cells;
        row.region = rows[i].region;
        auto& s = row.cells;
        s[pcDistID] = std::to_string(N);
        // The copy keeps From class, type, ages, TSDs and Prob, but its Propn, Prob x Propn, To
        // class with its captions and Rel Age must be entered again.
        for (int c : {pcPropn, pcProbPropn, pcToBox, pcToCover, pcToStage, pcRelAge}) s[c].clear();
        rows.push_back(std::move(row));
    }
    return N;
}

void ProbGrid::DeleteDisturbance(int D) {
    // Walks backwards so each erase shifts only rows already visited.
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        if (DistID(i) == D) rows.erase(rows.begin() + i);
}

bool ProbGrid::Editable(int col) {
    // Every column except the read-only ones is editable; an index out of range is not.
    return col >= 0 && col < ProbColumnCount && kProbColumns[col].kind != CellKind::ReadOnly;
}

namespace {

// A class the grids may name: letters of an existing class within the
// diagram's slots. The mask's empty form counts as no class.
bool BoxTextAccepted(const std::string& text) {
    const std::string t = TrimText(text);
    if (t.empty() || t == "__") return true;
    const Model& m = model();
    const int n = LettersToNumber(t);
    return n >= 1 && n <= m.gMaxSlot + 1 && m.gClassExists.InRange(n) && m.gClassExists(n) != 0;
}

// Inclusive bounds; shows the message when CellNumber's value lies outside them.
bool InRange(const std::string& text, double lo, double hi, const char* message) {
    const double v = CellNumber(text);
    if (v >= lo && v <= hi) return true;
    MsgBox(message, mb::Exclamation);
    return false;
}

std::string Upper(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

}  // namespace

bool ProbGrid::ValidateEdit(int col, const std::string& text) const {
    switch (col) {
    case pcFromBox:
    case pcToBox:
        if (BoxTextAccepted(text)) return true;
        MsgBox("Class " + text + " does not exist\nPlease enter a different letter", mb::OKOnly, kUndefinedPathway);
        return false;
    case pcType:
    // Type and Keep Age come from lists, so any non-empty choice is accepted.
    case pcKeepAge: return !text.empty();
    case pcMinAge: case pcMaxAge: case pcMinTSD: case pcMaxTSD:
        return InRange(text, 0, 9999, "Ages and TSD Min/Max must be in the range 0 to 9999");
    case pcProb: case pcPropn:
        // Prob 1.5 or -0.1 is refused; 0 and 1 are accepted.
        return InRange(text, 0, 1, "Probability and Proportion must be in the range 0.00 to 1.00");
    case pcRelAge: return InRange(text, -9999, 9999, "Relative Age must be in the range -9999 to 9999");
    case pcRelTSD: return InRange(text, -9999, 9999, "Relative TSD must be in the range -9999 to 9999");
    default: return true;
    }
}

bool ProbGrid::CommitEdit(int row, int col, const std::string& text) {
    if (row < 0 || row >= static_cast<int>(rows.size()) || !Editable(col)) return false;
    std::string t = text;
    // Box letters are upper-cased before the check and "__" is stored as an empty cell; other
    // columns are validated as typed.
    if (col == pcFromBox || col == pcToBox) {
        t = Upper(t);
        if (!ValidateEdit(col, t)) return false;
        if (TrimText(t) == "__") t.clear();
    } else if (!ValidateEdit(col, t)) {
        return false;
    }
    rows[row].cells[col] = t;
    AfterEdit(row, col);
    return true;
}

void ProbGrid::AfterEdit(int row, int col) {
    auto& cells = rows[row].cells;
    // The trimmed new text is what gets copied to the other rows of the transition.
    const std::string s = TrimText(cells[col]);
    const int D = DistID(row);
    auto forTransition = [&](auto&& set) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (DistID(static_cast<int>(i)) == D) set(rows[i].cells);
    };
    switch (col) {
    case pcFromBox:
    // Relies on the Cover and Stage columns following each Box column, so col + 1 and col + 2 take
    // the class's captions in every region row.
    case pcToBox: {
        const BoxCaptions b = s.empty() ? BoxCaptions{} : ClassBoxCaptions(LettersToNumber(s));
        ShowAllRegionsNotice();
        forTransition([&](std::vector<std::string>& r) {
            r[col] = s;
            r[col + 1] = b.cover;
            r[col + 2] = b.stage;
        });
        break;
    }
    case pcType:
    case pcRelAge:
    case pcKeepAge:
        ShowAllRegionsNotice();
        // Type, Rel Age and Keep Age are one value per transition, copied to every region row;
        // ages, TSDs and Rel TSD stay per row.
        forTransition([&](std::vector<std::string>& r) { r[col] = s; });
        break;
    case pcProb:
    case pcPropn: {
        // Prob and Propn are per region; only this row's product is recomputed, in single
        // precision, so Prob 0.5 and Propn 0.4 write the product 0.2 in general form.
        const float prob = static_cast<float>(CellNumber(cells[pcProb]));
        const float propn = static_cast<float>(CellNumber(cells[pcPropn]));
        cells[pcProbPropn] = FormatGeneral(prob * propn);
        break;
    }
    default: break;
    }
}

namespace {

// Same bounds as ClassBoxCaptions plus existence; an empty or unknown letter text fails.
bool ClassExists(int n) {
    const Model& m = model();
    return n >= 1 && n <= MaxClassSlots && m.gClassExists.InRange(n) && m.gClassExists(n) != 0;
}

void Refuse(const std::string& text, int style = mb::OKOnly) { MsgBox(text, style, kUndefinedPathway); }

// One row read for storing.
struct StoredRow {
    int dist = 0;
    int16_t from = 0, to = 0, type = 0, relAge = 0;
    bool keep = false;
    // 0 when the row's region is outside 1..gNumRegions; such a row writes only the per-transition
    // values.
    int region = 0;
    double prob = 0, propn = 0;
    int16_t minAge = 0, maxAge = 0, minTSD = 0, maxTSD = 0, relTSD = 0;
};

int16_t Whole(const std::string& cell) { return textio::CInt(CellNumber(cell)); }

}  // namespace

// Trims every cell in place and fills blanks with defaults, stopping at the first refused row, so
// rows above it keep their trimmed and filled cells while the model is untouched. Equal Min and
// Max are allowed, unlike the deterministic grid's strict age check.
bool ProbGrid::CheckRows() {
    for (GridRow& row : rows) {
        auto& s = row.cells;
        for (std::string& c : s) c = TrimText(c);
        if (s[pcToBox].empty()) return Refuse("To Class must be defined for all Probabilistic pathways."), false;
        if (!ClassExists(LettersToNumber(s[pcToBox])))
            return Refuse("To Class " + s[pcToBox] + " does not exist.\nPlease enter a different letter."), false;
        if (s[pcFromBox].empty()) return Refuse("From Class must be defined for all Probabilistic pathways."), false;
        if (!ClassExists(LettersToNumber(s[pcFromBox])))
            return Refuse("From Class " + s[pcFromBox] + " does not exist.\nPlease enter a different letter."), false;
        if (s[pcType].empty()) return Refuse("Transition Type must be defined", mb::Exclamation), false;
        // An empty Prob or Propn makes the product "0" too, keeping the shown product consistent.
        if (s[pcProb].empty()) s[pcProb] = s[pcProbPropn] = "0";
        if (s[pcPropn].empty()) s[pcPropn] = s[pcProbPropn] = "0";
        if (s[pcMinAge].empty()) s[pcMinAge] = "0";
        if (s[pcMaxAge].empty()) s[pcMaxAge] = "9999";
        if (CellNumber(s[pcMaxAge]) < CellNumber(s[pcMinAge]))
            return Refuse("Min Age must be less than or equal to Max Age for all pathways."), false;
        if (s[pcMinTSD].empty()) s[pcMinTSD] = "0";
        if (s[pcMaxTSD].empty()) s[pcMaxTSD] = "9999";
        if (CellNumber(s[pcMaxTSD]) < CellNumber(s[pcMinTSD]))
            return Refuse("Min TSD must be less than or equal to Max TSD for all pathways."), false;
        if (s[pcRelTSD].empty()) s[pcRelTSD] = "-9999";
        if (s[pcRelAge].empty()) s[pcRelAge] = "0";
    }
    return true;
}

void ProbGrid::StoreRows() {
    Model& m = model();
    const int p = m.gCurPVT;
    const int deleted = DeletedClass();
    const int classes = std::min<int>(m.gNumClasses, MaxClassSlots);

    // Everything is read before anything is written, so a cell that cannot
    // be read leaves the model as it was.
    std::vector<StoredRow> parsed(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& s = rows[i].cells;
        StoredRow& v = parsed[i];
        v.dist = static_cast<int>(CellNumber(s[pcDistID]));
        v.from = LettersToNumber(s[pcFromBox]);
        v.to = LettersToNumber(s[pcToBox]);
        v.type = Whole(s[pcType]);
        v.relAge = Whole(s[pcRelAge]);
        v.keep = textio::BoolFromText(s[pcKeepAge]);
        if (rows[i].region >= 1 && rows[i].region <= m.gNumRegions) v.region = rows[i].region;
        v.prob = CellNumber(s[pcProb]);
        v.propn = CellNumber(s[pcPropn]);
        v.minAge = Whole(s[pcMinAge]);
        v.maxAge = Whole(s[pcMaxAge]);
        v.minTSD = Whole(s[pcMinTSD]);
        v.maxTSD = Whole(s[pcMaxTSD]);
        v.relTSD = Whole(s[pcRelTSD]);
    }

    // Rows per From class divided by the region count gives transitions per class, so 6 rows with
    // 3 regions store a path count of 2. CheckRows has made every From a class in
    // 1..MaxClassSlots.
    std::vector<int> rowCount(MaxClassSlots + 1, 0);
    for (const StoredRow& v : parsed) ++rowCount[v.from];
    const int regions = std::max<int>(m.gNumRegions, 1);
    for (int c = 1; c <= classes; ++c) {
        if (deleted != 0 && c == deleted) continue;
        const int16_t count = static_cast<int16_t>(rowCount[c] / regions);
        m.gClassPathCount(p, c) = count;
        // Arrays are enlarged before any pathway above the old maximum is written.
        if (count > m.gMaxPathways) {
            m.gMaxPathways = count;
            RedimModelArrays(Variant(-2.0));
        }
    }

    // Pathways numbered 1..n within each class in Dist ID order.
    std::vector<std::size_t> order(parsed.size());
    // Sorting indices stably by Dist ID keeps each transition's region rows together; a new Dist
    // ID starts the next pathway number of its From class, so class A's IDs 3 and 7 become
    // pathways 1 and 2.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return parsed[a].dist < parsed[b].dist; });
    std::vector<int> counter(MaxClassSlots + 1, 0);
    int lastDist = -1, n = 0;
    for (std::size_t i : order) {
        const StoredRow& v = parsed[i];
        if (v.dist != lastDist) {
            lastDist = v.dist;
            n = ++counter[v.from];
        }
        // Per-transition values are written once per region row with the same value; the
        // per-region values follow only for rows with a valid region.
        m.gCurPathToClass.at(v.from, n) = v.to;
        m.gPathToStage.at(p, v.from, n) = m.gClassStage(p, v.to);
        m.gPathToCover.at(p, v.from, n) = m.gClassCover(p, v.to);
        m.gPathType.at(p, v.from, n) = v.type;
        m.gCurPathRelAge.at(v.from, n) = v.relAge;
        m.gPathKeepRelAge.at(p, v.from, n) = v.keep;
        if (v.region == 0) continue;
        const int r = v.region;
        // The stored value is Prob x Propn, the inverse of Fill's division.
        m.gPathProb.at(p, r, v.from, n) = Variant(v.prob * v.propn);
        m.gPathPropn.at(p, r, v.from, n) = v.propn;
        m.gPathAgeRange.at(0, p, r, v.from, n) = v.minAge;
        m.gPathAgeRange.at(1, p, r, v.from, n) = v.maxAge;
        m.gPathMinTSD.at(p, r, v.from, n) = v.minTSD;
        m.gPathMaxTSD.at(p, r, v.from, n) = v.maxTSD;
        m.gPathRelTSD.at(p, r, v.from, n) = v.relTSD;
    }

    for (int c = 1; c <= classes; ++c) {
        if (deleted != 0 && c == deleted) continue;
        // Pathways past the new count up to gMaxPathways lose their successor, stage and cover, so
        // removed transitions leave no stale links.
        for (int k = m.gClassPathCount(p, c) + 1; k <= m.gMaxPathways; ++k) {
            m.gCurPathToClass(c, k) = 0;
            m.gPathToStage(p, c, k) = 0;
            m.gPathToCover(p, c, k) = 0;
        }
    }
}

bool ProbGrid::Save() {
    try {
        // A refusal in CheckRows returns before StoreRows, so the model is left unchanged.
        if (!CheckRows()) return false;
        StoreRows();
        CheckDisturbanceCodes();
        statusStrip().SetModified(true);
        // The diagram is redrawn only when not in the deleting mode and a diagram is loaded.
        if (deletingClass == 0 && model().gDiagramLoaded == 1) DrawPathways(-1);
        return true;
    } catch (const std::exception&) {
        MsgBox("Error occurred while saving class properties.", mb::OKOnly, "Error");
        return false;
    }
}

// Shows a notice and returns false when row is not an index into g.rows.
bool HasCurrentProbRow(const ProbGrid& g, int row) {
    if (row >= 0 && row < static_cast<int>(g.rows.size())) return true;
    MsgBox("No current row selected in the Probabilistic grid", mb::Information);
    return false;
}
