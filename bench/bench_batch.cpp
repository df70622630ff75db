// Whole runs as a user gets them: a model saved as a project, run by the
// Release program next to this benchmark as `kelvo -batch` in a child
// process, on one core or on every core this process may use. The counters
// give the child's wall time and peak resident memory; a run that fails or
// stores no results reports an error instead of a time.
//
// The largest run: the realistic model (30 classes, 12 transition types,
// TSD windows on three groups), 50,000 cells x 1,000 timesteps. The fire
// model (two classes, one fire type), 50,000 cells x 100 timesteps x 100
// simulations, against the floor kernel of the cell step run in this
// process on the same core.
//
// Each case takes minutes; the benchmark is only for scripts/bench.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/clsDBEngine.h"
#include "core/model/DbLookups.h"
#include "core/schema/SchemaCatalog.h"
#include "floor_kernel.h"
#include "platform/scripted_host.h"
#include "sim/CDetailedOutput.h"
#include "sim/run_model.h"
#include "sim/sim_bench_models.h"
#include "store/CProject.h"
#include "store/LoadProject.h"
#include "store/SaveProject.h"

using namespace simtest;

namespace {

namespace fs = std::filesystem;

// A model of the benchmark as the simulator's test models build it, with
// what naming it takes to store it.
struct ProjectShape {
    void (*build)(const ModelSize&);
    int types, classes, stagesPerCover;
};

void BuildRealistic(const ModelSize& size) { RealisticModel(size); }
void BuildFire(const ModelSize& size) { FireModel(size); }

constexpr ProjectShape kRealistic{BuildRealistic, 12, 30, 6};
constexpr ProjectShape kFire{BuildFire, 1, 2, 2};

// A folder of its own under the system's temporary folder, removed with
// everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "kelvo_bench_batch_XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    // KELVO_BENCH_KEEP=1 keeps the folder, to run or profile its batch by
    // hand.
    ~ScratchFolder() {
        std::error_code ec;
        if (path_.empty()) return;
        if (const char* keep = getenv("KELVO_BENCH_KEEP"); keep && *keep && *keep != '0') {
            fprintf(stderr, "kept %s\n", path_.c_str());
            return;
        }
        fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The model with the names, codes and stored forms that the store writes:
// the simulator's test models fill only what a run reads.
void NamedProject(const ProjectShape& shape, const ModelSize& size) {
    shape.build(size);
    NameModel(shape.types, shape.classes, shape.stagesPerCover);
    Model& m = model();
    m.gTransTypeNames.RedimPreserve(shape.types);
    m.gTransTypeDescriptions.RedimPreserve(shape.types);
    for (int t = 1; t <= shape.types; ++t) m.gTransTypeNames(t) = "Type " + std::to_string(t);
    for (int ct = 1; ct <= shape.classes / shape.stagesPerCover; ++ct) {
        const int16_t number = m.gClassCover(1, 1 + (ct - 1) * shape.stagesPerCover);
        SetCoverTypeName(number, "Cover " + std::to_string(ct));
        SetCoverTypeAbbrev(number, "CT" + std::to_string(ct));
    }
    for (int s = 1; s <= shape.stagesPerCover; ++s) {
        m.gStageAbbrevs(s) = "S" + std::to_string(s);
        SetStageName(int16_t(s), "Stage " + std::to_string(s));
    }
    for (int c = 1; c <= shape.classes; ++c) {
        SetClassParts(int16_t(m.gStateClassCodes(1, c).toNumber()), m.gClassCover(1, c), m.gClassStage(1, c), int16_t(c));
        const int d = m.gDetSuccessor(c);
        m.gPathToCover(1, c, 0) = m.gClassCover(1, d);
        m.gPathToStage(1, c, 0) = m.gClassStage(1, d);
        for (int n = 1; n <= m.gClassPathCount(1, c); ++n) {
            const int to = m.gCurPathToClass(c, n);
            m.gPathToCover(1, c, n) = m.gClassCover(1, to);
            m.gPathToStage(1, c, n) = m.gClassStage(1, to);
            m.gPathPropn(1, 1, c, n) = 1.0;
        }
    }
    m.gPVTClassCount(1) = int16_t(shape.classes);
    m.gICSetUp = true;
}

// The statistics of a run, byte for byte.
std::string RunStats() {
    sim::RunContext ctx;
    sim::RunModel(ctx);
    const Model& m = model();
    if (!m.gResultsValid) return {};
    std::string bytes(reinterpret_cast<const char*>(m.gClassStats.data()),
                      m.gClassStats.size() * sizeof(*m.gClassStats.data()));
    bytes.append(reinterpret_cast<const char*>(m.gTransTypeStats.data()),
                 m.gTransTypeStats.size() * sizeof(*m.gTransTypeStats.data()));
    return bytes;
}

// Saves the project of `sims` simulations into a new database at `db`, with
// its results kept in the database; false, with `why` said, when the project
// as loaded back does not run as the model it was saved from.
bool SaveProject(const ProjectShape& shape, const ModelSize& size, const fs::path& db, std::string& why) {
    ScriptedHost host;
    ScopedGDB scoped;
    constexpr ModelSize small{2000, 20, 1};
    NamedProject(shape, small);
    const std::string expected = RunStats();

    schema::CreateBlankDatabase(db);
    gDB().OpenDB(db.string());
    NamedProject(shape, size);
    gProject() = std::make_shared<CProject>();
    gProject()->detailedOutput(std::make_shared<CDetailedOutput>());
    gProject()->detailedOutput()->DBOutputEnabled(true);
    const bool saved = SaveProjectToDB(true);
    const int32_t id = model().gProjectID;

    // The same project, loaded back and run small, gives the model's results.
    model().gProjectID = id;
    LoadProjectFromDB();
    RunSettings& rs = runSettings();
    const bool sameRun = rs.gNumCells == size.cells && rs.gYears == size.years && rs.gNumberMC == size.sims;
    rs.gNumCells = small.cells;
    rs.gYears = int16_t(small.years);
    rs.gNumberMC = int16_t(small.sims);
    const std::string loaded = RunStats();
    gProject().reset();
    gDB().CloseDB();
    if (!saved || !sameRun) why = "the project was not saved as built";
    else if (expected.empty() || loaded != expected) why = "the saved project does not run as the model";
    return why.empty();
}

struct ChildRun {
    int exitCode = -1;  // -1: did not exit by itself
    double wallSeconds = 0.0;
    double peakMB = 0.0;
};

// Runs `program` with `args` and `env` (no shell), its output into `log`;
// on the one CPU `cpu` when it is not negative.
ChildRun Spawn(const fs::path& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
               const fs::path& log, int cpu) {
    std::vector<char*> argv, envp;
    std::string prog = program.string();
    argv.push_back(prog.data());
    std::vector<std::string> argsCopy = args, envCopy = env;
    for (std::string& a : argsCopy) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string logPath = log.string();
    cpu_set_t one;
    CPU_ZERO(&one);
    if (cpu >= 0) CPU_SET(cpu, &one);

    ChildRun run;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        // Only system calls between fork and exec.
        if (cpu >= 0 && sched_setaffinity(0, sizeof one, &one) != 0) _exit(126);
        const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) _exit(126);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        close(fd);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.peakMB = double(usage.ru_maxrss) / 1024.0;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

// The lowest CPU this process may run on.
int FirstAllowedCpu() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) return c;
    return 0;
}

