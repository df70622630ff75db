/*
 * Runs the transition group picker. The constructor builds it from TwoListParts plus three check
 * boxes and a filter group, FormMode sets it up for one mode and fills it from LoadTwoLists, and
 * the buttons move groups between the lists. OK stores the right-hand groups, the check states and
 * the filter through SaveTwoListsChoice. A close with unsaved changes asks first. changed_ tracks
 * unsaved edits, stored_ records whether a save happened, closingFromCode_ lets OK and Cancel
 * close without the question, and sUserCanceled is shared by every instance. FormMode must run
 * before exec, as ShowTwoLists does.
 */
#include "core/ui/frmTwoLists.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>

#include "core/ErrorReport.h"
#include "core/StatusStrip.h"
#include "core/TwoLists.h"
#include "core/ui/TwoListParts.h"
#include "platform/host.h"

// One flag for the whole program, shared by every instance of the dialog.
bool frmTwoLists::sUserCanceled = false;

namespace {

// The group number is kept under Qt::UserRole, so the stored choice is a list of numbers rather
// than captions; ItemData reads them back in row order.
void AddItem(QListWidget* list, const TwoListsItem& x) {
    auto* item = new QListWidgetItem(QString::fromStdString(x.Name));
    item->setData(Qt::UserRole, x.Group);
    list->addItem(item);
}

std::vector<int> ItemData(const QListWidget* list) {
    std::vector<int> out;
    for (int row = 0; row < list->count(); ++row) out.push_back(list->item(row)->data(Qt::UserRole).toInt());
    return out;
}

// A handler that throws stops at the throw. The error is reported through ShowError, with the
// handler's name, instead of leaving the Qt slot.
template <class F>
void Guarded(const char* handler, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ShowError(e, "frmTwoLists", handler);
    }
}

}  // namespace

frmTwoLists::frmTwoLists(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTwoLists"));
    // parts is a local, but every widget it creates has this dialog as parent, so the pointers
    // copied out of it stay valid after it goes.
    TwoListParts parts(this);
    lblList = parts.labels;
    lstAvailable = parts.available;
    lstSelected = parts.selected;
    cmdRight = parts.right;
    cmdLeft = parts.left;
    for (int i = 0; i < 2; ++i) {
        connect(cmdRight[i], &QPushButton::clicked, this, [this, i] { cmdRight_Click(i); });
        connect(cmdLeft[i], &QPushButton::clicked, this, [this, i] { cmdLeft_Click(i); });
    }
    const char* checks[] = {"&All Transitions", "&Deterministic Transitions", "All &Probabilistic Transitions"};
    for (int i = 0; i < 3; ++i) {
        chkAll[i] = new QCheckBox(QString::fromLatin1(checks[i]), this);
        connect(chkAll[i], &QCheckBox::clicked, this, [this, i] { chkAll_Click(i); });
    }
    Frame1 = new QGroupBox(QStringLiteral("Filter for"), this);
    const char* filters[] = {"All pa&thways", "&Only zero probabilities", "&No zero probabilities"};
    auto* frameLayout = new QVBoxLayout(Frame1);
    for (int i = 0; i < 3; ++i) {
        optFilter[i] = new QRadioButton(QString::fromLatin1(filters[i]), Frame1);
        frameLayout->addWidget(optFilter[i]);
        // Picking a filter counts as a change for the save question on close.
        connect(optFilter[i], &QRadioButton::clicked, this, [this] { changed_ = true; });
    }
    OKcmd = parts.ok;
    Cancelcmd = parts.cancel;
    auto* top = new QVBoxLayout(this);
    top->addLayout(parts.layout);
    for (QCheckBox* c : chkAll) top->addWidget(c);
    top->addWidget(Frame1);
    top->addLayout(parts.buttons);

    // A double click also selects the item, so the single-step move takes it, along with any other
    // selected items.
    connect(lstAvailable, &QListWidget::itemDoubleClicked, this, [this] { cmdRight_Click(0); });
    connect(lstSelected, &QListWidget::itemDoubleClicked, this, [this] { cmdLeft_Click(0); });
    connect(OKcmd, &QPushButton::clicked, this, &frmTwoLists::OKcmd_Click);
    connect(Cancelcmd, &QPushButton::clicked, this, &frmTwoLists::Cancelcmd_Click);
}

