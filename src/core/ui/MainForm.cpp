#include "core/ui/MainForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/CSession.h"
#include "core/CommandGate.h"
#include "core/ErrorReport.h"
#include "core/clsDBEngine.h"
#include "core/MainMenu.h"
#include "core/SelectDatabase.h"
#include "core/StaleResults.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/ui/About.h"
#include "core/ui/HelpViewer.h"
#include "core/ui/ProjectWindowJoin.h"
#include "core/ui/Hidden.h"
#include "core/ui/Status.h"
#include "platform/host.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/Twips.h"
#include "core/StatusPanels.h"
#include "core/ui/RunStatusBar.h"

namespace {

QString EntryKey(const MenuEntry& e) {
    QString key = QString::fromLatin1(e.name);
    if (e.index >= 0) key += QStringLiteral("(%1)").arg(e.index);
    return key;
}

// "menuFileRegDBLast(2)" -> "menuFileRegDBLast"
std::string EntryName(const QString& key) {
    const qsizetype paren = key.indexOf(QLatin1Char('('));
    return (paren < 0 ? key : key.left(paren)).toStdString();
}

// "&Open..." -> "Open"
QString PlainCaption(const QString& caption) {
    QString c = caption;
    c.remove(QLatin1Char('&'));
    while (c.endsWith(QLatin1Char('.'))) c.chop(1);
    return c.trimmed();
}

}  // namespace

MainForm::MainForm(SingleInstance* instance, QWidget* parent)
    : QMainWindow(parent), instance_(instance) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromLatin1(ProductName));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->viewport()->installEventFilter(this);
    setCentralWidget(mdi_);

    BuildMenus();
    sbStatus_ = new RunStatusBarView(this);
    setStatusBar(sbStatus_);
    hidden_ = new Hidden(this);
    help_ = new HelpViewer(this);
    status_ = new Status(mdi_);
    SetModelWindows(this);
    dbSelection().changed = [this] { DatabaseSelectionChanged(); };
}

MainForm::~MainForm() {
    // Child windows reach back into this window as they go: close them
    // while it is still whole.
    for (QMdiSubWindow* sub : mdi_->subWindowList()) delete sub;
    dbSelection().changed = nullptr;
    SetModelWindows(nullptr);
}

void MainForm::DatabaseSelectionChanged() {
    const DatabaseSelectionState& s = dbSelection();
    if (!s.caption.empty()) setWindowTitle(QString::fromStdString(s.caption));
    for (int i = 0; i < static_cast<int>(s.menuFileRegDBLast.size()); ++i) {
        QAction* a = Menu(QStringLiteral("menuFileRegDBLast(%1)").arg(i));
        if (!a) continue;
        a->setText(QString::fromStdString(s.menuFileRegDBLast[i].caption));
        // The entries are created hidden and nothing shows them.
        if (!s.menuFileRegDBLast[i].visible) a->setVisible(false);
    }
}

LoadOutcome MainForm::MDIForm_Load(const std::string& CommandLine) {
    return MDIForm_Load(ParseCommandLine(CommandLine));
}

LoadOutcome MainForm::MDIForm_Load(const CommandLineOptions& options) {
    const LoadOutcome outcome = MainFormLoad(*this, state_, options);
    if (!outcome.endProgram) {
        status_->window()->show();
        status_->Form_Load();
    }
    return outcome;
}

// --- menus -------------------------------------------------------------------

void MainForm::BuildMenus() {
    const auto& entries = MainMenuEntries();
    std::vector<QMenu*> parents;  // the open menu of each level
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        const bool hasChildren = i + 1 < entries.size() && entries[i + 1].level > e.level;
        const QString key = EntryKey(e);
        const QString caption = QString::fromUtf8(e.caption);
        parents.resize(e.level);
        QAction* action = nullptr;
        if (hasChildren) {
            QMenu* menu;
            if (e.level == 0) {
                menu = new QMenu(caption, this);
                // The diagram's pop-up menu is not on the menu bar.
                if (key != QLatin1String("mnuPopupClass")) menuBar()->addMenu(menu);
            } else {
                menu = parents.back()->addMenu(caption);
            }
            menu->setObjectName(key);
            menus_.insert(key, menu);
            parents.push_back(menu);
            action = menu->menuAction();
        } else if (caption == QLatin1String("-")) {
            action = parents.back()->addSeparator();
        } else {
            action = parents.back()->addAction(caption);
            if (*e.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
            connect(action, &QAction::triggered, this, [this, key] { MenuCommand(key); });
        }
        action->setObjectName(key);
        if (e.hidden) action->setVisible(false);
        if (e.disabled) action->setEnabled(false);
        actions_.insert(key, action);
    }
    Menu(QStringLiteral("MenuDSetLoc"))->setCheckable(true);
    // An entry the menu state sets follows it alone: a command that sets one
    // itself (a save question that greys Close, a definitions import that
    // lights the imports) is put back at once.
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        QAction* a = it.value();
        const std::string entry = EntryName(it.key());
        connect(a, &QAction::changed, this, [this, a, entry] { KeepMenuState(a, entry); });
    }

    Connect(QStringLiteral("MenuHelpContents"), [this] { MenuHelpContents_Click(); });
    Connect(QStringLiteral("MenuHelpWeb"), [this] { MenuHelpWeb_Click(); });
    Connect(QStringLiteral("MenuAbout"), [this] { MenuAbout_Click(); });
    Connect(QStringLiteral("mnuWArrange"), [this] { mnuWArrange_Click(); });
    Connect(QStringLiteral("MenuFileExit"), [this] { MenuFileExit_Click(); });
    // A menu opened by its access key or a click passes the gate as its entries do.
    connect(SubMenu(QStringLiteral("mnuWindow")), &QMenu::aboutToShow, this, [this] {
        if (CommandReachable("mnuWindow")) FillWindowMenu();
    });
    // An open window may have changed the project without marking it yet.
    connect(SubMenu(QStringLiteral("MenuRun")), &QMenu::aboutToShow, this, [] {
        if (CommandReachable("MenuRun")) CheckResultsShape();
    });
}

