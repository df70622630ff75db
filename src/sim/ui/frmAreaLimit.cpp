/*
 * Shows the area limits held by the editor logic_ in two tab grids: one row per transition type,
 * and one row per transition group with a Min/Max column pair per time interval. Grid cells map
 * back through CellText to strings in logic_'s rows. Typed text goes through logic_.AfterEdit, and
 * the Delete key goes through logic_.DeleteKey. filling_ is set whenever the form writes cells
 * itself, so the itemChanged handler ignores those writes. The interval editor is reached only
 * through the shared areaLimitWindows hook. OK closes only when logic_.cmdOK() agrees, and every
 * cancel path runs logic_.cmdCancel.
 */
#include "sim/ui/frmAreaLimit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/GridFit.h"

namespace {

// The cells take what the edit mask "9999999.999" lets through.
class LimitDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only a QLineEdit editor gets the validator. It accepts up to seven digits and an optional
    // point with up to three decimals; empty text passes, and no sign can be typed. The validator
    // is parented to the editor and goes with it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("^[0-9]{0,7}(\\.[0-9]{0,3})?$")), edit));
        return w;
    }
};

// Header cells are enabled only: not editable and not selectable.
QTableWidgetItem* FixedItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(QColor(0xC0, 0xC0, 0xC0));
    return item;
}

// Keeps the default flags, so limit cells can be edited.
QTableWidgetItem* LimitItem(const std::string& text) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Selectable but not editable.
QTableWidgetItem* NameItem(const std::string& text) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

// One shared instance, created on first use; its hook is empty until something installs one.
AreaLimitWindows& areaLimitWindows() {
    static AreaLimitWindows w;
    return w;
}

frmAreaLimit::frmAreaLimit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAreaLimit"));
    setWindowTitle(QStringLiteral("Area Limits"));
    tabAreaLim = new QTabWidget(this);
    tabAreaLim->setObjectName(QStringLiteral("tabAreaLim"));

    vsfTypeLim = new QTableWidget(0, 4, this);
    vsfTypeLim->setObjectName(QStringLiteral("vsfTypeLim"));
    vsfTypeLim->setHorizontalHeaderLabels({QStringLiteral("Transition Type"), QStringLiteral("Minimum Area"),
                                           QStringLiteral("Maximum Area"), QStringLiteral("Transition Type ID")});
    vsfTypeLim->setColumnHidden(3, true);
    vsfTypeLim->verticalHeader()->setVisible(true);
    tabAreaLim->addTab(vsfTypeLim, QStringLiteral("Transition &Types"));

    auto* groups = new QWidget(this);
    auto* gl = new QVBoxLayout(groups);
    cmdEditIntervals = new QPushButton(QStringLiteral("&Breakpoints..."), groups);
    cmdEditIntervals->setObjectName(QStringLiteral("cmdEditIntervals"));
    // Read once here, so a hook installed after the form is built leaves the button disabled.
    cmdEditIntervals->setEnabled(bool(areaLimitWindows().TimeIntervalsDist));
    vsfGroupLim = new QTableWidget(groups);
    vsfGroupLim->setObjectName(QStringLiteral("vsfGroupLim"));
    vsfGroupLim->horizontalHeader()->setVisible(false);
    auto* top = new QHBoxLayout;
    top->addWidget(cmdEditIntervals);
    top->addStretch();
    gl->addLayout(top);
    gl->addWidget(vsfGroupLim);
    tabAreaLim->addTab(groups, QStringLiteral("Transition &Groups"));

    // Both grids share the same validator, Delete handling and edit handler.
    for (QTableWidget* grid : {vsfTypeLim, vsfGroupLim}) {
        grid->setItemDelegate(new LimitDelegate(grid));
        grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
        grid->installEventFilter(this);
        // itemChanged also fires when the form itself sets items, which is why filling_ exists.
        connect(grid, &QTableWidget::itemChanged, this, &frmAreaLimit::CellEdited);
    }

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabAreaLim);
    layout->addLayout(buttons);
    resize(560, 420);

    connect(cmdOK, &QPushButton::clicked, this, &frmAreaLimit::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAreaLimit::cmdCancel_Click);
    connect(cmdEditIntervals, &QPushButton::clicked, this, &frmAreaLimit::cmdEditIntervals_Click);
    connect(tabAreaLim, &QTabWidget::currentChanged, this, &frmAreaLimit::tabAreaLim_Click);
    Form_Load();
}

