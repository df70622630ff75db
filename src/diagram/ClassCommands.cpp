// The class dialog's rules, deleting a class, the Diagram menu's and the
// class pop-up menu's commands, set-location mode and the printed pages.
#include "diagram/ClassCommands.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/CommandGate.h"
#include "core/TextFileContext.h"
#include "core/StaleResults.h"
#include "core/StatusStrip.h"
#include "core/ProjectWindowRegistry.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"
#include "diagram/Diagram.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "core/DBOutputState.h"

namespace {

// A fallback that classCommandHost returns while no host is set, so callers always get a
// reference.
IClassCommandHost gNoHost;
IClassCommandHost* gHost = nullptr;

// Cancel gives an empty answer.
std::string InputBox(const std::string& prompt, const std::string& title = "", const std::string& def = "") {
    // Callers also treat a single space as no entry.
    return host().messages->InputBox(prompt, title, def).value_or("");
}

// Only spaces are removed, not tabs.
std::string RTrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string Trim(std::string s) {
    s = RTrim(std::move(s));
    const auto first = s.find_first_not_of(' ');
    // A string of nothing but spaces becomes empty.
    return first == std::string::npos ? std::string() : s.substr(first);
}

std::string Upper(std::string s) {
    // Each char is cast to unsigned char first, because passing a negative char to toupper is
    // undefined.
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

bool IsAsciiLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// Returns the index of the first entry with that item data, or -1 when there is none. Apply
// rejects -1 as "no pick".
int FindEntry(const std::vector<ClassListEntry>& list, int16_t data) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].itemData == data) return static_cast<int>(i);
    return -1;
}

bool ClassInUse(const Model& m, int c) {
    // A class is in use only when its number lies within the class slots and the current set's
    // cover table, and its cover is not zero. A zero cover marks a free number, which
    // Form_Activate reuses.
    return c >= 1 && c <= MaxClassSlots && m.gClassCover.InRange(m.gCurPVT, c) && m.gClassCover(m.gCurPVT, c) > 0;
}

// Without a class the range "A to @" names nothing: say what is missing.
std::string InvalidLetterText(const Model& m) {
    if (m.gNumClasses < 1) return "Letter is invalid.  There is no state class in this project.";
    return "Letter is invalid.  Please enter a letter between A and " + NumberToLetters(m.gNumClasses);
}

// The class code in the class table's column c; the table grows to reach it.
int16_t StoreClassCode(const std::string& code, int16_t c) {
    // A class made or changed here has no code of a pathway file any more.
    auto& fileCodes = textFiles().PVTClassCodes;
    if (fileCodes.InRange(model().gCurPVT, c)) fileCodes(model().gCurPVT, c).clear();
    auto& t = model().gStateClassCodes;
    // The table's second bound is raised to c - 1 when it lies below that; for example, c = 7 with
    // bound 4 gives RedimPreserve(1, 6).
    if (t.UBound(2) < c - 1) t.RedimPreserve(1, c - 1);
    return SetClassDictEntry(code, c);
}

void SetModified() { statusStrip().SetModified(true); }

void RefreshWindow() {
    if (IDiagramWindow* w = diagram().window) w->Refresh();
}

// A row more or less changes the canvas: the scroll range follows, or a
// new row could lie out of reach below the window.
void FitScrollRange(int16_t rowsBefore) {
    if (model().gDiagramRows != rowsBefore) DiagramResize();
}

int16_t SelectedClass() {
    const Model& m = model();
    const int s = m.gSelectedBox;
    // Returns 0 when the selected box lies outside the slot table; callers take 0 as no class.
    return m.gSlotClass.InRange(s) ? m.gSlotClass(s) : int16_t(0);
}

// Classes other than c that still lead into c.
bool SucceedsInto(const Model& m, int c) {
    // The loop stops at the smaller of the class count and MaxClassSlots.
    for (int k = 1; k <= std::min<int>(m.gNumClasses, MaxClassSlots); ++k)
        if (k != c && m.gDetSuccessor(k) == c) return true;
    return false;
}

bool PathwayInto(const Model& m, int c) {
    const int p = m.gCurPVT;
    for (int k = 1; k <= std::min<int>(m.gNumClasses, MaxClassSlots); ++k) {
        if (k == c) continue;
        // Each class's path count is capped by the second bound of gCurPathToClass.
        const int paths = std::min<int>(m.gClassPathCount(p, k), m.gCurPathToClass.UBound(2));
        for (int n = 1; n <= paths; ++n)
            if (m.gCurPathToClass(k, n) == c) return true;
    }
    return false;
}

}  // namespace

// The function-local statics are made on the first call and shared by every caller after that.
DiagramEditorHooks& diagramEditors() {
    static DiagramEditorHooks hooks;
    return hooks;
}

IClassCommandHost& classCommandHost() { return gHost ? *gHost : gNoHost; }
void SetClassCommandHost(IClassCommandHost* h) { gHost = h; }

ClassCommandState& classCommands() {
    static ClassCommandState s;
    return s;
}
// Assigning a default-made state drops saved menus, saved groups and any deletion in progress.
void ResetClassCommands() { classCommands() = ClassCommandState(); }

// ---- shared routines ------------------------------------------------------------

