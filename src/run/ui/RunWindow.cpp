#include "run/ui/RunWindow.h"

#include <QApplication>
#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QMdiSubWindow>
#include <QWidget>
#include <algorithm>

#include "core/CommandGate.h"
#include "core/ErrorReport.h"
#include "core/StaleResults.h"
#include "core/ui/MainForm.h"
#include "diagram/ui/SPD.h"
#include "platform/host.h"
#include "run/ProjectAccess.h"
#include "run/ui/frmBatchRun.h"
#include "sim/ui/EndCond.h"
#include "core/ProjectWindowRegistry.h"

RunInputGuard::RunInputGuard(QWidget* window) {
    windows_.emplace_back(window);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != window && w->isVisible()) windows_.emplace_back(w);
    qApp->installEventFilter(this);
}

RunInputGuard::~RunInputGuard() { qApp->removeEventFilter(this); }

namespace {

// The menu of the bar that a click, a move of the pointer or an access key
// reaches; null for any other event.
QAction* MenuReached(const QMenuBar* bar, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return bar->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    case QEvent::Shortcut: {
        const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
        for (QAction* a : bar->actions())
            if (a->isVisible() && QKeySequence::mnemonic(a->text()) == key) return a;
        return nullptr;
    }
    default: return nullptr;
    }
}

}  // namespace

bool RunInputGuard::eventFilter(QObject* watched, QEvent* event) {
    // The menus the gate lets through a run (Help) open by click and access
    // key as they are drawn; the bar takes nothing else.
    if (auto* bar = qobject_cast<QMenuBar*>(watched)) {
        if (QAction* a = MenuReached(bar, event); a && CommandReachable(a->objectName().toStdString()))
            return false;
        // A pointer over a menu it may not open, or off the menus, opens none.
        if (event->type() == QEvent::MouseMove) return Guards(bar);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Close: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !Guards(w)) return false;
        event->ignore();
        return true;
    }
    default: return false;
    }
}

bool RunInputGuard::Guards(const QWidget* w) const {
    const QWidget* top = w->window();
    return std::any_of(windows_.begin(), windows_.end(), [top](const QPointer<QWidget>& p) { return p == top; });
}

MainRunWindow::MainRunWindow(MainForm& form) : form_(form) {}

MainRunWindow::~MainRunWindow() = default;

void MainRunWindow::SetMenuEnabled(bool projectLoaded, bool resultsValid, bool running) {
    form_.SetMenuEnabled(projectLoaded, resultsValid, running);
    // The run's own state, not the caller's word.
    if (RunIsGoingOn() && !guard_)
        guard_ = std::make_unique<RunInputGuard>(&form_);
    else if (!RunIsGoingOn())
        guard_.reset();
}

void MainRunWindow::BusyPointer() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++busy_;
}

void MainRunWindow::RestorePointer() {
    if (busy_ == 0) return;
    QApplication::restoreOverrideCursor();
    --busy_;
}

void MainRunWindow::DefaultPointer() {
    while (busy_ > 0) RestorePointer();
}


std::vector<int32_t> MainRunWindow::ChooseBatchProjects() {
    batchDialog_ = std::make_unique<frmBatchRun>(projectAccess(), &form_);
    if (!batchDialog_->HasProjects()) return {};
    batchDialog_->setModal(true);
    // Escape and the close box leave the dialog as Cancel does: nothing runs.
    if (batchDialog_->exec() != QDialog::Accepted) return {};
    std::vector<int32_t> ids = batchDialog_->SelectedIDs();
    if (!ids.empty()) CloseProjectWindows(ProjectChange::Replaced);
    return ids;
}

void MainRunWindow::UnloadBatchDialog() { batchDialog_.reset(); }

void MainRunWindow::UnloadDiagramWindow() {
    IRunWindow::UnloadDiagramWindow();
    // Each project the batch loaded drew its own diagram while the menus were
    // in the running state: none of them outlives the batch.
    for (QMdiSubWindow* sub : form_.mdiArea()->subWindowList()) {
        if (auto* spd = qobject_cast<SPD*>(sub->widget())) {
            sub->setEnabled(true);
            spd->Unload();
            sub->deleteLater();
        }
    }
}

void MainRunWindow::RestoreDiagramWindow() {
    QMdiSubWindow* spd = form_.diagramWindow();
    if (spd && spd->isMaximized()) spd->showNormal();
}

namespace {

// Start Model and Batch Run report their failures in one message.
void ShowRunCommandError(const std::exception& ex) {
    const KelvoError e = AsKelvoError(ex);
    MsgBox(RunCommandErrorText(e.number, e.description), mb::Exclamation | mb::OKOnly);
}

}  // namespace

void ConnectRunCommands(MainForm& form) {
    InstallStoreProjectAccess();
    auto window = std::make_shared<MainRunWindow>(form);
    form.Connect(QStringLiteral("MenuRunStartModel"), [window] {
        try {
            RunStartModelClick(*window, projectAccess());
        } catch (const std::exception& e) {
            ShowRunCommandError(e);
        }
    });
    form.Connect(QStringLiteral("MenuRunBatchRun"), [window] {
        try {
            if (!ProjectWindowsAllow(ProjectChange::Replaced, "running a batch")) return;
            if (!projectAccess().PromptSaveChanges()) return;
            RunBatch(*window, projectAccess(), BatchRequest{});
            RefreshProjectWindows(ProjectChange::Replaced);
        } catch (const std::exception& e) {
            ShowRunCommandError(e);
        }
    });
    form.Connect(QStringLiteral("MenuRunViewFinal"), [&form] {
        if (!ResultsAreValid()) return CheckResultsShape();
        EndCond view(DiagramBoxes(), &form);
        view.exec();
    });
}
