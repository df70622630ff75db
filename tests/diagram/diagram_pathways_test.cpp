// Lane and attachment-point booking, the routes of the lines, and which
// pathways the drawing shows in which colour.
#include "diagram_fixture.h"

using namespace diagramtest;

namespace {

// Counts the recorded lines whose Succession flag equals the argument; the bool comparison adds 0
// or 1 per line, so the call is called once for succession lines and once for pathway lines.
int CountLines(bool succession) {
    int n = 0;
    for (const DiagramLine& l : diagram().Lines) n += l.Succession == succession;
    return n;
}

}  // namespace

// Classes A (row 1, column 1), C (row 1, column 2), D (row 1, column 3) and
// B (row 3, column 1), boxes placed from stored locations; no pathways.
class RoutingTest : public DiagramTest {
protected:
    // Stored locations 0, 16, 1 and 2 with eight slots to a row put class 2 (B) in row 3, column
    // 1, under class 1 (A), so lines between A and B stay in one column.
    RoutingTest() {
        AddClass(1, 1, 1, 0, 9, 0);
        AddClass(2, 1, 2, 0, 9, 0);
        AddClass(3, 1, 3, 0, 9, 0);
        AddClass(4, 1, 4, 0, 9, 0);
        StoreLocations({0, 16, 1, 2});
        Load();
        FreshBookings();
    }
    // Bookings are sized again before each case; the lane test relies on this to get lane 1 back
    // for every case.
    void FreshBookings() {
        d.gLaneMapA.Redim(9, 9, m.gLaneRows);
        d.gLaneMapB.Redim(m.gLaneRows, 9, 9);
        d.gBoxLanes.Redim(4, m.gMaxSlot, 7);
        d.Lines.clear();
    }
    // Box edges as floats in twips, so they compare directly with the points of a line's path.
    float Top(int slot) const { return static_cast<float>(diagram().Boxes[slot].Top); }
    float Bottom(int slot) const { return Top(slot) + diagram().Boxes[slot].Height; }
    float Left(int slot) const { return static_cast<float>(diagram().Boxes[slot].Left); }
    float Right(int slot) const { return Left(slot) + diagram().Boxes[slot].Width; }
};

TEST_F(RoutingTest, AttachPointsStartInTheMiddleAndNeverMixDirections) {
    int32_t a = 0, b = 0;
    // The first booking on an edge takes point 1, the middle; the second call on the same edges
    // moves on to point 2.
    AllocateAttachPoints(1, 3, 16, 0, a, b);
    EXPECT_EQ(a, d.gBoxLanePos(1, 16, 1));
    EXPECT_EQ(b, d.gBoxLanePos(3, 0, 1));
    EXPECT_EQ(a, std::lrint(Left(16) + 4 * d.BoxSize / 9));  // the middle of the edge
    a = b = 0;
    AllocateAttachPoints(1, 3, 16, 0, a, b);
    EXPECT_EQ(a, d.gBoxLanePos(1, 16, 2));
    EXPECT_EQ(b, d.gBoxLanePos(3, 0, 2));
    // Arriving at the top of slot 16 and leaving the bottom of slot 0: the
    // points used the other way round are passed over.
    a = b = 0;
    // Points 1 and 2 on these edges are booked for the other direction, so the reversed line gets
    // point 3 on each edge.
    AllocateAttachPoints(3, 1, 0, 16, a, b);
    EXPECT_EQ(a, d.gBoxLanePos(3, 0, 3));
    EXPECT_EQ(b, d.gBoxLanePos(1, 16, 3));
    // The sign of a booking records its direction: -1 for a line leaving through that point, 1 for
    // one arriving.
    EXPECT_EQ(d.gBoxLanes(1, 16, 1), -1);
    EXPECT_EQ(d.gBoxLanes(1, 16, 3), 1);
}

