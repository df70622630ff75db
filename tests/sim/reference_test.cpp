// The simulator against a plain reading of the cell step: the same random
// stream must give the same class, age and TSD counters in every cell after
// every timestep, whatever shortcuts the simulator takes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/rng.h"
#include "platform/scripted_host.h"
#include "sim/run_model.h"
#include "sim/sim_test_model.h"

using namespace simtest;

namespace {

struct Plain {
    Rng rng;
    int N = 0, G = 0;
    int16_t region = 1;
    std::vector<int16_t> cls, age;
    std::vector<std::vector<int16_t>> tsd;

    void Init(const std::vector<int16_t>& initClass, const std::vector<int16_t>& icRecord) {
        const Model& m = model();
        const int p = m.gCurPVT, r = region;
        cls.assign(size_t(N) + 1, 0);
        age.assign(size_t(N) + 1, 0);
        tsd.assign(size_t(N) + 1, std::vector<int16_t>(size_t(G) + 1, 0));
        for (int i = 1; i <= N; ++i) {
            const int c = initClass[i], k = icRecord[i];
            cls[i] = int16_t(c);
            const float u = rng.Next();
            const int mn = m.gICAges(r, c, 0, k), mx = m.gICAges(r, c, 1, k);
            int a = mn + int(std::nearbyint(u * float(mx - mn)));
            if (a > m.gClassEndAge(p, c)) a = m.gClassEndAge(p, c);
            if (a < m.gClassStartAge(p, c)) a = m.gClassStartAge(p, c);
            age[i] = int16_t(a);
            for (int g = 1; g <= G; ++g) {
                tsd[i][g] = m.gICTSD(r, c, k);
                if (m.gICHasMaxTSD(r)) {
                    const float ut = rng.Next();
                    int mt = m.gICMaxTSD(r);
                    if (mt > age[i]) mt = age[i];
                    tsd[i][g] = int16_t(std::nearbyint(double(ut) * mt));
                }
            }
        }
    }

