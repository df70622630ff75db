/*
 * Builds the year-type multiplier editor: an AnnualGrid that shows an annual::YsgEditor-style
 * editor's grid. Keys and clicks go to the editor and are followed by Refresh, so the grid always
 * shows the editor's row, column and cells. Load repaints after reading, but Save does not. Cancel
 * and File > Exit both reject, and OK accepts only when the editor's OK succeeds.
 */
#include "multipliers/annual/ui/frmYTMult.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "multipliers/annual/ui/AnnualGrid.h"

frmYTMult::frmYTMult(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Define Year-Type Multipliers"));
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    QAction* MenuFileLoad = file->addAction(QStringLiteral("Load"));
    QAction* MenuFileSave = file->addAction(QStringLiteral("Save"));
    file->addSeparator();
    QAction* MenuFileExit = file->addAction(QStringLiteral("Exit"));
    auto* InstuctLabel = new QLabel(
        QStringLiteral("Enter the multipliers that will apply in the different types of years for each disturbance "
                       "type. Multipliers that are entered at the group level will apply to all disturbances within "
                       "the group."),
        this);
    InstuctLabel->setWordWrap(true);
    grid = new AnnualGrid(this);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    grid->SetColumns({200, 1500, 1200, 1400, 800, 800, 800, 800, 800},
                     {Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter, right, right, right, right,
                      right});
    auto* OKButton = new QPushButton(QStringLiteral("&OK"), this);
    auto* CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* lay = new QVBoxLayout(this);
    lay->setMenuBar(bar);
    lay->addWidget(InstuctLabel);
    lay->addWidget(grid, 1);
    lay->addLayout(buttons);
    resize(1000, 420);

    ed_.Open();
    Refresh();
    grid->onKey = [this](QKeyEvent* e) {
        AnnualGridKey(ed_, e);
        Refresh();
    };
    connect(grid, &QTableWidget::cellClicked, this, [this](int r, int c) {
        // r + 1 turns the 0-based Qt row into the editor's 1-based row.
        ed_.CellClick(r + 1, c);
        Refresh();
    });
    connect(OKButton, &QPushButton::clicked, this, &frmYTMult::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Unlike the group editor, Exit here discards the edits instead of running OK.
    connect(MenuFileExit, &QAction::triggered, this, &QDialog::reject);
    connect(MenuFileSave, &QAction::triggered, this, [this] { ed_.MenuFileSave_Click(); });
    connect(MenuFileLoad, &QAction::triggered, this, [this] {
        ed_.MenuFileLoad_Click();
        Refresh();
    });
}

void frmYTMult::Refresh() { grid->Show(ed_.grid, ed_.row, ed_.col); }

void frmYTMult::OKButton_Click() {
    // When the editor's OK fails, the dialog stays open.
    if (ed_.OK()) accept();
}
