/*
 * Dialog that lists the stored projects and lets the user choose, delete, import or export them.
 * The rows, captions and choices come from the list_ object; the dialog only displays them.
 * ShowModal calls list_.BeginShowing, fills the table, selects the row list_ suggests and then
 * blocks. Open passes the current and selected rows to list_.Choose and closes only when it
 * accepts. Row numbers given to list_ are table rows plus one, and each way of dismissing the
 * dialog without choosing calls list_.Cancel.
 */
#include "store/ui/frmOpenProject.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ErrorReport.h"
#include "core/ui/FormPlacement.h"

namespace {
// ID and Description are hidden columns; the description box takes its text from list_, not from
// the table.
enum Column { ColID = 0, ColMarker = 1, ColName = 2, ColDate = 3, ColDescription = 4 };
}

frmOpenProject::frmOpenProject(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOpenProject"));
    setModal(true);
    vsFlex = new QTableWidget(0, 5, this);
    vsFlex->setObjectName(QStringLiteral("vsFlex"));
    vsFlex->setHorizontalHeaderLabels(
        {QString(), QString(), QStringLiteral("Name"), QStringLiteral("Date Modified"), QString()});
    vsFlex->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    vsFlex->verticalHeader()->hide();
    vsFlex->setColumnHidden(ColID, true);
    vsFlex->setColumnHidden(ColDescription, true);
    // The marker column is a thin strip, not an empty column.
    vsFlex->horizontalHeader()->setMinimumSectionSize(2);
    vsFlex->setColumnWidth(ColMarker, 2);
    vsFlex->setWordWrap(false);
    vsFlex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsFlex->setSelectionBehavior(QAbstractItemView::SelectRows);
    vsFlex->setMinimumWidth(480);
    Label1 = new QLabel(QStringLiteral("Description"), this);
    txtDescr = new QPlainTextEdit(this);
    txtDescr->setObjectName(QStringLiteral("txtDescr"));
    txtDescr->setReadOnly(true);
    txtDescr->setEnabled(false);
    txtDescr->setMaximumHeight(80);
    cmdOpen = new QPushButton(this);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdOpen->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOpen);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vsFlex);
    layout->addWidget(Label1);
    layout->addWidget(txtDescr);
    layout->addLayout(buttons);

    connect(cmdOpen, &QPushButton::clicked, this, &frmOpenProject::cmdOpen_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOpenProject::cmdCancel_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmOpenProject::cmdDelete_Click);
    connect(vsFlex, &QTableWidget::currentCellChanged, this, [this] { ShowDescription(); });
    connect(vsFlex, &QTableWidget::cellClicked, this, [this] { ShowDescription(); });
    connect(vsFlex, &QTableWidget::cellDoubleClicked, this, [this] { cmdOpen_Click(); });
    // Starts in OpenMode, so captions and buttons are set before a caller picks a mode.
    FormMode(OpenMode);
}

