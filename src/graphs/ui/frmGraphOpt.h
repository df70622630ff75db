#pragma once
// The "Graph Results" window: what to graph from the last run and how.
// OK and Cancel only hide it; it keeps its controls and remembered item
// choices until it is unloaded (its close box, or closing the project).
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <array>
#include <memory>

#include "graphs/GraphOptions.h"

class frmGraphOpt : public QDialog, private IGraphItemPickers {
    Q_OBJECT
public:
    explicit frmGraphOpt(QWidget* parent = nullptr);

    // The close box asked for the window to be unloaded.
    bool UnloadRequested() const { return unloadRequested_; }
    GraphOptionsLogic& logic() { return logic_; }

    QTabWidget* tabOptions = nullptr;
    QListWidget* lstDisplayVar = nullptr;
    QGroupBox* fraGraphType = nullptr;
    QRadioButton* optGTypeLine = nullptr;
    QRadioButton* optGTypeBar = nullptr;
    std::array<QLineEdit*, 4> txtBarTimestep{};
    std::array<QLineEdit*, 2> txtLineTimestep{};
    QPushButton* cmdSelectGraphs = nullptr;
    QComboBox* cboDisplaySeries = nullptr;
    QCheckBox* chkSameScale = nullptr;
    QCheckBox* chkDisplayArea = nullptr;
    QCheckBox* chkDisplayAs = nullptr;
    QCheckBox* chkShowInterval = nullptr;
    QCheckBox* chkIncludeMean = nullptr;
    std::array<QLineEdit*, 4> txtTimesteps{};
    QRadioButton* optDispTtl = nullptr;
    QRadioButton* optDispAvg = nullptr;
    QRadioButton* optDispAvgAE = nullptr;
    QLineEdit* txtNumStdDev = nullptr;
    QLineEdit* txtPercCentTend = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void Form_Load();
    void Form_Activate();
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdSelectGraphs_Click();
    void lstDisplayVar_Click();
    void optGType_Click();
    void cboDisplaySeries_Click();
    void chkShowInterval_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // IGraphItemPickers
    std::optional<std::vector<int>> ShowPickLists(const PickListRequest& request) override;
    bool ChooseTransGroups() override;

    void BuildControls();
    void ReadControls();
    void WriteControls();
    int DisplayCode() const;
    void Changed();
    static void EnableBox(QLineEdit* box, bool on);

    GraphOptionsLogic logic_;
    bool filling_ = false;
    bool unloadRequested_ = false;
};
