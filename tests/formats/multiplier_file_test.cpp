/*
 * Covers the transition multiplier file in both directions. WriteMultiplierLines and
 * SaveMultiplierFile produce it, and ReadMultiplierFile fills gProbMult and gGroupAreaLimits from
 * it and reports success through its ok argument. A file may open with an interval block before
 * one line per transition type code. The block is a -999 line, a line of interval starts, one line
 * of area limits per group, then -9999. The fixture's Read writes the bytes to a file, points
 * gMultFileName at it and sets gBulkLoad, so the reader uses that name without an open dialog.
 * Tests that leave gBulkLoad off drive the dialog with queued answers instead.
 */
#include "core/model/CodeLookups.h"
#include "core/model/RedimModelArrays.h"
#include "formats/MultiplierFile.h"
#include "formats_fixture.h"
#include "platform/textio.h"
#include "store/ProjectFiles.h"

// Two regions; types 1 "1000", 2 "2000", 3 "3000" (not in use); group 3
// holds type 1, group 5 types 1 and 2.
class MultiplierFileTest : public FormatsTest {
protected:
    // Registers three codes at type indexes 1 to 3 and maps each code number to its index and
    // back. Only types 1 and 2 are marked in use. In gTransGroupMembers, column 0 holds a group's
    // member count and the following columns hold type indexes.
    MultiplierFileTest() {
        m.gNumRegions = 2;
        for (const char* code : {"1000", "2000", "3000"}) {
            const int16_t number = AddTransTypeCode(code);
            const int t = ++m.gNumTransTypes;
            m.gTypeCodeByIndex.RedimPreserve(t);
            m.gTypeCodeByIndex(t) = number;
            m.gTransTypeIndex(number) = static_cast<int16_t>(t);
        }
        m.gTransTypeInUse.Redim(TransTypeInUseBound);
        m.gTransTypeInUse(1) = m.gTransTypeInUse(2) = 1;
        m.gTransGroupMembers.Redim(session().MaxDistGrps, 3);
        m.gTransGroupMembers(3, 0) = 1;
        m.gTransGroupMembers(3, 1) = 1;
        m.gTransGroupMembers(5, 0) = 2;
        m.gTransGroupMembers(5, 1) = 2;
        m.gTransGroupMembers(5, 2) = 1;
        RedimModelArrays(3);
    }
    // Returns the reader's ok flag. Each call overwrites the same in.mlt in the test folder.
    bool Read(const std::string& bytes) {
        m.gMultFileName = Write("in.mlt", bytes);
        m.gBulkLoad = true;
        bool ok = false;
        ReadMultiplierFile(m.gProbMult, m.gGroupAreaLimits, ok);
        return ok;
    }
};

TEST_F(MultiplierFileTest, WritesIntervalPartAndTypeLinesInThePrintLayout) {
    m.gNumIntervals = 2;
    m.gIntervalStarts.Redim(2);
    m.gIntervalStarts(0) = 1;
    m.gIntervalStarts(1) = 10;
    m.gIntervalStarts(2) = 20;
    m.gGroupAreaLimits(5, 1) = 100;
    m.gGroupAreaLimits(5, 2) = 200.5f;
    m.gGroupAreaLimits(5, 3) = 0;
    m.gGroupAreaLimits(5, 4) = -1;
    m.gProbMult(1, 1) = 1.1f;
    m.gProbMult(2, 1) = .5f;
    m.gProbMult(3, 1) = 50;
    textio::TextWriter out;
    // Each interval start is written, and group 5's four limits go out as they are, fraction, 0
    // and -1 included. Group 3, with no limits set, gets no line. Each type line pads its code and
    // lists rows 1 to 4 of gProbMult; type 2's untouched rows come out as 1 1 -1 -1.
    WriteMultiplierLines(out, m.gProbMult, m.gGroupAreaLimits);
    EXPECT_EQ(out.str(),
              "-999 \r\n"
              " 1  10  20 \r\n"
              " 5  100  200.5  0 -1 \r\n"
              "-9999 \r\n"
              " 1000" + std::string(10, ' ') + "1.1  .5  50 -1 \r\n" +
              " 2000" + std::string(10, ' ') + "1  1 -1 -1 \r\n");
}

