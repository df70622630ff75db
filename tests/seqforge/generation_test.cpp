// Year-type generation: the outbreak cycle, random mode and the Generate
// command's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scripted_host.h"
#include "platform/textio.h"
#include "seqforge/seqforge_files.h"
#include "seqforge/seqforge_main.h"
#include "seqforge/seqforge_test_util.h"
#include "support/test_support.h"

using namespace seqforge;

namespace {

// Each year's type becomes one digit character, so a whole sequence compares as a string such as
// "3335335335". This works for the single-digit types 3, 4 and 5 used here.
std::string Outbreak(OutbreakParams p, int years, Rng& rng) {
    std::vector<int16_t> out(static_cast<size_t>(years));
    GenerateOutbreakYears(p, rng, out.data(), years);
    std::string s;
    for (int16_t t : out) s += static_cast<char>('0' + t);
    return s;
}

}  // namespace

// In the first case, "333334554345543" holds two outbreaks of two years each. Each outbreak is
// framed by type 4 years, with Normal years between them.
TEST(OutbreakMode, CyclesOfTheWorkedExamples) {
    struct Case {
        OutbreakParams p;   // P2 P3 P4 P5 P6 P7
        int years;
        std::string expected;
    } cases[] = {
        {{2, 2, 5, 5, 0, 1}, 15, "333334554345543"},
        {{1, 1, 3, 3, 0, 0}, 10, "3335335335"},
        // Last outbreak above Max interval: no outbreak ever begins.
        {{1, 2, 2, 4, 5, 1}, 12, "333333333333"},
        // Max interval below Min interval: none either.
        {{1, 2, 6, 4, 0, 1}, 12, "333333333333"},
        // Max outbreak below 1: the first outbreak never ends.
        {{0, 0, 2, 2, 0, 1}, 8, "33455555"},
        // Pre/Post below 1: no type 4 years.
        {{2, 2, 1, 1, 0, -1}, 7, "3553553"},
    };
    for (const auto& c : cases) {
        // Every case starts from the same seed, so the expected strings are fixed. On failure the
        // six parameters are printed under their P names.
        Rng rng;
        rng.ReseedState(kSeqforgeSeed);
        EXPECT_EQ(Outbreak(c.p, c.years, rng), c.expected)
            << "P2=" << c.p.minOutbreak << " P3=" << c.p.maxOutbreak << " P4=" << c.p.minInterval
            << " P5=" << c.p.maxInterval << " P6=" << c.p.lastOutbreak << " P7=" << c.p.prePost;
    }
}

TEST(OutbreakMode, DrawsOnlyWhenARangeIsOpenAndLengthsStayInRange) {
    Rng rng;
    rng.ReseedState(kSeqforgeSeed);
    // Fixed lengths: one draw for the first interval, then one per outbreak
    // begun (length) and one per outbreak ended (interval).
    Outbreak({2, 2, 5, 5, 0, 1}, 15, rng);
    // In the first case, 33333 4 55 4 3 4 55 4 3 begins two outbreaks and ends two, so the first
    // interval plus 2 plus 2 gives five draws.
    EXPECT_EQ(rng.position(), 5u);

    // Open ranges: every outbreak lasts 2..4 years, every quiet run between
    // outbreaks follows the drawn interval.
    OutbreakParams p{2, 4, 3, 6, 0, 0};
    for (int s = 0; s < 50; ++s) {
        const std::string seq = Outbreak(p, 200, rng);
        EXPECT_EQ(seq.find_first_not_of("35"), std::string::npos);
        size_t i = seq.find('5');
        while (i != std::string::npos) {
            size_t end = seq.find('3', i);
            if (end == std::string::npos) break;   // cut by the last year
            // The distance from the first 5 of a run to the next 3 is the length of that outbreak.
            EXPECT_GE(end - i, 2u);
            EXPECT_LE(end - i, 4u);
            i = seq.find('5', end);
        }
    }
}