void frmOpenProject::FormMode(int32_t mode) {
    list_.FormMode(mode);
    setWindowTitle(QString::fromStdString(list_.Caption()));
    cmdOpen->setText(QString::fromStdString(list_.ChooseCaption()));
    const bool multi = list_.MultiSelect();
    if (mode != OpenMode && !multi) return;  // other values change nothing
    // Import and export: Close takes Delete's place.
    cmdDelete->setVisible(!multi);
    // Multi-select modes let Open act on several selected rows at once.
    vsFlex->setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void frmOpenProject::ShowModal() {
    list_.BeginShowing();
    // The table is filled and the suggested row selected before exec blocks.
    Form_Load();
    Form_Activate();
    exec();
}

void frmOpenProject::Form_Load() {
    // A load error is reported and leaves the dialog open with whatever was filled.
    try {
        CenterForm(this);
        vsFlex->setRowCount(0);
        list_.Load();
        FillProjectGrid();
    } catch (const std::exception& e) {
        ShowError(e, "frmOpenProject", "Form_Load");
    }
}

void frmOpenProject::FillProjectGrid() {
    // list_ rows run from 1 to RowCount() - 1 and row 0 is not shown, so list row k sits in table
    // row k - 1.
    vsFlex->setRowCount(list_.RowCount() - 1);
    for (int k = 1; k < list_.RowCount(); ++k) {
        const ProjectListRow& row = list_.Row(k);
        auto item = [](const std::string& text) { return new QTableWidgetItem(QString::fromStdString(text)); };
        vsFlex->setItem(k - 1, ColID, new QTableWidgetItem(QString::number(row.id)));
        vsFlex->setItem(k - 1, ColMarker, new QTableWidgetItem);
        QTableWidgetItem* date = item(row.dateModified);
        date->setTextAlignment(Qt::AlignCenter);
        vsFlex->setItem(k - 1, ColDate, date);
        vsFlex->setItem(k - 1, ColName, item(row.name));
        vsFlex->setItem(k - 1, ColDescription, item(row.description));
    }
    // Names take the room left beside the dates, and never less than their
    // longest; the list widens for them.
    QHeaderView* header = vsFlex->horizontalHeader();
    const QAbstractItemView* view = vsFlex;
    header->setSectionResizeMode(ColName, QHeaderView::Stretch);
    header->setSectionResizeMode(ColDate, QHeaderView::ResizeToContents);
    // The name column gets 16 pixels of padding. The sum of names, dates, marker strip, frame and
    // scroll bar is the width that shows both columns whole, and the list never goes below 480.
    const int needed = std::max(view->sizeHintForColumn(ColName), header->sectionSizeHint(ColName)) + 16 +
                       std::max(view->sizeHintForColumn(ColDate), header->sectionSizeHint(ColDate)) +
                       vsFlex->columnWidth(ColMarker) + 2 * vsFlex->frameWidth() +
                       vsFlex->verticalScrollBar()->sizeHint().width();
    vsFlex->setMinimumWidth(std::max(480, needed));
}

void frmOpenProject::Form_Activate() {
    const int row = list_.ActivateRow();
    // A row of 0 or less means nothing to preselect; only the description is refreshed.
    if (row > 0) {
        vsFlex->clearSelection();
        SetCurrentRow(row);
        vsFlex->selectRow(row - 1);
        vsFlex->scrollToItem(vsFlex->item(row - 1, ColName));
    }
    ShowDescription();
}

// With no current cell Qt returns -1, so this gives 0.
int frmOpenProject::CurrentRow() const { return vsFlex->currentRow() + 1; }

void frmOpenProject::SetCurrentRow(int row) {
    // NoUpdate moves the current cell without touching the selection; callers set the selection
    // separately with selectRow.
    vsFlex->setCurrentCell(row - 1, ColName, QItemSelectionModel::NoUpdate);
}

void frmOpenProject::ShowDescription() {
    txtDescr->setPlainText(QString::fromStdString(list_.Description(CurrentRow())));
}

void frmOpenProject::cmdOpen_Click() {
    std::vector<int> selected;
    // Selected rows are converted to the one-based numbers list_ uses; the dialog closes only if
    // Choose accepts.
    for (const QModelIndex& index : vsFlex->selectionModel()->selectedRows()) selected.push_back(index.row() + 1);
    if (list_.Choose(CurrentRow(), selected)) accept();
}

void frmOpenProject::cmdCancel_Click() {
    list_.Cancel();
    QDialog::reject();
}

// Escape and other rejects go through cmdCancel_Click, so list_.Cancel runs for them too.
void frmOpenProject::reject() { cmdCancel_Click(); }

void frmOpenProject::closeEvent(QCloseEvent* e) {
    // A close from the title bar also cancels the list.
    list_.Cancel();
    QDialog::closeEvent(e);
}

void frmOpenProject::cmdDelete_Click() {
    // Delete acts only in OpenMode, the one mode where FormMode leaves the button visible.
    if (list_.FormMode() != OpenMode) return;
    int row = CurrentRow();
    const int before = row;
    // Delete may change row to the row to show next. The table row removed is the one from before
    // the call, and a new row of 0 or less leaves nothing selected.
    if (!list_.Delete(row)) return;
    vsFlex->removeRow(before - 1);
    txtDescr->clear();
    if (row > 0) {
        SetCurrentRow(row);
        vsFlex->selectRow(row - 1);
    }
    ShowDescription();
}
