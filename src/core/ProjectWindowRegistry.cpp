/*
 * Keeps the list of open project windows for the whole process and works out, for a given change,
 * which windows refuse it, close or refresh. Each entry pairs an id from JoinProjectWindows with
 * the window's callbacks. AnswerOf supplies the default answer when a window gives none.
 * ProjectWindowsAllow asks first and shows the refusal. CloseProjectWindows and
 * RefreshProjectWindows then act on copies taken by Answering, so a callback may join or leave
 * windows without disturbing the loop.
 */
#include "core/ProjectWindowRegistry.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace {

struct Entry {
    ProjectWindowId id;
    ProjectWindow window;
};

struct Registry {
    std::vector<Entry> entries;
    // Ids start at 1 and only grow, so a left id is not handed out again before
    // ResetProjectWindows.
    ProjectWindowId next = 1;
};

// A function-local static, built on first use and shared by every function here.
Registry& registry() {
    static Registry r;
    return r;
}

WindowAnswer AnswerOf(const ProjectWindow& w, ProjectChange change) {
    if (w.answer) return w.answer(change);
    return change == ProjectChange::ModelWritten ? WindowAnswer::Ignore : WindowAnswer::Refuse;
}

const char* WhatIsRefused(ProjectChange change) {
    switch (change) {
        case ProjectChange::Closed: return "closing this project";
        case ProjectChange::Replaced: return "opening another project";
        case ProjectChange::RegionsChanged: return "changing the regions";
        case ProjectChange::ClassDeleted: return "deleting a class";
        case ProjectChange::ModelWritten: return "changing this project";
        case ProjectChange::ModelCopied: return "changing the regions";
    }
    return "changing this project";
}

// The windows that answer `wanted`, copied: closing or refreshing one may
// make others join or leave.
std::vector<ProjectWindow> Answering(ProjectChange change, WindowAnswer wanted) {
    std::vector<ProjectWindow> found;
    for (const Entry& e : registry().entries)
        if (AnswerOf(e.window, change) == wanted) found.push_back(e.window);
    return found;
}

}  // namespace

ProjectWindowId JoinProjectWindows(ProjectWindow window) {
    Registry& r = registry();
    // Post-increment: the first window gets 1, and next becomes 2.
    const ProjectWindowId id = r.next++;
    r.entries.push_back({id, std::move(window)});
    return id;
}

void LeaveProjectWindows(ProjectWindowId id) {
    auto& entries = registry().entries;
    // Every entry with this id goes; an unknown id changes nothing.
    entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; }),
                  entries.end());
}

// An id that has not joined or has already left is not added.
void RejoinProjectWindows(ProjectWindowId id, ProjectWindow window) {
    for (Entry& e : registry().entries)
        if (e.id == id) e.window = std::move(window);
}

int ProjectWindowCount() { return static_cast<int>(registry().entries.size()); }

// The first refusing window in join order is named; one without a caption callback is named
// "untitled".
std::string WindowRefusing(ProjectChange change) {
    for (const Entry& e : registry().entries)
        if (AnswerOf(e.window, change) == WindowAnswer::Refuse)
            return e.window.caption ? e.window.caption() : std::string("untitled");
    return {};
}

// Refuses every change, whichever it is.
WindowAnswer HoldsModelCopy(ProjectChange) { return WindowAnswer::Refuse; }

std::string CloseWindowFirstText(const std::string& caption, const std::string& doing) {
    return "Please close the '" + caption + "' window before " + doing + ".";
}

bool ProjectWindowsAllow(ProjectChange change, const std::string& doing) {
    const std::string caption = WindowRefusing(change);
    if (caption.empty()) return true;
    // With doing empty, the change is named: Closed gives "Please close the 'X' window before
    // closing this project."
    MsgBox(CloseWindowFirstText(caption, doing.empty() ? WhatIsRefused(change) : doing), mb::Exclamation);
    return false;
}

void CloseProjectWindows(ProjectChange change) {
    for (const ProjectWindow& w : Answering(change, WindowAnswer::Close))
        if (w.close) w.close();
}

void RefreshProjectWindows(ProjectChange change) {
    for (const ProjectWindow& w : Answering(change, WindowAnswer::Refresh))
        if (w.refresh) w.refresh();
}

// Also restarts ids at 1.
void ResetProjectWindows() { registry() = Registry{}; }
