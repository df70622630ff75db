/*
 * Edits the model's initial conditions as a grid of text rows, one per age record of each region
 * and class, with each region's area, maximum TSD and random-TSD flag kept in side vectors indexed
 * by region. FillICGrid copies the model's arrays into the rows. Only rows whose region cell
 * equals the text of shownRegion are visible. ShowICRegion switches that region, refreshes the
 * area and TSD fields and re-sorts. Edits and commands change the rows and set mDirty. SaveICTab
 * checks the per-region values, converts every row before touching the model, then rebuilds the
 * count, age, TSD and proportion arrays and marks the conditions as set up.
 */
#include "run/RunSettingsIC.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>

#include "core/ErrorReport.h"
#include "core/model/Model.h"
#include "diagram/Diagram.h"
#include "formats/InitialConditions.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "core/StatusPanels.h"

namespace {

// Form name given with every error raised or shown from this tab.
const char* const kForm = "frmRunSettings";

// The number a text holds as a whole; raises a type mismatch otherwise.
double StrictNumber(const std::string& text) {
    if (!textio::IsNumberText(text)) throw KelvoError(kelvo_err::TypeMismatch, kForm, "Type mismatch");
    return textio::Val(text);
}

// The numeric value of a cell: a text that is not a number counts 0.
double CellValue(const std::string& text) { return textio::IsNumberText(text) ? textio::Val(text) : 0.0; }

// A single-precision number as plain decimal text ("100", "0.5").
std::string DecimalText(float v) {
    // A text starting with a bare point gets a zero before it: ".5" becomes "0.5" and "-.5"
    // becomes "-0.5".
    std::string s = textio::SingleText(v);
    if (!s.empty() && s[0] == '.') s.insert(0, "0");
    else if (s.size() > 1 && s[0] == '-' && s[1] == '.') s.insert(1, "0");
    return s;
}

// Rounds to the nearest integer, then clamps to the int16 range: 40000 gives 32767, and NaN gives
// 0.
int16_t ClampToI16(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int16_t>(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

// A cell as the grid's generic sort sees it: a number when the text is
// one, else the text without regard to letter case.
struct SortKey {
    bool number = false;
    double value = 0;
    std::string text;
};

// The text is upper-cased so that text comparison ignores case; the numeric value is kept only
// when the whole cell is a number.
SortKey KeyOf(const std::string& cell) {
    SortKey k;
    k.number = textio::IsNumberText(cell);
    if (k.number) k.value = textio::Val(cell);
    k.text = cell;
    for (char& ch : k.text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return k;
}

// Numbers compare as numbers when both are, else as texts. Negative, zero
// or positive.
int CompareKeys(const SortKey& a, const SortKey& b) {
    // A mixed pair, number against text, compares as upper-cased texts: "10" against "a" compares
    // "10" with "A".
    if (a.number && b.number) return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
    const int c = a.text.compare(b.text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// One key per row, in row position order, so the sort comparators can look keys up by the row
// indexes they are ordering.
std::vector<SortKey> ColumnKeys(const std::vector<ICGridRow>& rows, int col) {
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    for (const ICGridRow& r : rows) keys.push_back(KeyOf(r.cell[col]));
    return keys;
}

// Maps a saved sort label to its grid column; any other label, such as "(none)", gives -1 and that
// sort level is skipped.
int SortKeyColumn(const std::string& label) {
    if (label == "Box") return icBox;
    if (label == "Cover Type") return icCover;
    if (label == "Structural Stage") return icStage;
    if (label == "Min Age") return icMinAge;
    return -1;
}

// Region and class cells are written with this text, and IsHidden matches regions by exact text,
// so both sides must use the same form.
std::string ICRowText(int v) { return std::to_string(v); }

// Stable sort by class, so boxes of the same class keep their slot order.
std::vector<ICShownClass> ShownClassesByClass() {
    std::vector<ICShownClass> v = ICShownClassesBySlot();
    std::stable_sort(v.begin(), v.end(), [](const ICShownClass& a, const ICShownClass& b) { return a.cls < b.cls; });
    return v;
}

}  // namespace

// Fixed-point text with trailing zeros trimmed, always ending in a point when no decimals remain:
// (0.25, 4) gives "0.25", (1.0, 4) gives "1." and (3, 0) gives "3.".
std::string FormatDecimals(double value, int places) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", places, value);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
    } else {
        s += '.';
    }
    // A negative value that rounds to zero prints as "-0." and is turned into "0.".
    if (s == "-0.") s = "0.";
    return s;
}

// One entry per visible box in slot order, giving its class and its three captions.
std::vector<ICShownClass> ICShownClassesBySlot() {
    const Model& m = model();
    std::vector<ICShownClass> out;
    const int hi = std::min<int>(m.gMaxSlot, m.gSlotClass.UBound());
    for (int s = 0; s <= hi; ++s) {
        const int c = m.gSlotClass(s);
        // Slots without a class, with a class above MaxClassSlots, or without a box are skipped.
        if (c <= 0 || c > MaxClassSlots || !BoxExists(s)) continue;
        const ClassBoxControl& b = Box(s);
        if (!b.Visible) continue;
        out.push_back({static_cast<int16_t>(c), b.Class.Caption, b.CoverType.Caption, b.SStage.Caption});
    }
    return out;
}

// ---- grid state ------------------------------------------------------------------

bool CICTab::IsHidden(int row) const { return rows.at(row).cell[icRegion] != ICRowText(shownRegion); }

int CICTab::VisibleCount() const {
    int n = 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) n += IsHidden(i) ? 0 : 1;
    return n;
}

void CICTab::EnsureRegion(int region) {
    // Grows all three side vectors together so that every index up to max(region, 100, region
    // count) is valid; they never shrink. Region 5 with 3 regions gives size 101; a negative
    // region still gives at least 101.
    const std::size_t need = static_cast<std::size_t>(std::max({region, 100, static_cast<int>(model().gNumRegions)})) + 1;
    if (mICArea.size() < need) {
        mICArea.resize(need, 0.0f);
        mICMaxTSD.resize(need, 0);
        mICRandomTSD.resize(need, false);
    }
}

// Both display flags are written to the settings at once on every change.
void CICTab::ShowAges(bool v) {
    mShowAges = v;
    SaveICDisplayOptions();
}

void CICTab::ShowTSD(bool v) {
    mShowTSD = v;
    SaveICDisplayOptions();
}

// ---- loading ------------------------------------------------------------------------

void CICTab::LoadICDisplayOptions() {
    ISettingsStore& s = *host().settings;
    auto flag = [&](const std::string& key, const char* def) {
        std::string v = s.GetSetting(kProgramTitle, kICDisplaySection, key, def);
        for (char& ch : v) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return v == "TRUE";
    };
    mShowAges = flag("ShowICAges", "False");
    mShowTSD = flag("ShowICTSD", "False");
    // Five sort levels, but only the first four are read from Sort1 to Sort4; the fifth stays
    // empty and descending. A missing setting means "(none)" and ascending, and flags match "TRUE"
    // in any case.
    mICSortKeys.assign(5, "");
    mICSortAscending.assign(5, false);
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        mICSortKeys[i] = s.GetSetting(kProgramTitle, kICDisplaySection, "Sort" + n, "(none)");
        mICSortAscending[i] = flag("Sort" + n + "Dir", "True");
    }
}

// Writes only the two display flags; sort choices are not written here.
void CICTab::SaveICDisplayOptions() {
    ISettingsStore& s = *host().settings;
    s.SaveSetting(kProgramTitle, kICDisplaySection, "ShowICAges", mShowAges ? "True" : "False");
    s.SaveSetting(kProgramTitle, kICDisplaySection, "ShowICTSD", mShowTSD ? "True" : "False");
}

void CICTab::LayoutICGrid() {
    const Model& m = model();
    cboICRegion.clear();
    for (int i = 1; i <= m.gRegionNames.UBound(); ++i)
        cboICRegion.emplace_back(m.gRegionNames(i), static_cast<int16_t>(i));
    // The region list is hidden only when there is exactly one region.
    regionListVisible = m.gNumRegions != 1;
    EnsureRegion(m.gNumRegions);
}

// Rebuilds every row from the model in region, class and record order, and clears the selection.
void CICTab::FillICGrid(bool finalConditionsEnabled) {
    const Model& m = model();
    cmdEndValuesEnabled = finalConditionsEnabled;
    rows.clear();
    Row = -1;
    EnsureRegion(m.gNumRegions);
    // Classes are taken in class order; classes above gNumClasses are skipped below.
    const std::vector<ICShownClass> shown = ShownClassesByClass();
    for (int r = 1; r <= m.gNumRegions; ++r) {
        mICArea[r] = m.gRegionArea.at(r);
        mICMaxTSD[r] = m.gICMaxTSD.at(r);
        mICRandomTSD[r] = m.gICHasMaxTSD.at(r);
        for (const ICShownClass& sc : shown) {
            if (sc.cls > m.gNumClasses) continue;
            const int c = sc.cls;
            const int n = m.gICCount.at(r, c);
            // A class with no stored record still gets one default row, so every class stays in
            // the grid.
            if (n == 0) {
                AppendDefaultRow(static_cast<int16_t>(r), sc);
                continue;
            }
            for (int k = 1; k <= n; ++k) {
                ICGridRow row;
                row.cell = {ICRowText(r),
                            ICRowText(c),
                            sc.box,
                            sc.cover,
                            sc.stage,
                            ICRowText(m.gICAges.at(r, c, 0, k)),
                            ICRowText(m.gICAges.at(r, c, 1, k)),
                            ICRowText(m.gICTSD.at(r, c, k)),
                            FormatDecimals(m.gICProportion.at(r, c, k), 4)};
                rows.push_back(std::move(row));
            }
        }
        // Runs once per region; the total finally shown covers only the rows of shownRegion.
        UpdateICTotal();
    }
}

// The default row spans the class's start and end ages for the current gCurPVT, with TSD and
// proportion "0".
void CICTab::AppendDefaultRow(int16_t region, const ICShownClass& sc) {
    const Model& m = model();
    const int p = m.gCurPVT;
    ICGridRow row;
    row.cell = {ICRowText(region), ICRowText(sc.cls), sc.box, sc.cover, sc.stage,
                ICRowText(m.gClassStartAge.at(p, sc.cls)), ICRowText(m.gClassEndAge.at(p, sc.cls)), "0", "0"};
    rows.push_back(std::move(row));
}

// A negative region reads the side values kept at index 0.
void CICTab::ShowICRegion(int16_t Region) {
    EnsureRegion(Region < 0 ? 0 : Region);
    shownRegion = Region;
    const int r = Region < 0 ? 0 : Region;
    txtArea = DecimalText(mICArea[r]);
    chkRandTSD = mICRandomTSD[r];
    txtTSD = std::to_string(mICMaxTSD[r]);
    // The selection is dropped when it points past the rows or at a row of another region.
    if (Row >= 0 && (Row >= static_cast<int>(rows.size()) || IsHidden(Row))) Row = -1;
    UpdateICTotal();
    SortICGrid();
}

// Sums the proportions of visible rows only; a cell that is not a number adds 0.
void CICTab::UpdateICTotal() {
    double sum = 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (!IsHidden(i)) sum += CellValue(rows[i].cell[icPropn]);
    txtTotal = FormatDecimals(sum, 4);
}

// Sorts every row, hidden ones too, through an index permutation, then moves the rows into the new
// order. The selected row keeps its selection at its new position.
void CICTab::SortICGrid() {
    if (rows.empty()) return;
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Region, class and box give the base order; every later stable pass keeps it among ties.
    const std::vector<SortKey> base[3] = {ColumnKeys(rows, icRegion), ColumnKeys(rows, icClass),
                                          ColumnKeys(rows, icBox)};
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const std::vector<SortKey>& keys : base) {
            const int c = CompareKeys(keys[a], keys[b]);
            if (c != 0) return c < 0;
        }
        return false;
    });
    // Passes run from the last level to the first, each stable, so level 1 decides first. With
    // keys "Cover Type", "(none)", "Min Age", rows order by cover, then minimum age, then region,
    // class and box.
    for (int i = static_cast<int>(mICSortKeys.size()) - 1; i >= 0; --i) {
        const int col = SortKeyColumn(mICSortKeys[i]);
        if (col < 0) continue;
        // A level with no direction entry sorts descending.
        const bool asc = i < static_cast<int>(mICSortAscending.size()) && mICSortAscending[i];
        const std::vector<SortKey> keys = ColumnKeys(rows, col);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = CompareKeys(keys[a], keys[b]);
            return asc ? c < 0 : c > 0;
        });
    }
    std::vector<ICGridRow> sorted;
    sorted.reserve(rows.size());
    int newRow = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == Row) newRow = static_cast<int>(i);
        sorted.push_back(std::move(rows[order[i]]));
    }
    rows = std::move(sorted);
    Row = newRow;
}

