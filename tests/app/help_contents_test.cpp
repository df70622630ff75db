// Help > Contents: every command of the main menu and every output file a
// run writes has its section in the help file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/MainMenu.h"
#include "core/Startup.h"
#include "run/RunBatch.h"
#include "sim/CDetailedOutput.h"
#include "support/test_support.h"

namespace {

struct Section {
    std::string title;  // the heading's text, tags taken out
    std::string body;   // the heading and the text up to the next heading
};

// Whitespace runs as one blank, so that a line break inside a phrase does not matter.
std::string Squeezed(const std::string& s) {
    std::string out;
    for (char ch : s) {
        const bool blank = ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : ch;
    }
    return out;
}

std::string WithoutTags(const std::string& s) {
    std::string out;
    bool inTag = false;
    for (char ch : s) {
        if (ch == '<') inTag = true;
        else if (ch == '>') inTag = false;
        else if (!inTag) out += ch;
    }
    return out;
}

// The sections of the help, one per <h2> or <h3> heading.
std::vector<Section> HelpSections() {
    const std::string html = Squeezed(ReadFileBytes(std::filesystem::path(KELVO_TEST_DATA) / "Kelvo.hlp"));
    std::vector<Section> sections;
    size_t at = 0;
    for (;;) {
        const size_t h2 = html.find("<h2>", at), h3 = html.find("<h3>", at);
        const size_t start = std::min(h2, h3);
        if (start == std::string::npos) break;
        const size_t close = html.find("</h", start);
        if (close == std::string::npos) break;
        const size_t next = std::min(html.find("<h2>", close), html.find("<h3>", close));
        sections.push_back({WithoutTags(html.substr(start + 4, close - start - 4)),
                            html.substr(start, next == std::string::npos ? std::string::npos : next - start)});
        at = close;
    }
    return sections;
}

// A menu path as the help writes it: "File &gt; Import &gt; PVT...".
std::string HelpPath(const std::vector<std::string>& captions) {
    std::string path;
    for (const std::string& caption : captions) {
        if (!path.empty()) path += " &gt; ";
        for (char ch : caption)
            if (ch != '&') path += ch;
    }
    return path;
}

// Every command a user can reach on the menu bar, walked as the main window
// builds its menus: leaves only, without separators and what is hidden.
std::vector<std::string> VisibleMenuCommands() {
    const std::vector<MenuEntry>& entries = MainMenuEntries();
    std::vector<std::string> commands;
    std::vector<std::string> parents;
    std::vector<bool> shown;
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        parents.resize(static_cast<size_t>(e.level));
        shown.resize(static_cast<size_t>(e.level));
        const bool visible = !e.hidden && (shown.empty() || shown.back());
        const bool hasChildren = i + 1 < entries.size() && entries[i + 1].level > e.level;
        if (hasChildren) {
            parents.push_back(e.caption);
            shown.push_back(visible);
            continue;
        }
        if (!visible || std::string(e.caption) == "-") continue;
        std::vector<std::string> path = parents;
        path.push_back(e.caption);
        commands.push_back(HelpPath(path));
    }
    return commands;
}

TEST(HelpContents, EveryMenuCommandHasItsSection) {
    const std::vector<Section> sections = HelpSections();
    const std::vector<std::string> commands = VisibleMenuCommands();
    ASSERT_GT(commands.size(), 50u);  // the walk reached the whole menu bar
    for (const std::string& command : commands) {
        bool found = false;
        for (const Section& s : sections) found = found || s.body.find("<b>" + command + "</b>") != std::string::npos;
        EXPECT_TRUE(found) << command;
    }
}

TEST(HelpContents, EveryOutputFileAndEveryEditedWindowHasASectionByTitle) {
    const std::vector<Section> sections = HelpSections();
    auto titled = [&](const std::string& title) {
        for (const Section& s : sections)
            if (s.title == title) return true;
        return false;
    };
    const CDetailedOutput output;
    for (int t = dofClassesSummary; t <= dofTransitionsByClassesSummary; ++t) {
        const std::string name = std::filesystem::path(output.filename(t)).filename().string();
        ASSERT_FALSE(name.empty()) << t;
        EXPECT_TRUE(titled(name)) << name;
    }
    // Windows opened from buttons rather than the menu bar, and the first-model page.
    for (const char* title : {"Run Settings", "Region Sequencing", "Class Properties", "Probabilistic Transitions",
                              "Deterministic Transitions", "A first model", "Initial-conditions file"})
        EXPECT_TRUE(titled(title)) << title;
}

// The batch section gives every exit code a batch run can end with.
TEST(HelpContents, BatchSectionListsEveryExitCode) {
    std::string batch;
    for (const Section& s : HelpSections())
        if (s.title == "Running without windows (batch mode)") batch = s.body;
    ASSERT_FALSE(batch.empty());
    for (int code : {exit_code::BatchDone, exit_code::DatabaseNotOpened, exit_code::NoDatabase,
                     exit_code::BatchFailed})
        EXPECT_NE(batch.find("<li><tt>" + std::to_string(code) + "</tt>: "), std::string::npos) << code;
    EXPECT_NE(batch.find("<b>not saved</b>"), std::string::npos);
}

}  // namespace
