/*
 * Tests writing and reading the annual multiplier files (year-type .TSE, multiplier .MSE,
 * normalized .NSE and Monte Carlo .MCM), along with the menu handlers that wrap them. The fixture
 * builds two YSGs, Fire (codes 31, 32) and Wind (40), with year-type multipliers of k/2 and a
 * three-year span, then loads the generator. Most tests fill a generator's sequences, write them
 * to text and read them back, comparing numbers and bytes. The menu tests drive the harness h: its
 * queued file names, answers and inputs feed the dialogs, and its shown messages and file requests
 * record what was asked. The simulation's random generator is saved at construction and restored
 * afterwards.
 */
#include <cmath>

#include "annual_fixture.h"
#include "sim/AnnualMultFile.h"
#include "multipliers/annual/AnnualMultFiles.h"
#include "multipliers/annual/TemporalSequencing.h"
#include "platform/textio.h"
#include "sim/sim_state.h"

using annual::AnnualMultGenerator;
using annual::SequenceKind;

namespace {

// Two groups as in the layout's example: Fire (codes 31, 32) and Wind (40).
class AnnualFilesTest : public AnnualTest {
protected:
    AnnualFilesTest() {
        m.gTransGroupNames(1) = "All";
        fire = AddType("31", "Fire", {1});
        fire2 = AddType("32", "Fire2", {1});
        wind = AddType("40", "Wind", {1});
        // Fire's row has weight only on year type 3, while Wind's is spread evenly over all five
        // types.
        SetGroups({"Fire", "Wind"}, {{0, 0, 1, 0, 0}, {.2f, .2f, .2f, .2f, .2f}}, {{fire, fire2}, {wind}});
        for (int k = 1; k <= 5; ++k)
            for (int t = 1; t <= 3; ++t) m.gYearTypeMults(k, t) = static_cast<float>(k) / 2;
        // The run's table needs room for ReadAnnualMults to fill, up to MaxTimesteps rows by one
        // column per type.
        m.gAnnualMults.Redim(MaxTimesteps, m.gNumTransTypes);
        m.gMultOptions(annual::OptYears) = 3;
        textFiles().gFileBaseName = "Proj";
        gen.Load();
    }
    // The example's values.
    void FillExample(MArray<Var, 2>& seq) {
        // Some values have more than three decimals, so writing cuts 1.2345 to 1.234 and .9999 to
        // .999.
        const double f1[] = {1.2345, 1, 2.718}, f2[] = {.5, 0, 1.1}, w[] = {.75, 1.5, .9999};
        for (int i = 1; i <= 3; ++i) {
            seq(i, fire) = Var(f1[i - 1]);
            seq(i, fire2) = Var(f2[i - 1]);
            seq(i, wind) = Var(w[i - 1]);
        }
    }
    // An iteration of 0 gives the .MSE form; any other number gives an MCM section with that
    // iteration in its header and a -999 end line.
    static std::string Written(const MArray<Var, 2>& seq, int years, int iteration) {
        textio::TextWriter out;
        annual::WriteMultSequence(out, seq, years, iteration);
        return out.Take();
    }
    std::string Path(const std::string& name) { return (dir / name).string(); }

    ~AnnualFilesTest() override { sim::simState().rng = savedRng; }