void CheckDestinationLetter(std::string& letters, int16_t& result) {
    // result is 0 for valid letters and 1 for invalid ones, after a message. It is 2 for an empty
    // entry when the user answers Yes to deleting the pathway, and 1 when the answer is No.
    result = 0;
    if (letters.empty() || letters == " ") {
        const int answer = MsgBox("No destination was entered.\nDo you intend to delete the pathway?", mb::YesNo,
                                  "Class Error");
        result = answer == mb::No ? 1 : 2;
    } else {
        // Trailing spaces are ignored, but a leading space or a digit makes the entry invalid.
        for (char ch : RTrim(letters)) {
            if (!IsAsciiLetter(ch)) {
                MsgBox("The destination you entered is invalid\nPlease enter the box identifier (as a letter).",
                       mb::OKOnly, "Class Error");
                result = 1;
                break;
            }
        }
    }
    // Only valid entries are rewritten; for example, "ab  " becomes "AB".
    if (result == 0) letters = Upper(RTrim(letters));
}

void AlignBoxLabels(int16_t Slot) {
    ClassBoxControl& b = Box(Slot);
    // The labels are measured first, because their positions depend on their new widths.
    MeasureLabel(LabelKind::CoverType, b.CoverType.Caption, b.CoverType.Width, b.CoverType.Height);
    MeasureLabel(LabelKind::SStage, b.SStage.Caption, b.SStage.Width, b.SStage.Height);
    // Both labels are right-aligned 20 in from the box edge, and the stage label 30 up from the
    // bottom; each is clamped to 0 when wider than the box. For example, a box 1000 wide with a
    // label 300 wide gives Left 680.
    b.CoverType.Left = std::max(0, b.Width - b.CoverType.Width - 20);
    b.SStage.Left = std::max(0, b.Width - b.SStage.Width - 20);
    b.SStage.Top = std::max(0, b.Height - b.SStage.Height - 30);
}

void ShowClassProperties() {
    // Its OK writes the class's transitions.
    if (CommandAllowed("MenuChange")) classCommandHost().ShowClassProperties();
}

std::string ClassPropertiesCaption() {
    // The caption is built from the current class's letters and the cover type and stage letters.
    return "Class Properties for Class " + ClassLetter() + ": " + CTLetter() + " " + SSLetter();
}

void AdvanceChildPosition(int32_t& Left, int32_t& Top, double ScreenWidth, double ScreenHeight,
                          double WindowWidth, double WindowHeight) {
    // Each child window goes 500 right and down from the last one. Both return to 0 when the new
    // position passes the screen size less 1.15 windows. For example, screen 10000 and window 4000
    // give a limit of 5400: 5000 is kept, then 5500 starts again at 0,0.
    int32_t left = Left + 500, top = Top + 500;
    if (ScreenWidth - 1.15 * WindowWidth < left) {
        left = top = 0;
    } else if (ScreenHeight - 1.15 * WindowHeight < top) {
        left = top = 0;
    }
    Left = left;
    Top = top;
}

// ---- the class dialog -------------------------------------------------------------

void NewBoxState::Form_Load() {
    static const char* captions[] = {"New Class", "Edit Class", "Copy Class"};
    // Mode 0 makes a class, 1 edits one and 2 copies one; any other value gets an empty caption.
    Caption = FormMode >= 0 && FormMode <= 2 ? captions[FormMode] : "";
    const Model& m = model();
    CoverTypes.clear();
    // Every cover type number from FirstInternalNumber to 9999 with a defined name becomes an
    // entry. The entry's text is "abbreviation - name" and its data is the number.
    for (int n = FirstInternalNumber; n <= 9999; ++n) {
        const std::string name = GetCoverTypeName(static_cast<int16_t>(n));
        if (name == "UndefinedType") continue;
        CoverTypes.push_back({GetCoverTypeAbbrev(static_cast<int16_t>(n)) + " - " + name, static_cast<int16_t>(n)});
    }
    Stages.clear();
    for (int s = 1; s <= MaxStructuralStages; ++s) {
        const std::string name = GetStageName(static_cast<int16_t>(s));
        if (name == "UnknownStage") continue;
        Stages.push_back({m.gStageAbbrevs.at(s) + " - " + name, static_cast<int16_t>(s)});
    }
}

void NewBoxState::Form_Activate() {
    const Model& m = model();
    const int p = m.gCurPVT;
    CoverIndex = StageIndex = -1;
    // In edit mode the letter box starts empty and editable; the class typed there fills the picks
    // through NewLetter_Change.
    if (FormMode == 1) {
        LetterText.clear();
        LetterEnabled = true;
        stage_ = 0;
        return;
    }
    // A new class or a copy takes the lowest class number whose cover is zero, or else the number
    // after the last class. For example, with classes 1 to 4 and class 2 free it takes 2; with
    // none free it takes 5.
    newClass_ = static_cast<int16_t>(m.gNumClasses + 1);
    for (int c = 1; c <= std::min<int>(m.gNumClasses, MaxClassSlots); ++c)
        if (m.gClassCover(p, c) == 0) {
            newClass_ = static_cast<int16_t>(c);
            break;
        }
    LetterText = NumberToLetters(newClass_);
    LetterEnabled = false;
    // A new class starts with the picks of the class just below its number, so new class 5 shows
    // class 4's cover and stage. A copy starts with the source class's picks.
    const int from = FormMode == 0 ? newClass_ - 1 : m.gSelectedBox;
    if (ClassInUse(m, from)) {
        CoverIndex = FindEntry(CoverTypes, m.gClassCover(p, from));
        StageIndex = FindEntry(Stages, m.gClassStage(p, from));
    }
}