TEST(RandomMode, FirstTypeWhoseRunningSumReachesTheDraw) {
    const float shares[] = {0, .1f, .2f, .4f, .2f, .1f};
    // These shares sum to only 0.8 (running sums .1, .2, .6, .7, .8). A draw of 0.85 reaches none
    // of them and falls to the last type, Severe, while 0.65 first reaches .7, the fourth type,
    // High.
    const float eighty[] = {0, .1f, .1f, .4f, .1f, .1f};
    struct Case {
        const float* shares;
        float draw;
        int16_t type;
    } cases[] = {
        {shares, 0.25f, Low},
        {shares, 0.95f, Severe},
        {shares, 0.0f, VeryLow},
        {shares, 0.1f, VeryLow},              // equal to the first running sum
        {shares, 0.1f + 0.2f, Low},           // equal to the second
        {eighty, 0.85f, Severe},              // beyond all shares
        {eighty, 0.65f, High},
    };
    for (const auto& c : cases) EXPECT_EQ(RandomYearType(c.shares, c.draw), c.type) << c.draw;
}

class GenerateCommand : public ::testing::Test {
protected:
    ScriptedHost host;
    TempDir dir;
    SeqforgeMain main;

    void SetUp() override {
        // Two YSGs: Fire all Very low years, Insects all Severe.
        LoadYsgFiles(main, host, dir,
                     " 2\r\n\"Fire\", 100, 0, 0, 0, 0, 1\r\n1001\r\n"
                     "\"Insects\", 0, 0, 0, 0, 100, 1\r\n1002\r\n",
                     "1001 1 2 3 4 5\r\n1002 1 2 3 4 5\r\n");
        // Messages raised during loading are cleared, so each test sees only its own.
        host.messages.shown.clear();
    }
    // Years(y, s) reads every year of sequence s for YSG y. In this fixture's load order, y is 1
    // for Fire and 2 for Insects.
    std::vector<int16_t> Years(int y, int s) const {
        std::vector<int16_t> v;
        for (int t = 1; t <= main.YearTypeSeq().years(); ++t) v.push_back(main.YearTypeSeq()(y, s, t));
        return v;
    }
};

// A refused box is rewritten with the value as the command read it: "-3.5" becomes "-4" and "0.4"
// becomes "0". Text that is not a number, an empty box and an accepted value are all left as
// typed.
TEST_F(GenerateCommand, BoxChecksAndTheirMessages) {
    const std::string noYears = "You must enter a positive number of years";
    const std::string noSeqs =
        "You must enter a number 1 or greater for the number of sequences to create.";
    const std::string empty =
        "You must ensure that you enter values for both the number of years and the number of "
        "sequences.";
    struct Case {
        std::string years, mc;
        bool ok;
        std::string yearsAfter, mcAfter, message, title;
    } cases[] = {
        {"12.7", "3", true, "12.7", "3", "", ""},
        {"-3.5", "3", false, "-4", "3", noYears, "ERROR"},
        {"0", "3", false, "0", "3", noYears, "ERROR"},
        {"0.4", "3", false, "0", "3", noYears, "ERROR"},
        {"abc", "3", false, "abc", "3", noYears, "ERROR"},
        {"5", "0.9", false, "5", "0", noSeqs, "ERROR"},
        {"5", "-1", false, "5", "-1", noSeqs, "ERROR"},
        {"", "3", false, "", "3", empty, kSeqforgeTitle},
        {"5", "", false, "5", "", empty, kSeqforgeTitle},
        {"40000", "1", false, "40000", "1", "The number of years must not exceed 32767.", "ERROR"},
    };
    // An empty box gets its own message under kSeqforgeTitle instead of "ERROR", and every message
    // carries the exclamation style bit.
    for (const auto& c : cases) {
        host.messages.shown.clear();
        std::string years = c.years, mc = c.mc;
        EXPECT_EQ(main.cmdGenerate_Click(years, mc), c.ok) << c.years << "/" << c.mc;
        EXPECT_EQ(years, c.yearsAfter);
        EXPECT_EQ(mc, c.mcAfter);
        if (c.message.empty()) {
            EXPECT_TRUE(host.messages.shown.empty());
        } else {
            ASSERT_EQ(host.messages.shown.size(), 1u) << c.years << "/" << c.mc;
            EXPECT_EQ(host.messages.shown[0].prompt, c.message);
            EXPECT_EQ(host.messages.shown[0].title, c.title);
            EXPECT_EQ(host.messages.shown[0].style & mb::Exclamation, mb::Exclamation);
        }
    }
}

