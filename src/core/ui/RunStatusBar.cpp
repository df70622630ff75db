#include "core/ui/RunStatusBar.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>

#include "platform/ui/Twips.h"

void RunProgressBar::SetStatus(int16_t percent, const QString& text) {
    percent_ = percent;
    text_ = text;
    repaint();
}

void RunProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Panel 1 stays greyed during a run; the bar and its text must not.
    const QColor fore = palette().color(QPalette::Active, QPalette::Highlight);
    const int barWidth = std::clamp<int>(percent_, 0, 100) * width() / 100;
    const QRect bar(0, 0, barWidth, height());
    const int y = (height() + fontMetrics().ascent() - fontMetrics().descent()) / 2;
    // Text in the foreground colour on white, inverted where the bar covers it.
    p.setPen(fore);
    p.drawText(2, y, text_);
    p.fillRect(bar, fore);
    p.setClipRect(bar);
    p.setPen(Qt::white);
    p.drawText(2, y, text_);
}

RunStatusBarView::RunStatusBarView(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("sbStatus"));
    setSizeGripEnabled(false);
    for (int i = 1; i <= RunStatusBar::PanelCount; ++i) {
        auto* l = new PanelLabel(i, this);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMargin(1);
        l->setEnabled(false);
        connect(l, &PanelLabel::clicked, this, [](int index) { runStatusBar().PanelClick(index); });
        addWidget(l);
        panels_[i] = l;
    }
    pbRunStatus = new RunProgressBar(panels_[1]);
    pbRunStatus->setObjectName(QStringLiteral("pbRunStatus"));
    auto* host = new QHBoxLayout(panels_[1]);
    host->setContentsMargins(1, 1, 1, 1);
    host->addWidget(pbRunStatus);
    pbRunStatus->hide();
    runStatusBar().SetView(this);
}

RunStatusBarView::~RunStatusBarView() { runStatusBar().SetView(nullptr); }

void RunStatusBarView::InitStatusPanels() {
    // Panel 1 keeps a fixed width and hosts the bar; the others fit their text.
    panels_[1]->setFixedWidth(ProgressPanelWidth());
    for (int i = 1; i <= RunStatusBar::PanelCount; ++i) PanelChanged(i);
}

void RunStatusBarView::PanelChanged(int index) {
    if (index < 1 || index > RunStatusBar::PanelCount) return;
    const StatusPanel& p = runStatusBar().Panel(index);
    PanelLabel* l = panels_[index];
    if (index != 1) l->setText(QString::fromStdString(p.Text));
    if (index == RunStatusBar::TransDisabled) {
        // Greyed, yet the entry to the picker: a disabled widget would
        // swallow the click.
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, pal.color(p.Enabled ? QPalette::Active : QPalette::Disabled,
                                                     QPalette::WindowText));
        l->setPalette(pal);
        l->setEnabled(true);
    } else {
        l->setEnabled(p.Enabled);
    }
    l->setVisible(p.Visible);
}

int RunStatusBarView::ProgressPanelWidth() const { return TwipsToPixels(3500, logicalDpiX()); }

void RunStatusBarView::ProgressVisibilityChanged(bool visible) {
    pbRunStatus->setVisible(visible);
    // A panel widened for a long progress text narrows again after the run.
    if (!visible) panels_[1]->setFixedWidth(ProgressPanelWidth());
}

void RunStatusBarView::DrawRunStatus(int16_t percent, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // Panel 1 widens when the progress text would not fit its fixed width.
    const int margins = 2 * (panels_[1]->frameWidth() + panels_[1]->margin()) + 2;
    const int needed = pbRunStatus->fontMetrics().horizontalAdvance(shown) + 6 + margins;
    if (needed > panels_[1]->width()) panels_[1]->setFixedWidth(needed);
    pbRunStatus->SetStatus(percent, shown);
    // The one point in a run where the window handles its events.
    QCoreApplication::processEvents();
}
