/*
 * Declares the Trends window. It has public widget pointers under the form's control names, slots
 * for its buttons, grid clicks and predefined curves, and a Delete key handler. Its private
 * helpers move data between the widgets and the TrendEditor it holds by value.
 */
#pragma once
// frmTrend, "Trends": the trend multipliers of each transition type over
// the years of a run. The rules live in TrendEditor.
#include <QDialog>

#include "multipliers/landscape/TrendEditor.h"

class QAction;
class QChartView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class frmTrend : public QDialog {
    Q_OBJECT
public:
    explicit frmTrend(QWidget* parent = nullptr);

    // Read-only access to the editor's state.
    const landscape::TrendEditor& editor() const { return ed_; }

    QTableWidget* gridDist;
    QTableWidget* gridMult;
    QChartView* graphMult;
    QLineEdit* txtYears;
    QLineEdit* txtStep;
    QPushButton* cmdApply;
    QPushButton* cmdRedraw;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QAction* MenuMultOff;

public slots:
    void cmdApply_Click();
    void cmdRedraw_Click();
    void cmdOK_Click();
    void gridDist_Click(int row);
    void MenuMultPreTypes_Click(int index);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Load();
    void CollectSteps();
    void ShowSteps();
    void DrawGraph(const std::vector<std::pair<double, double>>& points);
    landscape::TrendEditor ed_;
    bool filling_ = false;
};
