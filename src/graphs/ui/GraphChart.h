#pragma once
// The results chart: line, bar and high-low charts with explicit values per
// series and point, point labels, a title, axis titles, an automatic or
// fixed y-axis maximum with a tick count, and colours per series or for
// every point, drawn with Qt Charts.
#include <QChartView>
#include <QColor>
#include <QGraphicsSimpleTextItem>
#include <QString>
#include <QStringList>
#include <vector>

#include "graphs/ResultsWindow.h"

// Colour n of the charts' 16-colour scale; beyond it, black.
QColor ChartPaletteColour(int n);

class GraphChart : public QChartView {
    Q_OBJECT
public:
    explicit GraphChart(QWidget* parent = nullptr);

    // Empty chart, automatic scale, series colours kept.
    void ClearData();
    void SetType(ChartType type) { type_ = type; }
    // values[s][p]: series s + 1 at point p + 1.
    void SetValues(std::vector<std::vector<double>> values) { values_ = std::move(values); }
    void SetPointLabels(const QStringList& labels) { labels_ = labels; }
    // A label (and tick) at every k-th point of a line chart.
    void SetLabelInterval(int k) { labelInterval_ = k < 1 ? 1 : k; }
    void SetTitle(const QString& t) { title_ = t; }
    void SetAxisTitles(const QString& x, const QString& y) {
        xTitle_ = x;
        yTitle_ = y;
    }
    void SetAutoScale() { fixed_ = false; }
    void SetFixedScale(double maximum, int ticks) {
        fixed_ = true;
        yMax_ = maximum;
        yTicks_ = ticks;
    }
    // Series s (from 1) drawn in colour c.
    void SetSeriesColour(int s, const QColor& c);
    // Every point in one colour (bar and high-low charts); invalid: series colours.
    void SetPointColour(const QColor& c) { pointColour_ = c; }
    // Rebuilds the drawing from the settings.
    void Redraw();

    // The settings as one chart of the graph drawing.
    void Apply(const ChartContent& chart);

    // Texts of the chart drawn cut short (ending in an ellipsis) at its
    // present size; a title shortened with its whole text as the chart's
    // tooltip is not among them.
    QStringList CutTexts() const;

    // Text sizes, from 0 (the largest) to TextStepCount() - 1: fonts, the
    // most y-axis intervals and the angle of the bar labels. A chart alone
    // takes the largest step at which its labels are drawn whole; the
    // Results window chooses one step for all of its charts instead.
    int TextStepCount() const;
    void ShareTextStep() { ownStep_ = false; }
    void ApplyTextStep(int step);
    int TextStep() const { return textStep_; }
    // As CutTexts, the title left out: a title that cannot fit is shortened,
    // never the reason for smaller axes.
    QStringList CutLabels() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QColor SeriesColour(int s) const;
    int LineLabelStep(int N) const;
    // The largest step at which every label is drawn whole at the chart's
    // present size.
    void FitTexts();
    // A chart alone fits itself; one of a window keeps the window's step.
    void FitOrKeepStep();
    QStringList CutTextsExcept(bool anyTitle) const;
    // The title whole, or shortened to the chart's width with the whole
    // text as the chart's tooltip.
    void FitTitle();
    // The y-axis range and intervals; at most maxIntervals of them (0: as
    // the drawing asks).
    void ScaleY(int maxIntervals);
    void BuildChart();
    void SetTextSizes(double points, double titlePoints, int labelAngle);
    // The x-axis title centred under the plot at the chart's foot.
    void PlaceXTitle();

    ChartType type_ = ChartType::Line;
    std::vector<std::vector<double>> values_;
    QStringList labels_;
    int labelInterval_ = 1;
    int lineStep_ = 0;   // the label step of the line chart as last drawn
    QString title_, xTitle_, yTitle_;
    QString shownTitle_;   // the title as drawn, perhaps shortened
    int textStep_ = 0;
    bool ownStep_ = true;
    bool fixed_ = false;
    double yMax_ = 0;
    double yLargest_ = 0;   // the largest value drawn
    int yTicks_ = 5;
    std::vector<QColor> seriesColours_;
    QColor pointColour_;
    // Drawn apart from the axis: Qt Charts gives an x axis at most 0.4 of
    // the chart's height, and a low chart would cut its labels and title.
    QGraphicsSimpleTextItem* xTitleItem_ = nullptr;
};
