#include "formats/MultiplierFile.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/CSession.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "formats/AttributeFiles.h"
#include "formats/DefinitionCommands.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"
#include "sim/multiplier_files.h"
#include "store/ProjectFiles.h"

namespace {

const char* const kFilter = "Multiplier Files (*.mlt)|*.mlt|All files (*.*)|*.*";
// The interval table keeps at most six entries (five intervals).
constexpr int kMaxIntervalEntries = MaxTimeIntervals + 1;

bool IsBlank(const std::string& t) { return t.find_first_not_of(" \t") == std::string::npos; }

// The line without surrounding blanks (a line holds no line feed).
std::string Trimmed(std::string t) { return NextToken(t, "\n"); }

double NumberOf(std::string& rest) { return NumberField(NextToken(rest, " ")); }

void RaiseSubscript() {
    throw KelvoError(kelvo_err::SubscriptOutOfRange, "Kelvo", "Subscript out of range");
}

// Each interval's group limits are kept by its number: a start below the one
// before it would put them on other timesteps once the starts are in order.
constexpr long kErrStartFalls = -2147220983;

// Everything the file gives, before any of it reaches the model.
struct MultiplierRead {
    bool hasIntervals = false;
    MArray<int16_t, 1> intervalStarts;
    int16_t numIntervals = 0;
    MArray<float, 2> groupLimits;
    MArray<float, 2> mults;
};

// The interval line: at most six whole numbers separated by blanks.
void ReadIntervalLine(std::string line, MultiplierRead& r) {
    line = Trimmed(line);
    std::vector<int16_t> starts;
    do {
        starts.push_back(textio::CInt(NumberOf(line)));
    } while (!line.empty() && static_cast<int>(starts.size()) < kMaxIntervalEntries);
    for (std::size_t i = 1; i < starts.size(); ++i)
        if (starts[i] < starts[i - 1])
            throw KelvoError(kErrStartFalls, "ReadMultiplierFile",
                             "The interval start " + std::to_string(starts[i]) + " is lower than the one before it, " +
                                 std::to_string(starts[i - 1]));
    r.numIntervals = static_cast<int16_t>(starts.size() - 1);
    r.intervalStarts.Redim(r.numIntervals);
    for (int i = 0; i <= r.numIntervals; ++i) r.intervalStarts(i) = starts[static_cast<size_t>(i)];
}

void ReadGroupLine(std::string line, MultiplierRead& r, int maxGroups) {
    const double g = NumberOf(line);
    if (g < 0 || g > maxGroups) RaiseSubscript();
    const int group = textio::CInt(g);
    for (int col = 1; col <= 2 * r.numIntervals && !line.empty(); ++col)
        r.groupLimits(group, col) = static_cast<float>(std::floor(NumberOf(line)));
}

// One type line; types not in use (unknown codes included) are passed over.
void ReadTypeLine(std::string line, MultiplierRead& r, int n, const MArray<float, 2>& limits) {
    const Model& m = model();
    const int R = m.gNumRegions;
    // Types are named by their code text; a code the project lacks is
    // passed over like a type not in use.
    const std::string code = NextToken(line, " ");
    const int16_t number = GetTransTypeNumber(code);
    const int t = number >= 0 && m.gTransTypeIndex.InRange(number) ? m.gTransTypeIndex(number) : 0;
    if (!m.gTransTypeInUse.InRange(t) || m.gTransTypeInUse(t) != 1) return;
    for (int reg = 1; reg <= R; ++reg) r.mults(reg, t) = static_cast<float>(NumberOf(line));
    if (!line.empty()) {
        const double areaMin = NumberOf(line);
        // A line that stops after its minimum area has no maximum.
        const double areaMax = line.empty() ? -1.0 : NumberOf(line);
        if (areaMin > 0) r.mults(R + 1, t) = static_cast<float>(areaMin);
        if (areaMax > 0) r.mults(R + 2, t) = static_cast<float>(areaMax);
    }
    bool same = true;
    for (int reg = 2; reg <= R; ++reg) same = same && r.mults(reg, t) == r.mults(1, t);
    r.mults(0, t) = same ? r.mults(1, t) : -1.0f;
    if (n <= 0) return;
    const int maxGroups = limits.UBound(1);
    for (int g = 1; g <= maxGroups && g <= m.gTransGroupMembers.UBound(1); ++g) {
        if (limits(g, 1) <= 0) continue;
        bool member = false;
        for (int j = 1; j <= m.gTransGroupMembers(g, 0) && j <= m.gTransGroupMembers.UBound(2); ++j)
            member = member || m.gTransGroupMembers(g, j) == t;
        if (!member) continue;
        for (int col = 1; col <= 2 * n; ++col) r.mults(R + 2 + col, t) = limits(g, col);
        return;
    }
}

void ReadFile(const std::string& path, const MArray<float, 2>& groupLimitsNow, MultiplierRead& r,
              int& lineNumber) {
    const Model& m = model();
    const int R = m.gNumRegions, T = m.gNumTransTypes;
    const int maxGroups = session().MaxDistGrps;
    auto in = textio::TextReader::FromFile(path);
    auto next = [&] {
        std::string t = in.InputText();
        lineNumber = in.LineNumber();
        return t;
    };
    std::string line = next();
    r.hasIntervals = Trimmed(line) == "-999";
    if (r.hasIntervals) {
        ReadIntervalLine(next(), r);
        r.groupLimits.Redim(maxGroups, 2 * r.numIntervals);
        for (int g = 1; g <= maxGroups; ++g)
            for (int col = 1; col <= 2 * r.numIntervals; ++col) r.groupLimits(g, col) = -1.0f;
        line = in.Eof() ? std::string() : next();
        while (!IsBlank(line) && Trimmed(line) != "-9999") {
            ReadGroupLine(line, r, maxGroups);
            line = in.Eof() ? std::string() : next();
        }
    }
    const int n = r.numIntervals;
    r.mults.Redim(R + 2 + 2 * n, T);
    for (int t = 1; t <= T; ++t) r.mults(R + 1, t) = r.mults(R + 2, t) = -1.0f;
    if (Trimmed(line) == "-9999") line = in.Eof() ? std::string() : next();
    const MArray<float, 2>& limits = r.hasIntervals ? r.groupLimits : groupLimitsNow;
    while (!IsBlank(line)) {
        ReadTypeLine(line, r, n, limits);
        if (in.Eof()) break;
        line = next();
    }
}

}  // namespace