TEST_F(MultiplierFileTest, WithoutIntervalsOnlyTypeLinesAreWrittenAndSaveKeepsThePath) {
    const std::string path = Path("out.mlt");
    dialogs().answers = {path};
    // gNumIntervals is still 0 here, so the interval block is left out of the file.
    SaveMultiplierFile();
    EXPECT_EQ(m.gMultFileName, path);
    const std::string gap(10, ' ');
    EXPECT_EQ(ReadFileBytes(path), " 1000" + gap + "1  1 -1 -1 \r\n 2000" + gap + "1  1 -1 -1 \r\n");
    EXPECT_EQ(dialogs().requests.at(0).title, "Save Multipliers As");
}

TEST_F(MultiplierFileTest, ReadsRegionsAreasRowZeroAndGroupIntervals) {
    // Type 3 is now out of use, so its 3000 line is passed over. 4444 is not a known code and is
    // passed over too.
    m.gTransTypeInUse(3) = 0;
    ASSERT_TRUE(Read("-999\r\n 1 10 20\r\n 3  0  5 \r\n 5  1500.7  2000  30\r\n-9999\r\n"
                     " 1000   1.5  1.5  0  40\r\n"
                     " 2000   1.5  2\r\n"
                     " 3000   9  9\r\n"
                     " 4444   9  9\r\n"));
    const int R = 2;
    EXPECT_EQ(m.gNumIntervals, 2);
    EXPECT_EQ(m.gIntervalStarts(2), 20);
    // Two intervals add four rows past R + 2, a minimum and a maximum for each: 2 + 2 + 4 = 8.
    EXPECT_EQ(m.gProbMult.UBound(1), R + 2 + 4);
    EXPECT_FLOAT_EQ(m.gProbMult(0, 1), 1.5f);
    EXPECT_FLOAT_EQ(m.gProbMult(0, 2), -1.0f);
    EXPECT_FLOAT_EQ(m.gProbMult(R + 1, 1), -1.0f);  // a 0 minimum means none
    EXPECT_FLOAT_EQ(m.gProbMult(R + 2, 1), 40.0f);
    EXPECT_FLOAT_EQ(m.gProbMult(R + 1, 2), -1.0f);
    EXPECT_FLOAT_EQ(m.gProbMult(1, 3), 0.0f);  // not in use: passed over
    // Group 3's interval-1 minimum is 0, so type 1 takes group 5's limits,
    // fractions dropped and the missing interval-2 maximum left at -1.
    EXPECT_FLOAT_EQ(m.gGroupAreaLimits(5, 1), 1500.0f);
    EXPECT_FLOAT_EQ(m.gGroupAreaLimits(5, 4), -1.0f);
    // Both members of group 5 take its limits into rows R + 3 to R + 6.
    for (int t : {1, 2}) {
        EXPECT_FLOAT_EQ(m.gProbMult(R + 3, t), 1500.0f);
        EXPECT_FLOAT_EQ(m.gProbMult(R + 5, t), 30.0f);
        EXPECT_FLOAT_EQ(m.gProbMult(R + 6, t), -1.0f);
    }
}

TEST_F(MultiplierFileTest, WithoutIntervalLineGroupLimitsStayAndAnEmptyLineEndsTheFile) {
    m.gNumIntervals = 3;
    m.gGroupAreaLimits(4, 1) = 77;
    // There is no -999 block, so gNumIntervals drops from 3 to 0, while the limits already in
    // gGroupAreaLimits are left alone. Reading stops at the first empty line.
    ASSERT_TRUE(Read(" 1000  2  3\r\n\r\n 2000  4  4\r\n"));
    EXPECT_EQ(m.gNumIntervals, 0);
    EXPECT_FLOAT_EQ(m.gGroupAreaLimits(4, 1), 77.0f);
    // The second value of the 1000 line lands in row 2, the second region.
    EXPECT_FLOAT_EQ(m.gProbMult(2, 1), 3.0f);
    EXPECT_FLOAT_EQ(m.gProbMult(1, 2), 0.0f);  // after the empty line
}

TEST_F(MultiplierFileTest, RoundTripKeepsMultipliersAreasAndLimits) {
    m.gNumIntervals = 1;
    m.gIntervalStarts.Redim(1);
    m.gIntervalStarts(1) = 50;
    m.gGroupAreaLimits(5, 1) = 10;
    m.gGroupAreaLimits(5, 2) = 20;
    m.gProbMult(1, 1) = 1.25f;
    m.gProbMult(2, 1) = .3f;
    m.gProbMult(3, 1) = 7;
    m.gProbMult(4, 1) = 0;
    m.gProbMult(1, 2) = 2;
    const auto before = m.gProbMult;
    textio::TextWriter out;
    WriteMultiplierLines(out, m.gProbMult, m.gGroupAreaLimits);
    // With one interval of 50, the file read back gives equal region rows and an equal row 3. Row
    // 4's 0 returns as -1, and row 5 takes group 5's interval minimum of 10.
    ASSERT_TRUE(Read(out.str()));
    for (int t : {1, 2})
        for (int row = 1; row <= 3; ++row) EXPECT_FLOAT_EQ(m.gProbMult(row, t), before(row, t)) << row;
    EXPECT_FLOAT_EQ(m.gProbMult(4, 1), -1.0f);
    EXPECT_FLOAT_EQ(m.gProbMult(5, 1), 10.0f);
    EXPECT_FLOAT_EQ(m.gGroupAreaLimits(5, 2), 20.0f);
}

