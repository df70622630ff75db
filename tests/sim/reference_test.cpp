// The simulator against a plain reading of the cell step: the same random
// stream must give the same class, age and TSD counters in every cell after
// every timestep, whatever shortcuts the simulator takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/rng.h"
#include "platform/scripted_host.h"
#include "sim/landscape_multipliers.h"
#include "sim/run_model.h"
#include "sim/sim_test_model.h"

using namespace simtest;

namespace {

// The run-time multipliers read plainly from the model's tables: tallies
// over the cells as they stand at the start of the timestep, then the
// lookups, the type and group limits, written out step by step.
struct PlainMults {
    // When false, Plain ignores every member here and applies only the per-region multiplier from
    // gProbMult.
    bool on = false;
    int T = 0;
    // Indexed 1 to T by type index; element 0 is unused.
    std::vector<double> land, lcf, trend;   // current multipliers by type index
    std::vector<float> alf;                 // area-limit factors
    // Flattened: the entry for timestep i and type index t is at i * (T + 1) + t.
    std::vector<float> annual;              // (timestep, type index) of the simulation
    std::vector<float> attr;                // feedback attribute by class (numeric values)

    static double Num(const Variant& v) { return v.toNumber(); }

    // Must run before the first Timestep. It sets the feedback and trend multipliers to 1 and the
    // landscape multipliers to column 0 of gLandscapeMults, and zeroes the area-limit factors.
    void Start() {
        const Model& m = model();
        T = m.gNumTransTypes;
        land.assign(size_t(T) + 1, 1.0);
        lcf.assign(size_t(T) + 1, 1.0);
        trend.assign(size_t(T) + 1, 1.0);
        alf.assign(size_t(T) + 1, 0.0f);
        for (int t = 1; t <= T; ++t) land[t] = Num(m.gLandscapeMults(t, 0));
    }

    // Mode 1: year keys drawn in order, rows sorted by key.
    void Annual(Rng& rng, int years) {
        const Model& m = model();
        std::vector<std::pair<float, int>> keys;
        for (int y = 1; y <= years; ++y) keys.push_back({rng.Next(), y});
        std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
        annual.assign((size_t(years) + 1) * (size_t(T) + 1), 0.0f);
        for (int i = 1; i <= years; ++i)
            for (int t = 0; t <= T; ++t) annual[size_t(i) * (T + 1) + t] = m.gAnnualMults(keys[i - 1].second, t);
    }

    // Converts a fraction to a percent capped at 100 and walks breakpoints 0, 20, 40, 60, 80 and
    // 100, skipping empty ones; l tracks the last set breakpoint. For example, q = 30 with 0.5 at
    // 20 and 1.0 at 40 gives 0.5 + 0.5 * 10 / 20 = 0.75, or 0.5 with noInterp. Past the last set
    // breakpoint, that breakpoint's value is kept.
    static double Lookup(const Model& m, int t, double f, bool noInterp) {
        const double q = std::min(f * 100.0, 100.0);
        const int B[] = {0, 0, 20, 40, 60, 80, 100};
        double val = 1.0;
        int l = 1;
        for (int b = 1; b <= 6; ++b) {
            const Variant& v = m.gLandscapeMults(t, b);
            if (v.isEmpty()) continue;
            val = Num(v);
            if (q == B[b]) break;
            if (q < B[b]) {
                const double ml = Num(m.gLandscapeMults(t, l));
                val = noInterp ? ml : ml + (val - ml) * (q - B[l]) / (B[b] - B[l]);
                break;
            }
            l = b;
        }
        return val;
    }

