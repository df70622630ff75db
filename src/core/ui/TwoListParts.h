#pragma once
// The two lists side by side that the picking dialogs share: the lists
// (alphabetical, extended selection) under their labels, ">", ">>", "<",
// "<<" between them, and the OK and Cancel row below.
#include <array>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

struct TwoListParts {
    explicit TwoListParts(QWidget* owner);

    std::array<QLabel*, 2> labels{};
    QListWidget* available = nullptr;
    QListWidget* selected = nullptr;
    std::array<QPushButton*, 2> right{};  // ">" the selected items, ">>" all
    std::array<QPushButton*, 2> left{};   // "<", "<<"
    QGridLayout* layout = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QHBoxLayout* buttons = nullptr;  // OK and Cancel at the right
};

// Moves the selected items of `from` (every item when all) to `to`, from the
// last to the first; each keeps its text and data.
void MoveListItems(QListWidget* from, QListWidget* to, bool all);
