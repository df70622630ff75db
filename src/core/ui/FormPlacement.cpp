/*
 * Applies the rectangle-based centring rules to Qt widgets. Each routine reads the widget's
 * rectangle and shifts it into coordinates relative to the free area of the screen. It then runs
 * the rule, shifts the result back and moves the widget, leaving its size alone. The two list
 * adapters let the shared list routines fill combo boxes and list widgets. Each entry carries one
 * long datum, stored as a qlonglong.
 */
#include "core/ui/FormPlacement.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

// Top-level windows are placed by their frame; child controls by their
// geometry inside the parent.
WindowRect RectOf(const QWidget* w) {
    // frameGeometry includes the title bar and borders, and is in screen coordinates. A child's
    // geometry is relative to its parent.
    const QRect r = w->isWindow() ? w->frameGeometry() : w->geometry();
    return {double(r.x()), double(r.y()), double(r.width()), double(r.height())};
}

void MoveTo(QWidget* w, const WindowRect& r) {
    // Only the position changes. lround rounds halves away from zero, so 12.5 becomes 13.
    w->move(int(std::lround(r.Left)), int(std::lround(r.Top)));
}

QRect ScreenOf(const QWidget* w) {
    QScreen* s = w->screen();
    // With no screen at all the rule receives a 0 by 0 area.
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 0, 0);
}

}  // namespace

void CenterForm(QWidget* Form) {
    if (!Form) return;
    const QRect screen = ScreenOf(Form);
    WindowRect r = RectOf(Form);
    // Without this shift, a second monitor would be miscalculated. A window at x 2000 on a monitor
    // whose area starts at 1920 is placed by the rule at 80, and then 1920 is added back.
    r.Left -= screen.x();
    r.Top -= screen.y();
    CenterFormRect(r, screen.width(), screen.height());
    r.Left += screen.x();
    r.Top += screen.y();
    MoveTo(Form, r);
}

void CenterFormOnForm(QWidget* Parent, QWidget* Child, bool Horizontal, bool Vertical,
                      bool AllowOffScreen) {
    if (!Parent || !Child) return;
    const QRect screen = ScreenOf(Parent);
    WindowRect p = RectOf(Parent);
    WindowRect c = RectOf(Child);
    // Screen coordinates relative to the screen's corner, as the rule sees them.
    p.Left -= screen.x();
    p.Top -= screen.y();
    c.Left -= screen.x();
    c.Top -= screen.y();
    CenterFormOnFormRect(p, c, Horizontal, Vertical, AllowOffScreen, screen.width(),
                         screen.height());
    c.Left += screen.x();
    c.Top += screen.y();
    MoveTo(Child, c);
}

void CenterFormOnControl(QWidget* Container, QWidget* Item, bool Horizontal, bool Vertical,
                         bool AllowOutside) {
    if (!Container || !Item) return;
    // The item's geometry is already in the container's coordinates, so the container counts as a
    // rectangle at 0,0 and no screen offset applies.
    const WindowRect container{0, 0, double(Container->width()), double(Container->height())};
    WindowRect item = RectOf(Item);
    CenterFormOnControlRect(container, item, Horizontal, Vertical, AllowOutside);
    MoveTo(Item, item);
}

int ComboListControl::ListCount() const { return combo_.count(); }
long ComboListControl::ItemData(int index) const {
    // An index out of range yields an invalid QVariant, which reads as 0.
    return combo_.itemData(index).toLongLong();
}
void ComboListControl::Clear() { combo_.clear(); }
int ComboListControl::AddItem(const std::string& text, long itemData) {
    combo_.addItem(QString::fromStdString(text), QVariant::fromValue<qlonglong>(itemData));
    // The appended entry's index, for example 3 after adding to a list of three.
    return combo_.count() - 1;
}
void ComboListControl::SetListIndex(int index) { combo_.setCurrentIndex(index); }

int ListWidgetControl::ListCount() const { return list_.count(); }
long ListWidgetControl::ItemData(int index) const {
    const QListWidgetItem* item = list_.item(index);
    // A row out of range has no item and gives 0, just as the combo adapter does.
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}
void ListWidgetControl::Clear() { list_.clear(); }
int ListWidgetControl::AddItem(const std::string& text, long itemData) {
    // Given the list as parent, the item is appended to it and owned by it.
    auto* item = new QListWidgetItem(QString::fromStdString(text), &list_);
    item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(itemData));
    return list_.count() - 1;
}
void ListWidgetControl::SetListIndex(int index) { list_.setCurrentRow(index); }
