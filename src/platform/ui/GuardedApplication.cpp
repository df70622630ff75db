/*
 * Wraps every event delivery in a try block. An exception that escapes a handler goes to the
 * single report kept in a function-local static, together with the class name of the receiver's
 * top-level window, and the event counts as not handled.
 */
#include "platform/ui/GuardedApplication.h"

#include <QWidget>
#include <stdexcept>

namespace {

GuardedApplication::EscapeReport& Report() {
    static GuardedApplication::EscapeReport report;
    return report;
}

// "frmAttCalc2" for a cell editor inside that window; namespaces dropped.
std::string WindowName(QObject* receiver) {
    if (!receiver) return "Kelvo";
    const QObject* owner = receiver;
    if (auto* w = qobject_cast<QWidget*>(receiver)) owner = w->window();
    std::string name = owner->metaObject()->className();
    if (const auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

void Deliver(const std::exception& e, QObject* receiver) {
    // With no report installed, the exception is dropped.
    if (Report()) Report()(e, WindowName(receiver));
}

}  // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

GuardedApplication::EscapeReport GuardedApplication::SetEscapeReport(EscapeReport report) {
    // The caller gets the old report back intact, and the stored one is overwritten straight away.
    EscapeReport previous = std::move(Report());
    Report() = std::move(report);
    return previous;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Deliver(e, receiver);
    } catch (...) {
        // Exceptions not derived from std::exception are reported under a fixed message.
        Deliver(std::runtime_error("Unknown error"), receiver);
    }
    return false;
}
