#pragma once
// The pathway file (.PVT) writer: the classes and transitions of every
// pathway set held, in the parameter layout, followed by the scenario,
// location and attribute files that go with it.
#include <cstdint>
#include <vector>

namespace textio {
class TextWriter;
}

// Selects the parameter layout and writes the files (the text project
// export calls it with the export folder set).
void ExportPVTFiles();
// Writes <export folder>/<project name>.PVT, then the companion files.
// Failures are reported here ("Error writing file"); returns false when
// nothing or not everything was written. A question or dialog of the
// attribute file cancelled raises KelvoError DialogCancel.
bool SavePVTFiles();
// The lines of the pathway file; raises KelvoError when a class code cannot
// be written as a whole number.
void WritePathwayLines(textio::TextWriter& out);

// Marks (1) the pathways of class `classIndex` of set `set` that the file
// carries, one line each, and counts them: every pathway with a transition
// type. marks gets elements 0..pathway count.
void GetPVTDists(int16_t& count, int16_t set, int16_t classIndex, std::vector<int16_t>& marks);
