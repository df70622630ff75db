#pragma once
// Choosing and opening the project database, and the list of recently used
// databases kept in the per-user settings.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/schema/SchemaCatalog.h"

// The schema version services, installed at start-up by the schema upgrade.
struct DBVersionHooks {
    // 0 or more: the schema is older than the program's; -1: it is current.
    std::function<int32_t()> GetDBVersion;
    // Brings the open database up from that version; true when it was upgraded.
    std::function<bool(int32_t)> UpdateDB;
    // The schema version this program writes.
    int32_t schemaVersion = schema::DBSchemaVersion;
};
// Until hooks are installed, a database without the version table counts as
// version 0 and nothing can upgrade it.
void InstallDBVersionHooks(DBVersionHooks hooks);
const DBVersionHooks& dbVersionHooks();

// The three most recent databases, entry 0 the most recent; "" when empty.
using RecentList = std::array<std::string, 3>;

inline constexpr const char* kDatabaseDialogTitle = "Select Kelvo Database";
inline constexpr const char* kDatabaseDialogFilter = "Kelvo Database files (*.mdb)|*.mdb|All files (*.*)|*.*";
inline constexpr const char* kRecentSection = "Settings";
inline constexpr const char* kRecentPrefix = "LastDB";

// What the main window shows of the database selection: its caption and the
// recent-database entries of the File menu (four, created hidden; entries
// 0 to 2 follow the recent list).
struct RecentMenuEntry {
    std::string caption;
    bool visible = false;
};
struct DatabaseSelectionState {
    std::string caption;  // empty until a remembered database is opened
    std::array<RecentMenuEntry, 4> menuFileRegDBLast{
        {{"&1.", false}, {"&2.", false}, {"&3.", false}, {"&4.", false}}};
    // Called after the caption or the menu entries changed.
    std::function<void()> changed;
};
DatabaseSelectionState& dbSelection();
void ResetDBSelection();

// "Orvandel  (" path ")".
std::string MainWindowCaption(const std::string& path);

// Opens the database at path (asking for one when path is empty) after
// checking it; true when it is open and ready. path becomes "" when the user
// cancels. Database failures other than a file that is no database are
// raised to the caller.
bool SelectDatabase(std::string& path, bool remember);
// What remembering a selected database does: the path heads the recent list
// and names the main window.
void RememberDatabase(const std::string& path);

std::string ShowOpenDialog(const std::string& filter, const std::string& title);
bool FileExists(const std::string& path);
// True when we could not write the file or the journal beside it.
bool IsFileReadOnly(const std::string& path);
// Opens path in gDB(); true when it holds the project tables.
bool IsProjectDatabase(const std::string& path);

void LoadRecentList(RecentList& recentFiles, const std::string& prefix);
void SaveRecentList(const RecentList& recentFiles, const std::string& prefix);
void AddToRecentList(RecentList& recentFiles, const std::string& path, const std::string& prefix);
