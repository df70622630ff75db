// The bytes a run writes, pinned for a few seeded models: the five
// detailed-output files, the statistics arrays, the final conditions and the
// seeds. Any change to the cell step, the generator's use, the threads or
// the writers that alters a single byte fails here.
#include <gtest/gtest.h>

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

uint64_t Fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
template <class A>
uint64_t FnvArray(const A& a, uint64_t h) {
    return Fnv(a.data(), a.size() * sizeof(*a.data()), h);
}

std::string Hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

enum class Kind { Realistic, Varied, Fire, Multipliers };

struct PinCase {
    const char* name;
    Kind kind;
    bool output, shortLayout;
    // ClassesSummary, TransitionsSummary, ClassesDetailed,
    // TransitionsDetailed, TransitionsByClassesSummary, then the arrays.
    const char* hashes[6];
};

void PrintTo(const PinCase& c, std::ostream* os) { *os << c.name; }

class OutputBytesTest : public ::testing::TestWithParam<PinCase> {};

// Whatever the number of threads that step the cells.
TEST_P(OutputBytesTest, SameBytesAsBefore) {
    const PinCase& pc = GetParam();
    for (const int threads : {1, 2, 8}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        TempDir dir;
        ScriptedHost host;
        CDetailedOutput::SetProgramFolder(dir.path());
        sim::RunAttributeArrays attrs;
        const ModelSize size{1500, 24, 3};
        switch (pc.kind) {
            case Kind::Realistic: RealisticModel(size); break;
            case Kind::Varied: RealisticModel(size, 5.0f, true); break;
            case Kind::Fire: FireModel(size); break;
            case Kind::Multipliers:
                RealisticModel(size, 9.0f);
                attrs = MultiplierSettings();
                break;
        }
        if (pc.kind == Kind::Fire)
            NameModel(1, 2, 2);
        else
            NameModel(12, 30, 6);

        {
            CDetailedOutput out;
            sim::RunContext ctx;
            ctx.threads = threads;
            if (pc.output) ctx.detailedOutput = &out;
            for (int t = 0; t <= 4; ++t) {
                out.Enabled(t, true);
                out.Minimized(t, pc.shortLayout);
            }
            out.DetTransDetermEna(true);
            if (pc.kind == Kind::Multipliers) ctx.attributes = &attrs;
            if (pc.output) out.WriteAllHdrs();
            sim::RunModel(ctx);
            out.CloseFiles();
        }
        CDetailedOutput::SetProgramFolder({});
        const Model& m = model();
        ASSERT_TRUE(m.gResultsValid);

        const char* const files[] = {"ClassesSummary.csv", "TransitionsSummary.csv", "ClassesDetailed.csv",
                                     "TransitionsDetailed.csv", "TransitionsByClassesSummary.csv"};
        for (int f = 0; f < 5 && pc.output; ++f) {
            const std::string bytes = ReadFileBytes(dir / "output" / "Pinned" / files[f]);
            EXPECT_GT(bytes.size(), 100u) << files[f];
            EXPECT_EQ(Hex(Fnv(bytes.data(), bytes.size())), pc.hashes[f]) << pc.name << " " << files[f];
        }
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
        EXPECT_EQ(Hex(h), pc.hashes[5]) << pc.name << " arrays";
    }
}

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
                {"adc1385328fef111", "c907d96504ce300a", "6a77c619378ad5cf", "146277227867aafa", "fe96d0856197a65c", "9f8558e63f94ed27"}},
        PinCase{"multipliers_no_output", Kind::Multipliers, false, false,
                {"", "", "", "", "", "9f8558e63f94ed27"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
