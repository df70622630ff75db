// StartKelvo: the program's entry. A batch run (-batch) starts without any
// window and needs no display; otherwise the splash shows while the main
// window loads, unless arguments were given.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindowWiring.h"
#include "core/ErrorReport.h"
#include "core/Startup.h"
#include "core/ui/Logo.h"
#include "core/ui/FormPlacement.h"
#include "core/ui/MainForm.h"
#include "diagram/DiagramHooks.h"
#include "formats/MultiplierFile.h"
#include "multipliers/landscape/VariationMenu.h"
#include "platform/batch_host.h"
#include "platform/ui/GuardedApplication.h"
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

int BatchMain(int argc, char** argv, const CommandLineOptions& options) {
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
    return MainFormLoad(window, state, options).exitCode;
}

int InteractiveMain(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QtHost qtHost;
    InstallHost(qtHost.host());
    GuardedApplication::SetEscapeReport(ShowEscapedError);

    // Qt has taken its own options (-platform, -style...) out of argv.
    const QStringList qtArgs = QCoreApplication::arguments();
    std::vector<std::string> args;
    for (qsizetype i = 1; i < qtArgs.size(); ++i) args.push_back(qtArgs[i].toStdString());
    const bool anyArgument = std::any_of(args.begin(), args.end(), [](const std::string& a) {
        return a.find_first_not_of(' ') != std::string::npos;
    });

    std::unique_ptr<Logo> splash;
    QElapsedTimer t0;
    if (!anyArgument) {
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
    const LoadOutcome outcome = mainForm.MDIForm_Load(ParseArguments(args));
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
    // Each argument as the shell gave it: joining them into one text and
    // splitting it again cuts values that hold both a blank and a quote.
    const CommandLineOptions options = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    // Decided before any Qt application object exists: a batch run must
    // start where there is no display.
    if (options.BatchMode) return BatchMain(argc, argv, options);
    return InteractiveMain(argc, argv);
}
