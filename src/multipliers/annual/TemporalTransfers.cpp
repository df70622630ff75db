/*
 * Moves temporal multipliers between gTemporalMults, files and the database. Each import first
 * asks when the table already holds a multiplier other than 1, then takes a path and keeps a copy
 * of the table before redimensioning it with RedimTemporalMultipliers and reading. Any exception
 * swaps the copy back and shows one message. The MCM reader walks tokens through TokenLines, while
 * the CSV reader hands bounds and a store callback to ReadTempMultCSVLines. The export writes the
 * project's database rows whose multiplier is not 1.
 */
#include "multipliers/annual/TemporalTransfers.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/TextFileContext.h"
#include "multipliers/annual/TemporalMults.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"
#include "store/TemporalMultiplierTable.h"

namespace {

// Before an import replaces multipliers that are in use.
bool ConfirmReplace() {
    const Model& m = model();
    const RunSettings& rs = runSettings();
    // Only entries within the run settings' simulations and timesteps are checked; when all of
    // them are 1, nothing is lost and no question is asked.
    if (!TempMultsDifferFromOne(m.gTemporalMults, rs.gNumberMC, rs.gYears, m.gNumTransTypes)) return true;
    return MsgBox("Are you sure you want to replace all existing Temporal Multipliers ?", mb::YesNo | mb::Question,
                  "Temporal Multiplier Load MCM Confirmation") == mb::Yes;
}

std::string OpenDialog(const char* filter, const char* title) {
    FileDialogRequest req;
    req.filter = filter;
    req.title = title;
    return host().files->ShowOpen(req);
}

// Tokens of the file's lines in order; a line that runs out of tokens
// continues on the next (the print layout's Tab moves long values there).
class TokenLines {
public:
    explicit TokenLines(textio::TextReader& file) : file_(file) {}
    // A fresh line, its first token taken.
    std::string First() {
        line_ = file_.LineInput();
        return Take();
    }
    // A line that holds something, after blank lines; "" at the end.
    bool SkipBlankLines() {
        // The non-blank line stays in line_, so the caller takes its first token with
        // FirstOfCurrent rather than reading a fresh line.
        while (!file_.Eof()) {
            line_ = file_.LineInput();
            if (line_.find_first_not_of(" \t") != std::string::npos) return true;
        }
        return false;
    }
    std::string FirstOfCurrent() { return Take(); }
    std::string Next() { return Take(); }
    // Reads further lines only while the current one has no tokens left, so a group's codes or
    // values may spread over several lines.
    std::string NextAcrossLines() {
        while (line_.empty()) line_ = file_.LineInput();
        return Take();
    }
    bool LineEmpty() const { return line_.empty(); }
    // The token taken last, for the place of a failure.
    const std::string& Last() const { return last_; }

private:
    // Every token passes through here, so Last names the token read just before a failure.
    std::string Take() { return last_ = NextToken(line_); }

    textio::TextReader& file_;
    std::string line_;
    std::string last_;
};

double Number(const std::string& token) { return NumberField(token); }
int16_t Whole(const std::string& token) { return textio::CInt(NumberField(token)); }

}  // namespace

