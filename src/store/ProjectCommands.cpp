#include "store/ProjectCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "core/CommandGate.h"
#include "core/CSession.h"
#include "core/ErrorReport.h"
#include "core/GlobalSettings.h"
#include "core/NameCharacters.h"
#include "core/ProjectWindowRegistry.h"
#include "core/SelectDatabase.h"
#include "core/Startup.h"
#include "core/StatusStrip.h"
#include "core/clsDBEngine.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "diagram/Diagram.h"
#include "diagram/DiagramState.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/new_file_dialog.h"
#include "core/StatusPanels.h"
#include "core/StoreWindows.h"
#include "store/CProject.h"
#include "store/LoadProject.h"
#include "store/ProjectFiles.h"
#include "store/StoredOutput.h"
#include "store/TemporalMultiplierTable.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMaxScenarioRegions = 6;
constexpr const char* kDiagramCaptionPrefix = "Transition Pathway Diagram - ";
constexpr const char* kOpeningTheNewProject = "opening the new project";
constexpr const char* kClosingThisProject = "closing this project";
constexpr const char* kRegionNameTaken =
    "That Region name already exists. Please enter another name for the new region.";

// The checks a command that gives up the project makes before it asks or
// changes anything: the Class Properties windows, then every other window
// that holds the project, each refusal naming the command in its own words.
bool WindowsAllow(ProjectChange change, const std::string& doing) {
    if (projectWindows().ClassPropertiesWindowCount() > 0) {
        MsgBox("Please close all Class Properties forms before " + doing + ".", mb::Exclamation);
        return false;
    }
    return ProjectWindowsAllow(change, doing);
}

// The strip's scenario and pathway-set labels name nothing once the project
// they came from is given up.
void ClearScenarioLabels() {
    statusStrip().SetSCNLabel("SCN:");
    statusStrip().SetPVTLabel("PVT:");
}

class NoProjectWindows : public IProjectWindows {
public:
    ProjectChoice ShowProjectList(int32_t) override { return {}; }
    bool ShowNameDialog(int32_t) override { return false; }
};

IProjectWindows*& installedWindows() {
    static IProjectWindows* w = nullptr;
    return w;
}

// gBulkLoad is off again on every way out of the scope.
class BulkLoadScope {
public:
    BulkLoadScope() { model().gBulkLoad = true; }
    ~BulkLoadScope() { model().gBulkLoad = false; }
    BulkLoadScope(const BulkLoadScope&) = delete;
    BulkLoadScope& operator=(const BulkLoadScope&) = delete;
};

void ShowFailure(const std::exception& e) {
    MsgBox("The following error occured: \r\n" + AsKelvoError(e).description, mb::Exclamation);
}

void SetProjectCaptions(const std::string& name) {
    statusStrip().SetPRJLabel("Project: " + name);
    projectWindows().SetDiagramCaption(kDiagramCaptionPrefix + name);
}

void EraseGraphIntervals() {
    Model& m = model();
    m.gNumGraphIntervals = 0;
    m.gGraphIntervalEnds.Redim(0);
}

}  // namespace

// --- windows and store ----------------------------------------------------------

bool IProjectWindows::UnloadDiagram() {
    if (!::UnloadDiagram(true)) return false;
    // No diagram, no project: also when none was loaded.
    ForgetOpenProject();
    return true;
}

void IProjectWindows::DiagramFormUnload() {
    // The project's clean-up, and its window goes with it.
    if (!::UnloadDiagram(true)) FormUnload();
    ForgetOpenProject();
    SetMenuEnabled(false, false, false);
}

void IProjectWindows::LoadDiagram() { ::LoadDiagram(); }

void IProjectWindows::SetDiagramCaption(const std::string& caption) {
    // A caption alone does not bring the window up (batch saves have none).
    if (diagram().FormLoaded) ::SetDiagramCaption(caption);
}

MainFormState& IProjectWindows::State() {
    static MainFormState state;
    return state;
}

IProjectWindows& projectWindows() {
    static NoProjectWindows none;
    IProjectWindows* w = installedWindows();
    return w ? *w : none;
}

