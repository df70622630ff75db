#pragma once
// The transition multiplier file (.mlt): per transition type in use, its
// multiplier in each management region and its minimum and maximum area;
// when time intervals are defined, first the interval table and the area
// limits of the transition groups per interval.
#include <string>

#include "core/model/MArray.h"

namespace textio {
class TextWriter;
}

// Writes the file through the Save As prompt and keeps its path in
// gMultFileName. A cancelled dialog ends it quietly; a failure is shown
// ("Error occurred while saving disturbance multiplier file").
void SaveMultiplierFile();
// A file written, or read into a window's copy, becomes gMultFileName,
// unless the load could not read the file the project names: the project
// goes on naming that one until it is read or another is imported.
void TakeMultiplierFileName(const std::string& path);
// The lines of the file from these tables (the interval table is always the
// program-wide one).
void WriteMultiplierLines(textio::TextWriter& out, const MArray<float, 2>& mults,
                          const MArray<float, 2>& groupLimits);

// Reads gMultFileName while bulk loading, else the file the user picks
// (kept in gMultFileName once it was read, see TakeMultiplierFileName; read
// into gProbMult it is the project's own). Mults, GroupLimits,
// gNumIntervals and gIntervalStarts change only after the whole file was
// read; Ok is then true. A failure (an interval line whose starts fall
// included) is shown with the file's line and leaves everything as it was;
// a cancelled dialog changes nothing.
void ReadMultiplierFile(MArray<float, 2>& Mults, MArray<float, 2>& GroupLimits, bool& Ok);

// The attribute file and the transition multiplier file a project names,
// read while bulk loading (the project load and the project file import).
// A file that cannot be read is said so by its reader and stays named; in a
// batch it ends the project (MultiplierFileOutcome).
void ReadNamedAttributeFile();
void ReadNamedMultiplierFile();

// File > Export > Multipliers > "T&ransition..." and
// File > Import > Multipliers > "&Transition...".
void MenuFileExportMultsTransition_Click();
void MenuFileImportMultsTransition_Click();

// Plugs the readers of this subsystem into the project load's file readers
// (the attribute file and the transition multiplier file), and the
// definition import of File > New and the attribute file save into the
// project commands.
void InstallFormatReaders();
