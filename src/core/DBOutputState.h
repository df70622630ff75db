#pragma once
// The stored output of the open project as loaded from the database, and
// when the results in memory were produced. Program-wide state that the
// start-up, the diagram's class commands and the store share; the store
// (store/StoredOutput.h) loads and saves it.
#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// One loaded ending-conditions row.
struct StoredEndingCondition {
    int16_t stage = 0;     // structural-stage code
    std::string cover;     // cover-type code
    double ECPercent = 0;  // mean over the simulations
    double ECmin = 0;
    double ECmax = 0;
    double ECSD = 0;
};

// One loaded transition-group mean.
struct StoredGroupMean {
    int16_t group = 0;  // group code
    int16_t intervalStart = 0;
    int16_t intervalEnd = 0;
    double meanPercent = 0;
};

struct DBOutputState {
    // Stored output of the open project was loaded and is held below.
    bool gOutputInDB = false;
    // Delete the project's stored output at the next save (until the next load).
    bool gDeleteDBOutput = false;
    int16_t gDBOutputNumberMC = 0;
    // When the loaded output was produced.
    std::optional<std::time_t> gDBOutputTime;
    std::vector<StoredEndingCondition> gDBOutputEC;
    std::vector<StoredGroupMean> gDBOutputPTMean;
};

DBOutputState& dbOutput();

// The main window's OutputTime: element 1 when the results in memory were
// produced (a run stamps it at its end), element 0 when the project was
// loaded. Program-wide, so a run and a save without windows share it.
std::array<std::optional<std::time_t>, 2>& MainFormOutputTime();
// Back to nothing loaded, no output times and nothing marked for deletion:
// a fresh start, and every time the project in memory is given up or
// replaced (ForgetOpenProject), so that no output outlives its project.
void ResetDBOutput();
// Clears gOutputInDB and empties the loaded rows.
void ResetDBOutputArrays();
// The project's classes changed (a cover type or stage, a class added or
// taken away, a pathway file read): the output held no longer describes
// them. It is dropped, and the stored output goes at the next save.
void DropOutputOfChangedClasses();

bool GetOutputInDB();
void MarkDBOutputForDeletion();
