#pragma once
// "Regions": the management regions of the project, changed in the model
// at once; Cancel puts back the regions as they were when it opened.
#include <QDialog>
#include <QPointer>
#include <string>

#include "editors/regions/RegionsEditor.h"

class IDiagramWindow;
class MainForm;
class QPushButton;
class QTableWidget;

class Regions : public QDialog {
    Q_OBJECT
public:
    explicit Regions(QWidget* parent = nullptr);

    RegionsEditor& editor() { return editor_; }
    // The project the window opened on has been closed or replaced: the
    // window closes without touching the model (its copy belongs to that
    // project).
    bool ProjectGone() const;
    void Abandon();
    QTableWidget* vsFlex = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdRename = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdRename_Click();
    void vsFlex_DblClick();
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void LoadGrid();
    void SelectRow(int row);
    int CurrentRow() const;
    // Every button first checks that its project is still the one open.
    bool AbandonedForGoneProject();

    RegionsEditor editor_;
    // The diagram window of the project at opening: it goes with the project.
    IDiagramWindow* diagramAtOpen_ = nullptr;
    QPointer<QObject> diagramObject_;
    bool abandoned_ = false;
};

// The main window's File > Properties > Regions... command: shows the one
// Regions window (not modal) and names the current region on the strip.
void ShowRegionsWindow(MainForm* owner);
