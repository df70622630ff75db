#include "formats/ScenarioFile.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "formats/PathwaySets.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"
#include "core/StatusPanels.h"
#include "core/StoreWindows.h"

namespace {

constexpr char LF = '\n';
constexpr const char* CRLF = "\r\n";
constexpr int MaxRegionsWithoutAsking = 6;
constexpr const char* kFilter = "Scenario files (*.SCN)|*.SCN|All files (*.*)|*.*";

std::string& ScenarioPath() { return model().ScenarioHeader.FileNames[2]; }

std::string FileNameOnly(const std::string& path) {
    const std::size_t sep = path.find_last_of("\\/");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

int Sets() { return std::clamp<int>(model().ScenarioHeader.NumPVTs, 0, MaxPVTIndex); }
int Classes() { return std::clamp<int>(model().gNumClasses, 0, MaxClassSlots); }
int Paths(int p, int c) {
    const Model& m = model();
    return std::clamp<int>(m.gClassPathCount(p, c), 0, m.gPathType.UBound(3));
}

bool HasProbability(int p, int r, int c, int n) { return model().gPathProb(p, r, c, n).toNumber() > 0; }

// The lines a class gets in a region: every pathway with a probability, and
// before such a pathway every earlier one of the same type without one, so
// that a reader that matches lines to pathways by type and order puts each
// line back on the pathway it came from. The earlier ones go with
// probability 0.
std::vector<int> LinesOfClass(int p, int r, int c) {
    const Model& m = model();
    const int paths = Paths(p, c);
    std::vector<int> lines;
    for (int n = 1; n <= paths; ++n) {
        bool write = HasProbability(p, r, c, n);
        for (int later = n + 1; !write && later <= paths; ++later)
            write = m.gPathType(p, c, later) == m.gPathType(p, c, n) && HasProbability(p, r, c, later);
        if (write) lines.push_back(n);
    }
    return lines;
}

void WriteClassName(textio::TextWriter& out, int p, int c) {
    const Model& m = model();
    if (textFiles().PVTSchemaNew) {
        out.Text(ClassCodeOf(p, c));
        return;
    }
    const int16_t stage = m.gClassStage(p, c), cover = m.gClassCover(p, c);
    out.Int(stage).Text(GetStageName(stage)).Text(" ").Text(GetCoverTypeCode(cover)).Text(" ");
    out.Text(GetCoverTypeName(cover));
}

void WriteTransitionLine(textio::TextWriter& out, int p, int r, int c, int n) {
    const Model& m = model();
    const int16_t type = m.gPathType(p, c, n);
    const double prob = HasProbability(p, r, c, n) ? m.gPathProb(p, r, c, n).toNumber() : 0.0;
    out.Tab(8).Text(GetTransTypeCode(type)).Text(" ").Text(GetDistName(type)).Zone();
    out.Double(textFiles().PVTSchemaNew ? prob : prob * 100).Zone();
    out.Int(m.gPathAgeRange(0, p, r, c, n)).Int(m.gPathAgeRange(1, p, r, c, n));
    out.Int(m.gPathMinTSD(p, r, c, n)).EndLine();
}

// ---- reading ----------------------------------------------------------------

// A failure of the reader's own, composed into the file's message later.
struct ScenarioFailure {
    long number;
    std::string detail;
};

[[noreturn]] void Fail(long number, const std::string& detail) { throw ScenarioFailure{number, detail}; }

// The region arrays afresh for the region count. Every region has the
// default area from the start, as File > New gives it and as the next load
// reads a region stored without one, so a run takes the same area before
// and after a save.
void RedimRegions() {
    RedimModelArrays(3);
    Model& m = model();
    for (int r = 1; r <= m.gNumRegions; ++r) m.gRegionArea(r) = 100.0f;
}

std::string FixTheFile() { return std::string(1, LF) + CRLF + "Please fix the Scenario file and import the project again."; }

// The items of a line, split at blanks and tabs.
int ItemCount(std::string line) {
    int count = 0;
    while (!NextToken(line).empty()) ++count;
    return count;
}

class ScenarioReader {
public:
    ScenarioReader(textio::TextReader& in, bool& missingSpace) : in_(in), missingSpace_(missingSpace) {}
    void Read();

private:
    std::string NextLine();
    std::string NextNonEmptyLine();
    std::string Item(std::string& line);
    bool NewerLayout(const std::string& classLine);
    void ReadClass(int region);
    void ReadTransition(int region, int p, int c, std::string& warning);

    textio::TextReader& in_;
    bool& missingSpace_;  // the older-layout class line in hand lacked a blank
    // The file's layout, once its first class line told it.
    std::optional<bool> newer_;
    // Pathways already given a line in the region being read, (p, c, n).
    MArray<uint8_t, 3> taken_;
};

std::string ScenarioReader::NextLine() {
    ++textFiles().FileLineNumber;
    missingSpace_ = false;
    return in_.InputText();
}

std::string ScenarioReader::NextNonEmptyLine() {
    for (;;) {
        std::string line = NextLine();
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos) return line.substr(first);
    }
}

// The next item of an older-layout class line, noting when no blank is left.
std::string ScenarioReader::Item(std::string& line) {
    std::string probe = line;
    ReplaceChar(probe, "\t", " ");
    const auto first = probe.find_first_not_of(' ');
    if (first == std::string::npos || probe.find(' ', first) == std::string::npos) missingSpace_ = true;
    return NextToken(line);
}

void ScenarioReader::Read() {
    Model& m = model();
    ScenarioHeaderRecord& h = m.ScenarioHeader;
    TextFileState& tf = textFiles();

    h.ScenarioTitle = in_.InputText();
    tf.FileLineNumber = 1;
    ++tf.FileLineNumber;
    h.ScenarioNumber = textio::CInt(in_.InputNumber());
    std::string rest = in_.InputText();
    h.ScenarioName = NextToken(rest);
    h.FirstYear = textio::CInt(textio::Val(NextToken(rest)));
    h.LastYear = textio::CInt(textio::Val(NextToken(rest)));
    int16_t regions = textio::CInt(textio::Val(NextToken(rest)));
    const int16_t years = std::min<int16_t>(h.LastYear, MaxTimesteps);
    runSettings().gYears = years;
    m.gMultOptions(0) = years;

    if (regions > MaxRegionsWithoutAsking &&
        MsgBox(std::string("There are more than 6 management regions in this scenario file. ") +
                   "On some computers, it may be difficult to view or edit the probabilities in all regions. " +
                   LF + "Do you wish to limit number of management regions to 6?" + LF +
                   "(Note that any management regions that are not used will not be saved with the new "
                   "scenario file.)",
               mb::YesNo, "WARNING") == mb::Yes)
        regions = MaxRegionsWithoutAsking;
    // A file without regions leaves nothing to run on.
    if (regions < 1) throw KelvoError(kelvo_err::SubscriptOutOfRange, "ReadScenarioFile", "Subscript out of range");

    m.gNumRegions = regions;
    m.gRegionNames.Redim(regions);
    RedimRegions();
    runSettings().gUseMult = false;

    if (!in_.Eof()) {
        for (int i = 1; i <= regions; ++i) {
            std::string line = NextNonEmptyLine();
            NextToken(line);  // the number the file gives the region
            m.gRegionNames(i) = NextToken(line);
            // The stored transitions find their region by its name: two
            // regions of one name would share them after a save.
            for (int j = 1; j < i; ++j)
                if (m.gRegionNames(j) == m.gRegionNames(i))
                    Fail(ErrDuplicateRegion, std::string(CRLF) + CRLF +
                                                 "The following region is named twice in your scenario file." + LF +
                                                 "Region  " + m.gRegionNames(i) + FixTheFile());
            const int classes = textio::CInt(textio::Val(NextToken(line)));
            taken_.Redim(MaxPVTIndex, MaxClassSlots, m.gMaxPathways);
            for (int k = 1; k <= classes; ++k) ReadClass(i);
        }
    }
    m.gCurRegion = 1;
}

// The file tells its own layout, whatever file was read or written before
// in the session: a class line names its class by its code in the newer
// layout (set number, set name, code, count) and by stage and cover type in
// the older one (seven items). The first class line decides for the file.
bool ScenarioReader::NewerLayout(const std::string& classLine) {
    if (!newer_) newer_ = ItemCount(classLine) == 4;
    return *newer_;
}

void ScenarioReader::ReadClass(int region) {
    Model& m = model();
    std::string line = NextNonEmptyLine();
    const bool newer = NewerLayout(line);
    std::string setText, setName, code;
    int16_t stage = 0, cover = 0;
    if (newer) {
        setText = NextToken(line);
        setName = NextToken(line);
        code = NextToken(line);
    } else {
        setText = Item(line);
        setName = Item(line);
        const std::string stageText = Item(line);
        Item(line);  // stage name
        const std::string coverText = Item(line);
        Item(line);  // cover-type name
        stage = textio::CInt(textio::Val(stageText));
        cover = textio::CInt(textio::Val(coverText));
        code = stageText + " " + coverText;
    }
    const int count = textio::CInt(textio::Val(line));

    const double setNumber = textio::Val(setText);
    int p = 0;
    for (int j = 1; j <= Sets(); ++j) {
        if (m.gPVTNumbers(j) == setNumber) {
            p = j;
            break;
        }
    }
    if (p == 0)
        Fail(ErrUnknownPVTNumber, std::string(CRLF) + "The following PVT number is not used in this project" + LF +
                                      "PVT number  " + setText + LF + "PVT name  " + setName + FixTheFile());

    const int c = newer ? FindClassByCode(p, code) : FindClassByParts(p, cover, stage);
    if (c == 0)
        Fail(ErrUndefinedClass, std::string(CRLF) + CRLF +
                                    "The following class in your scenario file is not defined for this project." +
                                    LF + "Class  " + code + FixTheFile());

    std::string warning;
    for (int k = 1; k <= count; ++k) ReadTransition(region, p, c, warning);
    if (!warning.empty()) MsgBox(warning, mb::OKOnly, "WARNING: Scenario file");
}

void ScenarioReader::ReadTransition(int region, int p, int c, std::string& warning) {
    Model& m = model();
    std::string line = NextNonEmptyLine();
    const std::string code = NextToken(line);
    const std::string name = NextToken(line);
    const std::string probText = NextToken(line);

    int16_t minAge, maxAge, minTSD = 0;
    if (!line.empty() && textio::Val(line) > 0) {
        minAge = textio::CInt(textio::Val(NextToken(line)));
        maxAge = textio::CInt(textio::Val(NextToken(line)));
        if (!line.empty()) minTSD = textio::CInt(textio::Val(line));
    } else {
        minAge = m.gClassStartAge(p, c);
        maxAge = m.gClassEndAge(p, c);
    }

    const int16_t type = GetTransTypeNumber(code);
    if (type == -1)
        Fail(ErrUnknownDistCode,
             std::string(CRLF) +
                 "The following probabilistic transition code in your scenario file is not defined in this project." +
                 LF + "Disturbance " + code + FixTheFile());

    // The first pathway of this type that no earlier line of the region took.
    const int paths = Paths(p, c);
    int n = 0, last = 0;
    for (int k = 1; k <= paths; ++k) {
        if (m.gPathType(p, c, k) != type) continue;
        last = k;
        if (n == 0 && !taken_(p, c, k)) n = k;
    }
    if (last == 0) {
        if (warning.empty()) {
            warning = std::string("Disturbance(s) in scenario file does not exist in PVT file.") + LF;
            if (Sets() > 1) warning += "PVT: " + m.gPVTNames(p) + LF;
            warning += "Class: " + std::to_string(c) + " (" + NumberToLetters(static_cast<int16_t>(c)) + ") " + LF +
                       "Dist ID, Dist Name" + LF;
        }
        warning += textio::StrDouble(textio::Val(code)) + "   " + name + LF;
        return;
    }
    if (n == 0) {
        // Every pathway of the type has its line: one more, like the last.
        n = m.gClassPathCount(p, c) + 1;
        if (n > m.gMaxPathways) {
            if (m.gSetLocMode == -1) textFileHooks().EndSetLocations();
            ++m.gMaxPathways;
            RedimModelArrays(-1);
            taken_.RedimPreserve(MaxPVTIndex, MaxClassSlots, m.gMaxPathways);
        }
        m.gClassPathCount(p, c) = static_cast<int16_t>(n);
        m.gPathToStage(p, c, n) = m.gPathToStage(p, c, last);
        m.gPathToCover(p, c, n) = m.gPathToCover(p, c, last);
        m.gPathAgeAfter(p, c, n) = m.gPathAgeAfter(p, c, last);
        m.gPathRelativeAge(p, c, n) = m.gPathRelativeAge(p, c, last);
        m.gPathType(p, c, n) = type;
    }
    taken_(p, c, n) = 1;

    // A line without a probability only holds its pathway's place.
    const double prob = textio::Val(probText);
    if (prob == 0) return;
    m.gPathProb(p, region, c, n) = Variant(*newer_ ? prob : prob / 100);
    m.gPathPropn(p, region, c, n) = 1;
    m.gPathAgeRange(0, p, region, c, n) = minAge;
    m.gPathAgeRange(1, p, region, c, n) = maxAge;
    m.gPathMinTSD(p, region, c, n) = minTSD;
    m.gPathMaxTSD(p, region, c, n) = 9999;
    m.gPathRelTSD(p, region, c, n) = -9999;
}

std::string LineMessage(const std::string& path, bool missingSpace) {
    const int line = textFiles().FileLineNumber;
    std::string text = "An error occurred when reading the Scenario input file " + path + LF + "at line #" +
                       StrNum(line);
    if (line > 1 && missingSpace) text += std::string(1, LF) + "The line is missing a space.";
    return text;
}

// One region named "Reg1" when the user declines to choose a file and no
// region is held.
void SetUpSingleRegion() {
    Model& m = model();
    m.gRegionNames.Redim(m.gNumRegions);
    RedimRegions();
    m.gCurRegion = 1;
    m.gRegionNames.at(1) = "Reg1";
    statusStrip().SetREGLabel("Region: Reg1");
    statusStrip().SetSCNLabel("SCN:");
    runSettings().gUseMult = false;
}

}  // namespace

