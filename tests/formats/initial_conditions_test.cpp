/*
 * Tests reading, writing, importing and exporting initial-conditions files against a small model
 * of three classes in one pathway set. The fixture builds cover types, classes and diagram slots.
 * SetRecords fills the region's arrays directly, RegionRecords reads them back, and ReadRecords
 * flattens a parsed InitialConditionsRead in the same class-then-record order, so that any of them
 * can be compared as lists of Record. Read writes bytes into the temporary folder, points the
 * text-file state at them and runs the reader. The menu commands are driven through scripted
 * dialog answers.
 */
#include "core/model/CodeLookups.h"
#include "formats/InitialConditions.h"
#include "formats_fixture.h"
#include "platform/textio.h"

namespace {

// Has a defaulted equality so that whole vectors of records compare in one assertion and print on
// failure.
struct Record {
    int cls;
    int16_t minAge, maxAge, tsd;
    float share;
    bool operator==(const Record&) const = default;
};

}  // namespace

// Three classes of set 1: 1 = stage 1 of 410 (ages 0..9), 2 = stage 2 of 410
// (10..99), 3 = stage 1 of 420 (0..999); on the diagram class 2 stands in
// slot 0, class 1 in slot 9 and class 3 in slot 17.
class InitialConditionsTest : public FormatsTest {
protected:
    InitialConditionsTest() {
        // From the fixture comment, the classes refer to these two codes as 1000 and 1001.
        AddCoverTypeCode("410");
        AddCoverTypeCode("420");
        m.gCoverTypeIndex(CoverTypeCountSlot) = 2;
        m.gNumClasses = 3;
        SetClass(1, 1000, 1, 0, 9);
        SetClass(2, 1000, 2, 10, 99);
        SetClass(3, 1001, 1, 0, 999);
        m.gSlotClass.Redim(MaxClassSlots);
        m.gSlotClass(0) = 2;
        m.gSlotClass(9) = 1;
        m.gSlotClass(17) = 3;
        m.gCurRegion = 1;
        // A file without a -999 line reads this 500 as its area, as the reading cases with no area
        // line show.
        m.gRegionArea(1) = 500;
        m.gProjectName = "Proj";
    }
    void SetClass(int c, int16_t cover, int16_t stage, int16_t start, int16_t end) {
        m.gClassCover(1, c) = cover;
        m.gClassStage(1, c) = stage;
        m.gClassStartAge(1, c) = start;
        m.gClassEndAge(1, c) = end;
    }
    void SetRecords(const std::vector<Record>& records) {
        m.gICAges.RedimPreserve(m.gNumRegions, MaxClassSlots, 1, 3);
        m.gICTSD.RedimPreserve(m.gNumRegions, MaxClassSlots, 3);
        m.gICProportion.RedimPreserve(m.gNumRegions, MaxClassSlots, 3);
        for (const Record& r : records) {
            // Pre-increment makes the class count the new record's number, so the records of one
            // class land at 1, 2 and 3 in the order given.
            const int k = ++m.gICCount(1, r.cls);
            m.gICAges(1, r.cls, 0, k) = r.minAge;
            m.gICAges(1, r.cls, 1, k) = r.maxAge;
            m.gICTSD(1, r.cls, k) = r.tsd;
            m.gICProportion(1, r.cls, k) = r.share;
        }
    }
    std::vector<Record> RegionRecords() const {
        std::vector<Record> out;
        // Walks classes in number order and then each class's records, so the list comes out
        // grouped by class; the round-trip test orders its expected list the same way.
        for (int c = 1; c <= MaxClassSlots; ++c)
            for (int k = 1; k <= m.gICCount(1, c); ++k)
                out.push_back({c, m.gICAges(1, c, 0, k), m.gICAges(1, c, 1, k), m.gICTSD(1, c, k),
                               m.gICProportion(1, c, k)});
        return out;
    }
    static std::vector<Record> ReadRecords(const InitialConditionsRead& ic) {
        std::vector<Record> out;
        for (int c = 1; c <= MaxClassSlots; ++c)
            for (int k = 1; k <= ic.counts(c); ++k)
                out.push_back({c, ic.ages(c, 0, k), ic.ages(c, 1, k), ic.tsd(c, k), ic.shares(c, k)});
        return out;
    }
    // Reads a file of these bytes; false when the reader reported a failure.
    bool Read(const std::string& bytes, InitialConditionsRead& ic) {
        // Every call writes the same name, so each case overwrites the file left by the one
        // before.
        textFiles().gICFileName = Write("in.ic", bytes);
        return ReadInitialConditions(ic);
    }
};

