/*
 * Reads the five definition files into the Model and writes them back out. Each reader first
 * parses its file into local data, shows its own messages, and reports Complete, Missing (absent
 * or empty file) or Failed. The Model changes only afterwards: ReadDistcode and ReadCoverTypeFiles
 * read both files of their pair before committing either, and a Failed in either commits nothing.
 * A committed file's path goes into gDefinitionFiles (1 distcode, 2 distgrp, 3 cover names, 4
 * cover abbreviations, 5 stages), while a missing file leaves its tables and slot as they were and
 * sets notRead. The writers emit the line layouts the readers take.
 */
#include "formats/DefinitionFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/CSession.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/ModelChecks.h"
#include "core/model/RunSettings.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"

namespace {

// Caps on rows in the type file and on type rows listed under one group; going past either raises
// a subscript error, which fails the read with its line number.
constexpr int kMaxTransTypes = 2600;
constexpr int kMaxGroupMembers = 2600;
// A cover row whose internal number reaches this keeps its code but gets no name.
constexpr int kFirstInvalidCoverNumber = 10000;
const char* const kCrLf = "\r\n";

// Missing: the file is absent or empty and the user was told. Failed: a message was shown and
// nothing from this file may be committed.
enum class ReadOutcome { Complete, Missing, Failed };

// Thrown inside a reader's try block, so it ends as a Failed read with the line number in the
// message.
[[noreturn]] void RaiseSubscript() {
    throw KelvoError(kelvo_err::SubscriptOutOfRange, "Kelvo", "Subscript out of range");
}

// file_size reports an error for a path that does not exist or cannot be sized, so both count as
// missing, as does a zero-length file.
bool MissingOrEmpty(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec || size == 0;
}

void ShowMissing(const std::string& path) {
    MsgBox("File '" + path + "' does not exist!", mb::Exclamation, "ERROR");
}

// A line that is empty or holds only spaces ends every definition list.
bool EndsList(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

bool HasApostrophe(const std::string& s) { return s.find('\'') != std::string::npos; }

// A whole number as plain decimal text.
std::string PlainNumber(double v) {
    // Below 1e15 the value is printed through an integer, so a floored number shows without a
    // fractional part.
    if (std::fabs(v) < 1e15) return textio::IntText(static_cast<long long>(v));
    return textio::DoubleText(v);
}

int16_t InternalNumberOfRow(std::size_t row) {
    // AddTransTypeCode / AddCoverTypeCode number rows from 1000 upward.
    const long n = FirstInternalNumber + static_cast<long>(row) - 1;
    if (n > INT16_MAX) throw KelvoError(kelvo_err::Overflow, "Kelvo", "Overflow");
    return static_cast<int16_t>(n);
}

// ---- transition-type file -------------------------------------------------

struct TypeFileData {
    // Index 0 of codes, groups and names is a placeholder, so row i sits at index i and count() is
    // the number of rows read.
    std::vector<std::string> codes{""};  // by type index, 1..n
    std::vector<std::array<int16_t, 3>> groups{{0, 0, 0}};
    std::vector<std::string> names{""};
    // members[g] lists, in file order, the rows that name group g; members[0] gets one entry for
    // each empty group slot.
    std::vector<std::vector<int16_t>> members;  // by group 0..G, type indexes
    bool droppedGroup = false;

    int count() const { return static_cast<int>(codes.size()) - 1; }
};

// Each line holds a code, three group numbers and a name. Group numbers are floored; one above G
// becomes 0 (no group) with a warning after the read, and a negative one fails the read. Example
// with G = 50: a line "7 3 3 60 Fire" gives groups {3, 0, 0}, because 60 is dropped and the
// repeated 3 cleared. Its row is then listed once under group 3 and twice under group 0.
ReadOutcome ReadTypeFile(const std::string& path, int G, TypeFileData& d) {
    if (MissingOrEmpty(path)) {
        ShowMissing(path);
        return ReadOutcome::Missing;
    }
    int lineNo = 0;
    try {
        auto in = textio::TextReader::FromFile(path);
        d.members.assign(static_cast<std::size_t>(G) + 1, {});
        while (!in.Eof()) {
            std::string line = in.LineInput();
            ++lineNo;
            if (EndsList(line)) break;
            const int i = d.count() + 1;
            // i is the row this line would become, so row 2601 is refused.
            if (i > kMaxTransTypes) RaiseSubscript();
            std::string code = NextToken(line);
            std::array<int16_t, 3> g{};
            for (auto& gk : g) {
                double v = std::floor(NumberField(NextToken(line)));
                if (v > G) {
                    v = 0;
                    d.droppedGroup = true;
                }
                if (v < 0) RaiseSubscript();
                gk = static_cast<int16_t>(v);
            }
            // A group named twice on one line is one membership: its later
            // slot stays empty, as a group the type does not belong to.
            for (std::size_t k = 1; k < g.size(); ++k)
                if (g[k] != 0 && std::find(g.begin(), g.begin() + k, g[k]) != g.begin() + k) g[k] = 0;
            std::string name = NextToken(line);
            // An apostrophe fails the whole read, and the rows gathered so far go unused.
            if (HasApostrophe(name)) {
                MsgBox("Invalid DT:" + name + ". Disturbance type names must not include appostrophes.",
                       mb::Exclamation, "ERROR: Disturbance type file");
                return ReadOutcome::Failed;
            }
            for (int16_t gk : g) {
                auto& list = d.members[static_cast<std::size_t>(gk)];
                if (list.size() >= kMaxGroupMembers) RaiseSubscript();
                list.push_back(static_cast<int16_t>(i));
            }
            d.codes.push_back(std::move(code));
            d.groups.push_back(g);
            d.names.push_back(std::move(name));
        }
    } catch (const KelvoError& e) {
        // lineNo is 0 only when opening the file failed, so then no line is named.
        const std::string where = lineNo > 0 ? " at line " + std::to_string(lineNo) : "";
        MsgBox("Error reading file: " + path + kCrLf + DescribeError(e.number, e.description + where),
               mb::OKOnly, "ERROR");
        return ReadOutcome::Failed;
    }
    // Shown only after a complete read; the dropped numbers were already stored as 0.
    if (d.droppedGroup)
        MsgBox("Some group numbers in the DistCode file were too large and were ignored.", mb::OKOnly,
               "WARNING!");
    return ReadOutcome::Complete;
}

// Replaces every table keyed by transition type. Row i's internal number is computed with
// InternalNumberOfRow, which must equal the number AddTransTypeCode gave the same row.
// gTypeCodeByIndex and gTransTypeIndex then map row to number and number to row.
void CommitTypes(const TypeFileData& d, const std::string& path, int G) {
    Model& m = model();
    const int n = d.count();
    const int R = m.gNumRegions;
    m.gDefinitionFiles(1) = path;

    // Redim(1, 0) leaves no code rows, so the codes are added afresh in file order.
    m.gTransTypeCodes.Redim(1, 0);
    for (int i = 1; i <= n; ++i) AddTransTypeCode(d.codes[i]);

    m.gNumTransTypes = static_cast<int16_t>(n);
    m.gTypeCodeByIndex.Redim(n);
    m.gTransTypeNames.Redim(n);
    m.gTransTypeDescriptions.Redim(n);
    m.gTransTypeGroups.Redim(3, n);
    m.gTransTypeIndex.Redim(MaxDistCode);
    for (int i = 1; i <= n; ++i) {
        const int16_t N = InternalNumberOfRow(static_cast<std::size_t>(i));
        m.gTypeCodeByIndex(i) = N;
        m.gTransTypeNames(i) = d.names[i];
        for (int k = 1; k <= 3; ++k) m.gTransTypeGroups(k, i) = d.groups[i][k - 1];
        m.gTransTypeIndex(N) = static_cast<int16_t>(i);
    }

    // Group 0 collects the empty group slots; its list is cut with the rest.
    std::size_t longest = 0;
    // The member table is as wide as the longest list among groups 1..G. Column 0 of group g >= 1
    // holds its count and columns 1..count hold its rows. Example: groups of 4 and 9 members give
    // 9 columns, and group 0, which can collect up to three entries per type, keeps only its first
    // 9.
    for (int g = 1; g <= G; ++g) longest = std::max(longest, d.members[g].size());
    m.gTransGroupMembers.Redim(G, static_cast<int>(longest));
    for (int g = 0; g <= G; ++g) {
        const auto& list = d.members[g];
        const std::size_t kept = std::min(list.size(), longest);
        for (std::size_t j = 0; j < kept; ++j) m.gTransGroupMembers(g, j + 1) = list[j];
        if (g >= 1) m.gTransGroupMembers(g, 0) = static_cast<int16_t>(list.size());
    }

    // Every table indexed by transition type starts afresh.
    m.gProbMult.Redim(R + 12, n);
    // For each type, rows 1..R of the multipliers start at 1 and rows R+1 and R+2 at -1.
    for (int i = 1; i <= n; ++i) {
        for (int r = 1; r <= R; ++r) m.gProbMult(r, i) = 1.0f;
        m.gProbMult(R + 1, i) = -1.0f;
        m.gProbMult(R + 2, i) = -1.0f;
    }
    // Every group's area limits start at -1 across all 2 * MaxTimeIntervals columns.
    m.gGroupAreaLimits.Redim(G, 2 * MaxTimeIntervals);
    for (int g = 1; g <= G; ++g)
        for (int col = 1; col <= 2 * MaxTimeIntervals; ++col) m.gGroupAreaLimits(g, col) = -1.0f;
    m.gYearTypeMults.Redim(5, n);
    m.gLandscapeMults.Redim(n, 7);
    m.gLFMults.Redim(n, 6);
    m.gTypeLCF.Redim(n);
    m.gTypeYSG.Redim(n);
    // 1 leaves a probability unchanged; 0 would switch every transition off
    // while annual multipliers stay on.
    m.gAnnualMults.Redim(MaxTimesteps, n);
    m.gAnnualMults.Fill(1.0f);
    m.gTrendValues.Redim(n, 100);
    m.gTrendSteps.Redim(n, 100);
}

// ---- group file -----------------------------------------------------------

struct GroupFileData {
    // Names by group code 0..G; an entry left empty is a code the file did not define.
    std::vector<std::string> names;  // 0..G
};

// Each line holds a group code and a name. A code above G, or one already defined, is reported and
// its line skipped; a negative code or an apostrophe in the name fails the read. Afterwards,
// undefined codes below the highest code read are named NOT_IN_USE: codes 1, 2 and 5 leave 3 and 4
// as NOT_IN_USE and 6..G empty.
ReadOutcome ReadGroupFile(const std::string& path, int G, GroupFileData& d) {
    if (MissingOrEmpty(path)) {
        ShowMissing(path);
        return ReadOutcome::Missing;
    }
    d.names.assign(static_cast<std::size_t>(G) + 1, "");
    std::vector<bool> defined(static_cast<std::size_t>(G) + 1, false);
    int highest = 0;
    int lineNo = 0;
    try {
        auto in = textio::TextReader::FromFile(path);
        while (!in.Eof()) {
            std::string line = in.LineInput();
            ++lineNo;
            if (EndsList(line)) break;
            const int16_t c = textio::CInt(NumberField(NextToken(line)));
            const std::string name = NextToken(line);
            const std::string head = "Error in Disturbance Group File on line (" +
                                     std::to_string(lineNo) + "):" + kCrLf + "\t" + path + kCrLf +
                                     kCrLf + "The group '" + name + "' has a code = " +
                                     std::to_string(c);
            const std::string tail =
                std::string(kCrLf) + kCrLf + "This '" + name + "' group will be ignored.";
            if (c > G) {
                MsgBox(head + ", which is greater than the maximum value of " + std::to_string(G) + "." +
                           tail,
                       mb::Exclamation, "ERROR: Disturbance group file");
                continue;
            }
            if (c < 0) RaiseSubscript();
            // The first line with a code wins; a later duplicate never replaces its name.
            if (defined[c]) {
                MsgBox(head + ", which is a duplicate of a code in a previous line." + tail,
                       mb::Exclamation, "ERROR: Disturbance group file");
                continue;
            }
            if (HasApostrophe(name)) {
                MsgBox("Invalid DG:" + name + ". Disturbance group names must not include appostrophes.",
                       mb::Exclamation, "ERROR: Disturbance group file");
                return ReadOutcome::Failed;
            }
            d.names[c] = name;
            defined[c] = true;
            highest = std::max<int>(highest, c);
        }
    } catch (const KelvoError& e) {
        const std::string where = lineNo > 0 ? " at line " + std::to_string(lineNo) : "";
        MsgBox("Error reading file: " + path + kCrLf + DescribeError(e.number, e.description + where),
               mb::OKOnly, "ERROR");
        return ReadOutcome::Failed;
    }
    for (int g = 1; g < highest; ++g)
        if (!defined[g]) d.names[g] = "NOT_IN_USE";
    return ReadOutcome::Complete;
}

// Slot 0 is copied too, so a line with code 0 names group 0; the descriptions are resized, not
// filled from the file.
void CommitGroups(const GroupFileData& d, const std::string& path, int G) {
    Model& m = model();
    m.gDefinitionFiles(2) = path;
    m.gTransGroupNames.Redim(G);
    m.gTransGroupDescriptions.Redim(G);
    for (int g = 0; g <= G; ++g) m.gTransGroupNames(g) = d.names[g];
}

// The questions before multipliers and attributes are lost; false when the
// user declined one of them.
bool AskBeforeErasing(const std::string& what) {
    // Only an explicit No declines; any other answer goes on.
    return MsgBox(what + "\nDo you wish to continue?", mb::YesNo, "Warning") != mb::No;
}

// ---- cover-type files -----------------------------------------------------

struct CoverNameData {
    // Row 0 is a placeholder, so the vector index is the row number, which fixes each row's
    // internal number.
    std::vector<std::string> codes{""};  // by row 1..count
    std::vector<std::string> names{""};
    std::vector<bool> named{false};  // row got a valid internal number
};

// Each line holds a code and a long name, and the internal number comes from the row's position,
// not from the code. A row whose number reaches kFirstInvalidCoverNumber is still kept, with an
// empty name and named false. Its warning can be silenced for the rest of the file.
ReadOutcome ReadCoverNames(const std::string& path, CoverNameData& d) {
    if (MissingOrEmpty(path)) {
        ShowMissing(path);
        return ReadOutcome::Missing;
    }
    bool showMore = true;
    int lineNo = 0;
    try {
        auto in = textio::TextReader::FromFile(path);
        while (!in.Eof()) {
            std::string line = in.LineInput();
            ++lineNo;
            if (EndsList(line)) break;
            std::string code = NextToken(line);
            std::string name = NextToken(line);
            // d.codes.size() is the row this line will become, since row 0 is the placeholder.
            const int16_t N = InternalNumberOfRow(d.codes.size());
            if (N >= kFirstInvalidCoverNumber) {
                if (showMore &&
                    MsgBox("Invalid cover type number: " + code +
                               "\nThe name will be ignored, and no results specific to this cover "
                               "type will be possible.\n\nShow more error messages of this type?",
                           mb::YesNo, "Warning") == mb::No)
                    showMore = false;
                name.clear();
            } else if (HasApostrophe(name)) {
                MsgBox("Invalid CT:" + name +
                           ". Cover type names and abbreviations must not include appostrophes.",
                       mb::Exclamation, "ERROR: Cover Type file");
                return ReadOutcome::Failed;
            }
            d.named.push_back(N < kFirstInvalidCoverNumber);
            d.codes.push_back(std::move(code));
            d.names.push_back(std::move(name));
        }
    } catch (const KelvoError& e) {
        std::string text = "Error reading long cover type name file: " + path;
        if (lineNo > 0) text += "\nLine " + std::to_string(lineNo);
        MsgBox(text + kCrLf + DescribeError(e.number, e.description), mb::OKOnly, "ERROR");
        return ReadOutcome::Failed;
    }
    return ReadOutcome::Complete;
}

// Abbreviations by internal number, looked up in the codes just read.
ReadOutcome ReadCoverAbbrevs(const std::string& path, const std::vector<std::string>& codes,
                             std::vector<std::pair<int16_t, std::string>>& abbrevs) {
    if (MissingOrEmpty(path)) {
        ShowMissing(path);
        return ReadOutcome::Missing;
    }
    int lineNo = 0;
    try {
        auto in = textio::TextReader::FromFile(path);
        while (!in.Eof()) {
            std::string line = in.LineInput();
            ++lineNo;
            if (EndsList(line)) break;
            const std::string code = NextToken(line);
            const std::string abbrev = NextToken(line);
            // The search skips the row 0 placeholder, so an empty code never matches it, and the
            // empty check keeps begin() + 1 in range. A code not among the rows just read fails
            // the read, so with no names file every abbreviation line fails.
            const auto found = std::find(codes.begin() + (codes.empty() ? 0 : 1), codes.end(), code);
            if (found == codes.end()) {
                MsgBox(std::string(kCrLf) + "The following cover type code in " + path +
                           " is not defined for this project." + kCrLf + "   Cover Type\n   " + code +
                           "\n" + kCrLf + "Please fix the files and import the project again.",
                       mb::Exclamation, "ERROR: Cover Type file");
                return ReadOutcome::Failed;
            }
            if (HasApostrophe(abbrev)) {
                MsgBox("Invalid CT:" + abbrev +
                           ". Cover type names and abbreviations must not include appostrophes.",
                       mb::Exclamation, "ERROR: Cover Type file");
                return ReadOutcome::Failed;
            }
            // The row's position gives the same internal number ReadCoverNames gave it; for a
            // repeated code, the first row with it is the one found.
            const int16_t N = InternalNumberOfRow(static_cast<std::size_t>(found - codes.begin()));
            // Unlike a names row, an abbreviation past MaxCoverTypeNumber fails the read.
            if (N > MaxCoverTypeNumber) RaiseSubscript();
            abbrevs.emplace_back(N, abbrev);
        }
    } catch (const KelvoError& e) {
        std::string text = "Error reading cover type abbreviation file: " + path;
        if (lineNo > 0) text += "\nLine " + std::to_string(lineNo);
        MsgBox(text + kCrLf + DescribeError(e.number, e.description), mb::OKOnly, "ERROR");
        return ReadOutcome::Failed;
    }
    return ReadOutcome::Complete;
}

void RedrawBoxesIfShown() {
    if (model().gDiagramLoaded == 1) textFileHooks().DrawBoxes();
}

}  // namespace

// Asks in order before landscape multipliers, probability multipliers, annual variations and
// disturbance attributes are lost. Each question appears only when its feature is in use; a batch
// run answers Yes to the first two and skips the last two. A No sets notRead and ends the
// questions. notRead true on entry skips every question and reads nothing.
void ReadDistcode(const std::string& typePath, const std::string& groupPath, bool& notRead) {
    RunSettings& rs = runSettings();
    const bool batch = rs.gBatchRunning;
    bool landscapeOff = false;
    bool multOff = false;

    if (!notRead && rs.gDoLandscape) {
        landscapeOff = batch || AskBeforeErasing(
                                    "Warning. This will erase your landscape change multipliers. "
                                    "You will need to read the file again. ");
        notRead = !landscapeOff;
    }
    if (!notRead && rs.gUseMult) {
        multOff = batch || AskBeforeErasing(
                               "Warning. This will erase your probability multipliers. "
                               "You will need to re-enter the information. ");
        notRead = !multOff;
    }
    if (!notRead && rs.gDoVariations && !batch) {
        notRead = !AskBeforeErasing(
            "Warning. This will erase information about annual multipliers, year sequence groups, "
            "and year-type multipliers. You will need to re-enter the information. ");
    }
    if (!notRead && !batch && textFileHooks().ProjectHasFileAttributes()) {
        notRead = !AskBeforeErasing(
            "Warning. This will erase the attribute information connected with disturbances "
            "(e.g., text descriptions and calculated values). You will need to re-enter the "
            "information. ");
    }
    if (notRead) {
        MsgBox("The new disturbance code file was not read!", mb::Information, "Warning");
        return;
    }

    const int G = session().MaxDistGrps;
    TypeFileData types;
    // A missing type file only sets notRead; the group file is still read.
    const ReadOutcome typeOutcome = ReadTypeFile(typePath, G, types);
    if (typeOutcome == ReadOutcome::Failed) return;
    if (typeOutcome == ReadOutcome::Missing) notRead = true;

    GroupFileData groups;
    const ReadOutcome groupOutcome = ReadGroupFile(groupPath, G, groups);
    // A failed group file returns before the type data is committed, so nothing changes.
    if (groupOutcome == ReadOutcome::Failed) return;

    // Both files read: only now is anything replaced.
    if (typeOutcome == ReadOutcome::Complete) {
        CommitTypes(types, typePath, G);
        // The multipliers just erased can no longer be in use.
        if (landscapeOff) {
            rs.gDoLandscape = false;
            textFileHooks().DisableStatusPanel(StatusPanelLandscapeMult);
        }
        if (multOff) {
            rs.gUseMult = false;
            textFileHooks().DisableStatusPanel(StatusPanelTransMult);
        }
    }
    // Example: with the types complete and the groups missing, the types and multiplier switches
    // are replaced, the group names stay as they were, and notRead tells the caller.
    if (groupOutcome == ReadOutcome::Missing) {
        notRead = true;
        return;
    }
    CommitGroups(groups, groupPath, G);

    // The codes are checked against the diagram only when both files were committed.
    if (!notRead && model().gDiagramLoaded == 1) CheckDisturbanceCodes();
}

// Reads the names, then the abbreviations, matching the abbreviations against the codes just read;
// a Failed in either changes nothing. Otherwise the codes and descriptions are cleared. A complete
// names file then rebuilds codes, names and gCoverTypeIndex in file order, and a row past the
// valid range keeps its code but gets no name and no index entry.
void ReadCoverTypeFiles(const std::string& namePath, const std::string& abbrevPath, bool& notRead) {
    CoverNameData names;
    const ReadOutcome nameOutcome = ReadCoverNames(namePath, names);
    if (nameOutcome == ReadOutcome::Failed) return;
    if (nameOutcome == ReadOutcome::Missing) notRead = true;

    std::vector<std::pair<int16_t, std::string>> abbrevs;
    const ReadOutcome abbrevOutcome = ReadCoverAbbrevs(abbrevPath, names.codes, abbrevs);
    if (abbrevOutcome == ReadOutcome::Failed) return;

    Model& m = model();
    m.gCoverTypeCodes.Redim(1, 0);
    m.gCoverTypeDescs.Fill("");
    if (nameOutcome == ReadOutcome::Complete) {
        m.gDefinitionFiles(3) = namePath;
        ClearCoverTypeNames();
        m.gCoverTypeIndex.Fill(0);
        for (std::size_t row = 1; row < names.codes.size(); ++row) {
            const int16_t N = AddCoverTypeCode(names.codes[row]);
            if (!names.named[row]) continue;
            m.gCoverTypeNames(N) = names.names[row];
            m.gCoverTypeIndex(N) = static_cast<int16_t>(row);
        }
    }
    // Only the entries, never the empty line that ends the list.
    m.gCoverTypeIndex(CoverTypeCountSlot) = static_cast<int16_t>(m.gCoverTypeCodes.UBound(2));

    if (abbrevOutcome == ReadOutcome::Missing) {
        notRead = true;
    } else {
        m.gDefinitionFiles(4) = abbrevPath;
        ClearCoverTypeAbbrevs();
        // Abbreviations go by internal number, so when a code appears twice in the abbreviation
        // file the later one stays.
        for (const auto& [N, abbrev] : abbrevs) m.gCoverTypeAbbrevs(N) = abbrev;
    }
    RedrawBoxesIfShown();
}

// Each line holds a stage number, an abbreviation and a name. A number outside
// 0..MaxStructuralStages after flooring is reported and its line skipped; a later line for the
// same stage replaces the earlier one. An apostrophe or a read error returns with nothing changed
// and notRead untouched; only a missing or empty file sets notRead.
void ReadStageFile(const std::string& path, bool& notRead) {
    if (MissingOrEmpty(path)) {
        ShowMissing(path);
        notRead = true;
        return;
    }
    std::array<std::string, MaxStructuralStages + 1> abbrevs;
    std::array<std::string, MaxStructuralStages + 1> names;
    int lineNo = 0;
    try {
        auto in = textio::TextReader::FromFile(path);
        while (!in.Eof()) {
            std::string line = in.LineInput();
            ++lineNo;
            if (EndsList(line)) break;
            // Floored, so 3.7 is stage 3 and -0.5 becomes -1 and is refused.
            const double s = std::floor(NumberField(NextToken(line)));
            if (s < 0 || s > MaxStructuralStages) {
                MsgBox("Invalid SS:" + PlainNumber(s) + ". Structural stages must numbered between 0 and" +
                           std::to_string(MaxStructuralStages) + ".",
                       mb::Exclamation, "ERROR: Structural Stage file");
                continue;
            }
            std::string abbrev = NextToken(line);
            std::string name = NextToken(line);
            if (HasApostrophe(abbrev) || HasApostrophe(name)) {
                MsgBox("Invalid SS:" + abbrev + " " + name +
                           ". Structural stage names and abbreviations must not include appostrophes.",
                       mb::Exclamation, "ERROR: Structural Stage file");
                return;
            }
            abbrevs[static_cast<std::size_t>(s)] = std::move(abbrev);
            names[static_cast<std::size_t>(s)] = std::move(name);
        }
    } catch (const KelvoError& e) {
        std::string text = "Error reading Structural Stage file: " + path;
        if (lineNo > 0) text += "\nLine " + std::to_string(lineNo);
        MsgBox(text + kCrLf + DescribeError(e.number, e.description), mb::OKOnly, "ERROR");
        return;
    }

    Model& m = model();
    // All stages 0..MaxStructuralStages are replaced, so a stage the file does not name ends up
    // empty.
    m.gDefinitionFiles(5) = path;
    ClearStageNames();
    m.gStageAbbrevs.Redim(MaxStructuralStages);
    m.gStageDescriptions.Redim(MaxStructuralStages);
    for (int s = 0; s <= MaxStructuralStages; ++s) {
        m.gStageNames(s) = names[s];
        m.gStageAbbrevs(s) = abbrevs[s];
    }
    RedrawBoxesIfShown();
}

// ---- writers ----------------------------------------------------------------

void WriteDistcodeFile(textio::TextWriter& out) {
    // Writes one line per type row whose internal number is above 0, bounded by both the code
    // table and gTypeCodeByIndex. Each line holds the code, three group numbers (0 for an empty
    // slot) and the name, two spaces apart, the layout ReadTypeFile reads.
    const Model& m = model();
    const int rows = m.gTransTypeCodes.UBound(2);
    for (int i = 1; i <= rows && i <= m.gTypeCodeByIndex.UBound(1); ++i) {
        if (m.gTypeCodeByIndex(i) <= 0) continue;
        out.Text(m.gTransTypeCodes(0, i).toText()).Spaces(2);
        for (int k = 1; k <= 3; ++k) out.Int(m.gTransTypeGroups(k, i)).Spaces(2);
        out.Text(m.gTransTypeNames(i)).EndLine();
    }
}

void WriteDistgrpFile(textio::TextWriter& out) {
    const Model& m = model();
    // Only groups 1..G with a name are written, so group 0 never is, while NOT_IN_USE placeholders
    // are.
    const int G = std::min<int>(session().MaxDistGrps, m.gTransGroupNames.UBound(1));
    for (int g = 1; g <= G; ++g) {
        if (m.gTransGroupNames(g).empty()) continue;
        out.Int(g).Spaces(2).Text(m.gTransGroupNames(g)).EndLine();
    }
}

// Every code row is written, with its name looked up through the internal number kept in column 1
// of the code table.
void WriteCoverNameFile(textio::TextWriter& out) {
    const Model& m = model();
    for (int row = 1; row <= m.gCoverTypeCodes.UBound(2); ++row) {
        const auto N = static_cast<int16_t>(m.gCoverTypeCodes(1, row).number());
        out.Text(m.gCoverTypeCodes(0, row).toText()).Zone().Text(GetCoverTypeName(N)).EndLine();
    }
}

// Same rows and lookup as the names file, with two spaces after the code.
void WriteCoverAbbrevFile(textio::TextWriter& out) {
    const Model& m = model();
    for (int row = 1; row <= m.gCoverTypeCodes.UBound(2); ++row) {
        const auto N = static_cast<int16_t>(m.gCoverTypeCodes(1, row).number());
        out.Text(m.gCoverTypeCodes(0, row).toText()).Spaces(2).Text(GetCoverTypeAbbrev(N)).EndLine();
    }
}

void WriteStageFile(textio::TextWriter& out) {
    const Model& m = model();
    // Starts at stage 1, so stage 0 is never written, and skips any stage without an abbreviation
    // even when it has a name.
    for (int s = 1; s <= MaxStructuralStages; ++s) {
        if (m.gStageAbbrevs(s).empty()) continue;
        out.Int(s).Zone().Text(m.gStageAbbrevs(s)).Zone().Text(GetStageName(static_cast<int16_t>(s)));
        out.EndLine();
    }
}
