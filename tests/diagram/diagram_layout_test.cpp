// Slots, rows of boxes, arrangement from stored locations and automatic
// placement, box geometry and what each box shows.
#include "diagram_fixture.h"

using namespace diagramtest;

TEST(DiagramGrid, LaneOrderStartsInTheMiddleAndAlternatesOutward) {
    const int l9[] = {5, 4, 6, 3, 7, 2, 8, 1, 9};
    const int l7[] = {4, 3, 5, 2, 6, 1, 7};
    for (int j = 1; j <= 9; ++j) EXPECT_EQ(LaneOrder(9, j), l9[j - 1]) << j;
    for (int j = 1; j <= 7; ++j) EXPECT_EQ(LaneOrder(7, j), l7[j - 1]) << j;
}

TEST_F(DiagramTest, CanvasOfNoRowsHasTheMinimumHeightPlusTheFrame) {
    m.gDiagramRows = 0;
    d.Window.Width = 900;  // wants (0 + 1) / 9 x 900 = 100: below the minimum
    SizeDiagramCanvas();
    EXPECT_NEAR(d.pictHeight, 1083.55f + 450, 0.01);
    EXPECT_FLOAT_EQ(d.pictWidth, d.Window.ScaleWidth() - 255);
}

TEST_F(DiagramTest, CanvasHeightStaysBetweenMinimumAndMainWindow) {
    struct Case {
        int rows;
        float width, mainInner, expected;
    } cases[] = {
        {2, 9000, 12000, 3000},            // wanted 3000 lies between min 3250.65 and M? below min -> min
        {2, 18000, 12000, 6000},           // wanted 6000 is between min and M
        {2, 90000, 12000, 12000},          // wanted above M: M
        {10, 18000, 5000, 11919.05f},      // main window shorter than the minimum: the minimum
    };
    cases[0].expected = 3 * 650 * 1.667f;
    for (const Case& c : cases) {
        m.gDiagramRows = static_cast<int16_t>(c.rows);
        d.Window.Width = c.width;
        d.Window.MainInnerHeight = c.mainInner;
        SizeDiagramCanvas();
        EXPECT_NEAR(d.pictHeight - 450, c.expected, 0.05) << c.rows << " " << c.width;
    }
}

TEST_F(DiagramTest, StoredLocationsPutBoxesInTheirSlots) {
    AddClass(1, 1, 1, 0, 9, 2);
    AddClass(2, 1, 2, 10, 19, 3);
    AddClass(3, 1, 3, 20, 999, 3);
    StoreLocations({0, 8, 16});
    Load();
    EXPECT_EQ(m.gDiagramRows, 3);
    EXPECT_EQ(m.gDiagramColumns, 1);
    EXPECT_EQ(m.gClassSlot(0), 1);
    for (int c = 1; c <= 3; ++c) {
        const int s = (c - 1) * 8;
        EXPECT_EQ(SlotOfClass(c), s);
        EXPECT_EQ(m.gSlotClass(s), c);
        EXPECT_EQ(m.gSlotOccupied(s), 1);
        EXPECT_TRUE(Box(s).Visible);
        EXPECT_EQ(Box(s).Left, d.gColumnX(1));
        EXPECT_EQ(Box(s).Top, d.gRowGapY(c));
    }
    EXPECT_EQ(Box(0).Class.Caption, "A");
    EXPECT_EQ(Box(16).Class.Caption, "C");
}

TEST_F(DiagramTest, ClassWithoutStoredLocationGetsNoBoxAndLocationsBeyondTheGridAreIgnored) {
    AddClass(1, 1, 1, 0, 9, 1);
    AddClass(2, 2, 1, 0, 9, 2);
    AddClass(3, 3, 1, 0, 9, 3);
    StoreLocations({3, 0, 0});
    m.gClassSlot(2) = 0;
    m.gClassSlot(3) = 999;
    Load();
    EXPECT_EQ(m.gDiagramRows, 1);
    EXPECT_EQ(m.gSlotClass(3), 1);
    EXPECT_EQ(m.gSlotClass(0), 0);
    EXPECT_EQ(m.gClassExists(1), 1);
    EXPECT_EQ(m.gClassExists(2), 0);
    EXPECT_EQ(m.gClassExists(3), 0);
    EXPECT_EQ(m.gDiagramColumns, 4);
}

TEST_F(DiagramTest, SingleChainFillsRowsInSuccessionOrder) {
    for (int c = 1; c <= 20; ++c) AddClass(c, 1, c, 0, 9, c < 20 ? c + 1 : 0);
    m.gClassSlot(0) = -1;
    Load();
    EXPECT_EQ(m.gDiagramRows, 3);
    EXPECT_EQ(m.gDiagramColumns, 8);
    for (int c = 1; c <= 20; ++c) EXPECT_EQ(SlotOfClass(c), c - 1) << c;
    EXPECT_EQ(m.gClassSlot(0), 0);
}

