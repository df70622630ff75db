#pragma once
// Small routines many windows share: the key filter of numeric text boxes,
// list-control helpers, the window-centring arithmetic and a stable
// element sort. The token reader and the file-name routines live in
// platform/textio_routines.h (Seqforge uses them too).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/textio_routines.h"

// Character code to let through a numeric text box, or 0 to swallow the key.
int16_t NumericKeyFilter(int16_t KeyAscii, bool AllowNegative, bool AllowDecimal,
                         std::string_view Text);

// Always false: the program never runs inside a development environment.
bool InIDE();

bool IsNonZero(int32_t Value);

// Default when Value is Null; otherwise Value without leading and trailing
// blanks.
std::string NzTrim(const std::optional<std::string>& Value, std::string_view Default);

// Sorts elements 1..upper bound ascending with passes of neighbour swaps
// (equal elements keep their order); element 0 stays where it is. `greater`
// is the element comparison (variants: numbers by value, texts by codes).
template <class T, class Greater>
void SortArray(std::vector<T>& Values, Greater greater) {
    const std::size_t upper = Values.empty() ? 0 : Values.size() - 1;
    for (std::size_t pass = 0; pass < upper; ++pass) {
        bool swapped = false;
        for (std::size_t j = 1; j + 1 <= upper; ++j) {
            if (greater(Values[j], Values[j + 1])) {
                std::swap(Values[j], Values[j + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;  // already in order: further passes change nothing
    }
}

template <class T>
void SortArray(std::vector<T>& Values) {
    SortArray(Values, [](const T& a, const T& b) { return b < a; });
}

// The operations of a list box or combo box that the list routines use.
class IListControl {
public:
    virtual ~IListControl() = default;
    virtual int ListCount() const = 0;
    virtual long ItemData(int index) const = 0;
    virtual void Clear() = 0;
    // Adds an item at the end and returns its index (NewIndex).
    virtual int AddItem(const std::string& text, long itemData) = 0;
    virtual void SetListIndex(int index) = 0;
};

// Index (from 0) of the first item whose ItemData is Value; -1 when none.
int FindItemData(int16_t Value, const IListControl& List);

// Fills Combo with the named transition groups (TransGroupNames indexed by
// group code, element 0 unused), a blank item with ItemData -1 first when
// AddBlank; selects the item of SelectGroup. Returns the number of group
// items added.
int FillTransGroupCombo(bool AddBlank, int16_t SelectGroup, IListControl& Combo,
                        const std::vector<std::string>& TransGroupNames);

// Window geometry in one unit (twips or pixels), as the centring routines
// see it.
struct WindowRect {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// Top at 35 % of the free height, centred horizontally, never negative.
void CenterFormRect(WindowRect& Form, double ScreenWidth, double ScreenHeight);

// Centres Child over Parent; unless AllowOffScreen the result is kept on
// the screen (left/top edge first, then the right/bottom edge).
void CenterFormOnFormRect(const WindowRect& Parent, WindowRect& Child, bool Horizontal,
                          bool Vertical, bool AllowOffScreen, double ScreenWidth,
                          double ScreenHeight);

// Centres Item within Container's width and height (Container's position is
// not used); unless AllowOutside it is kept inside.
void CenterFormOnControlRect(const WindowRect& Container, WindowRect& Item, bool Horizontal,
                             bool Vertical, bool AllowOutside);