    int fire = 0, fire2 = 0, wind = 0;
    AnnualMultGenerator gen;
    // Initialized before the constructor body runs and put back by the destructor, so reseeding in
    // a test does not leak into later ones.
    Rng savedRng = sim::simState().rng;  // other tests draw on from where they were
};

// The header holds the years, then the iteration. Each group line holds its number, its quoted
// name and its type count, and is followed by a 0 row listing codes and one row per year.
const char* const kMcmSection =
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
    "-999\r\n";

TEST_F(AnnualFilesTest, WritersGiveTheExampleLayouts) {
    FillExample(gen.MultSequence);
    EXPECT_EQ(Written(gen.MultSequence, 3, 2), kMcmSection);
    // An .MSE file is the section without the iteration and the end line.
    std::string mse = kMcmSection;
    // The first 8 characters are the header " 3  2 \r\n", which becomes the years-only " 3 \r\n".
    mse.replace(0, 8, " 3 \r\n");
    // The 6 characters dropped are "-999\r\n".
    mse.resize(mse.size() - 6);
    EXPECT_EQ(Written(gen.MultSequence, 3, 0), mse);

    // A group with an empty name is written with its number alone. Wind's years were never set, so
    // they are written as 0.
    m.gYSGNames(2) = "";
    gen.YearTypeSequence(1, 1) = 3;
    gen.YearTypeSequence(1, 2) = 5;
    gen.YearTypeSequence(1, 3) = 1;
    textio::TextWriter out;
    annual::WriteYearTypeSequence(out, gen, 3);
    EXPECT_EQ(out.Take(),
              " 3 \r\n 1 Fire\r\n 1             3 \r\n 2             5 \r\n 3             1 \r\n"
              " 2 \r\n 1             0 \r\n 2             0 \r\n 3             0 \r\n");
    // With 0 years, only the header and the group lines are written.
    annual::WriteYearTypeSequence(out, gen, 0);
    EXPECT_EQ(out.Take(), " 0 \r\n 1 Fire\r\n 2 \r\n");
}

TEST_F(AnnualFilesTest, ValuesAreCutToThousandths) {
    const struct {
        double in, out;
    } cases[] = {{1.2345, 1.234}, {.5, .5}, {.0004, 0}, {1, 1}, {-.5, -.5}, {-.0004, -.001},
                 // Decimals the binary form holds just below themselves stay.
                 {1.005, 1.005}, {static_cast<float>(1.005), 1.005}, {static_cast<float>(1.1), 1.1},
                 {.29, .29}, {123.4567, 123.456}};
    for (const auto& c : cases) EXPECT_EQ(annual::TruncateToThousandths(c.in), c.out) << c.in;
}

TEST_F(AnnualFilesTest, EachFileReadsBackUnchanged) {
    FillExample(gen.MultSequence);
    FillExample(gen.NormSequence);
    gen.NormSequence(2, fire) = Var(123.4567);  // past its column stop: stays on the line
    // Gives Wind the year types 5, 3 and 1; Fire's years stay 0.
    for (int i = 1; i <= 3; ++i) gen.YearTypeSequence(2, i) = static_cast<I16>(6 - 2 * i + 1);

    textio::TextWriter out;
    annual::WriteYearTypeSequence(out, gen, 3);
    const std::string tse = out.Take();
    const std::string mse = Written(gen.MultSequence, 3, 0);
    const std::string nse = Written(gen.NormSequence, 3, 0);
    // 123.456 is wider than its column, yet a blank still separates it from the next value.
    EXPECT_NE(nse.find(" 2      123.456  0 \r\n"), std::string::npos);

    AnnualMultGenerator back;
    back.Load();
    textio::TextReader t(tse, "a.TSE"), ms(mse, "a.MSE"), ns(nse, "a.NSE");
    annual::ReadYearTypeSequence(t, back);
    annual::ReadMultSequence(ms, back, SequenceKind::Mults);
    annual::ReadMultSequence(ns, back, SequenceKind::Norms);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(back.YearTypeSequence(2, i), gen.YearTypeSequence(2, i));
        for (int t2 : {fire, fire2, wind}) {
            // What is read back equals the written value after truncation, not the value held in
            // memory.
            EXPECT_EQ(back.MultSequence(i, t2).number(), annual::TruncateToThousandths(gen.MultSequence(i, t2).number()));
            EXPECT_EQ(back.NormSequence(i, t2).number(), annual::TruncateToThousandths(gen.NormSequence(i, t2).number()));
        }
    }
    // Writing what was read must give the same bytes again.
    textio::TextWriter again;
    annual::WriteYearTypeSequence(again, back, 3);
    EXPECT_EQ(again.Take(), tse);
    EXPECT_EQ(Written(back.MultSequence, 3, 0), mse);
    EXPECT_EQ(Written(back.NormSequence, 3, 0), nse);

