#pragma once
// The transition group selector: groups not chosen on the left, chosen ones
// on the right. FormMode 0 picks the groups a run skips, 1 the groups the
// pathway diagram draws (with the pathway filter), 2 the transition-group
// graphs. The choice is loaded and stored by core/TwoLists.
#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class frmTwoLists : public QDialog {
    Q_OBJECT
public:
    explicit frmTwoLists(QWidget* parent = nullptr);

    // Arranges the window for the mode and fills it (Form_Load).
    void FormMode(int mode);
    int FormMode() const { return mode_; }
    // Program-wide: Cancel sets it, OK clears it, other closes leave it.
    static bool UserCanceled() { return sUserCanceled; }
    // The choice was stored (OK, or Yes to the save question on close).
    bool Stored() const { return stored_; }

    std::array<QLabel*, 2> lblList{};
    QListWidget* lstAvailable = nullptr;
    QListWidget* lstSelected = nullptr;
    std::array<QPushButton*, 2> cmdRight{};  // ">", ">>"
    std::array<QPushButton*, 2> cmdLeft{};   // "<", "<<"
    std::array<QCheckBox*, 3> chkAll{};
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 3> optFilter{};
    QPushButton* OKcmd = nullptr;
    QPushButton* Cancelcmd = nullptr;

public slots:
    void cmdRight_Click(int Index);
    void cmdLeft_Click(int Index);
    void chkAll_Click(int Index);
    void OKcmd_Click();
    void Cancelcmd_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void Move(QListWidget* from, QListWidget* to, bool all);
    void SetListsEnabled(bool on);
    void SaveChoice();
    // The save question of a close with unsaved changes; false keeps the window open.
    bool QueryUnload();

    int mode_ = 2;
    bool changed_ = false;
    bool stored_ = false;
    bool closingFromCode_ = false;
    static bool sUserCanceled;
};

// Shows the selector modally in the mode; true when the choice was stored.
bool ShowTwoLists(QWidget* owner, int mode);
