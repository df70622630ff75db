#pragma once
// The Results window: up to four charts, the project, scenario and region
// labels above them, and the grid of interval means that can follow the
// mouse over the charts.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableWidget>
#include <QWidget>
#include <array>
#include <functional>

#include "graphs/ResultsWindow.h"

class QPrinter;
#include "graphs/ui/GraphChart.h"

class GraphFrm : public QWidget {
    Q_OBJECT
public:
    explicit GraphFrm(QWidget* parent = nullptr);
    ~GraphFrm() override;

    // Enables or disables the main window's print-graphs entry.
    std::function<void(bool)> printMenu;

    // Loading, with the size of the main window's inner area.
    void Form_Load(QMdiSubWindow* sub, const QSize& inner);
    void FormatMeanGrid();
    void LoadMeanValues(int16_t index);
    bool MoveIt() const { return moveIt_; }
    void MoveIt(bool v) { moveIt_ = v; }
    bool FormLoaded() const { return formLoaded_; }
    void FormLoaded(bool v) { formLoaded_ = v; }
    int16_t ColourFromIndex(int16_t i) const { return ::ColourFromIndex(i); }

    // The drawing's charts and caption.
    void ShowPicture(const GraphPicture& picture);
    // The interval-means grid at the lower right, following the mouse, or hidden.
    void ShowMeanGrid(bool visible);
    void ArrangeGraphs();
    // The window as it shows, fitted on one page: the labels, the visible
    // charts and the mean grid when shown, drawn as vectors. Raises an error
    // when the printer cannot be painted on. Returns the number of pages.
    int PrintGraphs(QPrinter& printer);

    std::array<GraphChart*, 4> Graph{};
    std::array<QLabel*, 3> Ident{};
    QTableWidget* vsFlex = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void FollowMouse(int chart, const QPoint& posInChart);
    void FitMeanGrid();
    // One text step for all visible charts, so that they read alike.
    void FitChartTexts();
    // The three headings from these lefts on, each up to the next one.
    void FitHeadings(std::array<int, 3> lefts);

    std::array<QString, 3> headings_;
    int headingWidth_ = 0;   // the widest heading's whole width
    int mLayoutReady = 0;
    int16_t mMeanGridChart = 0;
    bool moveIt_ = false;
    bool formLoaded_ = false;
    QPointer<QMdiSubWindow> sub_;
};

// The Results window as the graph drawing uses it: made as a child window
// of the main window's area on the first drawing, deleted on unloading.
class GraphFrmHost : public IResultsWindow {
public:
    GraphFrmHost(QMdiArea* area, std::function<void(bool)> printMenu)
        : area_(area), printMenu_(std::move(printMenu)) {}
    ~GraphFrmHost() override;

    bool FormLoaded() const override;
    void Show(const GraphPicture& picture) override;
    void ShowMeanGrid(bool visible) override;
    void Unload() override;
    WindowRect Geometry() const override;
    void SetGeometry(const WindowRect& r) override;

    GraphFrm* window() const { return frm_; }
    QMdiSubWindow* subWindow() const { return sub_; }

private:
    QPointer<QMdiArea> area_;
    std::function<void(bool)> printMenu_;
    QPointer<QMdiSubWindow> sub_;
    QPointer<GraphFrm> frm_;
};
