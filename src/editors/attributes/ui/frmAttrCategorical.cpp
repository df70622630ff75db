/*
 * Edits a categorical attribute set through an atted::CAttrCatEditor held by value. The editor's
 * definition, valid-value and value tables are shown in AttrGridView grids on two tabs. Each
 * button calls the matching editor handler and then refreshes the grids that handler can touch.
 * Moving or editing the current definition reruns Filter, which narrows the valid values and
 * enables or disables their buttons. The Values tab is rebuilt from the editor every time it is
 * opened. Loading is separate from construction: Form_Load loads the editor, refreshes all grids
 * and shows the Definitions tab.
 */
#include "editors/attributes/ui/frmAttrCategorical.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/attributes/ui/AttrGridView.h"
#include "editors/attributes/ui/frmAttCalc2.h"

namespace {

// The frame is made without a parent; adding it to a layout reparents it.
QGroupBox* Frame(const char* caption, QWidget* grid, QPushButton* a, QPushButton* b) {
    auto* frame = new QGroupBox(QString::fromUtf8(caption));
    auto* lay = new QVBoxLayout(frame);
    lay->addWidget(grid);
    auto* row = new QHBoxLayout;
    row->addWidget(a);
    row->addWidget(b);
    row->addStretch();
    lay->addLayout(row);
    return frame;
}

}  // namespace

