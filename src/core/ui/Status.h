#pragma once
// The status strip: a small child window in the bottom right corner of the
// main window that shows the open project, region, scenario file and pathway
// set, and "Modified" or "Unmodified". It shows the state of statusStrip().
#include <QWidget>
#include <functional>

#include "core/StatusStrip.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;

class Status : public QWidget, public IStatusStripView {
    Q_OBJECT
public:
    // Made as a child window of area, not yet shown.
    explicit Status(QMdiArea* area);
    ~Status() override;

    QMdiSubWindow* window() const { return sub_; }
    // Size and place as the strip is loaded.
    void Form_Load();
    // To the bottom right corner of the main window's client area.
    void MoveToCorner();
    // Runs arrange (a cascade of the child windows) without the strip, which
    // keeps its size in its corner.
    void ArrangeOthers(const std::function<void()>& arrange);

    void ModifiedChanged(bool modified) override;
    void LabelChanged(const std::string& label, const std::string& caption) override;

    QLabel* PRJLabel = nullptr;
    QLabel* REGLabel = nullptr;
    QLabel* SCNLabel = nullptr;
    QLabel* PVTLabel = nullptr;
    QLabel* ModifyLabel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Widens the strip so that label keeps the margin on its right that it
    // has on its left; returns whether it grew.
    bool GrowFor(QLabel* label);

    QMdiArea* area_;
    QMdiSubWindow* sub_;
};
