/*
 * Reads and writes the text project file, a list of "Key: value" lines that name the definition,
 * pathway and project files and carry run and graph settings. Import parses the whole file into
 * ProjectFileSettings first. It then rebuilds the model from defaults and reads the definition and
 * pathway files inside a StagedImport. Only after Commit does it apply the settings and read the
 * other named files, so a failure before the commit leaves the open project and a later one leaves
 * the partly read new project. Export chooses one TSD group and writes every file into a new
 * folder named after the project. It uses staged files and puts the names in memory back if
 * anything fails.
 */
#include "formats/ProjectFile.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/CSession.h"
#include "core/ErrorReport.h"
#include "core/ProjectWindowRegistry.h"
#include "core/Startup.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "diagram/Diagram.h"
#include "store/ProjectCommands.h"
#include "formats/AttributeFiles.h"
#include "formats/DefinitionCommands.h"
#include "formats/DefinitionFiles.h"
#include "formats/InitialConditions.h"
#include "formats/MultiplierFile.h"
#include "formats/PathwayFile.h"
#include "formats/PathwayImport.h"
#include "formats/PathwaySets.h"
#include "formats/StagedImport.h"
#include "store/ProjectSettingStrings.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/staged_files.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"
#include "sim/multiplier_files.h"
#include "core/StatusPanels.h"
#include "store/CProject.h"
#include "store/ProjectFiles.h"
#include "store/TemporalMultiplierTable.h"