TEST_F(GenerateCommand, WholePartsSizeTheTableAndAFailedCheckKeepsTheOldOne) {
    std::string years = "12.7", mc = "3";
    // "12.7" gives 12 years, the whole part, even though the box keeps "12.7". Fire's single share
    // makes all 12 of its years VeryLow, and Insects' makes all of its years Severe.
    ASSERT_TRUE(main.cmdGenerate_Click(years, mc));
    EXPECT_EQ(main.YearTypeSeq().ysgs(), 2);
    EXPECT_EQ(main.YearTypeSeq().sequences(), 3);
    EXPECT_EQ(main.YearTypeSeq().years(), 12);
    EXPECT_TRUE(main.saveMcmEnabled());
    EXPECT_EQ(Years(1, 3), std::vector<int16_t>(12, VeryLow));
    EXPECT_EQ(Years(2, 1), std::vector<int16_t>(12, Severe));

    years = "0";
    // A refused generation leaves the 12-year table in place.
    EXPECT_FALSE(main.cmdGenerate_Click(years, mc));
    EXPECT_EQ(main.YearTypeSeq().years(), 12);
}

// Sizes the machine cannot hold are refused before the table is made: the
// table against the memory at hand, the MCM file against the largest file
// written. The table generated before stays.
TEST_F(GenerateCommand, SizesBeyondMemoryOrFileLimitAreRefusedBeforeAllocating) {
    // A 10-year table is made first, so each refusal can be seen to keep it.
    std::string years = "10", mc = "2";
    ASSERT_TRUE(main.cmdGenerate_Click(years, mc));
    const std::string memory = "The sequences for ";
    const std::string file = "The MCM file for ";
    struct Case {
        const char* years;
        const char* mc;
        // memoryForTable is set for each case. With 1 GiB, 32767 by 32767 is refused for memory
        // and the message reports 512 MB to spare. With 64 GiB the memory check passes and the
        // file limit refuses instead.
        uint64_t memoryForTable;
        std::string refusal;   // start of the message; "" when generated
    } cases[] = {
        {"32767", "32767", uint64_t{1} << 30, memory + "32767 years and 32767 sequences need 4096 MB of memory; "
                                                       "this computer has 512 MB to spare."},
        {"32767", "32767", uint64_t{64} << 30, file + "32767 years and 32767 sequences would take more than"},
        {"200", "1000", uint64_t{1} << 20, memory + "200 years and 1000 sequences need 1 MB"},
        {"200", "1000", uint64_t{64} << 20, ""},
    };
    // 200 by 1000 is refused with 1 MiB but generated with 64 MiB, and the table then holds 1000
    // sequences.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.years) + "x" + c.mc);
        host.messages.shown.clear();
        main.memoryForTable = c.memoryForTable;
        std::string y = c.years, m = c.mc;
        EXPECT_EQ(main.cmdGenerate_Click(y, m), c.refusal.empty());
        if (c.refusal.empty()) {
            EXPECT_TRUE(host.messages.shown.empty());
            EXPECT_EQ(main.YearTypeSeq().sequences(), 1000);
            continue;
        }
        ASSERT_EQ(host.messages.shown.size(), 1u);
        // Only the start of the message is compared, so the sizes quoted after it may vary.
        EXPECT_EQ(host.messages.shown[0].prompt.substr(0, c.refusal.size()), c.refusal)
            << host.messages.shown[0].prompt;
        EXPECT_EQ(host.messages.shown[0].title, "ERROR");
        EXPECT_EQ(main.YearTypeSeq().years(), 10);
    }
}

// The size estimate never exceeds what is written, so a refused size is one
// whose file really is too large.
TEST_F(GenerateCommand, FileEstimateIsNoMoreThanTheFileWritten) {
    std::string years = "37", mc = "3";
    ASSERT_TRUE(main.cmdGenerate_Click(years, mc));
    textio::TextWriter out;
    // The estimate for the same table must be at most the size written, yet more than half of it.
    WriteMCM(out, main.data(), main.YearTypeSeq(), 37, 3);
    const uint64_t estimate = McmFileBytes(main.data(), 2, 3, 37);
    EXPECT_LE(estimate, out.str().size());
    EXPECT_GT(estimate, out.str().size() / 2);
}