void NewBoxState::NewLetter_Change() {
    // rewriting_ makes the handler ignore the changes to LetterText that it, and CancelBut_Click,
    // make themselves.
    if (rewriting_ || FormMode != 1 || LetterText.empty() || LetterText == " ") return;
    rewriting_ = true;
    std::string text = LetterText;
    int16_t result = 0;
    CheckDestinationLetter(text, result);
    // Invalid letters clear the box; their message was already shown by CheckDestinationLetter.
    if (result != 0) {
        LetterText.clear();
        rewriting_ = false;
        return;
    }
    // The box puts the caret first after each rewrite, so the key typed
    // last stands first.
    if (text.size() > 1) text = text.substr(1) + text.front();
    LetterText = text;
    const Model& m = model();
    const int16_t n = LettersToNumber(text);
    // A class in range fills both picks with its cover and stage; any other number leaves the
    // picks as they were, after a message.
    if (n >= 1 && n <= m.gNumClasses) {
        newClass_ = n;
        coverType_ = m.gClassCover(m.gCurPVT, n);
        stage_ = m.gClassStage(m.gCurPVT, n);
        CoverIndex = FindEntry(CoverTypes, coverType_);
        StageIndex = FindEntry(Stages, stage_);
    } else {
        MsgBox(InvalidLetterText(m), mb::Exclamation);
    }
    rewriting_ = false;
}

void NewBoxState::OKBut_Click() {
    try {
        // When Apply returns false the dialog stays open; a thrown error also leaves it open,
        // after the message for the mode.
        if (Apply()) CloseDialog();
    } catch (const std::exception&) {
        static const char* what[] = {"Error creating the class.", "Error editing the class.",
                                     "Error copying the class."};
        // The mode is clamped so the index stays within the three messages.
        MsgBox(std::string(what[std::clamp(FormMode, 0, 2)]) +
                   "\nThis is likely due to problems placing the class on the screen.",
               mb::Exclamation);
    }
}

void NewBoxState::CancelBut_Click() {
    // Clearing under rewriting_ keeps the letter handler from checking the empty text.
    rewriting_ = true;
    LetterText.clear();
    rewriting_ = false;
    coverType_ = 0;
    stage_ = 0;
    Closed = true;
}

bool NewBoxState::Apply() {
    Model& m = model();
    const int p = m.gCurPVT;
    std::string msg;
    std::string letters = LetterText;
    CheckDestinationLetter(letters, letterCheck_);
    bool failed = false;
    // Both missing picks are gathered into one message.
    if (StageIndex < 0 || StageIndex >= static_cast<int>(Stages.size())) {
        msg = "Please pick a valid structural stage.";
        failed = true;
    }
    if (CoverIndex < 0 || CoverIndex >= static_cast<int>(CoverTypes.size())) {
        if (!msg.empty()) msg += " ";
        msg += "Please pick a valid cover type.";
        failed = true;
    }
    if (failed || letterCheck_ == 1) {
        MsgBox(msg, mb::Exclamation);
        return false;
    }
    const int16_t stage = Stages[StageIndex].itemData;
    const int16_t cover = CoverTypes[CoverIndex].itemData;

    if (FormMode == 1) {
        // An edit touches only the class the letter box names.
        const int16_t n = LettersToNumber(letters);
        if (n < 1 || n > m.gNumClasses || !ClassInUse(m, n)) {
            MsgBox(InvalidLetterText(m), mb::Exclamation);
            return false;
        }
        newClass_ = n;
    } else if (newClass_ < 1 || newClass_ > MaxClassSlots) {
        throw KelvoError(kelvo_err::SubscriptOutOfRange, "NewBox", "Subscript out of range");
    } else if (FormMode == 2 && !ClassInUse(m, m.gSelectedBox)) {
        throw KelvoError(kelvo_err::SubscriptOutOfRange, "NewBox", "Subscript out of range");
    }

    // Every slot on the diagram is checked: any class of the current set with the same cover and
    // stage blocks the change.
    const int lastSlot = std::min<int>(m.gMaxSlot, m.gSlotClass.UBound());
    for (int s = 0; s <= lastSlot; ++s) {
        const int c = m.gSlotClass(s);
        if (c > 0 && c <= MaxClassSlots && m.gClassCover(p, c) == cover && m.gClassStage(p, c) == stage) {
            MsgBox("Class already exists\nChoose another structural stage or cover type.", mb::Exclamation);
            return false;
        }
    }

    if (FormMode == 1) {
        // When output exists, OK marks the results invalid, disables the result menus and unloads
        // the graph window; Cancel stops the edit.
        if (GetOutputInDB() || ResultsAreValid()) {
            const int answer = MsgBox(
                "Model output exists for this Project.  Changing the cover/stage will delete "
                "the output when the Project is saved.",
                mb::OKCancel | mb::DefaultButton2);
            if (answer == mb::Cancel) return false;
            m.gResultsValid = false;
            // The old results can no longer be viewed.
            diagramHost().SetMenuEnabled(true, false, false);
            modelWindows().UnloadGraphWindow();
        }
    }
    // A class edited, made or copied: the output held is of other classes.
    DropOutputOfChangedClasses();

    // The old pair is kept so that EditClass can find the destinations that still name it.
    const int16_t oldCover = m.gClassCover(p, newClass_);
    const int16_t oldStage = m.gClassStage(p, newClass_);
    m.gClassCover(p, newClass_) = cover;
    m.gClassStage(p, newClass_) = stage;
    coverType_ = cover;
    stage_ = stage;
    if (FormMode == 1) {
        EditClass(oldCover, oldStage);
    } else {
        MakeClass();
        PlaceNewClass();
    }
    return true;
}