namespace {

// Message box titles for read failures and for export failures.
const char* const kReadTitle = "ERROR: Project file";
const char* const kWriteTitle = "ERROR: Project file (save)";
// Upper limits for the cell count and the Monte Carlo count that CheckRanges applies.
constexpr int kMaxCells = 50000;
constexpr int kMaxSimulations = 300;

// Index 0 is empty so that indices 1..5 match the definitionFiles slots that ApplyKey fills and
// WriteProjectFileLines writes.
const char* const kDefinitionKeys[6] = {"", "Dists", "DistGroups", "LongCover", "ShortCover", "Structure"};
// gProjectFiles slots 1..10 in file order.
const char* const kProjectFileKeys[11] = {"",        "YSGdef",  "YTMult", "TSE",    "MSE", "NSE",
                                          "LandMult", "MCMults", "Trend",  "LCFdef", "LCF"};

// Every read failure raised here carries "ReadProjectFile" as its source, next to the error number
// and description.
KelvoError Failure(long number, const std::string& description) {
    return KelvoError(number, "ReadProjectFile", description);
}

// Only spaces are removed, not tabs. A value made only of spaces becomes empty, which
// ParseProjectFile takes as the end of the file.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Val reads the leading numeric part, so "3, extra" gives 3.
int16_t LeadingNumber(const std::string& text) { return textio::CInt(textio::Val(text)); }

// Writes a[first..last] as numbers separated by ", ". For example, {5, 10} gives "5, 10". Reading
// the numbers back from this form is the job of ReadTimes and of the mode-4 converters.
std::string Joined(const MArray<int16_t, 1>& a, int first, int last) {
    std::string s;
    for (int i = first; i <= last; ++i) {
        if (i > first) s += ", ";
        s += textio::IntText(a.at(i));
    }
    return s;
}

// A value of the "Times" line: every piece must be a number.
void ReadTimes(std::string value, ProjectFileSettings& k) {
    // Pieces go to times[1..7] in order. An eighth piece raises SubscriptOutOfRange, and then the
    // caller's catch refuses the whole file. For example, "20, 0, 20, 5, 10, -1, -1" fills all
    // seven slots.
    int slot = 0;
    for (;;) {
        const size_t comma = value.find(',');
        const std::string piece = value.substr(0, comma);
        if (++slot > 7) throw Failure(kelvo_err::SubscriptOutOfRange, "Subscript out of range");
        k.times[slot] = textio::CInt(NumberField(piece));
        if (comma == std::string::npos) break;
        value = value.substr(comma + 1);
    }
    // Tells ApplySettings to copy the times. A project file without a "Times" line keeps the
    // default years and graph steps.
    k.timesRead = true;
}

void ReadOutputNames(const std::string& value, ProjectFileSettings& k) {
    // A value shorter than three characters is ignored, which keeps any names already set. The
    // names are cleared only after this check passes.
    if (value.size() < 3) return;
    std::string rest = value;
    for (int i = 1; i <= 3; ++i) k.outputFiles[i].clear();
    int i = 0;
    for (;;) {
        // At most three names are taken. A fourth comma-separated piece raises
        // SubscriptOutOfRange.
        if (++i > 3) throw Failure(kelvo_err::SubscriptOutOfRange, "Subscript out of range");
        const size_t comma = rest.find(',');
        if (comma == std::string::npos) {
            k.outputFiles[i] = Trim(rest);
            return;
        }
        k.outputFiles[i] = rest.substr(0, comma);
        rest = Trim(rest.substr(comma + 1));
    }
}

// Keys match exactly and case-sensitively. A key that nothing matches is ignored, including
// "PFormat", which the export writes empty. When a key appears twice, the later line wins.
void ApplyKey(const std::string& key, const std::string& value, ProjectFileSettings& k, int16_t years) {
    for (int i = 1; i <= 5; ++i)
        if (key == kDefinitionKeys[i]) k.definitionFiles[i] = value;
    for (int i = 1; i <= 10; ++i)
        if (key == kProjectFileKeys[i]) k.projectFiles[i] = value;
    if (key == "PVT") k.pathwayFiles[1] = value;
    else if (key == "SCN") k.pathwayFiles[2] = value;
    else if (key == "LOC") k.pathwayFiles[3] = value;
    else if (key == "Atts") k.attFile = value;
    else if (key == "ICs") k.icFile = value;
    else if (key == "Mults") k.multFile = value;
    else if (key == "PFormatOut") ReadOutputNames(value, k);
    else if (key == "GOptions") {
        // Everything before the first comma is the flag text, and the rest is the band value. The
        // band is reset first, so a value without a comma leaves no band from an earlier
        // "GOptions" line.
        const size_t comma = value.find(',');
        k.graphFlags = value.substr(0, comma);
        k.graphBand.reset();
        if (comma != std::string::npos) k.graphBand = value.substr(comma + 1);
    } else if (key == "GMInt") {
        // An empty value becomes the single interval "1,<years>". ReadProjectFile passes the
        // default years of a new RunSettings, not the years from the file's "Times" line.
        k.meanTimeIntervals = value.empty() ? "1," + textio::IntText(years) : value;
    } else if (key == "DisableDist") k.disabledGroups = value;
    else if (key == "DoVariation") k.doVariation = textio::BoolFromText(value);
    else if (key == "DoLandscape") k.doLandscape = textio::BoolFromText(value);
    else if (key == "DoLCF") k.doLCF = textio::BoolFromText(value);
    else if (key == "DoTremd") k.doTrend = textio::BoolFromText(value);
    else if (key == "UseMult") k.useMult = textio::BoolFromText(value);
    else if (key == "TSD") k.tsd = LeadingNumber(value);
    else if (key == "MC") k.mc = LeadingNumber(value);
    else if (key == "MCSeq") k.mcSeq = LeadingNumber(value);
    else if (key == "Region") k.region = LeadingNumber(value);
    else if (key == "Times") ReadTimes(value, k);
    else if (key == "Options") k.multOptions = value;
    else if (key == "Size") k.size = textio::CLng(textio::Val(value.substr(0, value.find(','))));
    else if (key == "Batch") k.batch = value;
}

// The "Batch" line's region sequence, in place of the one the scenario made;
// a region the scenario does not have fails the import and leaves that one.
void ApplyRegionSequence(std::string text) {
    // The sequence the scenario made is kept so that it can be put back if the check below fails.
    Model& m = model();
    const MArray<int16_t, 2> scenario = m.gRegionSequence;
    ConvertRegionSequence(text, 4);
    // Each entry's row 1 must name a region between 0 and gNumRegions. For example, with 3 regions
    // an entry of 4 restores the scenario's sequence and raises SubscriptOutOfRange.
    for (int i = 1; i <= m.gRegionSequence.UBound(2); ++i) {
        const int r = m.gRegionSequence(1, i);
        if (r < 0 || r > m.gNumRegions) {
            m.gRegionSequence = scenario;
            throw Failure(kelvo_err::SubscriptOutOfRange, "Subscript out of range");
        }
    }
}

// Numbers the simulator relies on are brought into the ranges the run
// settings dialog allows.
void CheckRanges() {
    Model& m = model();
    RunSettings& rs = runSettings();
    // The clamps run after the file's values are copied in, so "MC: 500" becomes 300 and "Size: 0"
    // is never reached because ApplySettings skips non-positive sizes.
    rs.gYears = std::clamp<int16_t>(rs.gYears, 1, MaxTimesteps);
    rs.gNumberMC = std::clamp<int16_t>(rs.gNumberMC, 1, kMaxSimulations);
    rs.gNumCells = std::clamp<int32_t>(rs.gNumCells, 1, kMaxCells);
    // The line graph range is bound by the years already clamped, so it must come after the years
    // line above.
    for (int i = 0; i <= 1; ++i)
        m.gLineGraphRange(i) = std::clamp<int16_t>(m.gLineGraphRange(i), 0, rs.gYears);
    // Only values above the years are lowered, so a negative bar timestep is kept. ApplySettings
    // counts only non-negative steps as shown.
    for (int i = 0; i <= 3; ++i)
        if (m.gBarGraphTimesteps(i) > rs.gYears) m.gBarGraphTimesteps(i) = rs.gYears;
}

// Panels are only switched on here. A panel left off by the reset in StartFromNothing stays off.
void EnablePanel(int panel) { runStatusBar().SetPanelEnabled(panel, true); }

// The captions of the new project.
void ShowImportedProject() {
    Model& m = model();
    // Clears the bulk-load mark that ReadPathwaySet set, which lets later commands show their
    // dialogs again.
    m.gBulkLoad = false;
    statusStrip().SetPRJLabel("Project: " + textFiles().gFileBaseName);
    textFileHooks().SetDiagramCaption("Transition Pathway Diagram - " + m.gProjectName);
}

// What a project file makes its project from before it reads a line of it:
// File > New's start, the files the project file names and nothing else.
// No name, setting, multiplier, interval or attribute of the open project
// goes in; a key the file does not hold leaves the default.
void StartFromNothing(const std::string& path, const ProjectFileSettings& k) {
    // Resets the model, the text-file state and the stored project before anything is named. This
    // way no file name, setting or stored output of the open project can survive into the new one.
    StartFromDefaults();
    textFiles() = TextFileState();
    gProject() = std::make_shared<CProject>();

    Model& m = model();
    TextFileState& tf = textFiles();
    tf.gPRJFileName = path;
    // The project name comes from the project file's base name, not from anything written inside
    // the file.
    m.gProjectName = GetFileBaseName(path);
    for (int i = 1; i <= 3; ++i) m.gOutputFiles.at(i) = k.outputFiles[i];
    // Slot 0 is copied as well as the PVT, SCN and LOC slots 1..3, so the whole header reflects
    // only this file.
    for (int i = 0; i <= 3; ++i) m.ScenarioHeader.FileNames[i] = k.pathwayFiles[i];
    for (int i = 1; i <= 10; ++i) m.gProjectFiles.at(i) = k.projectFiles[i];
    // The definition files are named by their readers, once read.
    m.gAttFileName = k.attFile.value_or("");
    tf.gICFileName = k.icFile.value_or("");
    m.gMultFileName = k.multFile.value_or("");
}

// Phase 3 up to the pathway set: what can still refuse the import. Nothing
// of the open project has gone yet.
void ReadPathwaySet(ProjectFileSettings& k) {
    Model& m = model();
    // Bulk load is set for the rest of the import, and ShowImportedProject or the catch in
    // ReadProjectFile clears it again. ReadProjectFile also checks it to decide whether to show
    // its open dialog.
    m.gBulkLoad = true;
    // The same converters are called with 4 here, when reading, and with 2 in
    // WriteProjectFileLines, when writing.
    if (k.meanTimeIntervals) ConvertGraphMeanTimeInts(*k.meanTimeIntervals, 4);
    if (k.multOptions) ConvertMultOptions(*k.multOptions, 4);

    // The readers report unread files through this flag, but the result is not checked here. A
    // failure that is raised still ends the import.
    bool notRead = false;
    ReadDistcode(k.definitionFiles[1], k.definitionFiles[2], notRead);
    ReadCoverTypeFiles(k.definitionFiles[3], k.definitionFiles[4], notRead);
    ReadStageFile(k.definitionFiles[5], notRead);

    // Reads the pathway, scenario and location files and chooses the set. A cancel raises
    // DialogCancel, which ReadProjectFile leaves unreported.
    ReadPathwayFiles();
    // The region sequence and the region check depend on the regions the scenario just defined, so
    // they must follow ReadPathwayFiles.
    if (k.batch) ApplyRegionSequence(*k.batch);
    // A region number beyond the scenario's regions refuses the import while the open project is
    // still in place.
    if (k.region > m.gNumRegions) throw Failure(kelvo_err::SubscriptOutOfRange, "Subscript out of range");
    ConvertTransTypeFlags(k.disabledGroups, session().MaxDistGrps, 4);
    ConvertGraphOptionFlags(k.graphFlags, 4);
    // These defaults hold unless a band value was read. The band feeds the standard-deviation
    // count when option 5 is set, otherwise the fraction when option 6 is set.
    m.gGraphNumStd = 1;
    m.gGraphPercCT = 0.125f;
    if (k.graphBand) {
        if (m.gGraphOptions(5)) m.gGraphNumStd = textio::CInt(textio::Val(*k.graphBand));
        if (m.gGraphOptions(6)) m.gGraphPercCT = static_cast<float>(textio::Val(*k.graphBand));
    }
}

// Phase 3 once the pathway set has taken the open project's place: the
// settings, then the other named files, each reader reporting its own
// failures.
void ApplySettings(const ProjectFileSettings& k) {
    Model& m = model();
    RunSettings& rs = runSettings();
    TextFileState& tf = textFiles();
    RunStatusBar& bar = runStatusBar();

    // This runs after the commit, so every change below belongs to the new project even if a later
    // step raises.
    rs.gDoVariations = k.doVariation;
    rs.gDoLandscape = k.doLandscape;

    // A group of 0 or more is given to every transition type. The export writes -1 when no group
    // is used, so such a file gives an empty table and gUseTSD false.
    m.gTSDGroupDict.clear();
    if (k.tsd >= 0) {
        for (int t = 1; t <= m.gNumTransTypes; ++t) m.gTSDGroupDict.emplace(m.gTypeCodeByIndex(t), k.tsd);
    }
    rs.gUseTSD = !m.gTSDGroupDict.empty();
    bar.SetTSDRun();

    rs.gDoTrend = k.doTrend;
    rs.gUseMult = k.useMult;
    rs.gDoLCF = k.doLCF;
    if (rs.gDoVariations) EnablePanel(RunStatusBar::AnnualMult);
    if (rs.gDoLandscape) EnablePanel(RunStatusBar::LandscapeMult);
    if (rs.gDoTrend) EnablePanel(RunStatusBar::TrendMult);
    if (rs.gUseMult) EnablePanel(RunStatusBar::TransMult);
    if (rs.gDoLCF) EnablePanel(RunStatusBar::FeedbackMult);

    // For example, bar steps 5, 10, -1, -1 give shown = 2 and gBarGraphLastIndex = 1. When no step
    // is shown, the index is 0.
    if (k.timesRead) {
        rs.gYears = k.times[1];
        m.gLineGraphRange(0) = k.times[2];
        m.gLineGraphRange(1) = k.times[3];
        int shown = 0;
        for (int i = 0; i <= 3; ++i) {
            m.gBarGraphTimesteps(i) = k.times[4 + i];
            if (k.times[4 + i] >= 0) ++shown;
        }
        m.gBarGraphLastIndex = static_cast<int16_t>(shown > 0 ? shown - 1 : 0);
    }
    // MC and Size are taken only when positive. A zero or missing value keeps the default before
    // CheckRanges runs.
    if (k.mc > 0) rs.gNumberMC = k.mc;
    if (k.size > 0) rs.gNumCells = k.size;
    CheckRanges();
    if (k.timesRead) {
        bar.SetPanelText(RunStatusBar::Years, bar.gStatusPanelLabels[RunStatusBar::Years] + ": " +
                                                  textio::IntText(rs.gYears));
        EnablePanel(RunStatusBar::Years);
    }
    if (k.mc > 0) {
        bar.SetPanelText(RunStatusBar::MC, "MC: " + textio::IntText(rs.gNumberMC));
        // The seed array grows to the new MC count while keeping existing seeds. It never shrinks
        // here.
        if (rs.gNumberMC > m.gSimulationSeeds.UBound(1)) m.gSimulationSeeds.RedimPreserve(rs.gNumberMC);
    }

    rs.gMCSequence = k.mcSeq;
    bool anySequenceFile = false;
    // Slots 1, 2, 4, 5 and 7 are the YSGdef, YTMult, MSE, NSE and MCMults files. If none of them
    // is named, the sequence setting from the file is replaced by 3.
    for (int slot : {1, 2, 4, 5, 7}) anySequenceFile = anySequenceFile || !Trim(m.gProjectFiles(slot)).empty();
    if (!anySequenceFile) rs.gMCSequence = 3;
    // Sized from years and MC only after CheckRanges, so the clamped values are used.
    RedimTemporalMultipliers(rs.gNumberMC, rs.gYears, m.gNumTransTypes, 0);

    if (k.region > 0) {
        m.gCurRegion = k.region;
        // A sequence with a single entry follows the chosen region, which keeps a one-region batch
        // on the current region.
        if (m.gRegionSequence.UBound(2) == 1) m.gRegionSequence(1, 1) = m.gCurRegion;
        statusStrip().SetREGLabel("Region: " + m.gRegionNames.at(m.gCurRegion));
    }

    // Every region's area starts at 100, and the initial-condition arrays are sized for the
    // scenario's regions before the IC reader fills them.
    const int R = m.gNumRegions;
    m.gRegionArea.Redim(R);
    for (int r = 1; r <= R; ++r) m.gRegionArea(r) = 100.0f;
    m.gICMaxTSD.Redim(R);
    m.gICHasMaxTSD.Redim(R);
    m.gICCount.Redim(R, MaxClassSlots);
    m.gICAges.Redim(R, MaxClassSlots, 1, 1);
    m.gICTSD.Redim(R, MaxClassSlots, 1);
    m.gICProportion.Redim(R, MaxClassSlots, 1);
    // Initial conditions are read only when a file is named and a current region was set, meaning
    // a "Region" line of 1 or more.
    if (!tf.gICFileName.empty() && m.gCurRegion >= 1) {
        InitialConditionsRead ic;
        if (ReadInitialConditions(ic)) {
            ApplyInitialConditions(ic);
            EnablePanel(RunStatusBar::InitConds);
            m.gICSetUp = true;
        } else {
            // A file refused is not the project's: no save or export names it again.
            tf.gICFileName.clear();
        }
    }

    // The project file makes a new project: a file it names that cannot be
    // read does not become that project's (unlike a load, which keeps every
    // name the stored project has).
    RefusedFiles refused;
    // The refused list is created before the readers run and read after them. Every slot,
    // multiplier name or attribute name equal to one of its paths is cleared, so later saves do
    // not name it.
    if (!m.gAttFileName.empty()) ReadNamedAttributeFile();

    ProjectFileReaders& readers = projectFileReaders();
    // A reader that has not been set is skipped, not called.
    auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    // Slot 6 is LandMult, slot 8 is Trend, and slots 9 and 10 are LCFdef and LCF. The annual
    // readers run whatever is named.
    if (!m.gProjectFiles(6).empty()) textFileHooks().OpenLandscapeMultipliers();
    if (!m.gProjectFiles(8).empty()) call(readers.trendFile);
    if (!m.gProjectFiles(9).empty() || !m.gProjectFiles(10).empty()) call(readers.feedbackFiles);
    if (!m.gMultFileName.empty()) ReadNamedMultiplierFile();
    call(readers.annualFiles);
    for (const std::string& path : refused.Paths()) {
        for (int slot = 1; slot <= m.gProjectFiles.UBound(); ++slot)
            if (m.gProjectFiles(slot) == path) m.gProjectFiles(slot).clear();
        if (m.gMultFileName == path) {
            m.gMultFileName.clear();
            // The unread mark is cleared along with the name, so nothing is left waiting to read a
            // file the project no longer names.
            m.gMultFileUnread = false;
        }
        if (m.gAttFileName == path) m.gAttFileName.clear();
    }

    ShowImportedProject();
}

void ShowReadFailure(const KelvoError& e, const std::string& path) {
    // Cover-type errors show the reader's own description. Every other failure shows one generic
    // message naming the project file.
    if (e.number == ErrPVTCoverType) MsgBox(e.description, mb::OKOnly, kReadTitle);
    else MsgBox("Error opening the Project file: " + path + ".", mb::OKOnly, kReadTitle);
}

std::string OutputNamesText() {
    const Model& m = model();
    // Trailing commas are dropped but inner ones are kept. For example, "out1", "", "" gives
    // "out1,," and then "out1", while "", "b", "" gives ",b".
    std::string s = m.gOutputFiles.at(1) + "," + m.gOutputFiles.at(2) + "," + m.gOutputFiles.at(3);
    while (!s.empty() && s.back() == ',') s.pop_back();
    return s;
}

std::string GraphOptionsText() {
    const Model& m = model();
    std::string flags;
    // The same flag converter the reader uses, here with 2 to build the text. The appended band
    // value matches the "GOptions" split in ApplyKey.
    ConvertGraphOptionFlags(flags, 2);
    if (m.gGraphOptions(5)) flags += "," + textio::IntText(m.gGraphNumStd);
    else if (m.gGraphOptions(6)) flags += "," + textio::SingleText(m.gGraphPercCT);
    return flags;
}

// The names an export gives the project and its files, kept to put back
// when it fails.
class ExportedNames {
public:
    // Each value is copied at construction, before the export renames anything. The restore then
    // puts back names set while the export ran.
    ExportedNames()
        : files_(textFiles()),
          projectName_(model().gProjectName),
          header_(model().ScenarioHeader),
          setNames_(model().gPVTNames),
          definitionFiles_(model().gDefinitionFiles),
          attFile_(model().gAttFileName),
          scenarioLabel_(statusStrip().SCNLabel()) {}
    // Restores the descriptor file names, the text-file state, the project name, the scenario
    // header, the set and definition names, the attribute file name and the scenario caption.
    void Restore() const {
        Model& m = model();
        descriptorFiles_.Restore();
        textFiles() = files_;
        m.gProjectName = projectName_;
        m.ScenarioHeader = header_;
        m.gPVTNames = setNames_;
        m.gDefinitionFiles = definitionFiles_;
        m.gAttFileName = attFile_;
        statusStrip().SetSCNLabel(scenarioLabel_);
    }

private:
    TextFileState files_;
    std::string projectName_;
    ScenarioHeaderRecord header_;
    MArray<std::string, 1> setNames_, definitionFiles_;
    std::string attFile_, scenarioLabel_;
    DescriptorFileNames descriptorFiles_;
};

// The single TSD group the file can carry; nullopt when the user cancels.
std::optional<int16_t> ChooseTSDGroup() {
    // Returns -1 when no group is used, which is written as "TSD: -1" and read back as no TSD.
    const Model& m = model();
    const std::vector<int16_t> used = GetTSDGroupsUsed();
    if (used.empty()) return int16_t{-1};
    if (used.size() == 1) return used.front();
    // The table's first entry: the editor adds entries in type order.
    int16_t group = used.front();
    // Walks the transition types in index order and takes the group of the first one found in the
    // table. That group is named in the warning and written to the file.
    for (int t = 1; t <= m.gNumTransTypes; ++t) {
        auto it = m.gTSDGroupDict.find(m.gTypeCodeByIndex.at(t));
        if (it != m.gTSDGroupDict.end()) {
            group = static_cast<int16_t>(it->second);
            break;
        }
    }
    const std::string name = m.gTransGroupNames.InRange(group) ? m.gTransGroupNames(group) : "";
    if (MsgBox("Multiple Associated TSD Groups were found for this project. \r"
               "As the Project File format can only support a single TSD Group, '" +
                   name + "' will be used.",
               mb::OKCancel | mb::Question, "Warning") == mb::Cancel)
        return std::nullopt;
    return group;
}

}  // namespace

