// Loading YSG and YTM files: file names proposed, appending and replacing
// YSGs, shared member codes, and bad files that change nothing.
#include <gtest/gtest.h>

#include "platform/scripted_host.h"
#include "seqforge/seqforge_main.h"
#include "seqforge/seqforge_test_util.h"
#include "support/test_support.h"

using namespace seqforge;

namespace {

// Count line, then for each YSG a quoted name, five percentages that sum to 100, and a member
// count, followed by that many code lines; 1002 belongs to both Fire and Insects.
const char* kThreeYsgs =
    " 3 \r\n"
    "\"Fire\"         10            20            40            20            10           2\r\n"
    "1001\r\n1002\r\n"
    "\"Wind\"         0             0             100           0             0            1\r\n"
    "1003\r\n"
    "\"Insects\"      0             0             50            30            20           1\r\n"
    "1002\r\n";
// Each line holds a code and then five multipliers, one for each year type 1 to 5 in order;
// Mult(1002, 1) is 0.25, so the type index starts at 1.
const char* kThreeYtm =
    "1001           .5  .8  1  1.5  2 \r\n"
    "1002           .25  .5  1  2  4 \r\n"
    "1003           1  1  1  1.25  3 \r\n";

// ScriptedHost answers file dialogs and message boxes from queued answers, in order, and records
// each request and message, so every test starts from an empty host, a fresh temp dir and an empty
// SeqforgeMain.
class InputFiles : public ::testing::Test {
protected:
    ScriptedHost host;
    TempDir dir;
    SeqforgeMain main;

    // CodeRow maps a code to its row of YtmMults, which is indexed by year type 1 to 5.
    float Mult(int code, int type) const {
        return main.data().YtmMults[static_cast<size_t>(main.data().CodeRow[code])][type];
    }
    // YSG numbers start at 1 (ysgs[1] is the first YSG read); members holds rows into MemberCodes,
    // mapped back here to codes in file order.
    std::vector<int> Codes(int y) const {
        std::vector<int> v;
        for (int row : main.data().ysgs[y].members) v.push_back(main.data().MemberCodes[row]);
        return v;
    }
};

}  // namespace

// With no prefix yet, the YSG dialog proposes only the extension; the YTM dialog then proposes the
// prefix taken from the chosen YSG, "fire.old.YSG" giving "fire".
TEST_F(InputFiles, ReadsTheLayoutKelvoWritesAndProposesNamesFromThePrefix) {
    WriteFileBytes(dir / "fire.old.YSG", kThreeYsgs);
    WriteFileBytes(dir / "fire.YTM", kThreeYtm);
    host.files.answers = {(dir / "fire.old.YSG").string(), (dir / "fire.YTM").string()};
    // The two queued answers are used in order: first the YSG dialog, then the YTM dialog.
    ASSERT_TRUE(main.MenuFileAddYSG_Click());

    ASSERT_EQ(host.files.requests.size(), 2u);
    EXPECT_EQ(host.files.requests[0].fileName, ".YSG");
    EXPECT_EQ(host.files.requests[0].title, "Load YSG Information ");
    EXPECT_EQ(host.files.requests[0].filter, "YSG files (*.YSG)|*.YSG|All files (*.*)|*.*");
    EXPECT_EQ(host.files.requests[1].fileName, "fire.YTM");
    EXPECT_EQ(host.files.requests[1].title, "Load Year-type multipliers");
    EXPECT_EQ(host.files.requests[1].filter, "YTM files (*.YTM)|*.YTM|All files (*.*)|*.*");
    EXPECT_EQ(main.data().FilePrefix, "fire");
    EXPECT_EQ(host.messages.lastPrompt(), "YSG and YTM information successfully read!");

    ASSERT_EQ(main.data().YsgCount(), 3);
    EXPECT_EQ(main.data().ysgs[1].name, "Fire");
    // Shares are stored as fractions at indexes 1 to 5, so the third percentage, 40, becomes
    // shares[3] = 0.4.
    EXPECT_FLOAT_EQ(main.data().ysgs[1].shares[3], 0.4f);
    EXPECT_EQ(Codes(1), (std::vector<int>{1001, 1002}));
    EXPECT_EQ(Codes(3), (std::vector<int>{1002}));
    EXPECT_EQ(main.data().MemberCodes.size(), 4u);   // 1002 has one row
    EXPECT_FLOAT_EQ(Mult(1002, 1), 0.25f);
    EXPECT_FLOAT_EQ(Mult(1003, 4), 1.25f);
    // One column more than the YSG count: the YSG names sit in columns 1 to 3, so "Wind", the
    // second YSG, is in column 2.
    EXPECT_EQ(main.grid().cols(), 4);
    EXPECT_EQ(main.grid().cell(RowName, 2), "Wind");
    EXPECT_TRUE(main.parametersEnabled());
    // Save MCM stays off until sequences have been generated.
    EXPECT_FALSE(main.saveMcmEnabled());
}

