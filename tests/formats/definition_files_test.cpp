/*
 * Tests the definition file readers and writers directly, without the menu commands. ReadDistcode
 * reads the code and group files as a pair, ReadCoverTypeFiles reads the name and abbreviation
 * files as a pair, and ReadStageFile reads the stage file; each takes paths and a notRead flag and
 * fills the model tables. Tests check those tables, the message boxes shown, and the text each
 * writer produces. DefinitionSnapshot copies every table the readers fill, so a test can prove
 * that a failed read changed nothing, or that writing the files and reading them back gives equal
 * tables. Written runs one writer into an in-memory TextWriter and returns its text.
 */
#include <algorithm>
#include <array>
#include <tuple>

#include "core/model/CodeLookups.h"
#include "formats/DefinitionFiles.h"
#include "formats_fixture.h"
#include "platform/textio.h"

namespace {

// The WIND line has extra words after its name, which the reader drops, and INSC belongs to no
// group.
const char* const kDistcode = "FIRE  1  0  0  Fire\r\nWIND  2  1  0  Wind extra words\r\nINSC 0 0 0 Insects\r\n";
const char* const kDistgrp = " 1  Fires\r\n 2  Winds\r\n";
const char* const kCover = "410 Forest\r\n420 Grass\r\n";
const char* const kCoverc = "410 FOR\r\n420 GRS\r\n";
const char* const kStage = "1 Seed Seedling\r\n2 Pole Pole_timber\r\n";

// Everything the definition readers fill, for comparing two reads.
struct DefinitionSnapshot {
    // For each transition type: its code text, its number, its name and its three group slots.
    std::vector<std::tuple<std::string, int, std::string, int, int, int>> types;
    // Group names from index 0 up to the array's upper bound, empty ones included.
    std::vector<std::string> groups;
    // For each group, the whole member row: slot 0 holds the count and the later slots hold type
    // indexes.
    std::vector<std::vector<int>> members;
    // For each cover code row: its code text, its assigned number, and the name, abbreviation and
    // index stored under that number.
    std::vector<std::tuple<std::string, int, std::string, std::string, int>> covers;
    int coverCount = 0;
    std::vector<std::pair<std::string, std::string>> stages;

    // Reads from the global model, so it sees whatever the last reader left there.
    static DefinitionSnapshot Take() {
        const Model& m = model();
        DefinitionSnapshot s;
        for (int i = 1; i <= m.gNumTransTypes; ++i)
            s.types.emplace_back(m.gTransTypeCodes(0, i).toText(), m.gTypeCodeByIndex(i), m.gTransTypeNames(i),
                                 m.gTransTypeGroups(1, i), m.gTransTypeGroups(2, i), m.gTransTypeGroups(3, i));
        for (int g = 0; g <= m.gTransGroupNames.UBound(1); ++g) s.groups.push_back(m.gTransGroupNames(g));
        for (int g = 1; g <= m.gTransGroupMembers.UBound(1); ++g) {
            std::vector<int> list;
            for (int j = 0; j <= m.gTransGroupMembers.UBound(2); ++j) list.push_back(m.gTransGroupMembers(g, j));
            s.members.push_back(list);
        }
        for (int row = 1; row <= m.gCoverTypeCodes.UBound(2); ++row) {
            // Column 1 of a code row holds the number assigned at read time, which keys the name,
            // abbreviation and index tables.
            const auto N = static_cast<int16_t>(m.gCoverTypeCodes(1, row).number());
            s.covers.emplace_back(m.gCoverTypeCodes(0, row).toText(), N, m.gCoverTypeNames(N),
                                  m.gCoverTypeAbbrevs(N), m.gCoverTypeIndex(N));
        }
        // The count slot of the index table holds the number of cover types read.
        s.coverCount = m.gCoverTypeIndex(CoverTypeCountSlot);
        // Every stage from 0 to MaxStructuralStages is captured, including empty ones, so any
        // stray write to a stage shows up.
        for (int st = 0; st <= MaxStructuralStages; ++st) s.stages.emplace_back(m.gStageAbbrevs(st), m.gStageNames(st));
        return s;
    }
    // The defaulted equality compares every member in declaration order.
    bool operator==(const DefinitionSnapshot&) const = default;
};

std::string Written(void (*write)(textio::TextWriter&)) {
    textio::TextWriter out;
    write(out);
    return out.Take();
}

}  // namespace