TEST_F(MultiplierFileTest, MalformedLinesAreReportedWithTheirLineAndChangeNothing) {
    struct Case {
        const char* bytes;
        int line;
        const char* why;
    };
    const Case cases[] = {
        {" 1000  1  x\r\n", 1, "Type mismatch (13)"},
        {" 1000  1  1\r\n 2000  1\r\n", 2, "Type mismatch (13)"},
        {"-999\r\n 1 10\r\n 99  1  2\r\n-9999\r\n", 3, "Subscript out of range (9)"},
        {"GRAZ  1  1\r\n 1000  1  x\r\n", 2, "Type mismatch (13)"},
    };
    // Each bad file fails with one ERROR message naming the line and the error text, and leaves
    // gProbMult(1, 1) at 42 with no intervals. This holds even when earlier lines were valid, as
    // in the second case. The cases are a value that is not a number, a type line short of a value
    // for the second region, and group 99 outside the limits table. The last is a bad value after
    // an unknown code, whose skipped line still counts toward the line number.
    for (const Case& c : cases) {
        shown().clear();
        m.gProbMult(1, 1) = 42;
        EXPECT_FALSE(Read(c.bytes)) << c.bytes;
        EXPECT_FLOAT_EQ(m.gProbMult(1, 1), 42.0f);
        EXPECT_EQ(m.gNumIntervals, 0);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].title, "ERROR");
        EXPECT_EQ(shown()[0].prompt, "Error occurred while reading and processing line " +
                                         std::to_string(c.line) + "\n of the file: " + m.gMultFileName +
                                         "\r\n" + c.why);
    }
}

