/*
 * Checks the shared text, file-name, key-filter, sorting, list and window-centring routines
 * against tables of inputs and expected results. Most tests loop over a Case table and stream the
 * failing input into the assertion message, so a failure names its row. The list tests use
 * FakeList, an in-memory IListControl that records added items and the chosen index, so results
 * can be read back without a real control.
 */
#include "core/SharedRoutines.h"

#include <gtest/gtest.h>

#include <variant>

#include "platform/kelvo_error.h"

// ---------------------------------------------------------------------------
// Token reader

TEST(NextToken, SplitsAtTheDelimiterAndTrimsTheRest) {
    // Each row gives a starting line, the delimiter, and the tokens that repeated calls must
    // return.
    struct Case {
        const char* line;
        const char* delim;
        std::vector<std::string> tokens;  // successive calls until Line is ""
    };
    // The rows show several behaviours: leading whitespace, tabs included, is skipped. Runs of the
    // delimiter collapse. A blank or empty line yields one empty token. A token keeps the spaces
    // just before a non-space delimiter ("34 "). Matching is case-sensitive ("X" is not "x"). With
    // a two-character delimiter, only its first character is removed, so ":b" is left.
    const Case cases[] = {
        {"  12, 34 ,56", ",", {"12", "34 ", "56"}},
        {"   ", " ", {""}},
        {"", ",", {""}},
        {"a\tb c", " ", {"a", "b", "c"}},
        {"\t a \t", " ", {"a"}},
        {"a    b", " ", {"a", "b"}},
        {"abc", ",", {"abc"}},
        {"aXbxc", "x", {"aXb", "c"}},
        {"a::b", "::", {"a", ":b"}},  // only the first character is consumed
        {"1001  3 410 0  40", " ", {"1001", "3", "410", "0", "40"}},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        std::vector<std::string> got;
        // The do-while calls NextToken at least once, so an empty starting line still yields one
        // token. The loop ends once NextToken leaves the line empty.
        do {
            got.push_back(NextToken(line, c.delim));
        } while (!line.empty());
        EXPECT_EQ(got, c.tokens) << '"' << c.line << '"';
    }
}

// After a call, the line holds only the rest with both ends trimmed, so the trailing space of the
// input is gone.
TEST(NextToken, LeavesTheTrimmedRestInTheLine) {
    std::string line = "  FIRE Fire           1003  0 ";
    EXPECT_EQ(NextToken(line, " "), "FIRE");
    EXPECT_EQ(line, "Fire           1003  0");
    // A multi-character delimiter is searched whole, but only its first character is consumed:
    // splitting at "1003" returns the text before it with its spaces and leaves "003  0".
    EXPECT_EQ(NextToken(line, "1003"), "Fire           ");
    EXPECT_EQ(line, "003  0");
}

// ---------------------------------------------------------------------------
// File names

