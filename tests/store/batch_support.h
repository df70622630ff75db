#pragma once
// The real program run in batch over a database file, and what a test
// reads of the database before and after.
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace batch_support {

namespace fs = std::filesystem;

// The store's own fixtures.
const fs::path kData = fs::path(KELVO_TEST_DATA) / ".." / "tests" / "store" / "data";

// Runs `sql` on the database file.
void Exec(const fs::path& db, const std::string& sql);

// The rows of `sql`, each value followed by "|", each row by a line break.
std::string Select(const fs::path& db, const std::string& sql);

// Every row the project owns, table by table, each value with its storage
// class, so that any change of a row shows. Tables that belong to no project
// are taken whole when shared is set.
std::string DumpProject(const fs::path& db, int projectID, bool shared);

struct Batch {
    int exitCode = -1;
    std::string said;  // standard output and error together
};

// kelvo -batch over `db` with `options` (quoted for the shell), or with its
// output in dir/out when there are none; without a display.
Batch RunBatch(const TempDir& dir, const fs::path& db, const std::string& options = {});

// A writable copy of a fixture of kData, as dir/db.mdb.
fs::path CopyOf(const TempDir& dir, const char* fixture);

}  // namespace batch_support
