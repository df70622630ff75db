/*
 * ConnectMainWindow attaches each subsystem's commands and windows to the main form in a fixed
 * order: the dialog placer first, then the store windows, then the project commands with the
 * diagram that InstallDiagram returns, followed by the format, run, editor, graph, transition,
 * class-property, diagram, run-settings, multiplier, landscape and attribute commands.
 */
#include "app/MainWindowWiring.h"

#include "core/ui/MainForm.h"
#include "editors/attributes/ui/AttrEditorCommands.h"
#include "diagram/ui/DiagramCommands.h"
#include "diagram/ui/DiagramInstall.h"
#include "editors/classprops/ui/SourceFrm.h"
#include "editors/transitions/ui/TransitionEditorCommands.h"
#include "editors/ui/EditorCommands.h"
#include "formats/ui/FormatCommands.h"
#include "graphs/ui/GraphCommands.h"
#include "multipliers/annual/ui/AnnualCommands.h"
#include "multipliers/annual/ui/TemporalWindows.h"
#include "multipliers/landscape/ui/DistMultCommands.h"
#include "multipliers/landscape/ui/LandscapeCommands.h"
#include "platform/ui/DialogPlacer.h"
#include "run/ui/RunWindow.h"
#include "run/ui/frmRunSettings.h"
#include "store/ui/ProjectCommandsUi.h"
#include "store/ui/StoreWindowHooks.h"

void ConnectMainWindow(MainForm& mainForm) {
    // The placer is created with the main form and no pointer to it is kept here.
    new DialogPlacer(&mainForm);
    InstallStoreWindows(mainForm);
    // InstallDiagram runs first and its result goes straight into ConnectProjectCommands.
    ConnectProjectCommands(mainForm, InstallDiagram(mainForm));
    ConnectFormatCommands(mainForm);
    ConnectRunCommands(mainForm);
    ConnectEditorCommands(mainForm);
    ConnectGraphCommands(mainForm);
    ConnectTransitionEditorCommands(mainForm);
    ConnectClassPropertiesCommands(mainForm);
    ConnectDiagramCommands(mainForm);
    ConnectRunSettingsCommands(mainForm);
    ConnectAnnualMultiplierCommands(mainForm);
    ConnectTemporalMultiplierCommands(mainForm);
    ConnectDisturbanceMultiplierCommands(mainForm);
    ConnectLandscapeEditorCommands(mainForm);
    ConnectAttributeEditorCommands(mainForm);
}
