/*
 * Reads a pathway file (.PVT) into the model, in either of two layouts, then the scenario and
 * location files that go with it. ReadPathwayFiles finds the path, prompting when none is named,
 * tests the third line to pick ReadParaPVT or ReadOldPVT, resets the model and reads every set,
 * then has the user choose one when there are several. Parameter-layout classes name successors
 * and destinations by class code, queued per set and resolved after the set's last class; the
 * older layout gives stage and cover numbers directly. PVTReadStep counts lines while reading and
 * turns negative afterwards, which decides how a failure is worded.
 */
#include "formats/PathwayImport.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

#include "core/CSession.h"
#include "core/DBOutputState.h"
#include "core/ErrorReport.h"
#include "core/ProjectWindowRegistry.h"
#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/ModelChecks.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "formats/AttributeFiles.h"
#include "formats/LocationFile.h"
#include "formats/PathwaySets.h"
#include "formats/ScenarioFile.h"
#include "formats/StagedImport.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"

namespace {

// The result ImportPVT leaves until the import completes; on any other value the menu command
// restores the old file names.
constexpr long kImportFailed = -2147467259;
constexpr char LF = '\n';
constexpr const char* CRLF = "\r\n";
constexpr const char* kSource = "MainForm";

// The pathway file's slot in the scenario header, the same one SavePVTFiles fills.
std::string& PathwayPath() { return model().ScenarioHeader.FileNames[1]; }

// A reader failure with the description the user sees.
struct PVTFailure {
    long number;
    std::string description;
};

// A whole number field of the file (error 13 when it is not a number).
int16_t IntField(const std::string& text) { return textio::CInt(NumberField(text)); }

std::string TrimLeft(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : s.substr(first);
}

std::string Lower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Field 5 (or 6) of a pathway line and the keep-flag text after it.
void SplitLastFields(std::string& rest, std::string& field, std::string& flag) {
    // Tabs count as blanks only for the test; the tokens themselves come from rest. With two or
    // more tokens left, the first is the field and the trimmed rest is the flag: "5 True" gives
    // "5" and "True", while a lone "5" gives "5" and an empty flag.
    std::string probe = rest;
    ReplaceChar(probe, "\t", " ");
    const auto first = probe.find_first_not_of(' ');
    if (first != std::string::npos && probe.find(' ', first) != std::string::npos) {
        field = NextToken(rest);
        flag = TrimLeft(rest);
    } else {
        field = NextToken(rest);
        flag.clear();
    }
}

class LineCounter {
public:
    explicit LineCounter(textio::TextReader& in) : in_(in) {}
    std::string Next() {
        // Each line read bumps PVTReadStep, so during the read it counts the lines taken from the
        // file, title included.
        ++textFiles().PVTReadStep;
        return in_.InputText();
    }
    bool Eof() const { return in_.Eof(); }
    // A class's pathway count: every pathway takes a line of its own, so the
    // count can be no more than the lines left.
    int16_t PathwayCount(const std::string& field) const {
        // CountValue gets the lines left, capped at INT16_MAX, as its bound, plus the current line
        // number for its report.
        return static_cast<int16_t>(
            textio::CountValue(field, std::min<long long>(in_.LinesLeft(), INT16_MAX), in_.LineNumber()));
    }

private:
    textio::TextReader& in_;
};

// Set header: number, name (one word), class count. Returns the count.
int ReadSetHeader(std::string header, int p) {
    Model& m = model();
    if (p > MaxPVTIndex) throw KelvoError(kelvo_err::SubscriptOutOfRange, kSource, "Subscript out of range");
    m.gPVTNumbers(p) = IntField(NextToken(header));
    m.gPVTNames(p) = NextToken(header);
    return IntField(header);
}

void RequireClassPosition(int c) {
    if (c < 1 || c > MaxClassSlots)
        throw KelvoError(kelvo_err::SubscriptOutOfRange, kSource, "Subscript out of range");
}

void GrowPathways(int count) {
    Model& m = model();
    // Pathway tables only grow: a class with no more pathways than gMaxPathways keeps the current
    // size.
    if (count <= m.gMaxPathways) return;
    m.gMaxPathways = static_cast<int16_t>(count);
    RedimModelArrays(-1);
}

std::string ClassPartsMessage(const char* sentence, const std::string& code, const std::string& stage,
                              const std::string& cover) {
    return std::string(CRLF) + sentence + CRLF + CRLF + "Class     Stage     Cover Type" + CRLF + code + "     " + stage +
           "         " + cover + LF + LF + "Please fix the files and import the project again.";
}

// ---- parameter layout --------------------------------------------------------

struct PendingCode {
    int c;
    int n;  // 0: the successor
    std::string code;
};

void ReadParaClass(LineCounter& lines, int p, int c, std::vector<PendingCode>& pending) {
    Model& m = model();
    std::string line = lines.Next();
    const std::string code = NextToken(line);
    const std::string stageText = NextToken(line);
    const int16_t stage = IntField(stageText);
    std::string coverCode = NextToken(line);
    const std::string coverText = coverCode;
    const int16_t cover = GetCoverTypeNumber(coverCode);
    const auto coverFailure = [&] {
        return PVTFailure{ErrPVTCoverType,
                          ClassPartsMessage("The following cover type number in your PVT file is not defined in "
                                            "this project.",
                                            code, stageText, coverText)};
    };
    // An unknown cover code is refused before the remaining fields are parsed, so it is reported
    // even when later fields are bad too; the range check below catches known numbers outside
    // 1..MaxCoverTypeNumber-1.
    if (cover < 0) throw coverFailure();
    const int16_t start = IntField(NextToken(line));
    const int16_t end = IntField(NextToken(line));
    const std::string successor = NextToken(line);
    NumberField(NextToken(line));  // reserved
    // What is left of the line is the pathway count, which decides how many of the following lines
    // belong to this class.
    const int16_t paths = lines.PathwayCount(line);

    // Stages index tables of 0..99.
    if (stage < 0 || stage > MaxStructuralStages || GetStageName(stage) == "UnknownStage")
        throw PVTFailure{ErrPVTStage,
                         ClassPartsMessage("The following stage number in your PVT file is not defined in this "
                                           "project.",
                                           code, stageText, coverText)};
    if (cover <= 0 || cover >= MaxCoverTypeNumber) throw coverFailure();
    // start above end only warns; the class keeps those ages.
    if (start > end)
        MsgBox(std::string("Beginning age is less than the maximum age. Cells will remain in this class only one "
                           "year, and no disturbances will occur in this class.") +
                   LF + "Full class number in file: " + code + LF +
                   "Beginning age and maximum age: " + std::to_string(start) + "  " + std::to_string(end),
               mb::Exclamation, "Warning");

    m.gClassStage(p, c) = stage;
    m.gClassCover(p, c) = cover;
    m.gClassStartAge(p, c) = start;
    m.gClassEndAge(p, c) = end;
    m.gClassPathCount(p, c) = paths;
    m.gPathAgeAfter(p, c, 0) = 0;
    // Codes are kept by class position so that ResolveCodes can match successors and destinations
    // against them; n = 0 in the queue stands for the successor.
    textFiles().PVTClassCodes(p, c) = code;
    pending.push_back({c, 0, successor});
    // Grown before the pathway lines are stored, so every n up to paths has a slot.
    GrowPathways(paths);

    for (int n = 1; n <= paths; ++n) {
        // Pathway line fields: type code, type name (skipped), destination code, age after,
        // relative age, keep flag.
        std::string path = TrimLeft(lines.Next());
        const std::string typeCode = NextToken(path);
        NextToken(path);  // type name
        const std::string destination = NextToken(path);
        const std::string ageAfter = NextToken(path);
        std::string relAge, flag;
        SplitLastFields(path, relAge, flag);
        const int16_t type = GetTransTypeNumber(typeCode);
        // The message shows the class code as a number and the class position as letters.
        if (type == -1)
            throw PVTFailure{ErrUnknownDistCode,
                             std::string(CRLF) +
                                 "The following probabilistic transition code in your PVT file is not defined in this "
                                 "project." +
                                 CRLF + "Class            Disturbance number" + LF +
                                 textio::StrDouble(textio::Val(code)) + " (" +
                                 NumberToLetters(static_cast<int16_t>(c)) + ")      " + typeCode + LF + CRLF +
                                 "Please fix the file and import the project again."};
        m.gPathType(p, c, n) = type;
        m.gPathAgeAfter(p, c, n) = IntField(ageAfter);
        m.gPathRelativeAge(p, c, n) = IntField(relAge);
        const std::string lower = Lower(flag);
        // A positive number or the text true in any case keeps the relative age; anything else,
        // empty included, does not.
        m.gPathKeepRelAge(p, c, n) = textio::Val(flag) > 0 || lower == "true";
        pending.push_back({c, n, destination});
    }
}

// Successors and destinations name classes of the same set, also later ones.
void ResolveCodes(int p, int count, const std::vector<PendingCode>& pending) {
    Model& m = model();
    const auto& codes = textFiles().PVTClassCodes;
    for (const PendingCode& r : pending) {
        int to = 0;
        // The first match wins, so with a duplicate code in a set the earlier class is taken; only
        // the classes read for this set are searched.
        for (int c = 1; c <= count && to == 0; ++c)
            if (codes(p, c) == r.code) to = c;
        if (to == 0)
            throw PVTFailure{ErrUndefinedDestination,
                             std::string(CRLF) +
                                 "The following class to go to through succession in your PVT file is not defined "
                                 "in this project." +
                                 LF + "Originating class,     Class to go to" + CRLF + "   " + codes(p, r.c) +
                                 std::string(14, ' ') + r.code + LF + LF +
                                 "Please fix the file and import the project again."};
        // A resolved code becomes the target class's stage and cover; with n = 0 it sets the
        // succession.
        m.gPathToStage(p, r.c, r.n) = m.gClassStage(p, to);
        m.gPathToCover(p, r.c, r.n) = m.gClassCover(p, to);
    }
}

// ---- older layout -------------------------------------------------------------

void ReadOldClass(LineCounter& lines, int p, bool& coverWarnings) {
    Model& m = model();
    std::string line;
    do line = lines.Next();
    while (TrimLeft(line).empty());
    std::string f[10];
    // Fields: 0 class position, 1 stage, 3 cover number, 4 cover name, 5 start age, 6 end age, 7
    // and 8 successor stage and cover; the rest of the line is the pathway count.
    for (int k = 0; k < 9; ++k) f[k] = NextToken(line);
    f[9] = line;
    const int16_t c = IntField(f[0]);
    // The position comes from the file, not from the reading order, so classes may come in any
    // order and a repeated position overwrites the class before.
    RequireClassPosition(c);
    const int16_t cover = IntField(f[3]);
    m.gClassStage(p, c) = IntField(f[1]);
    m.gClassCover(p, c) = cover;
    m.gClassStartAge(p, c) = IntField(f[5]);
    m.gClassEndAge(p, c) = IntField(f[6]);
    m.gPathToStage(p, c, 0) = IntField(f[7]);
    m.gPathToCover(p, c, 0) = IntField(f[8]);
    const int16_t paths = lines.PathwayCount(f[9]);
    m.gClassPathCount(p, c) = paths;
    // coverWarnings is shared by the whole file, so a No silences this warning for the remaining
    // classes of every set; the bad cover is stored anyway.
    if ((cover <= 0 || cover >= MaxCoverTypeNumber) && coverWarnings) {
        if (MsgBox("Invalid cover type number found in PVT file class " + f[0] + LF +
                       "Cover type number and name in file: " + f[3] + " " + f[4] + LF +
                       "Numbers must be between 0001 and 9999." + LF +
                       "No results specific to this cover type will be possible." + LF + LF +
                       "Show more error messages of this type?",
                   mb::YesNo, "Warning") == mb::No)
            coverWarnings = false;
    }
    GrowPathways(paths);

    for (int n = 1; n <= paths; ++n) {
        std::string path;
        do path = lines.Next();
        while (TrimLeft(path).empty());
        path = TrimLeft(path);
        std::string g[5];
        // Fields: 0 type number, 2 destination stage, 3 age after, 4 destination cover, then
        // relative age and keep flag.
        for (int k = 0; k < 5; ++k) g[k] = NextToken(path);
        std::string relAge, flag;
        SplitLastFields(path, relAge, flag);
        const std::string lower = Lower(flag);
        // The flag is parsed only when it reads as true or false (matched without the first
        // letter, so in either case) or as a positive number; otherwise the pathway does not keep
        // its relative age.
        const bool present = lower.find("rue") != std::string::npos || lower.find("alse") != std::string::npos ||
                             textio::Val(flag) > 0;
        m.gPathType(p, c, n) = IntField(g[0]);
        m.gPathToStage(p, c, n) = IntField(g[2]);
        m.gPathAgeAfter(p, c, n) = IntField(g[3]);
        m.gPathToCover(p, c, n) = IntField(g[4]);
        m.gPathRelativeAge(p, c, n) = IntField(relAge);
        m.gPathKeepRelAge(p, c, n) = present && textio::BoolFromText(flag);
    }
}

void StartReading(textio::TextReader& in) {
    Model& m = model();
    // The state class code tables are cut back to bound 0, and PVTClassCodes is sized for every
    // set and class slot before any class is read.
    m.gStateClassCodes.Redim(1, 0);
    m.gStateClassParts.Redim(2, 0);
    TextFileState& tf = textFiles();
    tf.PVTClassCodes.Redim(MaxPVTIndex, MaxClassSlots);
    tf.PVTReadStep = 0;
    tf.PVTTitle = in.InputText();
    ++tf.PVTReadStep;
}

std::string Prefixed(long number, const std::string& description, int step, const std::string& path) {
    // A non-negative step means the failure came while reading the pathway file, where a missing
    // file gets its own wording; a negative one means it came later, while reading the scenario or
    // location file or choosing a set.
    if (step >= 0) {
        if (number == kelvo_err::FileNotFound) return "PVT file not found: " + path + CRLF + description;
        return "An error occurred when reading the PVT input file." + path + CRLF + description;
    }
    return std::string("An error occurred after reading the input files.") + LF +
           "If an error also occurred when reading the scenario file," + LF +
           "then fix the file and try re-reading it." + CRLF + description;
}

}  // namespace