void SetProjectWindows(IProjectWindows* windows) { installedWindows() = windows; }

// --- save-changes prompt and save -----------------------------------------------

bool PromptSaveChanges() {
    // A closed project has nothing left to store.
    if (!ProjectIsOpen() || !statusStrip().Modified()) return true;
    const int answer = MsgBox("Do you want to save changes you made to '" + model().gProjectName + "'? ",
                              mb::YesNoCancel + mb::Exclamation);
    try {
        if (answer == mb::Yes) {
            textFiles().gAttFileSaveAs = false;
            // A cancelled name dialog stores nothing: the caller must not
            // go on and lose the changes.
            // Close follows the menu state: grey once the caller has given
            // the project up, and not before (an export keeps it open).
            if (!SaveProject(0)) return false;
            return true;
        }
        // No marks nothing: the command may still stop short of giving the
        // project up, and then its changes are as unsaved as before. The
        // unload that gives them up clears the mark.
        if (answer == mb::No) return true;
        return false;
    } catch (const std::exception& e) {
        projectWindows().SetBusy(false);
        ShowFailure(e);
        return false;
    }
}

bool SaveProject(int32_t mode) {
    if (!ProjectWindowsAllow(ProjectChange::ModelWritten, "saving the project")) return false;
    Model& m = model();
    IProjectWindows& w = projectWindows();
    ProjectStoreOps& store = projectStore();
    const int32_t id = m.gProjectID;
    const std::string name = m.gProjectName, description = m.gProjectDesc;
    if (mode == 1 || m.gProjectID == 0) {
        if (!w.ShowNameDialog(mode == 0 ? SaveProjectAsMode : mode)) return false;
        if (m.gProjectID == 0 && !store.HasProjectObject()) store.NewProjectObject();
    }
    w.ProcessEvents();
    SetProjectCaptions(m.gProjectName);
    w.SetBusy(true);
    if (!store.SaveChangedAttributes()) {
        // Nothing is stored: the project is the one it was, still to be saved.
        w.SetBusy(false);
        m.gProjectID = id;
        m.gProjectName = name;
        m.gProjectDesc = description;
        SetProjectCaptions(name);
        return false;
    }
    store.SaveProjectToDB(m.gProjectID == 0);
    w.SetBusy(false);
    // A text the user chose to leave in no file is still only here.
    statusStrip().SetModified(textFiles().gAttributesChanged);
    return true;
}

bool ConfirmSubstantialChange() {
    if (model().gBulkLoad) return true;
    return MsgBox("You are about to make a substantial change to the components of your project.",
                  mb::OKCancel + mb::Exclamation) == mb::OK;
}

void SetProjectModified(bool modified) {
    if (!model().gBulkLoad) statusStrip().SetModified(modified);
}

void MenuSave_Click() {
    try {
        SaveProject(0);
    } catch (const std::exception& e) {
        projectWindows().SetBusy(false);
        ShowFailure(e);
    }
}

void MenuSaveAs_Click() {
    try {
        SaveProject(1);
    } catch (const std::exception& e) {
        projectWindows().SetBusy(false);
        ShowFailure(e);
    }
}

// --- Open, Close, Exit ------------------------------------------------------------