class DefinitionFilesTest : public FormatsTest {
protected:
    // Writes the five standard files under an optional name prefix and reads them in pairs,
    // sharing one notRead flag that must stay false.
    void ReadAll(const std::string& prefix = "") {
        bool notRead = false;
        ReadDistcode(Write(prefix + "distcode.txt", kDistcode), Write(prefix + "distgrp.txt", kDistgrp), notRead);
        ReadCoverTypeFiles(Write(prefix + "cover.txt", kCover), Write(prefix + "coverc.txt", kCoverc), notRead);
        ReadStageFile(Write(prefix + "structur.txt", kStage), notRead);
        ASSERT_FALSE(notRead);
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> t;
        for (const auto& s : shown()) t.push_back(s.title);
        return t;
    }
};

// Types are numbered from 1000 in file order, so WIND becomes 1001, and the index table maps 1002
// back to index 3.
TEST_F(DefinitionFilesTest, ReadsTheFiveFilesIntoTheTables) {
    ReadAll();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(m.gNumTransTypes, 3);
    EXPECT_EQ(GetTransTypeNumber("WIND"), 1001);
    EXPECT_EQ(GetDistName(1001), "Wind");  // words after the name are ignored
    EXPECT_EQ(GetDistName(999), "UnknownCode");
    EXPECT_EQ(m.gTransTypeIndex(1002), 3);
    // WIND's second group slot holds group 1.
    EXPECT_EQ(m.gTransTypeGroups(2, 2), 1);
    // Group 1 lists FIRE and WIND, so its count is 2 and slot 2 holds WIND's index 2.
    EXPECT_EQ(m.gTransGroupMembers(1, 0), 2);
    EXPECT_EQ(m.gTransGroupMembers(1, 2), 2);
    EXPECT_EQ(m.gTransGroupMembers(2, 1), 2);
    EXPECT_EQ(m.gTransGroupNames(2), "Winds");
    // Names above the highest group read stay empty.
    EXPECT_EQ(m.gTransGroupNames(3), "");
    EXPECT_EQ(m.gDefinitionFiles(1), Path("distcode.txt"));
    EXPECT_EQ(m.gDefinitionFiles(2), Path("distgrp.txt"));

    std::string grass = "420";
    // Cover codes are also numbered from 1000 in file order, and the lookup takes the code as
    // text.
    EXPECT_EQ(GetCoverTypeNumber(grass), 1001);
    EXPECT_EQ(GetCoverTypeName(1001), "Grass");
    EXPECT_EQ(GetCoverTypeAbbrev(1000), "FOR");
    EXPECT_EQ(m.gCoverTypeIndex(1001), 2);
    EXPECT_EQ(m.gCoverTypeIndex(CoverTypeCountSlot), 2);
    EXPECT_EQ(m.gDefinitionFiles(4), Path("coverc.txt"));

    EXPECT_EQ(m.gStageAbbrevs(2), "Pole");
    EXPECT_EQ(GetStageName(2), "Pole_timber");
    EXPECT_EQ(m.gDefinitionFiles(5), Path("structur.txt"));
}

// Reading a code file resets every multiplier to a neutral value sized to the three types read.
TEST_F(DefinitionFilesTest, AfterAReadMultipliersAreNeutral) {
    m.gNumRegions = 2;
    ReadAll();
    for (int t = 1; t <= 3; ++t) {
        // With two regions, rows 1 and 2 of the probability multipliers are 1 and rows 3 and 4 are
        // -1.
        EXPECT_EQ(m.gProbMult(1, t), 1.0f);
        EXPECT_EQ(m.gProbMult(2, t), 1.0f);
        EXPECT_EQ(m.gProbMult(3, t), -1.0f);
        EXPECT_EQ(m.gProbMult(4, t), -1.0f);
        EXPECT_EQ(m.gAnnualMults(0, t), 1.0f);  // 1, not 0: annual multipliers may stay on
        EXPECT_EQ(m.gAnnualMults(1000, t), 1.0f);
    }
    // Group area limits are reset to -1.
    EXPECT_EQ(m.gGroupAreaLimits(1, 10), -1.0f);
    EXPECT_EQ(m.gLandscapeMults.UBound(1), 3);
    EXPECT_EQ(m.gTrendSteps.UBound(1), 3);
}