TEST_F(InitialConditionsTest, WritesRecordsInSlotOrderInThePrintLayout) {
    SetRecords({{1, 0, 9, 0, .25f}, {2, 10, 50, 0, .5f}, {2, 51, 99, 3, .125f}, {3, 0, 999, 0, .125f},
                {3, 0, 5, 0, 0.0f}});
    // The -9999 line appears only when the region is marked as having a maximum; the export test
    // leaves the mark unset, and its file has no such line.
    m.gICHasMaxTSD(1) = true;
    m.gICMaxTSD(1) = 40;
    textio::TextWriter out;
    WriteInitialConditions(out, 1);
    // Lines follow slot order: class 2 in slot 0, class 1 in slot 9, then class 3 in slot 17. The
    // zero-share record of class 3 gives no line, and the area 500 and the maximum 40 close the
    // file.
    EXPECT_EQ(out.Take(),
              " 2  410        .5  10  50  0 \r\n"
              " 2  410        .125  51  99  3 \r\n"
              " 1  410        .25  0  9  0 \r\n"
              " 1  420        .125  0  999  0 \r\n"
              "-999  500 \r\n"
              "-9999  40 \r\n");
}

TEST_F(InitialConditionsTest, SavedFileReadsBackEqual) {
    const std::vector<Record> records = {
        {1, 0, 9, 0, .25f}, {2, 10, 50, 0, .5f}, {2, 51, 99, 3, .125f}, {3, 0, 999, 0, .125f}};
    SetRecords(records);
    m.gICHasMaxTSD(1) = true;
    m.gICMaxTSD(1) = 40;
    // The file takes the project name, Proj.IC, in the given folder, and no dialog is opened.
    ASSERT_TRUE(SaveInitialConditions(dir.path().string(), 0));
    EXPECT_EQ(textFiles().gICFileName, Path("Proj.IC"));
    EXPECT_TRUE(dialogs().requests.empty());

    InitialConditionsRead ic;
    // Reads from gICFileName, which the save has just set.
    ASSERT_TRUE(ReadInitialConditions(ic));
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(ic.area, 500.0f);
    EXPECT_EQ(ic.maxTSD, 40);
    // Spoils the area and the counts so the assertions can only pass if applying the read data
    // restores them.
    m.gRegionArea(1) = 1;
    m.gICCount.Fill(0);
    ApplyInitialConditions(ic);
    auto sorted = records;
    std::sort(sorted.begin(), sorted.end(), [](const Record& a, const Record& b) { return a.cls < b.cls; });
    EXPECT_EQ(RegionRecords(), sorted);
    EXPECT_EQ(m.gRegionArea(1), 500.0f);
    EXPECT_TRUE(m.gICHasMaxTSD(1));
}