// Appending keeps the old columns and their edited cells and adds the new YSGs as columns 4 and 5,
// with empty cells.
TEST_F(InputFiles, AddYsgAppendsAndTheLastYtmDecidesASharedCode) {
    LoadYsgFiles(main, host, dir, kThreeYsgs, kThreeYtm, "first");
    main.grid().SetCell(RowRandom, 1, "No");
    main.grid().SetCell(RowMinOutbreak, 3, "7");
    // Comma separators here, against the blank-separated layout of kThreeYsgs: both must parse,
    // and Flood's member count of 0 means no code lines follow it.
    LoadYsgFiles(main, host, dir,
                 " 2\r\n\"Drought\", 0, 0, 100, 0, 0, 2\r\n1002\r\n1004\r\n"
                 "\"Flood\", 0, 0, 100, 0, 0, 0\r\n",
                 "1002 9 9 9 9 9\r\n1004 1 2 3 4 5\r\n1005 7 7 7 7 7\r\n", "second");

    EXPECT_EQ(main.grid().cols(), 6);
    EXPECT_EQ(main.grid().cell(RowName, 1), "Fire");
    EXPECT_EQ(main.grid().cell(RowRandom, 1), "No");
    EXPECT_EQ(main.grid().cell(RowMinOutbreak, 3), "7");
    EXPECT_EQ(main.grid().cell(RowName, 5), "Flood");
    EXPECT_EQ(main.grid().cell(RowRandom, 4), "");
    EXPECT_EQ(Codes(1), (std::vector<int>{1001, 1002}));
    EXPECT_TRUE(Codes(5).empty());
    // 1002 belongs to Fire, Insects and Drought: one set of multipliers.
    EXPECT_FLOAT_EQ(Mult(1002, 3), 9.0f);
    // 1001 has no line in the second YTM, so it keeps the first file's value of 2 at type 5.
    EXPECT_FLOAT_EQ(Mult(1001, 5), 2.0f);
    // 1005 is in no YSG: dropped, no row given.
    EXPECT_EQ(main.data().CodeRow[1005], 0);
}

