#include "core/CommandGate.h"

#include <map>

#include "core/CSession.h"
#include "core/ProjectWindowRegistry.h"
#include "core/StaleResults.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"

namespace {

bool& Running() {
    static bool running = false;
    return running;
}

// While boxes are being placed, the menus that mode greys stay grey for
// every road, and no later menu update lights them again.
std::vector<MenuSetting> MenuState(bool ResultsValid, bool Running, bool HideVariationMenu) {
    std::vector<MenuSetting> state = MenuStateTable(ProjectIsOpen(), ResultsValid, Running, HideVariationMenu);
    if (model().gSetLocMode == -1)
        for (const std::string& name : SetLocationMenus())
            state.push_back({name.c_str(), MenuProperty::Enabled, false});
    return state;
}

}  // namespace

bool ProjectIsOpen() { return modelWindows().DiagramShowsProject(); }

std::vector<MenuSetting> MenuStateNow(bool ResultsValid, bool Running) {
    ::Running() = Running;
    // Results in memory serve only while the project still has their shape.
    return MenuState(ResultsValid && ResultsAreValid(), Running, session().HideVariationMenu);
}

bool CommandReachable(const std::string& entry) {
    std::map<std::string, bool> enabled;
    for (const MenuSetting& s : MenuState(ResultsAreValid(), Running(), false))
        if (s.property == MenuProperty::Enabled) enabled[s.entry] = s.value;
    const auto off = [&](const char* name) {
        const auto it = enabled.find(name);
        return it != enabled.end() && !it->second;
    };
    // The entry, then the menus above it up to the menu bar.
    const std::vector<MenuEntry>& entries = MainMenuEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entry != entries[i].name) continue;
        if (off(entries[i].name)) return false;
        int level = entries[i].level;
        for (std::size_t k = i; k-- > 0 && level > 0;)
            if (entries[k].level < level) {
                level = entries[k].level;
                if (off(entries[k].name)) return false;
            }
        return true;
    }
    return true;
}

bool CommandAllowed(const std::string& entry, const std::string& doing) {
    if (!CommandReachable(entry)) return false;
    const auto words = MenuCommandWrites(entry);
    return !words || ProjectWindowsAllow(ProjectChange::ModelWritten, doing.empty() ? *words : doing);
}

void ResetCommandGate() { Running() = false; }