void WriteMultiplierLines(textio::TextWriter& out, const MArray<float, 2>& mults,
                          const MArray<float, 2>& groupLimits) {
    const Model& m = model();
    const int n = m.gNumIntervals;
    if (n >= 1) {
        out.Int(-999).EndLine();
        for (int i = 0; i <= n; ++i) out.Int(m.gIntervalStarts.at(i));
        out.EndLine();
        for (int g = 1; g <= session().MaxDistGrps && g <= groupLimits.UBound(1); ++g) {
            if (!(groupLimits(g, 1) > 0)) continue;
            out.Int(g);
            for (int col = 1; col <= 2 * n; ++col) out.Single(groupLimits.at(g, col));
            out.EndLine();
        }
        out.Int(-9999).EndLine();
    }
    const int R = m.gNumRegions;
    for (int t = 1; t <= m.gNumTransTypes; ++t) {
        if (m.gTransTypeInUse.at(t) == 0) continue;
        const std::string code = GetTransTypeCode(m.gTypeCodeByIndex.at(t));
        if (code.empty()) continue;
        // The reader finds a type by its code's exact text, so that text is
        // written; a whole-number code keeps the print layout of a number.
        char* end = nullptr;
        const long long whole = std::strtoll(code.c_str(), &end, 10);
        if (*end == '\0' && std::to_string(whole) == code) out.Int(whole);
        else out.Text(code);
        out.Zone();
        for (int row = 1; row <= R + 2; ++row) out.Single(mults.at(row, t));
        out.EndLine();
    }
}

