/*
 * Covers program start-up: the two command-line parsers, the exit codes and messages of
 * MainFormLoad, and the defaults it sets once a database opens. ParseCommandLine works on one text
 * and writes into out-parameters. ParseArguments takes the argument vector as the shell split it
 * and returns a CommandLineOptions. MainFormLoad drives an IStartupWindow, here a FakeWindow that
 * records each call in order, updates a MainFormState, and returns a LoadOutcome telling the
 * caller whether to end and with which exit code. StartupDatabaseTest resets the global model, run
 * settings, session and database selection and installs the batch runner, so each database test
 * starts from the same globals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CSession.h"
#include "core/SelectDatabase.h"
#include "core/Startup.h"
#include "core/clsDBEngine.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/schema/SchemaCatalog.h"
#include "platform/kelvo_error.h"
#include "platform/scripted_host.h"
#include "run/RunBatch.h"
#include "support/test_support.h"

namespace {

struct Parsed {
    std::string db, out;
    bool batch = false, single = false, verbose = false;
};

Parsed Parse(const std::string& line) {
    Parsed p;
    // Every output is preset to the opposite of an empty result. Each case therefore also shows
    // that the parser clears values and switches it does not find.
    p.db = p.out = "stale";
    p.batch = p.single = p.verbose = true;
    ParseCommandLine(line, p.db, p.batch, p.single, p.verbose, p.out);
    return p;
}

}  // namespace

TEST(ParseCommandLine, SwitchesAndValues) {
    struct Case {
        const char* line;
        const char* db;
        const char* out;
        bool batch, single, verbose;
    };
    // Switch names ignore case, but the -db= and -bod= keys must be lower case. A switch must be a
    // whole word, at the start or after a blank. A quoted value may hold blanks and is trimmed,
    // and an unclosed quote gives no value. An empty value takes the next word, and -bsfv sets
    // both single and verbose.
    const Case cases[] = {
        {"", "", "", false, false, false},
        {"   ", "", "", false, false, false},
        {"-batch -db=/a/x.mdb", "/a/x.mdb", "", true, false, false},
        {" -BATCH  -Bsf -db=x.mdb", "x.mdb", "", true, true, false},
        {"-bsfv -bsf", "", "", false, true, true},  // both: verbose wins
        {"-bsf", "", "", false, true, false},
        {"-batchy -bsfx", "", "", false, false, false},  // whole words only
        {"-DB=x.mdb -BOD=/o", "", "", false, false, false},  // keys compare exactly
        {"-db=\"/a b/x.mdb\" -bod=\"/out dir\" -batch", "/a b/x.mdb", "/out dir", true, false, false},
        {"-db=\"  /a b/x.mdb  \"", "/a b/x.mdb", "", false, false, false},
        {"-batch -db=\"/a b/x.mdb", "", "", true, false, false},  // no closing quote
        {"-db=/a/x.mdb -bod=\"/o p\"", "/a/x.mdb", "/o p", false, false, false},
        {"-db= -batch", "-batch", "", true, false, false},  // the next word is the value
        {"-db=/a/b c.mdb", "/a/b", "", false, false, false},
        {"-bod=/out", "", "/out", false, false, false},
        {"x-db=/a.mdb", "", "", false, false, false},  // needs a blank before the key
    };
    for (const auto& c : cases) {
        const Parsed p = Parse(c.line);
        EXPECT_EQ(p.db, c.db) << c.line;
        EXPECT_EQ(p.out, c.out) << c.line;
        EXPECT_EQ(p.batch, c.batch) << c.line;
        EXPECT_EQ(p.single, c.single) << c.line;
        EXPECT_EQ(p.verbose, c.verbose) << c.line;
    }
}

TEST(ParseArguments, EachArgumentAsTheShellGaveIt) {
    struct Case {
        std::vector<std::string> args;
        const char* db;
        const char* out;
        bool batch, single, verbose;
    };
    // Each element is one word. Blanks and quotes inside it stay in the value, but quotes around
    // the whole value are removed, the value is trimmed, and text after the closing quote is
    // dropped. An empty value takes the next argument, which is still read as a switch itself. A
    // later -db= does not replace the first.
    const Case cases[] = {
        {{}, "", "", false, false, false},
        {{"-BATCH", "-db=/a/x.mdb", "-bsf"}, "/a/x.mdb", "", true, true, false},
        // Blanks and double quotes stay inside their argument.
        {{"-batch", "-db=/q\"uo te.mdb", "-bod=/x y\"z"}, "/q\"uo te.mdb", "/x y\"z", true, false, false},
        {{"-bod=/out dir", "-bsfv", "-bsf"}, "", "/out dir", false, true, true},
        // Quotes around the whole value, as typed for the one-text form.
        {{"-db=\"/a b\""}, "/a b", "", false, false, false},
        {{"-db=\" /a b \"rest"}, "/a b", "", false, false, false},
        // A quote that is not closed leaves no value.
        {{"-batch", "-db=\"/a b.mdb", "-bod=\"/out"}, "", "", true, false, false},
        // Nothing after the key: the next argument is the value, and still
        // counts for itself.
        {{"-db=", "/a.mdb", "-batch"}, "/a.mdb", "", true, false, false},
        {{"-db=", "-batch"}, "-batch", "", true, false, false},
        {{"-batch", "-db= ", "/a b.mdb", "-bod=", "/out dir"}, "/a b.mdb", "/out dir", true, false, false},
        {{"-batch", "-db="}, "", "", true, false, false},
        {{"-DB=/a.mdb", "x-batch", "-db=/first", "-db=/second"}, "/first", "", false, false, false},
    };
    for (const auto& c : cases) {
        const CommandLineOptions o = ParseArguments(c.args);
        SCOPED_TRACE(c.db);
        EXPECT_EQ(o.DatabasePath, c.db);
        EXPECT_EQ(o.OutputFolder, c.out);
        EXPECT_EQ(o.BatchMode, c.batch);
        EXPECT_EQ(o.SingleFile, c.single);
        EXPECT_EQ(o.Verbose, c.verbose);
    }
}

namespace {

// Records what start-up asked of the window.
class FakeWindow : public IStartupWindow {
public:
    bool active = false;
    // A non-zero number makes PlaceWindow throw a KelvoError with that number.
    long throwOnPlace = 0;
    std::vector<std::string> calls;

    bool InstanceAlreadyActive() override { return active; }
    void PlaceWindow() override {
        calls.push_back("PlaceWindow");
        if (throwOnPlace) throw KelvoError(throwOnPlace, "MainForm", "Something failed");
    }
    void InitStatusPanels() override { calls.push_back("InitStatusPanels"); }
    void SetProgressBarVisibility(bool v) override {
        calls.push_back(std::string("SetProgressBarVisibility ") + (v ? "1" : "0"));
    }
    void SetMenuEnabled(bool p, bool r, bool run) override {
        calls.push_back("SetMenuEnabled " + std::to_string(p) + std::to_string(r) +
                        std::to_string(run));
    }
    void Minimize() override { calls.push_back("Minimize"); }
};

}  // namespace

TEST(MainFormLoad, SecondInstanceIsRefused) {
    ScriptedHost h;
    FakeWindow w;
    w.active = true;
    MainFormState s;
    // With another instance active, the load ends before any window call.
    const LoadOutcome o = MainFormLoad(w, s, "");
    EXPECT_TRUE(o.endProgram);
    ASSERT_EQ(h.messages.shown.size(), 1u);
    EXPECT_EQ(h.messages.shown[0].prompt, "Kelvo is already active.");
    EXPECT_EQ(h.messages.shown[0].title, "ERROR");
    EXPECT_EQ(h.messages.shown[0].style, mb::OKOnly);
    EXPECT_TRUE(w.calls.empty());
}

TEST(MainFormLoad, BatchWithoutDatabaseEndsWithCode2AndSaysWhy) {
    ScriptedHost h;
    FakeWindow w;
    MainFormState s;
    // The window and state are shared across the three calls. No -db= at all, or a quote left
    // open, leaves the database path empty.
    for (const char* line : {"-batch", "-batch -bsf -bod=/tmp", "-batch -db=\"/a b.mdb"}) {
        const LoadOutcome o = MainFormLoad(w, s, line);
        EXPECT_TRUE(o.endProgram) << line;
        EXPECT_EQ(o.exitCode, exit_code::NoDatabase) << line;
    }
    // One message for each call.
    ASSERT_EQ(h.messages.shown.size(), 3u);
    EXPECT_EQ(h.messages.lastPrompt(),
              "No database was given. Start a batch run with -db=<database file>.");
}

TEST(MainFormLoad, ErrorsInsideTheLoad) {
    {
        // Interactive: reported, and the window opens with what was set up.
        ScriptedHost h;
        FakeWindow w;
        // Error 5 is thrown from the first window call, PlaceWindow.
        w.throwOnPlace = 5;
        MainFormState s;
        const LoadOutcome o = MainFormLoad(w, s, "");
        // The program goes on, but LoadComplete stays false.
        EXPECT_FALSE(o.endProgram);
        EXPECT_FALSE(s.LoadComplete);
        ASSERT_EQ(h.messages.shown.size(), 1u);
        EXPECT_EQ(h.messages.shown[0].prompt,
                  "The following error occured: \r\nSomething failed (5)");
        EXPECT_EQ(h.messages.shown[0].title, "");
        EXPECT_EQ(h.messages.shown[0].style, mb::OKOnly);
    }
    {
        // The dialog's cancel error ends the program at once, quietly.
        ScriptedHost h;
        FakeWindow w;
        w.throwOnPlace = kelvo_err::DialogCancel;
        MainFormState s;
        const LoadOutcome o = MainFormLoad(w, s, "");
        EXPECT_TRUE(o.endProgram);
        EXPECT_EQ(o.exitCode, 0);
        EXPECT_TRUE(h.messages.shown.empty());
    }
}

TEST(StartupConstants, VersionAndSplashWait) {
    const ProgramVersion v = AppVersion();
    EXPECT_EQ(VersionCaption(), "Version " + std::to_string(v.Major) + "." +
                                    std::to_string(v.Minor) + "." + std::to_string(v.Revision));
    // SplashWaitDays is a fraction of a day. Multiplied by 86400 seconds it gives 5.184 seconds.
    EXPECT_NEAR(SplashWaitDays * 86400.0, 5.184, 1e-9);
}

namespace {

class StartupDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        ResetRunSettings();
        ResetSession();
        ResetDBSelection();
        // TearDown clears the runner with SetBatchRunner(nullptr), so it never reaches other
        // tests.
        InstallBatchRunner();
    }
    void TearDown() override {
        SetBatchRunner(nullptr);
        gDB().CloseDB();
        ResetModel();
        ResetRunSettings();
        ResetSession();
    }
    ScriptedHost h;
    TempDir dir;
    FakeWindow w;
    MainFormState s;
};

}  // namespace

TEST_F(StartupDatabaseTest, InteractiveOpensTheRecentDatabaseAndSetsDefaults) {
    const std::string db = (dir / "Recent.mdb").string();
    schema::CreateBlankDatabase(db);
    // An interactive start opens the remembered LastDB0 and ignores the -db= given below.
    h.settings.SaveSetting("Kelvo", "Settings", "LastDB0", db);
    model().gMultOptions(0) = 7;  // kept: only an empty option is defaulted
    // gNumberMC is reset to 1 whatever it held before.
    runSettings().gNumberMC = 9;
    session().gSkipRegionNotice = true;
    const LoadOutcome o = MainFormLoad(w, s, "-db=/ignored.mdb");
    EXPECT_FALSE(o.endProgram);
    EXPECT_TRUE(h.messages.shown.empty());
    EXPECT_EQ(s.CurrentDatabasePath, db);
    EXPECT_TRUE(s.LoadComplete);
    EXPECT_TRUE(gDB().IsOpen());
    EXPECT_EQ(runSettings().gNumberMC, 1);
    EXPECT_EQ(model().gMultOptions(0), 7);
    EXPECT_EQ(model().gBarGraphTimesteps(2), 50);
    EXPECT_EQ(model().gLineGraphRange(1), 100);
    EXPECT_EQ(model().gMaxPathways, 10);
    EXPECT_FALSE(session().gSkipRegionNotice);
    // The window calls come in this order, with the progress bar hidden and all three menus
    // disabled.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"PlaceWindow", "InitStatusPanels",
                                                 "SetProgressBarVisibility 0",
                                                 "SetMenuEnabled 000"}));
}

TEST_F(StartupDatabaseTest, InteractiveWithoutAUsableDatabaseEnds) {
    // The listed file is no .mdb: its message, then (OK) the Open dialog,
    // which the user cancels.
    const auto odd = dir / "notes.txt";
    WriteFileBytes(odd, "x");
    h.settings.SaveSetting("Kelvo", "Settings", "LastDB0", odd.string());
    // OK answers the refusal, and the file dialog that follows finds no answer and is cancelled.
    h.messages.answers = {mb::OK};
    const LoadOutcome o = MainFormLoad(w, s, "");
    EXPECT_TRUE(o.endProgram);
    EXPECT_EQ(o.exitCode, 0);
    ASSERT_EQ(h.messages.shown.size(), 2u);
    EXPECT_NE(h.messages.shown[0].prompt.find("is not a valid Kelvo database"), std::string::npos);
    EXPECT_EQ(h.files.requests.size(), 1u);
    EXPECT_EQ(h.messages.shown[1].prompt, "No valid database was located.\r\n\r\nKelvo will end now.");
    EXPECT_EQ(h.messages.shown[1].style, mb::Critical);
    EXPECT_FALSE(s.LoadComplete);
}

TEST_F(StartupDatabaseTest, BatchExitCodes) {
    const std::string db = (dir / "Batch.mdb").string();
    schema::CreateBlankDatabase(db);
    // In batch mode the blank database opens, the exit code is BatchDone, and minimizing is the
    // last window call.
    EXPECT_EQ(MainFormLoad(w, s, "-batch -db=" + db).exitCode, exit_code::BatchDone);
    EXPECT_EQ(s.CurrentDatabasePath, db);
    EXPECT_EQ(w.calls.back(), "Minimize");
    // A file that does not exist gives DatabaseNotOpened.
    EXPECT_EQ(MainFormLoad(w, s, "-batch -db=" + (dir / "none.mdb").string()).exitCode,
              exit_code::DatabaseNotOpened);
    // A -db= followed by a blank takes -batch as its path.
    EXPECT_EQ(MainFormLoad(w, s, "-db= -batch").exitCode, exit_code::DatabaseNotOpened);
}

// A fraction where the largest group code belongs is refused by name, not
// rounded. The windows open with what the load set up before it; a batch
// ends as for a database that does not open.
TEST_F(StartupDatabaseTest, FractionInTheGlobalSettingsIsRefusedByName) {
    const std::string db = (dir / "Groups.mdb").string();
    schema::CreateBlankDatabase(db);
    {
        // A separate engine writes the fraction, and raw's lifetime ends with the block, before
        // MainFormLoad runs.
        clsDBEngine raw;
        raw.OpenDB(db);
        raw.SQLString("update GlobalSettings set MaxGrp = 40.5");
        raw.Execute();
    }
    const std::string said =
        "The following error occured: \r\nThe global settings (table GlobalSettings, field MaxGrp) holds 40.5, which "
        "is not a whole number from -32768 to 32767. (3001)";
    h.settings.SaveSetting("Kelvo", "Settings", "LastDB0", db);
    LoadOutcome o = MainFormLoad(w, s, "");
    EXPECT_FALSE(o.endProgram);
    ASSERT_EQ(h.messages.shown.size(), 1u);
    EXPECT_EQ(h.messages.lastPrompt(), said);
    EXPECT_FALSE(s.LoadComplete);
    // MaxDistGrps keeps 30, and the load stops after PlaceWindow.
    EXPECT_EQ(session().MaxDistGrps, 30);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"PlaceWindow"}));

    h.messages.shown.clear();
    w.calls.clear();
    // The batch run shows the same message and ends with DatabaseNotOpened.
    o = MainFormLoad(w, s, "-batch -db=" + db);
    EXPECT_TRUE(o.endProgram);
    EXPECT_EQ(o.exitCode, exit_code::DatabaseNotOpened);
    EXPECT_EQ(h.messages.lastPrompt(), said);
    EXPECT_EQ(session().MaxDistGrps, 30);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"PlaceWindow"}));
}
