#pragma once
// Window-centring routines on real widgets, and the list-control view of
// combo boxes and list widgets that the shared list routines work on.
#include "core/SharedRoutines.h"

class QWidget;
class QComboBox;
class QListWidget;

// Top at 35 % of the free screen height, centred horizontally.
void CenterForm(QWidget* Form);
// Centres Child over Parent; kept on Child's screen unless AllowOffScreen.
// Does nothing when either is missing.
void CenterFormOnForm(QWidget* Parent, QWidget* Child, bool Horizontal, bool Vertical,
                      bool AllowOffScreen);
// Centres Item within Container's size (Item is a child of Container).
// Does nothing when either is missing.
void CenterFormOnControl(QWidget* Container, QWidget* Item, bool Horizontal, bool Vertical,
                         bool AllowOutside);

class ComboListControl : public IListControl {
public:
    explicit ComboListControl(QComboBox& combo) : combo_(combo) {}
    int ListCount() const override;
    long ItemData(int index) const override;
    void Clear() override;
    int AddItem(const std::string& text, long itemData) override;
    void SetListIndex(int index) override;

private:
    QComboBox& combo_;
};

class ListWidgetControl : public IListControl {
public:
    explicit ListWidgetControl(QListWidget& list) : list_(list) {}
    int ListCount() const override;
    long ItemData(int index) const override;
    void Clear() override;
    int AddItem(const std::string& text, long itemData) override;
    void SetListIndex(int index) override;

private:
    QListWidget& list_;
};