void MenuFileOpenProject_Click() {
    Model& m = model();
    IProjectWindows& w = projectWindows();
    if (!WindowsAllow(ProjectChange::Replaced, kOpeningTheNewProject)) return;
    if (!PromptSaveChanges()) return;
    try {
        EraseGraphIntervals();
        m.gResultsValid = false;
        runSettings().gBatchRunning = false;
        // The results are no longer valid, also when nothing is chosen: they
        // can no longer be viewed.
        if (m.gProjectID != 0 || diagram().FormLoaded) w.SetMenuEnabled(true, false, false);
        modelWindows().UnloadGraphWindow();
        const ProjectChoice chosen = w.ShowProjectList(OpenMode);
        if (chosen.empty()) return;
        CloseProjectWindows(ProjectChange::Replaced);
        m.gProjectID = chosen.front().first;
        m.gProjectName = chosen.front().second;
        w.SetBusy(true);
        projectStore().LoadProjectFromDB();
        if (m.gProjectID != 0) w.SetMenuEnabled(true, false, false);
        w.SetBusy(false);
        RefreshProjectWindows(ProjectChange::Replaced);
        std::string defaults;
        for (const std::string& line : LoadDefaultsTaken()) defaults += "\n     " + line;
        if (m.gProjectID != 0 && !defaults.empty())
            MsgBox("The project '" + m.gProjectName + "' is open with defaults in place of stored values:" + defaults,
                   mb::Exclamation);
        // What the load changed is the project's until a save stores it.
        if (const std::string changes = LoadChangesMade(); m.gProjectID != 0 && !changes.empty()) {
            MsgBox(changes, mb::Exclamation);
            statusStrip().SetModified(true);
        }
        // A descriptor file the user chose in place of a missing one is the
        // user's own act: the next save names it.
        if (m.gProjectID != 0 && textFiles().gAttributesChanged) statusStrip().SetModified(true);
    } catch (const std::exception& e) {
        w.SetBusy(false);
        MsgBox(AsKelvoError(e).description, mb::Exclamation);
        // The chosen project is not open; what is in memory belongs to no
        // project and must not be saved over one.
        if (m.gProjectID != 0 || !m.gProjectName.empty()) {
            w.DiagramFormUnload();
            m.gProjectName.clear();
        }
    }
}

void MenuFileCloseProject_Click() {
    IProjectWindows& w = projectWindows();
    // Asked before the save question: no one is asked to save for a close
    // that is then refused.
    if (!WindowsAllow(ProjectChange::Closed, kClosingThisProject)) return;
    if (diagram().FormLoaded && QueryUnloadDiagram(true)) return;
    if (!PromptSaveChanges()) return;
    CloseProjectWindows(ProjectChange::Closed);
    if (!w.UnloadDiagram()) return;
    ClearScenarioLabels();
    projectStore().DropProjectObject();
    w.SetMenuEnabled(false, false, false);
}

void MenuFileExit_Click() {
    IProjectWindows& w = projectWindows();
    // Refused under a run, as the close boxes are: nothing is asked, saved
    // or given up while the run works on the project.
    if (RunIsGoingOn()) return;
    try {
        if (!PromptSaveChanges()) return;
        // The project goes first, from code: the answer just given stands,
        // and the diagram's own close does not ask it again.
        if (!w.UnloadDiagram()) return;
        w.UnloadMainWindow();
    } catch (const std::exception& e) {
        MsgBox(AsKelvoError(e).description, mb::Exclamation);
        w.UnloadMainWindow();
    }
}

// --- New ----------------------------------------------------------------------------

int16_t RegionCountAnswer(const std::string& answer) {
    // The leading number of the text: sign, digits, a decimal point, an
    // exponent; anything else ends it.
    size_t i = answer.find_first_not_of(" \t");
    if (i == std::string::npos) return 1;
    size_t j = i;
    if (j < answer.size() && (answer[j] == '+' || answer[j] == '-')) ++j;
    const size_t digitsFrom = j;
    while (j < answer.size() && std::isdigit(static_cast<unsigned char>(answer[j]))) ++j;
    if (j < answer.size() && answer[j] == '.') {
        ++j;
        while (j < answer.size() && std::isdigit(static_cast<unsigned char>(answer[j]))) ++j;
    }
    if (j == digitsFrom || (j == digitsFrom + 1 && answer[digitsFrom] == '.')) return 1;
    if (j < answer.size() && (answer[j] == 'e' || answer[j] == 'E')) {
        size_t k = j + 1;
        if (k < answer.size() && (answer[k] == '+' || answer[k] == '-')) ++k;
        if (k < answer.size() && std::isdigit(static_cast<unsigned char>(answer[k]))) {
            while (k < answer.size() && std::isdigit(static_cast<unsigned char>(answer[k]))) ++k;
            j = k;
        }
    }
    const double value = std::strtod(answer.substr(i, j - i).c_str(), nullptr);
    const double rounded = std::nearbyint(value);  // halves to the even number
    if (!(rounded >= 1)) return 1;
    if (rounded > kMaxScenarioRegions) return kMaxScenarioRegions;
    return static_cast<int16_t>(rounded);
}

