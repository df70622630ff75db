/*
 * Turns the chart settings (type, per-series values, point labels, titles, scale, colours) into a
 * Qt Charts drawing. Apply clears the data and copies one ChartContent in, then Redraw calls
 * BuildChart to rebuild every axis and series from the settings. Once the chart is visible,
 * FitOrKeepStep picks a text step: a row of kTextSteps with font sizes, a cap on y-axis intervals
 * and the bar-label angle. A chart on its own tries the steps from the largest until CutLabels
 * finds no text ending in an ellipsis. The x-axis title is a separate text item, placed again
 * whenever the plot area changes.
 */
#include "graphs/ui/GraphChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSet>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "graphs/GraphDrawing.h"

QColor ChartPaletteColour(int n) {
    // The classic sixteen colours, with the light yellow darkened so that a
    // line in it stays readable on white.
    static const QColor scale[16] = {
        QColor(0, 0, 0),       QColor(0, 0, 128),     QColor(0, 128, 0),     QColor(0, 128, 128),
        QColor(128, 0, 0),     QColor(128, 0, 128),   QColor(128, 128, 0),   QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(0, 0, 255),     QColor(0, 200, 0),     QColor(0, 190, 190),
        QColor(255, 0, 0),     QColor(255, 0, 255),   QColor(210, 160, 0),   QColor(255, 255, 255)};
    // Numbers outside 0..15 give black; SeriesColour relies on this, asking for 16 as its
    // fallback.
    return n >= 0 && n < 16 ? scale[n] : QColor(Qt::black);
}

namespace {

// Category axes take each label once: repeats get invisible marks.
QStringList UniqueLabels(const QStringList& labels) {
    QStringList out;
    QSet<QString> seen;
    // The loop takes each label by value, so appending changes only the copy. Each repeat gets
    // zero-width spaces until it is unseen: "A", "A", "A" become "A", "A"+1 mark, "A"+2 marks.
    for (QString l : labels) {
        while (seen.contains(l)) l += QChar(0x200B);
        seen.insert(l);
        out << l;
    }
    return out;
}

// Upright bar labels come last: they take height from the plot. Fewer
// y-axis intervals when the plot is too low for their numbers. The chart
// title one point larger, down to the labels' size: its height is the
// plot's too.
struct TextStepSizes {
    double points;
    double titlePoints;
    int labelAngle;
    int yIntervals;   // 0: as drawn
};
// Each row is points, title points, label angle, y-interval cap; the rows run from largest to
// smallest, so a lower index is always preferred.
constexpr TextStepSizes kTextSteps[] = {
    {9, 10, 0, 0}, {8, 9, 0, 0}, {7, 8, 0, 3}, {6, 7, 0, 2}, {6, 6, 0, 2}, {6, 6, -90, 2}};
// Line charts use only the first five rows, so the upright-label row applies to bar and high-low
// charts alone.
constexpr int kLineTextSteps = 5;   // line charts never turn their labels

// Room the chart gives its title's text beside its width.
constexpr int kTitleSlack = 8;

// Qt Charts deletes a removed axis's texts only once back in the event
// loop: hidden first, so that fitting the new axes does not count them.
void RemoveAxes(QChart* c) {
    // axes() returns a list, so removing axes from the chart does not disturb this loop.
    for (QAbstractAxis* a : c->axes()) {
        a->setVisible(false);
        c->removeAxis(a);
        delete a;
    }
}

}  // namespace

GraphChart::GraphChart(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
    // The charts share a window four at a time: every pixel goes to the
    // plot and its texts.
    chart()->setMargins(QMargins(2, 2, 2, 2));
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    chart()->setBackgroundRoundness(0);
    // The title item is a child of the chart, so it moves and scales with it.
    xTitleItem_ = new QGraphicsSimpleTextItem(chart());
    // Any new plot area (resize, new margins, new fonts) re-centres the x-axis title.
    connect(chart(), &QChart::plotAreaChanged, this, [this] { PlaceXTitle(); });
}

