/*
 * Builds a fresh in-memory model before each editor test. The constructor resets the session, run
 * settings, model and status strip, clears the modified flag and the model windows, then calls
 * Build. Build fills cover types, stages, transition groups and types, two regions, multiplier
 * rows, classes, pathways and initial conditions. The Add helpers write straight into the global
 * model through m and keep paired tables in step: code to index, index to code, and group member
 * lists. Derived fixtures call the same helpers to extend the model, or call ResetModel and Build
 * again to start a case over.
 */
#pragma once
// A small model for the editors: three cover types, two stages, three
// transition types in three groups, three classes with transitions, two
// regions with multipliers and initial conditions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CSession.h"
#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "platform/scripted_host.h"

class EditorsTest : public ::testing::Test {
protected:
    // The resets come before Build because the Add helpers increment counts already in the model,
    // and a leftover count from an earlier test would shift every index. The flag is cleared after
    // ResetStatusStrip so a test sees it raised only by the code under test.
    EditorsTest() {
        ResetSession();
        ResetRunSettings();
        ResetModel();
        ResetStatusStrip();
        statusStrip().SetModified(false);
        SetModelWindows(nullptr);
        Build();
    }
    // Clearing the windows again on teardown keeps a window set during one test from reaching the
    // next.
    ~EditorsTest() override { SetModelWindows(nullptr); }

    static constexpr int P = 1;  // the current pathway set

    // The slot CoverTypeCountSlot of gCoverTypeIndex holds the running cover count, so
    // incrementing it gives the next dense index k, which is then mapped from the code number n.
    // For example, the first call for "10" gets k = 1, and its description "Douglas fir forest" is
    // stored under 1.
    void AddCover(const std::string& code, const std::string& abbrev, const std::string& name) {
        const int16_t n = AddCoverTypeCode(code);
        const int k = ++m.gCoverTypeIndex(CoverTypeCountSlot);
        m.gCoverTypeIndex(n) = static_cast<int16_t>(k);
        SetCoverTypeName(n, name);
        SetCoverTypeAbbrev(n, abbrev);
        m.gCoverTypeDescs(k) = name + " forest";
    }
    // The stage number s is used directly as the index into the stage tables, with no count kept.
    void AddStage(int s, const std::string& abbrev, const std::string& name) {
        m.gStageAbbrevs(s) = abbrev;
        SetStageName(static_cast<int16_t>(s), name);
        m.gStageDescriptions(s) = Var("about " + name);
    }
    void AddGroup(int g, const std::string& name) {
        m.gTransGroupNames(g) = name;
        m.gTransGroupDescriptions(g) = name + " types";
    }
    // Type index t with up to three groups; member lists follow.
    void AddType(const std::string& code, const std::string& name, std::vector<int> groups) {
        // The index t is the next type number: 1, 2 and 3 in Build. Each table indexed by t is
        // grown with RedimPreserve before the write, so earlier types keep their entries.
        // Groups[k] goes into group slot k + 1 of the type's three slots.
        const int16_t n = AddTransTypeCode(code);
        const int t = ++m.gNumTransTypes;
        m.gTypeCodeByIndex.RedimPreserve(t);
        m.gTransTypeNames.RedimPreserve(t);
        m.gTransTypeDescriptions.RedimPreserve(t);
        m.gTransTypeGroups.RedimPreserve(3, t);
        m.gTypeCodeByIndex(t) = n;
        m.gTransTypeIndex(n) = static_cast<int16_t>(t);
        m.gTransTypeNames(t) = name;
        m.gTransTypeDescriptions(t) = name + " description";
        for (std::size_t k = 0; k < groups.size(); ++k) {
            m.gTransTypeGroups(static_cast<int>(k) + 1, t) = static_cast<int16_t>(groups[k]);
            // Column 0 of a group's row holds its member count, and members sit in columns 1 to
            // count. The second dimension is widened only when a group outgrows it. For example,
            // Insects with {2, 1} makes group 2's count 1 and group 1's count 2, with Fire in
            // column 1 and Insects in column 2.
            auto& members = m.gTransGroupMembers;
            const int count = members(groups[k], 0) + 1;
            if (count > members.UBound(2)) members.RedimPreserve(members.UBound(1), count);
            members(groups[k], 0) = static_cast<int16_t>(count);
            members(groups[k], count) = static_cast<int16_t>(t);
        }
    }
    // Class c gets ages c*10 to c*10+9, so class 3 covers 30 to 39. gNumClasses follows the
    // highest class added, so classes may be added in any order.
    void AddClass(int c, int16_t cover, int16_t stage) {
        m.gClassCover(P, c) = cover;
        m.gClassStage(P, c) = stage;
        m.gClassStartAge(P, c) = static_cast<int16_t>(c * 10);
        m.gClassEndAge(P, c) = static_cast<int16_t>(c * 10 + 9);
        m.gClassExists(c) = 1;
        SetClassParts(static_cast<int16_t>(c + 999), cover, stage, static_cast<int16_t>(c));
        if (c > m.gNumClasses) m.gNumClasses = static_cast<int16_t>(c);
    }
    // The value n is the class's next pathway slot. Each region's values are built from r and n so
    // a test can tell where a number came from. For example, region 2, pathway 1 gets prob 0.021,
    // ages 2 to 102, TSD 2 to 52 and relative TSD -2. The loop reads gNumRegions, so this must run
    // after the region arrays are sized.
    void AddPath(int c, int16_t type, int16_t toCover) {
        const int n = ++m.gClassPathCount(P, c);
        m.gPathType(P, c, n) = type;
        m.gPathToCover(P, c, n) = toCover;
        for (int r = 1; r <= m.gNumRegions; ++r) {
            m.gPathProb(P, r, c, n) = Var(0.01 * r + 0.001 * n);
            m.gPathPropn(P, r, c, n) = 0.5;
            m.gPathAgeRange(0, P, r, c, n) = static_cast<int16_t>(r);
            m.gPathAgeRange(1, P, r, c, n) = static_cast<int16_t>(100 + r);
            m.gPathMinTSD(P, r, c, n) = static_cast<int16_t>(r);
            m.gPathMaxTSD(P, r, c, n) = static_cast<int16_t>(50 + r);
            m.gPathRelTSD(P, r, c, n) = static_cast<int16_t>(-r);
        }
    }
    // T is read once, so this must follow the last AddType. Only one recognizable cell per type is
    // filled; for example, type 2 gets year multipliers 21 to 25 and trend value 4 at step 3.
    void SizeTypeTables() {
        const int T = m.gNumTransTypes;
        m.gYearTypeMults.Redim(5, T);
        m.gLandscapeMults.Redim(T, 7);
        m.gLFMults.Redim(T, 6);
        m.gTypeLCF.Redim(T);
        m.gTypeYSG.Redim(T);
        m.gAnnualMults.Redim(MaxTimesteps, T);
        m.gTrendValues.Redim(T, 100);
        m.gTrendSteps.Redim(T, 100);
        m.gTemporalMults.Redim(2, 3, T);
        for (int t = 1; t <= T; ++t) {
            for (int y = 1; y <= 5; ++y) m.gYearTypeMults(y, t) = static_cast<float>(t * 10 + y);
            m.gLandscapeMults(t, 1) = Var(t + 0.5);
            m.gLFMults(t, 1) = Var(t + 0.25);
            m.gTypeLCF(t) = static_cast<int16_t>(t);
            m.gTypeYSG(t) = static_cast<int16_t>(t + 1);
            m.gAnnualMults(7, t) = static_cast<float>(t) / 10.0f;
            m.gTrendValues(t, 3) = Var(t * 2);
            m.gTrendSteps(t, 3) = static_cast<int16_t>(t * 5);
            m.gTemporalMults(1, 2, t) = 1.0 + t;
        }
    }

