/*
 * Connects the main window's menus, the diagram's class-deletion hooks and the run settings' Sort
 * to the modal transition editors and the sort options dialog. Each editor opens modally over the
 * active window and returns its Cancelled value. From the menus, an editor opens only when no MDI
 * child window is open, and always with deletingClass 0.
 */
#include "editors/transitions/ui/TransitionEditorCommands.h"

#include "diagram/ClassCommands.h"

#include <QApplication>

#include "core/ui/MainForm.h"
#include "editors/transitions/ui/TransitionWindows.h"
#include "editors/transitions/ui/frmDispOpt.h"
#include "run/RunSettingsIC.h"
#include "run/ui/frmRunSettings.h"
#include "platform/host.h"

namespace {

// Cancelled is read while the window still exists; because the flag is a static, it also keeps the
// value afterwards.
template <class Window>
bool ShowModal(int16_t deletingClass) {
    Window w(deletingClass, QApplication::activeWindow());
    w.exec();
    return w.Cancelled();
}

}  // namespace

bool ShowProbabilisticTransitions(int16_t deletingClass) { return ShowModal<frmProbabilistic>(deletingClass); }
bool ShowDeterministicTransitions(int16_t deletingClass) { return ShowModal<frmDeterministic>(deletingClass); }

void ConnectTransitionEditorCommands(MainForm& form) {
    MainForm* f = &form;
    form.Connect(QStringLiteral("MenuDiagramEditPathwaysProb"), [f] {
        // Any open MDI child blocks the editor, and the notice asks the user to close the Class
        // Properties forms.
        if (f->gMDIChildren().Count() > 0) {
            MsgBox("Please close all Class Properties forms before opening the Probabilistic Pathways form.",
                   mb::Information);
            return;
        }
        ShowProbabilisticTransitions(0);
    });
    form.Connect(QStringLiteral("MenuDiagramEditPathwaysDeterm"), [f] {
        if (f->gMDIChildren().Count() > 0) {
            MsgBox("Please close all Class Properties forms before opening the Deterministic Pathways form.",
                   mb::Information);
            return;
        }
        ShowDeterministicTransitions(0);
    });
    // Deleting a class opens both editors in their deleting-class mode.
    diagramEditors().ShowDeterministic = [] { return ShowDeterministicTransitions(gDeletingClass()); };
    diagramEditors().ShowProbabilistic = [] { return ShowProbabilisticTransitions(gDeletingClass()); };
    // The run settings' initial-conditions Sort.
    runSettingsWindows().SortOptions = [](QWidget* owner) -> std::optional<ICSortChoice> {
        const std::optional<SortKeys> keys = ShowSortOptions(owner, 3, ICSortLabels(), kICDisplaySection);
        // A cancelled dialog gives nullopt; otherwise each key's label and direction are copied
        // into the choice.
        if (!keys) return std::nullopt;
        ICSortChoice choice;
        for (int k = 0; k < 4; ++k) {
            choice.keys[k] = (*keys)[k].label;
            choice.ascending[k] = (*keys)[k].ascending;
        }
        return choice;
    };
}