void GraphChart::PlaceXTitle() {
    const QRectF plot = chart()->plotArea();
    const QRectF text = xTitleItem_->boundingRect();
    // The text is centred under the plot but kept inside the chart: a plot centred at 160 with an
    // 80-pixel text gives x = 120; a text wider than the chart is pinned to 0.
    const double x = std::clamp(plot.center().x() - text.width() / 2, 0.0,
                                std::max(0.0, chart()->size().width() - text.width()));
    // The item sits inside the bottom margin, which SetTextSizes makes as tall as this title's
    // font plus 2.
    xTitleItem_->setPos(x, chart()->size().height() - chart()->margins().bottom() + 1);
}

QStringList GraphChart::CutTexts() const { return CutTextsExcept(false); }

QStringList GraphChart::CutLabels() const { return CutTextsExcept(true); }

QStringList GraphChart::CutTextsExcept(bool anyTitle) const {
    // The title counts as shortened when FitTitle elided it, and then its whole text is in the
    // tooltip.
    const bool titleShortened = shownTitle_ != title_;
    // With anyTitle false (CutTexts), only a title that FitTitle shortened is skipped. With true
    // (CutLabels), every drawn form of the title is skipped, including one that Qt Charts cut
    // itself.
    auto isTitle = [&](const QString& text) {
        if (title_.isEmpty()) return false;
        if (!anyTitle) return titleShortened && text == shownTitle_;
        if (text == title_ || text == shownTitle_) return true;
        // A text ending in "..." or the ellipsis character whose remaining start begins the title
        // is the title: "Flows by…" for the title "Flows by region".
        for (const QString& ellipsis : {QStringLiteral("..."), QString(QChar(0x2026))})
            if (text.size() > ellipsis.size() && text.endsWith(ellipsis) &&
                title_.startsWith(text.chopped(ellipsis.size())))
                return true;
        return false;
    };
    QStringList cut;
    // Every visible text item of the scene is examined, axis labels, titles and the x-title item
    // alike; items of other kinds give an empty text and are never counted.
    for (const QGraphicsItem* item : scene()->items()) {
        if (!item->isVisible()) continue;
        QString text;
        if (const auto* rich = dynamic_cast<const QGraphicsTextItem*>(item))
            text = rich->toPlainText();
        else if (const auto* plain = dynamic_cast<const QGraphicsSimpleTextItem*>(item))
            text = plain->text();
        if (isTitle(text)) continue;
        // Qt Charts ends a text it had to shorten with an ellipsis.
        if (text.endsWith(QStringLiteral("...")) || text.contains(QChar(0x2026))) cut << text;
    }
    return cut;
}

void GraphChart::FitTitle() {
    const QMargins m = chart()->margins();
    // Room is the chart width less the side margins and the slack. A chart 300 wide with margins 2
    // and 2 gives 300 - 4 - 8 = 288 pixels.
    const int room = static_cast<int>(chart()->size().width()) - m.left() - m.right() - kTitleSlack;
    shownTitle_ = QFontMetrics(chart()->titleFont()).elidedText(title_, Qt::ElideRight, std::max(0, room));
    chart()->setTitle(shownTitle_);
    // The tooltip is set only when the title was shortened and is cleared otherwise.
    setToolTip(shownTitle_ == title_ ? QString() : title_);
}

void GraphChart::SetTextSizes(double points, double titlePoints, int labelAngle) {
    QChart* c = chart();
    QFont title = c->titleFont();
    title.setPointSizeF(titlePoints);
    title.setBold(true);
    c->setTitleFont(title);
    // Only axes that already exist get the fonts, so this must run after BuildChart has created
    // them.
    for (QAbstractAxis* a : c->axes()) {
        QFont labels = a->labelsFont();
        labels.setPointSizeF(points);
        a->setLabelsFont(labels);
        QFont axisTitle = a->titleFont();
        axisTitle.setPointSizeF(points);
        axisTitle.setBold(false);
        a->setTitleFont(axisTitle);
        if (a->orientation() == Qt::Horizontal) a->setLabelsAngle(labelAngle);
    }
    // A time label stands centred on its timestep: the last one needs half
    // its width beyond the plot's right edge.
    int right = 2;
    const QList<QAbstractAxis*> x = c->axes(Qt::Horizontal);
    if (type_ == ChartType::Line && !x.isEmpty()) {
        const QString last = labels_.isEmpty() ? QStringLiteral("0000") : labels_.last();
        // Half the last label's width, rounded up, is added. A last label 28 pixels wide gives a
        // right margin of 2 + 14 = 16. Without labels, a four-digit width is used.
        right += (QFontMetrics(x[0]->labelsFont()).horizontalAdvance(last) + 1) / 2;
    }
    QFont xTitle = c->titleFont();
    xTitle.setPointSizeF(points);
    xTitle.setBold(false);
    xTitleItem_->setFont(xTitle);
    // The bottom margin reserves the x-title item's height plus 2, or just 2 when there is no x
    // title.
    const int bottom = xTitle_.isEmpty() ? 2 : QFontMetrics(xTitle).height() + 2;
    c->setMargins(QMargins(2, 2, right, bottom));
}

