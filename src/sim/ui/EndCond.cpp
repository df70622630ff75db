/*
 * Builds the read-only "Final Conditions" table. It has two header rows, then one row for each
 * entry that EndCondRows derives from the box lookup given to the constructor. Each row shows Box,
 * Cover, Stage and Propn, with the age and TSD columns hidden. The constructor lays out the
 * widgets and then calls Form_Load, which fills and sizes the grid. SizeColumns sets a minimum
 * width from the widest texts. FitColumnsToGrid runs again from the event filter on every resize
 * of the grid's viewport, keeping the first three columns at a fifth of the width while the
 * stretched last column takes the rest.
 */
#include "sim/ui/EndCond.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ErrorReport.h"

namespace {

// Header rows come before the data; data row r lives at grid row kFixedRows + r.
constexpr int kFixedRows = 2;
constexpr int kColumns = 7;

// Cells are only enabled, so they can be neither edited nor selected; header cells are also
// centred and grey.
QTableWidgetItem* Cell(const QString& text, bool header) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    if (header) {
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(QBrush(QColor(0xC0, 0xC0, 0xC0)));
    }
    return item;
}

}  // namespace

EndCond::EndCond(EndCondBoxLookup boxes, QWidget* parent) : QDialog(parent), boxes_(std::move(boxes)) {
    setObjectName(QStringLiteral("EndCond"));
    setWindowTitle(QStringLiteral("Final Conditions"));
    frame_ = new QGroupBox(QStringLiteral("Proportion of cells"), this);
    vsgridIC = new QTableWidget(frame_);
    vsgridIC->setObjectName(QStringLiteral("vsgridIC"));
    vsgridIC->horizontalHeader()->hide();
    vsgridIC->verticalHeader()->hide();
    vsgridIC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsgridIC->setSelectionMode(QAbstractItemView::NoSelection);
    vsgridIC->setWordWrap(false);
    vsgridIC->horizontalHeader()->setStretchLastSection(true);
    // The filter is on the viewport, not the table, because the viewport's resize is what changes
    // the width that FitColumnsToGrid divides.
    vsgridIC->viewport()->installEventFilter(this);
    auto* inner = new QVBoxLayout(frame_);
    inner->addWidget(vsgridIC);
    CloseBut = new QPushButton(QStringLiteral("Close"), this);
    CloseBut->setObjectName(QStringLiteral("CloseBut"));
    connect(CloseBut, &QPushButton::clicked, this, &EndCond::CloseBut_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseBut);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame_);
    outer->addLayout(buttons);
    resize(520, 420);
    // Called last, once the grid exists and the filter is installed.
    Form_Load();
}

// Rebuilds from nothing, so calling it again gives the same grid; an exception is reported and
// leaves whatever rows were already filled.
void EndCond::Form_Load() {
    try {
        vsgridIC->clear();
        vsgridIC->clearSpans();
        vsgridIC->setColumnCount(kColumns);
        vsgridIC->setRowCount(kFixedRows);
        const char* const row0[kColumns] = {"Class", "Class", "Class", "Min Age", "Max Age", "TSD", "Propn"};
        const char* const row1[kColumns] = {"Box", "Cover", "Stage", "Min Age", "Max Age", "TSD", "Propn"};
        for (int c = 0; c < kColumns; ++c) {
            vsgridIC->setItem(0, c, Cell(QString::fromLatin1(row0[c]), true));
            vsgridIC->setItem(1, c, Cell(QString::fromLatin1(row1[c]), true));
        }
        // "Class" over Box, Cover and Stage; the other headers over both rows.
        vsgridIC->setSpan(0, 0, 1, 3);
        for (int c = 3; c < kColumns; ++c) vsgridIC->setSpan(0, c, 2, 1);
        // Min Age, Max Age and TSD stay hidden, and data rows put nothing in them; hidden columns
        // take no width from the viewport.
        for (int c = 3; c <= 5; ++c) vsgridIC->setColumnHidden(c, true);

        const std::vector<EndCondRow> rows = EndCondRows(boxes_);
        vsgridIC->setRowCount(kFixedRows + int(rows.size()));
        int r = kFixedRows;
        for (const EndCondRow& row : rows) {
            vsgridIC->setItem(r, 0, Cell(QString::fromStdString(row.box), false));
            vsgridIC->setItem(r, 1, Cell(QString::fromStdString(row.cover), false));
            vsgridIC->setItem(r, 2, Cell(QString::fromStdString(row.stage), false));
            vsgridIC->setItem(r, 6, Cell(QString::fromStdString(row.proportion), false));
            ++r;
        }
        SizeColumns();
    } catch (const std::exception& e) {
        ShowError(e, "EndCond", "Form_Load");
    }
}

// The grid is made wide enough that a fifth of it holds the widest text of
// Box, Cover and Stage and the rest holds the proportions; the columns then
// follow the grid's width.
void EndCond::SizeColumns() {
    const QFontMetrics fm = vsgridIC->fontMetrics();
    constexpr int kPad = 12;
    int classText = 0, propnText = 0;
    for (int r = 0; r < vsgridIC->rowCount(); ++r)
        for (int c : {0, 1, 2, 6}) {
            const QTableWidgetItem* item = vsgridIC->item(r, c);
            // The three-column "Class" span is skipped because its text is not held by any single
            // column.
            if (!item || vsgridIC->columnSpan(r, c) > 1) continue;
            int& widest = c == 6 ? propnText : classText;
            widest = std::max(widest, fm.horizontalAdvance(item->text()) + kPad);
        }
    // Propn gets the two fifths left after three fifths, so it needs 5/2 of its text, rounded up.
    // Example: class text 60 and Propn 80 give max(300, 200) = 300.
    const int viewport = std::max(5 * classText, (5 * propnText + 1) / 2);
    // Frame and scroll bar are added so that a vertical scroll bar appearing does not eat into the
    // text widths.
    vsgridIC->setMinimumWidth(viewport + 2 * vsgridIC->frameWidth() +
                              vsgridIC->verticalScrollBar()->sizeHint().width());
    FitColumnsToGrid();
}

void EndCond::FitColumnsToGrid() {
    // Integer division leaves the remainder to the stretched Propn column: a width of 303 gives 60
    // each and 123 to Propn.
    const int fifth = vsgridIC->viewport()->width() / 5;
    for (int c = 0; c < 3; ++c) vsgridIC->setColumnWidth(c, fifth);
}

bool EndCond::eventFilter(QObject* watched, QEvent* e) {
    if (watched == vsgridIC->viewport() && e->type() == QEvent::Resize) FitColumnsToGrid();
    // Passed on unchanged, so the resize itself is still handled normally.
    return QDialog::eventFilter(watched, e);
}

void EndCond::CloseBut_Click() { close(); }
