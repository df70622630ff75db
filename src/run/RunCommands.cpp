#include "run/RunCommands.h"

#include <cctype>
#include <filesystem>
#include <iostream>
#include <set>

#include "core/CommandGate.h"
#include "core/ErrorReport.h"
#include "core/clsDBEngine.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"
#include "core/model/RunSettings.h"
#include "diagram/Diagram.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "core/StatusPanels.h"
#include "store/CProject.h"
#include "store/LoadProject.h"
#include "store/SaveProject.h"
#include "store/StoredOutput.h"
#include "sim/run_model.h"

void IRunWindow::ShowRunStatus(int16_t percent, const std::string& text) {
    runStatusBar().ShowRunStatus(percent, text);
}
void IRunWindow::SetProgressBarVisibility(bool visible) { runStatusBar().SetProgressBarVisibility(visible); }
void IRunWindow::SetTSDRun() { runStatusBar().SetTSDRun(); }
// The same window the TSD panel opens.
void IRunWindow::ShowTSDGroups() {
    if (runStatusBar().dialogs.OpenTSDGroups) runStatusBar().dialogs.OpenTSDGroups();
}
void IRunWindow::UnloadDiagramWindow() { UnloadDiagram(true); }
void IRunWindow::CloseProgressWindow() {
    if (host().progress) host().progress->Hide();
}
void IRunWindow::StampOutputTime(std::time_t when) { MainFormOutputTime()[1] = when; }
void IRunWindow::UnloadGraphWindow() { modelWindows().UnloadGraphWindow(); }

namespace {

constexpr long kInternalError = 51;

// The open project object, the database's list of projects, and the project
// store's load and save.
class StoreProjectAccess : public IProjectAccess {
public:
    std::shared_ptr<CDetailedOutput> detailedOutput() override {
        const std::shared_ptr<CProject>& p = gProject();
        if (!p) return nullptr;
        // Every project object carries an output object.
        if (!p->detailedOutput()) p->detailedOutput(std::make_shared<CDetailedOutput>());
        return p->detailedOutput();
    }
    std::optional<sim::RunAttributeArrays> runAttributes() override {
        const std::shared_ptr<CProject>& p = gProject();
        if (!p) return std::nullopt;
        return GetRunAttributeArrays(*p);
    }
    std::vector<ProjectListEntry> GetProjectList() override {
        std::vector<ProjectListEntry> list;
        clsDBEngine& db = gDB();
        db.SQLString("SELECT ProjectID, Name FROM Project ORDER BY Name");
        for (Recordset rs = db.RetreiveRecords(); !rs.Eof(); rs.MoveNext())
            list.push_back({rs.Fields("ProjectID").AsLong(), rs.Fields("Name").AsText()});
        return list;
    }
    void LoadProject(int32_t id) override {
        clsDBEngine& db = gDB();
        db.SQLString("SELECT ProjectID FROM Project WHERE ProjectID = ?", {DbValue(id)});
        const bool exists = !db.RetreiveRecords().Eof();
        if (exists) {
            model().gProjectID = id;
            LoadProjectFromDB();
        }
        if (!exists || model().gProjectID != id || !gProject())
            throw KelvoError(kInternalError, "RunBatch",
                             "Error opening the project.\nThe project (key " + std::to_string(id) +
                                 ") could not be loaded.");
    }
    std::vector<std::string> DefaultsTaken() override { return LoadDefaultsTaken(); }
    std::string ChangesMade() override { return LoadChangesMade(); }
    void SaveProject() override { SaveProjectToDB(false); }
};

IProjectAccess*& installedAccess() {
    static IProjectAccess* access = nullptr;
    return access;
}

void RunProject(IRunWindow& window, IProjectAccess& project, CDetailedOutput* out) {
    sim::RunContext ctx;
    ctx.detailedOutput = out;
    ctx.observer = &window;
    const std::optional<sim::RunAttributeArrays> attributes = project.runAttributes();
    if (attributes) ctx.attributes = &*attributes;
    sim::RunModel(ctx);
}

// Closes the files without letting a second failure hide the first.
void CloseQuietly(CDetailedOutput* out) {
    if (!out) return;
    try {
        out->CloseFiles();
    } catch (const std::exception&) {
    }
}

// Closes the files and says so when one could not be written whole; false
// then. The files of a run that was not done replace none already there.
bool CloseReporting(CDetailedOutput& out, bool ran = true) {
    try {
        if (ran)
            out.CloseFiles();
        else
            out.CloseNewFilesOnly();
        return true;
    } catch (const std::exception& ex) {
        const KelvoError e = AsKelvoError(ex);
        MsgBox(RunCommandErrorText(e.number, e.description), mb::Exclamation | mb::OKOnly);
        return false;
    }
}

bool AnyFileEnabled(const CDetailedOutput& d) {
    for (int t = dofClassesSummary; t <= dofTransitionsByClassesSummary; ++t)
        if (d.Enabled(t)) return true;
    return false;
}

std::string Lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A folder under -bod of its own for each project of the batch: names that
// reduce to the same folder name (equal names, "a/b" and "a_b", names that
// differ only in case) or to none at all get the project's key added.
std::string UniqueProjectFolder(std::set<std::string>& used, int32_t id) {
    std::string name = CDetailedOutput::ProjectFolderName();
    if (name.empty()) name = "Project";
    const std::string withKey = name + "_" + std::to_string(id);
    std::string chosen = name;
    for (int k = 1; !used.insert(Lowered(chosen)).second; ++k)
        chosen = k == 1 ? withKey : withKey + "_" + std::to_string(k);
    return chosen;
}

}  // namespace