// Each section starts with a line holding the timestep count and the iteration k; groups follow
// until a line starting with -999 or the end of the file. A group is a line of a first token, the
// name and the member count, then a codes line after a leading 0, then one line per timestep
// holding its number y and one value per member.
TempMultMCMCounts ReadTempMultsMCM(textio::TextReader& file) {
    Model& m = model();
    const RunSettings& rs = runSettings();
    TempMultMCMCounts c;
    TokenLines in(file);
    std::vector<int16_t> members;
    try {
        while (in.SkipBlankLines()) {
            const int16_t years = Whole(in.FirstOfCurrent());
            const int16_t k = Whole(in.Next());
            while (!file.Eof()) {
                if (Number(in.First()) == -999) break;
                in.Next();   // the group's name
                const int16_t count = Whole(in.Next());
                in.First();  // the leading 0 of the codes line
                // A negative count gives an empty group; the -1 fill is overwritten by the lookups
                // below.
                members.assign(static_cast<size_t>(std::max<int16_t>(count, 0)), -1);
                // An unknown code stays -1; its values are still read so the tokens stay in step,
                // and they are counted as skipped.
                for (int16_t& number : members) number = GetTransTypeNumber(in.NextAcrossLines());
                for (int i = 0; i < years; ++i) {
                    const int16_t y = Whole(in.First());
                    for (const int16_t number : members) {
                        // Values pass through float, so they are stored at single precision.
                        const float v = static_cast<float>(Number(in.NextAcrossLines()));
                        const bool known = number != -1, simOk = k <= rs.gNumberMC, yearOk = y <= rs.gYears;
                        // Index 0 carries no multiplier and a negative one has no entry.
                        const bool simFrom1 = k >= 1, yearFrom1 = y >= 1;
                        if (known && simOk && yearOk && simFrom1 && yearFrom1) {
                            // gTransTypeIndex turns the type number into the table's third index.
                            m.gTemporalMults.at(k, y, m.gTransTypeIndex.at(number)) = v;
                            ++c.loaded;
                            continue;
                        }
                        // One value can fail several tests, so the reasons may add up to more than
                        // skipped: k = 400 with 300 simulations and an unknown code counts under
                        // both.
                        ++c.skipped;
                        c.unknownCode += !known;
                        c.simulationTooHigh += !simOk;
                        c.timestepTooHigh += !yearOk;
                        c.simulationBelowOne += !simFrom1;
                        c.timestepBelowOne += !yearFrom1;
                    }
                }
            }
        }
    } catch (const KelvoError& e) {
        // Only a KelvoError is rewrapped with the line number and the last token; other exceptions
        // pass on unchanged.
        throw PlacedError(e, file.LineNumber(), in.Last());
    }
    return c;
}

bool ImportTempMultsMCM() {
    if (!ConfirmReplace()) return false;
    const std::string path = OpenDialog("Temporal Multipliers files (*.mcm)|*.mcm|All files (*.*)|*.*",
                                        "Import Temporal Mulitpliers");
    if (path.empty()) return false;
    Model& m = model();
    MArray<double, 3> kept = m.gTemporalMults;
    try {
        textio::TextReader file = textio::TextReader::FromFile(path);
        // Runs only after the file has opened; whichever step throws, the catch below restores
        // kept.
        RedimTemporalMultipliers(0, 0, 0, 1);
        const TempMultMCMCounts c = ReadTempMultsMCM(file);
        std::string s = "Successfully loaded " + std::to_string(c.loaded) + " Temporal Multipliers.";
        // Skip reasons are listed only when something was skipped; the below-one lines come from
        // BelowOneReasons.
        if (c.skipped > 0)
            s += "\r\n\r\n" + std::to_string(c.skipped) + " multipliers skipped due to errors, including:\r\n" +
                 std::to_string(c.unknownCode) + " Probabilistic Transition Type Code unrecognized\r\n" +
                 std::to_string(c.simulationTooHigh) +
                 " Simulation greater than Run Settings / Number of Simulations\r\n" +
                 std::to_string(c.timestepTooHigh) + " Timestep greater than Run Settings / Number of Timesteps" +
                 BelowOneReasons(c.simulationBelowOne, c.timestepBelowOne, "");
        MsgBox(s, mb::Information, "Import Temporal Multipliers (MCM) Complete.");
        return true;
    } catch (const std::exception& e) {
        m.gTemporalMults.swap(kept);
        // A KelvoError supplies its description and number, and any other exception its what() and
        // 0; a PlacedError adds where in the file the read stopped.
        const auto* ke = dynamic_cast<const KelvoError*>(&e);
        const auto* placed = dynamic_cast<const PlacedError*>(&e);
        MsgBox("The following error occurred while loading the Temporal Multipliers (MCM) file. \r\n" +
                   std::string(ke ? ke->description : e.what()) + "(" +
                   std::to_string(ke ? ke->number : 0L) + ")" +
                   (placed ? "\r\n\r\n" + FailurePlace(path, placed->line, placed->number, placed->token) : ""),
               mb::Exclamation, "Import Temporal Multipliers (MCM) Error");
        return false;
    }
}