int AllowedCpus() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

// The output of the project's last run as the program stored it: the
// number of simulations of its output time and its ending-condition rows.
std::string StoredResults(const fs::path& db, int sims, int classes) {
    ScopedGDB scoped;
    gDB().OpenDB(db.string());
    Recordset time = DbQuery("SELECT NumberMC FROM OutputTime");
    const long ending = DbQuery("SELECT * FROM OutputEndingConditions").RecordCount();
    std::string said;
    if (time.Eof()) said = "no output time stored";
    else if (time.Fields(0).AsInt() != sims) said = "the stored output is not of this run";
    else if (ending != classes) said = "ending conditions of " + std::to_string(ending) + " classes stored";
    time.Close();
    gDB().CloseDB();
    return said;
}

std::string FileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A saved project in a scratch folder of its own and the batch command
// that runs it; `why` says what kept it from being made.
class BatchProject {
public:
    BatchProject(const ProjectShape& shape, const ModelSize& size) : shape_(shape), size_(size) {
        program_ = fs::read_symlink("/proc/self/exe").parent_path() / "kelvo";
        if (access(program_.c_str(), X_OK) != 0) {
            why = "no program at " + program_.string();
            return;
        }
        if (scratch_.path().empty()) {
            why = "no temporary folder";
            return;
        }
        const fs::path& dir = scratch_.path();
        db_ = dir / "Batch.mdb";
        if (!SaveProject(shape, size, db_, why)) return;
        fs::create_directories(dir / "runtime");
        fs::permissions(dir / "runtime", fs::perms::owner_all);
    }

