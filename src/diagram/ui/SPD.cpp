/*
 * Shows the diagram model in a scroll area inside an MDI sub-window and feeds the window's
 * geometry and input back to the model. ReadMetrics writes sizes to diagram().Window in twips,
 * while ApplyGeometry and Refresh take the model's size, lines and scroll values back into the
 * widget. The scroll bar only mirrors the model's vscroll values, and the view is moved by the
 * change in OffsetPx. Painting turns the dirty pixel rectangle into twips so PaintDiagram can skip
 * what is out of view. Mouse releases become box indexes handed to the class-box handlers.
 */
#include "diagram/ui/SPD.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

#include "core/CommandGate.h"
#include "core/model/Model.h"

namespace {

// Red sits in bits 16 to 23, so 0xFF8000 gives red 255, green 128, blue 0.
QColor Colour(RGBColour c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

QRectF Inflated(const QRectF& r, double by) { return r.adjusted(-by, -by, by, by); }

}  // namespace

QFont DiagramFont(LabelKind kind) {
    QFont f;
    // The design's face first; the condensed face keeps abbreviations
    // inside small boxes where it is missing.
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans Condensed"),
                   QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setBold(true);
    // Class letters get 9.75 points, every other label kind 8.25.
    f.setPointSizeF(kind == LabelKind::ClassLetters ? 9.75 : 8.25);
    return f;
}

// Converts pixels to twips with the dpi set on the metrics, after adding one pixel to the width:
// at 96 dpi a 40 px caption reports (40 + 1) × 15 = 615 twips.
void QtLabelMetrics::Measure(LabelKind kind, const std::string& caption, int32_t& width,
                             int32_t& height) const {
    const QFontMetricsF fm(DiagramFont(kind));
    const double twips = 1440.0 / dpi_;
    width = static_cast<int32_t>(std::lround((fm.horizontalAdvance(QString::fromStdString(caption)) + 1) * twips));
    height = static_cast<int32_t>(std::lround(fm.height() * twips));
}

// Measures at 96 dpi until Create sets the widget's own vertical dpi.
SPD::SPD(QWidget* parent) : QAbstractScrollArea(parent), metrics_(96) {
    setFrameShape(QFrame::NoFrame);
    // Both bars start off; SyncScrollBar turns the vertical one on when the model asks for it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling moves what is already painted; only the uncovered strip is
    // painted anew.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setWindowTitle(QString::fromStdString(diagram().Caption));
}

// The label metrics get their dpi and are registered before ReadMetrics runs. The frame is
// filtered so that its close and state-change events reach eventFilter.
SPD* SPD::Create(QMdiArea* area) {
    auto* spd = new SPD();
    QMdiSubWindow* sub = area->addSubWindow(spd);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    spd->sub_ = sub;
    // Kept as a plain QObject for eventFilter's pointer comparison, which never uses the frame as
    // a widget.
    spd->subObject_ = sub;
    sub->installEventFilter(spd);
    sub->show();
    spd->metrics_.SetDpi(spd->logicalDpiY());
    SetLabelMetrics(&spd->metrics_);
    spd->ReadMetrics();
    return spd;
}

// Only clears registrations that still point at this window, so a newer window stays registered.
SPD::~SPD() {
    Diagram& d = diagram();
    if (d.window == this) SetDiagramWindow(nullptr);
    if (d.metrics == &metrics_) SetLabelMetrics(nullptr);
}

// Frame sizes are the outer window less this widget: at 96 dpi, 600 px outer and 590 px inner give
// a FrameWidth of 150 twips.
void SPD::ReadMetrics() {
    DiagramWindowMetrics& w = diagram().Window;
    const double ty = 1440.0 / logicalDpiY(), tx = 1440.0 / logicalDpiX();
    const QWidget* outer = sub_ ? static_cast<QWidget*>(sub_) : this;
    w.Width = static_cast<float>(outer->width() * tx);
    w.Height = static_cast<float>(outer->height() * ty);
    w.FrameWidth = static_cast<float>((outer->width() - width()) * tx);
    w.FrameHeight = static_cast<float>((outer->height() - height()) * ty);
    if (sub_ && sub_->mdiArea()) {
        const QWidget* client = sub_->mdiArea()->viewport();
        w.MainInnerWidth = static_cast<float>(client->width() * tx);
        w.MainInnerHeight = static_cast<float>(client->height() * ty);
    }
    if (const QScreen* s = screen()) w.ScreenHeight = static_cast<float>(s->geometry().height() * ty);
    w.ScrollBarWidth = static_cast<float>(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) * tx);
    w.WindowState = outer->isMinimized()   ? FormWindowState::Minimized
                    : outer->isMaximized() ? FormWindowState::Maximized
                                           : FormWindowState::Normal;
    // Remembered so resizeEvent can tell a real frame resize from other resize events.
    lastOuter_ = outer->size();
}

