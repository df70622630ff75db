#pragma once
// What the text-file readers and writers share with the rest of the
// program: the file names kept between commands, the error numbers of their
// own failures, and the few window and project hooks they call. The window
// layer and the project store install their hooks at start-up; without them
// (tests, batch) the hooks do nothing and the substantial-change question is
// asked through the host.
#include <functional>
#include <string>
#include <vector>

#include "core/model/MArray.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"

// Error numbers raised by the text-file readers themselves.
inline constexpr long ErrUnknownDistCode = -2147220991;     // transition-type code not defined
inline constexpr long ErrUndefinedCoverType = -2147220990;  // cover-type code not defined
// Pathway and scenario readers.
inline constexpr long ErrUndefinedDestination = -2147220990;  // class to go to not in the file
inline constexpr long ErrUndefinedClass = -2147220989;        // scenario class not defined
inline constexpr long ErrUnknownPVTNumber = -2147220988;      // scenario pathway set not held
inline constexpr long ErrPVTCoverType = -2147220987;          // pathway-file cover type
inline constexpr long ErrPVTStage = -2147220986;              // pathway-file structural stage
inline constexpr long ErrDuplicateRegion = -2147220984;       // scenario region named twice

// Status-bar panels the definition readers switch off.
inline constexpr int StatusPanelTransMult = 5;
inline constexpr int StatusPanelLandscapeMult = 7;

// File names of the current import or export.
struct TextFileState {
    std::string gExportFolder;  // set only while the text project export runs
    std::string gICFileName;    // initial-conditions file last read or written
    std::string gFileBaseName;  // base name the file dialogs offer
    std::string gPRJFileName;   // project file of the last text project import or export

    // Pathway file in hand.
    std::string PVTTitle;       // title line of the last pathway file read
    bool PVTSchemaNew = false;  // parameter layout (the writer's layout switch)
    int PVTReadStep = 0;        // import progress: lines read (>= 0), then -1, -2, -3
    int FileLineNumber = 0;     // line counter of the scenario reader's messages
    // Class codes of every pathway set as the pathway file named them
    // (p 0..5, class 0..480); "" where the file gave none. The current set's
    // codes live in the model's state-class table.
    MArray<std::string, 2> PVTClassCodes;

    // Attribute file (its path is the model's gAttFileName).
    bool gAttFileSaveAs = false;      // the next pathway-family save asks for names
    bool gAttributesChanged = false;  // attributes changed since the last save
};

TextFileState& textFiles();
void ResetTextFiles();

// How a write of the attribute file, with its descriptor files, ended.
enum class AttributeFilesWrite { Written, Cancelled, Failed };

class ITextFileHooks {
public:
    virtual ~ITextFileHooks() = default;
    // Open Class Properties windows (the child-window registry's Count).
    virtual int ClassPropertiesWindowCount() { return 0; }
    // The project store's substantial-change question; true to go on.
    virtual bool ConfirmSubstantialChange();
    // The project store's modified mark (does nothing while bulk loading).
    virtual void SetProjectModified(bool /*modified*/) {}
    // A project object exists and holds at least one file attribute.
    virtual bool ProjectHasFileAttributes() { return false; }
    // Class cls was deleted: the file attributes drop its values, so that a
    // class made later in its place does not take them over.
    virtual void ClassDeleted(int /*cls*/) {}
    // Redraw the class boxes of the pathway diagram.
    virtual void DrawBoxes() {}
    // Show a run-switch panel of the status bar as switched off.
    virtual void DisableStatusPanel(int /*panel*/) {}

    // The pathway-set chooser (the hidden form's PVTList): shows the names
    // under the caption and returns the index (from 0) of the chosen set, or
    // -1 when the user cancels. Without a window the first set is taken.
    virtual int ChoosePathwaySet(const std::string& /*caption*/,
                                 const std::vector<std::string>& /*names*/) {
        return 0;
    }
    virtual void SetDiagramCaption(const std::string& /*caption*/) {}
    // MainForm.SetMenuEnabled.
    virtual void SetMenuEnabled(bool /*projectOpen*/, bool /*resultsValid*/, bool /*third*/) {}
    // Diagram > Set Locations run while checked: ends the location-editing
    // mode (the diagram may refuse while a class box is still picked up).
    virtual void EndSetLocations();
    // The Variation menu's landscape multiplier open command
    // (MenuVarLandscapeOpen_Click), reading gProjectFiles slot 6 while bulk
    // loading. Nothing until that menu is built.
    virtual void OpenLandscapeMultipliers();
};

ITextFileHooks& textFileHooks();
// nullptr puts back the default hooks.
void SetTextFileHooks(ITextFileHooks* hooks);

// The Save As prompt of every text file written: shows the save dialog until
// the user accepts a file, asking before an existing non-empty file is
// replaced. Returns the chosen path, "" when cancelled; req.fileName holds
// the same. refuse, when given, tells why a file chosen cannot be taken ("" when
// it can): the dialog is shown again after that message, before any question
// about replacing the file.
std::string PromptSavePath(FileDialogRequest& req,
                           const std::function<std::string(const std::string&)>& refuse = nullptr);

// folder joined with a file name (either separator may end the folder).
std::string PathInFolder(const std::string& folder, const std::string& name);

// True when both paths name the same file however they are spelt (relative,
// with "." or "..", through a link), also a file that does not exist yet.
bool SameFile(const std::string& a, const std::string& b);

// A field that must be a number: its value, or error 13 (type mismatch)
// when the text is not one decimal number (an empty field included).
double NumberField(const std::string& text);

// The user-visible failure text of an error: its description and number.
std::string DescribeError(long number, const std::string& description);

// A reader's error with the place where it happened: the line (from 1) and
// the text read last there. Readers raise it so that the command around
// them can add the place after its own message.
struct PlacedError : KelvoError {
    int line;
    std::string token;
    PlacedError(const KelvoError& e, int line_, std::string token_)
        : KelvoError(e), line(line_), token(std::move(token_)) {}
};

// The place and cause of a failure in words a user knows, to follow a
// message: "File 'x.mcm', line 4: '70000' is too large." The field names
// the column when the file has named ones.
std::string FailurePlace(const std::string& path, int line, long number, const std::string& token,
                         const std::string& field = "");
