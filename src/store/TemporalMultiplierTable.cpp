/*
 * Sizes, saves and loads the temporal multiplier table, indexed by simulation, timestep and type
 * index. RedimTemporalMultipliers is the one place that resizes it, and GrowTemporalMultipliers
 * and LoadTemporalMultipliers go through it. A table of all ones may exist only as bounds in
 * gTemporalMultBounds until mode 1 or 2 gives it elements. Saving writes only multipliers other
 * than 1.0 for types in use. Loading reads every row before sizing, so the table fits the largest
 * stored simulation and timestep.
 */
#include "store/TemporalMultiplierTable.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "store/StoreDetail.h"

namespace {

// Every entry whose indexes are all 1 or more := 1.
void AllOnes(MArray<F64, 3>& a) {
    // Index 0 of each dimension is left alone; only entries with every index 1 or more are
    // multipliers.
    for (int s = 1; s <= a.UBound(1); ++s)
        for (int y = 1; y <= a.UBound(2); ++y)
            for (int t = 1; t <= a.UBound(3); ++t) a(s, y, t) = 1.0;
}

// The bounds the table has or, without elements, would take. Types added
// since the bounds were set (the definitions editor re-lays the table by
// type) are covered.
std::array<int, 3> CurrentBounds(const Model& m) {
    const auto& a = m.gTemporalMults;
    if (a.Empty()) {
        const auto& b = m.gTemporalMultBounds;
        // Raising the type bound to gNumTransTypes covers types added after the bounds were
        // recorded.
        return {b[0], b[1], std::max<int>(b[2], m.gNumTransTypes)};
    }
    // Each upper bound is clamped to 0 at the low end.
    return {std::max(a.UBound(1), 0), std::max(a.UBound(2), 0), std::max(a.UBound(3), 0)};
}

}  // namespace

void RedimTemporalMultipliers(int16_t simulations, int16_t timesteps, int16_t types, int32_t mode) {
    Model& m = model();
    auto& a = m.gTemporalMults;
    if (mode == 0) {
        a = MArray<F64, 3>();
        // Mode 0 drops the elements and records exactly the requested bounds; negative arguments
        // become 0.
        m.gTemporalMultBounds = {std::max<int>(simulations, 0), std::max<int>(timesteps, 0), std::max<int>(types, 0)};
        return;
    }
    const auto [S0, T0, N0] = CurrentBounds(m);
    const int S = std::max<int>(S0, simulations), T = std::max<int>(T0, timesteps), N = std::max<int>(N0, types);
    m.gTemporalMultBounds = {S, T, N};
    if (a.Empty()) {
        // A table of ones: both modes give ones at the new bounds.
        a.Redim(S, T, N);
        AllOnes(a);
        return;
    }
    // The table must be laid out again when any bound grows or it had no types. For example, with
    // S0=10, T0=50, N0=4 and arguments (10, 60, 4), T=60 exceeds 50, so fresh is true.
    const bool fresh = S > S0 || T > T0 || N > N0 || N0 == 0;
    if (mode == 2) {
        if (!fresh) return;
        MArray<F64, 3> old;
        // The old elements are swapped out and copied into a new table filled with ones, so
        // entries beyond the old bounds stay 1.
        old.swap(a);
        a.Redim(S, T, N);
        AllOnes(a);
        // With no old types there is nothing to copy.
        if (N0 > 0)
            for (int s = 1; s <= S0; ++s)
                for (int y = 1; y <= T0; ++y)
                    for (int t = 1; t <= N0; ++t) a(s, y, t) = old(s, y, t);
        return;
    }
    // Mode 1 reallocates only when a bound grows, but either way every multiplier is reset to 1.
    if (fresh) a.Redim(S, T, N);
    AllOnes(a);
}

void GrowTemporalMultipliers(int16_t simulations, int16_t timesteps, int16_t types) {
    Model& m = model();
    // A table with elements grows through mode 2 so its multipliers survive; a table of ones only
    // widens its bounds and stays without elements.
    if (!m.gTemporalMults.Empty()) {
        RedimTemporalMultipliers(simulations, timesteps, types, 2);
        return;
    }
    auto& b = m.gTemporalMultBounds;
    b = {std::max<int>(b[0], simulations), std::max<int>(b[1], timesteps), std::max<int>(b[2], types)};
}

