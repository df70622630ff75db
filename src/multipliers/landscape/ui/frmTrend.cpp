/*
 * Edits trend multipliers. gridDist lists disturbance groups and types, gridMult holds the step
 * values of the chosen type, and graphMult plots them. The widgets only mirror TrendEditor. Before
 * each command, CollectSteps copies the value cells, grid visibility and years text into the
 * editor. The editor then acts, and ShowSteps and DrawGraph copy its steps, settings and points
 * back. Value cells are checked by the editor as an edit ends, through TrendValueDelegate, and a
 * refused value reopens the cell.
 */
#include "multipliers/landscape/ui/frmTrend.h"
#include "core/ui/ProjectWindowJoin.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using landscape::TrendStepRow;

namespace {

// Checks a value as the edit ends; a refused value keeps the editor open.
class TrendValueDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the window's editor, which holds the validation rule.
    TrendValueDelegate(landscape::TrendEditor& ed, QObject* parent) : QStyledItemDelegate(parent), ed_(ed) {}
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        // An editor that is not a line edit stores nothing.
        if (!line) return;
        std::string text = line->text().toStdString();
        // When ValidateEdit accepts, the model gets text as it stands after ValidateEdit has seen
        // it.
        if (!ed_.ValidateEdit(text)) {
            // The view closes the editor after this; the cell opens again at
            // once with the refused text.
            auto* view = qobject_cast<QAbstractItemView*>(parent());
            // A persistent index follows the cell if rows change in the meantime. It turns invalid
            // if the row goes, and then nothing reopens.
            const QPersistentModelIndex cell(index);
            const QString typed = line->text();
            // singleShot(0) runs after the view has closed the current editor, so edit() can open
            // a new one.
            if (view) QTimer::singleShot(0, view, [view, cell, typed] {
                if (!cell.isValid()) return;
                view->edit(cell);
                // The new editor starts from the model's old value, because setData was skipped.
                // The refused text is put back so the user can correct it.
                if (auto* reopened = qobject_cast<QLineEdit*>(view->indexWidget(cell))) reopened->setText(typed);
            });
            return;
        }
        model->setData(index, QString::fromStdString(text));
    }

private:
    landscape::TrendEditor& ed_;
};

}  // namespace

