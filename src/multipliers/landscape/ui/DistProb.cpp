/*
 * A Qt dialog for disturbance probability multipliers. The DistProbEditor ed_ holds the grid's
 * contents and rules, and this window relays user actions to it and redraws from it in ShowEditor.
 * Every handler goes through Run, which reports exceptions and then refreshes the grid when the
 * editor is loaded. DistProbGrid adds two hooks, beforeEdit and deleteReleased, which the
 * constructor wires to the editor. gDistProb keeps at most one window open at a time.
 */
#include "multipliers/landscape/ui/DistProb.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/ProjectWindowJoin.h"
#include "core/ErrorReport.h"
#include "core/ui/MainForm.h"
#include "run/ui/frmTimeIntervals.h"

namespace {
// A QPointer becomes null once the window deletes itself on close, so MenuChProb_Click then builds
// a new one.
QPointer<DistProb> gDistProb;
}

// Returning false refuses the edit. The hook is asked only for a trigger the grid allows.
bool DistProbGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Only a starting edit asks; the running editor is left alone.
    if (state() != EditingState && (trigger & editTriggers()) && beforeEdit &&
        !beforeEdit(index.row(), index.column()))
        return false;
    return QTableWidget::edit(index, trigger, event);
}

void DistProbGrid::keyReleaseEvent(QKeyEvent* e) {
    // The current cell goes to the hook before the base class handles the key.
    if (e->key() == Qt::Key_Delete && deleteReleased) deleteReleased(currentRow(), currentColumn());
    QTableWidget::keyReleaseEvent(e);
}

