/*
 * Declares the window whose public widget pointers and slots expose its table and buttons, while
 * Collect and ShowRows move data between the table and the editor it holds by value.
 */
#pragma once
// frmLCFVars, "Define Landscape Condition Variables": the landscape feedback
// variables. The rules live in LCFVarsEditor.
#include <QDialog>

#include "multipliers/landscape/LCFVarsEditor.h"

class QLabel;
class QPushButton;
class QTableWidget;

class frmLCFVars : public QDialog {
    Q_OBJECT
public:
    explicit frmLCFVars(QWidget* parent = nullptr);

    const landscape::LCFVarsEditor& editor() const { return ed_; }
    // The editor's flag that makes the window reject itself as soon as it is shown.
    bool NoAttributes() const { return ed_.noAttributes; }

    QTableWidget* gridDef;
    QPushButton* cmdDist;
    QPushButton* cmdAdd;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* labInstructions;

public slots:
    void cmdDist_Click();
    void cmdAdd_Click();
    void cmdOK_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Collect();
    void ShowRows();
    landscape::LCFVarsEditor ed_;
};
