/*
 * Shows the logic's parameter grid, count boxes and File menu state in Qt widgets, and hands every
 * command to the SeqforgeMain it owns. View rows and columns sit one below the logic grid's,
 * because grid column 0 becomes the row headings and only grid rows 1 up are shown. RefreshGrid
 * copies logic to widgets and vsGrid_CellChanged copies user edits back; the refreshing_ flag
 * keeps the first from feeding the second. The beforeEdit hook lets the logic cancel an edit or
 * change a cell before editing starts.
 */
#include "seqforge/ui/Main.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace seqforge {

namespace {

// The Random row offers the list "Yes|No"; the other rows are free text.
class RandomRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // View row r is grid row r + 1, so only the view row just above RowRandom gets the Yes/No
        // list.
        if (index.row() + 1 != RowRandom) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* list = new QComboBox(parent);
        list->addItems({"Yes", "No"});
        return list;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            const int i = list->findText(index.data().toString());
            // A cell whose text is neither "Yes" nor "No", such as an empty one, gives -1 and
            // opens on "Yes".
            list->setCurrentIndex(i < 0 ? 0 : i);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, list->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

}  // namespace

ParamGridView::ParamGridView(QWidget* parent) : QTableWidget(parent) {
    setItemDelegate(new RandomRowDelegate(this));
}

bool ParamGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // The hook runs only when an editor would really open: a valid cell, no edit already running,
    // and a trigger this view accepts. Otherwise every click would call BeforeEdit, which may
    // rewrite the Random cell.
    const bool starts = index.isValid() && state() != EditingState &&
                        (trigger == AllEditTriggers || (editTriggers() & trigger));
    // Adding 1 to row and column turns view coordinates into the grid's coordinates counted from
    // 1.
    if (starts && beforeEdit && !beforeEdit(index.row() + 1, index.column() + 1)) return false;
    return QTableWidget::edit(index, trigger, event);
}

Main::Main(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("Seqforge File");

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* intro = new QLabel(
        "Enter the number of years for each YSG in each category. Use the file menu to add YSG "
        "names to the grid.",
        central);
    intro->setObjectName("Label1");
    intro->setWordWrap(true);
    layout->addWidget(intro);

    vsGrid = new ParamGridView(central);
    vsGrid->setObjectName("vsGrid");
    layout->addWidget(vsGrid, 1);

    auto* boxes = new QGridLayout();
    txtYears = new QLineEdit(central);
    txtYears->setObjectName("txtYears");
    txtMC = new QLineEdit(central);
    txtMC->setObjectName("txtMC");
    boxes->addWidget(new QLabel("Number of years to generate", central), 0, 0);
    boxes->addWidget(txtYears, 0, 1);
    boxes->addWidget(new QLabel("Number of sequences to generate", central), 1, 0);
    boxes->addWidget(txtMC, 1, 1);
    cmdGenerate = new QPushButton("&Generate", central);
    cmdGenerate->setObjectName("cmdGenerate");
    cmdRedraw = new QPushButton("&Redraw", central);
    cmdRedraw->setObjectName("cmdRedraw");
    boxes->addWidget(cmdGenerate, 0, 2);
    boxes->addWidget(cmdRedraw, 1, 2);
    boxes->setColumnStretch(3, 1);
    layout->addLayout(boxes);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu("&File");
    MenuFileNewYSG = file->addAction("Load &New YSG", this, &Main::MenuFileNewYSG_Click);
    MenuFileAddYSG = file->addAction("&Add YSG", this, &Main::MenuFileAddYSG_Click);
    file->addSeparator();
    MenuFileLoadParam = file->addAction("&Load parameters", this, &Main::MenuFileLoadParam_Click);
    MenuFileSaveParam = file->addAction("Save &parameters", this, &Main::MenuFileSaveParam_Click);
    file->addSeparator();
    MenuFileSaveMCM = file->addAction("&Save MCM file", this, &Main::MenuFileSaveMCM_Click);
    file->addSeparator();
    MenuFileExit = file->addAction("E&xit", this, &Main::MenuFileExit_Click);

    connect(cmdGenerate, &QPushButton::clicked, this, &Main::cmdGenerate_Click);
    connect(vsGrid, &QTableWidget::itemChanged, this, &Main::vsGrid_CellChanged);
    vsGrid->beforeEdit = [this](int row, int col) {
        const bool go = logic_.BeforeEdit(row, col);
        RefreshGrid();   // the Random cell may have been turned off
        return go;
    };

    // Runs after the signals and the hook are connected, so the first fill already shows the
    // logic's state and its menu enables.
    Form_Load();
    resize(720, 420);
}

