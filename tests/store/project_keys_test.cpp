// A row that points at a row of the project through any of its keys is the
// project's: the load reads it, or refuses the project by name and leaves
// the database as it was. Over a rich copy of the example project, every
// key column of every table the project owns (taken from the schema's
// declared keys, plus the keys it does not declare) is made to name a row
// that does not exist, and to hold a fraction, one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CSession.h"
#include "core/clsDBEngine.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/scripted_host.h"
#include "store/LoadProject.h"
#include "store/SaveProject.h"
#include "store/stored_project.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using stored::DumpEveryTable;
using stored::Exec;
using stored::Select;

struct Key {
    std::string table, column, parent;
};

// The keys of every table that hangs on a project, stored output included.
std::vector<Key> KeysOfProjectTables(const fs::path& db) {
    std::vector<Key> keys = {
        {"Project", "RegionID", "Region"},
        {"DeterministicTransition", "ToStateClassID", "StateClass"},
        {"ProbabilisticTransition", "ToStateClassID", "StateClass"},
    };
    const std::string rows = Select(db,
                                    "SELECT m.name, f.\"from\", f.\"table\" FROM sqlite_master m"
                                    " JOIN pragma_foreign_key_list(m.name) f WHERE m.type = 'table'"
                                    " ORDER BY m.name, f.id");
    for (size_t at = 0, end; (end = rows.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = rows.substr(at, end - at);
        const size_t a = line.find('|'), b = line.find('|', a + 1);
        keys.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1, line.size() - b - 2)});
    }
    return keys;
}

int KeysOf(const std::vector<Key>& keys, const std::string& table) {
    int n = 0;
    for (const Key& k : keys) n += k.table == table;
    return n;
}