    // Variation > Open reads the same multiplier file into the run's table.
    textio::TextReader run(mse, "a.MSE");
    // Iteration 0 reads the .MSE form into m.gAnnualMults, indexed by year and type.
    ASSERT_TRUE(ReadAnnualMults(run, 0));
    EXPECT_FLOAT_EQ(m.gAnnualMults(1, fire), 1.234f);
    EXPECT_FLOAT_EQ(m.gAnnualMults(3, wind), .999f);

    // What the year-type load gives the window.
    EXPECT_TRUE(back.YTSRead(0) && back.YTSRead(1) && back.YTSRead(2));
    EXPECT_EQ(back.YearTypeCounts(2, 5), 1);
    EXPECT_EQ(back.YearTypeCounts(2, 3), 1);
    EXPECT_EQ(back.YearTypeCounts(2, 1), 1);
    // YearTypeCounts is indexed by group and year type: Wind has one year each of types 5, 3 and
    // 1, and Fire has three years of 0.
    EXPECT_EQ(back.YearTypeCounts(1, 0), 3);  // group 1's years were 0 ("none drawn")
    // The normalized load forgets the raw multipliers' flags and clears Normalize.
    EXPECT_FALSE(back.MultsRead(0));
    EXPECT_TRUE(back.NormsRead(0) && back.NormsRead(wind));
    EXPECT_FALSE(back.normEnabled);
    EXPECT_FALSE(back.HasYearTypes);
}

TEST_F(AnnualFilesTest, MultiplierLoadMatchesGroupsByName) {
    // The group numbers 7 and 5 match no YSG number, so sections are matched by name. The file
    // holds two years, and a blank line follows.
    const std::string file =
        " 2 \r\n"
        " 7 \"Other\"  1 \r\n 0 31 \r\n 1 9 \r\n 2 9 \r\n"
        " 5 \"Wind\"  1 \r\n 0 40 \r\n 1 .25 \r\n 2 \r\n .5 \r\n"   // a value may run on to the next line
        "\r\n";
    {
        textio::TextReader in(file, "x.MSE");
        annual::ReadMultSequence(in, gen, SequenceKind::Mults);
    }
    // The 9s under Other never reach Fire's code 31.
    EXPECT_EQ(gen.MultSequence(1, fire).number(), 0);  // Other matches no group: skipped
    EXPECT_EQ(gen.MultSequence(1, wind).number(), .25);
    EXPECT_EQ(gen.MultSequence(2, wind).number(), .5);
    EXPECT_TRUE(gen.MultsRead(0) && gen.MultsRead(wind));
    EXPECT_FALSE(gen.MultsRead(fire));
    // The span was 3 before the read.
    EXPECT_EQ(m.gMultOptions(annual::OptYears), 2);  // lowered to the file's years

    // Without groups every section is read; a larger file never raises the years.
    m.gYSGNames.Redim(1);
    textio::TextReader in(file, "x.MSE");
    annual::ReadMultSequence(in, gen, SequenceKind::Mults);
    EXPECT_EQ(gen.MultSequence(1, fire).number(), 9);
    // A span of 1 is below the file's 2 years, so it is kept.
    m.gMultOptions(annual::OptYears) = 1;
    textio::TextReader again(file, "x.MSE");
    annual::ReadMultSequence(again, gen, SequenceKind::Mults);
    EXPECT_EQ(m.gMultOptions(annual::OptYears), 1);
}

TEST_F(AnnualFilesTest, GroupNamesWithBlanksSurvive) {
    // The name holds blanks and quotes, and must survive both the quoting on write and the parsing
    // on read.
    m.gYSGNames(2) = "Dry \"wind\" years";
    gen.MultSequence(1, wind) = Var(2);
    const std::string mse = Written(gen.MultSequence, 1, 0);
    gen.MultSequence(1, wind) = Var(0);
    textio::TextReader in(mse, "x.MSE");
    annual::ReadMultSequence(in, gen, SequenceKind::Mults);
    EXPECT_EQ(gen.MultSequence(1, wind).number(), 2);
}

