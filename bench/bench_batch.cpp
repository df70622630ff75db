// The largest run as a user gets it: the realistic model (30 classes, 12
// transition types, TSD windows on three groups) saved as a project of
// 50,000 cells x 1,000 timesteps, run by the Release program next to this
// benchmark as `kelvo -batch` in a child process, on one core or on every
// core this process may use. The counters give the child's wall time and
// peak resident memory; a run that fails or stores no results reports an
// error instead of a time.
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

constexpr int kCells = 50000, kYears = 1000, kTypes = 12, kClasses = 30, kStagesPerCover = 6;

// A folder of its own under the system's temporary folder, removed with
// everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "kelvo_bench_batch_XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The realistic model with the names, codes and stored forms that the store
// writes: the simulator's test model fills only what a run reads.
void RealisticProject(const ModelSize& size) {
    RealisticModel(size);
    NameModel(kTypes, kClasses, kStagesPerCover);
    Model& m = model();
    m.gTransTypeNames.RedimPreserve(kTypes);
    m.gTransTypeDescriptions.RedimPreserve(kTypes);
    for (int t = 1; t <= kTypes; ++t) m.gTransTypeNames(t) = "Type " + std::to_string(t);
    for (int ct = 1; ct <= kClasses / kStagesPerCover; ++ct) {
        const int16_t number = m.gClassCover(1, 1 + (ct - 1) * kStagesPerCover);
        SetCoverTypeName(number, "Cover " + std::to_string(ct));
        SetCoverTypeAbbrev(number, "CT" + std::to_string(ct));
    }
    for (int s = 1; s <= kStagesPerCover; ++s) {
        m.gStageAbbrevs(s) = "S" + std::to_string(s);
        SetStageName(int16_t(s), "Stage " + std::to_string(s));
    }
    for (int c = 1; c <= kClasses; ++c) {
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
    m.gPVTClassCount(1) = int16_t(kClasses);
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
bool SaveRealisticProject(const fs::path& db, int sims, std::string& why) {
    ScriptedHost host;
    ScopedGDB scoped;
    constexpr ModelSize small{2000, 20, 1};
    RealisticProject(small);
    const std::string expected = RunStats();

    schema::CreateBlankDatabase(db);
    gDB().OpenDB(db.string());
    RealisticProject({kCells, kYears, sims});
    gProject() = std::make_shared<CProject>();
    gProject()->detailedOutput(std::make_shared<CDetailedOutput>());
    gProject()->detailedOutput()->DBOutputEnabled(true);
    const bool saved = SaveProjectToDB(true);
    const int32_t id = model().gProjectID;

    // The same project, loaded back and run small, gives the model's results.
    model().gProjectID = id;
    LoadProjectFromDB();
    RunSettings& rs = runSettings();
    const bool sameRun = rs.gNumCells == kCells && rs.gYears == kYears && rs.gNumberMC == sims;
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
std::string StoredResults(const fs::path& db, int sims) {
    ScopedGDB scoped;
    gDB().OpenDB(db.string());
    Recordset time = DbQuery("SELECT NumberMC FROM OutputTime");
    const long ending = DbQuery("SELECT * FROM OutputEndingConditions").RecordCount();
    std::string said;
    if (time.Eof()) said = "no output time stored";
    else if (time.Fields(0).AsInt() != sims) said = "the stored output is not of this run";
    else if (ending != kClasses) said = "ending conditions of " + std::to_string(ending) + " classes stored";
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

// Args: simulations; 1 to run on one core, 0 on every core allowed.
void BM_BatchLargestRun(benchmark::State& state) {
    const int sims = int(state.range(0));
    const bool oneCore = state.range(1) != 0;
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "kelvo";
    if (access(program.c_str(), X_OK) != 0) {
        state.SkipWithError(("no program at " + program.string()).c_str());
        return;
    }
    ScratchFolder scratch;
    if (scratch.path().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path dir = scratch.path(), db = dir / "Largest.mdb", out = dir / "out", runtime = dir / "runtime";
    std::string why;
    if (!SaveRealisticProject(db, sims, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    // A home and runtime folder of its own: the program's settings and its
    // single-instance lock stay apart from any other run on this machine.
    const std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + dir.string(),
                                          "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                          "XDG_RUNTIME_DIR=" + runtime.string()};
    const std::vector<std::string> args = {"-batch", "-db=" + db.string(), "-bod=" + out.string()};

    for (auto _ : state) {
        const ChildRun run = Spawn(program, args, env, dir / "log.txt", oneCore ? FirstAllowedCpu() : -1);
        if (run.exitCode != 0) {
            const std::string said = "kelvo ended with " + std::to_string(run.exitCode) + ": " + FileText(dir / "log.txt");
            state.SkipWithError(said.c_str());
            return;
        }
        if (const std::string said = StoredResults(db, sims); !said.empty()) {
            state.SkipWithError(said.c_str());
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

}  // namespace
