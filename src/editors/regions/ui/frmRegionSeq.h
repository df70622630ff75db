#pragma once
// "Region Sequencing": the regions of a run, each from a timestep on.
#include <QDialog>

#include "editors/regions/RegionSequence.h"

class QPushButton;
class QTableWidget;

class frmRegionSeq : public QDialog {
    Q_OBJECT
public:
    explicit frmRegionSeq(QWidget* parent = nullptr);

    QTableWidget* vsFlex = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The sequence was stored (OK, or Yes when closing).
    bool Saved() const { return saved_; }
    bool Changed() const { return changed_; }
    // A key typed in the Timestep column: false when it is dropped.
    bool TimestepKey(int key);

public slots:
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void MakeRegionSeqGrid();
    void ShowRows(const std::vector<RegionSeqRow>& rows);
    std::vector<RegionSeqRow> GridRows() const;
    bool Save(const char* proc);

    bool changed_ = false;
    bool saved_ = false;
};

// Shows the Region Sequencing window modally; true when the sequence was
// stored (gRegionSequence, gCurRegion and the region label then changed).
bool ShowRegionSequencing(QWidget* owner);
