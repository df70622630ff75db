#pragma once
// The rows of the "Final Conditions" view: for every class the mean share of
// the landscape it holds at the last timestep, labelled as its box on the
// pathway diagram is.
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The captions of a class box as the diagram shows them.
struct EndCondBox {
    std::string letter, cover, stage;
};

// The visible box at a diagram slot; std::nullopt when the box is hidden or
// missing.
using EndCondBoxLookup = std::function<std::optional<EndCondBox>(int slot)>;

// The boxes of the pathway diagram window.
EndCondBoxLookup DiagramBoxes();

// One grid row; all texts empty for a class without a visible box.
struct EndCondRow {
    std::string box, cover, stage, proportion;
};

// One row per class 1..gNumClasses, in class order: the box at slot
// gClassSlot(n) and the mean over the simulations of the class's percentage
// at the last timestep, as a proportion.
std::vector<EndCondRow> EndCondRows(const EndCondBoxLookup& boxes);

// A number in the layout "0.####": at least one digit before the point, at
// most four after it, no trailing zeros, the point always kept ("1.").
std::string FormatProportion(double v);
