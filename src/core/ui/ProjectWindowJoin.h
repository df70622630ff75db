#pragma once
// A modeless window joins the project-window registry for as long as it
// lives: closing it (WA_DeleteOnClose) or destroying it leaves it again.
// Joining the same widget again replaces its answers.
#include <QWidget>
#include <functional>

#include "core/ProjectWindowRegistry.h"

struct WindowAnswers {
    // Nothing given: Ignore for ModelWritten, Refuse for every other change.
    std::function<WindowAnswer(ProjectChange)> answer;
    std::function<void()> refresh;
    // Nothing given: the widget's own close(), with its events; give one that
    // writes nothing into the model when its close asks or restores.
    std::function<void()> close;
};

// caption empty: the widget's window title when the registry asks.
void JoinProjectWindows(QWidget* window, WindowAnswers answers, const QString& caption = {});
void LeaveProjectWindows(QWidget* window);
// Enables or disables every joined window (while a run goes on none of them
// may write the project).
void EnableProjectWindows(bool enable);

// The answer of a window that shows the project and writes nothing into it:
// Close on Closed and Replaced, Ignore for writes and copies of the model,
// Refuse otherwise.
WindowAnswer ClosesWithProject(ProjectChange change);
