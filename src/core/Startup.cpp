/*
 * Starts the program: it parses the command line or the argument list into CommandLineOptions,
 * then loads the main window. Loading opens a database (the given one in batch mode, a recent or
 * default one interactively), reads the global settings and applies the run and graph defaults. In
 * batch mode it then hands control to the installed BatchRunner and returns that runner's exit
 * code. The window takes part only through IStartupWindow, and every outcome comes back as a
 * LoadOutcome, so the caller decides whether to end the process.
 */
#include "core/Startup.h"

#include <cctype>
#include <utility>

#include "core/CSession.h"
#include "core/ErrorReport.h"
#include "core/SharedRoutines.h"
#include "core/GlobalSettings.h"
#include "core/SelectDatabase.h"
#include "core/clsDBEngine.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/schema/DBUpdates.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "core/DBOutputState.h"

namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The value that follows key in cmd: up to the closing quote when it begins
// with one (nothing when there is no closing quote), else up to the next blank.
std::string ReadValue(const std::string& cmd, const std::string& key) {
    // Example: in " -db=data.mdb -batch " the key " -db=" is found, v is "data.mdb -batch " and
    // the value ends at the next blank: "data.mdb". With "\"my db.mdb\" -batch" it ends at the
    // second quote: "my db.mdb".
    const auto p = cmd.find(key);
    if (p == std::string::npos) return {};
    const std::string v = cmd.substr(p + key.size());
    if (v.empty()) return {};
    if (v[0] == '"') {
        const auto e = v.find('"', 1);
        if (e == std::string::npos) return {};
        return NzTrim(v.substr(1, e - 1), "");
    }
    // The search starts at 1, so a blank directly after the key does not end the value at once;
    // the trim below removes it.
    auto e = v.find(' ', 1);
    if (e == std::string::npos) e = v.size();
    return NzTrim(v.substr(0, e), "");
}

}  // namespace

ProgramVersion AppVersion() { return {1, 0, 0}; }

std::string VersionCaption() {
    const auto v = AppVersion();
    return "Version " + std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." +
           std::to_string(v.Revision);
}

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    // Reads the link the Linux process file system keeps to the running executable; when that
    // fails it falls back to the working folder, which is an empty path if that fails too.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

void ParseCommandLine(const std::string& CommandLine, std::string& DatabasePath, bool& BatchMode,
                      bool& SingleFile, bool& Verbose, std::string& OutputFolder) {
    DatabasePath.clear();
    OutputFolder.clear();
    BatchMode = SingleFile = Verbose = false;
    const std::string trimmed = NzTrim(CommandLine, "");
    if (trimmed.empty()) return;
    // Blanks on both sides let every switch be matched as " -key " even at the very start or end
    // of the text.
    const std::string cmd = " " + trimmed + " ";
    const std::string lower = Lower(cmd);
    if (lower.find(" -batch ") != std::string::npos) BatchMode = true;
    // -bsfv is tested after -bsf, so when both are present Verbose ends up true.
    if (lower.find(" -bsf ") != std::string::npos) {
        SingleFile = true;
        Verbose = false;
    }
    if (lower.find(" -bsfv ") != std::string::npos) {
        SingleFile = true;
        Verbose = true;
    }
    // Keys are searched in cmd, not in lower, so -db= and -bod= match only in this exact case,
    // while their values keep their original case.
    DatabasePath = ReadValue(cmd, " -db=");
    OutputFolder = ReadValue(cmd, " -bod=");
}

CommandLineOptions ParseCommandLine(const std::string& CommandLine) {
    CommandLineOptions o;
    ParseCommandLine(CommandLine, o.DatabasePath, o.BatchMode, o.SingleFile, o.Verbose, o.OutputFolder);
    return o;
}

CommandLineOptions ParseArguments(const std::vector<std::string>& args) {
    CommandLineOptions o;
    bool haveDb = false, haveBod = false;
    // The value after a key, as the one-text form reads it: a key with
    // nothing after it takes the next argument, and a value that opens a
    // quote ends at the next one (none: no value).
    const auto value = [&args](std::size_t i, std::size_t key) {
        // Example: "-db=" followed by "data.mdb" takes "data.mdb" as the value; the loop still
        // looks at that next argument as a switch of its own.
        std::string v = NzTrim(args[i].substr(key), "");
        if (v.empty()) return i + 1 < args.size() ? NzTrim(args[i + 1], "") : v;
        if (v.front() != '"') return v;
        const auto close = v.find('"', 1);
        return close == std::string::npos ? std::string() : NzTrim(v.substr(1, close - 1), "");
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::string lower = Lower(NzTrim(arg, ""));
        if (lower == "-batch") o.BatchMode = true;
        // -bsfv wins over -bsf wherever they stand, as in the one-text form.
        if (lower == "-bsf" && !o.Verbose) o.SingleFile = true;
        if (lower == "-bsfv") o.SingleFile = o.Verbose = true;
        // Only the first -db= and the first -bod= count; later ones are ignored.
        if (!haveDb && arg.starts_with("-db=")) {
            o.DatabasePath = value(i, 4);
            haveDb = true;
        }
        if (!haveBod && arg.starts_with("-bod=")) {
            o.OutputFolder = value(i, 5);
            haveBod = true;
        }
    }
    return o;
}

