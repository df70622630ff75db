// The parameter file and the MCM file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/scripted_host.h"
#include "seqforge/seqforge_files.h"
#include "seqforge/seqforge_main.h"
#include "seqforge/seqforge_test_util.h"
#include "support/test_support.h"

using namespace seqforge;

namespace {

// Every line of the PAR and MCM files ends in CR LF.
const std::string kCrLf = "\r\n";

// Each test gets its own host, temp dir and SeqforgeMain; the two box strings live here because
// Save MCM reads the boxes again when it runs.
class Files : public ::testing::Test {
protected:
    ScriptedHost host;
    TempDir dir;
    SeqforgeMain main;

    // Outbreak parameters under which every year is Normal (type 3).
    void AllNormal(int col) {
        // Indexed by row number; index 0 is unused because RowRandom is 1 and RowPrePost is 7, and
        // "No" switches the column out of random mode.
        const char* cells[] = {"", "No", "1", "1", "1", "1", "5", "0"};
        for (int r = RowRandom; r <= RowPrePost; ++r) main.grid().SetCell(r, col, cells[r]);
    }
    // The two boxes, as the window holds them.
    std::string txtYears, txtMC;
    // Generation reads these members, so a test can change them afterwards to make Save MCM see
    // other boxes than those used to generate.
    bool Generate(std::string years, std::string mc) {
        txtYears = std::move(years);
        txtMC = std::move(mc);
        return main.cmdGenerate_Click(txtYears, txtMC);
    }
    // The answer is queued before the call; a command that refuses before its dialog leaves it
    // queued, which is why callers clear host.files.answers after such a refusal.
    bool SaveMcm(const std::string& name) {
        host.files.answers.push_back((dir / name).string());
        return main.MenuFileSaveMCM_Click(txtYears, txtMC);
    }
};

}  // namespace

// PAR layout: a count line, a line of quoted names, a quoted Random line, then one line per
// numeric row with one value per column, each rounded down: 2.7 gives 2, -2.5 gives -3, and an
// empty cell gives 0.
TEST_F(Files, ParameterFileLayoutAndRoundTrip) {
    LoadYsgFiles(main, host, dir,
                 " 2\r\n\"Fire\",0,0,100,0,0,1\r\n1001\r\n\"Wind\",0,0,100,0,0,1\r\n1002\r\n", "");
    const char* fire[] = {"", "No", "2.7", "-2.5", "", "10", "0", "1"};
    const char* wind[] = {"", "", "1", "2", "3", "4", "5", "6"};
    for (int r = RowRandom; r <= RowPrePost; ++r) {
        main.grid().SetCell(r, 1, fire[r]);
        main.grid().SetCell(r, 2, wind[r]);
    }
    // The dialog proposes "groups.PAR" from the earlier prefix; choosing "run.x.PAR" then sets the
    // prefix to "run".
    host.files.answers = {(dir / "run.x.PAR").string()};
    ASSERT_TRUE(main.MenuFileSaveParam_Click());
    const auto& req = host.files.requests.back();
    EXPECT_EQ(req.title, "Save Parameters As");
    EXPECT_EQ(req.filter, "Parameter files |*.PAR|All files (*.*)|*.*");
    EXPECT_EQ(req.fileName, "groups.PAR");
    EXPECT_EQ(main.data().FilePrefix, "run");
    EXPECT_EQ(ReadFileBytes(dir / "run.x.PAR"),
              " 2 " + kCrLf + "\"Fire\",\"Wind\"" + kCrLf + "\"No\",\"\"" + kCrLf + "2,1" + kCrLf +
                  "-3,2" + kCrLf + "0,3" + kCrLf + "10,4" + kCrLf + "0,5" + kCrLf + "1,6" + kCrLf);

    // Load it back into a grid in the other order with one more column.
    SeqforgeMain other;
    // Names, not positions, decide where values go: Wind is column 1, Hail column 2 and Fire
    // column 3, and Hail's edited "8" must stay untouched.
    LoadYsgFiles(other, host, dir,
                 " 3\r\n\"Wind\",0,0,100,0,0,0\r\n\"Hail\",0,0,100,0,0,0\r\n\"Fire\",0,0,100,0,0,0\r\n",
                 "", "other");
    other.grid().SetCell(RowMinOutbreak, 2, "8");
    host.messages.shown.clear();
    host.files.answers = {(dir / "run.x.PAR").string()};
    ASSERT_TRUE(other.MenuFileLoadParam_Click());
    EXPECT_EQ(host.files.requests.back().title, "Load Parameters As");
    EXPECT_EQ(host.files.requests.back().fileName, "other.PAR");
    EXPECT_TRUE(host.messages.shown.empty());
    for (int r = RowRandom; r <= RowPrePost; ++r) {
        EXPECT_EQ(other.grid().cell(r, 1), wind[r]) << r;
    }
    // Loaded cells hold the file's text, so Fire's 2.7 comes back as "2" and -2.5 as "-3".
    EXPECT_EQ(other.grid().cell(RowRandom, 3), "No");
    EXPECT_EQ(other.grid().cell(RowMinOutbreak, 3), "2");
    EXPECT_EQ(other.grid().cell(RowMaxOutbreak, 3), "-3");
    EXPECT_EQ(other.grid().cell(RowMinInterval, 3), "0");
    EXPECT_EQ(other.grid().cell(RowMinOutbreak, 2), "8");
}

