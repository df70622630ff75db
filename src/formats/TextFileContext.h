#pragma once
// What the text-file readers and writers share with the rest of the
// program: the file names kept between commands, the error numbers of their
// own failures, and the few window and project hooks they call. The window
// layer and the project store install their hooks at start-up; without them
// (tests, batch) the hooks do nothing and the substantial-change question is
// asked through the host.
#include <string>

#include "platform/host.h"

// Error numbers raised by the text-file readers themselves.
inline constexpr long ErrUnknownDistCode = -2147220991;     // transition-type code not defined
inline constexpr long ErrUndefinedCoverType = -2147220990;  // cover-type code not defined

// Status-bar panels the definition readers switch off.
inline constexpr int StatusPanelTransMult = 5;
inline constexpr int StatusPanelLandscapeMult = 7;

// File names of the current import or export.
struct TextFileState {
    std::string gExportFolder;  // set only while the text project export runs
    std::string gICFileName;    // initial-conditions file last read or written
    std::string gFileBaseName;  // base name the file dialogs offer
};

TextFileState& textFiles();
void ResetTextFiles();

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
    // Redraw the class boxes of the pathway diagram.
    virtual void DrawBoxes() {}
    // Show a run-switch panel of the status bar as switched off.
    virtual void DisableStatusPanel(int /*panel*/) {}
    // Enable File > Import > PVT, Scenario, Initial Conditions and
    // File > Properties once definitions are in.
    virtual void EnableDefinitionMenus() {}
};

ITextFileHooks& textFileHooks();
// nullptr puts back the default hooks.
void SetTextFileHooks(ITextFileHooks* hooks);

// The Save As prompt of every text file written: shows the save dialog until
// the user accepts a file, asking before an existing non-empty file is
// replaced. Returns the chosen path, "" when cancelled; req.fileName holds
// the same.
std::string PromptSavePath(FileDialogRequest& req);

// folder joined with a file name (either separator may end the folder).
std::string PathInFolder(const std::string& folder, const std::string& name);

// A field that must be a number: its value, or error 13 (type mismatch)
// when the text is not one decimal number (an empty field included).
double NumberField(const std::string& text);

// The user-visible failure text of an error: its description and number.
std::string DescribeError(long number, const std::string& description);