// Columns 1 to 3 and 2 to 4 overlap, so the second line needs lane 2; columns 1 to 2 and 4 to 5 do
// not, so both use lane 1.
TEST_F(RoutingTest, LanesAreSharedOnlyWhenTheColumnRangesOverlap) {
    struct Case {
        int c1, c2, c3, c4, secondLane;
    } cases[] = {{1, 3, 2, 4, 2}, {1, 2, 4, 5, 1}};
    for (const Case& c : cases) {
        FreshBookings();
        // Only the first output of each call is checked; the other outputs start at -1.
        float h1 = 0, h2 = 0, none = -1, none2 = -1, none3 = -1, none4 = -1, none5 = -1, none6 = -1;
        AllocateLanes(2, 2, c.c1, c.c2, h1, none, none2, none3);
        AllocateLanes(2, 2, c.c3, c.c4, h2, none4, none5, none6);
        EXPECT_FLOAT_EQ(h1, d.gLaneY(2, 1));
        EXPECT_FLOAT_EQ(h2, d.gLaneY(2, c.secondLane)) << c.c3;
    }
}

// Upward in one column, the six-point path leaves the top of B, runs up the lane right of column 1
// and enters the bottom of A; ArrowA lying 100 below the tip means the arrow points up.
TEST_F(RoutingTest, LineUpInTheSameColumnTurnsIntoTheGapOnTheRight) {
    DrawPathwayLine(2, 1, 0);  // B (row 3) to A (row 1)
    const DiagramLine* l = FindLine(2, 1);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->Path.size(), 6u);
    EXPECT_FLOAT_EQ(l->Path[0].y, Top(16));                  // leaves through the top
    EXPECT_FLOAT_EQ(l->Path[2].x, d.gLaneX(2, 1));           // the gap right of column 1
    EXPECT_GT(l->Path[2].x, Right(0));
    EXPECT_FLOAT_EQ(l->Path[5].y, Bottom(0));                // arrives through the bottom
    EXPECT_EQ(l->ArrowTip, l->Path[5]);
    EXPECT_FLOAT_EQ(l->ArrowA.y, l->ArrowTip.y + 100);       // points up
}

// Downward, the same shape mirrors: out of A's bottom, through the lane left of column 1, into B's
// top, arrow pointing down.
TEST_F(RoutingTest, LineDownInTheSameColumnUsesTheGapOnTheLeft) {
    DrawPathwayLine(1, 2, 0);
    const DiagramLine* l = FindLine(1, 2);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->Path.size(), 6u);
    EXPECT_FLOAT_EQ(l->Path[0].y, Bottom(0));
    EXPECT_FLOAT_EQ(l->Path[2].x, d.gLaneX(1, 1));
    EXPECT_LT(l->Path[2].x, Left(0));
    EXPECT_FLOAT_EQ(l->Path[5].y, Top(16));
    EXPECT_FLOAT_EQ(l->ArrowA.y, l->ArrowTip.y - 100);       // points down
}

// Rightward between neighbours the line leaves A's top and rises above the row; the way back
// leaves C's bottom and drops below it, arriving pointing up.
TEST_F(RoutingTest, NeighboursInARowGoOverToTheRightAndUnderToTheLeft) {
    DrawPathwayLine(1, 3, 0);  // A to C, on the right
    DrawPathwayLine(3, 1, 0);  // back
    const DiagramLine* right = FindLine(1, 3);
    const DiagramLine* left = FindLine(3, 1);
    ASSERT_TRUE(right && left);
    ASSERT_EQ(right->Path.size(), 4u);
    EXPECT_FLOAT_EQ(right->Path[0].y, Top(0));
    EXPECT_LT(right->Path[1].y, Top(0));
    EXPECT_FLOAT_EQ(right->ArrowA.y, right->ArrowTip.y - 100);  // arrives pointing down
    ASSERT_EQ(left->Path.size(), 4u);
    EXPECT_FLOAT_EQ(left->Path[0].y, Bottom(1));
    EXPECT_GT(left->Path[1].y, Bottom(1));
    EXPECT_FLOAT_EQ(left->ArrowA.y, left->ArrowTip.y + 100);    // arrives pointing up
}

