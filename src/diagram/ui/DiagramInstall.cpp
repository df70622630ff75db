/*
 * Answers the diagram's host questions from the main window and wires the diagram window into it.
 * MainFormDiagramHost forwards to the form's menus, MDI children list, status window and two
 * optional callbacks. InstallDiagram makes the single host and registers it with a factory that
 * builds each SPD in the form's MDI area. It also installs the diagram hooks and undoes all of
 * this when the form is destroyed.
 */
#include "diagram/ui/DiagramInstall.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <memory>

#include "core/ui/MainForm.h"
#include "core/ui/Status.h"
#include "diagram/ClassCommands.h"
#include "diagram/DiagramHooks.h"
#include "diagram/ui/SPD.h"

namespace {
std::unique_ptr<MainFormDiagramHost> gHost;

// Both helpers skip names with no menu action.
void SetEnabled(MainForm& f, const char* name, bool on) {
    if (QAction* a = f.Menu(QString::fromLatin1(name))) a->setEnabled(on);
}
void SetVisible(MainForm& f, const char* name, bool on) {
    if (QAction* a = f.Menu(QString::fromLatin1(name))) a->setVisible(on);
}
}  // namespace

bool MainFormDiagramHost::SetLocationsChecked() {
    const QAction* a = form_.Menu(QStringLiteral("MenuDSetLoc"));
    return a && a->isChecked();
}

int MainFormDiagramHost::ClassPropertiesCount() { return form_.gMDIChildren().Count(); }

// Without a prompt set, the answer is true.
bool MainFormDiagramHost::PromptSaveChanges() { return promptSaveChanges ? promptSaveChanges() : true; }

void MainFormDiagramHost::UnloadStatus() {
    if (Status* s = form_.statusWindow())
        if (s->window()) s->window()->hide();
}

void MainFormDiagramHost::UnloadGraphOptions() {
    if (unloadGraphOptions) unloadGraphOptions();
}

void MainFormDiagramHost::SetMenuEnabled(bool projectLoaded, bool resultsValid, bool running) {
    form_.SetMenuEnabled(projectLoaded, resultsValid, running);
}

// Straight to the command: the pop-up entry may be disabled just then.
void MainFormDiagramHost::ShowClassProperties() { ::ShowClassProperties(); }

void MainFormDiagramHost::ShowClassPopup(int16_t index) {
    // A negative index means the canvas was clicked: the class entries are disabled and the other
    // Redisp entry is shown.
    const bool box = index >= 0;
    SetEnabled(form_, "mnuPopupClassProperties", box);
    SetEnabled(form_, "mnuPopupShowClass", box);
    SetVisible(form_, "mnuPopupRedisp(0)", !box);
    SetVisible(form_, "mnuPopupRedisp(1)", box);
    if (QMenu* menu = form_.SubMenu(QStringLiteral("mnuPopupClass"))) menu->popup(QCursor::pos());
}

MainFormDiagramHost& InstallDiagram(MainForm& form) {
    gHost = std::make_unique<MainFormDiagramHost>(form);
    SetDiagramHost(gHost.get());
    SetDiagramWindowFactory([&form]() -> IDiagramWindow* {
        SPD* spd = SPD::Create(form.mdiArea());
        form.SetDiagramWindow(spd->subWindow());
        // The strip that closing the last project hid comes back with this one.
        form.ShowStatusWindow();
        return spd;
    });
    InstallDiagramHooks();
    // Unregisters the host and the factory before the host is freed.
    QObject::connect(&form, &QObject::destroyed, [] {
        SetDiagramHost(nullptr);
        SetDiagramWindowFactory(nullptr);
        RemoveDiagramHooks();
        gHost.reset();
    });
    return *gHost;
}