void NewBoxState::EditClass(int16_t oldCover, int16_t oldStage) {
    Model& m = model();
    const int p = m.gCurPVT;
    const int16_t n = newClass_;
    auto& parts = m.gStateClassParts;
    // Row 1 of the parts table holds the cover and row 2 the stage. Beyond the table's bound,
    // SetClassParts is called with the number plus ClassNumberOffset.
    if (n <= parts.UBound(2)) {
        parts(1, n) = coverType_;
        parts(2, n) = stage_;
    } else {
        SetClassParts(static_cast<int16_t>(n + ClassNumberOffset), coverType_, stage_, n);
    }
    StoreClassCode(StateClassCode(stage_, GetCoverTypeCode(coverType_)), n);

    if (oldCover != coverType_ || oldStage != stage_) {
        // The attribute file names the class by its old code: a load would
        // no longer find the class's values there.
        if (textFileHooks().ProjectHasFileAttributes()) textFiles().gAttributesChanged = true;
        // Every pathway destination in the current set that names the old cover and stage pair is
        // changed to the new one, so transitions into the edited class still reach it.
        for (int c = 0; c <= m.gPathToCover.UBound(2); ++c)
            for (int k = 0; k <= m.gPathToCover.UBound(3); ++k)
                if (m.gPathToCover(p, c, k) == oldCover && m.gPathToStage(p, c, k) == oldStage) {
                    m.gPathToCover(p, c, k) = coverType_;
                    m.gPathToStage(p, c, k) = stage_;
                }
    }
    // A changed stage also sounds a beep.
    if (oldStage != stage_) classCommandHost().Beep();

    const int slot = m.gClassSlot(n);
    // The box is changed only when its slot really shows this class's letters.
    if (BoxExists(slot) && Box(slot).Class.Caption == NumberToLetters(n)) {
        ClassBoxControl& b = Box(slot);
        b.CoverType.Caption = GetCoverTypeAbbrev(coverType_);
        b.SStage.Caption = m.gStageAbbrevs.at(stage_);
        AlignBoxLabels(static_cast<int16_t>(slot));
        RefreshWindow();
    }
}

void NewBoxState::MakeClass() {
    Model& m = model();
    const int p = m.gCurPVT;
    const int16_t n = newClass_;
    const int16_t number = StoreClassCode(StateClassCode(stage_, GetCoverTypeCode(coverType_)), n);
    SetClassParts(number, coverType_, stage_, n);

    if (FormMode == 0) {
        // A new class is its own deterministic successor and predecessor, and path 0 leads back to
        // itself. Its end age is 999, and its start age is one past the previous class's end,
        // wrapping to 0 past 999. For example, class 3 after an end of 49 starts at 50, and class
        // 1 starts at 0.
        m.gDetSuccessor(n) = n;
        m.gDetPredecessor(n) = n;
        m.gPathToCover(p, n, 0) = coverType_;
        m.gPathToStage(p, n, 0) = stage_;
        m.gClassEndAge(p, n) = 999;
        int start = n == 1 ? 0 : m.gClassEndAge(p, n - 1) + 1;
        if (start > 999) start = 0;
        m.gClassStartAge(p, n) = static_cast<int16_t>(start);
        return;
    }

    // Here gSelectedBox holds the source class's number, as MenuDCopy sets it.
    const int16_t s = m.gSelectedBox;
    m.gDetSuccessor(n) = m.gDetSuccessor(s);
    m.gDetPredecessor(n) = m.gDetPredecessor(s);
    m.gPathToCover(p, n, 0) = m.gPathToCover(p, s, 0);
    m.gPathToStage(p, n, 0) = m.gPathToStage(p, s, 0);
    m.gClassEndAge(p, n) = m.gClassEndAge(p, s);
    m.gClassStartAge(p, n) = m.gClassStartAge(p, s);
    // The copied path count is capped by the third bound of gPathType.
    const int count = std::min<int>(m.gClassPathCount(p, s), m.gPathType.UBound(3));
    m.gClassPathCount(p, n) = static_cast<int16_t>(count);
    for (int k = 1; k <= count; ++k) {
        m.gCurPathToClass(n, k) = m.gCurPathToClass(s, k);
        m.gCurPathRelAge(n, k) = m.gCurPathRelAge(s, k);
        m.gPathKeepRelAge(p, n, k) = m.gPathKeepRelAge(p, s, k);
        m.gPathType(p, n, k) = m.gPathType(p, s, k);
        // The copy leads to the same classes: its destinations must name
        // them too, or saving the project could not resolve them.
        m.gPathToCover(p, n, k) = m.gPathToCover(p, s, k);
        m.gPathToStage(p, n, k) = m.gPathToStage(p, s, k);
        m.gPathAgeAfter(p, n, k) = m.gPathAgeAfter(p, s, k);
        m.gPathRelativeAge(p, n, k) = m.gPathRelativeAge(p, s, k);
        // The values of every region from 1 to gNumRegions are copied for each path.
        for (int r = 1; r <= m.gNumRegions; ++r) {
            m.gPathProb(p, r, n, k) = m.gPathProb(p, r, s, k);
            m.gPathPropn(p, r, n, k) = m.gPathPropn(p, r, s, k);
            m.gPathAgeRange(0, p, r, n, k) = m.gPathAgeRange(0, p, r, s, k);
            m.gPathAgeRange(1, p, r, n, k) = m.gPathAgeRange(1, p, r, s, k);
            m.gPathMinTSD(p, r, n, k) = m.gPathMinTSD(p, r, s, k);
            m.gPathMaxTSD(p, r, n, k) = m.gPathMaxTSD(p, r, s, k);
            m.gPathRelTSD(p, r, n, k) = m.gPathRelTSD(p, r, s, k);
        }
    }
}