std::string RegionNameAnswer(const std::string& answer, const std::string& proposed) {
    const size_t a = answer.find_first_not_of(' ');
    if (a == std::string::npos) return proposed;
    std::string name = answer.substr(a, answer.find_last_not_of(' ') - a + 1);
    const size_t blank = name.find(' ');
    if (blank != std::string::npos) name.erase(blank);
    return name;
}

namespace {

// Region i's proposed name: "Reg" and i, or the next number up that no
// region before it was given, so that taking the proposal always ends the
// question.
std::string ProposedRegionName(const std::vector<std::string>& taken, int i) {
    for (int k = i;; ++k) {
        std::string name = "Reg" + std::to_string(k);
        if (std::find(taken.begin(), taken.end(), name) == taken.end()) return name;
    }
}

// The new project's model and run settings: a fresh start's, with the
// definition files read into them. Nothing of the open project goes in.
struct NewProjectStart {
    Model model;
    RunSettings run;
};

// New up to the definition files, read into a model as a fresh start has
// it: the readers see no diagram, no multipliers and no project object, so
// they neither draw into the open project's boxes nor check or offer to
// erase anything of it. Returns nothing when New ends there; the open
// project is then as it was before, on screen and in memory.
std::optional<NewProjectStart> ChooseNewDefinitions() {
    const Model before = model();
    const RunSettings beforeRun = runSettings();
    std::shared_ptr<CProject> openProject = std::move(gProject());
    gProject().reset();
    const auto restore = [&] {
        model() = before;
        runSettings() = beforeRun;
        gProject() = std::move(openProject);
    };
    StartFromDefaults();
    model().gBulkLoad = true;
    bool chosen = false;
    try {
        MsgBox("To start a new project you must first select your definition files.", mb::Information);
        const auto& importDefinitions = projectFileReaders().allDefinitionFiles;
        chosen = importDefinitions && importDefinitions() && !model().gDefinitionFiles(1).empty();
    } catch (...) {
        restore();
        throw;
    }
    std::optional<NewProjectStart> start;
    if (chosen) start = NewProjectStart{std::move(model()), runSettings()};
    // Going ahead or not, the open project is given up only below, with
    // its own model in place for its windows.
    restore();
    return start;
}

void MakeNewProject() {
    Model& m = model();
    RunSettings& rs = runSettings();
    IProjectWindows& w = projectWindows();
    BulkLoadScope bulk;
    std::optional<NewProjectStart> start = ChooseNewDefinitions();
    if (!start) return;

    CloseProjectWindows(ProjectChange::Replaced);
    ClearScenarioLabels();
    // The region questions below are the new project's; until they are
    // answered it has no region to show.
    statusStrip().SetREGLabel("Region:");
    m.gResultsValid = false;
    projectStore().NewProjectObject();
    // The open project's diagram and windows go with its own model.
    RedimModelArrays(1);
    // Also when the old project drew no diagram to unload.
    ForgetOpenProject();
    model() = std::move(start->model);
    rs = start->run;
    m.gBulkLoad = true;
    RedimModelArrays(1);
    // The old project's attribute changes and pathway-file class codes
    // name nothing of the new one.
    textFiles().gAttributesChanged = false;
    textFiles().PVTClassCodes.Redim(0, 0);

    m.gPVTNames.Redim(MaxPVTIndex);
    m.gPVTNumbers.Redim(MaxPVTIndex);
    m.gClassSlot(0) = -1;
    m.gDiagramRows = 0;
    m.gMaxSlot = 0;
    m.gCurRegion = 1;
    rs.gNumCells = 100;
    m.gRegionArea(1) = 100;
    w.State().NewPVTLayout = true;

    rs.gNumberMC = 1;
    rs.gYears = 100;
    for (int i = 1; i <= 10 && i <= m.gProjectFiles.UBound(); ++i) m.gProjectFiles(i).clear();
    rs.gMCSequence = 3;

    w.LoadDiagram();
    w.SetMenuEnabled(true, m.gResultsValid, false);

    m.ScenarioHeader = ScenarioHeaderRecord{};
    m.gCurPVT = 1;
    m.gProjectName = "Project1";
    SetProjectCaptions(m.gProjectName);
    m.gPVTNumbers(1) = 1;
    m.gPVTNames(1).clear();

    const std::optional<std::string> count =
        host().messages->InputBox("How many management regions would you like to include? (minimum=1, maximum=6)",
                                  "Management Regions", "3");
    m.gNumRegions = RegionCountAnswer(count.value_or(""));
    RedimModelArrays(3);
    // The re-dimension clears the areas; every region starts with the area
    // region 1 was given above, so the first run needs no correction.
    for (int r = 1; r <= m.gNumRegions; ++r) m.gRegionArea(r) = 100;
    m.gRegionNames.Redim(m.gNumRegions);
    std::vector<std::string> names;
    for (int i = 1; i <= m.gNumRegions; ++i) {
        const std::string def = ProposedRegionName(names, i);
        // The stored pathways find their region by its exact name: a name
        // given before is refused and the question asked again.
        for (;;) {
            const std::optional<std::string> answer = host().messages->InputBox(
                "Enter the name of region " + std::to_string(i) + " (with no spaces).", "", def);
            m.gRegionNames(i) = RegionNameAnswer(answer.value_or(""), def);
            const std::string refusal = RegionNameRefusal(m.gRegionNames(i));
            if (refusal.empty() && std::find(names.begin(), names.end(), m.gRegionNames(i)) == names.end()) break;
            MsgBox(refusal.empty() ? kRegionNameTaken : refusal, mb::Exclamation | mb::OKOnly);
        }
        names.push_back(m.gRegionNames(i));
    }
    storeWindows().FillRegionList(names);
    statusStrip().SetREGLabel("Region: " + m.gRegionNames(1));

    m.gStateClassCodes.Redim(1, 0);
    m.gStateClassParts.Redim(2, 0);
    RedimTemporalMultipliers(rs.gNumberMC, rs.gYears, m.gNumTransTypes, 0);

    w.DiagramNewClass();

    w.EnableProjectMenus();
    RunStatusBar& bar = runStatusBar();
    bar.SetPanelText(RunStatusBar::Years, bar.gStatusPanelLabels[RunStatusBar::Years] + ": " + std::to_string(rs.gYears));
    bar.SetPanelText(RunStatusBar::MC, bar.gStatusPanelLabels[RunStatusBar::MC] + ": " + std::to_string(rs.gNumberMC));
    bar.SetPanelEnabled(RunStatusBar::Years, true);
    bar.SetPanelEnabled(RunStatusBar::MC, true);
    rs.gAgeAfterTransition = true;
}

}  // namespace

