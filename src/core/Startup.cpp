#include "core/Startup.h"

#include <unistd.h>

#include "core/ErrorReport.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "run/RunBatch.h"

namespace {

std::string TrimBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The value that follows key in cmd: up to the closing quote when it begins
// with one (nothing when there is no closing quote), else up to the next blank.
std::string ReadValue(const std::string& cmd, const std::string& key) {
    const auto p = cmd.find(key);
    if (p == std::string::npos) return {};
    const std::string v = cmd.substr(p + key.size());
    if (v.empty()) return {};
    if (v[0] == '"') {
        const auto e = v.find('"', 1);
        if (e == std::string::npos) return {};
        return TrimBlanks(v.substr(1, e - 1));
    }
    auto e = v.find(' ', 1);
    if (e == std::string::npos) e = v.size();
    return TrimBlanks(v.substr(0, e));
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
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::string JoinArguments(const std::vector<std::string>& args) {
    std::string line;
    for (const auto& a : args) {
        std::string arg = a;
        if (a.find(' ') != std::string::npos && a.find('"') == std::string::npos) {
            const auto eq = a.find('=');
            if (a.size() > 1 && a[0] == '-' && eq != std::string::npos && a.find(' ') > eq)
                arg = a.substr(0, eq + 1) + '"' + a.substr(eq + 1) + '"';
            else
                arg = '"' + a + '"';
        }
        if (!line.empty()) line += ' ';
        line += arg;
    }
    return line;
}

void ParseCommandLine(const std::string& CommandLine, std::string& DatabasePath, bool& BatchMode,
                      bool& SingleFile, bool& Verbose, std::string& OutputFolder) {
    DatabasePath.clear();
    OutputFolder.clear();
    BatchMode = SingleFile = Verbose = false;
    const std::string trimmed = TrimBlanks(CommandLine);
    if (trimmed.empty()) return;
    const std::string cmd = " " + trimmed + " ";
    const std::string lower = Lower(cmd);
    if (lower.find(" -batch ") != std::string::npos) BatchMode = true;
    if (lower.find(" -bsf ") != std::string::npos) {
        SingleFile = true;
        Verbose = false;
    }
    if (lower.find(" -bsfv ") != std::string::npos) {
        SingleFile = true;
        Verbose = true;
    }
    DatabasePath = ReadValue(cmd, " -db=");
    OutputFolder = ReadValue(cmd, " -bod=");
}

LoadOutcome MainFormLoad(IStartupWindow& window, MainFormState& state,
                         const std::string& CommandLine) {
    bool BatchMode = false;
    try {
        if (window.InstanceAlreadyActive()) {
            host().messages->MsgBox("Kelvo is already active.", mb::OKOnly, "ERROR");
            return {true, host().batch ? exit_code::DatabaseNotOpened : 0};
        }
        window.PlaceWindow();
        state.LoadComplete = false;
        state.NewPVTLayout = true;

        std::string DatabasePath, OutputFolder;
        bool SingleFile = false, Verbose = false;
        ParseCommandLine(CommandLine, DatabasePath, BatchMode, SingleFile, Verbose, OutputFolder);

        if (BatchMode) {
            if (DatabasePath.empty()) return {true, exit_code::NoDatabase};
            // Database selection lands with the database layer.
            return {true, exit_code::DatabaseNotOpened};
        }

        window.InitStatusPanels();
        window.SetProgressBarVisibility(false);
        window.SetMenuEnabled(false, false, false);

        state.HelpFile = ProgramFolder() / HelpFileName;

        state.LoadComplete = true;
        state.OutputTime = {};

        if (BatchMode) {
            window.Minimize();
            bool FromCommandLine = true;
            RunBatch(FromCommandLine, SingleFile, Verbose, OutputFolder);
            return {true, exit_code::BatchDone};
        }
        return {};
    } catch (const std::exception& ex) {
        const KelvoError e = AsKelvoError(ex);
        const bool unattended = BatchMode || host().batch;
        if (e.number == kelvo_err::DialogCancel)
            return {true, unattended ? exit_code::DatabaseNotOpened : 0};
        host().messages->MsgBox("The following error occured: \r\n" + e.description + " (" +
                                    std::to_string(e.number) + ")",
                                mb::OKOnly);
        // An unattended run must not go on as if nothing happened.
        if (unattended) return {true, exit_code::DatabaseNotOpened};
        return {};
    }
}
