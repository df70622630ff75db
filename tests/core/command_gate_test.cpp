// The one gate of every road to a command: whether the menus could reach
// the command now, and whether a window holding a copy of the model refuses.
#include <gtest/gtest.h>

#include "core/CommandGate.h"
#include "core/MainMenu.h"
#include "core/ProjectWindowRegistry.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/scripted_host.h"

namespace {

class CommandGateTest : public ::testing::Test {
protected:
    CommandGateTest() { Reset(); }
    ~CommandGateTest() override { Reset(); }
    static void Reset() {
        ResetModel();
        ResetRunSettings();
        ResetProjectWindows();
        ResetCommandGate();
    }
    static void OpenProject(bool open) { model().gDiagramLoaded = open ? 1 : 0; }
    ScriptedHost host;
};

// Whether a project is open is read from the program: the menu state a
// caller asks for cannot contradict it.
TEST_F(CommandGateTest, MenuStateReadsWhetherAProjectIsOpen) {
    auto enabled = [](const char* entry) {
        for (const MenuSetting& s : MenuStateNow())
            if (s.property == MenuProperty::Enabled && std::string(s.entry) == entry) return s.value;
        ADD_FAILURE() << entry;
        return false;
    };
    model().gProjectID = 7;   // a key left from a project that is closed
    OpenProject(false);
    EXPECT_FALSE(ProjectIsOpen());
    for (const char* e : {"MenuSave", "MenuDiagram", "MenuVar", "mnuWindow", "MenuRunSettings"})
        EXPECT_FALSE(enabled(e)) << e;
    EXPECT_TRUE(enabled("MenuFileImportDef"));
    model().gProjectID = 0;   // a new project, never saved
    OpenProject(true);
    EXPECT_TRUE(ProjectIsOpen());
    for (const char* e : {"MenuSave", "MenuDiagram", "MenuVar", "mnuWindow", "MenuRunSettings"})
        EXPECT_TRUE(enabled(e)) << e;
    EXPECT_FALSE(enabled("MenuFileImportDef"));
}

// Entry by entry: reachable through its own state and that of every menu
// above it, and held back by a window that keeps a copy of the model.
TEST_F(CommandGateTest, ReachableEntriesPassUnlessAWindowHoldsACopy) {
    struct Row {
        const char* entry;
        bool closed, open, running;   // reachable with no project, with one, while a run goes on
    } const rows[] = {
        {"MenuRunSettings", false, true, false},
        {"MenuRunStartModel", false, true, false},
        {"MenuChange", false, true, false},
        {"mnuPopupClassProperties", true, true, false},   // its menu exists only over a diagram
        {"MenuFileImportMultsTempCSV", false, true, false},   // under two menus that the state greys
        {"MenuFileImportDefAll", true, false, false},
        {"MenuFileNew", true, true, false},
        {"MenuFileExit", true, true, false},
        {"menuFileRegDBLast", true, true, false},   // recent databases: hidden, never lit
        {"MenuPAllResults", true, true, false},     // under the hidden Results menu
        {"MenuHelpContents", true, true, true},
        {"MenuAbout", true, true, true},
        {"MenuRun", true, true, false},
        {"mnuWindow", false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entry);
        OpenProject(false);
        EXPECT_EQ(CommandReachable(r.entry), r.closed);
        OpenProject(true);
        EXPECT_EQ(CommandReachable(r.entry), r.open);
        {
            const RunGoingOn running;
            EXPECT_EQ(CommandReachable(r.entry), r.running);
        }
        EXPECT_EQ(CommandReachable(r.entry), r.open);
    }
    EXPECT_TRUE(host.messages.shown.empty());

    OpenProject(true);
    const ProjectWindowId id = JoinProjectWindows({[] { return std::string("Regions"); }, HoldsModelCopy, {}, {}});
    EXPECT_FALSE(CommandAllowed("MenuRunSettings"));
    EXPECT_FALSE(CommandAllowed("MenuRunSettings", "editing the TSD groups"));
    EXPECT_TRUE(CommandAllowed("MenuRunStartModel"));
    ASSERT_EQ(host.messages.shown.size(), 2u);
    EXPECT_EQ(host.messages.shown[0].prompt,
              "Please close the 'Regions' window before changing the run settings.");
    EXPECT_EQ(host.messages.shown[1].prompt, "Please close the 'Regions' window before editing the TSD groups.");
    // An entry the menus cannot reach is refused without a word.
    OpenProject(false);
    EXPECT_FALSE(CommandAllowed("MenuRunSettings"));
    EXPECT_EQ(host.messages.shown.size(), 2u);
    LeaveProjectWindows(id);
}

// The running state is the run's: nothing but the end of the run ends it,
// whatever the menu updates in between say, and the Exit the menu table
// leaves alone is grey with it.
TEST_F(CommandGateTest, OnlyTheRunsEndEndsTheRunningState) {
    auto exitEnabled = [] {
        for (const MenuSetting& s : MenuStateNow())
            if (s.property == MenuProperty::Enabled && std::string(s.entry) == "MenuFileExit") return s.value;
        ADD_FAILURE() << "MenuFileExit";
        return false;
    };
    OpenProject(true);
    EXPECT_FALSE(RunIsGoingOn());
    EXPECT_TRUE(exitEnabled());
    {
        const RunGoingOn running;
        EXPECT_TRUE(RunIsGoingOn());
        // A diagram unload asks for the menus of no project.
        OpenProject(false);
        MenuStateNow();
        EXPECT_TRUE(RunIsGoingOn());
        EXPECT_FALSE(exitEnabled());
        EXPECT_FALSE(CommandReachable("MenuFileOpenProject"));
    }
    EXPECT_FALSE(RunIsGoingOn());
    EXPECT_TRUE(exitEnabled());
    EXPECT_TRUE(CommandReachable("MenuFileOpenProject"));
}

// Every command a user can choose that writes the project names itself in
// the refusal.
TEST(MenuCommandWrites, EveryWritingEntryHasItsWords) {
    const auto& entries = MainMenuEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        const bool opensMenu = i + 1 < entries.size() && entries[i + 1].level > e.level;
        if (opensMenu || std::string(e.caption) == "-") continue;
        const auto words = MenuCommandWrites(e.name);
        EXPECT_TRUE(!words || !words->empty()) << e.name;
    }
}

}  // namespace
