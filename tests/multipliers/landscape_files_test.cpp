/*
 * Tests the readers and writers of the landscape variation files against the shared model. These
 * cover the trend file of timestep and value pairs per type and the LCF file of variables with
 * their attribute, breakpoints and linked type codes. They also cover the group, year-type and
 * sequence files that the variation command opens. Most tests name a file in its gProjectFiles
 * slot and set gBulkLoad so the reader takes that file; with bulk load off, the file comes from a
 * queued dialog answer. Failures are checked by the prompt and title of the message shown, and in
 * batch runs by the MultiplierFileFailure raised.
 */
#include <functional>

#include "attributes/CAttrs.h"
#include "landscape_fixture.h"
#include "multipliers/annual/YearSequenceGroups.h"
#include "multipliers/landscape/LCFFile.h"
#include "multipliers/landscape/TrendFile.h"
#include "multipliers/landscape/VariationMenu.h"
#include "platform/textio.h"
#include "sim/multiplier_files.h"
#include "core/model/RunSettings.h"
#include "store/CProject.h"

using namespace landscape;

// ---- trend file -------------------------------------------------------------

class TrendFileTest : public LandscapeTest {
protected:
    // Writes the bytes to a file in slot 8 and reads it with bulk load on. The values land in the
    // caller's table, and the reader's success flag is returned.
    bool Read(const std::string& bytes, TrendTable& values) {
        m.gProjectFiles(8) = Write("in.TRD", bytes);
        m.gBulkLoad = true;
        bool ok = false;
        ReadTrendFile(values, ok);
        return ok;
    }
};

TEST_F(TrendFileTest, WritesOneRecordPerUsedTypeWithValues) {
    TrendTable values(3, MaxTimesteps);
    values(1, 0) = "1";
    values(1, 100) = "0.5";
    values(2, 50) = 2.5;
    values(3, 10) = "7";  // not in use: never written
    textio::TextWriter out;
    WriteTrendLines(out, values);
    // Only used types with filled cells are written: the type's code followed by timestep and
    // value pairs. The number 2.5 is written with the spaces shown, while text values are written
    // as they stand.
    EXPECT_EQ(out.str(), "1000 0 1 100 0.5\r\n2000 50  2.5 \r\n");
}

TEST_F(TrendFileTest, ReadsPairsSkipsNegativesUnusedTypesAndStopsAtAnEmptyRecord) {
    TrendTable values;
    // Type 1 has a negative value among its pairs, type 3 is not in use, and type 2 appears twice.
    // The empty record stops the read before the last line.
    ASSERT_TRUE(Read("1000 0 1 50 -1 100 2 7\r\n3000 0 5\r\n2000  10   .5\r\n2000 10 0.75\r\n\r\n1000 200 9\r\n",
                     values));
    EXPECT_EQ(values(1, 0), Variant("1"));
    // A negative value leaves its cell empty rather than storing it.
    EXPECT_TRUE(values(1, 50).isEmpty());
    EXPECT_EQ(values(1, 100), Variant("2"));
    EXPECT_TRUE(values(3, 0).isEmpty());
    EXPECT_EQ(values(2, 10), Variant("0.75"));  // the later pair wins
    EXPECT_TRUE(values(1, 200).isEmpty());      // after the empty record
}

