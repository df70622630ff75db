#pragma once
// SPD, the "Transition Pathway Diagram" window: paints the boxes and lines
// that the diagram logic laid out (twips, turned into pixels here), scrolls
// the canvas, and hands clicks, resizing and closing to the logic.
#include <QAbstractScrollArea>
#include <QFont>
#include <QPointer>
#include <QPainter>
#include <QRectF>
#include <vector>

#include "diagram/Diagram.h"

class QMdiArea;
class QMdiSubWindow;

// Caption sizes measured with the window's fonts, in twips.
class QtLabelMetrics : public ILabelMetrics {
public:
    explicit QtLabelMetrics(double dpi) : dpi_(dpi) {}
    void Measure(LabelKind kind, const std::string& caption, int32_t& width, int32_t& height) const override;
    void SetDpi(double dpi) { dpi_ = dpi; }

private:
    double dpi_;
};

// The class letters are bold 9.75 point, the other labels bold 8.25 point.
QFont DiagramFont(LabelKind kind);

// Paints the lines and boxes that lie in `visible` (twips, canvas
// coordinates) at s device pixels per twip. lineBounds holds each line's
// bounds (twips) to skip lines outside `visible`; empty draws every line.
void PaintDiagram(QPainter& p, double s, const QRectF& visible, const std::vector<QRectF>& lineBounds);

class SPD : public QAbstractScrollArea, public IDiagramWindow {
    Q_OBJECT
public:
    // Makes the window as a child window of area, shown; the diagram logic
    // then loads it. Use it as the diagram's window factory.
    static SPD* Create(QMdiArea* area);
    ~SPD() override;

    QMdiSubWindow* subWindow() const { return sub_; }
    // Twips to pixels and back at the screen's logical resolution.
    double PixelsPerTwip() const { return logicalDpiY() / 1440.0; }

    // IDiagramWindow
    void Unload() override;
    void ApplyGeometry() override;
    void ApplyCaption() override;
    void Refresh() override;
    void SendToBack() override;

    // The sizes of the window and what surrounds it, read into the state.
    void ReadMetrics();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SPD(QWidget* parent = nullptr);
    void Paint(QPainter& p, const QRectF& visible) const;
    void SyncScrollBar();
    // The box under a viewport point, -1 for none; onBox false on a label.
    int BoxAt(const QPoint& pos, bool& onBox) const;
    int OffsetPx() const;

    QPointer<QMdiSubWindow> sub_;
    const QObject* subObject_ = nullptr;  // for comparing while it is being destroyed
    QtLabelMetrics metrics_;
    std::vector<QRectF> lineBounds_;  // twips, one per line of the drawing
    QSize lastOuter_;
    bool applying_ = false;
    bool closing_ = false;
    bool syncing_ = false;
    bool placed_ = false;
    int pressBox_ = -1;
    int offsetPx_ = 0;
};