void TakeMultiplierFileName(const std::string& path) {
    Model& m = model();
    if (!m.gMultFileUnread) m.gMultFileName = path;
}

void SaveMultiplierFile() {
    Model& m = model();
    FileDialogRequest req;
    req.filter = kFilter;
    req.title = "Save Multipliers As";
    req.fileName = m.gMultFileName;
    try {
        const std::string path = PromptSavePath(req);
        if (path.empty()) return;
        TakeMultiplierFileName(path);
        textio::TextWriter out;
        out.Open(path);
        WriteMultiplierLines(out, m.gProbMult, m.gGroupAreaLimits);
        out.Close();
    } catch (const KelvoError&) {
        MsgBox("Error occurred while saving disturbance multiplier file", mb::OKOnly, "ERROR");
    }
}

void ReadMultiplierFile(MArray<float, 2>& Mults, MArray<float, 2>& GroupLimits, bool& Ok) {
    Model& m = model();
    std::string path = m.gMultFileName;
    if (!m.gBulkLoad) {
        FileDialogRequest req;
        req.filter = kFilter;
        req.title = "Open Multipler File";
        req.fileName = m.gMultFileName;
        path = host().files->ShowOpen(req);
        if (path.empty()) return;
    }
    MultiplierRead r;
    int lineNumber = 0;
    try {
        ReadFile(path, GroupLimits, r, lineNumber);
    } catch (const KelvoError& e) {
        Ok = false;
        if (m.gBulkLoad) m.gMultFileUnread = true;
        ReportMultiplierFile("Error occurred while reading and processing line " + std::to_string(lineNumber) +
                                 "\n of the file: " + path + "\r\n" + e.description + " (" +
                                 std::to_string(e.number) + ")",
                             mb::OKOnly, "ERROR", {"transition multiplier (.mlt)", path, lineNumber}, e);
        return;
    }
    // A file chosen becomes the project's only once it is read, and a file
    // read into a window's copy only while the project's own file was read.
    if (&Mults == &m.gProbMult) m.gMultFileUnread = false;
    TakeMultiplierFileName(path);
    if (r.hasIntervals) {
        m.gNumIntervals = r.numIntervals;
        m.gIntervalStarts = std::move(r.intervalStarts);
        GroupLimits = std::move(r.groupLimits);
    } else {
        m.gNumIntervals = 0;
    }
    Mults = std::move(r.mults);
    Ok = true;
}

void MenuFileExportMultsTransition_Click() { SaveMultiplierFile(); }

void MenuFileImportMultsTransition_Click() {
    Model& m = model();
    // The project stores the file's name: a file refused must not take its place.
    const std::string named = m.gMultFileName;
    bool ok = false;
    ReadMultiplierFile(m.gProbMult, m.gGroupAreaLimits, ok);
    // The multipliers read are the project's now: Close and Exit must ask
    // before giving them up.
    if (ok) textFileHooks().SetProjectModified(true);
    else m.gMultFileName = named;
}

void ReadNamedAttributeFile() {
    MultiplierFileOutcome([] { return ReadAttributeFile(); });
}

void ReadNamedMultiplierFile() {
    MultiplierFileOutcome([] {
        Model& m = model();
        bool ok = false;
        ReadMultiplierFile(m.gProbMult, m.gGroupAreaLimits, ok);
        return ok;
    });
}

void InstallFormatReaders() {
    ProjectFileReaders& readers = projectFileReaders();
    readers.attributeFile = ReadNamedAttributeFile;
    readers.multiplierFile = ReadNamedMultiplierFile;
    readers.allDefinitionFiles = ImportNewProjectDefinitions;
    readers.saveAttributeFile = [](bool& askName, std::string& folder) {
        return SaveAttributeFile(askName, folder);
    };
}
