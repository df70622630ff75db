/*
 * Inspects a project database from outside the program. Exec and Select each open and close their
 * own sqlite3 connection to the file, and Dump writes the rows out table by table. OpenInProcess
 * resets the globals through its Fresh member, which is constructed first, and then opens the file
 * through gDB. BatchInProcess runs the batch command in this process and collects the messages
 * shown. RunKelvo runs the built program through the shell with a cleared environment.
 * SavedRichProject chains these steps: it copies a fixture, enriches it by SQL, runs one batch in
 * process, then adds a stored mean.
 */
#include "store/stored_project.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "core/CSession.h"
#include "core/clsDBEngine.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/scripted_host.h"
#include "run/RunCommands.h"

namespace stored {

// If the file cannot be opened, ASSERT_EQ returns at once. sqlite3_exec runs every
// semicolon-separated statement until one fails. A failure reports SQLite's message together with
// the SQL, but the test carries on.
void Exec(const fs::path& db, const std::string& sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << "\n" << sql;
    sqlite3_free(err);
    sqlite3_close(h);
}

// Opens the file read-only. If preparing fails, st stays null and the loop is skipped, so the
// result is empty. NULL values come out as empty text, so NULL and '' read the same. Two rows
// holding 1 and 2 give "1|\n2|\n".
std::string Select(const fs::path& db, const std::string& sql) {
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
    std::string rows;
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const unsigned char* text = sqlite3_column_text(st, i);
            rows += std::string(text ? reinterpret_cast<const char*>(text) : "") + "|";
        }
        rows += "\n";
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return rows;
}

namespace {

// byProject: only the rows of projectID in the tables that hang on a project.
std::string Dump(const fs::path& db, int projectID, bool shared, bool byProject) {
    // The first column a table has of these says how it hangs on the project.
    const std::vector<std::pair<std::string, std::string>> owners = {
        {"ProjectID", "ProjectID = ?1"},
        {"PVTID", "PVTID IN (SELECT PVTID FROM Project WHERE ProjectID = ?1)"},
        {"InitialConditionsID",
         "InitialConditionsID IN (SELECT InitialConditionsID FROM InitialConditions WHERE ProjectID = ?1)"},
        {"CalculatedAttributeID",
         "CalculatedAttributeID IN (SELECT CalculatedAttributeID FROM CalculatedAttribute WHERE ProjectID = ?1)"},
        {"ProbabilisticTransitionTypeID",
         "ProbabilisticTransitionTypeID IN (SELECT ProbabilisticTransitionTypeID FROM ProbabilisticTransitionType"
         " WHERE ProjectID = ?1)"},
        {"ProbabilisticTransitionGroupID",
         "ProbabilisticTransitionGroupID IN (SELECT ProbabilisticTransitionGroupID FROM ProbabilisticTransitionGroup"
         " WHERE ProjectID = ?1)"},
    };
    // The dump only reads, so the file is opened read-only.
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Every statement gets projectID bound to parameter 1. On a statement without ?1,
    // sqlite3_bind_int returns an error that is ignored here, and the statement still runs.
    auto rows = [&](const std::string& sql, auto&& each) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        sqlite3_bind_int(st, 1, projectID);
        while (sqlite3_step(st) == SQLITE_ROW) each(st);
        sqlite3_finalize(st);
    };
    // Tables are listed in name order, so two dumps of the same data compare equal.
    std::vector<std::string> tables;
    rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
         [&](sqlite3_stmt* st) { tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); });
    std::string dump;
    for (const std::string& table : tables) {
        std::vector<std::string> columns;
        rows("SELECT name FROM pragma_table_info('" + table + "')", [&](sqlite3_stmt* st) {
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        });
        std::string where;
        // Because the loop runs over owners on the outside and where.empty() keeps the first
        // match, the priority follows the order of owners, not the order of columns. A table
        // holding both ProjectID and PVTID is therefore filtered by ProjectID. Column names match
        // without regard to case.
        for (const auto& [column, clause] : owners)
            for (const std::string& c : columns)
                if (byProject && where.empty() && sqlite3_stricmp(c.c_str(), column.c_str()) == 0) where = " WHERE " + clause;
        // A table with no owner column, or any table when byProject is false, is dumped only when
        // shared is set.
        if (where.empty() && !shared) continue;
        dump += "== " + table + "\n";
        // Every value is written as its storage-class number, a colon, its text and a bar. A value
        // whose storage class changes therefore shows up even when its text stays the same.
        rows("SELECT * FROM \"" + table + "\"" + where + " ORDER BY rowid", [&](sqlite3_stmt* st) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* text = sqlite3_column_text(st, i);
                dump += std::to_string(sqlite3_column_type(st, i)) + ":" +
                        (text ? reinterpret_cast<const char*>(text) : "") + "|";
            }
            dump += "\n";
        });
    }
    sqlite3_close(h);
    return dump;
}

}  // namespace

std::string DumpProject(const fs::path& db, int projectID, bool shared) { return Dump(db, projectID, shared, true); }

// The 0 is bound but never used, because byProject is false and no WHERE clause is built.
std::string DumpEveryTable(const fs::path& db) { return Dump(db, 0, true, false); }

// Because fresh_ is declared before scoped_, the session, run settings and model are reset before
// the ScopedGDB exists and before the constructor body opens the file.
OpenInProcess::Fresh::Fresh() {
    ResetSession();
    ResetRunSettings();
    ResetModel();
}