std::string RunCommandErrorText(long number, const std::string& description) {
    return "The following error occured:\n\n(" + std::to_string(number) + ") " + description;
}

IProjectAccess& projectAccess() {
    static StoreProjectAccess interim;
    IProjectAccess* a = installedAccess();
    return a ? *a : interim;
}

void InstallProjectAccess(IProjectAccess* access) { installedAccess() = access; }

void RunStartModelClick(IRunWindow& window, IProjectAccess& project) {
    Model& m = model();
    runSettings().gBatchRunning = false;
    const std::shared_ptr<CDetailedOutput> out = project.detailedOutput();
    window.BusyPointer();
    try {
        // The running state is the run's, from here to its end.
        const RunGoingOn running;
        window.SetMenuEnabled(true, m.gResultsValid, true);
        window.SetProgressBarVisibility(true);
        if (out) out->WriteAllHdrs();
        RunProject(window, project, out.get());
        if (out) out->CloseFiles();
    } catch (...) {
        // Nothing may stay in the running state behind a failure.
        CloseQuietly(out.get());
        window.SetProgressBarVisibility(false);
        window.SetMenuEnabled(true, m.gResultsValid, false);
        window.DefaultPointer();
        throw;
    }
    window.StampOutputTime(std::time(nullptr));
    window.SetProgressBarVisibility(false);
    window.SetMenuEnabled(true, m.gResultsValid, false);
    window.RestorePointer();
}

