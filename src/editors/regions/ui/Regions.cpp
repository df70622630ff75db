/*
 * A Qt dialog that lists the regions and hands each button to a RegionsEditor, which changes the
 * model at once; the dialog itself only reloads the list and restores the selection. It records
 * the diagram window of the project it opened on. Once that project is gone, every slot and the
 * close path skip the editor, so a copy taken from a former project is never put back. Closing
 * always passes through closeEvent, and ShowRegionsWindow reuses the open dialog rather than
 * making a second.
 */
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
#include "core/ProjectWindowRegistry.h"
#include "core/model/Model.h"
#include "core/ui/MainForm.h"
#include "diagram/DiagramState.h"

namespace {

// Long array work shows the hourglass.
struct WaitCursor {
    // Set in the constructor and undone in the destructor, so the cursor returns even when the
    // work throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The one Regions window, while it is open.
QPointer<Regions>& OpenRegions() {
    // A QPointer becomes null by itself once the dialog is deleted.
    static QPointer<Regions> open;
    return open;
}

}  // namespace

Regions::Regions(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Regions"));
    auto* Frame1 = new QGroupBox(QStringLiteral("&Region name"), this);
    vsFlex = new QTableWidget(Frame1);
    // Column 0 holds the region number and is hidden later; column 1 holds the name.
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

    diagramAtOpen_ = diagram().window;
    diagramObject_ = dynamic_cast<QObject*>(diagramAtOpen_);
    // The diagram's destruction closes this window at once through Abandon.
    if (diagramObject_) connect(diagramObject_, &QObject::destroyed, this, &Regions::Abandon);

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
    // Rechecked on each reload, since New and Delete change the count.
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
    // Returns the 0-based row the editor expects, or -1 when no row is current; the editor ignores
    // -1.
    return item ? item->text().toInt() - 1 : -1;
}

bool Regions::ProjectGone() const {
    if (abandoned_) return true;
    // A window opened without a diagram counts as gone only after Abandon.
    if (!diagramAtOpen_) return false;
    return diagramObject_.isNull() || diagram().window != diagramAtOpen_;
}

void Regions::Abandon() {
    // The flag is set before close(), so closeEvent takes the abandoned path and leaves the model
    // alone.
    abandoned_ = true;
    close();
}

bool Regions::AbandonedForGoneProject() {
    if (!ProjectGone()) return false;
    Abandon();
    return true;
}

void Regions::cmdNew_Click() {
    if (AbandonedForGoneProject()) return;
    {
        WaitCursor wait;
        editor_.cmdNew_Click();
    }
    // Read before the reload clears the table, so the same row can be selected again.
    const int row = CurrentRow();
    LoadGrid();
    SelectRow(row);
    cmdOK->setFocus();
}

void Regions::cmdDelete_Click() {
    if (AbandonedForGoneProject()) return;
    {
        WaitCursor wait;
        editor_.cmdDelete_Click(CurrentRow());
    }
    LoadGrid();
    // The rows after a deleted one are renumbered, so the selection goes back to the first row.
    SelectRow(0);
    cmdOK->setFocus();
}

void Regions::cmdRename_Click() {
    if (AbandonedForGoneProject()) return;
    const int row = CurrentRow();
    editor_.cmdRename_Click(row);
    LoadGrid();
    SelectRow(row);
    cmdOK->setFocus();
}

void Regions::vsFlex_DblClick() {
    if (AbandonedForGoneProject()) return;
    const int row = CurrentRow();
    editor_.vsFlex_DblClick(row);
    LoadGrid();
    SelectRow(row);
}

void Regions::cmdOK_Click() {
    if (AbandonedForGoneProject()) return;
    editor_.cmdOK_Click();
    // KeepChanges has cleared Dirty, so the close that follows asks nothing.
    close();
}

void Regions::cmdCancel_Click() {
    if (AbandonedForGoneProject()) return;
    bool restored = false;
    {
        WaitCursor wait;
        restored = editor_.cmdCancel_Click();
    }
    // A successful restore clears Dirty, so closing asks nothing; after a failure the window stays
    // open.
    if (restored) close();
}

// Escape and every other reject go through Cancel, so the copy is put back instead of the dialog
// just hiding.
void Regions::reject() { cmdCancel_Click(); }

void Regions::closeEvent(QCloseEvent* e) {
    if (ProjectGone()) {
        abandoned_ = true;
        e->accept();
        // The project is gone, so the model is not touched and no question is asked.
        done(QDialog::Rejected);
        return;
    }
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

void ShowRegionsWindow(MainForm* owner) {
    QPointer<Regions>& open = OpenRegions();
    if (open && open->ProjectGone()) {
        open->Abandon();
        // With WA_DeleteOnClose, close() defers the deletion, so the pointer is cleared by hand to
        // let a new window be made at once.
        open = nullptr;
    }
    if (!open) {
        // Its copy is put back on Cancel: no other window may write the
        // model meanwhile, and no command may write the model or the database.
        if (!ProjectWindowsAllow(ProjectChange::ModelCopied)) return;
        open = new Regions(owner);
        open->setAttribute(Qt::WA_DeleteOnClose);
        open->setModal(false);
        JoinProjectWindows(open, {HoldsModelCopy, {}, {}});
    }
    // A window that is already open is only brought to the front and keeps its original backup.
    open->show();
    open->raise();
    open->activateWindow();
    ShowCurrentRegionLabel();
}
