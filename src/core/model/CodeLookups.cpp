/*
 * Keeps the model's code tables. Transition-type and cover-type codes sit in two-row tables: row 0
 * holds the code, row 1 its internal number, and columns start at 1. State classes use a code
 * table plus a parts table holding (class number, cover, stage) in each column. Name arrays are
 * indexed by number. All state lives in model(), and these functions read it or grow it in place.
 * Lookups scan columns in order and return the first match, or -1 or "" when there is none; class
 * letters and names turn numbers into display text and back.
 */
#include "core/model/CodeLookups.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/model/Model.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"

namespace {

// Throws Overflow with the caller's name instead of letting the cast wrap, because internal
// numbers and class numbers are stored as 16-bit values.
int16_t ToI16(long v, const char* where) {
    if (v < INT16_MIN || v > INT16_MAX) throw KelvoError(kelvo_err::Overflow, where, "Overflow");
    return static_cast<int16_t>(v);
}

// Appends code and the next internal number to a (0 code | 1 number, i) table.
int16_t AddCode(MArray<Var, 2>& table, const std::string& Code, const char* where) {
    // A negative upper bound counts as no columns, so the first code gets FirstInternalNumber;
    // each later one gets the last column's number plus one, e.g. a last number of 1002 gives
    // 1003.
    const int n = std::max(table.UBound(2), 0);
    long number = FirstInternalNumber;
    if (n > 0) number = static_cast<long>(table(1, n).toNumber()) + 1;
    // Converted before the table grows, so an overflow leaves the table unchanged.
    const int16_t num = ToI16(number, where);
    table.RedimPreserve(1, n + 1);
    table(0, n + 1) = Var(Code);
    table(1, n + 1) = Var(num);
    return num;
}

// Only a text cell can match; a cell holding a number never equals a code, even when its text
// would.
bool CodeIs(const Var& v, const std::string& code) { return v.isText() && v.text() == code; }
bool NumberIs(const Var& v, int number) { return v.isNumber() && v.number() == number; }

int16_t NumberByCode(const MArray<Var, 2>& table, int last, const std::string& Code) {
    // last is a count kept elsewhere; clamping it keeps the scan inside the table when that count
    // is larger than the number of columns.
    last = std::min(last, table.UBound(2));
    for (int i = 1; i <= last; ++i)
        if (CodeIs(table(0, i), Code)) return static_cast<int16_t>(table(1, i).toNumber());
    return -1;
}

std::string CodeByNumber(const MArray<Var, 2>& table, int16_t Number) {
    for (int i = 1; i <= table.UBound(2); ++i)
        if (NumberIs(table(1, i), Number)) return table(0, i).toText();
    return "";
}

// Strips spaces only, not tabs: "  AB " gives "AB" and an all-blank string gives "".
std::string Trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

}  // namespace

std::string StrNum(long n) {
    std::string s = std::to_string(n);
    // 5 gives " 5" and -3 gives "-3".
    if (n >= 0) s.insert(s.begin(), ' ');
    return s;
}

int16_t AddTransTypeCode(const std::string& Code) {
    return AddCode(model().gTransTypeCodes, Code, "AddTransTypeCode");
}

int16_t AddCoverTypeCode(const std::string& Code) {
    return AddCode(model().gCoverTypeCodes, Code, "AddCoverTypeCode");
}

int16_t GetTransTypeNumber(const std::string& Code) {
    const Model& m = model();
    return NumberByCode(m.gTransTypeCodes, m.gNumTransTypes, Code);
}

std::string GetTransTypeCode(int16_t Number) { return CodeByNumber(model().gTransTypeCodes, Number); }

int16_t GetCoverTypeNumber(std::string& Code) {
    // Trimmed in place, so the caller also ends up with the code exactly as it was looked up.
    Code = Trimmed(Code);
    const Model& m = model();
    return NumberByCode(m.gCoverTypeCodes, m.gCoverTypeIndex(CoverTypeCountSlot), Code);
}

std::string GetCoverTypeCode(int16_t Number) { return CodeByNumber(model().gCoverTypeCodes, Number); }

int16_t SetClassDictEntry(const std::string& Code, int16_t Index) {
    auto& t = model().gStateClassCodes;
    const int n = std::max(t.UBound(2), 0);
    // Index may rewrite any existing column from 0 up, or add exactly one new column; with 5
    // columns, 6 grows the table and 7 ends the program.
    if (Index > n + 1 || Index < 0) {
        // Callers number classes consecutively; anything else is a bug that
        // would corrupt the class table.
        MsgBox("Wrong dictionary index", mb::Critical, "Debug");
        // The process ends here without throwing, so no caller gets a chance to recover.
        std::exit(EXIT_FAILURE);
    }
    if (Index == n + 1) t.RedimPreserve(1, n + 1);
    const int16_t number = ToI16(Index + ClassNumberOffset, "SetClassDictEntry");
    t(0, Index) = Var(Code);
    t(1, Index) = Var(number);
    return number;
}

void SetClassParts(int16_t ClassNumber, int16_t CoverType, int16_t Stage, int16_t Index) {
    auto& t = model().gStateClassParts;
    // The table only grows; RedimPreserve keeps the existing columns.
    if (Index > t.UBound(2)) t.RedimPreserve(2, Index);
    t.at(0, Index) = ClassNumber;
    t(1, Index) = CoverType;
    t(2, Index) = Stage;
}