// ---- saving ---------------------------------------------------------------------------

void CICTab::SaveICTab() {
    // A validation error is shown but the save goes on. A store error is shown and stops the save
    // before the panel is enabled and gICSetUp is set.
    Guard("ValidateIC", [this] { ValidateIC(); });
    try {
        StoreICGrid();
    } catch (const std::exception& e) {
        ShowError(e, kForm, "SaveICTab");
        return;
    }
    runStatusBar().SetPanelEnabled(RunStatusBar::InitConds, true);
    model().gICSetUp = true;
}

// Runs over regions 1 to gNumRegions only, showing each warning at most once however many regions
// it fixes.
void CICTab::ValidateIC() {
    const int R = model().gNumRegions;
    EnsureRegion(R);
    bool shown = false;
    for (int r = 1; r <= R; ++r) {
        // An area of zero or less becomes 100.
        if (mICArea[r] <= 0) {
            mICArea[r] = 100;
            if (!shown) {
                MsgBox("An invalid area was entered.\rThe default value will be used", mb::OKOnly, "Warning");
                shown = true;
            }
        }
    }
    shown = false;
    for (int r = 1; r <= R; ++r) {
        // A random TSD with a negative maximum is switched off and its maximum set to 0.
        if (mICRandomTSD[r] && mICMaxTSD[r] < 0) {
            mICRandomTSD[r] = false;
            mICMaxTSD[r] = 0;
            if (!shown) {
                MsgBox("An invalid TSD value was entered.\nThe default TSD value of 0 will be used", mb::OKOnly,
                       "Warning");
                shown = true;
            }
        }
    }
}

