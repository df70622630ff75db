/*
 * Shows a frameless splash window. It holds a painted picture above the version caption, aligned
 * right. The picture is a green gradient with four lettered boxes, A to D, joined left to right by
 * arrows. A dashed curve runs back from D to A, with the product name and a tagline on top. A
 * click on the picture or any key press hides the window.
 */
#include "core/ui/Logo.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/Startup.h"

namespace {

// A small state-and-transition diagram under the product's name.
QPixmap SplashPicture() {
    // The gradient fills the whole 480 by 260 pixmap, so no unset pixels show.
    QPixmap pm(480, 260);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, pm.height());
    sky.setColorAt(0, QColor(34, 85, 51));
    sky.setColorAt(1, QColor(96, 140, 72));
    p.fillRect(pm.rect(), sky);

    const QColor box(250, 246, 228), line(250, 236, 170);
    const QRectF boxes[] = {{40, 150, 70, 44}, {150, 150, 70, 44}, {260, 150, 70, 44},
                            {370, 150, 70, 44}};
    const char* letters[] = {"A", "B", "C", "D"};
    p.setPen(QPen(line, 2.5));
    // Three arrows join the four boxes. Each runs from one box's right edge to the next box's left
    // edge at mid-height, with two 8-pixel strokes forming the head.
    for (int i = 0; i < 3; ++i) {
        const QPointF a(boxes[i].right(), boxes[i].center().y());
        const QPointF b(boxes[i + 1].left(), boxes[i + 1].center().y());
        p.drawLine(a, b);
        p.drawLine(b, b + QPointF(-8, -5));
        p.drawLine(b, b + QPointF(-8, 5));
    }
    QPainterPath back;
    back.moveTo(boxes[3].center().x(), boxes[3].bottom());
    // The return curve leaves D's bottom and bends down toward y 245, near the pixmap's bottom at
    // 260. It comes back up at A's bottom.
    back.cubicTo(boxes[3].center().x(), 245, boxes[0].center().x(), 245, boxes[0].center().x(),
                 boxes[0].bottom());
    p.setPen(QPen(line, 2, Qt::DashLine));
    p.drawPath(back);

    QFont f = p.font();
    f.setPointSize(14);
    f.setBold(true);
    p.setFont(f);
    // The boxes are painted after the arrows and the curve, so they sit on top of them.
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(34, 85, 51), 1.5));
        p.setBrush(box);
        p.drawRoundedRect(boxes[i], 6, 6);
        p.drawText(boxes[i], Qt::AlignCenter, QString::fromLatin1(letters[i]));
    }

    f.setPointSize(30);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 30, pm.width(), 50), Qt::AlignCenter, QString::fromLatin1(ProductName));
    f.setPointSize(12);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(0, 82, pm.width(), 24), Qt::AlignCenter,
               QStringLiteral("Kelvo - landscape vegetation dynamics"));
    return pm;
}

}  // namespace

Logo::Logo(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Logo"));
    setWindowState(windowState() & ~Qt::WindowMaximized);
    Image1 = new QLabel(this);
    Image1->setPixmap(SplashPicture());
    // Clicks land on the label, not on the window, so the window filters the label's events.
    Image1->installEventFilter(this);
    Version = new QLabel(QString::fromStdString(VersionCaption()), this);
    Version->setAlignment(Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Image1);
    layout->addWidget(Version);
    // Lets the window take focus, so key presses reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
}

bool Logo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        hide();
        // Returning true consumes the press.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Logo::keyPressEvent(QKeyEvent*) { hide(); }
