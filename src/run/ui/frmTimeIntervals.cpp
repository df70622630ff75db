/*
 * Builds the modal break-point dialog, whose boxes are edited here while a CTimeInts object
 * (logic_) holds the texts and judges them. A show that is not spontaneous copies the logic's
 * start, end and box texts into the widgets, and Collect copies the boxes back before any
 * judgement. An event filter on every box lets the logic refuse keystrokes. It also checks a box
 * when the focus leaves it for another control of this window, and sends the focus back through a
 * zero-delay timer when the box is refused. OK asks the logic to accept; Cancel and reject() run
 * the logic's cancel handling before ending as Rejected.
 */
#include "run/ui/frmTimeIntervals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/ErrorReport.h"

frmTimeInts::frmTimeInts(QWidget* parent) : QDialog(parent) {
    setObjectName("frmTimeInts");
    setWindowTitle("  Time Interval Breakpoints");
    setModal(true);
    auto* grid = new QGridLayout(this);
    SYear = new QLabel;
    EYear = new QLabel;
    SYear->setObjectName("SYear");
    EYear->setObjectName("EYear");
    grid->addWidget(new QLabel("Start timestep:"), 0, 0);
    grid->addWidget(SYear, 0, 1);
    // Box i sits in grid row i and is YearInt[i]; index 0 of YearInt stays null, so loops run
    // 1..kBoxes.
    for (int i = 1; i <= CTimeInts::kBoxes; ++i) {
        YearInt[i] = new QLineEdit;
        YearInt[i]->setObjectName(QString("YearInt%1").arg(i));
        YearInt[i]->setMaximumWidth(80);
        // Routes every key and focus event of the box through eventFilter before the box sees it.
        YearInt[i]->installEventFilter(this);
        grid->addWidget(new QLabel(QString("Interval %1 ends at timestep:").arg(i)), i, 0);
        grid->addWidget(YearInt[i], i, 1);
    }
    grid->addWidget(new QLabel("End timestep:"), 5, 0);
    grid->addWidget(EYear, 5, 1);
    OKBut = new QPushButton("&OK");
    CancelBut = new QPushButton("&Cancel");
    OKBut->setObjectName("OKBut");
    CancelBut->setObjectName("CancelBut");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBut);
    buttons->addWidget(CancelBut);
    grid->addLayout(buttons, 6, 0, 1, 2);
    connect(OKBut, &QPushButton::clicked, this, &frmTimeInts::OKBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &frmTimeInts::CancelBut_Click);
}

void frmTimeInts::Form_Load() {
    // The logic loads its own texts first; only then are they copied into the labels and boxes.
    logic_.Form_Load();
    SYear->setText(QString::fromStdString(logic_.SYear));
    EYear->setText(QString::fromStdString(logic_.EYear));
    for (int i = 1; i <= CTimeInts::kBoxes; ++i) YearInt[i]->setText(QString::fromStdString(logic_.YearInt[i]));
}

void frmTimeInts::showEvent(QShowEvent* e) {
    // Spontaneous show events, such as a restore by the window system, skip the reload so that
    // typed but unsaved texts are not overwritten.
    if (!e->spontaneous()) Form_Load();
    QDialog::showEvent(e);
}

void frmTimeInts::Collect() {
    // Must run before any logic call that judges the boxes, since the logic reads only its own
    // copies of the texts.
    for (int i = 1; i <= CTimeInts::kBoxes; ++i) logic_.YearInt[i] = YearInt[i]->text().toStdString();
}

// Gives 1..kBoxes for a box and 0 for any other object; eventFilter uses 0 to hand other objects'
// events on unchanged.
int frmTimeInts::BoxIndex(QObject* o) const {
    for (int i = 1; i <= CTimeInts::kBoxes; ++i)
        if (YearInt[i] == o) return i;
    return 0;
}

bool frmTimeInts::eventFilter(QObject* watched, QEvent* event) {
    const int i = BoxIndex(watched);
    if (i == 0) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            // The logic is told of Delete, but false lets the box still carry out the deletion.
            logic_.YearInt_KeyDown_Delete();
            return false;
        }
        // Backspace goes to the logic as character code 8; a refusal from the logic makes the
        // filter return true, which swallows the key.
        if (key->key() == Qt::Key_Backspace) return !logic_.YearInt_KeyPress(8);
        // Swallowed here, so inside a box these keys reach neither the box nor the dialog.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape)
            return true;
        const QString t = key->text();
        // Only a single printable character is judged; arrows and other keys without text pass
        // through unchecked.
        if (t.size() == 1 && t[0].isPrint()) return !logic_.YearInt_KeyPress(t[0].unicode());
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        // Only a move to another control of this window checks the box: not
        // a move to Cancel, nor to OK, which judges every box by the same rule.
        QWidget* next = QApplication::focusWidget();
        if (!next || next->window() != this || next == CancelBut || next == OKBut) return false;
        // The focus going back to a refused box: the box it leaves was only
        // passed through, and judging it could refuse it too, back and forth.
        if (next == refused_) return false;
        Collect();
        if (!logic_.YearInt_LostFocus(i)) {
            // Typing goes on in the box refused, not in the one moved to.
            refused_ = YearInt[i];
            // Deferred until the event loop runs again, after the focus has settled on the next
            // control, since setting it during FocusOut would be undone by the move. Clearing
            // refused_ there lets the next departure be judged again.
            QTimer::singleShot(0, this, [this] {
                if (refused_) refused_->setFocus();
                refused_ = nullptr;
            });
        }
    }
    return false;
}

void frmTimeInts::OKBut_Click() {
    Collect();
    try {
        // When the logic refuses, RefusedBox gives the box to return to, or 0 for none; the dialog
        // stays open either way. An exception from the logic is reported and also leaves the
        // dialog open.
        if (logic_.OKBut_Click()) done(QDialog::Accepted);
        else if (const int box = logic_.RefusedBox()) YearInt[box]->setFocus();
    } catch (const std::exception& e) {
        ShowError(e, "frmTimeInts", "OKBut_Click");
    }
}

void frmTimeInts::CancelBut_Click() {
    logic_.CancelBut_Click();
    done(QDialog::Rejected);
}

void frmTimeInts::closeEvent(QCloseEvent* e) {
    // Ends as Rejected through done() directly, not through reject(), so logic_.CancelBut_Click is
    // not called on this path.
    e->accept();
    done(QDialog::Rejected);
}
