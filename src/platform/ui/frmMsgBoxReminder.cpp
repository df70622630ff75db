/*
 * A fixed-layout modal box whose controls are placed in twips, converted with the dialog's logical
 * resolution. The constructor makes every icon and button once; each MsgBox call picks which of
 * them show, marks the default, grows the box for a long prompt, centres it over the parent form
 * and runs it modally. The answer travels in result_: a button click sets it through answer, while
 * Escape and closing fall back to the value MsgBox preset for the button set. The check box's
 * state lives in remindAgain_, which the caller reads after MsgBox returns.
 */
#include "platform/ui/frmMsgBoxReminder.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "platform/host.h"
#include "platform/ui/Twips.h"

namespace {

QLabel* MakeIcon(QWidget* parent, QStyle::StandardPixmap which, const QRect& place) {
    auto* l = new QLabel(parent);
    const int side = std::min(place.width(), place.height());
    l->setPixmap(parent->style()->standardIcon(which).pixmap(side, side));
    l->setGeometry(place);
    l->hide();
    return l;
}

}  // namespace

frmMsgBoxReminder::frmMsgBoxReminder(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMsgBoxReminder"));
    setModal(true);
    // At 96 dpi the client area is 6240*96/1440 = 416 by 1860*96/1440 = 124 pixels.
    const QRect client = TwipsRect(*this, 0, 0, 6240, 1860);
    setFixedSize(client.size());

    // All four icons share one place and start hidden; MsgBox shows at most one of them.
    const QRect icon = TwipsRect(*this, 120, 240, 480, 480);
    imgCritical = MakeIcon(this, QStyle::SP_MessageBoxCritical, icon);
    imgQuestion = MakeIcon(this, QStyle::SP_MessageBoxQuestion, icon);
    imgWarning = MakeIcon(this, QStyle::SP_MessageBoxWarning, icon);
    imgInformation = MakeIcon(this, QStyle::SP_MessageBoxInformation, icon);

    lblPrompt = new QLabel(this);
    lblPrompt->setWordWrap(true);
    lblPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPrompt->setGeometry(TwipsRect(*this, 840, 180, 5175, 495));

    chkRemindAgain = new QCheckBox(this);
    chkRemindAgain->setGeometry(TwipsRect(*this, 840, 840, 5175, 255));
    // Only user clicks update remindAgain_; the setChecked in Form_Load does not emit clicked.
    connect(chkRemindAgain, &QCheckBox::clicked, this,
            [this] { remindAgain_ = chkRemindAgain->isChecked(); });

    auto button = [this](const QString& text, double left, int result) {
        auto* b = new QPushButton(text, this);
        b->setGeometry(TwipsRect(*this, left, 1320, 1215, 375));
        // With auto-default off, a focused button does not take over Enter; only the button MsgBox
        // marks as default answers it.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, result] { answer(result); });
        return b;
    };
    // Yes and OK, and likewise No and Cancel, sit almost on top of each other, because only one of
    // each pair shows in any set except Yes/No/Cancel.
    cmdYes = button(QStringLiteral("Yes"), 1800, mb::Yes);
    cmdOK = button(QStringLiteral("OK"), 1815, mb::OK);
    cmdNo = button(QStringLiteral("No"), 3120, mb::No);
    cmdCancel = button(QStringLiteral("Cancel"), 3135, mb::Cancel);
}

void frmMsgBoxReminder::Form_Load() {
    // The caption and the check state reach the check box on the first MsgBox call only.
    if (loaded_) return;
    loaded_ = true;
    chkRemindAgain->setText(remindAgainCaption_);
    chkRemindAgain->setChecked(remindAgain_);
}

