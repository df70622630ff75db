#pragma once
// frmTextEdit: edits a class's text attribute. The caller puts the text in
// txtEditText, shows the window modally and, when Cancelled is false,
// takes the text back. The buttons hide the window, so its contents stay
// readable afterwards.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class frmTextEdit : public QDialog {
    Q_OBJECT
public:
    explicit frmTextEdit(QWidget* parent = nullptr);

    bool Cancelled = false;
    QPlainTextEdit* txtEditText = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    // Escape and the title bar's close button count as Cancel.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