void NewBoxState::PlaceNewClass() {
    Model& m = model();
    const int p = m.gCurPVT;
    const int16_t n = newClass_;
    const int16_t rowsBefore = m.gDiagramRows;
    // The highest class number in use; a free number below it changes nothing.
    if (m.gNumClasses < n) m.gNumClasses = n;

    // Unless gClassSlot(0) is 1, it is set to -1 and the class gets no box here. Only when it is 1
    // is a box picked and all boxes rearranged below.
    if (m.gClassSlot(0) != 1) {
        m.gClassSlot(0) = -1;
    } else {
        // Another row of boxes is loaded when the classes outnumber the slots or the last slot is
        // already shown, up to DiagramRows rows. The slot tables then grow to the new gMaxSlot.
        if ((m.gNumClasses > m.gMaxSlot + 1 || Box(m.gMaxSlot).Visible) && m.gDiagramRows < DiagramRows) {
            LoadClassBoxes(static_cast<int16_t>(m.gDiagramRows + 1));
            m.gSlotClass.RedimPreserve(m.gMaxSlot);
            m.gSlotOccupied.RedimPreserve(m.gMaxSlot);
        }
        int target = -1;
        // The search goes downward for the slot just after the last shown box. For example, with
        // slots 0 to 5 shown and 6 hidden it gives 6.
        for (int i = m.gMaxSlot; i >= 0 && target < 0; --i) {
            if (i == m.gMaxSlot) {
                if (!Box(i).Visible && i > 0 && Box(i - 1).Visible) target = i;
            } else if (Box(i).Visible && !Box(i + 1).Visible) {
                target = i + 1;
            }
        }
        // No box shown at all: the first free slot.
        for (int i = 0; i <= m.gMaxSlot && target < 0; ++i)
            if (!Box(i).Visible) target = i;
        if (target >= 0) {
            ClassBoxControl& b = Box(target);
            b.SStage.Caption = m.gStageAbbrevs.at(stage_);
            b.Class.Caption = NumberToLetters(n);
            m.gClassExists(n) = 1;
            // The class is counted in the set and recorded both ways, slot to class and class to
            // slot.
            ++m.gPVTClassCount(p);
            m.gClassSlot(n) = static_cast<int16_t>(target);
            if (m.gSlotClass.UBound() < target) m.gSlotClass.RedimPreserve(target);
            m.gSlotClass(target) = n;
            AlignBoxLabels(static_cast<int16_t>(target));
            b.Visible = true;
        }
    }
    if (m.gClassSlot(0) == 1) ArrangeBoxes();
    PlaceBoxes();
    DrawBoxes();
    DrawPathways(-1);
    FitScrollRange(rowsBefore);
}

void NewBoxState::CloseDialog() {
    IClassCommandHost& h = classCommandHost();
    // After any accepted change, Run and Save As are enabled and the project is marked modified.
    if (!h.MenuEnabled("MenuRun")) h.SetMenuEnabled("MenuRun", true);
    h.SetMenuEnabled("MenuSaveAs", true);
    SetModified();
    Closed = true;
}

// ---- deleting a class ----------------------------------------------------------------

void MenuDelete_Click() {
    // The loop asks again only after invalid letters, whose message CheckDestinationLetter has
    // already shown; an empty answer ends it.
    for (;;) {
        std::string answer = InputBox("Enter the letter of the class to be deleted.");
        if (answer.empty() || answer == " ") {
            MsgBox("No Class was entered.", mb::OKOnly, "Warning");
            return;
        }
        int16_t result = 0;
        CheckDestinationLetter(answer, result);
        if (result != 0) continue;
        const Model& m = model();
        // Letters beyond the last class number give 0.
        const int16_t n = LettersToNumber(answer);
        // Letters that give number 0 end the command without a message.
        if (n == 0) return;
        if (m.gClassExists(n) != 1) {
            MsgBox("Class does not exist!", mb::OKOnly, "");
            return;
        }
        DeleteClass(answer);
        return;
    }
}

