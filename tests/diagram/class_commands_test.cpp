// The class commands without a screen: the class dialog's rules for new,
// edited and copied classes, deleting a class, the Diagram menu's letter
// prompts, set-location mode and the printed pages.
#include "diagram_fixture.h"

#include <functional>
#include <map>

#include "core/StaleResults.h"
#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "diagram/ClassCommands.h"
#include "store/StoredOutput.h"

using namespace diagramtest;

namespace {

// The main window's menus, the beep and the dialogs the commands open.
class RecordingCommandHost : public IClassCommandHost {
public:
    // enabled and checked record the menu states the commands set, keyed by menu name.
    std::map<std::string, bool> enabled, checked;
    int beeps = 0, properties = 0;
    std::vector<int32_t> newBoxes;
    // When set, onNewBox is called with the mode each time a command asks for the class dialog.
    std::function<void(int32_t)> onNewBox;

    // A menu never set counts as enabled; count avoids inserting it, so a later count check can
    // prove a command never touched it.
    bool MenuEnabled(const std::string& name) override { return !enabled.count(name) || enabled[name]; }
    void SetMenuEnabled(const std::string& name, bool on) override { enabled[name] = on; }
    bool MenuChecked(const std::string& name) override { return checked[name]; }
    void SetMenuChecked(const std::string& name, bool on) override { checked[name] = on; }
    void Beep() override { ++beeps; }
    // Every mode the commands ask for is recorded in order.
    void ShowNewBox(int32_t mode) override {
        newBoxes.push_back(mode);
        if (onNewBox) onNewBox(mode);
    }
    void ShowClassProperties() override { ++properties; }
};

class CountingDiagramHost : public IDiagramHost {
public:
    // The test sets this count to decide whether Class Properties windows are open.
    int classProperties = 0;
    int ClassPropertiesCount() override { return classProperties; }
};

}  // namespace

class ClassCommandTest : public DiagramTest {
protected:
    // The command state, status strip and editor hooks are reset and both hosts installed before
    // any class is built.
    ClassCommandTest() {
        ResetClassCommands();
        ResetStatusStrip();
        statusStrip().SetModified(false);
        diagramEditors() = DiagramEditorHooks();
        SetClassCommandHost(&cmds);
        SetDiagramHost(&diagramHost_);
        // Cover types C1..C4 (numbers 1000..1003) and stages 1..6.
        for (int k = 1; k <= 4; ++k) {
            AddCoverTypeCode("C" + std::to_string(k));
            // Cover numbers run from 1000, so 999 + k; the abbreviations and names give list texts
            // such as "C1 - Cover 1".
            SetCoverTypeName(static_cast<int16_t>(999 + k), "Cover " + std::to_string(k));
            m.gCoverTypeAbbrevs(999 + k) = "C" + std::to_string(k);
        }
        // The count slot of the cover index holds the four types.
        m.gCoverTypeIndex(CoverTypeCountSlot) = 4;
        for (int s = 1; s <= 6; ++s) {
            SetStageName(static_cast<int16_t>(s), "Stage " + std::to_string(s));
            m.gStageAbbrevs(s) = "S" + std::to_string(s);
        }
    }
    // The recording host is a member of this fixture, so it is uninstalled before it is destroyed,
    // and the hooks and commands are reset for the next test.
    ~ClassCommandTest() override {
        SetClassCommandHost(nullptr);
        diagramEditors() = DiagramEditorHooks();
        ResetClassCommands();
    }

    // Classes A.. of cover 1 with stages 1.., a chain from each to the next,
    // with their class-table columns, then the diagram loaded.
    void Chain(int n) {
        for (int c = 1; c <= n; ++c) {
            // Class c has cover 1, stage c, ages (c-1)*10 to c*10-1 and class c+1 as successor;
            // the last succeeds to itself, so with n = 3 class C has ages 20 to 29 and successor
            // 3.
            AddClass(c, 1, c, (c - 1) * 10, c * 10 - 1, c < n ? c + 1 : c);
            // The dictionary maps the code of stage c with cover C1 back to class c.
            SetClassDictEntry(StateClassCode(static_cast<int16_t>(c), "C1"), static_cast<int16_t>(c));
            // Part row 0 holds c + 999, row 1 the cover and row 2 the stage, as the assertions
            // below read them.
            SetClassParts(static_cast<int16_t>(c + 999), 1000, static_cast<int16_t>(c), static_cast<int16_t>(c));
            // Pathway 0, the succession, leads to cover 1000 and the next stage, matching the
            // successor class.
            m.gPathToCover(1, c, 0) = 1000;
            m.gPathToStage(1, c, 0) = static_cast<int16_t>(c < n ? c + 1 : c);
        }
        // The class count of set 1 equals n.
        m.gPVTClassCount(1) = static_cast<int16_t>(n);
        m.gClassSlot(0) = -1;
        Load();
    }

    // The dialog is built as the form would show it, Form_Load before Form_Activate; mode 0 gives
    // "New Class", 1 "Edit Class" and 2 "Copy Class".
    NewBoxState Dialog(int32_t mode) {
        NewBoxState s;
        s.FormMode = mode;
        s.Form_Load();
        s.Form_Activate();
        return s;
    }
    // The position of the item holding the data, or -1 when none does; a -1 index makes OK
    // complain that nothing was picked.
    static int Entry(const std::vector<ClassListEntry>& list, int data) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].itemData == data) return static_cast<int>(i);
        return -1;
    }
    // Picks a cover type (1..4) and stage and presses OK.
    void Pick(NewBoxState& s, int cover, int stage) {
        // Cover items hold 999 + cover, so cover 2 is item data 1001.
        s.CoverIndex = Entry(s.CoverTypes, 999 + cover);
        s.StageIndex = Entry(s.Stages, stage);
        s.OKBut_Click();
    }
    // The letters are read from the caption of the box in the class's slot.
    std::string Letters(int c) { return Box(m.gClassSlot(c)).Class.Caption; }
    ScriptedMessages& msgs() { return host_.messages; }

    RecordingCommandHost cmds;
    CountingDiagramHost diagramHost_;
};

