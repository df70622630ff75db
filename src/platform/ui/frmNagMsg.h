#pragma once
// An information notice with a "Do not show this message again" check box.
// The window is only hidden by OK, so the check box keeps its state for the
// rest of the session.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class frmNagMsg : public QDialog {
    Q_OBJECT
public:
    explicit frmNagMsg(QWidget* parent = nullptr);

    QLabel* lblMessage = nullptr;
    QCheckBox* chkNoNag = nullptr;
    QPushButton* OKButton = nullptr;

private slots:
    void OKButton_Click();
};
