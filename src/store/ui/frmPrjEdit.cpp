/*
 * Shows the project's associated file names in a read-only grid, where the Delete key can empty a
 * name. OK passes the rows still shown to ApplyAssociatedFileRows, with a flag saying whether
 * anything was emptied. The constructor runs Form_Load at once, so the rows are read when the
 * window is created. The grid's event filter is the only place a cell changes, and
 * FileNamesCleared records that it did.
 */
#include "store/ui/frmPrjEdit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/ProjectWindowJoin.h"
#include "store/ProjectCommands.h"

frmPrjEdit::frmPrjEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPrjEdit"));
    setWindowTitle(QStringLiteral("Associated Filenames"));
    // Edits the project in memory: the project is not closed or replaced under it.
    JoinProjectWindows(this, {});
    vsGrid = new QTableWidget(0, 2, this);
    vsGrid->setObjectName(QStringLiteral("vsGrid"));
    vsGrid->setHorizontalHeaderLabels({QStringLiteral("File type"), QStringLiteral(" Filename")});
    vsGrid->verticalHeader()->hide();
    vsGrid->horizontalHeader()->setStretchLastSection(true);
    // The names are not typed over.
    vsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    vsGrid->installEventFilter(this);
    vsGrid->setMinimumWidth(520);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vsGrid);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &frmPrjEdit::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrjEdit::cmdCancel_Click);
    Form_Load();
}

void frmPrjEdit::Form_Load() {
    // Reset here so that only emptying done since this load is reported on OK.
    FileNamesCleared = false;
    const std::vector<AssociatedFileRow> rows = AssociatedFileRows();
    vsGrid->setRowCount(static_cast<int>(rows.size()) + 1);  // the last row stays empty
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        vsGrid->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(rows[r].fileType)));
        vsGrid->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(rows[r].fileName)));
        // Types without a file name are never shown, so OK leaves them out too. Example: three
        // rows, the second without a name, give four grid rows, of which rows 1 and 3 (counting
        // from 0) are hidden.
        vsGrid->setRowHidden(r, rows[r].fileName.empty());
    }
    vsGrid->setRowHidden(vsGrid->rowCount() - 1, true);
    vsGrid->resizeColumnToContents(0);
}

bool frmPrjEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vsGrid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (QTableWidgetItem* cell = vsGrid->currentItem()) {
            cell->setText(QString());
            FileNamesCleared = true;
        }
        // The key is consumed even when no cell is current, so it never reaches the grid's own
        // handling.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmPrjEdit::cmdOK_Click() {
    std::vector<AssociatedFileRow> shown;
    for (int r = 0; r < vsGrid->rowCount(); ++r) {
        // Hidden rows and the trailing row without items are skipped; an emptied cell keeps its
        // row visible, so it is passed with an empty name.
        if (vsGrid->isRowHidden(r) || !vsGrid->item(r, 0)) continue;
        shown.push_back({vsGrid->item(r, 0)->text().toStdString(), vsGrid->item(r, 1)->text().toStdString()});
    }
    ApplyAssociatedFileRows(shown, FileNamesCleared);
    close();
}

void frmPrjEdit::cmdCancel_Click() { close(); }
