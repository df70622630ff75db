// Lines between boxes run through the gaps between rows and columns, on
// lanes and attachment points booked line by line, the middle ones first.
#include <algorithm>

#include "core/model/Model.h"
#include "diagram/Diagram.h"
#include "diagram/DiagramInternal.h"

namespace {

// Routes each diagram line through the gaps between box rows and columns and appends it to the
// diagram's line list. Pathway lines end vertically at a box's top or bottom side; succession
// lines end horizontally at its left or right side. Each route first books attachment points on
// both boxes with AllocateAttachPoints, then lanes in the gaps with AllocateLanes, counting use in
// tables that DrawPathways redimensions before each drawing. Anything left unbooked falls back to
// the middle point or lane. All positions come from PlaceBoxes, which must have run first.
enum class Arrow { None, Up, Down, Right, Left };

// The head's two base points lie 100 units back from the tip and 50 to either side; with y growing
// down the page, an Up arrow has its base at y+100, below the tip.
void AddArrow(DiagramLine& line, float x, float y, Arrow a) {
    line.HasArrow = a != Arrow::None;
    line.ArrowTip = {x, y};
    switch (a) {
        case Arrow::Up: line.ArrowA = {x + 50, y + 100}; line.ArrowB = {x - 50, y + 100}; break;
        case Arrow::Down: line.ArrowA = {x + 50, y - 100}; line.ArrowB = {x - 50, y - 100}; break;
        case Arrow::Right: line.ArrowA = {x - 100, y + 50}; line.ArrowB = {x - 100, y - 50}; break;
        case Arrow::Left: line.ArrowA = {x + 100, y + 50}; line.ArrowB = {x + 100, y - 50}; break;
        case Arrow::None: break;
    }
}

// A point or lane that could not be booked within the limits falls back
// on the middle one, so that the line is still drawn.
void FallBackPoints(int fromSide, int toSide, int fromSlot, int toSlot, int32_t& a, int32_t& b) {
    const Diagram& d = diagram();
    // Point index 1 is the middle of the seven, since LaneOrder(7,1) is 4.
    if (a == 0) a = d.gBoxLanePos(fromSide, fromSlot, 1);
    if (b == 0) b = d.gBoxLanePos(toSide, toSlot, 1);
}
// Zero marks a lane that AllocateLanes could not book.
float Lane(float booked, float middle) { return booked != 0 ? booked : middle; }

struct Ends {
    int fromSlot, toSlot;
    BoxPlace from, to;
};

bool FindEnds(int16_t From, int16_t To, Ends& e) {
    e.fromSlot = ClassBoxSlot(From);
    e.toSlot = ClassBoxSlot(To);
    if (e.fromSlot < 0 || e.toSlot < 0) return false;
    e.from = FindBoxPlace(e.fromSlot);
    e.to = FindBoxPlace(e.toSlot);
    // A box that matches no grid column gets row 0 from FindBoxPlace, so this test rejects it too.
    return e.from.row > 0 && e.to.row > 0;
}

}  // namespace

int ClassBoxSlot(int c) {
    const Model& m = model();
    if (c < 1 || c > MaxClassSlots) return -1;
    const int s = m.gClassSlot(c);
    // The slot must point back to the same class in gSlotClass, so a stale or mismatched slot
    // gives -1 instead of the wrong box.
    if (s < 0 || s > m.gMaxSlot || !m.gSlotClass.InRange(s) || m.gSlotClass(s) != c || !BoxExists(s)) return -1;
    return s;
}

BoxPlace FindBoxPlace(int slot) {
    const Model& m = model();
    const Diagram& d = diagram();
    const ClassBoxControl& b = Box(slot);
    BoxPlace p;
    // Column and row are found by exact match of the box's Left and Top with the grid positions
    // written by PlaceBoxes.
    for (int k = 1; k <= 8; ++k)
        if (d.gColumnX(k) == b.Left) {
            p.column = k;
            break;
        }
    for (int r = 1; r <= m.gDiagramRows && r <= d.gRowGapY.UBound(); ++r)
        if (d.gRowGapY(r) == b.Top) {
            p.row = r;
            break;
        }
    // Without a column the row is cleared too, so callers need only test row > 0.
    if (p.column == 0) p.row = 0;
    return p;
}

