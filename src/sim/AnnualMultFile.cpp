/*
 * Reads one section of a multiplier sequence or MCM file into gAnnualMults, after resetting the
 * table to 1.0. Reading goes header, then one group after another: a group line, a codes line
 * turned into column indexes, and the year lines. The Tokens helper keeps the last text read, so
 * that any failure is reported with its file, line and token. An unknown code and a KelvoError
 * each produce their own report and a false result.
 */
#include "sim/AnnualMultFile.h"

#include <string>
#include <vector>

#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"
#include "sim/multiplier_files.h"

namespace {

const char* const kTitle = "ERROR:Annual Multipliers";
const char* const kKind = "annual multiplier";

struct UnknownCode {
    std::string code;
};

// The number in the token, rounded by CInt to a 16-bit whole number.
int16_t WholeField(const std::string& token) { return textio::CInt(NumberField(token)); }

// The next token of the line, kept as the last text read for the place of
// a failure.
struct Tokens {
    std::string last;
    std::string Next(std::string& line) { return last = NextToken(line); }
};

}  // namespace

bool ReadAnnualMults(textio::TextReader& file, int16_t mcFlag) {
    Model& m = model();
    const int T = m.gNumTransTypes;
    m.gAnnualMults.Redim(MaxTimesteps, T);
    for (int y = 1; y <= MaxTimesteps; ++y)
        for (int t = 1; t <= T; ++t) m.gAnnualMults(y, t) = 1.0f;

    Tokens tok;
    try {
        std::string line = file.InputText();
        // The year count is read once and applies to every group in the section.
        const int16_t years = WholeField(tok.Next(line));
        if (mcFlag != 0) tok.Next(line);   // the simulation number

        std::vector<int16_t> index;
        while (!file.Eof()) {
            line = file.InputText();
            const double k = NumberField(tok.Next(line));
            // -999 ends the section only in MCM mode; otherwise the group number is not used.
            if (mcFlag != 0 && k == -999) break;
            tok.Next(line);   // the group's name
            const int16_t count = WholeField(tok.Next(line));

            line = file.InputText();
            tok.Next(line);   // the leading 0
            // A codes line with nothing after its leading 0 ends the reading as a normal finish.
            if (line.empty()) break;
            // A count of zero or less gives no codes and no values, though the group's year lines
            // are still consumed.
            index.assign(count > 0 ? size_t(count) : 0, 0);
            for (int j = 0; j < count; ++j) {
                const std::string code = tok.Next(line);
                const int16_t number = GetTransTypeNumber(code);
                // GetTransTypeNumber gives -1 for a code it does not know, and that code goes to
                // the report below.
                if (number == -1) throw UnknownCode{code};
                index[size_t(j)] = m.gTransTypeIndex.at(number);
            }

            for (int i = 0; i < years; ++i) {
                line = file.InputText();
                const int16_t y = WholeField(tok.Next(line));
                // The year's own token is kept so a failure caused by the year can be reported
                // against it rather than against a value.
                const std::string yearText = tok.last;
                for (int j = 0; j < count; ++j) {
                    // A long value pushes the rest of a year's values onto
                    // the next line (the print layout's Tab): read on there.
                    while (line.empty() && !file.Eof()) line = file.InputText();
                    const float v = float(NumberField(tok.Next(line)));
                    // Values of years 1000 and above are read, to keep the position in the file,
                    // and then dropped.
                    if (y >= 1000) continue;
                    // When the cell is outside the table, the last-read text becomes the year's
                    // token, so any failure raised by the store below names the year.
                    if (!m.gAnnualMults.InRange(y, index[size_t(j)])) tok.last = yearText;   // the year is at fault
                    m.gAnnualMults.at(y, index[size_t(j)]) = v;
                }
            }
        }
        return true;
    } catch (const UnknownCode& u) {
        // An unknown code gets its own message and the ErrUnknownDistCode error rather than the
        // generic report.
        ReportMultiplierFile("\r\nThe following disturbance found in the annual multipliers file is not listed in "
                             "DISTCODE.TXT.\r\n\r\n     Disturbance number\r\n     " +
                                 u.code + "\r\n\r\nPlease fix the files and import the project again.",
                             mb::Exclamation, kTitle, {kKind, file.FileName(), file.LineNumber(), u.code},
                             KelvoError(ErrUnknownDistCode, "ReadAnnualMults", "Unknown transition type code"));
    } catch (const KelvoError& e) {
        // Any other error is reported with its description, its number and the place built from
        // the last token read.
        ReportMultiplierFile("The following error occurred while loading the annual multipliers file. \r\n" +
                                 e.description + "(" + std::to_string(e.number) + ")\r\n\r\n" +
                                 FailurePlace(file.FileName(), file.LineNumber(), e.number, tok.last),
                             mb::Exclamation, kTitle, {kKind, file.FileName(), file.LineNumber(), tok.last}, e);
    }
    return false;
}
