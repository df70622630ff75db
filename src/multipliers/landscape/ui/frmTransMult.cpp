/*
 * Shows one table row per region and transition type from the editor's Rows, with only the
 * Probability Multiplier column editable. The user can filter rows, set many multipliers at once,
 * and finish with Update, OK or Cancel. Each item stores its editor row index in Qt::UserRole. An
 * edit to a multiplier cell goes to the editor's AfterEdit, and the cell then shows the value the
 * editor kept. The filling_ flag is raised whenever the window writes cells itself, so those
 * writes are not taken for user edits. Filter and bulk changes go to the editor first, and
 * ShowRows then copies Hidden and Mult back.
 */
#include "multipliers/landscape/ui/frmTransMult.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/CSession.h"
#include "core/model/Model.h"
#include "core/ui/FormPlacement.h"
#include "multipliers/landscape/TypeRows.h"

using landscape::TransMultRow;

namespace {

// The Probability Multiplier column: the only editable column and the only one that uses
// MultiplierDelegate.
constexpr int kMultCol = 5;

// The multiplier cell's edit mask: at most four digits on each side of the point.
class MultiplierDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        auto* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a line-edit editor gets the mask. Spaces may surround the number, so " 12.5 " and
        // "3." pass, while "12345" or a second point is refused as it is typed.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(new QRegularExpressionValidator(
                QRegularExpression(R"(^ *\d{0,4} *(\.\d{0,4})? *$)"), line));
        return editor;
    }
};

}  // namespace

frmTransMult::frmTransMult(QWidget* parent) : QDialog(parent) {
    setObjectName("frmTransMult");
    setWindowTitle("Transition Probability Multipliers");
    setModal(true);
    resize(720, 480);

    vsfTransMult = new QTableWidget(this);
    vsfTransMult->setObjectName("vsfTransMult");
    // The delegate is parented to the table, so it is deleted along with the table.
    vsfTransMult->setItemDelegateForColumn(kMultCol, new MultiplierDelegate(vsfTransMult));
    lblFilter = new QLabel("&Transition Group Filter:", this);
    cboFilter = new QComboBox(this);
    cboFilter->setObjectName("cboFilter");
    cboFilter->setToolTip("Show only the Transition Types that are in this Transition Group.");
    lblFilter->setBuddy(cboFilter);
    // Starts at 1.0. The current-cell handler below replaces it with the multiplier of each row
    // the user moves to.
    txtBulkSet = new QLineEdit("1.0", this);
    txtBulkSet->setObjectName("txtBulkSet");
    txtBulkSet->setToolTip("Set the Probability Multiplier for all of the visible rows to this value.");
    // Digits and a single point, as the numeric key filter lets through.
    txtBulkSet->setValidator(new QRegularExpressionValidator(QRegularExpression(R"(^\d*\.?\d*$)"), txtBulkSet));
    cmdBulkSet = new QPushButton("Change All &Values To:", this);
    cmdBulkSet->setObjectName("cmdBulkSet");
    cmdBulkSet->setToolTip("Change the Probability Multiplier to the specified value for all of the visible rows.");
    cmdUpdate = new QPushButton("Update Probabilities", this);
    cmdUpdate->setObjectName("cmdUpdate");
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");

    auto* top = new QHBoxLayout;
    top->addWidget(lblFilter);
    top->addWidget(cboFilter, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdBulkSet);
    bottom->addWidget(txtBulkSet);
    bottom->addStretch();
    bottom->addWidget(cmdUpdate);
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(vsfTransMult, 1);
    layout->addLayout(bottom);

    connect(cboFilter, &QComboBox::activated, this, &frmTransMult::cboFilter_Click);
    connect(cmdBulkSet, &QPushButton::clicked, this, &frmTransMult::cmdBulkSet_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmTransMult::cmdUpdate_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmTransMult::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTransMult::cmdCancel_Click);
    connect(vsfTransMult, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Ignores writes made while filling_ is set, and ignores every column except the
        // multiplier.
        if (filling_ || item->column() != kMultCol) return;
        // The editor row comes from UserRole, which Form_Load sets on every item.
        const auto row = static_cast<std::size_t>(item->data(Qt::UserRole).toInt());
        ed_.AfterEdit(row, item->text().toStdString());
        // The cell then shows Rows[row].Mult as AfterEdit left it, so a refused or reformatted
        // value appears as stored. filling_ keeps this write-back from re-entering the handler.
        filling_ = true;
        item->setText(QString::fromStdString(ed_.Rows[row].Mult));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        filling_ = false;
    });
    // The lambda takes only the new current row. Moving to any cell of a row copies that row's
    // multiplier into the bulk box, ready to spread with Change All Values To.
    connect(vsfTransMult, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (auto* item = vsfTransMult->item(row, kMultCol)) txtBulkSet->setText(item->text());
    });

    Form_Load();
}

