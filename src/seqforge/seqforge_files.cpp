/*
 * Reads YSG, YTM and parameter text files through textio readers, merges YSG entries and YTM
 * records into SeqforgeData, and writes parameter and MCM files. Each reader runs inside WithLine,
 * so any KelvoError it throws is rethrown with the reader's current line number added. Numbers are
 * checked with IsNumberText before conversion; WholeFromText and ReadSingle add range and float
 * checks. AddYsgs assigns member rows from the YSG entries first, then stores only the multipliers
 * of codes a loaded YSG holds.
 */
#include "seqforge/seqforge_files.h"

#include <cfloat>
#include <cmath>
#include <algorithm>

#include "platform/kelvo_error.h"

namespace seqforge {

namespace {

using textio::TextReader;
using textio::TextWriter;

// Runs a reader and names the line where it stopped in any failure.
template <class F>
auto WithLine(TextReader& in, F&& body) -> decltype(body()) {
    try {
        // Only KelvoError is reworded, keeping its number and source; other exceptions pass
        // through unchanged.
        return body();
    } catch (const KelvoError& e) {
        throw KelvoError(e.number, e.source,
                         e.description + " (line " + std::to_string(in.LineNumber()) + ")");
    }
}

double NumberFromText(const std::string& t, const char* what) {
    // A text that is not a number becomes a type mismatch naming what was expected, rather than
    // being converted.
    if (!textio::IsNumberText(t))
        throw KelvoError(kelvo_err::TypeMismatch, "Main",
                         std::string("Type mismatch: ") + what + " expected, found \"" + t + "\"");
    return textio::Val(t);
}

double ReadNumber(TextReader& in, const char* what) {
    return NumberFromText(in.InputNumberText(), what);
}

int WholeFromText(const std::string& t, const char* what, int lo, int hi) {
    const double v = NumberFromText(t, what);
    // Fractions and values out of range are refused; for example, "2.5", or 10000 where a code
    // must be 1000..9999.
    if (v != std::floor(v) || v < lo || v > hi)
        throw KelvoError(kelvo_err::TypeMismatch, "Main",
                         std::string(what) + " must be a whole number from " + std::to_string(lo) +
                             " to " + std::to_string(hi) + ", found " + t);
    return static_cast<int>(v);
}

int ReadWhole(TextReader& in, const char* what, int lo, int hi) {
    return WholeFromText(in.InputNumberText(), what, lo, hi);
}

float ReadSingle(TextReader& in, const char* what) {
    const double v = ReadNumber(in, what);
    // Values beyond float range become an Overflow error instead of being narrowed by the cast.
    if (std::fabs(v) > FLT_MAX)
        throw KelvoError(kelvo_err::Overflow, "Main", std::string("Overflow: ") + what);
    return static_cast<float>(v);
}

}  // namespace

std::vector<YsgFileEntry> ReadYsgFile(TextReader& in) {
    return WithLine(in, [&] {
        const int n = ReadWhole(in, "number of YSGs", 0, 32767);
        std::vector<YsgFileEntry> ysgs(static_cast<size_t>(n));
        for (auto& ysg : ysgs) {
            ysg.name = in.InputText();
            for (int k = 1; k <= kNumYearTypes; ++k)
                ysg.shares[k] = ReadSingle(in, "percentage of years") / 100.0f;
            const int members = ReadWhole(in, "member count", 0, 32767);
            ysg.codes.reserve(static_cast<size_t>(members));
            for (int j = 0; j < members; ++j)
                ysg.codes.push_back(ReadWhole(in, "transition-type code", kMinCode, kMaxCode));
        }
        return ysgs;
    });
}

std::vector<YtmRecord> ReadYtmFile(TextReader& in) {
    return WithLine(in, [&] {
        std::vector<YtmRecord> records;
        while (!in.Eof()) {
            const std::string code = in.InputNumberText();
            // Eof is checked again before the next record, so trailing blank lines end the loop
            // cleanly.
            if (code.empty()) continue;   // a blank line is no record
            YtmRecord rec;
            // The code is read as text first so that a blank line can be told apart from a bad
            // number.
            rec.code = WholeFromText(code, "transition-type code", kMinCode, kMaxCode);
            for (int k = 1; k <= kNumYearTypes; ++k)
                rec.mults[k] = ReadSingle(in, "year-type multiplier");
            records.push_back(rec);
        }
        return records;
    });
}

void AddYsgs(SeqforgeData& data, const std::vector<YsgFileEntry>& ysgs,
             const std::vector<YtmRecord>& ytm) {
    for (const auto& entry : ysgs) {
        Ysg ysg;
        ysg.name = entry.name;
        ysg.shares = entry.shares;
        ysg.members.reserve(entry.codes.size());
        // A code already met keeps its row, so a code in two YSGs shares one row and one set of
        // multipliers.
        for (int code : entry.codes) ysg.members.push_back(data.RowOfCode(code));
        data.ysgs.push_back(std::move(ysg));
    }
    // Covers every loaded YSG, not only the ones just added; rows left over from forgotten YSGs
    // stay unheld and keep zero multipliers.
    std::vector<bool> held(data.MemberCodes.size(), false);
    for (size_t y = 1; y < data.ysgs.size(); ++y)
        for (int row : data.ysgs[y].members) held[static_cast<size_t>(row)] = true;
    for (const auto& rec : ytm) {
        const int row = data.CodeRow[static_cast<size_t>(rec.code)];
        // Records for codes without a row, or for rows no YSG holds, are skipped; a later record
        // for the same code overwrites an earlier one.
        if (row != 0 && held[static_cast<size_t>(row)]) data.YtmMults[static_cast<size_t>(row)] = rec.mults;
    }
}

void WriteParFile(TextWriter& out, const ParamGrid& grid, const GridValues& values) {
    const int count = grid.cols() - 1;
    // After the count come the names row and the Random row, then rows 2 to 7 written from the
    // floored values rather than the cell texts.
    out.Int(count).EndLine();
    for (int c = 1; c <= count; ++c) out.WriteText(grid.cell(RowName, c));
    out.WriteEnd();
    for (int c = 1; c <= count; ++c) out.WriteText(values.cols[c].random);
    out.WriteEnd();
    for (int r = RowMinOutbreak; r <= RowPrePost; ++r) {
        for (int c = 1; c <= count; ++c) out.WriteInt(values.cols[c].value[r]);
        out.WriteEnd();
    }
}

ParFile ReadParFile(TextReader& in) {
    return WithLine(in, [&] {
        ParFile par;
        par.count = ReadWhole(in, "number of YSGs", 0, 32767);
        // Rows are read in the order WriteParFile writes them; rows 0 and 1 stay text, and the
        // number rows are turned back into text so they can go into grid cells.
        for (int r = RowName; r <= RowPrePost; ++r) {
            auto& fields = par.rows[r];
            fields.reserve(static_cast<size_t>(par.count));
            for (int k = 0; k < par.count; ++k) {
                if (r <= RowRandom)
                    fields.push_back(in.InputText());
                else
                    fields.push_back(textio::DoubleText(ReadNumber(in, "parameter value")));
            }
        }
        return par;
    });
}

void WriteMCM(TextWriter& out, const SeqforgeData& data, const YearTypeTable& table, int years,
              int sequences) {
    // The sizes asked for are clamped to what the table holds.
    years = std::min(years, table.years());
    sequences = std::min(sequences, table.sequences());
    const int ysgCount = std::min(data.YsgCount(), table.ysgs());
    for (int s = 1; s <= sequences; ++s) {
        // Each sequence section starts with the years and the sequence number. Each YSG then gets
        // a header with its index, quoted name and member count, a line of member codes at tab
        // stops 8, 16 and so on, and one line per year.
        out.Int(years).Int(s).EndLine();
        for (int y = 1; y <= ysgCount; ++y) {
            const Ysg& ysg = data.ysgs[static_cast<size_t>(y)];
            const int members = static_cast<int>(ysg.members.size());
            out.Int(y).Text("\"" + ysg.name + "\" ").Int(members).EndLine();
            out.Int(0);
            for (int j = 1; j <= members; ++j)
                out.Tab(8 * j).Int(data.MemberCodes[static_cast<size_t>(ysg.members[j - 1])]);
            out.EndLine();
            for (int t = 1; t <= years; ++t) {
                // The table gives the year type of year t, which indexes each member's
                // multipliers.
                const auto type = static_cast<size_t>(table(y, s, t));
                out.Int(t);
                for (int k = 1; k <= members; ++k)
                    out.Tab(8 * k).Single(data.YtmMults[static_cast<size_t>(ysg.members[k - 1])][type]);
                out.EndLine();
            }
        }
        // -999 closes each sequence section.
        out.Text("-999").EndLine();
    }
}

uint64_t McmFileBytes(const SeqforgeData& data, int ysgs, int sequences, int years) {
    // Each member's value starts at the next tab stop of 8 columns; a line
    // ends with CR LF. The sequence and YSG headers are left out.
    uint64_t perSequence = 0;
    for (int y = 1; y <= std::min(data.YsgCount(), ysgs); ++y) {
        const uint64_t members = data.ysgs[static_cast<size_t>(y)].members.size();
        // A YSG of 3 members over 100 years counts 100 × (3 × 8 + 4) = 2800 bytes for each
        // sequence.
        perSequence += static_cast<uint64_t>(years) * (8 * members + 4);
    }
    return perSequence * static_cast<uint64_t>(sequences);
}

}  // namespace seqforge