    void Step() {
        const Model& m = model();
        const RunSettings& rs = runSettings();
        const int p = m.gCurPVT, r = region;
        const bool usingTSD = rs.gUseTSD && !m.gTSDGroupDict.empty();
        for (int i = 1; i <= N; ++i) {
            int c = cls[i], a = age[i];
            const float u = rng.Next();
            const int count = m.gClassPathCount(p, c);
            std::vector<int> pool(size_t(count) + 1), order(size_t(count) + 1);
            for (int j = 1; j <= count; ++j) pool[j] = j;
            int left = count;
            for (int j = 1; j <= count; ++j) {
                const int k = int(std::floor(float(left) * rng.Next())) + 1;
                order[j] = pool[k];
                pool.erase(pool.begin() + k);
                pool.push_back(0);
                --left;
            }
            double sum = 0.0;
            int chosen = 0;
            std::vector<int> rel(size_t(G) + 1, 0);
            for (int j = 1; j <= count && !chosen; ++j) {
                const int n = order[j];
                const int type = m.gPathType(p, c, n);
                if (type <= 0) continue;
                const int idx = m.gTransTypeIndex(type);
                if (a < m.gPathAgeRange(0, p, r, c, n) || a > m.gPathAgeRange(1, p, r, c, n)) continue;
                auto it = m.gTSDGroupDict.find(type);
                const int tg = it == m.gTSDGroupDict.end() ? 0 : it->second;
                if (rs.gUseTSD && tg != 0 &&
                    (tsd[i][tg] < m.gPathMinTSD(p, r, c, n) || tsd[i][tg] > m.gPathMaxTSD(p, r, c, n)))
                    continue;
                std::fill(rel.begin(), rel.end(), 0);
                int slot = -1;
                for (int k = 1; k <= 3; ++k) {
                    const int g = m.gTransTypeGroups(k, idx);
                    if (g == 0) continue;
                    slot = g + 2;
                    rel[g] = m.gPathRelTSD(p, r, c, n);
                    if (m.gDisabledTransGroups(g + 2) == 1) break;
                }
                if (slot <= 0 || m.gDisabledTransGroups(slot) != 0) continue;
                double pr = m.gPathProb(p, r, c, n).toNumber();
                if (rs.gUseMult) pr *= m.gProbMult(r, idx);
                sum += pr;
                if (u < sum) chosen = n;
            }
            bool transitioned = false;
            if (chosen) {
                const int to = m.gCurPathToClass(c, chosen);
                const int ra = m.gCurPathRelAge(c, chosen);
                int na = (to == c || m.gPathKeepRelAge(p, c, chosen)) ? a + ra : m.gClassStartAge(p, to) + ra;
                if (na < m.gClassStartAge(p, to)) na = m.gClassStartAge(p, to);
                if (na > m.gClassEndAge(p, to)) na = m.gClassEndAge(p, to) - 1;
                if (usingTSD)
                    for (int g = 1; g <= G; ++g) {
                        int v = rel[g] == -9999 ? 0 : tsd[i][g] + rel[g];
                        tsd[i][g] = int16_t(v < 0 ? 0 : v);
                    }
                c = to;
                a = na;
                transitioned = true;
            }
            if (a >= m.gClassEndAge(p, c)) {
                if (!transitioned || rs.gAgeAfterTransition) {
                    c = m.gDetSuccessor(c);
                    a = m.gClassStartAge(p, c);
                }
            } else if (!transitioned || rs.gAgeAfterTransition) {
                ++a;
            }
            if (usingTSD)
                for (int g = 1; g <= G; ++g)
                    if (tsd[i][g] >= 0) ++tsd[i][g];
            cls[i] = int16_t(c);
            age[i] = int16_t(a);
        }
    }
};

// A random model that uses every part of the cell step.
void RandomModel(uint32_t seed, bool ageAfter) {
    std::mt19937 gen(seed);
    auto pick = [&gen](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    const int types = 8, classes = 12;
    FreshModel(types);
    Model& m = model();
    for (int t = 1; t <= types; ++t) SetTypeGroups(t, pick(0, 6), pick(0, 1) ? pick(1, 6) : 0, 0);
    SetTypeGroups(1, 1);
    m.gDisabledTransGroups(2 + 6) = 1;   // group 6 off
    for (int t = 1; t <= types; ++t) m.gProbMult(1, t) = 0.5f + 0.25f * float(pick(0, 4));
    m.gTSDGroupDict[TypeNumber(1)] = 1;
    m.gTSDGroupDict[TypeNumber(2)] = 2;
    m.gTSDGroupDict[TypeNumber(3)] = 3;
    for (int c = 1; c <= classes; ++c) {
        const int start = pick(0, 20);
        AddClass(c, pick(1, 3), pick(1, 5), start, start + pick(2, 30), pick(1, classes));
    }
    for (int c = 1; c <= classes; ++c) {
        const int paths = pick(0, 5);
        for (int n = 0; n < paths; ++n) {
            PathSpec s;
            s.typeIdx = pick(1, types);
            s.to = pick(1, classes);
            s.prob = pick(0, 3) == 0 ? 0.0 : double(pick(1, 60)) / 100.0;
            s.minAge = pick(0, 10);
            s.maxAge = s.minAge + pick(0, 40);
            s.minTSD = pick(0, 5);
            s.maxTSD = s.minTSD + pick(0, 30);
            const int rels[] = {-9999, -3, 0, 2};
            s.relTSD = rels[pick(0, 3)];
            s.relAge = pick(-5, 5);
            s.keepRelAge = pick(0, 1) == 1;
            AddPath(c, s);
        }
        if (c % 5 == 0) model().gPathType(1, c, 1) = 0;   // an empty pathway
    }
    for (int c = 1; c <= classes; ++c) AddIC(1, c, 1.0f / classes, 0, 25, pick(0, 8));
    m.gICHasMaxTSD(1) = true;
    m.gICMaxTSD(1) = 12;
    RunSettings& rs = runSettings();
    rs.gUseTSD = true;
    rs.gUseMult = true;
    rs.gAgeAfterTransition = ageAfter;
}

class ReferenceTest : public ::testing::TestWithParam<int> {};

TEST_P(ReferenceTest, SameCellsAsThePlainReading) {
    ScriptedHost host;
    const int seed = GetParam();
    RandomModel(uint32_t(seed), seed % 2 == 1);
    const int years = 25, mc = 3, cells = 400;
    SetRun(years, mc, cells, float(seed));

    struct Check : sim::IRunObserver {
        Plain plain;
        int step = 0, years = 0, mismatches = 0, transitions = 0;
        void ShowRunStatus(int16_t, const std::string& text) override {
            if (text.empty()) return;
            sim::SimState& st = sim::simState();
            if (step % years == 0) {
                if (step == 0) plain.rng.Reseed(runSettings().gRandomSeed);
                plain.Init(st.gCellInitClass, st.gCellICRecord);
            }
            const std::vector<int16_t> before = plain.cls;
            plain.Step();
            ++step;
            for (int i = 1; i <= plain.N; ++i) {
                if (plain.cls[i] != before[i]) ++transitions;
                bool same = plain.cls[i] == st.gCellClass[i] && plain.age[i] == st.gCellAge[i];
                for (int g = 1; g <= plain.G; ++g) same = same && plain.tsd[i][g] == st.CellTSD(g, i);
                if (!same) ++mismatches;
            }
            EXPECT_EQ(plain.rng.position(), st.rng.position());
        }
    } check;
    check.years = years;
    check.plain.N = cells;
    check.plain.G = session().MaxDistGrps;
    sim::RunContext ctx;
    ctx.observer = &check;
    sim::RunModel(ctx);
    ASSERT_TRUE(model().gResultsValid) << host.messages.shown.size();
    EXPECT_EQ(check.step, years * mc);
    EXPECT_EQ(check.mismatches, 0);
    EXPECT_GT(check.transitions, 100);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReferenceTest, ::testing::Values(1, 2, 3, 4, 5, 6));

}  // namespace