TEST_F(DiagramTest, ClassesWithoutSuccessorsFillEightToARowInClassOrder) {
    for (int c = 1; c <= 11; ++c) AddClass(c, 1, c, 0, 9, 0);
    m.gClassSlot(0) = -1;
    Load();
    EXPECT_EQ(m.gDiagramRows, 2);
    for (int c = 1; c <= 11; ++c) EXPECT_EQ(SlotOfClass(c), c - 1) << c;
}

TEST_F(DiagramTest, SingleBoxOfAChainMovesNextToItsSuccessor) {
    // Chain A..D fills row 1. E succeeds into D: its chain is one box, and
    // with no free place in another row it moves along row 2 to the column
    // before D's. F succeeds into itself: alone in row 3, it moves up into
    // the place E left in row 2, and row 3 is given back.
    for (int c = 1; c <= 4; ++c) AddClass(c, 1, c, 0, 9, c < 4 ? c + 1 : 0);
    AddClass(5, 2, 1, 0, 9, 4);
    m.gDetPredecessor(4) = 3;
    AddClass(6, 3, 1, 0, 9, 6);
    m.gClassSlot(0) = -1;
    Load();
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(SlotOfClass(c), c - 1);
    EXPECT_EQ(SlotOfClass(5), SlotOf(2, 3));
    EXPECT_EQ(SlotOfClass(6), SlotOf(2, 1));
    EXPECT_EQ(m.gDiagramRows, 2);
    EXPECT_EQ(m.gSlotClass(SlotOf(2, 1)), 6);
    EXPECT_EQ(m.gSlotOccupied(SlotOf(2, 2)), 0);
}

TEST_F(DiagramTest, TwoChainsJoiningAtASharedClass) {
    // A -> B -> C -> D and E -> F -> C: the second chain stops before C.
    AddClass(1, 1, 1, 0, 9, 2);
    AddClass(2, 1, 2, 0, 9, 3);
    AddClass(3, 1, 3, 0, 9, 4);
    AddClass(4, 1, 4, 0, 9, 0);
    AddClass(5, 2, 1, 0, 9, 6);
    AddClass(6, 2, 2, 0, 9, 3);
    m.gDetPredecessor(3) = 2;
    m.gClassSlot(0) = -1;
    Load();
    EXPECT_EQ(SlotOfClass(5), SlotOf(2, 1));
    EXPECT_EQ(SlotOfClass(6), SlotOf(2, 2));
    EXPECT_EQ(m.gDiagramRows, 2);
}

TEST_F(DiagramTest, TooManyRowsPlacesTheRestInFreeSlotsOnce) {
    // 70 chains of two: every chain starts a row, so 60 rows are not enough.
    for (int k = 0; k < 70; ++k) {
        AddClass(2 * k + 1, k + 1, 1, 0, 9, 2 * k + 2);
        AddClass(2 * k + 2, k + 1, 2, 10, 99, 0);
    }
    m.gClassSlot(0) = -1;
    Load();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, "Too many rows. Remaining classes will be placed in available slots.");
    EXPECT_EQ(shown()[0].style, mb::OKOnly);
    EXPECT_EQ(m.gDiagramRows, 60);
    std::vector<int> seen(480, 0);
    for (int c = 1; c <= 140; ++c) {
        const int s = SlotOfClass(c);
        ASSERT_GE(s, 0);
        ASSERT_LE(s, 479);
        EXPECT_EQ(m.gSlotClass(s), c);
        EXPECT_EQ(++seen[s], 1) << "slot " << s << " used twice";
        // Every box lies within the columns laid out.
        EXPECT_LE(SlotColumn(s), m.gDiagramColumns) << c;
    }
}

TEST_F(DiagramTest, TooManyRowsIsSilentInABatchRun) {
    for (int k = 0; k < 62; ++k) {
        AddClass(2 * k + 1, k + 1, 1, 0, 9, 2 * k + 2);
        AddClass(2 * k + 2, k + 1, 2, 10, 99, 0);
    }
    runSettings().gBatchRunning = true;
    m.gClassSlot(0) = -1;
    Load();
    EXPECT_TRUE(shown().empty());
    for (int c = 1; c <= 124; ++c) EXPECT_EQ(m.gSlotClass(SlotOfClass(c)), c);
}

