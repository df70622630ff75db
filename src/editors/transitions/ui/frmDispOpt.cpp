#include "editors/transitions/ui/frmDispOpt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/transitions/GridRows.h"
#include "platform/host.h"

const char* frmDispOpt::SectionOf(int mode) {
    switch (mode) {
    case 1: return "Class Properties Display Options";
    case 2: return "Deterministic Display Options";
    default: return "Probabilistic Display Options";
    }
}

frmDispOpt::frmDispOpt(int mode, std::vector<std::string> labels, QWidget* parent) : QDialog(parent), mode_(mode) {
    setWindowTitle(QStringLiteral("Sort Options"));
    auto* grid = new QGridLayout;
    const SortKeys keys = ReadSortKeys(SectionOf(mode));
    for (int k = 0; k < 4; ++k) {
        grid->addWidget(new QLabel(k == 0 ? QStringLiteral("Sort by:") : QStringLiteral("Then by:"), this), k, 0);
        cboSort[k] = new QComboBox(this);
        for (const std::string& l : labels) cboSort[k]->addItem(QString::fromStdString(l));
        const int found = cboSort[k]->findText(QString::fromStdString(keys[k].label));
        cboSort[k]->setCurrentIndex(found < 0 ? 0 : found);
        grid->addWidget(cboSort[k], k, 1);
        chkAscending[k] = new QCheckBox(QStringLiteral("Ascending"), this);
        chkAscending[k]->setChecked(keys[k].ascending);
        grid->addWidget(chkAscending[k], k, 2);
    }
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmDispOpt::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDispOpt::cmdCancel_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
}

void frmDispOpt::cmdOK_Click() {
    ISettingsStore& s = *host().settings;
    for (int k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k + 1);
        const QString label = cboSort[k]->currentIndex() <= 0 ? QStringLiteral("(none)") : cboSort[k]->currentText();
        s.SaveSetting(kSettingsApp, SectionOf(mode_), "Sort" + n, label.toStdString());
        s.SaveSetting(kSettingsApp, SectionOf(mode_), "Sort" + n + "Dir", chkAscending[k]->isChecked() ? "True" : "False");
    }
    Cancelled = false;
    accept();
}

void frmDispOpt::cmdCancel_Click() {
    Cancelled = true;
    reject();
}
