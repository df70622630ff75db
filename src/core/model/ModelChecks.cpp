/*
 * Checks the current pathway set and derives what the diagram and runs read from it. CheckClasses
 * matches each class's destinations to the set's classes by cover type and stage. It fills the
 * successor, predecessor, destination and relative-age tables, resets the current region's initial
 * conditions, and warns about duplicate classes, unmatched destinations and unlisted types before
 * loading the diagram. CheckDisturbanceCodes redoes only the in-use marks and the unlisted-type
 * warnings.
 */
#include "core/model/ModelChecks.h"

#include <algorithm>
#include <string>

#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "platform/host.h"

namespace {

constexpr char LF = '\n';
const char* const kWarning = "WARNING";

std::string ClassLabel(int k) { return StrNum(k) + " (" + NumberToLetters(static_cast<int16_t>(k)) + ")"; }

// The classes and pathways that the loops may visit, clamped to the arrays
// so a counter that disagrees with the arrays cannot index past them.
int ClassLimit(const Model& m) { return std::clamp<int>(m.gNumClasses, 0, MaxClassSlots); }
// Uses the last pathway index that all three pathway tables hold. A count of 12 against tables
// running to 10 visits 10, and a negative count visits none.
int PathLimit(const Model& m, int p, int k) {
    const int last = std::min({m.gPathType.UBound(3), m.gPathToCover.UBound(3), m.gCurPathToClass.UBound(2)});
    return std::clamp<int>(m.gClassPathCount(p, k), 0, std::max(last, 0));
}
// Only sets 0..5 pass; any other current set raises error 9 before either check touches an array.
int CurrentPVT(const Model& m) {
    if (m.gCurPVT < 0 || m.gCurPVT > MaxPVTIndex)
        throw KelvoError(kelvo_err::SubscriptOutOfRange, "CheckClasses", "Subscript out of range");
    return m.gCurPVT;
}

void MarkInUse(Model& m, int16_t type) {
    // Types outside 0..9999 are skipped because gTransTypeIndex is fixed at that range; a type
    // index of 0 means the type has none and marks nothing.
    if (type < 0 || type > MaxDistCode) return;
    const int t = m.gTransTypeIndex(type);
    if (t != 0 && m.gTransTypeInUse.InRange(t)) m.gTransTypeInUse(t) = 1;
}

// The unlisted-code message, one line per pathway.
void AppendUnlisted(std::string& text, int k, int16_t type) {
    if (text.empty())
        text = std::string("The following disturbance is not listed in DISTCODE.TXT.") + LF +
               "The simulation will ignore it." + LF + LF + "Class   Disturbance number" + LF;
    text += ClassLabel(k) + "      " + StrNum(type) + LF;
}

// Shows the unlisted-code message unless silenced; No silences the rest.
void ShowUnlisted(const std::string& text, bool& stop) {
    // stop is shared by every class of one check. Once the user answers No, later unlisted-code
    // messages are skipped, while the other warnings still show.
    if (text.empty() || stop) return;
    const int a = MsgBox(text + LF + "Do you want to show further error messages?", mb::YesNo, kWarning);
    if (a == mb::No) stop = true;
}

}  // namespace