// Collects the distinct positive groups of the current set's paths in the order they are first
// met. It is empty when the table is empty or no path type has a positive group.
std::vector<int16_t> GetTSDGroupsUsed() {
    const Model& m = model();
    const int p = m.gCurPVT;
    std::vector<int16_t> groups;
    if (m.gTSDGroupDict.empty()) return groups;
    for (int c = 1; c <= m.gNumClasses; ++c) {
        for (int n = 1; n <= m.gClassPathCount.at(p, c); ++n) {
            auto it = m.gTSDGroupDict.find(m.gPathType(p, c, n));
            if (it == m.gTSDGroupDict.end() || it->second <= 0) continue;
            const auto g = static_cast<int16_t>(it->second);
            if (std::find(groups.begin(), groups.end(), g) == groups.end()) groups.push_back(g);
        }
    }
    return groups;
}

ProjectFileSettings ParseProjectFile(textio::TextReader& in, int16_t years) {
    ProjectFileSettings k;
    do {
        // Reading stops at the first blank line or at the end of the file. Lines after a blank one
        // are never seen.
        const std::string line = in.LineInput();
        if (Trim(line).empty()) break;
        const size_t colon = line.find(':');
        // A line without a colon refuses the whole file, and the message gives the reader's line
        // number.
        if (colon == std::string::npos)
            throw Failure(kelvo_err::TypeMismatch, "Line " + std::to_string(in.LineNumber()) + " has no key");
        // The value starts two characters after the colon, skipping ": ". For example, "PVT:
        // a.pvt" gives "a.pvt", and "PVT:" gives an empty value.
        const std::string value = colon + 2 <= line.size() ? Trim(line.substr(colon + 2)) : "";
        ApplyKey(line.substr(0, colon), value, k, years);
    } while (!in.Eof());
    return k;
}