// The writers right-align numbers in fixed columns and write only the first word of a name, so
// WIND's extra words are gone.
TEST_F(DefinitionFilesTest, WritersGiveThePrintLayout) {
    ReadAll();
    EXPECT_EQ(Written(WriteDistcodeFile),
              "FIRE   1    0    0   Fire\r\nWIND   2    1    0   Wind\r\nINSC   0    0    0   Insects\r\n");
    EXPECT_EQ(Written(WriteDistgrpFile), " 1   Fires\r\n 2   Winds\r\n");
    EXPECT_EQ(Written(WriteCoverNameFile), "410           Forest\r\n420           Grass\r\n");
    EXPECT_EQ(Written(WriteCoverAbbrevFile), "410  FOR\r\n420  GRS\r\n");
    EXPECT_EQ(Written(WriteStageFile),
              " 1            Seed          Seedling\r\n 2            Pole          Pole_timber\r\n");
}

// The written files read back after ResetModel give an equal snapshot, so the layout carries
// everything the readers keep.
TEST_F(DefinitionFilesTest, WrittenFilesReadBackEqual) {
    ReadAll();
    const DefinitionSnapshot first = DefinitionSnapshot::Take();
    struct Case {
        const char* name;
        void (*write)(textio::TextWriter&);
    };
    const Case cases[] = {{"distcode.out", WriteDistcodeFile}, {"distgrp.out", WriteDistgrpFile},
                          {"cover.out", WriteCoverNameFile},   {"coverc.out", WriteCoverAbbrevFile},
                          {"structur.out", WriteStageFile}};
    for (const Case& c : cases) Write(c.name, Written(c.write));
    ResetModel();
    bool notRead = false;
    ReadDistcode(Path("distcode.out"), Path("distgrp.out"), notRead);
    ReadCoverTypeFiles(Path("cover.out"), Path("coverc.out"), notRead);
    ReadStageFile(Path("structur.out"), notRead);
    EXPECT_FALSE(notRead);
    EXPECT_TRUE(DefinitionSnapshot::Take() == first);
}

TEST_F(DefinitionFilesTest, GroupNumbersAreCutToWholeNumbersAndLimited) {
    bool notRead = false;
    // 2.9 reads as 2; 31 and 40 are beyond MaxDistGrps (30) and become 0 with one warning.
    ReadDistcode(Write("d.txt", "A 2.9 31 0 Alpha\r\nB 40 0 0 Beta\r\n"),
                 Write("g.txt", " 2.5  Two\r\n 3.5  Four\r\n 1  One\r\n"), notRead);
    // A's first slot is 2 (cut from 2.9) and its second slot is 0, because 31 was too large.
    EXPECT_EQ(m.gTransTypeGroups(1, 1), 2);
    EXPECT_EQ(m.gTransTypeGroups(2, 1), 0);
    // B's 40 also becomes 0, and both large numbers share a single warning.
    EXPECT_EQ(m.gTransTypeGroups(1, 2), 0);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, "Some group numbers in the DistCode file were too large and were ignored.");
    EXPECT_EQ(shown()[0].title, "WARNING!");
    // Half to even in the group file: 2.5 is group 2, 3.5 is group 4; 3 is between defined ones.
    EXPECT_EQ(m.gTransGroupNames(2), "Two");
    EXPECT_EQ(m.gTransGroupNames(4), "Four");
    EXPECT_EQ(m.gTransGroupNames(3), "NOT_IN_USE");
    EXPECT_EQ(m.gTransGroupNames(5), "");
    // The group writer fills the gap up to the highest group with NOT_IN_USE and writes groups in
    // numeric order.
    EXPECT_EQ(Written(WriteDistgrpFile), " 1   One\r\n 2   Two\r\n 3   NOT_IN_USE\r\n 4   Four\r\n");
}

