#pragma once
// Trend multipliers: the trend information file (.TRD), its reader and
// writer, and the conversion between a working table (type index by
// timestep 0..1000) and the trend tables gTrendValues / gTrendSteps.
#include "core/model/MArray.h"
#include "core/model/Variant.h"

namespace textio {
class TextWriter;
}

namespace landscape {

using TrendTable = MArray<Variant, 2>;  // (type index 0..gNumTransTypes, timestep 0..1000)

// Reads the trend file into `values` (re-dimensioned, Empty where the file
// gives nothing). Without gBulkLoad the user picks the file first, whose
// path goes into gProjectFiles slot 8. ok is true when the whole file was
// read; a cancel ends silently, a failure is shown.
void ReadTrendFile(TrendTable& values, bool& ok);

// One record per type in use with at least one value, in type-index order.
void WriteTrendLines(textio::TextWriter& out, const TrendTable& values);

// File > Save of the trends window: asks for the file (slot 8) and writes it.
void SaveTrendFile(const TrendTable& values);

// The working table of the trend tables' points.
TrendTable TrendTableFromPoints();
// gTrendValues / gTrendSteps rebuilt from the table's entries of every type
// (inUseOnly: only the types in use), ascending by timestep; a type keeps
// at most 100 points.
void TrendPointsFromTable(const TrendTable& values, bool inUseOnly);

// Variation > "Open trend information".
void MenuVarTrendOpen_Click();

}  // namespace landscape
