#pragma once
// Multiplier sequence files (.MSE, .NSE) and MCM files read into the annual
// multiplier table gAnnualMults: a header with the number of years, then per
// year sequence group a group line, a codes line and one line per year. An
// MCM file holds one such section per simulation, each ended by a group
// line of -999.
#include <cstdint>

namespace textio {
class TextReader;
}

// Resets gAnnualMults (years 0..1000 by type index 0..gNumTransTypes: 1.0
// from year 1 and type 1 on, 0 in row and column 0), then reads the next
// section of `file` (with mcFlag non-zero: up to and including its -999
// line; otherwise to the end of the file). True when the reading ended
// normally; false after an error, which has been shown and reported (see
// multiplier_files.h). The file is left open at the point where reading
// stopped.
bool ReadAnnualMults(textio::TextReader& file, int16_t mcFlag);