TEST_F(MultiplierFileTest, CancelledOpenDialogChangesNothing) {
    m.gMultFileName = "kept.mlt";
    bool ok = false;
    // gBulkLoad is off and no answer is queued, so the open dialog cancels.
    ReadMultiplierFile(m.gProbMult, m.gGroupAreaLimits, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(m.gMultFileName, "kept.mlt");
    EXPECT_EQ(dialogs().requests.at(0).title, "Open Multipler File");
    EXPECT_TRUE(shown().empty());
}

TEST_F(MultiplierFileTest, ProjectLoadReadsTheNamedFileThroughItsReaderSlot) {
    InstallFormatReaders();
    m.gMultFileName = Write("p.mlt", " 1000  3  3\r\n");
    m.gBulkLoad = true;
    // InstallFormatReaders fills the project reader slots, and the multiplier slot reads
    // gMultFileName as a bulk load. The slots are reset right after the call.
    projectFileReaders().multiplierFile();
    projectFileReaders() = ProjectFileReaders();
    EXPECT_FLOAT_EQ(m.gProbMult(0, 1), 3.0f);
}

// Codes go into the file as their text and come back by it: text codes,
// whole numbers and numbers written another way. A type not in use gets no
// line; one the project lacks is passed over when read.
TEST_F(MultiplierFileTest, TextAndNumericCodesRoundTripThroughTheFile) {
    struct Case {
        const char* code;
        bool inUse;
        float mult;
    };
    const Case cases[] = {
        {"FIRE", true, 2.0f}, {"1000", true, .5f}, {"GRAZ", false, 3.0f}, {"5.0", true, 1.5f}, {"05", true, 4.0f},
    };
    // The test starts from an empty model with one region and five codes, one per case, at indexes
    // 1 to 5.
    ResetModel();
    m.gNumRegions = 1;
    for (const Case& c : cases) {
        const int16_t number = AddTransTypeCode(c.code);
        const int t = ++m.gNumTransTypes;
        m.gTypeCodeByIndex.RedimPreserve(t);
        m.gTypeCodeByIndex(t) = number;
        m.gTransTypeIndex(number) = static_cast<int16_t>(t);
    }
    m.gTransTypeInUse.Redim(TransTypeInUseBound);
    RedimModelArrays(m.gNumTransTypes);
    // Row 1 takes the case's multiplier and row 2 takes ten times the index, so every type has its
    // own values to find after the read.
    for (int t = 1; t <= m.gNumTransTypes; ++t) {
        m.gTransTypeInUse(t) = cases[t - 1].inUse ? 1 : 0;
        m.gProbMult(1, t) = cases[t - 1].mult;
        m.gProbMult(2, t) = 10.0f * static_cast<float>(t);
    }
    const std::string path = Path("codes.mlt");
    dialogs().answers = {path};
    SaveMultiplierFile();
    const std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes.find("GRAZ"), std::string::npos) << bytes;
    // A code that is not in use writes no line, and FIRE, the first type, opens the file.
    EXPECT_EQ(bytes.substr(0, 4), "FIRE") << bytes;
    EXPECT_NE(bytes.find(" 1000 "), std::string::npos) << bytes;

    // Both rows are cleared before reading, so each value checked must come from the file.
    for (int t = 1; t <= m.gNumTransTypes; ++t) m.gProbMult(1, t) = m.gProbMult(2, t) = 0;
    dialogs().answers = {path};
    bool ok = false;
    ReadMultiplierFile(m.gProbMult, m.gGroupAreaLimits, ok);
    ASSERT_TRUE(ok) << (shown().empty() ? "" : shown().back().prompt);
    for (int t = 1; t <= m.gNumTransTypes; ++t) {
        const Case& c = cases[t - 1];
        SCOPED_TRACE(c.code);
        EXPECT_FLOAT_EQ(m.gProbMult(1, t), c.inUse ? c.mult : 0.0f);
        // GRAZ had no line, so its region row stays 0 and row 2, the row past the single region,
        // reads back as -1.
        EXPECT_FLOAT_EQ(m.gProbMult(2, t), c.inUse ? 10.0f * static_cast<float>(t) : -1.0f);
    }
    // Lines of codes the project lacks are passed over without a message.
    ASSERT_TRUE(Read("WIND   9  9\r\n 7  9  9\r\nFIRE   6  1\r\n"));
    // FIRE's value 6 is read after two unknown codes, one text and one numeric.
    EXPECT_FLOAT_EQ(m.gProbMult(1, 1), 6.0f);
    EXPECT_TRUE(shown().empty());
}

// File > Import > Multipliers > Transition...: a file read whole is a
// change of the project (marked modified); a cancelled dialog or a file
// that fails is none. The interval line is a list: a start given twice is
// an entry like any other.
TEST_F(MultiplierFileTest, TheImportCommandMarksTheProjectModifiedOnlyWhenItRead) {
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: the dialog is cancelled
        int modified;
        std::vector<int16_t> starts;
    } const cases[] = {
        {"TypeLinesOnly", " 1000  2  2\r\n", 1, {}},
        {"StartGivenTwice", "-999\r\n 1 20 20 40\r\n 5  10  20  30  40  50  60\r\n-9999\r\n 1000  2  2\r\n", 1,
         {1, 20, 20, 40}},
        {"Cancelled", nullptr, 0, {}},
        {"Fails", " 1000  x  2\r\n", 0, {}},
        {"StartsFall", "-999\r\n 20 1 40\r\n 5  10  20  30  40\r\n-9999\r\n 1000  2  2\r\n", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.modifiedCalls = 0;
        m.gBulkLoad = false;
        m.gNumIntervals = 0;
        m.gIntervalStarts.Redim(0);
        // A null bytes entry queues an empty answer, which cancels the open dialog.
        dialogs().answers = {c.bytes ? Write("import.mlt", c.bytes) : std::string()};
        msgs().shown.clear();
        MenuFileImportMultsTransition_Click();
        EXPECT_EQ(hooks.modifiedCalls, c.modified);
        // gNumIntervals is one less than the number of starts, so four starts with 20 given twice
        // make three intervals. Starts that fall (20, then 1) make the read fail, leaving no
        // intervals and the project not marked modified.
        ASSERT_EQ(m.gNumIntervals, c.starts.empty() ? 0 : static_cast<int>(c.starts.size()) - 1);
        for (std::size_t i = 0; i < c.starts.size(); ++i) EXPECT_EQ(m.gIntervalStarts(static_cast<int>(i)), c.starts[i]);
    }
    // Group 5's sixth limit comes from the StartGivenTwice case and survives the cancelled and
    // failing cases after it.
    EXPECT_FLOAT_EQ(m.gGroupAreaLimits(5, 6), 60.0f);
}
