/*
 * Writes the pathway sets held in the model as a parameter-layout pathway file, then the scenario,
 * location and attribute files that go with it. SavePVTFiles first settles location editing and
 * refreshes every set's pathway ages. WritePathwayLines then emits a title line, a header line per
 * set, a line per class with a cover, and a line per pathway with a transition type; GetPVTDists
 * picks those pathway lines. Class, successor and destination codes go out as whole numbers, so a
 * code that is not one stops the write, and the set names held in the model are rewritten in
 * passing.
 */
#include "formats/PathwayFile.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/NameCharacters.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "formats/AttributeFiles.h"
#include "formats/LocationFile.h"
#include "formats/PathwaySets.h"
#include "formats/ScenarioFile.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"

namespace {

// Counts are clamped so that a stray count in the model cannot index past the tables: sets to
// 0..MaxPVTIndex, classes to 0..MaxClassSlots, and a class's pathways to the third bound of
// gPathType.
int Sets() { return std::clamp<int>(model().ScenarioHeader.NumPVTs, 0, MaxPVTIndex); }
int Classes() { return std::clamp<int>(model().gNumClasses, 0, MaxClassSlots); }
int Paths(int p, int c) {
    const Model& m = model();
    return std::clamp<int>(m.gClassPathCount(p, c), 0, m.gPathType.UBound(3));
}

// A class code as the whole number the parameter layout holds.
long long CodeNumber(const std::string& code) {
    // Text that is not a number becomes 0.5, which fails the whole-number test and raises the type
    // mismatch, as does a fraction or a value beyond the 32-bit range: "1203" gives 1203, while
    // "12.5" and "A7" raise.
    const double v = textio::IsNumberText(code) ? textio::Val(code) : 0.5;
    if (v != std::floor(v) || std::fabs(v) > 2147483647.0)
        throw KelvoError(kelvo_err::TypeMismatch, "SavePVTFiles", "Type mismatch");
    return static_cast<long long>(v);
}

// The code of the class a pathway of set p leads to, found among the set's
// own classes; the destination's own code when the set has no such class.
std::string DestinationCode(int p, int c, int n) {
    const Model& m = model();
    const int16_t cover = m.gPathToCover(p, c, n), stage = m.gPathToStage(p, c, n);
    const int to = FindClassByParts(p, cover, stage);
    return to > 0 ? ClassCodeOf(p, to) : StateClassCode(stage, GetCoverTypeCode(cover));
}

// Relative age and age after of every pathway as the destination's start
// age says, from each set's own classes.
void RefreshAges(int p) {
    Model& m = model();
    for (int c = 1; c <= Classes(); ++c) {
        for (int n = 1; n <= Paths(p, c); ++n) {
            const int to = FindClassByParts(p, m.gPathToCover(p, c, n), m.gPathToStage(p, c, n));
            if (to == 0) continue;
            if (to != c) {
                // The relative age is measured from the destination's start age: an age after of
                // 30 into a class starting at 20 gives 10. A destination outside the set keeps its
                // stored ages, and a pathway back into its own class restarts at that class's
                // start age.
                m.gPathRelativeAge(p, c, n) =
                    static_cast<int16_t>(m.gPathAgeAfter(p, c, n) - m.gClassStartAge(p, to));
                m.gPathAgeAfter(p, c, n) =
                    static_cast<int16_t>(m.gClassStartAge(p, to) + m.gPathRelativeAge(p, c, n));
            } else {
                m.gPathAgeAfter(p, c, n) = m.gClassStartAge(p, c);
            }
        }
    }
}

// Location-editing mode: true to go on writing.
bool LeaveLocationMode() {
    // A gSetLocMode of -1 is location editing; any other mode writes at once. A Yes to the first
    // question ends editing first, while a Yes only to the second writes with editing still open.
    if (model().gSetLocMode != -1) return true;
    if (MsgBox("Are you done making changes to the locations?", mb::YesNo, "?") == mb::Yes) {
        textFileHooks().EndSetLocations();
        return true;
    }
    if (MsgBox("Do you want to save the file anyway?", mb::YesNo, "?") == mb::Yes) return true;
    MsgBox("No information was saved. Finish with the locations and try again.", mb::OKOnly, "WARNING");
    return false;
}

}  // namespace

void GetPVTDists(int16_t& count, int16_t set, int16_t classIndex, std::vector<int16_t>& marks) {
    const Model& m = model();
    const int paths = Paths(set, classIndex);
    // Element 0 stays unmarked; the writer walks marks from 1, so only marked pathways become
    // lines, and count equals their number.
    marks.assign(static_cast<std::size_t>(paths) + 1, 0);
    count = 0;
    for (int n = 1; n <= paths; ++n) {
        if (m.gPathType(set, classIndex, n) <= 0) continue;
        marks[static_cast<std::size_t>(n)] = 1;
        ++count;
    }
}