void frmTwoLists::FormMode(int mode) {
    mode_ = mode;
    Guarded("Form_Load", [&] {
        static const char* captions[] = {"Select Transitions to Disable", "Redisplay Pathways",
                                         "Graphs for Transition Groups"};
        // Any mode other than 0 or 1 gets the third caption; for example, mode 7 uses captions[2].
        setWindowTitle(QString::fromLatin1(captions[mode == 0 || mode == 1 ? mode : 2]));
        const bool disable = mode == TwoListsDisable;
        lblList[0]->setText(disable ? QStringLiteral("&Enabled Transition Groups:")
                                    : QStringLiteral("A&vailable Probabilistic Transition Groups:"));
        lblList[1]->setText(disable ? QStringLiteral("&Disabled Transition Groups:")
                                    : QStringLiteral("&Selected Probabilistic Transition Groups:"));
        chkAll[0]->setVisible(!disable);
        chkAll[1]->setVisible(!disable);
        chkAll[2]->setVisible(mode == TwoListsGraphs);
        Frame1->setVisible(mode == TwoListsRedisplay);

        const TwoListsChoice c = LoadTwoLists(mode);
        lstAvailable->clear();
        lstSelected->clear();
        for (const auto& x : c.Available) AddItem(lstAvailable, x);
        for (const auto& x : c.Selected) AddItem(lstSelected, x);
        // The lists are enabled before the boxes are restored, because the click handling run by
        // set may disable them again.
        SetListsEnabled(true);
        for (int i = 0; i < 3; ++i) {
            chkAll[i]->setChecked(false);
            // In graph mode each box is enabled only when the loaded choice allows it; in the
            // other modes all three are enabled.
            chkAll[i]->setEnabled(mode != TwoListsGraphs || c.CheckEnabled[i]);
        }
        // Setting a box runs its click handling, as a user's click would.
        auto set = [&](int i, bool on) {
            // When the box is already in the wanted state, nothing changes and no click handling
            // runs.
            if (chkAll[i]->isChecked() == on) return;
            chkAll[i]->setChecked(on);
            chkAll_Click(i);
        };
        if (mode == TwoListsRedisplay) {
            set(0, c.Checked[0]);
            if (chkAll[1]->isEnabled()) set(1, c.Checked[1]);
            optFilter[c.FilterIndex]->setChecked(true);
        } else if (mode == TwoListsGraphs) {
            for (int i = 0; i < 3; ++i)
                if (c.Checked[i]) set(i, true);
        }
    });
    adjustSize();
    // The flag is cleared after filling, because set() runs chkAll_Click, which marks a change.
    // The loaded state is not an edit by the user, and the flag is cleared even when loading
    // threw.
    changed_ = false;
    stored_ = false;
}

void frmTwoLists::Move(QListWidget* from, QListWidget* to, bool all) {
    MoveListItems(from, to, all);
    changed_ = true;
}

void frmTwoLists::cmdRight_Click(int Index) {
    Guarded("cmdRight_Click", [&] { Move(lstAvailable, lstSelected, Index == 1); });
}

void frmTwoLists::cmdLeft_Click(int Index) {
    Guarded("cmdLeft_Click", [&] { Move(lstSelected, lstAvailable, Index == 1); });
}

void frmTwoLists::SetListsEnabled(bool on) {
    lstAvailable->setEnabled(on);
    lstSelected->setEnabled(on);
}

