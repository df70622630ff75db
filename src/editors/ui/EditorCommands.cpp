#include "editors/ui/EditorCommands.h"

#include "core/ui/MainForm.h"
#include "editors/definitions/ui/frmDefinitions.h"
#include "editors/regions/ui/Regions.h"
#include "editors/regions/ui/frmRegionSeq.h"
#include "formats/InitialConditions.h"
#include "run/ui/frmRunSettings.h"

void ConnectEditorCommands(MainForm& form) {
    MainForm* owner = &form;
    // The Regions window's copy holds the multipliers by transition type and
    // the initial conditions: its Cancel would write back tables of another
    // shape, so these commands wait until it is closed. (This replaces the
    // import's entry connected with the text-file commands.)
    form.Connect(QStringLiteral("MenuFilePropDefinitions"), [owner] {
        if (!RegionsWindowAllows("changing the definitions")) return;
        frmDefinitions dlg(owner);
        dlg.exec();
    });
    form.Connect(QStringLiteral("MenuFileImportIC"), [] {
        if (RegionsWindowAllows("importing the initial conditions")) MenuFileImportIC_Click();
    });
    form.Connect(QStringLiteral("MenuFilePropMngRegion"), [owner] { ShowRegionsWindow(owner); });
    // The run settings' region-sequence button; the editor opens without an owner.
    runSettingsWindows().RegionSequence = [](QWidget*) { ShowRegionSequencing(nullptr); };
}
