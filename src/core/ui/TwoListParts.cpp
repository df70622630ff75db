/*
 * Builds the shared widgets of a two-list picker as children of the owner, and the layouts that
 * hold them: a grid of the two labels, the two lists and a column of move buttons between them,
 * plus a row with OK and Cancel. The grid and the button row get no parent here, so the caller
 * must add them to its own layout. MoveListItems then moves items between the two lists.
 */
#include "core/ui/TwoListParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TwoListParts::TwoListParts(QWidget* owner) {
    available = new QListWidget(owner);
    selected = new QListWidget(owner);
    available->setObjectName(QStringLiteral("lstAvailable"));
    selected->setObjectName(QStringLiteral("lstSelected"));
    // Both lists sort by text, so a moved item lands in its alphabetical place. Extended selection
    // lets Shift and Ctrl clicks pick several items for the single-step buttons.
    for (QListWidget* l : {available, selected}) {
        l->setSortingEnabled(true);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    for (int i = 0; i < 2; ++i) labels[i] = new QLabel(owner);
    labels[0]->setBuddy(available);
    labels[1]->setBuddy(selected);
    const char* rightText[] = {">", ">>"};
    const char* leftText[] = {"<", "<<"};
    for (int i = 0; i < 2; ++i) {
        right[i] = new QPushButton(QString::fromLatin1(rightText[i]), owner);
        left[i] = new QPushButton(QString::fromLatin1(leftText[i]), owner);
        // With auto-default off, a move button that has the focus does not become the default, so
        // Enter still presses OK, which is made the default below.
        right[i]->setAutoDefault(false);
        left[i]->setAutoDefault(false);
    }
    layout = new QGridLayout;
    layout->addWidget(labels[0], 0, 0);
    layout->addWidget(labels[1], 0, 2);
    layout->addWidget(available, 1, 0);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {right[0], right[1], left[0], left[1]}) moves->addWidget(b);
    moves->addStretch();
    layout->addLayout(moves, 1, 1);
    layout->addWidget(selected, 1, 2);
    ok = new QPushButton(QStringLiteral("OK"), owner);
    cancel = new QPushButton(QStringLiteral("Cancel"), owner);
    ok->setDefault(true);
    buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
}

void MoveListItems(QListWidget* from, QListWidget* to, bool all) {
    // The loop runs from the last row to the first because takeItem shifts every later row up by
    // one. A forward loop would skip the item after each one it took.
    for (int row = from->count() - 1; row >= 0; --row) {
        if (!all && !from->item(row)->isSelected()) continue;
        QListWidgetItem* item = from->takeItem(row);
        // The item is deselected so it does not arrive already selected in the other list.
        item->setSelected(false);
        to->addItem(item);
    }
}
