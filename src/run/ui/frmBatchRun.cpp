/*
 * Builds the batch project picker: two multi-select lists with move buttons between them. The
 * Available list is filled from the project list, with each project's id kept as item data. The
 * chosen ids are returned in the order of the Selected list. The constructor lays out the widgets
 * and loads the list last. An empty list hides the dialog and reports it, and HasProjects then
 * tells the caller not to show the dialog.
 */
#include "run/ui/frmBatchRun.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ErrorReport.h"
#include "platform/host.h"

void MoveListEntries(QListWidget& from, QListWidget& to, int Index) {
    const int end = to.count();
    // From the last entry to the first, each inserted before the ones moved
    // already, so the moved entries keep their order.
    for (int i = from.count() - 1; i >= 0; --i) {
        QListWidgetItem* item = from.item(i);
        // Index 1 takes every entry whatever its selection; any other Index takes only the
        // selected ones.
        if (Index != 1 && !item->isSelected()) continue;
        // Walking backwards means takeItem never shifts an entry not yet visited.
        QListWidgetItem* moved = from.takeItem(i);
        // Cleared so the moved entries do not arrive selected in the other list.
        moved->setSelected(false);
        // For example, moving [A, B, C] with A and C selected into [X]: end is 1, C goes in at 1,
        // then A goes in at 1, giving [X, A, C].
        to.insertItem(end, moved);
    }
}

frmBatchRun::frmBatchRun(IProjectAccess& projects, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBatchRun"));
    setWindowTitle(QStringLiteral("Select Projects to Batch Run"));
    lblList[0] = new QLabel(QStringLiteral("Available Projects:"), this);
    lblList[1] = new QLabel(QStringLiteral("Selected Projects:"), this);
    lstAvailable = new QListWidget(this);
    lstSelected = new QListWidget(this);
    lstAvailable->setObjectName(QStringLiteral("lstAvailable"));
    lstSelected->setObjectName(QStringLiteral("lstSelected"));
    // Extended selection lets Shift and Ctrl pick several entries for > and <.
    for (QListWidget* l : {lstAvailable, lstSelected}) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const char* const right[2] = {">", ">>"};
    const char* const left[2] = {"<", "<<"};
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdRight[i] = new QPushButton(QString::fromLatin1(right[i]), this);
        // The button's index is the Index passed on: 0 for > and <, 1 for >> and <<.
        connect(cmdRight[i], &QPushButton::clicked, this, [this, i] { cmdRight_Click(i); });
        moves->addWidget(cmdRight[i]);
    }
    for (int i = 0; i < 2; ++i) {
        cmdLeft[i] = new QPushButton(QString::fromLatin1(left[i]), this);
        connect(cmdLeft[i], &QPushButton::clicked, this, [this, i] { cmdLeft_Click(i); });
        moves->addWidget(cmdLeft[i]);
    }
    moves->addStretch();
    // A double click moves the selected entries, which include the one double-clicked.
    connect(lstAvailable, &QListWidget::itemDoubleClicked, this, [this] { cmdRight_Click(0); });
    connect(lstSelected, &QListWidget::itemDoubleClicked, this, [this] { cmdLeft_Click(0); });

    OKcmd = new QPushButton(QStringLiteral("OK"), this);
    Cancelcmd = new QPushButton(QStringLiteral("Cancel"), this);
    OKcmd->setDefault(true);
    connect(OKcmd, &QPushButton::clicked, this, &frmBatchRun::OKcmd_Click);
    connect(Cancelcmd, &QPushButton::clicked, this, &frmBatchRun::Cancelcmd_Click);

    auto* grid = new QGridLayout;
    grid->addWidget(lblList[0], 0, 0);
    grid->addWidget(lblList[1], 0, 2);
    grid->addWidget(lstAvailable, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(lstSelected, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKcmd);
    buttons->addWidget(Cancelcmd);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);
    resize(520, 340);
    // Runs after every widget exists, since it fills lstAvailable.
    Form_Load(projects);
}

void frmBatchRun::Form_Load(IProjectAccess& projects) {
    try {
        const std::vector<ProjectListEntry> list = projects.GetProjectList();
        // If GetProjectList throws, the error is shown and hasProjects_ keeps its false default.
        hasProjects_ = !list.empty();
        if (!hasProjects_) {
            hide();
            MsgBox("There are no projects defined in the database.", mb::Exclamation | mb::OKOnly);
            return;
        }
        for (const ProjectListEntry& e : list) {
            auto* item = new QListWidgetItem(QString::fromStdString(e.name), lstAvailable);
            // The id goes into Qt::UserRole, where SelectedIDs reads it back.
            item->setData(Qt::UserRole, e.id);
        }
    } catch (const std::exception& e) {
        ShowError(e, "frmBatchRun", "Form_Load");
    }
}

std::vector<int32_t> frmBatchRun::SelectedIDs() const {
    std::vector<int32_t> ids;
    for (int i = 0; i < lstSelected->count(); ++i) ids.push_back(lstSelected->item(i)->data(Qt::UserRole).toInt());
    return ids;
}

void frmBatchRun::cmdRight_Click(int Index) { MoveListEntries(*lstAvailable, *lstSelected, Index); }
void frmBatchRun::cmdLeft_Click(int Index) { MoveListEntries(*lstSelected, *lstAvailable, Index); }
void frmBatchRun::OKcmd_Click() { accept(); }
void frmBatchRun::Cancelcmd_Click() {
    // Emptied first so that SelectedIDs returns nothing after Cancel. Escape and the close box
    // reject without clearing, and ChooseBatchProjects reads the ids only after Accepted.
    lstSelected->clear();
    reject();
}