// A self-transition is a circle of radius 200 centred 70 right of the box's right edge, on its
// bottom edge, and gets no arrow.
TEST_F(RoutingTest, TransitionBackToTheSameClassIsACircle) {
    DrawPathwayLine(1, 1, 0);
    const DiagramLine* l = FindLine(1, 1);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->Loop);
    EXPECT_FALSE(l->HasArrow);
    EXPECT_FLOAT_EQ(l->Radius, 200);
    EXPECT_EQ(l->Centre, (TwipPoint{Right(0) + 70, Bottom(0)}));
}

// Adjacent boxes are joined right edge to left edge at one height; with C between A and D the
// six-point path goes over the row to D's left edge; a class succeeding to itself gets no
// succession line.
TEST_F(RoutingTest, SuccessionLineIsStraightUnlessABoxStandsBetween) {
    DrawSuccessionLine(1, 3, 2);  // A to C, next to each other
    const DiagramLine* l = FindLine(1, 3, true);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->Path.size(), 2u);
    EXPECT_FLOAT_EQ(l->Path[0].x, Right(0));
    EXPECT_FLOAT_EQ(l->Path[1].x, Left(1));
    EXPECT_FLOAT_EQ(l->ArrowA.x, l->ArrowTip.x - 100);      // points right
    EXPECT_FLOAT_EQ(l->Path[0].y, l->Path[1].y);

    DrawSuccessionLine(1, 4, 2);  // A to D, C between them
    l = FindLine(1, 4, true);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->Path.size(), 6u);
    EXPECT_LT(l->Path[2].y, Top(0));                         // detours over the row
    EXPECT_FLOAT_EQ(l->Path[5].x, Left(2));

    DrawSuccessionLine(1, 1, 2);
    EXPECT_EQ(FindLine(1, 1, true), nullptr);
}

// In one column the four-point line goes from A's left side into the lane left of the column and
// enters B's left side pointing right.
TEST_F(RoutingTest, SuccessionLineInOneColumnRunsBesideIt) {
    DrawSuccessionLine(1, 2, 2);  // down: left sides, gap left of the column
    const DiagramLine* l = FindLine(1, 2, true);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->Path.size(), 4u);
    EXPECT_FLOAT_EQ(l->Path[0].x, Left(0));
    EXPECT_FLOAT_EQ(l->Path[1].x, d.gLaneX(1, 1));
    EXPECT_FLOAT_EQ(l->ArrowA.x, l->ArrowTip.x - 100);
}

class PathwaysTest : public DiagramTest {
protected:
    // A -> B -> C succession; the probabilistic pathways are added by each test.
    PathwaysTest() {
        // Pathway types 1 to 10 are given groups here; type 3 sits in two groups and type 10 in
        // group 0.
        AddClass(1, 1, 1, 0, 9, 2);
        AddClass(2, 1, 2, 10, 19, 3);
        AddClass(3, 1, 3, 20, 999, 3);
        m.gDetPredecessor(3) = 2;
        SetTypeGroups(1, 1);
        SetTypeGroups(2, 2);
        SetTypeGroups(3, 4, 9);
        SetTypeGroups(4, 9);
        SetTypeGroups(5, 10);
        SetTypeGroups(6, 7);
        SetTypeGroups(7, 5);
        SetTypeGroups(8, 3, 5);
        SetTypeGroups(9, 3, 6);
        SetTypeGroups(10, 0);
    }
    // Clears every shown flag, then sets the deterministic flag and each listed group, so the
    // drawing sees exactly this selection.
    void ShowOnlyGroups(std::initializer_list<int> groups, bool det = false) {
        m.gShownTransGroups.Fill(0);
        m.gShownTransGroups(SlotDeterministic) = det ? 1 : 0;
        for (int g : groups) m.gShownTransGroups(TransGroupSlot(g)) = 1;
    }
    // -1 stands for no probabilistic line between the two classes.
    int ColourOf(int from, int to) {
        const DiagramLine* l = FindLine(from, to);
        return l ? l->Colour : -1;
    }
};

