/*
 * Specifies textio, the text layer for the program's data files. Numbers become their shortest
 * text of up to 7 (single) or 15 (double) significant digits, with no zero before the point and a
 * two-digit E exponent. TextWriter lays items out in 14-column print zones, tab columns and CRLF
 * lines, in memory or in a file, and also has comma-separated write forms. TextReader reads lines
 * and fields with line numbers and character positions. Val, CInt, CLng, BoolFromText and the
 * case-blind file lookup are checked too, with errors seen as KelvoError numbers.
 */
#include "platform/textio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/kelvo_error.h"
#include "support/test_support.h"

using namespace textio;

namespace {

// Returns the number of the KelvoError the call throws, or 0 when it throws none; other exceptions
// propagate.
long ErrorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const KelvoError& e) {
        return e.number;
    }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Number texts

struct SingleCase {
    float value;
    const char* text;
};

TEST(NumberText, SinglePrecisionShortestFormUpToSevenDigits) {
    // Fixed form is used while the rounded value has at most 7 integer digits and is not below
    // 0.0001, so .0001 stays fixed and 0.00001 becomes 1E-05; -0 prints as 0 and values below 1
    // lose the leading zero.
    const SingleCase cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {1.0f, "1"},
        {-2.0f, "-2"},
        {100.0f, "100"},
        {0.5f, ".5"},
        {-0.5f, "-.5"},
        {0.75f, ".75"},
        {1.1f, "1.1"},
        {1.2345f, "1.2345"},
        {0.1f, ".1"},
        {1.0f / 3.0f, ".3333333"},
        {2.0f / 3.0f, ".6666667"},
        {-1234.5f, "-1234.5"},
        {123456.7f, "123456.7"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        // 7 digits reached: exponent form with a capital E and two digits.
        {10000000.0f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {-12345678.0f, "-1.234568E+07"},
        {9999999.5f, "1E+07"},       // no such single: it is 10000000
        {99999992.0f, "9.999999E+07"},
        {99999.99609375f, "100000"},  // rounding to 7 digits adds a digit
        {-99999.99609375f, "-100000"},
        {0.99999994f, ".9999999"},
        {3.4e38f, "3.4E+38"},
        {0.0004f, ".0004"},
        {0.0001f, ".0001"},
        {0.00001f, "1E-05"},
        {0.000012345f, "1.2345E-05"},
        {-1.5e-7f, "-1.5E-07"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
    };
    // Both entry points are checked: SingleText returns the text and AppendSingle adds the same
    // text after what the string already holds.
    for (const auto& c : cases) {
        EXPECT_EQ(SingleText(c.value), c.text) << "value " << c.value;
        std::string appended = "x";
        AppendSingle(appended, c.value);
        EXPECT_EQ(appended, std::string("x") + c.text);
    }
}

struct DoubleCase {
    double value;
    const char* text;
};

TEST(NumberText, DoublePrecisionShortestFormUpToFifteenDigits) {
    // Same rules at 15 digits: 0.1 + 0.2 is 0.30000000000000004, which rounds to .300000000000000
    // and drops its trailing zeros to give .3.
    const DoubleCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.5, ".5"},
        {-0.05, "-.05"},
        {1.234, "1.234"},
        {2.718, "2.718"},
        {0.1 + 0.2, ".3"},
        {1.0 / 3.0, ".333333333333333"},
        {1.2345678901234567, "1.23456789012346"},
        {123456789012345.6, "123456789012346"},
        {999999999999999.0, "999999999999999"},
        {10000000.0, "10000000"},
        {1e15, "1E+15"},
        {999999999999999.9, "1E+15"},  // rounds up into the exponent form
        {0.9999999999999999, "1"},
        {0.09999999999999999, ".1"},
        {1.5e100, "1.5E+100"},
        {-1e-300, "-1E-300"},
        {0.0001, ".0001"},
        {0.00001, "1E-05"},
        {1.234e-5, "1.234E-05"},
    };
    for (const auto& c : cases) EXPECT_EQ(DoubleText(c.value), c.text) << "value " << c.value;
}

TEST(NumberText, WholeNumbers) {
    // IntText writes no blank before a non-negative number, unlike StrInt below.
    EXPECT_EQ(IntText(0), "0");
    EXPECT_EQ(IntText(-32768), "-32768");
    EXPECT_EQ(IntText(2147483647), "2147483647");
}

TEST(NumberText, StrFormPutsABlankBeforeNonNegativeNumbers) {
    // The Str forms reserve a leading blank where a minus sign would go, and -0 counts as
    // non-negative.
    EXPECT_EQ(StrSingle(0.5f), " .5");
    EXPECT_EQ(StrSingle(0.0f), " 0");
    EXPECT_EQ(StrSingle(-0.0f), " 0");
    EXPECT_EQ(StrSingle(-2.0f), "-2");
    EXPECT_EQ(StrDouble(-0.25), "-.25");
    EXPECT_EQ(StrDouble(1e20), " 1E+20");
    EXPECT_EQ(StrInt(7), " 7");
    EXPECT_EQ(StrInt(-7), "-7");
}

