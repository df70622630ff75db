/*
 * Wraps a widget's answers for the project-window registry so that refresh, close and caption do
 * nothing once the widget is gone. The registry id is kept as a widget property, so joining a
 * widget a second time rejoins it rather than registering it twice. Joined widgets are also kept
 * in a list for EnableProjectWindows, and destroying a widget leaves the registry and drops it
 * from that list.
 */
#include "core/ui/ProjectWindowJoin.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QVariant>
#include <algorithm>
#include <vector>

namespace {

constexpr const char* kIdProperty = "kelvoProjectWindowId";

// A widget that never joined has no such property, so toInt gives 0, which callers read as not
// joined.
ProjectWindowId IdOf(const QWidget* window) { return window->property(kIdProperty).toInt(); }

// The frame the user sees: an MDI window's title sits on its sub-window.
QWidget* Frame(QWidget* window) {
    for (QWidget* w = window; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w)) return w;
    return window;
}

// The joined windows, for EnableProjectWindows.
std::vector<QPointer<QWidget>>& Joined() {
    static std::vector<QPointer<QWidget>> joined;
    return joined;
}

void Forget(QWidget* window) {
    auto& joined = Joined();
    // Also drops entries whose widget is already destroyed; Forget(nullptr) removes only those.
    joined.erase(std::remove_if(joined.begin(), joined.end(),
                                [window](const QPointer<QWidget>& w) { return !w || w == window; }),
                 joined.end());
}

}  // namespace

void JoinProjectWindows(QWidget* window, WindowAnswers answers, const QString& caption) {
    QPointer<QWidget> guard(window);
    ProjectWindow entry;
    entry.answer = std::move(answers.answer);
    entry.refresh = [guard, refresh = std::move(answers.refresh)] {
        if (guard && refresh) refresh();
    };
    // Without its own close handler, the sub-window frame is closed, so an MDI child closes as a
    // whole.
    entry.close = [guard, close = std::move(answers.close)] {
        if (!guard) return;
        if (close) close();
        else Frame(guard)->close();
    };
    entry.caption = [guard, caption] {
        // An explicit caption is returned as it is; once the widget is gone, the empty caption is
        // returned.
        if (!caption.isEmpty() || !guard) return caption.toStdString();
        return Frame(guard)->windowTitle().toStdString();
    };

    if (const ProjectWindowId id = IdOf(window)) {
        RejoinProjectWindows(id, std::move(entry));
        return;
    }
    const ProjectWindowId id = JoinProjectWindows(std::move(entry));
    window->setProperty(kIdProperty, id);
    Joined().emplace_back(window);
    QObject::connect(window, &QObject::destroyed, [id, window] {
        LeaveProjectWindows(id);
        Forget(window);
    });
}

void LeaveProjectWindows(QWidget* window) {
    if (const ProjectWindowId id = IdOf(window)) {
        LeaveProjectWindows(id);
        // Clearing the id makes a later join register the widget afresh.
        window->setProperty(kIdProperty, QVariant());
        Forget(window);
    }
}

void EnableProjectWindows(bool enable) {
    // Prunes destroyed widgets before the others are enabled or disabled.
    Forget(nullptr);
    for (const QPointer<QWidget>& w : Joined())
        if (w) Frame(w)->setEnabled(enable);
}

WindowAnswer ClosesWithProject(ProjectChange change) {
    switch (change) {
        case ProjectChange::Closed:
        case ProjectChange::Replaced: return WindowAnswer::Close;
        case ProjectChange::ModelWritten:
        case ProjectChange::ModelCopied: return WindowAnswer::Ignore;
        default: return WindowAnswer::Refuse;
    }
}
