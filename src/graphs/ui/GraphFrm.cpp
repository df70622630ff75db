/*
 * The Results window: three identification labels, four GraphChart widgets and a grid of interval
 * means. GraphFrmHost creates it in an MDI subwindow on the first Show. Form_Load then sizes it
 * and sets the labels, ShowPicture applies the charts, and ArrangeGraphs places the charts and
 * labels by the screen-free ::ArrangeGraphs and picks one text step for all charts. The event
 * filter moves the grid with the mouse over a chart, and a click toggles whether it follows.
 * PrintGraphs redraws labels, charts and grid scaled to the printer page.
 */
#include "graphs/ui/GraphFrm.h"

#include "core/ui/ProjectWindowJoin.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>
#include <algorithm>
#include <vector>

#include "core/StatusStrip.h"
#include "core/ui/ProjectWindowJoin.h"
#include "core/model/Model.h"
#include "graphs/IntervalMeans.h"
#include "platform/kelvo_error.h"
#include "platform/ui/Twips.h"

namespace {
// The Results window's smallest first size, frame included, where the main
// window's area allows it.
constexpr int kMinFirstWidth = 480;
// Used together with the 60% and 50% shares of the MDI area in Form_Load.
constexpr int kMinFirstHeight = 260;
}  // namespace

GraphFrm::GraphFrm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GraphFrm"));
    setWindowTitle(QStringLiteral("Results"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    for (int i = 0; i < 3; ++i) {
        Ident[i] = new QLabel(this);
        Ident[i]->setObjectName(QStringLiteral("Ident%1").arg(i));
        Ident[i]->move(8, 2);
    }
    for (int g = 0; g < 4; ++g) {
        Graph[g] = new GraphChart(this);
        Graph[g]->setObjectName(QStringLiteral("Graph%1").arg(g));
        Graph[g]->hide();
        // Each chart keeps the step that FitChartTexts chooses instead of fitting itself.
        Graph[g]->ShareTextStep();
        Graph[g]->setMouseTracking(true);
        // Tracking on the viewports delivers mouse moves without a button held, and the filter
        // routes them to FollowMouse.
        Graph[g]->viewport()->setMouseTracking(true);
        Graph[g]->viewport()->installEventFilter(this);
    }
    // A plain grid with no headers, scroll bars, editing, selection or focus; row 0 and column 0
    // are coloured as fixed cells in FormatMeanGrid.
    vsFlex = new QTableWidget(this);
    vsFlex->setObjectName(QStringLiteral("vsFlex"));
    vsFlex->horizontalHeader()->hide();
    vsFlex->verticalHeader()->hide();
    vsFlex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsFlex->setSelectionMode(QAbstractItemView::NoSelection);
    vsFlex->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vsFlex->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vsFlex->setFocusPolicy(Qt::NoFocus);
    vsFlex->viewport()->installEventFilter(this);
    vsFlex->hide();
}

GraphFrm::~GraphFrm() {
    // Unloading.
    if (printMenu) printMenu(false);
    formLoaded_ = false;
}

void GraphFrm::Form_Load(QMdiSubWindow* sub, const QSize& inner) {
    sub_ = sub;
    // Until Form_Load ends, resizeEvent does not lay out, so setGeometry below does not arrange
    // charts around labels that have no text yet.
    mLayoutReady = 0;
    mMeanGridChart = 0;
    if (sub->isMaximized()) sub->showNormal();
    // Four charts share the window: on a small screen it takes more of the
    // area than its usual share, so that their texts stay readable.
    const int width = std::min(inner.width(), std::max(static_cast<int>(inner.width() * 0.6), kMinFirstWidth));
    const int height = std::min(inner.height(), std::max(inner.height() / 2, kMinFirstHeight));
    sub->setGeometry(0, inner.height() - height, width, height);

    const StatusStrip& s = statusStrip();
    const auto texts = IdentTexts(model().gProjectName, s.SCNLabel(), s.REGLabel());
    // One width for the three labels, so that spreading them keeps the
    // last one inside the window.
    headingWidth_ = 0;
    for (int i = 0; i < 3; ++i) {
        headings_[i] = QString::fromStdString(texts[i]);
        Ident[i]->setText(headings_[i]);
        Ident[i]->adjustSize();
        headingWidth_ = std::max(headingWidth_, Ident[i]->width());
    }
    // All three labels take the width of the widest text.
    for (QLabel* l : Ident) l->resize(headingWidth_, l->height());
    ArrangeGraphs();
    mLayoutReady = 1;
    if (printMenu) printMenu(true);
    if (graphState().gMeanGridVisible) vsFlex->show();
    for (GraphChart* g : Graph)
        for (int j = 1; j <= 6; ++j) g->SetSeriesColour(j, ChartPaletteColour(ColourFromIndex(int16_t(j - 1))));
    formLoaded_ = true;
}

void GraphFrm::ShowPicture(const GraphPicture& picture) {
    // Contents are applied before show(), so the show event fits the new content.
    for (int g = 3; g >= 0; --g) {
        const ChartContent& c = picture.charts[g];
        if (!c.visible) {
            Graph[g]->hide();
            continue;
        }
        Graph[g]->Apply(c);
        Graph[g]->show();
    }
    const QString caption = QString::fromStdString(picture.caption);
    setWindowTitle(caption);
    if (sub_) {
        sub_->setWindowTitle(caption);
        sub_->show();
    }
    show();
    ArrangeGraphs();
}

void GraphFrm::ArrangeGraphs() {
    std::array<bool, 4> visible{};
    // isHidden reports an explicit hide, so this holds before the window itself is shown.
    for (int g = 0; g < 4; ++g) visible[g] = !Graph[g]->isHidden();
    const QLabel* id0 = Ident[0];
    const GraphLayout layout = ::ArrangeGraphs(visible, width(), height(),
                                               {id0->x(), id0->y(), headingWidth_, id0->height()},
                                               headingWidth_, headingWidth_);
    // With no visible chart nothing is moved or fitted.
    if (layout.lastVisible < 0) return;
    for (int g = 0; g <= layout.lastVisible; ++g) {
        const ChartRect& r = layout.charts[g];
        Graph[g]->setGeometry(r.left, r.top, r.width, r.height);
    }
    FitChartTexts();
    FitHeadings({id0->x(), layout.ident1Left, layout.ident2Left});
    // The grid stays above the charts just placed.
    if (vsFlex->isVisible()) vsFlex->raise();
}

void GraphFrm::FitChartTexts() {
    std::vector<GraphChart*> shown;
    int steps = 0;
    for (GraphChart* g : Graph)
        if (g->isVisible()) {
            shown.push_back(g);
            // The step count is the largest among the shown charts; charts with fewer steps clamp
            // in ApplyTextStep, so at step 5 a line chart stays at 4.
            steps = std::max(steps, g->TextStepCount());
        }
    // The largest step at which the labels of every chart are whole; titles
    // that do not fit are shortened instead.
    int best = 0;
    qsizetype fewest = -1;
    for (int i = 0; i < steps; ++i) {
        qsizetype cut = 0;
        for (GraphChart* g : shown) {
            g->ApplyTextStep(i);
            cut += g->CutLabels().size();
        }
        // The first step at which no shown chart cuts a label is kept.
        if (cut == 0) return;
        if (fewest < 0 || cut < fewest) {
            fewest = cut;
            best = i;
        }
    }
    // Nothing fits whole: the step that cut the fewest texts.
    for (GraphChart* g : shown) g->ApplyTextStep(best);
}

void GraphFrm::FitHeadings(std::array<int, 3> lefts) {
    const int right = width() - 2;
    std::array<int, 3> whole{};
    // Each label's whole width includes 2 pixels of space.
    for (int i = 0; i < 3; ++i) whole[i] = Ident[i]->fontMetrics().horizontalAdvance(headings_[i]) + 2;
    if (lefts[0] + whole[0] > lefts[1] || lefts[1] + whole[1] > lefts[2] || lefts[2] + whole[2] > right) {
        // Too narrow for the usual spread: whole texts evenly spaced where
        // they fit together, otherwise a third of the width each.
        const int free = right - lefts[0] - whole[0] - whole[1] - whole[2];
        if (free >= 0) {
            // Example: right edge 598, first left 8, widths 150, 120, 100 leave 220 free; the
            // lefts become 8, 268 and 498.
            lefts[1] = lefts[0] + whole[0] + free / 2;
            lefts[2] = lefts[1] + whole[1] + free / 2;
        } else {
            const int third = (right - lefts[0]) / 3;
            lefts[1] = lefts[0] + third;
            lefts[2] = lefts[1] + third;
        }
    }
    for (int i = 0; i < 3; ++i) {
        QLabel* l = Ident[i];
        // Each label may run up to the next label's left, the last one up to the right edge; a
        // longer text is elided with its whole text as the tooltip.
        const int room = std::max(0, (i < 2 ? lefts[i + 1] : right) - lefts[i]);
        const QString shown = l->fontMetrics().elidedText(headings_[i], Qt::ElideRight, room);
        l->setText(shown);
        l->setToolTip(shown == headings_[i] ? QString() : headings_[i]);
        l->setGeometry(lefts[i], l->y(), std::min(room, std::max(whole[i], headingWidth_)), l->height());
    }
}

void GraphFrm::FormatMeanGrid() {
    const MeanGridLayout g = ::FormatMeanGrid();
    // Twips are turned into pixels at the window's logical DPI.
    const double dx = logicalDpiX(), dy = logicalDpiY();
    vsFlex->clear();
    vsFlex->setRowCount(g.rows);
    vsFlex->setColumnCount(g.cols);
    const QColor fixed = palette().color(QPalette::Button);
    for (int c = 0; c < g.cols; ++c) {
        vsFlex->setColumnWidth(c, TwipsToPixels(g.colWidths[c], dx));
        auto* item = new QTableWidgetItem(QString::fromStdString(g.header[c]));
        item->setBackground(fixed);
        item->setTextAlignment(Qt::AlignCenter);
        vsFlex->setItem(0, c, item);
    }
    for (int r = 0; r < g.rows; ++r) {
        // Rows are never lower than the font needs plus 2 pixels.
        vsFlex->setRowHeight(r, std::max(TwipsToPixels(g.rowHeight, dy), fontMetrics().height() + 2));
        if (r > 0) {
            auto* item = new QTableWidgetItem;
            item->setBackground(fixed);
            vsFlex->setItem(r, 0, item);
        }
    }
    int w = 2, h = 2;
    for (int c = 0; c < g.cols; ++c) w += vsFlex->columnWidth(c);
    for (int r = 0; r < g.rows; ++r) h += vsFlex->rowHeight(r);
    // The grid is at least as large as its cells plus 2 pixels, and at least the layout's twips
    // size.
    vsFlex->resize(std::max(w, TwipsToPixels(g.width, dx)), std::max(h, TwipsToPixels(g.height, dy)));
}

void GraphFrm::LoadMeanValues(int16_t index) {
    // Entry r of the result fills grid row r + 1; cells beyond the grid's shape are skipped.
    const auto rows = ::LoadMeanValues(index);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t k = 0; k < rows[r].size(); ++k) {
            const int row = static_cast<int>(r) + 1, col = static_cast<int>(k);
            if (row >= vsFlex->rowCount() || col >= vsFlex->columnCount()) continue;
            QTableWidgetItem* item = vsFlex->item(row, col);
            if (!item) {
                item = new QTableWidgetItem;
                vsFlex->setItem(row, col, item);
            }
            // An empty row label leaves the label already in column 0.
            if (col == 0 && rows[r][0].empty()) continue;  // the label stays as it is
            item->setText(QString::fromStdString(rows[r][k]));
            item->setTextAlignment(col == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    FitMeanGrid();
}

// Columns no narrower than their texts in this font.
void GraphFrm::FitMeanGrid() {
    const QFontMetrics fm = vsFlex->fontMetrics();
    int w = 2, h = 2;
    for (int c = 0; c < vsFlex->columnCount(); ++c) {
        // A column never gets narrower: the width only grows to the widest text plus 10 pixels.
        int need = vsFlex->columnWidth(c);
        for (int r = 0; r < vsFlex->rowCount(); ++r)
            if (const QTableWidgetItem* item = vsFlex->item(r, c))
                need = std::max(need, fm.horizontalAdvance(item->text()) + 10);
        vsFlex->setColumnWidth(c, need);
        w += need;
    }
    for (int r = 0; r < vsFlex->rowCount(); ++r) h += vsFlex->rowHeight(r);
    // The grid likewise only grows.
    vsFlex->resize(std::max(w, vsFlex->width()), std::max(h, vsFlex->height()));
}

void GraphFrm::ShowMeanGrid(bool visible) {
    if (!visible) {
        vsFlex->hide();
        return;
    }
    // Showing always starts with the means of chart 0, and FollowMouse switches charts later.
    FormatMeanGrid();
    LoadMeanValues(0);
    mMeanGridChart = 0;
    MoveIt(true);
    // Into the window's lower right corner; the grid moves to the mouse as
    // soon as the pointer is over a chart.
    vsFlex->move(std::max(0, width() - vsFlex->width()), std::max(0, height() - vsFlex->height()));
    vsFlex->show();
    vsFlex->raise();
}

void GraphFrm::FollowMouse(int chart, const QPoint& pos) {
    // Nothing moves while the grid is hidden or following has been switched off by a click.
    if (!graphState().gMeanGridVisible || !moveIt_) return;
    if (mMeanGridChart != chart) {
        LoadMeanValues(static_cast<int16_t>(chart));
        mMeanGridChart = static_cast<int16_t>(chart);
    }
    const QWidget* g = Graph[chart];
    // The grid stands 50 twips right and 150 twips below the pointer, measured in the window's
    // coordinates through the chart's position.
    vsFlex->move(g->x() + pos.x() + TwipsToPixels(50, logicalDpiX()),
                 g->y() + pos.y() + TwipsToPixels(150, logicalDpiY()));
    vsFlex->raise();
}

bool GraphFrm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::MouseMove && e->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, e);
    if (watched == vsFlex->viewport()) {
        // A click on the grid or on a chart toggles following. The event is always passed on,
        // never consumed.
        if (e->type() == QEvent::MouseButtonPress) moveIt_ = !moveIt_;
        return QWidget::eventFilter(watched, e);
    }
    for (int g = 0; g < 4; ++g) {
        if (watched != Graph[g]->viewport()) continue;
        if (e->type() == QEvent::MouseButtonPress) moveIt_ = !moveIt_;
        else FollowMouse(g, static_cast<QMouseEvent*>(e)->position().toPoint());
    }
    return QWidget::eventFilter(watched, e);
}

