/*
 * Edits per-type and per-group area limits in two lists of grid rows filled from the model, and
 * writes them back on OK. Form_Load saves copies of the group limits and intervals before it may
 * add a default interval. cmdOK checks that each minimum is not above its maximum, then rewrites
 * the two limit rows of gProbMult and gGroupAreaLimits from the grid rows. cmdCancel and an OK
 * with no changes put the saved copies back. An empty cell means no limit and is stored as -1.
 */
#include "sim/area_limit_editor.h"


#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "core/CSession.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/host.h"
#include "platform/textio.h"

namespace sim {

namespace {

// The shortest text of the stored single (0.1, not 0.100000001490116):
// the long form does not fit the cell's edit mask.
std::string LimitText(float v) {
    // A value at or below -1 means no limit and shows as an empty cell; any other value has its
    // single's short text parsed and printed again as a double.
    return v > -1.0f ? textio::CStrDouble(std::strtod(textio::SingleText(v).c_str(), nullptr)) : std::string();
}

// Compares bytes ignoring case, so grid rows sort by name regardless of case.
bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) < std::tolower(y);
    });
}

}  // namespace

std::string CleanLimitCell(const std::string& text) {
    std::string s;
    for (char c : text)
        if (c != ' ') s += c;
    // Blanks are removed wherever they are, and a lone point counts as empty.
    return s == "." ? std::string() : s;
}

double ReadLimitCell(const std::string& text) {
    const std::string s = CleanLimitCell(text);
    // An empty cell reads as -1, the same value that is stored for no limit.
    return s.empty() ? -1.0 : textio::Val(s);
}

void CAreaLimitEditor::Form_Load() {
    Model& m = model();
    // The copies hold the project as found: the one interval shown for a
    // project without any is the editor's until something is stored in it.
    SavedGroupLimits = m.gGroupAreaLimits;
    SavedIntervalStarts = m.gIntervalStarts;
    SavedNumIntervals = m.gNumIntervals;
    // A project without intervals is shown a single interval from 1 to gYears; gYears 50 gives the
    // one caption "1 - 50".
    if (m.gNumIntervals == 0) {
        m.gNumIntervals = 1;
        m.gIntervalStarts.Redim(1);
        m.gIntervalStarts(0) = 1;
        m.gIntervalStarts(1) = runSettings().gYears;
    }
    FillTypeGrid();
    FillGroupGrid();
    modified_ = false;
    intervalsEdited_ = false;
}

void CAreaLimitEditor::FillTypeGrid() {
    const Model& m = model();
    const int R = m.gNumRegions;
    typeRows.clear();
    for (int idx = 1; idx <= m.gNumTransTypes; ++idx) {
        const std::string& name = m.gTransTypeNames.at(idx);
        if (name.empty()) continue;
        AreaLimitTypeRow row;
        row.name = name;
        // Rows R+1 and R+2 of gProbMult, just past the regions, supply the type's minimum and
        // maximum cells.
        row.minArea = LimitText(m.gProbMult.at(R + 1, idx));
        row.maxArea = LimitText(m.gProbMult.at(R + 2, idx));
        // The type code, kept as text, is how cmdOK finds the type again after sorting.
        row.id = std::to_string(m.gTypeCodeByIndex.at(idx));
        // Types not in use stay in the list but are hidden, and cmdOK skips them both when
        // checking and when writing.
        row.hidden = m.gTransTypeInUse.at(idx) != 1;
        typeRows.push_back(std::move(row));
    }
    // A stable sort keeps index order among names that differ only in case.
    std::stable_sort(typeRows.begin(), typeRows.end(),
                     [](const AreaLimitTypeRow& a, const AreaLimitTypeRow& b) { return LessNoCase(a.name, b.name); });
}

std::vector<std::string> CAreaLimitEditor::IntervalCaptions() const {
    const Model& m = model();
    std::vector<std::string> out;
    for (int k = 0; k < m.gNumIntervals; ++k) {
        // Each interval after the first begins one past the previous end: starts 1, 20, 50 give "1
        // - 20" and "21 - 50".
        const int start = k == 0 ? m.gIntervalStarts.at(0) : m.gIntervalStarts.at(k) + 1;
        out.push_back(std::to_string(start) + " - " + std::to_string(m.gIntervalStarts.at(k + 1)));
    }
    return out;
}

void CAreaLimitEditor::FillGroupGrid() {
    const Model& m = model();
    groupRows.clear();
    for (int g = 1; g <= session().MaxDistGrps; ++g) {
        const std::string& name = m.gTransGroupNames.at(g);
        if (name.empty()) continue;
        AreaLimitGroupRow row;
        row.name = name;
        row.code = std::to_string(g);
        for (int k = 1; k <= m.gNumIntervals; ++k) {
            // Interval k keeps its minimum in column 2k-1 and its maximum in column 2k; the cells
            // hold them side by side, minimum first.
            row.cells.push_back(LimitText(m.gGroupAreaLimits.at(g, 2 * k - 1)));
            row.cells.push_back(LimitText(m.gGroupAreaLimits.at(g, 2 * k)));
        }
        groupRows.push_back(std::move(row));
    }
    std::stable_sort(groupRows.begin(), groupRows.end(),
                     [](const AreaLimitGroupRow& a, const AreaLimitGroupRow& b) { return LessNoCase(a.name, b.name); });
}