    // Tallies the cells as they stand before Step moves them. landTally sums the probabilities of
    // pathways that pass the age check only. tp also requires the TSD and group checks. fb
    // accumulates the mean feedback attribute. The multipliers are then worked out in order:
    // landscape, feedback, trend, type area limits, group area limits.
    void Timestep(int t, int region, int N, const std::vector<int16_t>& cls, const std::vector<int16_t>& age,
                  const std::vector<std::vector<int16_t>>& tsd) {
        const Model& m = model();
        const RunSettings& rs = runSettings();
        const int p = m.gCurPVT;
        const double cellArea = double(m.gRegionArea(region)) / N;
        std::vector<double> landTally(size_t(T) + 1, 0.0);
        std::vector<float> tp(size_t(T) + 1, 0.0f);
        const bool usingTSD = rs.gUseTSD && !m.gTSDGroupDict.empty();
        float fb = 0.0f;
        for (int i = 1; i <= N; ++i) {
            const int c = cls[i], a = age[i];
            // Rounded back to float after every addition, so the sum follows the same float steps
            // as a float accumulator.
            fb = float(double(fb) + attr[c] / N);
            for (int n = 1; n <= m.gClassPathCount(p, c); ++n) {
                const int type = m.gPathType(p, c, n);
                if (type <= 0) continue;
                const int idx = m.gTransTypeIndex(type);
                if (a < m.gPathAgeRange(0, p, region, c, n) || a > m.gPathAgeRange(1, p, region, c, n)) continue;
                const double pr = Num(m.gPathProb(p, region, c, n));
                landTally[idx] += pr;
                auto it = m.gTSDGroupDict.find(type);
                const int tg = it == m.gTSDGroupDict.end() ? 0 : it->second;
                if (usingTSD && (tsd[i][tg] < m.gPathMinTSD(p, region, c, n) || tsd[i][tg] > m.gPathMaxTSD(p, region, c, n)))
                    continue;
                // The last group above zero gives the slot, unless a disabled group breaks out of
                // the loop first. A type with no group leaves slot at -1 and is skipped.
                int slot = -1;
                for (int k = 1; k <= 3; ++k) {
                    const int g = m.gTransTypeGroups(k, idx);
                    if (g <= 0) continue;
                    slot = g + 2;
                    if (m.gDisabledTransGroups(slot) == 1) break;
                }
                if (slot <= 0 || m.gDisabledTransGroups(slot) != 0) continue;
                tp[idx] = float(double(tp[idx]) + pr);
            }
        }
        // Landscape.
        for (int idx = 1; idx <= T; ++idx) {
            if (m.gTransTypeInUse(idx) <= 0) continue;
            float share = 0.0f;
            // share is the largest probability of any pathway of this type, over all classes and
            // regions. f is the tally relative to every cell taking that probability. For example,
            // N = 400, share 0.5 and a tally of 50 give f = 0.25.
            for (int c = 1; c <= m.gMaxSlot; ++c)
                for (int n = 1; n <= m.gClassPathCount(p, c); ++n)
                    if (m.gPathType(p, c, n) > 0 && m.gTransTypeIndex(m.gPathType(p, c, n)) == idx)
                        for (int r = 1; r <= m.gNumRegions; ++r)
                            share = std::max(share, float(Num(m.gPathProb(p, r, c, n))));
            // Written as a negation so that a NaN share is skipped as well as a zero one.
            if (!(share > 0.0f)) continue;
            const double f = landTally[idx] / (double(share) * N);
            // When f is zero, the multiplier keeps its value from the previous timestep.
            if (f > 0.0) land[idx] = Lookup(m, idx, f, sim::landscapeState().gLandscapeNoInterp);
        }
        // Feedback: one variable at breakpoints 0, 25, 50, 75, 90, 100.
        const float pct = std::min(float(double(fb) * 100.0 / Num(m.gLCFDefs(1, 3))), 100.0f);
        if (pct > 0.0f)
            for (int j = 1; j <= Num(m.gLCFDefs(1, 8)); ++j) {
                const int idx = m.gLCFLinkTable(1, j);
                const double B[] = {0, 0, 25, 50, 75, 90, 100};
                double val = 1.0;
                int l = 1;
                for (int b = 1; b <= 6; ++b) {
                    if (m.gLFMults(idx, b).isEmpty()) continue;
                    val = Num(m.gLFMults(idx, b));
                    if (pct == B[b]) break;
                    if (pct < B[b]) {
                        val = Num(m.gLFMults(idx, l));
                        break;
                    }
                    l = b;
                }
                lcf[idx] = val;
            }
        // Trend: points in ascending order, interpolated between them.
        for (int idx = 1; idx <= T; ++idx) {
            // Reset to 1 every timestep, so a type with no trend points, or not in use, gets 1.
            trend[idx] = 1.0;
            if (m.gTrendValues(idx, 1).isEmpty() || m.gTransTypeInUse(idx) <= 0) continue;
            int last = 1;
            while (last < 100 && !m.gTrendValues(idx, last + 1).isEmpty()) ++last;
            const int s1 = m.gTrendSteps(idx, 1), sl = m.gTrendSteps(idx, last);
            // At s1, or outside the span, an end value is used: the first value when t equals s1,
            // otherwise the last.
            if (t <= s1 || t >= sl) {
                trend[idx] = Num(m.gTrendValues(idx, t == s1 ? 1 : last));
                continue;
            }
            // Between two steps the value is linear. For example, steps 2 and 6 with values 0.5
            // and 1.0 give 0.75 at t = 4.
            for (int q = 1; q < last; ++q) {
                const int a = m.gTrendSteps(idx, q), b = m.gTrendSteps(idx, q + 1);
                if (t == a) trend[idx] = Num(m.gTrendValues(idx, q));
                if (a < t && t < b) {
                    const double va = Num(m.gTrendValues(idx, q)), vb = Num(m.gTrendValues(idx, q + 1));
                    trend[idx] = va + (vb - va) * (t - a) / (b - a);
                }
            }
        }
        // Area limits: types, then groups of the interval.
        const int R = m.gNumRegions;
        const float regionArea = m.gRegionArea(region);
        for (int idx = 1; idx <= T; ++idx) {
            if (m.gTransTypeInUse(idx) <= 0) continue;
            const float mn = m.gProbMult(R + 1, idx), mx = m.gProbMult(R + 2, idx);
            const float pm = m.gProbMult(region, idx);
            float e = tp[idx];
            // Minimum and maximum areas count as set only above -1, and a maximum counts only when
            // it is below the region's area. A limited type with nothing eligible keeps e at zero.
            const bool limited = mn > -1.0f || (mx > -1.0f && mx < regionArea);
            if (!limited || e > 0.0f) {
                if (rs.gDoVariations) e = float(double(e) * annual[size_t(t) * (T + 1) + idx]);
                if (rs.gDoLandscape) e = float(double(e) * land[idx]);
                if (rs.gDoLCF) e = float(double(e) * lcf[idx]);
                if (rs.gDoTrend) e = float(double(e) * trend[idx]);
                e = float(double(e) * cellArea);
            }
            double s = 1.0;
            // Scales the expected area E up to the minimum or down to the maximum. For example, a
            // minimum of 3 with E = 1.5 gives s = 2. When gUseMult is on, the factor includes the
            // region multiplier, which Apply then leaves out.
            if (limited && tp[idx] > 0.0f) {
                const double E = double(e) * (rs.gUseMult ? pm : 1.0f);
                if (mn > -1.0f && E < mn) s = mn / E;
                else if (mx > -1.0f && E > mx) s = mx / E;
            }
            alf[idx] = rs.gUseMult ? float(s * pm) : float(s);
            // From here on, tp holds the type's expected area rather than its summed probability.
            tp[idx] = e;
        }
        if (m.gNumIntervals > 0) {
            // iv ends as the lowest interval whose start is at least t, or the last interval when
            // none is. With starts 1, 10 and 20, t = 5 gives 1, t = 15 gives 2, and t = 25 stays
            // at 2.
            int iv = m.gNumIntervals;
            for (int j = m.gNumIntervals; j >= 1; --j)
                if (t <= m.gIntervalStarts(j)) iv = j;
            std::vector<double> tally(size_t(session().MaxDistGrps) + 1, 0.0);
            for (int idx = 1; idx <= T; ++idx) {
                if (m.gTransTypeInUse(idx) <= 0) continue;
                tp[idx] = tp[idx] * alf[idx];
                if (tp[idx] > 0.0f)
                    for (int k = 1; k <= 3; ++k)
                        if (m.gTransTypeGroups(k, idx) > 0) tally[m.gTransTypeGroups(k, idx)] += tp[idx];
            }
            for (int idx = 1; idx <= T; ++idx) {
                if (m.gTransTypeInUse(idx) <= 0) continue;
                for (int k = 1; k <= 3; ++k) {
                    const int g = m.gTransTypeGroups(k, idx);
                    if (g <= 0) continue;
                    const float lo = m.gGroupAreaLimits(g, 2 * iv - 1), hi = m.gGroupAreaLimits(g, 2 * iv);
                    if (lo <= -1.0f && hi <= -1.0f) continue;
                    // Limits are rounded to the nearest integer, so 6.4 acts as 6. A maximum of 0
                    // zeroes the factor of every type in the group once the group's tally is above
                    // zero.
                    const double mn = std::nearbyint(lo), mx = std::nearbyint(hi);
                    if (tally[g] < mn && mn > 0 && tally[g] > 0) alf[idx] = float(alf[idx] * mn / tally[g]);
                    if (tally[g] > mx && mx >= 0 && tally[g] > 0) alf[idx] = float(alf[idx] * mx / tally[g]);
                }
            }
        }
    }