void MenuFileNew_Click() {
    if (!WindowsAllow(ProjectChange::Replaced, "creating the new project")) return;
    if (!PromptSaveChanges()) return;
    try {
        MakeNewProject();
    } catch (const std::exception& e) {
        MsgBox(AsKelvoError(e).description, mb::Exclamation);
    }
}

// --- between databases ----------------------------------------------------------------

int16_t HighestGroupInUse() {
    const Model& m = model();
    int highest = 0;
    for (int g = 1; g <= m.gTransGroupNames.UBound(); ++g)
        if (!m.gTransGroupNames(g).empty()) highest = g;
    for (int t = 1; t <= m.gNumTransTypes && t <= m.gTransTypeGroups.UBound(2); ++t)
        for (int k = 1; k <= 3 && k <= m.gTransTypeGroups.UBound(1); ++k)
            highest = std::max<int>(highest, m.gTransTypeGroups(k, t));
    return static_cast<int16_t>(highest);
}

namespace {

// Opens the database at path; false when it would not open. The other
// database is visited, not chosen: the recent list and the caption stay.
bool Connect(const std::string& path) {
    std::string p = path;
    return SelectDatabase(p, false);
}

// The largest group code the open database takes (GlobalSettings.MaxGrp),
// read as start-up reads it.
int16_t DatabaseMaxGroups() {
    const std::optional<GlobalSettingsRow> row = ReadGlobalSettingsRow(gDB());
    return row ? row->MaxGrp : CSession{}.MaxDistGrps;
}

// Project name -> ProjectID of the open database; the first row of a name wins.
std::map<std::string, int32_t> ProjectNames() {
    std::map<std::string, int32_t> names;
    Recordset rs = GetProjectList(false);
    for (; !rs.Eof(); rs.MoveNext()) names.emplace(rs.Fields("Name").AsText(), rs.Fields("ProjectID").AsLong());
    return names;
}

std::string CurrentlyOpenText(const std::string& path) {
    return "The database '" + path + "' is currently open. \r\nPlease select another database.";
}

// Copies the chosen projects from source to destination, each loaded from
// the source and saved into the destination as a new project. An
// overwritten project is replaced in the same transaction as the copy.
void CopyProjects(const ProjectChoice& chosen, const std::string& source, const std::string& destination,
                  const std::map<std::string, int32_t>& destinationNames, int16_t destinationMaxGroups) {
    Model& m = model();
    IProjectWindows& w = projectWindows();
    for (const auto& [id, name] : chosen) {
        if (!Connect(source)) return;
        m.gProjectID = id;
        m.gProjectName = name;
        int32_t replaced = 0;
        const auto found = destinationNames.find(name);
        if (found != destinationNames.end()) {
            const int answer = MsgBox("A project named '" + name + "' already exists in this database.\r" +
                                          "Do you want to overwrite it ?",
                                      mb::YesNoCancel + mb::Question);
            if (answer == mb::Cancel) return;
            if (answer == mb::No) continue;
            replaced = found->second;
        }
        projectStore().LoadProjectFromDB();
        const int16_t groups = HighestGroupInUse();
        if (groups > destinationMaxGroups) {
            MsgBox("The project '" + name + "' uses transition group " + std::to_string(groups) +
                       ", but the database '" + destination + "' allows at most " +
                       std::to_string(destinationMaxGroups) + " groups. The project was not copied.",
                   mb::Exclamation);
            w.DiagramFormUnload();
            continue;
        }
        if (!Connect(destination)) return;
        w.State().CurrentDatabasePath = destination;
        clsDBEngine& db = gDB();
        db.StartTrans();
        try {
            if (replaced != 0) DeleteProjectFromDB(replaced);
            projectStore().SaveProjectToDB(true);
            db.CommtTrans();
        } catch (...) {
            if (db.IsOpen() && db.TransLevel() > 0) db.RollbckTrans();
            throw;
        }
        w.DiagramFormUnload();
    }
}

// Both commands end connected to the database that was open before, with
// no project open; if it will not open again the program ends.
void ReturnTo(const std::string& path) {
    IProjectWindows& w = projectWindows();
    if (!path.empty()) {
        if (Connect(path)) w.State().CurrentDatabasePath = path;
        else w.EndProgram();
    }
    // Also a project a failed load or copy left in memory.
    w.DiagramFormUnload();
    ClearScenarioLabels();
}

// The export's destination: an existing database or a name for a new one.
std::string ChooseDestination() {
    if (host().batch || !host().files) return {};
    FileDialogRequest req;
    req.filter = kDatabaseDialogFilter;
    req.title = kDatabaseDialogTitle;
    try {
        return ShowOpenOrNew(req);
    } catch (...) {
        return {};
    }
}

void ExportProjects(const std::string& source) {
    Model& m = model();
    IProjectWindows& w = projectWindows();
    const int32_t openKey = m.gProjectID;
    w.DiagramFormUnload();
    w.SetMenuEnabled(false, false, false);
    m.gProjectID = openKey;
    const ProjectChoice chosen = w.ShowProjectList(ExportMode);
    m.gProjectID = 0;
    if (chosen.empty()) return;

    std::string destination;
    bool isNew = false;
    for (;;) {
        destination = ChooseDestination();
        if (destination.empty()) return;
        if (!FileExists(destination)) {
            isNew = true;
            break;
        }
        if (SameFile(destination, source)) {
            if (MsgBox(CurrentlyOpenText(destination), mb::OKCancel) == mb::Cancel) return;
            continue;
        }
        std::string p = destination;
        if (SelectDatabase(p, false)) break;
        if (p.empty()) return;
    }
    if (isNew) {
        std::string blank = (ProgramFolder() / "Kelvo_Blank.mdb").string();
        if (!FileExists(blank)) {
            FileDialogRequest req;
            req.title = "Locate the Blank Kelvo Database";
            req.filter = "BlankKelvo.mdb";
            blank = host().files ? host().files->ShowOpen(req) : std::string();
            if (blank.empty()) return;
        }
        std::error_code ec;
        fs::copy_file(blank, destination, ec);
        if (ec)
            throw KelvoError(kelvo_err::PathFileAccess, "MainForm",
                             "The database '" + destination + "' could not be made: " + ec.message());
    }
    if (!Connect(destination)) return;
    const std::map<std::string, int32_t> names = ProjectNames();
    const int16_t maxGroups = DatabaseMaxGroups();
    runSettings().gBatchRunning = false;
    w.SetBusy(true);
    CopyProjects(chosen, source, destination, names, maxGroups);
    w.SetBusy(false);
}

void ImportProjects(const std::string& destination) {
    Model& m = model();
    IProjectWindows& w = projectWindows();
    w.DiagramFormUnload();
    const std::map<std::string, int32_t> names = ProjectNames();
    const int16_t maxGroups = DatabaseMaxGroups();
    std::string source;
    for (;;) {
        std::string p;
        if (SelectDatabase(p, false)) {
            if (!SameFile(p, destination)) {
                source = p;
                break;
            }
            if (MsgBox(CurrentlyOpenText(p), mb::OKCancel) == mb::Cancel) return;
            continue;
        }
        if (p.empty()) return;
    }
    EraseGraphIntervals();
    m.gResultsValid = false;
    m.gProjectID = 0;
    const ProjectChoice chosen = w.ShowProjectList(ImportMode);
    if (chosen.empty()) return;
    runSettings().gBatchRunning = false;
    w.SetBusy(true);
    CopyProjects(chosen, source, destination, names, maxGroups);
    w.SetBusy(false);
}

// The frame of both commands: the checks before, the report of a failure
// and the way back to the database that was open before.
void BetweenDatabases(void (*command)(const std::string&)) {
    IProjectWindows& w = projectWindows();
    if (!WindowsAllow(ProjectChange::Closed, kOpeningTheNewProject)) return;
    if (!PromptSaveChanges()) return;
    CloseProjectWindows(ProjectChange::Closed);
    const std::string previous = w.State().CurrentDatabasePath;
    try {
        command(previous);
    } catch (const std::exception& e) {
        w.SetBusy(false);
        const KelvoError err = AsKelvoError(e);
        if (err.number != kelvo_err::DialogCancel) ShowFailure(e);
    }
    try {
        ReturnTo(previous);
    } catch (const std::exception& e) {
        ShowFailure(e);
        w.EndProgram();
    }
}

}  // namespace