TEST_F(DiagramTest, BoxSizeIsKeptBetween650And850) {
    // No rows: the largest box.
    m.gDiagramRows = 0;
    PlaceBoxes();
    EXPECT_FLOAT_EQ(d.BoxSize, 850);
    // 60 rows on a short canvas: the smallest.
    for (int r = 1; r <= 60; ++r) LoadClassBoxes(static_cast<int16_t>(r));
    d.Window.Width = 900;
    d.Window.MainInnerHeight = 100;
    PlaceBoxes();
    EXPECT_EQ(m.gMaxSlot, 479);
    EXPECT_GE(d.BoxSize, 650);
    EXPECT_LT(d.BoxSize, 670);
    EXPECT_EQ(Box(479).Width, static_cast<int32_t>(d.BoxSize));
    EXPECT_EQ(Box(479).Top, d.gRowGapY(60));
}

TEST_F(DiagramTest, BoxGeometryLanesAndAttachmentPoints) {
    for (int c = 1; c <= 3; ++c) AddClass(c, 1, c, 0, 9, 0);
    m.gClassSlot(0) = -1;
    Load();
    const float B = d.BoxSize;
    const int32_t size = static_cast<int32_t>(B);
    EXPECT_EQ(Box(1).Width, size);
    EXPECT_EQ(Box(1).Left - Box(0).Left, d.gColumnX(2) - d.gColumnX(1));
    // Lane 1 lies in the middle of the gap above its row, lane 2 below it
    // and lane 3 above it.
    const float A = (d.Window.Height - B) / 2;
    EXPECT_NEAR(d.gLaneY(1, 1), d.gRowGapY(1) - A / 2, 1);
    EXPECT_GT(d.gLaneY(1, 2), d.gLaneY(1, 1));
    EXPECT_LT(d.gLaneY(1, 3), d.gLaneY(1, 1));
    // Point 1 of the top edge is the middle of the box: 4 ninths in.
    EXPECT_EQ(d.gBoxLanePos(1, 0, 1), std::lrint(Box(0).Left + 4 * B / 9));
    EXPECT_EQ(d.gBoxLanePos(2, 0, 2), std::lrint(Box(0).Top + 3 * B / 9));
}

TEST_F(DiagramTest, RowsOfBoxesGoIntoReserveWhileRedrawingAndComeBack) {
    LoadClassBoxes(1);
    LoadClassBoxes(2);
    LoadClassBoxes(3);
    EXPECT_EQ(m.gMaxSlot, 23);
    const int created = d.BoxesCreated;
    m.gDiagramRedrawing = -1;
    LoadClassBoxes(3);
    EXPECT_EQ(d.ReserveLow, 3);
    EXPECT_EQ(d.ReserveHigh, 3);
    EXPECT_TRUE(BoxExists(20));
    m.gDiagramRedrawing = 0;
    LoadClassBoxes(3);
    EXPECT_EQ(d.BoxesCreated, created);
    EXPECT_EQ(d.ReserveLow, 0);
    EXPECT_EQ(m.gDiagramRows, 3);
    EXPECT_FALSE(Box(20).Visible);
    // Removing without redrawing destroys the boxes.
    LoadClassBoxes(3);
    EXPECT_FALSE(BoxExists(20));
    EXPECT_TRUE(BoxExists(0));
}

TEST_F(DiagramTest, RemovingARowMovesTheRowsBelowUp) {
    for (int r = 1; r <= 3; ++r) LoadClassBoxes(static_cast<int16_t>(r));
    m.gSlotClass.Redim(23);
    m.gSlotOccupied.Redim(23);
    m.gSlotClass(17) = 5;
    m.gSlotOccupied(17) = 1;
    m.gClassSlot(5) = 17;
    LoadClassBoxes(2);
    EXPECT_EQ(m.gDiagramRows, 2);
    EXPECT_EQ(m.gMaxSlot, 15);
    EXPECT_EQ(m.gSlotClass(9), 5);
    EXPECT_EQ(m.gSlotOccupied(9), 1);
    EXPECT_EQ(m.gSlotClass(17), 0);
    EXPECT_EQ(m.gClassSlot(5), 9);
}

TEST(DiagramBoxes, AgesCaption) {
    EXPECT_EQ(AgesCaption(0, 39), "0-39");
    EXPECT_EQ(AgesCaption(40, 1000), "40-");
    EXPECT_EQ(AgesCaption(40, 999), "40-999");
}

