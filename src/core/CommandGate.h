#pragma once
// The one gate of every road to a command: the menus and their shortcuts,
// the status-bar panels, the diagram's pop-up and double click, a window's
// button that starts another command, and the handlers that run when a
// menu opens. Each road names the menu entry whose command it reaches.
#include <string>
#include <vector>

#include "core/MainMenu.h"

// A project is open from the end of its diagram's load until the diagram
// unloads: a project never saved has no key, and a closed one may keep its
// model in memory.
bool ProjectIsOpen();

// A run (a single run or a batch) goes on while one of these lives. The run
// alone makes it and its end alone ends it: no menu update, unload or
// command in between can tell the menus that nothing runs.
class RunGoingOn {
public:
    RunGoingOn();
    ~RunGoingOn();
    RunGoingOn(const RunGoingOn&) = delete;
    RunGoingOn& operator=(const RunGoingOn&) = delete;
};
bool RunIsGoingOn();

// The menu state for the program as it is: whether a project is open,
// whether its results are valid and whether a run goes on are read from the
// program, never taken from a caller.
std::vector<MenuSetting> MenuStateNow();

// The entry could be chosen in the menus now: the menu state enables it and
// every menu above it. While a run goes on only the Help menu can. Nothing
// is shown.
bool CommandReachable(const std::string& entry);

// The gate: the entry is reachable, and no window holding a copy of the
// model refuses a command that writes it (the refusal is shown). `doing`
// names a road's own command in the refusal; by default the entry's words.
bool CommandAllowed(const std::string& entry, const std::string& doing = {});

// No run is going on (tests, between two runs of the whole program).
void ResetCommandGate();
