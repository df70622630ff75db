#include "core/ui/RunStatusBar.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>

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

namespace {

// The order in which panels give up width: the greyed entry to the picker
// first, then the multipliers, TSD, the initial conditions, the
// simulations and the years. Panel 1 keeps its width: it hosts the bar.
constexpr int kShortenOrder[] = {
    RunStatusBar::TransDisabled, RunStatusBar::TrendMult,   RunStatusBar::FeedbackMult,
    RunStatusBar::LandscapeMult, RunStatusBar::AnnualMult,  RunStatusBar::TransMult,
    RunStatusBar::TSD,           RunStatusBar::InitConds,   RunStatusBar::MC,
    RunStatusBar::Years};

// A click opens the panel's dialog whether the panel is greyed or not; only
// a greyed multiplier panel (and the progress area) does nothing.
bool OpensWhileGreyed(int index) {
    switch (index) {
    case RunStatusBar::InitConds:
    case RunStatusBar::Years:
    case RunStatusBar::MC:
    case RunStatusBar::TSD:
    case RunStatusBar::TransDisabled: return true;
    default: return false;
    }
}

// The least width the bar's layout gives a widget.
int LeastWidth(const QWidget* w) {
    return w->minimumWidth() > 0 ? w->minimumWidth() : w->minimumSizeHint().width();
}

}  // namespace

void PanelLabel::SetGreyed(bool greyed, bool clickable) {
    greyed_ = greyed;
    if (!clickable) {
        setEnabled(!greyed);
        return;
    }
    // Greyed, yet the entry to its dialog: a disabled widget would swallow
    // the click.
    QPalette pal = parentWidget() ? parentWidget()->palette() : QPalette();
    pal.setColor(QPalette::WindowText, pal.color(greyed ? QPalette::Disabled : QPalette::Active, QPalette::WindowText));
    setPalette(pal);
    setEnabled(true);
}

void PanelLabel::SetWholeText(const QString& text) {
    whole_ = text;
    updateGeometry();
    ShowFitted();
}

int PanelLabel::TextRoom(const QString& text) const {
    const QMargins m = contentsMargins();
    return fontMetrics().horizontalAdvance(text) + m.left() + m.right() + 2 * margin() + 1;
}

QSize PanelLabel::sizeHint() const {
    return QSize(TextRoom(whole_), QLabel::sizeHint().height());
}

QSize PanelLabel::minimumSizeHint() const {
    // Two characters and the ellipsis tell the panels apart.
    const QString least = whole_.size() > 3 ? whole_.left(2) + QChar(0x2026) : whole_;
    return QSize(TextRoom(least), QLabel::minimumSizeHint().height());
}

void PanelLabel::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    ShowFitted();
}

void PanelLabel::ShowFitted() {
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = width() >= TextRoom(whole_) ? whole_ : fontMetrics().elidedText(whole_, Qt::ElideRight, room);
    if (shown != text()) setText(shown);
    setToolTip(shown == whole_ ? QString() : whole_);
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
    if (index != 1) l->SetWholeText(QString::fromStdString(p.Text));
    l->SetGreyed(!p.Enabled, OpensWhileGreyed(index));
    l->setVisible(p.Visible);
    FitPanels();
}

void RunStatusBarView::resizeEvent(QResizeEvent* e) {
    QStatusBar::resizeEvent(e);
    FitPanels();
}

void RunStatusBarView::FitPanels() {
    if (!layout()) return;
    std::array<int, RunStatusBar::PanelCount + 1> want{}, least{};
    int leastSum = 0, wantSum = 0;
    for (int i = 1; i <= RunStatusBar::PanelCount; ++i) {
        if (panels_[i]->isHidden()) continue;
        least[i] = LeastWidth(panels_[i]);
        want[i] = std::max(least[i], i == RunStatusBar::Progress ? least[i] : panels_[i]->sizeHint().width());
        leastSum += least[i];
        wantSum += want[i];
    }
    // Margins and spacing: what the bar's layout needs beyond the panels,
    // from its least width as the panels are now.
    for (int i = 0; i < layout()->count(); ++i)
        if (QLayout* inner = layout()->itemAt(i)->layout()) inner->invalidate();
    layout()->invalidate();
    const int overhead = std::max(0, layout()->minimumSize().width() - leastSum);
    int excess = wantSum + overhead - width();
    for (int i : kShortenOrder) {
        if (excess <= 0) break;
        const int give = std::min(excess, want[i] - least[i]);
        want[i] -= give;
        excess -= give;
    }
    bool changed = false;
    for (int i = 1; i <= RunStatusBar::PanelCount; ++i)
        if (i != RunStatusBar::Progress && !panels_[i]->isHidden() && panels_[i]->maximumWidth() != want[i]) {
            panels_[i]->setMaximumWidth(want[i]);
            changed = true;
        }
    // Placed now, not after the next events: the bar was laid out before
    // its panels learned their widths.
    if (changed) layout()->activate();
}

int RunStatusBarView::ProgressPanelWidth() const { return TwipsToPixels(3500, logicalDpiX()); }

void RunStatusBarView::ProgressVisibilityChanged(bool visible) {
    pbRunStatus->setVisible(visible);
    // A panel widened for a long progress text narrows again after the run.
    if (!visible) {
        panels_[1]->setFixedWidth(ProgressPanelWidth());
        FitPanels();
    }
}

void RunStatusBarView::DrawRunStatus(int16_t percent, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // Panel 1 widens when the progress text would not fit its fixed width.
    const int margins = 2 * (panels_[1]->frameWidth() + panels_[1]->margin()) + 2;
    const int needed = pbRunStatus->fontMetrics().horizontalAdvance(shown) + 6 + margins;
    // At most half the bar, so that the bar never holds the main window
    // wider than the screen.
    const int room = std::max(ProgressPanelWidth(), width() / 2);
    if (needed > panels_[1]->width() && panels_[1]->width() < room) {
        panels_[1]->setFixedWidth(std::min(needed, room));
        FitPanels();
    }
    pbRunStatus->SetStatus(percent, shown);
    // The one point in a run where the window handles its events.
    QCoreApplication::processEvents();
}
