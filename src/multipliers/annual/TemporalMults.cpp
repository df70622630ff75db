/*
 * Reads and writes temporal multipliers as four-column CSV (transition type name, simulation,
 * timestep, multiplier) and holds the logic of the Temporal Multipliers window. The window works
 * on a row list built from the model's gTemporalMults table. Each type with any value other than 1
 * contributes one row for every simulation and timestep, and rows are grouped by type. Clear and
 * Load change only that list and set modified; cmdOK_Click is the only step that writes rows back
 * into the table. LoadFile uses the table as a scratch area and then restores it.
 */
#include "multipliers/annual/TemporalMults.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "store/ProjectCommands.h"
#include "store/TemporalMultiplierTable.h"

namespace {

constexpr const char* kSource = "frmTemporalMults";

// Type index of each name, the first type wins when two share a name.
std::unordered_map<std::string, int16_t> TypesByName() {
    const Model& m = model();
    std::unordered_map<std::string, int16_t> byName;
    // The loop stops at the smaller of the type count and the names array's upper bound, so it
    // never reads past either.
    const int T = std::min<int>(m.gNumTransTypes, m.gTransTypeNames.UBound(1));
    for (int t = 1; t <= T; ++t) byName.emplace(m.gTransTypeNames(t), static_cast<int16_t>(t));
    return byName;
}

std::string TypeName(int16_t t) {
    const auto& names = model().gTransTypeNames;
    // An index outside the names array yields an empty name; index 0 lies inside it.
    return t >= 0 && t <= names.UBound(1) ? names(t) : std::string();
}

}  // namespace

std::array<std::string, 4> GetTempMultCSVColNames() {
    return {"ProbabilisticTransitionType_Name", "Simulation", "Timestep", "Multiplier"};
}

std::vector<std::string> SplitTempMultCSVLine(const std::string& line) {
    // The split starts with one field, so an empty line gives one empty field. Every comma starts
    // a new field and every double quote is dropped, so a comma inside quotes still splits.
    // "Fire",1,2,0.5 gives Fire, 1, 2 and 0.5.
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',') fields.emplace_back();
        else if (c != '"') fields.back() += c;
    }
    return fields;
}

void CheckTempMultCSVHeader(textio::TextReader& file) {
    // Only the first line is checked. It must have exactly four fields that match the column names
    // in order, exactly and with case, after quotes are stripped.
    const std::vector<std::string> fields = SplitTempMultCSVLine(file.LineInput());
    const auto names = GetTempMultCSVColNames();
    if (fields.size() != names.size())
        throw KelvoError(kelvo_err::TypeMismatch, kSource,
                         "The Temporal Multipliers file does not contain the expected number of fields in the "
                         "header row. Load aborted.");
    for (size_t i = 0; i < names.size(); ++i)
        if (fields[i] != names[i])
            throw KelvoError(kelvo_err::TypeMismatch, kSource,
                             "The Temporal Multipliers file requires a header column named '" + names[i] +
                                 "' in column " + std::to_string(i + 1) + ". Import aborted.");
}

TempMultCSVCounts ReadTempMultCSVLines(textio::TextReader& file, int maxSimulation, int maxTimestep,
                                       const TempMultStore& store) {
    const auto byName = TypesByName();
    TempMultCSVCounts c;
    // Each remaining line is one record. A line without exactly four fields, a blank one included,
    // counts only as skipped and raises no reason counter.
    while (!file.Eof()) {
        const std::vector<std::string> f = SplitTempMultCSVLine(file.LineInput());
        if (f.size() != 4) {
            ++c.skipped;
            continue;
        }
        const auto type = byName.find(f[0]);
        const int16_t simulation = textio::CInt(textio::Val(f[1]));
        const int16_t timestep = textio::CInt(textio::Val(f[2]));
        const double value = textio::Val(f[3]);
        // All five checks run, so one line can raise several reason counters while skipped grows
        // by one. The reasons can therefore add up to more than skipped.
        bool skip = false;
        if (type == byName.end()) skip = true, ++c.unknownName;
        if (simulation > maxSimulation) skip = true, ++c.simulationTooHigh;
        if (timestep > maxTimestep) skip = true, ++c.timestepTooHigh;
        // Index 0 carries no multiplier and a negative one has no entry.
        if (simulation < 1) skip = true, ++c.simulationBelowOne;
        if (timestep < 1) skip = true, ++c.timestepBelowOne;
        if (skip) {
            ++c.skipped;
            continue;
        }
        // type is dereferenced only here, after the unknown-name check has passed.
        store(type->second, simulation, timestep, value);
        ++c.loaded;
    }
    return c;
}