frmAttrCategorical::frmAttrCategorical(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Categorical Attributes"));
    ed_.dialogs = AttrEditorDialogs(this);
    // Shared by the values grid: an edit there only marks the set as changed.
    auto changed = [this](int, int, const std::string&, const std::string&) { ed_.SetChanged(); };

    vsfDefinitions = new AttrGridView(ed_.defs, this);
    // Column 1 is hidden, and only column 0 (the name) can be edited.
    vsfDefinitions->hiddenCols = {1};
    vsfDefinitions->editableCols = {0};
    // Selecting another definition changes which valid values belong in the second grid.
    vsfDefinitions->currentMoved = [this] { Filter(); };
    vsfDefinitions->edited = [this](int, int, const std::string&, const std::string&) {
        ed_.SetChanged();
        Filter();
    };
    cmdDefNew = new QPushButton(QStringLiteral("&New"), this);
    cmdDefDelete = new QPushButton(QStringLiteral("&Delete"), this);

    vsfDefValues = new AttrGridView(ed_.defValues, this);
    vsfDefValues->hiddenCols = {0};
    vsfDefValues->editableCols = {1};
    // Only edits to the text column count. The grid has already stored the new text, so the old
    // text is put back first. RenameValidValue then still finds the old text in the cell when it
    // renames the values that carried it.
    vsfDefValues->edited = [this](int row, int col, const std::string& old, const std::string& now) {
        if (col != 1) return;
        ed_.SetChanged();
        // The logic renames the values that carried the old text.
        ed_.defValues.Cell(row, 1) = old;
        ed_.RenameValidValue(row, now);
    };
    cmdDefValueNew = new QPushButton(QStringLiteral("New"), this);
    cmdDefValueDelete = new QPushButton(QStringLiteral("Delete"), this);

    auto* defsPage = new QWidget;
    auto* defsLay = new QHBoxLayout(defsPage);
    defsLay->addWidget(Frame("Name", vsfDefinitions, cmdDefNew, cmdDefDelete));
    defsLay->addWidget(Frame("Valid values", vsfDefValues, cmdDefValueNew, cmdDefValueDelete));

    vsfValues = new AttrGridView(ed_.values, this);
    vsfValues->SetHeaders(atted::CAttrCatEditor::ValuesHeaders());
    // Columns 0, 2, 4 and 6 are hidden, but they are still listed as number columns with kValue.
    vsfValues->hiddenCols = {0, 2, 4, 6};
    vsfValues->editableCols = {atted::CAttrCatEditor::kValue};
    vsfValues->numberCols = {0, 2, 4, 6, atted::CAttrCatEditor::kValue};
    // Only the value column gets a drop-down. Its entries come from ValueCellList for that row,
    // with each entry's shown text and stored text the same. Other columns edit as plain text.
    vsfValues->comboItems = [this](int row, int col) -> std::optional<AttrGridView::ComboItems> {
        if (col != atted::CAttrCatEditor::kValue) return std::nullopt;
        AttrGridView::ComboItems items;
        for (const std::string& v : ed_.ValueCellList(row)) items.emplace_back(v, v);
        return items;
    };
    vsfValues->edited = changed;
    cmdValuesSort = new QPushButton(QStringLiteral("S&ort..."), this);
    cmdValuesAddDel[0] = new QPushButton(QStringLiteral("&New..."), this);
    cmdValuesAddDel[1] = new QPushButton(QStringLiteral("&Delete..."), this);
    auto* valuesPage = new QWidget;
    auto* valuesLay = new QVBoxLayout(valuesPage);
    valuesLay->addWidget(vsfValues);
    auto* valuesButtons = new QHBoxLayout;
    valuesButtons->addWidget(cmdValuesSort);
    valuesButtons->addWidget(cmdValuesAddDel[0]);
    valuesButtons->addWidget(cmdValuesAddDel[1]);
    valuesButtons->addStretch();
    valuesLay->addLayout(valuesButtons);

    tabAttCalc = new QTabWidget(this);
    tabAttCalc->addTab(defsPage, QStringLiteral("&Definitions"));
    tabAttCalc->addTab(valuesPage, QStringLiteral("&Values"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(tabAttCalc);
    main->addLayout(buttons);
    resize(720, 480);

    // Only switching to the Values tab (index 1) does work: the editor rebuilds its values table
    // before the grid redraws. Returning to Definitions does nothing.
    connect(tabAttCalc, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab != 1) return;
        ed_.RefreshValues();
        vsfValues->Refresh();
    });
    connect(cmdDefNew, &QPushButton::clicked, this, [this] {
        ed_.cmdDefNew_Click();
        vsfDefinitions->Refresh();
        Filter();
    });
    // Deleting a definition can change all three tables, so every grid is redrawn.
    connect(cmdDefDelete, &QPushButton::clicked, this, [this] {
        ed_.cmdDefDelete_Click();
        RefreshAll();
    });
    connect(cmdDefValueNew, &QPushButton::clicked, this, [this] {
        ed_.cmdDefValueNew_Click();
        vsfDefValues->Refresh();
    });
    // Deleting a valid value can change the values table too, so both grids are redrawn.
    connect(cmdDefValueDelete, &QPushButton::clicked, this, [this] {
        ed_.cmdDefValueDelete_Click();
        vsfDefValues->Refresh();
        vsfValues->Refresh();
    });
    // i is captured by value, so New passes 0 and Delete passes 1 to the same handler.
    for (int i = 0; i < 2; ++i)
        connect(cmdValuesAddDel[i], &QPushButton::clicked, this, [this, i] {
            ed_.cmdValuesAddDel_Click(i);
            vsfValues->Refresh();
        });
    connect(cmdValuesSort, &QPushButton::clicked, this, [this] {
        ed_.cmdValuesSort_Click();
        vsfValues->Refresh();
    });
    // The dialog closes only when the editor's OK handler returns true.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (ed_.cmdOK_Click()) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmAttrCategorical::reject);
}

// RefreshAll already redraws the values grid, so showing tab 0 here needs no Values rebuild.
void frmAttrCategorical::Form_Load() {
    ed_.Form_Load();
    RefreshAll();
    tabAttCalc->setCurrentIndex(0);
}

// The button flag is read after FilterValuesByAttr runs, so it follows the definition now
// selected.
void frmAttrCategorical::Filter() {
    ed_.FilterValuesByAttr();
    cmdDefValueNew->setEnabled(ed_.validValueButtonsEnabled);
    cmdDefValueDelete->setEnabled(ed_.validValueButtonsEnabled);
    vsfDefValues->Refresh();
}

// The order is: definitions first, then Filter (which redraws the valid values), then the values
// grid.
void frmAttrCategorical::RefreshAll() {
    vsfDefinitions->Refresh();
    Filter();
    vsfValues->Refresh();
}

// Esc and the close button reach this too, so the editor's cancel handler runs before the dialog
// hides.
void frmAttrCategorical::reject() {
    ed_.cmdCancel_Click();
    QDialog::reject();
}
