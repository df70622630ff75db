// The bytes a run writes, pinned for a few seeded models: the five
// detailed-output files, the statistics arrays, the final conditions and the
// seeds. Any change to the cell step, the generator's use, the threads or
// the writers that alters a single byte fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/scripted_host.h"
#include "sim/CDetailedOutput.h"
#include "sim/run_model.h"
#include "sim/sim_bench_models.h"
#include "support/test_support.h"

using namespace simtest;

namespace {

namespace fs = std::filesystem;

// FNV-1a over n bytes: each byte is xored into h, then h is multiplied by the 64-bit FNV prime.
// Passing the previous result as h continues one running hash over several buffers. With n of zero
// the loop never reads data, so Fnv(nullptr, 0) just returns the starting value.
uint64_t Fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
template <class A>
uint64_t FnvArray(const A& a, uint64_t h) {
    return Fnv(a.data(), a.size() * sizeof(*a.data()), h);
}

// Formats the hash as 16 zero-padded lowercase hex digits, the form the table's strings use; the
// buffer has one extra byte for the terminator.
std::string Hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Chooses which builder the switch in the test calls, and whether attribute settings are passed to
// the run.
enum class Kind {
    Realistic, Varied, Fire, Multipliers, Calculated, RandomTSD,
    LandscapeFeedback, AreaLimits, AttributeLimits, LongLists, VeryLongLists
};

// When output is set, all five writers are enabled; shortLayout sets each one minimized. The first
// five hashes are compared only when output is set; the sixth, over the model's arrays, is
// compared for every case.
struct PinCase {
    const char* name;
    Kind kind;
    bool output, shortLayout;
    // ClassesSummary, TransitionsSummary, ClassesDetailed,
    // TransitionsDetailed, TransitionsByClassesSummary, then the arrays.
    const char* hashes[6];
};

// gtest calls this to print the parameter in failure messages, so a case shows as its name rather
// than as raw bytes.
void PrintTo(const PinCase& c, std::ostream* os) { *os << c.name; }

class OutputBytesTest : public ::testing::TestWithParam<PinCase> {};

// Whatever the number of threads that step the cells.
TEST_P(OutputBytesTest, SameBytesAsBefore) {
    const PinCase& pc = GetParam();
    // The same pinned hashes must come out for every thread count. Each pass gets a fresh
    // temporary folder and host, and the model is built again from scratch.
    for (const int threads : {1, 2, 3, 8}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        TempDir dir;
        ScriptedHost host;
        // Sends the writer's files into the temporary folder, where they are read back from
        // output/Pinned. The folder is cleared again only after the writer's scope has closed.
        CDetailedOutput::SetProgramFolder(dir.path());
        sim::RunAttributeArrays attrs;
        const ModelSize size{1500, 24, 3};
        // Kinds that fill attrs here must also be listed in hasAttrs, or the settings are built
        // but never reach the run.
        switch (pc.kind) {
            case Kind::Realistic: RealisticModel(size); break;
            case Kind::Varied: RealisticModel(size, 5.0f, true); break;
            case Kind::Fire: FireModel(size); break;
            case Kind::Multipliers:
                RealisticModel(size, 9.0f);
                attrs = MultiplierSettings();
                break;
            case Kind::Calculated:
                RealisticModel(size, 11.0f, true);
                attrs = CalcAttributeSettings();
                break;
            case Kind::RandomTSD:
                // Each cell starts with counters of its own.
                RealisticModel(size, 13.0f, true);
                model().gICHasMaxTSD(1) = true;
                model().gICMaxTSD(1) = 12;
                break;
            case Kind::LandscapeFeedback:
                RealisticModel(size, 17.0f);
                attrs = LandscapeFeedbackSettings();
                break;
            case Kind::AreaLimits:
                RealisticModel(size, 19.0f, true);
                AreaLimitSettings();
                break;
            case Kind::AttributeLimits:
                RealisticModel(size, 21.0f, true);
                attrs = AttributeLimitSettings();
                break;
            case Kind::LongLists: LongListModel(size); break;
            case Kind::VeryLongLists: VeryLongListModel(size); break;
        }
        // The fire and list models get their own NameModel arguments; every other kind shares one
        // set.
        if (pc.kind == Kind::Fire)
            NameModel(1, 2, 2);
        else if (pc.kind == Kind::LongLists || pc.kind == Kind::VeryLongLists)
            NameModel(8, 3, 3);
        else
            NameModel(12, 30, 6);

        {
            // The scope destroys the writer before the files are read and before the program
            // folder is reset.
            CDetailedOutput out;
            sim::RunContext ctx;
            ctx.threads = threads;
            // A run always has its project's writer, every file off when
            // there is no output.
            ctx.detailedOutput = &out;
            // Indexes 0 to 4 are the five files, in the order of the files array below; each gets
            // the same flags.
            for (int t = 0; t <= 4; ++t) {
                out.Enabled(t, pc.output);
                out.Minimized(t, pc.shortLayout);
            }
            out.DetTransDetermEna(true);
            // Must match the switch cases that assign attrs. For any other kind, ctx.attributes is
            // left as the context sets it.
            const bool hasAttrs = pc.kind == Kind::Multipliers || pc.kind == Kind::Calculated ||
                                  pc.kind == Kind::LandscapeFeedback || pc.kind == Kind::AttributeLimits;
            if (hasAttrs) ctx.attributes = &attrs;
            // Headers are written only when output is on, and before the run, so the rows follow
            // them.
            if (pc.output) out.WriteAllHdrs();
            sim::RunModel(ctx);
            // Closes the files after the run so that all their bytes are on disk before
            // ReadFileBytes reads them.
            out.CloseFiles();
        }
        CDetailedOutput::SetProgramFolder({});
        const Model& m = model();
        // An ASSERT failure ends the whole test, skipping the remaining thread counts.
        ASSERT_TRUE(m.gResultsValid);

        const char* const files[] = {"ClassesSummary.csv", "TransitionsSummary.csv", "ClassesDetailed.csv",
                                     "TransitionsDetailed.csv", "TransitionsByClassesSummary.csv"};
        // The loop condition skips every file check, and the five file hashes, for the no-output
        // cases.
        for (int f = 0; f < 5 && pc.output; ++f) {
            const std::string bytes = ReadFileBytes(dir / "output" / "Pinned" / files[f]);
            // The size check keeps an empty or header-only file from passing unnoticed, even if a
            // hash happened to match.
            EXPECT_GT(bytes.size(), 100u) << files[f];
            EXPECT_EQ(Hex(Fnv(bytes.data(), bytes.size())), pc.hashes[f]) << pc.name << " " << files[f];
        }
        // For these kinds the calculated-attribute statistics must hold a positive entry, so that
        // the arrays hash cannot pin an all-zero result.
        if (pc.kind == Kind::Calculated || pc.kind == Kind::AttributeLimits) {
            const auto& calc = m.gCalcAttrStats;
            EXPECT_TRUE(std::any_of(calc.data(), calc.data() + calc.size(), [](float v) { return v > 0.0f; }));
        }
        // The arrays are chained in a fixed order into one hash, including the seeds. Reordering,
        // adding or removing an array changes every sixth hash in the table.
        uint64_t h = Fnv(nullptr, 0);
        h = FnvArray(m.gClassStats, h);
        h = FnvArray(m.gTransTypeStats, h);
        h = FnvArray(m.gCoverTypeStats, h);
        h = FnvArray(m.gStageStats, h);
        h = FnvArray(m.gAttrStats, h);
        h = FnvArray(m.gFCCount, h);
        h = FnvArray(m.gFCAges, h);
        h = FnvArray(m.gFCTSD, h);
        h = FnvArray(m.gFCProportion, h);
        h = FnvArray(m.gSimulationSeeds, h);
        h = FnvArray(m.gCalcAttrStats, h);
        EXPECT_EQ(Hex(h), pc.hashes[5]) << pc.name << " arrays";
    }
}

// The rows of the two per-cell files that a failing run of the model as set
// up leaves, on `threads` threads; the run must fail with `error`.
struct FailedRun {
    // The bytes of the classes-detailed, transitions-detailed and classes-summary files after the
    // failed run.
    std::string classRows, transRows, summary;
};
// Runs the model the caller has already set up through model(). attrs may be null, in which case
// the run gets no attribute settings.
FailedRun RunToFailure(int threads, const char* error, sim::RunAttributeArrays* attrs = nullptr) {
    TempDir dir;
    ScriptedHost host;
    CDetailedOutput::SetProgramFolder(dir.path());
    {
        CDetailedOutput out;
        // Enables only writers 0, 2 and 3, which are the classes summary, classes detailed and
        // transitions detailed files, the three read back below.
        for (const int t : {0, 2, 3}) out.Enabled(t, true);
        out.WriteAllHdrs();
        sim::RunContext ctx;
        ctx.threads = threads;
        ctx.detailedOutput = &out;
        ctx.attributes = attrs;
        sim::RunModel(ctx);
        out.CloseFiles();
    }
    CDetailedOutput::SetProgramFolder({});
    // The run must be marked invalid, and the host's last prompt must contain the expected error
    // text.
    EXPECT_FALSE(model().gResultsValid);
    EXPECT_NE(host.messages.lastPrompt().find(error), std::string::npos) << host.messages.lastPrompt();
    return {ReadFileBytes(dir / "output" / "Pinned" / "ClassesDetailed.csv"),
            ReadFileBytes(dir / "output" / "Pinned" / "TransitionsDetailed.csv"),
            ReadFileBytes(dir / "output" / "Pinned" / "ClassesSummary.csv")};
}

// A run that stops at a cell in the middle of a timestep leaves the rows of
// the cells before it and the summary rows of the timesteps before, whatever
// the number of threads: two cells of 2,000 start with counters that
// overflow in timestep 9.
TEST(OutputBytesFailedRun, SameRowsUpToTheFailingCell) {
    // Holds the single-thread rows of both files; the four-thread pass must reproduce them byte
    // for byte.
    std::string first[2];
    for (const int threads : {1, 4}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        // The model is rebuilt on each pass so that both thread counts run the same setup.
        FreshModel(1);
        SetTypeGroups(1, 1);
        model().gTSDGroupDict[TypeNumber(1)] = 1;
        runSettings().gUseTSD = true;
        AddClass(1, 1, 1, 0, 1000, 1);
        AddClass(2, 1, 2, 0, 1000, 2);
        // A relTSD of -9999 on each class's pathway to itself. Per the cell step in
        // reference_test, that resets the counter to zero whenever the pathway is taken.
        for (int c = 1; c <= 2; ++c) AddPath(c, {.typeIdx = 1, .to = c, .prob = 0.3, .relTSD = -9999});
        AddIC(1, 1, 0.999f, 0, 0, 0);
        // A share of 0.001 of 2,000 cells is the two cells of the comment. Their starting counter
        // of 32759 lies 8 below 32767, the int16_t maximum.
        AddIC(1, 2, 0.001f, 0, 0, 32759);
        // 10 timesteps, 1 simulation, 2,000 cells and seed 3, in the argument order that
        // reference_test's SetRun(years, mc, cells, seed) calls use.
        SetRun(10, 1, 2000, 3.0f);
        NameModel(1, 2, 2);
        const FailedRun run = RunToFailure(threads, "Overflow");
        const std::string* rows[2] = {&run.classRows, &run.transRows};
        // The summary rows of the timestep before the failing one are
        // written, although they are made while the next timestep steps.
        EXPECT_NE(run.summary.find("\r\n1,8,"), std::string::npos);
        EXPECT_EQ(run.summary.find("\r\n1,9,"), std::string::npos);
        for (int f = 0; f < 2; ++f) {
            // The single-thread run is the reference: it must show rows of timestep 9 but none of
            // timestep 10, and the four-thread run must match it exactly.
            if (threads == 1) {
                // Rows of timestep 9 before the failing cell, none after it.
                EXPECT_NE(rows[f]->find("\r\n1,9,"), std::string::npos) << f;
                EXPECT_EQ(rows[f]->find("\r\n1,10,"), std::string::npos) << f;
                first[f] = *rows[f];
            } else {
                EXPECT_EQ(*rows[f], first[f]) << f;
            }
        }
    }
}

// The multipliers tally every cell after its step on any thread; a class
// whose tally raises an error fails the run at its first cell, after the
// rows of the cells before it, as on one thread. The two cells of class 3,
// last of 2,000, succeed into class 2 in timestep 5, whose tally fails:
// an area-limit pathway whose probability is not a number, or a feedback
// attribute that is not a number.
TEST(OutputBytesFailedRun, TallyErrorSameRowsOnAnyThreads) {
    // The two ways the test makes class 2's tally raise a type mismatch.
    enum Fault { kAreaLimitPathway, kFeedbackAttribute };
    for (const Fault fault : {kAreaLimitPathway, kFeedbackAttribute}) {
        SCOPED_TRACE(fault == kAreaLimitPathway ? "area-limit pathway" : "feedback attribute");
        FailedRun first;
        for (const int threads : {1, 4}) {
            SCOPED_TRACE("threads " + std::to_string(threads));
            FreshModel(1);
            Model& m = model();
            SetTypeGroups(1, 1);
            m.gTransTypeInUse(1) = 1;
            AddClass(1, 1, 1, 0, 1000, 1);
            AddClass(2, 1, 2, 0, 1000, 2);
            // Class 3 ends at age 4 and succeeds into class 2. Its initial share of 0.001 of 2,000
            // cells gives the two cells named in the comment.
            AddClass(3, 1, 3, 0, 4, 2);
            for (int c = 1; c <= 2; ++c) AddPath(c, {.typeIdx = 1, .to = c, .prob = 0.3});
            AddIC(1, 1, 0.999f, 0, 0);
            AddIC(1, 3, 0.001f, 0, 0);
            SetRun(10, 1, 2000, 3.0f);
            NameModel(1, 3, 3);
            sim::RunAttributeArrays attrs;
            if (fault == kAreaLimitPathway) {
                // Row gNumRegions + 1 holds minimum areas. Per reference_test's PlainMults, a
                // value above -1 marks the type as limited.
                m.gProbMult(m.gNumRegions + 1, 1) = 1.0f;   // a minimum area switches the limits on
                // Class 2's pathway probability becomes the text "x", so tallying it raises the
                // type mismatch.
                m.gPathProb(1, 1, 2, 1) = Variant("x");
            } else {
                runSettings().gDoLCF = true;
                // Sets up feedback on one variable whose single linked type is index 1, as the
                // link table below gives. The six breakpoint multipliers run from 1.1 to 1.6.
                m.gLFMults.Redim(1, 6);
                for (int b = 1; b <= 6; ++b) m.gLFMults(1, b) = Variant(1.0 + 0.1 * b);
                m.gLCFDefs.Redim(1, 8);
                m.gLCFDefs(1, 2) = Variant(0);
                m.gLCFDefs(1, 3) = Variant(0.5);
                m.gLCFDefs(1, 8) = Variant(1);
                m.gLCFLinkTable.Redim(1, 1);
                m.gLCFLinkTable(1, 1) = 1;
                attrs.attrMaxIndex = 0;
                attrs.kinds = {2};
                attrs.names = {"Cover"};
                attrs.units = {""};
                // One value per class slot, indexed by class number, all 1.0 except class 2, which
                // gets a non-numeric value.
                attrs.classValues.assign(MaxClassSlots + 1, Variant(1.0));
                attrs.classValues[2] = Variant("x");
            }
            const FailedRun run = RunToFailure(threads, "Type mismatch", &attrs);
            if (threads == 1) {
                // Most of timestep 5's cells before the failing one, none after.
                size_t rows5 = 0;
                for (size_t at = run.classRows.find("\r\n1,5,"); at != std::string::npos;
                     at = run.classRows.find("\r\n1,5,", at + 1))
                    ++rows5;
                EXPECT_GT(rows5, 1900u);
                // No row of timestep 6 may appear, in the classes file, at any thread count.
                EXPECT_EQ(run.classRows.find("\r\n1,6,"), std::string::npos);
                EXPECT_NE(run.transRows.find("\r\n1,5,"), std::string::npos);
                first = run;
            } else {
                EXPECT_EQ(run.classRows, first.classRows);
                EXPECT_EQ(run.transRows, first.transRows);
            }
        }
    }
}

// Each no-output case must give the same arrays hash as the case with output on, so enabling the
// writers cannot change the results.
INSTANTIATE_TEST_SUITE_P(
    Models, OutputBytesTest,
    ::testing::Values(
        PinCase{"realistic", Kind::Realistic, true, false,
                {"d8ff7f3aeaec4a13", "a52275abdda07edc", "4bf426f1d80dc23a", "021028c18b3a9ac9", "8ce98622b913726f", "b32d366f892c1a50"}},
        PinCase{"realistic_short", Kind::Realistic, true, true,
                {"d8ff7f3aeaec4a13", "a52275abdda07edc", "ca4acff5627fe082", "009b456d75443cda", "8ce98622b913726f", "b32d366f892c1a50"}},
        PinCase{"realistic_no_output", Kind::Realistic, false, false,
                {"", "", "", "", "", "b32d366f892c1a50"}},
        PinCase{"varied", Kind::Varied, true, false,
                {"3a4c9779993dc64d", "2dc47e8614ccc751", "58ef5e0559870f10", "17c1c369ca5dc6ae", "2eafb3b9155bb7b4", "7d2f1e7b7ab2899b"}},
        PinCase{"varied_no_output", Kind::Varied, false, false,
                {"", "", "", "", "", "7d2f1e7b7ab2899b"}},
        PinCase{"fire", Kind::Fire, true, false,
                {"86766f6f3be77596", "f029f7c5673ab92e", "4df916b13a8497a2", "eb7bab96eaa6e71e", "422e9b61cf4cb08c", "262049b83aeca262"}},
        PinCase{"fire_no_output", Kind::Fire, false, false,
                {"", "", "", "", "", "262049b83aeca262"}},
        PinCase{"multipliers", Kind::Multipliers, true, false,
                {"25b46269e1a0b4f3", "7fa49f54ceeb4481", "b673855a084dcfe2", "b2c6a05e216e0f85", "6898557d642808ec", "3dea31223827cef8"}},
        PinCase{"multipliers_no_output", Kind::Multipliers, false, false,
                {"", "", "", "", "", "3dea31223827cef8"}},
        PinCase{"calculated", Kind::Calculated, true, false,
                {"d4d01b3324e26ece", "690d2654aa5f66f8", "93ff94e14dcc2be1", "8be1194a4c997b45", "3e22ae085a9fc5c2", "f805a834c0d2d427"}},
        PinCase{"calculated_no_output", Kind::Calculated, false, false,
                {"", "", "", "", "", "f805a834c0d2d427"}},
        PinCase{"random_tsd", Kind::RandomTSD, true, false,
                {"92c2324a16360650", "dadcc6813746158f", "036742fb2848c010", "2ee5169379392420", "fe0484da178b204d", "143e86e0f399710d"}},
        PinCase{"landscape_feedback", Kind::LandscapeFeedback, true, false,
                {"de4fb77ed62dd49d", "91797010d9ddbb11", "40bc190a0a7a567c", "2005bcf33fa27c5d", "217b65757841f71c", "4bb867b15696b1be"}},
        PinCase{"landscape_feedback_no_output", Kind::LandscapeFeedback, false, false,
                {"", "", "", "", "", "4bb867b15696b1be"}},
        PinCase{"area_limits", Kind::AreaLimits, true, false,
                {"ae7dc8ff9a75f25e", "9e80752aaf77f24e", "100e89e60d51e482", "0b5e1aa3aee214e3", "2a4138e20fdfdd82", "9c4ee0fd0290fc2f"}},
        PinCase{"area_limits_no_output", Kind::AreaLimits, false, false,
                {"", "", "", "", "", "9c4ee0fd0290fc2f"}},
        PinCase{"attribute_limits", Kind::AttributeLimits, true, false,
                {"98cb37332dc30cfc", "eebb2870f8c252a4", "b3f860c124946cc5", "799af702bb86ee8d", "95fb87713e36fb18", "ee1313725c53bbd0"}},
        PinCase{"attribute_limits_no_output", Kind::AttributeLimits, false, false,
                {"", "", "", "", "", "ee1313725c53bbd0"}},
        PinCase{"long_lists", Kind::LongLists, true, false,
                {"ef85d1c902a026e3", "4a8605a2c6247b87", "32a9ad687d16bbbc", "fd003bb9f2a44ee7", "05e82d558fcff1f2", "903cb697b37ea215"}},
        PinCase{"long_lists_no_output", Kind::LongLists, false, false,
                {"", "", "", "", "", "903cb697b37ea215"}},
        PinCase{"very_long_lists", Kind::VeryLongLists, true, false,
                {"4d6a41018d096de1", "3710dadf58051fae", "7e0454209c7eeb5a", "e78c22dd247f6050", "9ddb7bb184b0b4a2", "40a9296a6a0e6eb4"}},
        PinCase{"very_long_lists_no_output", Kind::VeryLongLists, false, false,
                {"", "", "", "", "", "40a9296a6a0e6eb4"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
