// Every stored value a project load reads is read by one rule. Over a rich
// copy of the example project, each value column of each table, one row at
// a time, is made empty, and each number column given text: the batch either
// refuses the project naming that table and field and leaves every stored
// row as it was, or runs it and keeps every row. The columns come from the
// schema, so a column added later is covered too.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "store/stored_project.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using stored::DumpProject;
using stored::Exec;

// One column found by ValueColumns: number is set only for a declared type of exactly INTEGER or
// REAL, and nullable when the schema puts no NOT NULL on it.
struct Column {
    std::string table, name;
    bool number = false, nullable = true;
    bool whole = false;  // declared a whole number
};

// The value columns of the project's tables: neither keys nor references
// to other rows (those are checked by what they refer to), in tables that
// have a row to damage.
std::vector<Column> ValueColumns(const fs::path& db) {
    // Opened read-only, as the schema and rows are only read here.
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Runs one query and hands each result row to each; the statement is finalized before
    // returning, so no call leaves an open statement behind.
    auto rows = [&](const std::string& sql, auto&& each) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        while (sqlite3_step(st) == SQLITE_ROW) each(st);
        sqlite3_finalize(st);
    };
    auto text = [](sqlite3_stmt* st, int i) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); };
    std::vector<std::string> tables;
    // User tables in name order, so the damage order and traces stay the same from run to run;
    // tblDBVersion and GlobalSettings are left out along with SQLite's internal tables.
    rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"
         " AND name NOT IN ('tblDBVersion', 'GlobalSettings') ORDER BY name",
         [&](sqlite3_stmt* st) { tables.push_back(text(st, 0)); });
    std::vector<Column> columns;
    for (const std::string& table : tables) {
        bool hasRows = false;
        // A table without rows has nothing to damage, so none of its columns are listed.
        rows("SELECT 1 FROM \"" + table + "\" LIMIT 1", [&](sqlite3_stmt*) { hasRows = true; });
        if (!hasRows) continue;
        rows("SELECT name, type, \"notnull\", pk FROM pragma_table_info('" + table + "')", [&](sqlite3_stmt* st) {
            const std::string name = text(st, 0), type = text(st, 1);
            // A column counts as a key when it is part of the primary key, or its name is longer
            // than two letters and ends in ID in any case; RegionID and PVTID are skipped this
            // way, PSize is kept.
            const bool key = sqlite3_column_int(st, 3) != 0 ||
                             (name.size() > 2 && sqlite3_stricmp(name.c_str() + name.size() - 2, "ID") == 0);
            if (key) return;
            // whole takes only INTEGER, so a REAL column is a number that may be given text but is
            // never given 2.5 in NoWholeNumberIsRounded.
            columns.push_back({table, name, type == "INTEGER" || type == "REAL", sqlite3_column_int(st, 2) == 0,
                               type == "INTEGER"});
        });
    }
    sqlite3_close(h);
    return columns;
}

// Rows per table in a dump, but for the results a run stores.
std::map<std::string, int> RowCounts(const std::string& dump) {
    // Each line starting with '== ' opens a table, and every other line counts as one row of the
    // table opened last; indexing counts by the new name creates it at 0, so a table with no rows
    // still appears. A dump of '== A', 'r1', 'r2', '== B' gives A 2 and B 0.
    std::map<std::string, int> counts;
    std::string table;
    size_t at = 0;
    while (at < dump.size()) {
        const size_t end = dump.find('\n', at);
        const std::string line = dump.substr(at, end - at);
        if (line.rfind("== ", 0) == 0) counts[table = line.substr(3)];
        else ++counts[table];
        at = end + 1;
    }
    // Tables whose names start with Output, and sqlite_sequence, are dropped, since a run's own
    // writes change them.
    std::erase_if(counts, [](const auto& c) { return c.first.rfind("Output", 0) == 0 || c.first == "sqlite_sequence"; });
    return counts;
}

// The batch of the program in this process.
stored::InProcess Batch(const fs::path& db, const fs::path& out) { return stored::BatchInProcess(db, out); }

// Runs sql on a writable connection and reports whether SQLite accepted it; a statement a table's
// CHECK or NOT NULL rule refuses gives false instead of failing the test.
bool Stored(const fs::path& db, const std::string& sql) {
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    const bool done = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return done;
}

bool Has(const std::string& said, const std::string& part) { return said.find(part) != std::string::npos; }