TEST(NumberText, GeneralConversionKeepsTheZeroBeforeThePoint) {
    // CStrDouble uses the same digits and exponent as DoubleText but keeps the zero before the
    // point: 0.5 is 0.5.
    EXPECT_EQ(CStrDouble(0.5), "0.5");
    EXPECT_EQ(CStrDouble(-0.25), "-0.25");
    EXPECT_EQ(CStrDouble(2.5), "2.5");
    EXPECT_EQ(CStrDouble(0), "0");
    EXPECT_EQ(CStrDouble(1e20), "1E+20");
    EXPECT_EQ(CStrDouble(-1e-7), "-1E-07");
}

// Reading the text back gives the value rounded to 7 / 15 significant
// digits, for values over the whole range.
TEST(NumberText, ReadsBackAsTheValueRoundedToItsDigits) {
    // A fixed seed makes every run check the same 20000 values.
    std::mt19937_64 gen(12345);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    for (int i = 0; i < 20000; ++i) {
        // Double magnitudes reach from about 1E-40 to 1E+41; for floats the exponent is reduced by
        // % 30 to -29 through 29.
        const double d = mantissa(gen) * std::pow(10.0, exponent(gen));
        char ref[64];
        // %.14e prints one digit before the point and 14 after, 15 significant digits, so strtod
        // gives d rounded to 15 digits, the value DoubleText's text must read back as.
        std::snprintf(ref, sizeof ref, "%.14e", d);
        EXPECT_EQ(Val(DoubleText(d)), std::strtod(ref, nullptr)) << DoubleText(d);

        const float f = static_cast<float>(mantissa(gen) * std::pow(10.0, exponent(gen) % 30));
        // %.6e gives the 7 significant digits SingleText keeps.
        std::snprintf(ref, sizeof ref, "%.6e", static_cast<double>(f));
        EXPECT_EQ(Val(SingleText(f)), std::strtod(ref, nullptr)) << SingleText(f);
    }
}

// ---------------------------------------------------------------------------
// Print layout

TEST(PrintLayout, TransitionMultiplierFileExample) {
    TextWriter w;
    // Int writes a blank where a sign would go before non-negative numbers and a blank after every
    // number, so -999 becomes "-999 " and 0 then 50 become " 0  50 ".
    w.Int(-999).EndLine();
    w.Int(0).Int(50).EndLine();
    w.Int(3).Single(100).Single(500).EndLine();
    w.Int(-9999).EndLine();
    // " 101 " fills columns 1 to 5, so Zone pads to column 15, the start of the second 14-wide
    // zone, and " 1 " puts the digit in column 16.
    w.Int(101).Zone().Single(1).Single(0.5f).Single(-1).Single(-1).EndLine();
    EXPECT_EQ(w.str(),
              "-999 \r\n"
              " 0  50 \r\n"
              " 3  100  500 \r\n"
              "-9999 \r\n"
              " 101           1  .5 -1 -1 \r\n");
}

TEST(PrintLayout, YearTypeSequenceExample) {
    TextWriter w;
    w.Int(3).EndLine();
    // Text writes its characters as given, with no blanks around them.
    w.Int(1).Text("Fire").EndLine();
    const int types[] = {3, 5, 1};
    // Tab(15) pads from column 4, after " 1 ", to column 15, so the type's digit lands in column
    // 16.
    for (int i = 1; i <= 3; ++i) w.Int(i).Tab(15).Int(types[i - 1]).EndLine();
    EXPECT_EQ(w.str(),
              " 3 \r\n"
              " 1 Fire\r\n"
              " 1             3 \r\n"
              " 2             5 \r\n"
              " 3             1 \r\n");
}

