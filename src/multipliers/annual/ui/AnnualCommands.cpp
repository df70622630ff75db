/*
 * Connects the Variation menu's group, year-type multiplier and annual multiplier commands to
 * their windows, enabling the next command once a dialog is accepted.
 */
#include "multipliers/annual/ui/AnnualCommands.h"

#include <QAction>
#include <QPointer>

#include "core/ui/MainForm.h"
#include "multipliers/annual/ui/frmAnnMult.h"
#include "multipliers/annual/ui/frmDefYSG.h"
#include "multipliers/annual/ui/frmYTMult.h"

namespace {

// Does nothing when the form has no action of that name.
void EnableMenu(MainForm* form, const char* name) {
    if (QAction* a = form->Menu(QString::fromUtf8(name))) a->setEnabled(true);
}

void ShowYearTypeMults(MainForm* form) {
    frmYTMult dlg(form);
    if (dlg.exec() == QDialog::Accepted) EnableMenu(form, "MenuVarAnnual");
}

}  // namespace

void ConnectAnnualMultiplierCommands(MainForm& form) {
    MainForm* owner = &form;
    form.Connect(QStringLiteral("MenuVarYSG"), [owner] {
        frmDefYSG dlg(owner);
        if (dlg.exec() == QDialog::Accepted) {
            EnableMenu(owner, "MenuVarTypeMult");
            if (dlg.openMultipliers) ShowYearTypeMults(owner);
        }
        owner->update();
    });
    form.Connect(QStringLiteral("MenuVarTypeMult"), [owner] {
        ShowYearTypeMults(owner);
        owner->update();
    });
    // The shared QPointer outlives each call and turns null once the window is destroyed, so one
    // window is reused and raised until then.
    auto window = std::make_shared<QPointer<frmAnnMult>>();
    form.Connect(QStringLiteral("MenuVarAnnual"), [owner, window] {
        if (!*window) *window = new frmAnnMult(owner);
        (*window)->setWindowFlag(Qt::Window);
        (*window)->show();
        (*window)->raise();
    });
}