// With no selection set, every pathway and both succession lines of A, B, C are drawn, the latter
// in colour 2.
TEST_F(PathwaysTest, FreshProjectShowsEverythingWithTheDefaultLegend) {
    AddPath(1, 1, 2);
    AddPath(2, 1, 1);
    m.gClassSlot(0) = -1;
    Load();
    EXPECT_EQ(d.DisLabel, "All transitions,All pathways");
    EXPECT_NE(FindLine(1, 2), nullptr);
    EXPECT_NE(FindLine(2, 1), nullptr);
    EXPECT_EQ(CountLines(false), 2);
    // Succession A -> B and B -> C in dark green; C succeeds to itself.
    EXPECT_EQ(CountLines(true), 2);
    EXPECT_EQ(FindLine(1, 2, true)->Colour, 2);
    EXPECT_EQ(FindLine(3, 3, true), nullptr);
}

TEST_F(PathwaysTest, PathwaysBetweenTwoClassesFoldIntoOneLineColouredByGroup) {
    struct Case {
        std::vector<int> types;
        int colour;
    } cases[] = {
        {{1, 2}, 1},  // two groups: dark blue
        {{1, 1}, 0},  // group 1 twice: black
        {{3}, 1},     // a type in groups 4 and 9: dark blue
        {{4}, 2},     // group 9: dark green
        {{5}, 4},     // group 10: dark red
        {{6}, 6},     // group 7: dark yellow
        {{7}, 1},     // any other group: dark blue
    };
    for (const Case& c : cases) {
        // Resetting class 1's pathway count drops the previous case's pathways before the new ones
        // are added and redrawn.
        m.gClassPathCount(1, 1) = 0;
        for (int t : c.types) AddPath(1, t, 3);
        Reload();
        // However many pathways the case adds, A to C gets a single line.
        EXPECT_EQ(CountLines(false), 1);
        EXPECT_EQ(ColourOf(1, 3), c.colour) << c.types[0];
    }
}

// Type 8 counts two ticked groups and comes out dark blue; type 9 counts only ticked group 3 and
// comes out black; type 1's group is unticked, so no line; deterministic is unticked, so no
// succession lines.
TEST_F(PathwaysTest, OnlyTickedGroupsDecideTheColour) {
    AddPath(1, 8, 2);  // groups 3 and 5
    AddPath(2, 9, 3);  // groups 3 and 6
    AddPath(3, 1, 1);  // group 1: not shown
    ShowOnlyGroups({3, 5});
    m.gClassSlot(0) = -1;
    Load();
    EXPECT_EQ(ColourOf(1, 2), 1);
    EXPECT_EQ(ColourOf(2, 3), 0);
    EXPECT_EQ(ColourOf(3, 1), -1);
    EXPECT_EQ(CountLines(true), 0);
    EXPECT_EQ(d.DisLabel, "G3, G5, All pathways");
}

// Filter 0 keeps only pathways of probability zero and also hides succession lines.
TEST_F(PathwaysTest, OnlyZeroProbabilitiesHidesSuccessionAndOtherPathways) {
    AddPath(1, 1, 2, 0.0);
    AddPath(2, 1, 3, 0.25);
    m.gPathwayFilter = 0;
    m.gClassSlot(0) = -1;
    Load();
    EXPECT_NE(FindLine(1, 2), nullptr);
    EXPECT_EQ(FindLine(2, 3), nullptr);
    EXPECT_EQ(CountLines(true), 0);
    EXPECT_EQ(d.DisLabel, "All transitions,Only zero probabilities");
}

