// Databases an earlier build saved in its windows (data/earlier, see its
// README), and the store's own fixtures: each project opens, runs in the
// real program's batch and is saved with its rows unchanged. Two regions of exactly one name would load
// each with the other's pathways: that project is refused by name, saying
// which region to rename, and the file is left as it was, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "core/clsDBEngine.h"
#include "core/model/Model.h"
#include "store/LoadProject.h"
#include "store/SaveProject.h"
#include "store/natural_rows.h"
#include "store/stored_project.h"
#include "support/test_support.h"

namespace {

using namespace stored;

struct Fixture {
    const char* file;  // in data
    const char* refusedProject;  // null: every project opens, runs and saves
};

void PrintTo(const Fixture& f, std::ostream* os) { *os << f.file; }

const Fixture kFixtures[] = {
    {"earlier/rich_example.mdb", nullptr},
    {"earlier/regions_differing_in_case_window.mdb", nullptr},
    {"earlier/regions_differing_in_case_scenario.mdb", nullptr},
    {"earlier/type_twice_in_one_group.mdb", nullptr},
    {"earlier/interval_start_twice.mdb", nullptr},
    {"earlier/imported_projects.mdb", nullptr},
    {"earlier/regions_of_one_name.mdb", "Law"},
    {"one_project.mdb", nullptr},
    {"three_projects.mdb", nullptr},
};

std::vector<int> ProjectKeys(const fs::path& db) {
    std::vector<int> keys;
    const std::string rows = Select(db, "SELECT ProjectID FROM Project ORDER BY ProjectID");
    for (std::size_t at = 0, end; (end = rows.find('\n', at)) != std::string::npos; at = end + 1)
        keys.push_back(std::stoi(rows.substr(at, end - at)));
    return keys;
}

bool Says(std::string said, std::string part) {
    auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    };
    lower(said);
    lower(part);
    return said.find(part) != std::string::npos;
}

// The load of the windows, its messages and, when it fails, its refusal.
std::string Load(OpenInProcess& open, int key) {
    model().gProjectID = key;
    std::string said;
    try {
        LoadProjectFromDB();
    } catch (const std::exception& e) {
        said = std::string(e.what()) + "\n";
    }
    for (const ShownMessage& m : open.host.messages.shown) said += m.prompt + "\n";
    return said;
}

// What a load and a save change in an earlier build's rows, on purpose: a
// region without initial conditions was stored with area 0, and the load
// gives it the default area.
const char* const kKnownChanges =
    "UPDATE InitialConditions SET Area = 100 WHERE Area = 0"
    " AND InitialConditionsID NOT IN (SELECT InitialConditionsID FROM InitialConditionsDetails)";

void OpensRunsAndSavesUnchanged(const TempDir& dir, const fs::path& db) {
    const fs::path expected = dir / "expected.mdb";
    fs::copy_file(db, expected);
    Exec(expected, kKnownChanges);
    const std::string rows = NaturalRows(expected);
    ASSERT_NE(rows.find("Project '"), std::string::npos) << rows;

    // The load and the save of the windows, project by project.
    for (const int key : ProjectKeys(db)) {
        SCOPED_TRACE(key);
        OpenInProcess open(db);
        EXPECT_EQ(Load(open, key), "");
        if (model().gProjectID != key || model().gNumClasses == 0) continue;
        EXPECT_TRUE(SaveProjectToDB(false));
    }
    EXPECT_EQ(NaturalRows(db), rows) << "after a load and a save";

    // The real program's batch: every project run and saved.
    const Batch batch = RunBatch(dir, db);
    EXPECT_EQ(batch.exitCode, 0) << batch.said;
    EXPECT_EQ(NaturalRows(db), rows) << "after the batch";
}

void RefusedByNameAndLeftAsItWas(const TempDir& dir, const fs::path& db, const std::string& project) {
    const std::string bytes = ReadFileBytes(db);
    const std::vector<std::string> parts = {"project '" + project + "'", "table Region", "field Name", "'Dup'", "rename"};

    const Batch batch = RunBatch(dir, db);
    EXPECT_NE(batch.exitCode, 0) << batch.said;
    for (const std::string& part : parts) EXPECT_TRUE(Says(batch.said, part)) << part << " in:\n" << batch.said;
    EXPECT_TRUE(ReadFileBytes(db) == bytes) << "the batch changed the file";

    {
        OpenInProcess open(db);
        const std::string refusal = Load(open, ProjectKeys(db).front());
        for (const std::string& part : parts) EXPECT_TRUE(Says(refusal, part)) << part << " in:\n" << refusal;
    }
    EXPECT_TRUE(ReadFileBytes(db) == bytes) << "the load changed the file";
}

class EarlierBuild : public ::testing::TestWithParam<Fixture> {};

TEST_P(EarlierBuild, OpensRunsAndSavesItsRowsOrIsRefusedByName) {
    const Fixture& f = GetParam();
    TempDir dir;
    const fs::path db = CopyOf(dir, f.file);
    if (f.refusedProject) RefusedByNameAndLeftAsItWas(dir, db, f.refusedProject);
    else OpensRunsAndSavesUnchanged(dir, db);
}

INSTANTIATE_TEST_SUITE_P(Saved, EarlierBuild, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             return fs::path(info.param.file).stem().string();
                         });

}  // namespace
