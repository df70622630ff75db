/*
 * Tests for the code tables and lookups. Transition, cover and state class codes get numbers from
 * 1000 in the order added. Searches stop at each table's own count and return -1 or empty text
 * when nothing matches. Class letters convert to slot numbers and back, and names fall back to
 * fixed placeholder texts. Cover type lookups trim the passed string in place, and class entries
 * are kept both as code text and as numeric parts.
 */
#include "core/model/CodeLookups.h"
#include "model_fixture.h"

class LookupTest : public ModelTest {};

// Adding never checks for an existing code, so the second FIRE becomes 1002 while the lookup
// returns the first match, 1000.
TEST_F(LookupTest, CodesGetNumbersFrom1000InTheOrderAdded) {
    EXPECT_EQ(AddTransTypeCode("FIRE"), 1000);
    EXPECT_EQ(AddTransTypeCode("WIND"), 1001);
    EXPECT_EQ(AddTransTypeCode("FIRE"), 1002);  // no check for an existing code
    m.gNumTransTypes = 3;
    EXPECT_EQ(GetTransTypeNumber("FIRE"), 1000);
    EXPECT_EQ(GetTransTypeNumber("WIND"), 1001);
    EXPECT_EQ(GetTransTypeCode(1002), "FIRE");
    EXPECT_EQ(AddCoverTypeCode("PP"), 1000);  // each table numbers on its own
}

TEST_F(LookupTest, AbsentCodesAndNumbersGiveMinusOneAndEmpty) {
    EXPECT_EQ(GetTransTypeNumber("FIRE"), -1);  // column 0 only
    EXPECT_EQ(GetTransTypeCode(1000), "");
    std::string cx = "CX";
    EXPECT_EQ(GetCoverTypeNumber(cx), -1);
    EXPECT_EQ(GetCoverTypeCode(1000), "");
    EXPECT_EQ(GetClassNumber("1PP"), -1);
    EXPECT_EQ(FindStateClass(1000, ""), -1);
    EXPECT_EQ(FindStateClass(0, "1PP"), -1);
    EXPECT_EQ(FindStateClassByParts(1000, 1), -1);
    EXPECT_EQ(GetClassNumberByParts(1000, 1), -1);
}

// GetTransTypeNumber scans only the first gNumTransTypes entries, while GetTransTypeCode reads by
// number whatever the count.
TEST_F(LookupTest, TransTypeNumberSearchStopsAtTheTypeCount) {
    AddTransTypeCode("FIRE");
    AddTransTypeCode("WIND");
    m.gNumTransTypes = 1;
    EXPECT_EQ(GetTransTypeNumber("WIND"), -1);
    EXPECT_EQ(GetTransTypeCode(1001), "WIND");
    m.gNumTransTypes = 50;  // a count beyond the table does not read past it
    EXPECT_EQ(GetTransTypeNumber("nope"), -1);
}

TEST_F(LookupTest, CodesCompareExactly) {
    AddTransTypeCode("FIRE");
    m.gNumTransTypes = 1;
    EXPECT_EQ(GetTransTypeNumber("FIRE "), -1);
    EXPECT_EQ(GetTransTypeNumber("fire"), -1);
    AddCoverTypeCode("CX");
    AddCoverTypeCode("cx");
    // The cover type count is kept in gCoverTypeIndex at CoverTypeCountSlot and must be raised by
    // hand before searches can see the added codes.
    m.gCoverTypeIndex(CoverTypeCountSlot) = 2;
    std::string code = " CX ";
    EXPECT_EQ(GetCoverTypeNumber(code), 1000);
    EXPECT_EQ(code, "CX");  // trimmed in place
    code = "cx";
    EXPECT_EQ(GetCoverTypeNumber(code), 1001);
}

TEST_F(LookupTest, CoverTypeSearchStopsAtTheCoverTypeCount) {
    AddCoverTypeCode("CX");
    std::string code = "CX";
    EXPECT_EQ(GetCoverTypeNumber(code), -1);  // count (element 999) still 0
    EXPECT_EQ(GetCoverTypeCode(1000), "CX");
}

// SetClassDictEntry returns 999 + index and overwrites an existing index, dropping the old code.
// SetClassParts takes a class number, cover, stage and index, and grows the parts table when the
// index is one past its end.
TEST_F(LookupTest, ClassEntries) {
    EXPECT_EQ(SetClassDictEntry("AB", 1), 1000);
    EXPECT_EQ(GetClassNumber("AB"), 1000);
    EXPECT_EQ(FindStateClass(4711, "AB"), 1);
    EXPECT_EQ(SetClassDictEntry("CD", 2), 1001);
    EXPECT_EQ(SetClassDictEntry("EF", 1), 1000);  // overwrite keeps the size
    EXPECT_EQ(m.gStateClassCodes.UBound(2), 2);
    EXPECT_EQ(GetClassNumber("AB"), -1);
    SetClassParts(1000, 1003, 12, 1);
    SetClassParts(1002, 1004, 7, 3);  // grows the table
    EXPECT_EQ(m.gStateClassParts.UBound(2), 3);
    EXPECT_EQ(m.gStateClassParts(0, 1), 1000);
    EXPECT_EQ(FindStateClass(1000, ""), 1);
    EXPECT_EQ(FindStateClass(1002, ""), 3);
}