// Writes all regions' rows, not only the visible ones, into the model arrays.
void CICTab::StoreICGrid() {
    Model& m = model();
    const int R = m.gNumRegions;
    struct Record {
        int r, c;
        int16_t minAge, maxAge, tsd;
        float share;
    };
    // Convert every row first: a row that does not convert leaves the
    // model as it was.
    std::vector<Record> records;
    records.reserve(rows.size());
    std::map<std::pair<int, int>, int> counts;
    int K = 0;
    for (const ICGridRow& row : rows) {
        Record rec{};
        rec.r = textio::CInt(textio::Val(row.cell[icRegion]));
        rec.c = textio::CInt(textio::Val(row.cell[icClass]));
        // A region outside 1 to gNumRegions or a class outside 0 to MaxClassSlots raises before
        // anything in the model is changed.
        if (rec.r < 1 || rec.r > R || rec.c < 0 || rec.c > MaxClassSlots)
            throw KelvoError(kelvo_err::SubscriptOutOfRange, kForm, "Subscript out of range");
        rec.tsd = textio::CInt(textio::Val(row.cell[icTSD]));
        rec.minAge = textio::CInt(textio::Val(row.cell[icMinAge]));
        rec.maxAge = textio::CInt(textio::Val(row.cell[icMaxAge]));
        rec.share = static_cast<float>(textio::Val(row.cell[icPropn]));
        // K becomes the largest number of rows for any one region and class pair, which sets the
        // record bound of the arrays.
        K = std::max(K, ++counts[{rec.r, rec.c}]);
        if (K > 32767) throw KelvoError(kelvo_err::Overflow, kForm, "Overflow");
        records.push_back(rec);
    }

    // Counts are rebuilt from the records by the increments below.
    m.gICCount.Redim(R, MaxClassSlots);
    // Each array bound is the larger of what is needed and what is there, so the arrays only grow;
    // all three are resized together when any bound falls short.
    const int RA = std::max(R, m.gICTSD.UBound(1));
    const int CA = std::max(MaxClassSlots, m.gICTSD.UBound(2));
    const int KA = std::max(K, m.gICTSD.UBound(3));
    if (RA != m.gICTSD.UBound(1) || CA != m.gICTSD.UBound(2) || KA != m.gICTSD.UBound(3) ||
        m.gICAges.UBound(4) < KA || m.gICProportion.UBound(3) < KA) {
        m.gICTSD.RedimPreserve(RA, CA, KA);
        m.gICAges.RedimPreserve(RA, CA, 1, KA);
        m.gICProportion.RedimPreserve(RA, CA, KA);
    }
    if (m.gRegionArea.UBound() < R) m.gRegionArea.RedimPreserve(R);
    if (m.gICHasMaxTSD.UBound() < R) m.gICHasMaxTSD.RedimPreserve(R);
    if (m.gICMaxTSD.UBound() < R) m.gICMaxTSD.RedimPreserve(R);
    EnsureRegion(R);
    for (int r = 1; r <= R; ++r) {
        m.gRegionArea(r) = mICArea[r];
        m.gICHasMaxTSD(r) = mICRandomTSD[r];
        // The maximum TSD is stored as 0 when random TSD is off.
        m.gICMaxTSD(r) = mICRandomTSD[r] ? mICMaxTSD[r] : int16_t(0);
    }
    for (const Record& rec : records) {
        // Records are numbered from 1 in grid order within each pair. Two rows for region 2, class
        // 5 become records 1 and 2 in the order the grid shows them.
        const int k = ++m.gICCount(rec.r, rec.c);
        m.gICTSD(rec.r, rec.c, k) = rec.tsd;
        m.gICAges(rec.r, rec.c, 0, k) = rec.minAge;
        m.gICAges(rec.r, rec.c, 1, k) = rec.maxAge;
        m.gICProportion(rec.r, rec.c, k) = rec.share;
    }
}

