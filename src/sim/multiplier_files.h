#pragma once
// A multiplier file that a project names and that cannot be read whole. The
// windows show the failure (and ask again where they do); a batch has no one
// to ask, so there the failure is raised and ends the project: it is neither
// run without the file nor saved.
#include <string>

#include "platform/kelvo_error.h"

struct MultiplierFileFailure : KelvoError {
    using KelvoError::KelvoError;
};

// What went wrong, and where: `line` 0 when the file could not be opened.
struct MultiplierFilePlace {
    const char* kind;   // "year sequence group (.YSG)"
    std::string path;
    int line = 0;
    std::string token;  // the value at fault, when known
};

// Shows `shown` (style and title as the reader's message box) in the
// windows; in a batch raises a MultiplierFileFailure that names the file,
// the line and the cause.
void ReportMultiplierFile(const std::string& shown, int style, const std::string& title,
                          const MultiplierFilePlace& place, const KelvoError& cause);
