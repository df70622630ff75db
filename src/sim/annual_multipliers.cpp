/*
 * Fills the per-simulation annual-multiplier table that a run reads, in one of four ways: stored
 * order, a fresh shuffle of the years, a section of the MCM file, or the temporal multipliers.
 * LoadAnnualMultipliers wraps Load so that errors also carry the file location. ReadMCMSection
 * keeps the MCM reader in mcm_ between simulations, opening it at simulation 1 and dropping it
 * after the last one. HeapSortKeys is the 1-based sort that turns random keys into a year order.
 */
#include "sim/annual_multipliers.h"

#include <algorithm>
#include <string>

#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "sim/AnnualMultFile.h"
#include "sim/multiplier_files.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "sim/sim_state.h"

namespace sim {

namespace {

constexpr int kMCMFileSlot = 7;

// Row y of gAnnualMults into row `row` of the run's table.
void CopyYear(const Model& m, SimState& st, int y, int row) {
    // Only the type columns that both tables have are copied: the run table is annualTypes wide,
    // and gAnnualMults ends at UBound(2).
    const int types = std::min(st.annualTypes - 1, m.gAnnualMults.UBound(2));
    // Each row is annualTypes floats wide, so row 3 starts at 3 * annualTypes.
    float* out = st.SimulationAnnualMults.data() + size_t(row) * size_t(st.annualTypes);
    for (int t = 0; t <= types; ++t) out[t] = m.gAnnualMults.at(y, t);
}

void CopyYears(const Model& m, SimState& st, int years) {
    for (int y = 0; y <= years; ++y) CopyYear(m, st, y, y);
}

// All ones, as the reader leaves the table before it reads anything.
void AllOnes(Model& m) {
    // The loops start at 1, so index 0 in either dimension gets no 1 here.
    m.gAnnualMults.Redim(MaxTimesteps, m.gNumTransTypes);
    for (int y = 1; y <= MaxTimesteps; ++y)
        for (int t = 1; t <= m.gNumTransTypes; ++t) m.gAnnualMults(y, t) = 1.0f;
}

}  // namespace

void HeapSortKeys(int n, std::vector<float>& ra, std::vector<int16_t>& rb) {
    if (n < 2) return;
    // Heapsort on 1-based arrays: l starts just past the last parent and moves down while the heap
    // is built, and ir marks the end of the unsorted part.
    int l = (n >> 1) + 1, ir = n;
    for (;;) {
        float rra;
        int16_t rrb;
        if (l > 1) {
            --l;
            rra = ra[l];
            rrb = rb[l];
        } else {
            rra = ra[ir];
            rrb = rb[ir];
            ra[ir] = ra[1];
            rb[ir] = rb[1];
            if (--ir == 1) {
                ra[1] = rra;
                rb[1] = rrb;
                return;
            }
        }
        int i = l, j = l + l;
        while (j <= ir) {
            // Sift down: pick the larger child and move it up while it is larger than the key
            // being placed.
            if (j < ir && ra[j] < ra[j + 1]) ++j;
            if (rra < ra[j]) {
                ra[i] = ra[j];
                rb[i] = rb[j];
                i = j;
                j <<= 1;
            } else {
                j = ir + 1;
            }
        }
        ra[i] = rra;
        rb[i] = rrb;
    }
}

AnnualMultipliers::AnnualMultipliers() = default;
AnnualMultipliers::~AnnualMultipliers() = default;

void AnnualMultipliers::LoadAnnualMultipliers(Model& m, const RunSettings& rs, SimState& st, int16_t s) {
    try {
        Load(m, rs, st, s);
    } catch (const KelvoError& e) {
        std::string added;
        // Only a missing file gets the added hint; other errors keep their number and description,
        // followed by an empty line.
        if (e.number == kelvo_err::FileNotFound)
            added = "Your MCM file was not found at this location '" + m.gProjectFiles.at(kMCMFileSlot) +
                    "'\nPlease correct the path information for this file in the Time Definitions "
                    "screen and restart the run.";
        throw KelvoError(e.number, "LoadAnnualMultipliers", e.description + "\n" + added);
    }
}

void AnnualMultipliers::Load(Model& m, const RunSettings& rs, SimState& st, int16_t s) {
    const int years = rs.gYears;
    // Only rows 0..years are cleared; rows past gYears keep whatever they held.
    std::fill(st.SimulationAnnualMults.begin(),
              st.SimulationAnnualMults.begin() + (size_t(years) + 1) * size_t(st.annualTypes), 0.0f);
    switch (rs.gMCSequence) {
    case 0:
        CopyYears(m, st, years);
        break;
    case 1: {
        // Index 0 is unused because keys and order are 1-based, so year 0 is never shuffled and
        // row 0 stays zero.
        std::vector<float> keys(size_t(years) + 1, 0.0f);
        std::vector<int16_t> order(size_t(years) + 1, 0);
        for (int y = 1; y <= years; ++y) {
            // Sorting random keys ascending gives a random order of years 1..years: keys 0.7, 0.2,
            // 0.5 for years 1, 2, 3 give the order 2, 3, 1.
            keys[y] = st.rng.Next();
            order[y] = int16_t(y);
        }
        HeapSortKeys(years, keys, order);
        for (int i = 1; i <= years; ++i) CopyYear(m, st, order[i], i);
        break;
    }
    case 2:
        ReadMCMSection(m, rs, s);
        CopyYears(m, st, years);
        break;
    case 3:
        // Type index 0 is filled here as well, unlike in AllOnes.
        for (int y = 0; y <= years; ++y)
            for (int t = 0; t <= m.gNumTransTypes; ++t)
                m.gAnnualMults.at(y, t) = float(TemporalMultiplier(m, s, y, t));
        CopyYears(m, st, years);
        break;
    default:
        break;
    }
}

void AnnualMultipliers::ReadMCMSection(Model& m, const RunSettings& rs, int16_t s) {
    const std::string path = m.gProjectFiles.at(kMCMFileSlot);
    // Simulation 1 always starts at the file's beginning; each later simulation reuses the reader
    // from where the previous section ended.
    if (s == 1 || !mcm_) mcm_ = std::make_unique<textio::TextReader>(textio::TextReader::FromFile(path));
    bool read = false;
    // A file of fewer sections than simulations ends before this one's: it
    // is read again from its start. Only a file that fails again is a
    // failure (in a batch it ends the run here).
    MultiplierFileOutcome([&] {
        read = ReadAnnualMults(*mcm_, 1);
        if (read) return true;
        MsgBox("Kelvo will make another attempt to read the file from the beginning.",
               mb::OKOnly | mb::Information, "Kelvo");
        mcm_ = std::make_unique<textio::TextReader>(textio::TextReader::FromFile(path));
        read = ReadAnnualMults(*mcm_, 1);
        return read;
    });
    if (!read) {
        // What a broken section left in the table must not stay behind a
        // message that says every multiplier is 1.
        AllOnes(m);
        MsgBox("Annual multipliers are all set to 1", mb::Information, "Warning");
    }
    // Dropping the reader after the last simulation makes the next run reopen the file.
    if (s == rs.gNumberMC) mcm_.reset();
}

}  // namespace sim
