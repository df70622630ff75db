#pragma once
// The main window's side of what the project store shows while it loads and
// saves: menus, status strip labels, the region list and the pointer.
class MainForm;

// Call before the diagram installs its hooks, which stand in front of these.
void InstallStoreWindows(MainForm& form);
