#pragma once
// The file readers of the Variation menu that belong to the landscape,
// trend and feedback multipliers, and the menu's hooks for windows built
// elsewhere.
namespace landscape {

// Variation > "Open landscape multiplier file": gLandscapeMults and
// gLandscapeBreaks from an .LCM file (slot 6; chosen by the user unless a
// project is being loaded).
void MenuVarLandscapeOpen_Click();


// Plugs the trend and feedback readers into the project loads.
void InstallLandscapeFileReaders();

}  // namespace landscape
