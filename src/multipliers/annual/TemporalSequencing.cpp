/*
 * Keeps a working copy of gMCSequence and of the MCM path held in project file slot kMCMFileSlot.
 * Form_Load copies both in, and the option buttons, the text box and Browse change them and set
 * modified. OK, or a Yes at the close box, writes them back through SaveSequencingOptions; when
 * saving is refused the dialog stays open.
 */
#include "multipliers/annual/TemporalSequencing.h"

#include "core/SelectDatabase.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/host.h"
#include "store/ProjectCommands.h"

namespace {

// Returns a reference, so assigning to it writes the project's file list; at() throws if the slot
// does not exist.
std::string& MCMSlot() { return model().gProjectFiles.at(kMCMFileSlot); }

}  // namespace

void CAnnMultSeq::Form_Load() {
    option = runSettings().gMCSequence;
    path = MCMSlot();
    modified = false;
}

void CAnnMultSeq::optVar_Click(int16_t index) {
    option = index;
    modified = true;
}

void CAnnMultSeq::txtVar_Change(const std::string& text) {
    // The same text leaves modified as it was, so choosing the current file again counts as no
    // change.
    if (text == path) return;
    path = text;
    modified = true;
}

bool CAnnMultSeq::cmdBrowse_Click() {
    FileDialogRequest req;
    req.filter = "Multiplier files|*.MCM|All files (*.*)|*.*";
    req.title = "Select Multiplier File";
    if (FileExists(MCMSlot())) req.fileName = MCMSlot();
    const std::string chosen = host().files->ShowOpen(req);
    if (chosen.empty()) return false;
    txtVar_Change(chosen);
    return true;
}

bool CAnnMultSeq::SaveSequencingOptions() {
    // Both are stored before the check and stay stored when it fails.
    runSettings().gMCSequence = option;
    MCMSlot() = path;
    if (path.empty() && option == msReadFromFile) {
        MsgBox("Please use the Browse button to locate the file containing the multipliers", mb::Exclamation);
        return false;
    }
    if (modified) SetProjectModified(true);
    return true;
}

bool CAnnMultSeq::cmdOK_Click() {
    if (!SaveSequencingOptions()) return false;
    modified = false;
    return true;
}

bool CAnnMultSeq::Form_QueryUnload() {
    if (!modified) return true;
    // Cancel, or any answer other than Yes or No, keeps the dialog open with its changes.
    switch (MsgBox("Do you want to save the changes?", mb::YesNoCancel | mb::Exclamation)) {
        case mb::Yes:
            if (!SaveSequencingOptions()) return false;
            modified = false;
            return true;
        case mb::No:
            modified = false;
            return true;
        default:
            return false;
    }
}