void SPD::ApplyGeometry() {
    const Diagram& d = diagram();
    QWidget* outer = sub_ ? static_cast<QWidget*>(sub_) : this;
    const double s = PixelsPerTwip();
    // Set across the resize so resizeEvent does not read the new size back and call DiagramResize
    // again.
    applying_ = true;
    if (d.Window.WindowState == FormWindowState::Normal && outer->isMaximized()) outer->showNormal();
    outer->resize(static_cast<int>(std::lround(d.Window.Width * s)), static_cast<int>(std::lround(d.Window.Height * s)));
    // Only the first layout moves the window to the area's origin; later ones keep where the user
    // put it.
    if (!placed_) {
        outer->move(0, 0);
        placed_ = true;
    }
    applying_ = false;
    lastOuter_ = outer->size();
}

void SPD::ApplyCaption() {
    const QString t = QString::fromStdString(diagram().Caption);
    setWindowTitle(t);
    if (sub_) sub_->setWindowTitle(t);
}

void SPD::Refresh() {
    const Diagram& d = diagram();
    lineBounds_.clear();
    lineBounds_.reserve(d.Lines.size());
    for (const DiagramLine& l : d.Lines) {
        QRectF r;
        if (l.Loop) {
            r = QRectF(l.Centre.x - l.Radius, l.Centre.y - l.Radius, 2 * l.Radius, 2 * l.Radius);
        } else {
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            auto take = [&](const TwipPoint& p) {
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            };
            for (const TwipPoint& p : l.Path) take(p);
            if (l.HasArrow) {
                take(l.ArrowA);
                take(l.ArrowB);
            }
            // Left as an empty rectangle when the path has no points.
            if (x0 <= x1) r = QRectF(x0, y0, x1 - x0, y1 - y0);
        }
        // Grows by 60 twips a side, so a 1000-twip horizontal line becomes a 1120 by 120 box.
        lineBounds_.push_back(Inflated(r, 60));
    }
    SyncScrollBar();
    viewport()->update();
}

void SPD::SendToBack() {
    if (sub_) sub_->lower();
}

void SPD::Unload() {
    // Set first so eventFilter lets this close through without asking to unload.
    closing_ = true;
    QWidget* frame = sub_ ? static_cast<QWidget*>(sub_) : this;
    frame->close();
    // The frame can stay up after the close while the main window's run
    // state holds it (a batch run); the window is gone all the same, so its
    // empty frame leaves the screen.
    if (sub_ && sub_->isVisible()) sub_->hide();
}

// pictTop is in twips and negative after scrolling down: -3000 at 96 dpi (1/15 pixel per twip)
// gives 200 px.
int SPD::OffsetPx() const { return static_cast<int>(std::lround(-diagram().pictTop * PixelsPerTwip())); }

