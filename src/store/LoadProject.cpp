#include "store/LoadProject.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CSession.h"
#include "core/StatusStrip.h"
#include "core/clsDBEngine.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "diagram/Diagram.h"
#include "store/ProjectSettingStrings.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "core/StatusPanels.h"
#include "sim/CDetailedOutput.h"
#include "store/CProject.h"
#include "store/LoadChecks.h"
#include "store/ProjectFiles.h"
#include "store/ProjectTables.h"
#include "store/StoreDetail.h"
#include "core/StoreWindows.h"
#include "store/StoredOutput.h"

namespace {

constexpr int16_t kDecode = 4;

// The Project row with its current region. Columns 0..33 are read by
// position, the rest by name.
constexpr const char* kProjectRow =
    "SELECT Project.Name, Project.Description, Project.PVTID, RegionNumber, NumberMC, MCSequence,"
    " PSize, BatchSequence, RandomSeed, Years, TSD,"
    " DisableProbabilisticTransitions, DoVariations, DoLandscape, DoLCF, DoTrend, UseMult, MultiplierOptions,"
    " PTMultiplierFilename, TrendRuleFilename, TemporalPatternFilename, NSEMultiplierFilename,"
    " MCMultiplierFilename, LandscapeDefinitionFilename, LandscapeMultiplierFilename, AttributesFilename,"
    " YearSequenceFilename, YearMultiplierFilename, GOptions, GMeanTimeInt, IndivResFilename,"
    " AllResFilename, FinalStateFilename, GTimeInt, AgeAfterTransition, GNumStd, GPercCT,"
    " DOPath, DOSummSCEna, DOSummSCTS, DOSummTransEna, DOSummTransTS,"
    " DODetSCEna, DODetSCTS, DODetSCMin, DODetTransEna, DODetTransTS, DODetTransMin, DODetTransDeterm,"
    " DODBOutputEna, UseTSD, DOTransByClassSummEna, DOTransByClassSummTS"
    " FROM Project INNER JOIN Region ON Project.RegionID = Region.RegionID"
    " WHERE Project.ProjectID = ?";

// gProjectFiles slot of each file-name column from column 19 on (0: the
// attribute file, which has a variable of its own).
constexpr int kFileSlots[] = {8, 4, 5, 7, 9, 10, 0, 1, 2};

// "0,0,0,0" and the like: the options text reads as the number 0.
bool ReadsAsZero(const std::string& text) {
    for (char ch : text)
        if (ch != '0' && ch != ',' && ch != ' ' && ch != '.' && ch != '-' && ch != '+') return false;
    return true;
}

// A count too large for the model reads as the largest one, so that the
// load cuts it to its maximum with its message instead of failing.
int16_t Clamped(const Field& v) {
    const double x = v.AsWhole();
    return x >= INT16_MAX ? INT16_MAX : x <= INT16_MIN ? INT16_MIN : static_cast<int16_t>(x);
}

// The whole numbers of a text of items at commas; false when an item is
// empty or no whole number.
bool WholeNumbers(const std::string& text, std::vector<long>& values) {
    size_t start = 0;
    bool numbers = true;
    while (numbers) {
        const size_t end = std::min(text.find(',', start), text.size());
        std::string_view item(text.data() + start, end - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        long v = 0;
        const auto r = std::from_chars(item.data(), item.data() + item.size(), v);
        numbers = !item.empty() && r.ec == std::errc() && r.ptr == item.data() + item.size();
        values.push_back(v);
        if (end == text.size()) break;
        start = end + 1;
    }
    return numbers;
}

// A region sequence is its count n followed by n pairs of region and
// timestep, all whole numbers; anything else is refused before it is read.
void CheckRegionSequence(const Recordset& row, int column, const std::string& text) {
    std::vector<long> values;
    const bool numbers = WholeNumbers(text, values);
    const auto refuse = [&](const std::string& problem) {
        store_detail::RefuseStored(row.NameOf(column), "holds '" + text + "': " + problem);
    };
    if (!numbers) refuse("it is not a list of whole numbers.");
    const long n = values.front(), given = static_cast<long>(values.size()) - 1;
    if (n < 0 || n > INT16_MAX) refuse("its count of regions must be a whole number from 0 to 32767.");
    if (given != 2 * n)
        refuse("it announces " + std::to_string(n) + (n == 1 ? " region" : " regions") + " and gives " +
               std::to_string(given) + (given == 1 ? " number" : " numbers") + " for them, where each region takes two.");
    for (long v : values)
        if (v < INT16_MIN || v > INT16_MAX) refuse("its numbers must be whole numbers from -32768 to 32767.");
}

// Interval ends are whole timesteps; anything else is refused before it is
// read.
void CheckGraphIntervalEnds(const Recordset& row, int column, const std::string& text) {
    std::vector<long> values;
    const bool numbers = WholeNumbers(text, values);
    const bool fit = std::all_of(values.begin(), values.end(), [](long v) { return v >= INT16_MIN && v <= INT16_MAX; });
    if (!numbers || !fit)
        store_detail::RefuseStored(row.NameOf(column),
                                   "holds '" + text + "': it is not a list of whole numbers from -32768 to 32767.");
}

void Call(const std::function<void()>& reader) {
    if (reader) reader();
}

// What the Project row gives that can only be applied after the model reset.
struct Kept {
    std::optional<int32_t> pvtID;
    // Run settings the row holds an empty or negative value for.
    bool noYears = false, noNumberMC = false, noPSize = false;
    std::optional<int16_t> regionNumber, numberMC, mcSequence, years;
    int32_t pSize = -1;
    // As stored, for the note of a value cut to its maximum.
    std::string storedYears, storedNumberMC;
    std::optional<bool> doVariations, doLandscape, doLCF, doTrend, useMult;
};

Kept TakeProjectRow(Recordset& row, CDetailedOutput& detailedOutput) {
    Model& m = model();
    RunSettings& rs = runSettings();
    Kept k;
    row.DescribeRows([](const Recordset&) { return std::string("The settings row of the project"); });
    // Text columns take an empty value as empty text.
    auto text = [&](int column) { return row.Fields(column).TextOrEmpty(); };

    if (!row.Fields(0).IsNull()) m.gProjectName = text(0);
    m.gProjectDesc = text(1);
    // Checked with its own message before the model is replaced.
    if (!row.Fields(2).IsNull()) k.pvtID = row.Fields(2).AsLong();
    // Sizes the model takes from the row are checked before anything is sized.
    k.regionNumber = static_cast<int16_t>(store_detail::InRange(row, 3, 1, store_detail::kMaxRegions));
    // Empty or negative run settings are taken by default, and said; so is
    // an area of 0 cells, which no run can take.
    const auto unusable = [&](int column) { return row.Fields(column).IsNull() || row.Fields(column).AsWhole() < 0; };
    k.noPSize = unusable(6) || row.Fields(6).AsWhole() == 0;
    k.noYears = unusable(9);
    k.noNumberMC = unusable(4);
    if (!k.noNumberMC) k.numberMC = Clamped(row.Fields(4));
    k.storedNumberMC = row.Raw(4).AsText();
    k.storedYears = row.Raw(9).AsText();
    k.mcSequence = row.Fields(5).AsInt();
    if (!row.Fields(6).IsNull()) {
        const long size = store_detail::InRange(row, 6, INT32_MIN, store_detail::kMaxCells);
        if (size > 0) k.pSize = static_cast<int32_t>(size);
    }
    if (std::string s = text(7); !s.empty()) {
        CheckRegionSequence(row, 7, s);
        ConvertRegionSequence(s, kDecode);
    }
    rs.gRandomSeed = row.Fields(8).AsSingle();
    if (!k.noYears) {
        const int16_t years = Clamped(row.Fields(9));
        if (years > 0) k.years = years;
    }
    if (std::string s = text(11); !s.empty()) ConvertTransTypeFlags(s, session().MaxDistGrps, kDecode);
    std::optional<bool>* switches[] = {&k.doVariations, &k.doLandscape, &k.doLCF, &k.doTrend, &k.useMult};
    for (int i = 0; i < 5; ++i) *switches[i] = row.Fields(12 + i).AsBool();
    // An empty text reads like 0,0,0,0: the options stay as they are.
    if (std::string s = text(17); !ReadsAsZero(s)) ConvertMultOptions(s, kDecode);
    m.gMultFileName = text(18);
    for (int i = 0; i < 9; ++i) {
        if (kFileSlots[i] == 0) m.gAttFileName = text(19 + i);
        else m.gProjectFiles.at(kFileSlots[i]) = text(19 + i);
    }
    if (std::string s = text(28); !s.empty()) ConvertGraphOptionFlags(s, kDecode);
    {
        // Without a stored interval (the empty text, or the lone "0" that
        // older saves wrote for an erased list): one interval from timestep 1
        // to this project's run length (its own, not the one of the project
        // before).
        std::string s = text(29);
        if (!s.empty()) CheckGraphIntervalEnds(row, 29, s);
        ConvertGraphMeanTimeInts(s, kDecode);
        if (m.gNumGraphIntervals == 0) {
            const int16_t years = k.years ? std::min<int16_t>(*k.years, MaxTimesteps) : rs.gYears;
            s = "1," + std::to_string(years);
            ConvertGraphMeanTimeInts(s, kDecode);
        }
    }
    for (int i = 1; i <= 3; ++i) m.gOutputFiles.at(i) = text(29 + i);

    TakeDetailedOutputColumns(row, detailedOutput);
    if (std::string s = text(33); !s.empty()) ConvertGraphTimesteps(s, kDecode);
    rs.gAgeAfterTransition = row.Fields("AgeAfterTransition").AsBool();
    m.gGraphNumStd = row.Fields("GNumStd").AsInt();
    m.gGraphPercCT = row.Fields("GPercCT").AsSingle();
    return k;
}

void ApplyRunLength(const Kept& k) {
    Model& m = model();
    RunSettings& rs = runSettings();
    RunStatusBar& bar = runStatusBar();
    if (k.years) {
        rs.gYears = *k.years;
        if (rs.gYears > MaxTimesteps) {
            MsgBox("The 'Number of Timesteps' found in the database is too large. It will be set to the max. value of " +
                       std::to_string(MaxTimesteps),
                   mb::Exclamation | mb::OKOnly, kProgramTitle);
            rs.gYears = MaxTimesteps;
            store_detail::NoteDefault("Years (table Project) is " + k.storedYears + ": the run takes " +
                                      std::to_string(MaxTimesteps) + " timesteps.");
        }
        if (m.gBarGraphLastIndex == -1) m.gBarGraphLastIndex = 0;
        bar.SetPanelText(RunStatusBar::Years,
                         bar.gStatusPanelLabels[RunStatusBar::Years] + ": " + std::to_string(rs.gYears));
        bar.SetPanelEnabled(RunStatusBar::Years, true);
    }
    if (k.numberMC && *k.numberMC > 0) {
        rs.gNumberMC = *k.numberMC;
        if (rs.gNumberMC > 300) {
            MsgBox("The 'Number of Simulations' found in the database is too large. It will be set to the max. value of " +
                       std::to_string(300),
                   mb::Exclamation | mb::OKOnly);
            store_detail::NoteDefault("NumberMC (table Project) is " + k.storedNumberMC +
                                      ": the run takes 300 simulations.");
            rs.gNumberMC = 300;
        }
        bar.SetPanelText(RunStatusBar::MC, "MC: " + std::to_string(rs.gNumberMC));
        // Set, like the timesteps: a greyed panel would tell of no count.
        bar.SetPanelEnabled(RunStatusBar::MC, true);
        if (rs.gNumberMC > m.gSimulationSeeds.UBound(1)) m.gSimulationSeeds.RedimPreserve(rs.gNumberMC);
    }
    if (k.mcSequence) rs.gMCSequence = *k.mcSequence;
    std::string named;
    for (int slot : {4, 5, 7, 1, 2}) named += m.gProjectFiles.at(slot);
    if (named.find_first_not_of(' ') == std::string::npos) rs.gMCSequence = 3;  // annual multipliers from the database
}

void LoadBody(int32_t projectID, LoadReading& reading) {
    Model& m = model();
    RunSettings& rs = runSettings();
    RunStatusBar& bar = runStatusBar();

    for (int i = 1; i <= 3; ++i) {
        m.gOutputFiles.at(i).clear();
        m.ScenarioHeader.FileNames[i].clear();
    }
    for (int i = 0; i <= m.gProjectFiles.UBound(1); ++i) m.gProjectFiles(i).clear();
    m.gBulkLoad = true;
    CheckGMeanTimeInt();

    Recordset row = DbQuery(kProjectRow, {projectID});
    if (row.Eof()) {
        // Going on would leave the previous model under this project's key,
        // and a save would then overwrite the project with it.
        Recordset project = DbQuery("SELECT Name, RegionID FROM Project WHERE ProjectID = ?", {projectID});
        if (project.Eof())
            throw KelvoError(db_err::NoCurrentRecord, "LoadProjectFromDB",
                             "The project (key " + std::to_string(projectID) + ") is not in the database.");
        const std::string who = "The project '" + project.Fields(0).AsText() + "' (key " + std::to_string(projectID) + ")";
        throw KelvoError(db_err::NoCurrentRecord, "LoadProjectFromDB",
                         project.Fields(1).IsNull() ? who + " has no region."
                                                    : who + " names a region (RegionID " + project.Fields(1).AsText() +
                                                          ") that is not in the database (table Project, field"
                                                          " RegionID).");
    }
    reading.Project(row.Raw(0).AsText());
    const Kept k = TakeProjectRow(row, *gProject()->detailedOutput());
    row.Close();
    // Before the model is replaced: a project that cannot be read whole is
    // not read at all.
    RefuseRowsTheLoadCannotPlace(projectID, k.pvtID);

    RedimModelArrays(0);
    // Intervals come from this project's rows or its multiplier file alone,
    // also when that file is refused.
    m.gNumIntervals = 0;
    m.gIntervalStarts.Redim(0);
    m.gProjectID = projectID;
    // Results in memory belong to the model just replaced.
    m.gResultsValid = false;

    LoadTransitionDefsFromDB();
    LoadCoverTypesFromDB();
    LoadStagesFromDB();
    LoadStateClassesFromDB();
    if (k.pvtID) m.gPVTID = *k.pvtID;
    const bool loaded = LoadPVTFromDB();
    if (!rs.gBatchRunning) storeWindows().SetMenuEnabled(loaded, m.gResultsValid, false);
    m.ScenarioHeader.NumPVTs = m.gCurPVT;

    // The model reset and the pathway set load change some of these.
    if (k.doVariations) rs.gDoVariations = *k.doVariations;
    if (k.doLandscape) rs.gDoLandscape = *k.doLandscape;
    if (k.doTrend) rs.gDoTrend = *k.doTrend;
    if (k.useMult) rs.gUseMult = *k.useMult;
    if (k.doLCF) rs.gDoLCF = *k.doLCF;
    bar.SetMultiplierPanels();

    ApplyRunLength(k);
    bar.SetTSDRun();
    if (k.noYears)
        store_detail::NoteDefault("Years (table Project) is empty or negative: the run takes " +
                                  std::to_string(rs.gYears) + " timesteps.");
    if (k.noNumberMC)
        store_detail::NoteDefault("NumberMC (table Project) is empty or negative: the run takes " +
                                  std::to_string(rs.gNumberMC) + " simulations.");

    LoadInitialConditionsFromDB();
    m.gICHasMaxTSD.Redim(m.gNumRegions);
    for (int r = 1; r <= m.gNumRegions; ++r) m.gICHasMaxTSD(r) = m.gICMaxTSD.at(r) > 0;
    bar.SetPanelEnabled(RunStatusBar::InitConds, true);
    // A project stored without initial conditions is saved without them.
    m.gICSetUp = HasInitialConditionRows(projectID);
    if (k.pSize > 0) rs.gNumCells = k.pSize;
    if (k.noPSize)
        store_detail::NoteDefault("PSize (table Project) is empty, 0 or negative: the run takes " +
                                  std::to_string(rs.gNumCells) + " cells.");
    if (k.regionNumber && *k.regionNumber > 0) {
        m.gCurRegion = *k.regionNumber;
        if (m.gRegionSequence.UBound(2) == 1) m.gRegionSequence(1, 1) = m.gCurRegion;
        statusStrip().SetREGLabel("Region: " + m.gRegionNames.at(m.gCurRegion));
    }

    ProjectFileReaders& files = projectFileReaders();
    if (!m.gAttFileName.empty()) Call(files.attributeFile);
    gProject()->Load(&gDB());
    if (!m.gProjectFiles.at(6).empty()) textFileHooks().OpenLandscapeMultipliers();
    if (!m.gProjectFiles.at(8).empty()) Call(files.trendFile);
    if (!m.gProjectFiles.at(9).empty() || !m.gProjectFiles.at(10).empty()) Call(files.feedbackFiles);
    m.gMultFileUnread = false;
    if (!m.gMultFileName.empty()) Call(files.multiplierFile);
    // Stored rows take the place of the file's values at every load.
    LoadAreaLimitsByType();
    LoadAreaLimitsByGroup();
    LoadTransitionMultipliers();
    // What a save compares with while the file is unread.
    KeepStoredMultipliers();
    LoadTemporalMultipliers();
    Call(files.annualFiles);
    LoadDBOutput();
    KeepLoadedSettingTexts();
    MainFormOutputTime()[0] = std::time(nullptr);
    m.gBulkLoad = false;

    ShowProjectLabels();
    storeWindows().SetDiagramCaption("Transition Pathway Diagram - " + m.gProjectName);
}

// What a load that failed leaves: no project open, so that nothing of the
// half-read model can be saved under the project's key.
void FailedLoad() {
    Model& m = model();
    m.gBulkLoad = false;
    m.gProjectID = 0;
    m.gResultsValid = false;
    storeWindows().SetBusyPointer(false);
}

}  // namespace

void LoadProjectFromDB() {
    Model& m = model();
    store_detail::LoadNotes().clear();
    store_detail::LoadChanges().clear();
    // The previous project goes first, whatever the load finds: its object,
    // the changes it had not saved and the output held for it.
    const int32_t projectID = m.gProjectID;
    ForgetOpenProject();
    // Its file holds the project's attributes as loaded: only a change made
    // after this makes a save write it.
    textFiles().gAttributesChanged = false;
    m.gProjectID = projectID;
    gProject() = std::make_shared<CProject>();
    gProject()->ID(m.gProjectID);
    gProject()->detailedOutput(std::make_shared<CDetailedOutput>());
    try {
        // Every stored value the load reads is read by one rule.
        LoadReading reading(m.gProjectName);
        LoadBody(m.gProjectID, reading);
    } catch (const KelvoError& e) {
        FailedLoad();
        throw KelvoError(e.number, e.source, "Error opening the project.\r\n" + e.description);
    } catch (...) {
        FailedLoad();
        throw;
    }
}

const std::vector<std::string>& LoadDefaultsTaken() { return store_detail::LoadNotes(); }

std::string LoadChangesMade() {
    std::string lines;
    for (const std::string& line : store_detail::LoadChanges()) lines += (lines.empty() ? "" : "\n") + line;
    return lines;
}
