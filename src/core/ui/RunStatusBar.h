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

// A panel asks for the width of its whole text and makes do with a few
// characters: short of room it shows its text shortened, whole as its tooltip.
class PanelLabel : public QLabel {
    Q_OBJECT
public:
    PanelLabel(int index, QWidget* parent) : QLabel(parent), index_(index) {}
    void SetWholeText(const QString& text);
    const QString& WholeText() const { return whole_; }
    // Shown greyed; a clickable panel still takes its click.
    void SetGreyed(bool greyed, bool clickable);
    bool Greyed() const { return greyed_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked(int index);

protected:
    void mousePressEvent(QMouseEvent*) override { emit clicked(index_); }
    void resizeEvent(QResizeEvent* e) override;

private:
    int TextRoom(const QString& text) const;
    void ShowFitted();

    int index_;
    QString whole_;
    bool greyed_ = true;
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

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    int ProgressPanelWidth() const;
    // Short of room, the panels give up width lowest-priority first, down
    // to a few characters each, so that the bar never holds the main
    // window wider than the screen.
    void FitPanels();

    std::array<PanelLabel*, RunStatusBar::PanelCount + 1> panels_{};
};
