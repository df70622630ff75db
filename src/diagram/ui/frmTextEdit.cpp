/*
 * Lays out a text box above OK and Cancel buttons. Each button records Cancelled and then closes
 * the dialog. An event filter on the text box takes the default-button role from OK while the text
 * has focus.
 */
#include "diagram/ui/frmTextEdit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmTextEdit::frmTextEdit(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Text"));
    txtEditText = new QPlainTextEdit(QStringLiteral("Text1"));
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    // OK starts as the default button, so Enter pressed outside the text presses it; Cancel never
    // takes that role when it gets focus.
    cmdOK->setDefault(true);
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtEditText);
    layout->addLayout(buttons);
    txtEditText->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &frmTextEdit::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTextEdit::cmdCancel_Click);
    resize(420, 300);
}

void frmTextEdit::cmdOK_Click() {
    Cancelled = false;
    QDialog::accept();
}

void frmTextEdit::cmdCancel_Click() {
    Cancelled = true;
    QDialog::reject();
}

void frmTextEdit::reject() { cmdCancel_Click(); }

bool frmTextEdit::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the text starts a new line rather than pressing OK.
    if (watched == txtEditText) {
        if (event->type() == QEvent::FocusIn)
            cmdOK->setDefault(false);
        else if (event->type() == QEvent::FocusOut)
            cmdOK->setDefault(true);
    }
    // The event is always passed on and never eaten, so the text box still receives every event it
    // watches.
    return QDialog::eventFilter(watched, event);
}