// An unknown name is reported once and its values are dropped, yet the load still counts as done
// and the other columns are left as they were.
TEST_F(Files, ParametersOfAnUnknownYsgAreSkippedWithOneMessage) {
    LoadYsgFiles(main, host, dir, " 1\r\n\"Fire\",0,0,100,0,0,0\r\n", "");
    main.grid().SetCell(RowPrePost, 1, "3");
    host.files.answers = {(dir / "one.PAR").string()};
    ASSERT_TRUE(main.MenuFileSaveParam_Click());
    // An empty Random cell is written as "" and empty numeric cells as 0.
    EXPECT_EQ(ReadFileBytes(dir / "one.PAR"),
              " 1 " + kCrLf + "\"Fire\"" + kCrLf + "\"\"" + kCrLf + "0" + kCrLf + "0" + kCrLf +
                  "0" + kCrLf + "0" + kCrLf + "0" + kCrLf + "3" + kCrLf);

    SeqforgeMain other;
    LoadYsgFiles(other, host, dir, " 1\r\n\"Wind\",0,0,100,0,0,0\r\n", "", "other");
    host.messages.shown.clear();
    host.files.answers = {(dir / "one.PAR").string()};
    EXPECT_TRUE(other.MenuFileLoadParam_Click());
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_EQ(host.messages.shown[0].prompt,
              "YSG: Fire is not in your table of YSGs. Values will not be loaded.");
    EXPECT_EQ(host.messages.shown[0].title, "YSG error");
    for (int r = RowRandom; r <= RowPrePost; ++r) EXPECT_EQ(other.grid().cell(r, 1), "");
}

TEST_F(Files, CommandsNeedYsgColumnsAndABadParameterFileChangesNothing) {
    // Each command refuses before any YSG exists, and none of them opens a file dialog.
    const std::function<bool()> commands[] = {[&] { return main.MenuFileSaveParam_Click(); },
                                              [&] { return main.MenuFileLoadParam_Click(); },
                                              [&] { return main.MenuFileSaveMCM_Click(txtYears, txtMC); }};
    for (const auto& command : commands) {
        host.messages.shown.clear();
        EXPECT_FALSE(command());
        EXPECT_EQ(host.messages.lastPrompt(), "You must first load YSG information");
        EXPECT_TRUE(host.files.requests.empty());
    }
    LoadYsgFiles(main, host, dir, " 1\r\n\"Fire\",0,0,100,0,0,0\r\n", "");
    main.grid().SetCell(RowMinOutbreak, 1, "4");
    // The file stops after the first numeric line; the whole file is read before any cell is set,
    // so neither the 7 nor "No" reaches the grid.
    WriteFileBytes(dir / "bad.PAR", " 1\r\n\"Fire\"\r\n\"No\"\r\n7\r\n");   // ends early
    host.files.answers = {(dir / "bad.PAR").string()};
    EXPECT_FALSE(main.MenuFileLoadParam_Click());
    EXPECT_NE(host.messages.lastPrompt().find("Error (62)"), std::string::npos);
    EXPECT_EQ(main.grid().cell(RowMinOutbreak, 1), "4");
    EXPECT_EQ(main.grid().cell(RowRandom, 1), "");
}

// MCM layout for each sequence: a header with the year count and the sequence number, a line with
// the YSG number, its name and code count, a codes line led by 0, one line per year, then -999.
TEST_F(Files, McmLayoutOfOneYsgWithTwoCodes) {
    LoadYsgFiles(main, host, dir, " 1\r\n\"A\",0,0,100,0,0,2\r\n1001\r\n1002\r\n",
                 "1001 0 0 1.5 0 0\r\n1002 0 0 .5 0 0\r\n");
    // Every year is Normal, type 3, so each year line holds each code's type-3 multiplier: 1.5 and
    // .5.
    AllNormal(1);
    ASSERT_TRUE(Generate("2", "1"));
    ASSERT_TRUE(SaveMcm("out.MCM"));
    const auto& req = host.files.requests.back();
    EXPECT_EQ(req.title, "Save Multiplier Sequence As");
    EXPECT_EQ(req.filter, "Multiplier files |*.MCM|All files (*.*)|*.*");
    EXPECT_EQ(req.fileName, "groups.MCM");
    // Codes and values start at columns 8 and 16, each with its leading blank.
    EXPECT_EQ(ReadFileBytes(dir / "out.MCM"),
              " 2  1 " + kCrLf +
              " 1 \"A\"  2 " + kCrLf +
              " 0      1001    1002 " + kCrLf +
              " 1      1.5     .5 " + kCrLf +
              " 2      1.5     .5 " + kCrLf +
              "-999" + kCrLf);
}

