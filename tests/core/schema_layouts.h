#pragma once
// Older project databases for the upgrade tests. No older SQLite database
// exists anywhere, so the tests make their own: the version-0 layout is the
// current schema with every upgrade step undone, and the layout at version k
// is the version-0 layout with steps 1..k run on it.
#include <filesystem>
#include <string>
#include <vector>

// The base layout (version 0, no version table) as SQL.
const std::string& Version0LayoutSql();

// Writes a version-0 database at path (replacing any file there); extraSql
// runs after the layout, e.g. to fill rows.
void MakeVersion0Database(const std::filesystem::path& path, const std::string& extraSql = "");

// Writes a database at version k: the version-0 layout (with extraSql), then
// the version table and steps 1..k. The database is left closed.
void MakeDatabaseAtVersion(const std::filesystem::path& path, int version,
                           const std::string& extraSql = "");

// Runs SQL on a database file outside the program's database object.
void ExecOnFile(const std::filesystem::path& path, const std::string& sql);

// The rows of one query on a database file, each row's values joined by "|".
std::vector<std::string> QueryFile(const std::filesystem::path& path, const std::string& sql);

// The schema of a database file as comparable lines: one line per table,
// index and trigger ("type name: normalized CREATE text"), in name order,
// without SQLite's own objects.
std::vector<std::string> SchemaLines(const std::filesystem::path& path);

// Tables and their columns in order ("Table: col, col, ..."), in name order.
std::vector<std::string> TableColumnLines(const std::filesystem::path& path);
