/*
 * Runs the definition import and export commands on top of the readers and writers in
 * DefinitionFiles. Each import command refuses while a Class Properties window is open and asks
 * ConfirmSubstantialChange before any dialog appears. It then takes paths from open dialogs and
 * hands them to a reader; the readers show their own problems, so only a KelvoError reaches the
 * command. Import-all builds all five paths from one chosen file and learns which were read by
 * comparing gDefinitionFiles slots 1 to 5 with those paths. Export walks kExports and records each
 * path it writes in that file's slot.
 */
#include "formats/DefinitionCommands.h"

#include <string>

#include "core/model/Model.h"
#include "formats/DefinitionFiles.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"

namespace {

struct OpenChoice {
    const char* filter;
    const char* title;
    const char* fileName;
};

// The chosen path, or "" when the user cancelled.
std::string ShowOpen(const OpenChoice& choice) {
    FileDialogRequest req;
    req.filter = choice.filter;
    req.title = choice.title;
    req.fileName = choice.fileName;
    return host().files->ShowOpen(req);
}

// True, after telling the user, when one or more Class Properties windows are open; the command
// then ends before any question is asked.
bool RefuseWhileClassWindowsOpen(const std::string& what) {
    if (textFileHooks().ClassPropertiesWindowCount() < 1) return false;
    MsgBox("Please close all Class Properties forms before importing " + what + ".", mb::Exclamation);
    return true;
}

// A definition file in folder, found whatever the letter case of its name.
std::string DefinitionPath(const std::string& folder, const std::string& name) {
    // Falls back to the name as built, so a file that does not exist still reaches the reader,
    // which reports it as missing.
    const std::string path = folder + name;
    if (auto found = textio::ResolvePathNoCase(path)) return found->string();
    return path;
}

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

// Shows up to two dialogs in the order of choices (paths holds two), and the second path stays
// empty when dialogs is 1. A cancel at any dialog returns before anything is read. The project is
// marked modified once read returns, and failure is the message shown for a KelvoError.
template <class Read>
void ImportOneKind(const std::string& what, const OpenChoice* choices, int dialogs, Read read,
                   const char* failure) {
    if (RefuseWhileClassWindowsOpen(what)) return;
    if (!textFileHooks().ConfirmSubstantialChange()) return;
    try {
        std::string paths[2];
        for (int k = 0; k < dialogs; ++k) {
            paths[k] = ShowOpen(choices[k]);
            if (paths[k].empty()) return;
        }
        read(paths[0], paths[1]);
        textFileHooks().SetProjectModified(true);
    } catch (const KelvoError&) {
        MsgBox(failure, mb::OKOnly, "ERROR");
    }
}

// slot is the gDefinitionFiles entry the file belongs to (1 distcode, 2 distgrp, 3 cover, 4
// coverc, 5 structure); fixedName is the name used in the export folder and the dialog's first
// suggestion.
struct ExportEntry {
    int slot;
    const char* fixedName;
    const char* title;
    void (*write)(textio::TextWriter&);
};

// Written in this order, so a cancel at the third dialog leaves cover.txt and coverc.txt already
// written.
const ExportEntry kExports[] = {
    {3, "cover.txt", "Save Cover Types As", WriteCoverNameFile},
    {4, "coverc.txt", "Save Cover Type Abbreviations As", WriteCoverAbbrevFile},
    {2, "distgrp.txt", "Save Disturbance Groups As", WriteDistgrpFile},
    {1, "distcode.txt", "Save Disturbance Codes As", WriteDistcodeFile},
    {5, "STRUCTUR.txt", "Save Structural Stage codes As", WriteStageFile},
};

}  // namespace

namespace {

// allRead, when given, learns whether every file was read; when one was not
// the definition menus are left as they were.
bool ImportAll(bool* allRead) {
    MsgBox("To use this option, all your definition files must have the same extension and be in "
           "the same directory.\nIn the next window, select one of the files. Kelvo will use the "
           "directory and extension of this file for finding and loading the remaining files.",
           mb::Information, "NOTE");
    const std::string chosen = ShowOpen(
        {"Disturbance code files|distcode.*|Disturbance group files|distgrp.*"
         "|Cover type files (Abbrev)|coverc.*|Cover type files (long)|cover.*"
         "|Structural stage files|structur.*|ASCII files (*.txt)|*.txt|All files (*.*)|*.*",
         "Select one code file:", "distcode.txt"});
    if (chosen.empty()) return false;

    const std::size_t sep = LastSeparator(chosen);
    const std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    const std::size_t dot = chosen.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart)
        throw KelvoError(textio::kInvalidProcedureCall, "MainForm",
                         "Error finding file drive or extension from filename: " + chosen);
    const std::string folder = chosen.substr(0, nameStart);
    const std::string ext = chosen.substr(dot + 1);