// With deterministic ticked and no group ticked, the 0.5 pathway of type 5 is still drawn dark
// red, the zero pathway is hidden and both succession lines stay.
TEST_F(PathwaysTest, NoZeroProbabilitiesWithoutTickedGroups) {
    AddPath(1, 5, 2, 0.5);
    AddPath(2, 1, 3, 0.0);
    ShowOnlyGroups({}, true);
    m.gPathwayFilter = 1;
    m.gClassSlot(0) = -1;
    Load();
    EXPECT_EQ(ColourOf(1, 2), 4);
    EXPECT_EQ(FindLine(2, 3), nullptr);
    EXPECT_EQ(CountLines(true), 2);
}

// Groups are listed in ascending order, whatever order they were ticked in.
TEST_F(PathwaysTest, LegendOfDeterministicAndTwoGroups) {
    ShowOnlyGroups({5, 3}, true);
    m.gPathwayFilter = 1;
    EXPECT_EQ(PathwayLegend(), "Deterministic transitions, G3, G5, No zero probabilities");
    m.gShownTransGroups(SlotAllProbabilistic) = 1;
    // With all probabilistic ticked and filter 7, the legend ends in a bare separator with no
    // filter text.
    m.gPathwayFilter = 7;
    EXPECT_EQ(PathwayLegend(), "All probabilistic transitions, ");
}

// Class 2 is linked to 1 and 3 by succession and to 4 and 5 by pathways, so all four are its
// neighbours.
TEST_F(PathwaysTest, ShowingOneClassHighlightsItAndItsNeighbours) {
    AddClass(4, 2, 1, 0, 9, 0);
    AddClass(5, 3, 1, 0, 9, 0);
    AddPath(2, 1, 4);
    AddPath(5, 1, 2);
    AddPath(2, 1, 2);  // back to itself
    m.gClassSlot(0) = -1;
    Load();
    const RGBColour normal = *d.NormalBoxColour;
    EXPECT_EQ(normal, kBoxDesignColour);
    DrawPathways(2);
    auto colourOf = [&](int c) { return Box(SlotOfClass(c)).BackColor; };
    // The highlight covers both the box and its letters caption.
    EXPECT_EQ(colourOf(2), kYellow);
    EXPECT_EQ(Box(SlotOfClass(2)).Class.BackColor, kYellow);
    for (int c : {1, 3, 4, 5}) EXPECT_EQ(colourOf(c), kLightGrey) << c;
    EXPECT_NE(FindLine(2, 4), nullptr);
    EXPECT_NE(FindLine(5, 2), nullptr);
    EXPECT_NE(FindLine(2, 3, true), nullptr);
    EXPECT_NE(FindLine(1, 2, true), nullptr);
    int loops = 0;
    for (const DiagramLine& l : d.Lines) loops += l.Loop;
    EXPECT_EQ(loops, 2);  // drawn going out and coming in
    // Drawing with -1 shows the whole diagram and gives every box its normal colour again.
    DrawPathways(-1);
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(colourOf(c), normal) << c;
}

TEST_F(PathwaysTest, ErrorInTheDrawingIsReportedAndKeepsTheLinesSoFar) {
    AddPath(1, 1, 2);
    AddPath(2, 1, 3);
    m.gClassSlot(0) = -1;
    Load();
    m.gPathwayFilter = 1;
    // A probability that is not a number makes the drawing fail partway through.
    m.gPathProb(1, 1, 2, 1) = Variant(std::string("not a number"));
    shown().clear();
    DrawPathways(-1);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, "An error occurred while drawing the lines.");
    EXPECT_EQ(shown()[0].title, "ERROR: Line Drawing");
    EXPECT_NE(FindLine(1, 2), nullptr);
    // After the failure the drawing-pathways flag is cleared, and the line drawn before it stays.
    EXPECT_FALSE(d.DrawingPathways);
}
