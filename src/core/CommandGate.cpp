#include "core/CommandGate.h"

#include <algorithm>
#include <map>

#include "core/CSession.h"
#include "core/ProjectWindowRegistry.h"
#include "core/StaleResults.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"

namespace {

int& RunsGoingOn() {
    static int runs = 0;
    return runs;
}

// While boxes are being placed, the menus that mode greys stay grey for
// every road, and no later menu update lights them again.
std::vector<MenuSetting> MenuState(bool HideVariationMenu) {
    const bool running = RunIsGoingOn();
    // Results in memory serve only while the project still has their shape.
    std::vector<MenuSetting> state = MenuStateTable(ProjectIsOpen(), ResultsAreValid(), running, HideVariationMenu);
    // Exit would give up the project under the run, as the close boxes would
    // (they are refused while it runs).
    state.push_back({"MenuFileExit", MenuProperty::Enabled, !running});
    // A menu of the bar that the table leaves alone is drawn as the gate
    // treats it: under a run only Help opens.
    for (const MenuEntry& e : MainMenuEntries()) {
        if (e.level != 0 || e.hidden || std::string(e.name) == "MenuHelp") continue;
        const bool named = std::any_of(state.begin(), state.end(), [&e](const MenuSetting& s) {
            return s.property == MenuProperty::Enabled && std::string(s.entry) == e.name;
        });
        if (!named) state.push_back({e.name, MenuProperty::Enabled, !running});
    }
    if (model().gSetLocMode == -1)
        for (const std::string& name : SetLocationMenus())
            state.push_back({name.c_str(), MenuProperty::Enabled, false});
    return state;
}

// The entry or one of the menus above it is the Help menu.
bool UnderHelp(const std::vector<MenuEntry>& entries, std::size_t i) {
    int level = entries[i].level;
    for (std::size_t k = i + 1; k-- > 0;) {
        if (k != i && entries[k].level >= level) continue;
        level = entries[k].level;
        if (level == 0) return std::string(entries[k].name) == "MenuHelp";
    }
    return false;
}

}  // namespace

RunGoingOn::RunGoingOn() { ++RunsGoingOn(); }

RunGoingOn::~RunGoingOn() {
    if (RunsGoingOn() > 0) --RunsGoingOn();
}

bool RunIsGoingOn() { return RunsGoingOn() > 0; }

bool ProjectIsOpen() { return modelWindows().DiagramShowsProject(); }

std::vector<MenuSetting> MenuStateNow() { return MenuState(session().HideVariationMenu); }

bool CommandReachable(const std::string& entry) {
    std::map<std::string, bool> enabled;
    for (const MenuSetting& s : MenuState(false))
        if (s.property == MenuProperty::Enabled) enabled[s.entry] = s.value;
    const auto off = [&](const char* name) {
        const auto it = enabled.find(name);
        return it != enabled.end() && !it->second;
    };
    // The entry, then the menus above it up to the menu bar.
    const std::vector<MenuEntry>& entries = MainMenuEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entry != entries[i].name) continue;
        // Nothing that gives up, changes or reads the project may run under
        // the run: also the entries the menu state leaves alone (the recent
        // databases, the results exports, the diagram's pop-up).
        if (RunIsGoingOn() && !UnderHelp(entries, i)) return false;
        if (off(entries[i].name)) return false;
        int level = entries[i].level;
        for (std::size_t k = i; k-- > 0 && level > 0;)
            if (entries[k].level < level) {
                level = entries[k].level;
                if (off(entries[k].name)) return false;
            }
        return true;
    }
    return !RunIsGoingOn();
}

bool CommandAllowed(const std::string& entry, const std::string& doing) {
    if (!CommandReachable(entry)) return false;
    const auto words = MenuCommandWrites(entry);
    return !words || ProjectWindowsAllow(ProjectChange::ModelWritten, doing.empty() ? *words : doing);
}

void ResetCommandGate() { RunsGoingOn() = 0; }
