/*
 * Shows GroupMembership's two lists; arrow buttons and double-clicks pass list positions to the
 * state's move methods, and both lists are then rebuilt from the state, so the widgets never hold
 * the membership themselves. OK stores through the state and accepts; Escape and the close button
 * go through closeEvent and its save question.
 */
#include "editors/definitions/ui/GroupEdit.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void Fill(QListWidget* list, const std::vector<int16_t>& types) {
    list->clear();
    for (int16_t t : types) {
        auto* item = new QListWidgetItem(QString::fromStdString(GroupMembership::TypeName(t)), list);
        // The type index rides along in UserRole; row i of the widget is entry i of the state's
        // list, which Positions relies on.
        item->setData(Qt::UserRole, t);
    }
}

// Row positions from 0, of the selected rows or, for ">>" and "<<", of every row.
std::vector<int> Positions(QListWidget* list, bool all) {
    std::vector<int> p;
    for (int i = 0; i < list->count(); ++i)
        if (all || list->item(i)->isSelected()) p.push_back(i);
    return p;
}

}  // namespace

GroupEdit::GroupEdit(int32_t TransGroup, bool FormEditable, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Types for Transition Group"));
    state_.TransGroup = TransGroup;
    state_.FormEditable = FormEditable;

    auto* Titlelbl = new QLabel(QStringLiteral("Transition group name:"), this);
    lblGroupName = new QLabel(this);
    lstAvailable = new QListWidget(this);
    lstSelected = new QListWidget(this);
    // Extended selection lets several types move with one click.
    for (QListWidget* l : {lstAvailable, lstSelected}) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* lblAvailable = new QLabel(QStringLiteral("&Available transition types:"), this);
    auto* lblSelected = new QLabel(QStringLiteral("&Selected transition types:"), this);
    // The buddies make the &A and &S mnemonics focus the lists.
    lblAvailable->setBuddy(lstAvailable);
    lblSelected->setBuddy(lstSelected);
    cmdRight[0] = new QPushButton(QStringLiteral(">"), this);
    cmdRight[1] = new QPushButton(QStringLiteral(">>"), this);
    cmdLeft[0] = new QPushButton(QStringLiteral("<"), this);
    cmdLeft[1] = new QPushButton(QStringLiteral("<<"), this);
    OKcmd = new QPushButton(QStringLiteral("OK"), this);
    Cancelcmd = new QPushButton(QStringLiteral("Cancel"), this);
    OKcmd->setDefault(true);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {cmdRight[0], cmdRight[1], cmdLeft[0], cmdLeft[1]}) moves->addWidget(b);
    moves->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(Titlelbl, 0, 0);
    grid->addWidget(lblGroupName, 0, 1, 1, 2);
    grid->addWidget(lblAvailable, 1, 0);
    grid->addWidget(lblSelected, 1, 2);
    grid->addWidget(lstAvailable, 2, 0);
    grid->addLayout(moves, 2, 1);
    grid->addWidget(lstSelected, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKcmd);
    buttons->addWidget(Cancelcmd);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    connect(cmdRight[0], &QPushButton::clicked, this, [this] { Move(true, false); });
    connect(cmdRight[1], &QPushButton::clicked, this, [this] { Move(true, true); });
    connect(cmdLeft[0], &QPushButton::clicked, this, [this] { Move(false, false); });
    connect(cmdLeft[1], &QPushButton::clicked, this, [this] { Move(false, true); });
    // A double-click moves the selected items like the single arrows.
    connect(lstAvailable, &QListWidget::itemDoubleClicked, this, [this] { Move(true, false); });
    connect(lstSelected, &QListWidget::itemDoubleClicked, this, [this] { Move(false, false); });
    connect(OKcmd, &QPushButton::clicked, this, &GroupEdit::OKcmd_Click);
    connect(Cancelcmd, &QPushButton::clicked, this, &GroupEdit::Cancelcmd_Click);

    // The lists are filled before ShowLists runs; move buttons and OK are disabled when the group
    // may not be changed, but double-clicks still reach the state, whose move methods then do
    // nothing.
    state_.FillTypeLists();
    lblGroupName->setText(QString::fromStdString(state_.GroupName()));
    for (QPushButton* b : {cmdRight[0], cmdRight[1], cmdLeft[0], cmdLeft[1], OKcmd}) b->setEnabled(FormEditable);
    ShowLists();
    resize(560, 360);
}

void GroupEdit::ShowLists() {
    Fill(lstAvailable, state_.Available);
    Fill(lstSelected, state_.Selected);
}

void GroupEdit::Move(bool right, bool all) {
    if (right) state_.cmdRight_Click(Positions(lstAvailable, all));
    else state_.cmdLeft_Click(Positions(lstSelected, all));
    // Rebuilding both lists after each move also clears the selection.
    ShowLists();
}

void GroupEdit::OKcmd_Click() {
    state_.OKcmd_Click();
    done(QDialog::Accepted);
}

void GroupEdit::Cancelcmd_Click() {
    state_.Cancelcmd_Click();
    done(QDialog::Rejected);
}

// Escape calls reject(); sending it to close() makes it ask about unsaved changes like the close
// button.
void GroupEdit::reject() { close(); }

void GroupEdit::closeEvent(QCloseEvent* e) {
    if (state_.Form_QueryUnload()) {
        // Cancel was chosen in the save question: the dialog stays open.
        e->ignore();
        return;
    }
    e->accept();
    done(QDialog::Rejected);
}
