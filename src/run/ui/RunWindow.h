#pragma once
// The main window's part in the run commands, and the Run menu's commands.
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "run/RunCommands.h"

class MainForm;
class frmBatchRun;

// While a run goes on the windows open at its start (the main window and the
// project's other windows) keep painting, but no click, key or close reaches
// them: nothing may change the model under the run. Dialogs that the run
// itself opens are windows of their own and stay usable, and the menu bar
// opens, by click and access key, the menus the gate lets through (Help).
class RunInputGuard : public QObject {
    Q_OBJECT
public:
    explicit RunInputGuard(QWidget* window);
    ~RunInputGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The widget is in one of the windows that take no input.
    bool Guards(const QWidget* w) const;
    std::vector<QPointer<QWidget>> windows_;
};

class MainRunWindow : public IRunWindow {
public:
    explicit MainRunWindow(MainForm& form);
    ~MainRunWindow() override;

    void SetMenuEnabled(bool projectLoaded, bool resultsValid, bool running) override;
    void BusyPointer() override;
    void RestorePointer() override;
    void DefaultPointer() override;
    std::vector<int32_t> ChooseBatchProjects() override;
    void UnloadBatchDialog() override;
    void RestoreDiagramWindow() override;
    void UnloadDiagramWindow() override;

    // The windows refuse input from the run's start to its end.
    bool Running() const { return guard_ != nullptr; }

private:
    MainForm& form_;
    std::unique_ptr<RunInputGuard> guard_;
    std::unique_ptr<frmBatchRun> batchDialog_;
    int busy_ = 0;
};

// Connects Run > Start Model, Final Conditions and Batch Run of the main
// window.
void ConnectRunCommands(MainForm& form);