void GraphFrm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Resizes before Form_Load finishes are left alone.
    if (mLayoutReady == 1) ArrangeGraphs();
}

void GraphFrm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Maximising hides the window while it takes its new size: its charts
    // choose their text size again once they can be measured.
    if (mLayoutReady == 1) FitChartTexts();
}

void GraphFrm::changeEvent(QEvent* e) {
    // When the window loses activation, its cursor is reset.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) unsetCursor();
    QWidget::changeEvent(e);
}

// ---- the host ------------------------------------------------------------------

GraphFrmHost::~GraphFrmHost() { Unload(); }

bool GraphFrmHost::FormLoaded() const { return frm_ && frm_->FormLoaded(); }

void GraphFrmHost::Show(const GraphPicture& picture) {
    // The window is created only once and only with an MDI area; without one, Show does nothing.
    if (!frm_ && area_) {
        frm_ = new GraphFrm;
        frm_->printMenu = printMenu_;
        sub_ = area_->addSubWindow(frm_);
        // Closing the subwindow deletes it together with the window.
        sub_->setAttribute(Qt::WA_DeleteOnClose);
        sub_->setWindowTitle(QStringLiteral("Results"));
        frm_->Form_Load(sub_, area_->viewport()->size());
        // The results belong to the project in memory: they go with it.
        JoinProjectWindows(frm_, {ClosesWithProject, {}, [this] { Unload(); }}, QStringLiteral("Results"));
    }
    if (frm_) frm_->ShowPicture(picture);
}

