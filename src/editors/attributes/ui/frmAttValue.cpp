/*
 * Wraps a CAttValueDialog in a Qt dialog. The constructor runs the logic's Form_Load, then builds
 * combo boxes from the logic's lists and selected indexes, and shows or hides the transition-type
 * frame, the value controls and the overwrite box according to its Shows* queries. Picking an
 * attribute runs the logic's cboAttribute_Click and then refills the text-value list. OK copies
 * every widget's state back into the logic and closes only when the logic's cmdOK_Click returns
 * true. Every other way out runs cmdCancel_Click first.
 */
#include "editors/attributes/ui/frmAttValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Each item's data becomes the combo entry's user data. The selection is applied after filling, so
// an index of -1 leaves nothing selected.
QComboBox* ListBox(QWidget* parent, const std::vector<CAttValueDialog::Item>& items, int selected) {
    auto* box = new QComboBox(parent);
    for (const auto& item : items) box->addItem(Q(item.text), item.data);
    box->setCurrentIndex(selected);
    return box;
}

// The group box has no title of its own; the caption is a label above the combo. The
// transition-type frame is kept so it can be hidden as a whole.
QGroupBox* Framed(QWidget* parent, const char* caption, QComboBox* box) {
    auto* frame = new QGroupBox(parent);
    auto* lay = new QVBoxLayout(frame);
    lay->addWidget(new QLabel(QString::fromUtf8(caption), frame));
    lay->addWidget(box);
    return frame;
}

}  // namespace

frmAttValue::frmAttValue(CAttValueDialog& logic, QWidget* parent) : QDialog(parent), d_(logic) {
    // Form_Load runs before anything below reads the logic's lists, indexes or Shows* answers.
    d_.Form_Load();
    setWindowTitle(Q(d_.Caption()));
    auto* main = new QVBoxLayout(this);

    auto* lblAttribute = new QLabel(QStringLiteral("Attrib&ute"), this);
    cboAttribute = ListBox(this, d_.cboAttribute, d_.attrIndex);
    // The buddy lets the "&u" mnemonic move focus to the attribute combo.
    lblAttribute->setBuddy(cboAttribute);
    main->addWidget(lblAttribute);
    main->addWidget(cboAttribute);

    cboCoverType = ListBox(this, d_.cboCoverType, d_.coverIndex);
    cboStructuralStage = ListBox(this, d_.cboStructuralStage, d_.stageIndex);
    cboTransitionType = ListBox(this, d_.cboTransitionType, d_.typeIndex);
    main->addWidget(Framed(this, "Cover Type", cboCoverType));
    main->addWidget(Framed(this, "Structural Stage", cboStructuralStage));
    fraTransitionType = Framed(this, "Transition Type", cboTransitionType);
    // When the frame is hidden, cmdOK_Click reports the type index as -1.
    fraTransitionType->setVisible(d_.ShowsTransitionType());
    main->addWidget(fraTransitionType);

    lblValue = new QLabel(Q(d_.ValueLabel()), this);
    txtValue = new QLineEdit(this);
    // Keys typed into the number box pass through eventFilter first.
    txtValue->installEventFilter(this);
    cboTextValue = new QComboBox(this);
    cboTextValue->setEditable(true);
    FillTextValues();
    // The label is shown when either value control is shown, and it names whichever one that is.
    lblValue->setVisible(d_.ShowsNumber() || d_.ShowsTextValue());
    txtValue->setVisible(d_.ShowsNumber());
    cboTextValue->setVisible(d_.ShowsTextValue());
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(lblValue);
    valueRow->addWidget(txtValue);
    valueRow->addWidget(cboTextValue);
    main->addLayout(valueRow);

    chkOverwrite = new QCheckBox(QStringLiteral("Overwrite existing"), this);
    chkOverwrite->setVisible(d_.ShowsOverwrite());
    main->addWidget(chkOverwrite);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    main->addLayout(buttons);

    // activated fires only on a user's choice, not on setCurrentIndex. The refill picks up
    // whatever text-value list cboAttribute_Click leaves in the logic.
    connect(cboAttribute, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        d_.cboAttribute_Click(index);
        FillTextValues();
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmAttValue::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAttValue::reject);
}

// The selection and the edit text are cleared so that no text from the previous attribute's list
// stays in the box.
void frmAttValue::FillTextValues() {
    cboTextValue->clear();
    for (const std::string& v : d_.cboTextValue) cboTextValue->addItem(Q(v));
    cboTextValue->setCurrentIndex(-1);
    cboTextValue->setEditText(QString());
}

// A key press in txtValue that is one printable ASCII character (codes 32 to 126), typed without
// Ctrl, is passed to the static txtValue_KeyPress. A result of 0 swallows the key. For example,
// typing "a" asks about code 97. Other keys, and text arriving by paste, go to the box unchecked.
bool frmAttValue::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtValue && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // A key with Ctrl is a command (a paste), not a character typed.
        const bool command = key->modifiers().testFlag(Qt::ControlModifier);
        if (!command && text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 127 &&
            CAttValueDialog::txtValue_KeyPress(static_cast<int16_t>(text[0].unicode())) == 0)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Every widget's state is copied into the logic before it is asked, so the logic judges what is on
// screen. If it answers false, the dialog stays open.
void frmAttValue::cmdOK_Click() {
    d_.attrIndex = cboAttribute->currentIndex();
    d_.coverIndex = cboCoverType->currentIndex();
    d_.stageIndex = cboStructuralStage->currentIndex();
    d_.typeIndex = d_.ShowsTransitionType() ? cboTransitionType->currentIndex() : -1;
    d_.txtValue = txtValue->text().toStdString();
    // In an editable combo, currentText is whatever is typed, even if it is not in the list.
    d_.textValue = cboTextValue->currentText().toStdString();
    d_.chkOverwrite = chkOverwrite->isChecked();
    if (d_.cmdOK_Click()) accept();
}

// Esc, the window's close button and Cancel all end here, so the logic's cancel handler runs on
// every exit except an accepted OK.
void frmAttValue::reject() {
    d_.cmdCancel_Click();
    QDialog::reject();
}