TEST_F(TrendFileTest, FailuresNameTheFileAndTheLine) {
    const struct {
        const char* bytes;
        const char* start;
    } cases[] = {
        {"1000 0 1\r\n9999 0 1\r\n", "\r\nThe following disturbance found in "},
        {"1000 0 1\r\n1000 x 1\r\n", "Error reading file "},
        {"1000 0 1\r\n1000 1001 1\r\n", "Error reading file "},
    };
    for (const auto& c : cases) {
        TrendTable values;
        EXPECT_FALSE(Read(c.bytes, values)) << c.bytes;
        // rfind with a start of 0 checks that the prompt begins with the expected text.
        EXPECT_EQ(shown().back().prompt.rfind(c.start, 0), 0u) << shown().back().prompt;
        EXPECT_EQ(shown().back().title, "ERROR: Trend information file");
    }
    EXPECT_NE(shown()[1].prompt.find(" at line 2."), std::string::npos);
    m.gProjectFiles(8) = Path("missing.TRD");
    TrendTable values;
    // ok starts true, so the assertion shows that a missing file clears it.
    bool ok = true;
    ReadTrendFile(values, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(shown().back().prompt.rfind("Error opening the trend information file: ", 0), 0u);
}

TEST_F(TrendFileTest, OpenCommandRebuildsThePointsInTimestepOrder) {
    // The pairs are given as timesteps 100, 0 and 50 and come back in gTrendSteps sorted by
    // timestep, each value moving with its step. Slot 4 stays empty because there are only three
    // points.
    m.gProjectFiles(8) = Write("in.TRD", "1000 100 0.5 0 1 50 2\r\n");
    m.gBulkLoad = true;
    MenuVarTrendOpen_Click();
    EXPECT_EQ(m.gTrendSteps(1, 1), 0);
    EXPECT_EQ(m.gTrendSteps(1, 2), 50);
    EXPECT_EQ(m.gTrendSteps(1, 3), 100);
    EXPECT_EQ(m.gTrendValues(1, 3), Variant("0.5"));
    EXPECT_TRUE(m.gTrendValues(1, 4).isEmpty());
    // Rebuilds the timestep-indexed table from the points, so step 50 again holds "2".
    TrendTable back = TrendTableFromPoints();
    EXPECT_EQ(back(1, 50), Variant("2"));
}

TEST_F(TrendFileTest, CancelledDialogKeepsTheTrendTables) {
    m.gTrendValues(1, 1) = "3";
    MenuVarTrendOpen_Click();  // no answer queued: cancel
    EXPECT_EQ(m.gTrendValues(1, 1), Variant("3"));
    EXPECT_TRUE(shown().empty());
}

// ---- LCF file ------------------------------------------------------------------

class LCFFileTest : public LandscapeTest {
protected:
    // Installs a project with one categorical attribute and two numeric ones, so attribute names
    // in LCF rows resolve to indexes. The destructor drops it so that later tests see no project.
    LCFFileTest() {
        gProject() = std::make_shared<CProject>();
        AddAttr(*gProject()->AttrCategoricals(), "Kind");
        AddAttr(*gProject()->AttrNumerics(), "Height");
        AddAttr(*gProject()->AttrNumerics(), "Cover");
    }
    ~LCFFileTest() override { gProject().reset(); }
    static void AddAttr(CAttrs& attrs, const std::string& name) {
        auto a = std::make_shared<CAttr>();
        // Each attribute gets the next negative ID: -1 for the first one added to a list, -2 for
        // the second.
        a->ID(-(attrs.Count() + 1));
        a->Name(name);
        attrs.Add(a);
    }
};

TEST_F(LCFFileTest, SavedRowsReadBackWithAttributeIndexesAndLinks) {
    std::vector<LCFGridRow> rows(2);
    rows[0] = {"", "Open", "Cover", "0.5", "10", "25", "50", "", "2"};
    rows[1] = {"", "Tall", "Height", "1", "5", "", "", "", "1"};
    MArray<int16_t, 2> links(2, 2);
    links(1, 1) = 2;
    links(1, 2) = 1;
    links(2, 1) = 1;
    textio::TextWriter out;
    WriteLCFLines(out, rows, links);
    // The writer puts the variable count first. Each variable follows as its quoted name and
    // attribute with its numbers, an empty breakpoint written as 0, then one link code per line.
    EXPECT_EQ(out.str(),
              " 2 \r\n\"Open\",\"Cover\",0.5,10,25,50,0,2\r\n2000\r\n1000\r\n"
              "\"Tall\",\"Height\",1,5,0,0,0,1\r\n1000\r\n");
    m.gProjectFiles(9) = Write("v.LCF", out.str());
    m.gBulkLoad = true;
    MArray<Variant, 2> defs;
    LCFWorking work;
    bool ok = false;
    ReadLCFFile(defs, ok, work);
    ASSERT_TRUE(ok);
    EXPECT_EQ(defs(1, 1), Variant("Open"));
    EXPECT_EQ(defs(1, 2), Variant(2));  // one categorical before Cover
    EXPECT_EQ(defs(2, 2), Variant(1));
    EXPECT_EQ(defs(1, 3), Variant(0.5));
    EXPECT_EQ(defs(1, 6), Variant(50));
    EXPECT_TRUE(defs(1, 7).isEmpty());  // the 0 of an empty breakpoint
    EXPECT_TRUE(defs(2, 5).isEmpty());
    // Slot 0 of a variable's links is its count, 2 here, and slot 1 holds type 2 from code 2000.
    EXPECT_EQ(work.links(1, 0), 2);
    EXPECT_EQ(work.links(1, 1), 2);
    EXPECT_EQ(work.typeLCF(1), 2);  // Fire is listed under both: the later wins
    EXPECT_EQ(work.typeLCF(2), 1);
}

TEST_F(LCFFileTest, UnknownAttributeStaysTextAndUnknownCodeFails) {
    m.gBulkLoad = true;
    // An attribute name the project lacks is kept as text instead of failing the read.
    m.gProjectFiles(9) = Write("v.LCF", " 1 \r\n\"A\",\"Nope\",1,10,0,0,0,1\r\n1000\r\n");
    MArray<Variant, 2> defs;
    LCFWorking work;
    bool ok = false;
    ReadLCFFile(defs, ok, work);
    ASSERT_TRUE(ok);
    EXPECT_EQ(defs(1, 2), Variant("Nope"));

    // An unknown link code fails the read, and the message shows that code indented on its own
    // line.
    m.gProjectFiles(9) = Write("w.LCF", " 1 \r\n\"A\",\"Cover\",1,10,0,0,0,1\r\n4242\r\n");
    ReadLCFFile(defs, ok, work);
    EXPECT_FALSE(ok);
    EXPECT_NE(shown().back().prompt.find("     4242\r\n"), std::string::npos);
    EXPECT_EQ(shown().back().title, "LCF ERROR");

    // The count says two variables but the file holds only one, so the read fails with the load
    // error.
    m.gProjectFiles(9) = Write("x.LCF", " 2 \r\n\"A\",\"Cover\",1,10,0,0,0,0\r\n");
    ReadLCFFile(defs, ok, work);
    EXPECT_FALSE(ok);
    EXPECT_EQ(shown().back().prompt.rfind("Error occurred while loading file ", 0), 0u);
    // A link count far beyond the codes the file holds.
    m.gProjectFiles(9) = Write("y.LCF", " 1 \r\n\"A\",\"Cover\",1,10,0,0,0,30000\r\n1000\r\n");
    ReadLCFFile(defs, ok, work);
    EXPECT_FALSE(ok);
    EXPECT_EQ(shown().back().prompt.rfind("Error occurred while loading file ", 0), 0u);
}

TEST_F(LCFFileTest, CountsMustBeNumbersTheFileAndTheTypesCanBack) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // Each expected message gives the bad count, its line, the range the reader allows, and an
    // error number in parentheses. A count that is not a number, or bytes that are not text, give
    // a type mismatch.
    const Case cases[] = {
        // A variable count far beyond the file's size, with the file backing
        // as many link codes as the count says.
        {"variables", " 32767 \r\n\"A\",\"Cover\",1,10,0,0,0,3\r\n1000\r\n2000\r\n3000\r\n",
         "Count 32767 at line 1 is out of range (0 to 6)(9)"},
        // Three types: a fourth link would link a type twice.
        {"links", " 1 \r\n\"A\",\"Cover\",1,10,0,0,0,4\r\n1000\r\n2000\r\n3000\r\n1000\r\n",
         "Count 4 at line 2 is out of range (0 to 3)(9)"},
        {"text count", "x\r\n\"A\",\"Cover\",1,10,0,0,0,1\r\n1000\r\n", "Type mismatch(13)"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "Type mismatch(13)"},
    };
    m.gBulkLoad = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Before each case the model holds one definition named "kept", and the refused file must
        // leave it in place.
        m.gLCFDefs.Redim(1, 8);
        m.gLCFDefs(1, 1) = Variant("kept");
        const std::string path = Write("c.LCF", c.bytes);
        m.gProjectFiles(9) = path;
        MenuVarLCFOpen_Click();
        ASSERT_FALSE(shown().empty());
        // The prompt is the load error with the path, a CRLF, then the reason.
        EXPECT_EQ(shown().back().prompt, "Error occurred while loading file " + path + "\r\n" + c.why);
        EXPECT_EQ(m.gLCFDefs(1, 1), Variant("kept"));
        // Refused while bulk loading, it is still the project's file.
        EXPECT_EQ(m.gProjectFiles(9), path);
    }
}

