#pragma once
// The one rule for modeless windows that hold project data. Each such window
// joins this registry with its answer to every change its project can go
// through; the commands that make the change ask the registry first and then
// tell it, so that no window outlives its project or works on another one:
//
//   if (!ProjectWindowsAllow(ProjectChange::Closed)) return;  // before anything changes
//   ...                                                        // questions, cancels
//   CloseProjectWindows(ProjectChange::Closed);                // before the model changes
//   ...                                                        // the change
//   RefreshProjectWindows(ProjectChange::Closed);              // after it
//
// No Qt here: the window layer joins through core/ui/ProjectWindowJoin.h.
#include <functional>
#include <string>

enum class ProjectChange {
    Closed,          // File > Close, File > Database..., the project exports and imports
    Replaced,        // New, Open, a batch run, a PRJ or PVT import
    RegionsChanged,  // a region added, deleted or renamed
    ClassDeleted,    // a state class deleted
    // A command writes the model or the database. Refused by a window that
    // holds a copy of the model to put back, which would undo the write or
    // leave in the database what its Cancel takes back.
    ModelWritten,
    // A window takes such a copy; refused by a window that can still write
    // the model through its own OK.
    ModelCopied,
};

enum class WindowAnswer {
    Refuse,   // the change is refused while the window is open (the default)
    Close,    // the window closes before the change
    Refresh,  // the window re-reads the model after the change
    Ignore,   // the change does not touch what the window shows
};

struct ProjectWindow {
    // Named in the refusal: "Please close the '<caption>' window before ...".
    // Asked when needed, as a window's title may change while it is open.
    std::function<std::string()> caption;
    // Nothing given: Ignore for ModelWritten, Refuse for every other change.
    std::function<WindowAnswer(ProjectChange)> answer;
    // Closes the window without writing anything into the model.
    std::function<void()> close;
    // Re-reads the model.
    std::function<void()> refresh;
};

using ProjectWindowId = int;

// Registers the window; the id leaves it again.
ProjectWindowId JoinProjectWindows(ProjectWindow window);
void LeaveProjectWindows(ProjectWindowId id);
// Replaces the entry of a window that has already joined.
void RejoinProjectWindows(ProjectWindowId id, ProjectWindow window);
int ProjectWindowCount();

// The caption of the first window that refuses the change; empty when none does.
std::string WindowRefusing(ProjectChange change);
// True when no window refuses; otherwise shows the refusal naming the window
// and returns false. Call it before the command changes or asks anything.
// `doing` is the command in its own words ("creating the new project"); by
// default the change is named.
bool ProjectWindowsAllow(ProjectChange change, const std::string& doing = {});
// The answer of a window that holds a copy of the model to put back: every
// change waits until it has closed.
WindowAnswer HoldsModelCopy(ProjectChange change);
// The one form of every refusal by an open window.
std::string CloseWindowFirstText(const std::string& caption, const std::string& doing);
// Closes every window that answers Close, before the model changes.
void CloseProjectWindows(ProjectChange change);
// Refreshes every window that answers Refresh, after the model changed.
void RefreshProjectWindows(ProjectChange change);

// Every entry dropped (tests, between two runs of the whole program).
void ResetProjectWindows();