// Sides are 1 top, 2 right, 3 bottom, 4 left, each with seven points. A leaving line subtracts one
// from its point on the source side and an arriving line adds one on the target side, so each
// point serves lines of only one direction. FromPos and ToPos must be 0 on entry and stay 0 when
// nothing could be booked.
void AllocateAttachPoints(int FromSide, int ToSide, int FromSlot, int ToSlot, int32_t& FromPos, int32_t& ToPos) {
    Diagram& d = diagram();
    auto& L = d.gBoxLanes;
    int fromUsed = 0, toUsed = 0;
    for (int p = 1; p <= 7; ++p) {
        if (L(FromSide, FromSlot, p) < 0) ++fromUsed;
        if (L(ToSide, ToSlot, p) > 0) ++toUsed;
    }
    // The first pass looks for the same point index on both boxes and accepts a point holding
    // fewer than k lines; raising k from 1 to 10 fills unused points before shared ones, and p
    // runs from the middle outward through LaneOrder.
    for (int k = 1; k <= 10; ++k)
        for (int p = 1; p <= 7; ++p) {
            const int u = L(FromSide, FromSlot, p), v = L(ToSide, ToSlot, p);
            if ((fromUsed < 6 || u < 0) && (toUsed < 6 || v > 0) && -k < u && u <= 0 && 0 <= v && v < k) {
                FromPos = d.gBoxLanePos(FromSide, FromSlot, p);
                ToPos = d.gBoxLanePos(ToSide, ToSlot, p);
                --L(FromSide, FromSlot, p);
                ++L(ToSide, ToSlot, p);
                return;
            }
        }
    // The second pass books each end separately, under the same limits, when no single index
    // suited both.
    for (int k = 1; k <= 10; ++k)
        for (int p = 1; p <= 7; ++p) {
            const int u = L(FromSide, FromSlot, p), v = L(ToSide, ToSlot, p);
            if (FromPos == 0 && (u < 0 || fromUsed < 6) && -k < u && u <= 0) {
                FromPos = d.gBoxLanePos(FromSide, FromSlot, p);
                --L(FromSide, FromSlot, p);
            }
            if (ToPos == 0 && (v > 0 || toUsed < 6) && 0 <= v && v < k) {
                ToPos = d.gBoxLanePos(ToSide, ToSlot, p);
                ++L(ToSide, ToSlot, p);
            }
            if (FromPos > 0 && ToPos > 0) return;
        }
}

// A lane argument of 0 asks for a lane; any other value, such as -1, declines it. Horizontal lanes
// are counted in gLaneMapB over the column span and vertical ones in gLaneMapA over the row span,
// and a lane is busy at load k if any cell of its span already holds k lines.
void AllocateLanes(int RowGapA, int RowGapB, int ColGapA, int ColGapB, float& LaneYA, float& LaneYB, float& LaneXA,
                   float& LaneXB) {
    Diagram& d = diagram();
    const int c1 = std::min(ColGapA, ColGapB), c2 = std::max(ColGapA, ColGapB);
    const int r1 = std::min(RowGapA, RowGapB), r2 = std::max(RowGapA, RowGapB);
    const bool wantYA = LaneYA == 0, wantYB = LaneYB == 0, wantXA = LaneXA == 0, wantXB = LaneXB == 0;
    auto busyH = [&](int gap, int j, int k) {
        for (int c = c1; c <= c2; ++c)
            if (d.gLaneMapB(gap, j, c) >= k) return true;
        return false;
    };
    auto busyV = [&](int gap, int j, int k) {
        for (int r = r1; r <= r2; ++r)
            if (d.gLaneMapA(gap, j, r) >= k) return true;
        return false;
    };
    auto bookH = [&](int gap, int j, float& out) {
        out = d.gLaneY(gap, j);
        for (int c = c1; c <= c2; ++c) ++d.gLaneMapB(gap, j, c);
    };
    auto bookV = [&](int gap, int j, float& out) {
        out = d.gLaneX(gap, j);
        for (int r = r1; r <= r2; ++r) ++d.gLaneMapA(gap, j, r);
    };
    // Lanes are tried from the middle of the gap outward, so lightly used central lanes are chosen
    // first; a lane still unbooked after load 10 stays 0 for the caller's fallback.
    for (int k = 1; k <= 10; ++k)
        for (int j = 1; j <= 9; ++j) {
            if (wantYA && LaneYA == 0 && !busyH(RowGapA, j, k)) bookH(RowGapA, j, LaneYA);
            if (wantYB && LaneYB == 0 && !busyH(RowGapB, j, k)) bookH(RowGapB, j, LaneYB);
            if (wantXA && LaneXA == 0 && !busyV(ColGapA, j, k)) bookV(ColGapA, j, LaneXA);
            if (wantXB && LaneXB == 0 && !busyV(ColGapB, j, k)) bookV(ColGapB, j, LaneXB);
            if (LaneYA != 0 && LaneYB != 0 && LaneXA != 0 && LaneXB != 0) return;
        }
}

