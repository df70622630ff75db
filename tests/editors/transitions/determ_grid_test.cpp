// The deterministic transition grid and the class age-boundary update.
#include <gtest/gtest.h>

#include "editors/transitions/ClassAges.h"
#include "editors/transitions/DetermGrid.h"
#include "transitions_fixture.h"

namespace {

using Cells = std::vector<std::string>;

// Fixture that runs transtest::ThreeClasses before each test body, so every grid starts with the
// rows the assertions show as A, B and C.
class DetermGridTest : public TransitionsTest {
protected:
    DetermGridTest() { transtest::ThreeClasses(); }
    // Builds a grid and fills it from the model in one call, returning it by value so each test
    // works on its own rows.
    DetermGrid Filled() {
        DetermGrid g;
        g.Fill();
        return g;
    }
    // Linear search on the From Box letter; returns null when no row carries it, so callers that
    // dereference the result depend on the class being shown.
    GridRow* RowOf(DetermGrid& g, const std::string& letters) {
        for (GridRow& r : g.rows)
            if (r.cells[dcFromBox] == letters) return &r;
        return nullptr;
    }
};

// Cells run From Box, its cover and stage, start age, end age, then To Box with its cover and
// stage: A spans 0..39 and moves to B, while C spans 100..9999 and is its own successor.
TEST_F(DetermGridTest, FillListsTheShownClasses) {
    transtest::LoadBoxes();
    DetermGrid g = Filled();
    ASSERT_EQ(g.rows.size(), 3u);
    EXPECT_EQ(g.rows[0].cells, (Cells{"A", "C1", "S1", "0", "39", "B", "C1", "S2"}));
    EXPECT_EQ(g.rows[2].cells, (Cells{"C", "C2", "S3", "100", "9999", "C", "C2", "S3"}));
    // A highlight of -1 marks no cell outside the deleting mode.
    EXPECT_EQ(g.rows[0].highlight, -1);
}

TEST_F(DetermGridTest, DeletingModeListsOnlyTheClassesTurningIntoIt) {
    // Adds a fourth class, shown as D, that the assertions below show turning into C, like B.
    transtest::AddClass(4, 3, 4, 0, 50, 3);
    transtest::LoadBoxes();
    // Clearing C's existence flag before the fill leaves rows that still point at a class that is
    // gone.
    m.gClassExists(3) = 0;
    DetermGrid g;
    // deletingClass takes C's slot plus one, the same value the editors take as their constructor
    // argument.
    g.deletingClass = static_cast<int16_t>(m.gClassSlot(3) + 1);
    g.Fill();
    ASSERT_EQ(g.rows.size(), 2u);  // B and D, never C itself
    EXPECT_EQ(g.rows[0].cells[dcFromBox], "B");
    EXPECT_EQ(g.rows[1].cells[dcFromBox], "D");
    // The highlight names the To Box column, the cell that still leads into the deleted class.
    EXPECT_EQ(g.rows[1].highlight, dcToBox);
    // Save refuses while any row still leads into C, and the prompt names the missing class by its
    // letter.
    EXPECT_FALSE(g.Save());
    EXPECT_EQ(host_.messages.lastPrompt(), "The Class 'C' does not exist.\nPlease enter a different letter");
}

TEST_F(DetermGridTest, SortByToBoxDescendingThenFromBox) {
    transtest::AddClass(4, 3, 4, 0, 50, 2);
    DetermGrid g = Filled();
    SortKeys keys;
    // To Box descending is the primary key and From Box ascending breaks ties: rows into C (B, C)
    // come before rows into B (A, D).
    keys[0] = {"To Box", false};
    keys[1] = {"From Box", true};
    g.Sort(keys);
    std::vector<std::string> order;
    // Each entry joins the From and To letters, so a single vector checks both keys.
    for (const GridRow& r : g.rows) order.push_back(r.cells[dcFromBox] + r.cells[dcToBox]);
    EXPECT_EQ(order, (std::vector<std::string>{"BC", "CC", "AB", "DB"}));
}

TEST_F(DetermGridTest, EditChecks) {
    m.gMaxSlot = 7;
    DetermGrid g = Filled();
    // Age cells accept 0..9999 and an empty text; 10000 is refused with an exclamation box.
    EXPECT_TRUE(g.ValidateEdit(dcStartAge, "9999"));
    EXPECT_TRUE(g.ValidateEdit(dcEndAge, ""));
    EXPECT_FALSE(g.ValidateEdit(dcEndAge, "10000"));
    EXPECT_EQ(host_.messages.lastPrompt(), "Ages and TSD must be in the range 0 to 9999");
    EXPECT_EQ(shown().back().style, mb::Exclamation);
    // "__" is accepted and, as the second commit shows, clears the successor; an unknown letter is
    // refused under the Undefined Pathway title, echoed with its trailing space.
    EXPECT_TRUE(g.ValidateEdit(dcToBox, "__"));
    EXPECT_FALSE(g.ValidateEdit(dcToBox, "E "));
    EXPECT_EQ(host_.messages.lastPrompt(), "Class E  does not exist.\nPlease enter a different letter");
    EXPECT_EQ(shown().back().title, "Undefined Pathway");
    // From Box and the To cover column are read-only; the To Box letter alone drives the cover and
    // stage cells beside it.
    EXPECT_FALSE(DetermGrid::Editable(dcFromBox));
    EXPECT_FALSE(DetermGrid::Editable(dcToCover));

    // Lower-case "c" is stored upper-case, and C's cover C2 and stage S3 are filled in with it.
    ASSERT_TRUE(g.CommitEdit(0, dcToBox, "c"));
    EXPECT_EQ(g.rows[0].cells, (Cells{"A", "C1", "S1", "0", "39", "C", "C2", "S3"}));
    ASSERT_TRUE(g.CommitEdit(0, dcToBox, "__"));
    EXPECT_EQ(g.rows[0].cells, (Cells{"A", "C1", "S1", "0", "39", "", "", ""}));
}

// Save turns the cells into successor, predecessor and pathway arrays; an empty To Box or age cell
// is treated as shown below.
TEST_F(DetermGridTest, SaveStoresSuccessorsAndDefaults) {
    DetermGrid g = Filled();
    GridRow* a = RowOf(g, "A");
    a->cells[dcToBox] = "C";
    RowOf(g, "B")->cells[dcToBox] = "";
    RowOf(g, "B")->cells[dcStartAge] = "";
    RowOf(g, "B")->cells[dcEndAge] = "";
    RowOf(g, "C")->cells[dcToBox] = "";
    ASSERT_TRUE(g.Save());
    // No box appears: A's ages are unchanged, and B, left without a successor, takes default ages
    // without the age question.
    EXPECT_TRUE(shown().empty());  // no age changed for a class with a successor
    EXPECT_EQ(m.gDetSuccessor(1), 3);
    EXPECT_EQ(m.gDetPredecessor(3), 1);
    EXPECT_EQ(m.gCurPathToClass(1, 0), 3);
    EXPECT_EQ(m.gPathToCover(1, 1, 0), 1001);
    EXPECT_EQ(m.gPathToStage(1, 1, 0), 3);
    // B without a successor: its own, ages stored without a question.
    EXPECT_EQ(RowOf(g, "B")->cells[dcStartAge], "0");
    // The empty age cells are written back as 0 and 9999, the values that are also stored.
    EXPECT_EQ(RowOf(g, "B")->cells[dcEndAge], "9999");
    // An empty To Box makes the class its own successor, so B stores 2.
    EXPECT_EQ(m.gDetSuccessor(2), 2);
    EXPECT_EQ(m.gClassStartAge(1, 2), 0);
    EXPECT_EQ(m.gClassEndAge(1, 2), 9999);
    EXPECT_EQ(m.gPathToCover(1, 2, 0), 1000);
    EXPECT_EQ(m.gPathToStage(1, 2, 0), 2);
    // The status strip is marked modified only after the whole save succeeds.
    EXPECT_TRUE(statusStrip().Modified());
}

// Rows are stored in order until one fails: A's successor is already written when B's equal ages
// stop the save, yet the strip stays unmodified.
TEST_F(DetermGridTest, StartAgeNotBelowEndAgeStopsWithEarlierRowsStored) {
    DetermGrid g = Filled();
    g.rows[0].cells[dcToBox] = "C";
    g.rows[1].cells[dcStartAge] = "10";
    g.rows[1].cells[dcEndAge] = "10";
    EXPECT_FALSE(g.Save());
    EXPECT_EQ(host_.messages.lastPrompt(), "Start Age must be less that End Age for all pathways.");
    EXPECT_EQ(shown().back().title, "Undefined Pathway");
    EXPECT_EQ(m.gDetSuccessor(1), 3);
    EXPECT_FALSE(statusStrip().Modified());
}

TEST_F(DetermGridTest, ChangedAgesAskTheAgeBoundaryQuestion) {
    // Gives A a pathway whose age window 0..39 matches the class, so changing A's ages to 5..50
    // triggers the question.
    transtest::AddPath(1, 1, 3, 0.1, 1.0, 0, 39);
    DetermGrid g = Filled();
    g.rows[0].cells[dcStartAge] = "5";
    g.rows[0].cells[dcEndAge] = "50";
    g.rows[0].cells[dcToBox] = "C";
    // Cancel refuses the save and restores the row's age cells to 0 and 39, while the class end
    // age stays at 39.
    host_.messages.answers = {mb::Cancel};
    EXPECT_FALSE(g.Save());
    EXPECT_EQ(shown().back().prompt, DetermAgeQuestion("A"));
    EXPECT_EQ(shown().back().title, "Warning");
    EXPECT_EQ(shown().back().style, mb::YesNoCancel);
    EXPECT_EQ(g.rows[0].cells[dcStartAge], "0");
    EXPECT_EQ(g.rows[0].cells[dcEndAge], "39");
    EXPECT_EQ(m.gDetSuccessor(1), 3);  // stored before the question
    EXPECT_EQ(m.gClassEndAge(1, 1), 39);
}

// The grid test above compares its prompt through this function, so the wording is fixed here
// once.
TEST(DetermAgeQuestion, Wording) {
    EXPECT_EQ(DetermAgeQuestion("AB"),
              "The age boundaries of Class AB have changed. Do you want the model to automatically update the ages of "
              "those disturbances whose age boundaries matched the previous class age boundaries?\n\nNOTE: This will "
              "not affect the disturbance age boundaries that are different from the original class ages.");
}

class ClassAgesTest : public TransitionsTest {
protected:
    // Two regions holding one class with one pathway; region 2's window starts at 5 and so differs
    // from the class start age of 0.
    ClassAgesTest() : TransitionsTest(2) {
        transtest::AddClass(1, 1, 1, 0, 9999, 1);
        transtest::AddPath(1, 1, 1, 0.1);
        m.gPathAgeRange(0, 1, 2, 1, 1) = 5;
    }
    // Writes both regions' windows as "min..max " so one string compares all four bounds.
    std::string Windows() {
        std::string s;
        for (int r = 1; r <= 2; ++r)
            s += std::to_string(m.gPathAgeRange(0, 1, r, 1, 1)) + ".." + std::to_string(m.gPathAgeRange(1, 1, r, 1, 1)) + " ";
        return s;
    }
};

// Yes moves every bound that equalled the old class bound (region 2 keeps its start 5 but its end
// follows to 200); No stores the class ages but leaves windows alone; Cancel stores nothing.
TEST_F(ClassAgesTest, AnswersMoveMatchingWindowsOrNot) {
    struct Case {
        int answer;
        int16_t start, end;
        bool stored;
        std::string windows;
    } cases[] = {
        {mb::Yes, 10, 200, true, "10..200 5..200 "},
        {mb::No, 10, 200, true, "0..9999 5..9999 "},
        {mb::Yes, 0, 500, true, "0..500 5..500 "},
        {mb::Cancel, 10, 200, false, "0..9999 5..9999 "},
    };
    for (const Case& c : cases) {
        // Model values are reset on each pass because every case changes them.
        m.gClassStartAge(1, 1) = 0;
        m.gClassEndAge(1, 1) = 9999;
        m.gPathAgeRange(0, 1, 1, 1, 1) = 0;
        m.gPathAgeRange(1, 1, 1, 1, 1) = 9999;
        m.gPathAgeRange(0, 1, 2, 1, 1) = 5;
        m.gPathAgeRange(1, 1, 2, 1, 1) = 9999;
        host_.messages.answers = {c.answer};
        // "x" and "y" show whether the out-strings were touched: a stored answer leaves them, and
        // Cancel overwrites them with the old ages "0" and "9999".
        std::string start = "x", end = "y";
        EXPECT_EQ(UpdateClassAgeBoundaries(1, c.start, c.end, "Q", &start, &end), c.stored);
        EXPECT_EQ(Windows(), c.windows) << c.answer;
        EXPECT_EQ(m.gClassStartAge(1, 1), c.stored ? c.start : 0);
        EXPECT_EQ(m.gClassEndAge(1, 1), c.stored ? c.end : 9999);
        EXPECT_EQ(start + end, c.stored ? "xy" : "09999");
    }
}

// Called without out-strings, a stored answer still refreshes the class box caption to
// "start-end".
TEST_F(ClassAgesTest, TheBoxShowsTheNewAges) {
    transtest::LoadBoxes();
    host_.messages.answers = {mb::No};
    ASSERT_TRUE(UpdateClassAgeBoundaries(1, 10, 200, "Q"));
    EXPECT_EQ(Box(m.gClassSlot(1)).Ages.Caption, "10-200");
}

}  // namespace
