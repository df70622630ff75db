/*
 * Converts between the Region Sequencing grid's rows and gRegionSequence. Each grid row is a start
 * timestep and a region. In the array, row 1 holds region numbers and row 2 the number of
 * timesteps each entry runs. Filling adds up the counts into starts; saving sorts the rows, keeps
 * the named ones, cuts the starts to gYears and turns them back into counts.
 */
#include "editors/regions/RegionSequence.h"

#include <algorithm>

#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/host.h"

// Only the leading digits are read: "12x3" gives 12 and text without a leading digit gives 0. The
// value is capped as soon as it passes 9999, so "123456" gives 9999.
int TimestepValue(const std::string& Text) {
    long v = 0;
    for (char ch : Text) {
        if (ch < '0' || ch > '9') break;
        v = v * 10 + (ch - '0');
        if (v > 9999) return 9999;
    }
    return static_cast<int>(v);
}

std::vector<RegionSeqRow> FillRegionSeqGrid() {
    const Model& m = model();
    const auto& seq = m.gRegionSequence;
    std::vector<RegionSeqRow> rows;
    if (seq.UBound(1) < 2) return rows;
    long start = 0;
    for (int k = 1; k <= seq.UBound(2); ++k) {
        // Each start is the sum of the counts before it: counts 3, 5, 2 give starts 0, 3, 8.
        if (k > 1) start += seq(2, k - 1);
        rows.push_back({std::to_string(start), seq(1, k)});
    }
    SortRegionSeqGrid(rows);
    return rows;
}

void SortRegionSeqGrid(std::vector<RegionSeqRow>& Rows) {
    std::stable_sort(Rows.begin(), Rows.end(), [](const RegionSeqRow& a, const RegionSeqRow& b) {
        return TimestepValue(a.Timestep) < TimestepValue(b.Timestep);
    });
}

void SaveRegionSequence(std::vector<RegionSeqRow>& Rows) {
    SortRegionSeqGrid(Rows);
    Model& m = model();
    const int years = runSettings().gYears;

    // Only rows naming a region make entries; a row without one would give
    // the entry before it a count of zero or less.
    std::vector<const RegionSeqRow*> named;
    for (const auto& r : Rows)
        if (r.Region > 0) named.push_back(&r);
    const int L = static_cast<int>(named.size());

    auto& seq = m.gRegionSequence;
    if (L == 0) {
        MsgBox("No regions were defined. The run will use the current region.", mb::OKOnly);
        // With no named row, the sequence becomes one entry whose values are not set here, and
        // gCurRegion stays as it was.
        seq.Redim(2, 1);
    } else {
        seq.Redim(2, L);
        int S = 0;
        for (int i = 1; i <= L; ++i) {
            seq(1, i) = named[i - 1]->Region;
            const int start = TimestepValue(named[i - 1]->Timestep);
            S = std::max(S, start);
            // A start past the end of the run is cut to the end, so that no
            // entry gets a negative count.
            seq(2, i) = static_cast<int16_t>(std::min(start, years));
        }
        m.gCurRegion = seq(1, 1);
        if (S > years)
            MsgBox("Too many years are defined in the batch run. The last region may not completely run.",
                   mb::Information, "Warning");
        // Moving forward, each step reads the next entry's start before that entry is rewritten.
        // Example: gYears 10 and starts 0, 4, 7 give counts 4, 3, 3.
        for (int k = 1; k < L; ++k) seq(2, k) = static_cast<int16_t>(seq(2, k + 1) - seq(2, k));
        seq(2, L) = static_cast<int16_t>(years - seq(2, L));
    }

    StatusStrip& s = statusStrip();
    if (L >= 2) s.SetREGLabel("Region: Various");
    else if (m.gCurRegion > 0 && m.gRegionNames.InRange(m.gCurRegion))
        s.SetREGLabel("Region: " + m.gRegionNames(m.gCurRegion));
    else s.SetREGLabel("Region:");
    s.SetModified(true);
}

// A valid region shows its name, 0 shows nothing, and any other number shows as digits.
std::string RegionCellText(int16_t Region) {
    const Model& m = model();
    if (Region >= 1 && Region <= m.gNumRegions && m.gRegionNames.InRange(Region))
        return m.gRegionNames(Region);
    return Region == 0 ? std::string() : std::to_string(Region);
}