void MenuFileExportProjectMDB_Click() { BetweenDatabases(ExportProjects); }

void MenuFileImportProjectMDB_Click() { BetweenDatabases(ImportProjects); }

// --- Properties -------------------------------------------------------------------------

void MenuFilePropDefinitions_Click() { projectWindows().ShowDefinitions(); }

void MenuFilePropAssociated_Click() { projectWindows().ShowAssociatedFiles(); }

void MenuFilePropMngRegion_Click() {
    projectWindows().ShowRegions();
    const std::string& label = statusStrip().REGLabel();
    const size_t end = label.find_last_not_of(' ');
    const std::string trimmed = end == std::string::npos ? std::string() : label.substr(0, end + 1);
    if (trimmed != "Region:") {
        const Model& m = model();
        const std::string name =
            m.gCurRegion >= 0 && m.gCurRegion <= m.gRegionNames.UBound() ? m.gRegionNames(m.gCurRegion) : "";
        statusStrip().SetREGLabel("Region: " + name);
    }
}

void MenuFilePropProject_Click() {
    Model& m = model();
    projectWindows().ShowNameDialog(NameAndDescriptionMode);
    if (m.gCurPVT >= 0 && m.gCurPVT <= m.gPVTNames.UBound()) m.gPVTNames(m.gCurPVT) = m.gProjectName;
    SetProjectCaptions(m.gProjectName);
}

