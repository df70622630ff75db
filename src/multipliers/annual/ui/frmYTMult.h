/*
 * Declares a Qt dialog that owns an annual::YtmEditor, hands it out by reference through editor(),
 * and keeps a grid pointer that starts null.
 */
#pragma once
// The year-type multiplier editor.
#include <QDialog>

#include "multipliers/annual/YearTypeMults.h"

class AnnualGrid;

class frmYTMult : public QDialog {
    Q_OBJECT
public:
    explicit frmYTMult(QWidget* parent = nullptr);
    annual::YtmEditor& editor() { return ed_; }
    AnnualGrid* grid = nullptr;

public slots:
    void OKButton_Click();
    void Refresh();

private:
    annual::YtmEditor ed_;
};
