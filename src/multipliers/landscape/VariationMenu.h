#pragma once
// The file readers of the Variation menu that belong to the landscape,
// trend and feedback multipliers, and the menu's hooks for windows built
// elsewhere.
#include <functional>
#include <string>

namespace landscape {

// What the Variation menu's readers ask of the main window: the menu items
// to enable after a read.
struct VariationMenuHooks {
    std::function<void(const std::string&)> enableMenuItem;
};
VariationMenuHooks& variationMenuHooks();

// Variation > "Open variation files": year sequence groups (slot 1),
// year-type multipliers (slot 2) and an annual multiplier sequence (slot 4
// or 5).
void MenuVarOpen_Click();

// Variation > "Open landscape multiplier file": gLandscapeMults and
// gLandscapeBreaks from an .LCM file (slot 6; chosen by the user unless a
// project is being loaded).
void MenuVarLandscapeOpen_Click();


// Plugs the trend, feedback and variation file readers into the project loads.
void InstallLandscapeFileReaders();

}  // namespace landscape