// Replacing asks first; the YSG list and the column count follow the new file, but grid cells and
// code rows that are already set survive.
TEST_F(InputFiles, LoadNewYsgReplacesYsgsButKeepsCellsAndCodeRows) {
    LoadYsgFiles(main, host, dir, kThreeYsgs, kThreeYtm, "first");
    main.grid().SetCell(RowMaxOutbreak, 2, "4");
    const int row1003 = main.data().CodeRow[1003];
    // Cleared so that front() is the confirmation and not the earlier success message.
    host.messages.shown.clear();
    host.messages.answers = {mb::Yes};
    LoadYsgFiles(main, host, dir, " 2\r\n\"A\",0,0,100,0,0,1\r\n1004\r\n\"B\",0,0,100,0,0,1\r\n1001\r\n",
                 "1004 1 1 1 1 1\r\n", "new", true);

    EXPECT_EQ(host.messages.shown.front().prompt,
              "This will remove any information that has already been defined. Continue?");
    EXPECT_EQ(main.data().YsgCount(), 2);
    EXPECT_EQ(main.grid().cols(), 3);
    EXPECT_EQ(main.grid().cell(RowName, 1), "A");
    // The cell edited in the old Wind column is still there, although column 2 now belongs to B.
    EXPECT_EQ(main.grid().cell(RowMaxOutbreak, 2), "4");
    // 1003 is in no new YSG, yet it keeps its old row.
    EXPECT_EQ(main.data().CodeRow[1003], row1003);
    // The multipliers were forgotten; the new YTM file has no line for 1001.
    EXPECT_FLOAT_EQ(Mult(1001, 5), 0.0f);
    EXPECT_FLOAT_EQ(Mult(1004, 5), 1.0f);
}

TEST_F(InputFiles, ANoOrACancelOrABadFileChangesNothing) {
    LoadYsgFiles(main, host, dir, kThreeYsgs, kThreeYtm, "good");
    main.grid().SetCell(RowPrePost, 1, "2");
    // Reference state from the good load that every failed attempt below must leave as it is.
    const auto before = main.data().ysgs.size();

    // Load New YSG answered No.
    host.messages.answers = {mb::No};
    // Declining the confirmation returns false before any file is read.
    EXPECT_FALSE(main.MenuFileNewYSG_Click());
    EXPECT_TRUE(host.files.answers.empty());

    // Each case is a bad YSG or YTM text, or a cancelled YTM dialog; 999 and 10010 are codes
    // outside the accepted range, while 1001 is inside it.
    struct Case {
        const char* what;
        std::string ysg, ytm;
        bool cancelYtm;
    } cases[] = {
        {"code out of range", " 1\r\n\"A\",0,0,100,0,0,1\r\n999\r\n", "", false},
        {"code not whole", " 1\r\n\"A\",0,0,100,0,0,1\r\n1001.5\r\n", "", false},
        {"count not a number", " x\r\n", "", false},
        {"file ends early", " 2\r\n\"A\",0,0,100,0,0,1\r\n1001\r\n", "", false},
        {"percentage not a number", " 1\r\n\"A\",0,zero,100,0,0,1\r\n1001\r\n", "", false},
        {"YTM value missing", " 1\r\n\"A\",0,0,100,0,0,1\r\n1001\r\n", "1001 1 2 3\r\n", false},
        {"YTM code out of range", " 1\r\n\"A\",0,0,100,0,0,1\r\n1001\r\n", "10010 1 2 3 4 5\r\n", false},
        {"YTM cancelled", " 1\r\n\"A\",0,0,100,0,0,1\r\n1001\r\n", "", true},
    };
    // Every case runs once through Add YSG and once through New YSG, and neither path may change
    // the loaded data.
    for (bool replace : {false, true}) {
        for (const auto& c : cases) {
            host.messages.shown.clear();
            WriteFileBytes(dir / "bad.YSG", c.ysg);
            WriteFileBytes(dir / "bad.YTM", c.ytm);
            host.files.answers = {(dir / "bad.YSG").string()};
            // With no answer queued for the second dialog, the YTM dialog counts as cancelled;
            // that case shows no error message.
            if (!c.cancelYtm) host.files.answers.push_back((dir / "bad.YTM").string());
            const bool ok = replace ? main.MenuFileNewYSG_Click() : main.MenuFileAddYSG_Click();
            EXPECT_FALSE(ok) << c.what;
            EXPECT_EQ(main.data().ysgs.size(), before) << c.what;
            EXPECT_EQ(main.grid().cols(), 4) << c.what;
            EXPECT_EQ(main.grid().cell(RowPrePost, 1), "2");
            // 1001's type-4 multiplier from kThreeYtm, 1.5, must survive every failed load,
            // including one that fails only at its YTM file.
            EXPECT_FLOAT_EQ(Mult(1001, 4), 1.5f) << c.what;
            if (!c.cancelYtm) {
                // Read errors name the routine and give the line of the file where reading
                // stopped.
                ASSERT_FALSE(host.messages.shown.empty()) << c.what;
                EXPECT_NE(host.messages.lastPrompt().find("occurred in Main.ReadYSG():"),
                          std::string::npos) << host.messages.lastPrompt();
                EXPECT_NE(host.messages.lastPrompt().find("(line "), std::string::npos)
                    << host.messages.lastPrompt();
            }
        }
    }
    // A missing file is reported too.
    host.files.answers = {(dir / "missing.YSG").string()};
    // A file that does not exist fails before any parsing, with its own error number in the
    // message.
    EXPECT_FALSE(main.MenuFileAddYSG_Click());
    EXPECT_NE(host.messages.lastPrompt().find("Error (53)"), std::string::npos);
}

