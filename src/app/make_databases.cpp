// Build tool: writes the blank database template Kelvo_Blank.mdb and the
// default database Kelvo.mdb into the folder given on the command line.
//
// Kelvo.mdb is where a first run keeps its projects, so a rebuild replaces it
// only while it holds no project: a developer's projects survive builds.
#include <sqlite3.h>

#include <filesystem>
#include <iostream>

#include "core/schema/SchemaCatalog.h"
#include "platform/kelvo_error.h"

namespace fs = std::filesystem;

namespace {

// Whether the file is a database that holds at least one project.
bool HoldsProjects(const fs::path& path) {
    if (!fs::exists(path)) return false;
    sqlite3* db = nullptr;
    bool holds = false;
    if (sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM Project LIMIT 1", -1, &st, nullptr) == SQLITE_OK)
            holds = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return holds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_databases <folder>\n";
        return 2;
    }
    const fs::path folder = argv[1];
    try {
        fs::create_directories(folder);
        schema::CreateBlankDatabase(folder / "Kelvo_Blank.mdb");
        const fs::path defaultDb = folder / "Kelvo.mdb";
        if (HoldsProjects(defaultDb)) {
            std::cerr << "make_databases: " << defaultDb.string()
                      << " holds projects and is kept as it is\n";
            fs::last_write_time(defaultDb, fs::file_time_type::clock::now());
        } else {
            schema::CreateBlankDatabase(defaultDb);
        }
    } catch (const KelvoError& e) {
        std::cerr << "make_databases: " << e.description << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "make_databases: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
