/*
 * Connects the annual, landscape/feedback and area-limit steps to the simulator's hooks. RunStart
 * reads the run tables' switches once and decides whether a cell tally is built. Every later hook
 * checks those flags, so RunStart must come first. TimestepStart hands the steps the tally and the
 * simulator's counts. CheckCell passes a slow cell's class and age to whichever steps are on.
 */
#include "sim/run_multipliers.h"

#include "sim/simulator.h"

namespace sim {

void RunMultipliers::RunStart(Simulator& sim) {
    const RunTables& rt = sim.tables();
    landscapeOrFeedback_ = rt.doLandscape || rt.doLCF;
    areaLimitsOn_ = rt.useAreaLimits;
    // A tally is built when either step reads cells, and CellTallies exposes it only then.
    cells_ = landscapeOrFeedback_ || areaLimitsOn_;
    landscape_.RunStart(m_, rt, sim.state());
    if (areaLimitsOn_) areaLimits_.RunStart(m_, rt, sim.state());
    if (cells_) tally_.Build(rt, rt.doLandscape, areaLimitsOn_, landscape_.FeedbackErrorClasses());
}

void RunMultipliers::SimulationClear(Simulator&, int16_t) {
    landscape_.SimulationClear();
    if (areaLimitsOn_) areaLimits_.Clear();
}

void RunMultipliers::LoadAnnualMultipliers(Simulator& sim, int16_t s) {
    annual_.LoadAnnualMultipliers(m_, rs_, sim.state(), s);
}

void RunMultipliers::TimestepStart(Simulator& sim, int16_t t) {
    const RunTables& rt = sim.tables();
    TallyCounts cells;
    cells.tally = cells_ ? &tally_ : nullptr;
    cells.counts = sim.tallyCounts().data();
    cells.region = sim.tallyRegion();
    cells.classCells = sim.classCounts().data();
    // Nothing counted yet, or counts that do not follow this tally.
    if (cells.region < 1 || size_t(cells.region) >= rt.paths.size() ||
        (tally_.perCell() && sim.tallyCounts().size() < tally_.size()))
        cells.tally = nullptr;
    landscape_.TimestepStart(m_, rt, sim.state(), t, cells);
    if (areaLimitsOn_) areaLimits_.TimestepStart(m_, rt, sim.state(), t, *sim.curRegion, cells);
}

void RunMultipliers::CheckCell(Simulator& sim, int16_t, int32_t cell, int16_t cls, int16_t age) {
    const RunTables& rt = sim.tables();
    const int16_t region = *sim.curRegion;
    if (landscapeOrFeedback_) landscape_.CheckCell(rt, region, cls, age);
    if (areaLimitsOn_) {
        SimState& st = sim.state();
        areaLimits_.CheckCell(rt, region, cls, age, &st.CellTSD(0, cell));
    }
}

}  // namespace sim
