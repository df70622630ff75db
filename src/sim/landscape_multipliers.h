#pragma once
// Landscape condition, landscape feedback and trend multipliers during a
// run. Each kind leaves the current multiplier of type index t in column 0
// of its table (gLandscapeMults, gLFMults, gTrendValues) and, as a number,
// in the run's factor table of SimState that the cell step reads.
//
// Landscape and feedback multipliers follow the landscape: the cell mode
// tallies every cell after its initial state and after each step, and the
// timestep mode turns the tally into multipliers before any cell moves, so
// timestep t sees the landscape as it stood at the end of t - 1.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/model/MArray.h"

struct Model;

namespace sim {

struct RunTables;
struct SimState;
struct TallyCounts;

// The landscape feedback multiplier file that gave a transition type its
// multipliers, and the texts it gave (columns 1..6, "" where it gave none).
struct FeedbackFileValues {
    std::string file;
    std::vector<std::string> values;
};
// By transition-type code.
using FeedbackFiles = std::map<std::string, FeedbackFileValues>;

// Landscape-condition settings kept beside the model arrays.
struct LandscapeState {
    bool gLandscapeNoInterp = false;          // step-wise between breakpoints
    MArray<float, 1> gLandscapeTypeShare;     // (type index): reference probability
    // Where the feedback multipliers held (gLFMults) were read from. A value
    // is said to come from a file only when that file gave it: the project's
    // file slot may name another file than the one a value was loaded from
    // in the editor, and a typed value comes from none.
    FeedbackFiles gLFMultsFiles;
};
LandscapeState& landscapeState();
void ResetLandscapeState();

// Run-start mode of ComputeLandscapeMults: the breakpoints 0, 20, ..., 100
// and, per type index, the largest probability any pathway of the current
// set has in any region. The landscape-condition editor calls it too.
void ComputeLandscapeTypeShare(Model& m);

// gLandscapeMults(t, 0) for the landscape fraction f (0..1 and above).
void LandscapeLookup(Model& m, int t, double f);

// gLFMults(t, 0) for feedback variable v at pct (0 < pct <= 100): the value
// of the breakpoint at or below pct, never interpolated.
void FeedbackLookup(Model& m, int v, int t, float pct);

// gTrendValues(t, 0) of every type for timestep y.
void ApplyTrendMultipliers(Model& m, int16_t y);

// The run's landscape and feedback tallies and the three timestep modes.
class LandscapeMultipliers {
public:
    // Run start: the reference probabilities (landscape), the feedback
    // multipliers back to 1, and the per-class feedback contributions.
    void RunStart(Model& m, const RunTables& rt, SimState& st);
    // Start of a simulation: both tallies emptied.
    void SimulationClear();
    // The classes whose cells raise a feedback attribute's error (1), by
    // class slot.
    std::vector<uint8_t> FeedbackErrorClasses() const;
    // Cell mode of a class that may raise an error: the walk over its
    // pathways and feedback variables as the tally takes them, raising what
    // they raise; the tally itself comes from counts.
    void CheckCell(const RunTables& rt, int16_t region, int16_t cls, int16_t age) const;
    // Timestep mode, in this order: landscape, feedback, trend; the
    // landscape and feedback tallies from the cells counted before.
    void TimestepStart(Model& m, const RunTables& rt, SimState& st, int16_t t, const TallyCounts& cells);

private:
    void FeedbackTimestep(Model& m, SimState& st);
    void TakeCounts(const RunTables& rt, const TallyCounts& cells);

    bool land_ = false, lcf_ = false, trend_ = false;
    std::vector<double> landTally_;     // LandscapeTally by type index
    std::vector<float> fbTally_;        // FeedbackTally by variable
    std::vector<int16_t> inUse_;        // type indexes with gTransTypeInUse > 0

    // Feedback: the variables that carry a proportion, and what a cell of
    // class c adds to each (its attribute value / cells), with the run-time
    // error that reading it raises (0 none).
    std::vector<int> vars_;
    std::vector<double> fbAdd_;         // (class, position in vars_)
    std::vector<int8_t> fbErr_;
    // By position in vars_: what the error of a variable whose attribute
    // the project lacks says, "" for the others.
    std::vector<std::string> fbProblem_;
};

}  // namespace sim
