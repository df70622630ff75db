#pragma once
// The File menu's project commands: New, Open, Close, Save, Save As, Exit,
// the export and import of projects between databases, and the Properties
// submenu. What is asked, what is written and what happens on each answer
// lives here; the windows they need are reached through IProjectWindows,
// which the main window installs (tests install a scripted one).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/ProjectList.h"
#include "store/ProjectNameDialog.h"

struct MainFormState;

class IProjectWindows {
public:
    virtual ~IProjectWindows() = default;
    // Open Class Properties windows (MDIChildren.Count).
    virtual int ClassPropertiesWindowCount() { return 0; }
    virtual void SetMenuEnabled(bool /*ProjectOpen*/, bool /*ResultsValid*/, bool /*Running*/) {}
    // frmOpenProject in the mode, shown modally; its Projects afterwards.
    virtual ProjectChoice ShowProjectList(int32_t mode) = 0;
    // frmSaveAs in the mode, shown modally; true unless it was cancelled.
    virtual bool ShowNameDialog(int32_t mode) = 0;
    // Closes the diagram window, which clears the project identity; false
    // when the window refuses to close.
    virtual bool UnloadDiagram();
    // SPD.FormUnload: the project identity cleared, menus for no project.
    virtual void DiagramFormUnload();
    virtual void LoadDiagram();
    virtual void SetDiagramCaption(const std::string& caption);
    // The diagram's New Class command.
    virtual void DiagramNewClass() {}
    // The "&Variation" and "R&esults" menus enabled.
    virtual void EnableProjectMenus() {}
    // One entry of the main window's menus by name.
    virtual void EnableMenu(const std::string& /*name*/, bool /*enabled*/) {}
    // Hourglass on or off.
    virtual void SetBusy(bool /*busy*/) {}
    // Lets pending window events through.
    virtual void ProcessEvents() {}
    // Exit: unloads the main window, which ends the program.
    virtual void UnloadMainWindow() {}
    // The previous database could not be opened again: the program ends.
    virtual void EndProgram() {}
    // The windows of other parts of the program behind the Properties menu.
    virtual void ShowDefinitions() {}
    virtual void ShowRegions() {}
    virtual void ShowAssociatedFiles() {}
    // The main window's members (CurrentDatabasePath, NewPVTLayout).
    virtual MainFormState& State();
};

IProjectWindows& projectWindows();
// nullptr: none (the commands that need a dialog then fail).
void SetProjectWindows(IProjectWindows* windows);

// The loading and saving of a whole project and the project object, as the
// project store provides them.
struct ProjectStoreOps {
    std::function<void()> LoadProjectFromDB;
    std::function<bool(bool isNew)> SaveProjectToDB;
    std::function<void()> NewProjectObject;   // gProject := a new CProject
    std::function<void()> DropProjectObject;  // gProject := nothing
    std::function<bool()> HasProjectObject;
    // Writes the attribute file when the attributes changed (then the
    // project object counts as unmodified). False when it was not written:
    // a dialog or question was cancelled, or the write failed.
    std::function<bool()> SaveChangedAttributes;
};
ProjectStoreOps& projectStore();
// Back to the project store's own operations.
void ResetProjectStoreOps();

// --- File menu ----------------------------------------------------------------
// True when the project in memory may be given up: unmodified, saved (Yes),
// or to be given up unsaved (No, which leaves it marked Modified until the
// unload that gives it up). Cancel, a cancelled name dialog and a failed
// save give false.
bool PromptSaveChanges();
// 0 Save, 1 Save As. False when nothing was stored: the name dialog was
// cancelled, or the changed attributes' files were not written (then the
// project keeps its name, its files and its Modified mark). The project
// stays Modified after a save that left a text in no file. Failures of
// the database save are raised.
bool SaveProject(int32_t mode);
// OK/Cancel before an import replaces parts of the project; true during a
// bulk load.
bool ConfirmSubstantialChange();
// Status.Modified, except during a bulk load.
void SetProjectModified(bool modified);

void MenuFileNew_Click();
void MenuFileOpenProject_Click();
void MenuFileCloseProject_Click();
void MenuSave_Click();
void MenuSaveAs_Click();
void MenuFileExit_Click();

// The answer to New's region count, 1..6.
int16_t RegionCountAnswer(const std::string& answer);
// The answer to New's region name question; an empty one (or Cancel) takes
// the name proposed.
std::string RegionNameAnswer(const std::string& answer, const std::string& proposed);

// --- between databases --------------------------------------------------------
void MenuFileExportProjectMDB_Click();
void MenuFileImportProjectMDB_Click();
// The highest transition group code the project in memory uses.
int16_t HighestGroupInUse();

// --- Properties ---------------------------------------------------------------
void MenuFilePropDefinitions_Click();
void MenuFilePropMngRegion_Click();
void MenuFilePropAssociated_Click();
void MenuFilePropProject_Click();
void MenuFilePropDatabase_Click();

// One row of the associated-filenames window.
struct AssociatedFileRow {
    std::string fileType;  // as shown
    std::string fileName;
};
// Rows 1 to 9 with the current names.
std::vector<AssociatedFileRow> AssociatedFileRows();
// frmPrjEdit's OK: every shown row whose name was emptied clears the name
// it stands for; when any was cleared the note is shown and the project
// marked modified.
void ApplyAssociatedFileRows(const std::vector<AssociatedFileRow>& rows, bool FileNamesCleared);
