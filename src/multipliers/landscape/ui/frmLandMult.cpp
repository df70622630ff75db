/*
 * A modeless multiplier window shared by two editors behind CMultEditorBase: landscape change and
 * feedback values. The editor owns the grid text, the current cell, the menu states and the chart
 * points; the window mirrors the grid into a QTableWidget with RefreshGrid, sends each typed cell
 * through EnterCell and draws the chart from the editor's points. Editor row 0 holds the headers,
 * so table row r - 1 is editor row r. ShowLandChgWindow and ShowLCFValsWindow keep one window each
 * in QPointer statics, and each window deletes itself on close.
 */
#include "multipliers/landscape/ui/frmLandMult.h"

#include <QAbstractItemView>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QTimer>
#include <QValueAxis>

#include "core/ui/ProjectWindowJoin.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/StatusPanels.h"
#include "sim/landscape_multipliers.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Separate statics, so both windows can be open at once, one for each editor.
QPointer<frmLandMult>& LandChgInstance() {
    static QPointer<frmLandMult> w;
    return w;
}
QPointer<frmLandMult>& LCFValsInstance() {
    static QPointer<frmLandMult> w;
    return w;
}

}  // namespace

frmLandMult::frmLandMult(std::unique_ptr<lcm::CMultEditorBase> editor, QWidget* parent)
    : QDialog(parent), ed_(std::move(editor)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Q(ed_->Caption()));
    // Edits the project in memory: the project is not closed or replaced under it.
    JoinProjectWindows(this, {});
    setModal(false);
    resize(760, 620);

    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    QMenu* mult = bar->addMenu(QStringLiteral("&Multipliers"));
    BuildMenus(file, mult);

    label_ = new QLabel(Q(ed_->Instructions()), this);
    label_->setWordWrap(true);
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("gridDist"));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->verticalHeader()->setVisible(false);
    grid_->installEventFilter(this);
    chart_ = new QChartView(this);
    chart_->setObjectName(QStringLiteral("graphMult"));
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setVisible(false);
    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    redraw_ = new QPushButton(QStringLiteral("&ReDraw"), this);
    ok_->setObjectName(QStringLiteral("OKButton"));
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    redraw_->setObjectName(QStringLiteral("RedrawButton"));
    bar->setGeometry(0, 0, width(), bar->sizeHint().height());

    connect(grid_, &QTableWidget::itemChanged, this, &frmLandMult::ItemChanged);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
        // Table row plus one is the editor row; the column is the same.
        ed_->grid.row = r + 1;
        ed_->grid.col = c;
    });
    connect(ok_, &QPushButton::clicked, this, [this] {
        // Closes only when the editor accepts; otherwise the window stays open.
        if (ed_->OK()) close();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::close);
    connect(redraw_, &QPushButton::clicked, this, &frmLandMult::Redraw);

    // Only the feedback editor decides ReDraw's state; for landscape change the button stays
    // enabled.
    if (auto* lcf = dynamic_cast<lcm::CLCFValsEditor*>(ed_.get())) redraw_->setEnabled(lcf->RedrawEnabled());
    RefreshGrid();
    grid_->resizeColumnsToContents();
    // Example: first value column 3 with an interpolation item sets columns 2 onward to 70 pixels.
    for (int c = ed_->FirstValueColumn() - (ed_->HasInterpolationItem() ? 1 : 0); c < grid_->columnCount(); ++c)
        grid_->setColumnWidth(c, 70);
}

void frmLandMult::BuildMenus(QMenu* file, QMenu* mult) {
    // Object names are set so action() and the predefined curve entries can be found by name.
    auto add = [this](QMenu* menu, const QString& name, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        return a;
    };
    connect(add(file, QStringLiteral("MenuFileLoad"), QStringLiteral("Load")), &QAction::triggered, this, [this] {
        ed_->MenuFileLoad_Click();
        RefreshGrid();
    });
    connect(add(file, QStringLiteral("MenuFileSave"), QStringLiteral("Save")), &QAction::triggered, this,
            [this] { ed_->MenuFileSave_Click(); });
    file->addSeparator();
    // Exit closes like Cancel.
    connect(add(file, QStringLiteral("MenuFileExit"), QStringLiteral("Exit")), &QAction::triggered, this,
            &QDialog::close);

    QMenu* predef = mult->addMenu(QStringLiteral("Use predefined"));
    predef->setObjectName(QStringLiteral("MenuMultPredef"));
    const auto& captions = lcm::PredefinedCurveCaptions();
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
        QAction* a = add(predef, QStringLiteral("MenuMultPredefType(%1)").arg(i), Q(captions[static_cast<std::size_t>(i)]));
        connect(a, &QAction::triggered, this, [this, i] {
            ed_->PredefinedCurveClick(i);
            RefreshGrid();
            DrawChart();
        });
    }
    show_ = add(mult, QStringLiteral("MenuMultShow"), Q(ed_->ShowCaption()));
    connect(show_, &QAction::triggered, this, [this] {
        // The editor's click returns the next caption, so the item's text follows each toggle.
        show_->setText(Q(ed_->MenuMultShow_Click()));
        RefreshGrid();
    });
    QAction* off = add(mult, QStringLiteral("MenuMultOff"), QStringLiteral("Turn off multipliers"));
    off->setCheckable(true);
    off->setChecked(ed_->MenuMultOff);
    connect(off, &QAction::triggered, this, [this, off] {
        ed_->MenuMultOff_Click();
        off->setChecked(ed_->MenuMultOff);
    });
    if (ed_->HasInterpolationItem()) {
        QAction* interp = add(mult, QStringLiteral("MenuMultNotInterp"), QStringLiteral("Do not interpolate"));
        interp->setCheckable(true);
        interp->setChecked(ed_->MenuMultNotInterp);
        connect(interp, &QAction::triggered, this, [this, interp] {
            ed_->MenuMultNotInterp_Click();
            interp->setChecked(ed_->MenuMultNotInterp);
            // The chart is redrawn only if it is already showing.
            if (chart_->isVisible()) Redraw();
        });
    }
}