namespace {

BatchRunner& InstalledBatchRunner() {
    static BatchRunner runner;
    return runner;
}

// Step 8, interactive: the first recent database, else Kelvo.mdb beside the
// program; after a refusal the Open dialog, until one opens or the user gives up.
bool OpenInteractiveDatabase(std::string& candidate) {
    RecentList RecentFiles;
    LoadRecentList(RecentFiles, RecentListPrefix);
    // When the first recent-database caption is shorter than six characters, the database of the
    // default name beside the program is tried instead of the first recent entry.
    if (dbSelection().menuFileRegDBLast[0].caption.size() < 6)
        candidate = (ProgramFolder() / DefaultDatabaseName).string();
    else
        candidate = RecentFiles[0];
    // Ends only when SelectDatabase succeeds or fails with an empty candidate. After a failure the
    // candidate is cleared, so the retry starts without a preset file.
    for (;;) {
        if (SelectDatabase(candidate, true)) return true;
        if (candidate.empty()) {
            host().messages->MsgBox(
                "No valid database was located.\r\n\r\nKelvo will end now.",
                mb::Critical | mb::OKOnly);
            return false;
        }
        candidate.clear();
    }
}

}  // namespace

// Step 10 of the start-up, in this order.
void SetRunAndGraphDefaults() {
    Model& m = model();
    RunSettings& rs = runSettings();
    // gYears is set first because the last bar-graph timestep and the end of the line-graph range
    // copy it: bar graphs at 0, 10, 50 and 100, lines over 1..100.
    rs.gYears = 100;
    m.gBarGraphTimesteps(0) = 0;
    m.gBarGraphTimesteps(1) = 10;
    m.gBarGraphTimesteps(2) = 50;
    m.gBarGraphTimesteps(3) = rs.gYears;
    m.gLineGraphRange(0) = 1;
    m.gLineGraphRange(1) = rs.gYears;
    // Only an unset option 0 takes the default, so a value already in the model survives this
    // call.
    if (m.gMultOptions(0) == 0) {
        m.gMultOptions(0) = m.gBarGraphTimesteps(3);
        m.gMultOptions(2) = 1;
    }
    rs.gNumberMC = 1;
    m.gBarGraphLastIndex = 3;
    m.gMaxPathways = DefaultMaxPathways;
}

void StartFromDefaults() {
    const bool batch = runSettings().gBatchRunning;
    // Resetting the settings would also clear the batch flag; it is saved first and restored, so a
    // batch run in progress stays marked.
    runSettings() = RunSettings();
    runSettings().gBatchRunning = batch;
    model() = Model();
    SetRunAndGraphDefaults();
}

void SetBatchRunner(BatchRunner runner) { InstalledBatchRunner() = std::move(runner); }

LoadOutcome MainFormLoad(IStartupWindow& window, MainFormState& state,
                         const std::string& CommandLine) {
    return MainFormLoad(window, state, ParseCommandLine(CommandLine));
}

LoadOutcome MainFormLoad(IStartupWindow& window, MainFormState& state,
                         const CommandLineOptions& options) {
    bool BatchMode = false;
    try {
        // A second instance ends at once, with exit code 1 when the host runs unattended and 0
        // otherwise.
        if (window.InstanceAlreadyActive()) {
            host().messages->MsgBox("Kelvo is already active.", mb::OKOnly, "ERROR");
            return {true, host().batch ? exit_code::DatabaseNotOpened : 0};
        }
        window.PlaceWindow();
        gDB().CloseDB();
        // The schema upgrader is installed before any database is opened below.
        InstallSchemaUpgrader();
        session().gSkipRegionNotice = false;
        state.LoadComplete = false;
        state.NewPVTLayout = true;

        std::string DatabasePath = options.DatabasePath, OutputFolder = options.OutputFolder;
        bool SingleFile = options.SingleFile, Verbose = options.Verbose;
        BatchMode = options.BatchMode;

        if (BatchMode) {
            if (DatabasePath.empty()) {
                MsgBox("No database was given. Start a batch run with -db=<database file>.",
                       mb::Critical);
                return {true, exit_code::NoDatabase};
            }
            if (!SelectDatabase(DatabasePath, true)) return {true, exit_code::DatabaseNotOpened};
            state.CurrentDatabasePath = DatabasePath;
        } else {
            std::string candidate;
            if (!OpenInteractiveDatabase(candidate)) return {true, 0};
            state.CurrentDatabasePath = candidate;
        }

        // Global settings are updated in the database before they are read, and the run and graph
        // defaults come after them.
        UpdateGlobalSettings(gDB());
        ReadGlobalSettings(gDB());
        SetRunAndGraphDefaults();

        window.InitStatusPanels();
        window.SetProgressBarVisibility(false);
        // A project counts as open when gProjectID is not zero.
        window.SetMenuEnabled(model().gProjectID != 0, model().gResultsValid, false);

        state.HelpFile = ProgramFolder() / HelpFileName;

        state.LoadComplete = true;
        MainFormOutputTime() = {};
        model().gBulkLoad = true;

        if (BatchMode) {
            window.Minimize();
            bool FromCommandLine = true;
            const BatchRunner& runBatch = InstalledBatchRunner();
            // With no runner installed a batch ends at once with BatchDone.
            if (!runBatch) return {true, exit_code::BatchDone};
            return {true, runBatch(FromCommandLine, SingleFile, Verbose, OutputFolder)};
        }
        return {};
    } catch (const std::exception& ex) {
        const KelvoError e = AsKelvoError(ex);
        const bool unattended = BatchMode || host().batch;
        // A cancelled dialog ends the program quietly: exit code 1 when unattended, 0 otherwise.
        if (e.number == kelvo_err::DialogCancel)
            return {true, unattended ? exit_code::DatabaseNotOpened : 0};
        host().messages->MsgBox("The following error occured: \r\n" + e.description + " (" +
                                    std::to_string(e.number) + ")",
                                mb::OKOnly);
        // An unattended run must not go on as if nothing happened.
        if (unattended) return {true, exit_code::DatabaseNotOpened};
        // Interactively, any other error is reported and the window still opens, since endProgram
        // stays false.
        return {};
    }
}