// Even with bulk load on, a missing file makes the reader ask for another through its load dialog.
// No answer is queued, so ok ends false.
TEST_F(LCFFileTest, BulkLoadWithAMissingFileStillAsks) {
    m.gBulkLoad = true;
    m.gProjectFiles(9) = Path("missing.LCF");
    MArray<Variant, 2> defs;
    LCFWorking work;
    bool ok = true;
    ReadLCFFile(defs, ok, work);
    EXPECT_FALSE(ok);
    ASSERT_EQ(dialogs().requests.size(), 1u);
    EXPECT_EQ(dialogs().requests[0].title, "Load LCF Information As");
}

TEST_F(LCFFileTest, OpenCommandCommitsDefinitionsLinksAndTypeFlags) {
    m.gBulkLoad = true;
    m.gProjectFiles(9) = Write("v.LCF", " 1 \r\n\"A\",\"Cover\",0.5,10,0,0,0,2\r\n1000\r\n2000\r\n");
    // A good open copies the definitions into gLCFDefs and the links into gLCFLinkTable, with the
    // count in slot 0. It also sets the gTypeLCF entry of each linked type to the variable's
    // number, 1.
    MenuVarLCFOpen_Click();
    EXPECT_EQ(m.gLCFDefs(1, 1), Variant("A"));
    EXPECT_EQ(m.gLCFDefs(1, 2), Variant(2));
    EXPECT_EQ(m.gLCFLinkTable(1, 0), 2);
    EXPECT_EQ(m.gLCFLinkTable(1, 2), 2);
    EXPECT_EQ(m.gTypeLCF(1), 1);
    EXPECT_EQ(m.gTypeLCF(2), 1);
}