void CheckClasses() {
    Model& m = model();
    IModelWindows& w = modelWindows();
    const int p = CurrentPVT(m);
    const int r = m.gCurRegion;
    const int NP = std::max<int>(m.gMaxPathways, 0);

    // Re-dimensioned afresh, so every destination starts at 0; a pathway that matches no class
    // below stays 0 and is reported as missing.
    m.gCurPathToClass.Redim(MaxClassSlots, NP);
    m.gCurPathRelAge.Redim(MaxClassSlots, NP);
    m.gTransTypeInUse.Redim(std::max<int>(TransTypeInUseBound, m.gNumTransTypes));

    runSettings().gNumCells = 100;
    // Existing areas are kept and the current region's becomes 100; a current region outside
    // 0..gNumRegions raises error 9.
    m.gRegionArea.RedimPreserve(std::max<int>(m.gNumRegions, 0));
    m.gRegionArea.at(r) = 100.0f;

    m.gCoverTypeRows = 0;
    // Unless element 0 (the layout flag) is 1, the flag becomes -1 and class boxes are loaded for
    // every diagram row, last row first.
    if (m.gClassSlot(0) != 1) {
        m.gClassSlot(0) = -1;
        for (int row = m.gDiagramRows; row >= 1; --row) w.LoadClassBoxes(static_cast<int16_t>(row));
    }

    bool stop = false;
    w.ClearDiagramRowTable();

    const int N = ClassLimit(m);
    for (int k = 1; k <= N; ++k) {
        const int paths = PathLimit(m, p, k);
        const int16_t succCover = m.gPathToCover(p, k, 0), succStage = m.gPathToStage(p, k, 0);
        // Every class is compared, so when several share the destination's cover and stage the
        // highest index wins. With classes 2 and 5 alike, the successor and each matching pathway
        // go to 5.
        for (int mm = 1; mm <= N; ++mm) {
            const int16_t cover = m.gClassCover(p, mm), stage = m.gClassStage(p, mm);
            if (succCover == cover && succStage == stage) {
                m.gDetSuccessor(k) = static_cast<int16_t>(mm);
                m.gDetPredecessor(mm) = static_cast<int16_t>(k);
            }
            for (int n = 1; n <= paths; ++n) {
                if (m.gPathToCover(p, k, n) != cover || m.gPathToStage(p, k, n) != stage) continue;
                m.gCurPathToClass(k, n) = static_cast<int16_t>(mm);
                // For another class, the relative age is the age after the transition less that
                // class's start age, e.g. 40 - 30 = 10. A pathway back to the same class keeps its
                // stored relative age.
                m.gCurPathRelAge(k, n) =
                    mm != k ? static_cast<int16_t>(m.gPathAgeAfter(p, k, n) - m.gClassStartAge(p, mm))
                            : m.gPathRelativeAge(p, k, n);
            }
            // Each pair of alike classes is reported once, from the later class, and only when
            // both cover and stage are non-zero.
            if (mm < k && stage != 0 && cover != 0 && stage == m.gClassStage(p, k) &&
                cover == m.gClassCover(p, k)) {
                const std::string a = NumberToLetters(static_cast<int16_t>(mm));
                const std::string b = NumberToLetters(static_cast<int16_t>(k));
                MsgBox(std::string("Two classes have the same cover type and structural stage.") + LF +
                           "Only one of the two classes will be visible in the diagram.  Use "
                           "Diagram/Edit a class to change one of:" +
                           LF + LF + "Class letters: " + a + " & " + b + LF +
                           "Cover type: " + StrNum(m.gClassCover(p, k)) + LF +
                           "Structural stage: " + StrNum(m.gClassStage(p, k)) + LF + LF +
                           "Also note that the pathways going to class " + a +
                           " will be assigned to class " + b + ".",
                       mb::OKOnly, kWarning);
            }
        }

        if (m.gDetSuccessor(k) == 0 || (m.gClassCover(p, k) >= 1 && m.gDetSuccessor(k) > MaxClassSlots)) {
            MsgBox(std::string("The class to go to through succession does not exist.") + LF +
                       "Originating class: " + ClassLabel(k),
                   mb::OKOnly, kWarning);
            m.gDetSuccessor(k) = static_cast<int16_t>(k);
        }

        // The current region's initial conditions for the class become a single entry spanning its
        // start and end ages, only where gICCount has that cell.
        if (m.gICCount.InRange(r, k)) {
            m.gICAges(r, k, 0, 1) = m.gClassStartAge(p, k);
            m.gICAges(r, k, 1, 1) = m.gClassEndAge(p, k);
            m.gICCount(r, k) = 1;
        }

        std::string missing, unlisted;
        for (int n = 1; n <= paths; ++n) {
            const int16_t type = m.gPathType(p, k, n);
            const int16_t to = m.gCurPathToClass(k, n);
            if (to == 0 || to > MaxClassSlots) {
                if (missing.empty())
                    missing = std::string("The class to go to after the following disturbance(s) does not exist.") +
                              LF + "Please remember to change the destination." + LF +
                              "Originating class: " + ClassLabel(k) + LF +
                              "Disturbance name,  target structural stage, target cover type" + LF;
                // Types up to 1000 are listed by number and higher ones by name: 1000 shows as
                // 1000, 1001 as its name.
                missing += (type < FirstInternalNumber + 1 ? std::to_string(type) : GetDistName(type)) + "  " +
                           StrNum(m.gPathToStage(p, k, n)) + "  " + StrNum(m.gPathToCover(p, k, n)) + LF;
            }
            // A type is unlisted when its name lookup gives UnknownCode; it is still marked in use
            // if it has a type index.
            if (GetDistName(type) == "UnknownCode") AppendUnlisted(unlisted, k, type);
            MarkInUse(m, type);
        }
        if (!missing.empty()) MsgBox(missing, mb::OKOnly, kWarning);
        ShowUnlisted(unlisted, stop);
    }

    w.LoadDiagram();
    m.gDiagramLoaded = 1;
    ResetAnnualMultipliers();
}

void CheckDisturbanceCodes() {
    Model& m = model();
    const int p = CurrentPVT(m);
    // Unlike CheckClasses, this keeps the array's bounds and only zeroes the marks, so the array
    // must already be sized; an empty one receives no marks.
    m.gTransTypeInUse.Fill(0);
    bool stop = false;
    const int N = ClassLimit(m);
    for (int k = 1; k <= N; ++k) {
        std::string text;
        const int paths = PathLimit(m, p, k);
        for (int n = 1; n <= paths; ++n) {
            const int16_t type = m.gPathType(p, k, n);
            if (GetDistName(type) == "UnknownCode") AppendUnlisted(text, k, type);
            MarkInUse(m, type);
        }
        ShowUnlisted(text, stop);
    }
}