// A group named more than once on a type's line is one membership: the
// type stands once in the group's list and its later slot is empty, so the
// export writes the group once.
TEST_F(DefinitionFilesTest, AGroupNamedTwiceOnALineIsOneMembership) {
    struct Case {
        const char* line;
        std::array<int, 3> slots;
        std::vector<int> groups;  // the groups whose lists hold the type
        const char* written;
    } const cases[] = {
        {"FIRE 1 1 0 Fire", {1, 0, 0}, {1}, "FIRE   1    0    0   Fire\r\n"},
        {"FIRE 2 1 2 Fire", {2, 1, 0}, {1, 2}, "FIRE   2    1    0   Fire\r\n"},
        {"FIRE 0 2 2 Fire", {0, 2, 0}, {2}, "FIRE   0    2    0   Fire\r\n"},
        {"FIRE 1 1 1 Fire", {1, 0, 0}, {1}, "FIRE   1    0    0   Fire\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        bool notRead = false;
        ReadDistcode(Write("d.txt", std::string(c.line) + "\r\n"), Write("g.txt", " 1  One\r\n 2  Two\r\n"), notRead);
        ASSERT_FALSE(notRead);
        // After duplicates are removed, the slots keep the first naming of each group and empty
        // the later ones.
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(m.gTransTypeGroups(k, 1), c.slots[k - 1]) << "slot " << k;
        for (int g = 1; g <= 2; ++g) {
            const bool member = std::find(c.groups.begin(), c.groups.end(), g) != c.groups.end();
            // Slot 0 of a member row is the count, 1 for a group that holds the type and 0 for one
            // that does not.
            ASSERT_EQ(m.gTransGroupMembers(g, 0), member ? 1 : 0) << "group " << g;
            if (member) {
                // The single type read has index 1.
                EXPECT_EQ(m.gTransGroupMembers(g, 1), 1);
            }
        }
        EXPECT_EQ(Written(WriteDistcodeFile), c.written);
    }
}

// A line holding only spaces ends the list, so D is never read and three types remain.
TEST_F(DefinitionFilesTest, ListsEndAtTheFirstBlankLine) {
    bool notRead = false;
    ReadDistcode(Write("d.txt", "A 0 0 0 Alpha\r\nB 0 0 0 Beta\r\nC 0 0 0 Gamma\r\n   \r\nD 0 0 0 Delta\r\n"),
                 Write("g.txt", " 1 One\r\n"), notRead);
    EXPECT_EQ(m.gNumTransTypes, 3);
    // The ending line is not a cover type.
    ReadCoverTypeFiles(Write("c.txt", "410 Forest\r\n420 Grass\r\n430 Shrub\r\n\r\n"),
                       Write("cc.txt", "410 FOR\r\n"), notRead);
    // Only three cover types are counted, and the third, 1002, has index 3.
    EXPECT_EQ(m.gCoverTypeIndex(CoverTypeCountSlot), 3);
    EXPECT_EQ(m.gCoverTypeIndex(1002), 3);
    // An abbreviation file that covers only some of the codes is not a failure.
    EXPECT_FALSE(notRead);
}

TEST_F(DefinitionFilesTest, GroupFileProblemsAreReportedAndSkipped) {
    bool notRead = false;
    ReadDistcode(Write("d.txt", kDistcode), Write("g.txt", " 4 First\r\n 31 Big\r\n 4 Second\r\n"), notRead);
    const std::string p = Path("g.txt");
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].prompt, "Error in Disturbance Group File on line (2):\r\n\t" + p +
                                     "\r\n\r\nThe group 'Big' has a code = 31, which is greater than the "
                                     "maximum value of 30.\r\n\r\nThis 'Big' group will be ignored.");
    EXPECT_EQ(shown()[1].prompt, "Error in Disturbance Group File on line (3):\r\n\t" + p +
                                     "\r\n\r\nThe group 'Second' has a code = 4, which is a duplicate of a "
                                     "code in a previous line.\r\n\r\nThis 'Second' group will be ignored.");
    EXPECT_EQ(shown()[1].title, "ERROR: Disturbance group file");
    EXPECT_EQ(m.gTransGroupNames(4), "First");
    // Problems inside the group file do not set notRead.
    EXPECT_FALSE(notRead);
}