void WriteScenarioLines(textio::TextWriter& out) {
    const Model& m = model();
    const ScenarioHeaderRecord& h = m.ScenarioHeader;
    out.Text(h.ScenarioTitle).EndLine();
    out.Int(h.ScenarioNumber).Text(h.ScenarioName).Int(h.FirstYear).Int(h.LastYear).Int(m.gNumRegions).EndLine();
    const int sets = Sets(), classes = Classes();
    std::vector<int> lineCounts(static_cast<std::size_t>((sets + 1) * (classes + 1)), 0);
    for (int r = 1; r <= m.gNumRegions; ++r) {
        int count = 0;
        for (int p = 1; p <= sets; ++p) {
            for (int c = 1; c <= classes; ++c) {
                const int lines = static_cast<int>(LinesOfClass(p, r, c).size());
                lineCounts[static_cast<std::size_t>(p * (classes + 1) + c)] = lines;
                count += lines > 0 ? 1 : 0;
            }
        }
        out.Tab(2).Int(r).Text(m.gRegionNames.at(r)).Zone().Int(count).EndLine();
        for (int p = 1; p <= sets; ++p) {
            for (int c = 1; c <= classes; ++c) {
                if (lineCounts[static_cast<std::size_t>(p * (classes + 1) + c)] == 0) continue;
                const std::vector<int> lines = LinesOfClass(p, r, c);
                out.Tab(5).Int(m.gPVTNumbers(p)).Text(m.gPVTNames(p)).Zone();
                WriteClassName(out, p, c);
                out.Int(static_cast<long long>(lines.size())).EndLine();
                for (int n : lines) WriteTransitionLine(out, p, r, c, n);
            }
        }
    }
}