TEST_F(InitialConditionsTest, ReadingCases) {
    struct Case {
        const char* bytes;
        std::vector<Record> records;
        float area;
        int16_t maxTSD;
    };
    // Field order per line is stage, cover, proportion or area, minimum age, maximum age and tsd.
    // Shares are normalised by their sum: 30 and 70 give .3 and .7, and 1 and 3 give .25 and .75.
    // Duplicates merge into one record of share 1. Stage 7 of 410 belongs to no class and is
    // skipped. Anything after a leading -999 line is ignored.
    const Case cases[] = {
        // Areas instead of proportions; the -999 line sets the area.
        {"1 410 30\r\n1 420 70\r\n-999 1000\r\n", {{1, 0, 9, 0, .3f}, {3, 0, 999, 0, .7f}}, 1000, 0},
        // Same ages and TSD twice: one record.
        {"1 410 1 0 9 0\r\n1 410 1 0 9 0\r\n-999 10\r\n-9999 25\r\n", {{1, 0, 9, 0, 1.0f}}, 10, 25},
        // A class no one has is passed over; the maximum age defaults to the minimum.
        {"7 410 5\r\n2 410 1 20\r\n", {{2, 20, 20, 0, 1.0f}}, 500, 0},
        // Starting with the area line: no records.
        {"-999 100\r\n1 410 1\r\n", {}, 100, 0},
        // A quoted text with commas is split at the commas; tabs separate like blanks.
        {"\"1,410,1,0,9,4\"\r\n1\t420\t3\r\n", {{1, 0, 9, 4, .25f}, {3, 0, 999, 0, .75f}}, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        InitialConditionsRead ic;
        ASSERT_TRUE(Read(c.bytes, ic));
        EXPECT_EQ(ReadRecords(ic), c.records);
        EXPECT_EQ(ic.area, c.area);
        EXPECT_EQ(ic.maxTSD, c.maxTSD);
    }
    // No case shows a message, so normalising, merging and skipping all happen silently.
    EXPECT_TRUE(shown().empty());
}

TEST_F(InitialConditionsTest, AgesOutsideTheClassAreMovedWithOneWarning) {
    InitialConditionsRead ic;
    // Both lines are stage 2 of 410, which is class 2 with ages 10..99. The range 5..500 becomes
    // 10..99 and 20..500 becomes 20..99, and the two equal proportions give .5 each.
    ASSERT_TRUE(Read("2 410 1 5 500 0\r\n2 410 1 20 500 0\r\n", ic));
    EXPECT_EQ(ReadRecords(ic), (std::vector<Record>{{2, 10, 99, 0, .5f}, {2, 20, 99, 0, .5f}}));
    const std::string path = Path("in.ic");
    // One prompt for each clamped line; the second has a blank after the quoted path.
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].prompt, "The ages in the Initial Conditions are outside of the range of class B\n   '" +
                                     path + "'\r\n\nValues will be set to the applicable boundary condition.");
    EXPECT_EQ(shown()[1].prompt, "The ages in the Initial Conditions are outside of the range of class B\n   '" +
                                     path + "' \r\n\nValues will be set to the applicable boundary condition.");
    EXPECT_EQ(shown()[1].title, "Warning: Initial Conditions File");
}

TEST_F(InitialConditionsTest, FailuresNameWhatWasReadTheLineAndTheFile) {
    struct Case {
        const char* bytes;
        const char* prompt;  // followed by " in the file <path>" unless it is a whole message
    };
    const Case cases[] = {
        {"x 410 1\r\n", "Error reading cover type or structural stage at line 1"},
        {"1 410 1\r\n1 410 x\r\n", "Error reading proportion or area in class 1 at line 2"},
        {"1 410 1 a\r\n", "Error reading ages in class 1 at line 1"},
        {"1 410 1 0 9 z\r\n", "Error reading time-since disturbance in class 1 at line 1"},
        {"1 410 1\r\n-999 abc\r\n", "Error reading area  at line 2"},
        {"1 410 1\r\n\r\n-999 10\r\n-9999 q\r\n", "Error reading maximum TSD value  at line 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        shown().clear();
        InitialConditionsRead ic;
        EXPECT_FALSE(Read(c.bytes, ic));
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].prompt, std::string(c.prompt) + " in the file " + Path("in.ic"));
        EXPECT_EQ(shown()[0].title, "ERROR: Initial Conditions File");
        EXPECT_EQ(shown()[0].style, mb::Exclamation);
    }
    shown().clear();
    InitialConditionsRead ic;
    // Cover 999 is undefined, so the read fails with a listing of the codes, unlike an unknown
    // stage of a known cover, which is skipped.
    EXPECT_FALSE(Read("1 410 1\r\n3 999 1\r\n", ic));
    EXPECT_EQ(msgs().lastPrompt(), "\r\nThe following codes in your Initial Conditions file '" + Path("in.ic") +
                                       "' are not defined in this project.\r\n\r\nStage     Cover Type\r\n3"
                                       "         999\n\nPlease fix the files and import the project again.");
    // A missing file fails as well, with its own prompt.
    textFiles().gICFileName = Path("none.ic");
    EXPECT_FALSE(ReadInitialConditions(ic));
    EXPECT_EQ(msgs().lastPrompt(), "File not found: " + Path("none.ic"));
}

