/*
 * Provides what both transition grids share: reading and formatting cell numbers, a class box's
 * captions and visibility taken from the diagram or the model, the stable multi-key row sort with
 * its comparison, and the sort keys and column widths kept in the host's settings store. Class
 * numbers run 1..MaxClassSlots and map to diagram slots through gClassSlot; box lookups go through
 * ShownBox, which finds a box only while gDiagramLoaded is 1.
 */
#include "editors/transitions/GridRows.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/CSession.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "diagram/Diagram.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"

// Trims spaces only, not tabs; "  AB " gives "AB" and all-space text gives "".
std::string TrimText(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

double CellNumber(const std::string& text) { return textio::Val(TrimText(text)); }

std::string FormatFixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // A result with no nonzero digit loses its sign: -0.00004 at 4 decimals prints "-0.0000" and
    // becomes "0.0000", while -0.5 keeps its minus.
    if (s[0] == '-' && s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string FormatGeneral(float v) {
    std::string s = textio::SingleText(v);
    // Adds the leading zero: ".5" becomes "0.5" and "-.5" becomes "-0.5".
    if (s.rfind(".", 0) == 0) s.insert(0, "0");
    else if (s.rfind("-.", 0) == 0) s.insert(1, "0");
    return s;
}

bool SettingFlag(const std::string& text) {
    std::string u = text;
    for (char& ch : u) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return u == "TRUE";
}

namespace {

bool ClassNumberValid(int cls) { return cls >= 1 && cls <= MaxClassSlots; }

// -1 for a class number outside 1..MaxClassSlots or beyond gClassSlot's range.
int SlotOfClass(int cls) {
    const Model& m = model();
    if (!ClassNumberValid(cls) || !m.gClassSlot.InRange(cls)) return -1;
    return m.gClassSlot(cls);
}

// The diagram's box of a class while the diagram is loaded.
ClassBoxControl* ShownBox(int cls) {
    if (model().gDiagramLoaded != 1) return nullptr;
    const int slot = SlotOfClass(cls);
    // A slot with no box counts as not shown.
    if (slot < 0 || !BoxExists(slot)) return nullptr;
    return &Box(slot);
}

}  // namespace

BoxCaptions ClassBoxCaptions(int cls) {
    BoxCaptions b;
    if (!ClassNumberValid(cls)) return b;
    // The box's captions are used only when its letters are this class's letters, so a box showing
    // another class falls through to the model's values.
    if (const ClassBoxControl* box = ShownBox(cls); box && box->Class.Caption == NumberToLetters(static_cast<int16_t>(cls))) {
        b.letters = box->Class.Caption;
        b.cover = box->CoverType.Caption;
        b.stage = box->SStage.Caption;
        return b;
    }
    const Model& m = model();
    const int p = m.gCurPVT;
    b.letters = NumberToLetters(static_cast<int16_t>(cls));
    // Cover and stage stay empty unless the class has a cover number above 0; the stage
    // abbreviation is added only when its index is in range.
    if (m.gClassCover.InRange(p, cls) && m.gClassCover(p, cls) > 0) {
        b.cover = GetCoverTypeAbbrev(m.gClassCover(p, cls));
        const int stage = m.gClassStage(p, cls);
        if (m.gStageAbbrevs.InRange(stage)) b.stage = m.gStageAbbrevs(stage);
    }
    return b;
}

bool ClassBoxVisible(int cls) {
    const Model& m = model();
    if (!ClassNumberValid(cls)) return false;
    // Without a diagram the answer is whether the class exists; with one, a class without a shown
    // box is never visible.
    if (m.gDiagramLoaded != 1) return m.gClassExists.InRange(cls) && m.gClassExists(cls) != 0;
    const ClassBoxControl* box = ShownBox(cls);
    return box && box->Visible;
}

// Linear search returning the first class whose slot matches; a negative slot or no match gives 0.
int16_t ClassInSlot(int slot) {
    const Model& m = model();
    if (slot < 0) return 0;
    for (int c = 1; c <= std::min<int>(m.gNumClasses, MaxClassSlots); ++c)
        if (m.gClassSlot(c) == slot) return static_cast<int16_t>(c);
    return 0;
}

// Does nothing when the class has no shown box; otherwise re-lays the box's labels and repaints
// the diagram window when there is one.
void SetBoxAgesCaption(int cls, int startAge, int endAge) {
    ClassBoxControl* box = ShownBox(cls);
    if (!box) return;
    box->Ages.Caption = std::to_string(startAge) + "-" + std::to_string(endAge);
    LayoutBoxLabels(*box);
    if (diagram().window) diagram().window->Refresh();
}

void ShowAllRegionsNotice() {
    // Shown only with two or more regions; NagMsg's result is kept in the session so later calls
    // can skip the notice.
    if (model().gNumRegions < 2 || session().gSkipRegionNotice) return;
    session().gSkipRegionNotice =
        host().messages->NagMsg("This value will be made the same for all Regions for the current Class/Transition Type.");
}

// Reads Sort1..Sort4 with their Sort<n>Dir flags; missing entries give "(none)" and ascending.
SortKeys ReadSortKeys(const std::string& section) {
    SortKeys keys;
    ISettingsStore& s = *host().settings;
    for (int k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k + 1);
        keys[k].label = s.GetSetting(kSettingsApp, section, "Sort" + n, "(none)");
        keys[k].ascending = SettingFlag(s.GetSetting(kSettingsApp, section, "Sort" + n + "Dir", "True"));
    }
    return keys;
}

// Two numeric texts compare by value, so "10" follows "9". Otherwise the untrimmed texts compare
// character by character without letter case, and a text that is a prefix of the other comes
// first: "ab" equals "AB", and "B" follows "a10".
int GenericCompare(const std::string& a, const std::string& b) {
    const std::string ta = TrimText(a), tb = TrimText(b);
    if (textio::IsNumberText(ta) && textio::IsNumberText(tb)) {
        const double x = textio::Val(ta), y = textio::Val(tb);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

void SortRows(std::vector<GridRow>& rows, const SortKeys& keys,
              const std::function<int(const std::string&)>& column,
              const std::function<std::string(int col, const std::string&)>& text) {
    if (rows.empty()) return;
    // Sorting by key 4 first and key 1 last works because each stable pass keeps the earlier order
    // among equal cells.
    for (int k = 3; k >= 0; --k) {
        const int col = column(keys[k].label);
        if (col < 0) continue;
        const bool asc = keys[k].ascending;
        // Compare shown texts once per row, not once per comparison.
        std::vector<std::pair<std::string, std::size_t>> order(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) order[i] = {text(col, rows[i].cells[col]), i};
        std::stable_sort(order.begin(), order.end(), [asc](const auto& x, const auto& y) {
            const int c = GenericCompare(x.first, y.first);
            // Descending only flips the comparison, so equal cells keep their order in both
            // directions.
            return asc ? c < 0 : c > 0;
        });
        std::vector<GridRow> sorted;
        sorted.reserve(rows.size());
        for (const auto& o : order) sorted.push_back(std::move(rows[o.second]));
        rows = std::move(sorted);
    }
}

// Stops at the first width outside 1..1000000, including the default "0" of a missing entry, and
// returns the widths read so far with restored false. A text that CellNumber cannot read counts as
// 0.
StoredWidths ReadColumnWidths(const std::string& section, int columns) {
    StoredWidths w;
    ISettingsStore& s = *host().settings;
    for (int i = 0; i < columns; ++i) {
        const std::string text = s.GetSetting(kSettingsApp, section, "ColWidth" + std::to_string(i), "0");
        double v = 0;
        try {
            v = CellNumber(text);
        } catch (const KelvoError&) {
        }
        // A width no screen could show is treated as not stored.
        if (!(v >= 1 && v <= 1e6)) return w;
        w.widths.push_back(static_cast<int>(v));
    }
    w.restored = true;
    return w;
}

// Writes ColWidth0, ColWidth1, .. in order, one per given width.
void SaveColumnWidths(const std::string& section, const std::vector<int>& widths) {
    for (std::size_t i = 0; i < widths.size(); ++i)
        host().settings->SaveSetting(kSettingsApp, section, "ColWidth" + std::to_string(i), std::to_string(widths[i]));
}
