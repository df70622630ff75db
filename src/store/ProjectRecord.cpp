/*
 * Writes the open project's Project row. InsertProjectRecord creates the row and takes its key,
 * and UpdateProjectRecord writes every setting column under gProjectID. Six columns hold text
 * encodings of settings in memory. KeepLoadedSettingTexts records each column's stored value along
 * with the encoding memory gives at that moment. An update then writes the stored value back
 * unchanged while memory still encodes the same text for the same project id. CheckGMeanTimeInt
 * clears a GMeanTimeInt text containing F or T, and TakeDetailedOutputColumns copies a read row's
 * detailed-output columns into a CDetailedOutput and into gUseTSD.
 */
#include "store/ProjectRecord.h"

#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "core/CSession.h"
#include "core/clsDBEngine.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/schema/SchemaCatalog.h"
#include "store/ProjectSettingStrings.h"
#include "sim/CDetailedOutput.h"
#include "store/DbValues.h"
#include "store/PVTTables.h"

namespace {

// The width of Project.Name; names are cut to this many characters on both insert and update.
constexpr size_t kNameChars = 50;
// Every Convert call below gets this as its mode argument, so each entry turns the setting in
// memory into its text.
constexpr int kEncode = 2;

// The Project columns that hold settings as text, each with the encoding
// of its setting in memory.
struct SettingText {
    const char* column;
    void (*encode)(std::string&);
};
// The order matters: KeepLoadedSettingTexts reads the columns by the same index, and
// UpdateProjectRecord takes texts[0] to texts[5] by position as these six columns.
const SettingText kSettingTexts[] = {
    {"BatchSequence", [](std::string& s) { ConvertRegionSequence(s, kEncode); }},
    {"DisableProbabilisticTransitions", [](std::string& s) { ConvertTransTypeFlags(s, session().MaxDistGrps, kEncode); }},
    {"MultiplierOptions", [](std::string& s) { ConvertMultOptions(s, kEncode); }},
    {"GOptions", [](std::string& s) { ConvertGraphOptionFlags(s, kEncode); }},
    {"GMeanTimeInt", [](std::string& s) { ConvertGraphMeanTimeInts(s, kEncode); }},
    {"GTimeInt", [](std::string& s) { ConvertGraphTimesteps(s, kEncode); }},
};
// Six entries, which sizes both arrays of LoadedTexts.
constexpr size_t kTexts = std::size(kSettingTexts);

// What the last load read: the project, and per column the stored value and
// the encoding of memory right after the load.
struct LoadedTexts {
    // A projectID of 0 means nothing is kept, and then every setting is written from memory.
    int32_t projectID = 0;
    std::array<DbValue, kTexts> stored;
    std::array<std::string, kTexts> loaded;
};
LoadedTexts& loadedTexts() {
    static LoadedTexts texts;
    return texts;
}

}  // namespace

void KeepLoadedSettingTexts() {
    LoadedTexts& kept = loadedTexts();
    // The reset comes first, so a missing row leaves projectID at 0 and no kept texts apply.
    kept = LoadedTexts{};
    const int32_t id = model().gProjectID;
    std::string columns;
    // This gives a comma-joined list such as "BatchSequence, DisableProbabilisticTransitions,
    // ...", in table order.
    for (const SettingText& t : kSettingTexts) columns += std::string(columns.empty() ? "" : ", ") + t.column;
    Recordset row = DbQuery("SELECT " + columns + " FROM Project WHERE ProjectID = ?", {id});
    if (row.Eof()) return;
    for (size_t i = 0; i < kTexts; ++i) {
        // Reading fields by index matches kSettingTexts because the SELECT names the columns in
        // that order.
        kept.stored[i] = row.Fields(static_cast<int>(i));
        // Encoding into an empty string records what memory encodes to right now.
        kSettingTexts[i].encode(kept.loaded[i]);
    }
    // The id is set only after every column was taken, which marks the kept texts as valid.
    kept.projectID = id;
}

void InsertProjectRecord() {
    Model& m = model();
    // The new row starts with the cut name, a placeholder description and the current time.
    const int32_t key = gDB().AddRecord(
        "Project", {LeftChars(m.gProjectName, kNameChars), "Description not provided", schema::DBNow()}, true);
    if (key <= 0)
        throw KelvoError(db_err::Unspecified, "InsertProjectRecord", "The database gave the project no key.");
    // The loaded project stored anew (Save As, a copy into another database)
    // keeps the texts it was loaded from, as a save under its own key does.
    LoadedTexts& kept = loadedTexts();
    // For example, a project loaded as id 7 and inserted anew with key 12 moves kept.projectID to
    // 12 together with gProjectID, so the next update still compares against the loaded texts.
    // Texts kept for any other project stay tied to that project.
    if (kept.projectID != 0 && kept.projectID == m.gProjectID) kept.projectID = key;
    m.gProjectID = key;
}

