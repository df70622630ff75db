#pragma once
// "Regions": the management regions of the project, changed in the model
// at once; Cancel puts back the regions as they were when it opened.
#include <QDialog>

#include "editors/regions/RegionsEditor.h"

class QPushButton;
class QTableWidget;

class Regions : public QDialog {
    Q_OBJECT
public:
    explicit Regions(QWidget* parent = nullptr);

    RegionsEditor& editor() { return editor_; }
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

    RegionsEditor editor_;
};

// The main window's File > Properties > Regions... command: shows the one
// Regions window (not modal) and names the current region on the strip.
void ShowRegionsWindow(QWidget* owner);
