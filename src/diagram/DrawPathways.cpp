// The pathway lines: which pathways are shown, folding those between the
// same two classes into one line coloured by transition group, the legend
// and the highlighting of one class and its neighbours.
#include <algorithm>
#include <vector>

#include "core/CSession.h"
#include "core/model/Model.h"
#include "diagram/Diagram.h"
#include "diagram/DiagramInternal.h"
#include "platform/host.h"

namespace {

// Turns the model's pathways into coloured lines on the class diagram and builds the legend text
// for what is shown. ReadDisplay reads the display settings into a Display. PathwayDrawer uses
// those settings to decide, pathway by pathway, whether it is shown, and merges the shown pathways
// between two classes into one table entry. DrawPathways walks the classes and passes each
// non-empty entry to DrawPathwayLine. Group lookups go through FirstGroups, which yields one group
// code or a shared mixed code one above session().MaxDistGrps. DrawPathways resets box colours and
// clears the line list first, so each call rebuilds the drawing.
bool EntrySet(const Model& m, int e) { return m.gShownTransGroups.InRange(e) && m.gShownTransGroups(e) != 0; }
int EntryValue(const Model& m, int e) { return m.gShownTransGroups.InRange(e) ? m.gShownTransGroups(e) : 0; }

// Group codes 1..3 black, 7 and 8 dark yellow, 9 dark green, 10 dark red,
// every other group and the mixed-group code dark blue.
std::vector<int16_t> GroupColours(int maxGroups) {
    // The table always has at least 11 entries so the fixed codes up to 10 can be indexed, and
    // reaches one past maxGroups so the mixed code maxGroups+1 is in range; e.g. maxGroups 5 gives
    // 11 entries, codes 7 to 10 keep the default 1 because set skips them, and t[6] is the mixed
    // colour.
    std::vector<int16_t> t(std::max(maxGroups + 1, 10) + 1, 1);
    t[0] = 0;
    auto set = [&](int g, int16_t colour) {
        if (g <= maxGroups) t[g] = colour;
    };
    for (int g : {1, 2, 3}) set(g, 0);
    set(7, 6);
    set(8, 6);
    set(9, 2);
    set(10, 4);
    t[maxGroups + 1] = 1;
    return t;
}

// Returns 0 when no group of the pathway's transition type qualifies, the group when one of the
// three group slots qualifies, and the mixed code as soon as a second slot qualifies. With shown
// given, a group counts only if the vector is true at its number; groups at or past its size are
// skipped.
int16_t FirstGroups(int16_t cls, int16_t pathway, const std::vector<bool>* shown) {
    const Model& m = model();
    const int16_t mixed = static_cast<int16_t>(session().MaxDistGrps + 1);
    const int type = m.gPathType.at(m.gCurPVT, cls, pathway);
    // A type outside 0..MaxDistCode is read as column 0 of the group table rather than indexing
    // gTransTypeIndex with it.
    const int t = type >= 0 && type <= MaxDistCode ? m.gTransTypeIndex(type) : 0;
    int16_t result = 0;
    for (int k = 1; k <= 3; ++k) {
        const int16_t g = m.gTransTypeGroups.InRange(k, t) ? m.gTransTypeGroups(k, t) : 0;
        if (g <= 0) continue;
        if (shown && (g >= static_cast<int>(shown->size()) || !(*shown)[g])) continue;
        if (result == 0)
            result = g;
        else
            return mixed;
    }
    return result;
}

// Display settings read from gShownTransGroups: three fixed slots for all, deterministic and
// all-probabilistic transitions, then one entry per transition group; shown is indexed by group
// number, and shownCount is the sum of the per-group entries, so a non-zero count means a group
// filter is in force.
struct Display {
    bool showAll = false, showDet = false, showAllProb = false;
    int shownCount = 0;
    std::vector<bool> shown;
};

Display ReadDisplay(const Model& m, int maxGroups, int numTTypes) {
    Display s;
    s.showAll = EntrySet(m, SlotAllTransitions);
    s.showDet = EntrySet(m, SlotDeterministic);
    s.showAllProb = EntrySet(m, SlotAllProbabilistic);
    s.shown.assign(maxGroups + 2, false);
    // With all transitions shown the per-group entries are not read, so shownCount stays 0 and
    // Collect uses every group. Entry e stands for group e-2, e.g. entry 5 marks group 3; only a
    // value of exactly 1 sets the flag.
    if (!s.showAll)
        for (int e = 3; e <= numTTypes; ++e) {
            const int v = EntryValue(m, e);
            s.shownCount += v;
            if (v == 1 && e - 2 < static_cast<int>(s.shown.size())) s.shown[e - 2] = true;
        }
    return s;
}

// Fills a per-class table for one source or target class at a time: each entry holds 0 for no
// line, a group code, or the mixed code, and Colour maps that code to a colour index. It holds
// references to the model and the display, so both must outlive it.
class PathwayDrawer {
public:
    PathwayDrawer(const Model& m, const Display& s)
        : m_(m), s_(s), mixed_(static_cast<int16_t>(session().MaxDistGrps + 1)),
          colours_(GroupColours(session().MaxDistGrps)), dest_(MaxClassSlots + 1, 0) {}

