#include "multipliers/landscape/ui/LandscapeCommands.h"

#include <QAction>
#include <QPointer>

#include "core/ui/MainForm.h"
#include "multipliers/landscape/LCFFile.h"
#include "multipliers/landscape/TrendFile.h"
#include "multipliers/landscape/VariationMenu.h"
#include "multipliers/landscape/ui/frmLCFVars.h"
#include "multipliers/landscape/ui/frmTSDGroups.h"
#include "multipliers/landscape/ui/frmTransMult.h"
#include "multipliers/landscape/ui/frmTrend.h"
#include "run/StatusPanels.h"
#include "run/ui/frmRunSettings.h"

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
    landscape::variationMenuHooks().enableMenuItem = [&form](const std::string& name) {
        if (QAction* item = form.Menu(QString::fromStdString(name))) item->setEnabled(true);
    };
    form.Connect("MenuVarOpen", landscape::MenuVarOpen_Click);
    form.Connect("MenuVarLandscapeOpen", landscape::MenuVarLandscapeOpen_Click);
    form.Connect("MenuVarTrendOpen", landscape::MenuVarTrendOpen_Click);
    form.Connect("MenuVarTrendEdit", [&form] {
        static QPointer<frmTrend> trend;
        if (!trend) trend = new frmTrend(&form);
        trend->show();
        trend->raise();
        trend->activateWindow();
    });
    form.Connect("MenuVarLCFOpen", landscape::MenuVarLCFOpen_Click);
    form.Connect("MenuVarLCFDef", [&form] {
        static QPointer<frmLCFVars> vars;
        if (!vars) vars = new frmLCFVars(&form);
        vars->show();
        vars->raise();
        vars->activateWindow();
    });
}