// ---- events -----------------------------------------------------------------------------

void CICTab::chkRandTSD_Click(bool ticked) {
    // Side values go to the shown region's slot; a negative shown region only updates the field.
    chkRandTSD = ticked;
    mDirty = true;
    EnsureRegion(shownRegion);
    if (shownRegion >= 0) mICRandomTSD[shownRegion] = ticked;
}

void CICTab::txtArea_LostFocus(const std::string& text) {
    mDirty = true;
    txtArea = text;
    EnsureRegion(shownRegion);
    if (shownRegion >= 0) mICArea[shownRegion] = static_cast<float>(textio::Val(text));
}

void CICTab::txtTSD_LostFocus(const std::string& text) {
    mDirty = true;
    txtTSD = text;
    EnsureRegion(shownRegion);
    // The typed maximum TSD is rounded and clamped to int16 before it is kept.
    if (shownRegion >= 0) mICMaxTSD[shownRegion] = ClampToI16(textio::Val(text));
}

// An out-of-range row or column changes no cell, but the total is still refreshed and the tab
// marked changed.
void CICTab::CellEdited(int row, int col, const std::string& text) {
    if (row >= 0 && row < static_cast<int>(rows.size()) && col >= 0 && col < icColumnCount)
        rows[row].cell[col] = text;
    UpdateICTotal();
    mDirty = true;
}