    void Build() {
        m.gCurPVT = P;
        AddCover("10", "DF", "Douglas fir");
        AddCover("20", "GR", "Grassland");
        AddCover("30", "SH", "Shrubland");
        AddStage(1, "SI", "Stand initiation");
        AddStage(2, "PS", "Pole sapling");
        AddGroup(1, "Wildfire");
        AddGroup(2, "Biotic");
        AddGroup(3, "Management");
        AddType("1", "Fire", {1});
        AddType("2", "Insects", {2, 1});
        AddType("3", "Harvest", {3});
        // gNumRegions is set before RedimModelArrays, which sizes the region arrays from it.
        m.gNumRegions = 2;
        RedimModelArrays(3);  // region arrays for two regions, multipliers 1.0
        m.gRegionNames.Redim(2);
        m.gRegionNames(1) = "North";
        m.gRegionNames(2) = "South";
        m.gCurRegion = 1;
        // Rows 1 to gNumRegions of gProbMult are per-region multipliers, and the area and interval
        // rows follow them. For example, type 2 gets 1.2, 2.2, 200, 400 and 7 in rows 1 to 5.
        for (int t = 1; t <= 3; ++t) {
            m.gProbMult(1, t) = 1.0f + 0.1f * static_cast<float>(t);
            m.gProbMult(2, t) = 2.0f + 0.1f * static_cast<float>(t);
            m.gProbMult(3, t) = 100.0f * static_cast<float>(t);  // area minimum
            m.gProbMult(4, t) = 200.0f * static_cast<float>(t);  // area maximum
            m.gProbMult(5, t) = 7.0f;                           // first interval row
        }
        SizeTypeTables();
        // Class 2 gets no pathway here, only the succession slot 0 set below.
        AddClass(1, 1000, 1);
        AddClass(2, 1001, 2);
        AddClass(3, 1000, 2);
        AddPath(1, 1000, 1001);  // Fire to grass
        AddPath(1, 1001, 1000);  // Insects
        AddPath(3, 1000, 1002);  // Fire to shrub
        m.gPathToCover(P, 2, 0) = 1000;  // succession of class 2 to Douglas fir
        m.gTSDGroupDict[1000] = 1;
        m.gTSDGroupDict[1002] = 3;
        // One initial-condition record per region.
        for (int r = 1; r <= 2; ++r) {
            // Each region's single record is built from r, as are its area values. For example,
            // region 2 gets ages 2 to 20, TSD 6, proportion 0.5 and area 2000.
            m.gICCount(r, 1) = 1;
            m.gICAges(r, 1, 0, 1) = static_cast<int16_t>(r);
            m.gICAges(r, 1, 1, 1) = static_cast<int16_t>(10 * r);
            m.gICTSD(r, 1, 1) = static_cast<int16_t>(3 * r);
            m.gICProportion(r, 1, 1) = 0.25f * static_cast<float>(r);
            m.gRegionArea(r) = 1000.0f * static_cast<float>(r);
        }
        // One sequence entry: row 1 holds region 1 and row 2 holds its 100 timesteps.
        m.gRegionSequence.Redim(2, 1);
        m.gRegionSequence(1, 1) = 1;
        m.gRegionSequence(2, 1) = 100;
    }

    // The messages the scripted host displayed, in order; tests clear this list between cases.
    std::vector<ShownMessage>& shown() { return host_.messages.shown; }
    // A reference to the global model, so assigning to m, as in m = atStart, overwrites the global
    // model itself.
    Model& m = model();
    ScriptedHost host_;
};