TEST(PrintLayout, MonteCarloMultiplierSectionExample) {
    struct Group {
        const char* name;
        std::vector<const char*> codes;
        std::vector<std::vector<double>> years;
    };
    const Group groups[] = {
        {"Fire", {"31", "32"}, {{1.234, 0.5}, {1, 0}, {2.718, 1.1}}},
        {"Wind", {"40"}, {{0.75}, {1.5}, {0.999}}},
    };
    TextWriter w;
    w.Int(3).Int(2).EndLine();
    int g = 0;
    for (const auto& group : groups) {
        // The quotes around the name come from Text pieces; only the number after it gets blanks.
        w.Int(++g).Text("\"").Text(group.name).Text("\" ").Int(int(group.codes.size())).EndLine();
        w.Int(0);
        for (std::size_t j = 1; j <= group.codes.size(); ++j)
            w.Tab(int(8 * j)).Text(group.codes[j - 1]);
        // Header lines end right after the last code, since Text adds no trailing blank.
        w.EndLine();
        for (std::size_t i = 1; i <= group.years.size(); ++i) {
            w.Int(long(i));
            for (std::size_t j = 1; j <= group.codes.size(); ++j)
                w.Tab(int(8 * j)).Double(group.years[i - 1][j - 1]);
            w.EndLine();
        }
    }
    // -999 written as text has no trailing blank, unlike Int(-999).
    w.Text("-999").EndLine();
    EXPECT_EQ(w.str(),
              " 3  2 \r\n"
              " 1 \"Fire\"  2 \r\n"
              " 0     31      32\r\n"
              " 1      1.234   .5 \r\n"
              " 2      1       0 \r\n"
              " 3      2.718   1.1 \r\n"
              " 2 \"Wind\"  1 \r\n"
              " 0     40\r\n"
              " 1      .75 \r\n"
              " 2      1.5 \r\n"
              " 3      .999 \r\n"
              "-999\r\n");
}

TEST(PrintLayout, ZonesAndTabsFromTheFileExamples) {
    struct Case {
        const char* name;
        std::function<void(TextWriter&)> write;
        const char* expected;
    };
    // Zones start at columns 1, 15, 29 and so on; Zone always moves to a later zone start, and Tab
    // to a column already passed starts a new line.
    const Case cases[] = {
        {"region line", [](TextWriter& w) { w.Tab(2).Int(1).Text("Reg1").Zone().Int(5).EndLine(); },
         "  1 Reg1       5 \r\n"},
        {"pathway line",
         [](TextWriter& w) {
             // Bool writes False without blanks, so it follows the last number's trailing blank
             // directly.
             w.Tab(10).Text("FIRE").Text(" ").Text("Fire").Zone().Int(1003).Int(0).Int(0)
                 .Bool(false).EndLine();
         },
         "         FIRE Fire           1003  0  0 False\r\n"},
        {"batch line, one entry",
         [](TextWriter& w) {
             // " 1 " after "Batch: " ends at column 10 and the line reaches column 19, so Zone
             // pads to column 29 even though nothing follows.
             w.Text("Batch: ").Int(1).Text(", ").Text("1").Text(", ").Text("100").Zone().EndLine();
         },
         "Batch:  1 , 1, 100          \r\n"},
        {"batch line, two entries",
         [](TextWriter& w) {
             w.Text("Batch: ").Int(2).Text(", 1, 100").Zone().Text(", 2, 50").Zone().EndLine();
         },
         "Batch:  2 , 1, 100          , 2, 50       \r\n"},
        {"zone from column 1 skips the first zone",
         [](TextWriter& w) { w.Zone().Text("x").EndLine(); }, "              x\r\n"},
        {"13 characters: next zone is column 15",
         [](TextWriter& w) { w.Text("1234567890123").Zone().Text("x").EndLine(); },
         "1234567890123 x\r\n"},
        {"14 characters: column 15 is taken, next zone is column 29",
         [](TextWriter& w) { w.Text("12345678901234").Zone().Text("x").EndLine(); },
         "12345678901234              x\r\n"},
        {"tab to the current column adds nothing",
         [](TextWriter& w) { w.Text("ab").Tab(3).Text("x").EndLine(); }, "abx\r\n"},
        {"tab behind the current column goes to the next line",
         [](TextWriter& w) { w.Text("abcdef").Tab(3).Text("x").EndLine(); },
         "abcdef\r\n  x\r\n"},
        {"tab below 1 is column 1",
         [](TextWriter& w) { w.Text("ab").Tab(0).Text("x").EndLine(); }, "ab\r\nx\r\n"},
        {"line without an end (trailing semicolon) continues",
         [](TextWriter& w) { w.Int(1); w.Int(2).EndLine(); }, " 1  2 \r\n"},
        {"booleans", [](TextWriter& w) { w.Bool(true).Text(" ").Bool(false).EndLine(); },
         "True False\r\n"},
        {"texts with a line end restart the column",
         [](TextWriter& w) { w.Text("abc\r\nd").Zone().Text("x").EndLine(); },
         "abc\r\nd             x\r\n"},
    };
    // Each case gets a fresh writer, so every line starts at column 1.
    for (const auto& c : cases) {
        TextWriter w;
        c.write(w);
        EXPECT_EQ(w.str(), c.expected) << c.name;
    }
}

TEST(PrintLayout, ColumnFollowsTheItems) {
    TextWriter w;
    // Column is the 1-based position of the next character: " 12 " takes four, moving it to 5, and
    // "-.5 " four more, to 9.
    EXPECT_EQ(w.Column(), 1);
    w.Int(12);
    EXPECT_EQ(w.Column(), 5);
    w.Single(-0.5f);
    EXPECT_EQ(w.Column(), 9);
    w.EndLine();
    EXPECT_EQ(w.Column(), 1);
}