// A missing code file sets notRead and reports the path, but the group file is still read: group 1
// becomes NOT_IN_USE because only group 2 is given, and no types are defined.
TEST_F(DefinitionFilesTest, MissingTypeFileStillReadsTheGroups) {
    bool notRead = false;
    ReadDistcode(Path("nothere.txt"), Write("g.txt", " 2 Two\r\n"), notRead);
    EXPECT_TRUE(notRead);
    EXPECT_EQ(msgs().lastPrompt(), "File '" + Path("nothere.txt") + "' does not exist!");
    EXPECT_EQ(shown()[0].title, "ERROR");
    EXPECT_EQ(m.gTransGroupNames(1), "NOT_IN_USE");
    EXPECT_EQ(m.gNumTransTypes, 0);
}

// A malformed line of each definition file: the message names the file and
// line, and nothing of the model changes.
TEST_F(DefinitionFilesTest, MalformedLinesLeaveTheModelUnchanged) {
    struct Case {
        const char* file;
        const char* bytes;
        const char* prompt;  // %p stands for the file's path
        const char* title;
    };
    const Case cases[] = {
        {"distcode", "A 1 0 0 Alpha\r\nB -0.5 0 0 Beta\r\n",
         "Error reading file: %p\r\nSubscript out of range at line 2 (9)", "ERROR"},
        // The last line fails too, and is reported.
        {"distcode", "A 1 0 0 Alpha\r\nB x 0 0 Beta", "Error reading file: %p\r\nType mismatch at line 2 (13)",
         "ERROR"},
        {"distcode", "A 1 0 0 Alpha\r\nB 1 0\r\n", "Error reading file: %p\r\nType mismatch at line 2 (13)",
         "ERROR"},
        {"distcode", "A 1 0 0 O'Brien\r\n",
         "Invalid DT:O'Brien. Disturbance type names must not include appostrophes.",
         "ERROR: Disturbance type file"},
        {"distgrp", " 1 One\r\n two Two\r\n", "Error reading file: %p\r\nType mismatch at line 2 (13)", "ERROR"},
        {"distgrp", " 1 It's\r\n", "Invalid DG:It's. Disturbance group names must not include appostrophes.",
         "ERROR: Disturbance group file"},
        {"cover", "510 Oak\r\n520 Pine's\r\n",
         "Invalid CT:Pine's. Cover type names and abbreviations must not include appostrophes.",
         "ERROR: Cover Type file"},
        {"coverc", "510 OAK\r\n999 XX\r\n",
         "\r\nThe following cover type code in %p is not defined for this project.\r\n   Cover Type\n   999\n\r\n"
         "Please fix the files and import the project again.",
         "ERROR: Cover Type file"},
        {"structur", "3 Old Old_growth\r\nfour Big Big\r\n",
         "Error reading Structural Stage file: %p\nLine 2\r\nType mismatch (13)", "ERROR"},
        {"structur", "3 Old Old's\r\n",
         "Invalid SS:Old Old's. Structural stage names and abbreviations must not include appostrophes.",
         "ERROR: Structural Stage file"},
    };
    // A full read comes first, so each case has data to protect; the loaded diagram makes any
    // redraw visible in drawBoxes.
    ReadAll();
    m.gDiagramLoaded = 1;
    const DefinitionSnapshot before = DefinitionSnapshot::Take();
    // The recorded file paths must not change either: a failed file must not replace the one read
    // before.
    const auto filesBefore = std::vector<std::string>(m.gDefinitionFiles.begin(), m.gDefinitionFiles.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        shown().clear();
        hooks.drawBoxes = 0;
        // Each bad file has its own name, which replaces %p in the expected prompt.
        const std::string bad = Write(std::string("bad_") + c.file, c.bytes);
        const std::string file = c.file;
        bool notRead = false;
        // The other file of each pair is valid, so the reported failure can only come from the bad
        // file.
        if (file == "distcode") ReadDistcode(bad, Write("g2.txt", kDistgrp), notRead);
        if (file == "distgrp") ReadDistcode(Write("d2.txt", "X 0 0 0 Xray\r\n"), bad, notRead);
        if (file == "cover") ReadCoverTypeFiles(bad, Write("cc2.txt", "510 OAK\r\n"), notRead);
        if (file == "coverc") ReadCoverTypeFiles(Write("c2.txt", "510 Oak\r\n"), bad, notRead);
        if (file == "structur") ReadStageFile(bad, notRead);
        std::string prompt = c.prompt;
        if (auto at = prompt.find("%p"); at != std::string::npos) prompt.replace(at, 2, bad);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].prompt, prompt);
        EXPECT_EQ(shown()[0].title, c.title);
        // Rejecting a malformed file does not set notRead.
        EXPECT_FALSE(notRead);
        EXPECT_EQ(hooks.drawBoxes, 0);
        EXPECT_TRUE(DefinitionSnapshot::Take() == before);
        EXPECT_EQ(std::vector<std::string>(m.gDefinitionFiles.begin(), m.gDefinitionFiles.end()), filesBefore);
    }
    // Still 1 from the first ReadAll, so the failed reads did not reset the multipliers.
    EXPECT_EQ(m.gAnnualMults(1, 1), 1.0f);
}