// " 1.234567 " ends past column 16, so the second value starts a new line padded with 15 blanks; a
// negative value puts its sign where the leading blank would be.
TEST_F(Files, McmValuesThatRunPastTheNextTabColumnPushToTheNextLine) {
    LoadYsgFiles(main, host, dir, " 1\r\n\"Long\",0,0,100,0,0,2\r\n1001\r\n1002\r\n",
                 "1001 0 0 1.234567 0 0\r\n1002 0 0 -2 0 0\r\n");
    AllNormal(1);
    ASSERT_TRUE(Generate("1", "1"));
    ASSERT_TRUE(SaveMcm("long.MCM"));
    EXPECT_EQ(ReadFileBytes(dir / "long.MCM"),
              " 1  1 " + kCrLf + " 1 \"Long\"  2 " + kCrLf + " 0      1001    1002 " + kCrLf +
                  " 1      1.234567 " + kCrLf + std::string(15, ' ') + "-2 " + kCrLf + "-999" + kCrLf);
}

// A second save must give the same bytes, so sequences are kept from the generation and not drawn
// again on save.
TEST_F(Files, McmSectionsPerSequenceAndIdenticalBytesOnASecondSave) {
    LoadYsgFiles(main, host, dir,
                 " 2\r\n\"A\",10,20,40,20,10,1\r\n1001\r\n\"B\",0,0,100,0,0,1\r\n1003\r\n",
                 "1001 .1 .2 .3 .4 .5\r\n");   // 1003 has no line: 0 every year
    // "12.7" years becomes 12, as the header of each section shows.
    ASSERT_TRUE(Generate("12.7", "3"));
    ASSERT_TRUE(SaveMcm("a.MCM"));
    ASSERT_TRUE(SaveMcm("b.MCM"));
    const std::string bytes = ReadFileBytes(dir / "a.MCM");
    EXPECT_EQ(bytes, ReadFileBytes(dir / "b.MCM"));

    textio::TextReader in(bytes);
    for (int s = 1; s <= 3; ++s) {
        // The second number in the header is the sequence number, 1 to 3.
        EXPECT_EQ(in.LineInput(), " 12  " + std::to_string(s) + " ");
        for (int y = 1; y <= 2; ++y) {
            in.LineInput();   // YSG line
            in.LineInput();   // codes line
            for (int t = 1; t <= 12; ++t) {
                const std::string line = in.LineInput();
                const std::string year = " " + std::to_string(t) + " ";
                EXPECT_EQ(line.substr(0, year.size()), year);
                // The value field starts at index 7 with its leading blank; A's multiplier for
                // type t is t tenths, so type 4 is written " .4 ".
                const std::string value = line.substr(7);
                // YearTypeSeq is indexed by YSG, sequence and year.
                const int16_t type = main.YearTypeSeq()(y, s, t);
                if (y == 2)
                    EXPECT_EQ(value, " 0 ");
                else
                    EXPECT_EQ(value, " ." + std::to_string(type) + " ");
            }
        }
        EXPECT_EQ(in.LineInput(), "-999");
    }
    EXPECT_TRUE(in.Eof());
}

