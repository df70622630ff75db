/*
 * Adapts the main window to the IProjectWindows interface that the project commands call, and
 * wires the File menu's project actions to their handlers. ConnectProjectCommands creates one
 * adapter, registers it with SetProjectWindows, gives the diagram host a save-changes prompt and
 * connects each menu name to its click function. The adapter then forwards menu and state calls to
 * the form, opens the project list and name dialogs modally, and drives the busy pointer.
 */
#include "store/ui/ProjectCommandsUi.h"

#include <QAction>
#include <QApplication>
#include <memory>

#include "core/ui/MainForm.h"
#include "diagram/ui/DiagramInstall.h"
#include "store/ProjectCommands.h"
#include "store/ui/frmOpenProject.h"
#include "store/ui/frmPrjEdit.h"
#include "store/ui/frmSaveAs.h"

namespace {

class MainFormProjectWindows : public IProjectWindows {
public:
    explicit MainFormProjectWindows(MainForm& form) : form_(form) {}

    // Counts every MDI child of the main form, whatever kind of window it is.
    int ClassPropertiesWindowCount() override { return form_.gMDIChildren().Count(); }
    void SetMenuEnabled(bool ProjectOpen, bool ResultsValid, bool Running) override {
        form_.SetMenuEnabled(ProjectOpen, ResultsValid, Running);
    }
    // Blocks until the list closes; the choice is read from the dialog before it is destroyed on
    // return.
    ProjectChoice ShowProjectList(int32_t mode) override {
        frmOpenProject list(&form_);
        list.FormMode(mode);
        list.ShowModal();
        return list.Projects();
    }
    bool ShowNameDialog(int32_t mode) override {
        frmSaveAs dialog(&form_);
        dialog.FormMode(mode);
        return dialog.ShowModal();
    }
    // The diagram's own menu command, so the new project's first class is
    // defined in the same dialog as every later one.
    void DiagramNewClass() override {
        // If the form has no action of that name, nothing happens.
        if (QAction* a = form_.Menu(QStringLiteral("MenuDAdd"))) a->trigger();
    }
    void EnableProjectMenus() override {
        EnableMenu("MenuVar", true);
        EnableMenu("MenuResults", true);
    }
    void EnableMenu(const std::string& name, bool enabled) override {
        if (QAction* a = form_.Menu(QString::fromStdString(name))) a->setEnabled(enabled);
    }
    void SetBusy(bool busy) override {
        // Qt stacks override cursors, so only changes of state push or pop one; this keeps each
        // wait cursor matched by exactly one restore.
        if (busy == busy_) return;
        busy_ = busy;
        if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    }
    void ProcessEvents() override { QCoreApplication::processEvents(); }
    void UnloadMainWindow() override { form_.close(); }
    // Leaves the event loop with exit code 1.
    void EndProgram() override { QCoreApplication::exit(1); }
    void ShowAssociatedFiles() override {
        // Modeless: the window is shown and left open, and Qt deletes it when the user closes it.
        auto* window = new frmPrjEdit(&form_);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    }
    MainFormState& State() override { return form_.state(); }

private:
    MainForm& form_;
    bool busy_ = false;
};

}  // namespace

void ConnectProjectCommands(MainForm& form, MainFormDiagramHost& diagramHost) {
    // Static so the adapter outlives this call while the commands hold its pointer; a second call
    // replaces it with one for the new form.
    static std::unique_ptr<MainFormProjectWindows> windows;
    windows = std::make_unique<MainFormProjectWindows>(form);
    SetProjectWindows(windows.get());
    diagramHost.promptSaveChanges = [] { return PromptSaveChanges(); };

    const std::pair<const char*, void (*)()> commands[] = {
        {"MenuFileNew", MenuFileNew_Click},
        {"MenuFileOpenProject", MenuFileOpenProject_Click},
        {"MenuFileCloseProject", MenuFileCloseProject_Click},
        {"MenuSave", MenuSave_Click},
        {"MenuSaveAs", MenuSaveAs_Click},
        {"MenuFileExit", MenuFileExit_Click},
        {"MenuFileExportProjectMDB", MenuFileExportProjectMDB_Click},
        {"MenuFileImportProjectMDB", MenuFileImportProjectMDB_Click},
        {"MenuFilePropAssociated", MenuFilePropAssociated_Click},
        {"MenuFilePropProject", MenuFilePropProject_Click},
        {"MenuFilePropDatabase", MenuFilePropDatabase_Click},
    };
    for (const auto& [name, handler] : commands) form.Connect(QString::fromLatin1(name), handler);
}
