#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Startup.h"
#include "platform/kelvo_error.h"
#include "platform/scripted_host.h"

namespace {

struct Parsed {
    std::string db, out;
    bool batch = false, single = false, verbose = false;
};

Parsed Parse(const std::string& line) {
    Parsed p;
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

TEST(JoinArguments, RequotesArgumentsWithBlanks) {
    struct Case {
        std::vector<std::string> args;
        const char* line;
    };
    const Case cases[] = {
        {{}, ""},
        {{"-batch", "-db=/a/x.mdb"}, "-batch -db=/a/x.mdb"},
        {{"-batch", "-db=/a b/x.mdb"}, "-batch -db=\"/a b/x.mdb\""},
        {{"-bod=/out dir", "-bsf"}, "-bod=\"/out dir\" -bsf"},
        {{"two words"}, "\"two words\""},
        {{"-db=\"/a b\""}, "-db=\"/a b\""},  // already quoted: unchanged
    };
    for (const auto& c : cases) EXPECT_EQ(JoinArguments(c.args), c.line);

    // Through the shell and back: the value keeps its blanks.
    Parsed p = Parse(JoinArguments({"-batch", "-db=/my data/k.mdb", "-bod=/out dir"}));
    EXPECT_EQ(p.db, "/my data/k.mdb");
    EXPECT_EQ(p.out, "/out dir");
    EXPECT_TRUE(p.batch);
}

namespace {

// Records what start-up asked of the window.
class FakeWindow : public IStartupWindow {
public:
    bool active = false;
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
    const LoadOutcome o = MainFormLoad(w, s, "");
    EXPECT_TRUE(o.endProgram);
    ASSERT_EQ(h.messages.shown.size(), 1u);
    EXPECT_EQ(h.messages.shown[0].prompt, "Kelvo is already active.");
    EXPECT_EQ(h.messages.shown[0].title, "ERROR");
    EXPECT_EQ(h.messages.shown[0].style, mb::OKOnly);
    EXPECT_TRUE(w.calls.empty());
}

TEST(MainFormLoad, BatchWithoutDatabaseEndsWithCode2AndNoMessage) {
    ScriptedHost h;
    FakeWindow w;
    MainFormState s;
    for (const char* line : {"-batch", "-batch -bsf -bod=/tmp", "-batch -db=\"/a b.mdb"}) {
        const LoadOutcome o = MainFormLoad(w, s, line);
        EXPECT_TRUE(o.endProgram) << line;
        EXPECT_EQ(o.exitCode, exit_code::NoDatabase) << line;
    }
    EXPECT_TRUE(h.messages.shown.empty());
}

TEST(MainFormLoad, ErrorsInsideTheLoad) {
    {
        // Interactive: reported, and the window opens with what was set up.
        ScriptedHost h;
        FakeWindow w;
        w.throwOnPlace = 5;
        MainFormState s;
        const LoadOutcome o = MainFormLoad(w, s, "");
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
    EXPECT_NEAR(SplashWaitDays * 86400.0, 5.184, 1e-9);
}