    // The factor the cell step multiplies a pathway of type idx by, in the
    // step's order.
    double Apply(double pr, int idx, int t, int region, bool areaLimits) const {
        const Model& m = model();
        const RunSettings& rs = runSettings();
        if (areaLimits) pr *= alf[idx];
        else if (rs.gUseMult) pr *= m.gProbMult(region, idx);
        if (rs.gDoVariations) pr *= annual[size_t(t) * (T + 1) + idx];
        if (rs.gDoLandscape) pr *= land[idx];
        if (rs.gDoLCF) pr *= lcf[idx];
        if (rs.gDoTrend) pr *= trend[idx];
        return pr;
    }
};

// One region, N cells and G TSD groups. Cells and groups are indexed from 1. rng must stay draw
// for draw with the simulator's stream.
struct Plain {
    Rng rng;
    int N = 0, G = 0;
    int16_t region = 1;
    std::vector<int16_t> cls, age;
    std::vector<std::vector<int16_t>> tsd;
    PlainMults mults;

    // Per cell, one draw for the age, then one draw per group when gICHasMaxTSD is set. The age is
    // the minimum plus the draw times the range, rounded to nearest and clamped to the class's
    // ages. For example, ages 0 to 25 with u = 0.5 give round(12.5), which is 12 under the default
    // round-half-to-even.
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
                    // A random counter from 0 up to the smaller of gICMaxTSD and the cell's age.
                    tsd[i][g] = int16_t(std::nearbyint(double(ut) * mt));
                }
            }
        }
        // The annual keys are drawn after every cell's draws, which fixes their place in the
        // stream.
        if (mults.on) mults.Annual(rng, runSettings().gYears);
    }

    void Step(int t) {
        const Model& m = model();
        const RunSettings& rs = runSettings();
        const int p = m.gCurPVT, r = region;
        const bool usingTSD = rs.gUseTSD && !m.gTSDGroupDict.empty();
        if (mults.on) mults.Timestep(t, r, N, cls, age, tsd);
        for (int i = 1; i <= N; ++i) {
            int c = cls[i], a = age[i];
            // The first draw picks the threshold. Then one draw per pathway shuffles the order,
            // even for pathways that are later skipped.
            const float u = rng.Next();
            const int count = m.gClassPathCount(p, c);
            std::vector<int> pool(size_t(count) + 1), order(size_t(count) + 1);
            for (int j = 1; j <= count; ++j) pool[j] = j;
            int left = count;
            for (int j = 1; j <= count; ++j) {
                // Takes a random remaining entry. For example, with three pathways and draws 0.5,
                // 0.9 and 0.1, k is 2, 2 and 1, giving the order 2, 3, 1. Padding with zero keeps
                // pool's size fixed.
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
                // Unlike the tally in Timestep, a type with no TSD group skips this check.
                if (rs.gUseTSD && tg != 0 &&
                    (tsd[i][tg] < m.gPathMinTSD(p, r, c, n) || tsd[i][tg] > m.gPathMaxTSD(p, r, c, n)))
                    continue;
                // Cleared for each candidate, so only the chosen pathway's relative counters
                // remain once the loop stops.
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
                if (mults.on)
                    pr = mults.Apply(pr, idx, t, r, sim::simState().gUseAreaLimits);
                else if (rs.gUseMult)
                    pr *= m.gProbMult(r, idx);
                sum += pr;
                // The first pathway whose running sum exceeds u is taken, which ends the loop.
                if (u < sum) chosen = n;
            }
            bool transitioned = false;
            if (chosen) {
                const int to = m.gCurPathToClass(c, chosen);
                const int ra = m.gCurPathRelAge(c, chosen);
                // Moving within the same class, or with keepRelAge, adds the relative age to the
                // current age. Otherwise it is added to the target's start age. The result is
                // clamped to the start age, and an age past the end becomes the end age minus one.
                int na = (to == c || m.gPathKeepRelAge(p, c, chosen)) ? a + ra : m.gClassStartAge(p, to) + ra;
                if (na < m.gClassStartAge(p, to)) na = m.gClassStartAge(p, to);
                if (na > m.gClassEndAge(p, to)) na = m.gClassEndAge(p, to) - 1;
                if (usingTSD)
                    for (int g = 1; g <= G; ++g) {
                        // -9999 resets the counter to zero. Any other value is added and the sum
                        // is clamped at zero, so a relative value of 0 leaves the counter as it
                        // is.
                        int v = rel[g] == -9999 ? 0 : tsd[i][g] + rel[g];
                        tsd[i][g] = int16_t(v < 0 ? 0 : v);
                    }
                c = to;
                a = na;
                transitioned = true;
            }
            // At or past the end age, a cell passes to its fixed successor at that class's start
            // age; otherwise it ages by one. After a transition, either happens only when
            // gAgeAfterTransition is set.
            if (a >= m.gClassEndAge(p, c)) {
                if (!transitioned || rs.gAgeAfterTransition) {
                    c = m.gDetSuccessor(c);
                    a = m.gClassStartAge(p, c);
                }
            } else if (!transitioned || rs.gAgeAfterTransition) {
                ++a;
            }
            // Every counter of zero or more rises by one each timestep, whether or not the cell
            // moved.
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
    // The standard does not specify uniform_int_distribution's algorithm, so the drawn model can
    // differ between standard libraries. Both sides of the comparison still see the same model.
    std::mt19937 gen(seed);
    auto pick = [&gen](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    const int types = 8, classes = 12;
    FreshModel(types);
    Model& m = model();
    for (int t = 1; t <= types; ++t) SetTypeGroups(t, pick(0, 6), pick(0, 1) ? pick(1, 6) : 0, 0);
    // Type 1 is set to group 1 after the random groups, overriding its random choice.
    SetTypeGroups(1, 1);
    // Slot 2 + g belongs to group g, matching the slot the cell step reads.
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
            PathSetup s;
            s.typeIdx = pick(1, types);
            s.to = pick(1, classes);
            // One chance in four of a zero probability, otherwise 0.01 to 0.60.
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
        // Every fifth class's first pathway gets type 0, which both the tally and the step skip.
        if (c % 5 == 0) model().gPathType(1, c, 1) = 0;   // an empty pathway
    }
    // Equal shares, ages 0 to 25, and a starting counter of 0 to 8. The random maximum set next
    // replaces that counter in Plain's Init.
    for (int c = 1; c <= classes; ++c) AddIC(1, c, 1.0f / classes, 0, 25, pick(0, 8));
    m.gICHasMaxTSD(1) = true;
    m.gICMaxTSD(1) = 12;
    RunSettings& rs = runSettings();
    rs.gUseTSD = true;
    rs.gUseMult = true;
    rs.gAgeAfterTransition = ageAfter;
}

// Every run-time multiplier on: annual (shuffled years), landscape,
// feedback on one numeric attribute, trend, type and group area limits.
sim::RunAttributeArrays MultiplierModel(uint32_t seed, int years, std::vector<float>& attr) {
    // Multiplying by 7919 keeps this stream apart from RandomModel's stream for the same seed.
    std::mt19937 gen(seed * 7919u);
    auto pick = [&gen](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    Model& m = model();
    RunSettings& rs = runSettings();
    const int T = m.gNumTransTypes, R = m.gNumRegions;
    // Marks the type of every real pathway as in use; the multiplier code skips types that are not
    // in use.
    for (int c = 1; c <= m.gNumClasses; ++c)
        for (int n = 1; n <= m.gClassPathCount(1, c); ++n)
            if (m.gPathType(1, c, n) > 0) m.gTransTypeInUse(m.gTransTypeIndex(m.gPathType(1, c, n))) = 1;

    m.gLandscapeMults.Redim(T, 7);
    m.gLFMults.Redim(T, 6);
    m.gTrendValues.Redim(T, 100);
    m.gTrendSteps.Redim(T, 100);
    rs.gDoVariations = rs.gDoLandscape = rs.gDoLCF = rs.gDoTrend = true;
    rs.gMCSequence = 1;
    for (int y = 1; y <= years; ++y)
        for (int t = 1; t <= T; ++t) m.gAnnualMults(y, t) = 0.5f + 0.1f * float(pick(0, 10));

    // Interpolation is off for even seeds, so both modes are covered.
    sim::landscapeState().gLandscapeNoInterp = seed % 2 == 0;
    for (int t = 1; t <= T; ++t) {
        m.gLandscapeMults(t, 0) = Variant(1.0);
        for (int b = 1; b <= 6; ++b)
            if (b == 1 || pick(0, 3)) m.gLandscapeMults(t, b) = Variant(0.25 * pick(1, 8));
    }

    m.gLCFDefs.Redim(1, 8);
    m.gLCFDefs(1, 2) = Variant(0);
    m.gLCFDefs(1, 3) = Variant(0.8);
    // The four breakpoints are stored in columns 4 to 7. Column 3 is the divisor of the mean
    // attribute, and column 8 the number of linked types.
    for (int k = 0; k < 4; ++k) m.gLCFDefs(1, 4 + k) = Variant(std::vector<double>{25, 50, 75, 90}[k]);
    m.gLCFDefs(1, 8) = Variant(3);
    m.gLCFLinkTable.Redim(1, 3);
    // Links types 2, 3 and 4 to the variable.
    for (int j = 1; j <= 3; ++j) m.gLCFLinkTable(1, j) = int16_t(j + 1);
    for (int t = 1; t <= T; ++t)
        for (int b = 1; b <= 6; ++b)
            if (b == 1 || pick(0, 2)) m.gLFMults(t, b) = Variant(std::to_string(pick(2, 12) / 4.0).substr(0, 4));

    for (int t = 1; t <= T; t += 2) {
        int step = pick(1, 5);
        // The bound pick(1, 4) is drawn again at each test of the condition, so the number of
        // points also depends on those draws.
        for (int q = 1; q <= pick(1, 4); ++q) {
            m.gTrendSteps(t, q) = int16_t(step);
            m.gTrendValues(t, q) = Variant(0.5 + 0.25 * pick(0, 6));
            step += pick(1, 9);
        }
    }

    m.gProbMult(R + 1, 2) = 3.0f;      // minimum area
    m.gProbMult(R + 2, 3) = 1.5f;      // maximum area
    m.gProbMult(R + 1, 4) = 0.5f;
    m.gProbMult(R + 2, 4) = 4.0f;
    // Intervals 1 and 2 start at 10 and 20. In the group-limit table, interval i uses column 2i -
    // 1 for the minimum and column 2i for the maximum.
    m.gNumIntervals = 2;
    m.gIntervalStarts.Redim(2);
    m.gIntervalStarts(0) = 1;
    m.gIntervalStarts(1) = 10;
    m.gIntervalStarts(2) = 20;
    m.gGroupAreaLimits(1, 2) = 2.0f;   // group 1 at most 2 in interval 1
    m.gGroupAreaLimits(2, 3) = 6.4f;   // group 2 at least 6 in interval 2
    m.gGroupAreaLimits(3, 4) = 0.0f;   // group 3 never in interval 2

    sim::RunAttributeArrays at;
    at.attrMaxIndex = 0;
    at.kinds = {1};
    at.names = {"Cover"};
    at.units = {""};
    at.classValues.assign(MaxClassSlots + 1, Variant());
    attr.assign(MaxClassSlots + 1, 0.0f);
    // Each class gets an attribute in quarters from 0 to 1. The same number goes to the run as a
    // Variant and to Plain as a float.
    for (int c = 1; c <= m.gNumClasses; ++c) {
        attr[c] = float(pick(0, 4)) / 4.0f;
        at.classValues[c] = Variant(double(attr[c]));
    }
    return at;
}

// Runs the model as set up (years x mc simulations of `cells` cells) and
// compares every cell after every timestep with the plain reading.
struct Comparison {
    int steps = 0, mismatches = 0, transitions = 0;
};
Comparison CompareWithPlain(int years, int mc, int cells, bool withMults, sim::RunAttributeArrays* attributes,
                            const std::vector<float>& attr) {
    // The run reports status through ShowRunStatus. Each call with non-empty text is taken as one
    // finished timestep.
    struct Check : sim::IRunObserver {
        Plain plain;
        int step = 0, years = 0, mismatches = 0, transitions = 0;
        void ShowRunStatus(int16_t, const std::string& text) override {
            if (text.empty()) return;
            sim::SimState& st = sim::simState();
            // At the start of each simulation, Plain takes the run's initial classes and records.
            // rng is reseeded only once, so it continues through all simulations like the
            // simulator's stream.
            if (step % years == 0) {
                if (step == 0) plain.rng.Reseed(runSettings().gRandomSeed);
                plain.Init(st.gCellInitClass, st.gCellICRecord);
            }
            const std::vector<int16_t> before = plain.cls;
            plain.Step(step % years + 1);
            ++step;
            for (int i = 1; i <= plain.N; ++i) {
                if (plain.cls[i] != before[i]) ++transitions;
                bool same = plain.cls[i] == st.gCellClass[i] && plain.age[i] == st.gCellAge[i];
                // Counters the run cannot read are not kept.
                for (int g = 1; g <= st.tsdGroups; ++g) same = same && plain.tsd[i][g] == st.CellTSD(g, i);
                if (!same) ++mismatches;
            }
            // Equal positions mean both sides made the same number of draws. One extra or missing
            // draw would shift every later cell.
            EXPECT_EQ(plain.rng.position(), st.rng.position());
        }
    } check;
    check.years = years;
    check.plain.N = cells;
    // Plain keeps every group's counters; the check above compares only the groups the run holds.
    check.plain.G = session().MaxDistGrps;
    check.plain.mults.on = withMults;
    check.plain.mults.attr = attr;
    if (withMults) check.plain.mults.Start();
    sim::RunContext ctx;
    ctx.observer = &check;
    ctx.attributes = attributes;
    sim::RunModel(ctx);
    return {check.step, check.mismatches, check.transitions};
}

class ReferenceTest : public ::testing::TestWithParam<int> {};

// Seeds from 100 on run with every multiplier on.
TEST_P(ReferenceTest, SameCellsAsThePlainReading) {
    ScriptedHost host;
    const int seed = GetParam();
    // Seeds from 100 on add every multiplier. Odd seeds also age cells after a transition.
    const bool withMults = seed >= 100;
    RandomModel(uint32_t(seed), seed % 2 == 1);
    const int years = 25, mc = 3, cells = 400;
    SetRun(years, mc, cells, float(seed));
    std::vector<float> attr;
    sim::RunAttributeArrays attributes;
    if (withMults) attributes = MultiplierModel(uint32_t(seed), years, attr);
    const Comparison cmp = CompareWithPlain(years, mc, cells, withMults, withMults ? &attributes : nullptr, attr);
    if (withMults) {
        EXPECT_TRUE(sim::simState().gUseAreaLimits);
        // With multipliers on, any message the host shows fails the test.
        for (const auto& shown : host.messages.shown) ADD_FAILURE() << shown.prompt;
    }
    ASSERT_TRUE(model().gResultsValid) << host.messages.shown.size();
    EXPECT_EQ(cmp.steps, years * mc);
    EXPECT_EQ(cmp.mismatches, 0);
    // The transition count guards against a model in which too little happens for the comparison
    // to mean anything.
    EXPECT_GT(cmp.transitions, 100);
}

// Cells draw from positions worked out without reading their classes when
// every class a cell can hold has as many pathways: the classes of one
// pathway each, A -> B -> C by succession and a fire back to A, with one
// more class of two pathways that cells reach only as noted.
struct ListShape {
    const char* name;
    bool startsInD;   // some cells start in the class of two pathways
    bool fireToD;     // the fire of class C leads there
    bool succToD;     // class C succeeds into it
};
void PrintTo(const ListShape& c, std::ostream* os) { *os << c.name; }

class ListShapeTest : public ::testing::TestWithParam<ListShape> {};

TEST_P(ListShapeTest, SameCellsAsThePlainReading) {
    const ListShape& ls = GetParam();
    ScriptedHost host;
    FreshModel(1);
    SetTypeGroups(1, 1);
    // Class 1 runs ages 0 to 9, class 2 ages 10 to 19, class 3 ages 20 to 29 and class 4 ages 30
    // to 999. The last argument is the successor class.
    AddClass(1, 1, 1, 0, 9, 2);
    AddClass(2, 1, 2, 10, 19, 3);
    AddClass(3, 1, 3, 20, 29, ls.succToD ? 4 : 3);
    AddClass(4, 1, 4, 30, 999, 4);
    // Classes 1 to 3 get one pathway each, back to class 1, except that class 3's can lead to
    // class 4. Class 4 gets two pathways.
    for (int c = 1; c <= 3; ++c) AddPath(c, {.typeIdx = 1, .to = c == 3 && ls.fireToD ? 4 : 1, .prob = 0.1});
    for (int n = 0; n < 2; ++n) AddPath(4, {.typeIdx = 1, .to = 1, .prob = 0.2});
    AddIC(1, 1, ls.startsInD ? 0.5f : 1.0f, 0, 25);
    // Starting cells split evenly between class 1 at ages 0 to 25 and class 4 at ages 30 to 40.
    if (ls.startsInD) AddIC(1, 4, 0.5f, 30, 40);
    const int years = 40, cells = 300;
    SetRun(years, 2, cells, 7.0f);
    const Comparison cmp = CompareWithPlain(years, 2, cells, false, nullptr, {});
    ASSERT_TRUE(model().gResultsValid);
    EXPECT_EQ(cmp.mismatches, 0);
    EXPECT_GT(cmp.transitions, 100);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ListShapeTest,
                         ::testing::Values(ListShape{"NoneInTheOtherClass", false, false, false},
                                           ListShape{"StartInIt", true, false, false},
                                           ListShape{"TransitionIntoIt", false, true, false},
                                           ListShape{"SucceedIntoIt", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Seeds 1 to 6 run without multipliers and seeds 100 to 105 with them.
INSTANTIATE_TEST_SUITE_P(Seeds, ReferenceTest, ::testing::Values(1, 2, 3, 4, 5, 6, 100, 101, 102, 103, 104, 105));

}  // namespace
