#pragma once
// The run settings and switches of the open project: how long and how often
// a run goes, which multipliers take part. The model-array reset leaves
// them alone except for the two switches it documents (gDoVariations,
// gDoLandscape).
#include <cstdint>

struct RunSettings {
    int16_t gYears = 100;        // timesteps of a run, 1..1000
    int16_t gNumberMC = 1;       // Monte Carlo simulations, 1..300
    int32_t gNumCells = 100;     // landscape cells, 1..50,000
    float gRandomSeed = -1.0f;   // negative: seed from the clock
    bool gUseTSD = false;        // time-since-disturbance groups on
    bool gUseMult = false;       // transition multipliers on
    bool gDoVariations = false;  // annual multipliers on
    bool gDoLandscape = false;   // landscape condition multipliers on
    bool gDoLCF = false;         // landscape feedback multipliers on
    bool gDoTrend = false;       // trend multipliers on
    bool gAgeAfterTransition = false;
    int16_t gMCSequence = 0;     // multiplier sequencing 0..3
    bool gBatchRunning = false;  // a batch run is in progress
};

RunSettings& runSettings();
// Back to the start-up values, for tests and for a fresh start.
void ResetRunSettings();