// Returns true; a current region outside the pathway set raises instead of returning false.
bool UpdateProjectRecord(const CDetailedOutput& d) {
    Model& m = model();
    const RunSettings& rs = runSettings();

    const int32_t regionID = GetRegionID(m.gCurRegion);
    if (regionID < 0)
        throw KelvoError(kelvo_err::SubscriptOutOfRange, "UpdateProjectRecord",
                         "The current region (" + std::to_string(m.gCurRegion) +
                             ") is not one of the regions of the project's pathway set.");

    // A setting that memory still holds as the load made it is written back
    // as it was stored: a load that reads a text its own way (a sequence of
    // one entry takes the current region, an empty interval text a default)
    // does not rewrite it.
    std::array<DbValue, kTexts> texts;
    const LoadedTexts& kept = loadedTexts();
    for (size_t i = 0; i < kTexts; ++i) {
        std::string now;
        kSettingTexts[i].encode(now);
        // A text counts as loaded only while the same project is open and its encoding is
        // unchanged since the load; a changed setting, or no kept texts, writes the fresh
        // encoding.
        const bool asLoaded = kept.projectID != 0 && kept.projectID == m.gProjectID && now == kept.loaded[i];
        texts[i] = asLoaded ? kept.stored[i] : DbValue(now);
    }
    const DbValue &batchSequence = texts[0], &disabled = texts[1], &multOptions = texts[2], &gOptions = texts[3],
                  &meanTimeInt = texts[4], &gTimeInt = texts[5];

    // From this save on the stored multiplier rows stand for the .mlt file,
    // unless it could not be read: the file read again once it is back gives
    // what no row holds.
    if (!m.gMultFileUnread) m.gMultFileName.clear();

    // at() raises for a slot that does not exist instead of reading past the end.
    auto file = [&](int slot) -> DbValue { return m.gProjectFiles.at(slot); };
    // The values follow the UPDATE's placeholders one for one and end with gProjectID for the
    // WHERE clause; a new column needs its value at the same position in both lists.
    std::vector<DbValue> values = {
        LeftChars(m.gProjectName, kNameChars),
        m.gProjectDesc,
        schema::DBNow(),
        m.gPVTID,
        regionID,
        rs.gNumberMC,
        rs.gMCSequence,
        rs.gNumCells,
        batchSequence,
        SingleForDb(rs.gRandomSeed > 0 ? rs.gRandomSeed : -1.0f),
        rs.gYears,
        0,  // TSD: no longer used
        disabled,
        rs.gDoVariations,
        rs.gDoLandscape,
        rs.gDoLCF,
        rs.gDoTrend,
        rs.gUseMult,
        multOptions,
        m.gMultFileName,
        file(8),
        file(4),
        file(5),
        file(7),
        file(9),
        file(10),
        m.gAttFileName,
        file(1),
        file(2),
        gOptions,
        meanTimeInt,
        m.gOutputFiles.at(1),
        m.gOutputFiles.at(2),
        m.gOutputFiles.at(3),
        gTimeInt,
        rs.gAgeAfterTransition,
        m.gGraphNumStd,
        SingleForDb(m.gGraphPercCT),
        d.outputFolderSetting(),
        d.Enabled(dofClassesSummary),
        d.timestepInterval(dofClassesSummary),
        d.Enabled(dofTransitionsSummary),
        d.timestepInterval(dofTransitionsSummary),
        d.Enabled(dofClassesDetailed),
        d.timestepInterval(dofClassesDetailed),
        d.Minimized(dofClassesDetailed),
        d.Enabled(dofTransitionsDetailed),
        d.timestepInterval(dofTransitionsDetailed),
        d.Minimized(dofTransitionsDetailed),
        d.DetTransDetermEna(),
        d.DBOutputEnabled(),
        rs.gUseTSD,
        d.Enabled(dofTransitionsByClassesSummary),
        d.timestepInterval(dofTransitionsByClassesSummary),
        m.gProjectID,
    };
    DbExecute(
        "UPDATE Project SET Name = ?, Description = ?, DateModified = ?, PVTID = ?, RegionID = ?,"
        " NumberMC = ?, MCSequence = ?, PSize = ?, BatchSequence = ?, RandomSeed = ?, Years = ?, TSD = ?,"
        " DisableProbabilisticTransitions = ?, DoVariations = ?, DoLandscape = ?, DoLCF = ?, DoTrend = ?,"
        " UseMult = ?, MultiplierOptions = ?, PTMultiplierFilename = ?, TrendRuleFilename = ?,"
        " TemporalPatternFilename = ?, NSEMultiplierFilename = ?, MCMultiplierFilename = ?,"
        " LandscapeDefinitionFilename = ?, LandscapeMultiplierFilename = ?, AttributesFilename = ?,"
        " YearSequenceFilename = ?, YearMultiplierFilename = ?, GOptions = ?, GMeanTimeInt = ?,"
        " IndivResFilename = ?, AllResFilename = ?, FinalStateFilename = ?, GTimeInt = ?,"
        " AgeAfterTransition = ?, GNumStd = ?, GPercCT = ?, DOPath = ?, DOSummSCEna = ?, DOSummSCTS = ?,"
        " DOSummTransEna = ?, DOSummTransTS = ?, DODetSCEna = ?, DODetSCTS = ?, DODetSCMin = ?,"
        " DODetTransEna = ?, DODetTransTS = ?, DODetTransMin = ?, DODetTransDeterm = ?, DODBOutputEna = ?,"
        " UseTSD = ?, DOTransByClassSummEna = ?, DOTransByClassSummTS = ?"
        " WHERE ProjectID = ?",
        std::move(values));
    return true;
}

