#include "core/ui/Status.h"

#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/ui/Twips.h"

namespace {
constexpr double kLabelLeft = 90;   // twips
constexpr double kLabelTop = 45;
}  // namespace

Status::Status(QMdiArea* area) : area_(area) {
    setObjectName(QStringLiteral("Status"));
    auto label = [this](const char* name, const std::string& caption, int row) {
        auto* l = new QLabel(QString::fromStdString(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        const int line = fontMetrics().height() + 2;
        l->move(TwipsToPixels(kLabelLeft, logicalDpiX()),
                TwipsToPixels(kLabelTop, logicalDpiY()) + row * line);
        l->adjustSize();
        return l;
    };
    const StatusStrip& s = statusStrip();
    PRJLabel = label("PRJLabel", s.PRJLabel(), 0);
    REGLabel = label("REGLabel", s.REGLabel(), 1);
    SCNLabel = label("SCNLabel", s.SCNLabel(), 2);
    PVTLabel = label("PVTLabel", s.PVTLabel(), 3);
    ModifyLabel = label("ModifyLabel", "Unmodified", 4);
    ModifyLabel->setAutoFillBackground(true);
    ModifiedChanged(s.Modified());

    sub_ = area_->addSubWindow(this, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub_->setObjectName(QStringLiteral("StatusWindow"));
    sub_->setWindowTitle(QStringLiteral("Status"));
    // Lives as long as the main window; closing the children leaves it.
    sub_->setAttribute(Qt::WA_DeleteOnClose, false);
    sub_->installEventFilter(this);
    statusStrip().SetView(this);
}

bool Status::eventFilter(QObject* watched, QEvent* event) {
    // The area maximises the window it activates after a maximised one
    // closes, the strip too; the strip goes back to its corner, so that it
    // never covers the diagram. Queued: the area finishes its change first.
    if (watched == sub_ && event->type() == QEvent::WindowStateChange && sub_->isMaximized())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!sub_->isMaximized()) return;
                sub_->showNormal();
                MoveToCorner();
            },
            Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

Status::~Status() {
    if (statusStrip().View() == this) statusStrip().SetView(nullptr);
}

void Status::Form_Load() {
    // The five lines must be readable whatever the font: never lower than they need.
    const int needed = ModifyLabel->geometry().bottom() + TwipsToPixels(kLabelTop, logicalDpiY());
    setMinimumHeight(needed);
    const int height = std::max(TwipsToPixels(1100, logicalDpiY()), sub_->minimumSizeHint().height());
    sub_->resize(TwipsToPixels(1635, logicalDpiX()), height);
    GrowFor(REGLabel);
    GrowFor(PRJLabel);
    GrowFor(ModifyLabel);
    MoveToCorner();
}

bool Status::GrowFor(QLabel* label) {
    const int frame = sub_->width() - this->width();
    if (label->x() + label->width() > this->width()) {
        sub_->resize(frame + 2 * label->x() + label->width(), sub_->height());
        return true;
    }
    return false;
}

void Status::MoveToCorner() {
    const QSize client = area_->viewport()->size();
    sub_->move(std::max(0, client.width() - sub_->width()),
               std::max(0, client.height() - sub_->height()));
}

void Status::ArrangeOthers(const std::function<void()>& arrange) {
    // The area arranges only the windows it shows.
    const bool shown = !sub_->isHidden();
    sub_->hide();
    arrange();
    if (!shown) return;
    sub_->show();
    MoveToCorner();
}

void Status::ModifiedChanged(bool modified) {
    ModifyLabel->setText(modified ? QStringLiteral("Modified") : QStringLiteral("Unmodified"));
    QPalette p = ModifyLabel->palette();
    p.setColor(QPalette::Window, modified ? QColor(255, 255, 0) : QColor(255, 255, 255));
    p.setColor(QPalette::WindowText, Qt::black);
    ModifyLabel->setPalette(p);
    ModifyLabel->adjustSize();
}

void Status::LabelChanged(const std::string& label, const std::string& caption) {
    QLabel* l = label == "PRJLabel"   ? PRJLabel
                : label == "REGLabel" ? REGLabel
                : label == "SCNLabel" ? SCNLabel
                : label == "PVTLabel" ? PVTLabel
                                      : nullptr;
    if (!l) return;
    l->setText(QString::fromStdString(caption));
    l->adjustSize();
    // A label only ever widens the strip, so every name is read whole.
    if (GrowFor(l)) {
        const int clientWidth = area_->viewport()->width();
        sub_->move(std::max(0, clientWidth - sub_->width()), sub_->y());
    }
}
