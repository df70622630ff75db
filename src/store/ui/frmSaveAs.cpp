/*
 * Runs the project name dialog in one of two modes chosen through FormMode: the
 * name-and-description mode uses a plain line edit, and any other mode uses an editable list of
 * existing projects. ShowModal runs Form_Load before exec, so texts, captions and the list come
 * from ProjectNameForm each time the dialog is shown. The decisions stay in form_: a choice from
 * the list fetches a description by id, and OK closes the dialog only when form_.OK agrees. Every
 * way of cancelling goes through form_.Cancel.
 */
#include "store/ui/frmSaveAs.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/ErrorReport.h"
#include "core/ui/FormPlacement.h"

frmSaveAs::frmSaveAs(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSaveAs"));
    setModal(true);
    cboName = new QComboBox(this);
    cboName->setObjectName(QStringLiteral("cboName"));
    cboName->setEditable(true);
    // Typed names are not added to the list; a new name reaches form_.OK as text only.
    cboName->setInsertPolicy(QComboBox::NoInsert);
    cboName->setMinimumWidth(320);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtDescription = new QPlainTextEdit(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDescription->installEventFilter(this);
    lblName = new QLabel(QStringLiteral("&Project Name: "), this);
    lblDescription = new QLabel(QStringLiteral("&Description:"), this);
    lblDescription->setBuddy(txtDescription);
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout(this);
    // The list and the box take turns in one place beside the label.
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(cboName, 0, 1);
    grid->addWidget(txtName, 0, 1);
    grid->addWidget(lblDescription, 1, 0, Qt::AlignTop);
    grid->addWidget(txtDescription, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(cmdOK, &QPushButton::clicked, this, &frmSaveAs::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSaveAs::cmdCancel_Click);
    connect(cboName, &QComboBox::activated, this, &frmSaveAs::cboName_Click);
}

bool frmSaveAs::ShowModal() {
    Form_Load();
    exec();
    return !IsCanceled();
}

void frmSaveAs::Form_Load() {
    CenterForm(this);
    try {
        form_.Load();
    } catch (const std::exception& e) {
        // A failed load is reported, and the fields are still filled from whatever form_ then
        // returns.
        ShowError(e, "frmSaveAs", "Form_Load");
    }
    const bool saveAs = form_.FormMode() != NameAndDescriptionMode;
    setWindowTitle(QString::fromStdString(form_.Caption()));
    cmdOK->setText(QString::fromStdString(form_.OKCaption()));
    txtName->setVisible(!saveAs);
    cboName->setVisible(saveAs);
    // The label's shortcut moves the focus to whichever name widget is visible.
    lblName->setBuddy(saveAs ? static_cast<QWidget*>(cboName) : txtName);
    const QString name = QString::fromStdString(form_.Name());
    txtDescription->setPlainText(QString::fromStdString(form_.Description()));
    if (saveAs) {
        cboName->clear();
        for (const NamedProject& p : form_.List())
            cboName->addItem(QString::fromStdString(p.name), static_cast<qlonglong>(p.id));
        cboName->setCurrentIndex(form_.ListIndex());
        // This comes after setCurrentIndex, which would put the entry's own text in the edit
        // field, so the name from form_ is what shows.
        cboName->setEditText(name);
        cboName->lineEdit()->selectAll();
        cboName->setFocus();
    } else {
        txtName->setText(name);
        txtName->selectAll();
        txtName->setFocus();
    }
}

void frmSaveAs::cboName_Click(int index) {
    if (index < 0) return;
    // The id stored with the entry in Form_Load picks the description; activated comes only from a
    // user's choice, not from setCurrentIndex in Form_Load.
    const auto id = static_cast<int32_t>(cboName->itemData(index).toLongLong());
    txtDescription->setPlainText(QString::fromStdString(form_.DescriptionOf(id)));
}

void frmSaveAs::cmdOK_Click() {
    bool closes;
    if (form_.FormMode() == NameAndDescriptionMode) {
        closes = form_.OK(txtName->text().toStdString(), txtDescription->toPlainText().toStdString(), -1);
    } else {
        // A name counts as chosen from the list when it is the chosen entry's.
        const int index = cboName->currentIndex();
        // Example: choosing "Savanna" at index 2 and then typing "Savanna2" makes the texts
        // differ, so -1 is passed and the name counts as new.
        const bool fromList = index >= 0 && cboName->itemText(index) == cboName->currentText();
        closes = form_.OK(cboName->currentText().toStdString(), txtDescription->toPlainText().toStdString(),
                          fromList ? index : -1);
    }
    // When form_.OK refuses, the dialog stays open with what was typed.
    if (closes) accept();
}

void frmSaveAs::cmdCancel_Click() {
    form_.Cancel();
    // The base reject is called directly, because this class's reject override calls
    // cmdCancel_Click and would recurse.
    QDialog::reject();
}

// Escape and the window's close button end up here, so form_ records the cancel just as the Cancel
// button does.
void frmSaveAs::reject() { cmdCancel_Click(); }

bool frmSaveAs::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the description starts a new line rather than closing.
    if (watched == txtDescription) {
        if (event->type() == QEvent::FocusIn) cmdOK->setDefault(false);
        else if (event->type() == QEvent::FocusOut) cmdOK->setDefault(true);
    }
    // The event is only watched, never consumed, so the description still receives it.
    return QDialog::eventFilter(watched, event);
}
