/*
 * Reads and writes the .TRD trend file, and moves trend data between the working table (type index
 * by timestep) and the point tables gTrendValues / gTrendSteps. ReadTrendFile picks the path,
 * re-dimensions the table and lets ReadRecords fill it one line per type. An unknown code or a
 * read error becomes a report naming the file and the line reached. WriteTrendLines writes the
 * table back, and SaveTrendFile wraps it with a save dialog. TrendTableFromPoints and
 * TrendPointsFromTable convert in either direction, keeping at most kMaxTrendPoints points per
 * type.
 */
#include "multipliers/landscape/TrendFile.h"

#include <string>

#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"
#include "sim/multiplier_files.h"

namespace landscape {

namespace {

// The point columns kept per type: TrendPointsFromTable stops filling at this count and
// TrendTableFromPoints reads no further.
constexpr int kMaxTrendPoints = 100;
const char* const kOpenFilter = "Trend info files (*.TRD)|*.TRD|All files (*.*)|*.*";
const char* const kTitle = "ERROR: Trend information file";
const char* const kKind = "trend (.TRD)";

// Thrown by TypeIndexOf so that ReadTrendFile can report the unknown code apart from ordinary read
// errors.
struct UnknownCode {
    std::string code;
};

// A negative type number means the code is unknown, so it throws rather than indexing
// gTransTypeIndex with it.
int16_t TypeIndexOf(const std::string& code) {
    const Model& m = model();
    const int16_t number = GetTransTypeNumber(code);
    if (number < 0) throw UnknownCode{code};
    return m.gTransTypeIndex.at(number);
}

// An index outside gTransTypeInUse counts as not in use instead of failing.
bool InUse(int t) {
    const Model& m = model();
    return m.gTransTypeInUse.InRange(t) && m.gTransTypeInUse(t) >= 1;
}

// Each line is a code followed by step/value pairs, so "AB 0 1.5 10 0.8" sets (t,0) and (t,10).
// record counts the lines consumed so that a caught error can name the failing line.
void ReadRecords(textio::TextReader& in, TrendTable& values, int& record) {
    while (!in.Eof()) {
        std::string line = in.InputText();
        ++record;
        std::string rest = NextToken(line, "\n");  // trimmed
        // An empty trimmed line ends the read, and any lines after it are ignored.
        if (rest.empty()) break;
        const int t = TypeIndexOf(NextToken(rest, " "));
        // The code is checked before this test, so an unknown code fails even on a line that would
        // be skipped.
        if (!InUse(t)) continue;
        while (!rest.empty()) {
            const std::string stepText = NextToken(rest, " ");
            // A step with no value after it is dropped.
            if (rest.empty()) break;  // a lone last token
            const std::string valueText = NextToken(rest, " ");
            const int step = textio::CInt(NumberField(stepText));
            const double v = NumberField(valueText);
            // ReadTrendFile reports this as a read error at the current record.
            if (step < 0 || step > MaxTimesteps)
                throw KelvoError(kelvo_err::SubscriptOutOfRange, "Kelvo", "Subscript out of range");
            // Negative values leave the cell Empty. Kept values are stored as the text the file
            // gave.
            if (v >= 0) values.at(t, step) = valueText;
        }
    }
}

}  // namespace

// The path is written to slot 8 before the read, so a failed read still leaves it recorded. A
// cancel returns before the table is touched.
void ReadTrendFile(TrendTable& values, bool& ok) {
    Model& m = model();
    ok = false;
    if (!m.gBulkLoad) {
        FileDialogRequest req;
        req.filter = kOpenFilter;
        req.title = "Open Trend Information";
        req.fileName = textFiles().gFileBaseName + ".TRD";
        const std::string chosen = host().files->ShowOpen(req);
        if (chosen.empty()) return;
        m.gProjectFiles.at(8) = chosen;
    }
    const std::string path = m.gProjectFiles.at(8);
    values.Redim(m.gNumTransTypes, MaxTimesteps);
    int record = 0;
    try {
        auto in = textio::TextReader::FromFile(path);
        ReadRecords(in, values, record);
        ok = true;
    } catch (const UnknownCode& u) {
        ReportMultiplierFile("\r\nThe following disturbance found in " + path + " is not listed in DISTCODE.TXT.\r\n\r\n"
                             "     Disturbance number\r\n     " + u.code +
                                 "\r\n\r\nPlease fix the files and import the project again.\r\n" +
                                 DescribeError(ErrUnknownDistCode, "Unknown transition type code"),
                             mb::OKOnly | mb::Exclamation, kTitle, {kKind, path, record, u.code},
                             KelvoError(ErrUnknownDistCode, "ReadTrendFile", "Unknown transition type code"));
    } catch (const KelvoError& e) {
        // record 0 means no line was read, so the failure happened while opening the file.
        const std::string head = record == 0
                                     ? "Error opening the trend information file: " + path + "."
                                     : "Error reading file " + path + " at line " + std::to_string(record) + ".";
        ReportMultiplierFile(head + "\r\n" + e.description + " (" + std::to_string(e.number) + ")",
                             mb::OKOnly | mb::Exclamation, kTitle, {kKind, path, record}, e);
    }
}

// A type gets a line only when it is in use and has at least one non-empty step. Its code is
// written once, before the first step/value pair.
void WriteTrendLines(textio::TextWriter& out, const TrendTable& values) {
    const Model& m = model();
    for (int t = 1; t <= m.gNumTransTypes && t <= values.UBound(1); ++t) {
        if (!InUse(t)) continue;
        bool any = false;
        for (int y = 0; y <= values.UBound(2); ++y) {
            const Variant& v = values(t, y);
            if (v.isEmpty()) continue;
            if (!any) out.Raw(GetTransTypeCode(m.gTypeCodeByIndex.at(t)));
            any = true;
            out.Int(y);
            // Text values go out exactly as read. Numeric values are formatted as doubles.
            if (v.isText()) out.Raw(v.text());
            else out.Double(v.toNumber());
        }
        if (any) out.EndLine();
    }
}

// Slot 8 takes the new path before the write, so it stays recorded even if the write fails. Any
// KelvoError is shown only as a generic message.
void SaveTrendFile(const TrendTable& values) {
    Model& m = model();
    FileDialogRequest req;
    req.filter = "TRD files (*.TRD)|*.TRD|All files (*.*)|*.*";
    req.title = "Save Trend Information As";
    req.fileName = textFiles().gFileBaseName + ".TRD";
    try {
        const std::string path = PromptSavePath(req);
        if (path.empty()) return;
        m.gProjectFiles.at(8) = path;
        textio::TextWriter out;
        out.Open(path);
        WriteTrendLines(out, values);
        out.Close();
    } catch (const KelvoError&) {
        MsgBox("Error occurred while saving file", mb::OKOnly, "ERROR");
    }
}

// Each stored point lands at its timestep. Steps outside 0..MaxTimesteps are dropped, and when two
// points share a step the later k wins.
TrendTable TrendTableFromPoints() {
    const Model& m = model();
    TrendTable values(m.gNumTransTypes, MaxTimesteps);
    for (int t = 1; t <= m.gNumTransTypes && t <= m.gTrendValues.UBound(1); ++t) {
        for (int k = 1; k <= kMaxTrendPoints && k <= m.gTrendValues.UBound(2); ++k) {
            const Variant& v = m.gTrendValues(t, k);
            if (v.isEmpty()) continue;
            const int step = m.gTrendSteps(t, k);
            if (step >= 0 && step <= MaxTimesteps) values(t, step) = v;
        }
    }
    return values;
}

// Points are numbered from 1 in ascending timestep order. With inUseOnly, types not in use get no
// points written.
void TrendPointsFromTable(const TrendTable& values, bool inUseOnly) {
    Model& m = model();
    m.gTrendValues.Redim(m.gNumTransTypes, kMaxTrendPoints);
    m.gTrendSteps.Redim(m.gNumTransTypes, kMaxTrendPoints);
    for (int t = 1; t <= m.gNumTransTypes && t <= values.UBound(1); ++t) {
        if (inUseOnly && !InUse(t)) continue;
        int k = 0;
        for (int y = 0; y <= values.UBound(2) && k < kMaxTrendPoints; ++y) {
            if (values(t, y).isEmpty()) continue;
            ++k;
            m.gTrendValues(t, k) = values(t, y);
            m.gTrendSteps(t, k) = static_cast<int16_t>(y);
        }
    }
}

// The point tables change only when the whole file was read, and then only for types in use.
void MenuVarTrendOpen_Click() {
    MultiplierFileOutcome([] {
        TrendTable values;
        bool ok = false;
        ReadTrendFile(values, ok);
        if (ok) TrendPointsFromTable(values, true);
        return ok;
    });
}

}  // namespace landscape