void ReadParaPVT(textio::TextReader& in) {
    Model& m = model();
    try {
        StartReading(in);
        LineCounter lines(in);
        int p = 0;
        // Sets follow one another until end of file or a blank header line.
        while (!lines.Eof()) {
            const std::string header = TrimLeft(lines.Next());
            if (header.empty()) break;
            ++p;
            const int count = ReadSetHeader(header, p);
            std::vector<PendingCode> pending;
            for (int c = 1; c <= count; ++c) {
                RequireClassPosition(c);
                ReadParaClass(lines, p, c, pending);
            }
            ResolveCodes(p, count, pending);
            m.gPVTClassCount(p) = static_cast<int16_t>(std::max(count, 0));
        }
        m.ScenarioHeader.NumPVTs = static_cast<int16_t>(p);
    } catch (const PVTFailure& f) {
        throw KelvoError(f.number, kSource, f.description);
    } catch (const KelvoError& e) {
        throw KelvoError(e.number, kSource, "Error importing PVT file." + e.description);
    }
}

void ReadOldPVT(textio::TextReader& in) {
    Model& m = model();
    StartReading(in);
    LineCounter lines(in);
    bool coverWarnings = true;
    int p = 0;
    while (!lines.Eof()) {
        const std::string header = TrimLeft(lines.Next());
        if (header.empty()) break;
        ++p;
        const int count = ReadSetHeader(header, p);
        for (int k = 1; k <= count; ++k) ReadOldClass(lines, p, coverWarnings);
        m.gPVTClassCount(p) = static_cast<int16_t>(std::max(count, 0));
    }
    m.ScenarioHeader.NumPVTs = static_cast<int16_t>(p);
}