TEST(LoadRule, EveryDamagedValueIsRefusedByNameOrKeptWhole) {
    TempDir dir;
    const fs::path base = stored::CopyOf(dir, "one_project.mdb");
    Exec(base, stored::kRichProject);
    // Saved once by a batch, as a project is before anyone edits it outside.
    const stored::InProcess first = Batch(base, dir / "out");
    // Every damage below is judged against this base, so the undamaged project must run without
    // refusal.
    ASSERT_EQ(first.refused, 0) << first.said;

    // Columns are taken after the first batch, so tables it filled are covered too.
    const std::vector<Column> columns = ValueColumns(base);
    ASSERT_FALSE(columns.empty());
    const fs::path db = dir / "damaged.mdb";
    for (const Column& c : columns) {
        // Each column gets up to two damages: NULL when it may be empty, and the text 'x9' when it
        // is a number column; a NOT NULL text column gets neither.
        for (const bool text : {false, true}) {
            if (text ? !c.number : !c.nullable) continue;
            SCOPED_TRACE(c.table + "." + c.name + (text ? " given text" : " empty"));
            // A fresh copy of the base for each damage, so earlier damages never add up.
            fs::copy_file(base, db, fs::copy_options::overwrite_existing);
            // A value the table's own checks refuse cannot be stored.
            if (!Stored(db, "UPDATE \"" + c.table + "\" SET \"" + c.name + "\" = " + (text ? "'x9'" : "NULL") +
                                " WHERE rowid = (SELECT min(rowid) FROM \"" + c.table + "\")"))
                continue;
            const std::string before = DumpProject(db, 1, true);
            const stored::InProcess batch = Batch(db, dir / "out");
            const std::string after = DumpProject(db, 1, true);
            // A refused project must leave its dump as it was and name the damage, either as
            // 'table T, field F' or by the field, its table and 'not saved'; an accepted one must
            // keep the row count of every table outside the output tables.
            if (batch.refused > 0) {
                EXPECT_EQ(after, before);
                EXPECT_TRUE(Has(batch.said, "table " + c.table + ", field " + c.name) ||
                            (Has(batch.said, c.name) && Has(batch.said, "(table " + c.table) && Has(batch.said, "not saved")))
                    << batch.said;
            } else {
                EXPECT_EQ(RowCounts(after), RowCounts(before));
            }
        }
    }
}

// The values of one column, sorted, each as SQL writes it.
std::vector<std::string> ValuesOf(const fs::path& db, const Column& c) {
    // quote() writes each value as an SQL literal, so text shows in quotes and NULL as NULL,
    // keeping 2.5 apart from '2.5'; Select ends each row with '|\n', which the loop splits on,
    // stepping two characters past each.
    const std::string rows = stored::Select(db, "SELECT quote(\"" + c.name + "\") FROM \"" + c.table + "\" ORDER BY 1");
    std::vector<std::string> values;
    for (size_t at = 0, end; (end = rows.find("|\n", at)) != std::string::npos; at = end + 2)
        values.push_back(rows.substr(at, end - at));
    // Sorted again as strings so the list compares equal to Replaced's sorted output.
    std::sort(values.begin(), values.end());
    return values;
}

// Every value equal to from becomes to, and the list is re-sorted, so {'1', '2.5'} with 2.5 turned
// to 1 gives {'1', '1'} to compare with a later ValuesOf.
std::vector<std::string> Replaced(std::vector<std::string> values, const std::string& from, const std::string& to) {
    std::replace(values.begin(), values.end(), from, to);
    std::sort(values.begin(), values.end());
    return values;
}

