#pragma once
// The landscape condition (frmLandChg) and landscape feedback (frmLCFVals)
// multiplier windows: one window class showing a CMultEditorBase, its grid
// as a table with an outline of group rows, and the curve of a row.
#include <QDialog>
#include <QPointer>
#include <memory>

#include "multipliers/landscape/LandChgEditor.h"

class QAction;
class QChartView;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class frmLandMult : public QDialog {
    Q_OBJECT
public:
    // Builds the window around an editor whose Form_Load has run.
    frmLandMult(std::unique_ptr<lcm::CMultEditorBase> editor, QWidget* parent = nullptr);

    lcm::CMultEditorBase& editor() { return *ed_; }
    QTableWidget* gridDist() const { return grid_; }
    QChartView* graphMult() const { return chart_; }
    QAction* action(const QString& name) const;

    // Shows the grid anew from the editor.
    void RefreshGrid();
    // Types text into a cell as the user would (validation and spreading).
    bool EnterCell(int row, int col, const QString& text);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus(QMenu* file, QMenu* mult);
    void ItemChanged(QTableWidgetItem* item);
    void DrawChart();
    void Redraw();

    std::unique_ptr<lcm::CMultEditorBase> ed_;
    QTableWidget* grid_ = nullptr;
    QChartView* chart_ = nullptr;
    QLabel* label_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* redraw_ = nullptr;
    QAction* show_ = nullptr;
    bool filling_ = false;
    bool activated_ = false;
};

// The Variation menu's two edit commands: the window is shown modeless (one
// at a time; a second command brings it up again), then status panel 7 or 8
// follows gDoLandscape or gDoLCF.
frmLandMult* ShowLandChgWindow(QWidget* parent);
frmLandMult* ShowLCFValsWindow(QWidget* parent);