    int Classes() const { return std::min<int>(m_.gNumClasses, MaxClassSlots); }
    int Paths(int c) const {
        return std::min<int>(m_.gClassPathCount.at(m_.gCurPVT, c), m_.gPathType.UBound(3));
    }
    // Succession lines are drawn only when the pathway filter is not 0 and all or deterministic
    // transitions are shown.
    bool Successions() const { return m_.gPathwayFilter != 0 && (s_.showAll || s_.showDet); }

    void Clear() { std::fill(dest_.begin(), dest_.end(), 0); }

    // Steps 9 and 10 for pathway n of class c, entered in the table at index.
    void Collect(int c, int n, int index) {
        // The caller chooses the table index: the target class for outgoing lines, the source
        // class for incoming ones. With filter -1 a pathway shows when a group filter, all
        // transitions or all probabilistic transitions is chosen and G is positive; filter 0 keeps
        // only zero-probability pathways and 1 only positive ones, judged by the current region's
        // probability.
        if (index < 0 || index > MaxClassSlots) return;
        const int16_t G = s_.shownCount > 0 ? ShownPathwayGroup(c, n, s_.shown) : PathwayGroup(c, n);
        const int f = m_.gPathwayFilter;
        bool show = (s_.shownCount > 0 || s_.showAll || s_.showAllProb) && f == -1 && G > 0;
        if (!show && (f == 0 || f == 1)) {
            const double prob = m_.gPathProb.at(m_.gCurPVT, m_.gCurRegion, c, n).toNumber();
            show = f == 0 ? prob == 0 : prob > 0;
        }
        if (!show) return;
        // The first shown pathway sets the entry; a later one with a different code turns it into
        // the mixed code, e.g. groups 2 then 9 to the same class give mixed, which GroupColours
        // maps to 1.
        if (dest_[index] == 0)
            dest_[index] = G;
        else if (dest_[index] != G)
            dest_[index] = mixed_;
    }

    void CollectOutgoing(int c) {
        Clear();
        // Pathways of type 0 or below are skipped; the destination class comes from
        // gCurPathToClass.
        for (int n = 1; n <= Paths(c); ++n)
            if (m_.gPathType(m_.gCurPVT, c, n) > 0) Collect(c, n, m_.gCurPathToClass.at(c, n));
    }

    int16_t Entry(int d) const { return dest_[d]; }
    int16_t Colour(int d) const {
        const int code = dest_[d];
        // Codes past the colour table fall back to 1.
        return code < static_cast<int>(colours_.size()) ? colours_[code] : 1;
    }

    const Model& m_;
    const Display& s_;
    int16_t mixed_;
    std::vector<int16_t> colours_;
    std::vector<int16_t> dest_;
};

// Classes without a box on the grid are skipped without error.
void Highlight(int cls, RGBColour colour) {
    const int s = ClassBoxSlot(cls);
    if (s >= 0) HighlightBox(static_cast<int16_t>(s), colour);
}

}  // namespace

int16_t PathwayGroup(int16_t Cls, int16_t Pathway) { return FirstGroups(Cls, Pathway, nullptr); }

int16_t ShownPathwayGroup(int16_t Cls, int16_t Pathway, const std::vector<bool>& shown) {
    return FirstGroups(Cls, Pathway, &shown);
}

void HighlightBox(int16_t Slot, RGBColour Colour) {
    ClassBoxControl& b = Box(Slot);
    b.BackColor = Colour;
    for (BoxLabel* l : {&b.SStage, &b.CoverType, &b.Ages, &b.Class}) l->BackColor = Colour;
}

std::string PathwayLegend() {
    const Model& m = model();
    const Display s = ReadDisplay(m, session().MaxDistGrps, session().NumTTypes());
    std::string text;
    // The text is whichever of all, all-probabilistic or the deterministic-plus-group list
    // applies, followed by the filter text; an unknown filter adds nothing.
    if (s.showAll) {
        text = "All transitions,";
    } else if (s.showAllProb) {
        text = "All probabilistic transitions, ";
    } else {
        if (s.showDet) text = "Deterministic transitions, ";
        for (int e = 3; e <= session().NumTTypes(); ++e)
            if (EntryValue(m, e) == 1) {
                const int g = e - 2;
                // A group number without a name still adds a separator, with an empty name.
                text += (m.gTransGroupNames.InRange(g) ? m.gTransGroupNames(g) : std::string()) + ", ";
            }
    }
    switch (m.gPathwayFilter) {
        case -1: text += "All pathways"; break;
        case 1: text += "No zero probabilities"; break;
        case 0: text += "Only zero probabilities"; break;
        default: break;
    }
    return text;
}