TEST_F(GenerateCommand, OnlyAnExactNoSelectsOutbreakMode) {
    // Outbreak parameters that give Normal years only.
    for (int r = RowMinOutbreak; r <= RowPrePost; ++r) main.grid().SetCell(r, 1, "1");
    // Every outbreak row is set to 1 and Last outbreak to 5, which is above Max interval 1. In
    // outbreak mode no outbreak then begins and every year is Normal, as in the third outbreak
    // case.
    main.grid().SetCell(RowLastOutbreak, 1, "5");
    // Any text other than exactly "No" keeps random mode, where Fire's shares give VeryLow every
    // year. Other casing, added spaces and an empty cell all count as not "No".
    for (const std::string random : {"", "Yes", "no", "No ", " No", "NO"}) {
        main.grid().SetCell(RowRandom, 1, random);
        std::string years = "4", mc = "1";
        ASSERT_TRUE(main.cmdGenerate_Click(years, mc));
        EXPECT_EQ(Years(1, 1), std::vector<int16_t>(4, VeryLow)) << '"' << random << '"';
    }
    main.grid().SetCell(RowRandom, 1, "No");
    std::string years = "4", mc = "1";
    ASSERT_TRUE(main.cmdGenerate_Click(years, mc));
    EXPECT_EQ(Years(1, 1), std::vector<int16_t>(4, Normal));
}

TEST_F(GenerateCommand, RefusesWithoutYsgsAndOnCellsThatAreNotNumbers) {
    SeqforgeMain fresh;
    std::string years = "4", mc = "1";
    // A SeqforgeMain with no YSGs refuses to generate and leaves Save MCM disabled.
    EXPECT_FALSE(fresh.cmdGenerate_Click(years, mc));
    EXPECT_EQ(host.messages.lastPrompt(), "You must first load YSG information");
    EXPECT_FALSE(fresh.saveMcmEnabled());

    // Column 2 is Insects, and the message names the text, the row and the YSG. The table stays
    // empty, since the fixture's main has not generated anything in this test.
    main.grid().SetCell(RowMaxInterval, 2, "ten");
    EXPECT_FALSE(main.cmdGenerate_Click(years, mc));
    EXPECT_EQ(host.messages.lastPrompt(),
              "The value \"ten\" in row Max interval of Insects is not a whole number between "
              "-32768 and 32767.");
    EXPECT_TRUE(main.YearTypeSeq().empty());
}

TEST(RandomStream, SameTableAfterEachStartDifferentOnTheNextGeneration) {
    ScriptedHost host;
    TempDir dir;
    auto table = [](SeqforgeMain& m) {
        std::vector<int16_t> v;
        const auto& t = m.YearTypeSeq();
        for (int s = 1; s <= t.sequences(); ++s)
            for (int y = 1; y <= t.years(); ++y) v.push_back(t(1, s, y));
        return v;
    };
    // Both instances load the same YSG and get the same table from their first generation, so each
    // instance starts its stream from the same point. A second generation on `first` continues
    // that stream and gives a different table.
    const std::string ysg = " 1\r\n\"Fire\", 10, 20, 40, 20, 10, 1\r\n1001\r\n";
    SeqforgeMain first, second;
    LoadYsgFiles(first, host, dir, ysg, "1001 1 2 3 4 5\r\n");
    LoadYsgFiles(second, host, dir, ysg, "1001 1 2 3 4 5\r\n");
    std::string years = "50", mc = "4";
    ASSERT_TRUE(first.cmdGenerate_Click(years, mc));
    ASSERT_TRUE(second.cmdGenerate_Click(years, mc));
    const auto a = table(first);
    EXPECT_EQ(a, table(second));
    ASSERT_TRUE(first.cmdGenerate_Click(years, mc));
    EXPECT_NE(a, table(first));
    // Every type turns up with shares like these.
    for (int16_t type = VeryLow; type <= Severe; ++type)
        EXPECT_NE(std::find(a.begin(), a.end(), type), a.end()) << type;
}
