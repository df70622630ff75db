#pragma once
// The hidden host window: it carries the lists that the pathway-file import
// and the region editors keep, and shows itself only as the chooser of one of
// the pathway sets of a pathway file. (The program's file dialogs are the
// host's, host().files.)
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class Hidden : public QDialog {
    Q_OBJECT
public:
    explicit Hidden(QWidget* parent = nullptr);

    QLabel* ChooseLabel = nullptr;
    QComboBox* PVTList = nullptr;
    QComboBox* RegionList = nullptr;
    QPushButton* OKBut = nullptr;
    QPushButton* CancelBut = nullptr;

    // Shows the pathway-set chooser modally (RegionList hidden); true when a
    // set was chosen with OK.
    bool ChoosePVT();
    // The same chooser for a pathway-file import: it only picks. Returns the
    // index (from 0) of the chosen set, -1 on Cancel; the model is untouched.
    int PickPVT(const QString& caption, const QStringList& names);

private:
    bool pickOnly_ = false;

public slots:
    void OKBut_Click();
    void CancelBut_Click();
};
