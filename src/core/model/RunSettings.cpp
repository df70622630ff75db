/*
 * One process-wide instance, built on first call; the reset assigns fresh defaults.
 */
#include "core/model/RunSettings.h"

RunSettings& runSettings() {
    static RunSettings s;
    return s;
}

void ResetRunSettings() { runSettings() = RunSettings(); }
