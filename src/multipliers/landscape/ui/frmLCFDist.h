#pragma once
// The modal dialog choosing the transition types of one landscape feedback
// variable (frmLCFDist). The variables editor opens it with the variable's
// row number and name and the names of all its rows; afterwards it shows
// gLCFLinks(v, 0) in its Dists column.
#include <QDialog>
#include <string>
#include <vector>

#include "multipliers/landscape/LCFDistEditor.h"

class QListWidget;
class QTreeWidget;

class frmLCFDist : public QDialog {
    Q_OBJECT
public:
    frmLCFDist(int variable, const std::string& useName, const std::vector<std::string>& variableNames,
               QWidget* parent = nullptr);
    lcm::CLCFDistEditor& editor() { return ed_; }
    QTreeWidget* gridDist() const { return grid_; }
    QListWidget* lstDist() const { return list_; }

private:
    void FillList();

    lcm::CLCFDistEditor ed_;
    QTreeWidget* grid_ = nullptr;
    QListWidget* list_ = nullptr;
};

// Shows the dialog modally; true when it closed with OK.
bool ShowLCFDistDialog(QWidget* parent, int variable, const std::string& useName,
                       const std::vector<std::string>& variableNames);
