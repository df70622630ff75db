#pragma once
// DistProb, "Disturbance Probability Multipliers": the modeless window over
// landscape::DistProbEditor. Grid rows 0 and 1 are the headers; each group
// row is followed by its type rows.
#include <QDialog>
#include <QTableWidget>

#include "multipliers/landscape/DistProb.h"

class MainForm;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;

// The grid: asks the window before an edit starts, reports Delete released.
class DistProbGrid : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    std::function<bool(int row, int col)> beforeEdit;
    std::function<void(int row, int col)> deleteReleased;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* e) override;
};

class DistProb : public QDialog {
    Q_OBJECT
public:
    explicit DistProb(QWidget* parent = nullptr);

    const landscape::DistProbEditor& editor() const { return ed_; }

    DistProbGrid* gridDist = nullptr;
    QLabel* InstructLabel = nullptr;
    QCheckBox* chkUseMults = nullptr;
    QPushButton *OKBut = nullptr, *CancelBut = nullptr, *ApplyBut = nullptr, *cmdReset = nullptr;
    QMenu *MenuFile = nullptr, *MenuView = nullptr, *MenuSet = nullptr;
    QAction *MenuFileSave = nullptr, *MenuFileLoad = nullptr;
    QAction *MenuViewRegions = nullptr, *MenuViewDists = nullptr, *MenuViewIntervals = nullptr;
    QAction *MenuSetInt = nullptr, *MenuRemInt = nullptr;

public slots:
    void OKBut_Click();
    void CancelBut_Click();
    void ApplyBut_Click();
    void cmdReset_Click();

private:
    // Runs a handler, reports its failure, then shows the editor's state.
    template <class F>
    void Run(const char* handler, F&& f, bool refresh = true);
    // The editor's grid, check box and menu captions into the widgets.
    void ShowEditor();
    void gridDist_AfterEdit(QTableWidgetItem* item);

    landscape::DistProbEditor ed_;
    bool filling_ = false;
};

// MenuChProb_Click: shows the window modeless, or brings it forward.
void MenuChProb_Click(MainForm& form);
DistProb* DistProbWindow();
