/*
 * Dumps a SQLite project database as text that stays the same when a save stores the same model
 * under new row keys. For each table not in the left-out set, every row is rendered column by
 * column with its storage class, and each key column is replaced by a label built from the content
 * of the row it names, which can in turn name further rows. Rows are sorted within their table and
 * the tables are written in name order. Reader holds the read-only connection and caches each
 * table's columns and each row's label, so a row named by many others is read only once.
 */
#include "store/natural_rows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace stored {

namespace {

struct Column {
    std::string name;
    std::string target;   // the table a key column names; empty for a value
    bool ownKey = false;  // the table's own row key
};

class Reader {
public:
    explicit Reader(const std::filesystem::path& db) {
        // A failed open is recorded as a test failure rather than thrown, so the dump goes on and
        // its queries then fail the same way.
        EXPECT_EQ(sqlite3_open_v2(db.c_str(), &h_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << db;
    }
    ~Reader() { sqlite3_close(h_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Each row of sql (?1 bound to key when given).
    void Rows(const std::string& sql, const std::function<void(sqlite3_stmt*)>& each, const sqlite3_int64* key = nullptr) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(h_, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(h_);
        // When preparation fails the failure is already recorded and the callback is never called,
        // so the caller sees no rows.
        if (!st) return;
        if (key) sqlite3_bind_int64(st, 1, *key);
        while (sqlite3_step(st) == SQLITE_ROW) each(st);
        sqlite3_finalize(st);
    }

    const std::vector<Column>& Columns(const std::string& table) {
        auto found = columns_.find(table);
        if (found != columns_.end()) return found->second;
        std::vector<Column> cols;
        int keyParts = 0;
        Rows("SELECT name, pk, upper(type) FROM pragma_table_info('" + table + "')", [&](sqlite3_stmt* st) {
            Column c;
            c.name = Text(st, 0);
            // A column is the row key only when it is part of the primary key and its declared
            // type is INTEGER; other key types count as plain values.
            c.ownKey = sqlite3_column_int(st, 1) > 0 && Text(st, 2) == "INTEGER";
            keyParts += sqlite3_column_int(st, 1) > 0;
            cols.push_back(c);
        });
        std::map<std::string, std::string> targets;
        Rows("SELECT \"from\", \"table\" FROM pragma_foreign_key_list('" + table + "')",
             [&](sqlite3_stmt* st) { targets[Lower(Text(st, 0))] = Text(st, 1); });
        // Keys the schema does not declare.
        targets.emplace("tostateclassid", "StateClass");
        if (table == "Project") {
            targets.emplace("pvtid", "PVT");
            targets.emplace("regionid", "Region");
        }
        for (Column& c : cols) {
            // A primary key of several columns, as in a membership table, gives the table no own
            // key, so each of its parts is shown as the row it names.
            if (keyParts != 1) c.ownKey = false;
            // The own key never gets a target, so it is skipped rather than shown as a label.
            if (auto t = targets.find(Lower(c.name)); t != targets.end() && !c.ownKey) c.target = t->second;
        }
        // The cached vector lives in a std::map node, so the returned reference stays valid when
        // later calls add other tables.
        return columns_[table] = cols;
    }

    // The row of table whose own key is id, shown by its content.
    std::string Label(const std::string& table, sqlite3_int64 id) {
        // The cache key joins table and id, e.g. Region and 5 give "Region#5".
        const std::string memo = table + "#" + std::to_string(id);
        if (auto found = labels_.find(memo); found != labels_.end()) return found->second;
        // The label stays "(missing)" when no row has that key or when the table has no single
        // integer key, so a dangling key shows as text instead of failing.
        std::string label = table + "(missing)";
        std::string keyColumn;
        for (const Column& c : Columns(table))
            if (c.ownKey) keyColumn = c.name;
        // A project and a pathway set are labelled by their Name alone, as the header promises.
        if (table == "Project" || table == "PVT") {
            Rows("SELECT Name FROM \"" + table + "\" WHERE \"" + keyColumn + "\" = ?1",
                 [&](sqlite3_stmt* st) { label = table + " '" + Text(st, 0) + "'"; }, &id);
        } else if (!keyColumn.empty()) {
            Rows("SELECT * FROM \"" + table + "\" WHERE \"" + keyColumn + "\" = ?1",
                 [&](sqlite3_stmt* st) { label = table + "[" + Content(table, st) + "]"; }, &id);
        }
        return labels_[memo] = label;
    }

    // A row's values but its own key, each key column as the row it names.
    std::string Content(const std::string& table, sqlite3_stmt* st) {
        const std::vector<Column> cols = Columns(table);
        std::string out;
        for (int i = 0; i < sqlite3_column_count(st) && i < static_cast<int>(cols.size()); ++i) {
            const Column& c = cols[static_cast<std::size_t>(i)];
            if (c.ownKey) continue;
            // Both date columns change on every save, so showing them would make two dumps of the
            // same model differ.
            if (table == "Project" && (c.name == "DateCreated" || c.name == "DateModified")) continue;
            const int type = sqlite3_column_type(st, i);
            // A key column holding NULL or text is not looked up; it falls through to the plain
            // form.
            if (!c.target.empty() && type == SQLITE_INTEGER) {
                out += c.name + "=" + Label(c.target, sqlite3_column_int64(st, i)) + "|";
            } else {
                // Plain form is name, storage class and text, e.g. an integer 40 in StepStart
                // gives "StepStart=1:40|" and a NULL gives "StepStart=5:|".
                out += c.name + "=" + std::to_string(type) + ":" + Text(st, i) + "|";
            }
        }
        return out;
    }

    static std::string Text(sqlite3_stmt* st, int i) {
        const unsigned char* t = sqlite3_column_text(st, i);
        // sqlite3_column_text returns null for a NULL value, which becomes an empty string here.
        return t ? reinterpret_cast<const char*>(t) : "";
    }
    static std::string Lower(std::string s) {
        // The cast to unsigned char keeps tolower defined for bytes above 127.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        return s;
    }

private:
    sqlite3* h_ = nullptr;
    std::map<std::string, std::vector<Column>> columns_;
    std::map<std::string, std::string> labels_;
};

}  // namespace

std::string NaturalRows(const std::filesystem::path& db) {
    Reader r(db);
    // Not a project's model: the database's own tables and a run's output.
    const std::set<std::string> left = {"tblDBVersion", "GlobalSettings", "OutputEndingConditions",
                                        "OutputProbabilisticTransitionMean", "OutputTime"};
    std::vector<std::string> tables;
    // Tables whose names start with sqlite are SQLite's own and are excluded; ordering by name
    // gives every dump the same block order.
    r.Rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name",
           [&](sqlite3_stmt* st) {
               const std::string name = Reader::Text(st, 0);
               if (!left.count(name)) tables.push_back(name);
           });
    std::string dump;
    for (const std::string& table : tables) {
        std::vector<std::string> rows;
        r.Rows("SELECT * FROM \"" + table + "\"", [&](sqlite3_stmt* st) { rows.push_back(r.Content(table, st)); });
        // Sorting removes any dependence on insertion order or on the key values that rows were
        // stored under.
        std::sort(rows.begin(), rows.end());
        // A membership is a type and a group: two equal rows are the one membership.
        if (table == "ProbTransGroupProbTrans") rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        dump += "== " + table + "\n";
        for (const std::string& row : rows) dump += row + "\n";
    }
    return dump;
}

}  // namespace stored
