/*
 * Wires the File menu's import and export commands of the main window to their handlers. It also
 * gives the text-file code a hooks object, through which that code reaches the window, the status
 * panels and the open project. ConnectFormatCommands must run before the text-file code needs its
 * hooks. It makes the hooks, registers them with SetTextFileHooks, installs the format readers and
 * then connects each menu item by its object name. The hooks object keeps a reference to the form,
 * so the form must outlive it.
 */
#include "formats/ui/FormatCommands.h"

#include <memory>

#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/ui/MDIChildren.h"
#include "core/ui/MainForm.h"
#include "attributes/CAttrs.h"
#include "core/ui/Hidden.h"
#include "diagram/Diagram.h"
#include "formats/AttributeFiles.h"
#include "formats/DefinitionCommands.h"
#include "formats/PathwayImport.h"
#include "formats/ScenarioFile.h"
#include "store/CProject.h"
#include "formats/InitialConditions.h"
#include "formats/ModelExports.h"
#include "formats/MultiplierFile.h"
#include "formats/ProjectFile.h"
#include "formats/TransitionCSV.h"
#include "core/TextFileContext.h"
#include "core/StatusPanels.h"

namespace {

// Answers each text-file hook from the main window, the status strip or the open project; beyond
// the form it holds no state of its own.
class MainFormTextFileHooks : public ITextFileHooks {
public:
    explicit MainFormTextFileHooks(MainForm& form) : form_(form) {}
    int ClassPropertiesWindowCount() override { return form_.gMDIChildren().Count(); }
    void SetProjectModified(bool modified) override {
        // While the model is bulk-loading, the modified mark on the status strip is left as it
        // was.
        if (!model().gBulkLoad) statusStrip().SetModified(modified);
    }
    void DisableStatusPanel(int panel) override { runStatusBar().SetPanelEnabled(panel, false); }
    // Counts only the numeric, categorical, picture and text collections, not calculated
    // attributes; with no open project the answer is false.
    bool ProjectHasFileAttributes() override {
        const auto& p = gProject();
        if (!p) return false;
        return p->AttrNumerics()->Count() + p->AttrCategoricals()->Count() +
                   p->AttrPictures()->Count() + p->AttrText()->Count() >
               0;
    }
    // Each of the four collections drops its values for the deleted class and reports how many it
    // removed. The sum decides whether the attribute file is marked changed, so a class with no
    // attribute values leaves the flag alone.
    void ClassDeleted(int cls) override {
        const auto& p = gProject();
        if (!p) return;
        int32_t removed = 0;
        for (const auto& set : {p->AttrCategoricals(), p->AttrNumerics(), p->AttrPictures(), p->AttrText()})
            for (const auto& a : *set) removed += a->Values().StateClassDeleted(cls);
        // The attribute file still holds them under the class's code.
        if (removed > 0) textFiles().gAttributesChanged = true;
    }
    void DrawBoxes() override { ::DrawBoxes(); }
    int ChoosePathwaySet(const std::string& caption, const std::vector<std::string>& names) override {
        QStringList list;
        for (const auto& n : names) list << QString::fromStdString(n);
        // Whatever the hidden window's picker returns is passed back unchanged; the names keep
        // their given order.
        return form_.hiddenWindow()->PickPVT(QString::fromStdString(caption), list);
    }
    void SetDiagramCaption(const std::string& caption) override { ::SetDiagramCaption(caption); }
    void SetMenuEnabled(bool projectOpen, bool resultsValid, bool running) override {
        form_.SetMenuEnabled(projectOpen, resultsValid, running);
    }

private:
    MainForm& form_;
};

}  // namespace

void ConnectFormatCommands(MainForm& form) {
    // Static so that the hooks live on after this returns, since the text-file code keeps only the
    // raw pointer. A second call makes new hooks for the given form and registers those.
    static std::unique_ptr<MainFormTextFileHooks> hooks;
    hooks = std::make_unique<MainFormTextFileHooks>(form);
    SetTextFileHooks(hooks.get());
    InstallFormatReaders();

    form.Connect(QStringLiteral("MenuFileImportDefAll"), [] { MenuFileImportDefAll_Click(); });
    form.Connect(QStringLiteral("MenuFileImportDefDists"), [] { MenuFileImportDefDists_Click(); });
    form.Connect(QStringLiteral("MenuFileImportDefCover"), [] { MenuFileImportDefCover_Click(); });
    form.Connect(QStringLiteral("MenuFileImportDefStage"), [] { MenuFileImportDefStage_Click(); });
    form.Connect(QStringLiteral("MenuFileExportDef"), [] { MenuFileExportDef_Click(); });
    form.Connect(QStringLiteral("MenuFileImportIC"), [] { MenuFileImportIC_Click(); });
    // Captures the form by reference, so the form must outlive the connection.
    form.Connect(QStringLiteral("MenuFileImportPVT"), [&form] {
        MenuFileImportPVT_Click();
        // The import closed the project's diagram, and with it the strip,
        // before it drew its own; the program goes on with its strip.
        form.ShowStatusWindow();
    });
    form.Connect(QStringLiteral("MenuFileImportScen"), [] { MenuFileImportScen_Click(); });
    form.Connect(QStringLiteral("MenuFileImportAttrs"), [] { MenuFileImportAttrs_Click(); });
    form.Connect(QStringLiteral("MenuFileExportAttrs"), [] { MenuFileExportAttrs_Click(); });
    form.Connect(QStringLiteral("MenuFileExportIC"), [] { MenuFileExportIC_Click(); });
    form.Connect(QStringLiteral("MenuFileImportProjectPRJ"), [] { MenuFileImportProjectPRJ_Click(); });
    form.Connect(QStringLiteral("MenuFileExportProjectfiles"), [] { MenuFileExportProjectfiles_Click(); });
    form.Connect(QStringLiteral("MenuFileExportTransProb"), [] { MenuFileExportTransProb_Click(); });
    form.Connect(QStringLiteral("MenuFileExportTransDeterm"), [] { MenuFileExportTransDeterm_Click(); });
    form.Connect(QStringLiteral("MenuFileImportTransProb"), [] { MenuFileImportTransProb_Click(); });
    form.Connect(QStringLiteral("MenuFileImportTransDeterm"), [] { MenuFileImportTransDeterm_Click(); });
    form.Connect(QStringLiteral("MenuFileExportComma"), [] { MenuFileExportComma_Click(); });
    form.Connect(QStringLiteral("MenuFileExportProb"), [] { MenuFileExportProb_Click(); });
    form.Connect(QStringLiteral("MenuFileExportDovra"), [] { MenuFileExportDovra_Click(); });
    form.Connect(QStringLiteral("MenuFileImportMultsTransition"), [] { MenuFileImportMultsTransition_Click(); });
    form.Connect(QStringLiteral("MenuFileExportMultsTransition"), [] { MenuFileExportMultsTransition_Click(); });
}
