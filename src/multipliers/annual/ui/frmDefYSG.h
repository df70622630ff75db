/*
 * Declares the year sequence group editor, which owns an annual::YsgEditor, and its two small
 * dialogs. frmAddDist wraps the caller's editor in AssignDisturbances. frmSumDist shows a list of
 * names and reports through assignChosen whether its Assign button closed it.
 */
#pragma once
// The year sequence group editor and its two small dialogs.
#include <QDialog>

#include "multipliers/annual/AssignDisturbances.h"
#include "multipliers/annual/YearSequenceGroups.h"

class AnnualGrid;
class QAction;
class QLabel;
class QListWidget;
class QPushButton;

class frmDefYSG : public QDialog {
    Q_OBJECT
public:
    explicit frmDefYSG(QWidget* parent = nullptr);
    annual::YsgEditor& editor() { return ed_; }
    AnnualGrid* gridYSG = nullptr;
    QPushButton *AssignButton, *RecalcButton, *AddButton, *OKButton, *CancelButton;
    QAction *MenuFileLoad, *MenuFileSave, *MenuFileMult, *MenuFileExit, *MenuGridAdd, *MenuGridDelete,
        *MenuGridRecalc;
    // True when OK stored the groups and File > Define multipliers asked for
    // the multiplier editor.
    bool openMultipliers = false;

public slots:
    void OKButton_Click();
    void AssignButton_Click();
    void Refresh();

private:
    void ShowSummary(int row);
    // Owned by the dialog, and passed by reference to every frmAddDist that the dialog opens.
    annual::YsgEditor ed_;
};

class frmAddDist : public QDialog {
    Q_OBJECT
public:
    frmAddDist(annual::YsgEditor& ed, QWidget* parent = nullptr);
    QListWidget *listGroup, *lstDistType;

private:
    void listGroup_Click();
    void StoreSelection();
    // Built from the editor reference given to the constructor.
    annual::AssignDisturbances logic_;
};

class frmSumDist : public QDialog {
    Q_OBJECT
public:
    frmSumDist(const std::vector<std::string>& names, bool showAssign, QWidget* parent = nullptr);
    QListWidget* ListDist;
    QPushButton* AssignButton;
    // Set only when the Assign button closed the dialog.
    bool assignChosen = false;
};
