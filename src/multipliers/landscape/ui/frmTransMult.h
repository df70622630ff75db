/*
 * Declares the Transition Probability Multipliers dialog. It has public widget pointers named
 * after the form's controls, slots for its buttons and filter, and a TransMultEditor held by value
 * that owns the rows.
 */
#pragma once
// frmTransMult, "Transition Probability Multipliers": the multiplier of
// each region and transition type. The rules live in TransMultEditor.
#include <QDialog>

#include "multipliers/landscape/TransMult.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class frmTransMult : public QDialog {
    Q_OBJECT
public:
    explicit frmTransMult(QWidget* parent = nullptr);

    const landscape::TransMultEditor& editor() const { return ed_; }

    QTableWidget* vsfTransMult;
    QLabel* lblFilter;
    QComboBox* cboFilter;
    QLineEdit* txtBulkSet;
    QPushButton* cmdBulkSet;
    QPushButton* cmdUpdate;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

public slots:
    void cboFilter_Click();
    void cmdBulkSet_Click();
    void cmdUpdate_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    void ShowRows();
    landscape::TransMultEditor ed_;
    // Set while the window writes cells itself, so itemChanged ignores those writes.
    bool filling_ = false;
};
