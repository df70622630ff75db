// Seqforge: builds MCM files of multiplier sequences from year sequence
// groups. One window; no database, no settings, no command line.
#include <QApplication>

#include "platform/host.h"
#include "seqforge/ui/Main.h"

// The Qt host comes with the platform's window layer; a build without it
// still runs, on the default host.
#if __has_include("platform/ui/QtHost.h")
#include "platform/ui/QtHost.h"
#define SEQFORGE_QT_HOST 1
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Seqforge");

#ifdef SEQFORGE_QT_HOST
    QtHost qtHost;
    InstallHost(qtHost.host());
#endif

    seqforge::Main window;
    window.show();
    return app.exec();
}
