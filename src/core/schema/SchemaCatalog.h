#pragma once
// The current (version 22) schema of the project database, as written in
// schema.sql and embedded at build time, and the text helpers that the
// upgrade steps use to reach exactly that schema on SQLite.
#include <filesystem>
#include <string>
#include <vector>

namespace schema {

// The schema version that this program reads and writes.
constexpr int DBSchemaVersion = 22;

// The whole of schema.sql.
const char* SchemaSql();

// One object of the schema (a table, an index or a trigger).
struct SchemaObject {
    std::string type;      // "table", "index" or "trigger"
    std::string name;
    std::string table;     // the table it belongs to
    std::string sql;       // its CREATE statement as written in schema.sql
};

// Every object of the current schema, in the order of schema.sql.
const std::vector<SchemaObject>& SchemaObjects();

// The CREATE TABLE statement of a table of the current schema; throws
// std::out_of_range for a table it does not have.
const std::string& SchemaTableSql(const std::string& table);

// The CREATE INDEX statements of a table of the current schema, or of one
// index by name.
std::vector<std::string> SchemaIndexSqls(const std::string& table);
const std::string& SchemaIndexSql(const std::string& index);

// The definition of one column of a table of the current schema, as it
// stands between the commas of its CREATE TABLE ("Name TEXT COLLATE ...").
std::string SchemaColumnDef(const std::string& table, const std::string& column);

// --- CREATE TABLE text -------------------------------------------------------

// The column and constraint definitions of a CREATE TABLE statement, split at
// the top-level commas, each without surrounding white space.
std::vector<std::string> SplitTableDefs(const std::string& createSql);

// A CREATE TABLE statement from its definitions, laid out as in schema.sql.
std::string JoinTableDefs(const std::string& table, const std::vector<std::string>& defs);

// The column a definition names; empty for a table constraint.
std::string DefColumnName(const std::string& def);

// The definition without its REFERENCES clause (which stands last in it).
std::string WithoutReferences(const std::string& def);

// The whitespace-insensitive form of a statement: runs of blanks become one
// blank, and no blank stands next to a parenthesis or a comma.
std::string NormalizeSql(const std::string& sql);

// --- blank databases ----------------------------------------------------------

// The notes that the version table records for each version, 1..22.
const char* DBUpdateNote(int version);

// Makes a new database file at path with the current schema, the settings
// row and the version rows 0 to 22, and no project. An existing file is
// replaced. Throws KelvoError when the file cannot be written.
void CreateBlankDatabase(const std::filesystem::path& path);

// The current local date and time as the database stores it.
std::string DBNow();

}  // namespace schema
