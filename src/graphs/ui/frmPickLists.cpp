#include "graphs/ui/frmPickLists.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

frmPickLists::frmPickLists(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPickLists"));
    lblAvailableList = new QLabel(this);
    lblSelectedList = new QLabel(this);
    lstAvailable = new QListWidget(this);
    lstSelected = new QListWidget(this);
    lstAvailable->setObjectName(QStringLiteral("lstAvailable"));
    lstSelected->setObjectName(QStringLiteral("lstSelected"));
    for (QListWidget* l : {lstAvailable, lstSelected}) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cmdAdd = new QPushButton(QStringLiteral(">"), this);
    cmdRemove = new QPushButton(QStringLiteral("<"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOK->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(lblAvailableList, 0, 0);
    grid->addWidget(lblSelectedList, 0, 2);
    grid->addWidget(lstAvailable, 1, 0);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(cmdAdd);
    moves->addWidget(cmdRemove);
    moves->addStretch();
    grid->addLayout(moves, 1, 1);
    grid->addWidget(lstSelected, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    connect(cmdAdd, &QPushButton::clicked, this, &frmPickLists::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmPickLists::cmdRemove_Click);
    connect(lstAvailable, &QListWidget::itemDoubleClicked, this, &frmPickLists::cmdAdd_Click);
    connect(lstSelected, &QListWidget::itemDoubleClicked, this, &frmPickLists::cmdRemove_Click);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        canceled_ = false;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        canceled_ = true;
        reject();
    });
}

void frmPickLists::SetAllLabelValues(const std::vector<std::string>& labels, const std::vector<int>& values) {
    const size_t n = std::min(labels.size(), values.size());
    for (size_t i = 0; i < n; ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(labels[i]), lstAvailable);
        item->setData(Qt::UserRole, values[i]);
    }
}

void frmPickLists::SetSelectedValues(const std::vector<int>& values) {
    for (int v : values) {
        for (int row = 0; row < lstAvailable->count(); ++row) {
            if (lstAvailable->item(row)->data(Qt::UserRole).toInt() != v) continue;
            lstSelected->addItem(lstAvailable->takeItem(row));
            break;
        }
    }
}

std::vector<int> frmPickLists::GetSelectedValues() const {
    std::vector<int> out;
    for (int row = 0; row < lstSelected->count(); ++row)
        out.push_back(lstSelected->item(row)->data(Qt::UserRole).toInt());
    return out;
}

void frmPickLists::MoveSelected(QListWidget* from, QListWidget* to) {
    for (int row = 0; row < from->count();) {
        if (from->item(row)->isSelected()) {
            QListWidgetItem* item = from->takeItem(row);
            item->setSelected(false);
            to->addItem(item);
        } else {
            ++row;
        }
    }
}

void frmPickLists::cmdAdd_Click() { MoveSelected(lstAvailable, lstSelected); }
void frmPickLists::cmdRemove_Click() { MoveSelected(lstSelected, lstAvailable); }
