#pragma once
// Small models for the diagram's tests, built straight into the model
// arrays, and a fresh diagram state with a scripted host.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "core/CSession.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "diagram/Diagram.h"
#include "diagram/DiagramHooks.h"
#include "platform/scripted_host.h"

namespace diagramtest {

// A fresh model with `types` transition types (type t has internal number
// 999 + t and no group), one region, and a fresh diagram.
inline void FreshModel(int types = 12, int maxPathways = 10) {
    ResetSession();
    ResetRunSettings();
    ResetModel();
    ResetDiagram();
    SetModelWindows(nullptr);
    Model& m = model();
    m.gNumTransTypes = static_cast<int16_t>(types);
    m.gMaxPathways = static_cast<int16_t>(maxPathways);
    RedimModelArrays(Variant(1.0));
    m.gTransTypeGroups.Redim(3, types);
    m.gTypeCodeByIndex.Redim(types);
    for (int t = 1; t <= types; ++t) {
        m.gTypeCodeByIndex(t) = static_cast<int16_t>(999 + t);
        m.gTransTypeIndex(999 + t) = static_cast<int16_t>(t);
    }
    m.gTransGroupNames.Redim(session().MaxDistGrps);
    for (int g = 1; g <= session().MaxDistGrps; ++g) m.gTransGroupNames(g) = "G" + std::to_string(g);
    m.gCurPVT = 1;
    m.gCurRegion = 1;
    m.gPVTName = "Set 1";
}

inline void SetTypeGroups(int t, int g1, int g2 = 0, int g3 = 0) {
    Model& m = model();
    m.gTransTypeGroups(1, t) = static_cast<int16_t>(g1);
    m.gTransTypeGroups(2, t) = static_cast<int16_t>(g2);
    m.gTransTypeGroups(3, t) = static_cast<int16_t>(g3);
}

// Class c with cover type number 1000 + cover, its abbreviation "Cn" and
// stage abbreviation "Sn".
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
    if (successor > 0 && successor != c) m.gDetPredecessor(successor) = static_cast<int16_t>(c);
    if (c > m.gNumClasses) m.gNumClasses = static_cast<int16_t>(c);
}

// The next probabilistic pathway of class c: type index t to class `to`.
inline void AddPath(int c, int t, int to, double prob = 0.1) {
    Model& m = model();
    const int p = m.gCurPVT;
    const int n = ++m.gClassPathCount(p, c);
    m.gPathType(p, c, n) = static_cast<int16_t>(999 + t);
    m.gCurPathToClass(c, n) = static_cast<int16_t>(to);
    m.gPathProb(p, m.gCurRegion, c, n) = Variant(prob);
}

// Stored box locations (slots from 0) for classes 1, 2, ...
inline void StoreLocations(const std::vector<int>& slots) {
    Model& m = model();
    for (std::size_t i = 0; i < slots.size(); ++i) m.gClassSlot(static_cast<int>(i + 1)) = static_cast<int16_t>(slots[i] + 1);
    m.gClassSlot(0) = 1;
}

// A window of a fixed size around the diagram.
inline void StandardWindow() {
    DiagramWindowMetrics& w = diagram().Window;
    w.MainInnerWidth = 19200;
    w.MainInnerHeight = 12000;
    w.ScreenHeight = 16200;
    w.FrameWidth = 120;
    w.FrameHeight = 450;
    w.ScrollBarWidth = 255;
}

// A line of the last drawing from one class to another.
inline const DiagramLine* FindLine(int from, int to, bool succession = false) {
    for (const DiagramLine& l : diagram().Lines)
        if (l.From == from && l.To == to && l.Succession == succession) return &l;
    return nullptr;
}

}  // namespace diagramtest

class DiagramTest : public ::testing::Test {
protected:
    DiagramTest() {
        diagramtest::FreshModel();
        diagramtest::StandardWindow();
    }
    ~DiagramTest() override {
        SetDiagramHost(nullptr);
        SetModelWindows(nullptr);
        ResetDiagram();
    }
    // Loads the diagram window's logic: arranges, places and draws.
    void Load() { LoadDiagram(); }
    // Closes the window and loads the diagram afresh, arranging it anew.
    void Reload() {
        UnloadDiagram(true);
        m.gDiagramRows = 0;
        m.gMaxSlot = 0;
        m.gDiagramLoaded = 0;
        m.gClassSlot(0) = -1;
        Load();
    }
    int SlotOfClass(int c) const { return m.gClassSlot(c); }
    std::vector<ShownMessage>& shown() { return host_.messages.shown; }

    Model& m = model();
    Diagram& d = diagram();
    ScriptedHost host_;
};
