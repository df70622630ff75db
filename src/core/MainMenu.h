#pragma once
// The main window's menu tree and the rule that enables and shows its entries
// for the program's state. The window builds its menus from this table.
#include <optional>
#include <string>
#include <vector>

struct MenuEntry {
    const char* name;      // entry name; control arrays repeat it with an index
    int index;             // index within a control array, -1 for a single entry
    int level;             // 0 for a menu of the menu bar
    const char* caption;   // "&" marks the access key; "-" is a separator
    const char* shortcut;  // "" when none
    bool hidden;           // as created
    bool disabled;         // as created
};

// Every entry in menu order, the diagram's pop-up menu last.
const std::vector<MenuEntry>& MainMenuEntries();

enum class MenuProperty { Enabled, Visible };
struct MenuSetting {
    const char* entry;
    MenuProperty property;
    bool value;
};

// SetMenuEnabled: the entries it sets, in order, with their new state.
std::vector<MenuSetting> MenuStateTable(bool ProjectOpen, bool ResultsValid, bool Running,
                                        bool HideVariationMenu);

// The menus that set-location mode disables, in order.
const std::vector<std::string>& SetLocationMenus();

// What a menu command does to the open project, for a window that holds a
// copy of the model to put back: nothing when the command only shows,
// exports or runs the model; otherwise the words naming it in the refusal
// ("" for the registry's own). A command not named as harmless writes.
std::optional<std::string> MenuCommandWrites(const std::string& entry);

// Where in the text the last occurrence of search starts (from 1), searching
// only the first start characters (negative: all); 0 when none.
int InStrLast(const std::string& text, const std::string& search, int start, bool ignoreCase);

// The program of a browser command: the quoted path when the command begins
// with one, else the text up to the first blank after its last "/" or "\".
std::string BrowserProgram(const std::string& command);
