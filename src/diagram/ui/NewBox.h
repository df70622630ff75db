#pragma once
// NewBox: the small modal dialog that creates a class, changes the cover
// type and stage of one, or copies one with its pathways. The rules are
// NewBoxState's; the dialog shows its state and hands it the events.
#include <QDialog>

#include "diagram/ClassCommands.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class NewBox : public QDialog {
    Q_OBJECT
public:
    // mode: 0 new class, 1 edit cover and stage, 2 copy (the source class
    // number in gSelectedBox).
    explicit NewBox(int32_t mode, QWidget* parent = nullptr);

    NewBoxState& state() { return state_; }

    QLineEdit* NewLetter = nullptr;
    QListWidget* NewCTList = nullptr;
    QListWidget* NewSSList = nullptr;
    QPushButton* OKBut = nullptr;
    QPushButton* CancelBut = nullptr;

public slots:
    void OKBut_Click();
    void CancelBut_Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void NewLetter_Change(const QString& text);
    // Widgets from the state.
    void Show();

    NewBoxState state_;
    bool activated_ = false;
    bool showing_ = false;
};