void frmTwoLists::chkAll_Click(int Index) {
    Guarded("chkAll_Click", [&] {
        changed_ = true;
        // Checking All outside graph mode clears box 2 and disables the lists; in redisplay mode
        // it also disables box 1, and unchecking All there enables box 1 again. Clicking box 1 or
        // 2 enables box 1 and the lists. Last, the lists are enabled when neither box 0 nor box 2
        // is checked. For example, with All checked in redisplay mode the lists stay disabled.
        const bool all = chkAll[0]->isChecked();
        if (Index == 0 && all && mode_ != TwoListsGraphs) {
            chkAll[2]->setChecked(false);
            SetListsEnabled(false);
            if (mode_ == TwoListsRedisplay) chkAll[1]->setEnabled(false);
        } else if (Index == 0 && !all && mode_ == TwoListsRedisplay) {
            chkAll[1]->setEnabled(true);
        }
        if (Index == 1 || Index == 2) {
            chkAll[1]->setEnabled(true);
            SetListsEnabled(true);
        }
        if (Index == 2 && chkAll[2]->isChecked() && mode_ == TwoListsGraphs)
            SetListsEnabled(true);
        else if (!chkAll[0]->isChecked() && !chkAll[2]->isChecked())
            SetListsEnabled(true);
    });
}

void frmTwoLists::SaveChoice() {
    int filter = 0;
    for (int i = 0; i < 3; ++i)
        if (optFilter[i]->isChecked()) filter = i;
    // The stored list is the group numbers of the right-hand list in its sorted order. The filter
    // is the index of the checked radio button, or 0 when none is checked.
    SaveTwoListsChoice(mode_, ItemData(lstSelected),
                       {chkAll[0]->isChecked(), chkAll[1]->isChecked(), chkAll[2]->isChecked()}, filter);
    // This is set even when OK then keeps the picker open, because the choice was saved first.
    stored_ = true;
}

void frmTwoLists::OKcmd_Click() {
    Guarded("OKcmd_Click", [&] {
        SaveChoice();
        // A graph needs something to show: the picker stays open.
        if (mode_ == TwoListsGraphs && lstSelected->count() == 0 &&
            std::none_of(chkAll.begin(), chkAll.end(), [](QCheckBox* c) { return c->isChecked(); }))
            return;
        statusStrip().SetModified(true);
        changed_ = false;
        sUserCanceled = false;
        // While this flag is set, QueryUnload returns true at once without asking.
        closingFromCode_ = true;
        accept();
        closingFromCode_ = false;
    });
}

void frmTwoLists::Cancelcmd_Click() {
    changed_ = false;
    sUserCanceled = true;
    closingFromCode_ = true;
    // This calls the base reject directly, so this class's reject override and its save question
    // are skipped, and the changes are dropped.
    QDialog::reject();
    closingFromCode_ = false;
}

bool frmTwoLists::QueryUnload() {
    // Without unsaved changes the close goes ahead with no question.
    if (closingFromCode_ || !changed_) return true;
    try {
        const int answer = MsgBox("Do you want to save the changes?", mb::YesNoCancel | mb::Exclamation);
        // Cancel keeps the window open, Yes saves and then closes, and No closes without saving.
        // An error while asking or saving is reported, and the window still closes.
        if (answer == mb::Cancel) return false;
        if (answer == mb::Yes) SaveChoice();
        changed_ = false;
    } catch (const std::exception& e) {
        const KelvoError err = AsKelvoError(e);
        // The message shows the error number in parentheses, followed by the description.
        MsgBox("The following error occurred:\r\n\r\n(" + std::to_string(err.number) + ") " + err.description,
               mb::Exclamation);
    }
    return true;
}

void frmTwoLists::closeEvent(QCloseEvent* e) {
    if (QueryUnload())
        e->accept();
    else
        e->ignore();
}

// Escape reaches reject, so the override puts the save question in front of closing by the
// keyboard too.
void frmTwoLists::reject() {
    if (QueryUnload()) QDialog::reject();
}

bool ShowTwoLists(QWidget* owner, int mode) {
    // The dialog lives on the stack, so its result is read before it is destroyed on return.
    frmTwoLists dlg(owner);
    dlg.FormMode(mode);
    dlg.exec();
    // This is true after OK, or after Yes to the save question, even if the window stayed open.
    return dlg.Stored();
}
