/*
 * Keeps one DBOutputState and the two output times as function-local statics, each made on first
 * use; ResetDBOutput clears both, while ResetDBOutputArrays clears only the loaded flag and rows.
 */
#include "core/DBOutputState.h"

namespace {

DBOutputState& State() {
    static DBOutputState s;
    return s;
}

}  // namespace

std::array<std::optional<std::time_t>, 2>& MainFormOutputTime() {
    static std::array<std::optional<std::time_t>, 2> times{};
    return times;
}

DBOutputState& dbOutput() { return State(); }
void ResetDBOutput() {
    State() = DBOutputState();
    MainFormOutputTime() = {};
}

// Leaves gDeleteDBOutput, gDBOutputNumberMC, gDBOutputTime and the main window's output times as
// they are.
void ResetDBOutputArrays() {
    DBOutputState& s = State();
    s.gOutputInDB = false;
    s.gDBOutputEC.clear();
    s.gDBOutputPTMean.clear();
}

void DropOutputOfChangedClasses() {
    ResetDBOutputArrays();
    MarkDBOutputForDeletion();
}

bool GetOutputInDB() { return State().gOutputInDB; }
void MarkDBOutputForDeletion() { State().gDeleteDBOutput = true; }