// Landscape and probability multipliers are each confirmed before they are erased; Yes to the
// first and No to the second abandons the whole read.
TEST_F(DefinitionFilesTest, QuestionsBeforeMultipliersAreErased) {
    runSettings().gDoLandscape = true;
    runSettings().gUseMult = true;
    msgs().answers = {mb::Yes, mb::No};
    bool notRead = false;
    ReadDistcode(Write("d.txt", kDistcode), Write("g.txt", kDistgrp), notRead);
    // Declining sets notRead, shows an information box, and leaves no types defined.
    EXPECT_TRUE(notRead);
    ASSERT_EQ(shown().size(), 3u);
    EXPECT_EQ(shown()[0].prompt,
              "Warning. This will erase your landscape change multipliers. You will need to read the file "
              "again. \nDo you wish to continue?");
    EXPECT_EQ(shown()[1].prompt,
              "Warning. This will erase your probability multipliers. You will need to re-enter the "
              "information. \nDo you wish to continue?");
    EXPECT_EQ(shown()[2].prompt, "The new disturbance code file was not read!");
    EXPECT_EQ(shown()[2].style, mb::Information);
    EXPECT_EQ(m.gNumTransTypes, 0);
    // Nothing was erased, so nothing was switched off.
    EXPECT_TRUE(runSettings().gDoLandscape);
    EXPECT_TRUE(hooks.disabledPanels.empty());
}

// In a batch run nothing is asked: the landscape and probability multipliers are switched off and
// their status panels disabled, in that order.
TEST_F(DefinitionFilesTest, BatchRunSwitchesMultipliersOffWithoutAsking) {
    runSettings().gBatchRunning = true;
    runSettings().gDoLandscape = true;
    runSettings().gUseMult = true;
    runSettings().gDoVariations = true;
    hooks.hasAttributes = true;
    bool notRead = false;
    ReadDistcode(Write("d.txt", kDistcode), Write("g.txt", kDistgrp), notRead);
    EXPECT_FALSE(notRead);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(runSettings().gDoLandscape);
    EXPECT_FALSE(runSettings().gUseMult);
    // gDoVariations stays on while the other two are switched off.
    EXPECT_TRUE(runSettings().gDoVariations);
    EXPECT_EQ(hooks.disabledPanels, (std::vector<int>{StatusPanelLandscapeMult, StatusPanelTransMult}));
    EXPECT_EQ(m.gNumTransTypes, 3);
}

// Annual multipliers and then attributes are each confirmed; No to the second abandons the read.
TEST_F(DefinitionFilesTest, AttributesAndAnnualMultipliersAskToo) {
    runSettings().gDoVariations = true;
    hooks.hasAttributes = true;
    msgs().answers = {mb::Yes, mb::No};
    bool notRead = false;
    ReadDistcode(Write("d.txt", kDistcode), Write("g.txt", kDistgrp), notRead);
    EXPECT_TRUE(notRead);
    ASSERT_EQ(shown().size(), 3u);
    EXPECT_EQ(shown()[0].prompt,
              "Warning. This will erase information about annual multipliers, year sequence groups, and "
              "year-type multipliers. You will need to re-enter the information. \nDo you wish to continue?");
    EXPECT_EQ(shown()[1].prompt,
              "Warning. This will erase the attribute information connected with disturbances (e.g., text "
              "descriptions and calculated values). You will need to re-enter the information. \nDo you "
              "wish to continue?");
}

