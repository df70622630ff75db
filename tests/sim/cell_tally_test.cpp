// The cell tallies' counts against a walk over every pathway of every
// cell, on pathways whose windows are cut at awkward places: the age
// extremes, empty windows, classes with more cuts than fit one register,
// windows that take all or none of a class's ages, TSD windows that can and
// cannot leave a counter out, and pathways that carry an error.
#include <gtest/gtest.h>

#include <random>

#include "sim/cell_tally.h"

namespace {

using sim::CellTally;
using sim::PathEntry;

struct Cell {
    int16_t cls, age;
    int16_t row[4];   // TSD counters of groups 0..3
};

struct ClassSetup {
    int16_t startAge, endAge;
    std::vector<PathEntry> paths;
};

sim::RunTables Tables(const std::vector<ClassSetup>& byClass, bool usingTSD) {
    sim::RunTables rt;
    rt.numTransTypes = 4;
    rt.years = 20;
    rt.icTSD = {0, 7};   // counters stay within 0..27
    rt.usingTSDGroups = usingTSD;
    rt.classes.assign(sim::kMaxClassSlots + 1, {});
    rt.paths.assign(2, {});
    for (size_t c = 1; c <= byClass.size(); ++c) {
        const ClassSetup& cs = byClass[c - 1];
        rt.classes[c].startAge = cs.startAge;
        rt.classes[c].endAge = cs.endAge;
        rt.classes[c].first = int32_t(rt.paths[1].size());
        rt.classes[c].pathCount = int16_t(cs.paths.size());
        for (const PathEntry& pe : cs.paths) rt.paths[1].push_back(pe);
    }
    return rt;
}

PathEntry Path(int minAge, int maxAge, int group = 0, int minTSD = 0, int maxTSD = 9999, int8_t err = sim::kPathOk) {
    PathEntry pe;
    pe.type = 1000;
    pe.idx = 1;
    pe.minAge = int16_t(minAge);
    pe.maxAge = int16_t(maxAge);
    pe.tsdGroup = int16_t(group);
    pe.minTSD = int16_t(minTSD);
    pe.maxTSD = int16_t(maxTSD);
    pe.enabled = true;
    pe.err = err;
    return pe;
}

// What a walk over the pathways of each cell adds: landscape (age window)
// and area limits (age and TSD windows, enabled, no error on the way).
int64_t Walk(const PathEntry& pe, const std::vector<Cell>& cells, int16_t cls, bool area, bool usingTSD) {
    if (pe.type <= 0 || pe.err == sim::kErrAtType || pe.err == sim::kErrAtProb) return 0;
    if (area && (!pe.enabled || pe.err == sim::kErrAtGroups || (usingTSD && pe.err == sim::kErrAtTSD))) return 0;
    int64_t n = 0;
    for (const Cell& c : cells) {
        if (c.cls != cls || c.age < pe.minAge || c.age > pe.maxAge) continue;
        const int16_t v = c.row[pe.tsdGroup];
        if (area && usingTSD && (v < pe.minTSD || v > pe.maxTSD)) continue;
        ++n;
    }
    return n;
}

TEST(CellTally, CountsMatchAWalkOverEveryCell) {
    std::vector<ClassSetup> byClass(7);
    // Class 1: every age; the extremes of an age and an empty window.
    byClass[0] = {-32768, 32767, {Path(-32768, 32767), Path(0, 0), Path(5, 4), Path(-5, 3), Path(32767, 32767)}};
    // Class 2: twelve distinct cuts, more than one register holds.
    byClass[1] = {0, 80, {}};
    for (int k = 0; k < 6; ++k) byClass[1].paths.push_back(Path(k * 7, k * 7 + 10));
    // Class 3: TSD windows that leave counters out (tested per cell), that
    // cannot (0..9999 and 0..30 against counters of 0..27), that never take
    // a cell (from 40 up; group 0, whose counter is 0, from 1 up), and a
    // disabled pathway.
    byClass[2] = {0, 60, {Path(0, 50, 1, 5), Path(0, 50, 2), Path(10, 60, 3, 0, 30), Path(0, 50, 1, 40),
                          Path(0, 50, 0, 1), Path(0, 50, 0, 0, 0), Path(0, 50, 2, 3, 12)}};
    byClass[2].paths.push_back(Path(0, 50));
    byClass[2].paths.back().enabled = false;
    // Class 4: pathways that raise errors when the walk reaches them.
    byClass[3] = {0, 60, {Path(0, 50, 1, 0, 9999, sim::kErrAtProb), Path(0, 50, 1, 0, 9999, sim::kErrAtTSD),
                          Path(0, 50, 1, 0, 9999, sim::kErrAtGroups), Path(0, 50, 1, 0, 9999, sim::kErrAtChosen),
                          Path(20, 50)}};
    // Class 5: windows that take all of its ages 20..30 or none of them.
    byClass[4] = {20, 30, {Path(0, 50), Path(40, 50), Path(0, 19), Path(10, 30, 2, 4)}};
    // Class 6 has no pathways.
    byClass[5] = {0, 10, {}};
    // Class 7: a first TSD window whose age window cuts the class, more
    // cuts than one register holds, a second TSD window.
    byClass[6] = {0, 100, {Path(33, 77, 1, 6, 20)}};
    for (int k = 0; k < 6; ++k) byClass[6].paths.push_back(Path(k * 9, k * 9 + 5));
    byClass[6].paths.push_back(Path(10, 90, 2, 4));

    std::mt19937 gen(7);
    auto pick = [&gen](int lo, int hi) { return int16_t(std::uniform_int_distribution<int>(lo, hi)(gen)); };
    std::vector<Cell> cells(6000);
    std::vector<int32_t> classCells(sim::kMaxClassSlots + 1, 0);
    for (Cell& c : cells) {
        c.cls = pick(1, 7);
        ++classCells[size_t(c.cls)];
        const ClassSetup& cs = byClass[size_t(c.cls) - 1];
        const int r = pick(0, 9);
        c.age = r == 0 ? cs.endAge : r == 1 ? cs.startAge : pick(cs.startAge, cs.endAge);
        c.row[0] = 0;
        for (int g = 1; g < 4; ++g) c.row[g] = pick(0, 27);
    }

    for (const bool usingTSD : {true, false}) {
        SCOPED_TRACE(usingTSD ? "TSD groups in use" : "no TSD groups");
        const sim::RunTables rt = Tables(byClass, usingTSD);
        CellTally tally;
        tally.Build(rt, true, true, {});
        ASSERT_TRUE(tally.perCell());
        std::vector<int32_t> chunk(tally.chunkSize(), 0), counts(tally.size(), 0);
        const sim::TallyClass* const tc = tally.classes(1);
        for (size_t i = 0; i < cells.size(); ++i) {
            const Cell& c = cells[i];
            tally.Count(tc[c.cls], tally.tests(1), chunk.data(), int32_t(i), c.age, c.row);
        }
        tally.Fold(chunk.data());
        tally.AddChunk(chunk.data(), counts.data());

        EXPECT_TRUE(tc[4].slow);
        EXPECT_FALSE(tc[1].slow || tc[2].slow || tc[3].slow || tc[5].slow || tc[7].slow);
        const sim::TallyPath* const tp = tally.paths(1);
        for (int16_t c = 1; c <= 7; ++c) {
            const sim::ClassInfo& ci = rt.classes[size_t(c)];
            for (int n = 0; n < ci.pathCount; ++n) {
                SCOPED_TRACE("class " + std::to_string(c) + " pathway " + std::to_string(n + 1));
                const PathEntry& pe = rt.paths[1][size_t(ci.first + n)];
                const sim::TallyPath& p = tp[ci.first + n];
                const int32_t inClass = classCells[size_t(c)];
                EXPECT_EQ(p.landscape ? CellTally::Cells(p, counts.data(), inClass, false) : 0,
                          Walk(pe, cells, c, false, usingTSD));
                EXPECT_EQ(p.area ? CellTally::Cells(p, counts.data(), inClass, true) : 0,
                          Walk(pe, cells, c, true, usingTSD));
            }
        }
    }
}

}  // namespace
