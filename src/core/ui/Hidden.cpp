/*
 * Builds a modal chooser with a PVT combo, a region combo and OK/Cancel. It works in two modes. In
 * ChoosePVT, the caller fills PVTList first, and OK writes the choice into the model and the
 * status strip. In PickPVT, pickOnly_ makes OK merely accept, and the caller gets the 0-based
 * index.
 */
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

int Hidden::PickPVT(const QString& caption, const QStringList& names) {
    PVTList->clear();
    PVTList->addItems(names);
    // An empty list leaves no selection, so even OK returns -1.
    PVTList->setCurrentIndex(names.isEmpty() ? -1 : 0);
    setWindowTitle(caption);
    ChooseLabel->setText(QStringLiteral("Choose a PVT:"));
    pickOnly_ = true;
    RegionList->hide();
    const bool chosen = exec() == QDialog::Accepted;
    // Reset so that a later ChoosePVT writes the model again.
    pickOnly_ = false;
    return chosen ? PVTList->currentIndex() : -1;
}

void Hidden::OKBut_Click() {
    if (pickOnly_) {
        accept();
        return;
    }
    Model& m = model();
    // The combo counts from 0 and the model from 1, so the third entry (index 2) gives gCurPVT 3.
    // With no selection (-1) it gives 0.
    m.gCurPVT = static_cast<I16>(PVTList->currentIndex() + 1);
    m.gPVTName = PVTList->currentText().toStdString();
    statusStrip().SetPVTLabel("PVT: " + m.gPVTName);
    accept();
    // Runs after the dialog has accepted, with the new PVT already in the model.
    CheckClasses();
}

void Hidden::CancelBut_Click() { reject(); }