std::string CAreaLimitEditor::AfterEdit(const std::string& text) {
    modified_ = true;
    return CleanLimitCell(text);
}

std::string CAreaLimitEditor::DeleteKey() {
    modified_ = true;
    return std::string();
}

// When the intervals changed, every group limit is reset to -1 and the grid is rebuilt to match
// the new interval columns.
bool CAreaLimitEditor::IntervalsEdited(bool changed) {
    if (!changed) return false;
    intervalsEdited_ = true;
    Model& m = model();
    const int G = session().MaxDistGrps;
    m.gGroupAreaLimits.Redim(G, 2 * m.gNumIntervals);
    for (int g = 1; g <= G; ++g)
        for (int j = 1; j <= 2 * m.gNumIntervals; ++j) m.gGroupAreaLimits(g, j) = -1.0f;
    FillGroupGrid();
    return true;
}

bool CAreaLimitEditor::GroupsTabNeedsIntervals() const { return model().gNumIntervals == 0; }

bool CAreaLimitEditor::cmdOK() {
    if (!modified_) {
        // New intervals are the user's change, kept and marked; without
        // them nothing was changed, the shown interval included.
        if (intervalsEdited_) statusStrip().SetModified(true);
        else PutBackAsFound();
        return true;
    }
    Model& m = model();
    const int intervals = m.gNumIntervals;
    auto ordered = [](const std::string& lo, const std::string& hi) {
        const double mn = ReadLimitCell(lo), mx = ReadLimitCell(hi);
        // An empty maximum always passes, and an empty minimum reads as -1: min 5 with max 3
        // fails, while an empty min with max 3 passes.
        return mx == -1.0 || mx >= mn;
    };
    bool ok = true;
    for (const AreaLimitTypeRow& r : typeRows)
        if (!r.hidden && !ordered(r.minArea, r.maxArea)) ok = false;
    for (const AreaLimitGroupRow& r : groupRows)
        for (int k = 0; k < intervals && size_t(2 * k + 1) < r.cells.size(); ++k)
            if (!ordered(r.cells[size_t(2 * k)], r.cells[size_t(2 * k + 1)])) ok = false;
    if (!ok) {
        MsgBox(kAreaLimitOrderMessage, mb::Information, kAreaLimitTitle);
        return false;
    }

    statusStrip().SetModified(true);

    // Every type limit is cleared first, so a limit emptied in the grid is not left behind.
    const int R = m.gNumRegions;
    for (int idx = 1; idx <= m.gNumTransTypes; ++idx) {
        m.gProbMult.at(R + 1, idx) = -1.0f;
        m.gProbMult.at(R + 2, idx) = -1.0f;
    }
    for (const AreaLimitTypeRow& r : typeRows) {
        if (r.hidden) continue;
        const double mn = ReadLimitCell(r.minArea), mx = ReadLimitCell(r.maxArea);
        // A row with both cells empty keeps the -1 just written.
        if (!(mn > -1.0 || mx > -1.0)) continue;
        for (int idx = 1; idx <= m.gNumTransTypes; ++idx)
            if (std::to_string(m.gTypeCodeByIndex.at(idx)) == r.id) {
                m.gProbMult(R + 1, idx) = float(mn);
                m.gProbMult(R + 2, idx) = float(mx);
                break;
            }
    }

    // Every group and interval is cleared before the rows are written back, so groups with no row
    // end up at -1.
    for (int g = 1; g <= session().MaxDistGrps; ++g)
        for (int k = 1; k <= intervals; ++k) {
            m.gGroupAreaLimits.at(g, 2 * k - 1) = -1.0f;
            m.gGroupAreaLimits.at(g, 2 * k) = -1.0f;
        }
    for (const AreaLimitGroupRow& r : groupRows) {
        const int g = std::stoi(r.code);
        // The size check stops at the cells the row actually has.
        for (int k = 1; k <= intervals && size_t(2 * k) <= r.cells.size(); ++k) {
            m.gGroupAreaLimits.at(g, 2 * k - 1) = float(ReadLimitCell(r.cells[size_t(2 * k - 2)]));
            m.gGroupAreaLimits.at(g, 2 * k) = float(ReadLimitCell(r.cells[size_t(2 * k - 1)]));
        }
    }
    return true;
}

void CAreaLimitEditor::cmdCancel() {
    modified_ = false;
    PutBackAsFound();
}

void CAreaLimitEditor::PutBackAsFound() {
    Model& m = model();
    // Puts back the interval count, the starts and the group limits as Form_Load found them;
    // gProbMult needs no copy because only cmdOK's checked path writes to it.
    m.gNumIntervals = SavedNumIntervals;
    m.gGroupAreaLimits = SavedGroupLimits;
    m.gIntervalStarts = SavedIntervalStarts;
}

}  // namespace sim
