#pragma once
// frmAttrCategorical, "Categorical Attributes": the modal editor of a
// project's categorical attributes and their valid values, on a copy of the
// set. Shows the grids of CAttrCatEditor; OK and Cancel only hide it.
#include <QDialog>
#include <memory>

#include "editors/attributes/AttrCatEditor.h"

class AttrGridView;
class QPushButton;
class QTabWidget;

class frmAttrCategorical : public QDialog {
    Q_OBJECT
public:
    explicit frmAttrCategorical(QWidget* parent = nullptr);

    bool Modified() const { return ed_.Modified(); }
    std::shared_ptr<CAttrs> Attrs() { return ed_.Attrs(); }
    void Attrs(std::shared_ptr<CAttrs> set) { ed_.Attrs(std::move(set)); }
    atted::CAttrCatEditor& logic() { return ed_; }

    void Form_Load();

    QTabWidget* tabAttCalc = nullptr;
    AttrGridView *vsfDefinitions = nullptr, *vsfDefValues = nullptr, *vsfValues = nullptr;
    QPushButton *cmdDefNew = nullptr, *cmdDefDelete = nullptr, *cmdDefValueNew = nullptr, *cmdDefValueDelete = nullptr;
    QPushButton* cmdValuesAddDel[2] = {nullptr, nullptr};
    QPushButton *cmdValuesSort = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;

protected:
    void reject() override;

private:
    void Filter();
    void RefreshAll();
    atted::CAttrCatEditor ed_;
};
