#pragma once
// The main window: the menus through which every command is reached, the
// run status bar, the status strip and the child windows of the program.
#include <QHash>
#include <QMdiSubWindow>
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Startup.h"
#include "core/model/ModelWindows.h"
#include "core/ui/MDIChildren.h"

class About;
class HelpViewer;
class Hidden;
class QMdiArea;
class QMenu;
class RunStatusBarView;
class SingleInstance;
class Status;

class MainForm : public QMainWindow, public IStartupWindow, public IModelWindows {
    Q_OBJECT
public:
    explicit MainForm(SingleInstance* instance, QWidget* parent = nullptr);
    ~MainForm() override;

    // Start-up: the program ends when the outcome says so.
    LoadOutcome MDIForm_Load(const std::string& CommandLine);
    LoadOutcome MDIForm_Load(const CommandLineOptions& options);

    // IStartupWindow
    bool InstanceAlreadyActive() override;
    void PlaceWindow() override;
    void InitStatusPanels() override;
    void SetProgressBarVisibility(bool Visible) override;
    void SetMenuEnabled(bool ProjectOpen, bool ResultsValid, bool Running) override;
    void Minimize() override;

    // IModelWindows
    void ResetStatusBar() override;
    void UncheckSetLocations() override;
    void ClearHiddenLists() override;

    // A menu entry by name; entries of a control array as "name(i)".
    QAction* Menu(const QString& name) const;
    QMenu* SubMenu(const QString& name) const;
    // The command behind a menu entry; the subsystem that owns it connects it.
    void Connect(const QString& name, std::function<void()> handler);

    // The pathway diagram window, set by the diagram while it is loaded.
    void SetDiagramWindow(QMdiSubWindow* spd) { SPD = spd; }
    QMdiSubWindow* diagramWindow() const { return SPD; }

    MainFormState& state() { return state_; }
    QMdiArea* mdiArea() const { return mdi_; }
    Status* statusWindow() const { return status_; }
    // Brings the status strip back (closing a project hides it).
    void ShowStatusWindow();
    Hidden* hiddenWindow() const { return hidden_; }
    RunStatusBarView* sbStatus() const { return sbStatus_; }
    HelpViewer* helpViewer() const { return help_; }
    MDIChildren& gMDIChildren() { return children_; }

    int32_t ChildPositionLeft = 0;
    int32_t ChildPositionTop = 0;

public slots:
    void MenuHelpContents_Click();
    void MenuHelpWeb_Click();
    void MenuAbout_Click();
    void mnuWArrange_Click();
    void MenuFileExit_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    // The caption and the recent-database entries after a database selection.
    void DatabaseSelectionChanged();
    void MenuCommand(const QString& name);
    void FillWindowMenu();
    void CascadeWindows();
    void MDIForm_Resize();
    // Puts an entry that the menu state sets back into that state.
    void KeepMenuState(QAction* a, const std::string& entry);

    SingleInstance* instance_;
    MainFormState state_;
    QMdiArea* mdi_ = nullptr;
    RunStatusBarView* sbStatus_ = nullptr;
    Status* status_ = nullptr;
    Hidden* hidden_ = nullptr;
    HelpViewer* help_ = nullptr;
    QPointer<QMdiSubWindow> SPD;
    MDIChildren children_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, std::function<void()>> handlers_;
    QList<QAction*> windowList_;
    bool applyingMenuState_ = false;
};

// Opens target: with useBrowser in the user's browser ($BROWSER when set),
// else with the desktop's handler. Returns whether the request was made.
int32_t HyperJump(const std::string& target, bool useBrowser);
// The browser program of $BROWSER, remembered once found; "" when none.
std::string GetBrowserCommand();
