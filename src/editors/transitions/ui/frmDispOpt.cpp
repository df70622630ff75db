/*
 * Runs the sort dialog: four keys, each with a label combo and an ascending or descending choice.
 * The caller sets mode, the labels and, for mode 3, the section before the dialog shows. Each show
 * fills the combos and loads the stored keys from the settings section that mode selects. OK saves
 * the keys and accepts, and ShowSortOptions returns them, or nothing when the dialog was
 * cancelled.
 */
#include "editors/transitions/ui/frmDispOpt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/host.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

frmDispOpt::frmDispOpt(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Sort"));
    auto* main = new QVBoxLayout(this);
    for (int k = 0; k < 4; ++k) {
        // Only the first group reads "Sort by"; the three after it read "Then by".
        fraSort[k] = new QGroupBox(k == 0 ? QStringLiteral("Sort by") : QStringLiteral("Then by"), this);
        cboSortBy[k] = new QComboBox(fraSort[k]);
        // Editable with NoInsert, so a stored label that is not in the list can still be displayed
        // without adding an item.
        cboSortBy[k]->setEditable(true);
        cboSortBy[k]->setInsertPolicy(QComboBox::NoInsert);
        cboSortBy[k]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        cboSortBy[k]->setMinimumContentsLength(16);
        optSortByDir[k][0] = new QRadioButton(QStringLiteral("Ascending"), fraSort[k]);
        optSortByDir[k][1] = new QRadioButton(QStringLiteral("Descending"), fraSort[k]);
        optSortByDir[k][0]->setChecked(true);
        auto* dirs = new QVBoxLayout;
        dirs->addWidget(optSortByDir[k][0]);
        dirs->addWidget(optSortByDir[k][1]);
        auto* row = new QHBoxLayout(fraSort[k]);
        row->addWidget(cboSortBy[k], 1);
        row->addLayout(dirs);
        main->addWidget(fraSort[k]);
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
    main->addLayout(buttons);
}

std::string frmDispOpt::Section() const {
    // Modes 0 to 3 select a section; mode 3 uses the label the caller supplied, and any other
    // value gives an empty string.
    switch (mode) {
    case 0: return "Probabilistic Display Options";
    case 1: return "Class Properties Display Options";
    case 2: return "Deterministic Display Options";
    case 3: return saveTypeLbl_;
    default: return {};
    }
}

std::array<std::string, 4> frmDispOpt::SortOrder() const {
    std::array<std::string, 4> out;
    // On an editable combo, currentText is the edit text, so a typed or stored label is returned
    // as it is.
    for (int k = 0; k < 4; ++k) out[k] = cboSortBy[k]->currentText().toStdString();
    return out;
}

std::array<bool, 4> frmDispOpt::SortDirAsc() const {
    std::array<bool, 4> out{};
    for (int k = 0; k < 4; ++k) out[k] = optSortByDir[k][0]->isChecked();
    return out;
}

SortKeys frmDispOpt::Keys() const {
    const auto order = SortOrder();
    const auto asc = SortDirAsc();
    SortKeys keys;
    for (int k = 0; k < 4; ++k) keys[k] = {order[k], asc[k]};
    return keys;
}

void frmDispOpt::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Every show refills and reloads the combos, not only the first.
    Form_Activate();
}

void frmDispOpt::Form_Activate() {
    // The combos are cleared first so that repeated shows do not duplicate the labels.
    for (QComboBox* c : cboSortBy) c->clear();
    if (mode < 0 || mode > 3) {
        MsgBox("The Display options form requires the Mode property be set before it is made Active.",
               mb::OKOnly | mb::Critical);
        return;
    }
    if (!sortLabels_) {
        MsgBox("The Display options form requires the SortLabel property be set before the form is made Active.",
               mb::OKOnly);
        return;
    }
    for (QComboBox* c : cboSortBy)
        for (const std::string& l : *sortLabels_) c->addItem(Q(l));
    LoadSortSettings();
}

void frmDispOpt::LoadSortSettings() {
    if (mode < 0 || mode > 3) return;
    // A stored key that is no longer among the labels is shown as it is.
    const SortKeys stored = ReadSortKeys(Section());
    for (int k = 0; k < 4; ++k) {
        cboSortBy[k]->setEditText(Q(stored[k].label));
        optSortByDir[k][stored[k].ascending ? 0 : 1]->setChecked(true);
    }
}

void frmDispOpt::SaveSortSettings() {
    if (mode < 0 || mode > 3) return;
    ISettingsStore& s = *host().settings;
    const SortKeys keys = Keys();
    for (int k = 0; k < 4; ++k) {
        // The keys are saved as Sort1 to Sort4, with the directions in Sort1Dir to Sort4Dir as
        // "True" or "False".
        const std::string n = std::to_string(k + 1);
        s.SaveSetting(kSettingsApp, Section(), "Sort" + n, keys[k].label);
        s.SaveSetting(kSettingsApp, Section(), "Sort" + n + "Dir", keys[k].ascending ? "True" : "False");
    }
}

void frmDispOpt::cmdOK_Click() {
    SaveSortSettings();
    Cancelled = false;
    accept();
}

void frmDispOpt::cmdCancel_Click() {
    Cancelled = true;
    reject();
}

std::optional<SortKeys> ShowSortOptions(QWidget* owner, int mode, const std::vector<std::string>& labels,
                                        const std::string& section) {
    frmDispOpt dlg(owner);
    dlg.mode = mode;
    dlg.SortLabels(labels);
    if (mode == 3) dlg.SaveTypeLbl(section);
    // The close box cancels too.
    dlg.Cancelled = true;
    dlg.exec();
    if (dlg.Cancelled) return std::nullopt;
    // The keys are read after exec, while the dialog object still exists.
    return dlg.Keys();
}
