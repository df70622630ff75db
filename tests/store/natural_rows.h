#pragma once
// The rows of a project database as a user would compare them: every save
// deletes and inserts the project's rows again under new keys, so a key is
// shown as the row it points to, never as its number.
#include <filesystem>
#include <string>

namespace stored {

// Every table that holds a project's model, table by table, each row's
// values with their storage class, sorted within its table. Keys are given
// as the content of the row they name (a project and a pathway set by their
// name); a group membership stored twice shows once. Left out: stored run
// output, the project's dates and the tables that belong to the database
// rather than to a project.
std::string NaturalRows(const std::filesystem::path& db);

}  // namespace stored
