#pragma once
// The application object of both programs. What escapes an event handler is
// handed to the installed report, and the event loop goes on: one faulty
// handler must not end the program and lose the user's work.
#include <QApplication>
#include <exception>
#include <functional>
#include <string>

class GuardedApplication : public QApplication {
public:
    // windowName: the class name of the window whose handler failed.
    using EscapeReport = std::function<void(const std::exception& e, const std::string& windowName)>;

    GuardedApplication(int& argc, char** argv);

    // Installs the report and gives back the one it replaces.
    static EscapeReport SetEscapeReport(EscapeReport report);

    bool notify(QObject* receiver, QEvent* event) override;
};
