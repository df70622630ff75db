/*
 * Hooks the main window's definitions and region-management menu commands to their editors, and
 * points the run settings' region-sequence button at the sequencing editor.
 */
#include "editors/ui/EditorCommands.h"

#include "core/ui/MainForm.h"
#include "editors/definitions/ui/frmDefinitions.h"
#include "editors/regions/ui/Regions.h"
#include "editors/regions/ui/frmRegionSeq.h"
#include "run/ui/frmRunSettings.h"

void ConnectEditorCommands(MainForm& form) {
    // The lambdas keep this pointer, so the form must outlive its connections.
    MainForm* owner = &form;
    form.Connect(QStringLiteral("MenuFilePropDefinitions"), [owner] {
        // The modal dialog lives only for the duration of exec.
        frmDefinitions dlg(owner);
        dlg.exec();
    });
    form.Connect(QStringLiteral("MenuFilePropMngRegion"), [owner] { ShowRegionsWindow(owner); });
    // The run settings' region-sequence button; the editor opens without an owner.
    runSettingsWindows().RegionSequence = [](QWidget*) { ShowRegionSequencing(nullptr); };
}
