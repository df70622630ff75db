/*
 * Checks a chosen database file step by step, opens it in the shared engine gDB(), and keeps the
 * list of recent databases in the settings store. The list is also copied into the main window's
 * caption and File menu entries. SelectDatabase runs the existence, extension, write-access and
 * project-table checks, then the schema version check through the installed hooks. On success,
 * RememberDatabase puts the path at the head of the list. The hooks and the selection state are
 * function-local statics shared by every caller, and the state's changed callback is called after
 * each update.
 */
#include "core/SelectDatabase.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "core/clsDBEngine.h"
#include "platform/host.h"

namespace {

constexpr const char* kCrLf2 = "\r\n\r\n";
// Every refusal offers OK and Cancel; Refuse empties the caller's path on Cancel.
constexpr int kRefusalStyle = mb::OKCancel + mb::Exclamation;

DBVersionHooks& hooks() {
    static DBVersionHooks h;
    return h;
}

// The highest version recorded in the open database; -1 without a version table.
int32_t StoredDBVersion() {
    clsDBEngine& db = gDB();
    if (!db.TableExists("tblDBVersion")) return -1;
    db.SQLString("SELECT MAX(DBVersion) FROM tblDBVersion");
    Recordset rs = db.RetreiveRecords();
    const DbValue& v = rs.Fields(0);
    return v.IsNull() ? -1 : v.AsLong();
}

// No table gives 0, so the update question follows. A stored version below schemaVersion is
// returned as it is; anything else gives -1 (current). With schemaVersion 7: stored 5 gives 5,
// stored 7 gives -1, and an empty table gives -1.
int32_t ReadDBVersionWithoutHooks() {
    if (!gDB().TableExists("tblDBVersion")) return 0;
    int32_t stored = StoredDBVersion();
    return stored >= 0 && stored < hooks().schemaVersion ? stored : -1;
}

// Shows a refusal; Cancel empties the path. Always false.
bool Refuse(std::string& path, const std::string& text) {
    if (MsgBox(text, kRefusalStyle) == mb::Cancel) path.clear();
    return false;
}

// Only spaces are trimmed, not tabs.
std::string TrimBlanks(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// Entries 0 to 2 follow the list, and entry 3 is left as it is. A path whose file is gone is
// hidden but kept in the list. Entry 1 holding "x.mdb" gets the caption "&2 x.mdb".
void ShowRecentMenu(const RecentList& recentFiles) {
    auto& state = dbSelection();
    for (size_t i = 0; i < recentFiles.size(); ++i) {
        auto& entry = state.menuFileRegDBLast[i];
        if (!recentFiles[i].empty() && FileExists(recentFiles[i])) {
            entry.caption = std::string("&").append(std::to_string(i + 1)).append(" ").append(recentFiles[i]);
            entry.visible = true;
        } else {
            entry.visible = false;
        }
    }
    if (state.changed) state.changed();
}

}  // namespace

void InstallDBVersionHooks(DBVersionHooks h) { hooks() = std::move(h); }
const DBVersionHooks& dbVersionHooks() { return hooks(); }

DatabaseSelectionState& dbSelection() {
    static DatabaseSelectionState state;
    return state;
}

void ResetDBSelection() { dbSelection() = DatabaseSelectionState{}; }

std::string MainWindowCaption(const std::string& path) { return "Orvandel  (" + path + ")"; }

std::string ShowOpenDialog(const std::string& filter, const std::string& title) {
    // In batch mode, or without a file service, no dialog is shown and "" is returned as if
    // cancelled; errors from the dialog also give "".
    if (host().batch || !host().files) return {};
    try {
        FileDialogRequest req;
        req.filter = filter;
        req.title = title;
        return host().files->ShowOpen(req);
    } catch (...) {
        return {};
    }
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // The error_code keeps this from throwing; folders and errors give false.
    return std::filesystem::is_regular_file(path, ec);
}

bool IsFileReadOnly(const std::string& path) {
    std::error_code ec;
    // Made absolute so that a bare file name still has a parent folder to test.
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec) return false;
    std::filesystem::path folder = full.parent_path();
    if (folder.empty()) folder = ".";
    return ::access(full.c_str(), W_OK) != 0 || ::access(folder.c_str(), W_OK) != 0;
}

bool IsProjectDatabase(const std::string& path) {
    clsDBEngine& db = gDB();
    // Whatever was open is closed, so gDB() holds path afterwards even when the answer is false.
    db.CloseDB();
    db.OpenDB(path);
    return db.TableExists("ProbabilisticTransition");
}

