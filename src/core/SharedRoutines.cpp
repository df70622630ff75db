/*
 * Small helpers the windows share: a key filter for numeric text boxes, trimming, searching and
 * filling list controls through IListControl, and placement arithmetic on WindowRect values. The
 * centring functions only compute positions and move nothing on screen.
 */
#include "core/SharedRoutines.h"

int16_t NumericKeyFilter(int16_t KeyAscii, bool AllowNegative, bool AllowDecimal,
                         std::string_view Text) {
    constexpr int16_t kBackspace = 8, kEnter = 13, kEscape = 27;
    // Editing keys and digits always pass; returning 0 drops the key.
    if (KeyAscii == kBackspace || KeyAscii == kEscape || KeyAscii == kEnter ||
        (KeyAscii >= '0' && KeyAscii <= '9'))
        return KeyAscii;
    // A minus is taken only while the text is empty, so "" takes "-" and "5" refuses it; Text is
    // the whole current text, not the part before the caret.
    if (KeyAscii == '-')
        return (AllowNegative && Text.find('-') == std::string_view::npos && Text.empty())
                   ? KeyAscii
                   : int16_t{0};
    // A second point is refused: with "1.5", '.' gives 0.
    if (KeyAscii == '.')
        return (AllowDecimal && Text.find('.') == std::string_view::npos) ? KeyAscii
                                                                          : int16_t{0};
    return 0;
}

bool InIDE() { return false; }

bool IsNonZero(int32_t Value) { return Value != 0; }

std::string NzTrim(const std::optional<std::string>& Value, std::string_view Default) {
    if (!Value) return std::string(Default);
    const std::string& s = *Value;
    const auto first = s.find_first_not_of(' ');
    // Blanks only give "", not Default; Default comes only when there is no value.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The first index whose ItemData equals Value; -1 when none does.
int FindItemData(int16_t Value, const IListControl& List) {
    const int n = List.ListCount();
    for (int i = 0; i < n; ++i)
        if (List.ItemData(i) == Value) return i;
    return -1;
}

// Index 0 and unnamed groups are skipped, and each item carries its group number (the blank item
// -1). The count returned leaves out the blank item. When no group matches SelectGroup, no index
// is set here.
int FillTransGroupCombo(bool AddBlank, int16_t SelectGroup, IListControl& Combo,
                        const std::vector<std::string>& TransGroupNames) {
    Combo.Clear();
    if (AddBlank) Combo.AddItem("", -1);
    int added = 0;
    for (std::size_t g = 1; g < TransGroupNames.size(); ++g) {
        if (TransGroupNames[g].empty()) continue;
        const int index = Combo.AddItem(TransGroupNames[g], static_cast<long>(g));
        ++added;
        if (static_cast<long>(g) == SelectGroup) Combo.SetListIndex(index);
    }
    return added;
}

void CenterFormRect(WindowRect& Form, double ScreenWidth, double ScreenHeight) {
    // The form sits 35% down the free height, not half: a 1000-high screen and a 400-high form
    // give top 210. A taller form is held at 0.
    Form.Top = (ScreenHeight - Form.Height) * 0.35;
    if (Form.Top < 0) Form.Top = 0;
    Form.Left = ScreenWidth / 2 - Form.Width / 2;
    if (Form.Left < 0) Form.Left = 0;
}

namespace {
// One axis of the centring: place `pos` so that `size` is centred on
// `centre`, then keep it inside 0..limit unless allowed outside.
double CenterAxis(double centre, double size, bool allowOutside, double limit) {
    // The low side is checked first: centre 500, size 200 and limit 550 give 400, then 350. A size
    // above the limit is held at 0 and runs past it.
    double pos = centre - size / 2;
    if (!allowOutside) {
        if (pos < 0)
            pos = 0;
        else if (pos + size > limit)
            pos = limit - size;
    }
    return pos;
}
}  // namespace

void CenterFormOnFormRect(const WindowRect& Parent, WindowRect& Child, bool Horizontal,
                          bool Vertical, bool AllowOffScreen, double ScreenWidth,
                          double ScreenHeight) {
    // The parent's centre is in screen coordinates, so Child gets screen coordinates too.
    if (Horizontal)
        Child.Left = CenterAxis(Parent.Left + Parent.Width / 2, Child.Width, AllowOffScreen,
                                ScreenWidth);
    if (Vertical)
        Child.Top = CenterAxis(Parent.Top + Parent.Height / 2, Child.Height, AllowOffScreen,
                               ScreenHeight);
}

void CenterFormOnControlRect(const WindowRect& Container, WindowRect& Item, bool Horizontal,
                             bool Vertical, bool AllowOutside) {
    // The centre is half the container's size, so Item's position is relative to the container,
    // not the screen.
    if (Horizontal)
        Item.Left = CenterAxis(Container.Width / 2, Item.Width, AllowOutside, Container.Width);
    if (Vertical)
        Item.Top = CenterAxis(Container.Height / 2, Item.Height, AllowOutside, Container.Height);
}