void DrawPathwayLine(int16_t From, int16_t To, int16_t Colour) {
    Diagram& d = diagram();
    Ends e;
    if (!FindEnds(From, To, e)) return;
    DiagramLine line;
    line.From = From;
    line.To = To;
    line.Colour = Colour;
    const ClassBoxControl& fb = Box(e.fromSlot);
    const ClassBoxControl& tb = Box(e.toSlot);
    // A line from a class to itself is a circle of radius 200 beside the box's lower right corner,
    // with no routing.
    if (e.fromSlot == e.toSlot) {
        line.Loop = true;
        line.Centre = {static_cast<float>(fb.Left + fb.Width + 70), static_cast<float>(fb.Top + fb.Height)};
        line.Radius = 200;
        d.Lines.push_back(line);
        return;
    }
    const int rF = e.from.row, rT = e.to.row, cF = e.from.column, cT = e.to.column;
    int32_t X1 = 0, X2 = 0;
    float Y1 = 0, Y2 = 0;
    float H = 0, A = 0, B = 0, V = 0, none = -1;
    bool threeLanes = false;
    Arrow arrow;
    auto points = [&](int fs, int ts) {
        AllocateAttachPoints(fs, ts, e.fromSlot, e.toSlot, X1, X2);
        FallBackPoints(fs, ts, e.fromSlot, e.toSlot, X1, X2);
    };
    auto oneLane = [&](int gap) {
        AllocateLanes(gap, gap, cF, cT, H, none, none, none);
        H = Lane(H, d.gLaneY(gap, 1));
    };
    auto threeLane = [&](int gapA, int gapB, int vGap) {
        threeLanes = true;
        float unused = -1;
        AllocateLanes(gapA, gapB, vGap, cT, A, B, V, unused);
        A = Lane(A, d.gLaneY(gapA, 1));
        B = Lane(B, d.gLaneY(gapB, 1));
        V = Lane(V, d.gLaneX(vGap, 1));
    };
    // A target in a higher row is left from the top and entered from the bottom. Adjacent rows
    // share gap rF; otherwise the line takes a vertical lane in the column gap right (cF+1) or
    // left (cF) of the source column, then gap rT+1 below the target.
    if (rF > rT) {
        points(1, 3);
        Y1 = static_cast<float>(d.gRowGapY(rF));
        Y2 = static_cast<float>(tb.Top + tb.Height);
        arrow = Arrow::Up;
        if (rT == rF - 1)
            oneLane(rF);
        else
            threeLane(rF, rT + 1, cF <= cT ? cF + 1 : cF);
    } else if (rF < rT) {
        points(3, 1);
        Y1 = static_cast<float>(fb.Top + fb.Height);
        Y2 = static_cast<float>(d.gRowGapY(rT));
        arrow = Arrow::Down;
        if (rT == rF + 1)
            oneLane(rT);
        else
            threeLane(rF + 1, rT, cF < cT ? cF + 1 : cF);
    } else if (cT < cF) {
        points(3, 3);
        Y1 = Y2 = static_cast<float>(fb.Top + fb.Height);
        oneLane(rF + 1);
        arrow = Arrow::Up;
    } else {
        points(1, 1);
        Y1 = Y2 = static_cast<float>(d.gRowGapY(rF));
        oneLane(rF);
        arrow = Arrow::Down;
    }
    const float x1 = static_cast<float>(X1), x2 = static_cast<float>(X2);
    // Three-lane route: to lane A, across to V, along V to lane B, across to the target's point
    // and into it; otherwise one horizontal lane H.
    if (threeLanes)
        line.Path = {{x1, Y1}, {x1, A}, {V, A}, {V, B}, {x2, B}, {x2, Y2}};
    else
        line.Path = {{x1, Y1}, {x1, H}, {x2, H}, {x2, Y2}};
    AddArrow(line, x2, Y2, arrow);
    d.Lines.push_back(std::move(line));
}

