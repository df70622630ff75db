#include "core/ui/Hidden.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/ModelChecks.h"

Hidden::Hidden(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Hidden"));
    setWindowTitle(QStringLiteral("Form2"));
    setModal(true);
    ChooseLabel = new QLabel(QStringLiteral("Choose a PVT:"), this);
    PVTList = new QComboBox(this);
    PVTList->setMinimumWidth(220);
    RegionList = new QComboBox(this);
    OKBut = new QPushButton(QStringLiteral("OK"), this);
    OKBut->setDefault(true);
    CancelBut = new QPushButton(QStringLiteral("Cancel"), this);
    connect(OKBut, &QPushButton::clicked, this, &Hidden::OKBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &Hidden::CancelBut_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBut);
    buttons->addWidget(CancelBut);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ChooseLabel);
    layout->addWidget(PVTList);
    layout->addWidget(RegionList);
    layout->addLayout(buttons);
}

bool Hidden::ChoosePVT() {
    RegionList->hide();
    return exec() == QDialog::Accepted;
}

void Hidden::OKBut_Click() {
    Model& m = model();
    m.gCurPVT = static_cast<I16>(PVTList->currentIndex() + 1);
    m.gPVTName = PVTList->currentText().toStdString();
    statusStrip().SetPVTLabel("PVT: " + m.gPVTName);
    accept();
    statusStrip().SetModified(false);
    CheckClasses();
}

void Hidden::CancelBut_Click() { reject(); }