void GraphChart::ScaleY(int maxIntervals) {
    const QList<QAbstractAxis*> axes = chart()->axes(Qt::Vertical);
    auto* y = axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes[0]);
    // Before BuildChart has added a value axis, there is nothing to scale.
    if (!y) return;
    const YAxisScale scale = ChartYAxis(fixed_, yMax_, yTicks_, yLargest_, maxIntervals);
    y->setRange(0, scale.top);
    const double intervals = scale.top / scale.step;
    // When the top is a whole number of steps, fixed ticks are used, one more than the intervals:
    // a top of 100 with a step of 20 gives 6 ticks.
    if (std::fabs(intervals - std::round(intervals)) < 1e-6) {
        y->setTickType(QValueAxis::TicksFixed);
        y->setTickCount(static_cast<int>(std::round(intervals)) + 1);
    } else {
        // Ticks at multiples of the step below a top that is none, unlabelled.
        y->setTickType(QValueAxis::TicksDynamic);
        y->setTickAnchor(0);
        y->setTickInterval(scale.step);
    }
}

int GraphChart::TextStepCount() const {
    return type_ == ChartType::Line ? kLineTextSteps : static_cast<int>(std::size(kTextSteps));
}

void GraphChart::ApplyTextStep(int step) {
    // Out-of-range steps are clamped, so a line chart asked for step 5 takes step 4.
    textStep_ = std::clamp(step, 0, TextStepCount() - 1);
    const TextStepSizes& s = kTextSteps[textStep_];
    // The order matters: SetTextSizes sets the margins that FitTitle measures its room against.
    ScaleY(s.yIntervals);
    SetTextSizes(s.points, s.titlePoints, s.labelAngle);
    FitTitle();
    // The layout is run now, so the plot area and the texts' shortening reflect the new sizes
    // before the x title is placed and before callers count cut labels.
    chart()->layout()->activate();
    PlaceXTitle();
}

void GraphChart::FitTexts() {
    // Steps are tried from 0. The first with no cut labels is kept as it stands; otherwise the
    // strict comparison keeps the earliest step with the fewest cuts. Cuts of 3, 1, 1, 2, 4 choose
    // step 1.
    int best = 0;
    qsizetype fewest = -1;
    for (int i = 0; i < TextStepCount(); ++i) {
        ApplyTextStep(i);
        const qsizetype cut = CutLabels().size();
        if (cut == 0) return;
        if (fewest < 0 || cut < fewest) {
            fewest = cut;
            best = i;
        }
    }
    // Nothing fits whole: the step that cut the fewest texts.
    ApplyTextStep(best);
}

void GraphChart::FitOrKeepStep() {
    // After ShareTextStep, the window has set textStep_, and it is only reapplied here.
    if (ownStep_) FitTexts();
    else ApplyTextStep(textStep_);
}

void GraphChart::ClearData() {
    // Type, titles, label interval and series colours are left as they are; only data, labels,
    // fixed scale and point colour are reset.
    values_.clear();
    labels_.clear();
    fixed_ = false;
    pointColour_ = QColor();
    chart()->removeAllSeries();
    RemoveAxes(chart());
}

void GraphChart::SetSeriesColour(int s, const QColor& c) {
    if (s < 1) return;
    // Slots added by growing the vector hold invalid colours, so SeriesColour falls back to black
    // for them.
    if (static_cast<int>(seriesColours_.size()) < s) seriesColours_.resize(s);
    seriesColours_[s - 1] = c;
}