void DrawSuccessionLine(int16_t From, int16_t To, int16_t Colour) {
    // Succession lines need two different boxes; a self-succession draws nothing.
    if (From == To) return;
    Diagram& d = diagram();
    Ends e;
    if (!FindEnds(From, To, e) || e.fromSlot == e.toSlot) return;
    DiagramLine line;
    line.From = From;
    line.To = To;
    line.Colour = Colour;
    line.Succession = true;
    const ClassBoxControl& fb = Box(e.fromSlot);
    const ClassBoxControl& tb = Box(e.toSlot);
    const int F = e.from.column, T = e.to.column, rF = e.from.row, rT = e.to.row;
    float X1 = 0, X2 = 0;
    // The attachment points here give y positions on the left and right sides, so Y1 and Y2 are
    // booked while X1 and X2 are box edges.
    int32_t Y1 = 0, Y2 = 0;
    Arrow arrow;
    auto points = [&](int fs, int ts) {
        AllocateAttachPoints(fs, ts, e.fromSlot, e.toSlot, Y1, Y2);
        FallBackPoints(fs, ts, e.fromSlot, e.toSlot, Y1, Y2);
    };
    // One vertical lane in gap g, over the rows of the two boxes.
    auto oneLane = [&](int g) {
        float V = 0, none = -1, none2 = -1, none3 = -1;
        AllocateLanes(rF, rT, g, g, none, none2, V, none3);
        V = Lane(V, d.gLaneX(g, 1));
        const float y1 = static_cast<float>(Y1), y2 = static_cast<float>(Y2);
        line.Path = {{X1, y1}, {V, y1}, {V, y2}, {X2, y2}};
    };
    auto threeLane = [&](int gf, int gt, int hGap) {
        float H = 0, none = -1, V1 = 0, V2 = 0;
        AllocateLanes(hGap, rF, gf, gt, H, none, V1, V2);
        H = Lane(H, d.gLaneY(hGap, 1));
        V1 = Lane(V1, d.gLaneX(gf, 1));
        V2 = Lane(V2, d.gLaneX(gt, 1));
        const float y1 = static_cast<float>(Y1), y2 = static_cast<float>(Y2);
        line.Path = {{X1, y1}, {V1, y1}, {V1, H}, {V2, H}, {V2, y2}, {X2, y2}};
    };
    if (F != T) {
        int gf, gt;
        // Moving right leaves the source's right side (2) and enters the target's left side (4);
        // gf and gt are the column gaps on the facing sides, e.g. F=2 and T=5 give gaps 3 and 5.
        if (F < T) {
            X1 = static_cast<float>(fb.Left + fb.Width);
            X2 = static_cast<float>(d.gColumnX(T));
            points(2, 4);
            arrow = Arrow::Right;
            gf = F + 1;
            gt = T;
        } else {
            X1 = static_cast<float>(d.gColumnX(F));
            X2 = static_cast<float>(tb.Left + tb.Width);
            points(4, 2);
            arrow = Arrow::Left;
            gf = F;
            gt = T + 1;
        }
        // In one row a straight segment is used unless a visible box stands between the two
        // columns; then the line detours through the row gap above.
        if (rF == rT) {
            bool between = false;
            for (int k = std::min(F, T) + 1; k < std::max(F, T); ++k) {
                const int s = SlotOf(rF, k);
                if (BoxExists(s) && Box(s).Visible) between = true;
            }
            if (!between)
                line.Path = {{X1, static_cast<float>(Y1)}, {X2, static_cast<float>(Y2)}};
            else
                threeLane(gf, gt, rF);
        } else if (gf == gt) {
            oneLane(gf);
        } else {
            // The horizontal lane is the gap above the target row when the target is lower, else
            // the gap below it.
            threeLane(gf, gt, rT > rF ? rT : rT + 1);
        }
    } else if (rT > rF) {
        X1 = X2 = static_cast<float>(d.gColumnX(F));
        points(4, 4);
        oneLane(F);
        arrow = Arrow::Right;
    } else {
        X1 = X2 = static_cast<float>(fb.Left + fb.Width);
        points(2, 2);
        oneLane(F + 1);
        arrow = Arrow::Left;
    }
    AddArrow(line, X2, static_cast<float>(Y2), arrow);
    d.Lines.push_back(std::move(line));
}