bool IsPVTSchemaNew(const std::string& path) {
    try {
        auto in = textio::TextReader::FromFile(path);
        in.LineInput();
        in.LineInput();
        const std::string third = in.LineInput();
        // Title, set header, then the first class line: a third line without letters is taken as
        // the parameter layout, one with any letter as the older layout.
        return std::none_of(third.begin(), third.end(), [](char ch) {
            return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        });
    } catch (const KelvoError& e) {
        ShowError(e, kSource, "IsPVTSchemaNew");
        return false;
    }
}

void ReadPathwayFiles() {
    Model& m = model();
    TextFileState& tf = textFiles();
    // With no file named (the menu command clears the names) the user is asked for one; a cancel
    // raises DialogCancel, which passes through without a message.
    if (PathwayPath().empty()) {
        FileDialogRequest req;
        req.filter = "PVT files (*.PVT)|*.PVT|All files (*.*)|*.*";
        req.title = "Open PVT file";
        req.fileName = ".PVT";
        const std::string chosen = host().files->ShowOpen(req);
        if (chosen.empty()) throw KelvoError(kelvo_err::DialogCancel, kSource, "Cancel was selected.");
        PathwayPath() = chosen;
    }
    const std::string path = PathwayPath();

    try {
        tf.PVTReadStep = 1;
        // A missing file is reported once, by the open below.
        std::error_code missing;
        // The layout test runs only for a file that exists; for a missing one the open below
        // raises the not-found error, which Prefixed words as such.
        tf.PVTSchemaNew = std::filesystem::exists(path, missing) && IsPVTSchemaNew(path);
        ResetModelForReading();
        m.gDisabledTransGroups.Redim(session().NumTTypes());
        m.gPVTNumbers.Redim(MaxPVTIndex);
        m.gPVTNames.Redim(MaxPVTIndex);
        {
            auto in = textio::TextReader::FromFile(path);
            tf.PVTReadStep = 2;
            if (tf.PVTSchemaNew) ReadParaPVT(in);
            else ReadOldPVT(in);
        }
        const int sets = m.ScenarioHeader.NumPVTs;
        m.gNumClasses = 0;
        // gNumClasses becomes the largest class count of any set.
        for (int p = 1; p <= sets; ++p) m.gNumClasses = std::max(m.gNumClasses, m.gPVTClassCount(p));
        tf.PVTReadStep = -1;
        tf.gFileBaseName = GetFileBaseName(path);
        // The scenario's class codes are those of the first set until one is chosen.
        m.gCurPVT = 1;
        if (tf.PVTSchemaNew) LoadStateClassTable(1);
        ReadScenarioInPlace();
        ReadLocationFile();

        tf.PVTReadStep = -2;
        std::vector<std::string> names;
        for (int p = 1; p <= sets; ++p) names.push_back(m.gPVTNames(p));
        tf.PVTReadStep = -3;
        int chosen = 0;
        if (sets > 1) {
            // ChoosePathwaySet returns a 0-based index, and anything outside 0..sets-1 counts as a
            // cancel; with one set or none the first is taken without asking.
            chosen = textFileHooks().ChoosePathwaySet(tf.PVTTitle, names);
            if (chosen < 0 || chosen >= sets)
                throw KelvoError(kelvo_err::DialogCancel, kSource, "Cancel was selected.");
        }
        m.gCurPVT = static_cast<int16_t>(chosen + 1);
        m.gPVTName = m.gPVTNames(m.gCurPVT);
        // The state class table is reloaded for the chosen set, replacing the one of set 1 used
        // while the scenario was read.
        if (tf.PVTSchemaNew) LoadStateClassTable(m.gCurPVT);
    } catch (const KelvoError& e) {
        if (e.number == kelvo_err::DialogCancel) throw;
        // Other errors get the wording for their step, are shown here and are thrown on.
        const KelvoError extended(e.number, e.source, Prefixed(e.number, e.description, tf.PVTReadStep, path));
        ShowError(extended, kSource, "ImportPVT");
        throw extended;
    }
}