TEST_F(DiagramTest, BoxesShowLettersCoverTypeStageAndAges) {
    AddClass(1, 4, 7, 0, 39, 0);
    AddClass(27, 5, 8, 40, 1200, 0);
    for (int c = 2; c <= 26; ++c) AddClass(c, 1, c, 0, 9, 0);
    m.gClassSlot(0) = -1;
    Load();
    const ClassBoxControl& a = Box(SlotOfClass(1));
    EXPECT_EQ(a.Class.Caption, "A");
    EXPECT_EQ(a.CoverType.Caption, "C4");
    EXPECT_EQ(a.SStage.Caption, "S7");
    EXPECT_EQ(a.Ages.Caption, "0-39");
    const ClassBoxControl& aa = Box(SlotOfClass(27));
    EXPECT_EQ(aa.Class.Caption, "AA");
    EXPECT_EQ(aa.Ages.Caption, "40-");
    // Cover type top right, stage bottom right, letters bottom left.
    EXPECT_EQ(a.CoverType.Left, std::max(0, a.Width - a.CoverType.Width - 20));
    EXPECT_EQ(a.SStage.Top, a.Height - a.SStage.Height - 30);
    EXPECT_EQ(a.Class.Left, 30);
    EXPECT_EQ(a.Class.Top, a.SStage.Top - 30);
    EXPECT_GT(a.Ages.Top, a.CoverType.Top + a.CoverType.Height - 1);
}

TEST_F(DiagramTest, ProjectWithoutClassesKeepsOneRowOfHiddenBoxes) {
    m.gClassSlot(0) = -1;
    Load();
    EXPECT_EQ(m.gDiagramRows, 1);
    for (int i = 0; i <= 7; ++i) EXPECT_FALSE(Box(i).Visible);
}

TEST_F(DiagramTest, EmptiedRowGoesAtTheNextDrawingAndTheOneAfterRearranges) {
    for (int c = 1; c <= 9; ++c) AddClass(c, 1, c, 0, 9, 0);
    m.gClassSlot(0) = -1;
    Load();
    ASSERT_EQ(m.gDiagramRows, 2);
    d.Window.WindowState = FormWindowState::Maximized;  // no height change in between
    // Class I, alone in row 2, goes.
    m.gClassCover(1, 9) = 0;
    m.gSlotOccupied(8) = 0;
    m.gSlotClass(8) = 0;
    DrawBoxes();
    EXPECT_EQ(m.gDiagramRows, 1);
    EXPECT_EQ(m.gClassSlot(0), -1);
    DrawBoxes();
    EXPECT_EQ(m.gClassSlot(0), 0);
    EXPECT_EQ(m.gDiagramRows, 1);
}

TEST_F(DiagramTest, WithStoredLocationsAnEmptyRowStays) {
    AddClass(1, 1, 1, 0, 9, 0);
    AddClass(2, 1, 2, 0, 9, 0);
    StoreLocations({0, 16});
    Load();
    ASSERT_EQ(m.gDiagramRows, 3);
    DrawBoxes();
    EXPECT_EQ(m.gDiagramRows, 3);
    EXPECT_EQ(m.gSlotClass(16), 2);
}

TEST_F(DiagramTest, OccupiedSlotWithoutCoverTypeKeepsItsLook) {
    AddClass(1, 1, 1, 0, 9, 0);
    AddClass(2, 1, 2, 0, 9, 0);
    StoreLocations({0, 1});
    Load();
    m.gClassCover(1, 2) = 0;
    DrawBoxes();
    EXPECT_TRUE(Box(1).Visible);
    EXPECT_EQ(Box(1).Class.Caption, "B");
    EXPECT_EQ(m.gClassExists(2), 1);
}

// The failure is reported once, where it happens; the drawings after it
// (the window's resizes among them) draw nothing and say nothing.
TEST_F(DiagramTest, AfterAFailedDrawingNoDrawingReportsOrDraws) {
    AddClass(1, 1, 1, 0, 9, 0);
    m.gClassSlot(0) = -1;
    Load();
    // A slot table longer than the boxes: the drawing meets a missing box.
    m.gSlotClass.RedimPreserve(15);
    m.gSlotOccupied.RedimPreserve(15);
    m.gSlotOccupied(12) = 1;
    m.gSlotClass(12) = 1;
    shown().clear();
    DrawBoxes();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, "An error occurred while drawing the boxes. Diagram will not be drawn.");
    EXPECT_EQ(shown()[0].title, "ERROR: Drawing Boxes");
    EXPECT_EQ(m.gDiagramDrawFailed, 1);
    Box(0).Class.Caption = "unchanged";
    DrawBoxes();
    DiagramResize();
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(Box(0).Class.Caption, "unchanged");
}

TEST_F(DiagramTest, LettersOfAFullDiagram) {
    for (int c = 1; c <= 480; ++c) AddClass(c, c, 1, 0, 9, 0);
    m.gClassSlot(0) = -1;
    Load();
    ASSERT_EQ(m.gDiagramRows, 60);
    struct {
        int slot;
        const char* letters;
    } cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {479, "RL"}};
    for (const auto& c : cases) EXPECT_EQ(Box(c.slot).Class.Caption, c.letters) << c.slot;
}