void frmTransMult::Form_Load() {
    ed_.Form_Load();
    static const char* headings[] = {"Region", "RegionID", "TT ID", "TT Code", "Transition Type",
                                     "Probability Multiplier", "In Use", "TG 1", "TG 2", "TG 3"};
    // filling_ stays up while the items are built, so no change signal from this fill reaches
    // AfterEdit.
    filling_ = true;
    vsfTransMult->setColumnCount(10);
    vsfTransMult->setRowCount(static_cast<int>(ed_.Rows.size()));
    vsfTransMult->verticalHeader()->hide();
    for (int c = 0; c < 10; ++c) vsfTransMult->setHorizontalHeaderItem(c, new QTableWidgetItem(headings[c]));
    const QBrush fixed = palette().button();
    for (int i = 0; i < static_cast<int>(ed_.Rows.size()); ++i) {
        const TransMultRow& r = ed_.Rows[static_cast<std::size_t>(i)];
        // The order matches the headings, so cells[5] is the multiplier at kMultCol.
        const std::string cells[10] = {r.RegionName, std::to_string(r.Region), std::to_string(r.Number), r.Code,
                                       r.Name, r.Mult, r.InUse, r.TG[0], r.TG[1], r.TG[2]};
        for (int c = 0; c < 10; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
            // Right-aligned columns: RegionID, TT ID, TT Code, the multiplier and In Use.
            const bool rightAligned = c == 1 || c == 2 || c == 3 || c == 5 || c == 6;
            item->setTextAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            // Every item holds its row index, not just the multiplier item.
            item->setData(Qt::UserRole, i);
            if (c != kMultCol) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setBackground(fixed);
            }
            vsfTransMult->setItem(i, c, item);
        }
    }
    filling_ = false;
    const bool ids = session().ShowIDs;
    // The Region column is hidden only when there is one region (gNumRegions below 2) and IDs are
    // off. With two regions it shows even without IDs.
    const bool oneRegion = model().gNumRegions < 2;
    vsfTransMult->setColumnHidden(0, oneRegion && !ids);
    // The ID, In Use and group columns show only when IDs are on.
    for (int c : {1, 2, 3, 6, 7, 8, 9}) vsfTransMult->setColumnHidden(c, !ids);
    if (ids) {
        vsfTransMult->resizeColumnsToContents();
    } else {
        // The visible columns share the width equally.
        for (int c : {0, 4, 5}) vsfTransMult->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    }
    ShowRows();
    ComboListControl filter(*cboFilter);
    FillTransGroupCombo(true, -1, filter, landscape::TransGroupNameList());
    cboFilter->setCurrentIndex(-1);
    // Cleared last, so nothing done while loading counts as a change.
    ed_.Changed = false;
}

void frmTransMult::ShowRows() {
    filling_ = true;
    for (int i = 0; i < static_cast<int>(ed_.Rows.size()); ++i) {
        const TransMultRow& r = ed_.Rows[static_cast<std::size_t>(i)];
        vsfTransMult->setRowHidden(i, r.Hidden);
        // Relies on Form_Load having made a multiplier item for every row. The text is rewritten
        // under filling_, so AfterEdit is not called.
        vsfTransMult->item(i, kMultCol)->setText(QString::fromStdString(r.Mult));
    }
    filling_ = false;
}

void frmTransMult::cboFilter_Click() {
    // Index 0 or a blank combo clears the filter. Any other entry filters by its text.
    ed_.Filter = cboFilter->currentIndex() > 0 ? cboFilter->currentText().toStdString() : "";
    ed_.ApplyGroupFilter();
    ShowRows();
}

void frmTransMult::cmdBulkSet_Click() {
    // The raw box text goes to the editor, which decides which rows take it and how the text is
    // checked. The grid then shows the result.
    ed_.BulkSet(txtBulkSet->text().toStdString());
    ShowRows();
}

void frmTransMult::cmdUpdate_Click() {
    // Closes only when the editor's cmdUpdate_Click returns true.
    if (ed_.cmdUpdate_Click()) QDialog::accept();
}

void frmTransMult::cmdOK_Click() {
    // The dialog is accepted whatever cmdOK_Click does.
    ed_.cmdOK_Click();
    QDialog::accept();
}

// Cancel tells the editor nothing, and ed_ keeps its rows as they are.
void frmTransMult::cmdCancel_Click() { QDialog::reject(); }
