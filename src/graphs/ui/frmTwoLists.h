#pragma once
// The two-list window in its transition-group mode (FormMode 2): which
// transition groups, and which of all, deterministic and all probabilistic
// transitions, the transition line graphs show.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

class frmTwoLists : public QDialog {
    Q_OBJECT
public:
    explicit frmTwoLists(QWidget* parent = nullptr);

    // 2: transition groups to graph.
    void FormMode(int mode);
    bool UserCanceled() const { return canceled_; }

    QLabel* lblAvailable = nullptr;
    QLabel* lblSelected = nullptr;
    QListWidget* lstAvailable = nullptr;
    QListWidget* lstSelected = nullptr;
    QCheckBox* chkAll = nullptr;
    QCheckBox* chkDeterministic = nullptr;
    QCheckBox* chkProbabilistic = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOK_Click();

private:
    bool canceled_ = true;
};
