#pragma once
// Text layouts shared by every file the program reads and writes.
//
// Writing: TextWriter builds lines in the print layout (items, print zones,
// Tab(n), numbers with a blank before and after), in the write layout
// (comma-separated, quoted texts, #TRUE#/#FALSE#) and as raw CSV text.
// Numbers are always written with "." and never through the user's locale.
//
// Reading: TextReader gives line input and field input over a file or a
// text and keeps the line number for error messages; Val, CInt, CLng and
// BoolFromText turn texts into values the way the old runtime did.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textio {

// Runtime error numbers raised here besides those of kelvo_error.h.
constexpr long kInvalidProcedureCall = 5;

// ---------------------------------------------------------------------------
// Number texts

// Room that every *ToChars function below needs at `out`.
constexpr std::size_t kNumberTextMax = 32;

// Bare decimal text of a number: shortest form with at most 7 (single) or
// 15 (double) significant digits, "." as the point, no 0 before the point
// (.5, -.5), exponent form from 10^7 (single) / 10^15 (double) up and below
// 10^-4 (1.234568E+07, 1E-05); negative zero gives "0". Returns the end.
char* SingleToChars(char* out, float v);
char* DoubleToChars(char* out, double v);
char* IntToChars(char* out, long long v);

std::string SingleText(float v);
std::string DoubleText(double v);
std::string IntText(long long v);

// The general number-to-text conversion (CStr of a double): the bare text
// with a 0 before the point ("0.5", "-0.25"); prompts compare typed numbers
// with it.
std::string CStrDouble(double v);

// Str form: a blank before a number that is not negative (" .5", " 0", "-2").
std::string StrSingle(float v);
std::string StrDouble(double v);
std::string StrInt(long long v);

// Appends the bare text (the number text of the comma-separated files).
void AppendSingle(std::string& out, float v);
void AppendDouble(std::string& out, double v);
void AppendInt(std::string& out, long long v);

// ---------------------------------------------------------------------------
// Writing

// Builds text in memory, or in front of a file opened with Open(). Lines
// end with CR LF. For a file, completed lines are handed to the file in
// large blocks; Close() (or the destructor) writes the rest.
class TextWriter {
public:
    TextWriter() = default;
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // Opens the file for output (emptied) or for appending. Raises
    // KelvoError 76 (path not found) or 75 (path/file access error).
    void Open(const std::filesystem::path& path, bool append = false);
    // Writes what is pending and closes the file; raises KelvoError 75
    // when the data cannot be written. Harmless when nothing is open.
    void Close();
    bool IsOpen() const { return file_ != nullptr; }

    // In-memory use: everything written so far (for a file: what is pending).
    const std::string& str() const { return buf_; }
    std::string Take();

    // Column (from 1) where the next character goes.
    int Column() const { return column_; }

    // Print layout. Items follow each other directly (the ";" of a print
    // list); Zone() is the ",": it moves to the next print zone (columns 1,
    // 15, 29, ...) strictly after the current column.
    TextWriter& Text(std::string_view s);
    TextWriter& Int(long long v);          // " 5 ", "-5 "
    TextWriter& Single(float v);           // " .5 ", "-1.5 "
    TextWriter& Double(double v);
    TextWriter& Bool(bool v);              // "True" / "False"
    TextWriter& Zone();
    TextWriter& Tab(int column);           // next line when already past it
    TextWriter& Spaces(int n);
    TextWriter& EndLine();                 // CR LF

    // Write layout: fields separated by commas, texts quoted, numbers bare,
    // #TRUE#/#FALSE#; WriteEnd() ends the line with CR LF.
    TextWriter& WriteText(std::string_view s);
    TextWriter& WriteInt(long long v);
    TextWriter& WriteSingle(float v);
    TextWriter& WriteDouble(double v);
    TextWriter& WriteBool(bool v);
    TextWriter& WriteEnd();

    // Raw text and bare numbers (comma-separated files build their own
    // separators with these).
    TextWriter& Raw(std::string_view s);
    TextWriter& Raw(char c);
    TextWriter& RawInt(long long v);
    TextWriter& RawSingle(float v);
    TextWriter& RawDouble(double v);
    TextWriter& Quoted(std::string_view s);  // "s"

private:
    void AppendNumberPrint(const char* text, const char* end, bool negative);
    void WriteSeparator();
    void AdvanceColumn(std::string_view s);
    void FlushIfLarge();
    void FlushBuffer();

    std::string buf_;
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    int column_ = 1;
    bool writeFieldOpen_ = false;  // a write-layout field stands on this line
};

// ---------------------------------------------------------------------------
// Reading