TEST_F(InitialConditionsTest, ImportReplacesTheCurrentRegion) {
    SetRecords({{1, 0, 9, 0, 1.0f}});
    m.gICHasMaxTSD(1) = true;
    m.gICMaxTSD(1) = 40;
    // Stage 1 of 420 is class 3. The areas 25, 50 and 25 sum to 100 and give shares .25, .5 and
    // .25. The area line of 0 sets the region area to 100.
    dialogs().answers = {Write("a.fc", "1 420 25 0 3 0\r\n1 420 50 4 9 0\r\n1 420 25 10 99 2\r\n-999 0\r\n")};
    MenuFileImportIC_Click();
    ASSERT_EQ(dialogs().requests.size(), 1u);
    EXPECT_EQ(dialogs().requests[0].title, "Read Conditions");
    EXPECT_EQ(dialogs().requests[0].fileName, ".IC");
    EXPECT_EQ(dialogs().requests[0].filter,
              "Initial Conditions files (*.ic)|*.ic|Final Conditions files (*.fc)|*.fc|All files (*.*)|*.*");
    EXPECT_EQ(textFiles().gICFileName, Path("a.fc"));
    // Percentages read as shares; three records grow the record dimension.
    EXPECT_EQ(RegionRecords(),
              (std::vector<Record>{{3, 0, 3, 0, .25f}, {3, 4, 9, 0, .5f}, {3, 10, 99, 2, .25f}}));
    EXPECT_EQ(m.gRegionArea(1), 100.0f);  // 0 or less gives 100
    // The imported file has no -9999 line, so the maximum set before the import is dropped.
    EXPECT_FALSE(m.gICHasMaxTSD(1));
    // A successful import marks the project modified exactly once.
    EXPECT_EQ(hooks.modifiedCalls, 1);
}

TEST_F(InitialConditionsTest, AFailedImportLeavesTheRegionAsItWas) {
    SetRecords({{1, 0, 9, 0, 1.0f}});
    // The second line fails, so nothing from the first line is applied and the area 20 is never
    // reached.
    dialogs().answers = {Write("bad.ic", "1 420 25\r\n1 410 x\r\n-999 20\r\n")};
    MenuFileImportIC_Click();
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(RegionRecords(), (std::vector<Record>{{1, 0, 9, 0, 1.0f}}));
    EXPECT_EQ(m.gRegionArea(1), 500.0f);
    EXPECT_EQ(hooks.modifiedCalls, 0);
}

TEST_F(InitialConditionsTest, ImportRefusesWhileClassWindowsAreOpen) {
    // With any class window open, the command refuses before any file dialog.
    hooks.classWindows = 2;
    MenuFileImportIC_Click();
    EXPECT_EQ(msgs().lastPrompt(), "Please close all Class Properties forms before importing the Initial Conditions.");
    EXPECT_TRUE(dialogs().requests.empty());
}

TEST_F(InitialConditionsTest, ExportAsksForTheFile) {
    SetRecords({{1, 0, 9, 0, 1.0f}});
    // The empty first answer cancels the first export; the second answer supplies out.ic.
    dialogs().answers = {"", Path("out.ic")};
    MenuFileExportIC_Click();  // cancelled: nothing written
    EXPECT_EQ(dialogs().requests[0].fileName, "Proj.ic");
    EXPECT_EQ(dialogs().requests[0].title, "Save Initial Values As");
    EXPECT_EQ(textFiles().gICFileName, "");
    MenuFileExportIC_Click();
    // A share of 1 prints as 1, and there is no -9999 line because the maximum mark was never set.
    EXPECT_EQ(ReadFileBytes(Path("out.ic")), " 1  410        1  0  9  0 \r\n-999  500 \r\n");
    EXPECT_EQ(textFiles().gICFileName, Path("out.ic"));
    MenuFileExportIC_Click();
    // The third export offers the last file written as the default name.
    EXPECT_EQ(dialogs().requests[2].fileName, Path("out.ic"));
    EXPECT_TRUE(shown().empty());
}
