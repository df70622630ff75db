#pragma once
// The files Seqforge reads and writes: YSG and YTM files (as Kelvo writes
// them), the parameter file (.PAR) and the MCM file.
#include <array>
#include <string>
#include <vector>

#include "platform/textio.h"
#include "seqforge/param_grid.h"
#include "seqforge/seqforge_data.h"
#include "seqforge/year_types.h"

namespace seqforge {

// Readers throw KelvoError (type mismatch, overflow, input past end of file)
// whose description names the line where reading stopped.

struct YsgFileEntry {
    std::string name;
    std::array<float, kNumYearTypes + 1> shares{};   // percentages / 100
    std::vector<int> codes;                          // 1000..9999, file order
};
std::vector<YsgFileEntry> ReadYsgFile(textio::TextReader& in);

struct YtmRecord {
    int code = 0;
    std::array<float, kNumYearTypes + 1> mults{};
};
// Records up to the end of the file; blank lines are no records.
std::vector<YtmRecord> ReadYtmFile(textio::TextReader& in);

// Appends the YSGs read (their codes get rows), then stores the multipliers
// of codes that a loaded YSG holds; a later record replaces an earlier one.
void AddYsgs(SeqforgeData& data, const std::vector<YsgFileEntry>& ysgs,
             const std::vector<YtmRecord>& ytm);

// The parameter file: the count, then rows 0 to 7 of every YSG column.
void WriteParFile(textio::TextWriter& out, const ParamGrid& grid, const GridValues& values);
struct ParFile {
    int count = 0;
    std::array<std::vector<std::string>, kParamRows> rows;   // count fields each
};
ParFile ReadParFile(textio::TextReader& in);

// One section per generated sequence, for YSGs 1..YsgCount (no more than
// the table holds), with the table's years.
// Sequences 1..sequences and years 1..years of the table, each at most the
// table's own.
void WriteMCM(textio::TextWriter& out, const SeqforgeData& data, const YearTypeTable& table, int years,
              int sequences);
// What WriteMCM writes for these sizes, in bytes, at least.
uint64_t McmFileBytes(const SeqforgeData& data, int ysgs, int sequences, int years);

}  // namespace seqforge