bool SaveScenarioFile() {
    Model& m = model();
    TextFileState& tf = textFiles();
    ScenarioHeaderRecord& h = m.ScenarioHeader;
    std::string& path = ScenarioPath();
    const bool saveAs = tf.gAttFileSaveAs;
    try {
        if (!tf.gExportFolder.empty() && !saveAs) path = PathInFolder(tf.gExportFolder, m.gProjectName + ".SCN");
        if (saveAs || path.empty()) {
            FileDialogRequest req;
            req.filter = kFilter;
            req.title = "Save Scenarios As";
            req.fileName = tf.gFileBaseName;
            const std::string chosen = PromptSavePath(req);
            if (chosen.empty()) return false;
            path = chosen;
        }
        h.LastYear = runSettings().gYears;
        if (h.ScenarioTitle.empty()) h.ScenarioTitle = "Exported from Kelvo Database  ";
        if (h.ScenarioName.empty()) {
            std::string name = m.gProjectName;
            h.ScenarioName = NextToken(name);
        }
        textio::TextWriter out;
        out.Open(path);
        WriteScenarioLines(out);
        out.Close();
        statusStrip().SetSCNLabel("SCN: " + (saveAs ? FileNameOnly(path) : GetFileBaseName(path)));
        return true;
    } catch (const KelvoError&) {
        MsgBox("Error writing file", mb::OKOnly, "ERROR");
        return false;
    }
}