void Main::Form_Load() {
    // Repainting is held off so the many cell writes of the first fill draw once.
    vsGrid->setUpdatesEnabled(false);
    RefreshGrid();
    vsGrid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    vsGrid->setUpdatesEnabled(true);
    RefreshMenus();
}

void Main::RefreshGrid() {
    const ParamGrid& grid = logic_.grid();
    // Any itemChanged that the writes below raise is ignored by vsGrid_CellChanged while this is
    // set, so the logic grid is not written back onto itself.
    refreshing_ = true;
    // Grid rows 1 to kParamRows - 1 and columns 1 up are shown; for example a grid of 4 columns
    // gives 3 view columns.
    vsGrid->setRowCount(kParamRows - 1);
    vsGrid->setColumnCount(grid.cols() - 1);
    QStringList rowHeadings;
    for (int r = 1; r < kParamRows; ++r) rowHeadings << QString::fromStdString(grid.cell(r, 0));
    vsGrid->setVerticalHeaderLabels(rowHeadings);
    QStringList names;
    for (int c = 1; c < grid.cols(); ++c) names << QString::fromStdString(grid.cell(RowName, c));
    vsGrid->setHorizontalHeaderLabels(names);
    for (int c = 1; c < grid.cols(); ++c) {
        for (int r = 1; r < kParamRows; ++r) {
            const QString text = QString::fromStdString(grid.cell(r, c));
            QTableWidgetItem* item = vsGrid->item(r - 1, c - 1);
            // Existing items get new text only when it differs, so unchanged cells raise no change
            // and keep their item.
            if (!item)
                vsGrid->setItem(r - 1, c - 1, new QTableWidgetItem(text));
            else if (item->text() != text)
                item->setText(text);
        }
    }
    refreshing_ = false;
}

void Main::RefreshMenus() {
    MenuFileLoadParam->setEnabled(logic_.parametersEnabled());
    MenuFileSaveParam->setEnabled(logic_.parametersEnabled());
    MenuFileSaveMCM->setEnabled(logic_.saveMcmEnabled());
}

void Main::vsGrid_CellChanged(QTableWidgetItem* item) {
    if (refreshing_ || !item) return;
    // The +1 offsets turn the item's view position back into grid coordinates.
    logic_.grid().SetCell(item->row() + 1, item->column() + 1, item->text().toStdString());
}

void Main::MenuFileNewYSG_Click() {
    logic_.MenuFileNewYSG_Click();
    RefreshGrid();
    RefreshMenus();
}

void Main::MenuFileAddYSG_Click() {
    logic_.MenuFileAddYSG_Click();
    RefreshGrid();
    RefreshMenus();
}

void Main::MenuFileLoadParam_Click() {
    logic_.MenuFileLoadParam_Click();
    RefreshGrid();
}

void Main::MenuFileSaveParam_Click() { logic_.MenuFileSaveParam_Click(); }

// The command works on copies of the box texts and may rewrite them. While it runs, boxesShown
// lets the logic put the rewritten values on screen before it shows a message. The callback is
// cleared afterwards so no later command writes through it. The final values are always shown,
// even if the command changed nothing.
void Main::WithBoxes(const std::function<void(std::string&, std::string&)>& command) {
    std::string years = txtYears->text().toStdString();
    std::string sequences = txtMC->text().toStdString();
    auto show = [this](const std::string& y, const std::string& s) {
        txtYears->setText(QString::fromStdString(y));
        txtMC->setText(QString::fromStdString(s));
    };
    logic_.boxesShown = show;
    command(years, sequences);
    logic_.boxesShown = nullptr;
    show(years, sequences);
}

void Main::MenuFileSaveMCM_Click() {
    WithBoxes([this](std::string& years, std::string& sequences) { logic_.MenuFileSaveMCM_Click(years, sequences); });
}

void Main::MenuFileExit_Click() {
    // The window closes and the application quits only when the logic says the program is to end.
    if (!logic_.MenuFileExit_Click()) return;
    close();
    QApplication::quit();
}

void Main::cmdGenerate_Click() {
    WithBoxes([this](std::string& years, std::string& sequences) { logic_.cmdGenerate_Click(years, sequences); });
    // Menus are refreshed after generation so that the Save MCM file item follows the logic's new
    // state.
    RefreshMenus();
}

}  // namespace seqforge
