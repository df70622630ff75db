#pragma once
// The project name dialog: "Save Project As" (a name from the list or a new
// one) and "Project Name and Description". ProjectNameForm decides; the
// dialog shows its texts and hands over what was typed.
#include <QDialog>

#include "store/ProjectNameDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmSaveAs : public QDialog {
    Q_OBJECT
public:
    explicit frmSaveAs(QWidget* parent = nullptr);

    void FormMode(int32_t mode) { form_.FormMode(mode); }
    bool IsCanceled() const { return form_.IsCanceled(); }

    // Form_Load, then shown modally; returns !IsCanceled().
    bool ShowModal();

    QComboBox* cboName = nullptr;
    QLineEdit* txtName = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblDescription = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cboName_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    ProjectNameForm form_;
};
