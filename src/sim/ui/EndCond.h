#pragma once
// "Final Conditions": the share of the landscape each class holds at the
// last timestep, averaged over the simulations. Shown modally after a run.
#include <QDialog>

#include "sim/EndCond.h"

class QGroupBox;
class QPushButton;
class QTableWidget;

class EndCond : public QDialog {
    Q_OBJECT
public:
    // boxes: the diagram's class boxes (their letters and labels).
    explicit EndCond(EndCondBoxLookup boxes, QWidget* parent = nullptr);

    QTableWidget* vsgridIC = nullptr;
    QPushButton* CloseBut = nullptr;

public slots:
    void CloseBut_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Form_Load();
    // Box, Cover and Stage a fifth of the grid's width each, Propn the rest.
    void SizeColumns();
    void FitColumnsToGrid();

    EndCondBoxLookup boxes_;
    QGroupBox* frame_ = nullptr;
};
