// The annual multiplier reader (sequence and MCM files) and the landscape
// feedback multiplier file reader.
#include <string>

#include "core/model/CodeLookups.h"
#include "sim/AnnualMultFile.h"
#include "formats/LFMFile.h"
#include "formats_fixture.h"
#include "platform/textio.h"

namespace {

// Fixture for ReadAnnualMults and ReadLFMFile. The annual reader runs on a TextReader over an
// in-memory string named run.mcm, so its failure messages quote that name.
class MultiplierFilesTest : public FormatsTest {
protected:
    // Types "1001" and "1002" at type indexes 1 and 2, both in use.
    MultiplierFilesTest() {
        m.gNumTransTypes = 2;
        m.gTransTypeCodes.Redim(1, 0);
        for (const char* code : {"1001", "1002"}) {
            const int16_t number = AddTransTypeCode(code);
            // The first two codes added get numbers 1000 and 1001, so number - 999 gives type
            // indexes 1 and 2.
            m.gTransTypeIndex(number) = int16_t(number - 999);
            m.gTransTypeInUse(number - 999) = 1;
        }
    }

    // mc is handed to ReadAnnualMults unchanged. The section tests call the reader directly with 1
    // and read one section per call from the same reader.
    bool Read(const std::string& text, int16_t mc = 0) {
        textio::TextReader in(text, "run.mcm");
        return ReadAnnualMults(in, mc);
    }
    // Annual multiplier for year y and type index t.
    float A(int y, int t) const { return m.gAnnualMults(y, t); }
};

// What Seqforge writes: print layout with Tab(8 x j); a long value pushes
// the next one onto a line of its own.
std::string MCMSection(int sim, float a1, float b1, float a2, float b2) {
    textio::TextWriter out;
    out.Int(2).Int(sim).EndLine();
    out.Int(1).Text("\"Fire\" ").Int(2).EndLine();
    out.Int(0).Tab(8).Int(1001).Tab(16).Int(1002).EndLine();
    out.Int(1).Tab(8).Single(a1).Tab(16).Single(b1).EndLine();
    out.Int(2).Tab(8).Single(a2).Tab(16).Single(b2).EndLine();
    out.Text("-999").EndLine();
    return out.Take();
}

TEST_F(MultiplierFilesTest, SequenceFileFillsItsYearsAndLeavesTheRestAtOne) {
    ASSERT_TRUE(Read(" 3 \r\n 1 \"Fire\" 2\r\n 0 1001 1002\r\n 1 .5 2\r\n 2 .25 3\r\n 3 .75 4\r\n"));
    // Years 1 to 3 take the file's values. Later years up to 1000 stay at 1, and index 0 in either
    // dimension stays 0.
    EXPECT_EQ(A(1, 1), 0.5f);
    EXPECT_EQ(A(2, 2), 3.0f);
    EXPECT_EQ(A(3, 1), 0.75f);
    EXPECT_EQ(A(4, 1), 1.0f);
    EXPECT_EQ(A(1000, 2), 1.0f);
    EXPECT_EQ(A(0, 1), 0.0f);
    EXPECT_EQ(A(1, 0), 0.0f);
    EXPECT_TRUE(shown().empty());
}

// A failure names the file, the line and what is wrong there after the
// reader's own text.
TEST_F(MultiplierFilesTest, LinesThatEndTheReading) {
    struct Case {
        const char* text;
        const char* error;   // nullptr: read to its end
    } cases[] = {
        {" 1 \r\n 1 \"A\" 1\r\n 0\r\n", nullptr},                     // codes line without codes
        {" 1 \r\n 1 \"A\" 1\r\n 0 1001\r\n 1000 9\r\n", nullptr},      // year 1000 read, not stored
        {" 1 \r\n 1 \"A\" 1\r\n 0 1001\r\n 1 x\r\n",
         "Type mismatch(13)\r\n\r\nFile 'run.mcm', line 4: 'x' is not a number."},
        {" 1 \r\n 1 \"A\" 1\r\n 0 1001\r\n",
         "Input past end of file(62)\r\n\r\nFile 'run.mcm', line 3: the file ends before all its values were read."},
        {" 1 \r\n 1 \"A\" 1\r\n 0 1001\r\n -1 5\r\n",
         "Subscript out of range(9)\r\n\r\nFile 'run.mcm', line 4: '-1' is out of range."},
        {" 1 \r\n 1 \"A\" 1\r\n 0 1001\r\n 70000 5\r\n",
         "Overflow(6)\r\n\r\nFile 'run.mcm', line 4: '70000' is too large."},
        {" 1 \r\n 1 \"A\" 99999\r\n", "Overflow(6)\r\n\r\nFile 'run.mcm', line 2: '99999' is too large."},
    };
    // Every case leaves year 1, type 1 at 1. A failure applies nothing, and the two cases that
    // read to the end never set year 1. 70000 and 99999 are beyond the int16 range and give
    // Overflow, while a year of -1 gives Subscript out of range.
    for (const Case& c : cases) {
        shown().clear();
        EXPECT_EQ(Read(c.text), c.error == nullptr) << c.text;
        EXPECT_EQ(A(1, 1), 1.0f) << c.text;
        if (!c.error) continue;
        ASSERT_EQ(shown().size(), 1u) << c.text;
        EXPECT_EQ(shown()[0].title, "ERROR:Annual Multipliers");
        EXPECT_EQ(shown()[0].style, mb::Exclamation);
        EXPECT_EQ(shown()[0].prompt,
                  std::string("The following error occurred while loading the annual multipliers file. \r\n") +
                      c.error);
    }
}

TEST_F(MultiplierFilesTest, UndefinedCodeStopsWithTheDistcodeMessage) {
    // Code 7777 has no type, so reading stops at the codes line and no value is applied.
    EXPECT_FALSE(Read(" 1 \r\n 1 \"A\" 2\r\n 0 1001 7777\r\n 1 2 3\r\n"));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt,
              "\r\nThe following disturbance found in the annual multipliers file is not listed in DISTCODE.TXT."
              "\r\n\r\n     Disturbance number\r\n     7777\r\n\r\nPlease fix the files and import the project again.");
    EXPECT_EQ(A(1, 1), 1.0f);
}

