#pragma once
// Mouse clicks as a user makes them: a press and a release at a point of a
// widget, and a click on a list item by its text.
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

inline void MouseClick(QWidget* w, QPoint at = QPoint(-1, -1), Qt::KeyboardModifiers mods = Qt::NoModifier,
                       bool twice = false) {
    // Near the left edge: a check box takes clicks on its box and text only.
    if (at == QPoint(-1, -1)) at = QPoint(std::min(8, w->width() / 2), w->height() / 2);
    const QPointF p(at), g(w->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(w, &release);
    if (twice) {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, p, g, Qt::LeftButton, Qt::LeftButton, mods);
        QApplication::sendEvent(w, &dbl);
        QMouseEvent again(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, mods);
        QApplication::sendEvent(w, &again);
    }
}

// Clicks the first item of the list with this text (Ctrl adds it to the
// selection); false when no item has it.
inline bool ClickItem(QListWidget* list, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier,
                      bool twice = false) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    list->scrollToItem(found.first());
    MouseClick(list->viewport(), list->visualItemRect(found.first()).center(), mods, twice);
    return true;
}

inline QStringList Texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}