QColor GraphChart::SeriesColour(int s) const {
    if (s >= 1 && s <= static_cast<int>(seriesColours_.size()) && seriesColours_[s - 1].isValid())
        return seriesColours_[s - 1];
    // Series without a valid colour, or numbers below 1, are drawn in ChartPaletteColour(16),
    // black.
    return ChartPaletteColour(16);
}

void GraphChart::Apply(const ChartContent& chart) {
    // Clearing first means a chart without a fixed scale or point colour returns to the automatic
    // scale and the series colours.
    ClearData();
    SetType(chart.type);
    SetValues(chart.values);
    QStringList labels;
    for (const std::string& l : chart.pointLabels) labels << QString::fromStdString(l);
    SetPointLabels(labels);
    SetLabelInterval(chart.labelInterval);
    SetTitle(QString::fromStdString(chart.title));
    SetAxisTitles(QString::fromStdString(chart.xAxisTitle), QString::fromStdString(chart.yAxisTitle));
    if (chart.fixedScale) SetFixedScale(static_cast<double>(chart.yMax), chart.yTicks);
    if (chart.pointColour >= 0) SetPointColour(ChartPaletteColour(chart.pointColour));
    Redraw();
}

// The smallest label step at which the time labels fit beside each other at
// the chart's present width; never below the drawing's own interval.
int GraphChart::LineLabelStep(int N) const {
    // With one point or none there is no spacing to measure, so the drawing's interval is kept.
    if (N <= 1) return labelInterval_;
    const QFont font = chart()->axes(Qt::Horizontal).isEmpty() ? this->font()
                                                                 : chart()->axes(Qt::Horizontal)[0]->labelsFont();
    const QString widest = labels_.isEmpty() ? QString::number(N) : labels_.last();
    // The last label (or N's digits) plus two digits' width stands for one label and its gap.
    const double labelWidth = QFontMetrics(font).horizontalAdvance(widest + QStringLiteral("00"));
    const double plotWidth = std::max(50, width() - 90);
    const double perPoint = plotWidth / (N - 1);
    // Example: width 490 gives a 400-pixel plot; with N = 41 that is 10 pixels per point. A
    // 40-pixel label needs a step of 4, but an interval of 5 keeps 5.
    return std::max(labelInterval_, static_cast<int>(std::ceil(labelWidth / perPoint)));
}

void GraphChart::resizeEvent(QResizeEvent* e) {
    QChartView::resizeEvent(e);
    if (type_ == ChartType::Line && !values_.empty()) {
        int N = 0;
        for (const auto& s : values_) N = std::max(N, static_cast<int>(s.size()));
        // A new step needs new axis labels, so the chart is rebuilt; Redraw also fits it, hence
        // the return.
        if (LineLabelStep(N) != lineStep_) {
            Redraw();
            return;
        }
    }
    if (isVisible()) FitOrKeepStep();
}

void GraphChart::Redraw() {
    BuildChart();
    // A hidden chart is fitted once it is shown at its size.
    if (isVisible()) FitOrKeepStep();
}

void GraphChart::showEvent(QShowEvent* e) {
    QChartView::showEvent(e);
    // Hidden charts skip fitting in Redraw, so fitting happens here at the size they are shown.
    FitOrKeepStep();
}