bool SelectDatabase(std::string& path, bool remember) {
    if (path.empty()) {
        path = ShowOpenDialog(kDatabaseDialogFilter, kDatabaseDialogTitle);
        if (path.empty()) return false;
    }
    if (!FileExists(path))
        return Refuse(path, " '" + path + "' is not a valid path to a Kelvo database." + kCrLf2 +
                                "Please select a valid Kelvo database.");
    // The last four characters are upper-cased, so "a.mdb" and "A.MDB" both pass; a name shorter
    // than four characters is compared whole and fails.
    std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : path;
    for (auto& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext != ".MDB")
        return Refuse(path, "The file '" + path + "' is not a valid Kelvo database." + kCrLf2 +
                                "Please select a valid Kelvo database.");
    if (IsFileReadOnly(path))
        return Refuse(path, "The database '" + path + "' is Read-Only." + kCrLf2 +
                                "Please select a different Kelvo database.");

    const std::string notValid =
        "The database '" + path + "' is not a valid Kelvo database." + kCrLf2 + "Please select a valid Kelvo database.";
    bool project = false;
    try {
        project = IsProjectDatabase(path);
    } catch (const KelvoError& e) {
        // Another kind of file, or a damaged database: refused like any other.
        if (e.number != db_err::NotADatabase) throw;
        gDB().CloseDB();
        return Refuse(path, notValid);
    }
    if (!project) return Refuse(path, notValid);  // the file stays open

    const DBVersionHooks& h = hooks();
    // The version read below gives -1 for any version at or above schemaVersion, so a newer
    // database has to be caught here, before the hooks are asked.
    if (StoredDBVersion() > h.schemaVersion) {
        gDB().CloseDB();
        return Refuse(path, "The database '" + path + "' was made by a newer version of Kelvo." + kCrLf2 +
                                "Please select a different Kelvo database.");
    }
    // -1 means current, and no question is asked.
    int32_t v = h.GetDBVersion ? h.GetDBVersion() : ReadDBVersionWithoutHooks();
    if (v >= 0) {
        int answer = MsgBox("The database '" + path + "' is not up-to-date." + kCrLf2 + "Do you want to update it now?",
                            mb::YesNoCancel + mb::Exclamation);
        if (answer == mb::Cancel) {
            path.clear();
            return false;
        }
        // No returns false but keeps path, unlike Cancel.
        if (answer != mb::Yes) return false;
        // Without an UpdateDB hook, Yes cannot upgrade, and the database is closed.
        bool upgraded = h.UpdateDB ? h.UpdateDB(v) : false;
        if (!upgraded) {
            // A database left at an old schema is not used.
            gDB().CloseDB();
            return false;
        }
    }

    // With remember false the database is open, but the list and the caption are untouched.
    if (remember) RememberDatabase(path);
    return true;
}

void RememberDatabase(const std::string& path) {
    // It starts empty; AddToRecentList fills it from the settings first.
    RecentList recent;
    AddToRecentList(recent, path, kRecentPrefix);
    dbSelection().caption = MainWindowCaption(path);
    if (dbSelection().changed) dbSelection().changed();
}

void LoadRecentList(RecentList& recentFiles, const std::string& prefix) {
    for (size_t i = 0; i < recentFiles.size(); ++i) {
        // The keys are prefix plus 0 to 2, e.g. "LastDB0"; a stored path whose file is gone reads
        // as "".
        std::string v = host().settings->GetSetting(kProgramTitle, kRecentSection, prefix + std::to_string(i), "");
        recentFiles[i] = !v.empty() && FileExists(v) ? v : "";
    }
    ShowRecentMenu(recentFiles);
}

void SaveRecentList(const RecentList& recentFiles, const std::string& prefix) {
    for (size_t i = 0; i < recentFiles.size(); ++i)
        host().settings->SaveSetting(kProgramTitle, kRecentSection, prefix + std::to_string(i), recentFiles[i]);
}

void AddToRecentList(RecentList& recentFiles, const std::string& path, const std::string& prefix) {
    LoadRecentList(recentFiles, prefix);
    const std::string trimmed = TrimBlanks(path);
    size_t i = 0;
    while (i < recentFiles.size() && TrimBlanks(recentFiles[i]) != trimmed) ++i;
    // Already first: LoadRecentList has shown the menu, and nothing is saved.
    if (i == 0) return;
    // A path not in the list takes the last slot: [A,B,C] plus D gives [D,A,B]; plus C (i=2) gives
    // [C,A,B].
    if (i == recentFiles.size()) i = recentFiles.size() - 1;
    for (size_t j = i; j >= 1; --j) recentFiles[j] = recentFiles[j - 1];
    recentFiles[0] = trimmed;
    SaveRecentList(recentFiles, prefix);
    ShowRecentMenu(recentFiles);
}
