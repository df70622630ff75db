/*
 * Exercises SelectDatabase, which checks a path, opens it through the global engine gDB() and
 * compares its schema version. When told to remember the database, it also writes the path to the
 * LastDB0..LastDB2 settings, the recent-files menu and the caption held in dbSelection().
 * AddToRecentList and IsFileReadOnly are tested on their own as well. The fixture resets the
 * selection and the version hooks around every test, and writes Current.mdb at version 22, which
 * these tests treat as up to date. Tests that need a different version check install their own
 * DBVersionHooks.
 */
#include "core/SelectDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "core/clsDBEngine.h"
#include "platform/scripted_host.h"
#include "support/test_support.h"

namespace {

// Every refusal message in these tests ends with this sentence.
const std::string kValidTail = "\r\n\r\nPlease select a valid Kelvo database.";

// A project database; version < 0 means no version table.
void MakeProjectDb(const std::filesystem::path& p, int version, bool projectTables = true) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.string().c_str(), &db), SQLITE_OK);
    // Project is always created. Leaving out ProbabilisticTransition gives a file that opens but
    // is refused as a project database.
    std::string sql = "CREATE TABLE Project (ProjectID INTEGER PRIMARY KEY);";
    if (projectTables) sql += "CREATE TABLE ProbabilisticTransition (ID INTEGER PRIMARY KEY);";
    if (version >= 0) {
        sql += "CREATE TABLE tblDBVersion (DateUpdated TEXT NOT NULL, DBVersion INTEGER NOT NULL, Notes TEXT);";
        // One row for each version from 0 to version, so MAX(DBVersion) equals version. For
        // example, version 5 writes six rows.
        for (int v = 0; v <= version; ++v)
            sql += "INSERT INTO tblDBVersion VALUES ('2024-01-01 00:00:00', " + std::to_string(v) + ", 'n');";
    }
    // An ASSERT in a void helper returns from the helper only, so the calling test carries on.
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

class SelectDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDBSelection();
        // An empty DBVersionHooks is installed in both SetUp and TearDown, so hooks a test
        // installs never reach the next test.
        InstallDBVersionHooks({});
        current = (dir / "Current.mdb").string();
        MakeProjectDb(current, 22);
    }
    void TearDown() override {
        InstallDBVersionHooks({});
        ResetDBSelection();
    }
    std::string Setting(const std::string& key) {
        return ui.settings.GetSetting("Kelvo", "Settings", key, "<none>");
    }
    void SetList(const std::string& a, const std::string& b, const std::string& c) {
        ui.settings.SaveSetting("Kelvo", "Settings", "LastDB0", a);
        ui.settings.SaveSetting("Kelvo", "Settings", "LastDB1", b);
        ui.settings.SaveSetting("Kelvo", "Settings", "LastDB2", c);
    }
    std::string MakeDb(const std::string& name, int version = 22) {
        std::string p = (dir / name).string();
        MakeProjectDb(p, version);
        return p;
    }

    TempDir dir;
    ScriptedHost ui;
    ScopedGDB db;
    std::string current;
};

}  // namespace

TEST_F(SelectDatabaseTest, OpensACurrentDatabaseAndRemembersIt) {
    std::string path = current;
    EXPECT_TRUE(SelectDatabase(path, true));
    EXPECT_TRUE(gDB().IsOpen());
    EXPECT_TRUE(ui.messages.shown.empty());
    EXPECT_EQ(Setting("LastDB0"), current);
    // The caption is the product name, two blanks, then the path in parentheses.
    EXPECT_EQ(dbSelection().caption, "Orvandel  (" + current + ")");
    // Slot 0 gets the "&1 " accelerator prefix. Slot 1 is hidden because the list holds one path.
    EXPECT_EQ(dbSelection().menuFileRegDBLast[0].caption, "&1 " + current);
    EXPECT_TRUE(dbSelection().menuFileRegDBLast[0].visible);
    EXPECT_FALSE(dbSelection().menuFileRegDBLast[1].visible);

    // Without remember neither the list nor the caption changes.
    ResetDBSelection();
    // The upper-case .MDB extension is accepted as well.
    std::string other = MakeDb("Other.MDB");
    EXPECT_TRUE(SelectDatabase(other, false));
    EXPECT_EQ(Setting("LastDB0"), current);
    // The caption stays as ResetDBSelection left it.
    EXPECT_EQ(dbSelection().caption, "");
}