// Index 3 is past the next free slot of an empty table, and the program exits with EXIT_FAILURE,
// checked in a child process.
TEST_F(LookupTest, WrongClassIndexEndsTheProgram) {
    EXPECT_EXIT(SetClassDictEntry("X", 3), ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

TEST_F(LookupTest, CollidingClassCodesStayDistinctThroughTheirParts) {
    // Stage 1 + cover "2PP" and stage 12 + cover "PP" both read "12PP".
    AddCoverTypeCode("2PP");  // 1000
    AddCoverTypeCode("PP");   // 1001
    EXPECT_EQ(StateClassCode(1, "2PP"), "12PP");
    EXPECT_EQ(StateClassCode(12, "PP"), "12PP");
    SetClassDictEntry(StateClassCode(1, "2PP"), 1);
    SetClassParts(1000, 1000, 1, 1);
    SetClassDictEntry(StateClassCode(12, "PP"), 2);
    SetClassParts(1001, 1001, 12, 2);
    EXPECT_EQ(FindStateClassByParts(1000, 1), 1);
    EXPECT_EQ(FindStateClassByParts(1001, 12), 2);
    EXPECT_EQ(GetClassNumberByParts(1001, 12), 1001);
    // The key keeps stage and cover apart, so the two colliding texts get different keys, and a
    // stage given as a number or as text yields the same key.
    EXPECT_NE(StateClassKey(1, "2PP"), StateClassKey(12, "PP"));
    EXPECT_EQ(StateClassKey(12, "PP"), StateClassKey("12", "PP"));
    // The stored code text is kept as documented.
    EXPECT_EQ(m.gStateClassCodes(0, 2), Variant("12PP"));
}

// Letters count in base 26 with no zero digit: A is 1, Z is 26 and AA is 27. RL is 18 * 26 + 12 =
// 480.
TEST(ClassLetters, RoundTripOverEveryClassSlot) {
    const std::pair<int, const char*> cases[] = {
        {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {480, "RL"}};
    for (auto [n, s] : cases) {
        EXPECT_EQ(NumberToLetters(static_cast<int16_t>(n)), s);
        EXPECT_EQ(LettersToNumber(s), n);
    }
    for (int n = 1; n <= MaxClassSlots; ++n)
        ASSERT_EQ(LettersToNumber(NumberToLetters(static_cast<int16_t>(n))), n) << n;
    EXPECT_EQ(NumberToLetters(702), "ZZ");
}

// NumberToLetters still converts 481, but LettersToNumber returns 0 above MaxClassSlots and for
// empty or non-letter input. "a" gives 'a' - 'A' + 1 = 33.
TEST(ClassLetters, LettersBeyondTheClassSlotsAreRefused) {
    EXPECT_EQ(NumberToLetters(481), "RM");
    for (const char* s : {"RM", "ZZ", "AAA", "ZZZZZZZZ", "", "@", "0"})
        EXPECT_EQ(LettersToNumber(s), 0) << s;
    EXPECT_EQ(LettersToNumber("a"), 33);  // case is taken as it is
}

// Lookups fall back to UnknownCode, UndefinedType and UnknownStage. A missing abbreviation falls
// back to the number as text, with a leading space for non-negative numbers. The setters throw
// KelvoError outside their range.
TEST_F(LookupTest, NamesOfTypesCoverTypesAndStages) {
    m.gNumTransTypes = 1;
    m.gTransTypeNames.Redim(1);
    m.gTransTypeNames(1) = "Fire";
    m.gTransTypeIndex(1000) = 1;
    EXPECT_EQ(GetDistName(1000), "Fire");
    EXPECT_EQ(GetDistName(1001), "UnknownCode");
    EXPECT_EQ(GetDistName(-5), "UnknownCode");
    EXPECT_EQ(GetDistName(20000), "UnknownCode");

    SetCoverTypeName(1000, "Ponderosa pine");
    SetCoverTypeAbbrev(1000, "PP");
    EXPECT_EQ(GetCoverTypeName(1000), "Ponderosa pine");
    EXPECT_EQ(GetCoverTypeAbbrev(1000), "PP");
    EXPECT_EQ(GetCoverTypeName(1001), "UndefinedType");
    EXPECT_EQ(GetCoverTypeName(-1), "UndefinedType");
    EXPECT_EQ(GetCoverTypeAbbrev(1001), " 1001");
    EXPECT_EQ(GetCoverTypeAbbrev(-3), "-3");
    ClearCoverTypeNames();
    ClearCoverTypeAbbrevs();
    EXPECT_EQ(GetCoverTypeName(1000), "UndefinedType");
    EXPECT_EQ(GetCoverTypeAbbrev(1000), " 1000");

    SetStageName(3, "Pole");
    EXPECT_EQ(GetStageName(3), "Pole");
    EXPECT_EQ(GetStageName(4), "UnknownStage");
    ClearStageNames();
    EXPECT_EQ(GetStageName(3), "UnknownStage");
    EXPECT_THROW(SetStageName(100, "x"), KelvoError);
    EXPECT_THROW(SetCoverTypeName(-1, "x"), KelvoError);
}

// tm_year counts from 1900 and tm_mon from 0, so month 11 prints as 12; the result is a date
// literal between # signs.
TEST(DBDate, JetLiteral) {
    std::tm t{};
    t.tm_year = 2010 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 2;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    EXPECT_EQ(FormatDBDate(t), "#2010-12-02 14:05:09#");
}
