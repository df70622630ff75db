#pragma once
// The run's links to the windows and to the run-time multipliers. A run
// needs no window: every member has a do-nothing default.
#include <cstdint>
#include <string>

namespace sim {

// Window hooks of a run. The main window implements them; tests and the
// command-line batch may leave them out.
class IRunObserver {
public:
    virtual ~IRunObserver() = default;
    // Once per timestep (and once with 0 and "" before the run): the progress
    // bar and the only point of a run at which window events are processed.
    virtual void ShowRunStatus(int16_t /*percent*/, const std::string& /*text*/) {}
    virtual void SetProgressBarVisibility(bool /*visible*/) {}
    // Refresh the TSD status panel.
    virtual void SetTSDRun() {}
    // Show the "Time Since Disturbance Groups" window modally.
    virtual void ShowTSDGroups() {}
    // Unload the results graph window.
    virtual void UnloadGraphWindow() {}
    // Put a maximised pathway diagram window back to its normal state.
    virtual void RestoreDiagramWindow() {}
    // Close the "Please wait..." window after an error.
    virtual void CloseProgressWindow() {}
};

class Simulator;
class CellTally;

// The run-time multiplier steps (annual, landscape, feedback, trend, area
// limits). Each owns one factor per transition-type index in SimState
// (AreaLimitFactors, SimulationAnnualMults, LandscapeFactor, FeedbackFactor,
// TrendFactor), which the cell step multiplies into a pathway's probability
// when the step's switch is on. The defaults leave every factor at 1 (0 for
// the area-limit factors, which are only read when area limits apply).
class IRunMultipliers {
public:
    virtual ~IRunMultipliers() = default;
    // InitModel, after the cells are allotted.
    virtual void RunStart(Simulator&) {}
    // InitSimulation step 1-2 (clear tallies), then LoadAnnualMultipliers.
    virtual void SimulationClear(Simulator&, int16_t /*s*/) {}
    virtual void LoadAnnualMultipliers(Simulator&, int16_t /*s*/) {}
    // Timestep mode, before any cell moves.
    virtual void TimestepStart(Simulator&, int16_t /*t*/) {}
    // Cell mode: after a cell's initial state (t = 0) and after its step.
    // A per-cell call makes the cells of a timestep run in order on one
    // thread.
    virtual bool WantsCells() const { return false; }
    virtual void Cell(Simulator&, int16_t /*t*/, int32_t /*cell*/, int16_t /*cls*/,
                      int16_t /*age*/) {}
    // Cell mode as counts: the cell loop counts every cell as the tally says
    // on any thread (Simulator::tallyCounts), and calls CheckCell only for
    // the cells of the classes it marks slow, in cell order, where the walk
    // over the class's pathways may raise an error.
    virtual const CellTally* CellTallies() const { return nullptr; }
    virtual void CheckCell(Simulator&, int16_t /*t*/, int32_t /*cell*/, int16_t /*cls*/,
                           int16_t /*age*/) {}
};

}  // namespace sim