frmTrend::frmTrend(QWidget* parent) : QDialog(parent) {
    setObjectName("frmTrend");
    setWindowTitle("Trends");
    // Edits the project in memory: the project is not closed or replaced under it.
    JoinProjectWindows(this, {});
    // Closing deletes the window, and with it the editor it owns.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 560);

    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu("&File");
    connect(file->addAction("&Open"), &QAction::triggered, this, [this] { ed_.MenuFileOpen_Click(); });
    // Save collects the grid first, so the editor saves what is on screen.
    connect(file->addAction("&Save"), &QAction::triggered, this, [this] {
        CollectSteps();
        ed_.MenuFileSave_Click();
    });
    file->addSeparator();
    file->addAction("E&xit");
    QMenu* mult = menu->addMenu("&Multipliers");
    QMenu* pre = mult->addMenu("Use &predefined");
    const char* curves[] = {"No trend", "Slow increase", "Fast increase", "Slow decrease", "Fast decrease"};
    // Each curve passes its position, 0 to 4, to MenuMultPreTypes_Click.
    for (int i = 0; i < 5; ++i)
        connect(pre->addAction(curves[i]), &QAction::triggered, this, [this, i] { MenuMultPreTypes_Click(i); });
    mult->addSeparator();
    MenuMultOff = mult->addAction("Trend Multipliers &OFF");
    MenuMultOff->setCheckable(true);
    // The check mark is set from ed_.multOff after the editor toggles it. The editor's state, not
    // the action's own toggle, decides what is shown.
    connect(MenuMultOff, &QAction::triggered, this, [this] {
        ed_.MenuMultOff_Click();
        MenuMultOff->setChecked(ed_.multOff);
    });

    gridDist = new QTableWidget(0, 2, this);
    gridDist->setObjectName("gridDist");
    gridDist->setHorizontalHeaderLabels({"Dist.Group ", "Dist.Type"});
    // gridDist cannot be edited. A click on it chooses the row whose steps are shown.
    gridDist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridDist->verticalHeader()->hide();
    gridMult = new QTableWidget(0, 2, this);
    gridMult->setObjectName("gridMult");
    gridMult->setHorizontalHeaderLabels({"Step   ", "Value   "});
    gridMult->verticalHeader()->hide();
    gridMult->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Only the Value column goes through the delegate.
    gridMult->setItemDelegateForColumn(1, new TrendValueDelegate(ed_, gridMult));
    // The step grid and graph start hidden. ShowSteps and DrawGraph show them when the editor's
    // flags or points say so.
    gridMult->hide();
    graphMult = new QChartView(this);
    graphMult->setObjectName("graphMult");
    graphMult->hide();
    txtYears = new QLineEdit(this);
    txtStep = new QLineEdit(this);
    cmdApply = new QPushButton("&Apply", this);
    cmdRedraw = new QPushButton("&Redraw", this);
    cmdOK = new QPushButton("&OK", this);
    cmdCancel = new QPushButton("&Cancel", this);

    auto* settings = new QHBoxLayout;
    settings->addWidget(new QLabel("Total number of years:", this));
    settings->addWidget(txtYears);
    settings->addWidget(new QLabel("Show interval", this));
    settings->addWidget(txtStep);
    settings->addWidget(cmdApply);
    settings->addStretch();
    auto* grids = new QHBoxLayout;
    grids->addWidget(gridDist, 2);
    grids->addWidget(gridMult, 1);
    grids->addWidget(graphMult, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdRedraw);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(settings);
    layout->addLayout(grids, 1);
    layout->addLayout(buttons);

    connect(cmdApply, &QPushButton::clicked, this, &frmTrend::cmdApply_Click);
    connect(cmdRedraw, &QPushButton::clicked, this, &frmTrend::cmdRedraw_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmTrend::cmdOK_Click);
    // Cancel closes without collecting the grid or telling the editor.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(gridDist, &QTableWidget::cellClicked, this, [this](int row) { gridDist_Click(row); });

    Form_Load();
}

void frmTrend::Form_Load() {
    ed_.Form_Load();
    txtYears->setText(QString::fromStdString(ed_.txtYears));
    txtStep->setText(QString::fromStdString(ed_.txtStep));
    MenuMultOff->setChecked(ed_.multOff);
    // The editor's dist rows become gridDist rows one to one, so the row passed to gridDist_Click
    // is an index into ed_.dist.
    gridDist->setRowCount(static_cast<int>(ed_.dist.size()));
    for (int i = 0; i < gridDist->rowCount(); ++i) {
        const auto& row = ed_.dist[static_cast<std::size_t>(i)];
        auto* group = new QTableWidgetItem(QString::fromStdString(row.text0));
        // Group rows are bold so they stand apart from the other rows.
        if (row.group) {
            QFont bold = group->font();
            bold.setBold(true);
            group->setFont(bold);
        }
        gridDist->setItem(i, 0, group);
        gridDist->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(row.text1)));
    }
    gridDist->resizeColumnsToContents();
}

// The value cells into the editor's step rows.
void frmTrend::CollectSteps() {
    // Stops at the shorter of the grid and the editor's steps. A row without a value item gives an
    // empty string.
    for (int i = 0; i < gridMult->rowCount() && i < static_cast<int>(ed_.steps.size()); ++i) {
        const QTableWidgetItem* item = gridMult->item(i, 1);
        ed_.steps[static_cast<std::size_t>(i)].value = item ? item->text().toStdString() : "";
    }
    // txtStep is not collected here. Callers that need it copy it themselves, as cmdApply_Click
    // and gridDist_Click do.
    ed_.gridVisible = gridMult->isVisible();
    ed_.txtYears = txtYears->text().toStdString();
}

