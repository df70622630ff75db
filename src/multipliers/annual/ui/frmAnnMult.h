/*
 * Declares the View and Generate Multipliers main window, which owns the generator and exposes its
 * widgets and menu actions as public members, and the Multiplier Options dialog, which gives its
 * results back through public fields.
 */
#pragma once
// The View and Generate Multipliers window and the Multiplier Options dialog.
#include <QDialog>
#include <QMainWindow>

#include "multipliers/annual/AnnualMultGenerator.h"

class GraphChart;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class frmAnnMult : public QMainWindow {
    Q_OBJECT
public:
    explicit frmAnnMult(QWidget* parent = nullptr);
    // Gives callers the window's own generator, which stays alive only as long as the window does.
    annual::AnnualMultGenerator& generator() { return gen_; }

    QComboBox* dcYSG;
    QListWidget* listType;
    QPushButton *RedrawButton, *GenButton, *NormButton, *OKButton, *CancelButton;
    GraphChart *graphMult, *graphProp;
    QAction *MenuMultGraphNorm, *MenuMultOff, *MenuMultOptions, *MenuMultRemove, *MenuMultMC;
    QAction *MenuFileLoadYTS, *MenuFileLoadMults, *MenuFileLoadNormal;
    QAction *MenuFileSaveYTS, *MenuFileSaveMults, *MenuFileSaveNormal;

public slots:
    void dcYSG_Click();
    void RedrawButton_Click();
    void GenButton_Click();
    void NormButton_Click();
    void OKButton_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void TellGenerator();
    void SyncButtons();
    annual::AnnualMultGenerator gen_;
};

class frmMultOpt : public QDialog {
    Q_OBJECT
public:
    explicit frmMultOpt(QWidget* parent = nullptr);
    // In each array, index i is the choice value 0..2 for that group of options.
    QRadioButton *optMultCover[3], *optMultCrit[3], *optNorm[3];
    QCheckBox* chkNorm;
    QLineEdit* txtGenYears;
    // After OK: the Generate caption and whether Normalize is disabled.
    std::string caption;
    // Read by the window only after the dialog has been accepted.
    bool disableNorm = false;
};