// ---- CheckDestinationLetter ---------------------------------------------------------

TEST_F(ClassCommandTest, LetterCheckCases) {
    struct Case {
        std::string in;
        int answer;  // Yes/No to the blank-entry question, 0 when none is asked
        int16_t result;
        std::string out;
        std::string message;
    };
    // "ab " is trimmed and upper-cased with result 0; "a1" is refused with 1 and left as typed; ""
    // answered Yes gives 2; a single space answered No gives 1 and stays; two spaces give 0 and ""
    // with no question.
    const Case cases[] = {
        {"ab ", 0, 0, "AB", ""},
        {"a1", 0, 1, "a1", "The destination you entered is invalid\nPlease enter the box identifier (as a letter)."},
        {"", mb::Yes, 2, "", "No destination was entered.\nDo you intend to delete the pathway?"},
        {" ", mb::No, 1, " ", "No destination was entered.\nDo you intend to delete the pathway?"},
        {"  ", 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        msgs().shown.clear();
        // An answer is queued only for the cases that ask a question.
        if (c.answer) msgs().answers.push_back(c.answer);
        std::string letters = c.in;
        // The result starts at -1 so every case must set it.
        int16_t result = -1;
        CheckDestinationLetter(letters, result);
        EXPECT_EQ(result, c.result) << c.in;
        EXPECT_EQ(letters, c.out) << c.in;
        if (c.message.empty()) {
            EXPECT_TRUE(msgs().shown.empty()) << c.in;
        } else {
            ASSERT_EQ(msgs().shown.size(), 1u) << c.in;
            EXPECT_EQ(msgs().shown[0].prompt, c.message);
            EXPECT_EQ(msgs().shown[0].title, "Class Error");
        }
    }
}

// ---- new class ------------------------------------------------------------------------

TEST_F(ClassCommandTest, FirstClassOfAnEmptyProject) {
    m.gClassSlot(0) = -1;
    Load();
    // MenuRun is turned off first, to show that adding the first class turns it back on.
    cmds.enabled["MenuRun"] = false;
    NewBoxState s = Dialog(0);
    EXPECT_EQ(s.Caption, "New Class");
    ASSERT_EQ(s.CoverTypes.size(), 4u);
    EXPECT_EQ(s.CoverTypes[0].text, "C1 - Cover 1");
    EXPECT_EQ(s.Stages[2].text, "S3 - Stage 3");
    // In new mode the letter is fixed at the next free one and cannot be typed.
    EXPECT_EQ(s.LetterText, "A");
    EXPECT_FALSE(s.LetterEnabled);
    // With no class before, neither list has a preselection.
    EXPECT_EQ(s.CoverIndex, -1);
    EXPECT_EQ(s.StageIndex, -1);

    // Nothing picked: both complaints in one box, the dialog stays.
    s.OKBut_Click();
    // Both complaints come in one message, stage first and then cover.
    EXPECT_EQ(msgs().lastPrompt(), "Please pick a valid structural stage. Please pick a valid cover type.");
    EXPECT_FALSE(s.Closed);
    EXPECT_EQ(m.gNumClasses, 0);

    // Cover 2 is number 1001.
    Pick(s, 2, 3);
    ASSERT_TRUE(s.Closed);
    EXPECT_EQ(m.gNumClasses, 1);
    EXPECT_EQ(m.gClassCover(1, 1), 1001);
    EXPECT_EQ(m.gClassStage(1, 1), 3);
    EXPECT_EQ(m.gClassStartAge(1, 1), 0);
    // The first class gets ages 0 to 999 and succeeds to itself.
    EXPECT_EQ(m.gClassEndAge(1, 1), 999);
    EXPECT_EQ(m.gDetSuccessor(1), 1);
    EXPECT_EQ(m.gPathToCover(1, 1, 0), 1001);
    // The code is the stage number followed by the cover abbreviation: stage 3 and C2 give "3C2".
    EXPECT_EQ(m.gStateClassCodes(0, 1).toText(), "3C2");
    // Part row 0 holds 1000, that is 999 + class 1.
    EXPECT_EQ(m.gStateClassParts(0, 1), 1000);
    EXPECT_EQ(m.gStateClassParts(1, 1), 1001);
    EXPECT_EQ(m.gClassExists(1), 1);
    EXPECT_TRUE(Box(m.gClassSlot(1)).Visible);
    EXPECT_EQ(Letters(1), "A");
    EXPECT_EQ(Box(m.gClassSlot(1)).CoverType.Caption, "C2");
    EXPECT_TRUE(statusStrip().Modified());
    EXPECT_TRUE(cmds.enabled["MenuRun"]);
    EXPECT_TRUE(cmds.enabled["MenuSaveAs"]);
}

TEST_F(ClassCommandTest, NewClassStartsFromTheClassBefore) {
    Chain(3);
    NewBoxState s = Dialog(0);
    // The next letter is D, and cover 1000 and stage 3 are preselected from class C.
    EXPECT_EQ(s.LetterText, "D");
    EXPECT_EQ(s.CoverTypes[s.CoverIndex].itemData, 1000);
    EXPECT_EQ(s.Stages[s.StageIndex].itemData, 3);
    // The class before is a duplicate.
    s.OKBut_Click();
    EXPECT_EQ(msgs().lastPrompt(), "Class already exists\nChoose another structural stage or cover type.");
    EXPECT_FALSE(s.Closed);
    EXPECT_EQ(m.gNumClasses, 3);

    Pick(s, 1, 4);
    ASSERT_TRUE(s.Closed);
    EXPECT_EQ(m.gNumClasses, 4);
    // C ends at 29, so D starts at 30.
    EXPECT_EQ(m.gClassStartAge(1, 4), 30);  // end age of C plus 1
    EXPECT_EQ(Letters(4), "D");
}

TEST_F(ClassCommandTest, DeletedNumberIsTakenAgain) {
    Chain(5);
    m.gDetSuccessor(2) = 2;  // nothing leads into C any more
    m.gDetPredecessor(3) = 0;
    // Deleting C, which is not the highest number, clears its cover but leaves the class count at
    // 5.
    DeleteClass("C");
    EXPECT_EQ(m.gClassCover(1, 3), 0);
    EXPECT_EQ(m.gNumClasses, 5);
    NewBoxState s = Dialog(0);
    // The lowest free number is offered again, so the letter is C.
    EXPECT_EQ(s.LetterText, "C");
    Pick(s, 3, 1);
    ASSERT_TRUE(s.Closed);
    EXPECT_EQ(m.gClassCover(1, 3), 1002);
    EXPECT_EQ(m.gNumClasses, 5);
    EXPECT_EQ(Letters(3), "C");
    // Part row 1 takes the new cover, 1002.
    EXPECT_EQ(m.gStateClassParts(1, 3), 1002);
}

TEST_F(ClassCommandTest, FixedLayoutWithAFullLastSlotAddsARow) {
    // Eight classes, each succeeding to itself, fill one row of slots 0 to 7.
    for (int c = 1; c <= 8; ++c) AddClass(c, 1, c, 0, 9, c);
    // The stored locations give a fixed layout, so Load keeps one row.
    StoreLocations({0, 1, 2, 3, 4, 5, 6, 7});
    Load();
    ASSERT_EQ(m.gDiagramRows, 1);
    ASSERT_TRUE(Box(7).Visible);
    NewBoxState s = Dialog(0);
    EXPECT_EQ(s.LetterText, "I");
    Pick(s, 2, 1);
    ASSERT_TRUE(s.Closed);
    // Class 9 needs slot 8, which the full first row cannot hold, so a second row is added.
    EXPECT_EQ(m.gDiagramRows, 2);
    EXPECT_EQ(m.gClassSlot(9), 8);
    EXPECT_EQ(m.gSlotClass(8), 9);
    EXPECT_EQ(Box(8).Class.Caption, "I");
    EXPECT_TRUE(Box(8).Visible);
    EXPECT_EQ(m.gPVTClassCount(1), 1);
}

TEST_F(ClassCommandTest, NoFreeClassNumberLeavesTheModelAlone) {
    // Every class number up to MaxClassSlots already has a cover.
    for (int c = 1; c <= MaxClassSlots; ++c) m.gClassCover(1, c) = 1000;
    m.gNumClasses = MaxClassSlots;
    NewBoxState s = Dialog(0);
    // The dialog still offers a number past the taken ones; OK then fails to place it and the
    // model is left untouched.
    EXPECT_EQ(s.ClassNumber(), 481);
    Pick(s, 2, 1);
    EXPECT_FALSE(s.Closed);
    EXPECT_EQ(msgs().lastPrompt(),
              "Error creating the class.\nThis is likely due to problems placing the class on the screen.");
    EXPECT_EQ(m.gNumClasses, MaxClassSlots);
}

// ---- edit ---------------------------------------------------------------------------------

TEST_F(ClassCommandTest, TypingLettersInEditMode) {
    Chain(5);
    // In edit mode the letter box is editable and starts blank.
    NewBoxState s = Dialog(1);
    EXPECT_EQ(s.Caption, "Edit Class");
    EXPECT_TRUE(s.LetterEnabled);
    EXPECT_EQ(s.LetterText, "");

    s.LetterText = "b";
    // The handler upper-cases the letter and preselects that class's cover and stage: B has stage
    // 2.
    s.NewLetter_Change();
    EXPECT_EQ(s.LetterText, "B");
    EXPECT_EQ(s.ClassNumber(), 2);
    EXPECT_EQ(s.Stages[s.StageIndex].itemData, 2);

    // The caret stands first, so the next key lands in front.
    s.LetterText = "CB";
    s.NewLetter_Change();
    EXPECT_EQ(s.LetterText, "BC");
    // The allowed range is A to E because five classes exist.
    EXPECT_EQ(msgs().lastPrompt(), "Letter is invalid.  Please enter a letter between A and E");

    s.LetterText = "1";
    s.NewLetter_Change();
    // A digit is cleared, and its error is titled "Class Error".
    EXPECT_EQ(s.LetterText, "");
    EXPECT_EQ(msgs().shown.back().title, "Class Error");

    // The handler goes on working after a refused letter.
    s.LetterText = "d";
    s.NewLetter_Change();
    EXPECT_EQ(s.LetterText, "D");
    EXPECT_EQ(s.ClassNumber(), 4);
}

TEST_F(ClassCommandTest, EditedStageFollowsIntoPathwaysThatLeadThere) {
    Chain(3);
    AddPath(1, 1, 2);
    // Pathway 1 of class A is set to lead to cover 1000, stage 2, that is class B.
    m.gPathToCover(1, 1, 1) = 1000;
    m.gPathToStage(1, 1, 1) = 2;
    NewBoxState s = Dialog(1);
    s.LetterText = "B";
    s.NewLetter_Change();
    // Keeping both values is refused as a duplicate of itself.
    s.OKBut_Click();
    EXPECT_EQ(msgs().lastPrompt(), "Class already exists\nChoose another structural stage or cover type.");
    Pick(s, 1, 5);
    ASSERT_TRUE(s.Closed);
    EXPECT_EQ(m.gClassStage(1, 2), 5);
    EXPECT_EQ(m.gPathToStage(1, 1, 1), 5);  // A's disturbance still reaches B
    EXPECT_EQ(m.gPathToStage(1, 1, 0), 5);  // and so does its succession
    // The pathway still points at class B by number.
    EXPECT_EQ(m.gCurPathToClass(1, 1), 2);
    EXPECT_EQ(m.gStateClassParts(2, 2), 5);
    EXPECT_EQ(m.gStateClassCodes(0, 2).toText(), "5C1");
    // Changing the stage beeps once; an edit that keeps the stage does not beep.
    EXPECT_EQ(cmds.beeps, 1);
    EXPECT_EQ(Box(m.gClassSlot(2)).SStage.Caption, "S5");
    EXPECT_EQ(m.gNumClasses, 3);
    EXPECT_TRUE(statusStrip().Modified());
}

TEST_F(ClassCommandTest, EditAfterARunAsksAboutTheStoredOutput) {
    Chain(3);
    ResetDBOutput();
    // ResultsMade marks results as present, so an edit now asks about the output.
    ResultsMade();
    NewBoxState s = Dialog(1);
    s.LetterText = "A";
    s.NewLetter_Change();
    // Cancel at the question keeps the dialog open and changes nothing.
    msgs().answers.push_back(mb::Cancel);
    Pick(s, 2, 1);
    EXPECT_FALSE(s.Closed);
    EXPECT_EQ(msgs().shown.back().prompt,
              "Model output exists for this Project.  Changing the cover/stage will delete the output when the "
              "Project is saved.");
    // OK and Cancel are offered with Cancel as the default button.
    EXPECT_EQ(msgs().shown.back().style, mb::OKCancel | mb::DefaultButton2);
    EXPECT_EQ(m.gClassCover(1, 1), 1000);
    EXPECT_TRUE(m.gResultsValid);
    EXPECT_FALSE(dbOutput().gDeleteDBOutput);

    // The same picks (cover 2) are kept and the question is answered OK this time.
    msgs().answers.push_back(mb::OK);
    s.OKBut_Click();
    EXPECT_TRUE(s.Closed);
    EXPECT_EQ(m.gClassCover(1, 1), 1001);
    EXPECT_FALSE(m.gResultsValid);
    // Accepting drops the results and marks the stored output for deletion at the next save.
    EXPECT_TRUE(dbOutput().gDeleteDBOutput);
    EXPECT_EQ(cmds.beeps, 0);  // the stage stayed

    // Output loaded from the database asks too.
    ResetDBOutput();
    // Output loaded from the database, with no run, is enough to trigger the question.
    dbOutput().gOutputInDB = true;
    const std::size_t before = msgs().shown.size();
    NewBoxState again = Dialog(1);
    again.LetterText = "A";
    again.NewLetter_Change();
    msgs().answers.push_back(mb::Cancel);
    Pick(again, 3, 1);
    EXPECT_FALSE(again.Closed);
    // Exactly one more message: the question, which Cancel again refuses.
    EXPECT_EQ(msgs().shown.size(), before + 1);
    EXPECT_EQ(m.gClassCover(1, 1), 1001);
    ResetDBOutput();
}

// Every change of the classes drops the output held for them and marks the
// stored output for the next save; a change refused or abandoned keeps it.
TEST_F(ClassCommandTest, EveryClassChangeDropsTheOutputHeld) {
    Chain(4);
    m.gDetSuccessor(3) = 3;  // nothing leads into D
    // Class A edited to the cover type given, the question about the
    // output answered; true when the dialog closed.
    const auto editA = [this](int answer, int cover) {
        NewBoxState s = Dialog(1);
        s.LetterText = "A";
        s.NewLetter_Change();
        msgs().answers.push_back(answer);
        Pick(s, cover, 1);
        return s.Closed;
    };
    struct Change {
        const char* name;
        std::function<void()> act;
        bool dropped;
    };
    // The rows run in order on one model, so later rows see earlier ones: NewClass follows the
    // deletion of D, and Copy and Edit follow it.
    const Change changes[] = {
        {"NewClassRefusedAsADuplicate",
         [this] {
             NewBoxState s = Dialog(0);
             s.OKBut_Click();
             // New mode preselects the class before, a duplicate, so OK refuses and the dialog is
             // cancelled.
             ASSERT_FALSE(s.Closed);
             s.CancelBut_Click();
         },
         false},
        {"EditCancelledAtTheQuestion", [&] { ASSERT_FALSE(editA(mb::Cancel, 2)); }, false},
        {"DeleteAbandoned",
         [this] {
             // A's succession still leads into B and no editor is installed, so the deletion
             // waits.
             DeleteClass("B");
             ASSERT_EQ(m.gClassExists(2), 1);
         },
         false},
        {"Delete",
         [this] {
             DeleteClass("D");
             ASSERT_EQ(m.gClassExists(4), 0);
         },
         true},
        {"NewClass",
         [this] {
             NewBoxState s = Dialog(0);
             Pick(s, 2, 1);
             ASSERT_TRUE(s.Closed);
         },
         true},
        {"CopyClass",
         [this] {
             m.gSelectedBox = 2;
             NewBoxState s = Dialog(2);
             Pick(s, 3, 2);
             ASSERT_TRUE(s.Closed);
         },
         true},
        {"EditAccepted", [&] { ASSERT_TRUE(editA(mb::OK, 4)); }, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        ResetDBOutput();
        DBOutputState& held = dbOutput();
        held.gOutputInDB = true;
        // One row of each kind of held output is added so that its removal can be seen.
        held.gDBOutputEC.push_back({1, "C1", 50, 40, 60, 5});
        held.gDBOutputPTMean.push_back({1, 1, 10, 2.5});
        c.act();
        // The output flag is expected to survive exactly where the rows survive.
        EXPECT_EQ(GetOutputInDB(), !c.dropped);
        EXPECT_EQ(held.gDBOutputEC.empty(), c.dropped);
        EXPECT_EQ(held.gDBOutputPTMean.empty(), c.dropped);
        EXPECT_EQ(held.gDeleteDBOutput, c.dropped);
    }
    ResetDBOutput();
}

TEST_F(ClassCommandTest, EditNeedsTheLettersOfAClass) {
    Chain(3);
    NewBoxState s = Dialog(1);
    msgs().answers.push_back(mb::Yes);  // the blank box: go on
    Pick(s, 2, 1);
    EXPECT_FALSE(s.Closed);
    EXPECT_EQ(msgs().lastPrompt(), "Letter is invalid.  Please enter a letter between A and C");
    // No class was changed.
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(m.gClassCover(1, c), 1000);
}

// With no class at all, typing a letter and OK say that there is none.
TEST_F(ClassCommandTest, EditWithoutAnyClassSaysSo) {
    // Chain(0) adds no class and only loads the diagram.
    Chain(0);
    NewBoxState s = Dialog(1);
    s.LetterText = "a";
    s.NewLetter_Change();
    EXPECT_EQ(msgs().lastPrompt(), "Letter is invalid.  There is no state class in this project.");
    msgs().shown.clear();
    s.LetterText = "A";
    Pick(s, 2, 1);
    EXPECT_FALSE(s.Closed);
    // OK gives the same message.
    EXPECT_EQ(msgs().lastPrompt(), "Letter is invalid.  There is no state class in this project.");
}

// ---- copy ---------------------------------------------------------------------------------

TEST_F(ClassCommandTest, CopyTakesThePathwaysInEveryRegion) {
    // Two regions, so every per-region pathway array has to be copied for both.
    m.gNumRegions = 2;
    RedimModelArrays(Variant(3.0));
    Chain(3);
    for (int n = 1; n <= 3; ++n) {
        // Class B gets three pathways; pathway 2 leads back to B and the others to A.
        AddPath(2, n, n == 2 ? 2 : 1);
        m.gPathToCover(1, 2, n) = 1000;
        m.gPathToStage(1, 2, n) = static_cast<int16_t>(n == 2 ? 2 : 1);
        // Only pathway 3 keeps the relative age.
        m.gPathKeepRelAge(1, 2, n) = n == 3;
        m.gCurPathRelAge(2, n) = static_cast<int16_t>(n * 5);
        for (int r = 1; r <= 2; ++r) {
            // The probability differs by pathway and region, so a copy of the wrong region would
            // show.
            m.gPathProb(1, r, 2, n) = Variant(0.01 * n * r);
            m.gPathPropn(1, r, 2, n) = 0.5;
            m.gPathAgeRange(0, 1, r, 2, n) = static_cast<int16_t>(n);
            m.gPathAgeRange(1, 1, r, 2, n) = static_cast<int16_t>(100 + r);
            m.gPathMinTSD(1, r, 2, n) = static_cast<int16_t>(r);
            m.gPathMaxTSD(1, r, 2, n) = 9999;
            m.gPathRelTSD(1, r, 2, n) = -9999;
        }
    }
    m.gSelectedBox = 2;
    // The copy takes class B as its source; its stage 2 is preselected below.
    NewBoxState s = Dialog(2);
    EXPECT_EQ(s.Caption, "Copy Class");
    EXPECT_EQ(s.LetterText, "D");
    EXPECT_EQ(s.Stages[s.StageIndex].itemData, 2);
    Pick(s, 3, 2);
    ASSERT_TRUE(s.Closed);
    EXPECT_EQ(m.gClassPathCount(1, 4), 3);
    // The copy takes B's successor, C, and its ages, 10 to 19.
    EXPECT_EQ(m.gDetSuccessor(4), 3);
    EXPECT_EQ(m.gClassStartAge(1, 4), 10);
    EXPECT_EQ(m.gClassEndAge(1, 4), 19);
    // Its succession leads to stage 3, as B's does.
    EXPECT_EQ(m.gPathToStage(1, 4, 0), 3);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(m.gPathType(1, 4, n), m.gPathType(1, 2, n));
        EXPECT_EQ(m.gCurPathToClass(4, n), m.gCurPathToClass(2, n));
        EXPECT_EQ(m.gCurPathRelAge(4, n), n * 5);
        EXPECT_EQ(m.gPathKeepRelAge(1, 4, n), n == 3);
        // The destination is named as the source names it.
        EXPECT_EQ(m.gPathToCover(1, 4, n), 1000);
        EXPECT_EQ(m.gPathToStage(1, 4, n), m.gPathToStage(1, 2, n));
        for (int r = 1; r <= 2; ++r) {
            EXPECT_DOUBLE_EQ(m.gPathProb(1, r, 4, n).toNumber(), 0.01 * n * r);
            EXPECT_EQ(m.gPathPropn(1, r, 4, n), 0.5);
            EXPECT_EQ(m.gPathAgeRange(0, 1, r, 4, n), n);
            EXPECT_EQ(m.gPathAgeRange(1, 1, r, 4, n), 100 + r);
            EXPECT_EQ(m.gPathMinTSD(1, r, 4, n), r);
            EXPECT_EQ(m.gPathMaxTSD(1, r, 4, n), 9999);
            EXPECT_EQ(m.gPathRelTSD(1, r, 4, n), -9999);
        }
    }
    EXPECT_EQ(Letters(4), "D");
}

TEST_F(ClassCommandTest, CopyCommandPrompts) {
    Chain(3);
    // B and C are cut out of the chain so that B can be deleted without editors.
    m.gDetSuccessor(1) = 1;
    m.gDetPredecessor(2) = 0;
    m.gDetSuccessor(2) = 2;
    m.gDetPredecessor(3) = 0;
    DeleteClass("B");
    msgs().shown.clear();
    // Four typed answers are refused, each with its own message, before the dialog opens.
    msgs().inputs = {std::string("5"), std::string("-5"), std::string(" b "), std::string("c")};
    MenuDCopy_Click();
    std::vector<std::string> prompts;
    // The question itself is recorded with style -1, so leaving those out keeps only the error
    // messages.
    for (const ShownMessage& s : msgs().shown)
        if (s.style != -1) prompts.push_back(s.prompt);
    ASSERT_EQ(prompts.size(), 4u);
    EXPECT_EQ(prompts[0], "Invalid class! You must enter a letter.");
    EXPECT_EQ(msgs().shown[1].title, "Error");
    EXPECT_EQ(prompts[1], "The destination you entered is invalid\nPlease enter the box identifier (as a letter).");
    EXPECT_EQ(prompts[2], "Invalid class! Please try again.");
    EXPECT_EQ(prompts[3], "Class does not exist! Please try again.");
    EXPECT_EQ(msgs().shown[0].prompt, "What is the letter of the class that you would like to copy?");
    EXPECT_EQ(msgs().shown[0].title, "Copy Class");
    // The dialog is asked for once, in copy mode 2.
    ASSERT_EQ(cmds.newBoxes, std::vector<int32_t>{2});
    EXPECT_EQ(m.gSelectedBox, 3);

    // Cancel ends without the dialog.
    MenuDCopy_Click();
    EXPECT_EQ(cmds.newBoxes.size(), 1u);
}

// ---- delete ----------------------------------------------------------------------------------

TEST_F(ClassCommandTest, DeletingAClassNothingLeadsTo) {
    Chain(4);
    // D ends the chain; once C succeeds to itself nothing leads into D.
    m.gDetSuccessor(3) = 3;
    // D gets a pathway, so its removal with the class can be checked.
    AddPath(4, 1, 1);
    const int slot = m.gClassSlot(4);
    DeleteClass("D");
    EXPECT_TRUE(msgs().shown.empty());
    // After deletion the box may be gone or only hidden.
    EXPECT_FALSE(BoxExists(slot) && Box(slot).Visible);
    EXPECT_EQ(m.gClassCover(1, 4), 0);
    EXPECT_EQ(m.gClassPathCount(1, 4), 0);
    EXPECT_EQ(m.gPathType(1, 4, 1), 0);
    EXPECT_EQ(m.gCurPathToClass(4, 1), 0);
    EXPECT_EQ(m.gClassExists(4), 0);
    EXPECT_EQ(m.gNumClasses, 3);        // the highest number went
    EXPECT_EQ(m.gPVTClassCount(1), 3);  // it equalled the class
    EXPECT_EQ(m.gStateClassParts(1, 4), 0);
    EXPECT_EQ(m.gStateClassParts(0, 4), 1003);  // the number stays
    // The class being deleted is cleared once the deletion has finished.
    EXPECT_EQ(gDeletingClass(), 0);
    EXPECT_TRUE(statusStrip().Modified());
    // After a deletion the diagram shows all classes again.
    EXPECT_EQ(d.ShownClass, -1);
}

TEST_F(ClassCommandTest, ReferencesIntoTheClassOpenTheEditors) {
    Chain(4);
    // A's pathway to C means the probabilistic editor is needed as well.
    AddPath(1, 1, 3);
    std::vector<std::string> order;
    int16_t seen = -1;
    bool cancelDet = true;
    // Returning true cancels; when not cancelling, the hook points B's succession at B itself,
    // removing the deterministic link into C.
    diagramEditors().ShowDeterministic = [&] {
        order.push_back("det");
        // The hook records which class the deletion reports while the editor is open.
        seen = gDeletingClass();
        if (!cancelDet) m.gDetSuccessor(2) = 2;
        return cancelDet;
    };
    diagramEditors().ShowProbabilistic = [&] {
        order.push_back("prob");
        // The probabilistic hook turns A's pathway back to A.
        m.gCurPathToClass(1, 1) = 1;
        return false;
    };
    const int slot = m.gClassSlot(3);

    // Cancel in the first editor leaves everything as it was.
    DeleteClass("C");
    EXPECT_EQ(order, std::vector<std::string>{"det"});
    // While the editor is open the deleting class reads slot + 1.
    EXPECT_EQ(seen, slot + 1);
    EXPECT_EQ(msgs().lastPrompt(), "Deterministic Transitions to Class C must be changed.");
    EXPECT_EQ(msgs().shown.back().title, "Warning");
    EXPECT_EQ(m.gClassCover(1, 3), 1000);
    EXPECT_EQ(m.gClassExists(3), 1);
    EXPECT_TRUE(Box(slot).Visible);
    EXPECT_EQ(gDeletingClass(), 0);
    EXPECT_EQ(d.ShownClass, -1);

    // Both editors, deterministic first; they fix what led into C.
    order.clear();
    msgs().shown.clear();
    cancelDet = false;
    DeleteClass("C");
    // A warning comes before each editor, deterministic first, then probabilistic.
    EXPECT_EQ(order, (std::vector<std::string>{"det", "prob"}));
    ASSERT_EQ(msgs().shown.size(), 2u);
    EXPECT_EQ(msgs().shown[1].prompt, "Probabilistic Transitions to Class C must be changed.");
    EXPECT_EQ(m.gClassCover(1, 3), 0);
    // C is not the highest number, so the count stays at 4.
    EXPECT_EQ(m.gNumClasses, 4);
}

TEST_F(ClassCommandTest, DeletionWaitsWhileATransitionStillLeadsIntoTheClass) {
    Chain(3);
    // No editor installed, or one closed with OK without changing anything.
    DeleteClass("B");
    EXPECT_EQ(m.gClassCover(1, 2), 1000);
    EXPECT_EQ(m.gClassExists(2), 1);
    // An editor that closes with OK but leaves A's succession pointing at B still does not let the
    // deletion go ahead.
    diagramEditors().ShowDeterministic = [] { return false; };
    DeleteClass("B");
    EXPECT_EQ(m.gClassCover(1, 2), 1000);
    EXPECT_EQ(m.gDetSuccessor(1), 2);
    EXPECT_EQ(gDeletingClass(), 0);
}

TEST_F(ClassCommandTest, DeleteCommandPrompts) {
    Chain(3);
    m.gDetSuccessor(1) = 1;
    m.gDetPredecessor(2) = 0;
    // "1" is refused with a "Class Error" and the prompt comes again; "b" then deletes B, which
    // nothing leads into.
    msgs().inputs = {std::string("1"), std::string("b")};
    MenuDelete_Click();
    EXPECT_EQ(msgs().shown[0].prompt, "Enter the letter of the class to be deleted.");
    EXPECT_EQ(msgs().shown[1].title, "Class Error");
    EXPECT_EQ(msgs().shown[2].prompt, "Enter the letter of the class to be deleted.");
    EXPECT_EQ(m.gClassCover(1, 2), 0);

    struct Case {
        std::string answer;
        std::string message;  // "" when none
        std::string title;
    };
    // "ZZ" shows only the prompt; "B" is already gone; with nothing queued the prompt comes back
    // empty.
    const Case cases[] = {
        {"ZZ", "", ""},
        {"B", "Class does not exist!", ""},
        {"", "No Class was entered.", "Warning"},
    };
    for (const Case& c : cases) {
        msgs().shown.clear();
        if (!c.answer.empty()) msgs().inputs.push_back(c.answer);
        MenuDelete_Click();
        if (c.message.empty()) {
            EXPECT_EQ(msgs().shown.size(), 1u) << c.answer;
        } else {
            EXPECT_EQ(msgs().lastPrompt(), c.message) << c.answer;
            EXPECT_EQ(msgs().shown.back().title, c.title) << c.answer;
        }
    }
}

// ---- the Diagram menu ---------------------------------------------------------------------------

TEST_F(ClassCommandTest, ClassPropertiesByLetter) {
    Chain(3);
    msgs().inputs = {std::string("c")};
    MenuChange_Click();
    // A lower-case letter is accepted; the class's slot is selected and the properties dialog
    // opens once.
    EXPECT_EQ(m.gSelectedBox, m.gClassSlot(3));
    EXPECT_EQ(cmds.properties, 1);
    // The caption gives the letter and then the cover and stage abbreviations.
    EXPECT_EQ(ClassPropertiesCaption(), "Class Properties for Class C: C1 S3");

    msgs().inputs = {std::string("q")};
    MenuChange_Click();
    // An unknown letter opens nothing.
    EXPECT_EQ(cmds.properties, 1);
    EXPECT_EQ(msgs().lastPrompt(), "Class does not exist!");

    MenuChange_Click();
    // With nothing queued the answer is empty; this message, unlike the one from Delete, has no
    // full stop.
    EXPECT_EQ(msgs().lastPrompt(), "No Class was entered");
    EXPECT_EQ(msgs().shown.back().title, "Warning");
}

TEST_F(ClassCommandTest, EditorsWaitForTheClassPropertiesWindows) {
    int opened = 0;
    diagramEditors().ShowProbabilistic = [&] {
        ++opened;
        return false;
    };
    // One open Class Properties window is enough to block the probabilistic editor.
    diagramHost_.classProperties = 1;
    MenuDiagramEditPathwaysProb_Click();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(msgs().lastPrompt(),
              "Please close all Class Properties forms before opening the Probabilistic Pathways form.");
    EXPECT_EQ(msgs().shown.back().style, mb::Information);
    diagramHost_.classProperties = 0;
    MenuDiagramEditPathwaysProb_Click();
    EXPECT_EQ(opened, 1);
    // Not installed: nothing opens and nothing fails.
    MenuDiagramEditPathwaysDeterm_Click();
    MenuRedraw_Click();
}

TEST_F(ClassCommandTest, PopupCommandsDrawTheSelectedClass) {
    Chain(3);
    m.gSelectedBox = m.gClassSlot(2);
    // Showing a class alone sets ShownClass to that class number.
    mnuPopupShowClass_Click();
    EXPECT_EQ(d.ShownClass, 2);
    int lists = 0;
    // Redisplay opens the two-lists dialog in mode 1; returning true lets it go on to show the
    // selected class.
    diagramEditors().ShowTwoLists = [&](int mode) {
        EXPECT_EQ(mode, 1);
        ++lists;
        return true;
    };
    mnuPopupShowAll_Click();
    EXPECT_EQ(d.ShownClass, -1);
    m.gSelectedBox = m.gClassSlot(3);
    mnuPopupRedisp_Click(1);
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(d.ShownClass, 3);
    // While the diagram is minimised, Show All leaves the shown class alone.
    d.Window.WindowState = FormWindowState::Minimized;
    mnuPopupShowAll_Click();
    EXPECT_EQ(d.ShownClass, 3);
}

TEST(ClassPropertiesPosition, CascadesAndReturnsToTheCorner) {
    struct Case {
        int32_t left, top;
        int32_t wantLeft, wantTop;
    };
    // Screen 19200 x 14400, window 6000 x 4000.
    const Case cases[] = {
        {0, 0, 500, 500},
        {11500, 500, 12000, 1000},
        {12000, 1000, 0, 0},  // 19200 - 6900 < 12500
        {5000, 9500, 0, 0},   // 14400 - 4600 < 10000
    };
    for (const Case& c : cases) {
        int32_t left = c.left, top = c.top;
        AdvanceChildPosition(left, top, 19200, 14400, 6000, 4000);
        EXPECT_EQ(left, c.wantLeft) << c.left << "," << c.top;
        EXPECT_EQ(top, c.wantTop) << c.left << "," << c.top;
    }
}

// ---- set-location mode ---------------------------------------------------------------------------

TEST_F(ClassCommandTest, SetLocationsAddsRowsAndTakesThemAwayAgain) {
    // Twenty classes, eight per cover with stages 1 to 8, each leading to the next except at c =
    // 8, 16 and 20; Load lays them out in three rows.
    for (int c = 1; c <= 20; ++c) AddClass(c, 1 + (c - 1) / 8, 1 + (c - 1) % 8, 0, 9, c % 8 && c < 20 ? c + 1 : c);
    m.gClassSlot(0) = -1;
    Load();
    ASSERT_EQ(m.gDiagramRows, 3);
    // The shown groups alternate 0 and 1 so that their restoring can be checked.
    for (int i = 0; i <= m.gShownTransGroups.UBound(); ++i) m.gShownTransGroups(i) = i % 2;
    const std::vector<int16_t> shownBefore(m.gShownTransGroups.begin(), m.gShownTransGroups.end());
    cmds.enabled["MenuVar"] = false;

    // Cancel changes nothing.
    MenuDSetLoc_Click();
    EXPECT_EQ(msgs().shown.back().prompt, "How many rows would you like to display? (min=3, max=60");
    EXPECT_EQ(msgs().shown.back().title, "Set Number of Rows");
    EXPECT_EQ(m.gSetLocMode, 0);
    EXPECT_FALSE(cmds.checked["MenuDSetLoc"]);
    // Cancel leaves every menu untouched, so MenuFile was never set.
    EXPECT_EQ(cmds.enabled.count("MenuFile"), 0u);

    msgs().inputs.push_back(std::string("5"));
    MenuDSetLoc_Click();
    EXPECT_EQ(m.gSetLocMode, -1);
    EXPECT_TRUE(cmds.checked["MenuDSetLoc"]);
    EXPECT_EQ(m.gDiagramRows, 5);
    // Five rows of eight slots give slots 0 to 39, all shown, the empty ones included.
    EXPECT_EQ(m.gMaxSlot, 39);
    for (const std::string& name : SetLocationMenus()) EXPECT_FALSE(cmds.enabled[name]) << name;
    for (int s = 0; s <= 39; ++s) EXPECT_TRUE(Box(s).Visible) << s;
    EXPECT_TRUE(Box(39).Class.Caption.empty());
    // During the mode entry 1 stays on, while entries 0 and 3 read 0.
    EXPECT_EQ(m.gShownTransGroups(1), 1);
    EXPECT_EQ(m.gShownTransGroups(0), 0);
    EXPECT_EQ(m.gShownTransGroups(3), 0);
    // In this mode every line drawn is a succession line.
    for (const DiagramLine& l : d.Lines) EXPECT_TRUE(l.Succession);

    // A class picked for a move keeps the mode on.
    EditClasses(static_cast<int16_t>(m.gClassSlot(1)));
    MenuDSetLoc_Click();
    EXPECT_EQ(msgs().lastPrompt(), "You must finish moving the last class!");
    EXPECT_EQ(msgs().shown.back().title, "Error");
    EXPECT_EQ(m.gSetLocMode, -1);
    EXPECT_FALSE(cmds.enabled["MenuFile"]);
    // Put it down in an empty slot of row 4.
    EditClasses(26);
    EXPECT_EQ(m.gClassSlot(1), 26);

    statusStrip().SetModified(false);
    MenuDSetLoc_Click();
    EXPECT_EQ(m.gSetLocMode, 0);
    EXPECT_FALSE(cmds.checked["MenuDSetLoc"]);
    EXPECT_TRUE(statusStrip().Modified());
    // Slot 26 lies in row 4 (slots 24 to 31), so four rows remain.
    EXPECT_EQ(m.gDiagramRows, 4);  // the rows below the last class went
    EXPECT_EQ(m.gSlotClass(26), 1);
    // Empty slots shown during the mode are hidden again.
    EXPECT_FALSE(Box(31).Visible);
    EXPECT_TRUE(cmds.enabled["MenuFile"]);
    EXPECT_FALSE(cmds.enabled["MenuVar"]);  // as it was
    EXPECT_EQ(std::vector<int16_t>(m.gShownTransGroups.begin(), m.gShownTransGroups.end()), shownBefore);
}

TEST_F(ClassCommandTest, SetLocationsRowAnswers) {
    for (int c = 1; c <= 12; ++c) AddClass(c, 1 + (c - 1) / 6, 1 + (c - 1) % 6, 0, 9, c % 6 ? c + 1 : c);
    m.gClassSlot(0) = -1;
    Load();
    const int rows = m.gDiagramRows;
    struct Case {
        std::string answer;
        int rows;
    };
    // "0", "abc" and "1" keep the current rows but still enter the mode; "4.7" gives 4 and "75" is
    // capped at 60; leaving with no class moved restores the rows.
    const Case cases[] = {{"0", rows}, {"abc", rows}, {"1", rows}, {"4.7", 4}, {"75", 60}};
    for (const Case& c : cases) {
        msgs().inputs.push_back(c.answer);
        MenuDSetLoc_Click();
        EXPECT_EQ(m.gSetLocMode, -1) << c.answer;
        EXPECT_EQ(m.gDiagramRows, c.rows) << c.answer;
        MenuDSetLoc_Click();
        EXPECT_EQ(m.gSetLocMode, 0) << c.answer;
        EXPECT_EQ(m.gDiagramRows, rows) << c.answer;
    }
}

TEST_F(ClassCommandTest, SetLocationsPutsAMaximisedWindowBack) {
    Chain(3);
    d.Window.WindowState = FormWindowState::Maximized;
    msgs().inputs.push_back(std::string("3"));
    MenuDSetLoc_Click();
    // A maximised diagram is made normal for the mode and maximised again when it ends.
    EXPECT_EQ(d.Window.WindowState, FormWindowState::Normal);
    MenuDSetLoc_Click();
    EXPECT_EQ(d.Window.WindowState, FormWindowState::Maximized);
}

// ---- printing -------------------------------------------------------------------------------------

TEST(DiagramPrintPages, OnePagePerWindowHeight) {
    struct Case {
        int16_t max;
        double height;
        std::vector<int16_t> values;
    };
    // Pages start at multiples of the height below max, and max itself is added when it is not
    // one: 10000 gives 0, 4000, 8000 and 10000, but 8000 ends at 8000.
    const Case cases[] = {
        {0, 4000, {0}},
        {10000, 4000, {0, 4000, 8000, 10000}},
        {8000, 4000, {0, 4000, 8000}},
        {3999, 4000, {0, 3999}},
    };
    for (const Case& c : cases) EXPECT_EQ(PrintPageScrollValues(c.max, c.height), c.values) << c.max;
}

TEST_F(ClassCommandTest, PrintLookTurnsTheBoxesWhiteAndBack) {
    Chain(3);
    const RGBColour before = Box(0).Class.BackColor;
    const DiagramPrintLook look = BeginDiagramPrint();
    // The look also carries the set's name, "Set 1".
    EXPECT_EQ(look.pvtName, "Set 1");
    for (int s = 0; s <= m.gMaxSlot; ++s) {
        // Every slot, the ages label included, turns white for printing.
        EXPECT_EQ(Box(s).BackColor, 0xFFFFFFu);
        EXPECT_EQ(Box(s).Ages.BackColor, 0xFFFFFFu);
    }
    EndDiagramPrint(look);
    // Ending the print puts back the colour the boxes had before.
    for (int s = 0; s <= m.gMaxSlot; ++s) EXPECT_EQ(Box(s).BackColor, before);
}
