#pragma once
// The windows of the temporal multipliers: frmTemporalMults (the table by
// type, simulation and timestep) and frmAnnMultSeq (where a run takes each
// simulation's annual multipliers from). Both are modal and show the state
// of their logic objects (multipliers/annual/Temporal*.h).
#include <QDialog>
#include <array>

#include "multipliers/annual/TemporalMults.h"
#include "multipliers/annual/TemporalSequencing.h"

class MainForm;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;
class TempMultGridModel;

class frmTemporalMults : public QDialog {
    Q_OBJECT
public:
    explicit frmTemporalMults(QWidget* parent = nullptr);
    CTemporalMults& logic() { return w_; }
    QListWidget* lstTransTypes = nullptr;
    QTableView* vsfTempMults = nullptr;
    QPushButton *cmdLoad = nullptr, *cmdSaveAs = nullptr, *cmdClearAll = nullptr, *cmdOK = nullptr,
                *cmdCancel = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override { cmdCancel_Click(); }

private:
    void ShowRows();
    void lstTransTypes_Click();
    CTemporalMults w_;
    TempMultGridModel* grid_ = nullptr;
};

class frmAnnMultSeq : public QDialog {
    Q_OBJECT
public:
    explicit frmAnnMultSeq(QWidget* parent = nullptr);
    CAnnMultSeq& logic() { return d_; }
    std::array<QRadioButton*, 4> optVar{};
    QLineEdit* txtVar = nullptr;
    QPushButton *cmdBrowse = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool AskClose();
    CAnnMultSeq d_;
    bool closing_ = false;
};

// File > Import > Multipliers > Temporal, File > Export > Multipliers >
// Temporal, Variation > Sequencing..., and the run-settings dialog's
// temporal multipliers button.
void ConnectTemporalMultiplierCommands(MainForm& form);
