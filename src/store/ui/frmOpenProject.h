#pragma once
// The project list: open one project, or choose projects to import or
// export; in the open mode a project can also be deleted. The decisions
// are OpenProjectList's; the window shows its rows and passes the clicks.
#include <QDialog>

#include "store/ProjectList.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class frmOpenProject : public QDialog {
    Q_OBJECT
public:
    explicit frmOpenProject(QWidget* parent = nullptr);

    // Set before the window is shown.
    void FormMode(int32_t mode);
    int32_t FormMode() const { return list_.FormMode(); }
    // The choice of the last showing.
    const ProjectChoice& Projects() const { return list_.Projects(); }

    // Loads the list and shows the window modally.
    void ShowModal();

    QTableWidget* vsFlex = nullptr;
    QPlainTextEdit* txtDescr = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDelete = nullptr;

public slots:
    void Form_Load();
    void Form_Activate();
    void cmdOpen_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // Grid rows as the list numbers them: 0 the header, data from 1.
    int CurrentRow() const;
    void SetCurrentRow(int row);
    void FillProjectGrid();
    void ShowDescription();

    OpenProjectList list_;
};