void ShowPathwayFiles() {
    Model& m = model();
    ITextFileHooks& hooks = textFileHooks();
    // It loads the diagram: the project's own, once the one before has gone.
    CheckClasses();
    ShowScenarioRead();
    statusStrip().SetPVTLabel("PVT: " + m.gPVTName);
    if (m.ScenarioHeader.NumPVTs > 1) statusStrip().SetModified(false);
    else hooks.SetDiagramCaption("Transition Pathway Diagram ");
    m.gPVTID = 0;
    // Other classes: the output held was made for those the file replaced.
    DropOutputOfChangedClasses();
    hooks.SetProjectModified(true);
    EnsureProject();
}

void ImportPVT(long& result) {
    result = kImportFailed;
    // staged is committed only after a complete read; a cancel or failure leaves before Commit
    // with result still kImportFailed.
    StagedImport staged;
    try {
        ReadPathwayFiles();
    } catch (const KelvoError& e) {
        // Shown already, or cancelled: the project stays as it was.
        if (e.number == kelvo_err::DialogCancel) return;
        throw;
    }
    staged.Commit();
    ShowPathwayFiles();
    result = 0;
}

void MenuFileImportPVT_Click() {
    // Set before any check, so it holds even when the import is refused.
    runSettings().gAgeAfterTransition = true;
    ITextFileHooks& hooks = textFileHooks();
    if (hooks.ClassPropertiesWindowCount() > 0) {
        MsgBox("Please close all Class Properties forms before importing the PVT.", mb::Exclamation);
        return;
    }
    if (!ProjectWindowsAllow(ProjectChange::Replaced, "importing the PVT")) return;
    if (!hooks.ConfirmSubstantialChange()) return;
    CloseProjectWindows(ProjectChange::Replaced);
    // Kept to put back when the import does not complete.
    ScenarioHeaderRecord& h = model().ScenarioHeader;
    const std::vector<std::string> names(std::begin(h.FileNames), std::end(h.FileNames));
    const std::string projectFile = textFiles().gPRJFileName;
    // Clearing the names makes ReadPathwayFiles ask for the file instead of rereading the one
    // named before.
    for (std::string& name : h.FileNames) name.clear();
    textFiles().gPRJFileName.clear();
    long result = kImportFailed;
    try {
        ImportPVT(result);
    } catch (const KelvoError&) {
        // ImportPVT has shown the failure; once is enough.
    }
    // Only a completed import keeps the cleared names; otherwise the file names and project file
    // kept above are put back.
    if (result == 0) {
        hooks.SetMenuEnabled(true, false, false);
        return;
    }
    std::copy(names.begin(), names.end(), std::begin(model().ScenarioHeader.FileNames));
    textFiles().gPRJFileName = projectFile;
}