QAction* MainForm::Menu(const QString& name) const { return actions_.value(name, nullptr); }

QMenu* MainForm::SubMenu(const QString& name) const { return menus_.value(name, nullptr); }

void MainForm::Connect(const QString& name, std::function<void()> handler) {
    handlers_.insert(name, std::move(handler));
}

void MainForm::MenuCommand(const QString& name) {
    const auto it = handlers_.constFind(name);
    if (it != handlers_.constEnd() && *it) {
        // A shortcut reaches its entry also inside a greyed menu; every
        // command that writes the project waits for the windows that would
        // take back or lose what it writes.
        if (!CommandAllowed(EntryName(name))) {
            // A check mark the click toggled stays as the command left it.
            if (QAction* a = Menu(name); a && a->isCheckable()) a->setChecked(!a->isChecked());
            return;
        }
        // No failure may leave the event loop: it is reported under the
        // entry's handler name.
        try {
            (*it)();
        } catch (const std::exception& e) {
            ShowError(e, "MainForm", name.toStdString() + "_Click");
        }
        return;
    }
    // A command whose part of the program is not in this build.
    const QAction* a = Menu(name);
    MsgBox(PlainCaption(a ? a->text() : name).toStdString() + " is not available in this version.",
           mb::Information);
}

// The menu state is the program's: whether a project is open, whether its
// results are valid and whether a run goes on are read from it, never taken
// from the caller, so no caller can light the project's menus without one
// or end the running state before the run ends.
void MainForm::SetMenuEnabled(bool /*ProjectOpen*/, bool /*ResultsValid*/, bool /*Running*/) {
    applyingMenuState_ = true;
    for (const MenuSetting& s : MenuStateNow()) {
        QAction* a = Menu(QString::fromLatin1(s.entry));
        if (!a) continue;
        if (s.property == MenuProperty::Enabled) a->setEnabled(s.value);
        else a->setVisible(s.value);
    }
    applyingMenuState_ = false;
    const bool N = !RunIsGoingOn();
    if (ProjectIsOpen() && SPD && SPD->isVisible()) SPD->setEnabled(N);
    children_.EnableForms(N);
    // The other windows of the project would write it under the run.
    EnableProjectWindows(N);
}

void MainForm::KeepMenuState(QAction* a, const std::string& entry) {
    if (applyingMenuState_) return;
    std::optional<bool> enabled, visible;
    for (const MenuSetting& s : MenuStateNow())
        if (entry == s.entry) (s.property == MenuProperty::Enabled ? enabled : visible) = s.value;
    if (enabled && a->isEnabled() != *enabled) a->setEnabled(*enabled);
    if (visible && a->isVisible() != *visible) a->setVisible(*visible);
}

void MainForm::FillWindowMenu() {
    QMenu* menu = SubMenu(QStringLiteral("mnuWindow"));
    for (QAction* a : windowList_) {
        menu->removeAction(a);
        delete a;
    }
    windowList_.clear();
    const auto windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* w : windows) {
        if (!w->isVisible()) continue;
        if (windowList_.isEmpty()) windowList_ << menu->addSeparator();
        QAction* a = menu->addAction(w->windowTitle());
        a->setCheckable(true);
        a->setChecked(w == mdi_->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
            if (w) mdi_->setActiveSubWindow(w);
        });
        windowList_ << a;
    }
}

// --- commands of the frame ---------------------------------------------------