// Empties the selected cell; nothing happens without a valid row and column.
void CICTab::DeleteCurrentCell() {
    if (Row < 0 || Row >= static_cast<int>(rows.size()) || Col < 0 || Col >= icColumnCount) return;
    CellEdited(Row, Col, "");
}

// ---- commands ------------------------------------------------------------------------------

void CICTab::Guard(const char* handler, const std::function<void()>& command) {
    // Any standard exception from the command is shown under the handler's name and goes no
    // further.
    try {
        command();
    } catch (const std::exception& e) {
        ShowError(e, kForm, handler);
    }
}

// Adds a record for the selected row's class spanning that class's start and end ages, appended at
// the end unsorted and then selected.
void CICTab::cmdNewAge_Click() {
    if (Row < 0 || Row >= static_cast<int>(rows.size())) {
        MsgBox("Please select a valid row.", mb::Information);
        return;
    }
    const Model& m = model();
    const int p = m.gCurPVT;
    const ICGridRow sel = rows[Row];
    const int c = textio::CInt(textio::Val(sel.cell[icClass]));
    const int start = m.gClassStartAge.at(p, c);
    const int end = m.gClassEndAge.at(p, c);

    // The record whose TSD is copied: the nearest younger record, else the
    // nearest one at or above the start age.
    int above = -1, aboveD = end + 1;
    // Distances start at end + 1, so only records whose minimum age lies within end of the start
    // age can be chosen.
    int below = -1, belowD = end + 1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (IsHidden(i) || rows[i].cell[icClass] != sel.cell[icClass]) continue;
        // A positive distance means the record starts below the class start age. With start 20 and
        // minimum ages 0, 10 and 25, distances are 20, 10 and -5, so the TSD comes from the record
        // at 10. A minimum age that is not a number raises type mismatch.
        const int d = textio::CInt(start - StrictNumber(rows[i].cell[icMinAge]));
        if (d >= 1) {
            if (d < aboveD) {
                aboveD = d;
                above = i;
            }
        } else if (-d < belowD) {
            belowD = -d;
            below = i;
        }
    }
    const int from = above >= 0 ? above : below;
    const int16_t tsd = from >= 0 ? textio::CInt(StrictNumber(rows[from].cell[icTSD])) : int16_t(0);

    ICGridRow row;
    for (int k = icRegion; k <= icStage; ++k) row.cell[k] = sel.cell[k];
    row.cell[icMinAge] = ICRowText(start);
    row.cell[icMaxAge] = ICRowText(end);
    row.cell[icTSD] = ICRowText(tsd);
    row.cell[icPropn] = "0";
    rows.push_back(std::move(row));
    Row = static_cast<int>(rows.size()) - 1;
    // The cursor goes to the first column shown: minimum age, else TSD, else proportion.
    Col = mShowAges ? icMinAge : (mShowTSD ? icTSD : icPropn);
    mDirty = true;
}