// A whole-number column holding a number with a fraction is refused by
// name, or read without rounding: the load never makes another number of
// it that a save then writes. Yes/no columns read any number but 0 as yes,
// and Project.TSD is no longer read (and written 0).
TEST(LoadRule, NoWholeNumberIsRounded) {
    TempDir dir;
    const fs::path base = stored::CopyOf(dir, "one_project.mdb");
    Exec(base, stored::kRichProject);
    const stored::InProcess first = Batch(base, dir / "out");
    ASSERT_EQ(first.refused, 0) << first.said;

    const fs::path db = dir / "damaged.mdb";
    int refused = 0;
    for (const Column& c : ValueColumns(base)) {
        // Only columns declared INTEGER are given 2.5.
        if (!c.whole) continue;
        SCOPED_TRACE(c.table + "." + c.name + " = 2.5");
        fs::copy_file(base, db, fs::copy_options::overwrite_existing);
        // Only the first row by rowid is changed; a table that refuses 2.5 is skipped.
        if (!Stored(db, "UPDATE \"" + c.table + "\" SET \"" + c.name + "\" = 2.5" +
                            " WHERE rowid = (SELECT min(rowid) FROM \"" + c.table + "\")"))
            continue;
        const std::string before = DumpProject(db, 1, true);
        // The column's values with the 2.5 in place, for comparing after an accepted run.
        const std::vector<std::string> values = ValuesOf(db, c);
        const stored::InProcess batch = Batch(db, dir / "out");
        if (batch.refused > 0) {
            ++refused;
            EXPECT_EQ(DumpProject(db, 1, true), before);
            const std::string named = "table " + c.table + ", field " + c.name + ") holds 2.5";
            // The refusal must name the project 'O'Brien', the table, the field and the value, in
            // either of the two wordings accepted here.
            EXPECT_TRUE(Has(batch.said, "(project 'O'Brien") && (Has(batch.said, named + ", which is not a whole") ||
                                                                  Has(batch.said, named + "; it must be a whole")))
                << batch.said;
        } else {
            const std::vector<std::string> after = ValuesOf(db, c);
            // An accepted 2.5 must be stored back as it was, or as 1 or -1 for a yes/no column, or
            // as 0 for Project.TSD; any other value means it was rounded.
            const bool yes = after == Replaced(values, "2.5", "1") || after == Replaced(values, "2.5", "-1");
            const bool tsd = c.table == "Project" && c.name == "TSD" && after == Replaced(values, "2.5", "0");
            EXPECT_TRUE(after == values || yes || tsd) << ::testing::PrintToString(after);
        }
    }
    // At least one whole-number column must be refused, so the loop cannot pass by accepting
    // everything.
    EXPECT_GT(refused, 0);
}