TEST_F(InputFiles, BlankLinesOfAYtmFileAreNoRecords) {
    LoadYsgFiles(main, host, dir, " 1\r\n\"A\",0,0,100,0,0,1\r\n1001\r\n",
                 "\r\n1001 1 2 3 4 5\r\n\r\n  \r\n");
    // Blank and whitespace-only lines are skipped rather than read as records with missing values,
    // so the single record gives 5 at type 5.
    EXPECT_FLOAT_EQ(Mult(1001, 5), 5.0f);
}

// The prefix is the last path component, split on either slash or backslash, cut at its first dot:
// dots in folder names such as "v1.2" are ignored, and a name with no dot is kept whole.
TEST(FindFilePrefix, LastComponentCutBeforeItsFirstDot) {
    SeqforgeMain main;
    struct Case {
        const char* path;
        const char* prefix;
    } cases[] = {
        {"/data/fire.old.YSG", "fire"},
        {"/data/v1.2/fire.YSG", "fire"},
        {"C:\\runs\\fire.PAR", "fire"},
        {"/data/noext", "noext"},
        {"fire.MCM", "fire"},
    };
    for (const auto& c : cases) {
        main.FindFilePrefix(c.path);
        EXPECT_EQ(main.data().FilePrefix, c.prefix) << c.path;
    }
}

// BeforeEdit(row, col) asks only when the column's Random cell, with trailing blanks dropped, is
// exactly "Yes" (so "yes" is not asked about) and the edited row is not the Random row itself.
TEST(BeforeEdit, AsksOnlyWhenTheColumnIsInRandomModeByAnExactYes) {
    ScriptedHost host;
    SeqforgeMain main;
    main.grid().SetCols(2);
    const std::string question =
        "Do you really want to use these parameters? If so, then the random option above will be "
        "turned off.";
    struct Case {
        const char* random;
        int row;
        int answer;   // 0: nothing asked
        bool edits;
        const char* randomAfter;
    } cases[] = {
        {"Yes  ", 3, mb::Yes, true, "No"},
        {"Yes", 2, mb::No, false, "Yes"},
        {"", 3, 0, true, ""},
        {"yes", 3, 0, true, "yes"},
        {"Yes", 1, 0, true, "Yes"},   // the Random cell itself
    };
    for (const auto& c : cases) {
        host.messages.shown.clear();
        main.grid().SetCell(RowRandom, 1, c.random);
        if (c.answer) host.messages.answers = {c.answer};
        EXPECT_EQ(main.BeforeEdit(c.row, 1), c.edits) << c.random;
        EXPECT_EQ(main.grid().cell(RowRandom, 1), c.randomAfter);
        if (c.answer) {
            ASSERT_EQ(host.messages.shown.size(), 1u);
            EXPECT_EQ(host.messages.shown[0].prompt, question);
            // The low three bits of the style pick the button set.
            EXPECT_EQ(host.messages.shown[0].style & 7, mb::YesNo);
        } else {
            EXPECT_TRUE(host.messages.shown.empty()) << c.random;
        }
    }
}
