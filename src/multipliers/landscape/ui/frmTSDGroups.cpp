/*
 * Shows the editor's transition type rows in a table whose fourth column holds a combo box for the
 * associated TSD group, and lets the user filter rows and set the group of many rows at once.
 * Form_Load copies the editor's rows and group list into the table once. After that, each user
 * action changes the editor first (filter, in-use flag, bulk set or a combo pick), and ShowRows
 * copies the editor's Hidden flags and Group values back onto the existing rows. Rows are hidden
 * but never removed, so table row i always stays editor row i. OK and closing ask the editor
 * before the dialog goes.
 */
#include "multipliers/landscape/ui/frmTSDGroups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/CSession.h"
#include "core/ui/FormPlacement.h"
#include "multipliers/landscape/TypeRows.h"

using landscape::TSDRow;

namespace {

const char* const kGroupFilterTip = "Show only the Transition Types that are in this Transition Group.";

// Makes a cell the user cannot edit, shaded with the given brush and centred vertically. Every
// text cell of the grid is made this way.
QTableWidgetItem* ReadOnly(const std::string& text, Qt::Alignment align, const QBrush& fixed) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(align | Qt::AlignVCenter);
    item->setBackground(fixed);
    return item;
}

}  // namespace

// Builds, lays out and wires all the widgets before calling Form_Load, which needs every one of
// them to exist.
frmTSDGroups::frmTSDGroups(QWidget* parent) : QDialog(parent) {
    setObjectName("frmTSDGroups");
    setWindowTitle("Time Since Disturbance Groups");
    setModal(true);
    resize(720, 480);

    vsFlex = new QTableWidget(this);
    vsFlex->setObjectName("vsFlex");
    lblFilter = new QLabel("&Transition Group Filter:", this);
    cboFilter = new QComboBox(this);
    cboFilter->setObjectName("cboFilter");
    cboFilter->setToolTip(kGroupFilterTip);
    lblFilter->setBuddy(cboFilter);
    Label1 = new QLabel("&Show only Transition Types:", this);
    chkShowInUse = new QCheckBox("In &Use", this);
    chkShowInUse->setObjectName("chkShowInUse");
    Label1->setBuddy(chkShowInUse);
    chkShowTSDConstraints = new QCheckBox("&With TSD contraints, and", this);
    cboTSDGroup = new QComboBox(this);
    cboTSDGroup->setObjectName("cboTSDGroup");
    cmdBulkSet = new QPushButton("Change All &Values To:", this);
    cmdBulkSet->setObjectName("cmdBulkSet");
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");

    auto* filters = new QHBoxLayout;
    filters->addWidget(lblFilter);
    filters->addWidget(cboFilter, 1);
    filters->addSpacing(12);
    filters->addWidget(Label1);
    filters->addWidget(chkShowTSDConstraints);
    filters->addWidget(chkShowInUse);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdBulkSet);
    buttons->addWidget(cboTSDGroup, 1);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(vsFlex, 1);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmTSDGroups::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTSDGroups::cmdCancel_Click);
    connect(cboFilter, &QComboBox::activated, this, &frmTSDGroups::cboFilter_Click);
    connect(chkShowInUse, &QCheckBox::clicked, this, &frmTSDGroups::chkShowInUse_Click);
    connect(cboTSDGroup, &QComboBox::activated, this, &frmTSDGroups::cboTSDGroup_Click);
    connect(cmdBulkSet, &QPushButton::clicked, this, &frmTSDGroups::cmdBulkSet_Click);
    // A click on any cell is reported to the editor's GridClick. The group combo boxes make that
    // call themselves before storing a pick.
    connect(vsFlex, &QTableWidget::cellClicked, this, [this] { ed_.GridClick(); });

    Form_Load();
}