bool ImportTempMultsCSV() {
    if (!ConfirmReplace()) return false;
    const std::string path = OpenDialog(kTempMultFileFilter, "Import Temporal Multipliers (CSV)");
    if (path.empty()) return false;
    Model& m = model();
    const RunSettings& rs = runSettings();
    MArray<double, 3> kept = m.gTemporalMults;
    try {
        RedimTemporalMultipliers(0, 0, 0, 1);
        textio::TextReader file = textio::TextReader::FromFile(path);
        CheckTempMultCSVHeader(file);
        // Within the run settings, so the table is never grown here.
        const int S = std::min<int>(rs.gNumberMC, m.gTemporalMults.UBound(1));
        const int Y = std::min<int>(rs.gYears, m.gTemporalMults.UBound(2));
        const TempMultCSVCounts c =
            ReadTempMultCSVLines(file, S, Y, [&m](int16_t t, int16_t s, int16_t y, double v) {
                // The type the reader passes is used as the third index directly, with no
                // gTransTypeIndex lookup as in the MCM read.
                m.gTemporalMults.at(s, y, t) = v;
            });
        MsgBox(TempMultCSVSummary(c, "imported", "Run Settings / Number of Simulations",
                                  "Run Settings / Number of Timesteps"),
               mb::Information, "Load Temporal Multipliers (CSV) Complete.");
        return true;
    } catch (const std::exception& e) {
        m.gTemporalMults.swap(kept);
        MsgBox(e.what(), mb::Exclamation, "Import Temporal Multipliers (CSV) Error");
        return false;
    }
}

bool ExportTempMultsCSV() {
    FileDialogRequest req;
    req.filter = kTempMultFileFilter;
    req.title = "Export Temporal Multipliers";
    req.fileName = kTempMultFileName;
    textio::TextWriter out;
    try {
        const std::string path = PromptSavePath(req);
        if (path.empty()) return false;
        std::error_code ignored;
        // Removing an existing file first makes the export replace it; a failed removal is ignored
        // and left to Open.
        std::filesystem::remove(path, ignored);
        out.Open(path);
        WriteTempMultCSVHeader(out);
        // One row per stored multiplier of the project, ordered by type, simulation and timestep,
        // which is the order the file's lines come out in.
        Recordset rows = DbQuery(
            "SELECT pt.Name, ml.Simulation, ml.TimeStep, ml.Multiplier"
            " FROM TemporalMultiplier ml INNER JOIN ProbabilisticTransitionType pt"
            "   ON ml.ProbabilisticTransitionTypeID = pt.ProbabilisticTransitionTypeID"
            " WHERE pt.ProjectID = ?"
            " ORDER BY pt.ProbabilisticTransitionType, ml.Simulation, ml.TimeStep",
            {model().gProjectID});
        long count = 0;
        for (; !rows.Eof(); rows.MoveNext(), ++count) {
            const double v = rows.Fields(3).AsDouble();
            // A multiplier of exactly 1 is not written, matching ConfirmReplace, which treats 1 as
            // no multiplier.
            if (v == 1.0) continue;
            WriteTempMultCSVLine(out, rows.Fields(0).AsText(), rows.Fields(1).AsInt(), rows.Fields(2).AsInt(), v);
        }
        out.Close();
        MsgBox("Successfully exported " + std::to_string(count) + " Temporal Multipliers.", mb::Information,
               "Export Temporal Multipliers (CSV) Complete");
        return true;
    } catch (const std::exception& e) {
        // A failure at any step, from the dialog to the close, ends here with one message.
        MsgBox(e.what(), mb::Exclamation, "Export Temporal Multipliers (CSV) Error");
        return false;
    }
}
