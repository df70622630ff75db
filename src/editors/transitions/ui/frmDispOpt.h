#pragma once
// The sort options dialog: four sort keys with their directions, read from
// and written to the per-user settings section of the calling grid.
#include <QDialog>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editors/transitions/GridRows.h"

class QComboBox;
class QGroupBox;
class QRadioButton;
class QPushButton;

class frmDispOpt : public QDialog {
    Q_OBJECT
public:
    explicit frmDispOpt(QWidget* parent = nullptr);

    // 0 "Probabilistic Display Options", 1 "Class Properties Display
    // Options", 2 "Deterministic Display Options", 3 the section named by
    // SaveTypeLbl.
    int mode = -1;
    bool Cancelled = false;
    void SaveTypeLbl(const std::string& section) { saveTypeLbl_ = section; }
    // The offered labels, "(none)" first; unset until a caller sets them.
    void SortLabels(std::vector<std::string> labels) { sortLabels_ = std::move(labels); }
    const std::optional<std::vector<std::string>>& SortLabels() const { return sortLabels_; }
    // The texts and directions the four rows show now.
    std::array<std::string, 4> SortOrder() const;
    std::array<bool, 4> SortDirAsc() const;
    // SortOrder and SortDirAsc together.
    SortKeys Keys() const;

    // The settings section of a mode; empty outside 0..3.
    std::string Section() const;

    std::array<QGroupBox*, 4> fraSort{};
    std::array<QComboBox*, 4> cboSortBy{};
    // [row][0] "Ascending", [row][1] "Descending".
    std::array<std::array<QRadioButton*, 2>, 4> optSortByDir{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void Form_Activate();
    void LoadSortSettings();
    void SaveSortSettings();

    std::string saveTypeLbl_;
    std::optional<std::vector<std::string>> sortLabels_;
};

// Shows the dialog modally over owner for the mode's section (section names
// it in mode 3); the chosen keys after OK, nullopt after Cancel.
std::optional<SortKeys> ShowSortOptions(QWidget* owner, int mode, const std::vector<std::string>& labels,
                                        const std::string& section = "");
