#pragma once
// A message box with a check box whose state the caller keeps, so that a
// confirmation can be switched off for the rest of the session.
#include <QDialog>
#include <QPointer>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

class frmMsgBoxReminder : public QDialog {
    Q_OBJECT
public:
    explicit frmMsgBoxReminder(QWidget* parent = nullptr);

    void setRemindAgainCaption(const QString& caption) { remindAgainCaption_ = caption; }
    bool RemindAgain() const { return remindAgain_; }
    void setRemindAgain(bool value) { remindAgain_ = value; }
    void setParentForm(QWidget* form) { parentForm_ = form; }

    // Shows the box modally; returns 1, 2, 6 or 7, or the answer preset for
    // the button set when the box is closed without a button.
    int MsgBox(const QString& Prompt, int Buttons, const QString& Title);

    // For the tests: the controls by their names.
    QLabel* lblPrompt = nullptr;
    QLabel* imgCritical = nullptr;
    QLabel* imgQuestion = nullptr;
    QLabel* imgWarning = nullptr;
    QLabel* imgInformation = nullptr;
    QCheckBox* chkRemindAgain = nullptr;
    QPushButton* cmdYes = nullptr;
    QPushButton* cmdNo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* escapeButton() const { return escape_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void Form_Load();
    void answer(int result);
    void FitPrompt();

    QString remindAgainCaption_ = QStringLiteral("chkRemindAgain");
    bool remindAgain_ = true;
    QPointer<QWidget> parentForm_;
    int style_ = 0;
    int result_ = 0;
    bool loaded_ = false;
    QPushButton* escape_ = nullptr;
};