void GraphFrmHost::ShowMeanGrid(bool visible) {
    if (frm_) frm_->ShowMeanGrid(visible);
}

void GraphFrmHost::Unload() {
    if (sub_) {
        QMdiSubWindow* sub = sub_;
        // sub_ is cleared before the delete, so an Unload reached again while deleting has nothing
        // to delete.
        sub_ = nullptr;
        delete sub;  // and the window in it
    } else if (frm_) {
        // Without a subwindow, the window is deleted alone.
        delete frm_.data();
    }
}

WindowRect GraphFrmHost::Geometry() const {
    // Without a subwindow the geometry is empty, and SetGeometry ignores its call.
    if (!sub_) return {};
    const QRect r = sub_->geometry();
    return {r.left(), r.top(), r.width(), r.height()};
}

void GraphFrmHost::SetGeometry(const WindowRect& r) {
    if (sub_) sub_->setGeometry(r.left, r.top, r.width, r.height);
}

int GraphFrm::PrintGraphs(QPrinter& printer) {
    QPainter p;
    // A printer that cannot be started throws error 482.
    if (!p.begin(&printer)) throw KelvoError(482, "GraphFrm", "Printer error");
    // Window pixels to page units, keeping the proportions.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // One scale for both directions keeps the proportions. Example: a 4800x3600 page and a 600x300
    // window give s = min(8, 12) = 8. max(1, ...) prevents division by zero.
    const double s = std::min(page.width() / std::max(1, width()), page.height() / std::max(1, height()));
    auto target = [&](const QWidget* w) {
        const QRect g = w->geometry();
        return QRectF(g.x() * s, g.y() * s, g.width() * s, g.height() * s);
    };
    // A font at the size it has on the screen, scaled with the window.
    auto onPage = [&](QFont f) {
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * s * logicalDpiY() / printer.resolution());
        else
            f.setPixelSize(std::max(1, static_cast<int>(f.pixelSize() * s)));
        return f;
    };
    p.setPen(Qt::black);
    for (const QLabel* l : Ident) {
        if (!l->isVisible()) continue;
        p.setFont(onPage(l->font()));
        p.drawText(target(l), Qt::AlignLeft | Qt::AlignVCenter, l->text());
    }
    for (GraphChart* g : Graph) {
        if (!g->isVisible()) continue;
        // Each chart's viewport is rendered into its scaled place on the page.
        g->render(&p, target(g), g->viewport()->rect(), Qt::IgnoreAspectRatio);
    }
    if (vsFlex->isVisible()) {
        // The grid's cells, row by row, over the charts as on the screen.
        const QRectF r = target(vsFlex);
        p.fillRect(r, Qt::white);
        p.setFont(onPage(vsFlex->font()));
        double y = r.top();
        for (int row = 0; row < vsFlex->rowCount(); ++row) {
            const double h = vsFlex->rowHeight(row) * s;
            double x = r.left();
            for (int col = 0; col < vsFlex->columnCount(); ++col) {
                const double w = vsFlex->columnWidth(col) * s;
                const QRectF cell(x, y, w, h);
                p.drawRect(cell);
                if (const QTableWidgetItem* item = vsFlex->item(row, col))
                    p.drawText(cell.adjusted(2 * s, 0, -2 * s, 0), Qt::AlignVCenter | Qt::AlignRight, item->text());
                x += w;
            }
            y += h;
        }
    }
    if (!p.end()) throw KelvoError(482, "GraphFrm", "Printer error");
    // Returns 1 on success; every failure throws instead.
    return 1;
}