void ReadScenarioInPlace() {
    Model& m = model();
    TextFileState& tf = textFiles();
    tf.FileLineNumber = 0;
    std::string& path = ScenarioPath();
    if (path.empty()) {
        FileDialogRequest req;
        req.filter = kFilter;
        req.title = "Open Scenario File";
        req.fileName = ".SCN";
        const std::string chosen = host().files->ShowOpen(req);
        if (chosen.empty()) {
            if (m.gCurRegion == 0) {
                SetUpSingleRegion();
                throw KelvoError(kelvo_err::DialogCancel, "ReadScenarioFile",
                                 "No scenario file was selected, and no information about probabilities or "
                                 "management regions is in memory. Kelvo will assume one management region is "
                                 "being used.");
            }
            throw KelvoError(kelvo_err::DialogCancel, "ReadScenarioFile", "");
        }
        path = chosen;
    }
    const std::string file = path;
    bool missingSpace = false;
    try {
        auto in = textio::TextReader::FromFile(file);
        ScenarioReader(in, missingSpace).Read();
    } catch (const KelvoError& e) {
        if (e.number == kelvo_err::FileNotFound)
            throw KelvoError(e.number, "ReadScenarioFile", "Scenario file not found: " + file);
        throw KelvoError(e.number, "ReadScenarioFile", LineMessage(file, missingSpace));
    } catch (const ScenarioFailure& f) {
        throw KelvoError(f.number, "ReadScenarioFile", LineMessage(file, missingSpace) + f.detail);
    }
}