// ---------------------------------------------------------------------------
// Write layout and comma-separated files

TEST(WriteLayout, CommasQuotedTextsBareNumbersHashBooleans) {
    TextWriter w;
    // Write forms quote texts, leave numbers bare in the same number form as Print, mark booleans
    // with #, separate items with commas and end the line with CRLF and no comma after the last
    // item.
    w.WriteText("ERROR").WriteText("first").WriteText("").WriteEnd();
    w.WriteSingle(0.5f).WriteDouble(-1e20).WriteInt(-2).WriteBool(true).WriteBool(false).WriteEnd();
    EXPECT_EQ(w.str(),
              "\"ERROR\",\"first\",\"\"\r\n"
              ".5,-1E+20,-2,#TRUE#,#FALSE#\r\n");
}

TEST(CsvText, DetailedOutputRow) {
    TextWriter w;
    // Quoted, Raw and the Raw number forms add nothing around their items, so the commas,
    // including the trailing one, are written explicitly.
    w.Quoted("MC").Raw(',').Quoted("Area").Raw(',').EndLine();
    // RawSingle uses the single-precision text: 12345678 has 8 digits and becomes 1.234568E+07.
    w.RawInt(1).Raw(',').Quoted("0101").Raw(',').RawSingle(12345678.0f).Raw(',').EndLine();
    w.RawInt(1).Raw(',').RawInt(0).Raw(',').RawSingle(0.25f).Raw(',').EndLine();
    EXPECT_EQ(w.str(),
              "\"MC\",\"Area\",\r\n"
              "1,\"0101\",1.234568E+07,\r\n"
              "1,0,.25,\r\n");
}

// ---------------------------------------------------------------------------
// Files written

TEST(TextWriterFile, WritesLargeFilesAndAppends) {
    TempDir dir;
    const auto path = dir / "out.txt";
    // The same lines built in memory; the file gets them in several blocks.
    TextWriter mem;
    {
        TextWriter w;
        // Open without append starts the file empty.
        w.Open(path);
        for (int i = 0; i < 20000; ++i) {
            w.Int(i).Zone().Single(i * 0.5f).EndLine();
            mem.Int(i).Zone().Single(i * 0.5f).EndLine();
        }
        w.Close();
    }
    const std::string expected = mem.str();
    ASSERT_GT(expected.size(), 200000u);
    EXPECT_EQ(ReadFileBytes(path), expected);

    {
        TextWriter w;
        // Append opens at the end, so -999 follows the 20000 lines already there.
        w.Open(path, /*append=*/true);
        w.Text("-999").EndLine();
    }  // the destructor writes the rest
    EXPECT_EQ(ReadFileBytes(path), expected + "-999\r\n");

    TextWriter w;
    // Reopening without append empties the file even when nothing is written before Close.
    w.Open(path);
    w.Close();
    EXPECT_EQ(ReadFileBytes(path), "");
}

TEST(TextWriterFile, OpenFailuresRaiseRuntimeErrors) {
    TempDir dir;
    TextWriter w;
    // A missing folder gives PathNotFound, and a path that names a directory gives PathFileAccess;
    // neither leaves the writer open.
    EXPECT_EQ(ErrorNumberOf([&] { w.Open(dir / "no-such-folder" / "x.txt"); }),
              kelvo_err::PathNotFound);
    EXPECT_EQ(ErrorNumberOf([&] { w.Open(dir.path()); }), kelvo_err::PathFileAccess);
    EXPECT_FALSE(w.IsOpen());
}

// ---------------------------------------------------------------------------
// Reading

TEST(LineInput, AcceptsCrLfLfAndCr) {
    // CRLF, LF and a lone CR each end one line, so a CRLF pair is not read as two ends and two
    // CRLF pairs in a row give exactly one empty line.
    TextReader r("a\r\nb\nc\rd\r\n\r\ne");
    const char* expected[] = {"a", "b", "c", "d", "", "e"};
    int line = 0;
    for (const char* e : expected) {
        ASSERT_FALSE(r.Eof());
        EXPECT_EQ(r.LineInput(), e);
        EXPECT_EQ(r.LineNumber(), ++line);
    }
    EXPECT_TRUE(r.Eof());
    // Reading past the end raises InputPastEnd rather than returning empty text.
    EXPECT_EQ(ErrorNumberOf([&] { r.LineInput(); }), kelvo_err::InputPastEnd);
}

TEST(LineInput, EmptyTextAndFinalLineEnd) {
    EXPECT_TRUE(TextReader("").Eof());
    // A final line end does not start one more empty line: after only the reader is at the end.
    TextReader r("only\r\n");
    EXPECT_EQ(r.LineInput(), "only");
    EXPECT_TRUE(r.Eof());
}