TEST_F(LCFFileTest, OpenCommandReadsMultipliersOnlyAfterGoodDefinitions) {
    m.gBulkLoad = true;
    m.gProjectFiles(9) = Write("v.LCF", " 1 \r\n\"A\",\"Cover\",0.5,10,0,0,0,1\r\n4242\r\n");
    m.gProjectFiles(10) = Write("v.LFM", "1000 1 2 3 4 5 6\r\n");
    // The unknown link code fails the definitions, so the multiplier file in slot 10 is not read.
    // After good definitions the same file is read and its sixth value lands.
    MenuVarLCFOpen_Click();
    EXPECT_TRUE(m.gLFMults(1, 1).isEmpty());
    m.gProjectFiles(9) = Write("w.LCF", " 1 \r\n\"A\",\"Cover\",0.5,10,0,0,0,1\r\n1000\r\n");
    MenuVarLCFOpen_Click();
    EXPECT_EQ(m.gLFMults(1, 6).toNumber(), 6.0);
}

// ---- variation files -------------------------------------------------------------

class VariationOpenTest : public LandscapeTest {
protected:
    // Bulk load makes each reader take its file from its slot. The annual multiplier table is
    // sized to every timestep by three types.
    VariationOpenTest() {
        m.gBulkLoad = true;
        m.gAnnualMults.Redim(MaxTimesteps, 3);
    }
    // A one-year sequence whose multiplier of Fire tells the files apart.
    std::string Sequence(const char* name, const char* mult) {
        return Write(name, std::string(" 1 \r\n 1 \"Dry\" 1\r\n 0 1000\r\n 1 ") + mult + "\r\n");
    }
    float FireMult() const { return m.gAnnualMults(1, 1); }
};

TEST_F(VariationOpenTest, ReadsGroupsAndYearTypeMultipliers) {
    // The group file sits in slot 1 and the year-type file in slot 2. Dry has five percentages and
    // two members, and Wet has one member, type 2.
    m.gProjectFiles(1) = Write("v.YSG", " 2 \r\n\"Dry\"  10  20  40  20  10  2 \r\n1000\r\n3000\r\n\"Wet\" 0 0 100 0 0 1\r\n2000\r\n");
    m.gProjectFiles(2) = Write("v.YTM", "1000 0.5 1 1 1.5 2\r\n2000 1 1 1 1 1\r\n\r\n");
    m.gAnnualMults(1, 1) = 9;
    MenuVarOpen_Click();
    EXPECT_TRUE(shown().empty()) << shown().back().prompt;
    EXPECT_EQ(m.gYSGNames(2), "Wet");
    // Percentages are stored as fractions, so 40 becomes 0.4.
    EXPECT_FLOAT_EQ(m.gYSGFractions(1, 3), 0.4f);
    EXPECT_EQ(m.gYSGMembers(1, 0), 2);
    EXPECT_EQ(m.gYSGMembers(1, 2), 3);  // a type not in use is taken too
    // Type 2 belongs to Wet, the second group.
    EXPECT_EQ(m.gTypeYSG(2), 2);
    EXPECT_FLOAT_EQ(m.gYearTypeMults(1, 1), 0.5f);
    EXPECT_FLOAT_EQ(m.gYearTypeMults(5, 1), 2.0f);
    EXPECT_FLOAT_EQ(FireMult(), 9.0f);  // no sequence named
}