void MainForm::MenuHelpContents_Click() {
    if (!help_->ShowContents(state_.HelpFile))
        MsgBox("The help file '" + state_.HelpFile.string() + "' could not be opened.",
               mb::Exclamation);
}

void MainForm::MenuHelpWeb_Click() {
    // The page that describes the program is its help text.
    HyperJump(QUrl::fromLocalFile(QString::fromStdString(state_.HelpFile.string()))
                  .toString()
                  .toStdString(),
              true);
}

void MainForm::MenuAbout_Click() {
    About about(this);
    about.exec();
}

void MainForm::mnuWArrange_Click() {
    status_->ArrangeOthers([this] { CascadeWindows(); });
}

void MainForm::CascadeWindows() {
    // The area's own cascade gives each window its size hint, which leaves
    // some a bare title bar: here each keeps its size, cut only to the room
    // left from its place (never below its least size).
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::StackingOrder))
        if (w->isVisible() && !w->isMinimized()) windows << w;
    if (windows.isEmpty()) return;
    const QSize client = mdi_->viewport()->size();
    const int step = std::max(1, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()));
    QPoint at(0, 0);
    for (QMdiSubWindow* w : windows) {
        if (w->isMaximized()) w->showNormal();
        // Past half the area the cascade starts again from the top left.
        if (at.x() > client.width() / 2 || at.y() > client.height() / 2) at = QPoint(0, 0);
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
        const QSize now = w->size();
        const QSize size(std::max(least.width(), std::min(now.width(), client.width() - at.x())),
                         std::max(least.height(), std::min(now.height(), client.height() - at.y())));
        w->setGeometry(QRect(at, size));
        w->raise();
        at += QPoint(step, step);
    }
}

void MainForm::MenuFileExit_Click() { close(); }

// --- start-up ----------------------------------------------------------------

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

void MainForm::InitStatusPanels() {
    runStatusBar().InitStatusPanels();
    sbStatus_->InitStatusPanels();
}

void MainForm::SetProgressBarVisibility(bool Visible) {
    runStatusBar().SetProgressBarVisibility(Visible);
}

void MainForm::Minimize() { setWindowState(windowState() | Qt::WindowMinimized); }

void MainForm::ResetStatusBar() { runStatusBar().ResetStatusBar(); }

void MainForm::UncheckSetLocations() { Menu(QStringLiteral("MenuDSetLoc"))->setChecked(false); }

void MainForm::ClearHiddenLists() {
    hidden_->PVTList->clear();
    hidden_->RegionList->clear();
}

// --- window events -----------------------------------------------------------

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mdi_->viewport() && event->type() == QEvent::Resize) MDIForm_Resize();
    return QMainWindow::eventFilter(watched, event);
}

void MainForm::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    MDIForm_Resize();
}

void MainForm::MDIForm_Resize() {
    if (isMinimized() || !state_.LoadComplete) return;
    const QSize client = mdi_->viewport()->size();
    if (model().gDiagramLoaded == 1 && SPD && !SPD->isMinimized() && !SPD->isMaximized()) {
        if (SPD->width() > width()) SPD->resize(client.width(), SPD->height());
        if (SPD->height() > client.height()) SPD->resize(SPD->width(), client.height());
    }
    // The strip keeps to the bottom right corner, with or without a diagram.
    // isHidden, not isVisible: the first resize comes while the main window
    // itself is still being shown.
    if (status_ && !status_->window()->isHidden()) status_->MoveToCorner();
}

void MainForm::ShowStatusWindow() {
    if (!status_ || !status_->window()->isHidden()) return;
    status_->window()->show();
    status_->MoveToCorner();
}

void MainForm::closeEvent(QCloseEvent* e) {
    // The program does not end under a run: it would end with the run's
    // files half written and its project given up half way.
    if (RunIsGoingOn()) {
        e->ignore();
        return;
    }
    // The child windows close first; one that refuses keeps the program open.
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (w != status_->window()) w->close();
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (w != status_->window() && w->isVisible()) {
            e->ignore();
            return;
        }
    help_->close();
    // MDIForm_Unload: the database object lets its connection go.
    gDB().CloseDB();
    e->accept();
}

// --- web page ----------------------------------------------------------------

std::string GetBrowserCommand() {
    static std::string remembered;
    if (remembered.empty()) remembered = BrowserProgram(qEnvironmentVariable("BROWSER").toStdString());
    return remembered;
}

int32_t HyperJump(const std::string& target, bool useBrowser) {
    const QString url = QString::fromStdString(target);
    if (useBrowser) {
        const std::string browser = GetBrowserCommand();
        if (!browser.empty())
            return QProcess::startDetached(QString::fromStdString(browser), {url}) ? 1 : 0;
    }
    return QDesktopServices::openUrl(QUrl(url)) ? 1 : 0;
}