int frmMsgBoxReminder::MsgBox(const QString& Prompt, int Buttons, const QString& Title) {
    Form_Load();
    style_ = Buttons;
    lblPrompt->setText(Prompt);
    setWindowTitle(Title);

    for (QLabel* img : {imgCritical, imgQuestion, imgWarning, imgInformation}) img->hide();
    // Bits 16 and 32 together show the warning icon; otherwise the first bit found, in the order
    // 32, 64, 16, picks the icon.
    if ((style_ & 16) && (style_ & 32)) imgWarning->show();
    else if (style_ & 32) imgQuestion->show();
    else if (style_ & 64) imgInformation->show();
    else if (style_ & 16) imgCritical->show();

    for (QPushButton* b : {cmdYes, cmdNo, cmdOK, cmdCancel}) {
        b->hide();
        b->setDefault(false);
    }
    escape_ = nullptr;
    std::vector<QPushButton*> candidates;
    // Bits 1 and 2 together mean Yes/No/Cancel; escape_ and the preset result tell keyPressEvent
    // and reject what a dismissal answers.
    if ((style_ & 1) && (style_ & 2)) {
        candidates = {cmdYes, cmdNo, cmdCancel};
        escape_ = cmdCancel;
        result_ = mb::Cancel;
        // No and Cancel would share one place: Cancel moves one place on.
        const QRect no = cmdNo->geometry();
        // At 96 dpi Yes is at 120 and No at 208 pixels, so Cancel goes to 208 + 88 = 296.
        cmdCancel->move(no.x() + (no.x() - cmdYes->x()), no.y());
    } else if (style_ & 1) {
        candidates = {cmdOK, cmdCancel};
        escape_ = cmdCancel;
        result_ = mb::Cancel;
    } else if (style_ & 4) {
        candidates = {cmdYes, cmdNo};
    } else {
        candidates = {cmdOK};
        result_ = mb::OK;
        // Centred horizontally in the box, kept inside it.
        int left = width() / 2 - cmdOK->width() / 2;
        // Example at 96 dpi: 416/2 - 81/2 = 208 - 40 = 168 pixels from the left.
        if (left < 0) left = 0;
        else if (left + cmdOK->width() > width()) left = width() - cmdOK->width();
        cmdOK->move(left, cmdOK->y());
    }
    // Puts Cancel back at its own place in case an earlier three-button call on the same box moved
    // it.
    if (!((style_ & 1) && (style_ & 2)))
        cmdCancel->move(TwipsRect(*this, 3135, 1320, 1215, 375).topLeft());
    for (QPushButton* b : candidates) b->show();

    size_t def = 0;
    // Bit 256 makes the second shown button the default and bit 512 the third; with too few
    // buttons the first stays default, so OK alone with 256 still defaults to OK.
    if ((style_ & 256) && candidates.size() > 1) def = 1;
    else if (!(style_ & 256) && (style_ & 512) && candidates.size() > 2) def = 2;
    candidates[def]->setDefault(true);
    candidates[def]->setFocus();
    // FitPrompt has to run after the text is set, because it measures the height the label needs.
    FitPrompt();

    if (parentForm_) {
        // Centred over the parent, kept on the screen.
        const QRect p = parentForm_->frameGeometry();
        const QRect screen = (parentForm_->screen() ? parentForm_->screen()
                                                    : QGuiApplication::primaryScreen())
                                 ->geometry();
        const QSize me = frameGeometry().size();
        int x = p.left() + p.width() / 2 - me.width() / 2;
        int y = p.top() + p.height() / 2 - me.height() / 2;
        // The position is clamped against the screen size measured from 0, so the box's top-left
        // is never negative.
        if (x < 0) x = 0;
        else if (x + me.width() > screen.width()) x = screen.width() - me.width();
        if (y < 0) y = 0;
        else if (y + me.height() > screen.height()) y = screen.height() - me.height();
        move(x, y);
    }
    // exec blocks until answer or reject calls done; result_ then holds the answer.
    exec();
    return result_;
}

// A prompt longer than the label's two lines makes the box taller: the
// check box and the buttons move down by as much.
void frmMsgBoxReminder::FitPrompt() {
    const QRect label = TwipsRect(*this, 840, 180, 5175, 495);
    // Example at 96 dpi: the label is 33 pixels tall, so a prompt needing 50 gives extra = 17 and
    // a box 141 pixels tall; a short prompt gives 0 and the box never shrinks below its base size.
    const int extra = std::max(0, lblPrompt->heightForWidth(label.width()) - label.height());
    lblPrompt->setGeometry(label.adjusted(0, 0, 0, extra));
    chkRemindAgain->move(TwipsRect(*this, 840, 840, 5175, 255).topLeft() + QPoint(0, extra));
    const int buttonsTop = TwipsRect(*this, 0, 1320, 1215, 375).top() + extra;
    // Every button moves, hidden or not, so all of them stay on the same row for the next call.
    for (QPushButton* b : {cmdYes, cmdNo, cmdOK, cmdCancel}) b->move(b->x(), buttonsTop);
    setFixedSize(TwipsRect(*this, 0, 0, 6240, 1860).size() + QSize(0, extra));
}

void frmMsgBoxReminder::answer(int result) {
    result_ = result;
    // Setting result_ before done makes MsgBox return the clicked button's answer.
    done(result);
}

void frmMsgBoxReminder::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Escape presses the Cancel button when there is one, else nothing.
        if (escape_) escape_->click();
        // Accepting the key keeps QDialog from handling Escape itself through reject.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmMsgBoxReminder::reject() {
    // Closed without a button: the preset answer of the button set stands.
    done(result_);
}