// Every load reads the whole file before it changes the window's state; the
// message names the file and the line that failed.
TEST_F(AnnualFilesTest, ABadLineChangesNothing) {
    // Each case gives the file name, its text, the line the message must name and the expected
    // title. .MSE errors carry a longer title than .TSE and .NSE errors.
    const struct {
        const char* name;
        std::string text;
        int line;
        const char* title;
    } cases[] = {
        {"bad.TSE", " 2 \r\n 1 Fire\r\n 1 3 \r\n 2 6 \r\n", 4, "ERROR"},                 // year type 6
        {"bad.TSE", " 2 \r\n 1 Fire\r\n 1 3 \r\n", 4, "ERROR"},                          // truncated
        {"bad.TSE", " 1 \r\n Fire\r\n 1 3 \r\n", 2, "ERROR"},                            // no group number
        {"bad.MSE", " 1 \r\n 1 \"Fire\" 2 \r\n 0 31 32 \r\n 1001 1 1 \r\n", 4, "ERROR: Loading file"},  // year
        {"bad.MSE", " 1 \r\n 1 \"Fire\" 2 \r\n 0 31 32 \r\n 1 1 x \r\n", 4, "ERROR: Loading file"},
        {"bad.MSE", " 1 \r\n 1 \"Fire\" 2 \r\n 0 31 \r\n 1 1 1 \r\n", 3, "ERROR: Loading file"},  // codes
        {"bad.MSE", " 1 \r\n 1 \"Fire\" 1 \r\n 0 31 \r\n 1 1 1 \r\n", 4, "ERROR: Loading file"},  // extra
        {"bad.NSE", " 1 \r\n 1 \"Fire\" 1 \r\n 0 99 \r\n 1 1 \r\n", 3, "ERROR"},          // unknown code
        {"bad.NSE", "", 1, "ERROR"},
    };
    FillExample(gen.MultSequence);
    FillExample(gen.NormSequence);
    // Snapshots taken so that each failed load can be shown to leave the sequences as they were.
    const auto mults = gen.MultSequence, norms = gen.NormSequence;
    const auto types = gen.YearTypeSequence;
    // Flags are set beforehand to show that a failed load leaves them in place.
    gen.MultsRead(fire) = gen.MultsRead(0) = true;
    for (const auto& c : cases) {
        const std::string path = Path(c.name);
        WriteFileBytes(path, c.text);
        h.files.answers = {path};
        // The last three characters choose the handler, and for sequences they also choose
        // multipliers or norms.
        const std::string ext = path.substr(path.size() - 3);
        if (ext == "TSE") annual::MenuFileLoadYTS_Click(gen);
        else annual::MenuFileLoadSequence_Click(gen, ext == "MSE" ? SequenceKind::Mults : SequenceKind::Norms);
        ASSERT_EQ(h.messages.shown.size(), 1u) << c.text;
        EXPECT_EQ(h.messages.shown[0].title, c.title);
        // rfind with position 0 tests for a prefix; the reason text after the colon varies by
        // case.
        EXPECT_EQ(h.messages.shown[0].prompt.rfind("Error occurred while loading file\r\n\r\n" + path + ", line " +
                                                       std::to_string(c.line) + ": ",
                                                   0),
                  0u)
            << h.messages.shown[0].prompt;
        h.messages.shown.clear();
        for (int i = 1; i <= 3; ++i)
            for (int t : {fire, fire2, wind}) {
                EXPECT_EQ(gen.MultSequence(i, t), mults(i, t));
                EXPECT_EQ(gen.NormSequence(i, t), norms(i, t));
            }
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(gen.YearTypeSequence(1, i), types(1, i));
        EXPECT_TRUE(gen.MultsRead(fire));
        // No flag from a failed load may remain, whatever kind of file was loaded.
        EXPECT_FALSE(gen.YTSRead(0) || gen.NormsRead(0) || gen.HasYearTypes);
        // A bad file must not lower the span from 3 either.
        EXPECT_EQ(m.gMultOptions(annual::OptYears), 3);
    }
}