// The keys are written in the names ApplyKey reads, so an exported file reads back with the same
// settings.
void WriteProjectFileLines(textio::TextWriter& out, int16_t tsdGroup) {
    const Model& m = model();
    const RunSettings& rs = runSettings();
    const TextFileState& tf = textFiles();
    auto line = [&](const std::string& key, const std::string& value) { out.Text(key + ": " + value).EndLine(); };
    auto flag = [](bool b) { return std::string(b ? "True" : "False"); };
    for (int i = 1; i <= 5; ++i) line(kDefinitionKeys[i], m.gDefinitionFiles.at(i));
    line("PVT", m.ScenarioHeader.FileNames[1]);
    line("SCN", m.ScenarioHeader.FileNames[2]);
    line("LOC", m.ScenarioHeader.FileNames[3]);
    line("Atts", m.gAttFileName);
    line("ICs", tf.gICFileName);
    // Slot 3 is left out of this list.
    for (int i : {1, 2, 4, 5, 6, 7, 8, 9, 10}) line(kProjectFileKeys[i], m.gProjectFiles.at(i));
    line("Mults", m.gMultFileName);
    line("PFormat", "");
    line("PFormatOut", OutputNamesText());
    line("GOptions", GraphOptionsText());
    // The interval list is written only when option 7 is set. An empty value is read back as one
    // interval covering all years.
    line("GMInt", m.gGraphOptions(7) ? Joined(m.gGraphIntervalEnds, 0, m.gGraphIntervalEnds.UBound(1)) : "");
    std::string disabled;
    ConvertTransTypeFlags(disabled, session().MaxDistGrps, 2);
    line("DisableDist", disabled);
    line("DoVariation", flag(rs.gDoVariations));
    line("DoLandscape", flag(rs.gDoLandscape));
    line("DoLCF", flag(rs.gDoLCF));
    line("DoTremd", flag(rs.gDoTrend));
    line("UseMult", flag(rs.gUseMult));
    line("TSD", textio::IntText(tsdGroup));
    line("Region", textio::IntText(m.gCurRegion));
    // Years, two line-graph bounds and four bar steps make seven pieces, the most ReadTimes
    // accepts.
    line("Times", textio::IntText(rs.gYears) + ", " + Joined(m.gLineGraphRange, 0, 1) + ", " +
                      Joined(m.gBarGraphTimesteps, 0, 3));
    line("Options", Joined(m.gMultOptions, 0, 3));
    line("MC", textio::IntText(rs.gNumberMC));
    line("MCSeq", textio::IntText(rs.gMCSequence));
    line("Size", textio::IntText(rs.gNumCells));
    // The "Batch" value begins with the entry count, followed by both rows of each entry as pairs.
    // ConvertRegionSequence reads this whole value back.
    const int entries = m.gRegionSequence.UBound(2);
    out.Text("Batch: ").Int(entries);
    for (int i = 1; i <= entries; ++i)
        out.Text(", " + textio::IntText(m.gRegionSequence(1, i)) + ", " + textio::IntText(m.gRegionSequence(2, i)))
            .Zone();
    out.EndLine();
}