// Null when no child action has that name, as for MenuMultNotInterp when the editor has no
// interpolation item.
QAction* frmLandMult::action(const QString& name) const { return findChild<QAction*>(name); }

void frmLandMult::RefreshGrid() {
    // Set while the table is written, so ItemChanged does not take each setText as a user edit.
    filling_ = true;
    const lcm::MultGrid& g = ed_->grid;
    grid_->setColumnCount(static_cast<int>(g.headers.size()));
    QStringList header;
    for (const auto& h : g.headers) header << Q(h);
    grid_->setHorizontalHeaderLabels(header);
    // Example: Rows() = 5 gives four table rows, editor rows 1 to 4.
    grid_->setRowCount(g.Rows() - 1);
    for (int r = 1; r < g.Rows(); ++r) {
        const lcm::GridRow& row = g.rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
            auto* item = grid_->item(r - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                grid_->setItem(r - 1, c, item);
            }
            item->setText(Q(row.cells[static_cast<std::size_t>(c)]));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // The editor's BeforeEdit decides each cell's editability, the same check EnterCell
            // makes before storing.
            if (ed_->BeforeEdit(r, c)) flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            QFont f = item->font();
            f.setBold(row.group && c == 0);
            item->setFont(f);
            if (row.group) item->setBackground(palette().alternateBase());
        }
        // Visibility of each row comes from the editor's Hidden.
        grid_->setRowHidden(r - 1, g.Hidden(r));
    }
    // Restores the editor's current cell only when it lies within the data rows.
    if (g.row >= 1 && g.row < g.Rows()) grid_->setCurrentCell(g.row - 1, g.col);
    filling_ = false;
}

bool frmLandMult::EnterCell(int row, int col, const QString& text) {
    // A refusal at either check leaves the editor grid untouched; whatever value holds after
    // ValidateEdit is what gets stored.
    if (!ed_->BeforeEdit(row, col)) return false;
    std::string value = text.toStdString();
    if (!ed_->ValidateEdit(value)) return false;
    ed_->grid.Cell(row, col) = value;
    ed_->grid.row = row;
    ed_->grid.col = col;
    // AfterEdit runs once the cell and current position are set, and the refresh then shows any
    // other cells it changed.
    ed_->AfterEdit(row, col);
    RefreshGrid();
    return true;
}

void frmLandMult::ItemChanged(QTableWidgetItem* item) {
    if (filling_) return;
    const int row = item->row() + 1, col = item->column();
    // Read before EnterCell so a refused entry can be put back.
    const QString before = Q(ed_->grid.Cell(row, col));
    const QString typed = item->text();
    if (!EnterCell(row, col, typed)) {
        filling_ = true;
        // The old text goes back under filling_ so the restore is not treated as a new edit.
        item->setText(before);
        filling_ = false;
        // The refused entry stays in editing, as typed.
        QTimer::singleShot(0, this, [this, item, typed] {
            grid_->editItem(item);
            const QModelIndex cell = grid_->model()->index(item->row(), item->column());
            if (auto* editor = qobject_cast<QLineEdit*>(grid_->indexWidget(cell))) editor->setText(typed);
        });
    }
}

void frmLandMult::Redraw() {
    ed_->Redraw();
    // Reselects the editor's current cell, which the editor's Redraw may have moved.
    if (ed_->grid.row >= 1) grid_->setCurrentCell(ed_->grid.row - 1, ed_->grid.col);
    DrawChart();
}