TEST_F(AnnualFilesTest, UnknownCodeInAMultiplierFileNamesIt) {
    const std::string path = Path("codes.MSE");
    WriteFileBytes(path, " 1 \r\n 1 \"Fire\" 1 \r\n 0 77 \r\n 1 1 \r\n");
    h.files.answers = {path};
    annual::MenuFileLoadSequence_Click(gen, SequenceKind::Mults);
    ASSERT_EQ(h.messages.shown.size(), 1u);
    EXPECT_EQ(h.messages.shown[0].prompt, "\r\nThe following disturbance found in " + path +
                                              " is not listed in DISTCODE.TXT.\r\n   Disturbance number\n   77\n\r\n"
                                              "Please fix the files and import the project again.");
    EXPECT_EQ(h.messages.shown[0].style, mb::Exclamation);
}

TEST_F(AnnualFilesTest, SavesAskRecordTheSlotAndCancelWritesNothing) {
    const std::string path = Path("out.NSE");
    // No file answer is queued, so the Save As request comes back empty.
    annual::MenuFileSaveSequence_Click(gen, SequenceKind::Norms);  // cancelled
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(m.gProjectFiles(annual::kNseFileSlot), "");
    ASSERT_EQ(h.files.requests.size(), 1u);
    EXPECT_EQ(h.files.requests[0].title, "Save Normalized Sequence As");
    EXPECT_EQ(h.files.requests[0].filter, "Normalized files |*.NSE|All files (*.*)|*.*");
    // The default name is the project base name plus the extension.
    EXPECT_EQ(h.files.requests[0].fileName, "Proj.NSE");
    h.files.answers = {path};
    annual::MenuFileSaveSequence_Click(gen, SequenceKind::Norms);
    EXPECT_EQ(m.gProjectFiles(annual::kNseFileSlot), path);
    EXPECT_EQ(ReadFileBytes(path), Written(gen.NormSequence, 3, 0));
    // A folder that does not exist cannot be written.
    h.files.answers = {Path("none/x.TSE")};
    annual::MenuFileSaveYTS_Click(gen);
    EXPECT_EQ(h.messages.lastPrompt(), "Error occurred while saving file");
    EXPECT_EQ(h.messages.shown.back().title, "ERROR");
}

TEST_F(AnnualFilesTest, ReadYearTypesAreKeptWhenTheAnswerIsYes) {
    const std::string path = Path("y.TSE");
    // The file holds Fire only, with year types 5, 1 and 2.
    WriteFileBytes(path, " 3 \r\n 1 Fire\r\n 1 5 \r\n 2 1 \r\n 3 2 \r\n");
    h.files.answers = {path};
    annual::MenuFileLoadYTS_Click(gen);
    ASSERT_TRUE(h.messages.shown.empty());
    EXPECT_EQ(m.gProjectFiles(annual::kTseFileSlot), path);
    // With criterion 1, Generate asks whether to use the year types that were read.
    m.gMultOptions(annual::OptCriterion) = 1;
    h.messages.answers = {mb::Yes};
    ASSERT_TRUE(gen.Generate());
    EXPECT_EQ(h.messages.lastPrompt(), "A Year-Type Sequence file was read. Do you wish to use this information?");
    EXPECT_EQ(gen.YearTypeSequence(1, 1), 5);
    // Year type 5 gives a multiplier of 5/2.
    EXPECT_EQ(gen.MultSequence(1, fire).number(), 2.5);  // year type 5's multiplier
    EXPECT_GE(gen.YearTypeSequence(2, 1), 1);  // Wind was not in the file: drawn
    h.messages.answers = {mb::No};
    ASSERT_TRUE(gen.Generate());
    // Answering No clears the read flags, so Fire's years are drawn from its row, which gives only
    // type 3.
    EXPECT_FALSE(gen.YTSRead(0) || gen.YTSRead(1));
    EXPECT_EQ(gen.YearTypeSequence(1, 1), 3);  // all Normal
}