namespace {

// The database the user chooses, checked, upgraded and its global settings
// read; "" when the user gave up. The connection is then on it, or nowhere
// in particular: the caller goes back. Nothing of the session, the recent
// list or the caption changes here.
std::string ChooseAnotherDatabase(std::optional<GlobalSettingsRow>& settings) {
    for (;;) {
        std::string p;
        if (SelectDatabase(p, false)) {
            // Refused before the update writes to it.
            ReadGlobalSettingsRow(gDB());
            UpdateGlobalSettings(gDB());
            settings = ReadGlobalSettingsRow(gDB());
            return p;
        }
        if (p.empty()) return {};
    }
}

}  // namespace

void MenuFilePropDatabase_Click() {
    IProjectWindows& w = projectWindows();
    // Refused before the switch: connection, recent list and caption stay.
    if (!WindowsAllow(ProjectChange::Closed, kClosingThisProject)) return;
    if (!PromptSaveChanges()) return;
    std::string& current = w.State().CurrentDatabasePath;
    // Whatever can refuse the new database comes before the project is given
    // up: until the switch, every way out goes back to the database that was
    // open, with its project as it was.
    std::optional<GlobalSettingsRow> settings;
    std::string chosen;
    try {
        chosen = ChooseAnotherDatabase(settings);
    } catch (const std::exception& e) {
        chosen.clear();
        const KelvoError err = AsKelvoError(e);
        if (err.number != kelvo_err::DialogCancel)
            MsgBox("Cannot open the Kelvo Database\r\n\r\n" + err.description, mb::Critical);
    }
    if (chosen.empty()) {
        if (!current.empty() && !Connect(current)) w.EndProgram();
        return;
    }
    current = chosen;
    RememberDatabase(chosen);
    CloseProjectWindows(ProjectChange::Closed);
    model().gResultsValid = false;
    w.DiagramFormUnload();
    ClearScenarioLabels();
    // The group count changes once no project dimensioned by the old one is left.
    ApplyGlobalSettings(settings);
    w.SetMenuEnabled(false, false, false);
}