// What the user is told of the damages seen most: the row as the user knows
// it, its table and field; the batch saves nothing of the project.
TEST(LoadRule, NamedDamagesAreRefusedAndNothingIsSaved) {
    // An SQL change to the rich project and the message fragments the batch must say for it.
    struct Damage {
        const char* sql;
        std::vector<const char*> said;
    };
    // Each entry's fragments are checked separately, so a message may word the rest freely.
    const Damage damages[] = {
        {"UPDATE ProbabilisticTransitionType SET Name = NULL WHERE ProbabilisticTransitionType = 'FIRE'",
         {"The transition type FIRE (project 'O'Brien", "table ProbabilisticTransitionType, field Name) has no value."}},
        {"UPDATE CalculatedAttribute SET Units = NULL",
         {"The calculated attribute 'Carbon' (project", "table CalculatedAttribute, field Units) has no value."}},
        {"UPDATE CalculatedAttributeLimit SET LimitMax = NULL",
         {"The limit of the calculated attribute 'Carbon' for timesteps 1 to 50 (project",
          "table CalculatedAttributeLimit, field LimitMax) has no value."}},
        {"UPDATE CalculatedAttributeValue SET Quantity = 'much'",
         {"The value of the calculated attribute 'Carbon' for class 1200 and transition type FIRE (project",
          "table CalculatedAttributeValue, field Quantity) holds the text 'much' where a number belongs."}},
        {"UPDATE AreaLimitByType SET AreaMin = NULL",
         {"The area limit of transition type FIRE (project", "table AreaLimitByType, field AreaMin) has no value."}},
        {"UPDATE AreaLimitByGroup SET TimestepNum = NULL WHERE AreaMax = 60",
         {"The area limit of transition group 1 (project", "table AreaLimitByGroup, field TimestepNum) has no value."}},
        {"UPDATE AreaLimitByGroup SET TimestepNum = 3 WHERE AreaMax = 60",
         {"The area limit of transition group 1 in interval 3 (project",
          "field TimestepNum) holds 3; it must be a whole number from 1 to 2."}},
        {"UPDATE AreaLimitByGroupTimestep SET StepStart = NULL WHERE StepStart = 20",
         {"A start of the area-limit intervals (project", "table AreaLimitByGroupTimestep, field StepStart) has no"
          " value."}},
        {"UPDATE TemporalMultiplier SET Multiplier = NULL WHERE TimeStep = 10",
         {"The temporal multiplier of transition type GRAZ for simulation 1 at timestep 10 (project",
          "table TemporalMultiplier, field Multiplier) has no value."}},
        {"UPDATE ProbabilisticTransitionGroup SET Name = NULL WHERE ProbabilisticTransitionGroup = 1",
         {"The transition group 1 (project", "table ProbabilisticTransitionGroup, field Name) has no value."}},
        {"UPDATE ProbabilisticTransitionGroup SET ProbabilisticTransitionGroup = NULL WHERE Name = 'Fires'",
         {"The transition group 'Fires' (project",
          "table ProbabilisticTransitionGroup, field ProbabilisticTransitionGroup) has no value."}},
        {"UPDATE StructuralStage SET Abbreviation = NULL WHERE StructuralStage = 2",
         {"The structural stage 2 (project", "table StructuralStage, field Abbreviation) has no value."}},
        {"UPDATE Location SET LocationIndex = NULL WHERE LocationIndex = 0",
         {"(project", "table Location, field LocationIndex) has no value."}},
        {"UPDATE Location SET LocationIndex = 'left' WHERE LocationIndex = 0",
         {"table Location, field LocationIndex) holds the text 'left' where a whole number from -32768 to 32767"
          " belongs."}},
        {"UPDATE Region SET Name = NULL", {"table Region, field Name) has no value."}},
        {"INSERT INTO Region (PVTID, RegionNumber, Name, Description) VALUES (1, 1, 'Hill', 'x')",
         {"(project", "table Region, field RegionNumber) has the number 1, which another region of the pathway set"
          " has too."}},
        {"UPDATE Project SET BatchSequence = '0,0,0'",
         {"The settings row of the project (project", "table Project, field BatchSequence) holds '0,0,0': it"
          " announces 0 regions and gives 2 numbers for them, where each region takes two."}},
        {"UPDATE Project SET BatchSequence = '3,1,10'",
         {"field BatchSequence) holds '3,1,10': it announces 3 regions and gives 2 numbers for them"}},
        {"UPDATE Project SET BatchSequence = '1,x,0'",
         {"field BatchSequence) holds '1,x,0': it is not a list of whole numbers."}},
        {"UPDATE Project SET NumberMC = 1000000000000",
         {"NumberMC (table Project) is 1000000000000: the run takes 300 simulations.", "is not saved"}},
        {"UPDATE Project SET Years = 100000",
         {"Years (table Project) is 100000: the run takes 1000 timesteps.", "is not saved"}},
        // Whole numbers are read whole.
        {"UPDATE Project SET NumberMC = 2.5",
         {"The settings row of the project (project 'O'Brien",
          "table Project, field NumberMC) holds 2.5, which is not a whole number."}},
        {"UPDATE Project SET Years = 5.5",
         {"The settings row of the project (project 'O'Brien",
          "table Project, field Years) holds 5.5, which is not a whole number."}},
        {"UPDATE StructuralStage SET StructuralStage = 1.5 WHERE StructuralStage = 1",
         {"The structural stage 'Early_seral' (project 'O'Brien",
          "table StructuralStage, field StructuralStage) holds 1.5, which is not a whole number from -32768 to"
          " 32767."}},
        {"UPDATE ProbabilisticTransitionGroup SET ProbabilisticTransitionGroup = 1.5 WHERE Name = 'Fires'",
         {"The transition group 'Fires' (project 'O'Brien",
          "table ProbabilisticTransitionGroup, field ProbabilisticTransitionGroup) holds 1.5, which is not a whole"
          " number from -32768 to 32767."}},
        // An area no run can take is said, run with the default and not saved.
        {"UPDATE Project SET PSize = 0",
         {"PSize (table Project) is empty, 0 or negative: the run takes 100 cells.", "is not saved"}},
        {"UPDATE Project SET PSize = -5",
         {"PSize (table Project) is empty, 0 or negative: the run takes 100 cells.", "is not saved"}},
        {"UPDATE Project SET PSize = NULL",
         {"PSize (table Project) is empty, 0 or negative: the run takes 100 cells.", "is not saved"}},
        {"UPDATE Project SET PSize = 2.5",
         {"table Project, field PSize) holds 2.5, which is not a whole number."}},
    };
    // The rich base is built once; each damage is applied to a fresh copy of it.
    TempDir dir;
    const fs::path base = stored::CopyOf(dir, "one_project.mdb");
    Exec(base, stored::kRichProject);
    const fs::path db = dir / "damaged.mdb";
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.sql);
        fs::copy_file(base, db, fs::copy_options::overwrite_existing);
        Exec(db, d.sql);
        const std::string before = DumpProject(db, 1, true);
        const stored::InProcess batch = Batch(db, dir / "out");
        // Exactly one project is refused, every fragment appears in what the batch says, and the
        // project's dump is unchanged, so nothing of it was saved.
        EXPECT_EQ(batch.refused, 1);
        for (const char* part : d.said) EXPECT_TRUE(Has(batch.said, part)) << part << "\n" << batch.said;
        EXPECT_EQ(DumpProject(db, 1, true), before);
    }
}

}  // namespace