// The boxes at save time decide the years and sequences written, up to
// those of the last generation; beyond them the generated ones are written
// and the user is told so afterwards, never when nothing was written.
TEST_F(Files, McmTakesTheBoxesUpToTheLastGeneration) {
    // The generation holds 3 years and 2 sequences; each case asks for a different count at save
    // time.
    LoadYsgFiles(main, host, dir, " 1\r\n\"A\",0,0,100,0,0,1\r\n1001\r\n", "1001 1 2 3 4 5\r\n");
    ASSERT_TRUE(Generate("3", "2"));
    const std::string told =
        "The last generation made 3 years and 2 sequences, fewer than the boxes ask for. The MCM file has "
        "been written for ";
    struct Case {
        const char* name;
        const char* years;
        const char* mc;
        int headerYears;   // in each section's header, and year lines per section
        int sections;
        std::string message;   // "" for none
    } const cases[] = {
        {"AsGenerated", "3", "2", 3, 2, ""},
        {"Fewer", "2.9", "1", 2, 1, ""},
        {"MoreYears", "30", "1", 3, 1, told + "3 years and 1 sequences; generate again for more."},
        {"MoreSequences", "1", "5", 1, 2, told + "1 years and 2 sequences; generate again for more."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.messages.shown.clear();
        txtYears = c.years;
        txtMC = c.mc;
        ASSERT_TRUE(SaveMcm("boxes.MCM"));
        if (c.message.empty()) {
            EXPECT_TRUE(host.messages.shown.empty()) << host.messages.lastPrompt();
        } else {
            ASSERT_EQ(host.messages.shown.size(), 1u);
            EXPECT_EQ(host.messages.lastPrompt(), c.message);
        }
        const std::string bytes = ReadFileBytes(dir / "boxes.MCM");
        // Each section has its header, the YSG line and the codes line, one line per year, and
        // -999, each ending in a line feed.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), c.sections * (1 + 2 + c.headerYears + 1));
        // Section 1's header shows the years actually written: the box value, or the generated
        // count if that is lower ("2.9" gives 2).
        EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), " " + std::to_string(c.headerYears) + "  1 ");
    }
    // Asking for more, then cancelling the dialog or naming a file that
    // cannot be made: nothing written, and no word of a written file.
    txtYears = "30";
    txtMC = "1";
    struct Unwritten {
        const char* name;
        const char* answer;   // "" cancels the dialog
        const char* expected;   // the one message shown, "" for none
    } const unwritten[] = {
        {"Cancelled", "", ""},
        {"Unwritable", "no/such/folder/more.MCM", "occurred in Main.MenuFileSaveMCM_Click():"},
    };
    for (const Unwritten& u : unwritten) {
        SCOPED_TRACE(u.name);
        host.messages.shown.clear();
        // An empty answer stands for a cancelled dialog.
        host.files.answers.push_back(*u.answer ? (dir / u.answer).string() : std::string());
        EXPECT_FALSE(main.MenuFileSaveMCM_Click(txtYears, txtMC));
        host.files.answers.clear();
        if (*u.expected) {
            ASSERT_EQ(host.messages.shown.size(), 1u);
            EXPECT_NE(host.messages.lastPrompt().find(u.expected), std::string::npos) << host.messages.lastPrompt();
        } else {
            EXPECT_TRUE(host.messages.shown.empty()) << host.messages.lastPrompt();
        }
        // The unwritable path must not create any of its folders.
        EXPECT_FALSE(std::filesystem::exists(dir / "no" / "such"));
    }

    // A box the generation would refuse is refused with the same message.
    txtYears = "3";
    // The box is checked as Generate would check it, before any dialog opens, so the queued answer
    // is left unused and is cleared below.
    txtMC = "0";
    EXPECT_FALSE(SaveMcm("refused.MCM"));
    host.files.answers.clear();
    EXPECT_EQ(host.messages.lastPrompt(),
              "You must enter a number 1 or greater for the number of sequences to create.");
    EXPECT_FALSE(std::filesystem::exists(dir / "refused.MCM"));
}

TEST_F(Files, McmRefusesYsgsAddedAfterTheGeneration) {
    LoadYsgFiles(main, host, dir, " 1\r\n\"A\",0,0,100,0,0,1\r\n1001\r\n", "1001 1 2 3 4 5\r\n");
    ASSERT_TRUE(Generate("3", "2"));

    // YSGs added after the generation have no years: refused until generated again.
    LoadYsgFiles(main, host, dir, " 1\r\n\"B\",0,0,100,0,0,1\r\n1002\r\n", "", "more");
    host.files.requests.clear();
    EXPECT_FALSE(SaveMcm("late.MCM"));
    host.files.answers.clear();
    EXPECT_TRUE(host.files.requests.empty());
    EXPECT_EQ(host.messages.lastPrompt(),
              "YSG information was added after the last generation. Generate the sequences again "
              "before saving the MCM file.");
    EXPECT_FALSE(std::filesystem::exists(dir / "late.MCM"));
    ASSERT_TRUE(Generate("3", "2"));
    EXPECT_TRUE(SaveMcm("late.MCM"));

    // A cancelled dialog writes nothing; an unwritable path is reported.
    EXPECT_FALSE(main.MenuFileSaveMCM_Click(txtYears, txtMC));
    // The folder does not exist, so opening the file fails and the message names the save routine.
    EXPECT_FALSE(SaveMcm("no/such/folder/x.MCM"));
    EXPECT_NE(host.messages.lastPrompt().find("occurred in Main.MenuFileSaveMCM_Click():"),
              std::string::npos);
}
