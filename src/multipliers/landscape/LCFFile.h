#pragma once
// Landscape feedback variables: the .LCF file (its reader and writer) and
// the Variation menu's command that reads and commits the feedback files.
//
// A definition row v holds fields 1..8: name, attribute index (the
// attribute's position among all attributes, categorical ones first, from
// 0), proportion of the area affected, percent breakpoints 1..4 and the
// number K of linked transition types.
#include <array>
#include <string>
#include <vector>

#include "core/model/MArray.h"
#include "core/model/Variant.h"

namespace textio {
class TextWriter;
}

namespace landscape {

// Names of the open project's numerical attributes in their order, and the
// number of categorical attributes before them.
struct NumericAttributeNames {
    std::vector<std::string> names;
    int categoricals = 0;
};
NumericAttributeNames ProjectNumericAttributes();

// The working links and type table that the reader, the variables window
// and the link dialog change; OK or the open command commits them into
// gLCFLinkTable and gTypeLCF (the model's committed type flags).
struct LCFWorking {
    MArray<int16_t, 2> links;    // (v, 0) count K, (v, 1..K) type indexes
    MArray<int16_t, 1> typeLCF;  // (t) the variable a type is linked to, 0 none
};

// Reads the file of slot 9 (asking for it unless a project is being loaded
// and that file exists) into Defs (rows 0..n, fields 0..9) and the working
// tables. Ok is true once the whole file was read; a cancel ends silently
// and leaves the working tables as they were, a failure is shown.
void ReadLCFFile(MArray<Variant, 2>& Defs, bool& Ok, LCFWorking& work);

// One grid row of the variables window: cells of columns 1..8 (index 0 unused).
using LCFGridRow = std::array<std::string, 9>;
// The .LCF layout of the rows, with the link lines from `links`.
void WriteLCFLines(textio::TextWriter& out, const std::vector<LCFGridRow>& rows,
                   const MArray<int16_t, 2>& links);
// The window's File > Save: asks for the file (slot 9) and writes it.
void SaveLCFFile(const std::vector<LCFGridRow>& rows, const MArray<int16_t, 2>& links);

// Variation > "Open landscape feedback files".
void MenuVarLCFOpen_Click();

}  // namespace landscape
