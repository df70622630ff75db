/*
 * These tests check the menu settings that MenuStateTable gives for the project-open, results,
 * running and hide-variation flags, then the shape and captions of MainMenuEntries, and then two
 * string helpers used to find a browser program. Enabled reduces the table to a map from entry
 * name to its Enabled value. That map is compared row by row with the expected table in four
 * states.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/MainMenu.h"

namespace {

// Only Enabled settings are kept; if an entry appears twice, the later setting wins.
std::map<std::string, bool> Enabled(bool open, bool results, bool running, bool hideVar = false) {
    std::map<std::string, bool> e;
    for (const auto& s : MenuStateTable(open, results, running, hideVar))
        if (s.property == MenuProperty::Enabled) e[s.entry] = s.value;
    return e;
}

}  // namespace

TEST(SetMenuEnabled, EntriesFollowProjectResultsAndRun) {
    // Columns: no project; project without results; project with results;
    // project with results while running.
    struct Row {
        const char* entry;
        // The four columns take 1 or 0 for the states named in the comment above.
        bool none, open, results, running;
    };
    const Row rows[] = {
        {"MenuFileNew", 1, 1, 1, 0},
        {"MenuFileOpenProject", 1, 1, 1, 0},
        {"MenuFileCloseProject", 0, 1, 1, 0},
        {"MenuSave", 0, 1, 1, 0},
        {"MenuSaveAs", 0, 1, 1, 0},
        {"MenuFileImport", 1, 1, 1, 0},
        {"MenuFileImportDef", 1, 0, 0, 1},  // not P: open again while running
        {"MenuFileImportTrans", 1, 1, 1, 0},
        {"MenuFileImportPVT", 0, 1, 1, 0},
        {"MenuFileImportScen", 0, 1, 1, 0},
        {"MenuFileImportIC", 0, 1, 1, 0},
        {"MenuFileImportAttrs", 0, 1, 1, 0},
        {"MenuFileImportMults", 0, 1, 1, 0},
        {"MenuFileExport", 1, 1, 1, 0},
        {"MenuFileExportProjectfiles", 0, 1, 1, 0},
        {"MenuFileExportProjectMDB", 1, 1, 1, 0},
        {"MenuFileExportDef", 0, 1, 1, 0},
        {"MenuFileExportTrans", 0, 1, 1, 0},
        {"MenuFileExportIC", 0, 1, 1, 0},
        {"MenuFileExportMults", 0, 1, 1, 0},
        {"MenuFileExportAttrs", 0, 1, 1, 0},
        {"MenuFileExportProb", 0, 1, 1, 0},
        {"MenuFileExportDovra", 0, 1, 1, 0},
        {"MenuFileExportComma", 0, 1, 1, 0},
        {"MenuFileProperties", 0, 1, 1, 0},
        {"MenuFilePropDatabase", 1, 1, 1, 0},
        {"MenuDiagram", 0, 1, 1, 0},
        {"MenuRedraw", 0, 1, 1, 1},  // follows ProjectOpen alone
        {"MenuVar", 0, 1, 1, 0},
        {"MenuVarTypeMult", 0, 1, 1, 1},
        {"MenuRun", 1, 1, 1, 0},
        {"MenuRunSettings", 0, 1, 1, 0},
        {"MenuRunStartModel", 0, 1, 1, 0},
        {"MenuRunGraphResults", 0, 0, 1, 0},
        {"MenuRunViewFinal", 0, 0, 1, 0},
        {"MenuRunBatchRun", 1, 1, 1, 0},
        {"mnuWindow", 0, 1, 1, 0},
        {"MenuHelp", 1, 1, 1, 1},  // usable during a run
    };
    const auto none = Enabled(false, false, false);
    const auto open = Enabled(true, false, false);
    const auto results = Enabled(true, true, false);
    const auto running = Enabled(true, true, true);
    // The map size must equal the row count, and at() throws on a missing entry, so the table
    // names exactly these entries.
    EXPECT_EQ(none.size(), std::size(rows));
    for (const auto& r : rows) {
        EXPECT_EQ(none.at(r.entry), r.none) << r.entry;
        EXPECT_EQ(open.at(r.entry), r.open) << r.entry;
        EXPECT_EQ(results.at(r.entry), r.results) << r.entry;
        EXPECT_EQ(running.at(r.entry), r.running) << r.entry;
    }
    // Results without a project count for nothing.
    EXPECT_FALSE(Enabled(false, true, false).at("MenuRunGraphResults"));
}

// For both values of hide, there is exactly one Visible setting. It is for MenuVar, and its value
// is the opposite of hide.
TEST(SetMenuEnabled, VariationMenuVisibilityFollowsTheSession) {
    for (bool hide : {true, false}) {
        int visibleSettings = 0;
        for (const auto& s : MenuStateTable(true, true, false, hide))
            if (s.property == MenuProperty::Visible) {
                ++visibleSettings;
                EXPECT_STREQ(s.entry, "MenuVar");
                EXPECT_EQ(s.value, !hide);
            }
        EXPECT_EQ(visibleSettings, 1);
    }
}

TEST(MainMenuTree, ShapeCaptionsAndHiddenEntries) {
    const auto& entries = MainMenuEntries();
    std::set<std::string> names;
    std::map<std::string, const MenuEntry*> byName;
    int previousLevel = 0;
    for (const auto& e : entries) {
        // Entries of an array get their index appended, so menuFileRegDBLast0 to 3 each form a
        // separate key.
        const std::string key = std::string(e.name) + (e.index >= 0 ? std::to_string(e.index) : "");
        EXPECT_TRUE(names.insert(key).second) << key;
        byName[key] = &e;
        // An entry may go at most one level deeper than the one before it, though it may come back
        // up any number of levels.
        EXPECT_LE(e.level, previousLevel + 1) << key;
        previousLevel = e.level;
    }
    // Every entry SetMenuEnabled names exists.
    for (const auto& s : MenuStateTable(true, true, false, false))
        EXPECT_TRUE(byName.count(s.entry)) << s.entry;

    struct Expect {
        const char* key;
        const char* caption;
        const char* shortcut;
        bool hidden;
    };
    const Expect expected[] = {
        {"MenuFileNew", "&New", "Ctrl+N", false},
        {"MenuSaveAs", "Save &As...", "Ctrl+A", false},
        {"MenuFileExit", "E&xit", "Ctrl+X", false},
        {"MenuFilePropWord", "&Word Report Template ...", "", true},
        {"mnuSep6", "-", "", true},
        {"menuFileRegDBLast0", "&1.", "", true},
        {"menuFileRegDBLast3", "&4.", "", true},
        {"MenuChProb", "&Change  probabilities", "", true},
        {"MenuPSPD", "&Print diagram", "", true},
        {"MenuResults", "R&esults", "", true},
        {"MenuHelpContents", "&Contents...", "F1", false},
        {"MenuHelpWeb", "Kelvo on the &Web", "", false},
        {"mnuWArrange", "&Cascade", "", false},
        {"mnuPopupClass", "Class Popup", "", true},
        {"mnuPopupRedisp1", "&Redisplay Pathways...", "", false},
    };
    for (const auto& x : expected) {
        ASSERT_TRUE(byName.count(x.key)) << x.key;
        EXPECT_STREQ(byName[x.key]->caption, x.caption) << x.key;
        EXPECT_STREQ(byName[x.key]->shortcut, x.shortcut) << x.key;
        EXPECT_EQ(byName[x.key]->hidden, x.hidden) << x.key;
    }
    EXPECT_TRUE(byName["MenuChProb"]->disabled);
    // The menus of the menu bar, in order.
    std::string bar;
    for (const auto& e : entries)
        if (e.level == 0) bar += std::string(e.caption) + " ";
    // Level-0 captions are joined in order, each followed by one space, so the string ends with a
    // space.
    EXPECT_EQ(bar, "&File &Diagram &Variation &Run R&esults &Window &Help Class Popup ");
}

// A quoted command gives the path inside the quotes, even with spaces. An unquoted one gives the
// text up to the first space, and an empty command gives an empty string.
TEST(BrowserCommand, ProgramOfARegisteredCommand) {
    struct Case {
        const char* command;
        const char* program;
    };
    const Case cases[] = {
        {"\"C:\\Program Files\\Web\\web.exe\" -url \"%1\"", "C:\\Program Files\\Web\\web.exe"},
        {"C:\\Web\\web.exe -nohome", "C:\\Web\\web.exe"},
        {"C:\\Web\\web.exe", "C:\\Web\\web.exe"},
        {"/usr/bin/firefox --new-window", "/usr/bin/firefox"},
        {"firefox", "firefox"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(BrowserProgram(c.command), c.program) << c.command;
}

TEST(BrowserCommand, InStrLast) {
    // The result is the 1-based position of the last match, or 0 if there is none. -1 searches the
    // whole string, while a start of 3 finds only the backslash at 2. True ignores case, so "ABC"
    // at 4 matches.
    EXPECT_EQ(InStrLast("a\\b\\c", "\\", -1, false), 4);
    EXPECT_EQ(InStrLast("a\\b\\c", "\\", 3, false), 2);
    EXPECT_EQ(InStrLast("abcABC", "abc", -1, true), 4);
    EXPECT_EQ(InStrLast("abcABC", "abc", -1, false), 1);
    EXPECT_EQ(InStrLast("abc", "x", -1, false), 0);
}