bool ReadProjectFile() {
    Model& m = model();
    TextFileState& tf = textFiles();
    // Under bulk load the name already set in gPRJFileName is used without asking. A cancelled
    // dialog returns false with nothing changed.
    if (!m.gBulkLoad) {
        FileDialogRequest req;
        req.filter = "Project files (*.prj)|*.prj|All files (*.*)|*.*";
        req.title = "Open Project";
        req.fileName = ".PRJ";
        const std::string chosen = host().files->ShowOpen(req);
        if (chosen.empty()) return false;
        tf.gPRJFileName = chosen;
    }
    const std::string path = tf.gPRJFileName;

    ProjectFileSettings k;
    // The file is parsed completely before the model is touched, so a parse error only reports and
    // returns false.
    try {
        auto in = textio::TextReader::FromFile(path);
        // An empty "GMInt" stands for the timesteps of the new project.
        k = ParseProjectFile(in, RunSettings().gYears);
    } catch (const KelvoError& e) {
        m.gBulkLoad = false;
        ShowReadFailure(e, path);
        return false;
    }

    // Up to its pathway set the import may be refused: then the open
    // project stays as it was. Once the set is in, a failure part way ends
    // in the new project with what was read before it.
    StagedImport staged;
    // StartFromNothing and ReadPathwaySet work on the staged model. Commit puts it in the open
    // project's place, and only then do ShowPathwayFiles and ApplySettings run.
    try {
        StartFromNothing(path, k);
        ReadPathwaySet(k);
        staged.Commit();
        ShowPathwayFiles();
        ApplySettings(k);
    } catch (const KelvoError& e) {
        // Clears bulk load on every failure. Before the commit, returning false leaves the open
        // project. After it, the new project keeps what was read and still gets its captions.
        model().gBulkLoad = false;
        if (e.number != kelvo_err::DialogCancel) ShowReadFailure(e, path);
        if (!staged.Committed()) return false;
        ShowImportedProject();
    }
    return true;
}

