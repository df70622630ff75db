#pragma once
// "Definitions": the cover types, structural stages, transition types and
// transition groups of the project, one tab each. The window shows the
// working rows of DefinitionsEditor and hands every action to it.
#include <QDialog>
#include <array>

#include "editors/definitions/Definitions.h"

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class frmDefinitions : public QDialog {
    Q_OBJECT
public:
    explicit frmDefinitions(QWidget* parent = nullptr);

    DefinitionsEditor& editor() { return editor_; }

    QTabWidget* DefTabs = nullptr;
    std::array<QTableWidget*, DefTabCount> vsFlex{};
    std::array<QPushButton*, DefTabCount> cmdNew{};
    std::array<QPushButton*, DefTabCount> cmdDelete{};
    std::array<QPlainTextEdit*, DefTabCount> txtDescr{};
    QPushButton* cmdTypes = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Rows of the grid of one tab as the editor holds them.
    void ShowRows(int Index);
    // The editor opened on a cell (the grid's edit start); for the tests too.
    void KeyTyped(int Index);
    void EditFinished(int Index);

public slots:
    void cmdNew_Click(int Index);
    void cmdDelete_Click(int Index);
    void cmdTypes_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void MakeDefGrid(int Index);
    void ShowDescription(int Index);
    void SelectRow(int Index, int r);
    void HeadingClicked(int Index, int Col);

    DefinitionsEditor editor_;
    std::array<bool, DefTabCount> sortOn_{};
    std::array<int, DefTabCount> sortCol_{};
    std::array<bool, DefTabCount> sortAscending_{};
    bool filling_ = false;
};