TEST_F(MultiplierFilesTest, MCMSectionsOneCallEachWithWrappedValues) {
    // Section 1's 1.234567 is too wide for its tab stop, so .5 goes on a line of its own, indented
    // by 16 blanks.
    const std::string text = MCMSection(1, 1.234567f, 0.5f, -1.5f, 2.0f) + MCMSection(2, 3.0f, 0.125f, 4.0f, 0.0f);
    ASSERT_NE(text.find("\r\n                .5"), std::string::npos);   // the wrap is there
    textio::TextReader in(text);
    ASSERT_TRUE(ReadAnnualMults(in, 1));
    EXPECT_EQ(A(1, 1), 1.234567f);
    EXPECT_EQ(A(1, 2), 0.5f);
    EXPECT_EQ(A(2, 1), -1.5f);
    EXPECT_EQ(A(2, 2), 2.0f);
    // The second call resumes where the first stopped and reads section 2.
    ASSERT_TRUE(ReadAnnualMults(in, 1));
    EXPECT_EQ(A(1, 1), 3.0f);
    EXPECT_EQ(A(1, 2), 0.125f);
    EXPECT_EQ(A(2, 2), 0.0f);
    EXPECT_TRUE(in.Eof());
    // The third call starts at end of input and fails. Year 1, type 1 is then 1 rather than
    // section 2's 3, and one message is shown.
    EXPECT_FALSE(ReadAnnualMults(in, 1));   // past the last section
    EXPECT_EQ(A(1, 1), 1.0f);
    EXPECT_TRUE(shown().size() == 1u);
}

// ---- landscape feedback multiplier file --------------------------------------

