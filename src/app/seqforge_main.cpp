// Seqforge: builds MCM files of multiplier sequences from year sequence
// groups. One window; no database, no settings, no command line.
#include <QApplication>

#include "platform/host.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/QtHost.h"
#include "seqforge/ui/Main.h"

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName("Seqforge");

    QtHost qtHost;
    InstallHost(qtHost.host());

    seqforge::Main window;
    GuardedApplication::SetEscapeReport([&window](const std::exception& e, const std::string&) {
        window.logic().ReportEscapedError(e);
    });
    window.show();
    return app.exec();
}