void DeleteClass(const std::string& Letters) {
    Model& m = model();
    ClassCommandState& st = classCommands();
    st.gDeletingClass = 0;
    // The class is found through the visible box showing these letters. gDeletingClass holds that
    // slot plus 1, so 0 means none.
    for (int s = 0; s <= m.gMaxSlot; ++s)
        if (BoxExists(s) && Box(s).Visible && Box(s).Class.Caption == Letters) {
            st.gDeletingClass = static_cast<int16_t>(s + 1);
            break;
        }
    if (st.gDeletingClass == 0) {
        MsgBox("The class does not exist!", mb::OKOnly, "");
        return;
    }
    const int slot = st.gDeletingClass - 1;
    const int16_t c = m.gSlotClass.InRange(slot) ? m.gSlotClass(slot) : int16_t(0);
    if (c < 1 || c > MaxClassSlots) {
        st.gDeletingClass = 0;
        MsgBox("The class does not exist!", mb::OKOnly, "");
        return;
    }
    // The class is marked as gone while the transitions into it are checked; abandon marks it as
    // present again and redraws all pathways.
    DrawPathways(c);
    m.gClassExists(c) = 0;

    auto abandon = [&] {
        st.gDeletingClass = 0;
        m.gClassExists(c) = 1;
        DrawPathways(-1);
    };
    const DiagramEditorHooks& hooks = diagramEditors();
    // Each warning may open the matching pathway editor, and a true result from that editor
    // abandons the deletion. Both checks are then run again.
    if (SucceedsInto(m, c)) {
        MsgBox("Deterministic Transitions to Class " + Letters + " must be changed.", mb::OKOnly, "Warning");
        if (hooks.ShowDeterministic && hooks.ShowDeterministic()) return abandon();
    }
    if (PathwayInto(m, c)) {
        MsgBox("Probabilistic Transitions to Class " + Letters + " must be changed.", mb::OKOnly, "Warning");
        if (hooks.ShowProbabilistic && hooks.ShowProbabilistic()) return abandon();
    }
    // A transition still leading into the class would point at nothing
    // once it is gone: the deletion waits until every one was changed.
    if (SucceedsInto(m, c) || PathwayInto(m, c)) return abandon();

    ClassBoxControl& b = Box(slot);
    b.Visible = false;
    // The box is hidden, all four captions are cleared, and the class's data in the current set is
    // zeroed.
    for (BoxLabel* l : {&b.Class, &b.SStage, &b.CoverType, &b.Ages}) l->Caption.clear();
    const int p = m.gCurPVT;
    m.gClassCover(p, c) = 0;
    m.gClassStage(p, c) = 0;
    m.gDetSuccessor(c) = 0;
    m.gDetPredecessor(c) = 0;
    m.gClassStartAge(p, c) = 0;
    m.gClassEndAge(p, c) = 0;
    st.gDeletingClass = 0;
    SetModified();
    DropOutputOfChangedClasses();
    const int paths = std::min<int>(m.gClassPathCount(p, c), m.gPathType.UBound(3));
    const int r = m.gCurRegion;
    // Paths 0 to the count are cleared, path 0 included. Probabilities are cleared only for the
    // current region, and only where they lie within the table.
    for (int n = 0; n <= paths; ++n) {
        m.gPathToStage(p, c, n) = 0;
        m.gPathToCover(p, c, n) = 0;
        m.gCurPathToClass(c, n) = 0;
        m.gPathType(p, c, n) = 0;
        m.gPathAgeAfter(p, c, n) = 0;
        m.gPathRelativeAge(p, c, n) = 0;
        m.gCurPathRelAge(c, n) = 0;
        if (m.gPathProb.InRange(p, r, c, n)) {
            m.gPathProb(p, r, c, n) = Variant(0.0);
            m.gPathPropn(p, r, c, n) = 0;
        }
    }
    m.gClassPathCount(p, c) = 0;
    m.gClassExists(c) = 0;
    textFileHooks().ClassDeleted(c);
    // The counts drop only when the deleted class has the highest number. For example, deleting
    // class 3 of 5 leaves gNumClasses at 5, and number 3, now with cover 0, is reused by the next
    // new class.
    if (m.gPVTClassCount(p) == c) --m.gPVTClassCount(p);
    if (m.gNumClasses == c) --m.gNumClasses;
    if (c <= m.gStateClassParts.UBound(2)) {
        m.gStateClassParts(1, c) = 0;
        m.gStateClassParts(2, c) = 0;
    }

    const int16_t rowsBefore = m.gDiagramRows;
    // As when placing a class, boxes are rearranged only when gClassSlot(0) is 1; otherwise it is
    // set to -1.
    if (m.gClassSlot(0) == 1)
        ArrangeBoxes();
    else
        m.gClassSlot(0) = -1;
    DrawBoxes();
    DrawPathways(-1);
    FitScrollRange(rowsBefore);
}

// ---- the Diagram menu and the pop-up menu ----------------------------------------------

void MenuRedraw_Click() {
    const auto& show = diagramEditors().ShowTwoLists;
    // Mode 1 is the redisplay picker. Nothing is redrawn unless it stored a choice.
    if (!show || !show(1)) return;
    // The groups and the filter just stored decide what is drawn.
    if (diagram().FormLoaded) {
        SizeDiagramCanvas();
        DrawPathways(-1);
    }
}

void MenuDiagramEditPathwaysDeterm_Click() {
    // The pathway editors open only while no class properties window is open.
    if (diagramHost().ClassPropertiesCount() < 1) {
        if (const auto& show = diagramEditors().ShowDeterministic) show();
    } else {
        MsgBox("Please close all Class Properties forms before opening the Deterministic Pathways form.",
               mb::Information);
    }
}

void MenuDiagramEditPathwaysProb_Click() {
    if (diagramHost().ClassPropertiesCount() < 1) {
        if (const auto& show = diagramEditors().ShowProbabilistic) show();
    } else {
        MsgBox("Please close all Class Properties forms before opening the Probabilistic Pathways form.",
               mb::Information);
    }
}

void MenuChange_Click() {
    Model& m = model();
    // The command does nothing unless the diagram is loaded.
    if (m.gDiagramLoaded != 1) return;
    std::string answer;
    for (;;) {
        answer = InputBox("Enter the letter of the source class");
        if (answer.empty() || answer == " ") {
            MsgBox("No Class was entered", mb::OKOnly, "Warning");
            return;
        }
        int16_t result = 0;
        CheckDestinationLetter(answer, result);
        if (result == 0) break;
    }
    // The letters are matched against each class's box caption, and the matching slot becomes the
    // selected box.
    for (int c = 1; c <= std::min<int>(m.gNumClasses, MaxClassSlots); ++c) {
        const int slot = m.gClassSlot(c);
        if (BoxExists(slot) && Box(slot).Class.Caption == answer) {
            m.gSelectedBox = static_cast<int16_t>(slot);
            ShowClassProperties();
            return;
        }
    }
    // Letters no box shows: opening whatever box was selected before would
    // show the wrong class.
    MsgBox("Class does not exist!", mb::OKOnly, "");
}

void MenuDAdd_Click() { classCommandHost().ShowNewBox(0); }

void MenuEdit_Click() { classCommandHost().ShowNewBox(1); }