void SaveTemporalMultipliers() {
    const Model& m = model();
    const auto& a = m.gTemporalMults;
    if (a.Empty()) return;
    const RunSettings& rs = runSettings();
    // The loops are limited by both the run settings and the table's bounds, so a table smaller
    // than the settings writes only what it holds.
    const int S = std::min<int>(rs.gNumberMC, a.UBound(1));
    const int Y = std::min<int>(rs.gYears, a.UBound(2));
    // The bound of gTransTypeInUse also limits t, so the in-use lookup stays within that array.
    const int T = std::min({static_cast<int>(m.gNumTransTypes), a.UBound(3), m.gTransTypeInUse.UBound(1)});
    for (int t = 1; t <= T; ++t) {
        if (m.gTransTypeInUse(t) == 0) continue;
        // The type index is turned into its internal number, then its code, then its stored key; a
        // type without a stored row (key 0) is skipped.
        const int32_t type = store_detail::KeyOf(m.gTransTypeIDDict, GetTransTypeCode(m.gTypeCodeByIndex.at(t)));
        if (type == 0) continue;
        for (int s = 1; s <= S; ++s)
            for (int y = 1; y <= Y; ++y) {
                const double v = a(s, y, t);
                // 1.0 is what loading fills every unstored entry with, so it is not written.
                if (v == 1.0) continue;
                DbExecute("INSERT INTO TemporalMultiplier (ProbabilisticTransitionTypeID, Simulation, TimeStep,"
                          " Multiplier) VALUES (?, ?, ?, ?)",
                          {type, s, y, v});
            }
    }
}

void LoadTemporalMultipliers() {
    Model& m = model();
    const RunSettings& rs = runSettings();
    Recordset rows = DbQuery(
        "SELECT pt.ProbabilisticTransitionType, ml.Simulation, ml.TimeStep, ml.Multiplier"
        " FROM TemporalMultiplier ml INNER JOIN ProbabilisticTransitionType pt"
        "   ON ml.ProbabilisticTransitionTypeID = pt.ProbabilisticTransitionTypeID"
        " WHERE pt.ProjectID = ?",
        {m.gProjectID});
    rows.DescribeRows([](const Recordset& r) {
        std::string row = "The temporal multiplier of transition type " + r.Raw(0).AsText();
        if (!r.Raw(1).IsNull()) row += " for simulation " + r.Raw(1).AsText();
        if (!r.Raw(2).IsNull()) row += " at timestep " + r.Raw(2).AsText();
        return row;
    });
    // Read whole before anything is sized: the highest numbers size the table.
    struct Entry {
        int16_t simulation, timestep;
        int type;
        double multiplier;
    };
    std::vector<Entry> read;
    read.reserve(static_cast<size_t>(rows.RecordCount()));
    int16_t simulations = 0, timesteps = 0;
    const store_detail::TypeFinder types;
    for (; !rows.Eof(); rows.MoveNext()) {
        Entry e{};
        e.type = types.Index(rows.Fields(0).AsText(), "LoadTemporalMultipliers");
        // The simulation is checked against 0 and kMaxSimulations, and the timestep against 0 and
        // MaxTimesteps, before the casts to int16_t.
        e.simulation = static_cast<int16_t>(store_detail::InRange(rows, 1, 0, store_detail::kMaxSimulations));
        e.timestep = static_cast<int16_t>(store_detail::InRange(rows, 2, 0, MaxTimesteps));
        e.multiplier = rows.Fields(3).AsDouble();
        simulations = std::max(simulations, e.simulation);
        timesteps = std::max(timesteps, e.timestep);
        read.push_back(e);
    }
    // The table needs at least the run settings' sizes even when the rows reach lower.
    const bool stored = !read.empty();
    simulations = std::max(simulations, rs.gNumberMC);
    timesteps = std::max(timesteps, rs.gYears);
    // Mode 0 first resets to a table of ones at exactly these bounds. With stored rows, mode 1
    // then gives it elements at the same bounds. For example, gNumberMC=5 and gYears=20 with rows
    // reaching simulation 8, timestep 12 give bounds 8, 20, gNumTransTypes.
    RedimTemporalMultipliers(simulations, timesteps, m.gNumTransTypes, 0);
    if (!stored) return;
    RedimTemporalMultipliers(simulations, timesteps, m.gNumTransTypes, 1);
    for (const Entry& e : read) m.gTemporalMults.at(e.simulation, e.timestep, e.type) = e.multiplier;
}