std::string TempMultCSVSummary(const TempMultCSVCounts& c, const std::string& verb,
                               const std::string& simulationLimit, const std::string& timestepLimit) {
    std::string s = "Successfully " + verb + " " + std::to_string(c.loaded) + " Temporal Multipliers.";
    // Reason lines appear only when something was skipped, and the below-one lines only for
    // nonzero counts. With verb "loaded" and 12 loaded, the first line reads "Successfully loaded
    // 12 Temporal Multipliers."
    if (c.skipped > 0)
        s += "\r\n" + std::to_string(c.skipped) + " line(s) skipped due to errors, including:\r\n" +
             std::to_string(c.unknownName) + " 'ProbabilisticTransitionType_name' unrecognized\r\n" +
             std::to_string(c.simulationTooHigh) + " 'Simulation' greater than " + simulationLimit + "\r\n" +
             std::to_string(c.timestepTooHigh) + " 'Timestep' greater than " + timestepLimit +
             BelowOneReasons(c.simulationBelowOne, c.timestepBelowOne, "'");
    return s;
}

std::string BelowOneReasons(long simulations, long timesteps, const std::string& quote) {
    std::string s;
    // Each nonzero count adds a line such as "2 'Simulation' less than 1" when quote is a single
    // quote. A zero count adds nothing, so two zero counts give an empty string.
    const auto reason = [&](long count, const char* column) {
        if (count > 0) s += "\r\n" + std::to_string(count) + " " + quote + column + quote + " less than 1";
    };
    reason(simulations, "Simulation");
    reason(timesteps, "Timestep");
    return s;
}

void WriteTempMultCSVHeader(textio::TextWriter& out) {
    const auto names = GetTempMultCSVColNames();
    for (size_t i = 0; i < names.size(); ++i) {
        // Names are quoted and comma-joined. The reader strips quotes, so a header written here
        // passes CheckTempMultCSVHeader.
        if (i) out.Raw(',');
        out.Quoted(names[i]);
    }
    out.EndLine();
}

void WriteTempMultCSVLine(textio::TextWriter& out, const std::string& name, long simulation, long timestep,
                          double multiplier) {
    // Only the name is quoted; the three numbers are written bare.
    out.Quoted(name).Raw(',').RawInt(simulation).Raw(',').RawInt(timestep).Raw(',').RawDouble(multiplier).EndLine();
}

bool TempMultsDifferFromOne(const MArray<double, 3>& a, int simulations, int timesteps, int types) {
    // Bounds are clamped to the array, and index 0 is never examined in any dimension. The first
    // value other than exactly 1.0 ends the scan.
    const int S = std::min(simulations, a.UBound(1)), Y = std::min(timesteps, a.UBound(2)),
              T = std::min(types, a.UBound(3));
    for (int s = 1; s <= S; ++s)
        for (int y = 1; y <= Y; ++y)
            for (int t = 1; t <= T; ++t)
                if (a(s, y, t) != 1.0) return true;
    return false;
}

std::vector<TempMultRow> TempMultGridRows(const MArray<double, 3>& a) {
    std::vector<TempMultRow> rows;
    const int S = a.UBound(1), Y = a.UBound(2), T = a.UBound(3);
    for (int t = 1; t <= T; ++t) {
        bool used = false;
        // A type is kept if any cell from index 1 up differs from 1.0. A kept type then adds all S
        // times Y cells, including those equal to 1.0. With 2 simulations and 3 timesteps, each
        // kept type adds 6 rows, ordered by simulation and then timestep.
        for (int s = 1; s <= S && !used; ++s)
            for (int y = 1; y <= Y && !used; ++y) used = a(s, y, t) != 1.0;
        if (!used) continue;
        rows.reserve(rows.size() + static_cast<size_t>(S) * static_cast<size_t>(Y));
        for (int s = 1; s <= S; ++s)
            for (int y = 1; y <= Y; ++y)
                rows.push_back({static_cast<int16_t>(t), static_cast<int16_t>(s), static_cast<int16_t>(y), a(s, y, t)});
    }
    return rows;
}

std::vector<int16_t> TempMultRowTypes(const std::vector<TempMultRow>& rows) {
    std::vector<int16_t> types;
    for (const TempMultRow& r : rows)
        if (std::find(types.begin(), types.end(), r.type) == types.end()) types.push_back(r.type);
    return types;
}

// ---- the window's logic ---------------------------------------------------------------

void CTemporalMults::RefreshList() {
    types = TempMultRowTypes(rows);
    selected = types.empty() ? -1 : 0;
}

int16_t CTemporalMults::SelectedType() const {
    // 0 means no selection, and SelectedRows checks for it.
    return selected >= 0 && selected < static_cast<int>(types.size()) ? types[static_cast<size_t>(selected)] : 0;
}

std::pair<size_t, size_t> CTemporalMults::SelectedRows() const {
    const int16_t t = SelectedType();
    if (t == 0) return {0, 0};
    // Rows come from a table walk, so each type's rows stand together.
    const auto first = std::find_if(rows.begin(), rows.end(), [t](const TempMultRow& r) { return r.type == t; });
    // The result is a half-open range [first, last) into rows. No selection gives the empty range
    // {0, 0}.
    const auto last = std::find_if(first, rows.end(), [t](const TempMultRow& r) { return r.type != t; });
    return {static_cast<size_t>(first - rows.begin()), static_cast<size_t>(last - rows.begin())};
}