void MenuDCopy_Click() {
    Model& m = model();
    for (;;) {
        // The answer defaults to "A", and an empty answer or Cancel ends the command. A number is
        // refused, so "3" gives an error, while "0" passes on to the letter check, which refuses
        // it.
        std::string answer =
            Trim(InputBox("What is the letter of the class that you would like to copy?", "Copy Class", "A"));
        if (answer.empty()) return;
        if (textio::Val(answer) > 0) {
            MsgBox("Invalid class! You must enter a letter.", mb::Exclamation, "Error");
            continue;
        }
        int16_t result = 0;
        CheckDestinationLetter(answer, result);
        if (result != 0) {
            MsgBox("Invalid class! Please try again.", mb::Exclamation, "Error");
            continue;
        }
        const int16_t n = LettersToNumber(answer);
        // The selected box is set to the class number before the number is checked.
        m.gSelectedBox = n;
        // Letters beyond the class table (number 0) name no class either.
        if (n < 1 || m.gClassExists(n) != 1) {
            MsgBox("Class does not exist! Please try again.", mb::Exclamation, "Error");
            continue;
        }
        classCommandHost().ShowNewBox(2);
        return;
    }
}

void mnuPopupClassProperties_Click() { ShowClassProperties(); }

void mnuPopupShowClass_Click() {
    SizeDiagramCanvas();
    // Only the selected class's pathways are drawn, and only when a class is selected.
    const int16_t c = SelectedClass();
    if (c > 0) DrawPathways(c);
}

void mnuPopupShowAll_Click() {
    // Nothing is redrawn while the window is minimised.
    if (diagram().Window.WindowState != FormWindowState::Minimized) DrawPathways(-1);
}

void mnuPopupRedisp_Click(int Index) {
    // With Index 1, the redraw is followed by the selected class's pathways alone.
    MenuRedraw_Click();
    if (Index == 1) {
        const int16_t c = SelectedClass();
        if (c > 0) DrawPathways(c);
    }
}

// ---- set-location mode -----------------------------------------------------------------

namespace {

// The diagram at a new window height, or redrawn where it stands.
void SizeOrRedraw(float height) {
    Diagram& d = diagram();
    // A changed height goes through SetDiagramWindowSize; an unchanged height only places and
    // draws again.
    if (d.Window.Height != height) {
        SetDiagramWindowSize(d.Window.Width, height);
    } else {
        PlaceBoxes();
        DrawBoxes();
        DrawPathways(-1);
    }
}

void EnterSetLocations() {
    Model& m = model();
    Diagram& d = diagram();
    IClassCommandHost& h = classCommandHost();
    ClassCommandState& st = classCommands();
    // The current row count is both the default and the shown minimum. An answer that is not a
    // number keeps the count, and fractions are cut off, so "7.8" gives 7. Rows are loaded only
    // above the current count.
    const std::string rows = std::to_string(m.gDiagramRows);
    const std::string answer =
        InputBox("How many rows would you like to display? (min=" + rows + ", max=" + std::to_string(DiagramRows),
                 "Set Number of Rows", rows);
    if (answer.empty()) return;
    double value = textio::Val(answer);
    if (value == 0) value = m.gDiagramRows;
    // The grid holds at most 60 rows.
    const int wanted = static_cast<int>(std::min<double>(std::floor(value), DiagramRows));

    // The menus' enabled states are saved in the order of SetLocationMenus before being disabled,
    // so that leaving the mode restores them.
    h.SetMenuChecked("MenuDSetLoc", true);
    m.gSetLocMode = -1;
    st.savedMenus.clear();
    for (const std::string& name : SetLocationMenus()) {
        st.savedMenus.push_back(h.MenuEnabled(name));
        h.SetMenuEnabled(name, false);
    }
    for (int r = m.gDiagramRows + 1; r <= wanted; ++r) LoadClassBoxes(static_cast<int16_t>(r));
    m.gSlotClass.RedimPreserve(std::max<int>(m.gSlotClass.UBound(), m.gMaxSlot));
    m.gSlotOccupied.RedimPreserve(std::max<int>(m.gSlotOccupied.UBound(), m.gMaxSlot));
    // The grid has 8 columns, so gMaxSlot becomes rows × 8 − 1; for example, 3 rows give 23.
    m.gDiagramColumns = 8;

    // The shown groups are saved and cleared, and only group 1 is shown while the mode lasts.
    st.savedShownTransGroups.clear();
    for (int i = 0; i <= m.gShownTransGroups.UBound(); ++i) {
        st.savedShownTransGroups.push_back(m.gShownTransGroups(i));
        m.gShownTransGroups(i) = 0;
    }
    if (m.gShownTransGroups.InRange(1)) m.gShownTransGroups(1) = 1;

    m.gMaxSlot = static_cast<int16_t>(m.gDiagramRows * 8 - 1);
    // Every hidden box is shown empty, so it can take a class.
    for (int s = 0; s <= m.gMaxSlot; ++s) {
        ClassBoxControl& b = Box(s);
        if (b.Visible) continue;
        for (BoxLabel* l : {&b.Class, &b.SStage, &b.CoverType, &b.Ages}) l->Caption.clear();
        b.Visible = true;
    }

    st.savedWindowState = d.Window.WindowState;
    h.SetDiagramWindowState(FormWindowState::Normal);
    const float client = d.Window.MainInnerHeight;
    // The target height is width × (rows + 1) / 9. When that exceeds the client height, the client
    // height is used if it reaches rows × 812.5, and rows × 812.5 otherwise. For example, width
    // 9000 with 4 rows gives 5000; with a client of 4000, 3250 fits, so the target is 4000.
    double target = d.Window.Width * (m.gDiagramRows + 1) / 9.0;
    if (target > client) target = client >= m.gDiagramRows * 812.5 ? client : m.gDiagramRows * 812.5;
    if (d.Window.Height == static_cast<float>(std::nearbyint(target))) {
        PlaceBoxes();
        DrawBoxes();
        DrawPathways(-1);
    } else {
        // The picture is given the full target plus the frame, while the window itself is capped
        // at the client height.
        d.pictHeight = static_cast<float>(target + d.Window.FrameHeight);
        SizeOrRedraw(static_cast<float>(std::min<double>(target, client)));
    }
}

void LeaveSetLocations() {
    Model& m = model();
    Diagram& d = diagram();
    IClassCommandHost& h = classCommandHost();
    ClassCommandState& st = classCommands();
    // A yellow box marks a move in progress, and the mode cannot be left until it ends.
    for (int s = 0; s <= m.gMaxSlot; ++s)
        if (BoxExists(s) && Box(s).BackColor == kYellow) {
            MsgBox("You must finish moving the last class!", mb::Exclamation, "Error");
            return;
        }
    h.SetMenuChecked("MenuDSetLoc", false);
    m.gSetLocMode = 0;
    // The project is marked modified unless a bulk load is running.
    if (!m.gBulkLoad) SetModified();

    // The saved groups are put back index by index, as far as both the table and the saved list
    // reach.
    for (int i = 0; i <= m.gShownTransGroups.UBound() && i < static_cast<int>(st.savedShownTransGroups.size()); ++i)
        m.gShownTransGroups(i) = st.savedShownTransGroups[i];
    st.savedShownTransGroups.clear();

    int last = -1;
    for (int s = m.gSlotClass.UBound(); s >= 0; --s)
        if (m.gSlotClass(s) > 0) {
            last = s;
            break;
        }
    // Row 1 always stays.
    const int needed = std::max(1, static_cast<int>(std::floor(last / 8.0)) + 1);
    for (int r = m.gDiagramRows; r > needed; --r) LoadClassBoxes(static_cast<int16_t>(r));
    m.gMaxSlot = static_cast<int16_t>(m.gDiagramRows * 8 - 1);
    if (m.gSlotClass.UBound() < m.gMaxSlot) {
        m.gSlotClass.RedimPreserve(m.gMaxSlot);
        m.gSlotOccupied.RedimPreserve(m.gMaxSlot);
    }
    ArrangeBoxes();

    h.SetDiagramWindowState(st.savedWindowState);
    // The same height rule is used, rounded. The window is resized only when it returns to the
    // normal state with a different height.
    const float height = static_cast<float>(std::nearbyint(d.Window.Width * (m.gDiagramRows + 1) / 9.0));
    if (st.savedWindowState == FormWindowState::Normal && d.Window.Height != height) {
        SizeOrRedraw(std::min(height, d.Window.MainInnerHeight));
    } else {
        PlaceBoxes();
        DrawBoxes();
        DrawPathways(-1);
    }

    // The menus' enabled states are restored in the order they were saved.
    const auto& names = SetLocationMenus();
    for (std::size_t i = 0; i < names.size() && i < st.savedMenus.size(); ++i)
        h.SetMenuEnabled(names[i], st.savedMenus[i]);
    st.savedMenus.clear();
}

}  // namespace