void DrawPathways(int16_t Mode) {
    Model& m = model();
    Diagram& d = diagram();
    // A call made while drawing is already under way returns at once; the flag is cleared after
    // the try block whether or not an error was caught.
    if (d.DrawingPathways) return;
    // The lane maps and box attachment counts are redimensioned before any line is routed, because
    // AllocateLanes and AllocateAttachPoints count their bookings in them.
    d.gLaneMapA.Redim(9, 9, m.gLaneRows);
    d.gLaneMapB.Redim(m.gLaneRows, 9, 9);
    d.gBoxLanes.Redim(4, m.gMaxSlot, 7);
    d.DrawingPathways = true;
    try {
        // The first box that is not light grey gives the normal colour, kept across calls; every
        // box is then reset to it, so highlights from an earlier call disappear.
        if (!d.NormalBoxColour)
            for (int i = 0; i <= m.gMaxSlot; ++i)
                if (Box(i).BackColor != kLightGrey) {
                    d.NormalBoxColour = Box(i).BackColor;
                    break;
                }
        if (d.NormalBoxColour)
            for (int i = 0; i <= m.gMaxSlot; ++i) HighlightBox(static_cast<int16_t>(i), *d.NormalBoxColour);

        d.Lines.clear();
        d.ShownClass = Mode;
        const Display s = ReadDisplay(m, session().MaxDistGrps, session().NumTTypes());

        d.DisLabel = PathwayLegend();
        int32_t w = 0, h = 0;
        MeasureLabel(LabelKind::Legend, d.DisLabel, w, h);
        d.DisLabelLeft = Box(0).Left / 4.0f;
        d.DisLabelTop = h / 4.0f;

        PathwayDrawer p(m, s);
        const int N = p.Classes();
        // A Mode below 0 draws every class's outgoing lines and succession lines; otherwise Mode
        // is one class, coloured yellow, with the classes linked to it in light grey.
        if (Mode < 0) {
            for (int c = 1; c <= N; ++c) {
                p.CollectOutgoing(c);
                for (int to = 1; to <= N; ++to)
                    if (p.Entry(to) > 0) DrawPathwayLine(static_cast<int16_t>(c), static_cast<int16_t>(to), p.Colour(to));
                const int succ = m.gDetSuccessor(c);
                if (p.Successions() && succ != 0 && succ != c)
                    DrawSuccessionLine(static_cast<int16_t>(c), static_cast<int16_t>(succ), 2);
            }
        } else {
            const int16_t sc = Mode;
            Highlight(sc, kYellow);
            if (sc >= 1 && sc <= MaxClassSlots) {
                p.CollectOutgoing(sc);
                for (int to = 1; to <= N; ++to)
                    if (p.Entry(to) > 0) {
                        if (to != sc) Highlight(to, kLightGrey);
                        DrawPathwayLine(sc, static_cast<int16_t>(to), p.Colour(to));
                    }
                // The same table is reused for incoming pathways, now indexed by source class, so
                // it must be cleared between the two passes.
                p.Clear();
                for (int c = 1; c <= N; ++c)
                    for (int n = 1; n <= p.Paths(c); ++n)
                        if (m.gPathType(m.gCurPVT, c, n) > 0 && m.gCurPathToClass.at(c, n) == sc) p.Collect(c, n, c);
                for (int c = 1; c <= N; ++c)
                    if (p.Entry(c) > 0) {
                        if (c != sc) Highlight(c, kLightGrey);
                        DrawPathwayLine(static_cast<int16_t>(c), sc, p.Colour(c));
                    }
                if (p.Successions()) {
                    const int succ = m.gDetSuccessor(sc);
                    if (succ != 0 && succ != sc) {
                        Highlight(succ, kLightGrey);
                        DrawSuccessionLine(sc, static_cast<int16_t>(succ), 2);
                    }
                    for (int c = 1; c <= N; ++c)
                        if (m.gDetSuccessor(c) == sc && c != sc) {
                            Highlight(c, kLightGrey);
                            DrawSuccessionLine(static_cast<int16_t>(c), sc, 2);
                        }
                }
            }
        }
    } catch (const std::exception&) {
        MsgBox("An error occurred while drawing the lines.", mb::OKOnly, "ERROR: Line Drawing");
    }
    d.DrawingPathways = false;
    if (d.window) d.window->Refresh();
}
