#pragma once
// "Types for Transition Group": moves transition types in and out of one
// transition group; the rules are GroupMembership's.
#include <QDialog>

#include "editors/definitions/GroupMembership.h"

class QLabel;
class QListWidget;
class QPushButton;

class GroupEdit : public QDialog {
    Q_OBJECT
public:
    // The group to edit and whether it may be changed.
    GroupEdit(int32_t TransGroup, bool FormEditable, QWidget* parent = nullptr);

    GroupMembership& state() { return state_; }
    QListWidget* lstAvailable = nullptr;
    QListWidget* lstSelected = nullptr;
    QPushButton* cmdRight[2] = {};
    QPushButton* cmdLeft[2] = {};
    QPushButton* OKcmd = nullptr;
    QPushButton* Cancelcmd = nullptr;
    QLabel* lblGroupName = nullptr;

public slots:
    void OKcmd_Click();
    void Cancelcmd_Click();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void ShowLists();
    void Move(bool right, bool all);
    GroupMembership state_;
};
