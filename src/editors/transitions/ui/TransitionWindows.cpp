/*
 * Builds the modal transition windows. TransitionsWindow owns the editor logic and the grid,
 * connects the grid's callbacks to that logic, and lays out the shared buttons; frmProbabilistic
 * and frmDeterministic add their own columns and commands. Each subclass constructor sets its
 * columns and then calls Form_Load, which loads the editor, builds the layout through MakeGrid,
 * and fills the rows through ShowGrid. After a command the grid is refilled with ShowRows when
 * rows may have been added or removed, and with RefreshRows when only texts change. closing_ lets
 * OK, Cancel and the close paths leave without asking QueryUnload a second time.
 */
#include "editors/transitions/ui/TransitionWindows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/model/Model.h"
#include "editors/transitions/ui/TransitionGridView.h"
#include "editors/transitions/ui/frmDispOpt.h"

// ---- shared ------------------------------------------------------------------------

TransitionsWindow::TransitionsWindow(std::unique_ptr<TransitionEditor> editor, int dispOptMode, QWidget* parent)
    : QDialog(parent), editor_(std::move(editor)), dispOptMode_(dispOptMode) {
    setModal(true);
    grid = new TransitionGridView(this);
    grid->commit = [this](int row, int col, const std::string& text) {
        // A false return makes the delegate reopen the cell with the refused text.
        if (!CommitCell(row, col, text)) return false;
        // The whole grid is refreshed so that any cell the logic changed shows its new text.
        grid->RefreshRows(Rows());
        return true;
    };
    // Any keystroke or list pick marks the editor dirty, before anything is committed.
    grid->editChanged = [this] { editor_->Dirty = true; };
    // The editor may adjust the widths it is given; the grid takes back the resized column's
    // value. SetWidthTwips sets sizing_, so this does not call userResized again.
    grid->userResized = [this](int col) {
        std::vector<int> widths = grid->WidthsTwips();
        editor_->ColumnResized(col, widths);
        grid->SetWidthTwips(col, widths[col]);
    };
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdApply = new QPushButton(QStringLiteral("&Apply"), this);
    cmdSorting = new QPushButton(QStringLiteral("&Sort..."), this);
    cmdOK->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &TransitionsWindow::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &TransitionsWindow::cmdCancel_Click);
    connect(cmdApply, &QPushButton::clicked, this, &TransitionsWindow::cmdApply_Click);
    connect(cmdSorting, &QPushButton::clicked, this, &TransitionsWindow::cmdSorting_Click);
    leftButtons = new QHBoxLayout;
    auto* buttons = new QHBoxLayout;
    buttons->addLayout(leftButtons);
    buttons->addStretch();
    // No button becomes the dialog's automatic default, so Enter goes to the grid instead of
    // pressing a button.
    for (QPushButton* b : {cmdSorting, cmdApply, cmdOK, cmdCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* main = new QVBoxLayout(this);
    main->addWidget(grid, 1);
    main->addLayout(buttons);
    resize(900, 480);
}

void TransitionsWindow::Form_Load() {
    // The editor loads first; the title, the layout and the rows are all taken from it afterwards.
    editor_->Load();
    setWindowTitle(QString::fromStdString(editor_->Caption()));
    MakeGrid();
    ShowGrid();
    grid->MakeCurrent(-1, 0);
    if (editor_->DeletingMode()) {
        // In deleting-class mode only OK and Cancel are left, along with the grid.
        cmdApply->setEnabled(false);
        cmdSorting->setEnabled(false);
    }
}

void TransitionsWindow::ApplyStoredWidths() {
    const auto& w = editor_->widths.widths;
    // Stored widths are applied by column index.
    for (std::size_t c = 0; c < w.size(); ++c) grid->SetWidthTwips(static_cast<int>(c), w[c]);
}

void TransitionsWindow::ShowGrid() {
    grid->ShowRows(Rows());
    if (editor_->widths.restored) ApplyStoredWidths();
    else grid->FitColumns();
    // Widening runs in both cases, so stored widths that are narrower than the current texts grow
    // to fit them.
    grid->WidenToText();
}

void TransitionsWindow::cmdOK_Click() {
    // A refused OK keeps the window open.
    if (!editor_->OK()) {
        // The save's defaults and the ages it put back show in the cells.
        grid->RefreshRows(Rows());
        return;
    }
    closing_ = true;
    accept();
}

void TransitionsWindow::cmdApply_Click() {
    // A successful Apply may lay the rows out again, so the grid is rebuilt; a refused one only
    // updates texts.
    if (editor_->Apply()) grid->ShowRows(Rows());
    else grid->RefreshRows(Rows());
}

void TransitionsWindow::cmdCancel_Click() {
    editor_->Cancel();
    // With closing_ set, the reject override goes straight to QDialog::reject without asking
    // QueryUnload.
    closing_ = true;
    QDialog::reject();
}

void TransitionsWindow::cmdSorting_Click() {
    // The editor runs the sort dialog through this callback and returns true once it has refilled
    // the rows. dispOptMode_ selects the settings section of the sort keys.
    const bool refilled = editor_->SortCommand([this] {
        return ShowSortOptions(this, dispOptMode_, SortLabels()).has_value();
    });
    if (!refilled) return;
    MakeGrid();
    ShowGrid();
}

void TransitionsWindow::closeEvent(QCloseEvent* e) {
    // Once closing_ is set, a later close passes without asking again.
    if (closing_ || editor_->QueryUnload()) {
        closing_ = true;
        e->accept();
        QDialog::closeEvent(e);
    } else {
        e->ignore();
    }
}

// Escape and the close box ask the same question.
void TransitionsWindow::reject() {
    if (closing_) return QDialog::reject();
    if (!editor_->QueryUnload()) return;
    closing_ = true;
    QDialog::reject();
}

// ---- frmProbabilistic ------------------------------------------------------------------

frmProbabilistic::frmProbabilistic(int16_t deletingClass, QWidget* parent)
    : TransitionsWindow(std::make_unique<ProbTransitionsEditor>(deletingClass), 0, parent) {
    fraProbabilistic = new QFrame(this);
    cmdNewDist = new QPushButton(QStringLiteral("&New"), this);
    cmdCopyDist = new QPushButton(QStringLiteral("&Copy"), this);
    cmdDeleteDist = new QPushButton(QStringLiteral("&Delete"), this);
    chkDisplayAges = new QCheckBox(QStringLiteral("Ages"), this);
    chkDisplayTSD = new QCheckBox(QStringLiteral("TSD"), this);
    for (QPushButton* b : {cmdNewDist, cmdCopyDist, cmdDeleteDist}) {
        b->setAutoDefault(false);
        leftButtons->addWidget(b);
    }
    leftButtons->addWidget(chkDisplayAges);
    leftButtons->addWidget(chkDisplayTSD);
    connect(cmdNewDist, &QPushButton::clicked, this, &frmProbabilistic::cmdNewDist_Click);
    connect(cmdCopyDist, &QPushButton::clicked, this, &frmProbabilistic::cmdCopyDist_Click);
    connect(cmdDeleteDist, &QPushButton::clicked, this, &frmProbabilistic::cmdDeleteDist_Click);
    connect(chkDisplayAges, &QCheckBox::clicked, this, &frmProbabilistic::chkDisplayAges_Click);
    connect(chkDisplayTSD, &QCheckBox::clicked, this, &frmProbabilistic::chkDisplayTSD_Click);

    // The columns and shownText are set before Form_Load, because MakeGrid indexes by column and
    // the first ShowRows maps the cell texts.
    grid->SetColumns(std::vector<GridColumn>(kProbColumns.begin(), kProbColumns.end()));
    grid->shownText = [this](int col, const std::string& cell) { return prob().grid.Shown(col, cell); };
    Form_Load();
    // The boxes reflect the options that the editor's load read.
    chkDisplayAges->setChecked(prob().ShowAges);
    chkDisplayTSD->setChecked(prob().ShowTSD);
    if (editor_->DeletingMode()) {
        cmdNewDist->setEnabled(false);
        cmdCopyDist->setEnabled(false);
    }
}

const std::vector<GridRow>& frmProbabilistic::Rows() const {
    // The cast holds because the constructor always creates a ProbTransitionsEditor.
    return static_cast<const ProbTransitionsEditor&>(*editor_).grid.rows;
}

bool frmProbabilistic::CommitCell(int row, int col, const std::string& text) {
    return prob().grid.CommitEdit(row, col, text);
}

void frmProbabilistic::MakeGrid() {
    // The lists are set again on each call, so the type list follows the logic's current list.
    grid->SetList(pcType, prob().grid.typeList);
    grid->SetList(pcKeepAge, KeepAgeList());
    // The DistID column is set to 300 twips on every layout.
    grid->SetWidthTwips(pcDistID, 300);
    for (int c = 0; c < ProbColumnCount; ++c) grid->SetColumnShown(c, ProbColumnShown(c, prob().ShowAges, prob().ShowTSD));
}

void frmProbabilistic::cmdNewDist_Click() {
    prob().NewDist();
    grid->ShowRows(Rows());
    // The cursor lands on the type cell at rowCount minus gNumRegions. For example, 12 rows and 3
    // regions give row 9.
    grid->MakeCurrent(grid->rowCount() - model().gNumRegions, pcType);
}

void frmProbabilistic::cmdCopyDist_Click() {
    // The current row is -1 when there is none; a false result leaves the grid untouched.
    if (!prob().CopyDist(grid->CurrentDataRow())) return;
    grid->ShowRows(Rows());
    grid->MakeCurrent(grid->rowCount() - model().gNumRegions, pcType);
}

void frmProbabilistic::cmdDeleteDist_Click() {
    if (prob().DeleteDist(grid->CurrentDataRow())) grid->ShowRows(Rows());
}

void frmProbabilistic::chkDisplayAges_Click() {
    prob().ShowAges = chkDisplayAges->isChecked();
    // The current widths are saved together with the options before the layout changes.
    prob().SaveDisplayOptions(grid->WidthsTwips());
    MakeGrid();
}

void frmProbabilistic::chkDisplayTSD_Click() {
    prob().ShowTSD = chkDisplayTSD->isChecked();
    prob().SaveDisplayOptions(grid->WidthsTwips());
    MakeGrid();
}

// ---- frmDeterministic ------------------------------------------------------------------

frmDeterministic::frmDeterministic(int16_t deletingClass, QWidget* parent)
    : TransitionsWindow(std::make_unique<DetermTransitionsEditor>(deletingClass), 2, parent) {
    // The deterministic columns are fixed, so MakeGrid has nothing to rebuild and all columns stay
    // shown.
    grid->SetColumns(std::vector<GridColumn>(kDetermColumns.begin(), kDetermColumns.end()));
    resize(640, 480);
    Form_Load();
}

const std::vector<GridRow>& frmDeterministic::Rows() const {
    return static_cast<const DetermTransitionsEditor&>(*editor_).grid.rows;
}

bool frmDeterministic::CommitCell(int row, int col, const std::string& text) {
    return determ().grid.CommitEdit(row, col, text);
}

void frmDeterministic::MakeGrid() {}
