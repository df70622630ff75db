#pragma once
// SourceFrm: the Class Properties window of one class, a child window of
// the main window. It shows the class's grids and hands every command to
// ClassPropertiesEditor.
#include <QWidget>

#include "editors/classprops/ClassProperties.h"

class MainForm;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TransitionGridView;

class SourceFrm : public QWidget {
    Q_OBJECT
public:
    // Opens the class of gSelectedBox (Form_Initialize).
    explicit SourceFrm(MainForm* mainForm, QWidget* parent = nullptr);
    ~SourceFrm() override;

    classprops::ClassPropertiesEditor& editor() { return editor_; }

    QGroupBox* fraClassDetails = nullptr;
    QLabel* lblClassName = nullptr;
    QLabel* lblCoverType = nullptr;
    QLabel* lblStructStg = nullptr;
    QPushButton* cmdPicture = nullptr;
    QPushButton* cmdText = nullptr;
    QGroupBox* fraPathways = nullptr;
    QRadioButton* optFromClass = nullptr;
    QRadioButton* optToClass = nullptr;
    QGroupBox* fraDeterministic = nullptr;
    TransitionGridView* gridDeterm = nullptr;
    QGroupBox* fraProbabilistic = nullptr;
    TransitionGridView* gridProb = nullptr;
    QCheckBox* chkDisplayAges = nullptr;
    QCheckBox* chkDisplayTSD = nullptr;
    QPushButton* cmdNewDist = nullptr;
    QPushButton* cmdCopyDist = nullptr;
    QPushButton* cmdDeleteDist = nullptr;
    QPushButton* cmdDisplay = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Writing ShowAges / ShowTSD: stored at once, the layout follows.
    void SetShowAges(bool on);
    void SetShowTSD(bool on);
    void SetFormMode(int32_t mode);
    // After Delete Class: the window of the deleted class closes (its
    // edits have nothing left to go to); a TO view of another class is
    // filled again without the deleted class's rows.
    void ClassDeleted();

public slots:
    void cmdPicture_Click();
    void cmdText_Click();
    void optFromClass_Click();
    void optToClass_Click();
    void chkDisplayAges_Click();
    void chkDisplayTSD_Click();
    void cmdNewDist_Click();
    void cmdCopyDist_Click();
    void cmdDeleteDist_Click();
    void cmdDisplay_Click();
    void cmdOK_Click();
    void cmdApply_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void MakeProbGrid();
    void MakeDetermGrid();
    // The editor's rows into both grids, with the view's buttons, sizes
    // and shading.
    void ShowGrids();
    void SaveDisplayOptions();
    void CloseWindow();

    MainForm* main_;
    classprops::ClassPropertiesEditor editor_;
    bool closing_ = false;
};

// Installs the Class Properties window factory of the child-window
// registry.
void ConnectClassPropertiesCommands(MainForm& form);
