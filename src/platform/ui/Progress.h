#pragma once
// The "Please wait..." window shown while long database work runs. It is
// redrawn only when the work reports a step.
#include <QDialog>
#include <cstdint>

class QLabel;
class QProgressBar;

class Progress : public QDialog {
    Q_OBJECT
public:
    explicit Progress(QWidget* parent = nullptr);

    // Steps 0 starts again from an empty bar; the count is a 16-bit number
    // (error 6 beyond 32767) and stops at the bar's maximum.
    void Made(int16_t Steps);
    void Prompt(const QString& Text);

    QLabel* lblProcess = nullptr;
    QProgressBar* pbProgress = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    int16_t counter_ = 0;
};
