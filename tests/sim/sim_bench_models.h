#pragma once
// Seeded models shared by the simulator's benchmarks and the tests that pin
// the simulator's output bytes: what the benchmarks time is what the tests
// hold fixed.
#include <random>

#include "core/model/CodeLookups.h"
#include "sim/run_input.h"
#include "sim/sim_test_model.h"

namespace simtest {

struct ModelSize {
    int cells = 50000, years = 100, sims = 10;
};

// 30 classes in five cover types of six stages, 12 transition types in six
// groups (every third also in group 7), TSD windows on three groups, 3 to 5
// probabilistic pathways per class back to the cover type's first stage.
// `varied` adds TSD and age shifts, kept relative ages and ageing after a
// transition, so that every branch of the cell step is taken.
inline void RealisticModel(const ModelSize& size, float seed = 42.0f, bool varied = false) {
    constexpr int kClasses = 30, kTypes = 12;
    std::mt19937 gen(2024);
    auto pick = [&gen](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    FreshModel(kTypes);
    Model& m = model();
    for (int t = 1; t <= kTypes; ++t) SetTypeGroups(t, 1 + (t - 1) % 6, t % 3 == 0 ? 7 : 0);
    for (int t = 1; t <= kTypes; ++t) m.gTSDGroupDict[TypeNumber(t)] = 1 + (t - 1) % 3;
    for (int c = 1; c <= kClasses; ++c) {
        const int start = (c - 1) % 6 * 20;
        AddClass(c, 1 + (c - 1) / 6, 1 + (c - 1) % 6, start, start + 19, c % 6 == 0 ? c : c + 1);
    }
    for (int c = 1; c <= kClasses; ++c) {
        const int paths = pick(3, 5);
        for (int n = 0; n < paths; ++n) {
            PathSetup s;
            s.typeIdx = pick(1, kTypes);
            s.to = 1 + (c - 1) / 6 * 6;
            s.prob = double(pick(2, 40)) / 1000.0;
            s.minTSD = n == 0 ? 5 : 0;
            if (varied) {
                s.relTSD = n == 1 ? -9999 : n - 2;
                s.relAge = n % 2 ? 3 : -2;
                s.keepRelAge = n == 2;
                s.maxTSD = n == 0 ? 40 : 9999;
                s.minAge = n == 3 ? 10 : 0;
                if (n == 1) s.to = c;   // stays, shifting age and TSD
            }
            AddPath(c, s);
        }
    }
    for (int c = 1; c <= kClasses; ++c) AddIC(1, c, 1.0f / kClasses, 0, 19, 10);
    runSettings().gUseTSD = true;
    runSettings().gAgeAfterTransition = varied;
    SetRun(size.years, size.sims, size.cells, seed);
}

// Codes and names for the models above, so that every detailed-output
// column has text: types T1.., cover types CT1.., group names G1..G7.
inline void NameModel(int types, int classes, int stagesPerCover) {
    Model& m = model();
    for (int t = 1; t <= types; ++t) AddTransTypeCode("T" + std::to_string(t));
    for (int ct = 1; ct <= (classes + stagesPerCover - 1) / stagesPerCover; ++ct)
        AddCoverTypeCode("CT" + std::to_string(ct));
    for (int c = 1; c <= classes; ++c) {
        const int stage = 1 + (c - 1) % stagesPerCover, ct = 1 + (c - 1) / stagesPerCover;
        SetClassDictEntry(std::to_string(stage) + "CT" + std::to_string(ct), int16_t(c));
    }
    for (int g = 1; g <= 7; ++g) m.gTransGroupNames(g) = "G" + std::to_string(g);
    m.gProjectName = "Pinned";
}

// Two classes: young (0..29) succeeds to old; a fire of probability 0.05 in
// each class takes the cell back to young.
inline void FireModel(const ModelSize& size, float seed = 7.0f) {
    FreshModel(1);
    SetTypeGroups(1, 1);
    AddClass(1, 1, 1, 0, 29, 2);
    AddClass(2, 1, 2, 30, 999, 2);
    AddPath(1, {.typeIdx = 1, .to = 1, .prob = 0.05});
    AddPath(2, {.typeIdx = 1, .to = 1, .prob = 0.05});
    AddIC(1, 1, 0.5f, 0, 29);
    AddIC(1, 2, 0.5f, 30, 200);
    SetRun(size.years, size.sims, size.cells, seed);
}

// On top of RealisticModel: landscape multipliers and feedback on one
// numeric attribute; the attribute arrays the feedback reads.
inline sim::RunAttributeArrays LandscapeFeedbackSettings() {
    constexpr int kTypes = 12;
    Model& m = model();
    RunSettings& rs = runSettings();
    for (int t = 1; t <= kTypes; ++t) m.gTransTypeInUse(t) = 1;
    rs.gDoLandscape = rs.gDoLCF = true;
    m.gLandscapeMults.Redim(kTypes, 7);
    m.gLFMults.Redim(kTypes, 6);
    for (int t = 1; t <= kTypes; ++t) {
        m.gLandscapeMults(t, 0) = Variant(1.0);
        for (int b = 1; b <= 6; ++b) m.gLandscapeMults(t, b) = Variant(0.5 + 0.2 * b);
        for (int b = 1; b <= 6; ++b) m.gLFMults(t, b) = Variant(1.5 - 0.1 * b);
    }
    m.gLCFDefs.Redim(1, 8);
    m.gLCFDefs(1, 2) = Variant(0);
    m.gLCFDefs(1, 3) = Variant(0.5);
    for (int k = 0; k < 4; ++k) m.gLCFDefs(1, 4 + k) = Variant(20.0 * (k + 1));
    m.gLCFDefs(1, 8) = Variant(kTypes);
    m.gLCFLinkTable.Redim(1, kTypes);
    for (int j = 1; j <= kTypes; ++j) m.gLCFLinkTable(1, j) = int16_t(j);

    sim::RunAttributeArrays at;
    at.attrMaxIndex = 0;
    at.kinds = {1};
    at.names = {"Open"};
    at.units = {""};
    at.classValues.assign(MaxClassSlots + 1, Variant());
    for (int c = 1; c <= 30; ++c) at.classValues[c] = Variant(c % 3 == 0 ? 1.0 : 0.0);
    return at;
}

// On top of RealisticModel: a type area limit and two group area limits in
// two intervals.
inline void AreaLimitSettings() {
    constexpr int kTypes = 12;
    Model& m = model();
    const int R = m.gNumRegions;
    const int years = runSettings().gYears;
    for (int t = 1; t <= kTypes; ++t) m.gTransTypeInUse(t) = 1;
    m.gProbMult(R + 2, 1) = 2.0f;
    m.gProbMult(R + 1, 2) = 1.0f;
    m.gNumIntervals = 2;
    m.gIntervalStarts.Redim(2);
    m.gIntervalStarts(0) = 1;
    m.gIntervalStarts(1) = int16_t(std::max(2, years / 2));
    m.gIntervalStarts(2) = int16_t(years);
    m.gGroupAreaLimits(1, 2) = 3.0f;
    m.gGroupAreaLimits(7, 3) = 1.0f;
}

// On top of RealisticModel: every run-time multiplier on (annual multipliers
// with shuffled years, landscape, feedback on one numeric attribute, trend),
// type and group area limits.
inline sim::RunAttributeArrays MultiplierSettings() {
    constexpr int kTypes = 12;
    Model& m = model();
    RunSettings& rs = runSettings();
    const int years = rs.gYears;
    rs.gDoVariations = rs.gDoTrend = true;
    rs.gMCSequence = 1;
    for (int y = 1; y <= years; ++y)
        for (int t = 1; t <= kTypes; ++t) m.gAnnualMults(y, t) = 0.8f + 0.04f * float((y + t) % 10);
    m.gTrendValues.Redim(kTypes, 100);
    m.gTrendSteps.Redim(kTypes, 100);
    for (int t = 1; t <= kTypes; ++t) {
        m.gTrendSteps(t, 1) = 10;
        m.gTrendValues(t, 1) = Variant(0.9);
        m.gTrendSteps(t, 2) = int16_t(std::max(11, years * 4 / 5));
        m.gTrendValues(t, 2) = Variant(1.2);
    }
    AreaLimitSettings();
    return LandscapeFeedbackSettings();
}

// On top of RealisticModel: two calculated attributes whose values differ
// by class and transition type, so that their single-precision sums depend
// on the order of the transitions.
inline sim::RunAttributeArrays CalcAttributeSettings() {
    constexpr int kTypes = 12, kAttrs = 2;
    sim::RunAttributeArrays at;
    at.attCalcCount = kAttrs;
    at.valueTypes = kTypes;
    at.valueAttrs = kAttrs - 1;
    at.values.assign(size_t(MaxClassSlots + 1) * (kTypes + 1) * kAttrs, 0.0f);
    for (int c = 1; c <= 30; ++c)
        for (int t = 1; t <= kTypes; ++t)
            for (int a = 0; a < kAttrs; ++a)
                at.values[(size_t(c) * (kTypes + 1) + size_t(t)) * kAttrs + size_t(a)] =
                    0.1f * float(c % 7) + 0.37f * float(t) + 1.3f * float(a);
    at.timesteps = {1, 2};
    return at;
}

// CalcAttributeSettings with limits on both attributes' expected totals
// in two intervals (timesteps up to 10, then the rest), which switch area
// limits on.
inline sim::RunAttributeArrays AttributeLimitSettings() {
    for (int t = 1; t <= 12; ++t) model().gTransTypeInUse(t) = 1;
    sim::RunAttributeArrays at = CalcAttributeSettings();
    at.timestepCnt = 2;
    at.timesteps = {0, 10, 9999};
    at.limitCols = 4;
    // (attribute, min and max of interval 1, min and max of interval 2);
    // -1: no limit.
    at.limits = {-1.0f, 4.0f, 30.0f, -1.0f,
                 12.0f, -1.0f, -1.0f, 9.0f};
    return at;
}

// Three classes whose pathway lists are longer than 15: class 1 has 17
// pathways, class 2 has 16, class 3 has 20, with age and TSD windows that
// leave some out; each goes to any of the three.
inline void LongListModel(const ModelSize& size, float seed = 23.0f) {
    constexpr int kTypes = 8;
    FreshModel(kTypes, 1, 20);
    Model& m = model();
    for (int t = 1; t <= kTypes; ++t) SetTypeGroups(t, 1 + (t - 1) % 4);
    for (int t = 1; t <= kTypes; ++t) m.gTSDGroupDict[TypeNumber(t)] = 1 + (t - 1) % 2;
    AddClass(1, 1, 1, 0, 39, 2);
    AddClass(2, 1, 2, 40, 79, 3);
    AddClass(3, 1, 3, 80, 999, 3);
    const int counts[3] = {17, 16, 20};
    for (int c = 1; c <= 3; ++c)
        for (int n = 0; n < counts[c - 1]; ++n) {
            PathSetup s;
            s.typeIdx = 1 + (n + c) % kTypes;
            s.to = 1 + (n * 7 + c) % 3;
            s.prob = 0.004 + 0.002 * double((n * 5 + c) % 9);
            s.minTSD = n % 4 == 1 ? 6 : 0;
            s.maxTSD = n % 5 == 2 ? 30 : 9999;
            s.minAge = n % 6 == 3 ? 50 + 20 * (c - 1) : 0;
            s.relTSD = n % 3 == 0 ? -9999 : n % 3 - 1;
            AddPath(c, s);
        }
    AddIC(1, 1, 0.4f, 0, 39, 3);
    AddIC(1, 2, 0.3f, 40, 79, 12);
    AddIC(1, 3, 0.3f, 80, 300, 40);
    runSettings().gUseTSD = true;
    SetRun(size.years, size.sims, size.cells, seed);
}

// Two classes whose pathway lists are longer than 64: class 1 has 70
// pathways, class 2 has 200; class 3 has 5. The types of group 4 are
// switched off, one pathway has no type and some have probability 0, so
// that pathways that can never be taken sit among the others.
inline void VeryLongListModel(const ModelSize& size, float seed = 29.0f) {
    constexpr int kTypes = 8;
    FreshModel(kTypes, 1, 200);
    Model& m = model();
    for (int t = 1; t <= kTypes; ++t) SetTypeGroups(t, 1 + (t - 1) % 4);
    for (int t = 1; t <= kTypes; ++t) m.gTSDGroupDict[TypeNumber(t)] = 1 + (t - 1) % 2;
    m.gDisabledTransGroups(4 + 2) = 1;
    AddClass(1, 1, 1, 0, 39, 2);
    AddClass(2, 1, 2, 40, 79, 3);
    AddClass(3, 1, 3, 80, 999, 3);
    const int counts[3] = {70, 200, 5};
    for (int c = 1; c <= 3; ++c)
        for (int n = 0; n < counts[c - 1]; ++n) {
            PathSetup s;
            s.typeIdx = 1 + (n * 3 + c) % kTypes;
            s.to = 1 + (n * 7 + c) % 3;
            s.prob = n % 11 == 4 ? 0.0 : 0.0008 + 0.0006 * double((n * 5 + c) % 9);
            s.minTSD = n % 4 == 1 ? 6 : 0;
            s.maxTSD = n % 5 == 2 ? 30 : 9999;
            s.minAge = n % 6 == 3 ? 50 + 20 * (c - 1) : 0;
            s.relTSD = n % 3 == 0 ? -9999 : n % 3 - 1;
            const int k = AddPath(c, s);
            if (n == 57) m.gPathType(m.gCurPVT, c, k) = 0;
        }
    AddIC(1, 1, 0.4f, 0, 39, 3);
    AddIC(1, 2, 0.4f, 40, 79, 12);
    AddIC(1, 3, 0.2f, 80, 300, 40);
    runSettings().gUseTSD = true;
    SetRun(size.years, size.sims, size.cells, seed);
}

}  // namespace simtest
