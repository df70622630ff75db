/*
 * Saves and reads the location file that places each pathway class in a diagram slot. The writer
 * walks every pathway set and every slot. For each slot holding a class with a cover type it emits
 * the set number, slot, cover code and stage. The reader finds the file and fills fresh
 * slot-to-class and class-to-slot tables in local copies. It moves them into the model only after
 * every line was read without a thrown error, then warns about classes left unplaced.
 * SaveLocationFile and ReadLocationFile share the file's path, held in
 * ScenarioHeader.FileNames[3].
 */
#include "formats/LocationFile.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"

namespace {

std::string& LocationFileName() { return model().ScenarioHeader.FileNames[3]; }

// The folder the default-named location file is looked for in: that of the
// pathway file being imported, else the working folder.
std::string DefaultFolder() {
    const std::string& pvt = model().ScenarioHeader.FileNames[1];
    const std::string parent = GetParentPath(pvt);
    // An empty parent path, for a pathway file named without a folder, falls back to the working
    // folder ".".
    return parent.empty() ? std::string(".") : parent;
}

// Read failures when the path came with the project file name the file.
KelvoError FromProjectFile(const KelvoError& e, const std::string& path, const std::string& code) {
    // Used only when the path did not come from the dialog, so the message can name the project
    // file's own entry.
    if (e.number == ErrUndefinedCoverType)
        return KelvoError(e.number, e.source,
                          "\r\nThe following cover type code found in " + path +
                              " is not defined for this project.\r\n   Cover Type\n   " + code +
                              "\n\r\nPlease fix the files and import the project again.");
    // The file's own name tells which of the project's files is missing.
    const std::string description =
        e.number == kelvo_err::FileNotFound ? e.description + ": " + path : e.description;
    return KelvoError(e.number, e.source, "The following error occurred:\r\n\r\n" + description);
}

}  // namespace

void WriteLocationLines(textio::TextWriter& out) {
    const Model& m = model();
    const int sets = m.ScenarioHeader.NumPVTs;
    // Bounded by both the header count and MaxPVTIndex, so a header count larger than the arrays
    // writes no extra sets.
    for (int k = 1; k <= sets && k <= MaxPVTIndex; ++k) {
        for (int s = 0; s <= m.gSlotClass.UBound(1); ++s) {
            const int c = m.gSlotClass(s);
            // Skips empty slots (class 0), class numbers outside 1..MaxClassSlots and classes with
            // no cover type in this set; the slot is written as its index from 0.
            if (c <= 0 || c > MaxClassSlots || m.gClassCover(k, c) <= 0) continue;
            out.Int(m.gPVTNumbers(k)).Zone().Int(s).Zone();
            out.Text(GetCoverTypeCode(m.gClassCover(k, c))).Zone().Int(m.gClassStage(k, c)).EndLine();
        }
    }
}

void SaveLocationFile() {
    const Model& m = model();
    const std::string path = PathInFolder(textFiles().gExportFolder, m.gProjectName + ".LOC");
    // The path is recorded before the file is opened.
    LocationFileName() = path;
    textio::TextWriter out;
    out.Open(path);
    WriteLocationLines(out);
    out.Close();
}