TEST(FileNames, BaseNameAndParentPath) {
    // The base name drops the directory at either kind of separator and everything from the first
    // dot: "b.c.txt" gives "b". A name that starts with a dot gives "".
    EXPECT_EQ(GetFileBaseName("C:\\a\\b.c.txt"), "b");
    EXPECT_EQ(GetFileBaseName("/home/u/Project1.PRJ"), "Project1");
    EXPECT_EQ(GetFileBaseName("noext"), "noext");
    EXPECT_EQ(GetFileBaseName("dir/.hidden"), "");
    // The parent path is the text before the last separator. A bare name, or a file directly under
    // the root "/", gives "".
    EXPECT_EQ(GetParentPath("C:\\a\\b.txt"), "C:\\a");
    EXPECT_EQ(GetParentPath("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(GetParentPath("b.txt"), "");
    EXPECT_EQ(GetParentPath("/b.txt"), "");
    // An empty path, or one ending in a separator, has no file name. GetFileBaseName must throw
    // KelvoError number 5, and ADD_FAILURE flags the case where it returned instead.
    for (const char* bad : {"", "C:\\a\\", "/a/"}) {
        try {
            GetFileBaseName(bad);
            ADD_FAILURE() << bad;
        } catch (const KelvoError& e) {
            EXPECT_EQ(e.number, 5) << bad;
        }
    }
}

// Comma, backslash, slash, colon, asterisk, question mark, both angle brackets, pipe and double
// quote each become an underscore. Spaces, parentheses and dots pass through.
TEST(FileNames, MakeSafeFileNameReplacesTheTenCharacters) {
    EXPECT_EQ(MakeSafeFileName("a:b,c"), "a_b_c");
    EXPECT_EQ(MakeSafeFileName(",\\/:*?<>|\""), "__________");
    EXPECT_EQ(MakeSafeFileName("Project 1 (v2).x"), "Project 1 (v2).x");
}

// ReplaceChar changes its argument in place and also returns it. Every character of the first set
// becomes the first replacement character, so both space and comma turn into "_" and "-" is never
// used. An empty replacement leaves the text as it was.
TEST(ReplaceChar, OverwritesInPlaceWithTheFirstReplacementCharacter) {
    std::string text = "a b,c";
    EXPECT_EQ(ReplaceChar(text, " ,", "_-"), "a_b_c");
    EXPECT_EQ(text, "a_b_c");
    std::string unchanged = "a b";
    EXPECT_EQ(ReplaceChar(unchanged, " ", ""), "a b");
    EXPECT_EQ(unchanged, "a b");
}

// ---------------------------------------------------------------------------
// Numeric key filter

TEST(NumericKeyFilter, LetsThroughDigitsControlKeysSignAndPoint) {
    // The key code goes in with the two permissions and the text already entered; the expected
    // result is the key code to keep, where 0 means the key is swallowed.
    struct Case {
        int16_t key;
        bool allowNegative;
        bool allowDecimal;
        const char* text;
        int16_t result;
    };
    // Digits and the control keys 8, 13 and 27 (backspace, carriage return, escape) pass. A minus
    // passes only when negatives are allowed and the text is still empty. A point passes only when
    // decimals are allowed and the text holds none yet. Letters and plus return 0 even with both
    // permissions on.
    const Case cases[] = {
        {'5', false, false, "12", '5'},
        {8, false, false, "", 8},
        {13, false, false, "", 13},
        {27, false, false, "", 27},
        {'-', true, false, "", '-'},
        {'-', false, false, "", 0},
        {'-', true, false, "1", 0},   // any text already there
        {'-', true, false, "-", 0},
        {'.', false, true, "1", '.'},
        {'.', false, true, "1.5", 0},  // a second point
        {'.', false, false, "1", 0},
        {'a', true, true, "", 0},
        {'+', true, true, "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumericKeyFilter(c.key, c.allowNegative, c.allowDecimal, c.text), c.result)
            << c.key << " on \"" << c.text << '"';
}

// InIDE reads false under the test runner. IsNonZero counts a negative as non-zero. NzTrim gives
// the default only for a missing value: a present value is trimmed, so an all-space string yields
// "" rather than the default.
TEST(SmallRoutines, InIdeIsNonZeroNzTrim) {
    EXPECT_FALSE(InIDE());
    EXPECT_TRUE(IsNonZero(-1));
    EXPECT_FALSE(IsNonZero(0));
    EXPECT_EQ(NzTrim(std::nullopt, "dflt"), "dflt");
    EXPECT_EQ(NzTrim(std::string("  Reg 1  "), "dflt"), "Reg 1");
    EXPECT_EQ(NzTrim(std::string("   "), "dflt"), "");
}

// ---------------------------------------------------------------------------
// Sorting

TEST(SortArray, SortsFromElementOneAndLeavesElementZero) {
    // Index 0 is left untouched and indices 1 onward are sorted ascending, so {9, 3, 1, 2} becomes
    // {9, 1, 2, 3}.
    std::vector<int> v{9, 3, 1, 2};
    SortArray(v);
    EXPECT_EQ(v, (std::vector<int>{9, 1, 2, 3}));

    // A two-element vector has nothing to sort past index 0 and keeps its order; an empty vector
    // must be accepted without error.
    std::vector<int> one{5, 4};
    SortArray(one);
    EXPECT_EQ(one, (std::vector<int>{5, 4}));
    std::vector<int> none;
    SortArray(none);
    EXPECT_TRUE(none.empty());
}

// The predicate returns true when x's key is greater, and the expected order is ascending by
// character code ("A" and "B" before "a" and "b"). So the predicate says when the first of two
// elements must follow the second. The two "b" entries keep positions 1 before 4, which shows
// equal elements are not swapped.
TEST(SortArray, EqualElementsKeepTheirOrderAndTextsCompareByCodes) {
    using V = std::pair<std::string, int>;  // key, original position
    std::vector<V> v{{"", 0}, {"b", 1}, {"B", 2}, {"a", 3}, {"b", 4}, {"A", 5}};
    SortArray(v, [](const V& x, const V& y) { return x.first > y.first; });
    std::vector<int> order;
    for (const auto& e : v) order.push_back(e.second);
    EXPECT_EQ(order, (std::vector<int>{0, 5, 2, 3, 1, 4}));
}

// ---------------------------------------------------------------------------
// List routines

namespace {
// An in-memory list control. items pairs each text with its item data, and listIndex is -1 when
// nothing is selected; Clear restores -1. AddItem returns the new item's index. ItemData uses
// at(), so an index outside the list throws.
struct FakeList : IListControl {
    std::vector<std::pair<std::string, long>> items;
    int listIndex = -1;
    int ListCount() const override { return int(items.size()); }
    long ItemData(int i) const override { return items.at(i).second; }
    void Clear() override {
        items.clear();
        listIndex = -1;
    }
    int AddItem(const std::string& t, long d) override {
        items.emplace_back(t, d);
        return int(items.size()) - 1;
    }
    void SetListIndex(int i) override { listIndex = i; }
};
}  // namespace

// The "old" item must vanish, so the combo is cleared first. With the first argument true, a blank
// entry with data -1 comes first. Each non-empty name is then added with its position as data. The
// entry whose data equals the second argument is selected: code 3 is at index 2. The return value
// counts the named groups, here 2.
TEST(ListRoutines, FillTransGroupComboAddsNamedGroupsInCodeOrder) {
    const std::vector<std::string> names{"", "Fire", "", "Insects"};
    FakeList combo;
    combo.AddItem("old", 99);
    EXPECT_EQ(FillTransGroupCombo(true, 3, combo, names), 2);
    ASSERT_EQ(combo.items.size(), 3u);
    EXPECT_EQ(combo.items[0], (std::pair<std::string, long>{"", -1}));
    EXPECT_EQ(combo.items[1], (std::pair<std::string, long>{"Fire", 1}));
    EXPECT_EQ(combo.items[2], (std::pair<std::string, long>{"Insects", 3}));
    EXPECT_EQ(combo.listIndex, 2);

    // Without the blank entry, code 0 matches no item, so only the two named groups are added and
    // nothing is selected.
    EXPECT_EQ(FillTransGroupCombo(false, 0, combo, names), 2);
    EXPECT_EQ(combo.items.size(), 2u);
    EXPECT_EQ(combo.listIndex, -1);
    // A name list with only empty names, or no names at all, adds no group and returns 0. With the
    // blank entry on, the combo still holds that one entry.
    EXPECT_EQ(FillTransGroupCombo(false, 0, combo, {""}), 0);
    EXPECT_EQ(FillTransGroupCombo(true, 0, combo, {}), 0);
    EXPECT_EQ(combo.items.size(), 1u);
}

// The list is scanned from the top, so for data 3 the first match, index 1, wins over index 2.
// Data found nowhere gives -1.
TEST(ListRoutines, FindItemDataGivesTheFirstMatch) {
    FakeList list;
    list.AddItem("a", 7);
    list.AddItem("b", 3);
    list.AddItem("c", 3);
    EXPECT_EQ(FindItemData(3, list), 1);
    EXPECT_EQ(FindItemData(7, list), 0);
    EXPECT_EQ(FindItemData(4, list), -1);
}

// ---------------------------------------------------------------------------
// Window centring arithmetic

TEST(Centring, CenterFormPutsTheTopAtAThirdOfTheFreeHeight) {
    // The left is half the free width: (1000 - 400) / 2 = 300. The top comes from the free height,
    // as the test name states.
    WindowRect f{0, 0, 400, 200};
    CenterFormRect(f, 1000, 800);
    EXPECT_DOUBLE_EQ(f.Left, 300);
    EXPECT_DOUBLE_EQ(f.Top, 210);
    // A form larger than the screen is pinned at 0, 0 instead of going negative.
    WindowRect big{50, 50, 1200, 900};
    CenterFormRect(big, 1000, 800);
    EXPECT_DOUBLE_EQ(big.Left, 0);
    EXPECT_DOUBLE_EQ(big.Top, 0);
}

TEST(Centring, CenterFormOnFormKeepsTheChildOnTheScreen) {
    // Each row gives the parent rectangle, whether to centre horizontally and vertically, whether
    // the child may leave the screen, and the child's expected left and top. The screen is 1000 x
    // 600.
    struct Case {
        WindowRect parent;
        bool h, v, allowOff;
        double left, top;
    };
    const WindowRect child{5, 5, 200, 100};
    // For a 200 x 100 child on parent (100, 100, 400 x 300), left = 100 + (400 - 200) / 2 = 200,
    // and top works out to 200 the same way. An axis that is not centred keeps the child's 5. A
    // parent off the top-left gives -300, -200, which is clamped to 0, 0 unless leaving the screen
    // is allowed. A parent past the bottom-right gives 900, 700, clamped to 1000 - 200 = 800 and
    // 600 - 100 = 500.
    const Case cases[] = {
        {{100, 100, 400, 300}, true, true, false, 200, 200},
        {{100, 100, 400, 300}, true, false, false, 200, 5},
        {{100, 100, 400, 300}, false, true, false, 5, 200},
        {{-300, -200, 200, 100}, true, true, false, 0, 0},
        {{-300, -200, 200, 100}, true, true, true, -300, -200},
        {{900, 700, 200, 100}, true, true, false, 800, 500},
        {{900, 700, 200, 100}, true, true, true, 900, 700},
    };
    for (const auto& c : cases) {
        WindowRect r = child;
        CenterFormOnFormRect(c.parent, r, c.h, c.v, c.allowOff, 1000, 600);
        EXPECT_DOUBLE_EQ(r.Left, c.left);
        EXPECT_DOUBLE_EQ(r.Top, c.top);
    }
}

// Only the container's size counts, not its position 5000, 7000: left = (6240 - 1215) / 2 =
// 2512.5, and the top stays put because vertical centring is off.
TEST(Centring, CenterFormOnControlUsesOnlyTheContainersSize) {
    const WindowRect box{5000, 7000, 6240, 1860};
    WindowRect ok{0, 1320, 1215, 375};
    CenterFormOnControlRect(box, ok, true, false, false);
    EXPECT_DOUBLE_EQ(ok.Left, 2512.5);
    EXPECT_DOUBLE_EQ(ok.Top, 1320);

    // A child wider and taller than the container centres to (6240 - 8000) / 2 = -880 and (1860 -
    // 3000) / 2 = -570. That result stands only when the last argument allows it; otherwise it is
    // clamped to 0.
    WindowRect wide{0, 0, 8000, 3000};
    CenterFormOnControlRect(box, wide, true, true, false);
    EXPECT_DOUBLE_EQ(wide.Left, 0);
    EXPECT_DOUBLE_EQ(wide.Top, 0);
    CenterFormOnControlRect(box, wide, true, true, true);
    EXPECT_DOUBLE_EQ(wide.Left, -880);
    EXPECT_DOUBLE_EQ(wide.Top, -570);
}