void GraphChart::BuildChart() {
    QChart* c = chart();
    c->removeAllSeries();
    RemoveAxes(c);
    // The whole title and no tooltip are the starting point; FitTitle shortens them again later.
    shownTitle_ = title_;
    c->setTitle(title_);
    setToolTip(QString());
    xTitleItem_->setText(xTitle_);
    xTitleItem_->setVisible(!xTitle_.isEmpty());

    const int S = static_cast<int>(values_.size());
    int N = 0;
    // The largest value starts at 0, so all-negative data leave it at 0.
    double largest = 0;
    for (const auto& s : values_) {
        N = std::max(N, static_cast<int>(s.size()));
        for (double v : s) largest = std::max(largest, v);
    }

    auto* y = new QValueAxis;
    y->setTitleText(yTitle_);
    y->setLabelFormat(QStringLiteral("%.4g"));
    yLargest_ = largest;
    c->addAxis(y, Qt::AlignLeft);
    // Until the axis is added to the chart it lacks the theme's brush.
    xTitleItem_->setBrush(y->titleBrush());   // the theme's, set on adding
    // No interval cap here; ApplyTextStep caps it again for the chosen step.
    ScaleY(0);

    if (type_ == ChartType::Line) {
        auto* x = new QCategoryAxis;
        x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        lineStep_ = LineLabelStep(N);
        bool numeric = !labels_.isEmpty();
        // The labels count as numeric only when the first one parses as an integer; then it is the
        // time axis's starting number, else 1.
        const int first = numeric ? labels_[0].toInt(&numeric) : 1;
        for (int p : TimeAxisLabelPoints(numeric ? first : 1, N, lineStep_))
            x->append(p - 1 < labels_.size() ? labels_[p - 1] : QString::number(p), p);
        // A single point gets the range 0.5..1.5 so that it stands in the middle.
        x->setRange(N > 1 ? 1 : 0.5, N > 1 ? N : 1.5);
        c->addAxis(x, Qt::AlignBottom);
        for (int s = 1; s <= S; ++s) {
            auto* line = new QLineSeries;
            QList<QPointF> points;
            points.reserve(static_cast<qsizetype>(values_[s - 1].size()));
            for (size_t p = 0; p < values_[s - 1].size(); ++p)
                points.append(QPointF(static_cast<double>(p + 1), values_[s - 1][p]));
            line->replace(points);
            QPen pen(SeriesColour(s));
            pen.setWidthF(2.0);
            line->setPen(pen);
            c->addSeries(line);
            line->attachAxis(x);
            line->attachAxis(y);
        }
        return;
    }

    auto* x = new QBarCategoryAxis;
    QStringList cats = labels_.mid(0, N);
    while (cats.size() < N) cats << QString();
    x->append(UniqueLabels(cats));
    c->addAxis(x, Qt::AlignBottom);
    const QColor colour = pointColour_.isValid() ? pointColour_ : SeriesColour(1);

    // A bar chart, or a high-low chart with fewer than three series, draws series 1 only. Points
    // it lacks, or all points when there are no series, are drawn as 0.
    if (type_ == ChartType::Bar || S < 3) {
        auto* bars = new QBarSeries;
        auto* set = new QBarSet(QString());
        for (int p = 0; p < N; ++p)
            *set << (S >= 1 && p < static_cast<int>(values_[0].size()) ? values_[0][p] : 0.0);
        set->setColor(colour);
        set->setBorderColor(colour.darker(130));
        bars->append(set);
        bars->setBarWidth(0.6);
        c->addSeries(bars);
        bars->attachAxis(x);
        bars->attachAxis(y);
        return;
    }

    // High-low: a range from series 1 to series 2 with series 3 marked.
    auto* ranges = new QBoxPlotSeries;
    for (int p = 0; p < N; ++p) {
        const double a = values_[0][p], b = values_[1][p], mark = values_[2][p];
        const double lo = std::min(a, b), hi = std::max(a, b);
        // Quartiles and median all sit at the mark, so the box shrinks to the mark and the
        // whiskers run from lo to hi. Values 5, 2 and a mark of 3 give a range from 2 to 5.
        auto* set = new QBoxSet(lo, mark, mark, mark, hi, cats[p]);
        set->setPen(QPen(colour, 2.0));
        set->setBrush(colour);
        ranges->append(set);
    }
    ranges->setBoxWidth(0.3);
    c->addSeries(ranges);
    ranges->attachAxis(x);
    ranges->attachAxis(y);
    // The marked value stands out from the ends of the range.
    auto* marks = new QScatterSeries;
    marks->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    marks->setMarkerSize(10);
    marks->setColor(colour);
    marks->setBorderColor(Qt::white);
    // Bar categories stand at 0..N-1 on a bar category axis, so the marks use p from 0, unlike the
    // line points.
    for (int p = 0; p < N; ++p) marks->append(p, values_[2][p]);
    c->addSeries(marks);
    marks->attachAxis(x);
    marks->attachAxis(y);
}