// Every table as the load and save see it: the keys, which a save makes
// anew, as the place of the row they name among its table's rows, the date
// of the last save left out, and the rows sorted.
std::string DumpWithoutKeys(const fs::path& db) {
    const std::vector<Key> keys = KeysOfProjectTables(db);
    std::string dump;
    const std::string tables =
        Select(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY name");
    for (size_t at = 0, end; (end = tables.find("|\n", at)) != std::string::npos; at = end + 2) {
        const std::string table = tables.substr(at, end - at);
        const std::string columns = Select(db, "SELECT name, pk FROM pragma_table_info('" + table + "')");
        std::string select;
        for (size_t c = 0, e; (e = columns.find('\n', c)) != std::string::npos; c = e + 1) {
            const std::string line = columns.substr(c, e - c);
            const std::string name = line.substr(0, line.find('|'));
            std::string parent = line.substr(line.find('|') + 1) == "1|" ? table : "";
            for (const Key& k : keys)
                if (k.table == table && k.column == name) parent = k.parent;
            const std::string column = "t.\"" + name + "\"";
            select += select.empty() ? "" : ", ";
            if (table == "Project" && name == "DateModified") select += "NULL";
            else if (parent.empty()) select += "quote(" + column + ")";
            else select += "(SELECT count(*) FROM \"" + parent + "\" p WHERE p.rowid <= " + column + ")";
        }
        std::vector<std::string> rows;
        const std::string all = Select(db, "SELECT " + select + " FROM \"" + table + "\" t");
        for (size_t r = 0, e; (e = all.find("|\n", r)) != std::string::npos; r = e + 2)
            rows.push_back(all.substr(r, e - r));
        std::sort(rows.begin(), rows.end());
        dump += "== " + table + "\n";
        for (const std::string& row : rows) dump += row + "\n";
    }
    return dump;
}

bool Has(const std::string& said, const std::string& part) { return said.find(part) != std::string::npos; }

class ProjectKeysTest : public ::testing::Test {
protected:
    void SetUp() override { rich_ = stored::SavedRichProject(dir_); }

    TempDir dir_;
    fs::path rich_;
};

TEST_F(ProjectKeysTest, EveryKeyThatNamesNoRowOfTheProjectIsRefusedByName) {
    const std::vector<Key> keys = KeysOfProjectTables(rich_);
    ASSERT_GT(keys.size(), 3u);
    const fs::path db = dir_ / "damaged.mdb";
    for (const Key& k : keys) {
        const std::string row =
            Select(rich_, "SELECT min(rowid) FROM \"" + k.table + "\" WHERE \"" + k.column + "\" IS NOT NULL");
        ASSERT_NE(row, "|\n") << k.table << " has no row to damage";
        const std::string rowid = row.substr(0, row.size() - 2);
        const std::string value =
            Select(rich_, "SELECT \"" + k.column + "\" FROM \"" + k.table + "\" WHERE rowid = " + rowid);
        for (const std::string& damaged : {std::string("99999"), value.substr(0, value.size() - 2) + ".5"}) {
            SCOPED_TRACE(k.table + "." + k.column + " = " + damaged);
            fs::copy_file(rich_, db, fs::copy_options::overwrite_existing);
            Exec(db, "UPDATE \"" + k.table + "\" SET \"" + k.column + "\" = " + damaged + " WHERE rowid = " + rowid);
            const std::string before = DumpEveryTable(db);
            const std::string damagedRow = Select(db, "SELECT * FROM \"" + k.table + "\" WHERE rowid = " + rowid);

            const stored::InProcess batch = stored::BatchInProcess(db, dir_ / "out");
            const bool pointsAtNothing = damaged == "99999" && KeysOf(keys, k.table) == 1;
            if (batch.refused == 0) {
                // A row whose one key names nothing is no project's; the
                // save leaves it where it was.
                EXPECT_TRUE(pointsAtNothing) << batch.said;
                EXPECT_EQ(Select(db, "SELECT * FROM \"" + k.table + "\" WHERE rowid = " + rowid), damagedRow);
                continue;
            }
            EXPECT_EQ(batch.refused, 1);
            EXPECT_EQ(DumpEveryTable(db), before);
            EXPECT_TRUE(Has(batch.said, "Error opening the project.")) << batch.said;
            EXPECT_TRUE(Has(batch.said, "O'Brien/../x")) << batch.said;
            // Named by the damaged key, or, when the damaged row no longer
            // reaches the project, by the row of the project that misses it.
            EXPECT_TRUE(Has(batch.said, "table " + k.table + ", field " + k.column + ")") ||
                        (pointsAtNothing && Has(batch.said, ", field ")))
                << batch.said;
            if (damaged != "99999") {
                EXPECT_TRUE(Has(batch.said, "holds " + damaged + ", which is not a whole number.") ||
                            Has(batch.said, "(" + k.column + " " + damaged + ")") ||
                            Has(batch.said, "(key " + damaged + ")"))
                    << batch.said;
            }
        }
    }
}

// The keys whose rows a save used to delete, through the real program: exit
// 3, nothing stored.
TEST_F(ProjectKeysTest, BatchOfTheProgramExitsThreeAndStoresNothing) {
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"ProbTransGroupProbTrans", "probabilisticTransitionTypeID"},
        {"ProbTransGroupProbTrans", "probabilisticTransitionGroupID"},
        {"TSDGroup", "ProbabilisticTransitionGroupID"},
        {"Location", "PVTID"},
        {"ProbabilisticTransition", "PVTID"},
        {"InitialConditions", "ProjectID"},
        {"InitialConditionsDetails", "InitialConditionsID"},
        {"CalculatedAttribute", "ProjectID"},
        {"CalculatedAttributeValue", "CalculatedAttributeID"},
        {"ProbabilisticTransitionGroup", "ProjectID"},
    };
    const fs::path db = dir_ / "damaged.mdb";
    for (const auto& [table, column] : rows) {
        for (const std::string& damaged : {std::string("99999"), "\"" + std::string(column) + "\" + 0.5"}) {
            SCOPED_TRACE(std::string(table) + "." + column + " = " + damaged);
            fs::copy_file(rich_, db, fs::copy_options::overwrite_existing);
            Exec(db, std::string("UPDATE \"") + table + "\" SET \"" + column + "\" = " + damaged +
                         " WHERE rowid = (SELECT min(rowid) FROM \"" + table + "\")");
            const std::string before = DumpEveryTable(db);
            const stored::Batch batch = stored::RunBatch(dir_, db);
            EXPECT_EQ(batch.exitCode, 3) << batch.said;
            EXPECT_TRUE(Has(batch.said, "The project 'O'Brien/../x\"; DROP TABLE Project;--' (key 1) was not run."))
                << batch.said;
            EXPECT_TRUE(Has(batch.said, ", field ")) << batch.said;
            EXPECT_EQ(DumpEveryTable(db), before);
        }
    }
}

// The rule refuses nothing of a sound project: loaded and saved again, every
// table holds what it held, but for the keys the save makes anew.
TEST_F(ProjectKeysTest, SoundRichProjectIsLoadedAndSavedUnchanged) {
    const std::string before = DumpWithoutKeys(rich_);
    {
        ResetSession();
        ResetRunSettings();
        ResetModel();
        ScopedGDB scoped;
        ScriptedHost host;
        gDB().OpenDB(rich_.string());
        model().gProjectID = 1;
        LoadProjectFromDB();
        ASSERT_EQ(model().gProjectID, 1);
        ASSERT_TRUE(SaveProjectToDB(false));
        gDB().CloseDB();
        EXPECT_TRUE(host.messages.shown.empty());
    }
    EXPECT_EQ(DumpWithoutKeys(rich_), before);
    const stored::Batch batch = stored::RunBatch(dir_, rich_);
    EXPECT_EQ(batch.exitCode, 0) << batch.said;
}

}  // namespace
