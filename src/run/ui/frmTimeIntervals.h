#pragma once
// frmTimeInts, "  Time Interval Breakpoints": the modal editor of up to four
// break points that divide the run into at most five time intervals. The
// logic (run/TimeIntervals.h) holds the texts and decides; this window
// shows them.
#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "run/TimeIntervals.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmTimeInts : public QDialog {
    Q_OBJECT
public:
    explicit frmTimeInts(QWidget* parent = nullptr);

    // "Dist" or "Att"; set before the dialog is shown.
    void FormMode(const std::string& mode) { logic_.FormMode(mode); }
    void TimeSteps(const std::vector<int16_t>& steps) { logic_.TimeSteps(steps); }
    std::vector<int16_t> TimeSteps() const { return logic_.TimeSteps(); }
    bool Modified() const { return logic_.Modified(); }

    QLabel *SYear = nullptr, *EYear = nullptr;
    std::array<QLineEdit*, CTimeInts::kBoxes + 1> YearInt{};   // 1..4
    QPushButton *OKBut = nullptr, *CancelBut = nullptr;

public slots:
    void OKBut_Click();
    void CancelBut_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override { CancelBut_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Collect();
    int BoxIndex(QObject* o) const;

    CTimeInts logic_;
    QLineEdit* refused_ = nullptr;   // the box the focus is going back to
};