void CICTab::cmdDeleteAge_Click() {
    if (Row < 0 || Row >= static_cast<int>(rows.size())) {
        MsgBox("Please select a valid row.", mb::Information);
        return;
    }
    int count = 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (!IsHidden(i) && rows[i].cell[icClass] == rows[Row].cell[icClass]) ++count;
    // The last visible record of a class is kept; either button of the message leaves the grid
    // unchanged.
    if (count == 1) {
        MsgBox("The record selected cannot be deleted. You must have at least one record for each class.",
               mb::OKCancel | mb::Information);
        return;
    }
    const int removed = Row;
    rows.erase(rows.begin() + removed);
    Row = -1;
    // The selection moves to the nearest visible row above the deleted one, else the first visible
    // row, else none.
    for (int i = removed - 1; i >= 0; --i) {
        if (!IsHidden(i)) {
            Row = i;
            break;
        }
    }
    if (Row < 0) {
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            if (!IsHidden(i)) {
                Row = i;
                break;
            }
        }
    }
    mDirty = true;
}

void CICTab::RemoveVisibleRows() {
    // Runs backwards so that erasing does not shift rows still to be checked.
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        if (!IsHidden(i)) rows.erase(rows.begin() + i);
    Row = -1;
}

void CICTab::cmdLoad_Click() {
    FileDialogRequest req;
    req.filter = "Initial Conditions files (*.ic)|*.ic|Final Conditions files (*.fc)|*.fc|All files (*.*)|*.*";
    req.title = "Read Conditions";
    req.fileName = "";
    const std::string path = host().files->ShowOpen(req);
    // An empty path means the dialog was cancelled, and nothing changes.
    if (path.empty()) return;
    textFiles().gICFileName = path;

    // The reader reports a file it cannot read; what it read is taken.
    InitialConditionsRead ic;
    ReadInitialConditions(ic);
    const int16_t r = shownRegion;
    EnsureRegion(r);
    if (r >= 0) {
        mICArea[r] = ic.area;
        mICMaxTSD[r] = ic.maxTSD;
        // Random TSD is switched on only when the file's maximum TSD is above 0.
        mICRandomTSD[r] = ic.maxTSD > 0;
    }
    // Only the shown region's rows are replaced by the file's records.
    RemoveVisibleRows();
    // Classes come in slot order here and are not limited to gNumClasses; a class the file has no
    // records for gets a default row.
    for (const ICShownClass& sc : ICShownClassesBySlot()) {
        const int c = sc.cls;
        const int n = ic.counts.InRange(c) ? ic.counts(c) : 0;
        if (n == 0) {
            AppendDefaultRow(r, sc);
            continue;
        }
        for (int k = 1; k <= n; ++k) {
            ICGridRow row;
            row.cell = {ICRowText(r), ICRowText(c), sc.box, sc.cover, sc.stage,
                        ICRowText(ic.ages(c, 0, k)), ICRowText(ic.ages(c, 1, k)), ICRowText(ic.tsd(c, k)),
                        FormatDecimals(ic.shares(c, k), 4)};
            rows.push_back(std::move(row));
        }
    }
    ShowICRegion(r);
    // Proportions read from the file are rescaled to sum to 1.
    Normalize();
    mDirty = true;
}

