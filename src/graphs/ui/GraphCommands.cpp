/*
 * Holds the graph options dialog and the Results window host as file-level state for the main
 * window. ConnectGraphCommands creates the host, makes it the results window, installs the graph
 * hooks and wires the two menu commands; when the main form is destroyed, all of this is taken
 * down in turn.
 */
#include "graphs/ui/GraphCommands.h"

#include <QAction>
#include <QPointer>
#include <memory>

#include "core/StaleResults.h"
#include "core/ui/MainForm.h"
#include "diagram/DiagramState.h"
#include "diagram/ui/DiagramInstall.h"
#include "graphs/GraphHooks.h"
#include "graphs/ui/GraphFrm.h"
#include "graphs/ui/frmGraphOpt.h"
#include "platform/host.h"
#include "platform/ui/DefaultPrinter.h"

namespace {
// A guarded pointer, which becomes null when the dialog is deleted, so GraphOptionsWindow then
// returns nullptr.
QPointer<frmGraphOpt> gOptions;
std::unique_ptr<GraphFrmHost> gResults;
}  // namespace

frmGraphOpt* GraphOptionsWindow() { return gOptions; }

GraphFrmHost* ResultsWindowHost() { return gResults.get(); }

void UnloadGraphOptions() { delete gOptions.data(); }

void MenuRunGraphResults_Click(MainForm& form) {
    // While the results are not valid, CheckResultsShape runs instead of the dialog.
    if (!ResultsAreValid()) return CheckResultsShape();
    if (!gOptions) gOptions = new frmGraphOpt(&form);
    else gOptions->Form_Activate();
    gOptions->exec();
    // gOptions is checked again because the dialog may be gone once exec returns.
    if (gOptions && gOptions->UnloadRequested()) UnloadGraphOptions();
}

void MenuPGraphs_Click() {
    GraphFrm* w = gResults ? gResults->window() : nullptr;
    if (!w || !w->FormLoaded()) return;
    try {
        std::unique_ptr<QPrinter> printer = MakeDefaultPrinter();
        w->PrintGraphs(*printer);
    } catch (const std::exception&) {
        MsgBox("The graphs could not be printed.", mb::Exclamation);
    }
}

void ConnectGraphCommands(MainForm& form) {
    QPointer<QAction> print(form.Menu(QStringLiteral("MenuPGraphs")));
    // The window turns the print menu item on and off through this callback; the guarded pointer
    // skips it once the action is gone.
    gResults = std::make_unique<GraphFrmHost>(form.mdiArea(), [print](bool on) {
        if (print) print->setEnabled(on);
    });
    SetResultsWindow(gResults.get());
    InstallGraphHooks();
    if (auto* host = dynamic_cast<MainFormDiagramHost*>(&diagramHost()))
        host->unloadGraphOptions = [] { UnloadGraphOptions(); };

    form.Connect(QStringLiteral("MenuRunGraphResults"), [&form] { MenuRunGraphResults_Click(form); });
    form.Connect(QStringLiteral("MenuPGraphs"), [] { MenuPGraphs_Click(); });
    // Teardown runs in this order: options dialog, hooks, the results window reset to the one that
    // shows nothing, and the host last.
    QObject::connect(&form, &QObject::destroyed, [] {
        UnloadGraphOptions();
        RemoveGraphHooks();
        SetResultsWindow(nullptr);
        gResults.reset();
    });
}
