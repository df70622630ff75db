// The cost of "ClassesDetailed.csv": one run of 50,000 cells over 100
// timesteps (one simulation), once without output and once writing a row per
// cell and timestep (full layout with three named TSD groups, and the short
// layout). The difference between them is the price of the file. Against it
// stands what `dd if=/dev/zero of=F bs=1M` does for as many bytes: a new
// file in the same folder opened as dd and the writer open it (write only,
// created, truncated, mode 0666 less the umask), written in 1 MB blocks from
// a buffer and closed; dd also reads each block from /dev/zero first, so
// this reference is a little faster than dd itself and the ratio
// writer_over_dd a little lower than against dd.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "sim/sim_test_model.h"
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

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Seconds to write `bytes` to a new file in `dir` as dd does, 1 MB per call.
double WriteAsDd(const fs::path& dir, uintmax_t bytes) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string path = (dir / "dd.bin").string();
    const std::vector<char> block(1 << 20, '\0');
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return 0.0;
    for (uintmax_t left = bytes; left > 0;) {
        const size_t n = size_t(std::min<uintmax_t>(left, block.size()));
        if (::write(fd, block.data(), n) != ssize_t(n)) break;
        left -= n;
    }
    ::close(fd);
    const double s = Seconds(std::chrono::steady_clock::now() - t0);
    fs::remove(path, ec);
    return s;
}

void RunOnce(benchmark::State& state, CDetailedOutput* out) {
    sim::RunContext ctx;
    ctx.detailedOutput = out;
    ctx.threads = int(state.range(1));
    if (out) out->WriteAllHdrs();
    sim::RunModel(ctx);
    if (out) out->CloseFiles();
    if (!model().gResultsValid) state.SkipWithError("run failed");
}

// state.range(0): 0 full layout, 1 short layout; state.range(1): threads,
// 0 every core. Each iteration runs the model without output, with output,
// and writes as many bytes as dd does.
void BM_RunWritingClassesDetailed(benchmark::State& state) {
    ScriptedHost host;
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path() / ("kelvo_bench_do_" + std::to_string(::getpid()));
    CDetailedOutput::SetProgramFolder(dir);
    CDetailedOutput out;
    out.Enabled(dofClassesDetailed, true);
    out.Minimized(dofClassesDetailed, state.range(0) == 1);
    uintmax_t bytes = 0;
    double without = 0.0, with = 0.0, dd = 0.0;
    const auto round = [&] {
        Model50k();
        auto t0 = std::chrono::steady_clock::now();
        RunOnce(state, nullptr);
        without += Seconds(std::chrono::steady_clock::now() - t0);
        Model50k();
        t0 = std::chrono::steady_clock::now();
        RunOnce(state, &out);
        with += Seconds(std::chrono::steady_clock::now() - t0);
        bytes = fs::file_size(fs::path(out.filename(dofClassesDetailed)), ec);
        fs::remove_all(dir, ec);
        dd += WriteAsDd(dir, bytes);
        fs::remove_all(dir, ec);
    };
    // A first round, counted apart as first_output_ms: the first run of a
    // process that writes the file has been seen to take up to twice as
    // long as the runs after it, in its writes, which the dd-like write does
    // not show. The ratio stands for the runs after it.
    round();
    const double firstOutput = with - without;
    without = with = dd = 0.0;
    for (auto _ : state) round();
    CDetailedOutput::SetProgramFolder({});
    const double n = double(state.iterations()), mb = double(bytes) / 1e6;
    state.counters["MB_per_run"] = mb;
    state.counters["writer_MB_s"] = mb * n / (with - without);
    state.counters["dd_MB_s"] = mb * n / dd;
    state.counters["writer_over_dd"] = dd / (with - without);
    state.counters["run_ms"] = 1e3 * without / n;
    state.counters["output_ms"] = 1e3 * (with - without) / n;
    state.counters["dd_ms"] = 1e3 * dd / n;
    state.counters["first_output_ms"] = 1e3 * firstOutput;
}
BENCHMARK(BM_RunWritingClassesDetailed)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
