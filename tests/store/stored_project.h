#pragma once
// A stored project database seen from outside the program: its rows dumped
// table by table, statements run on it, and the real program run over it in
// batch mode.
#include <filesystem>
#include <string>

#include "core/clsDBEngine.h"
#include "platform/scripted_host.h"
#include "support/test_support.h"

namespace stored {

namespace fs = std::filesystem;

// The store's own fixtures.
const fs::path kData = fs::path(KELVO_TEST_DATA) / ".." / "tests" / "store" / "data";

// Runs SQL on the database file (statements separated by ";").
void Exec(const std::filesystem::path& db, const std::string& sql);

// The rows of `sql`, each value followed by "|", each row by a line break.
std::string Select(const std::filesystem::path& db, const std::string& sql);

// Every row the project owns, table by table, each value with its storage
// class, so that any change of a row shows. Tables that belong to no project
// are taken whole when shared is set.
std::string DumpProject(const std::filesystem::path& db, int projectID, bool shared);

struct Batch {
    int exitCode = -1;
    std::string said;  // standard output and error together
};

// Every row of every table, each value with its storage class.
std::string DumpEveryTable(const std::filesystem::path& db);

// The program with `arguments` (as a shell reads them), without a display,
// its home and runtime folders in dir.
Batch RunKelvo(const TempDir& dir, const std::string& arguments);
// The program's batch over db with `options` (quoted for the shell), or with
// its output in dir/out when there are none.
Batch RunBatch(const TempDir& dir, const std::filesystem::path& db, const std::string& options = {});

// db open in this process on a fresh session, model and run settings,
// closed again on leaving.
class OpenInProcess {
public:
    explicit OpenInProcess(const std::filesystem::path& db);
    ~OpenInProcess();
    OpenInProcess(const OpenInProcess&) = delete;
    OpenInProcess& operator=(const OpenInProcess&) = delete;

private:
    struct Fresh {
        Fresh();
    } fresh_;
    ScopedGDB scoped_;

public:
    ScriptedHost host;
};

struct InProcess {
    int refused = 0;   // projects not run or not saved
    std::string said;  // the messages shown, a line each
};

// The program's batch in this process: load, run and save of every project
// of db, with its output in out.
InProcess BatchInProcess(const std::filesystem::path& db, const std::filesystem::path& out);

// A writable copy of a fixture of tests/store/data in dir.
std::filesystem::path CopyOf(const TempDir& dir, const char* fixture);

// What one_project.mdb's project (key 1) lacks to show every table a load
// reads: a TSD group, an area limit by type, area limits by group in two
// intervals, two temporal multipliers, the calculated attribute "Carbon"
// with one value and one limit, and stored output.
extern const char* const kRichProject;
// A stored mean of transition group 1 over the whole run, for a project
// whose run stored none.
extern const char* const kGroupMeanUnlessStored;

// one_project.mdb made the rich project in dir, saved once by a batch in
// this process (with its run's stored output), as a project is before anyone
// edits it outside.
std::filesystem::path SavedRichProject(const TempDir& dir);

}  // namespace stored
