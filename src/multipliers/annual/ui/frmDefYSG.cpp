/*
 * Builds the year sequence group editor and the two small dialogs it opens. frmDefYSG shows the
 * grid of an annual::YsgEditor in an AnnualGrid, passes keys, clicks and commands to the editor,
 * and repaints through Refresh after each one. Grid rows are 0-based in Qt and 1-based in the
 * editor. Assign and the summary both set gCurrentYSG to the row and then refresh the counts.
 * frmAddDist edits the same editor through AssignDisturbances, keeping what is selected in each
 * disturbance group, and frmSumDist lists names and can offer Assign.
 */
#include "multipliers/annual/ui/frmDefYSG.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "multipliers/annual/ui/AnnualGrid.h"

frmDefYSG::frmDefYSG(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Define Year Sequence Groups (YSG)"));
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    MenuFileLoad = file->addAction(QStringLiteral("Load"));
    MenuFileSave = file->addAction(QStringLiteral("Save"));
    file->addSeparator();
    MenuFileMult = file->addAction(QStringLiteral("Define multipliers"));
    MenuFileExit = file->addAction(QStringLiteral("Exit"));
    QMenu* gridMenu = bar->addMenu(QStringLiteral("&Grid"));
    MenuGridAdd = gridMenu->addAction(QStringLiteral("Add row"));
    MenuGridDelete = gridMenu->addAction(QStringLiteral("Delete current row"));
    MenuGridRecalc = gridMenu->addAction(QStringLiteral("Recalculate all rows"));

    auto* labInstruct = new QLabel(this);
    labInstruct->setWordWrap(true);
    labInstruct->setText(QStringLiteral(
        "Enter the different Year Sequence Groups in the grid below. Use the first column for entering the name of "
        "a group. The following five columns are for entering the percent of the time that a timestep is of a "
        "given type. The last column gives the number of disturbance types that are part of this group. To add "
        "disturbances, click on the 'Assign disturbances' button."));
    gridYSG = new AnnualGrid(this);
    gridYSG->SetColumns({1400, 800, 800, 800, 800, 800, 800, 800},
                        {Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                         Qt::AlignRight | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                         Qt::AlignRight | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignCenter});
    AssignButton = new QPushButton(QStringLiteral("Assign &disturbances"), this);
    RecalcButton = new QPushButton(QStringLiteral("&Recalc."), this);
    AddButton = new QPushButton(QStringLiteral("&Add row"), this);
    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    for (auto* b : {AssignButton, RecalcButton, AddButton}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* lay = new QVBoxLayout(this);
    lay->setMenuBar(bar);
    lay->addWidget(labInstruct);
    lay->addWidget(gridYSG, 1);
    lay->addLayout(buttons);
    resize(900, 420);

    // The editor is opened before the first Refresh, and the delete command starts in whatever
    // state the editor's deleteEnabled flag sets.
    ed_.Open();
    MenuGridDelete->setEnabled(ed_.deleteEnabled);
    Refresh();

    // Every key goes to the editor first, and the grid is then repainted from the editor's state.
    gridYSG->onKey = [this](QKeyEvent* e) {
        AnnualGridKey(ed_, e);
        Refresh();
    };
    connect(gridYSG, &QTableWidget::cellClicked, this, [this](int r, int c) {
        // r + 1 turns the grid's 0-based row into the editor's row. Any click enables Delete and
        // Assign.
        ed_.CellClick(r + 1, c);
        MenuGridDelete->setEnabled(true);
        AssignButton->setEnabled(true);
        Refresh();
    });
    connect(gridYSG, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        // Only a double click in the disturbance-count column opens the summary for that row.
        if (c == annual::YsgEditor::kColDists) ShowSummary(r + 1);
    });
    connect(AssignButton, &QPushButton::clicked, this, &frmDefYSG::AssignButton_Click);
    auto recalc = [this] {
        ed_.Recalc();
        Refresh();
    };
    auto add = [this] {
        ed_.AddRow();
        Refresh();
    };
    connect(RecalcButton, &QPushButton::clicked, this, recalc);
    connect(MenuGridRecalc, &QAction::triggered, this, recalc);
    connect(AddButton, &QPushButton::clicked, this, add);
    connect(MenuGridAdd, &QAction::triggered, this, add);
    connect(MenuGridDelete, &QAction::triggered, this, [this] {
        // The editor's current row is selected before it is deleted; row 0 means there is no
        // current row.
        if (ed_.row >= 1) gridYSG->selectRow(ed_.row - 1);
        ed_.DeleteCurrentRow();
        Refresh();
    });
    connect(OKButton, &QPushButton::clicked, this, &frmDefYSG::OKButton_Click);
    // Exit runs the same checks as OK, so the groups are validated rather than discarded.
    connect(MenuFileExit, &QAction::triggered, this, &frmDefYSG::OKButton_Click);
    connect(MenuFileMult, &QAction::triggered, this, [this] {
        // The flag is set before OK. openMultipliers becomes true only if OK succeeds, but
        // ed_.defineMults stays true either way.
        ed_.defineMults = true;
        OKButton_Click();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(MenuFileSave, &QAction::triggered, this, [this] { ed_.MenuFileSave_Click(); });
    connect(MenuFileLoad, &QAction::triggered, this, [this] {
        ed_.MenuFileLoad_Click();
        Refresh();
    });
}

void frmDefYSG::Refresh() { gridYSG->Show(ed_.grid, ed_.row, ed_.col); }

void frmDefYSG::OKButton_Click() {
    // When the editor rejects the grid, the dialog repaints and stays open.
    if (!ed_.OK()) {
        Refresh();
        return;
    }
    openMultipliers = ed_.defineMults;
    accept();
}

void frmDefYSG::AssignButton_Click() {
    // The current row becomes the group that frmAddDist edits.
    ed_.gCurrentYSG = static_cast<I16>(ed_.row);
    frmAddDist dlg(ed_, this);
    dlg.exec();
    // The counts are refreshed whether the dialog ended with OK or with Cancel.
    ed_.RefreshCounts();
    Refresh();
}

void frmDefYSG::ShowSummary(int row) {
    ed_.gCurrentYSG = static_cast<I16>(row);
    frmSumDist sum(ed_.MemberNames(row), true, this);
    sum.exec();
    // Assign in the summary opens the add dialog for the same group.
    if (sum.assignChosen) {
        frmAddDist dlg(ed_, this);
        dlg.exec();
    }
    ed_.RefreshCounts();
    Refresh();
}

// ---------------------------------------------------------------------------

frmAddDist::frmAddDist(annual::YsgEditor& ed, QWidget* parent) : QDialog(parent), logic_(ed) {
    setWindowTitle(QStringLiteral("Add Disturbance Types"));
    listGroup = new QListWidget(this);
    lstDistType = new QListWidget(this);
    lstDistType->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* summary = new QPushButton(QStringLiteral("&Summary"), this);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Disturbance Group"), this));
    left->addWidget(listGroup);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Disturbance Type"), this));
    right->addWidget(lstDistType);
    lists->addLayout(left);
    lists->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(summary);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Select one or more disturbance agents to be part of this YSG"), this));
    lay->addLayout(lists);
    lay->addLayout(buttons);

    // Open fills listGroup, and each item carries its group number as item data for
    // listGroup_Click.
    logic_.Open();
    const Model& m = model();
    for (int g : logic_.listGroup) {
        auto* item = new QListWidgetItem(QString::fromStdString(m.gTransGroupNames(g)), listGroup);
        item->setData(Qt::UserRole, g);
    }
    connect(listGroup, &QListWidget::itemClicked, this, [this] { listGroup_Click(); });
    connect(summary, &QPushButton::clicked, this, [this] {
        frmSumDist sum(logic_.SummaryNames(), false, this);
        sum.exec();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // The visible list's selection is stored before OK, or changes in the current group would
        // be lost.
        StoreSelection();
        logic_.OK();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies the selections by position up to the shorter of the two lists, so the widget list must
// keep the order of logic_.lstDistType.
void frmAddDist::StoreSelection() {
    for (int i = 0; i < lstDistType->count() && i < static_cast<int>(logic_.lstDistType.size()); ++i)
        logic_.lstDistType[static_cast<size_t>(i)].selected = lstDistType->item(i)->isSelected();
}

void frmAddDist::listGroup_Click() {
    QListWidgetItem* cur = listGroup->currentItem();
    if (!cur) return;
    // The outgoing group's selections are saved before the list is rebuilt, because clear() would
    // drop them.
    StoreSelection();
    const auto& entries = logic_.ChooseGroup(cur->data(Qt::UserRole).toInt());
    lstDistType->clear();
    for (const auto& e : entries) {
        auto* item = new QListWidgetItem(QString::fromStdString(e.name), lstDistType);
        item->setData(Qt::UserRole, e.type);
        item->setSelected(e.selected);
    }
}

frmSumDist::frmSumDist(const std::vector<std::string>& names, bool showAssign, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Disturbance Summary"));
    ListDist = new QListWidget(this);
    for (const auto& n : names) ListDist->addItem(QString::fromStdString(n));
    AssignButton = new QPushButton(QStringLiteral("&Asssign"), this);
    // Assign shows only when showAssign is true: ShowSummary passes true, and the add dialog's
    // Summary button passes false.
    AssignButton->setVisible(showAssign);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* lay = new QVBoxLayout(this);
    auto* label = new QLabel(
        QStringLiteral("The following are the disturbance types that are currently part of the selected YSG."), this);
    label->setWordWrap(true);
    lay->addWidget(label);
    lay->addWidget(ListDist);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AssignButton);
    buttons->addStretch();
    buttons->addWidget(ok);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(AssignButton, &QPushButton::clicked, this, [this] {
        assignChosen = true;
        accept();
    });
}
