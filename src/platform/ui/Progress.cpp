/*
 * A wait dialog with a label and a bar from 0 to 100. Callers show it, add steps with Made and
 * change the text with Prompt; each step repaints the dialog at once.
 */
#include "platform/ui/Progress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "platform/kelvo_error.h"

Progress::Progress(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Progress"));
    setWindowTitle(QStringLiteral("Please wait..."));
    lblProcess = new QLabel(QStringLiteral("Processing"), this);
    pbProgress = new QProgressBar(this);
    pbProgress->setMinimum(0);
    pbProgress->setMaximum(100);
    pbProgress->setValue(1);
    pbProgress->setMinimumWidth(300);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProcess);
    layout->addWidget(pbProgress);
}

void Progress::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Drawn once before the caller's work begins.
    QApplication::processEvents();
}

void Progress::Made(int16_t Steps) {
    // Made(0) resets the count and empties the bar. Any other step adds to the count, and the sum
    // is checked against the 16-bit range before it is stored, so 32767 + 1 raises Overflow.
    if (Steps == 0) counter_ = 0;
    const int sum = counter_ + Steps;
    if (sum < -32768 || sum > 32767) throw KelvoError(kelvo_err::Overflow, "Progress", "Overflow");
    counter_ = static_cast<int16_t>(sum);
    // Capped at the bar's maximum, so 90 + 20 stores 100 rather than 110.
    if (pbProgress->maximum() < counter_) counter_ = static_cast<int16_t>(pbProgress->maximum());
    pbProgress->setValue(Steps == 0 ? 0 : std::max<int>(counter_, pbProgress->minimum()));
    repaint();
}

void Progress::Prompt(const QString& Text) { lblProcess->setText(Text); }