// The menu's check mark tells which way the mode toggles.
void MenuDSetLoc_Click() {
    if (classCommandHost().MenuChecked("MenuDSetLoc"))
        LeaveSetLocations();
    else
        EnterSetLocations();
}

// ---- printing -----------------------------------------------------------------------------

std::vector<int16_t> PrintPageScrollValues(int16_t ScrollMax, double ScrollHeight) {
    std::vector<int16_t> values;
    // A page height of zero or less gives a single page at 0.
    if (ScrollHeight <= 0) return {0};
    // The page positions are multiples of ScrollHeight, the last one capped at ScrollMax. For
    // example, max 2500 and height 1000 give 0, 1000, 2000 and 2500; max 2000 gives 0, 1000 and
    // 2000, the repeated 2000 being dropped.
    const int pages = static_cast<int>(std::floor(ScrollMax / ScrollHeight)) + 2;
    for (int p = 1; p <= pages; ++p) {
        const double at = (p - 1) * ScrollHeight;
        const int16_t v = at < ScrollMax ? static_cast<int16_t>(std::nearbyint(at)) : ScrollMax;
        // A page that would show the same view again is left out.
        if (values.empty() || values.back() != v) values.push_back(v);
    }
    return values;
}

namespace {
// Every loaded box and all four of its labels take the one colour.
void ColourBoxes(RGBColour colour) {
    const Model& m = model();
    for (int s = 0; s <= m.gMaxSlot; ++s) {
        if (!BoxExists(s)) continue;
        ClassBoxControl& b = Box(s);
        b.BackColor = colour;
        for (BoxLabel* l : {&b.Class, &b.CoverType, &b.SStage, &b.Ages}) l->BackColor = colour;
    }
}
}  // namespace

DiagramPrintLook BeginDiagramPrint() {
    DiagramPrintLook look;
    // The colour of box 0's class label is kept as the colour to restore for every box, and the
    // pathway set's name is kept for the page. The boxes are then printed white.
    look.boxColour = Box(0).Class.BackColor;
    look.pvtName = model().gPVTName;
    ColourBoxes(0xFFFFFF);
    return look;
}

void EndDiagramPrint(const DiagramPrintLook& look) {
    // The kept colour goes back on every box, and the window is refreshed.
    ColourBoxes(look.boxColour);
    RefreshWindow();
}
