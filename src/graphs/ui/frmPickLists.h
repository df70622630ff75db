#pragma once
// The two-list picker of labelled values: the available items on the left,
// the chosen ones on the right, both kept in alphabetical order.
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <array>
#include <string>
#include <vector>

class frmPickLists : public QDialog {
    Q_OBJECT
public:
    explicit frmPickLists(QWidget* parent = nullptr);

    void SetAllLabelValues(const std::vector<std::string>& labels, const std::vector<int>& values);
    void SetSelectedValues(const std::vector<int>& values);
    std::vector<int> GetSelectedValues() const;
    std::vector<std::string> GetSelectedLabels() const;
    bool UserCanceled() const { return canceled_; }

    QListWidget* lstAvailable = nullptr;
    QListWidget* lstSelected = nullptr;
    QLabel* lblAvailableList = nullptr;
    QLabel* lblSelectedList = nullptr;
    std::array<QPushButton*, 2> cmdRight{};  // ">" the selected items, ">>" all
    std::array<QPushButton*, 2> cmdLeft{};   // "<", "<<"
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdRight_Click(int Index);
    void cmdLeft_Click(int Index);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool canceled_ = false;
};