// --- associated file names ----------------------------------------------------------------

namespace {

struct AssociatedFile {
    const char* fileType;
    int slot;  // gProjectFiles slot; 0 the attribute file, -1 the multiplier file
};

constexpr AssociatedFile kAssociatedFiles[] = {
    {"Attribute file", 0},  {"YSG definitions", 1},      {"YTM file", 2},
    {"MSE file", 4},        {"NSE file", 5},             {"MSM file", 7},
    {"Landscape multipliers", 6}, {"Trend multipliers", 8}, {"Probability mulitpliers", -1},
};

std::string* AssociatedName(int slot) {
    Model& m = model();
    if (slot == 0) return &m.gAttFileName;
    if (slot < 0) return &m.gMultFileName;
    if (slot > m.gProjectFiles.UBound()) return nullptr;
    return &m.gProjectFiles(slot);
}

}  // namespace

std::vector<AssociatedFileRow> AssociatedFileRows() {
    std::vector<AssociatedFileRow> rows;
    for (const AssociatedFile& f : kAssociatedFiles) {
        const std::string* name = AssociatedName(f.slot);
        rows.push_back({f.fileType, name ? *name : std::string()});
    }
    return rows;
}

void ApplyAssociatedFileRows(const std::vector<AssociatedFileRow>& rows, bool FileNamesCleared) {
    for (const AssociatedFileRow& row : rows) {
        if (!row.fileName.empty()) continue;
        for (const AssociatedFile& f : kAssociatedFiles)
            if (row.fileType == f.fileType)
                if (std::string* name = AssociatedName(f.slot)) {
                    name->clear();
                    // A multiplier file no longer named is no longer waited for.
                    if (f.slot < 0) model().gMultFileUnread = false;
                }
    }
    if (FileNamesCleared) {
        MsgBox("Note that changes do not take effect until you save and reload the project file.",
               mb::Information, "Kelvo");
        statusStrip().SetModified(true);
    }
}
