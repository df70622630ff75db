#include "core/ui/MainForm.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <cmath>

#include "platform/ui/SingleInstance.h"
#include "platform/ui/Twips.h"

MainForm::MainForm(SingleInstance* instance, QWidget* parent)
    : QMainWindow(parent), instance_(instance) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromLatin1(ProductName));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdi_);
}

MainForm::~MainForm() = default;

LoadOutcome MainForm::MDIForm_Load(const std::string& CommandLine) {
    return MainFormLoad(*this, state_, CommandLine);
}

bool MainForm::InstanceAlreadyActive() { return instance_ && !instance_->TryAcquire(); }

void MainForm::PlaceWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    setWindowState(windowState() & ~Qt::WindowMaximized);
    setGeometry(area.left(), area.top(), (area.width() + area.width()) / 3,
                (area.height() + area.height()) / 3);
    setWindowState(windowState() | Qt::WindowMaximized);
    const QRect full = screen ? screen->geometry() : area;
    const double dx = screen ? screen->logicalDotsPerInchX() : 96.0;
    const double dy = screen ? screen->logicalDotsPerInchY() : 96.0;
    ChildPositionLeft = static_cast<int32_t>(std::lround(PixelsToTwips(full.width(), dx) / 4));
    ChildPositionTop = static_cast<int32_t>(std::lround(PixelsToTwips(full.height(), dy) / 4));
}

void MainForm::Minimize() { setWindowState(windowState() | Qt::WindowMinimized); }