TEST_F(SelectDatabaseTest, EmptyPathAsksForAFile) {
    std::string path;
    EXPECT_FALSE(SelectDatabase(path, true));  // dialog cancelled
    ASSERT_EQ(ui.files.requests.size(), 1u);
    EXPECT_EQ(ui.files.requests[0].title, "Select Kelvo Database");
    EXPECT_EQ(ui.files.requests[0].filter, "Kelvo Database files (*.mdb)|*.mdb|All files (*.*)|*.*");
    EXPECT_EQ(path, "");

    ui.files.answers.push_back(current);
    EXPECT_TRUE(SelectDatabase(path, true));
    EXPECT_EQ(path, current);

    // No dialog in a batch run.
    host().batch = true;
    std::string none;
    EXPECT_FALSE(SelectDatabase(none, true));
    // Still two requests: in batch mode the empty path fails without opening a new dialog.
    EXPECT_EQ(ui.files.requests.size(), 2u);
}

TEST_F(SelectDatabaseTest, RefusesFilesThatAreNoProjectDatabase) {
    // A file with the .mdb extension whose bytes are not a SQLite database.
    WriteFileBytes(dir / "Access.mdb", std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20) + std::string(2000, 'j'));
    WriteFileBytes(dir / "Empty.accdb", "");
    WriteFileBytes(dir / "NoExt", "");
    MakeProjectDb(dir / "Other.mdb", 22, false);
    struct Case {
        std::string path;
        std::string message;
        bool leftOpen;
    };
    auto p = [&](const char* n) { return (dir / n).string(); };
    // The wording depends on where the check fails. A missing file gets "not a valid path" with a
    // leading blank. A wrong or missing extension gets "The file". A file that fails as a database
    // gets "The database". Only Other.mdb, which opens but lacks a table, stays open afterwards.
    std::vector<Case> cases = {
        {p("Missing.mdb"), " '" + p("Missing.mdb") + "' is not a valid path to a Kelvo database." + kValidTail, false},
        {p("Empty.accdb"), "The file '" + p("Empty.accdb") + "' is not a valid Kelvo database." + kValidTail, false},
        {p("NoExt"), "The file '" + p("NoExt") + "' is not a valid Kelvo database." + kValidTail, false},
        {p("Access.mdb"), "The database '" + p("Access.mdb") + "' is not a valid Kelvo database." + kValidTail, false},
        {p("Other.mdb"), "The database '" + p("Other.mdb") + "' is not a valid Kelvo database." + kValidTail, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Closing first makes leftOpen reflect only the current case.
        gDB().CloseDB();
        ui.messages.shown.clear();
        std::string path = c.path;
        // OK acknowledges the refusal and keeps the path. The Cancel queued below empties it.
        ui.messages.answers.push_back(mb::OK);
        EXPECT_FALSE(SelectDatabase(path, true));
        ASSERT_EQ(ui.messages.shown.size(), 1u);
        EXPECT_EQ(ui.messages.shown[0].prompt, c.message);
        EXPECT_EQ(ui.messages.shown[0].style, mb::OKCancel + mb::Exclamation);
        EXPECT_EQ(ui.messages.shown[0].title, "");
        EXPECT_EQ(path, c.path);  // OK keeps the path
        EXPECT_EQ(gDB().IsOpen(), c.leftOpen);

        ui.messages.answers.push_back(mb::Cancel);
        EXPECT_FALSE(SelectDatabase(path, true));
        EXPECT_EQ(path, "");  // Cancel empties it
    }
    // No refused path was remembered.
    EXPECT_EQ(Setting("LastDB0"), "<none>");
}

