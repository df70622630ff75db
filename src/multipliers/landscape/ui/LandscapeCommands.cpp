/*
 * Wires the landscape and feedback editor commands into the main form and into the run-settings
 * and status-bar hooks. ConnectLandscapeEditorCommands installs the file readers, stores lambdas
 * that open the TSD groups and transition multiplier dialogs modally, and binds named menu items
 * to handlers. The trend and feedback variable windows live in function-local QPointer statics, so
 * a second click brings the open window forward and a window that has been deleted is created
 * again. Each new feedback variable window also installs the link-dialog hook, which goes through
 * LinkThroughDistDialog to lend its working tables to frmLCFDist.
 */
#include "multipliers/landscape/ui/LandscapeCommands.h"

#include <QAction>
#include <QPointer>

#include "core/ErrorReport.h"
#include "core/model/Model.h"
#include "core/ui/MainForm.h"
#include "core/TextFileContext.h"
#include "multipliers/landscape/LCFFile.h"
#include "multipliers/landscape/TrendFile.h"
#include "multipliers/landscape/VariationMenu.h"
#include "multipliers/landscape/ui/DistProb.h"
#include "multipliers/landscape/ui/frmLCFDist.h"
#include "multipliers/landscape/ui/frmLCFVars.h"
#include "multipliers/landscape/ui/frmTSDGroups.h"
#include "multipliers/landscape/ui/frmTransMult.h"
#include "multipliers/landscape/ui/frmTrend.h"
#include "core/StatusPanels.h"
#include "run/ui/frmRunSettings.h"

namespace {

// frmLCFDist works on the model's gLCFLinks and gTypeLCF; the variables
// window keeps its working tables apart, so they are lent to the dialog for
// its run and the committed type flags put back afterwards.
void LinkThroughDistDialog(QWidget* owner, int row, const std::string& name, landscape::LCFWorking& work,
                           const std::vector<landscape::LCFGridRow>& rows) {
    Model& m = model();
    // Kept aside so that the type flags the dialog writes stay in the working copy only; after the
    // call the model gets this copy back, while gLCFLinks keeps whatever the dialog left there.
    MArray<int16_t, 1> committed = m.gTypeLCF;
    m.gLCFLinks = work.links;
    m.gTypeLCF = work.typeLCF;
    std::vector<std::string> names;
    // Column 1 of each variables row is the name list handed to the dialog.
    for (const auto& r : rows) names.push_back(r[1]);
    ShowLCFDistDialog(owner, row, name, names);
    work.links = m.gLCFLinks;
    work.typeLCF = m.gTypeLCF;
    m.gTypeLCF = std::move(committed);
}

}  // namespace

void ConnectLandscapeEditorCommands(MainForm& form) {
    landscape::InstallLandscapeFileReaders();
    RunSettingsWindows& w = runSettingsWindows();
    w.TSDGroups = [](QWidget* owner) {
        frmTSDGroups dialog(owner);
        dialog.exec();
    };
    w.TransMult = [](QWidget* owner) {
        frmTransMult dialog(owner);
        dialog.exec();
    };
    runStatusBar().dialogs.OpenTSDGroups = [&form] {
        frmTSDGroups dialog(&form);
        dialog.exec();
    };
    // Looks the item up on the form by name; a name the form does not return is ignored.
    landscape::variationMenuHooks().enableMenuItem = [&form](const std::string& name) {
        if (QAction* item = form.Menu(QString::fromStdString(name))) item->setEnabled(true);
    };
    form.Connect("MenuVarOpen", landscape::MenuVarOpen_Click);
    form.Connect("MenuChProb", [&form] { MenuChProb_Click(form); });
    form.Connect("MenuVarLandscapeOpen", [] {
        try {
            textFileHooks().OpenLandscapeMultipliers();
        } catch (const KelvoError& e) {
            ShowError(e, "MainForm", "MenuVarLandscapeOpen_Click");
        }
    });
    form.Connect("MenuVarTrendOpen", landscape::MenuVarTrendOpen_Click);
    form.Connect("MenuVarTrendEdit", [&form] {
        // QPointer turns null once the window is deleted, so the next click builds a new one.
        static QPointer<frmTrend> trend;
        if (!trend) trend = new frmTrend(&form);
        trend->show();
        trend->raise();
        trend->activateWindow();
    });
    form.Connect("MenuVarLCFOpen", landscape::MenuVarLCFOpen_Click);
    form.Connect("MenuVarLCFDef", [&form] {
        static QPointer<frmLCFVars> vars;
        if (!vars) {
            vars = new frmLCFVars(&form);
            frmLCFVars* window = vars;
            // Set only when a window is created, with that window as the dialog's owner and its
            // editor rows as the name list.
            landscape::lcfLinkDialog() = [window](int row, const std::string& name, landscape::LCFWorking& work) {
                LinkThroughDistDialog(window, row, name, work, window->editor().rows);
            };
        }
        vars->show();
        vars->raise();
        vars->activateWindow();
    });
}
