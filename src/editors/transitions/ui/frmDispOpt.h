#pragma once
// The sort options dialog: four sort keys with their directions, read from
// and written to the per-user settings section of the calling window.
#include <QDialog>
#include <array>
#include <string>
#include <vector>

class QComboBox;
class QCheckBox;
class QPushButton;

class frmDispOpt : public QDialog {
    Q_OBJECT
public:
    // mode: 0 "Probabilistic Display Options", 1 "Class Properties Display
    // Options", 2 "Deterministic Display Options". labels: the offered
    // column labels, "(none)" first.
    frmDispOpt(int mode, std::vector<std::string> labels, QWidget* parent = nullptr);

    bool Cancelled = true;
    std::array<QComboBox*, 4> cboSort{};
    std::array<QCheckBox*, 4> chkAscending{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    static const char* SectionOf(int mode);

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    int mode_;
};
