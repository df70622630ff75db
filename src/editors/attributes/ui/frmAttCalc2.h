#pragma once
// frmAttCalc2, "Calculated Attributes", and frmAttrNumeric, "Numeric
// Attributes": the modal editors of a project's calculated and numeric
// attributes on a copy of the set. The window shows the grids of
// CAttrEditor and hands every click to it; OK and Cancel only hide it so
// that the caller can read Modified and the set.
#include <QDialog>
#include <memory>

#include "editors/attributes/AttrEditor.h"

class AttrGridView;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmAttCalc2 : public QDialog {
    Q_OBJECT
public:
    explicit frmAttCalc2(QWidget* parent = nullptr) : frmAttCalc2(atted::EditorKind::Calculated, parent) {}

    bool Modified() const { return ed_.Modified(); }
    std::shared_ptr<CAttrs> AttCalcs() { return ed_.Attrs(); }
    void AttCalcs(std::shared_ptr<CAttrs> set) { ed_.Attrs(std::move(set)); }
    atted::CAttrEditor& logic() { return ed_; }

    // Form_Load: fills the grids from the set; raises error -1 without one.
    void Form_Load();

    QTabWidget* tabAttCalc = nullptr;
    AttrGridView *vsfDefinitions = nullptr, *vsfValues = nullptr, *vsfLimits = nullptr;
    QLineEdit* txtDefinitions = nullptr;
    QPushButton *cmdDefinitionsNew = nullptr, *cmdDefinitionsDelete = nullptr;
    QPushButton* cmdValuesAddDel[2] = {nullptr, nullptr};
    QPushButton *cmdValuesSort = nullptr, *cmdLimitsNew = nullptr, *cmdLimitsDelete = nullptr,
                *cmdEditIntervals = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;

protected:
    frmAttCalc2(atted::EditorKind kind, QWidget* parent);
    void reject() override;

private:
    void Build();
    void RefreshAll();
    void ShowDescription();
    void RefreshLimitsHeaders();
    void TabChanged(int tab);
    atted::CAttrEditor ed_;
};

class frmAttrNumeric : public frmAttCalc2 {
    Q_OBJECT
public:
    explicit frmAttrNumeric(QWidget* parent = nullptr) : frmAttCalc2(atted::EditorKind::Numeric, parent) {}
    std::shared_ptr<CAttrs> Attrs() { return AttCalcs(); }
    void Attrs(std::shared_ptr<CAttrs> set) { AttCalcs(std::move(set)); }
};

// The dialogs the attribute editors open, shown over owner.
atted::EditorDialogs AttrEditorDialogs(QWidget* owner);