void SPD::SyncScrollBar() {
    const Diagram& d = diagram();
    // setValue below can call scrollContentsBy; syncing_ keeps that from scrolling the model
    // again, and offsetPx_ is then reset to the model's offset.
    syncing_ = true;
    setVerticalScrollBarPolicy(d.vscrollVisible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QScrollBar* sb = verticalScrollBar();
    sb->setRange(0, d.vscrollMax);
    sb->setPageStep(d.vscrollLarge);
    sb->setSingleStep(d.vscrollSmall);
    sb->setValue(d.vscrollValue);
    syncing_ = false;
    offsetPx_ = OffsetPx();
}

// Ignores Qt's deltas. The model scrolls to the bar's value and the painted pixels move by the
// change in offset, leaving only the uncovered strip to repaint.
void SPD::scrollContentsBy(int, int) {
    if (syncing_) return;
    DiagramScroll(static_cast<int16_t>(verticalScrollBar()->value()));
    const int now = OffsetPx();
    viewport()->scroll(0, offsetPx_ - now);
    offsetPx_ = now;
}

void SPD::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    const QWidget* outer = sub_ ? static_cast<QWidget*>(sub_) : this;
    // Skips resizes made by ApplyGeometry and those that leave the frame's size unchanged.
    if (applying_ || outer->size() == lastOuter_) return;
    ReadMetrics();
    DiagramResize();
}

