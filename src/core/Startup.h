#pragma once
// Start-up of the program: the command line, the loading of the main window
// (which opens the database and sets the defaults) and the exit codes of a
// batch run. The windows take part through IStartupWindow; batch mode, which
// shows no window, passes one that does nothing.
#include <array>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Process exit codes of a batch run.
namespace exit_code {
constexpr int BatchDone = 0;
constexpr int DatabaseNotOpened = 1;
constexpr int NoDatabase = 2;
}  // namespace exit_code

// How long the splash stays up at most, in days (5.184 seconds).
inline constexpr double SplashWaitDays = 6e-05;
inline constexpr const char* DefaultDatabaseName = "Kelvo.mdb";
inline constexpr const char* RecentListPrefix = "LastDB";
inline constexpr const char* HelpFileName = "Kelvo.hlp";
// The product's long name, in captions and the About box.
inline constexpr const char* ProductName = "Orvandel";

struct ProgramVersion {
    int Major, Minor, Revision;
};
ProgramVersion AppVersion();
// "Version 1.0.0"
std::string VersionCaption();

// The folder the program runs from ("beside the program").
std::filesystem::path ProgramFolder();

// What the command line asks for.
struct CommandLineOptions {
    std::string DatabasePath, OutputFolder;
    bool BatchMode = false, SingleFile = false, Verbose = false;
};

// Reads the switches -batch, -bsf, -bsfv (any case) and the values of -db=
// and -bod= (exact case; quoted values may hold blanks) from one text.
void ParseCommandLine(const std::string& CommandLine, std::string& DatabasePath, bool& BatchMode,
                      bool& SingleFile, bool& Verbose, std::string& OutputFolder);
CommandLineOptions ParseCommandLine(const std::string& CommandLine);

// The same switches and values from the program's arguments, each taken as
// the shell gave it: a value runs to the end of its argument, blanks and
// double quotes included. As in the one-text form, a value that begins with
// a double quote ends at the next one (without one there is no value), and
// a key with nothing after it takes the next argument as its value.
CommandLineOptions ParseArguments(const std::vector<std::string>& args);

// What the loading of the main window asks of the window itself.
class IStartupWindow {
public:
    virtual ~IStartupWindow() = default;
    // True when another instance of the program holds the instance lock.
    virtual bool InstanceAlreadyActive() = 0;
    // Two thirds of the screen at the top left, then maximised; the position
    // of the next child window at a quarter of the screen.
    virtual void PlaceWindow() {}
    virtual void InitStatusPanels() {}
    virtual void SetProgressBarVisibility(bool /*Visible*/) {}
    virtual void SetMenuEnabled(bool /*ProjectOpen*/, bool /*ResultsValid*/, bool /*Running*/) {}
    virtual void Minimize() {}
};

// Members of the main window that start-up sets.
struct MainFormState {
    std::string CurrentDatabasePath;
    bool LoadComplete = false;
    bool NewPVTLayout = false;
    // Time stamps of the current results (index 1: end of the last run).
    std::filesystem::path HelpFile;
};

// How the loading of the main window ended.
struct LoadOutcome {
    bool endProgram = false;  // the program ends now, without showing the window
    int exitCode = 0;
};

// The batch run a -batch start hands over to once the database is open (the
// run subsystem's RunBatch, which the program installs before the start-up);
// the result is the process exit code. Without one a batch runs nothing and
// ends with BatchDone.
using BatchRunner = std::function<int(bool& FromCommandLine, bool& SingleFile, bool& Verbose,
                                      std::string& OutputFolder)>;
// An empty runner takes the installed one out again.
void SetBatchRunner(BatchRunner runner);

// The run and graph settings a fresh start gives (100 timesteps, one
// simulation, the graphs over the whole run).
void SetRunAndGraphDefaults();
// The model and run settings of a fresh start with those defaults, the
// start a new project is built from (File > New, a project file import):
// nothing of the project in memory stays but a batch run in progress,
// which is the program's.
void StartFromDefaults();

// The loading of the main window, steps 1 to 14.
LoadOutcome MainFormLoad(IStartupWindow& window, MainFormState& state,
                         const CommandLineOptions& options);
LoadOutcome MainFormLoad(IStartupWindow& window, MainFormState& state,
                         const std::string& CommandLine);