int RunBatch(IRunWindow& window, IProjectAccess& project, const BatchRequest& request) {
    Model& m = model();
    RunSettings& rs = runSettings();
    rs.gBatchRunning = true;

    std::vector<int32_t> ids;
    std::vector<std::string> names;
    try {
        if (request.commandLine) {
            for (const ProjectListEntry& e : project.GetProjectList()) {
                ids.push_back(e.id);
                names.push_back(e.name);
            }
        } else {
            ids = window.ChooseBatchProjects();
            if (ids.empty()) {
                window.UnloadBatchDialog();
                rs.gBatchRunning = false;
                return 0;
            }
        }
    } catch (...) {
        rs.gBatchRunning = false;
        throw;
    }

    window.BusyPointer();
    // The running state is the batch's, from here to its end.
    std::optional<RunGoingOn> running{std::in_place};
    window.SetMenuEnabled(m.gProjectID != 0, m.gResultsValid, true);
    window.SetProgressBarVisibility(true);

    int refused = 0;
    // A project of the batch has been run: until then the common files
    // replace none already in the folder.
    bool anyRan = false;
    // The single-file batch's common files, open for the whole batch.
    std::unique_ptr<CDetailedOutput> master;
    // The output object of the project being run.
    CDetailedOutput* out = nullptr;
    // A stand-in that is neither attached to the project nor saved: the
    // summaries every timestep when the project writes no file, or the
    // project's settings aimed at the batch's folder. It lives as long as
    // the error handler below may still close its files.
    CDetailedOutput standIn;
    try {
        // An output folder that cannot be made ends the batch before any
        // project is run.
        if (request.commandLine && !request.outputFolder.empty()) {
            const std::string problem = CDetailedOutput::CreateFolder(request.outputFolder);
            if (!problem.empty()) throw KelvoError(kelvo_err::PathFileAccess, "RunBatch", problem);
        }
        if (request.singleFile) {
            master = std::make_unique<CDetailedOutput>();
            master->SingleFileBatch(true);
            master->SFBatchVerbose(request.verbose);
            master->SFBatchOutputDir(request.outputFolder);
            for (int t : {dofClassesDetailed, dofTransitionsDetailed, dofClassesSummary, dofTransitionsSummary,
                          dofTransitionsByClassesSummary})
                master->Enabled(t, true);
            master->WriteAllHdrs();
            if (master->OpenFailures() > 0) ++refused;
        }
        // -bod without a single file: each project into its own folder under it.
        const bool ownFolders = request.commandLine && !request.singleFile && !request.outputFolder.empty();
        std::set<std::string> usedFolders;

        for (size_t i = 0; i < ids.size(); ++i) {
            const int32_t id = ids[i];
            out = nullptr;
            // Where this project's rows begin in the common files.
            if (master) master->KeepRows();
            m.gProjectID = id;
            const auto who = [&] {
                const std::string name = i < names.size() ? names[i] : m.gProjectName;
                return "The project '" + name + "' (key " + std::to_string(id) + ")";
            };
            try {
                project.LoadProject(id);
            } catch (const std::exception& ex) {
                // A project the store cannot read is not run, and nothing of
                // it is saved; the others still are.
                ++refused;
                const KelvoError e = AsKelvoError(ex);
                MsgBox(who() + " was not run.\n\n" + RunCommandErrorText(e.number, e.description),
                       mb::Exclamation | mb::OKOnly);
                continue;
            }
            // Saving a project run on defaults would write the defaults over
            // its stored values without the user's say.
            std::string defaults;
            for (const std::string& line : project.DefaultsTaken()) defaults += "\n     " + line;
            if (!defaults.empty())
                MsgBox(who() + " is run with defaults in place of stored values, and is not saved:" + defaults,
                       mb::Exclamation | mb::OKOnly);
            // Said as the windows say it; the save below stores the change.
            if (const std::string changes = project.ChangesMade(); !changes.empty())
                MsgBox(changes, mb::Exclamation | mb::OKOnly);
            window.SetMenuEnabled(m.gProjectID != 0, m.gResultsValid, true);

            const std::shared_ptr<CDetailedOutput> own = project.detailedOutput();
            standIn = CDetailedOutput();
            if (!own || !AnyFileEnabled(*own)) {
                if (own) standIn.outputFolder(own->outputFolder());
                standIn.Enabled(dofClassesSummary, true);
                standIn.Enabled(dofTransitionsSummary, true);
                standIn.timestepInterval(dofClassesSummary, 1);
                standIn.timestepInterval(dofTransitionsSummary, 1);
                out = &standIn;
            } else if (ownFolders) {
                standIn = *own;
                out = &standIn;
            } else {
                out = own.get();
            }
            if (ownFolders) {
                const std::filesystem::path folder =
                    std::filesystem::path(request.outputFolder) / UniqueProjectFolder(usedFolders, id);
                out->outputFolder(folder.string());
                std::cout << "Project '" << m.gProjectName << "' (key " << id << "): " << folder.string()
                          << std::endl;
            }
            out->SingleFileBatch(request.singleFile);
            out->SFBatchVerbose(request.verbose);

            // Output that could not be opened or written has been reported,
            // naming the path; the batch does not end as a success.
            bool outputLost = false;
            if (master) {
                out->fileHandles(master->fileHandles());
            } else {
                out->WriteAllHdrs();
                outputLost = out->OpenFailures() > 0;
            }
            RunProject(window, project, out);
            // A run that refused to start or failed has reported why; the
            // project is not saved, so nothing the run left half done reaches
            // its rows.
            const bool ran = m.gResultsValid;
            anyRan = anyRan || ran;
            if (master) {
                out->fileHandles({});   // the common files stay the master's
                // They hold rows only of projects that ran to their end.
                if (!ran) master->DropRowsSinceKept();
            } else if (!CloseReporting(*out, ran))
                outputLost = true;
            if (outputLost) ++refused;
            // The project's own object must not carry the batch's mode into
            // later single runs.
            out->SingleFileBatch(false);
            out->SFBatchVerbose(false);
            out = nullptr;

            window.StampOutputTime(std::time(nullptr));
            if (!ran || !defaults.empty()) {
                ++refused;
                if (!ran) MsgBox(who() + " is not saved: its run was not done.", mb::Exclamation | mb::OKOnly);
                continue;
            }
            try {
                project.SaveProject();
            } catch (const std::exception& ex) {
                // The save rolled back: the stored rows are as they were.
                ++refused;
                const KelvoError e = AsKelvoError(ex);
                MsgBox(who() + " could not be saved; its stored rows are unchanged.\n\n" +
                           RunCommandErrorText(e.number, e.description),
                       mb::Exclamation | mb::OKOnly);
            }
        }
        if (master && !CloseReporting(*master, anyRan)) ++refused;
    } catch (...) {
        // The batch ends here: the projects before keep their results and
        // nothing stays in the batch's state.
        if (out && !master) CloseQuietly(out);
        if (out && master) {
            out->fileHandles({});
            master->DropRowsSinceKept();
        }
        if (master && !anyRan) {
            try {
                master->CloseNewFilesOnly();
            } catch (const std::exception&) {
            }
        }
        CloseQuietly(master.get());
        if (!request.commandLine) window.UnloadBatchDialog();
        rs.gBatchRunning = false;
        running.reset();
        window.SetProgressBarVisibility(false);
        window.SetMenuEnabled(m.gProjectID != 0, m.gResultsValid, false);
        window.DefaultPointer();
        throw;
    }

    if (!request.commandLine) window.UnloadBatchDialog();
    rs.gBatchRunning = false;
    running.reset();
    window.UnloadDiagramWindow();
    window.SetProgressBarVisibility(false);
    window.SetMenuEnabled(m.gProjectID != 0, m.gResultsValid, false);
    window.RestorePointer();
    if (!request.commandLine) MsgBox("Batch Run complete.", mb::Information | mb::OKOnly);
    return refused;
}
