/*
 * Tests the Class Properties editor's logic without widgets, on the transitions fixture's three
 * classes A, B and C. Each test opens a ClassPropertiesEditor for one class the way its diagram
 * box would, then changes the grid rows' text cells directly or through the Commit, button and
 * view calls. It then checks the model arrays, the messages, answers and file requests the
 * scripted host recorded, and the display options kept in the host's settings store. A fresh
 * CProject supplies the picture and text attributes, and the text file state is reset so each test
 * starts with no attribute change flagged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editors/classprops/ClassProperties.h"
#include "editors/transitions/transitions_fixture.h"
#include "core/TextFileContext.h"
#include "store/CProject.h"
#include "support/test_support.h"

using namespace classprops;
using namespace transtest;

namespace {

// The settings section that holds the editor's display options; Set and Get read and write keys in
// it.
const std::string kSection = "Class Properties Display Options";

class ClassPropsTest : public TransitionsTest {
protected:
    // The region count goes to the transitions fixture, and the project and text files start fresh
    // for each test.
    explicit ClassPropsTest(int regions = 1) : TransitionsTest(regions) {
        ThreeClasses();
        gProject() = std::make_shared<CProject>();
        ResetTextFiles();
    }
    ~ClassPropsTest() override { gProject().reset(); }

    // The window's logic for class c, opened as from its diagram box.
    std::unique_ptr<ClassPropertiesEditor> Open(int c) {
        // LoadBoxes must run first so gClassSlot maps each class to its box; the editor is made
        // for that slot, and Initialize fills both grids.
        LoadBoxes();
        auto e = std::make_unique<ClassPropertiesEditor>(m.gClassSlot(c));
        e->Initialize();
        return e;
    }
    // at() throws on a missing row or column instead of reading past the grid.
    std::string Cell(const ClassPropertiesEditor& e, int row, int col) { return e.prob.rows.at(row).cells.at(col); }
    void Set(const std::string& key, const std::string& value) {
        host_.settings.SaveSetting("Kelvo", kSection, key, value);
    }
    std::string Get(const std::string& key) { return host_.settings.GetSetting("Kelvo", kSection, key, "<none>"); }
};

class ClassPropsRegionsTest : public ClassPropsTest {
protected:
    ClassPropsRegionsTest() : ClassPropsTest(3) {}
};

}  // namespace

// ---- opening and the two views --------------------------------------------------------

TEST_F(ClassPropsTest, OpeningShowsLabelsAndTheFromView) {
    m.gCoverTypeNames(1000) = "Aspen";
    m.gStageNames(1) = "Seedling";
    // A's path to C has probability 0.05 and proportion 0.5. Probability is shown with 4 decimals
    // and proportion with 2, and their product 0.025 shows as "0.0250".
    AddPath(1, 1, 3, 0.05, 0.5);
    AddPath(1, 2, 2, 0.1, 0.0);
    auto e = Open(1);
    EXPECT_EQ(e->ClassID, 1);
    EXPECT_EQ(e->lblClassName, "A");
    EXPECT_EQ(e->lblCoverType, "C1 - Aspen");
    EXPECT_EQ(e->lblStructStg, "S1 - Seedling");
    EXPECT_FALSE(e->Dirty);
    ASSERT_EQ(e->determRows.size(), 1u);
    const auto& d = e->determRows[0].cells;
    EXPECT_EQ(d[dcStartAge], "0");
    EXPECT_EQ(d[dcEndAge], "39");
    EXPECT_EQ(d[dcToBox], "B");
    EXPECT_EQ(d[dcToCover], "C1");
    EXPECT_EQ(d[dcToStage], "S2");
    ASSERT_EQ(e->prob.rows.size(), 2u);
    EXPECT_EQ(Cell(*e, 0, pcDistID), "1");
    EXPECT_EQ(Cell(*e, 0, pcType), "1000");
    EXPECT_EQ(Cell(*e, 0, pcProb), "0.0500");
    EXPECT_EQ(Cell(*e, 0, pcPropn), "0.50");
    EXPECT_EQ(Cell(*e, 0, pcProbPropn), "0.0250");
    EXPECT_EQ(Cell(*e, 0, pcToBox), "C");
    EXPECT_EQ(Cell(*e, 0, pcFromBox), "");
    EXPECT_EQ(Cell(*e, 1, pcProb), "0.0000");
    EXPECT_EQ(Cell(*e, 1, pcPropn), "0.00");
}

TEST_F(ClassPropsRegionsTest, FromViewHasOneRowPerTransitionAndRegion) {
    // With 3 regions, each transition gives one row per region. Rows are grouped by transition
    // (ids 1,1,1,2,2,2), and the regions cycle R1 to R3 within each group.
    AddPath(2, 1, 3, 0.1);
    AddPath(2, 3, 1, 0.2);
    auto e = Open(2);
    ASSERT_EQ(e->prob.rows.size(), 6u);
    const char* ids[] = {"1", "1", "1", "2", "2", "2"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Cell(*e, i, pcDistID), ids[i]);
        EXPECT_EQ(Cell(*e, i, pcRegion), "R" + std::to_string(i % 3 + 1));
    }
    EXPECT_EQ(e->classPathCount, 2);
}

TEST_F(ClassPropsTest, ToViewListsTransitionsLeadingIntoTheClass) {
    AddPath(1, 2, 3, 0.1);   // A -> C
    AddPath(2, 1, 1, 0.1);   // B -> A
    AddPath(3, 3, 3, 0.2);   // C -> C
    auto e = Open(3);
    // The To view lists transitions that end in C: B's deterministic step and C's own, plus A's
    // and C's probabilistic paths. In this view the type shows as a name, the id column is empty,
    // and the age columns cannot be edited.
    e->SetFormMode(kToView);
    ASSERT_EQ(e->determRows.size(), 2u);  // B and C itself
    EXPECT_EQ(e->determRows[0].cells[dcFromBox], "B");
    EXPECT_EQ(e->determRows[0].cells[dcStartAge], "40");
    EXPECT_EQ(e->determRows[1].cells[dcFromBox], "C");
    ASSERT_EQ(e->prob.rows.size(), 2u);
    EXPECT_EQ(Cell(*e, 0, pcFromBox), "A");
    EXPECT_EQ(Cell(*e, 0, pcDistID), "");
    EXPECT_EQ(Cell(*e, 0, pcType), "Beetle");
    EXPECT_EQ(Cell(*e, 1, pcFromBox), "C");
    EXPECT_FALSE(e->ProbEditable(pcMinAge));
    EXPECT_FALSE(e->DetermEditable(dcStartAge));

    // Nothing leads into A, so its To view has no deterministic rows.
    auto none = Open(1);
    none->SetFormMode(kToView);
    EXPECT_TRUE(none->determRows.empty());
}

TEST_F(ClassPropsTest, SwitchingToTheToViewAsksAboutEdits) {
    auto e = Open(1);
    e->determRows[0].cells[dcEndAge] = "10";
    e->determRows[0].cells[dcStartAge] = "10";  // refused by the save
    e->Dirty = true;
    // Yes tries to save first. Start and end ages of 10 fail the check, so the view does not
    // switch and the edited cell is kept.
    host_.messages.answers = {mb::Yes};
    EXPECT_FALSE(e->SwitchToToView());
    EXPECT_EQ(e->FormMode, kFromView);
    EXPECT_EQ(e->determRows[0].cells[dcStartAge], "10");

    // No drops the edits: the model keeps start age 0, and the From view is refilled from it.
    host_.messages.answers = {mb::No};
    EXPECT_TRUE(e->SwitchToToView());
    EXPECT_FALSE(e->Dirty);
    EXPECT_EQ(e->FormMode, kToView);
    EXPECT_EQ(m.gClassStartAge(1, 1), 0);
    e->SwitchToFromView();
    EXPECT_EQ(e->determRows[0].cells[dcStartAge], "0");
}

TEST_F(ClassPropsTest, SortKeysFollowTheView) {
    AddPath(1, 1, 3, 0.1);
    AddPath(1, 1, 2, 0.1);
    // Sorting by box in descending order puts C's row before B's.
    Set("Sort1", "Box");
    Set("Sort1Dir", "false");
    auto e = Open(1);
    EXPECT_EQ(Cell(*e, 0, pcToBox), "C");
    EXPECT_EQ(Cell(*e, 1, pcToBox), "B");
}

// ---- saving ----------------------------------------------------------------------------

TEST_F(ClassPropsTest, EmptyAgesSaveAsDefaultsAndEmptyToBoxMeansItself) {
    auto e = Open(1);
    auto& d = e->determRows[0].cells;
    // Empty ages save as 0 and 9999, and the cells are rewritten to those values. An empty
    // destination makes the class succeed to itself.
    d[dcStartAge] = "";
    d[dcEndAge] = "";
    d[dcToBox] = "";
    e->Dirty = true;
    EXPECT_TRUE(e->SaveClassProperties());
    EXPECT_EQ(d[dcStartAge], "0");
    EXPECT_EQ(d[dcEndAge], "9999");
    EXPECT_EQ(m.gClassEndAge(1, 1), 9999);
    EXPECT_EQ(m.gDetSuccessor(1), 1);
    EXPECT_TRUE(host_.messages.shown.empty());
    EXPECT_FALSE(e->Dirty);
    EXPECT_TRUE(statusStrip().Modified());
}

TEST_F(ClassPropsTest, DeterministicRefusals) {
    struct Case {
        std::string start, end, to, message;
    } cases[] = {
        {"30", "30", "B", "Start Age must be less that End Age for all pathways."},
        {"0", "39", "Q", "Class Q does not exist.\nPlease enter a different letter."},
        {"0", "39", "ZZZ", "Class ZZZ does not exist.\nPlease enter a different letter."},
    };
    // Each case replaces A's deterministic row with a bad start, end or destination. The save must
    // fail with that one message under "Undefined Pathway", leave the model and the modified flag
    // unchanged, and keep the editor dirty.
    for (const Case& c : cases) {
        auto e = Open(1);
        e->determRows[0].cells = {"", "", "", c.start, c.end, c.to, "", ""};
        e->Dirty = true;
        shown().clear();
        EXPECT_FALSE(e->SaveClassProperties());
        ASSERT_EQ(shown().size(), 1u) << c.message;
        EXPECT_EQ(shown()[0].prompt, c.message);
        EXPECT_EQ(shown()[0].title, "Undefined Pathway");
        EXPECT_TRUE(e->Dirty);
        EXPECT_EQ(m.gClassEndAge(1, 1), 39);
        EXPECT_FALSE(statusStrip().Modified());
    }
}

TEST_F(ClassPropsRegionsTest, AgeQuestionYesMovesMatchingRowAges) {
    // Three regions with two paths: one spans A's old ages 0..39 and one 5..30. After the Warning
    // is answered Yes, only the matching path moves to the new 10..200, in every region.
    AddPath(1, 1, 3, 0.1, 1.0, 0, 39);
    AddPath(1, 2, 3, 0.1, 1.0, 5, 30);
    auto e = Open(1);
    e->determRows[0].cells[dcStartAge] = "10";
    e->determRows[0].cells[dcEndAge] = "200";
    host_.messages.answers = {mb::Yes};
    e->Dirty = true;
    EXPECT_TRUE(e->SaveClassProperties());
    EXPECT_EQ(shown().at(0).title, "Warning");
    EXPECT_NE(shown()[0].prompt.find("The age boundaries of this class have changed."), std::string::npos);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(m.gPathAgeRange(0, 1, r, 1, 1), 10);
        EXPECT_EQ(m.gPathAgeRange(1, 1, r, 1, 1), 200);
        EXPECT_EQ(m.gPathAgeRange(0, 1, r, 1, 2), 5);
        EXPECT_EQ(m.gPathAgeRange(1, 1, r, 1, 2), 30);
    }
    EXPECT_EQ(m.gClassStartAge(1, 1), 10);
    EXPECT_EQ(m.gClassEndAge(1, 1), 200);
}

TEST_F(ClassPropsTest, AgeQuestionNoAndCancel) {
    AddPath(1, 1, 3, 0.1, 1.0, 0, 39);
    auto e = Open(1);
    e->determRows[0].cells[dcStartAge] = "10";
    // No changes the class's start age but leaves the path's 0 as it was.
    host_.messages.answers = {mb::No};
    EXPECT_TRUE(e->SaveClassProperties());
    EXPECT_EQ(m.gClassStartAge(1, 1), 10);
    EXPECT_EQ(m.gPathAgeRange(0, 1, 1, 1, 1), 0);

    auto f = Open(1);
    f->determRows[0].cells[dcStartAge] = "20";
    f->determRows[0].cells[dcToBox] = "C";
    f->Dirty = true;
    // Cancel puts the cell back to 10 and keeps the class age. The new successor C has already
    // been stored before the age question, and the editor stays dirty.
    host_.messages.answers = {mb::Cancel};
    EXPECT_FALSE(f->SaveClassProperties());
    EXPECT_EQ(f->determRows[0].cells[dcStartAge], "10");
    EXPECT_EQ(m.gClassStartAge(1, 1), 10);
    EXPECT_EQ(m.gDetSuccessor(1), 3);  // the successor stays stored
    EXPECT_TRUE(f->Dirty);
}

TEST_F(ClassPropsTest, ProbabilisticRowChecksStopAtTheFirstFault) {
    struct Case {
        int col;
        std::string value, message;
    } cases[] = {
        {pcType, "", "Transition Type must be defined"},
        {pcToBox, "", "To Class must be defined for all Probabilistic pathways"},
        {pcToBox, "Q", "Class Q does not exist.\nPlease enter a different letter."},
        {pcMaxAge, "3", "Min Age must be less than or equal to Max Age for all pathways."},
        {pcMinTSD, "10000", "Min TSD must be less than or equal to Max TSD for all pathways."},
    };
    for (const Case& c : cases) {
        // The path count is zeroed so every case starts from the same two paths. Only the second
        // row is spoiled, and exactly one message names the first check it fails.
        m.gClassPathCount(1, 1) = 0;
        AddPath(1, 1, 3, 0.1, 1.0, 5, 39);
        AddPath(1, 1, 2, 0.1, 1.0, 5, 39);
        auto e = Open(1);
        e->prob.rows[1].cells[c.col] = c.value;
        shown().clear();
        EXPECT_FALSE(e->SaveClassProperties());
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].prompt, c.message);
    }
}

TEST_F(ClassPropsTest, PathwaysFollowDistIdsAndValuesAreStored) {
    auto e = Open(1);
    e->NewDist();
    e->NewDist();
    // Rows are stored in id order, not grid order, so id 2 (type 1002 to B) becomes slot 1 and id
    // 5 becomes slot 2.
    e->prob.rows[0].cells[pcDistID] = "5";
    e->prob.rows[1].cells[pcDistID] = "2";
    auto fill = [&](int row, const char* type, const char* to, const char* prob, const char* propn) {
        auto& s = e->prob.rows[row].cells;
        s[pcType] = type;
        s[pcToBox] = to;
        s[pcProb] = prob;
        s[pcPropn] = propn;
    };
    fill(0, "1000", "C", "0.2", "0.5");
    fill(1, "1002", "B", "0.3", "1");
    e->prob.rows[1].cells[pcMinAge] = "";
    EXPECT_TRUE(e->SaveClassProperties());
    EXPECT_EQ(m.gClassPathCount(1, 1), 2);
    EXPECT_EQ(m.gPathType(1, 1, 1), 1002);
    EXPECT_EQ(m.gCurPathToClass(1, 1), 2);
    EXPECT_EQ(m.gPathType(1, 1, 2), 1000);
    EXPECT_EQ(m.gCurPathToClass(1, 2), 3);
    // The stored probability is probability times proportion (0.2 × 0.5 = 0.1), and the proportion
    // itself is stored as 0.5. Slot 2's empty min age takes the class start 0 and its max age the
    // class end 39, and the TSD limits default to 9999 and -9999.
    EXPECT_NEAR(m.gPathProb(1, 1, 1, 2).toNumber(), 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(m.gPathPropn(1, 1, 1, 2), 0.5);
    EXPECT_EQ(m.gPathAgeRange(0, 1, 1, 1, 2), 0);   // the class's start age
    EXPECT_EQ(m.gPathAgeRange(1, 1, 1, 1, 2), 39);
    EXPECT_EQ(m.gPathMaxTSD(1, 1, 1, 2), 9999);
    EXPECT_EQ(m.gPathRelTSD(1, 1, 1, 2), -9999);
    EXPECT_FALSE(e->Dirty);
}

TEST_F(ClassPropsRegionsTest, DeletingTransitionsClearsLaterDestinations) {
    // 3 transitions × 3 regions give 9 rows. Each DeleteDist(0) removes the first transition's
    // three region rows, so one transition with 3 rows is left. Saving must zero the destination
    // of every slot after it.
    for (int i = 0; i < 3; ++i) AddPath(1, 1, 3, 0.1);
    auto e = Open(1);
    ASSERT_EQ(e->prob.rows.size(), 9u);
    EXPECT_TRUE(e->DeleteDist(0));
    EXPECT_TRUE(e->DeleteDist(0));
    EXPECT_EQ(e->prob.rows.size(), 3u);
    EXPECT_TRUE(e->SaveClassProperties());
    EXPECT_EQ(m.gClassPathCount(1, 1), 1);
    for (int k = 2; k <= m.gMaxPathways; ++k) EXPECT_EQ(m.gCurPathToClass(1, k), 0);
}

TEST_F(ClassPropsTest, ManyTransitionsRaiseMaxPathways) {
    auto e = Open(1);
    // Two more transitions than gMaxPathways allows; saving must raise the limit to that count.
    const int wanted = m.gMaxPathways + 2;
    for (int i = 0; i < wanted; ++i) {
        e->NewDist();
        e->prob.rows.back().cells[pcType] = "1000";
        e->prob.rows.back().cells[pcToBox] = "B";
    }
    EXPECT_TRUE(e->SaveClassProperties());
    EXPECT_EQ(m.gMaxPathways, wanted);
    EXPECT_EQ(m.gClassPathCount(1, 1), wanted);
    EXPECT_EQ(m.gCurPathToClass(1, wanted), 2);
}

// ---- editing ---------------------------------------------------------------------------

TEST_F(ClassPropsTest, EditChecksAndMessages) {
    AddPath(1, 1, 3, 0.1);
    auto e = Open(1);
    // Each case commits one text to the deterministic row or to probabilistic row 0. It checks
    // whether the edit is accepted and, if so expected, the single message and its title; a
    // refused empty type shows no message.
    struct Case {
        bool determ;
        int col;
        std::string text;
        bool accepted;
        std::string message, title;
    } cases[] = {
        {false, pcMinTSD, "10000", false, "Ages and TSD must be in the range 0 to 9999", ""},
        {false, pcRelTSD, "-1", true, "", ""},
        {false, pcRelTSD, "-10000", false, "Relative TSD must be in the range -9999 to 9999", ""},
        {false, pcRelAge, "10000", false, "Relative Age must be in the range -9999 to 9999", ""},
        {false, pcProb, "1.5", false, "Probability and Proportion must be in the range 0.00 to 1.00", ""},
        {false, pcProb, "0", true, "", ""},
        {false, pcType, "", false, "", ""},
        {false, pcToBox, "Q", false, "Class Q does not exist\nPlease enter a different letter", "Undefined Pathway"},
        {true, dcToBox, "Q", false, "Class Q does not exist\nPlease enter a different letter", "Warning"},
        {true, dcStartAge, "10000", false, "Ages and TSD must be in the range 0 to 9999", ""},
        {true, dcStartAge, "5", true, "", ""},
    };
    for (const Case& c : cases) {
        shown().clear();
        const bool ok = c.determ ? e->CommitDetermEdit(c.col, c.text) : e->CommitProbEdit(0, c.col, c.text);
        EXPECT_EQ(ok, c.accepted) << c.col << " " << c.text;
        if (c.message.empty()) {
            EXPECT_TRUE(shown().empty()) << c.text;
        } else {
            ASSERT_EQ(shown().size(), 1u) << c.text;
            EXPECT_EQ(shown()[0].prompt, c.message);
            EXPECT_EQ(shown()[0].title, c.title);
        }
    }
}

TEST_F(ClassPropsTest, ZeroProportionAsksFirst) {
    AddPath(1, 1, 3, 0.5);
    auto e = Open(1);
    // A zero proportion asks OK/Cancel with the second button as default. Cancel refuses the edit;
    // OK accepts it and gives a product of 0. A proportion of 0.5 on probability 0.5 then gives
    // 0.25.
    host_.messages.answers = {mb::Cancel};
    EXPECT_FALSE(e->CommitProbEdit(0, pcPropn, "0"));
    EXPECT_EQ(shown().at(0).style, mb::OKCancel | mb::DefaultButton2 | mb::Question);
    host_.messages.answers = {mb::OK};
    EXPECT_TRUE(e->CommitProbEdit(0, pcPropn, "0"));
    EXPECT_EQ(Cell(*e, 0, pcProbPropn), "0");
    EXPECT_TRUE(e->CommitProbEdit(0, pcPropn, "0.5"));
    EXPECT_EQ(Cell(*e, 0, pcProbPropn), "0.25");
}

TEST_F(ClassPropsRegionsTest, PerTransitionValuesGoToEveryRegion) {
    AddPath(1, 1, 3, 0.1);
    AddPath(1, 1, 3, 0.1);
    auto e = Open(1);
    // The queued check answer applies a per-transition edit to all of that transition's region
    // rows. The type change reaches rows 0..2 but not row 3, and a min age stays per region.
    host_.messages.checks = {true};
    EXPECT_TRUE(e->CommitProbEdit(1, pcType, "1002"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Cell(*e, i, pcType), "1002");
    EXPECT_EQ(Cell(*e, 3, pcType), "1000");
    EXPECT_TRUE(e->CommitProbEdit(0, pcMinAge, "7"));
    EXPECT_EQ(Cell(*e, 1, pcMinAge), "0");
    // A blank destination clears the To Box and To Cover cells of rows 3..5. The notice is shown
    // only once across these edits.
    EXPECT_TRUE(e->CommitProbEdit(4, pcToBox, "  "));
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(Cell(*e, i, pcToBox), "");
        EXPECT_EQ(Cell(*e, i, pcToCover), "");
    }
    EXPECT_EQ(shown().size(), 1u);  // the notice, once
}

TEST_F(ClassPropsTest, DeterministicToBoxFillsItsBoxTexts) {
    auto e = Open(1);
    // A lower-case letter is stored upper-cased, and the destination's stage (S3 for C) is filled
    // in. A text that names no class clears the box texts and is still accepted.
    EXPECT_TRUE(e->CommitDetermEdit(dcToBox, "c"));
    EXPECT_EQ(e->determRows[0].cells[dcToBox], "C");
    EXPECT_EQ(e->determRows[0].cells[dcToStage], "S3");
    EXPECT_TRUE(e->CommitDetermEdit(dcToBox, "__"));
    EXPECT_EQ(e->determRows[0].cells[dcToBox], "");
    EXPECT_EQ(e->determRows[0].cells[dcToCover], "");
}

// ---- buttons ---------------------------------------------------------------------------

TEST_F(ClassPropsTest, NewCopyAndDelete) {
    auto e = Open(2);
    e->determRows[0].cells[dcStartAge] = "20";
    e->determRows[0].cells[dcEndAge] = "60";
    // A new transition takes its ages from the deterministic row's cells (20..60), TSD 0..9999 and
    // proportion 1. A copy gets the next id, 2.
    EXPECT_EQ(e->NewDist(), 1);
    EXPECT_TRUE(e->Dirty);
    EXPECT_EQ(Cell(*e, 0, pcMinAge), "20");
    EXPECT_EQ(Cell(*e, 0, pcMaxAge), "60");
    EXPECT_EQ(Cell(*e, 0, pcMinTSD), "0");
    EXPECT_EQ(Cell(*e, 0, pcMaxTSD), "9999");
    EXPECT_EQ(Cell(*e, 0, pcPropn), "1");
    EXPECT_TRUE(e->CopyDist(0));
    EXPECT_EQ(Cell(*e, 1, pcDistID), "2");
    // Row -1 means no selection, so a message is shown. A row past the end is refused without
    // removing anything.
    EXPECT_FALSE(e->CopyDist(-1));
    EXPECT_EQ(shown().at(0).prompt, "No current row selected in the Probabilistic grid");
    EXPECT_FALSE(e->DeleteDist(5));
    EXPECT_EQ(e->prob.rows.size(), 2u);
}

TEST_F(ClassPropsTest, OkApplyCancelAndClose) {
    auto e = Open(1);
    // With nothing changed, OK succeeds and does not mark the project modified.
    EXPECT_TRUE(e->OK());  // nothing to save
    EXPECT_FALSE(statusStrip().Modified());
    e->NewDist();
    EXPECT_FALSE(e->OK());  // the new row has no type
    EXPECT_TRUE(e->Dirty);
    // With unsaved edits, Cancel keeps the window open and No lets it close without saving.
    host_.messages.answers = {mb::Cancel};
    EXPECT_FALSE(e->QueryUnload());
    host_.messages.answers = {mb::No};
    EXPECT_TRUE(e->QueryUnload());
    e->prob.rows[0].cells[pcType] = "1000";
    e->prob.rows[0].cells[pcToBox] = "B";
    EXPECT_TRUE(e->Apply());
    EXPECT_FALSE(e->Dirty);
    EXPECT_EQ(m.gClassPathCount(1, 1), 1);
    EXPECT_EQ(Cell(*e, 0, pcType), "1000");
    e->Cancel();
    EXPECT_FALSE(e->Dirty);
}

TEST_F(ClassPropsTest, SortWithUnsavedEditsAnsweredNoRefills) {
    auto e = Open(1);
    e->NewDist();
    // With unsaved edits, the No answer drops them: the grid is refilled from the model, which has
    // no paths. The dialog callback's result becomes SortCommand's result.
    host_.messages.answers = {mb::No};
    bool shownDialog = false;
    EXPECT_TRUE(e->SortCommand([&] { return shownDialog = true; }));
    EXPECT_TRUE(shownDialog);
    EXPECT_TRUE(e->prob.rows.empty());
    EXPECT_FALSE(e->Dirty);
    EXPECT_FALSE(e->SortCommand([] { return false; }));
}

// ---- display options --------------------------------------------------------------------

TEST_F(ClassPropsTest, DisplayOptionsFromAnEmptyStore) {
    auto e = Open(1);
    // With no stored keys, both column groups are hidden, no widths are restored and the first
    // sort key is "(none)" in ascending order.
    EXPECT_FALSE(e->ShowAges);
    EXPECT_FALSE(e->ShowTSD);
    EXPECT_FALSE(e->ColWidthsRestored);
    EXPECT_EQ(e->sortKeys[0].label, "(none)");
    EXPECT_TRUE(e->sortKeys[0].ascending);
}

TEST_F(ClassPropsTest, StoredWidthsStopAtTheFirstMissingOne) {
    Set("ShowAges", "true");
    // Only "true" turns an option on, so "yes" leaves TSD hidden. Widths are read until the first
    // missing or zero one: Det3 is 0, so three are kept and the probabilistic widths are not read.
    Set("ShowTSD", "yes");
    for (int i = 0; i < 8; ++i) Set("ColWidthDet" + std::to_string(i), i == 3 ? "0" : "700");
    for (int i = 0; i < 19; ++i) Set("ColWidthProb" + std::to_string(i), "800");
    auto e = Open(1);
    EXPECT_TRUE(e->ShowAges);
    EXPECT_FALSE(e->ShowTSD);
    EXPECT_FALSE(e->ColWidthsRestored);
    EXPECT_EQ(e->detWidths.size(), 3u);
    EXPECT_TRUE(e->probWidths.empty());

    // A width that is not a number stops the reading too; once all 8 are valid, all 19
    // probabilistic widths load.
    Set("ColWidthDet3", "abc");
    e->ReadClassDisplayOptions();
    EXPECT_FALSE(e->ColWidthsRestored);
    Set("ColWidthDet3", "650");
    e->ReadClassDisplayOptions();
    EXPECT_TRUE(e->ColWidthsRestored);
    EXPECT_EQ(e->probWidths.size(), 19u);
}

TEST_F(ClassPropsTest, ResizingKeepsAMinimumAndStoresEveryWidth) {
    auto e = Open(1);
    e->ShowTSD = true;
    // Probabilistic column 6 is given width 100 and raised to the 300 minimum. Every other width
    // is stored as given, and ShowTSD is written back as "True".
    const int w = e->ColumnResized(false, 6, std::vector<int>(8, 500), std::vector<int>(19, 100));
    EXPECT_EQ(w, 300);
    EXPECT_TRUE(e->ColWidthsRestored);
    EXPECT_EQ(Get("ColWidthProb6"), "300");
    EXPECT_EQ(Get("ColWidthProb5"), "100");
    EXPECT_EQ(Get("ColWidthDet7"), "500");
    EXPECT_EQ(Get("ShowTSD"), "True");
}

// ---- picture and text -------------------------------------------------------------------

TEST_F(ClassPropsTest, WithoutAttributesBothButtonsAreOff) {
    auto e = Open(1);
    // With no picture or text attribute, both indices are -1 and saving flags no attribute change.
    EXPECT_EQ(e->pictureIndex, -1);
    EXPECT_EQ(e->textIndex, -1);
    EXPECT_TRUE(e->SaveClassProperties());
    EXPECT_FALSE(textFiles().gAttributesChanged);
}

TEST_F(ClassPropsTest, PictureAndTextValuesAreReadAndWrittenBack) {
    TempDir dir;
    const std::string pic = (dir / "a.bmp").string();
    WriteFileBytes(pic, "BM");
    CProject& project = *gProject();
    // Both kinds get two attributes. Only the first gets values, for class 2 and then class 1, so
    // item 2 is class 1's value.
    for (CAttrs* attrs : {project.AttrPictures().get(), project.AttrText().get()}) {
        attrs->MakeNew("First", "", "");
        attrs->MakeNew("Second", "", "");
        CAttValues& v = attrs->Item(1)->Values();
        v.MakeNew(2, 0, 0);
        v.MakeNew(1, 0, 0);
    }
    project.AttrPictures()->Item(1)->Values().Item(2)->Text(pic);
    project.AttrText()->Item(1)->Values().Item(2)->Text("old text");
    auto e = Open(1);
    EXPECT_EQ(e->pictureIndex, 2);
    EXPECT_EQ(e->pictureFile, pic);
    EXPECT_EQ(e->classText, "old text");

    std::string viewed;
    // Viewing an existing picture hands its path to the viewer and does not dirty the editor.
    EXPECT_TRUE(e->ShowClassPicture([&](const std::string& f) { viewed = f; }));
    EXPECT_EQ(viewed, pic);
    EXPECT_FALSE(e->Dirty);

    // A cancelled edit (nullopt) or unchanged text leaves the editor clean; new text dirties it,
    // and saving writes it into item 2.
    e->EditClassText([](const std::string&) { return std::nullopt; });
    e->EditClassText([](const std::string& t) { return t; });
    EXPECT_FALSE(e->Dirty);
    e->EditClassText([](const std::string&) { return std::string("new text"); });
    EXPECT_TRUE(e->Dirty);
    EXPECT_TRUE(e->SaveClassProperties());
    EXPECT_EQ(project.AttrText()->Item(1)->Values().Item(2)->Text(), "new text");
    EXPECT_TRUE(textFiles().gAttributesChanged);
    // The second text attribute still gets no value for the class.
    EXPECT_EQ(project.AttrText()->Item(2)->Values().Count(), 0);

    // Class 3 has no value in the first attribute, which gives index 0 and no file.
    auto none = Open(3);  // no value for the class
    EXPECT_EQ(none->pictureIndex, 0);
    EXPECT_TRUE(none->pictureFile.empty());
}

// A class the first picture and text attributes hold no value for (one made
// after their file was read): what the user gives it is kept, once, and an
// empty text or no picture adds nothing.
TEST_F(ClassPropsTest, AClassWithoutAValueKeepsWhatItIsGiven) {
    CProject& project = *gProject();
    for (CAttrs* attrs : {project.AttrPictures().get(), project.AttrText().get()}) {
        attrs->MakeNew("First", "", "");
        attrs->Item(1)->Values().MakeNew(1, 0, 0);
    }
    CAttValues& texts = project.AttrText()->Item(1)->Values();
    CAttValues& pictures = project.AttrPictures()->Item(1)->Values();

    // Saving a class whose attributes hold no value, with nothing entered, adds nothing and flags
    // no change.
    auto untouched = Open(3);
    EXPECT_EQ(untouched->textIndex, 0);
    EXPECT_TRUE(untouched->SaveClassProperties());
    EXPECT_EQ(texts.Count(), 1);
    EXPECT_EQ(pictures.Count(), 1);
    EXPECT_FALSE(textFiles().gAttributesChanged);

    auto e = Open(3);
    // Yes and the queued file name add a picture while the text is typed. Saving twice must add
    // exactly one value to each attribute for class 3.
    e->EditClassText([](const std::string&) { return std::string("typed\r\ntext"); });
    host_.messages.answers = {mb::Yes};
    host_.files.answers = {"/pics/c.jpg"};
    EXPECT_TRUE(e->ShowClassPicture([](const std::string&) {}));
    EXPECT_TRUE(e->SaveClassProperties());  // Apply
    EXPECT_TRUE(e->SaveClassProperties());  // and OK: still one value
    ASSERT_EQ(texts.Count(), 2);
    EXPECT_EQ(texts.Item(2)->StateClassID(), 3);
    EXPECT_EQ(texts.Item(2)->Text(), "typed\r\ntext");
    ASSERT_EQ(pictures.Count(), 2);
    EXPECT_EQ(pictures.Item(2)->StateClassID(), 3);
    EXPECT_EQ(pictures.Item(2)->Text(), "/pics/c.jpg");
    EXPECT_TRUE(textFiles().gAttributesChanged);
    EXPECT_EQ(Open(3)->classText, "typed\r\ntext");
}

TEST_F(ClassPropsTest, MissingPictureAsksAndCancelChangesNothing) {
    gProject()->AttrPictures()->MakeNew("Pic", "", "");
    gProject()->AttrPictures()->Item(1)->Values().MakeNew(1, 0, 0);
    // The stored file does not exist, so showing the picture asks whether to add one.
    gProject()->AttrPictures()->Item(1)->Values().Item(1)->Text("/no/such/file.bmp");
    auto e = Open(1);
    bool viewed = false;
    host_.messages.answers = {mb::Yes};
    // An empty file answer counts as cancelling: nothing is viewed and the editor stays clean.
    host_.files.answers = {""};
    EXPECT_FALSE(e->ShowClassPicture([&](const std::string&) { viewed = true; }));
    EXPECT_EQ(shown().at(0).prompt, "You have not defined a picture for this class. Would you like to add one now?");
    ASSERT_EQ(host_.files.requests.size(), 1u);
    EXPECT_EQ(host_.files.requests[0].title, "Choose Picture File");
    EXPECT_FALSE(e->Dirty);
    EXPECT_FALSE(viewed);

    // A chosen file is viewed, becomes the picture file and dirties the editor.
    host_.messages.answers = {mb::Yes};
    host_.files.answers = {"/pics/b.jpg"};
    EXPECT_TRUE(e->ShowClassPicture([&](const std::string&) { viewed = true; }));
    EXPECT_TRUE(viewed);
    EXPECT_TRUE(e->Dirty);
    EXPECT_EQ(e->pictureFile, "/pics/b.jpg");
}

TEST_F(ClassPropsTest, SavingFromTheToViewStoresOnlyTheText) {
    AddPath(2, 1, 1, 0.1);
    gProject()->AttrText()->MakeNew("Notes", "", "");
    gProject()->AttrText()->Item(1)->Values().MakeNew(1, 0, 0);
    auto e = Open(1);
    // From the To view, a save triggered by QueryUnload writes only the text. B's incoming
    // transition shown in the grid must not be stored as one of A's paths.
    e->SwitchToToView();
    e->EditClassText([](const std::string&) { return std::string("seen from B"); });
    host_.messages.answers = {mb::Yes};
    EXPECT_TRUE(e->QueryUnload());
    EXPECT_FALSE(e->Dirty);
    EXPECT_EQ(gProject()->AttrText()->Item(1)->Values().Item(1)->Text(), "seen from B");
    EXPECT_EQ(m.gClassPathCount(1, 1), 0);  // B's transition was not taken as A's
    EXPECT_EQ(m.gClassPathCount(1, 2), 1);
}
