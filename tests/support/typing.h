#pragma once
// Working windows as a user does: clicks on cells and buttons, keys typed
// into whatever holds the focus.
#include <QAbstractItemView>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

// Brings the widget's window to the front, as a click on it would, so that
// it has the keyboard. Waits for the widget's own window: the platform
// window counts as active while a window it belongs to has the focus,
// before this one has it, and keys typed then give no box the focus.
inline void Activate(QWidget* w) {
    QWidget* window = w->window();
    if (window->isActiveWindow()) return;
    window->activateWindow();
    (void)QTest::qWaitFor([window] { return window->isActiveWindow(); }, 1000);
}

// The widget that has the keyboard focus (the cell editor once one opened).
// Keys meant for start's window never go to another one.
inline QWidget* Focused(QWidget* start) {
    QWidget* w = QApplication::focusWidget();
    if (w && w->window() == start->window()) return w;
    // A window that is not yet the active one still knows its focus child.
    QWidget* inWindow = start->window()->focusWidget();
    return inWindow ? inWindow : start;
}

// Keys typed one by one into the focused widget, as a keyboard sends them.
inline void TypeKeys(QWidget* start, const QString& text) {
    for (const QChar ch : text) QTest::keyClick(Focused(start), ch.toLatin1());
}

// Ctrl+V into the focused widget: what a user pastes that keys cannot
// type there (a tab, which a key would take as "next box"; keys a number
// box drops).
inline void Paste(QWidget* start, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(Focused(start), Qt::Key_V, Qt::ControlModifier);
}

// Types the text up to its first tab and pastes the rest.
inline void TypeOrPasteKeys(QWidget* start, const QString& text) {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    TypeKeys(start, tab < 0 ? text : text.left(tab));
    if (tab >= 0) Paste(start, text.mid(tab));
}

// Enter and Tab commit a cell through a queued call: it has run on return.
inline void PressKey(QWidget* start, Qt::Key key) {
    QTest::keyClick(Focused(start), key);
    QApplication::processEvents();
}

inline void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// Moves to the cell with a mouse click.
inline void ClickCell(QAbstractItemView* view, int row, int col) {
    const QModelIndex index = view->model()->index(row, col);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// Clicks the cell, types the text over its contents and commits with the
// given key. The first key opens the cell's editor.
inline void TypeIntoCell(QAbstractItemView* view, int row, int col, const QString& text,
                         Qt::Key commit = Qt::Key_Return) {
    Activate(view);
    view->setFocus();
    ClickCell(view, row, col);
    TypeKeys(view, text);
    PressKey(view, commit);
}

// Clicks the cell, opens its editor (F2) and pastes the text over its
// contents, then commits with Enter.
inline void PasteIntoCell(QAbstractItemView* view, int row, int col, const QString& text) {
    Activate(view);
    view->setFocus();
    ClickCell(view, row, col);
    PressKey(view, Qt::Key_F2);
    QTest::keyClick(Focused(view), Qt::Key_A, Qt::ControlModifier);
    Paste(view, text);
    PressKey(view, Qt::Key_Return);
}

// Picks a list entry as a user does on a closed list: by typing its first
// letters.
inline void TypeIntoList(QComboBox* list, const char* typed) {
    Activate(list);
    list->setFocus();
    TypeKeys(list, QString::fromLatin1(typed));
}

// Clicks into a text box, selects its contents and types over them.
inline void TypeIntoBox(QLineEdit* box, const QString& text, Qt::Key commit = Qt::Key_Tab) {
    Activate(box);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    box->setFocus();
    box->selectAll();
    TypeKeys(box, text);
    if (commit != Qt::Key_unknown) PressKey(box, commit);
}

// Clicks the tab of the page at index.
inline void ClickTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// A check box stretched across its page takes clicks on its box and
// caption only: the click goes to the box.
inline void Tick(QCheckBox* box) {
    const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(indicator / 2 + 1, box->height() / 2));
}
