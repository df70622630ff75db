#pragma once
// The two-list picker of labelled values: the available items on the left,
// the chosen ones, in the order chosen, on the right.
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <string>
#include <vector>

class frmPickLists : public QDialog {
    Q_OBJECT
public:
    explicit frmPickLists(QWidget* parent = nullptr);

    void SetAllLabelValues(const std::vector<std::string>& labels, const std::vector<int>& values);
    void SetSelectedValues(const std::vector<int>& values);
    std::vector<int> GetSelectedValues() const;
    bool UserCanceled() const { return canceled_; }

    QListWidget* lstAvailable = nullptr;
    QListWidget* lstSelected = nullptr;
    QLabel* lblAvailableList = nullptr;
    QLabel* lblSelectedList = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdAdd_Click();
    void cmdRemove_Click();

private:
    static void MoveSelected(QListWidget* from, QListWidget* to);
    bool canceled_ = true;
};