TEST(FieldInput, PrintZonedAndCommaSeparatedFields) {
    // A year sequence group file: items in print zones, no commas.
    TextReader r(" 1 \r\n"
                 "\"Fire\"        10            20.5          -3 \r\n"
                 "1001\r\n"
                 "a, b ,c\r\n"
                 "\"x, y\" , 7\r\n"
                 " 3  2 \n");
    EXPECT_EQ(r.InputNumber(), 1);
    EXPECT_EQ(r.InputText(), "Fire");
    EXPECT_EQ(r.LineNumber(), 2);
    EXPECT_EQ(r.InputNumber(), 10);
    EXPECT_EQ(r.InputNumber(), 20.5);
    EXPECT_EQ(r.InputInt(), -3);
    // A field read as text keeps its digits as written.
    EXPECT_EQ(r.InputText(), "1001");
    EXPECT_EQ(r.LineNumber(), 3);
    // Unquoted text fields are trimmed: " b " gives b.
    EXPECT_EQ(r.InputText(), "a");
    EXPECT_EQ(r.InputText(), "b");
    EXPECT_EQ(r.InputText(), "c");
    // The quotes let the comma stay inside the field.
    EXPECT_EQ(r.InputText(), "x, y");
    EXPECT_EQ(r.InputNumber(), 7);
    // The last line ends with LF alone.
    EXPECT_EQ(r.InputNumber(), 3);
    EXPECT_EQ(r.InputNumber(), 2);
    EXPECT_EQ(r.LineNumber(), 6);
    EXPECT_TRUE(r.Eof());
    EXPECT_EQ(ErrorNumberOf([&] { r.InputText(); }), kelvo_err::InputPastEnd);
}

TEST(FieldInput, UnquotedTextRunsToCommaAndLineInputTakesTheRest) {
    TextReader r("Batch:  1 , 1, 100          \r\n  12  rest of line  \r\n");
    // An unquoted text field runs to the comma with its inner blanks kept, so "Batch:  1" keeps
    // both blanks; only blanks at a field's end are dropped, as with the 100 below.
    EXPECT_EQ(r.InputText(), "Batch:  1");
    EXPECT_EQ(r.InputText(), "1");
    EXPECT_EQ(r.InputText(), "100");
    // A number field ends at the blank after 12; LineInput then takes the rest of the line from
    // its first non-blank character, trailing blanks included.
    EXPECT_EQ(r.InputNumber(), 12);
    EXPECT_EQ(r.LineInput(), "rest of line  ");
    EXPECT_TRUE(r.Eof());
}

TEST(FieldInput, ValuesOfNumberAndBooleanFields) {
    // Comma-separated fields of each kind: abc is not a number and reads as 0, an empty field
    // gives empty number text, #TRUE#, False and 0 read as booleans, and the quoted 4 reads as the
    // number 4.
    TextReader r("2.5,abc,,#TRUE#,False,0,\"4\"\r\n");
    EXPECT_EQ(r.InputInt(), 2);            // half to even
    EXPECT_EQ(r.InputNumber(), 0);         // not a number
    EXPECT_EQ(r.InputNumberText(), "");    // empty field
    EXPECT_TRUE(r.InputBool());
    EXPECT_FALSE(r.InputBool());
    EXPECT_FALSE(r.InputBool());
    EXPECT_EQ(r.InputNumber(), 4);
    EXPECT_TRUE(r.Eof());
}

// Each field as [text] with q when quoted, ! when its quote never closes,
// and @ the character where it starts.
std::string DescribeLine(TextReader& r) {
    // InputLineFields reads one whole line into fields and moves the reader to the next line.
    std::vector<LineField> fields;
    r.InputLineFields(fields);
    std::string s;
    for (const LineField& f : fields)
        s += "[" + f.text + "]" + (f.quoted ? "q" : "") + (f.closed ? "" : "!") + "@" +
             std::to_string(r.CharacterAt(f.at)) + " ";
    return s;
}