DistProb::DistProb(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DistProb"));
    setWindowTitle(QStringLiteral("Disturbance Probability Multipliers"));
    // Edits the project in memory: the project is not closed or replaced under it.
    JoinProjectWindows(this, {});
    // Deleted on close, so the next opening starts with a fresh window and editor.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* bar = new QMenuBar(this);
    MenuFile = bar->addMenu(QStringLiteral("&File"));
    MenuFileSave = MenuFile->addAction(QStringLiteral("&Save Multipliers"));
    MenuFileLoad = MenuFile->addAction(QStringLiteral("&Load Multipliers"));
    MenuView = bar->addMenu(QStringLiteral("&View"));
    MenuViewRegions = MenuView->addAction(QStringLiteral("Show Regions"));
    MenuViewDists = MenuView->addAction(QStringLiteral("Show All Disturbances"));
    MenuViewIntervals = MenuView->addAction(QStringLiteral("Show Time Intervals"));
    MenuSet = bar->addMenu(QStringLiteral("&Time Intervals"));
    MenuSetInt = MenuSet->addAction(QStringLiteral("Set &Intervals"));
    MenuRemInt = MenuSet->addAction(QStringLiteral("Remove Intervals"));

    InstructLabel = new QLabel(this);
    InstructLabel->setWordWrap(true);
    gridDist = new DistProbGrid(this);
    gridDist->setObjectName(QStringLiteral("gridDist"));
    gridDist->horizontalHeader()->hide();
    gridDist->verticalHeader()->hide();
    gridDist->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    chkUseMults = new QCheckBox(QStringLiteral("Use Multipliers"), this);
    OKBut = new QPushButton(QStringLiteral("OK"), this);
    CancelBut = new QPushButton(QStringLiteral("Cancel"), this);
    ApplyBut = new QPushButton(QStringLiteral("Apply"), this);
    cmdReset = new QPushButton(QStringLiteral("Reset"), this);
    // With autoDefault off, Enter in the grid does not press one of these buttons.
    for (QPushButton* b : {OKBut, CancelBut, ApplyBut, cmdReset}) b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkUseMults);
    buttons->addStretch();
    for (QPushButton* b : {OKBut, ApplyBut, cmdReset, CancelBut}) buttons->addWidget(b);
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(bar);
    top->addWidget(InstructLabel);
    top->addWidget(gridDist, 1);
    top->addLayout(buttons);

    connect(OKBut, &QPushButton::clicked, this, &DistProb::OKBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &DistProb::CancelBut_Click);
    connect(ApplyBut, &QPushButton::clicked, this, &DistProb::ApplyBut_Click);
    connect(cmdReset, &QPushButton::clicked, this, &DistProb::cmdReset_Click);
    // Writes straight into the editor, without Run and without a refresh.
    connect(chkUseMults, &QCheckBox::toggled, this, [this](bool on) { ed_.UseMults = on; });
    // itemChanged also fires on programmatic setText. ShowEditor blocks signals and sets filling_
    // so that a refill is not taken for an edit.
    connect(gridDist, &QTableWidget::itemChanged, this, &DistProb::gridDist_AfterEdit);
    gridDist->beforeEdit = [this](int row, int col) {
        bool ok = false;
        // Only asks: the grid is not refilled while its editor opens.
        Run("gridDist_BeforeEdit", [&] { ok = ed_.BeforeEdit(row, col); }, false);
        return ok;
    };
    gridDist->deleteReleased = [this](int row, int col) {
        Run("gridDist_KeyUp", [&] { ed_.DeleteKey(row, col); });
    };
    using Editor = landscape::DistProbEditor;
    // Binds a menu action to an editor member through Run, passing the handler name for error
    // reports.
    auto menu = [this](QAction* item, const char* handler, void (Editor::*command)()) {
        connect(item, &QAction::triggered, this, [this, handler, command] { Run(handler, [&] { (ed_.*command)(); }); });
    };
    menu(MenuFileSave, "MenuFileSave_Click", &Editor::MenuFileSave_Click);
    menu(MenuFileLoad, "MenuFileLoad_Click", &Editor::MenuFileLoad_Click);
    menu(MenuViewRegions, "MenuViewRegions_Click", &Editor::MenuViewRegions_Click);
    menu(MenuViewDists, "MenuViewDists_Click", &Editor::MenuViewDists_Click);
    menu(MenuViewIntervals, "MenuViewIntervals_Click", &Editor::MenuViewIntervals_Click);
    menu(MenuRemInt, "MenuRemInt_Click", &Editor::MenuRemInt_Click);
    connect(MenuSetInt, &QAction::triggered, this, [this] {
        Run("MenuSetInt_Click", [&] {
            // The editor gets a callback that shows the interval dialog modally in "Dist" mode and
            // returns whether it changed anything.
            ed_.MenuSetInt_Click([this] {
                frmTimeInts f(this);
                f.FormMode("Dist");
                f.exec();
                return f.Modified();
            });
        });
    });

    InstructLabel->setText(QStringLiteral(
        "\nEnter a multiplier which will apply to all regions and disturbances. Multipliers can also be entered for "
        "individual regions or disturbances.\nUse the min and max column to enter a target min and max area "
        "disturbed. A value less than 0 means that part of the target is not applied."));
    Run("Form_Load", [&] { ed_.Form_Load(); });
    // Width is at least 640, or the total column width plus a 40-pixel margin.
    resize(std::max(640, gridDist->horizontalHeader()->length() + 40), 480);
}

template <class F>
void DistProb::Run(const char* handler, F&& f, bool refresh) {
    try {
        f();
    } catch (const std::exception& e) {
        ShowError(e, "DistProb", handler);
    }
    if (refresh && ed_.Loaded) ShowEditor();
}