void frmTSDGroups::Form_Load() {
    // The editor fills Rows and GroupList first, and everything below reads them.
    ed_.Form_Load();
    static const char* headings[] = {"TT ID", "TT Code", "Transition Type", "Associated TSD Group", "Placeholder",
                                     "In Use", "TG 1", "TG 2", "TG 3"};
    vsFlex->setColumnCount(9);
    vsFlex->setRowCount(static_cast<int>(ed_.Rows.size()));
    for (int c = 0; c < 9; ++c) vsFlex->setHorizontalHeaderItem(c, new QTableWidgetItem(headings[c]));
    vsFlex->verticalHeader()->hide();
    const QBrush fixed = palette().button();
    const Qt::Alignment right = Qt::AlignRight, left = Qt::AlignLeft;
    for (int i = 0; i < static_cast<int>(ed_.Rows.size()); ++i) {
        const TSDRow& r = ed_.Rows[static_cast<std::size_t>(i)];
        // A row whose Number is 0 shows a blank ID and gets no group combo further down, so its
        // group cannot be picked from the grid.
        const std::string number = r.Number ? std::to_string(r.Number) : "";
        vsFlex->setItem(i, 0, ReadOnly(number, right, fixed));
        vsFlex->setItem(i, 1, ReadOnly(r.Code, right, fixed));
        vsFlex->setItem(i, 2, ReadOnly(r.Name, left, fixed));
        vsFlex->setItem(i, 4, ReadOnly(r.Placeholder, right, fixed));
        vsFlex->setItem(i, 5, ReadOnly(r.InUse, right, fixed));
        for (int k = 0; k < 3; ++k) vsFlex->setItem(i, 6 + k, ReadOnly(r.TG[static_cast<std::size_t>(k)], left, fixed));
        if (r.Number == 0) continue;
        auto* combo = new QComboBox(vsFlex);
        for (const auto& [g, text] : ed_.GroupList) combo->addItem(QString::fromStdString(text), g);
        // findData gives -1 when the row's group is not in GroupList, and the combo then shows its
        // first entry. The row's Group itself stays unchanged until the user picks an entry.
        combo->setCurrentIndex(std::max(0, combo->findData(static_cast<int>(r.Group))));
        // i is the editor row index at load time. It stays valid because the grid's rows are never
        // reordered or removed here. The pick is stored straight into that row, after GridClick.
        connect(combo, &QComboBox::activated, this, [this, i, combo] {
            ed_.GridClick();
            ed_.Rows[static_cast<std::size_t>(i)].Group = static_cast<int16_t>(combo->currentData().toInt());
        });
        vsFlex->setCellWidget(i, 3, combo);
    }
    const bool ids = session().ShowIDs;
    // With IDs off, only the Transition Type and Associated TSD Group columns stay visible.
    for (int c : {0, 1, 4, 5, 6, 7, 8}) vsFlex->setColumnHidden(c, !ids);
    if (ids) {
        vsFlex->resizeColumnsToContents();
    } else {
        // Type and group share the width equally.
        vsFlex->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        vsFlex->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    }
    ShowRows();

    // One name list fills both the filter combo and the bulk-set combo, so their entries line up.
    const auto names = landscape::TransGroupNameList();
    ComboListControl filter(*cboFilter), bulk(*cboTSDGroup);
    FillTransGroupCombo(true, -1, filter, names);
    FillTransGroupCombo(true, -1, bulk, names);
    // Both combos start blank (index -1). No filter is applied, and since cmdBulkSet is disabled,
    // no bulk value can be set until a group is chosen.
    cboFilter->setCurrentIndex(-1);
    cboTSDGroup->setCurrentIndex(-1);
    chkShowTSDConstraints->hide();
    cmdBulkSet->setEnabled(false);
}

void frmTSDGroups::ShowRows() {
    for (int i = 0; i < static_cast<int>(ed_.Rows.size()); ++i) {
        const TSDRow& r = ed_.Rows[static_cast<std::size_t>(i)];
        vsFlex->setRowHidden(i, r.Hidden);
        // Group is read again because BulkSet changes the editor's rows without touching the
        // combos. Rows with Number 0 have no cell widget, so the cast gives null and those rows
        // are skipped.
        if (auto* combo = qobject_cast<QComboBox*>(vsFlex->cellWidget(i, 3)))
            combo->setCurrentIndex(std::max(0, combo->findData(static_cast<int>(r.Group))));
    }
}

void frmTSDGroups::cboFilter_Click() {
    // Index 0 or a blank combo clears the filter with an empty string. Any other entry filters by
    // its displayed text.
    ed_.Filter = cboFilter->currentIndex() > 0 ? cboFilter->currentText().toStdString() : "";
    ed_.ApplyTSDFilter();
    ShowRows();
}

void frmTSDGroups::chkShowInUse_Click() {
    ed_.ShowInUseOnly = chkShowInUse->isChecked();
    ed_.ApplyTSDFilter();
    ShowRows();
}

// Only entries from index 1 on count as a group to set, so index 0 or a blank combo keeps the
// button off.
void frmTSDGroups::cboTSDGroup_Click() { cmdBulkSet->setEnabled(cboTSDGroup->currentIndex() >= 1); }

void frmTSDGroups::cmdBulkSet_Click() {
    // The same rule as cboTSDGroup_Click, checked again at the moment of the click.
    if (cboTSDGroup->currentIndex() < 1) return;
    // The group number is read from the entry's item data, as FillTransGroupCombo filled it, not
    // from its position in the list.
    ed_.BulkSet(static_cast<int16_t>(cboTSDGroup->currentData().toInt()));
    ShowRows();
}

void frmTSDGroups::cmdOK_Click() {
    // The dialog closes only when the editor's cmdOK_Click returns true. Otherwise it stays open
    // with the edits in place.
    if (ed_.cmdOK_Click()) QDialog::accept();
}

void frmTSDGroups::cmdCancel_Click() {
    // Cancel tells the editor and then calls QDialog::reject directly, so the overridden reject
    // and its Form_QueryUnload question are not reached.
    ed_.cmdCancel_Click();
    QDialog::reject();
}

void frmTSDGroups::reject() {
    // Esc and the close box close the dialog only when Form_QueryUnload returns true.
    if (ed_.Form_QueryUnload()) QDialog::reject();
}