void ShowScenarioRead() {
    const Model& m = model();
    std::vector<std::string> regions;
    for (int r = 1; r <= m.gNumRegions && r <= m.gRegionNames.UBound(1); ++r) regions.push_back(m.gRegionNames(r));
    storeWindows().FillRegionList(regions);
    statusStrip().SetSCNLabel("SCN: " + FileNameOnly(m.ScenarioHeader.FileNames[2]));
    statusStrip().SetREGLabel("Region:" + m.gRegionNames.at(m.gCurRegion));
    RunStatusBar& bar = runStatusBar();
    bar.SetPanelText(RunStatusBar::Years, bar.gStatusPanelLabels[RunStatusBar::Years] + ": " +
                                              std::to_string(runSettings().gYears));
    bar.SetPanelText(RunStatusBar::MC, bar.gStatusPanelLabels[RunStatusBar::MC] + ": " +
                                           std::to_string(runSettings().gNumberMC));
    bar.SetPanelEnabled(RunStatusBar::Years, true);
    bar.SetPanelEnabled(RunStatusBar::MC, true);
    // The read emptied the initial conditions and switched the transition
    // multipliers off: their panels no longer claim them for the next run.
    bar.SetPanelEnabled(RunStatusBar::InitConds, false);
    bar.SetPanelEnabled(RunStatusBar::TransMult, runSettings().gUseMult);
    textFileHooks().SetProjectModified(true);
}

void ReadScenarioFile() {
    ModelSnapshot before;
    try {
        ReadScenarioInPlace();
    } catch (const KelvoError& e) {
        // A declined dialog came before any change (and may have set up the
        // single region on purpose).
        if (e.number != kelvo_err::DialogCancel) before.Restore();
        throw;
    }
    ShowScenarioRead();
}

void MenuFileImportScen_Click() {
    if (textFileHooks().ClassPropertiesWindowCount() >= 1) {
        MsgBox("Please close all Class Properties forms before importing the scenario.", mb::Exclamation);
        return;
    }
    if (!textFileHooks().ConfirmSubstantialChange()) return;
    // A scenario not read leaves the project naming the one it has.
    const std::string named = std::exchange(ScenarioPath(), std::string());
    try {
        ReadScenarioFile();
    } catch (const KelvoError& e) {
        ScenarioPath() = named;
        // A plain cancel has nothing to say.
        if (!e.description.empty()) MsgBox(e.description, mb::Exclamation);
    }
}
