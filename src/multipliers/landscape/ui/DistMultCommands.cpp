/*
 * Binds the main window's two landscape multiplier menu commands to the functions that open their
 * windows.
 */
#include "multipliers/landscape/ui/DistMultCommands.h"

#include "core/ui/MainForm.h"
#include "multipliers/landscape/ui/frmLandMult.h"

void ConnectDisturbanceMultiplierCommands(MainForm& form) {
    MainForm* f = &form;
    form.Connect(QStringLiteral("MenuVarLandscapeEdit"), [f] { ShowLandChgWindow(f); });
    form.Connect(QStringLiteral("MenuVarLCFEdit"), [f] { ShowLCFValsWindow(f); });
}
