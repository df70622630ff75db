/*
 * A dialog for choosing a subset of labelled integer values. SetAllLabelValues fills the available
 * list, and each item carries its value under Qt::UserRole. SetSelectedValues then moves the
 * matching items across, so it must come after SetAllLabelValues. The arrow buttons and
 * double-clicks move items between the lists through MoveListItems, and after the dialog closes
 * the caller reads the selected list back as values or labels. OK clears canceled_, while Cancel,
 * Escape or closing the window set it, and UserCanceled reports it.
 */
#include "graphs/ui/frmPickLists.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ui/TwoListParts.h"

frmPickLists::frmPickLists(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPickLists"));
    TwoListParts parts(this);
    lblAvailableList = parts.labels[0];
    lblSelectedList = parts.labels[1];
    lstAvailable = parts.available;
    lstSelected = parts.selected;
    cmdRight = parts.right;
    cmdLeft = parts.left;
    // Index 1 of each button pair passes true to MoveListItems, and index 0 passes false.
    for (int i = 0; i < 2; ++i) {
        connect(cmdRight[i], &QPushButton::clicked, this, [this, i] { cmdRight_Click(i); });
        connect(cmdLeft[i], &QPushButton::clicked, this, [this, i] { cmdLeft_Click(i); });
    }
    cmdOK = parts.ok;
    cmdCancel = parts.cancel;
    auto* top = new QVBoxLayout(this);
    top->addLayout(parts.layout);
    top->addLayout(parts.buttons);

    connect(lstAvailable, &QListWidget::itemDoubleClicked, this, [this] { cmdRight_Click(0); });
    connect(lstSelected, &QListWidget::itemDoubleClicked, this, [this] { cmdLeft_Click(0); });
    // Cleared here because canceled_ may still be true from an earlier close of the same dialog.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        canceled_ = false;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmPickLists::reject);
}

void frmPickLists::SetAllLabelValues(const std::vector<std::string>& labels, const std::vector<int>& values) {
    // Surplus entries of the longer vector are dropped: 3 labels with 2 values give 2 items.
    const size_t n = std::min(labels.size(), values.size());
    for (size_t i = 0; i < n; ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(labels[i]), lstAvailable);
        item->setData(Qt::UserRole, values[i]);
    }
}

void frmPickLists::SetSelectedValues(const std::vector<int>& values) {
    // A value with no available item is ignored, and the break moves one item per listed value.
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

std::vector<std::string> frmPickLists::GetSelectedLabels() const {
    std::vector<std::string> out;
    for (int row = 0; row < lstSelected->count(); ++row) out.push_back(lstSelected->item(row)->text().toStdString());
    return out;
}

void frmPickLists::cmdRight_Click(int Index) { MoveListItems(lstAvailable, lstSelected, Index == 1); }
void frmPickLists::cmdLeft_Click(int Index) { MoveListItems(lstSelected, lstAvailable, Index == 1); }

// Cancel, Escape and the title bar's close all leave the choice unread.
void frmPickLists::closeEvent(QCloseEvent* e) {
    canceled_ = true;
    QDialog::closeEvent(e);
}

void frmPickLists::reject() {
    canceled_ = true;
    QDialog::reject();
}
