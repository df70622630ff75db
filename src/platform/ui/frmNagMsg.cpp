/*
 * Builds the notice dialog with layouts: the icon sits beside the message and check box, with OK
 * centred below. OK hides the window instead of closing it with a result.
 */
#include "platform/ui/frmNagMsg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmNagMsg::frmNagMsg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNagMsg"));
    setWindowTitle(QStringLiteral("Kelvo Information"));
    setModal(true);

    auto* icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);

    lblMessage = new QLabel(QStringLiteral("Message"), this);
    lblMessage->setWordWrap(true);
    // The minimum width gives word wrap room, so a long message is not squeezed into a narrow
    // column.
    lblMessage->setMinimumWidth(320);
    chkNoNag = new QCheckBox(QStringLiteral("Do not show this message again"), this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &frmNagMsg::OKButton_Click);

    auto* text = new QVBoxLayout;
    text->addWidget(lblMessage);
    text->addSpacing(8);
    text->addWidget(chkNoNag);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
}

// Hiding a dialog shown with exec ends that exec, so the caller's exec returns and it can then
// read chkNoNag.
void frmNagMsg::OKButton_Click() { hide(); }
