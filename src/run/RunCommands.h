#pragma once
// The run commands: a single run of the open project (Run > Start Model and
// the run-settings dialog's Run button) and the batch run over projects of
// the open database (Run > Batch Run and the command line).
//
// The windows take part through IRunWindow and the project store through
// IProjectAccess, so the whole sequence runs and is tested without a screen.
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/CDetailedOutput.h"
#include "sim/run_hooks.h"
#include "sim/run_input.h"

// What the run commands ask of the main window. It is also the run's
// observer: progress goes to the run status bar once per timestep.
class IRunWindow : public sim::IRunObserver {
public:
    // The menus' running state (Part of the main window's menu state).
    virtual void SetMenuEnabled(bool /*projectLoaded*/, bool /*resultsValid*/, bool /*running*/) {}
    // Remember the pointer and show the busy one; put the remembered one
    // back; the default pointer after a failure.
    virtual void BusyPointer() {}
    virtual void RestorePointer() {}
    virtual void DefaultPointer() {}
    // Closes the pathway diagram window (which closes the project).
    virtual void UnloadDiagramWindow();
    // sim::IRunObserver: the Results window closes when a run starts.
    void UnloadGraphWindow() override;
    // Element 1 of the main window's OutputTime.
    virtual void StampOutputTime(std::time_t when);
    // Shows frmBatchRun modally and gives the IDs of "Selected Projects:"
    // in their order; empty when cancelled or nothing was chosen.
    virtual std::vector<int32_t> ChooseBatchProjects() { return {}; }
    virtual void UnloadBatchDialog() {}

    // sim::IRunObserver: the run status bar.
    void ShowRunStatus(int16_t percent, const std::string& text) override;
    void SetProgressBarVisibility(bool visible) override;
    void SetTSDRun() override;
    // sim::IRunObserver: the TSD groups window of the status bar's TSD panel.
    void ShowTSDGroups() override;
    // sim::IRunObserver: the host's "Please wait..." window, after a failure.
    void CloseProgressWindow() override;
};

struct ProjectListEntry {
    int32_t id = 0;
    std::string name;
};

// What the run commands ask of the project store.
class IProjectAccess {
public:
    virtual ~IProjectAccess() = default;
    // The open project's own output object (CProject.detailedOutput).
    virtual std::shared_ptr<CDetailedOutput> detailedOutput() = 0;
    // The open project's attribute tables as a run takes them.
    virtual std::optional<sim::RunAttributeArrays> runAttributes() { return std::nullopt; }
    // The projects of the open database by name (GetProjectList(false)).
    virtual std::vector<ProjectListEntry> GetProjectList() = 0;
    // gProjectID := id, then LoadProjectFromDB; raises on failure.
    virtual void LoadProject(int32_t id) = 0;
    // The stored values the last load replaced with defaults, one line each.
    virtual std::vector<std::string> DefaultsTaken() { return {}; }
    // What the last load changed in what it read (LoadChangesMade); empty
    // when nothing.
    virtual std::string ChangesMade() { return {}; }
    // SaveProject in plain-save mode; raises on failure.
    virtual void SaveProject() = 0;
    // Asks to save unsaved changes; false when the user cancelled.
    virtual bool PromptSaveChanges() { return true; }
};

// The store the program uses; until one is installed, an interim one that
// lists the database's projects and refuses to load them.
IProjectAccess& projectAccess();
void InstallProjectAccess(IProjectAccess* access);

// One run of the open project: headers, RunModel, files closed, OutputTime.
// An error is passed on unchanged, after the menus, the progress area and
// the pointer are put back and the output files closed.
void RunStartModelClick(IRunWindow& window, IProjectAccess& project);

struct BatchRequest {
    bool commandLine = false;
    bool singleFile = false;
    bool verbose = false;
    // Command line only (-bod=): the single-file batch's folder, or the
    // folder under which each project writes into a folder named after it.
    std::string outputFolder;
};

// The run-command error message: "The following error occured:", an empty
// line, then "(" number ") " description.
std::string RunCommandErrorText(long number, const std::string& description);

// Loads, runs and saves each project in turn. A project is saved only when
// it loaded whole (no stored value replaced by a default) and its run gave
// results; a project that cannot be loaded, or whose save fails, is reported
// by name and the batch goes on. The result is the number of projects not
// run or not saved. Any other error ends the batch: the projects before it keep
// their results, the batch state is undone and the common files closed, and
// the error is passed on unchanged. With -bod each project writes into a
// folder of its own under it (never the folder itself), named on standard
// output.
int RunBatch(IRunWindow& window, IProjectAccess& project, const BatchRequest& request);