// A quote opens a field only as its first character; the field closes at a quote followed, after
// any blanks or tabs, by a comma or the line end, and every other quote stays in the text. Without
// such a quote the field runs to the end of the line and is marked unclosed. A comma at the end
// adds an empty field, and a line of blanks has none.
TEST(LineFields, AQuotedFieldEndsAtAQuoteBeforeACommaOrTheLineEnd) {
    const struct {
        const char* line;
        const char* fields;
    } cases[] = {
        {" 1, 1100,\"12\"pipe\",  .5", "[1]@2 [1100]@5 [12\"pipe]q@10 [.5]@22 "},
        {"\"a, b\t c\" , \"\"", "[a, b\t c]q@1 []q@13 "},
        {"\"x\" y\", z", "[x\" y]q@1 [z]@9 "},
        {"\"ends in a quote\"\"", "[ends in a quote\"]q@1 "},
        {"\"\"\"", "[\"]q@1 "},
        {"a, \"never closed, b", "[a]@1 [never closed, b]q!@4 "},
        {"\"ab\"cd, .5", "[ab\"cd, .5]q!@1 "},
        {"12\"pipe , x", "[12\"pipe]@1 [x]@11 "},
        {" 1, 0,", "[1]@2 [0]@5 []@7 "},
        {"a,,b", "[a]@1 []@3 [b]@4 "},
        {"   ", ""},
        {"\xC3\xA9t\xC3\xA9, \"x", "[\xC3\xA9t\xC3\xA9]@1 [x]q!@6 "},
    };
    for (const auto& k : cases) {
        // Each line is followed by another, so the checks below show that field reading stops at
        // the first line end.
        TextReader r(std::string(k.line) + "\r\nnext");
        EXPECT_EQ(DescribeLine(r), k.fields) << k.line;
        EXPECT_EQ(r.LineNumber(), 1);
        EXPECT_EQ(r.LineInput(), "next") << k.line;
    }
}

// A character of several bytes counts once where the text is UTF-8; in any
// other text (a Windows-1252 file) each byte is a character.
TEST(LineFields, CharacterAtCountsWhatTheFileHolds) {
    const struct {
        const char* name;
        const char* text;
        int x;  // the character of the first "x" on its line
    } cases[] = {
        {"plain", "12C, x", 6},
        {"UTF-8 degree sign", "12\xC2\xB0, x", 6},
        {"Windows-1252 degree sign", "12\xB0, x", 6},
        {"UTF-8 after a byte-order mark", "\xEF\xBB\xBF\xC2\xB0, x", 4},
        // The file decides, not the line: here the bytes of an e acute in
        // UTF-8 are two characters of a Windows-1252 file.
        {"Windows-1252 line reading as UTF-8", "\xB0\r\n\xC3\xA9, x", 5},
        {"UTF-8 on its second line", "\xC2\xB0\r\n\xC3\xA9, x", 4},
        {"cut UTF-8", "\xC3, x", 4},
        {"overlong form", "\xC0\xAF, x", 5},
    };
    // The text counts as UTF-8 only when all of it is valid UTF-8; a cut or overlong sequence
    // anywhere makes each byte one character, and a byte-order mark at the start is not counted.
    for (const auto& k : cases) {
        const std::string text = k.text;
        const TextReader r(text);
        EXPECT_EQ(r.CharacterAt(text.find('x')), k.x) << k.name;
    }
}

// What a writer may put in quotes: exactly the texts the reader gives back.
TEST(LineFields, AQuotedTextComesBackWholeWhenItIsCarried) {
    // A text is carried when writing it between quotes and reading it back gives it whole: a quote
    // followed, after blanks or tabs, by a comma would close the field early, and a line end would
    // end the line.
    const struct {
        const char* text;
        bool carried;
    } cases[] = {
        {"12\"pipe", true}, {"a, b\t c", true}, {"ends in a quote\"", true}, {"\"", true}, {"\"starts", true},
        {"a\" b", true},    {"a\", b", false},  {"a\" \t,b", false},         {"two\r\nlines", false},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(QuotedFieldCarries(k.text), k.carried) << k.text;
        if (!k.carried) continue;
        // Each carried text is checked by reading it back in quotes before a second field x.
        TextReader r(std::string("\"") + k.text + "\", x\r\n");
        std::vector<LineField> fields;
        r.InputLineFields(fields);
        ASSERT_EQ(fields.size(), 2u) << k.text;
        EXPECT_EQ(fields[0].text, k.text);
    }
}

TEST(LineFields, LinesFollowEachOtherAndThePastEndIsAnError) {
    TextReader r("\xEF\xBB\xBF\"a\"\n\nb,\"c\"\r");
    EXPECT_EQ(DescribeLine(r), "[a]q@1 ");
    EXPECT_EQ(DescribeLine(r), "");
    EXPECT_EQ(DescribeLine(r), "[b]@1 [c]q@3 ");
    EXPECT_EQ(r.LineNumber(), 3);
    EXPECT_TRUE(r.Eof());
    EXPECT_EQ(ErrorNumberOf([&] { DescribeLine(r); }), kelvo_err::InputPastEnd);
}

TEST(TextReaderFile, ReadsFilesAndReportsMissingOnes) {
    TempDir dir;
    WriteFileBytes(dir / "a.txt", " 5 \r\nline two\n");
    TextReader r = TextReader::FromFile(dir / "a.txt");
    // FromFile keeps the path as given for FileName.
    EXPECT_EQ(r.FileName(), (dir / "a.txt").string());
    EXPECT_EQ(r.InputNumber(), 5);
    EXPECT_EQ(r.LineInput(), "line two");
    EXPECT_TRUE(r.Eof());
    // A missing file raises FileNotFound at FromFile.
    EXPECT_EQ(ErrorNumberOf([&] { TextReader::FromFile(dir / "none.txt"); }),
              kelvo_err::FileNotFound);
}

