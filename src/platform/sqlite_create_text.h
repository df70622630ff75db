#pragma once
// Edits the text of a CREATE TABLE statement definition by definition,
// leaving every other part (types, collations, checks, comments, layout)
// as it was written.
#include <string>
#include <string_view>
#include <vector>

class CreateTableText {
public:
    // Raises KelvoError (ErrorsInCommand) when the text has no definitions.
    explicit CreateTableText(const std::string& sql);
    std::string Sql() const;

    bool HasColumn(std::string_view column) const { return ColumnDef(column) >= 0; }
    // The declared type of a column (everything between its name and its
    // first constraint).
    void SetColumnType(std::string_view column, const std::string& type);
    // Replaces the column's DEFAULT clause; an empty literal removes it.
    void SetColumnDefault(std::string_view column, const std::string& literal);
    // Appends a constraint ("NOT NULL", ...) to the column's definition.
    void AddColumnConstraint(std::string_view column, const std::string& text);
    void AddTableConstraint(const std::string& text);
    // Removes the k-th foreign key in the order of declaration (0 first):
    // a FOREIGN KEY table constraint or a column's REFERENCES clause.
    bool RemoveForeignKey(int k);

private:
    int ColumnDef(std::string_view column) const;
    std::string head_;              // up to and with the opening parenthesis
    std::vector<std::string> defs_; // raw text between the top-level commas
    std::string tail_;              // the closing parenthesis and after
};
