#pragma once
// The project store as the run commands reach it: the open project's
// output object and attributes, the project list, the whole-project load
// and save and the save prompt. Installed at start-up, batch runs included.
void InstallStoreProjectAccess();