// Group rows are filled last because ShowGroupGrid takes its column count from the header that
// SetupGroupGridHeader sets.
void frmAreaLimit::Form_Load() {
    logic_.Form_Load();
    ShowTypeGrid();
    SetupGroupGridHeader();
    ShowGroupGrid();
}

void frmAreaLimit::ShowTypeGrid() {
    filling_ = true;
    // Clearing first drops the old items. Hidden rows keep their index, so grid row r stays
    // typeRows[r] in CellText.
    vsfTypeLim->setRowCount(0);
    vsfTypeLim->setRowCount(int(logic_.typeRows.size()));
    for (int r = 0; r < int(logic_.typeRows.size()); ++r) {
        const sim::AreaLimitTypeRow& row = logic_.typeRows[size_t(r)];
        vsfTypeLim->setItem(r, 0, NameItem(row.name));
        vsfTypeLim->setItem(r, 1, LimitItem(row.minArea));
        vsfTypeLim->setItem(r, 2, LimitItem(row.maxArea));
        vsfTypeLim->setItem(r, 3, NameItem(row.id));
        vsfTypeLim->setRowHidden(r, row.hidden);
    }
    WidenColumnsToText(vsfTypeLim);
    filling_ = false;
}

void frmAreaLimit::SetupGroupGridHeader() {
    filling_ = true;
    const std::vector<std::string> captions = logic_.IntervalCaptions();
    // Column 0 holds the name, hidden column 1 the code, then a Min/Max pair per interval.
    // Example: three intervals give 8 columns, with the second interval in columns 4 and 5.
    const int cols = 2 * int(captions.size()) + 2;
    // The spans of the previous layout are cleared, since the interval count may have changed.
    vsfGroupLim->clearSpans();
    vsfGroupLim->setRowCount(0);
    vsfGroupLim->setRowCount(kGroupHeaderRows);
    vsfGroupLim->setColumnCount(cols);
    vsfGroupLim->setColumnHidden(1, true);
    for (int r = 0; r < kGroupHeaderRows; ++r) {
        vsfGroupLim->setItem(r, 0, FixedItem(QStringLiteral("Transition Group")));
        vsfGroupLim->setItem(r, 1, FixedItem(QStringLiteral("Transition Group")));
    }
    vsfGroupLim->setSpan(0, 0, kGroupHeaderRows, 1);
    for (int k = 0; k < int(captions.size()); ++k) {
        const int c = 2 * k + 2;
        for (int j = 0; j < 2; ++j) {
            vsfGroupLim->setItem(0, c + j, FixedItem(QStringLiteral("Time Step")));
            vsfGroupLim->setItem(1, c + j, FixedItem(QString::fromStdString(captions[size_t(k)])));
        }
        vsfGroupLim->setItem(2, c, FixedItem(QStringLiteral(" Min ")));
        vsfGroupLim->setItem(2, c + 1, FixedItem(QStringLiteral(" Max ")));
        vsfGroupLim->setSpan(0, c, 1, 2);
        vsfGroupLim->setSpan(1, c, 1, 2);
    }
    filling_ = false;
}

void frmAreaLimit::ShowGroupGrid() {
    filling_ = true;
    // Cutting back to the header rows removes old data rows but keeps the header.
    vsfGroupLim->setRowCount(kGroupHeaderRows);
    const int cols = vsfGroupLim->columnCount();
    vsfGroupLim->setRowCount(kGroupHeaderRows + int(logic_.groupRows.size()));
    for (int i = 0; i < int(logic_.groupRows.size()); ++i) {
        const sim::AreaLimitGroupRow& row = logic_.groupRows[size_t(i)];
        const int r = kGroupHeaderRows + i;
        vsfGroupLim->setItem(r, 0, NameItem(row.name));
        vsfGroupLim->setItem(r, 1, NameItem(row.code));
        // Stops at the fewer of columns and cells; cells[0] is the first interval's Min, cells[1]
        // its Max.
        for (int c = 2; c < cols && size_t(c - 2) < row.cells.size(); ++c)
            vsfGroupLim->setItem(r, c, LimitItem(row.cells[size_t(c - 2)]));
    }
    filling_ = false;
}

