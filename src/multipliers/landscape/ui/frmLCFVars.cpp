/*
 * Edits the landscape feedback variables in a nine-column table over an LCFVarsEditor. Every
 * action keeps one order: Collect copies the table's cells into the editor's rows, the editor's
 * handler runs, and ShowRows rebuilds the table from those rows, so typed but uncollected text is
 * never lost when the editor acts. Column 2 is a combo box of the project's attribute names, and
 * column 8 is read-only link text, changed only through the disturbance dialog opened by
 * double-clicking it. The window deletes itself when closed.
 */
#include "multipliers/landscape/ui/frmLCFVars.h"
#include "core/ui/ProjectWindowJoin.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Column 2 holds a combo box rather than an item; column 8 shows the linked disturbances.
constexpr int kAttrCol = 2;
constexpr int kDistsCol = 8;
}  // namespace

frmLCFVars::frmLCFVars(QWidget* parent) : QDialog(parent) {
    setObjectName("frmLCFVars");
    setWindowTitle("Define Landscape Condition Variables");
    // Edits the project in memory: the project is not closed or replaced under it.
    JoinProjectWindows(this, {});
    // Once closed the window is gone, so a QPointer holding it turns null.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(860, 420);

    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu("&File");
    connect(file->addAction("&Load"), &QAction::triggered, this, [this] {
        Collect();
        ed_.MenuFileLoad_Click();
        ShowRows();
    });
    connect(file->addAction("&Save"), &QAction::triggered, this, [this] {
        Collect();
        ed_.MenuFileSave_Click();
    });
    file->addSeparator();
    connect(file->addAction("E&xit"), &QAction::triggered, this, &QDialog::reject);

    gridDef = new QTableWidget(0, 9, this);
    gridDef->setObjectName("gridDef");
    gridDef->setHorizontalHeaderLabels({"Row", "LCF Variable Name", "Attribute    ", "Prop Area Affected ",
                                        "Percent 1 ", "Percent 2 ", "Percent 3 ", "Percent 4 ", "Dists"});
    gridDef->verticalHeader()->hide();
    labInstructions = new QLabel(this);
    labInstructions->setWordWrap(true);
    cmdDist = new QPushButton("Add &Disturbances", this);
    cmdAdd = new QPushButton("&Add Row", this);
    cmdOK = new QPushButton("&OK", this);
    cmdCancel = new QPushButton("&Cancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDist);
    buttons->addWidget(cmdAdd);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(labInstructions);
    layout->addWidget(gridDef, 1);
    layout->addLayout(buttons);

    connect(cmdDist, &QPushButton::clicked, this, &frmLCFVars::cmdDist_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmLCFVars::cmdAdd_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmLCFVars::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(gridDef, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (col != kDistsCol) return;
        Collect();
        // The editor numbers rows from 1, the table from 0.
        ed_.LinkDisturbances(row + 1);
        ShowRows();
    });

    // The table is filled only when the load succeeds; otherwise it starts with no rows.
    if (ed_.Form_Load()) ShowRows();
}

void frmLCFVars::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (ed_.noAttributes) {
        // Deferred to the event loop so the show finishes before the window rejects itself; with
        // no attributes it never stays open.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    labInstructions->setText(QString::fromStdString(landscape::LCFVarsEditor::Instructions()));
}

// The grid's cells into the editor's rows.
void frmLCFVars::Collect() {
    // Bounded by both the table and the rows, so a count mismatch never indexes past either.
    for (int i = 0; i < gridDef->rowCount() && i < static_cast<int>(ed_.rows.size()); ++i) {
        auto& row = ed_.rows[static_cast<std::size_t>(i)];
        for (int c = 1; c <= 8; ++c) {
            if (c == kAttrCol) {
                // The attribute comes from the combo's text; a row whose cell has no combo keeps
                // its old value.
                if (auto* combo = qobject_cast<QComboBox*>(gridDef->cellWidget(i, c)))
                    row[static_cast<std::size_t>(c)] = combo->currentText().toStdString();
                continue;
            }
            if (const QTableWidgetItem* item = gridDef->item(i, c))
                row[static_cast<std::size_t>(c)] = item->text().toStdString();
        }
    }
}

void frmLCFVars::ShowRows() {
    // Items are replaced on each call, but an existing combo in column 2 is reused and refilled.
    gridDef->setRowCount(static_cast<int>(ed_.rows.size()));
    for (int i = 0; i < gridDef->rowCount(); ++i) {
        const auto& row = ed_.rows[static_cast<std::size_t>(i)];
        // Column 0 is a read-only row number counted from 1.
        auto* number = new QTableWidgetItem(QString::number(i + 1));
        number->setFlags(number->flags() & ~Qt::ItemIsEditable);
        gridDef->setItem(i, 0, number);
        for (int c = 1; c <= 8; ++c) {
            if (c == kAttrCol) continue;
            auto* item = new QTableWidgetItem(QString::fromStdString(row[static_cast<std::size_t>(c)]));
            // The Dists cell follows the links; only the link dialog changes it.
            if (c == kDistsCol) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c >= 3) item->setTextAlignment(Qt::AlignCenter);
            gridDef->setItem(i, c, item);
        }
        auto* combo = qobject_cast<QComboBox*>(gridDef->cellWidget(i, kAttrCol));
        if (!combo) {
            combo = new QComboBox(gridDef);
            gridDef->setCellWidget(i, kAttrCol, combo);
        }
        combo->clear();
        // The blank first entry stands for no attribute, and findText failing on an empty name
        // lands on index 0 through the max below.
        combo->addItem("");
        for (const std::string& name : ed_.attrs.names) combo->addItem(QString::fromStdString(name));
        int at = combo->findText(QString::fromStdString(row[kAttrCol]));
        if (at < 0 && !row[kAttrCol].empty()) {
            // A committed name the project lacks is shown as it stands.
            combo->addItem(QString::fromStdString(row[kAttrCol]));
            at = combo->count() - 1;
        }
        // Example: a row naming "Slope" that is not among the attribute names gets it appended and
        // selected; an empty name selects the blank entry.
        combo->setCurrentIndex(std::max(at, 0));
    }
    gridDef->resizeColumnsToContents();
    // At least 120 pixels, so the combo stays usable after the resize to contents.
    gridDef->setColumnWidth(kAttrCol, std::max(gridDef->columnWidth(kAttrCol), 120));
}

void frmLCFVars::cmdDist_Click() {
    Collect();
    ed_.cmdDist_Click();
    ShowRows();
}

void frmLCFVars::cmdAdd_Click() {
    Collect();
    ed_.cmdAdd_Click();
    ShowRows();
}

void frmLCFVars::cmdOK_Click() {
    Collect();
    // On refusal the window stays open and the table is rebuilt to show whatever the editor
    // changed in the rows.
    if (ed_.cmdOK_Click()) accept();
    else ShowRows();
}
