#pragma once
// The File menu's transfers of temporal multipliers: imports into
// gTemporalMults from an MCM file or a temporal multipliers file (both
// bounded by the run settings), and the export of the multipliers stored in
// the database for the open project. Each shows its own messages and
// returns whether it got to the end; a failed import leaves the table as it
// was.
#include <string>

namespace textio {
class TextReader;
}

bool ImportTempMultsMCM();
bool ImportTempMultsCSV();
bool ExportTempMultsCSV();

// What an MCM read stored and passed over.
struct TempMultMCMCounts {
    long loaded = 0;
    long skipped = 0;
    long unknownCode = 0;
    long simulationTooHigh = 0;
    long timestepTooHigh = 0;
    long simulationBelowOne = 0;
    long timestepBelowOne = 0;
};

// Reads every section of an MCM file into gTemporalMults: the section of
// iteration k fills simulation k, within the run settings (a simulation or
// timestep below 1 is passed over). Raises on a malformed file.
TempMultMCMCounts ReadTempMultsMCM(textio::TextReader& file);
