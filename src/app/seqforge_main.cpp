// Seqforge: builds MCM files of multiplier sequences from year sequence
// groups. One window; no database, no settings, no command line.
#include <QApplication>

#include "platform/host.h"
#include "platform/ui/QtHost.h"
#include "seqforge/ui/Main.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Seqforge");

    QtHost qtHost;
    InstallHost(qtHost.host());

    seqforge::Main window;
    window.show();
    return app.exec();
}
