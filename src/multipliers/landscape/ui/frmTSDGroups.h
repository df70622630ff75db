#pragma once
// frmTSDGroups, "Time Since Disturbance Groups": the associated TSD group of
// each transition type. The rules live in TSDGroupsEditor.
#include <QDialog>

#include "multipliers/landscape/TSDGroups.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class frmTSDGroups : public QDialog {
    Q_OBJECT
public:
    explicit frmTSDGroups(QWidget* parent = nullptr);

    const landscape::TSDGroupsEditor& editor() const { return ed_; }

    QTableWidget* vsFlex;
    QLabel* lblFilter;
    QComboBox* cboFilter;
    QLabel* Label1;
    QCheckBox* chkShowInUse;
    QCheckBox* chkShowTSDConstraints;
    QComboBox* cboTSDGroup;
    QPushButton* cmdBulkSet;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cboFilter_Click();
    void chkShowInUse_Click();
    void cboTSDGroup_Click();
    void cmdBulkSet_Click();
    // The close box and Esc: Form_QueryUnload.
    void reject() override;

private:
    void Form_Load();
    void ShowRows();
    landscape::TSDGroupsEditor ed_;
};
