/*
 * Filters every Show event of the application and moves each top-level dialog, once, to the centre
 * of its owner window, kept inside that screen's free area.
 */
#include "platform/ui/DialogPlacer.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <algorithm>

namespace {

// Set on a dialog at its first placement, so later shows leave its position alone.
constexpr const char* kPlaced = "kelvoPlaced";

}  // namespace

DialogPlacer::DialogPlacer(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow) {
    qApp->installEventFilter(this);
}

bool DialogPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show) return false;
    auto* dlg = qobject_cast<QDialog*>(watched);
    if (!dlg || !dlg->isWindow() || dlg->property(kPlaced).toBool()) return false;
    dlg->setProperty(kPlaced, true);
    QWidget* owner = dlg->parentWidget() ? dlg->parentWidget()->window() : QApplication::activeWindow();
    // Falls back to the main window when there is no owner or when the dialog is itself the active
    // window.
    if (!owner || owner == dlg) owner = main_;
    if (!owner || owner == dlg || !owner->isVisible()) return false;
    QRect place = dlg->frameGeometry();
    place.moveCenter(owner->frameGeometry().center());
    // Kept on the owner's screen.
    if (const QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        // The upper bound never drops below the lower one, as std::clamp requires, so a dialog
        // wider than the screen goes to its left edge.
        place.moveLeft(std::clamp(place.left(), room.left(), std::max(room.left(), room.right() - place.width())));
        place.moveTop(std::clamp(place.top(), room.top(), std::max(room.top(), room.bottom() - place.height())));
    }
    dlg->move(place.topLeft());
    return false;
}