TEST_F(VariationOpenTest, YearTypeFileWithoutGroupFileIsNotRead) {
    m.gProjectFiles(2) = Write("v.YTM", "1000 9 9 9 9 9\r\n");
    // The year-type file is read only together with a group file. With slot 1 empty, its table
    // keeps an upper bound of 0.
    MenuVarOpen_Click();
    EXPECT_EQ(m.gYearTypeMults.UBound(2), 0);
}

TEST_F(VariationOpenTest, FailuresNameTheFileAndLine) {
    m.gProjectFiles(1) = Write("v.YSG", " 2 \r\n\"Dry\" 10 20 40 20 10 1\r\n1000\r\n\"Wet\" 0 0 100 0 0 1\r\n4242\r\n");
    // The second group names an unknown code. The message names the file and lists the code, and
    // the first group, already read, stays.
    MenuVarOpen_Click();
    EXPECT_NE(shown().back().prompt.find("v.YSG is not defined in this project.\r\n\r\n     Disturbance\r\n     4242"),
              std::string::npos);
    EXPECT_EQ(m.gYSGNames(1), "Dry");  // what was read stays
    m.gProjectFiles(1) = Write("w.YSG", " 1 \r\n\"Dry\" 10 20 40 20 10 1\r\n1000\r\n");
    const std::string ytm = Write("v.YTM", "1000 1 1 1 1 1\r\n2000 1 1\r\n");
    m.gProjectFiles(2) = ytm;
    MenuVarOpen_Click();
    EXPECT_EQ(shown().back().prompt, "Error occurred in file '" + ytm + "' at line 2");
    EXPECT_EQ(shown().back().title, "ERROR: Annual Multiplier files");
}

// A batch shows the reader's message as the windows do (its host writes
// it to standard error); the failure that ends the read is then raised for
// the batch to refuse the project, naming the file and the line.
TEST_F(VariationOpenTest, BatchFailureIsRaisedWithFileAndLine) {
    // The batch flag makes the open raise after showing its message, and it is reset afterwards so
    // later tests run as windows.
    runSettings().gBatchRunning = true;
    const std::string ysg = Write("v.YSG", " 1 \r\n\"Dry\" 10 20 40 20 10 1\r\n4242\r\n");
    m.gProjectFiles(1) = ysg;
    try {
        MenuVarOpen_Click();
        ADD_FAILURE() << "no failure raised";
    } catch (const MultiplierFileFailure& e) {
        EXPECT_EQ(e.description, "The year sequence group (.YSG) file the project names cannot be read. File '" +
                                     ysg + "', line 3: '4242' is not a transition type code of the"
                                     " project.");
    }
    runSettings().gBatchRunning = false;
    // Only the reader's own message is shown before the failure is raised.
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, "ERROR: Annual Multiplier files");
}

