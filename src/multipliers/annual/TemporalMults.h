#pragma once
// Temporal multipliers: the comma-separated file they travel in, and the
// logic of the Temporal Multipliers window (frmTemporalMults), which shows
// gTemporalMults as rows of (type, simulation, timestep, multiplier),
// replaces the rows from a file, saves them to one and writes them back to
// the table on OK. The window (ui/TemporalMultsWindow) only shows these rows.
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "core/model/MArray.h"

namespace textio {
class TextReader;
class TextWriter;
}  // namespace textio

inline constexpr const char* kTempMultFileFilter = "Temporal Multipliers files (*.csv)|*.csv|All files (*.*)|*.*";
inline constexpr const char* kTempMultFileName = "Temporal Multipliers.csv";
inline constexpr int kTempMultMaxSimulations = 300;

// The header names of the file, in column order.
std::array<std::string, 4> GetTempMultCSVColNames();

// One line of the file split at every comma, every double quote removed.
std::vector<std::string> SplitTempMultCSVLine(const std::string& line);

// Reads the header line; raises KelvoError (with the message the user sees)
// when it does not name the four columns in order.
void CheckTempMultCSVHeader(textio::TextReader& file);

// What a file read accepted and passed over.
struct TempMultCSVCounts {
    long loaded = 0;
    long skipped = 0;          // every line passed over
    long unknownName = 0;
    long simulationTooHigh = 0;
    long timestepTooHigh = 0;
    long simulationBelowOne = 0;
    long timestepBelowOne = 0;
};

// Reads the data lines after the header. A line is passed over when it does
// not hold four fields, names no transition type, or its simulation or
// timestep lies outside 1..maxSimulation / 1..maxTimestep; store receives
// every other line. Raises on a number out of range.
using TempMultStore = std::function<void(int16_t type, int16_t simulation, int16_t timestep, double value)>;
TempMultCSVCounts ReadTempMultCSVLines(textio::TextReader& file, int maxSimulation, int maxTimestep,
                                       const TempMultStore& store);

// The summary shown after a file read; `verb` is "loaded" or "imported",
// the limits end the two "greater than" reasons.
std::string TempMultCSVSummary(const TempMultCSVCounts& c, const std::string& verb,
                               const std::string& simulationLimit, const std::string& timestepLimit);

// The summaries' reasons for a simulation or timestep below 1, each on a
// line of its own and only when it applies; `quote` stands around the
// column names.
std::string BelowOneReasons(long simulations, long timesteps, const std::string& quote);

// Writes the header line.
void WriteTempMultCSVHeader(textio::TextWriter& out);
// Writes one data line.
void WriteTempMultCSVLine(textio::TextWriter& out, const std::string& name, long simulation, long timestep,
                          double multiplier);

// True when an entry (1..simulations, 1..timesteps, 1..types) of the table,
// as far as it reaches, differs from 1.
bool TempMultsDifferFromOne(const MArray<double, 3>& table, int simulations, int timesteps, int types);

// A data row of the window's grid.
struct TempMultRow {
    int16_t type = 0;
    int16_t simulation = 0;
    int16_t timestep = 0;
    double multiplier = 1.0;
};

// The grid's rows for a table: for every type with a multiplier other than
// 1, all its entries, by type, simulation and timestep.
std::vector<TempMultRow> TempMultGridRows(const MArray<double, 3>& table);
// The types of the rows, each once, in the order of their first row.
std::vector<int16_t> TempMultRowTypes(const std::vector<TempMultRow>& rows);

// The window's logic.
class CTemporalMults {
public:
    std::vector<TempMultRow> rows;   // vsfTempMults data rows
    std::vector<int16_t> types;      // lstTransTypes item data
    int selected = -1;               // list index shown in the grid
    bool modified = false;

    void Form_Load();
    // Returns whether the rows changed.
    bool cmdClearAll_Click();
    bool cmdLoad_Click();
    void cmdSaveAs_Click() const;
    // Applies the rows to gTemporalMults when the window changed them.
    void cmdOK_Click();
    void cmdCancel_Click() { modified = false; }

    // The list entry's type, 0 when nothing is selected.
    int16_t SelectedType() const;
    // Index range [first, last) of the rows of the selected type.
    std::pair<size_t, size_t> SelectedRows() const;

private:
    void RefreshList();
    void LoadFile(const std::string& path);
};