// One field of a line as InputLineFields reads it, with where it stands in
// the text (offsets for CharacterAt).
struct LineField {
    std::string text;        // quotes dropped; an unquoted field without blanks around it
    std::size_t at = 0;      // the field's first character (its opening quote)
    std::size_t textAt = 0;  // the character that is text[0]
    std::size_t end = 0;     // just past the field (its closing quote)
    bool quoted = false;
    bool closed = true;      // false: no quote closes the quoted field on its line
};

// True when InputLineFields gives text back whole from a field that holds
// it in quotes: it holds no line break and no quote followed, after blanks,
// by a comma.
bool QuotedFieldCarries(std::string_view text);

// Sequential reader over a whole text. Line ends CR LF, LF and a lone CR all
// end a line. Reading past the end raises KelvoError 62.
class TextReader {
public:
    explicit TextReader(std::string text, std::string fileName = "");
    // Reads the whole file. Raises KelvoError 53 (file not found) or 75.
    static TextReader FromFile(const std::filesystem::path& path);

    bool Eof() const { return pos_ >= text_.size(); }

    // Line input: the rest of the current line, without its line end.
    std::string LineInput();

    // Field input into a text: leading blanks skipped; a quoted field runs to
    // its closing quote (quotes dropped); otherwise up to a comma or the line
    // end, trailing blanks removed. A comma or line end after the field is
    // consumed.
    std::string InputText();
    // Field input into a number: the field ends at a blank, a comma or the
    // line end; its value as Val reads it.
    double InputNumber();
    // The text of such a number field, for callers that check it.
    std::string InputNumberText();
    // Field input into a 16-bit integer / Boolean (CInt / BoolFromText of
    // the field).
    int16_t InputInt();
    bool InputBool();
    // Field input of a count of records that follow: a whole number from 0
    // to `limit`. Raises KelvoError 13 when the field is not a number and 9,
    // naming the count and its line, when it is out of range. Callers limit
    // counts by what the rest of the text can hold (BytesLeft, LinesLeft)
    // before anything is sized by them.
    int InputCount(long long limit);

    // The fields of the current line, read where a quoted text may hold
    // quotes: a quoted field runs from its opening quote to the first quote
    // that is followed, after blanks, by a comma or the line end; an
    // unquoted one up to a comma or the line end, without blanks around it.
    // A blank line holds no field. Moves to the next line.
    void InputLineFields(std::vector<LineField>& fields);
    // The character (from 1) of its line that stands at text offset `at`.
    // A text that is all valid UTF-8 counts a character of several bytes
    // once; any other (a Windows-1252 file) counts each byte.
    int CharacterAt(std::size_t at) const;

    // What is left of the text from the current position.
    std::size_t BytesLeft() const { return text_.size() - pos_; }
    // Lines left, the current one included (0 at the end).
    long long LinesLeft() const;

    // Line (from 1) that held the last item read; the current line before
    // anything was read.
    int LineNumber() const { return lastLine_; }
    const std::string& FileName() const { return fileName_; }

private:
    void SkipBlanks();
    void SkipFieldEnd();
    bool AtLineEnd() const;
    void ConsumeLineEnd();
    void RequireData();

    std::string text_;
    std::string fileName_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int lastLine_ = 1;
    mutable long long totalLines_ = -1;  // counted on first use
    mutable int utf8_ = -1;              // whether text_ is UTF-8, found on first use
};

// ---------------------------------------------------------------------------
// Values from text

// The number that starts the text once every blank, tab and line feed is
// removed ("0  999  0" gives 9990): sign, digits, point and exponent (E or
// D) as far as they go; 0 when no number starts the text. Raises KelvoError
// 6 when the value is beyond double range.
double Val(std::string_view text);

// True when the whole text, without surrounding blanks, is one decimal
// number: optional sign, digits with at most one point, optional exponent.
bool IsNumberText(std::string_view text);

// A count given by `field` of line `line`: a whole number from 0 to
// `limit`; raises what TextReader::InputCount raises.
int CountValue(std::string_view field, long long limit, int line);

// Whole number by rounding to nearest, a half to the even neighbour;
// KelvoError 6 (overflow) outside the type's range.
int16_t CInt(double v);
int32_t CLng(double v);

// "True"/"False" in any letter case (also #TRUE#/#FALSE#), or a number
// (0 false, any other true). Anything else raises KelvoError 13.
bool BoolFromText(std::string_view text);

// ---------------------------------------------------------------------------
// Files

// The entry of `folder` whose name equals `name` without regard to letter
// case; an exact match wins. std::nullopt when there is none.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    std::string_view name);
// `path` itself when it exists, else its file name looked up without regard
// to case in its folder; std::nullopt when neither exists.
std::optional<std::filesystem::path> ResolvePathNoCase(const std::filesystem::path& path);

}  // namespace textio