void DistProb::ShowEditor() {
    filling_ = true;
    const QSignalBlocker block(gridDist);
    gridDist->setUpdatesEnabled(false);
    const int cols = ed_.Cols();
    // Spans are cleared before merging again, because the columns or headers may have changed.
    gridDist->clearSpans();
    gridDist->setColumnCount(cols);
    gridDist->setRowCount(ed_.LastRow() + 1);
    const QColor fixed = palette().color(QPalette::Button);
    // Reuses the cell's item or creates one, so every cell has an item to set.
    auto cell = [&](int r, int c) {
        QTableWidgetItem* item = gridDist->item(r, c);
        if (!item) {
            item = new QTableWidgetItem;
            gridDist->setItem(r, c, item);
        }
        return item;
    };
    // Header rows: row 0 merges equal neighbours, each column merges down
    // where both rows say the same.
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < 2; ++r) {
            QTableWidgetItem* item = cell(r, c);
            item->setText(QString::fromStdString(r == 0 ? ed_.Header0[c] : ed_.Header1[c]));
            item->setFlags(Qt::ItemIsEnabled);
            item->setBackground(fixed);
        }
    }
    // Equal row-0 neighbours merge only to the right of LastTypeCol: if columns 5 to 7 share a
    // heading past it, row 0 spans three. A lone column whose two heading rows match spans both
    // rows.
    for (int c = 0; c < cols;) {
        int end = c + 1;
        while (end < cols && ed_.Header0[end] == ed_.Header0[c] && c > ed_.LastTypeCol) ++end;
        if (ed_.Header0[c] == ed_.Header1[c] && end == c + 1)
            gridDist->setSpan(0, c, 2, 1);
        else if (end > c + 1)
            gridDist->setSpan(0, c, 1, end - c);
        c = end;
    }
    // Data rows start at 2. The first two columns are fixed and not editable, group rows are bold,
    // and Collapsed hides every non-group row.
    for (int r = 2; r <= ed_.LastRow(); ++r) {
        const landscape::DistProbRow& row = ed_.Row(r);
        QFont f = gridDist->font();
        f.setBold(row.Group);
        for (int c = 0; c < cols; ++c) {
            QTableWidgetItem* item = cell(r, c);
            item->setText(QString::fromStdString(row.Cells[c]));
            item->setFont(f);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (c >= 2) flags |= Qt::ItemIsEditable;
            if (c < 2) item->setBackground(fixed);
            item->setFlags(flags);
        }
        gridDist->setRowHidden(r, ed_.Collapsed && !row.Group);
    }
    // Columns 3..LastTypeCol-2 follow RegionsHidden, and from LastTypeCol-1 on columns are always
    // shown.
    for (int c = 3; c <= ed_.LastTypeCol - 2 && c < cols; ++c) gridDist->setColumnHidden(c, ed_.RegionsHidden);
    for (int c = ed_.LastTypeCol - 1; c < cols; ++c) gridDist->setColumnHidden(c, false);
    gridDist->resizeColumnsToContents();
    gridDist->setUpdatesEnabled(true);

    // If the state changes, setChecked emits toggled, which writes the same value back into ed_.
    chkUseMults->setChecked(ed_.UseMults);
    MenuViewRegions->setText(QString::fromStdString(ed_.MenuViewRegions));
    MenuViewDists->setText(QString::fromStdString(ed_.MenuViewDists));
    MenuViewIntervals->setText(QString::fromStdString(ed_.MenuViewIntervals));
    MenuRemInt->setEnabled(ed_.MenuRemIntEnabled);
    filling_ = false;
}

void DistProb::gridDist_AfterEdit(QTableWidgetItem* item) {
    // Refills and the two heading rows are ignored.
    if (filling_ || !item) return;
    const int row = item->row(), col = item->column();
    if (row < 2) return;
    Run("gridDist_AfterEdit", [&] {
        // The cell text passes through ValidateEdit before the editor stores it.
        ed_.AfterEdit(row, col, landscape::DistProbEditor::ValidateEdit(item->text().toStdString()));
    });
}

void DistProb::OKBut_Click() {
    bool close = false;
    Run("OKBut_Click", [&] { close = ed_.OKBut_Click(); });
    // The window closes only when the editor says so. An exception leaves it open.
    if (close) this->close();
}

void DistProb::CancelBut_Click() {
    Run("CancelBut_Click", [&] { ed_.CancelBut_Click(); });
    // Closes even when the editor's cancel throws.
    close();
}

void DistProb::ApplyBut_Click() {
    bool close = false;
    Run("ApplyBut_Click", [&] { close = ed_.ApplyBut_Click(); });
    if (close) this->close();
}

void DistProb::cmdReset_Click() {
    Run("cmdReset_Click", [&] { ed_.cmdReset_Click(); });
}

// Null when no window is open.
DistProb* DistProbWindow() { return gDistProb; }

void MenuChProb_Click(MainForm& form) {
    // Reuses the open window and brings it to the front.
    if (!gDistProb) gDistProb = new DistProb(&form);
    gDistProb->show();
    gDistProb->raise();
    gDistProb->activateWindow();
}