class LFMFileTest : public MultiplierFilesTest {
protected:
    // table holds 2 types by 6 values. ReadFile queues the written path as the open dialog's
    // answer and returns ok, which starts out true.
    LFMFileTest() { table.Redim(2, 6); }
    bool ReadFile(const std::string& text) {
        const std::string path = Write("a.LFM", text);
        dialogs().answers.push_back(path);
        bool ok = true;
        ReadLFMFile(table, ok);
        return ok;
    }
    MArray<Variant, 2> table;
};

TEST_F(LFMFileTest, StoresValuesAsTextAndKeepsCellsForMinusOne) {
    table(1, 3) = Variant(7.0);
    // Values are kept as the text the file has ("1", ".5"), and the -999 line is passed over.
    ASSERT_TRUE(ReadFile("1001 1 1.5 -1 2 3 4\r\n-999 junk\r\n1002 .5\r\n\r\n1002 9 9 9\r\n"));
    EXPECT_EQ(table(1, 1), Variant("1"));
    EXPECT_EQ(table(1, 2), Variant("1.5"));
    EXPECT_EQ(table(1, 3), Variant(7.0));     // -1: left as it was
    EXPECT_EQ(table(1, 6), Variant("4"));
    EXPECT_EQ(table(2, 1), Variant(".5"));    // the line after the blank one is not read
    EXPECT_TRUE(table(2, 2).isEmpty());
    // The path chosen in the dialog is kept as project file 10.
    EXPECT_EQ(m.gProjectFiles(10), Path("a.LFM"));
    ASSERT_EQ(dialogs().requests.size(), 1u);
    EXPECT_EQ(dialogs().requests[0].title, "Open Landscape Feedback Multipliers");
    EXPECT_EQ(dialogs().requests[0].filter, "LFM files (*.LFM)|*.LFM|All files (*.*)|*.*");
    EXPECT_TRUE(shown().empty());
}

TEST_F(LFMFileTest, SeventhValueWarnsOnceAndUnusedTypesAreSkipped) {
    m.gTransTypeInUse(2) = 0;
    // Both 1001 lines have seven values for six cells, yet the warning is shown only once. The
    // second line overwrites the first, putting 8 in cell 6. Type 2 is out of use, so the 1002
    // values are not stored.
    ASSERT_TRUE(ReadFile("1001 1 2 3 4 5 6 7\r\n1001 1 2 3 4 5 8 9\r\n1002 5 5 5\r\n"));
    EXPECT_EQ(table(1, 6), Variant("8"));
    EXPECT_TRUE(table(2, 1).isEmpty());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt,
              "There is a problem in the landscape feedback multiplier file. Not all of every line will be read.");
    EXPECT_EQ(shown()[0].title, "Warning");
}

TEST_F(LFMFileTest, Failures) {
    // 5555 is not a defined code, so the read stops with the LCF Values error after the 1001 line
    // has been stored.
    EXPECT_FALSE(ReadFile("1001 1\r\n5555 1\r\n"));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, "ERROR: LCF Values");
    EXPECT_EQ(shown()[0].prompt, "\r\nThe following disturbance found in " + Path("a.LFM") +
                                     " is not listed in DISTCODE.TXT.\r\n\r\n     Disturbance number\r\n     "
                                     "5555\r\n\r\nPlease fix the file and import the project again.");
    EXPECT_EQ(table(1, 1), Variant("1"));   // what was read stays

    shown().clear();
    m.gBulkLoad = true;   // no dialog: the project's path
    m.gProjectFiles(10) = Path("missing.LFM");
    bool ok = true;
    ReadLFMFile(table, ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, "Error occurred at line 1 while loading the landscape feedback multiplier file: " +
                                     Path("missing.LFM") + "\r\nFile not found (53)");

    shown().clear();
    m.gBulkLoad = false;   // cancelled dialog: quiet, path kept
    // No answer is queued, so the dialog cancels.
    ReadLFMFile(table, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(m.gProjectFiles(10), Path("missing.LFM"));
}

}  // namespace