// "Make MC file": one section per iteration in one file, read by the run's
// MCM reader; the same seed gives the same bytes.
TEST_F(AnnualFilesTest, MakeMCFileWritesOneSectionPerIteration) {
    // Reseeding with 7 before each run lets two runs with the same count write identical files.
    // The queued input is the iteration count, and both MC state fields must be reset when the
    // handler returns.
    auto make = [&](const std::string& name, const char* count) {
        sim::simState().rng.Reseed(7.f);
        AnnualMultGenerator g;
        g.Load();
        h.messages.inputs = {std::string(count)};
        h.files.answers = {Path(name)};
        h.files.requests.clear();
        annual::MenuMultMC_Click(g);
        EXPECT_FALSE(g.MCRunning);
        EXPECT_EQ(g.MCIteration, 0);
        return g;
    };
    // The handler forces any scope to 0 (all).
    m.gMultOptions(annual::OptScope) = 1;  // forced to all
    m.gMultOptions(annual::OptNormalization) = 1;
    // A count of "2.5" gives two iterations, because the file written for "2" is byte-for-byte the
    // same.
    AnnualMultGenerator g = make("a.MCM", "2.5");
    EXPECT_EQ(m.gMultOptions(annual::OptScope), 0);
    ASSERT_EQ(h.files.requests.size(), 1u);
    EXPECT_EQ(h.files.requests[0].fileName, "Proj.MCM");
    EXPECT_EQ(m.gProjectFiles(kMCMFileSlot), Path("a.MCM"));
    const std::string bytes = ReadFileBytes(Path("a.MCM"));
    // The first section's header carries iteration 1, and the second header follows the first -999
    // line directly.
    EXPECT_EQ(bytes.find(" 3  1 \r\n"), 0u);
    EXPECT_NE(bytes.find("-999\r\n 3  2 \r\n"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 6), "-999\r\n");

    textio::TextReader in(bytes, "a.MCM");
    for (int s = 1; s <= 2; ++s) {
        // With an iteration argument of 1, each call consumes one section in order.
        ASSERT_TRUE(ReadAnnualMults(in, 1)) << h.messages.lastPrompt();
        for (int i = 1; i <= 3; ++i) EXPECT_GT(m.gAnnualMults(i, wind), 0.f);
    }
    // The last section is the generator's last normalized sequence.
    for (int i = 1; i <= 3; ++i)
        EXPECT_FLOAT_EQ(m.gAnnualMults(i, fire2),
                        static_cast<float>(annual::TruncateToThousandths(g.NormSequence(i, fire2).number())));
    EXPECT_TRUE(in.Eof());

    make("b.MCM", "2");
    EXPECT_EQ(ReadFileBytes(Path("b.MCM")), bytes);

    // No normalization: the raw multipliers go in.
    m.gMultOptions(annual::OptNormalization) = 2;
    g = make("c.MCM", "1");
    EXPECT_EQ(ReadFileBytes(Path("c.MCM")), Written(g.MultSequence, 3, 1));
}

TEST_F(AnnualFilesTest, MakeMCFileStopsWhenTheSaveIsCancelled) {
    m.gMultOptions(annual::OptScope) = 2;
    // An empty count runs no iteration and asks for no file, yet the scope is still reset.
    h.messages.inputs = {std::string("")};
    annual::MenuMultMC_Click(gen);
    EXPECT_EQ(m.gMultOptions(annual::OptScope), 0);  // even with no iteration
    EXPECT_TRUE(h.files.requests.empty());
    h.messages.inputs = {std::string("5")};
    // A count is given but no file answer is queued, so the save is cancelled and no slot is
    // recorded.
    annual::MenuMultMC_Click(gen);  // the Save As dialog is cancelled
    EXPECT_EQ(h.files.requests.size(), 1u);
    EXPECT_FALSE(gen.MCRunning);
    EXPECT_EQ(m.gProjectFiles(kMCMFileSlot), "");
}

}  // namespace