void ReadLocationFile() {
    Model& m = model();
    std::string& known = LocationFileName();
    const std::string defaultName = textFiles().gFileBaseName + ".LOC";
    const auto besidePathway = textio::FindFileNoCase(DefaultFolder(), defaultName);
    // Returns with nothing changed unless the default-named file exists beside the pathway file,
    // or a path is already known while bulk loading. For example, outside a bulk load with no such
    // file beside the pathway file, a known path is not used.
    if (!besidePathway && !(!known.empty() && m.gBulkLoad)) return;

    // A known path is used as it stands, even when a default-named file also exists; the dialog
    // appears only when no path is known.
    const bool chosenInDialog = known.empty();
    if (chosenInDialog) {
        FileDialogRequest req;
        req.filter = "Location files (*.LOC)|*.LOC|All files (*.*)|*.*";
        req.title = "Open Location File";
        req.fileName = besidePathway ? besidePathway->string() : defaultName;
        const std::string chosen = host().files->ShowOpen(req);
        if (chosen.empty())
            throw KelvoError(kelvo_err::DialogCancel, "ReadLocationFile", "Cancel was selected.");
        known = chosen;
    }
    const std::string path = known;

    // Positions go into copies until the whole file has been read.
    MArray<int16_t, 1> slotClass(MaxClassSlots);
    // Starts from the current class-to-slot table, so a class the file does not place keeps the
    // slot value it had.
    MArray<int16_t, 1> classSlot = m.gClassSlot;
    const int numClasses = std::min<int>(m.gNumClasses, MaxClassSlots);
    // Indexed by class number 1..numClasses; index 0 is unused.
    std::vector<bool> placed(static_cast<std::size_t>(numClasses) + 1, false);
    bool anyPlaced = false;
    std::string code;
    try {
        auto in = textio::TextReader::FromFile(path);
        // Starting at -1 makes the first line look up its set.
        double previousSet = -1;
        int p = 0;
        while (!in.Eof()) {
            std::string line = in.InputText();
            const double setNumber = textio::Val(NextToken(line));
            const int16_t slot = textio::CInt(textio::Val(NextToken(line)));
            code = NextToken(line);
            const double stage = textio::Val(NextToken(line));
            // The set is looked up only when the set number changes, so a run of lines of one
            // missing set gives a single warning.
            if (setNumber != previousSet) {
                previousSet = setNumber;
                p = 0;
                for (int k = 1; k <= m.ScenarioHeader.NumPVTs && k <= MaxPVTIndex; ++k) {
                    if (m.gPVTNumbers(k) == setNumber) {
                        p = k;
                        break;
                    }
                }
                if (p == 0)
                    MsgBox("PVT does not exist in PVT file\nPVT number  " + textio::CStrDouble(setNumber) + "\n",
                           mb::OKOnly, "WARNING");
            }
            // Lines of a set not found in the pathway file are skipped.
            if (p == 0) continue;
            // The lookup gets its own copy, so `code` keeps the text as read for the messages.
            std::string lookup = code;
            const int16_t cover = GetCoverTypeNumber(lookup);
            if (cover < 0)
                throw KelvoError(ErrUndefinedCoverType, "ReadLocationFile",
                                 "The cover type code '" + code + "' at line " +
                                     std::to_string(in.LineNumber()) + " of " + path +
                                     " is not defined for this project.");
            int c = 0;
            // Takes the first class of set p whose stage and cover type both match; the stage read
            // is compared as a number.
            for (int k = 1; k <= numClasses; ++k) {
                if (m.gClassStage(p, k) == stage && m.gClassCover(p, k) == cover) {
                    c = k;
                    break;
                }
            }
            if (c == 0) {
                MsgBox("Class (couplet) in location file does not exist in PVT file\nCover Type ID  " + code +
                           "\nStructural Stage  " + textio::CStrDouble(stage),
                       mb::OKOnly, "WARNING");
                continue;
            }
            // The slot is checked only once a matching class was found, and must lie in
            // 0..MaxClassSlots.
            if (slot < 0 || slot > MaxClassSlots)
                throw KelvoError(kelvo_err::SubscriptOutOfRange, "ReadLocationFile",
                                 "Slot " + std::to_string(slot) + " at line " +
                                     std::to_string(in.LineNumber()) + " of " + path +
                                     " lies outside the diagram.");
            placed[c] = true;
            // The class-to-slot table stores slot + 1, so slot 0 is stored as 1. When two lines
            // place the same class, the later slot wins here, while the slot-to-class table keeps
            // both slots.
            classSlot(c) = static_cast<int16_t>(slot + 1);
            slotClass(slot) = static_cast<int16_t>(c);
            anyPlaced = true;
        }
    } catch (const KelvoError& e) {
        // A path from the dialog rethrows the error unchanged; one from the project file is
        // rewritten to name the file, with `code` holding the last cover code read.
        if (chosenInDialog) throw;
        throw FromProjectFile(e, path, code);
    }

    m.gSlotClass = std::move(slotClass);
    m.gClassSlot = std::move(classSlot);
    // Set only when at least one class was placed.
    if (anyPlaced) m.gClassSlot(0) = 1;

    std::string unplaced;
    for (int c = 1; c <= numClasses; ++c) {
        if (placed[c]) continue;
        std::string name;
        // Names come from row 0 of the state-class codes when the class number lies within that
        // table.
        if (c <= m.gStateClassCodes.UBound(2)) name = m.gStateClassCodes(0, c).toText();
        // Files of the older pathway layout leave no class codes.
        if (name.empty()) name = NumberToLetters(static_cast<int16_t>(c));
        unplaced += (unplaced.empty() ? "" : ",") + name;
    }
    // One warning lists every unplaced class, comma-separated, for example "A,C".
    if (!unplaced.empty())
        MsgBox("The following class(es) are not defined in your location file and will not be included "
               "in the pathway diagram.\r\n     " +
                   unplaced,
               mb::Exclamation, "Warning");
}
