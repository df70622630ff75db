// The cost of "ClassesDetailed.csv": one run of 50,000 cells over 100
// timesteps (one simulation), once without output and once writing a row per
// cell and timestep (full layout with three named TSD groups, and the short
// layout). The difference between them is the price of the file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "../tests/sim/sim_test_model.h"
#include "core/model/CodeLookups.h"
#include "platform/scripted_host.h"
#include "sim/CDetailedOutput.h"
#include "sim/run_model.h"

using namespace simtest;

namespace {

namespace fs = std::filesystem;

constexpr int kClasses = 24, kTypes = 6, kCells = 50000, kYears = 100;

std::string Code(const char* head, int n, const char* tail = "") {
    std::string s = head;
    s += std::to_string(n);
    s += tail;
    return s;
}

// Four cover types with six stages each; every class has two disturbances
// back to its cover type's first stage.
void Model50k() {
    FreshModel(kTypes);
    Model& m = model();
    for (int t = 1; t <= kTypes; ++t) {
        SetTypeGroups(t, 1 + (t - 1) % 3);
        AddTransTypeCode(Code("T", t));
        m.gTSDGroupDict[TypeNumber(t)] = 1 + (t - 1) % 3;
    }
    m.gTransGroupNames(1) = "Fire";
    m.gTransGroupNames(2) = "Insects";
    m.gTransGroupNames(3) = "Harvest";
    for (int ct = 1; ct <= 4; ++ct) AddCoverTypeCode(Code("CT", ct));
    for (int c = 1; c <= kClasses; ++c) {
        const int stage = 1 + (c - 1) % 6, start = (stage - 1) * 15;
        AddClass(c, 1 + (c - 1) / 6, stage, start, start + 14, stage == 6 ? c : c + 1);
        SetClassDictEntry(Code("", stage, "CT") + std::to_string(1 + (c - 1) / 6), int16_t(c));
        for (int n = 0; n < 2; ++n)
            AddPath(c, {.typeIdx = 1 + (c + n) % kTypes, .to = 1 + (c - 1) / 6 * 6, .prob = 0.01 + 0.01 * n});
        AddIC(1, c, 1.0f / kClasses, 0, 14, 3);
    }
    m.gProjectName = "Bench";
    runSettings().gUseTSD = true;
    SetRun(kYears, 1, kCells, 11.0f);
}

void RunOnce(benchmark::State& state, CDetailedOutput* out) {
    sim::RunContext ctx;
    ctx.detailedOutput = out;
    if (out) out->WriteAllHdrs();
    sim::RunModel(ctx);
    if (out) out->CloseFiles();
    if (!model().gResultsValid) state.SkipWithError("run failed");
}

void BM_RunWithoutOutput(benchmark::State& state) {
    ScriptedHost host;
    for (auto _ : state) {
        state.PauseTiming();
        Model50k();
        state.ResumeTiming();
        RunOnce(state, nullptr);
    }
}
BENCHMARK(BM_RunWithoutOutput)->Unit(benchmark::kMillisecond)->Iterations(3);

// state.range(0): 0 full layout, 1 short layout.
void BM_RunWritingClassesDetailed(benchmark::State& state) {
    ScriptedHost host;
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path() / ("kelvo_bench_do_" + std::to_string(::getpid()));
    CDetailedOutput::SetProgramFolder(dir);
    CDetailedOutput out;
    out.Enabled(dofClassesDetailed, true);
    out.Minimized(dofClassesDetailed, state.range(0) == 1);
    uintmax_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Model50k();
        state.ResumeTiming();
        RunOnce(state, &out);
        state.PauseTiming();
        bytes = fs::file_size(fs::path(out.filename(dofClassesDetailed)), ec);
        fs::remove_all(dir, ec);
        state.ResumeTiming();
    }
    CDetailedOutput::SetProgramFolder({});
    state.counters["MB_per_run"] = double(bytes) / 1e6;
    state.counters["rows_per_run"] = double(kCells) * kYears;
}
BENCHMARK(BM_RunWritingClassesDetailed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
