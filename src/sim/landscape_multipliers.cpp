/*
 * Turns the landscape's state into per-type multipliers for each timestep. At run start,
 * LandscapeMultipliers records the types in use, each type's reference probability and what one
 * cell of each class adds to each feedback variable. TimestepStart takes the cell counts gathered
 * before the timestep and turns them into a landscape fraction or a feedback percentage. It looks
 * these up in the breakpoint tables, applies the trend table, and copies each column 0 into
 * SimState's factor arrays. Errors that a class would raise are prepared at run start, so
 * CheckCell can raise them for a single cell.
 */
#include "sim/landscape_multipliers.h"

#include <algorithm>
#include <cmath>

#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "sim/cell_tally.h"
#include "sim/run_errors.h"
#include "sim/run_tables.h"
#include "sim/sim_state.h"

namespace sim {

namespace {

const char* const kSource = "modMultipliers";

// The number a multiplier cell holds; an empty cell counts as 0.
double Number(const Variant& v) {
    try {
        // A conversion error goes out through RaiseRunError with the runtime's number and this
        // file's source name.
        return v.toNumber();
    } catch (const KelvoError& e) {
        RaiseRunError(e.number, kSource);
    }
}

// An array index given as a value: rounded, halves to even.
int IndexOf(const Variant& v) { return int(std::nearbyint(Number(v))); }

bool InUse(const Model& m, int t) { return m.gTransTypeInUse.at(t) > 0; }

// Why feedback variable v cannot be counted: its attribute is none of the
// project's. The runtime's description first, then the file (slot 9, when
// the variables came from one), the variable and the attribute.
std::string UnknownAttributeText(const Model& m, int v, int8_t err) {
    std::string text;
    // The description is taken by raising the error and catching it, so it matches what
    // RaiseRunError reports.
    try {
        RaiseRunError(err, kSource);
    } catch (const KelvoError& e) {
        text = e.description;
    }
    const Variant& attr = m.gLCFDefs(v, 2);
    const std::string file = m.gProjectFiles.InRange(9) ? m.gProjectFiles(9) : std::string();
    text += "\n\nThe landscape feedback variable '" + m.gLCFDefs(v, 1).toText() + "'";
    if (!file.empty()) text += " of the file '" + file + "'";
    // Column 2 holds the attribute: empty, a name, or a number shown as given.
    if (attr.isEmpty()) return text + " names no attribute.";
    text += attr.isText() ? " names the attribute '" + attr.text() + "'"
                          : " names attribute number " + attr.toText();
    return text + ", which is not a numerical attribute of the project.";
}

// The feedback multiplier that the lookup left for type t. The file keeps
// what it read as text; a value that is no number ends the run naming the
// file it came from, the type and the value.
double FeedbackNumber(const Model& m, int t) {
    const Variant& v = m.gLFMults(t, 0);
    try {
        return v.toNumber();
    } catch (const KelvoError& e) {
        std::string text = RunErrorText(e.number);
        // The type by its code, as the file writes it.
        std::string code = m.gTypeCodeByIndex.InRange(t) ? GetTransTypeCode(m.gTypeCodeByIndex(t)) : std::string();
        const std::string value = v.toText();
        std::string file;
        const FeedbackFiles& files = landscapeState().gLFMultsFiles;
        // The file is named only when its recorded texts for this type include the failing value,
        // so a typed value, or one loaded from another file, is not blamed on it.
        if (const auto it = files.find(code); it != files.end()) {
            const auto& given = it->second.values;
            if (std::find(given.begin(), given.end(), value) != given.end()) file = it->second.file;
        }
        // Without a code, the type's name, or failing that its index, stands in the message.
        if (code.empty()) code = m.gTransTypeNames.InRange(t) ? m.gTransTypeNames(t) : std::to_string(t);
        text += "\n\n" +
                (file.empty() ? std::string("The landscape feedback multipliers give")
                              : "The landscape feedback multiplier file '" + file + "' gives") +
                " transition type '" + code + "' the value '" + value + "', which is not a number.";
        throw KelvoError(e.number, kSource, text);
    }
}

}  // namespace

LandscapeState& landscapeState() {
    // A function-local static is one instance for the process, built on first use;
    // ResetLandscapeState replaces it with defaults.
    static LandscapeState s;
    return s;
}

void ResetLandscapeState() { landscapeState() = LandscapeState(); }

void ComputeLandscapeTypeShare(Model& m) {
    // Index 0 is unused; breakpoints 1..6 are 0, 20, 40, 60, 80 and 100 percent.
    static const int16_t kBreaks[] = {0, 0, 20, 40, 60, 80, 100};
    m.gLandscapeBreaks.Redim(6);
    for (int b = 0; b <= 6; ++b) m.gLandscapeBreaks(b) = kBreaks[b];

    MArray<float, 1>& share = landscapeState().gLandscapeTypeShare;
    share.Redim(m.gNumTransTypes);
    const int p = m.gCurPVT;
    for (int c = 1; c <= m.gMaxSlot; ++c) {
        for (int n = 1; n <= m.gClassPathCount.at(p, c); ++n) {
            const int type = m.gPathType.at(p, c, n);
            if (type <= 0) continue;
            const int t = m.gTransTypeIndex.at(type);
            // Keeps the largest probability over all regions; TimestepStart divides the tally by
            // it times the cell count.
            for (int r = 1; r <= m.gNumRegions; ++r) {
                const double prob = Number(m.gPathProb.at(p, r, c, n));
                if (prob > share.at(t)) share(t) = float(prob);
            }
        }
    }
}

void LandscapeLookup(Model& m, int t, double f) {
    // q is the fraction as a percentage, capped at 100.
    double q = f * 100.0;
    if (q > 100.0) q = 100.0;
    auto& lm = m.gLandscapeMults;
    // The value stays 1 when no breakpoint holds a multiplier; when q lies above every filled
    // breakpoint, the last filled one's value stays.
    lm.at(t, 0) = Variant(1.0);
    int l = 1;
    for (int b = 1; b <= lm.UBound(2); ++b) {
        // l tracks the last filled breakpoint passed, starting at 1.
        if (lm(t, b).isEmpty()) continue;
        lm(t, 0) = lm(t, b);
        const double B = m.gLandscapeBreaks.at(b);
        if (q == B) return;
        if (q < B) {
            if (landscapeState().gLandscapeNoInterp) {
                lm(t, 0) = lm(t, l);
            } else {
                const double ml = Number(lm(t, l)), mb = Number(lm(t, b));
                const double Bl = m.gLandscapeBreaks.at(l);
                // Example: filled breakpoints 20 (1.0) and 40 (2.0) with q = 30 give 1.0 + (2.0 -
                // 1.0) * (30 - 20) / (40 - 20) = 1.5.
                lm(t, 0) = Variant(ml + (mb - ml) * (q - Bl) / (B - Bl));
            }
            return;
        }
        l = b;
    }
}

void FeedbackLookup(Model& m, int v, int t, float pct) {
    auto& fm = m.gLFMults;
    fm.at(t, 0) = Variant(1.0);
    const int last = fm.UBound(2);
    // B carries over, so a middle breakpoint whose definition column is empty keeps the value
    // before it.
    double B = 0.0;
    int l = 1;
    for (int b = 1; b <= last; ++b) {
        // Breakpoint 1 is fixed at 0 and the last at 100; the others come from definition column b
        // + 2.
        if (b == 1) {
            B = 0.0;
        } else if (b == last) {
            B = 100.0;
        } else {
            const Variant& field = m.gLCFDefs.at(v, b + 2);
            if (!field.isEmpty()) B = Number(field);
        }
        if (fm(t, b).isEmpty()) continue;
        fm(t, 0) = fm(t, b);
        if (double(pct) == B) return;
        // Example: multipliers 1.0 at 0 and 0.8 at 25, the next filled breakpoint at 50, and pct =
        // 30. The walk passes 25, stops at 50 and returns 0.8.
        if (double(pct) < B) {
            fm(t, 0) = fm(t, l);
            return;
        }
        l = b;
    }
}

void ApplyTrendMultipliers(Model& m, int16_t y) {
    auto& V = m.gTrendValues;
    const auto& S = m.gTrendSteps;
    const int last = V.UBound(2);
    for (int t = 1; t <= m.gNumTransTypes; ++t) {
        V.at(t, 0) = Variant(1.0);
        if (!InUse(m, t)) continue;
        for (int p = 1; p <= last; ++p) {
            // An empty first point leaves 1; the walk moves on only when the next point is filled,
            // so it never reaches an empty point after the first.
            if (V(t, p).isEmpty()) break;   // no points: 1
            const bool hasNext = p < last && !V(t, p + 1).isEmpty();
            const int sp = S.at(t, p);
            if (y == sp) {
                V(t, 0) = V(t, p);
                break;
            }
            if (hasNext) {
                const int sn = S.at(t, p + 1);
                // Example: points at steps 5 (1.0) and 10 (2.0) with y = 7 give 1.0 + 1.0 * 2 / 5
                // = 1.4.
                if (sp < y && y < sn) {
                    const double vp = Number(V(t, p)), vn = Number(V(t, p + 1));
                    V(t, 0) = Variant(vp + (vn - vp) * double(y - sp) / double(sn - sp));
                    break;
                }
                continue;
            }
            // The last point: its value after it, and also before the first
            // point, unless every point is in use.
            if (y > sp || p < last) V(t, 0) = V(t, p);
            break;
        }
    }
}

void LandscapeMultipliers::RunStart(Model& m, const RunTables& rt, SimState& st) {
    land_ = rt.doLandscape;
    lcf_ = rt.doLCF;
    trend_ = rt.doTrend;
    const int T = rt.numTransTypes;
    // inUse_ lists the type indexes that the timestep loops visit, in ascending order.
    inUse_.clear();
    for (int t = 1; t <= T; ++t)
        if (InUse(m, t)) inUse_.push_back(int16_t(t));
    landTally_.assign(size_t(T) + 1, 0.0);

    if (land_) {
        ComputeLandscapeTypeShare(m);
        // Until a type's first lookup its multiplier is what the table holds.
        for (int t : inUse_) st.LandscapeFactor[t] = Number(m.gLandscapeMults.at(t, 0));
    }

    vars_.clear();
    fbAdd_.clear();
    fbErr_.clear();
    fbProblem_.clear();
    if (lcf_) {
        for (int t : inUse_) {
            m.gLFMults.at(t, 0) = Variant(1.0);
            st.FeedbackFactor[t] = 1.0;
        }
        // A variable dropped in the editor stays as an empty row (no name,
        // no attribute, no proportion, no types): it takes no part. Any other
        // row does, and an empty proportion ends the run at the division.
        for (int v = 1; v <= m.gLCFDefs.UBound(1); ++v) {
            bool dropped = true;
            for (int f = 1; f <= 8 && f <= m.gLCFDefs.UBound(2); ++f)
                if (!m.gLCFDefs(v, f).isEmpty()) dropped = false;
            if (!dropped) vars_.push_back(v);
        }
        const size_t V = vars_.size();
        // Both arrays are class-major: class c and variable position k sit at c * V + k.
        fbAdd_.assign((MaxClassSlots + 1) * V, 0.0);
        fbErr_.assign((MaxClassSlots + 1) * V, 0);
        const size_t perClass = size_t(st.gAttrMaxIndex) + 1;
        for (size_t k = 0; k < V; ++k) {
            int8_t err = 0;
            int a = 0;
            try {
                // Column 2 is the attribute index; a value that is no number keeps its conversion
                // error.
                a = IndexOf(m.gLCFDefs(vars_[k], 2));
            } catch (const KelvoError& e) {
                err = int8_t(e.number);
            }
            // Attributes switched off, or an index outside 0..gAttrMaxIndex, also count as an
            // unknown attribute.
            if (!err && (!st.gUseAttributes || a < 0 || a > st.gAttrMaxIndex)) err = kelvo_err::SubscriptOutOfRange;
            fbProblem_.push_back(err ? UnknownAttributeText(m, vars_[k], err) : std::string());
            for (int c = 0; c <= MaxClassSlots; ++c) {
                const size_t at = size_t(c) * V + k;
                // A variable-level error marks every class for that variable.
                if (err) {
                    fbErr_[at] = err;
                    continue;
                }
                try {
                    // Example: an attribute value of 4 with 1000 cells adds 0.004 per cell. A
                    // class value that is no number marks only that class, with no prepared text.
                    fbAdd_[at] = st.gAttrClassValues[size_t(c) * perClass + size_t(a)].toNumber() / rt.numCells;
                } catch (const KelvoError& e) {
                    fbErr_[at] = int8_t(e.number);
                }
            }
        }
    }
    fbTally_.assign(vars_.size(), 0.0f);
}

void LandscapeMultipliers::SimulationClear() {
    std::fill(landTally_.begin(), landTally_.end(), 0.0);
    std::fill(fbTally_.begin(), fbTally_.end(), 0.0f);
}

std::vector<uint8_t> LandscapeMultipliers::FeedbackErrorClasses() const {
    std::vector<uint8_t> bad(MaxClassSlots + 1, 0);
    const size_t V = vars_.size();
    // All zeros when feedback is off.
    for (size_t c = 0; lcf_ && c < bad.size(); ++c)
        for (size_t k = 0; k < V; ++k)
            if (fbErr_[c * V + k]) bad[c] = 1;
    return bad;
}

void LandscapeMultipliers::CheckCell(const RunTables& rt, int16_t region, int16_t cls, int16_t age) const {
    if (land_) {
        const ClassInfo& ci = rt.classes[cls];
        const PathEntry* P = rt.paths[region].data() + ci.first;
        for (int n = 0; n < ci.pathCount; ++n) {
            const PathEntry& pe = P[n];
            if (pe.type <= 0) continue;
            // A type error is raised whatever the age; a probability error is raised only when the
            // age lies in the pathway's window. The first one met, in pathway order, wins.
            if (pe.err == kErrAtType) RaiseRunError(pe.errNumber, kSource);
            if (age < pe.minAge || age > pe.maxAge) continue;
            if (pe.err == kErrAtProb) RaiseRunError(pe.errNumber, kSource);
        }
    }
    // Feedback errors come after every landscape one, variable by variable; the prepared text is
    // used when the attribute itself is unknown.
    if (lcf_) {
        const size_t V = vars_.size();
        const size_t row = size_t(cls) * V;
        for (size_t k = 0; k < V; ++k)
            if (fbErr_[row + k]) {
                if (!fbProblem_[k].empty()) throw KelvoError(fbErr_[row + k], kSource, fbProblem_[k]);
                RaiseRunError(fbErr_[row + k], kSource);
            }
    }
}

// LandscapeTally: per type, each pathway's probability times the cells
// inside its age window; FeedbackTally: per variable, each class's cells
// times what one adds. Both summed by class slot, then pathway or
// variable, whatever threads counted the cells.
void LandscapeMultipliers::TakeCounts(const RunTables& rt, const TallyCounts& cells) {
    if (land_) {
        // Cleared first, so a null tally leaves every type at 0.
        std::fill(landTally_.begin(), landTally_.end(), 0.0);
        if (cells.tally) {
            const TallyPath* const TP = cells.tally->paths(cells.region);
            const PathEntry* const P = rt.paths[size_t(cells.region)].data();
            for (int c = 0; c <= MaxClassSlots; ++c) {
                if (cells.classCells[c] <= 0) continue;
                const ClassInfo& ci = rt.classes[size_t(c)];
                for (int32_t at = ci.first; at < ci.first + ci.pathCount; ++at) {
                    // Pathways that the tally does not flag for the landscape add nothing.
                    if (!TP[at].landscape) continue;
                    const int64_t n = CellTally::Cells(TP[at], cells.counts, cells.classCells[c], false);
                    if (n > 0) landTally_[size_t(P[at].idx)] += P[at].prob * double(n);
                }
            }
        }
    }
    if (lcf_) {
        const size_t V = vars_.size();
        for (size_t k = 0; k < V; ++k) {
            double sum = 0.0;
            for (size_t c = 0; c <= MaxClassSlots; ++c) {
                const int32_t n = cells.classCells[c];
                // Classes whose attribute value raised an error add nothing here; they fail in
                // CheckCell instead.
                if (n > 0 && !fbErr_[c * V + k]) sum += double(n) * fbAdd_[c * V + k];
            }
            fbTally_[k] = float(sum);
        }
    }
}

void LandscapeMultipliers::TimestepStart(Model& m, const RunTables& rt, SimState& st, int16_t t,
                                         const TallyCounts& cells) {
    TakeCounts(rt, cells);
    if (land_) {
        const MArray<float, 1>& share = landscapeState().gLandscapeTypeShare;
        for (int idx : inUse_) {
            if (!(share(idx) > 0.0f)) continue;
            // f compares the tally with the share applied to every cell. Example: share 0.5, 1000
            // cells and a tally of 125 give f = 0.25, looked up at 25.
            const double f = landTally_[size_t(idx)] / (double(share(idx)) * rt.numCells);
            // A zero tally skips the lookup, so the type keeps the factor of the previous timestep
            // or of run start.
            if (f > 0.0) {
                LandscapeLookup(m, idx, f);
                st.LandscapeFactor[idx] = Number(m.gLandscapeMults(idx, 0));
            }
        }
        std::fill(landTally_.begin(), landTally_.end(), 0.0);
    }
    if (lcf_) FeedbackTimestep(m, st);
    if (trend_) {
        ApplyTrendMultipliers(m, t);
        // Every type index gets its trend factor; types not in use get the 1 set in column 0.
        for (int idx = 1; idx <= rt.numTransTypes; ++idx) st.TrendFactor[idx] = Number(m.gTrendValues(idx, 0));
    }
}

void LandscapeMultipliers::FeedbackTimestep(Model& m, SimState& st) {
    for (size_t k = 0; k < vars_.size(); ++k) {
        const int v = vars_[k];
        const double prop = Number(m.gLCFDefs(v, 3));
        // A zero proportion fails as 0/0 (overflow) when the tally is 0 too, else as a division by
        // zero.
        if (prop == 0.0) RaiseRunError(fbTally_[k] == 0.0f ? kelvo_err::Overflow : kDivisionByZero, kSource);
        // Example: a tally of 0.25 against a proportion of 0.5 gives pct 50.
        float pct = float(double(fbTally_[k]) * 100.0 / prop);
        if (pct > 100.0f) pct = 100.0f;
        // A percentage of 0 or less, or one that is not a number, skips the lookup, and the linked
        // types keep their last factors.
        if (!(pct > 0.0f)) continue;
        const int links = IndexOf(m.gLCFDefs(v, 8));
        // Column 8 counts the linked types; a type linked by several variables ends with the last
        // one's factor.
        for (int j = 1; j <= links; ++j) {
            const int t = m.gLCFLinkTable.at(v, j);
            // Only types whose in-use value is exactly 1 are looked up.
            if (m.gTransTypeInUse.at(t) != 1) continue;
            FeedbackLookup(m, v, t, pct);
            if (size_t(t) >= st.FeedbackFactor.size()) RaiseRunError(kelvo_err::SubscriptOutOfRange, kSource);
            st.FeedbackFactor[size_t(t)] = FeedbackNumber(m, t);
        }
    }
    std::fill(fbTally_.begin(), fbTally_.end(), 0.0f);
}

}  // namespace sim
