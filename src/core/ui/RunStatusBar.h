#pragma once
// The main window's status bar sbStatus: eleven panels that show the run
// settings in force, and the run-progress bar pbRunStatus on panel 1.
#include <QLabel>
#include <QStatusBar>
#include <array>

#include "core/StatusPanels.h"

// The progress bar: "Caption (n%)" over a bar of n percent; the text under
// the bar shows inverted.
class RunProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit RunProgressBar(QWidget* parent = nullptr) : QWidget(parent) {}
    void SetStatus(int16_t percent, const QString& text);
    int16_t percent() const { return percent_; }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int16_t percent_ = 0;
    QString text_;
};

class PanelLabel : public QLabel {
    Q_OBJECT
public:
    PanelLabel(int index, QWidget* parent) : QLabel(parent), index_(index) {}

signals:
    void clicked(int index);

protected:
    void mousePressEvent(QMouseEvent*) override { emit clicked(index_); }

private:
    int index_;
};

class RunStatusBarView : public QStatusBar, public IRunStatusView {
    Q_OBJECT
public:
    explicit RunStatusBarView(QWidget* parent = nullptr);
    ~RunStatusBarView() override;

    // Lays out the panels (after runStatusBar().InitStatusPanels()).
    void InitStatusPanels();

    void PanelChanged(int index) override;
    void ProgressVisibilityChanged(bool visible) override;
    void DrawRunStatus(int16_t percent, const std::string& text) override;

    PanelLabel* panel(int i) const { return panels_.at(i); }
    RunProgressBar* pbRunStatus = nullptr;

private:
    int ProgressPanelWidth() const;

    std::array<PanelLabel*, RunStatusBar::PanelCount + 1> panels_{};
};
