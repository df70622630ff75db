/*
 * Lets the user pick which transition groups the transition graphs show, and which of three
 * aggregate choices: all, deterministic or all probabilistic transitions. FormMode(2) sets the
 * texts and ticks the boxes from model().gGraphTransGroups. It also splits the named groups
 * between the two lists, each item carrying its group number under Qt::UserRole. cmdOK_Click hands
 * the ticks and the selected numbers to StoreGraphTransGroups and closes only when that succeeds.
 * canceled_ starts true, so any close other than a stored OK reads as canceled.
 */
#include "graphs/ui/frmTwoLists.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "core/CSession.h"
#include "core/model/Model.h"
#include "graphs/GraphOptions.h"

frmTwoLists::frmTwoLists(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTwoLists"));
    lblAvailable = new QLabel(this);
    lblSelected = new QLabel(this);
    lstAvailable = new QListWidget(this);
    lstSelected = new QListWidget(this);
    lstAvailable->setObjectName(QStringLiteral("lstAvailable"));
    lstSelected->setObjectName(QStringLiteral("lstSelected"));
    lblAvailable->setBuddy(lstAvailable);
    lblSelected->setBuddy(lstSelected);
    chkAll = new QCheckBox(this);
    chkDeterministic = new QCheckBox(this);
    chkProbabilistic = new QCheckBox(this);
    auto* add = new QPushButton(QStringLiteral(">"), this);
    auto* remove = new QPushButton(QStringLiteral("<"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOK->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(lblAvailable, 0, 0);
    grid->addWidget(lblSelected, 0, 2);
    grid->addWidget(lstAvailable, 1, 0);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(add);
    moves->addWidget(remove);
    moves->addStretch();
    grid->addLayout(moves, 1, 1);
    grid->addWidget(lstSelected, 1, 2);
    auto* checks = new QVBoxLayout;
    checks->addWidget(chkAll);
    checks->addWidget(chkDeterministic);
    checks->addWidget(chkProbabilistic);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(checks);
    top->addLayout(buttons);

    // The row is not advanced after takeItem because the next item slides into it. Items are
    // deselected so they arrive unselected in the other list.
    auto move = [](QListWidget* from, QListWidget* to) {
        for (int row = 0; row < from->count();) {
            if (!from->item(row)->isSelected()) {
                ++row;
                continue;
            }
            QListWidgetItem* item = from->takeItem(row);
            item->setSelected(false);
            to->addItem(item);
        }
    };
    connect(add, &QPushButton::clicked, this, [=, this] { move(lstAvailable, lstSelected); });
    connect(remove, &QPushButton::clicked, this, [=, this] { move(lstSelected, lstAvailable); });
    connect(cmdOK, &QPushButton::clicked, this, &frmTwoLists::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        canceled_ = true;
        reject();
    });
}

void frmTwoLists::FormMode(int mode) {
    // Any other mode leaves the labels and lists as the constructor made them.
    if (mode != 2) return;
    setWindowTitle(QStringLiteral("Graphs for Transition Groups"));
    lblAvailable->setText(QStringLiteral("A&vailable Probabilistic Transition Groups:"));
    lblSelected->setText(QStringLiteral("&Selected Probabilistic Transition Groups:"));
    chkAll->setText(QStringLiteral("&All Transitions"));
    chkDeterministic->setText(QStringLiteral("&Deterministic Transitions"));
    chkProbabilistic->setText(QStringLiteral("All &Probabilistic Transitions"));
    // Clearing first lets FormMode run again without duplicating items. Extended selection lets
    // one click of an arrow move several items.
    for (QListWidget* l : {lstAvailable, lstSelected}) {
        l->clear();
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }

    // The current choice: slots 0..2 as ticks, groups in the selected list.
    const Model& m = model();
    std::vector<int> chosen;
    // At most entries 0..3 are read, fewer if the array is shorter. A stored value s beyond the
    // three named slots stands for group s − 2.
    for (int i = 0; i <= 3 && i <= m.gGraphTransGroups.UBound(); ++i) {
        const int slot = m.gGraphTransGroups(i);
        if (slot == SlotAllTransitions) chkAll->setChecked(true);
        else if (slot == SlotDeterministic) chkDeterministic->setChecked(true);
        else if (slot == SlotAllProbabilistic) chkProbabilistic->setChecked(true);
        else if (slot > SlotAllProbabilistic) chosen.push_back(slot - 2);
    }
    // Groups are listed in number order, up to the smaller of the session limit and the name
    // array's bound. Unnamed groups are left out.
    const int groups = std::min<int>(session().MaxDistGrps, m.gTransGroupNames.UBound());
    for (int g = 1; g <= groups; ++g) {
        if (m.gTransGroupNames(g).empty()) continue;
        auto* item = new QListWidgetItem(QString::fromStdString(m.gTransGroupNames(g)));
        item->setData(Qt::UserRole, g);
        (std::find(chosen.begin(), chosen.end(), g) != chosen.end() ? lstSelected : lstAvailable)->addItem(item);
    }
}

void frmTwoLists::cmdOK_Click() {
    std::vector<int> groups;
    // The selected list's row order, not group number order, sets the order handed on.
    for (int row = 0; row < lstSelected->count(); ++row)
        groups.push_back(lstSelected->item(row)->data(Qt::UserRole).toInt());
    if (!StoreGraphTransGroups(chkAll->isChecked(), chkDeterministic->isChecked(),
                               chkProbabilistic->isChecked(), groups)) {
        chkAll->setChecked(true);  // the slot stored for an empty choice
        // Returning leaves the dialog open with the new tick for the user to confirm.
        return;
    }
    canceled_ = false;
    accept();
}