TEST_F(DefinitionFilesTest, CoverTypeEdgeCases) {
    bool notRead = false;
    // A repeated code gets two numbers; its abbreviation goes to the first.
    ReadCoverTypeFiles(Write("c.txt", "410 Forest\r\n410 Again\r\n"), Write("cc.txt", "410 FOR\r\n"), notRead);
    EXPECT_EQ(m.gCoverTypeNames(1001), "Again");
    EXPECT_EQ(GetCoverTypeAbbrev(1000), "FOR");
    // A number with no abbreviation returns this text, and the writer writes it as it is.
    EXPECT_EQ(GetCoverTypeAbbrev(1001), " 1001");
    EXPECT_EQ(Written(WriteCoverAbbrevFile), "410  FOR\r\n410   1001\r\n");

    // A missing name file empties the code table; the abbreviation file then
    // fails at its first line and nothing is replaced.
    shown().clear();
    // A missing name file empties the code table, so the abbreviation file fails at 410, while
    // names from the earlier read remain.
    ReadCoverTypeFiles(Path("none.txt"), Write("cc.txt", "410 FOR\r\n"), notRead);
    EXPECT_TRUE(notRead);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].prompt, "File '" + Path("none.txt") + "' does not exist!");
    EXPECT_NE(shown()[1].prompt.find("is not defined for this project."), std::string::npos);
    EXPECT_EQ(m.gCoverTypeNames(1000), "Forest");

    // Both missing: the code table is emptied, the names stay.
    notRead = false;
    // With both files missing, the code table and count are zero, but the name table is not
    // cleared.
    ReadCoverTypeFiles(Path("none.txt"), Path("none2.txt"), notRead);
    EXPECT_TRUE(notRead);
    EXPECT_EQ(m.gCoverTypeCodes.UBound(2), 0);
    EXPECT_EQ(m.gCoverTypeIndex(CoverTypeCountSlot), 0);
    EXPECT_EQ(m.gCoverTypeNames(1000), "Forest");
}

TEST_F(DefinitionFilesTest, StageEdgeCases) {
    bool notRead = false;
    m.gDiagramLoaded = 1;
    // 2.7 is cut to stage 2, 120 is out of range and reported, 0 is a valid stage, and "5" alone
    // gives an empty abbreviation.
    ReadStageFile(Write("s.txt", "2.7 Pole Pole_timber\r\n120 Big Big\r\n0 Zero Bare\r\n5\r\n"), notRead);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, "Invalid SS:120. Structural stages must numbered between 0 and99.");
    EXPECT_EQ(m.gStageAbbrevs(2), "Pole");
    EXPECT_EQ(m.gStageNames(0), "Bare");
    EXPECT_EQ(m.gStageAbbrevs(5), "");
    // The read succeeded with the diagram loaded, so the boxes are redrawn once.
    EXPECT_EQ(hooks.drawBoxes, 1);
    // Neither stage 0 nor a stage without abbreviation is written.
    EXPECT_EQ(Written(WriteStageFile), " 2            Pole          Pole_timber\r\n");
}

// Class 1 has a path using type 1005, which the new file does not define because only 1000 to 1002
// are read, so one message names the lost code.
TEST_F(DefinitionFilesTest, WithTheDiagramOpenClassesUsingLostCodesAreReported) {
    m.gDiagramLoaded = 1;
    m.gNumClasses = 1;
    m.gClassCover(1, 1) = 1000;
    m.gClassPathCount(1, 1) = 2;
    m.gPathType(1, 1, 1) = 1000;
    m.gPathType(1, 1, 2) = 1005;  // not among the three types read
    bool notRead = false;
    ReadDistcode(Write("d.txt", kDistcode), Write("g.txt", kDistgrp), notRead);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].prompt.find("not listed in DISTCODE.TXT"), std::string::npos);
    // Usage is recorded by type index, and FIRE at index 1 is in use through the class's path.
    EXPECT_EQ(m.gTransTypeInUse(1), 1);  // by type index
}