    // One batch run on the one CPU `cpu`, or on every CPU allowed when it
    // is negative; false, with `why` said, when it failed or stored nothing.
    bool Run(int cpu, ChildRun& run) {
        const fs::path& dir = scratch_.path();
        // A home and runtime folder of its own: the program's settings and
        // its single-instance lock stay apart from any other run here.
        const std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + dir.string(),
                                              "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                              "XDG_RUNTIME_DIR=" + (dir / "runtime").string()};
        const std::vector<std::string> args = {"-batch", "-db=" + db_.string(), "-bod=" + (dir / "out").string()};
        run = Spawn(program_, args, env, dir / "log.txt", cpu);
        if (run.exitCode != 0) {
            why = "kelvo ended with " + std::to_string(run.exitCode) + ": " + FileText(dir / "log.txt");
            return false;
        }
        why = StoredResults(db_, size_.sims, shape_.classes);
        return why.empty();
    }

    std::string why;

private:
    ProjectShape shape_;
    ModelSize size_;
    ScratchFolder scratch_;
    fs::path program_, db_;
};

// Args: simulations; 1 to run on one core, 0 on every core allowed.
void BM_BatchLargestRun(benchmark::State& state) {
    const int sims = int(state.range(0));
    const bool oneCore = state.range(1) != 0;
    BatchProject project(kRealistic, {50000, 1000, sims});
    if (!project.why.empty()) {
        state.SkipWithError(project.why.c_str());
        return;
    }
    for (auto _ : state) {
        ChildRun run;
        if (!project.Run(oneCore ? FirstAllowedCpu() : -1, run)) {
            state.SkipWithError(project.why.c_str());
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        state.counters["wall_s"] = run.wallSeconds;
        state.counters["peak_MB"] = run.peakMB;
    }
    state.counters["cores"] = oneCore ? 1 : AllowedCpus();
    state.counters["sims"] = sims;
}
BENCHMARK(BM_BatchLargestRun)
    ->ArgNames({"sims", "one_core"})
    ->Args({300, 0})
    ->Args({30, 0})
    ->Args({300, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The floor kernel's seconds for the fire run of `size` on the one CPU
// `cpu`: the draws per cell-step and the landscape it starts from are those
// of two simulations of the model run here on one thread.
double FireFloorSeconds(const ModelSize& size, int cpu, std::string& why) {
    ScriptedHost host;
    FireModel({size.cells, size.years, 2});
    floor_kernel::EndOfFirstSimulation end(size.years);
    sim::RunContext ctx;
    ctx.observer = &end;
    ctx.threads = 1;
    sim::RunModel(ctx);
    if (!model().gResultsValid) {
        why = "the fire model did not run";
        return 0.0;
    }
    floor_kernel::FloorState f;
    f.size = size;
    f.table = floor_kernel::FloorTable();
    f.drawsPerStep = uint64_t(std::llround(double(sim::simState().stepDraws) / (2.0 * size.years)));
    f.classes = end.classes;
    f.ages = end.ages;
    f.lanes = runSettings().gUseTSD ? 8 : 0;
    f.tsd.assign((size_t(size.cells) + 1) * size_t(f.lanes), 0);

    cpu_set_t was, one;
    sched_getaffinity(0, sizeof was, &was);
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(floor_kernel::Floor(f));
    benchmark::DoNotOptimize(f.classes.data());
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    sched_setaffinity(0, sizeof was, &was);
    return s;
}

// The fire model as a batch against the floor kernel on the same core. Arg:
// 1 to run the batch on that core; 0 on every core allowed, against the
// floor's time divided by their number.
void BM_BatchFireOverFloor(benchmark::State& state) {
    const bool oneCore = state.range(0) != 0;
    constexpr ModelSize size{50000, 100, 100};
    BatchProject project(kFire, size);
    if (!project.why.empty()) {
        state.SkipWithError(project.why.c_str());
        return;
    }
    const int cpu = FirstAllowedCpu(), cores = oneCore ? 1 : AllowedCpus();
    for (auto _ : state) {
        ChildRun run;
        if (!project.Run(oneCore ? cpu : -1, run)) {
            state.SkipWithError(project.why.c_str());
            return;
        }
        std::string why;
        const double floor = FireFloorSeconds(size, cpu, why);
        if (!why.empty()) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        state.counters["wall_s"] = run.wallSeconds;
        state.counters["floor_s"] = floor / cores;
        state.counters["batch_over_floor"] = run.wallSeconds / (floor / cores);
    }
    state.counters["cores"] = cores;
}
BENCHMARK(BM_BatchFireOverFloor)
    ->ArgName("one_core")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
