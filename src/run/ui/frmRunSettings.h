#pragma once
// frmRunSettings, "Run Settings": the modal dialog in which the user sets up
// a run of the open project on four tabs (General, Initial Conditions,
// Options, Output). It shows the values of CRunSettings (run/
// RunSettingsLogic.h) and hands every click to it.
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "run/RunSettingsLogic.h"

class CAttrs;
class MainForm;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class ICGridModel;

// The windows the dialog opens that belong to other parts of the program.
// A button whose window is not installed stays disabled.
struct RunSettingsWindows {
    std::function<void(QWidget* owner)> RegionSequence;        // frmRegionSeq
    std::function<void(QWidget* owner)> TSDGroups;             // frmTSDGroups
    std::function<void(QWidget* owner)> DisableTransitions;    // frmTwoLists, FormMode 0
    std::function<void(QWidget* owner)> TransMult;             // frmTransMult
    std::function<void(QWidget* owner)> TemporalMults;         // frmTemporalMults
    std::function<void(QWidget* owner)> AreaLimits;            // frmAreaLimit
    // Attribute editors on a copy; true when changed and closed with OK.
    std::function<bool(QWidget* owner, CAttrs& attrs)> NumericAttrs;       // frmAttrNumeric
    std::function<bool(QWidget* owner, CAttrs& attrs)> CategoricalAttrs;   // frmAttrCategorical
    std::function<bool(QWidget* owner, CAttrs& attrs)> CalculatedAttrs;    // frmAttCalc2
    // frmDispOpt in mode 3 with ICSortLabels for kICDisplaySection; nullopt when cancelled.
    std::function<std::optional<ICSortChoice>(QWidget* owner)> SortOptions;
    // The main window's RunStartModelClick; raises on failure.
    std::function<void()> RunStartModel;
};

RunSettingsWindows& runSettingsWindows();

inline constexpr const char* kNotAvailableTip = "Not available in this version";

class frmRunSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmRunSettings(QWidget* parent = nullptr);
    ~frmRunSettings() override;

    int32_t RSTab() const { return rs_.RSTab; }
    void RSTab(int32_t v) { rs_.RSTab = v; }
    const std::string& DistSimString() const { return rs_.DistSimString; }
    void DistSimString(const std::string& v) { rs_.DistSimString = v; }
    bool ShowAges() const { return rs_.ic.ShowAges(); }
    void ShowAges(bool v);
    bool ShowTSD() const { return rs_.ic.ShowTSD(); }
    void ShowTSD(bool v);
    bool dirty() const { return rs_.mDirty; }
    CRunSettings& logic() { return rs_; }

    // Form_Load: every tab from the model. finalConditionsEnabled: the main
    // window's Final Conditions entry is enabled.
    void Form_Load(bool finalConditionsEnabled);
    void SaveOptionsTab();

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdRun_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void BuildGeneralTab(QWidget* page);
    void BuildICTab(QWidget* page);
    void BuildOptionsTab(QWidget* page);
    void BuildOutputTab(QWidget* page);
    void ConnectHandlers();

    // Widgets to the logic's values and back.
    void Collect();
    void ShowGeneral();
    void ShowOptions();
    void ShowOutput();
    // The Initial Conditions tab after a change of the logic's grid.
    void ShowIC();
    void ApplyICColumns();
    void SyncCurrentCell();
    void RunICCommand(const char* handler, const std::function<void()>& command);

    void optReg_Click(int index);
    void cmdRegSequencing_Click();
    void chkOptions0_Click();
    void cmdSelect0_Click();
    void UpdateOptionButtons();
    void UpdateOutputControls();
    void cmdOPBrowse_Click();
    void EditAttributes(AttrKind kind, const std::function<bool(QWidget*, CAttrs&)>& editor);
    // Enabled when wanted and the window behind it is installed.
    static void EnableFor(QAbstractButton* button, bool wanted, bool available);
    void CloseFromCode(int result);

    CRunSettings rs_;
    bool closingFromCode_ = false;
    bool loading_ = false;

public:
    QTabWidget* tabOptions = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdRun = nullptr;
    // General
    std::array<QLabel*, 3> lblGeneral{};
    std::array<QLineEdit*, 3> txtGeneral{};
    std::array<QRadioButton*, 2> optReg{};
    QComboBox* cboRegion = nullptr;
    QPushButton* cmdRegSequencing = nullptr;
    // Initial Conditions
    QLabel* lblICRegion = nullptr;
    QComboBox* cboICRegion = nullptr;
    QLineEdit *txtArea = nullptr, *txtTSD = nullptr, *txtTotal = nullptr;
    QCheckBox *chkRandTSD = nullptr, *chkAges = nullptr, *chkTSD = nullptr;
    QTableView* gridIC = nullptr;
    ICGridModel* gridModel = nullptr;
    QPushButton *cmdSortIC = nullptr, *cmdNewAge = nullptr, *cmdDeleteAge = nullptr, *cmdLoad = nullptr,
                *cmdSaveAs = nullptr, *cmdEndValues = nullptr, *cmdNormalize = nullptr, *cmdReset = nullptr;
    // Options
    QCheckBox *chkUseTSD = nullptr, *chkOptions0 = nullptr, *chkRandom = nullptr, *chkShowIDs = nullptr;
    QPushButton *cmdSelectTSD = nullptr, *cmdSelect0 = nullptr, *cmdTransMult = nullptr,
                *cmdTempMultipliers = nullptr, *cmdNumericalAttr = nullptr, *cmdCategoricalAttr = nullptr,
                *cmdCalculated = nullptr, *cmdAreaLim = nullptr, *cmdResample = nullptr;
    std::array<QCheckBox*, 5> chkMult{};
    QLineEdit* txtRanSeed = nullptr;
    // Output
    QLineEdit* txtOPDir = nullptr;
    QPushButton* cmdOPBrowse = nullptr;
    QCheckBox *chkOPGenDbInd = nullptr, *chkOPDeterministic = nullptr;
    std::array<QCheckBox*, 4> chkOPReportType{};
    std::array<QLineEdit*, 4> txtOPTimesteps{};
    std::array<QCheckBox*, 4> chkOPMinimizeSize{};   // 2 and 3
};

// Shows the dialog modally, owned by owner, with the tabs of RSTab.
void ShowRunSettings(QWidget* owner, int32_t rsTab, bool finalConditionsEnabled);

// Run > Settings and the status panels that open the dialog.
void ConnectRunSettingsCommands(MainForm& form);
