#pragma once
// A small model for the transition editors: classes with boxes on a loaded
// diagram, transition types named out of order, and a scripted host.
#include <gtest/gtest.h>

#include <string>

#include "core/CSession.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "diagram/Diagram.h"
#include "editors/transitions/TransitionEditors.h"
#include "platform/scripted_host.h"

namespace transtest {

// Types: index 1 "Fire" (1000), 2 "Beetle" (1001), 3 "Cut" (1002).
inline void FreshModel(int regions = 1) {
    ResetSession();
    ResetRunSettings();
    ResetModel();
    ResetDiagram();
    ResetStatusStrip();
    SetModelWindows(nullptr);
    ProbCancelledFlag() = false;
    DetermCancelledFlag() = false;
    Model& m = model();
    m.gNumTransTypes = 3;
    m.gNumRegions = static_cast<int16_t>(regions);
    RedimModelArrays(Variant(1.0));
    m.gNumRegions = static_cast<int16_t>(regions);
    RedimModelArrays(Variant(3.0));
    m.gRegionNames.Redim(regions);
    m.gTypeCodeByIndex.Redim(3);
    m.gTransTypeNames.Redim(3);
    const char* names[] = {"", "Fire", "Beetle", "Cut"};
    for (int t = 1; t <= 3; ++t) {
        m.gTypeCodeByIndex(t) = static_cast<int16_t>(999 + t);
        m.gTransTypeIndex(999 + t) = static_cast<int16_t>(t);
        m.gTransTypeNames(t) = names[t];
    }
    m.gTransTypeCodes.Redim(1, 3);
    for (int t = 1; t <= 3; ++t) {
        m.gTransTypeCodes(0, t) = Variant(std::string("T") + std::to_string(t));
        m.gTransTypeCodes(1, t) = Variant(999 + t);
    }
    m.gTransTypeGroups.Redim(3, 3);
    for (int r = 1; r <= regions; ++r) m.gRegionNames(r) = "R" + std::to_string(r);
    m.gCurPVT = 1;
    m.gCurRegion = 1;
}

// Class c: cover abbreviation "Cn", stage abbreviation "Sn".
inline void AddClass(int c, int cover, int stage, int startAge, int endAge, int successor) {
    Model& m = model();
    const int p = m.gCurPVT;
    const int number = 999 + cover;
    m.gClassCover(p, c) = static_cast<int16_t>(number);
    m.gClassStage(p, c) = static_cast<int16_t>(stage);
    m.gClassStartAge(p, c) = static_cast<int16_t>(startAge);
    m.gClassEndAge(p, c) = static_cast<int16_t>(endAge);
    m.gCoverTypeAbbrevs(number) = "C" + std::to_string(cover);
    m.gStageAbbrevs(stage) = "S" + std::to_string(stage);
    m.gDetSuccessor(c) = static_cast<int16_t>(successor);
    m.gCurPathToClass(c, 0) = static_cast<int16_t>(successor);
    if (successor != c) m.gDetPredecessor(successor) = static_cast<int16_t>(c);
    m.gClassExists(c) = 1;
    if (c > m.gNumClasses) m.gNumClasses = static_cast<int16_t>(c);
}

// Next pathway of class c: type index t to class `to`, the same values in
// every region.
inline int AddPath(int c, int t, int to, double prob, double propn = 1.0, int minAge = 0, int maxAge = 9999) {
    Model& m = model();
    const int p = m.gCurPVT;
    const int n = ++m.gClassPathCount(p, c);
    m.gPathType(p, c, n) = static_cast<int16_t>(999 + t);
    m.gCurPathToClass(c, n) = static_cast<int16_t>(to);
    for (int r = 1; r <= m.gNumRegions; ++r) {
        m.gPathProb(p, r, c, n) = Variant(prob * propn);
        m.gPathPropn(p, r, c, n) = propn;
        m.gPathAgeRange(0, p, r, c, n) = static_cast<int16_t>(minAge);
        m.gPathAgeRange(1, p, r, c, n) = static_cast<int16_t>(maxAge);
        m.gPathMaxTSD(p, r, c, n) = 9999;
        m.gPathRelTSD(p, r, c, n) = -9999;
    }
    return n;
}

// Three classes A (0-39, to B), B (40-99, to C), C (100-9999, itself).
inline void ThreeClasses() {
    AddClass(1, 1, 1, 0, 39, 2);
    AddClass(2, 1, 2, 40, 99, 3);
    AddClass(3, 2, 3, 100, 9999, 3);
}

// Lays the classes out on the diagram (boxes, slots) as the program does.
inline void LoadBoxes() {
    model().gMaxSlot = 0;
    model().gDiagramRows = 0;
    LoadDiagram();
}

}  // namespace transtest

class TransitionsTest : public ::testing::Test {
protected:
    explicit TransitionsTest(int regions = 1) { transtest::FreshModel(regions); }
    ~TransitionsTest() override {
        if (model().gDiagramLoaded == 1) UnloadDiagram(true);
        ResetDiagram();
        SetModelWindows(nullptr);
    }
    std::vector<ShownMessage>& shown() { return host_.messages.shown; }
    Model& m = model();
    ScriptedHost host_;
};
