/*
 * Reads the landscape feedback multiplier file line by line into the caller's table and also, per
 * transition-type code, into a record of the texts read. While bulk loading the path comes from
 * the project's file slot; otherwise the user picks it in the Open dialog and it is stored in that
 * slot. An unknown code is thrown as the local UnknownCode and reported through
 * ReportMultiplierFile with the line number. Other KelvoErrors from reading are reported the same
 * way. `given` is filled only when the loop reaches the end of the file or a blank line.
 */
#include "formats/LFMFile.h"

#include <algorithm>
#include <string>

#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"
#include "sim/multiplier_files.h"

namespace {

constexpr int kLFMFileSlot = 10;
constexpr int kLastColumn = 6;
const char* const kTitle = "ERROR: LCF Values";
const char* const kKind = "landscape feedback multiplier (.LFM)";

struct UnknownCode {
    std::string code;
};

// An empty string also counts as blank, because find_first_not_of then returns npos; so an empty
// line ends the read just like a line of spaces or tabs.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

void ReadLFMFile(MArray<Variant, 2>& table, bool& ok, sim::FeedbackFiles* given) {
    ok = false;
    Model& m = model();
    if (!m.gBulkLoad) {
        FileDialogRequest req;
        req.filter = "LFM files (*.LFM)|*.LFM|All files (*.*)|*.*";
        req.title = "Open Landscape Feedback Multipliers";
        req.fileName = textFiles().gFileBaseName + ".LFM";
        const std::string chosen = host().files->ShowOpen(req);
        if (chosen.empty()) return;
        m.gProjectFiles(kLFMFileSlot) = chosen;
    }
    const std::string path = m.gProjectFiles(kLFMFileSlot);

    int lineNumber = 0;
    bool warned = false;
    sim::FeedbackFiles read;
    try {
        auto in = textio::TextReader::FromFile(path);
        lineNumber = 1;
        for (; !in.Eof(); ++lineNumber) {
            std::string line = in.InputText();
            if (Blank(line)) break;
            const std::string code = NextToken(line);
            if (code == "-999") continue;
            const int16_t number = GetTransTypeNumber(code);
            if (number == -1) throw UnknownCode{code};
            const int16_t idx = m.gTransTypeIndex.at(number);
            // Types not in use get neither a table cell nor an entry in the returned record.
            if (m.gTransTypeInUse.at(idx) <= 0) continue;
            sim::FeedbackFileValues& values = read[GetTransTypeCode(number)];
            values.file = path;
            // Six text slots, one per column 1..6, so column col is stored at index col - 1.
            values.values.resize(kLastColumn);
            for (int col = 1; !line.empty(); ++col) {
                const std::string value = NextToken(line);
                // A seventh token stops the rest of this line; the warning appears once per read,
                // however many lines are too long.
                if (col > kLastColumn) {
                    if (!warned)
                        MsgBox("There is a problem in the landscape feedback multiplier file. Not all of every "
                               "line will be read.",
                               mb::OKOnly, "Warning");
                    warned = true;
                    break;
                }
                // Values below 0, such as the -1 for none, leave the table cell as it was and the
                // text slot empty.
                if (textio::Val(value) >= 0) {
                    table.at(idx, col) = Variant(value);
                    values.values[static_cast<std::size_t>(col - 1)] = value;
                }
            }
        }
        ok = true;
        // Moved out only after a complete read, so a failed read leaves the caller's record
        // untouched.
        if (given) *given = std::move(read);
    } catch (const UnknownCode& u) {
        ReportMultiplierFile("\r\nThe following disturbance found in " + path + " is not listed in DISTCODE.TXT.\r\n\r\n"
                             "     Disturbance number\r\n     " + u.code +
                                 "\r\n\r\nPlease fix the file and import the project again.",
                             mb::Exclamation, kTitle, {kKind, path, lineNumber, u.code},
                             KelvoError(ErrUnknownDistCode, "ReadLFMFile", "Unknown transition type code"));
    } catch (const KelvoError& e) {
        ReportMultiplierFile("Error occurred at line " + std::to_string(std::max(lineNumber, 1)) +
                                 " while loading the landscape feedback multiplier file: " + path + "\r\n" +
                                 DescribeError(e.number, e.description),
                             mb::Exclamation, kTitle, {kKind, path, lineNumber}, e);
    }
}