void CTemporalMults::Form_Load() {
    rows = TempMultGridRows(model().gTemporalMults);
    RefreshList();
    // A freshly built list counts as unchanged, so OK without changes leaves the model table
    // alone.
    modified = false;
}

bool CTemporalMults::cmdClearAll_Click() {
    // The question is asked only when more than one row exists; with zero or one row the list is
    // cleared at once. Declining returns false and changes nothing.
    if (rows.size() > 1 &&
        MsgBox("Are you sure you want to delete all existing Temporal Multipliers ?", mb::YesNo | mb::Question,
               "Temporal Multiplier Clear All Confirmation") != mb::Yes)
        return false;
    rows.clear();
    types.clear();
    selected = -1;
    modified = true;
    return true;
}

bool CTemporalMults::cmdLoad_Click() {
    if (rows.size() > 1 &&
        MsgBox("Are you sure you want to replace all existing Temporal Multipliers ?", mb::YesNo | mb::Question,
               "Temporal Multiplier Load Confirmation") != mb::Yes)
        return false;
    FileDialogRequest req;
    req.filter = kTempMultFileFilter;
    req.title = "Load Temporal Multipliers";
    const std::string path = host().files->ShowOpen(req);
    if (!path.empty()) LoadFile(path);
    // modified is set even when no file was chosen. The return value tells whether a path was
    // picked.
    modified = true;
    return !path.empty();
}

void CTemporalMults::LoadFile(const std::string& path) {
    Model& m = model();
    const RunSettings& rs = runSettings();
    // Rows are cleared first, so after a failed load the list is empty.
    rows.clear();
    // The table is the work area of the load; it always gets its content back.
    MArray<double, 3> kept = m.gTemporalMults;
    const auto keptBounds = m.gTemporalMultBounds;
    try {
        RedimTemporalMultipliers(rs.gNumberMC, rs.gYears, m.gNumTransTypes, 0);
        textio::TextReader file = textio::TextReader::FromFile(path);
        CheckTempMultCSVHeader(file);
        const TempMultCSVCounts c = ReadTempMultCSVLines(
            file, kTempMultMaxSimulations, MaxTimesteps, [&m](int16_t t, int16_t s, int16_t y, double v) {
                RedimTemporalMultipliers(s, y, t, 2);
                m.gTemporalMults(s, y, t) = v;
            });
        MsgBox(TempMultCSVSummary(c, "loaded", "maximum allowed", "maximum allowed"), mb::Information,
               "Load Temporal Multipliers (CSV) Complete.");
        // rows is rebuilt from the table only when the whole read succeeded.
        rows = TempMultGridRows(m.gTemporalMults);
    } catch (const KelvoError& e) {
        MsgBox(e.description, mb::Exclamation, "Load Temporal Multipliers Error");
    } catch (const std::exception& e) {
        MsgBox(e.what(), mb::Exclamation, "Load Temporal Multipliers Error");
    }
    // After the swap, kept holds the loaded table and is discarded when it goes out of scope.
    m.gTemporalMults.swap(kept);
    m.gTemporalMultBounds = keptBounds;
    RefreshList();
}

void CTemporalMults::cmdSaveAs_Click() const {
    FileDialogRequest req;
    req.filter = kTempMultFileFilter;
    req.title = "Export Temporal Multipliers";
    req.fileName = kTempMultFileName;
    const std::string path = PromptSavePath(req);
    if (path.empty()) return;
    textio::TextWriter out;
    try {
        std::error_code ignored;
        // Any existing file is removed first, and a failure to remove it is ignored.
        std::filesystem::remove(path, ignored);
        out.Open(path);
        WriteTempMultCSVHeader(out);
        long written = 0;
        for (const TempMultRow& r : rows) {
            // Cells equal to exactly 1.0 are not exported, so the file holds only the values that
            // differ from 1.
            if (r.multiplier == 1.0) continue;
            WriteTempMultCSVLine(out, TypeName(r.type), r.simulation, r.timestep, r.multiplier);
            ++written;
        }
        out.Close();
        MsgBox("Successfully exported " + std::to_string(written) + " Temporal Multipliers (CSV).", mb::Information,
               "Export Temporal Multipliers Complete");
    } catch (const KelvoError& e) {
        MsgBox(e.description, mb::Exclamation, "Export Temporal Multipliers Error");
    }
}

void CTemporalMults::cmdOK_Click() {
    // Without modified set, the model table is not touched.
    if (!modified) return;
    Model& m = model();
    const RunSettings& rs = runSettings();
    // The table is redimensioned to the run's simulations, years and type count with mode 0. Each
    // row is written after a mode 2 call for its own indexes. Then the project is marked modified
    // and the list counts as saved.
    RedimTemporalMultipliers(rs.gNumberMC, rs.gYears, m.gNumTransTypes, 0);
    for (const TempMultRow& r : rows) {
        RedimTemporalMultipliers(r.simulation, r.timestep, r.type, 2);
        m.gTemporalMults(r.simulation, r.timestep, r.type) = r.multiplier;
    }
    SetProjectModified(true);
    modified = false;
}