    // A reader names its file among the definition files only after a
    // complete read: the slots tell which of the five were read.
    const std::string paths[] = {DefinitionPath(folder, "distcode." + ext), DefinitionPath(folder, "distgrp." + ext),
                                 DefinitionPath(folder, "cover." + ext), DefinitionPath(folder, "coverc." + ext),
                                 DefinitionPath(folder, "structur." + ext)};
    Model& m = model();
    // Clearing slots 1 to 5 first means a slot equals its path afterwards only when that reader
    // completed in this call, even if the project already named the same file.
    if (allRead)
        for (int k = 1; k <= 5; ++k) m.gDefinitionFiles(k).clear();
    // notRead goes back to false before each reader, because ReadDistcode reads nothing when it
    // arrives true, and one kind's Missing or refusal must not stop the next kind.
    bool notRead = false;
    ReadDistcode(paths[0], paths[1], notRead);
    notRead = false;
    ReadCoverTypeFiles(paths[2], paths[3], notRead);
    notRead = false;
    ReadStageFile(paths[4], notRead);
    // Here the project is marked modified only when all five slots hold the paths built above; the
    // result is still true, and ImportNewProjectDefinitions turns an incomplete read into false.
    if (allRead) {
        *allRead = true;
        for (int k = 1; k <= 5; ++k) *allRead = *allRead && m.gDefinitionFiles(k) == paths[k - 1];
        if (!*allRead) return true;
    }

    textFileHooks().SetProjectModified(true);
    return true;
}

}  // namespace

bool ImportAllDefinitionFiles() { return ImportAll(nullptr); }

bool ImportNewProjectDefinitions() {
    bool allRead = false;
    return ImportAll(&allRead) && allRead;
}

void MenuFileImportDefAll_Click() {
    // The guard and the confirmation live here because ImportAllDefinitionFiles asks neither.
    if (RefuseWhileClassWindowsOpen("the definitions")) return;
    if (!textFileHooks().ConfirmSubstantialChange()) return;
    try {
        ImportAllDefinitionFiles();
    } catch (const KelvoError& e) {
        MsgBox(e.description, mb::Exclamation);
    }
}

void MenuFileImportDefDists_Click() {
    static const OpenChoice choices[] = {
        {"Disturbance code files|distcode.*|ASCII files (*.txt)|*.txt|All files (*.*)|*.*",
         "Open disturbance code file", "distcode.txt"},
        {"Disturbance group files|distgrp.*|ASCII files (*.txt)|*.txt|All files (*.*)|*.*",
         "Open disturbance group file", "distgrp.txt"},
    };
    // The first dialog gives the type (distcode) file and the second the group file, matching
    // ReadDistcode's parameter order.
    ImportOneKind(
        "the transitions", choices, 2,
        [](const std::string& types, const std::string& groups) {
            bool notRead = false;
            ReadDistcode(types, groups, notRead);
        },
        "Error locating disturbance definition files.");
}

void MenuFileImportDefCover_Click() {
    static const OpenChoice choices[] = {
        {"Cover type files (long)|cover.*|ASCII files (*.txt)|*.txt|All files (*.*)|*.*",
         "Open cover type file (long name)", "cover.txt"},
        {"Cover type files (Abbrev)|coverc.*|ASCII files (*.txt)|*.txt|All files (*.*)|*.*",
         "Open cover type files (Abbrev)", "coverc.txt"},
    };
    ImportOneKind(
        "the cover types", choices, 2,
        [](const std::string& names, const std::string& abbrevs) {
            bool notRead = false;
            ReadCoverTypeFiles(names, abbrevs, notRead);
            if (model().gDiagramLoaded == 1) textFileHooks().DrawBoxes();
        },
        "Error locating cover type definition files.");
}

void MenuFileImportDefStage_Click() {
    static const OpenChoice choices[] = {
        {"Structural stage files|structur.*|ASCII files (*.txt)|*.txt|All files (*.*)|*.*",
         "Open Structural Stage file", "structur.txt"},
    };
    ImportOneKind(
        "the structural stages", choices, 1,
        [](const std::string& path, const std::string&) {
            bool notRead = false;
            ReadStageFile(path, notRead);
        },
        "Error locating structural stage definition files.");
}

bool ExportDefinitionFiles() {
    Model& m = model();
    const std::string& folder = textFiles().gExportFolder;
    for (const ExportEntry& choice : kExports) {
        // A reference: the path chosen or built below replaces the project's record of this file.
        // An empty slot is first seeded with fixedName so the dialog suggests it.
        std::string& slot = m.gDefinitionFiles(choice.slot);
        std::string path;
        if (!folder.empty()) {
            path = PathInFolder(folder, choice.fixedName);
        } else {
            if (slot.empty()) slot = choice.fixedName;
            FileDialogRequest req;
            req.filter = ".txt files (*.txt)|*.txt|All files (*.*)|*.*";
            req.title = choice.title;
            req.fileName = slot;
            path = PromptSavePath(req);
            // A cancel ends the loop; earlier files stay written and their slots keep the new
            // paths.
            if (path.empty()) return false;
        }
        slot = path;
        textio::TextWriter out;
        out.Open(path);
        choice.write(out);
        out.Close();
    }
    return true;
}

void MenuFileExportDef_Click() {
    try {
        ExportDefinitionFiles();
    } catch (const KelvoError& e) {
        // Clearing the export folder makes the next export ask through dialogs again.
        textFiles().gExportFolder.clear();
        MsgBox("The following error occured:\r\n\r\n" + e.description + "(" +
                   std::to_string(e.number) + ")",
               mb::OKOnly);
    }
}