void WritePathwayLines(textio::TextWriter& out) {
    Model& m = model();
    TextFileState& tf = textFiles();
    if (tf.PVTTitle.empty()) tf.PVTTitle = MakeSafeFileName(m.gProjectName);
    out.Text(tf.PVTTitle).EndLine();
    std::vector<int16_t> marks;
    for (int p = 1; p <= Sets(); ++p) {
        int count = 0;
        // The header's class count must equal the class lines written below, so it counts by the
        // same test, cover above 0, that skips a class.
        for (int c = 1; c <= Classes(); ++c) count += m.gClassCover(p, c) > 0 ? 1 : 0;
        // The set name is one word of its header: a new project's empty
        // name takes the project's, as a save gives it, and blanks join the
        // words, as a load does.
        m.gPVTNames(p) = JoinWords(MakeSafeFileName(m.gPVTNames(p).empty() ? m.gProjectName : m.gPVTNames(p)));
        out.Int(m.gPVTNumbers(p)).Text(m.gPVTNames(p)).Int(count).EndLine();
        for (int c = 1; c <= Classes(); ++c) {
            if (m.gClassCover(p, c) <= 0) continue;
            int16_t lines = 0;
            GetPVTDists(lines, static_cast<int16_t>(p), static_cast<int16_t>(c), marks);
            // Pathway slot 0 holds the succession; its target goes out as the class line's
            // successor code.
            const int16_t succCover = m.gPathToCover(p, c, 0), succStage = m.gPathToStage(p, c, 0);
            const int succ = FindClassByParts(p, succCover, succStage);
            const std::string succCode =
                succ > 0 ? ClassCodeOf(p, succ) : StateClassCode(succStage, GetCoverTypeCode(succCover));
            out.Tab(5).Int(CodeNumber(ClassCodeOf(p, c))).Int(m.gClassStage(p, c));
            out.Text(GetCoverTypeCode(m.gClassCover(p, c))).Int(m.gClassStartAge(p, c)).Int(m.gClassEndAge(p, c));
            // The 0 fills the reserved field the reader skips; lines tells how many pathway lines
            // follow.
            out.Int(CodeNumber(succCode)).Int(0).Int(lines).EndLine();
            for (int n = 1; n < static_cast<int>(marks.size()); ++n) {
                if (marks[static_cast<std::size_t>(n)] != 1) continue;
                const int16_t type = m.gPathType(p, c, n);
                out.Tab(10).Text(GetTransTypeCode(type)).Text(" ").Text(GetDistName(type)).Zone();
                out.Int(CodeNumber(DestinationCode(p, c, n))).Int(m.gPathAgeAfter(p, c, n));
                out.Int(m.gPathRelativeAge(p, c, n)).Bool(m.gPathKeepRelAge(p, c, n)).EndLine();
            }
        }
    }
}

bool SavePVTFiles() {
    Model& m = model();
    TextFileState& tf = textFiles();
    if (!LeaveLocationMode()) return false;
    try {
        const std::string path = PathInFolder(tf.gExportFolder, m.gProjectName + ".PVT");
        m.ScenarioHeader.FileNames[1] = path;
        textio::TextWriter out;
        out.Open(path);
        // Ages are refreshed first so that the written age after and relative age agree with the
        // current start ages.
        for (int p = 1; p <= Sets(); ++p) RefreshAges(p);
        WritePathwayLines(out);
        out.Close();
    } catch (const KelvoError&) {
        MsgBox("Error writing file", mb::OKOnly, "ERROR");
        return false;
    }
    if (!m.gProjectName.empty()) tf.gFileBaseName = m.gProjectName;
    // A failed scenario file is reported by its writer; nothing after it is written.
    if (!SaveScenarioFile()) return false;
    if (m.gClassSlot(0) == 1) {
        try {
            SaveLocationFile();
        } catch (const KelvoError&) {
            MsgBox("Error writing file", mb::OKOnly, "ERROR");
            return false;
        }
    }
    // The database is not saved here: the project keeps its modified mark.
    tf.gAttFileSaveAs = false;
    if (tf.gAttributesChanged) {
        bool ask = false;
        std::string folder = tf.gExportFolder;
        const AttributeFilesWrite written = SaveAttributeFile(ask, folder);
        // A cancelled attribute save becomes the DialogCancel error that ExportPVTFiles swallows;
        // any outcome other than Written returns false.
        if (written == AttributeFilesWrite::Cancelled)
            throw KelvoError(kelvo_err::DialogCancel, "SavePVTFiles", "Cancel was selected.");
        return written == AttributeFilesWrite::Written;
    }
    return true;
}

void ExportPVTFiles() {
    // Selects the parameter layout; a cancel from the attribute file ends the export quietly, and
    // other errors go on to the caller.
    textFiles().PVTSchemaNew = true;
    try {
        SavePVTFiles();
    } catch (const KelvoError& e) {
        if (e.number != kelvo_err::DialogCancel) throw;
    }
}