void MenuFileImportProjectPRJ_Click() {
    ITextFileHooks& hooks = textFileHooks();
    // Refuses while Class Properties windows are open, then asks the windows and the save
    // question. Any refusal returns before anything is cleared.
    if (hooks.ClassPropertiesWindowCount() >= 1) {
        MsgBox("Please close all Class Properties forms before importing a new project.", mb::Exclamation);
        return;
    }
    if (!ProjectWindowsAllow(ProjectChange::Replaced, "importing a new project")) return;
    if (!PromptSaveChanges()) return;
    CloseProjectWindows(ProjectChange::Replaced);
    Model& m = model();
    RunSettings& rs = runSettings();
    // The graph intervals and the results mark are kept and then cleared, so the import starts
    // without them. They are put back if nothing is imported.
    const MArray<int16_t, 1> intervalEnds = m.gGraphIntervalEnds;
    const int16_t intervals = m.gNumGraphIntervals;
    const bool resultsValid = m.gResultsValid;
    m.gGraphIntervalEnds.Redim(0);
    m.gNumGraphIntervals = 0;
    m.gResultsValid = false;
    rs.gBatchRunning = false;
    m.gBulkLoad = false;
    // The file name is kept because ReadProjectFile sets gPRJFileName from the dialog before it
    // can fail.
    const std::string named = textFiles().gPRJFileName;
    if (!ReadProjectFile()) {
        // Nothing was imported: the open project stays as it was.
        textFiles().gPRJFileName = named;
        m.gGraphIntervalEnds = intervalEnds;
        m.gNumGraphIntervals = intervals;
        m.gResultsValid = resultsValid;
        return;
    }
    // A project of its own, also when a reading after its pathway set
    // stopped part way: nothing of the one it replaced may be saved with it,
    // its stored output included, and its diagram shows what was read.
    ForgetOpenProject();
    hooks.SetMenuEnabled(true, m.gResultsValid, false);
    rs.gAgeAfterTransition = true;
    hooks.SetProjectModified(true);
}