// Returns the logic_ string behind a cell, or nullptr for names, IDs, headers and anything out of
// range. Example: group grid row 4, column 5 gives groupRows[1].cells[3].
std::string* frmAreaLimit::CellText(QTableWidget* grid, int row, int col) {
    if (grid == vsfTypeLim) {
        if (row < 0 || row >= int(logic_.typeRows.size())) return nullptr;
        sim::AreaLimitTypeRow& r = logic_.typeRows[size_t(row)];
        return col == 1 ? &r.minArea : col == 2 ? &r.maxArea : nullptr;
    }
    const int i = row - kGroupHeaderRows;
    if (i < 0 || i >= int(logic_.groupRows.size()) || col < 2) return nullptr;
    auto& cells = logic_.groupRows[size_t(i)].cells;
    return size_t(col - 2) < cells.size() ? &cells[size_t(col - 2)] : nullptr;
}

void frmAreaLimit::CellEdited(QTableWidgetItem* item) {
    // Ignores the form's own writes and any column that CanEdit rejects.
    if (filling_ || !sim::CAreaLimitEditor::CanEdit(item->column())) return;
    std::string* text = CellText(item->tableWidget(), item->row(), item->column());
    if (!text) return;
    *text = logic_.AfterEdit(item->text().toStdString());
    // Writing the stored form back would itself fire itemChanged; filling_ stops that from
    // re-entering.
    filling_ = true;
    item->setText(QString::fromStdString(*text));
    filling_ = false;
}

bool frmAreaLimit::eventFilter(QObject* watched, QEvent* event) {
    auto* grid = qobject_cast<QTableWidget*>(watched);
    // Delete is consumed on either grid even where no cell can be cleared. While a cell editor is
    // open its keys go to the editor, not through this filter.
    if (grid && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        QTableWidgetItem* item = grid->currentItem();
        if (item && sim::CAreaLimitEditor::CanEdit(item->column())) {
            if (std::string* text = CellText(grid, item->row(), item->column())) {
                *text = logic_.DeleteKey();
                filling_ = true;
                item->setText(QString());
                filling_ = false;
            }
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAreaLimit::cmdOK_Click() {
    // The dialog stays open when logic_.cmdOK() refuses.
    if (logic_.cmdOK()) QDialog::accept();
}

void frmAreaLimit::cmdCancel_Click() {
    logic_.cmdCancel();
    // Calls the base reject directly, because the overridden reject routes Escape and window close
    // back here.
    QDialog::reject();
}

void frmAreaLimit::cmdEditIntervals_Click() {
    const auto& open = areaLimitWindows().TimeIntervalsDist;
    if (!open) return;
    // A true result means the intervals changed, and with them the group grid's column count.
    if (logic_.IntervalsEdited(open(this))) {
        SetupGroupGridHeader();
        ShowGroupGrid();
    }
}

void frmAreaLimit::tabAreaLim_Click(int tab) {
    // Acts only on switching to the groups tab, and only when logic_ says intervals are needed.
    if (tab != 1 || !logic_.GroupsTabNeedsIntervals()) return;
    if (const auto& open = areaLimitWindows().TimeIntervalsDist) open(this);
    // The grid is refilled whether or not a hook was there to open the interval editor.
    logic_.FillGroupGrid();
    SetupGroupGridHeader();
    ShowGroupGrid();
}

void ShowAreaLimitEditor(QWidget* owner) {
    // A stack object: exec blocks until the dialog closes, and the form is destroyed on return.
    frmAreaLimit form(owner);
    form.exec();
}
