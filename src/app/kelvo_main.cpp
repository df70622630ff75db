// StartKelvo: the program's entry. A batch run (-batch) starts without any
// window and needs no display; otherwise the splash shows while the main
// window loads, unless arguments were given.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindowWiring.h"
#include "core/Startup.h"
#include "core/ui/Logo.h"
#include "core/ui/FormPlacement.h"
#include "core/ui/MainForm.h"
#include "diagram/DiagramHooks.h"
#include "formats/MultiplierFile.h"
#include "multipliers/landscape/VariationMenu.h"
#include "platform/batch_host.h"
#include "platform/ui/QtHost.h"
#include "platform/ui/SingleInstance.h"
#include "run/RunBatch.h"

namespace {

class BatchWindow : public IStartupWindow {
public:
    explicit BatchWindow(SingleInstance& lock) : lock_(lock) {}
    bool InstanceAlreadyActive() override { return !lock_.TryAcquire(); }

private:
    SingleInstance& lock_;
};

int BatchMain(int argc, char** argv, const std::string& commandLine) {
    QCoreApplication app(argc, argv);
    BatchHost batch;
    InstallHost(batch.host());
    InstallBatchRunner();
    InstallDiagramHooks();
    InstallFormatReaders();
    landscape::InstallLandscapeFileReaders();
    SingleInstance lock;
    BatchWindow window(lock);
    MainFormState state;
    return MainFormLoad(window, state, commandLine).exitCode;
}

int InteractiveMain(int argc, char** argv) {
    QApplication app(argc, argv);
    QtHost qtHost;
    InstallHost(qtHost.host());

    // Qt has taken its own options (-platform, -style...) out of argv.
    const QStringList qtArgs = QCoreApplication::arguments();
    std::vector<std::string> args;
    for (qsizetype i = 1; i < qtArgs.size(); ++i) args.push_back(qtArgs[i].toStdString());
    const std::string commandLine = JoinArguments(args);

    std::unique_ptr<Logo> splash;
    QElapsedTimer t0;
    if (commandLine.find_first_not_of(' ') == std::string::npos) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        splash = std::make_unique<Logo>();
        splash->adjustSize();
        CenterForm(splash.get());
        splash->show();
        splash->raise();
        splash->repaint();
        t0.start();
    }

    SingleInstance lock;
    MainForm mainForm(&lock);
    ConnectMainWindow(mainForm);
    const LoadOutcome outcome = mainForm.MDIForm_Load(commandLine);
    if (outcome.endProgram) {
        if (splash) QApplication::restoreOverrideCursor();
        return outcome.exitCode;
    }
    mainForm.show();

    if (splash) {
        splash->raise();
        splash->repaint();
        const qint64 waitMs = static_cast<qint64>(SplashWaitDays * 86400.0 * 1000.0 + 0.5);
        while (t0.elapsed() < waitMs && splash->isVisible()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
        splash.reset();
        QApplication::restoreOverrideCursor();
    }
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string commandLine = JoinArguments(args);
    std::string DatabasePath, OutputFolder;
    bool BatchMode = false, SingleFile = false, Verbose = false;
    ParseCommandLine(commandLine, DatabasePath, BatchMode, SingleFile, Verbose, OutputFolder);
    // Decided before any Qt application object exists: a batch run must
    // start where there is no display.
    if (BatchMode) return BatchMain(argc, argv, commandLine);
    return InteractiveMain(argc, argv);
}
