#pragma once
// The landscape feedback multiplier file (.LFM): one line per transition
// type, its code and the multipliers at 0 %, the four percentages and 100 %
// (-1 for none). Lines whose first token is -999 carry nothing read here;
// a blank line ends the file.
#include "core/model/MArray.h"
#include "core/model/Variant.h"
#include "sim/landscape_multipliers.h"

// Reads the file into `table` (type index 0..gNumTransTypes, column 0..6),
// storing each value of 0 or more as the text read; other cells are left as
// they were. Unless a project is being loaded (gBulkLoad) the user picks the
// file, whose path goes into gProjectFiles slot 10. `ok` comes back true
// when the file was read to its end; false after a cancelled dialog or an
// error, which has been shown. When read to its end, `given` (when passed)
// gets the file and the texts of every type the file gave values.
void ReadLFMFile(MArray<Variant, 2>& table, bool& ok, sim::FeedbackFiles* given = nullptr);