OpenInProcess::OpenInProcess(const fs::path& db) { gDB().OpenDB(db.string()); }

OpenInProcess::~OpenInProcess() { gDB().CloseDB(); }

// Runs the batch with its output in out, through the same entry point the command line uses. The
// host's shown messages are collected before open goes out of scope and closes the database.
InProcess BatchInProcess(const fs::path& db, const fs::path& out) {
    OpenInProcess open(db);
    IRunWindow window;
    BatchRequest request;
    request.commandLine = true;
    request.outputFolder = out.string();
    InProcess o;
    o.refused = RunBatch(window, projectAccess(), request);
    for (const ShownMessage& m : open.host.messages.shown) o.said += m.prompt + "\n";
    return o;
}

// env -i clears the environment, so the program sees only PATH, HOME, XDG_RUNTIME_DIR and any
// sanitizer options set for this test process. The runtime folder is set to owner-only
// permissions. Standard output and error both go to said.txt. A run that does not exit normally,
// for example one killed by a signal, reports -1.
Batch RunKelvo(const TempDir& dir, const std::string& arguments) {
    const fs::path runtime = dir / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    std::string sanitizers;
    for (const char* var : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* v = std::getenv(var)) sanitizers += std::string(var) + "='" + v + "' ";
    const fs::path said = dir / "said.txt";
    const std::string cmd = "env -i PATH=/usr/bin:/bin HOME='" + dir.path().string() + "' XDG_RUNTIME_DIR='" +
                            runtime.string() + "' " + sanitizers + KELVO_BIN_DIR "/kelvo " + arguments + " > '" +
                            said.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(said)};
}

// Without options this runs kelvo -batch '-db=<db>' '-bod=<dir>/out'. Given options replace the
// -bod argument entirely.
Batch RunBatch(const TempDir& dir, const fs::path& db, const std::string& options) {
    return RunKelvo(dir, "-batch '-db=" + db.string() + "' " +
                             (options.empty() ? "'-bod=" + (dir / "out").string() + "'" : options));
}

// The copy is always named db.mdb in dir, so a second call in the same dir throws on the existing
// file. The mode is set to owner read and write, so the copy is writable whatever the fixture's
// own mode is.
fs::path CopyOf(const TempDir& dir, const char* fixture) {
    const fs::path db = dir / "db.mdb";
    fs::copy_file(kData / fixture, db);
    fs::permissions(db, fs::perms::owner_read | fs::perms::owner_write);
    return db;
}

// Its keys name rows already present in one_project.mdb, so it is meant only for that fixture.
const char* const kRichProject =
    "UPDATE Project SET UseTSD = 1, DODBOutputEna = 1;"
    "INSERT INTO TSDGroup (ProjectID, ProbabilisticTransitionTypeID, ProbabilisticTransitionGroupID) VALUES (1, 3, 3);"
    "INSERT INTO AreaLimitByType (ProbabilisticTransitionTypeID, AreaMin, AreaMax) VALUES (3, 0, 50);"
    "INSERT INTO AreaLimitByGroupTimestep (ProjectID, StepStart) VALUES (1, 1), (1, 20), (1, 60);"
    "INSERT INTO AreaLimitByGroup (ProbabilisticTransitionGroupID, TimestepNum, AreaMin, AreaMax)"
    "  VALUES (3, 1, 0, 40), (3, 2, 0, 60);"
    "INSERT INTO TemporalMultiplier (ProbabilisticTransitionTypeID, Simulation, TimeStep, Multiplier)"
    "  VALUES (3, 1, 5, 2), (4, 1, 10, 0.5);"
    "INSERT INTO CalculatedAttribute (CalculatedAttributeID, ProjectID, Name, Units, Description)"
    "  VALUES (1, 1, 'Carbon', 't/ha', 'Stored carbon');"
    "INSERT INTO CalculatedAttributeValue (CalculatedAttributeID, StateClassID, ProbabilisticTransitionTypeID, Quantity)"
    "  VALUES (1, 6, 3, 12.5);"
    "INSERT INTO CalculatedAttributeLimit (CalculatedAttributeID, StepStart, StepEnd, LimitMin, LimitMax)"
    "  VALUES (1, 1, 50, 0, 100);";

// NOT EXISTS looks at the whole table, so nothing is inserted if the run stored any mean at all.
// Nothing is inserted either if project 1 has no group with code 1.
const char* const kGroupMeanUnlessStored =
    "INSERT INTO OutputProbabilisticTransitionMean"
    " (ProjectID, ProbabilisticTransitionGroupID, IntervalStart, IntervalEnd, MeanPercent)"
    " SELECT 1, ProbabilisticTransitionGroupID, 1, 100, 2.5 FROM ProbabilisticTransitionGroup"
    " WHERE ProjectID = 1 AND ProbabilisticTransitionGroup = 1"
    "   AND NOT EXISTS (SELECT 1 FROM OutputProbabilisticTransitionMean)";

// The batch saves the project once, with its run output. The mean is added afterwards, only if
// that run stored none.
fs::path SavedRichProject(const TempDir& dir) {
    const fs::path db = CopyOf(dir, "one_project.mdb");
    Exec(db, kRichProject);
    const InProcess first = BatchInProcess(db, dir / "out");
    EXPECT_EQ(first.refused, 0) << first.said;
    Exec(db, kGroupMeanUnlessStored);
    return db;
}

}  // namespace stored
