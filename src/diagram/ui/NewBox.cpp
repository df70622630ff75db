/*
 * A thin Qt face over NewBoxState. The constructor runs Form_Load and builds the lists from the
 * state, and the first show runs Form_Activate. Each user event copies the widget's value into the
 * state and calls the state's handler of the same name. Show then copies the state back into the
 * widgets, and showing_ keeps Show's own text change from reaching the state again.
 */
#include "diagram/ui/NewBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Each row keeps its entry's itemData under Qt::UserRole.
QListWidget* MakeList(const std::vector<ClassListEntry>& entries) {
    auto* list = new QListWidget;
    for (const ClassListEntry& e : entries) {
        auto* item = new QListWidgetItem(QString::fromStdString(e.text), list);
        item->setData(Qt::UserRole, e.itemData);
    }
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void Select(QListWidget* list, int index) {
    // Blocks signals so that selecting from the state does not write back through
    // currentRowChanged; an index of -1 leaves nothing selected.
    const QSignalBlocker block(list);
    list->clearSelection();
    list->setCurrentRow(index, index >= 0 ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear);
    if (index >= 0) list->scrollToItem(list->item(index));
}
}  // namespace

NewBox::NewBox(int32_t mode, QWidget* parent) : QDialog(parent) {
    state_.FormMode = mode;
    state_.Form_Load();
    setWindowTitle(QString::fromStdString(state_.Caption));

    NewLetter = new QLineEdit;
    NewLetter->setMaxLength(3);
    NewCTList = MakeList(state_.CoverTypes);
    NewSSList = MakeList(state_.Stages);
    OKBut = new QPushButton(QStringLiteral("OK"));
    CancelBut = new QPushButton(QStringLiteral("Cancel"));
    OKBut->setDefault(true);
    OKBut->setAutoDefault(true);
    CancelBut->setAutoDefault(false);

    auto* form = new QFormLayout;
    auto* boxLabel = new QLabel(QStringLiteral("&Box:"));
    boxLabel->setBuddy(NewLetter);
    form->addRow(boxLabel, NewLetter);
    auto* ctLabel = new QLabel(QStringLiteral("&Cover Type:"));
    ctLabel->setBuddy(NewCTList);
    form->addRow(ctLabel, NewCTList);
    auto* ssLabel = new QLabel(QStringLiteral("&Structural Stage:"));
    ssLabel->setBuddy(NewSSList);
    form->addRow(ssLabel, NewSSList);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(OKBut, QDialogButtonBox::AcceptRole);
    buttons->addButton(CancelBut, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(NewLetter, &QLineEdit::textChanged, this, &NewBox::NewLetter_Change);
    // List choices go straight into the state's indices without a Show round trip.
    connect(NewCTList, &QListWidget::currentRowChanged, this, [this](int row) { state_.CoverIndex = row; });
    connect(NewSSList, &QListWidget::currentRowChanged, this, [this](int row) { state_.StageIndex = row; });
    connect(OKBut, &QPushButton::clicked, this, &NewBox::OKBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &NewBox::CancelBut_Click);
    resize(360, 380);
}

void NewBox::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Form_Activate runs on the first show only.
    if (activated_) return;
    activated_ = true;
    state_.Form_Activate();
    Show();
}

void NewBox::Show() {
    showing_ = true;
    // Rewriting only on a difference leaves the caret in place while the state keeps the typed
    // text.
    if (NewLetter->text() != QString::fromStdString(state_.LetterText)) {
        NewLetter->setText(QString::fromStdString(state_.LetterText));
        // Each rewrite puts the caret before the first character.
        NewLetter->setCursorPosition(0);
    }
    NewLetter->setEnabled(state_.LetterEnabled);
    Select(NewCTList, state_.CoverIndex);
    Select(NewSSList, state_.StageIndex);
    showing_ = false;
}

void NewBox::NewLetter_Change(const QString& text) {
    if (showing_) return;
    state_.LetterText = text.toStdString();
    state_.NewLetter_Change();
    Show();
}

// The dialog stays open when the state did not close it, and shows whatever the handler changed.
void NewBox::OKBut_Click() {
    state_.OKBut_Click();
    if (state_.Closed)
        accept();
    else
        Show();
}

void NewBox::CancelBut_Click() {
    state_.CancelBut_Click();
    Show();
    // The base reject is named outright; an unqualified reject() would reach the override and loop
    // back here.
    QDialog::reject();
}

// Escape and the title bar's close button cancel.
void NewBox::reject() { CancelBut_Click(); }
