#pragma once
// The main window: menus, status bar and the child windows of the program.
#include <QMainWindow>
#include <cstdint>

#include "core/Startup.h"

class QMdiArea;
class SingleInstance;

class MainForm : public QMainWindow, public IStartupWindow {
    Q_OBJECT
public:
    explicit MainForm(SingleInstance* instance, QWidget* parent = nullptr);
    ~MainForm() override;

    // Start-up: the program ends when the outcome says so.
    LoadOutcome MDIForm_Load(const std::string& CommandLine);

    // IStartupWindow
    bool InstanceAlreadyActive() override;
    void PlaceWindow() override;
    void Minimize() override;

    MainFormState& state() { return state_; }
    QMdiArea* mdiArea() const { return mdi_; }

    int32_t ChildPositionLeft = 0;
    int32_t ChildPositionTop = 0;

private:
    SingleInstance* instance_;
    MainFormState state_;
    QMdiArea* mdi_ = nullptr;
};