TEST_F(SelectDatabaseTest, ExtensionMatchesInAnyCase) {
    // The extension check ignores case.
    for (const char* name : {"a.mdb", "b.Mdb", "c.MDB"}) {
        std::string path = MakeDb(name);
        EXPECT_TRUE(SelectDatabase(path, false)) << name;
    }
}

TEST_F(SelectDatabaseTest, ReadOnlyFileOrFolderIsRefused) {
    // The read-only checks below rely on permission bits, which root bypasses.
    if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    std::filesystem::create_directory(dir / "ro");
    std::string inFolder = (dir / "ro" / "In.mdb").string();
    MakeProjectDb(inFolder, 22);
    std::string roFile = MakeDb("RoFile.mdb");
    // Removing owner write from the file, and from the folder that holds In.mdb, makes both
    // read-only for IsFileReadOnly. A writable file inside a read-only folder counts as read-only.
    std::filesystem::permissions(roFile, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_TRUE(IsFileReadOnly(roFile));
    EXPECT_TRUE(IsFileReadOnly(inFolder));
    EXPECT_FALSE(IsFileReadOnly(current));
    std::string path = roFile;
    EXPECT_FALSE(SelectDatabase(path, true));
    EXPECT_EQ(ui.messages.lastPrompt(),
              "The database '" + roFile + "' is Read-Only.\r\n\r\nPlease select a different Kelvo database.");
    // Files in a folder without write permission cannot be deleted, so the permission is given
    // back before the test ends.
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
}

TEST_F(SelectDatabaseTest, OldSchemaIsOfferedTheUpgrade) {
    std::string old = MakeDb("Old.mdb", 5);
    std::vector<int32_t> upgrades;
    bool upgradeWorks = true;
    DBVersionHooks h;
    // The hook returns the stored version while it is below 22, and -1 otherwise. A non-negative
    // result leads to the update question, and on Yes that number is passed to UpdateDB.
    h.GetDBVersion = [] {
        gDB().SQLString("SELECT MAX(DBVersion) FROM tblDBVersion");
        int32_t v = gDB().RetreiveRecords().Fields(0).AsLong();
        return v < 22 ? v : -1;
    };
    h.UpdateDB = [&](int32_t from) {
        upgrades.push_back(from);
        return upgradeWorks;
    };
    InstallDBVersionHooks(h);
    const std::string question =
        "The database '" + old + "' is not up-to-date.\r\n\r\nDo you want to update it now?";

    std::string path = old;
    // No returns false but keeps the path and leaves the database open.
    ui.messages.answers.push_back(mb::No);
    EXPECT_FALSE(SelectDatabase(path, true));
    EXPECT_EQ(path, old);
    EXPECT_TRUE(gDB().IsOpen());
    EXPECT_EQ(ui.messages.lastPrompt(), question);
    EXPECT_EQ(ui.messages.shown.back().style, mb::YesNoCancel + mb::Exclamation);

    // Cancel empties the path, and no upgrade is tried.
    ui.messages.answers.push_back(mb::Cancel);
    EXPECT_FALSE(SelectDatabase(path, true));
    EXPECT_EQ(path, "");
    EXPECT_TRUE(upgrades.empty());

    // A failed upgrade leaves no database open.
    path = old;
    // A failed upgrade closes the database and is not remembered.
    upgradeWorks = false;
    ui.messages.answers.push_back(mb::Yes);
    EXPECT_FALSE(SelectDatabase(path, true));
    EXPECT_FALSE(gDB().IsOpen());
    EXPECT_EQ(Setting("LastDB0"), "<none>");

    upgradeWorks = true;
    ui.messages.answers.push_back(mb::Yes);
    EXPECT_TRUE(SelectDatabase(path, true));
    // Both Yes answers call UpdateDB with 5. The hook never changes the file, so the stored
    // version stays 5.
    EXPECT_EQ(upgrades, (std::vector<int32_t>{5, 5}));
    EXPECT_EQ(Setting("LastDB0"), old);

    // A batch run answers with the default button (Yes) and goes on.
    host().batch = true;
    // No answer is queued, yet the question is answered Yes and a third upgrade runs.
    EXPECT_TRUE(SelectDatabase(path, true));
    EXPECT_EQ(upgrades.size(), 3u);
}

TEST_F(SelectDatabaseTest, VersionTableMissingCountsAsVersionZero) {
    // Version -1 writes no tblDBVersion table.
    std::string bare = MakeDb("Bare.mdb", -1);
    std::string path = bare;
    ui.messages.answers.push_back(mb::No);
    EXPECT_FALSE(SelectDatabase(path, true));
    EXPECT_EQ(ui.messages.lastPrompt(),
              "The database '" + bare + "' is not up-to-date.\r\n\r\nDo you want to update it now?");
    // Nothing installed can upgrade it yet: the database is not used.
    ui.messages.answers.push_back(mb::Yes);
    EXPECT_FALSE(SelectDatabase(path, true));
    EXPECT_FALSE(gDB().IsOpen());
}

TEST_F(SelectDatabaseTest, NewerSchemaIsRefused) {
    // Version 23 is one above 22. It is refused outright, with no question asked.
    std::string newer = MakeDb("Newer.mdb", 23);
    std::string path = newer;
    EXPECT_FALSE(SelectDatabase(path, true));
    EXPECT_EQ(ui.messages.lastPrompt(), "The database '" + newer +
                                            "' was made by a newer version of Kelvo.\r\n\r\nPlease select a "
                                            "different Kelvo database.");
    EXPECT_FALSE(gDB().IsOpen());
}

TEST_F(SelectDatabaseTest, RecentListMovesEntriesToTheFront) {
    std::string a = MakeDb("A.mdb"), b = MakeDb("B.mdb"), c = MakeDb("C.mdb"), n = MakeDb("N.mdb");
    std::string gone = (dir / "Gone.mdb").string();
    RecentList list;

    // Already first: nothing is written, not even the stale entry.
    SetList(a, gone, c);
    // The path is trimmed before it is compared. Since a is already first, nothing is saved, so
    // LastDB1 still holds gone, while the list shows that missing file as an empty slot.
    AddToRecentList(list, "  " + a + " ", "LastDB");
    EXPECT_EQ(Setting("LastDB1"), gone);
    EXPECT_EQ(list, (RecentList{a, "", c}));
    EXPECT_FALSE(dbSelection().menuFileRegDBLast[1].visible);
    EXPECT_EQ(dbSelection().menuFileRegDBLast[2].caption, "&3 " + c);

    // Gaps are not closed: a new path pushes everything down one place.
    AddToRecentList(list, n, "LastDB");
    // n goes first and a and the empty slot move down, so c drops off. The empty text is saved to
    // LastDB2.
    EXPECT_EQ(list, (RecentList{n, a, ""}));
    EXPECT_EQ(Setting("LastDB2"), "");

    SetList(a, b, c);
    // b moves from second to first, and the other two keep their order.
    AddToRecentList(list, b, "LastDB");
    EXPECT_EQ(list, (RecentList{b, a, c}));
    AddToRecentList(list, n, "LastDB");
    EXPECT_EQ(list, (RecentList{n, b, a}));
    EXPECT_EQ(Setting("LastDB0"), n);
    EXPECT_EQ(Setting("LastDB2"), a);
    // Menu slot index 3 exists beyond the three saved paths. Its caption is "&4." and it stays
    // hidden.
    EXPECT_EQ(dbSelection().menuFileRegDBLast[3].caption, "&4.");
    EXPECT_FALSE(dbSelection().menuFileRegDBLast[3].visible);

    // Comparison is exact.
    std::filesystem::copy_file(a, (dir / "a.mdb"));
    // a.mdb differs from A.mdb only in case and is taken as a new entry at the front.
    AddToRecentList(list, (dir / "a.mdb").string(), "LastDB");
    EXPECT_EQ(list[0], (dir / "a.mdb").string());
}