void frmTrend::ShowSteps() {
    filling_ = true;
    // Every item is built anew from the editor's steps, whose count may differ from the grid's
    // current rows.
    gridMult->setRowCount(static_cast<int>(ed_.steps.size()));
    for (int i = 0; i < gridMult->rowCount(); ++i) {
        const TrendStepRow& s = ed_.steps[static_cast<std::size_t>(i)];
        auto* step = new QTableWidgetItem(QString::number(s.step));
        step->setFlags(step->flags() & ~Qt::ItemIsEditable);
        gridMult->setItem(i, 0, step);
        gridMult->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(s.value)));
        gridMult->setRowHidden(i, s.hidden);
    }
    txtYears->setText(QString::fromStdString(ed_.txtYears));
    txtStep->setText(QString::fromStdString(ed_.txtStep));
    gridMult->setVisible(ed_.gridVisible);
    graphMult->setVisible(ed_.graphVisible);
    filling_ = false;
}

void frmTrend::cmdApply_Click() {
    CollectSteps();
    ed_.txtStep = txtStep->text().toStdString();
    // On success the steps are shown anew. On failure only the years box is put back to the
    // editor's value.
    if (ed_.cmdApply_Click()) ShowSteps();
    else txtYears->setText(QString::fromStdString(ed_.txtYears));
}

void frmTrend::cmdRedraw_Click() {
    CollectSteps();
    // An empty point list from the editor hides the graph.
    DrawGraph(ed_.cmdRedraw_Click());
}

void frmTrend::DrawGraph(const std::vector<std::pair<double, double>>& points) {
    if (points.empty()) {
        graphMult->hide();
        return;
    }
    // A new chart is built on every draw. The line joins the points and the scatter marks each
    // one, so points (0,1) and (10,1.5) give one segment with two dots.
    auto* chart = new QChart;
    auto* line = new QLineSeries;
    auto* dots = new QScatterSeries;
    dots->setMarkerSize(7);
    for (const auto& [x, y] : points) {
        line->append(x, y);
        dots->append(x, y);
    }
    chart->addSeries(line);
    chart->addSeries(dots);
    // The axes are fitted after both series are added, so they cover every point.
    chart->createDefaultAxes();
    chart->legend()->hide();
    graphMult->setChart(chart);
    graphMult->show();
}

void frmTrend::gridDist_Click(int row) {
    CollectSteps();
    // The current type's values and interval reach the editor before GridDistClick switches to the
    // clicked row. That row is then shown, with its graph only if graphVisible is set.
    ed_.txtStep = txtStep->text().toStdString();
    ed_.GridDistClick(row);
    ShowSteps();
    DrawGraph(ed_.graphVisible ? ed_.graphPoints : std::vector<std::pair<double, double>>{});
}

void frmTrend::MenuMultPreTypes_Click(int index) {
    CollectSteps();
    // The grid's values are collected before the curve is applied. The result is then shown the
    // same way as a row click.
    ed_.MenuMultPreTypes_Click(index);
    ShowSteps();
    DrawGraph(ed_.graphVisible ? ed_.graphPoints : std::vector<std::pair<double, double>>{});
}

void frmTrend::cmdOK_Click() {
    CollectSteps();
    // Accepts only when the editor's cmdOK_Click returns true.
    if (ed_.cmdOK_Click()) accept();
}

void frmTrend::keyPressEvent(QKeyEvent* e) {
    // Delete empties the current value cell without counting as an edit.
    if (e->key() == Qt::Key_Delete && gridMult->hasFocus() && gridMult->currentColumn() == 1) {
        // The text is set on the item directly, so TrendValueDelegate and ValidateEdit are not
        // involved. Other keys and other cells go on to QDialog.
        if (QTableWidgetItem* item = gridMult->item(gridMult->currentRow(), 1)) item->setText("");
        return;
    }
    QDialog::keyPressEvent(e);
}