bool SPD::eventFilter(QObject* watched, QEvent* event) {
    // Only look at the window for these two events: it may be half
    // destroyed when others arrive.
    if (watched == subObject_) {
        if (event->type() == QEvent::Close && !closing_) {
            // The close box closes the project: not under a run.
            if (RunIsGoingOn() || QueryUnloadDiagram(false)) {
                event->ignore();
                return true;
            }
            // Marked before DiagramFormUnloaded so a second close event passes straight through.
            closing_ = true;
            DiagramFormUnloaded();
        } else if (event->type() == QEvent::WindowStateChange) {
            ReadMetrics();
            DiagramResize();
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void SPD::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    p.fillRect(e->rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double s = PixelsPerTwip();
    const int off = OffsetPx();
    p.translate(0, -off);
    // The dirty rectangle is moved by the scroll offset, then divided by s to get twips for
    // culling.
    const QRectF px = QRectF(e->rect()).translated(0, off);
    Paint(p, QRectF(px.left() / s, px.top() / s, px.width() / s, px.height() / s));
}

// Draws in twips scaled by s pixels per twip. With an empty lineBounds every line is drawn.
// Otherwise a line is drawn only when its cached box meets visible, and lines past the cache's end
// are skipped.
void PaintDiagram(QPainter& p, double s, const QRectF& visible, const std::vector<QRectF>& lineBounds) {
    const Diagram& d = diagram();
    auto P = [s](float x, float y) { return QPointF(x * s, y * s); };

    // Lines first: the boxes stand on top of them.
    for (std::size_t i = 0; i < d.Lines.size(); ++i) {
        if (!lineBounds.empty() && (i >= lineBounds.size() || !lineBounds[i].intersects(visible))) continue;
        const DiagramLine& l = d.Lines[i];
        QPen pen(Colour(QBColor(l.Colour)), 1.5);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        if (l.Loop) {
            p.drawEllipse(P(l.Centre.x, l.Centre.y), l.Radius * s, l.Radius * s);
            continue;
        }
        QPolygonF poly;
        for (const TwipPoint& t : l.Path) poly << P(t.x, t.y);
        p.drawPolyline(poly);
        if (l.HasArrow) {
            p.drawLine(P(l.ArrowTip.x, l.ArrowTip.y), P(l.ArrowA.x, l.ArrowA.y));
            p.drawLine(P(l.ArrowTip.x, l.ArrowTip.y), P(l.ArrowB.x, l.ArrowB.y));
        }
    }

    const QFont letters = DiagramFont(LabelKind::ClassLetters);
    const QFont small = DiagramFont(LabelKind::CoverType);
    for (const ClassBoxControl& b : d.Boxes) {
        if (!b.Loaded || !b.Visible) continue;
        const QRectF tw(b.Left, b.Top, b.Width, b.Height);
        if (!tw.intersects(visible)) continue;
        const QRectF r(P(b.Left, b.Top), P(b.Left + b.Width, b.Top + b.Height));
        p.save();
        p.setClipRect(r);
        p.fillRect(r, Colour(b.BackColor));
        p.setPen(QPen(Qt::black, 1));
        // Inset half a pixel so the one-pixel border falls inside the box's clip.
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        for (const BoxLabel* l : {&b.CoverType, &b.SStage, &b.Ages, &b.Class}) {
            if (!l->Visible || l->Caption.empty()) continue;
            p.setFont(l == &b.Class ? letters : small);
            // Labels get 60 twips of extra width and no text clipping, but the box's clip
            // rectangle still bounds them.
            const QRectF lr(P(b.Left + l->Left, b.Top + l->Top), QSizeF((l->Width + 60) * s, l->Height * s));
            p.drawText(lr, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromStdString(l->Caption));
        }
        p.restore();
    }
}

void SPD::Paint(QPainter& p, const QRectF& visible) const {
    const Diagram& d = diagram();
    const double s = PixelsPerTwip();
    auto P = [s](float x, float y) { return QPointF(x * s, y * s); };
    PaintDiagram(p, s, visible, lineBounds_);

    // The legend is drawn only when it has text, from its stored top-left place.
    if (!d.DisLabel.empty()) {
        p.setPen(Qt::black);
        p.setFont(DiagramFont(LabelKind::Legend));
        const QPointF at = P(d.DisLabelLeft, d.DisLabelTop);
        p.drawText(QRectF(at, QSizeF(viewport()->width() * 4, QFontMetricsF(p.font()).height())),
                   Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(d.DisLabel));
    }
}

// Returns the first loaded, visible box under pos in model order, or -1. pos goes to twips with
// the scroll offset added: y 10 px with a 200 px offset at 96 dpi is 210 × 15 = 3150 twips. onBox
// is true on the box body and false over any visible, non-empty label.
int SPD::BoxAt(const QPoint& pos, bool& onBox) const {
    const Diagram& d = diagram();
    const double s = PixelsPerTwip();
    const double x = pos.x() / s, y = (pos.y() + OffsetPx()) / s;
    for (std::size_t i = 0; i < d.Boxes.size(); ++i) {
        const ClassBoxControl& b = d.Boxes[i];
        if (!b.Loaded || !b.Visible || x < b.Left || y < b.Top || x >= b.Left + b.Width || y >= b.Top + b.Height)
            continue;
        onBox = true;
        for (const BoxLabel* l : {&b.Class, &b.CoverType, &b.SStage, &b.Ages}) {
            const double lx = x - b.Left - l->Left, ly = y - b.Top - l->Top;
            if (l->Visible && !l->Caption.empty() && lx >= 0 && ly >= 0 && lx < l->Width && ly < l->Height)
                onBox = false;
        }
        return static_cast<int>(i);
    }
    return -1;
}

namespace {
// Buttons other than right and middle count as left.
MouseButton ButtonOf(const QMouseEvent* e) {
    switch (e->button()) {
        case Qt::RightButton: return MouseButton::Right;
        case Qt::MiddleButton: return MouseButton::Middle;
        default: return MouseButton::Left;
    }
}
}  // namespace

void SPD::mousePressEvent(QMouseEvent* e) {
    bool onBox = false;
    // Remembered so the release can tell a click, which must end on the same box.
    pressBox_ = BoxAt(e->pos(), onBox);
}

void SPD::mouseReleaseEvent(QMouseEvent* e) {
    bool onBox = false;
    const int i = BoxAt(e->pos(), onBox);
    const MouseButton b = ButtonOf(e);
    if (i >= 0) {
        ClassBoxMouseUp(static_cast<int16_t>(i), onBox, b);
        // A click needs the left button pressed and released on the same box; every release over a
        // box still gets ClassBoxMouseUp.
        if (b == MouseButton::Left && i == pressBox_) ClassBoxClick(static_cast<int16_t>(i));
    } else {
        CanvasMouseUp(b);
    }
    // Cleared after every release so the next click needs a new press.
    pressBox_ = -1;
    viewport()->update();
}

void SPD::mouseDoubleClickEvent(QMouseEvent* e) {
    bool onBox = false;
    const int i = BoxAt(e->pos(), onBox);
    pressBox_ = -1;  // the release that follows is no click
    if (i >= 0 && e->button() == Qt::LeftButton) ClassBoxDblClick(static_cast<int16_t>(i));
}