int16_t GetClassNumber(const std::string& Code) {
    const auto& t = model().gStateClassCodes;
    return NumberByCode(t, t.UBound(2), Code);
}

int16_t FindStateClass(int16_t ClassNumber, const std::string& Code) {
    const Model& m = model();
    // A non-empty Code takes precedence and ClassNumber is then ignored; both branches return a
    // column index, not a class number.
    if (!Code.empty()) {
        for (int i = 1; i <= m.gStateClassCodes.UBound(2); ++i)
            if (CodeIs(m.gStateClassCodes(0, i), Code)) return static_cast<int16_t>(i);
        return -1;
    }
    for (int i = 1; i <= m.gStateClassParts.UBound(2); ++i)
        if (m.gStateClassParts(0, i) == ClassNumber) return static_cast<int16_t>(i);
    return -1;
}

int16_t FindStateClassByParts(int16_t CoverType, int16_t Stage) {
    const auto& t = model().gStateClassParts;
    for (int i = 1; i <= t.UBound(2); ++i)
        if (t(1, i) == CoverType && t(2, i) == Stage) return static_cast<int16_t>(i);
    return -1;
}

int16_t GetClassNumberByParts(int16_t CoverType, int16_t Stage) {
    const int16_t i = FindStateClassByParts(CoverType, Stage);
    // Row 0 of the found column holds the class number.
    return i < 0 ? int16_t(-1) : model().gStateClassParts(0, i);
}

std::string StateClassCode(int16_t Stage, const std::string& CoverCode) {
    return std::to_string(Stage) + CoverCode;
}

// Keeps stage 1 with cover "2PP" apart from stage 12 with cover "PP": they become "1\x1f2PP" and
// "12\x1fPP".
std::string StateClassKey(const std::string& StageCode, const std::string& CoverCode) {
    // The unit separator cannot appear in a code typed or read from a file.
    return StageCode + '\x1f' + CoverCode;
}

std::string StateClassKey(int16_t Stage, const std::string& CoverCode) {
    return StateClassKey(std::to_string(Stage), CoverCode);
}

std::string NumberToLetters(int16_t Index) {
    // Adding 64 maps 1 to 'A'. For 480, q is 479 / 26 = 18, giving 'R', and 480 - 468 = 12 gives
    // 'L'; dividing Index - 1 makes 52 give q = 1 and 26, so "AZ" rather than "B@".
    if (Index <= 26) return std::string(1, static_cast<char>(Index + 64));
    const int q = (Index - 1) / 26;
    std::string s;
    s += static_cast<char>(q + 64);
    s += static_cast<char>(Index - 26 * q + 64);
    return s;
}

int16_t LettersToNumber(const std::string& Letters) {
    long n = 0;
    for (unsigned char ch : Letters) {
        // Each letter is a base-26 digit from 1 to 26, so "AA" is 1 * 26 + 1 = 27.
        n = n * 26 + (static_cast<long>(ch) - 64);
        // Checked inside the loop, so a long string returns 0 as soon as it passes MaxClassSlots
        // and n can never overflow.
        if (n > MaxClassSlots) return 0;
    }
    // "" leaves n at 0.
    if (n < 1) return 0;
    return static_cast<int16_t>(n);
}

std::string GetDistName(int16_t Number) {
    const Model& m = model();
    // The range is checked before gTransTypeIndex is indexed; an index entry of 0, or one past the
    // names table, means there is no such type.
    if (Number < 0 || Number > MaxDistCode) return "UnknownCode";
    const int t = m.gTransTypeIndex(Number);
    if (t <= 0 || t > m.gTransTypeNames.UBound(1)) return "UnknownCode";
    return m.gTransTypeNames(t);
}

void ClearCoverTypeNames() { model().gCoverTypeNames.Fill(""); }
void ClearCoverTypeAbbrevs() { model().gCoverTypeAbbrevs.Fill(""); }
void ClearStageNames() { model().gStageNames.Fill(""); }

void SetCoverTypeName(int16_t n, const std::string& Name) { model().gCoverTypeNames.at(n) = Name; }
void SetCoverTypeAbbrev(int16_t n, const std::string& Abbrev) {
    model().gCoverTypeAbbrevs.at(n) = Abbrev;
}
void SetStageName(int16_t n, const std::string& Name) { model().gStageNames.at(n) = Name; }

std::string GetCoverTypeName(int16_t n) {
    const auto& t = model().gCoverTypeNames;
    if (!t.InRange(n) || t(n).empty()) return "UndefinedType";
    return t(n);
}

std::string GetCoverTypeAbbrev(int16_t n) {
    const auto& t = model().gCoverTypeAbbrevs;
    // An unnamed cover 3 shows as " 3".
    if (!t.InRange(n) || t(n).empty()) return StrNum(n);
    return t(n);
}

std::string GetStageName(int16_t n) {
    const auto& t = model().gStageNames;
    // Out of range gives "", while an in-range stage with no stored name gives "UnknownStage".
    if (n < 1 || n > MaxStructuralStages || !t.InRange(n)) return "";
    return t(n).empty() ? "UnknownStage" : t(n);
}

std::string FormatDBDate(const std::tm& Value) {
    char buf[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets; the # delimiters make the
    // text a date literal.
    std::snprintf(buf, sizeof buf, "#%04d-%02d-%02d %02d:%02d:%02d#", Value.tm_year + 1900, Value.tm_mon + 1,
                  Value.tm_mday, Value.tm_hour, Value.tm_min, Value.tm_sec);
    return buf;
}
