#pragma once
// The Seqforge window "Seqforge File": the outbreak-parameter grid, the two
// count boxes and the File menu. Every command runs in SeqforgeMain.
#include <QMainWindow>
#include <QTableWidget>
#include <functional>
#include <string>

#include "seqforge/seqforge_main.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace seqforge {

// The parameter grid: one column per YSG, the YSG names as column headings
// and the row headings at the left. Asks before an edit begins.
class ParamGridView : public QTableWidget {
    Q_OBJECT
public:
    explicit ParamGridView(QWidget* parent = nullptr);
    // Grid row and column (from 1) of the cell to edit; false cancels.
    std::function<bool(int row, int col)> beforeEdit;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};

class Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Main(QWidget* parent = nullptr);

    SeqforgeMain& logic() { return logic_; }

    QLineEdit* txtYears = nullptr;
    QLineEdit* txtMC = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdRedraw = nullptr;
    ParamGridView* vsGrid = nullptr;
    QAction* MenuFileNewYSG = nullptr;
    QAction* MenuFileAddYSG = nullptr;
    QAction* MenuFileLoadParam = nullptr;
    QAction* MenuFileSaveParam = nullptr;
    QAction* MenuFileSaveMCM = nullptr;
    QAction* MenuFileExit = nullptr;

public slots:
    void MenuFileNewYSG_Click();
    void MenuFileAddYSG_Click();
    void MenuFileLoadParam_Click();
    void MenuFileSaveParam_Click();
    void MenuFileSaveMCM_Click();
    void MenuFileExit_Click();
    void cmdGenerate_Click();

private:
    void Form_Load();
    // Shows the logic's grid and menu state.
    void RefreshGrid();
    void RefreshMenus();
    // Runs a command on the texts of the years and sequences boxes and
    // shows them back as the command left them.
    void WithBoxes(const std::function<void(std::string&, std::string&)>& command);
    void vsGrid_CellChanged(QTableWidgetItem* item);

    SeqforgeMain logic_;
    bool refreshing_ = false;
};

}  // namespace seqforge
