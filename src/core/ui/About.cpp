/*
 * Builds the About dialog. It shows the program's name in a large bold face, the version caption
 * and a support line above an OK button. The layout fixes the dialog's size, and it is centred on
 * its screen every time it is shown.
 */
#include "core/ui/About.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Startup.h"
#include "core/ui/FormPlacement.h"
#include "platform/host.h"

About::About(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("ABOUT ") + QString::fromLatin1(kProgramTitle).toUpper());
    // Clears only the maximised bit, so the dialog opens at its laid-out size.
    setWindowState(windowState() & ~Qt::WindowMaximized);

    Label1 = new QLabel(QString::fromLatin1(ProductName), this);
    QFont big = Label1->font();
    // The name is 1.8 times the default size: a 9-point face becomes 16.2 points.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    Label1->setFont(big);
    lblVersion1 = new QLabel(QString::fromStdString(VersionCaption()), this);
    Label3 = new QLabel(QStringLiteral("For questions and support, please contact:"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    // OK accepts, so exec() returns QDialog::Accepted.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lblVersion1);
    layout->addSpacing(12);
    layout->addWidget(Label3);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    // Ties the dialog to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void About::showEvent(QShowEvent* e) {
    // The base class handles the show first; the dialog is centred afterwards.
    QDialog::showEvent(e);
    CenterForm(this);
}
