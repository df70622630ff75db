/*
 * Builds the Final Conditions rows from the model's class statistics and a box lookup, and formats
 * each share as a short decimal. DiagramBoxes reads the diagram's boxes when it is called, and
 * EndCondRows takes its labels from whatever lookup it is given.
 */
#include "sim/EndCond.h"

#include <cmath>
#include <cstdio>

#include "core/StaleResults.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "diagram/DiagramState.h"

std::string FormatProportion(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    // Rounding a tiny negative value gives "-0.0000", which is shown as zero.
    if (s == "-0.0000") s = "0.0000";
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

EndCondBoxLookup DiagramBoxes() {
    return [](int slot) -> std::optional<EndCondBox> {
        if (!BoxExists(slot)) return std::nullopt;
        const ClassBoxControl& b = Box(slot);
        if (!b.Visible) return std::nullopt;
        return EndCondBox{b.Class.Caption, b.CoverType.Caption, b.SStage.Caption};
    };
}

std::vector<EndCondRow> EndCondRows(const EndCondBoxLookup& boxes) {
    const Model& m = model();
    // The last timestep of the run the results came from.
    const int years = ResultsTimesteps();
    std::vector<EndCondRow> rows;
    for (int n = 1; n <= m.gNumClasses; ++n) {
        EndCondRow& row = rows.emplace_back();
        // The row is added before the checks, so a class with no slot or box still keeps its place
        // as an empty row.
        if (!m.gClassSlot.InRange(n) || !boxes) continue;
        const std::optional<EndCondBox> box = boxes(m.gClassSlot(n));
        if (!box) continue;
        row.box = box->letter;
        row.cover = box->cover;
        row.stage = box->stage;
        // The stored percentage is divided by 100: 37.5 becomes "0.375".
        if (m.gClassStats.InRange(4, years, n))
            row.proportion = FormatProportion(double(m.gClassStats(4, years, n)) / 100.0);
    }
    return rows;
}
