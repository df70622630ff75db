#pragma once
// frmAreaLimit, "Area Limits": the modal editor of the area limits that a
// run enforces, per transition type and per transition group and time
// interval. The rules live in sim/area_limit_editor.h.
#include <QDialog>
#include <functional>

#include "sim/area_limit_editor.h"

class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

// The time-interval editor in its "Dist" mode, shown modally over `owner`;
// true when it changed the intervals. Installed by the run settings'
// windows; without it the Breakpoints button stays disabled.
struct AreaLimitWindows {
    std::function<bool(QWidget* owner)> TimeIntervalsDist;
};
AreaLimitWindows& areaLimitWindows();

class frmAreaLimit : public QDialog {
    Q_OBJECT
public:
    explicit frmAreaLimit(QWidget* parent = nullptr);

    bool Modified() const { return logic_.Modified(); }
    sim::CAreaLimitEditor& logic() { return logic_; }

    QTabWidget* tabAreaLim = nullptr;
    QTableWidget *vsfTypeLim = nullptr, *vsfGroupLim = nullptr;
    QPushButton *cmdEditIntervals = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;

    static constexpr int kGroupHeaderRows = 3;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdEditIntervals_Click();
    void tabAreaLim_Click(int tab);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override { cmdCancel_Click(); }

private:
    void Form_Load();
    void ShowTypeGrid();
    void SetupGroupGridHeader();
    void ShowGroupGrid();
    void CellEdited(QTableWidgetItem* item);
    std::string* CellText(QTableWidget* grid, int row, int col);

    sim::CAreaLimitEditor logic_;
    bool filling_ = false;
};

// Creates the editor, shows it modally over `owner` and releases it.
void ShowAreaLimitEditor(QWidget* owner);