// Clears the stored GMeanTimeInt when its text holds an F or a T anywhere; a missing row, a NULL
// or a text without those letters is left as it is.
void CheckGMeanTimeInt() {
    const int32_t id = model().gProjectID;
    Recordset rs = DbQuery("SELECT GMeanTimeInt FROM Project WHERE ProjectID = ?", {id});
    if (rs.Eof()) return;
    const DbValue& v = rs.Fields(0);
    if (v.IsNull()) return;
    const std::string text = v.AsText();
    if (text.find_first_of("FT") == std::string::npos) return;
    rs.Close();
    DbExecute("UPDATE Project SET GMeanTimeInt = NULL WHERE ProjectID = ?", {id});
}

void TakeDetailedOutputColumns(const Recordset& row, CDetailedOutput& d) {
    // Each flag is read once and handed to a setter closure, so every boolean column shares one
    // reading step; the row must carry every column named here.
    auto flag = [&](const char* column, auto&& set) { set(row.Fields(column).AsBool()); };
    auto interval = [&](const char* column, int fileType) { d.timestepInterval(fileType, row.Fields(column).AsInt()); };
    // enabled and minimized return closures bound to one file type; for example,
    // enabled(dofClassesSummary) sets that type's Enabled flag from the column's value.
    auto enabled = [&](int fileType) { return [&d, fileType](bool v) { d.Enabled(fileType, v); }; };
    auto minimized = [&](int fileType) { return [&d, fileType](bool v) { d.Minimized(fileType, v); }; };
    // TextOrEmpty gives an empty folder for a NULL DOPath.
    d.outputFolder(row.Fields("DOPath").TextOrEmpty());
    flag("DOSummSCEna", enabled(dofClassesSummary));
    interval("DOSummSCTS", dofClassesSummary);
    flag("DOSummTransEna", enabled(dofTransitionsSummary));
    interval("DOSummTransTS", dofTransitionsSummary);
    flag("DODetSCEna", enabled(dofClassesDetailed));
    interval("DODetSCTS", dofClassesDetailed);
    flag("DODetSCMin", minimized(dofClassesDetailed));
    flag("DODetTransEna", enabled(dofTransitionsDetailed));
    interval("DODetTransTS", dofTransitionsDetailed);
    flag("DODetTransMin", minimized(dofTransitionsDetailed));
    flag("DODetTransDeterm", [&](bool v) { d.DetTransDetermEna(v); });
    flag("DODBOutputEna", [&](bool v) { d.DBOutputEnabled(v); });
    // UseTSD is not a detailed-output setting, yet it is read from the same row straight into
    // runSettings().
    flag("UseTSD", [](bool v) { runSettings().gUseTSD = v; });
    flag("DOTransByClassSummEna", enabled(dofTransitionsByClassesSummary));
    interval("DOTransByClassSummTS", dofTransitionsByClassesSummary);
}
