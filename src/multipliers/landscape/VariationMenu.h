#pragma once
// The Variation menu's file readers of the variation (annual) files, and
// the installation of the trend, feedback and variation readers into the
// project loads.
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


// Plugs the trend, feedback and variation file readers into the project loads.
void InstallLandscapeFileReaders();

}  // namespace landscape