// One reader of the group file on every road: text where a percentage
// belongs is refused by each, in the road's own words, and a batch raises.
TEST_F(VariationOpenTest, GroupFileWithTextForAPercentageIsRefusedOnEveryRoad) {
    // "abc" stands where a percentage belongs. Each road starts with no messages shown, and only
    // its last prompt is compared.
    const std::string path = Write("t.YSG", " 1 \r\n\"G1\" 0 0 abc 0 0 1\r\n1000\r\n");
    const std::string variation = "Error occurred in file '" + path + "' at line 2";
    struct Road {
        const char* name;
        std::function<void()> take;
        std::string said;
    };
    annual::YsgEditor editor;
    const Road roads[] = {
        {"Define YSG > File > Load",
         [&] {
             // With bulk load off the command asks for a file and takes the queued path.
             m.gBulkLoad = false;
             host_.files.answers = {path};
             editor.Open();
             editor.MenuFileLoad_Click();
         },
         "The following error occurred:\r\n\r\nType mismatch"},
        {"Variation > Open variation files",
         [&] {
             m.gBulkLoad = false;
             host_.files.answers = {path};
             MenuVarOpen_Click();
         },
         variation},
        {"project load",
         [&] {
             m.gBulkLoad = true;
             m.gProjectFiles(1) = path;
             MenuVarOpen_Click();
         },
         variation},
        {"batch", [&] {
             runSettings().gBatchRunning = true;
             m.gBulkLoad = true;
             m.gProjectFiles(1) = path;
             try {
                 MenuVarOpen_Click();
                 ADD_FAILURE() << "no failure raised";
             } catch (const MultiplierFileFailure& e) {
                 EXPECT_EQ(e.description, "The year sequence group (.YSG) file the project names cannot be read. "
                                          "File '" + path + "', line 2: Type mismatch.");
             }
             runSettings().gBatchRunning = false;
         },
         variation},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        msgs().shown.clear();
        r.take();
        ASSERT_FALSE(shown().empty());
        EXPECT_EQ(shown().back().prompt, r.said);
    }
}

TEST_F(VariationOpenTest, GroupAndMemberCountsAreBoundedBeforeTheTablesGrow) {
    struct Case {
        const char* name;
        std::string bytes;
        int record;
    };
    // The cases are a group count of 32767, four members for three types, and counts given as
    // text. Each fails at the record's line.
    const Case cases[] = {
        {"groups", " 32767 \r\n\"Dry\" 10 20 40 20 10 3\r\n1000\r\n2000\r\n3000\r\n", 1},
        {"members", " 1 \r\n\"Dry\" 10 20 40 20 10 4\r\n1000\r\n2000\r\n3000\r\n1000\r\n", 2},
        {"text count", " many \r\n\"Dry\" 10 20 40 20 10 1\r\n1000\r\n", 1},
        {"text member count", " 1 \r\n\"Dry\" 10 20 40 20 10 x\r\n1000\r\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("c.YSG", c.bytes);
        m.gProjectFiles(1) = path;
        MenuVarOpen_Click();
        ASSERT_FALSE(shown().empty());
        EXPECT_EQ(shown().back().prompt, "Error occurred in file '" + path + "' at line " + std::to_string(c.record));
        // Neither dimension of the member table grows past one group by three members, so the
        // counts are refused before the tables are resized.
        EXPECT_LE(m.gYSGMembers.UBound(1), 1);
        EXPECT_LE(m.gYSGMembers.UBound(2), 3);
    }
}

TEST_F(VariationOpenTest, ChoiceOfTheAnnualSequence) {
    // With only slot 4 filled, its sequence is read without asking.
    m.gProjectFiles(4) = Sequence("a.MSE", ".5");
    MenuVarOpen_Click();
    EXPECT_FLOAT_EQ(FireMult(), 0.5f);
    m.gProjectFiles(5) = Sequence("a.NSE", ".25");
    // With slot 5 filled too the user is asked. Yes takes slot 5's 0.25, No takes slot 4's 0.5,
    // and Cancel reads neither, so the 9 set before stays.
    host_.messages.answers = {mb::Yes};
    MenuVarOpen_Click();
    EXPECT_EQ(shown().back().title, "Choose Annual Multiplier File");
    EXPECT_FLOAT_EQ(FireMult(), 0.25f);
    host_.messages.answers = {mb::No};
    MenuVarOpen_Click();
    EXPECT_FLOAT_EQ(FireMult(), 0.5f);
    host_.messages.answers = {mb::Cancel};
    m.gAnnualMults(1, 1) = 9;
    MenuVarOpen_Click();
    EXPECT_FLOAT_EQ(FireMult(), 9.0f);
    // A batch run asks nothing and takes slot 5's sequence.
    runSettings().gBatchRunning = true;
    const auto asked = shown().size();
    MenuVarOpen_Click();
    EXPECT_EQ(shown().size(), asked);
    EXPECT_FLOAT_EQ(FireMult(), 0.25f);
}
