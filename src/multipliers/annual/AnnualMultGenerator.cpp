/*
 * Builds year-by-year multipliers for each transition type and hands them back to the model. Load
 * sizes the working arrays and copies gAnnualMults in, so it comes first. Generate fills each
 * group's YearTypeSequence by random draw or by quota and turns it into MultSequence through the
 * year-type multipliers, or it draws one normal series instead. Normalize scales each type to a
 * mean of 1 into NormSequence, and OK writes the result to gAnnualMults. The read flags set by the
 * file loaders make Generate ask before replacing file data, and normEnabled marks a normalization
 * still to do. MultOptionsChoice carries the options between the dialog and gMultOptions.
 */
#include "multipliers/annual/AnnualMultGenerator.h"

#include <algorithm>
#include <cmath>

#include "core/model/RunSettings.h"
#include "multipliers/annual/YearSequenceGroups.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "sim/sim_state.h"

namespace annual {

namespace {
// Clamped at 0 so loops over 1..G() skip an empty name array.
int G() { return std::max(model().gYSGNames.UBound(1), 0); }
int T() { return model().gNumTransTypes; }
// Out-of-range indices read as a share of 0, and YTM below likewise reads them as a multiplier of
// 0.
float Share(int y, int k) {
    const Model& m = model();
    return m.gYSGFractions.InRange(y, k) ? m.gYSGFractions(y, k) : 0.0f;
}
float YTM(int k, int t) {
    const Model& m = model();
    return m.gYearTypeMults.InRange(k, t) ? m.gYearTypeMults(k, t) : 0.0f;
}
}  // namespace

std::string GenerateCaption(int scope) { return scope == 0 ? "&Generate All" : "&Generate Selected"; }

AnnualMultGenerator::AnnualMultGenerator(std::function<float()> uniform) : uniform_(std::move(uniform)) {
    // Without an injected source, draws come from the simulation's random generator.
    if (!uniform_) uniform_ = [] { return sim::simState().rng.Next(); };
}

int AnnualMultGenerator::Years() const {
    // The working arrays hold years 1..1000.
    return std::clamp<int>(model().gMultOptions(OptYears), 0, MaxTimesteps);
}

void AnnualMultGenerator::Load() {
    Model& m = model();
    // Sequences are indexed (year, type), year types (group, year) and counts (group, year type),
    // with column 0 of the counts holding a total.
    MultSequence.Redim(MaxTimesteps, T());
    NormSequence.Redim(MaxTimesteps, T());
    YearTypeSequence.Redim(G(), MaxTimesteps);
    YearTypeCounts.Redim(G(), 5);
    YTSRead.Redim(G());
    MultsRead.Redim(T());
    NormsRead.Redim(T());
    const int norm = m.gMultOptions(OptNormalization);
    // Stored years past the working arrays' limit are dropped.
    const int lastYear = std::min(m.gAnnualMults.UBound(1), MaxTimesteps);
    for (int t = 1; t <= std::min(T(), m.gAnnualMults.UBound(2)); ++t) {
        // Types not in use are not copied.
        if (!m.gTransTypeInUse.InRange(t) || m.gTransTypeInUse(t) <= 0) continue;
        for (int i = 1; i <= lastYear; ++i) {
            MultSequence(i, t) = Var(m.gAnnualMults(i, t));
            // NormSequence starts as a copy only under options 0 and 1.
            if (norm == 0 || norm == 1) NormSequence(i, t) = MultSequence(i, t);
        }
    }
    normEnabled = redrawEnabled = true;
    HasYearTypes = false;
    // turnOff starts as the opposite of the run's variations setting.
    turnOff = !runSettings().gDoVariations;
}

std::vector<std::string> AnnualMultGenerator::GroupNames() const {
    std::vector<std::string> names;
    for (int y = 1; y <= G(); ++y) names.push_back(model().gYSGNames(y));
    return names;
}

std::vector<int> AnnualMultGenerator::GroupMembers(int y) const {
    const Model& m = model();
    std::vector<int> out;
    // Column 0 holds the member count, and an unknown group gives no members.
    if (!m.gYSGMembers.InRange(y, 0)) return out;
    for (int j = 1; j <= m.gYSGMembers(y, 0) && j <= m.gYSGMembers.UBound(2); ++j)
        out.push_back(m.gYSGMembers(y, j));
    return out;
}

double AnnualMultGenerator::GenRandom() {
    float r1 = uniform_();
    while (r1 <= 0.0f) r1 = uniform_();  // ln 0 is undefined: draw again
    const float r2 = uniform_();
    // Box–Muller transform: a normal draw with mean 1 and standard deviation 2, where 6.283185308
    // is 2π. With r1 ≈ 0.6065 (so −2 ln r1 ≈ 1) and r2 = 0.5, the result is 1 − 2 = −1, which is
    // replaced by 0.01.
    const double v = 1.0 + 2.0 * std::sqrt(-2.0 * std::log(static_cast<double>(r1))) *
                               std::cos(6.283185308 * static_cast<double>(r2));
    return v < 0 ? 0.01 : v;
}

int AnnualMultGenerator::DrawYearType(int y) {
    const float r = uniform_();
    float total = 0;
    // Cumulative shares: with shares 0.2, 0.3 and 0.5, a draw of 0.45 passes 0.2, stops at 0.5 and
    // returns 2. A draw above the total of all shares falls through to 5.
    for (int k = 1; k <= 5; ++k) {
        total += Share(y, k);
        if (r <= total) return k;
    }
    return 5;
}

bool AnnualMultGenerator::Generate() {
    const Model& m = model();
    const int scope = m.gMultOptions(OptScope), crit = m.gMultOptions(OptCriterion);
    const int N = Years();
    int first = 1, last = G();
    // Scope 0 covers every group; any other scope needs a selected group and covers only that
    // group.
    if (scope != 0) {
        if (selectedGroup < 1 || selectedGroup > G()) {
            MsgBox("A 'Year Sequence Group' must be selected before a sequence can be generated (or change the "
                   "multiplier options)");
            return false;
        }
        first = last = selectedGroup;
    }
    // Questions.
    if ((scope == 0 && YTSRead(0)) || (scope == 1 && YTSRead(first))) {
        const int a = MsgBox(scope == 0 ? "A Year-Type Sequence file was read. Do you wish to use this information?"
                                        : "A Year-Type Sequence file was read. Do you wish to use this information "
                                          "for this YSG?",
                             mb::YesNoCancel);
        if (a == mb::Cancel) return false;
        if (a == mb::No) {
            if (scope == 0) YTSRead(0) = false;
            for (int y = first; y <= last; ++y) YTSRead(y) = false;
        }
    }
    auto scopeTypes = [&](int y) {
        std::vector<int> ts;
        // Scope 2 takes the types ticked in listType rather than the group's members.
        if (scope == 2) {
            for (const auto& e : listType)
                if (e.selected) ts.push_back(e.type);
        } else {
            ts = GroupMembers(y);
        }
        return ts;
    };
    if (MultsRead(0)) {
        std::vector<int> asked;
        const char* q = nullptr;
        if (scope == 0) {
            q = "Multipliers were read from a file for at least one disturbance. Do you wish to use the file values?";
            // Under scope 0, answering No clears every flag, 0..T.
            for (int t = 0; t <= T(); ++t) asked.push_back(t);
        } else {
            asked = scopeTypes(first);
            bool any = false;
            for (int t : asked) any = any || (MultsRead.InRange(t) && MultsRead(t));
            if (any)
                q = scope == 1 ? "Multipliers were read from a file for at least one of the disturbances in the "
                                 "selected YSG. Do you wish to use the file values?"
                               : "Multipliers were read from a file for at least one of the selected disturbances. "
                                 "Do you wish to use the file values?";
        }
        if (q) {
            const int a = MsgBox(q, mb::YesNoCancel);
            if (a == mb::Cancel) return false;
            if (a == mb::No)
                for (int t : asked)
                    if (MultsRead.InRange(t)) MultsRead(t) = false;
        }
    }
    for (int y = first; y <= last; ++y) {
        // Groups whose year types came from a file keep them.
        if (!YTSRead(y)) {
            for (int k = 0; k <= 5; ++k) YearTypeCounts(y, k) = 0;
            if (crit == 1) {
                for (int i = 1; i <= N; ++i) {
                    const int k = DrawYearType(y);
                    YearTypeSequence(y, i) = static_cast<I16>(k);
                    ++YearTypeCounts(y, k);
                }
                HasYearTypes = true;
            } else if (crit == 0) {
                int total = 0;
                for (int k = 1; k <= 5; ++k) {
                    // Quotas round each share times N. With N = 10 and shares 0.1, 0.2, 0.3, 0.2,
                    // 0.1 they are 1, 2, 3, 2, 1, totalling 9, and type 3 takes the missing year
                    // to reach 4.
                    YearTypeCounts(y, k) =
                        static_cast<I16>(std::floor(N * static_cast<double>(Share(y, k)) + 0.5));
                    total += YearTypeCounts(y, k);
                }
                YearTypeCounts(y, 0) = static_cast<I16>(total);
                if (total < N) YearTypeCounts(y, 3) = static_cast<I16>(YearTypeCounts(y, 3) + N - total);
                HasYearTypes = true;
                // Only types a draw can return can fill their quota; stop
                // drawing when none of them has quota left.
                bool drawable[6] = {};
                float sum = 0;
                for (int k = 1; k <= 5; ++k) {
                    drawable[k] = Share(y, k) > 0;
                    sum += Share(y, k);
                }
                // When the shares sum below 1, a draw can fall through to 5, so type 5 can be
                // drawn whatever its share.
                if (sum < 1.0f) drawable[5] = true;
                int c[6] = {};
                for (int i = 1; i <= N; ++i) {
                    bool canDraw = false;
                    for (int k = 1; k <= 5; ++k) canDraw = canDraw || (drawable[k] && c[k] < YearTypeCounts(y, k));
                    int k = 0;
                    // Draws repeat until a type below its quota comes up. The last year, or any
                    // year in which no drawable type has quota left, takes the first type with
                    // quota left, or type 3 when all are full.
                    if (i < N && canDraw) {
                        do k = DrawYearType(y);
                        while (c[k] >= YearTypeCounts(y, k));
                    } else {
                        for (k = 1; k <= 5 && c[k] >= YearTypeCounts(y, k); ++k) {}
                        if (k > 5) k = 3;
                    }
                    YearTypeSequence(y, i) = static_cast<I16>(k);
                    ++c[k];
                }
            } else {
                // Any other criterion draws one normal series per group into column 0, which the
                // group's types then copy.
                for (int i = 1; i <= N; ++i) MultSequence(i, 0) = Var(GenRandom());
                HasYearTypes = false;
            }
        }
        for (int t : scopeTypes(y)) {
            // Types whose multipliers came from a file, and indices outside 1..T, are left alone.
            if (t < 1 || t > T() || MultsRead(t)) continue;
            // Criterion 2 copies the column-0 series; the others look up the type's multiplier for
            // each year's year type.
            for (int i = 1; i <= N; ++i) {
                if (crit == 2) MultSequence(i, t) = MultSequence(i, 0);
                else MultSequence(i, t) = Var(YTM(YearTypeSequence(y, i), t));
            }
            if (crit == 2) HasYearTypes = false;
        }
    }
    // The raw multipliers have just changed, so normalization is pending unless option 2 turns it
    // off.
    if (m.gMultOptions(OptNormalization) != 2) normEnabled = true;
    redrawEnabled = true;
    return true;
}

int AnnualMultGenerator::NormalizationPeriod() const {
    Model& m = model();
    const int norm = m.gMultOptions(OptNormalization);
    // Options 1 and 11 normalize over the generated years; the others normalize over the run's
    // years.
    if (norm == 1 || norm == 11) return Years();
    RunSettings& rs = runSettings();
    // Unset run years are replaced, in the run settings themselves, by the largest of the four
    // bar-graph timestep counts.
    if (rs.gYears < 1) {
        int best = 0;
        for (int i = 0; i <= 3; ++i) best = std::max<int>(best, m.gBarGraphTimesteps(i));
        rs.gYears = static_cast<int16_t>(best);
    }
    return std::min<int>(rs.gYears, MaxTimesteps);
}

void AnnualMultGenerator::Normalize() {
    const Model& m = model();
    const int P = NormalizationPeriod(), N = Years();
    const int norm = m.gMultOptions(OptNormalization);
    // Returning here leaves NormSequence untouched and the normalization still pending.
    if (P <= 1) {
        MsgBox("You must normalize over more than 1 year. Multipliers will not be normalized.",
               mb::Exclamation, "ERROR");
        return;
    }
    if (P < N)
        MsgBox("You are planning to normalize over a shorter period of time than was generated. The remainder of "
               "the period will be set to 0. This will not affect a model run, just the saved multipliers or the "
               "graph.",
               mb::Exclamation, "Warning");
    for (int y = 1; y <= G(); ++y) {
        for (int t : GroupMembers(y)) {
            if (t < 1 || t > T()) continue;
            double S = 0;
            // Options of 10 and above normalize against the target mix rather than the generated
            // values. S sums the year-type multiplier over each type's quota of the P years, with
            // quotas rounded as in Generate and type 3 taking any shortfall.
            if (norm >= 10) {
                int Q[6] = {};
                for (int k = 1; k <= 5; ++k) {
                    Q[k] = static_cast<int>(std::floor(static_cast<float>(P * Share(y, k)) + 0.5));
                    Q[0] += Q[k];
                }
                if (Q[0] < P) Q[3] += P - Q[0];
                float s = 0;
                for (int k = 1; k <= 5; ++k)
                    for (int q = 0; q < Q[k]; ++q) s += YTM(k, t);
                S = s;
            } else {
                // Otherwise S sums the type's first P generated values.
                for (int i = 1; i <= P; ++i) S += MultSequence(i, t).number();
            }
            const double mean = S / P;
            // The negated test also catches a NaN mean.
            if (!(mean > 0)) {
                MsgBox("All multipliers for the disturbance " + m.gTransTypeNames(t) +
                           " were 0. They will be changed to 1.\n\nThis may have occurred because no multipliers "
                           "were defined for the YSG and year types. \n\nIf you wish to turn off a disturbance for "
                           "the entire run, please do so by turning off a group or by using a disturbance "
                           "multiplier (both under the Run Menu).",
                       mb::Exclamation, "Warning");
                for (int i = 1; i <= P; ++i) NormSequence(i, t) = Var(1);
            } else {
                // Example: P = 4 and values 1, 2, 3, 2 give a mean of 2 and normalized values 0.5,
                // 1, 1.5, 1.
                for (int i = 1; i <= P; ++i) NormSequence(i, t) = Var(MultSequence(i, t).number() / mean);
            }
            // Years past P, up to the generated count, are set to 0.
            for (int i = P + 1; i <= N; ++i) NormSequence(i, t) = Var(0);
        }
    }
    normEnabled = false;
}

void AnnualMultGenerator::Remove() {
    const Model& m = model();
    const int scope = m.gMultOptions(OptScope);
    int first = 1, last = G();
    if (scope != 0) {
        if (selectedGroup < 1 || selectedGroup > G()) {
            MsgBox("A 'Year Sequence Group' must be selected before removing the multiplier (or change the "
                   "options to 'All')");
            return;
        }
        first = last = selectedGroup;
    }
    for (int y = first; y <= last; ++y) {
        std::vector<int> ts;
        if (scope == 2) {
            for (const auto& e : listType)
                if (e.selected) ts.push_back(e.type);
        } else {
            ts = GroupMembers(y);
        }
        // Both sequences are reset to 1 over the generated years for the scope's types.
        for (int t : ts)
            if (t >= 1 && t <= T())
                for (int i = 1; i <= Years(); ++i) MultSequence(i, t) = NormSequence(i, t) = Var(1);
    }
}

std::string AnnualMultGenerator::GetDeviation() {
    const Model& m = model();
    NormalizationPeriod();  // the fallback for gYears
    const int P = std::min<int>(runSettings().gYears, MaxTimesteps);
    double lo = 9999, hi = -1;
    for (int t = 1; t <= T(); ++t) {
        // Types not in use, or whose year 1 is empty, do not count.
        if (!m.gTransTypeInUse.InRange(t) || m.gTransTypeInUse(t) < 1 || MultSequence(1, t).isEmpty()) continue;
        double s = 0;
        for (int i = 1; i <= P; ++i) s += MultSequence(i, t).number();
        // A nonpositive sum is kept rather than divided.
        if (s > 0) s /= P;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    // If the sentinels 9999 and -1 still stand, no type counted, and an empty string is returned.
    if (hi > -1 && lo < 9999) return GeneralText(lo) + "-" + GeneralText(hi);
    return "";
}

bool AnnualMultGenerator::OK() {
    Model& m = model();
    RunSettings& rs = runSettings();
    // While turned off, gAnnualMults is left as it was, and variations are turned off once the
    // user agrees. Declining returns false.
    if (turnOff) {
        if (MsgBox("WARNING: The annual multipliers are turned off. \nNo changes will be saved and the multipliers "
                   "will not be used.\n\nDo you want to continue?",
                   mb::YesNo | mb::Exclamation, "WARNING") != mb::Yes)
            return false;
        rs.gDoVariations = false;
        return true;
    }
    m.gAnnualMults.Redim(MaxTimesteps, T());
    rs.gDoVariations = true;
    const int norm = m.gMultOptions(OptNormalization);
    // A pending normalization runs now. Under option 2 the raw averages are reported instead, and
    // having no usable type turns variations off.
    if (normEnabled && norm != 2) {
        MsgBox("The multipliers are not yet normalized. They will be normalized before exiting.");
        Normalize();
    } else if (norm == 2) {
        const std::string s = GetDeviation();
        if (s.empty()) {
            MsgBox("There are no defined multipliers. The multipliers will be turned off.", mb::OKOnly, "WARNING");
            rs.gDoVariations = false;
        } else {
            MsgBox("The saved multipliers have not been normalized. Their range of averages is: " + s, mb::OKOnly,
                   "WARNING");
        }
    }
    if (rs.gDoVariations) {
        const int Ny = std::min(Years(), MaxTimesteps);
        for (int t = 1; t <= T(); ++t) {
            if (!m.gTransTypeInUse.InRange(t) || m.gTransTypeInUse(t) <= 0) continue;
            const bool grouped = m.gTypeYSG.InRange(t) && m.gTypeYSG(t) > 0;
            for (int i = 1; i <= MaxTimesteps; ++i) {
                float v = 1.0f;
                // Normalized values are used unless option 2 is set. Types in no group, and years
                // past the generated count up to the arrays' full length, get 1.
                if (i <= Ny && grouped)
                    v = static_cast<float>(norm != 2 ? NormSequence(i, t).number() : MultSequence(i, t).number());
                m.gAnnualMults(i, t) = v;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------

MultOptionsChoice MultOptionsChoice::Load() {
    const Model& m = model();
    MultOptionsChoice c;
    c.scope = m.gMultOptions(OptScope);
    c.criterion = m.gMultOptions(OptCriterion);
    const int n = m.gMultOptions(OptNormalization);
    // Options of 10 and above mean base on target: 11 loads as norm 1 with baseOnTarget set.
    c.baseOnTarget = n >= 10;
    c.norm = n >= 10 ? n - 10 : n;
    c.years = textio::IntText(m.gMultOptions(OptYears));
    return c;
}

std::string MultOptionsChoice::Store(bool& disableNorm) const {
    Model& m = model();
    m.gMultOptions(OptScope) = static_cast<I16>(scope);
    m.gMultOptions(OptCriterion) = static_cast<I16>(criterion);
    m.gMultOptions(OptNormalization) = static_cast<I16>(norm + (baseOnTarget ? 10 : 0));
    // The generator holds years 1..1000: other texts keep the stored value.
    double v = 0;
    try {
        v = textio::IsNumberText(years) ? textio::Val(years) : -1;
    } catch (const KelvoError&) {
        v = -1;
    }
    // Only numeric text from 0.5 up to, but not including, 1000.5 changes the option, so "250.4"
    // stores 250 while "0" or "abc" keeps the old value.
    if (v >= 0.5 && v < 1000.5) m.gMultOptions(OptYears) = textio::CInt(v);
    // disableNorm tells the caller that option 2 is in force.
    disableNorm = m.gMultOptions(OptNormalization) == 2;
    return GenerateCaption(scope);
}

}  // namespace annual
