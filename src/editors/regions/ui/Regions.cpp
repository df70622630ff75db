#include "editors/regions/ui/Regions.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/ProjectWindowJoin.h"
#include "core/model/Model.h"

namespace {

// Long array work shows the hourglass.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

Regions::Regions(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Regions"));
    auto* Frame1 = new QGroupBox(QStringLiteral("&Region name"), this);
    vsFlex = new QTableWidget(Frame1);
    vsFlex->setColumnCount(2);
    vsFlex->horizontalHeader()->hide();
    vsFlex->verticalHeader()->hide();
    vsFlex->horizontalHeader()->setStretchLastSection(true);
    vsFlex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsFlex->setSelectionBehavior(QAbstractItemView::SelectRows);
    vsFlex->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(vsFlex);

    cmdNew = new QPushButton(QStringLiteral("&New..."), this);
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), this);
    cmdRename = new QPushButton(QStringLiteral("R&ename..."), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOK->setDefault(true);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {cmdNew, cmdDelete, cmdRename}) side->addWidget(b);
    side->addStretch();
    side->addWidget(cmdOK);
    side->addWidget(cmdCancel);
    auto* top = new QHBoxLayout(this);
    top->addWidget(Frame1);
    top->addLayout(side);

    connect(cmdNew, &QPushButton::clicked, this, &Regions::cmdNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &Regions::cmdDelete_Click);
    connect(cmdRename, &QPushButton::clicked, this, &Regions::cmdRename_Click);
    connect(cmdOK, &QPushButton::clicked, this, &Regions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Regions::cmdCancel_Click);
    connect(vsFlex, &QTableWidget::cellDoubleClicked, this, &Regions::vsFlex_DblClick);

    // Form_Load
    editor_.Form_Load();
    vsFlex->setColumnHidden(0, true);
    LoadGrid();
    if (vsFlex->rowCount() > 0) SelectRow(0);
    resize(420, 300);
}

void Regions::LoadGrid() {
    const Model& m = model();
    vsFlex->clearContents();
    vsFlex->setRowCount(std::max<int>(m.gNumRegions, 0));
    for (int i = 1; i <= m.gNumRegions; ++i) {
        vsFlex->setItem(i - 1, 0, new QTableWidgetItem(QString::number(i)));
        const std::string name = m.gRegionNames.InRange(i) ? m.gRegionNames(i) : std::string();
        vsFlex->setItem(i - 1, 1, new QTableWidgetItem(QString::fromStdString(name)));
    }
    cmdDelete->setEnabled(RegionsEditor::DeleteEnabled());
}

void Regions::SelectRow(int row) {
    if (row < 0 || row >= vsFlex->rowCount()) return;
    vsFlex->setCurrentCell(row, 1);
    vsFlex->selectRow(row);
}

int Regions::CurrentRow() const {
    // The hidden number column tells which region a row stands for.
    const int row = vsFlex->currentRow();
    const QTableWidgetItem* item = row >= 0 ? vsFlex->item(row, 0) : nullptr;
    return item ? item->text().toInt() - 1 : -1;
}

void Regions::cmdNew_Click() {
    {
        WaitCursor wait;
        editor_.cmdNew_Click();
    }
    const int row = CurrentRow();
    LoadGrid();
    SelectRow(row);
    cmdOK->setFocus();
}

void Regions::cmdDelete_Click() {
    {
        WaitCursor wait;
        editor_.cmdDelete_Click(CurrentRow());
    }
    LoadGrid();
    SelectRow(0);
    cmdOK->setFocus();
}

void Regions::cmdRename_Click() {
    const int row = CurrentRow();
    editor_.cmdRename_Click(row);
    LoadGrid();
    SelectRow(row);
    cmdOK->setFocus();
}

void Regions::vsFlex_DblClick() {
    const int row = CurrentRow();
    editor_.vsFlex_DblClick(row);
    LoadGrid();
    SelectRow(row);
}

void Regions::cmdOK_Click() {
    editor_.cmdOK_Click();
    close();
}

void Regions::cmdCancel_Click() {
    {
        WaitCursor wait;
        editor_.cmdCancel_Click();
    }
    close();
}

void Regions::reject() { cmdCancel_Click(); }

void Regions::closeEvent(QCloseEvent* e) {
    bool stay = false;
    {
        WaitCursor wait;
        stay = editor_.Form_QueryUnload();
    }
    if (stay) {
        e->ignore();
        return;
    }
    e->accept();
    done(QDialog::Accepted);
}

void ShowRegionsWindow(QWidget* owner) {
    static QPointer<Regions> open;
    if (!open) {
        open = new Regions(owner);
        open->setAttribute(Qt::WA_DeleteOnClose);
        open->setModal(false);
        // Holds a backup of the project's regions: the project is not
        // closed or replaced under it.
        JoinProjectWindows(open, {});
    }
    open->show();
    open->raise();
    open->activateWindow();
    ShowCurrentRegionLabel();
}
