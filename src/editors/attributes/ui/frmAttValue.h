#pragma once
// frmAttValue: the modal dialog of the attribute editors' "New..." and
// "Delete..." buttons. It shows the lists of CAttValueDialog and fills in
// its results.
#include <QDialog>

#include "editors/attributes/AttValueDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmAttValue : public QDialog {
    Q_OBJECT
public:
    // logic: set up by the caller; the dialog loads it when made.
    frmAttValue(CAttValueDialog& logic, QWidget* parent = nullptr);

    QComboBox *cboAttribute, *cboCoverType, *cboStructuralStage, *cboTransitionType, *cboTextValue;
    QLabel *lblValue;
    QLineEdit* txtValue;
    QCheckBox* chkOverwrite;
    QGroupBox* fraTransitionType;
    QPushButton *cmdOK, *cmdCancel;

    void cmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void FillTextValues();
    CAttValueDialog& d_;
};
