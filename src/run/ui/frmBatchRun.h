#pragma once
// "Select Projects to Batch Run": the projects of the database to run, in
// the order chosen.
#include <QDialog>
#include <vector>

#include "run/RunCommands.h"

class QLabel;
class QListWidget;
class QPushButton;

class frmBatchRun : public QDialog {
    Q_OBJECT
public:
    explicit frmBatchRun(IProjectAccess& projects, QWidget* parent = nullptr);

    // False when the database holds no project (the dialog said so).
    bool HasProjects() const { return hasProjects_; }
    // The item data of "Selected Projects:", first to last.
    std::vector<int32_t> SelectedIDs() const;

    QLabel* lblList[2] = {};
    QListWidget* lstAvailable = nullptr;
    QListWidget* lstSelected = nullptr;
    QPushButton* cmdRight[2] = {};
    QPushButton* cmdLeft[2] = {};
    QPushButton* OKcmd = nullptr;
    QPushButton* Cancelcmd = nullptr;

public slots:
    void cmdRight_Click(int Index);
    void cmdLeft_Click(int Index);
    void OKcmd_Click();
    void Cancelcmd_Click();

private:
    void Form_Load(IProjectAccess& projects);
    bool hasProjects_ = false;
};

// Moves entries from one list to the other: all of them with Index 1, the
// selected ones with Index 0. They keep their order and go to the end.
void MoveListEntries(QListWidget& from, QListWidget& to, int Index);