void frmLandMult::DrawChart() {
    if (!ed_->chartVisible) {
        chart_->setVisible(false);
        return;
    }
    auto* chart = new QChart;
    auto* line = new QLineSeries;
    auto* dots = new QScatterSeries;
    dots->setMarkerSize(8);
    // Starting at 1 makes the y axis reach at least 1.1; with a largest point of 2.5 it runs from
    // 0 to 2.75.
    double ymax = 1;
    for (std::size_t i = 0; i < ed_->chart.x.size(); ++i) {
        line->append(ed_->chart.x[i], ed_->chart.y[i]);
        dots->append(ed_->chart.x[i], ed_->chart.y[i]);
        ymax = std::max(ymax, ed_->chart.y[i]);
    }
    chart->addSeries(line);
    chart->addSeries(dots);
    chart->legend()->hide();
    auto* ax = new QValueAxis;
    // The x axis is always 0 to 100 percent, whatever the points.
    ax->setRange(0, 100);
    ax->setTitleText(QStringLiteral("Percent"));
    auto* ay = new QValueAxis;
    ay->setRange(0, ymax * 1.1);
    ay->setTitleText(QStringLiteral("Multiplier"));
    chart->addAxis(ax, Qt::AlignBottom);
    chart->addAxis(ay, Qt::AlignLeft);
    for (auto* s : {static_cast<QAbstractSeries*>(line), static_cast<QAbstractSeries*>(dots)}) {
        s->attachAxis(ax);
        s->attachAxis(ay);
    }
    // The old chart is deleted only after the view holds the new one.
    QChart* old = chart_->chart();
    chart_->setChart(chart);
    delete old;
    chart_->setVisible(true);
}

void frmLandMult::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Activation happens on the first show only, not each time the window is shown again.
    if (activated_) return;
    activated_ = true;
    // Only the feedback editor can refuse activation; the close is deferred so the show completes
    // first.
    if (auto* lcf = dynamic_cast<lcm::CLCFValsEditor*>(ed_.get()); lcf && !lcf->Form_Activate())
        QTimer::singleShot(0, this, &QDialog::close);
}

// The grid takes the upper half below its top, the chart the lower half to
// the right of the buttons.
void frmLandMult::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Example: H = 620 gives gridTop 88 and h = (620 - 88) / 2 - 8 = 258, so the chart starts at y
    // 354 and spans W - 212 pixels.
    const int W = width(), H = height();
    const int left = 8, menuH = 24;
    label_->setGeometry(left, menuH + 4, W - 2 * left, 56);
    const int gridTop = menuH + 64;
    const int h = (H - gridTop) / 2 - 8;
    // A window too short for a positive half height keeps the last layout of the grid, buttons and
    // chart.
    if (h <= 0) return;
    grid_->setGeometry(left, gridTop, W - 2 * left, h);
    const int chartTop = gridTop + h + 8;
    const int bw = 90, bh = 28;
    ok_->setGeometry(left, H - bh - 8, bw, bh);
    cancel_->setGeometry(left + bw + 8, H - bh - 8, bw, bh);
    redraw_->setGeometry(left, chartTop, bw, bh);
    const int chartLeft = left + 2 * bw + 16;
    chart_->setGeometry(chartLeft, chartTop, std::max(W - chartLeft - left, 10), h);
}

bool frmLandMult::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Only Delete, Backspace and C reach the editor; any other key leaves code 0 and is
        // ignored.
        int code = 0;
        if (k->key() == Qt::Key_Delete) code = lcm::kKeyDelete;
        else if (k->key() == Qt::Key_Backspace) code = lcm::kKeyBack;
        else if (k->key() == Qt::Key_C) code = lcm::kKeyC;
        // Ctrl is passed as the editor's shift flag; other modifiers are dropped.
        const int shift = (k->modifiers() & Qt::ControlModifier) ? lcm::kShiftCtrl : 0;
        if (code) {
            ed_->KeyUp(code, shift);
            RefreshGrid();
        }
    }
    // The event always continues to the base filter, so the table still handles the key itself.
    return QDialog::eventFilter(watched, event);
}

frmLandMult* ShowLandChgWindow(QWidget* parent) {
    QPointer<frmLandMult>& w = LandChgInstance();
    if (!w) {
        auto ed = std::make_unique<lcm::CLandChgEditor>();
        sim::LandscapeState& ls = sim::landscapeState();
        // Type shares are computed from the model only when a new window is built; an open window
        // keeps the values it loaded.
        sim::ComputeLandscapeTypeShare(model());
        ed->Form_Load(ls.gLandscapeTypeShare, ls.gLandscapeNoInterp);
        w = new frmLandMult(std::move(ed), parent);
    }
    w->show();
    w->raise();
    // The status bar panel follows the landscape run setting each time the window is shown.
    runStatusBar().SetPanelEnabled(RunStatusBar::LandscapeMult, runSettings().gDoLandscape);
    return w;
}

frmLandMult* ShowLCFValsWindow(QWidget* parent) {
    QPointer<frmLandMult>& w = LCFValsInstance();
    if (!w) {
        auto ed = std::make_unique<lcm::CLCFValsEditor>();
        ed->Form_Load();
        w = new frmLandMult(std::move(ed), parent);
    }
    w->show();
    w->raise();
    // Same for the feedback panel, following its own run setting.
    runStatusBar().SetPanelEnabled(RunStatusBar::FeedbackMult, runSettings().gDoLCF);
    return w;
}
