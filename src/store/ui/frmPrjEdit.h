#pragma once
// The associated file names of the project: only shown, and emptied with
// the Delete key; OK clears the names whose cells were emptied.
#include <QDialog>

class QPushButton;
class QTableWidget;

class frmPrjEdit : public QDialog {
    Q_OBJECT
public:
    explicit frmPrjEdit(QWidget* parent = nullptr);

    QTableWidget* vsGrid = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool FileNamesCleared = false;

public slots:
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