void CICTab::cmdSaveAs_Click() {
    SaveICTab();
    // Writes the shown region's conditions after the tab has been stored into the model.
    SaveInitialConditions("", shownRegion);
    mDirty = true;
}

void CICTab::cmdEndValues_Click() {
    const Model& m = model();
    const int16_t r = shownRegion;
    const std::string rt = ICRowText(r);
    // Removes the shown region's rows, matching region text just as IsHidden does, before adding
    // final-condition records.
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        if (rows[i].cell[icRegion] == rt) rows.erase(rows.begin() + i);
    Row = -1;
    for (const ICShownClass& sc : ShownClassesByClass()) {
        const int c = sc.cls;
        if (c > m.gNumClasses) continue;
        const int n = m.gFCCount.InRange(c) ? m.gFCCount(c) : 0;
        // A class without final records gets a row of zeros, not the class's default ages.
        if (n <= 0) {
            ICGridRow row;
            row.cell = {rt, ICRowText(c), sc.box, sc.cover, sc.stage, "0", "0", "0", "0"};
            rows.push_back(std::move(row));
            continue;
        }
        for (int k = 1; k <= n; ++k) {
            ICGridRow row;
            row.cell = {rt, ICRowText(c), sc.box, sc.cover, sc.stage, ICRowText(m.gFCAges.at(c, 0, k)),
                        ICRowText(m.gFCAges.at(c, 1, k)), ICRowText(m.gFCTSD.at(c, k)),
                        FormatDecimals(m.gFCProportion.at(c, k), 4)};
            rows.push_back(std::move(row));
        }
    }
    ShowICRegion(r);
    UpdateICTotal();
    mDirty = true;
}

// Works on visible rows only. When some proportions are positive, each is divided by their sum S
// and the others are emptied: 0.2, 0.6 and "" become "0.25", "0.75" and "". When none are
// positive, every row gets 1/n: three rows give "0.33333".
void CICTab::Normalize() {
    double S = 0;
    int n = 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (IsHidden(i)) continue;
        const std::string& t = rows[i].cell[icPropn];
        if (!t.empty() && textio::Val(t) > 0)
            S += StrictNumber(t);
        else
            ++n;
    }
    // With no visible rows, n is 0, the factor is 1 and no cell changes.
    const double factor = S > 0 ? 1.0 / S : (n >= 1 ? 1.0 / n : 1.0);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (IsHidden(i)) continue;
        std::string& t = rows[i].cell[icPropn];
        // A positive cell that is not wholly a number raises type mismatch.
        if (S > 0)
            t = (!t.empty() && textio::Val(t) > 0) ? FormatDecimals(StrictNumber(t) * factor, 5) : "";
        else
            t = FormatDecimals(factor, 5);
    }
    UpdateICTotal();
    mDirty = true;
}

void CICTab::cmdNormalize_Click() { Normalize(); }

// Replaces the shown region's rows with one default row per shown class up to gNumClasses.
void CICTab::cmdReset_Click() {
    const Model& m = model();
    RemoveVisibleRows();
    for (const ICShownClass& sc : ShownClassesByClass())
        if (sc.cls <= m.gNumClasses) AppendDefaultRow(shownRegion, sc);
    ShowICRegion(shownRegion);
    UpdateICTotal();
    mDirty = true;
}

void CICTab::cmdSortIC_Click(const std::function<std::optional<ICSortChoice>()>& sortOptions) {
    // No callback or a cancelled choice leaves the order unchanged.
    if (!sortOptions) return;
    const std::optional<ICSortChoice> choice = sortOptions();
    if (!choice) return;
    // The chosen levels replace the current ones in memory only; the settings are not written
    // here.
    mICSortKeys.assign(choice->keys.begin(), choice->keys.end());
    mICSortAscending.assign(choice->ascending.begin(), choice->ascending.end());
    SortICGrid();
}
