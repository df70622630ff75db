#include "formats/ui/FormatCommands.h"

#include <memory>

#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/ui/MDIChildren.h"
#include "core/ui/MainForm.h"
#include "formats/DefinitionCommands.h"
#include "formats/InitialConditions.h"
#include "formats/TextFileContext.h"
#include "run/StatusPanels.h"

namespace {

class MainFormTextFileHooks : public ITextFileHooks {
public:
    explicit MainFormTextFileHooks(MainForm& form) : form_(form) {}
    int ClassPropertiesWindowCount() override { return form_.gMDIChildren().Count(); }
    void SetProjectModified(bool modified) override {
        if (!model().gBulkLoad) statusStrip().SetModified(modified);
    }
    void DisableStatusPanel(int panel) override { runStatusBar().SetPanelEnabled(panel, false); }
    void EnableDefinitionMenus() override {
        for (const char* name : {"MenuFileImportPVT", "MenuFileImportScen", "MenuFileImportIC",
                                 "MenuFileProperties"}) {
            if (QAction* a = form_.Menu(QString::fromLatin1(name))) a->setEnabled(true);
        }
    }

private:
    MainForm& form_;
};

}  // namespace

void ConnectFormatCommands(MainForm& form) {
    static std::unique_ptr<MainFormTextFileHooks> hooks;
    hooks = std::make_unique<MainFormTextFileHooks>(form);
    SetTextFileHooks(hooks.get());

    form.Connect(QStringLiteral("MenuFileImportDefAll"), [] { MenuFileImportDefAll_Click(); });
    form.Connect(QStringLiteral("MenuFileImportDefDists"), [] { MenuFileImportDefDists_Click(); });
    form.Connect(QStringLiteral("MenuFileImportDefCover"), [] { MenuFileImportDefCover_Click(); });
    form.Connect(QStringLiteral("MenuFileImportDefStage"), [] { MenuFileImportDefStage_Click(); });
    form.Connect(QStringLiteral("MenuFileExportDef"), [] { MenuFileExportDef_Click(); });
    form.Connect(QStringLiteral("MenuFileImportIC"), [] { MenuFileImportIC_Click(); });
    form.Connect(QStringLiteral("MenuFileExportIC"), [] { MenuFileExportIC_Click(); });
}