void MenuFileExportProjectfiles_Click() {
    Model& m = model();
    TextFileState& tf = textFiles();
    // The TSD group is chosen before the save dialog, so cancelling the warning ends the export
    // before anything is named.
    const std::optional<int16_t> tsdGroup = ChooseTSDGroup();
    if (!tsdGroup) return;

    FileDialogRequest req;
    req.filter = "Project files(*.PRJ)|*.PRJ|All files (*.*)|*.*";
    req.title = "Save Project File As";
    req.fileName = m.gProjectName.empty() ? tf.gFileBaseName : MakeSafeFileName(m.gProjectName);
    const std::string chosen = host().files->ShowSave(req);
    if (chosen.empty()) return;
    tf.gPRJFileName = chosen;

    // The export folder is set only while this command runs.
    struct FolderGuard {
        // Clears the export folder on every way out of the command, including returns and
        // exceptions.
        ~FolderGuard() { textFiles().gExportFolder.clear(); }
    } guard;
    // A failed export leaves the disk and the names in memory as they were:
    // every file is written under a name of its own and put in place only
    // when all of them are complete.
    const ExportedNames before;
    // Staged files are committed only after every write succeeds and discarded in the catch.
    textio::StagedFiles staged;
    std::filesystem::path madeFolder;
    try {
        m.gProjectName = GetFileBaseName(chosen);
        tf.gExportFolder = PathInFolder(GetParentPath(chosen), m.gProjectName);
        // A folder that already exists makes create_directory return false, which fails the export
        // instead of writing into that folder.
        if (!std::filesystem::create_directory(tf.gExportFolder))
            throw KelvoError(kelvo_err::PathFileAccess, "Kelvo", "Path/File access error");
        // Recorded only after this call created the folder, so the catch never removes a folder
        // that existed before.
        madeFolder = tf.gExportFolder;
        tf.gPRJFileName = PathInFolder(tf.gExportFolder, m.gProjectName + ".PRJ");
        textio::TextWriter out;
        out.Open(tf.gPRJFileName);
        tf.gAttFileSaveAs = false;
        // The export always writes the pathway file in the parameter layout.
        tf.PVTSchemaNew = true;
        if (!SavePVTFiles()) throw KelvoError(kelvo_err::PathFileAccess, "Kelvo", "Error writing file");
        SaveInitialConditions(tf.gExportFolder, 0);
        ExportDefinitionFiles();
        WriteProjectFileLines(out, *tsdGroup);
        out.Close();
        staged.Commit();
    } catch (const std::exception& e) {
        // Restores the disk and then the names. std::filesystem::remove with an error code removes
        // the folder only when it is empty and otherwise leaves it without throwing.
        staged.Discard();
        std::error_code ec;
        if (!madeFolder.empty()) std::filesystem::remove(madeFolder, ec);  // only when empty
        before.Restore();
        // A question of the attribute file cancelled: the export ends quietly.
        if (AsKelvoError(e).number != kelvo_err::DialogCancel)
            MsgBox("Error creating the new Project file.", mb::OKOnly, kWriteTitle);
        return;
    }
    try {
        // The files are already in place here. A failure to store the project setting reports the
        // problem but does not undo the export.
        host().settings->SaveSetting(kProgramTitle, "Settings", "Project", tf.gPRJFileName);
        statusStrip().SetPRJLabel("Project: " + tf.gFileBaseName);
        textFileHooks().SetDiagramCaption("Transition Pathway Diagram - " + m.gProjectName);
    } catch (const std::exception&) {
        MsgBox("Error storing the project name in the Windows Registry. Filename will not be saved.", mb::OKOnly,
               kWriteTitle);
        return;
    }
    MsgBox("Project successfully exported to " + tf.gPRJFileName, mb::Information);
}