TEST(TextReader, SkipsAUtf8ByteOrderMark) {
    TextReader r("\xEF\xBB\xBF 5 ,\"a\"\r\nrest");
    EXPECT_EQ(r.InputInt(), 5);
    EXPECT_EQ(r.InputText(), "a");
    EXPECT_EQ(r.LineInput(), "rest");
    // Text holding only a byte-order mark is already at its end.
    EXPECT_TRUE(TextReader("\xEF\xBB\xBF").Eof());
    // Only at the very start.
    TextReader later("x\r\n\xEF\xBB\xBFy");
    later.LineInput();
    EXPECT_EQ(later.LineInput(), "\xEF\xBB\xBFy");
}

TEST(TextReader, CountFieldsAreWholeNumbersWithinTheirLimit) {
    struct Case {
        const char* field;
        long long limit;
        long error;  // 0: read as the count
        int count;
    };
    // InputCount accepts a whole number from 0 to limit: 4, -1, 1.5 and 1e300 raise
    // SubscriptOutOfRange with the line number in the text, and fields that are not numbers raise
    // TypeMismatch.
    const Case cases[] = {
        {"3", 3, 0, 3},         {" 0 ", 10, 0, 0},
        {"4", 3, kelvo_err::SubscriptOutOfRange, 0},
        {"-1", 3, kelvo_err::SubscriptOutOfRange, 0},
        {"1.5", 3, kelvo_err::SubscriptOutOfRange, 0},
        {"1e300", 3, kelvo_err::SubscriptOutOfRange, 0},
        {"abc", 3, kelvo_err::TypeMismatch, 0},
        {"", 3, kelvo_err::TypeMismatch, 0},
        {"\x01\xff", 3, kelvo_err::TypeMismatch, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TextReader r(std::string("x\r\n") + c.field + "\r\n");
        r.LineInput();
        if (c.error == 0) {
            EXPECT_EQ(r.InputCount(c.limit), c.count);
            continue;
        }
        try {
            r.InputCount(c.limit);
            ADD_FAILURE() << "accepted";
        } catch (const KelvoError& e) {
            EXPECT_EQ(e.number, c.error);
            if (c.error == kelvo_err::SubscriptOutOfRange) {
                EXPECT_NE(e.description.find("at line 2"), std::string::npos) << e.description;
            }
        }
    }
}

TEST(TextReader, LinesAndBytesLeft) {
    TextReader r("a\r\nb\nc\rd");
    // LinesLeft counts a last line without a line end; the text is 8 bytes: a, CRLF, b, LF, c, CR
    // and d.
    EXPECT_EQ(r.LinesLeft(), 4);
    EXPECT_EQ(r.BytesLeft(), 8u);
    r.LineInput();
    EXPECT_EQ(r.LinesLeft(), 3);
    r.LineInput();
    r.LineInput();
    r.LineInput();
    EXPECT_EQ(r.LinesLeft(), 0);
    // A final CRLF ends the one line and starts none.
    EXPECT_EQ(TextReader("a\r\n").LinesLeft(), 1);
    EXPECT_EQ(TextReader("").LinesLeft(), 0);
}

// ---------------------------------------------------------------------------
// Values from text

TEST(Val, NumberAtTheStartOfTheText) {
    struct Case {
        const char* text;
        double value;
    };
    // Val skips blanks, tabs and LF anywhere in the number, so "0  999  0" reads as 9990, but a CR
    // ends it; it stops at the first character that cannot continue the number, accepts D as an
    // exponent letter and drops an exponent with no digits.
    const Case cases[] = {
        {"0  999  0", 9990},
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {" -1.5", -1.5},
        {"+3", 3},
        {"- 5", -5},
        {"--1", 0},
        {"1.2.3", 1.2},
        {"1,5", 1},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {".", 0},
        {"1e3", 1000},
        {"1E+3", 1000},
        {"2.5E-1", 0.25},
        {"1 e 2", 100},
        {"1d2", 100},
        {"1e", 1},
        {"1e+", 1},
        {"1ex", 1},
        {"1\t2\n3", 123},
        {"1\r2", 1},
        {"0.000e999", 0},
        {"1e-400", 0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
    };
    for (const auto& c : cases) EXPECT_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(Val, ValuesBeyondDoubleRangeOverflow) {
    // 1e400 and -1e309 lie beyond the largest double, about 1.8E+308, so Val raises Overflow
    // rather than returning infinity.
    EXPECT_EQ(ErrorNumberOf([] { Val("1e400"); }), kelvo_err::Overflow);
    EXPECT_EQ(ErrorNumberOf([] { Val("-0.01e311"); }), kelvo_err::Overflow);
}

TEST(IsNumberText, WholeTextIsOneDecimalNumber) {
    // The whole text, blanks at its ends aside, must be one decimal number: an exponent needs
    // digits and only one point is allowed.
    for (const char* yes : {"7", " 7 ", "-2", "+2", "1.5", ".5", "5.", "1e3", "1E-3", "0.0"})
        EXPECT_TRUE(IsNumberText(yes)) << yes;
    for (const char* no : {"", " ", ".", "-", "1e", "1.2.3", "abc", "1 2", "1e3.5", "7x"})
        EXPECT_FALSE(IsNumberText(no)) << no;
}

TEST(CInt, RoundsHalfToEvenAndOverflowsOutsideSixteenBits) {
    struct Case {
        double value;
        int16_t result;
    };
    // Halves round to the even neighbour, so 2.5 gives 2 and -2.5 gives -2; 32767.5 rounds to
    // 32768 and -32768.6 to -32769, both outside 16 bits, so they overflow, as does NaN.
    const Case cases[] = {
        {2.5, 2},     {3.5, 4},         {-2.5, -2},       {-3.5, -4},       {0.5, 0},
        {1.5, 2},     {2.4999, 2},      {2.5001, 3},      {-0.5, 0},        {32767, 32767},
        {32767.4, 32767}, {-32768, -32768}, {-32768.5, -32768},
    };
    for (const auto& c : cases) EXPECT_EQ(CInt(c.value), c.result) << c.value;
    for (double bad : {32767.5, 40000.0, -32768.6, -32769.0, 1e300,
                       std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(ErrorNumberOf([&] { CInt(bad); }), kelvo_err::Overflow) << bad;
}

TEST(CLng, RoundsHalfToEvenAndOverflowsOutsideThirtyTwoBits) {
    EXPECT_EQ(CLng(2.5), 2);
    // -2147483648.5 rounds to the even -2147483648, the lowest 32-bit value, while 2147483647.5
    // rounds up to 2147483648 and overflows.
    EXPECT_EQ(CLng(-2147483648.5), -2147483647 - 1);
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    EXPECT_EQ(ErrorNumberOf([] { CLng(2147483647.5); }), kelvo_err::Overflow);
}

TEST(BoolFromText, WordsInAnyCaseOrNumbers) {
    struct Case {
        const char* text;
        bool value;
    };
    // Trimmed True or False in any case, the # forms and number texts are read, with any non-zero
    // number being true; other texts raise TypeMismatch.
    const Case cases[] = {{"True", true},    {"TRUE", true},   {" true ", true},
                          {"false", false},  {"FaLsE", false}, {"#TRUE#", true},
                          {"#FALSE#", false}, {"0", false},    {"-1", true},
                          {"2.5", true},     {"0.0", false}};
    for (const auto& c : cases) EXPECT_EQ(BoolFromText(c.text), c.value) << c.text;
    for (const char* bad : {"", "yes", "T", "1x"})
        EXPECT_EQ(ErrorNumberOf([&] { BoolFromText(bad); }), kelvo_err::TypeMismatch) << bad;
}

// ---------------------------------------------------------------------------
// File names without regard to case

TEST(FindFileNoCase, FindsNamesInAnyCase) {
    TempDir dir;
    WriteFileBytes(dir / "STRUCTUR.txt", "");
    WriteFileBytes(dir / "cover.TXT", "");
    // Two names that differ only in case test which one the lookup picks.
    WriteFileBytes(dir / "Both.dat", "");
    WriteFileBytes(dir / "both.dat", "");

    EXPECT_EQ(FindFileNoCase(dir.path(), "structur.TXT"), dir / "STRUCTUR.txt");
    EXPECT_EQ(FindFileNoCase(dir.path(), "Cover.txt"), dir / "cover.TXT");
    EXPECT_EQ(FindFileNoCase(dir.path(), "both.dat"), dir / "both.dat");  // exact wins
    EXPECT_EQ(FindFileNoCase(dir.path(), "BOTH.DAT"), dir / "Both.dat");  // same pick each time
    // No match, a missing folder and an empty name each give nullopt.
    EXPECT_EQ(FindFileNoCase(dir.path(), "distcode.txt"), std::nullopt);
    EXPECT_EQ(FindFileNoCase(dir / "missing", "cover.txt"), std::nullopt);
    EXPECT_EQ(FindFileNoCase(dir.path(), ""), std::nullopt);

    // ResolvePathNoCase does the same lookup for the last part of a full path.
    EXPECT_EQ(ResolvePathNoCase(dir / "STRUCTUR.txt"), dir / "STRUCTUR.txt");
    EXPECT_EQ(ResolvePathNoCase(dir / "Structur.Txt"), dir / "STRUCTUR.txt");
    EXPECT_EQ(ResolvePathNoCase(dir / "nothing.txt"), std::nullopt);
}
