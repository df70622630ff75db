/*
 * Reads, stores and writes a region's initial conditions. The file holds record lines of stage,
 * cover-type code, share and optional ages and time since disturbance, then marker lines for the
 * area (-999) and the maximum TSD (-9999). ReadInitialConditions parses the file that gICFileName
 * names into an InitialConditionsRead, merging duplicate records and dividing each share by their
 * total. ApplyInitialConditions then copies that result into the current region's model tables, so
 * a failed read never touches the model. WriteInitialConditions emits the same layout, records
 * before markers, from one region's tables.
 */
#include "formats/InitialConditions.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/StatusPanels.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"

namespace {

const char* const kTitle = "ERROR: Initial Conditions File";

// A reader failure: the text naming what was being read.
struct ReadFailure {
    // Caught in ReadInitialConditions, which appends the line number and path to this text.
    std::string what;
};

// A message that ends the reading and already holds its whole text.
struct ReadStop {
    // Shown as it stands, without a line number or path.
    std::string message;
};

bool IsBlank(const std::string& t) { return t.find_first_not_of(" \t") == std::string::npos; }

// Fields are separated by blanks, or by commas when the text holds one.
const char* DelimiterOf(const std::string& t) { return t.find(',') != std::string::npos ? "," : " "; }

// Turns a parse error in the next field into a ReadFailure carrying what, so the message names the
// field and line rather than the library's text.
double NumberOrFail(std::string& rest, const char* delim, const std::string& what) {
    try {
        return NumberField(NextToken(rest, delim));
    } catch (const KelvoError&) {
        throw ReadFailure{what};
    }
}

// A whole-number field: a value that CInt refuses also fails with what.
int16_t WholeOrFail(std::string& rest, const char* delim, const std::string& what) {
    const double v = NumberOrFail(rest, delim, what);
    try {
        return textio::CInt(v);
    } catch (const KelvoError&) {
        throw ReadFailure{what};
    }
}

// The maxAge flag only decides whether a blank follows the quoted path; the message names class c
// by its letters.
void ShowAgeWarning(int c, bool maxAge, const std::string& path) {
    std::string msg = "The ages in the Initial Conditions are outside of the range of class " +
                      NumberToLetters(static_cast<int16_t>(c)) + "\n";
    if (!path.empty()) msg += "   '" + path + (maxAge ? "' " : "'") + "\r\n";
    msg += "\nValues will be set to the applicable boundary condition.";
    MsgBox(msg, mb::OKOnly, "Warning: Initial Conditions File");
}

void ResetOutputs(InitialConditionsRead& ic) {
    // Each class slot starts with no records and room for one; AddRecord grows the record
    // dimension as needed.
    ic.counts.Redim(MaxClassSlots);
    ic.ages.Redim(MaxClassSlots, 1, 1);
    ic.tsd.Redim(MaxClassSlots, 1);
    ic.shares.Redim(MaxClassSlots, 1);
    ic.maxTSD = 0;
}

// A record that matches an earlier one of class c in both ages and TSD adds its share to that
// record instead of taking a new one. So the lines "5 AB 10 20 30 0" and "5 AB 5 20 30 0" leave
// one record with share 15.
void AddRecord(InitialConditionsRead& ic, int c, int16_t minAge, int16_t maxAge, int16_t tsd,
               float share) {
    const int n = ic.counts(c);
    for (int k = 1; k <= n; ++k) {
        if (ic.ages(c, 0, k) == minAge && ic.ages(c, 1, k) == maxAge && ic.tsd(c, k) == tsd) {
            ic.shares(c, k) += share;
            return;
        }
    }
    if (n == INT16_MAX) throw KelvoError(kelvo_err::Overflow, "Kelvo", "Overflow");
    const int k = n + 1;
    // Capacity grows to 2k records, capped at INT16_MAX: with room for 1, the second record makes
    // room for 4.
    if (k > ic.tsd.UBound(2)) {
        // Room for twice as many: growing one record at a time copies every
        // class's records each time.
        const int room = std::min(2 * k, static_cast<int>(INT16_MAX));
        ic.ages.RedimPreserve(MaxClassSlots, 1, room);
        ic.tsd.RedimPreserve(MaxClassSlots, room);
        ic.shares.RedimPreserve(MaxClassSlots, room);
    }
    ic.counts(c) = static_cast<int16_t>(k);
    ic.ages(c, 0, k) = minAge;
    ic.ages(c, 1, k) = maxAge;
    ic.tsd(c, k) = tsd;
    ic.shares(c, k) = share;
}

// One record text; c is the class counter. Returns the share it added.
double ReadRecord(InitialConditionsRead& ic, const std::string& t, int& c, const std::string& path) {
    const Model& m = model();
    const int p = m.gCurPVT;
    const char* delim = DelimiterOf(t);
    std::string rest = t;
    const std::string classWhat = "Error reading cover type or structural stage";
    // The first two fields are the stage and the cover code; a stage that is not a number fails
    // before the code is looked up.
    const std::string stageText = NextToken(rest, delim);
    std::string code = NextToken(rest, delim);
    const std::string codeAsRead = code;
    double stage;
    try {
        stage = NumberField(stageText);
    } catch (const KelvoError&) {
        throw ReadFailure{classWhat};
    }
    const int16_t cover = GetCoverTypeNumber(code);
    // An unknown cover code ends the whole read with a message that quotes the stage and code as
    // written, rather than giving a line-numbered error.
    if (cover < 0) {
        throw ReadStop{"\r\nThe following codes in your Initial Conditions file '" + path +
                       "' are not defined in this project.\r\n\r\nStage     Cover Type\r\n" +
                       stageText + "         " + codeAsRead +
                       "\n\nPlease fix the files and import the project again."};
    }
    // Records are expected in class order. The counter first tries the class after the previous
    // record's, and only when that class has another stage or cover does it search all classes for
    // the first match.
    ++c;
    if (c > MaxClassSlots) throw ReadFailure{classWhat};
    auto isClass = [&](int k) { return m.gClassStage(p, k) == stage && m.gClassCover(p, k) == cover; };
    if (!isClass(c)) {
        int found = 0;
        for (int k = 1; k <= m.gNumClasses && k <= MaxClassSlots; ++k) {
            if (isClass(k)) {
                found = k;
                break;
            }
        }
        if (found == 0) return 0;  // no class has it: the record is passed over
        // Later records continue from the class found: a match at class 7 makes the next record
        // try class 8.
        c = found;
    }
    const std::string cls = std::to_string(c);
    const float share =
        static_cast<float>(NumberOrFail(rest, delim, "Error reading proportion or area in class " + cls));
    const int16_t start = m.gClassStartAge(p, c);
    const int16_t end = m.gClassEndAge(p, c);
    int16_t minAge = start, maxAge = end, tsd = 0;
    // With only the share given, the record spans the class's whole age range with TSD 0; with one
    // age given, the minimum and maximum are both that age.
    if (!rest.empty()) {
        const std::string agesWhat = "Error reading ages in class " + cls;
        minAge = WholeOrFail(rest, delim, agesWhat);
        bool warnMin = false, warnMax = false;
        // Ages outside the class's start..end range are clamped to the nearer bound. For a class
        // of 10..40, a minimum of 5 becomes 10 and a maximum of 60 becomes 40.
        if (minAge < start || minAge > end) {
            minAge = minAge < start ? start : end;
            warnMin = true;
        }
        maxAge = rest.empty() ? minAge : WholeOrFail(rest, delim, agesWhat);
        tsd = rest.empty() ? int16_t(0)
                           : WholeOrFail(rest, delim, "Error reading time-since disturbance in class " + cls);
        if (maxAge < start || maxAge > end) {
            maxAge = maxAge < start ? start : end;
            // At most one warning per record; its flag is set only when the maximum alone was
            // clamped.
            warnMax = !warnMin;
        }
        if (warnMin || warnMax) ShowAgeWarning(c, warnMax, textFiles().gICFileName);
    }
    AddRecord(ic, c, minAge, maxAge, tsd, share);
    // The share goes back unscaled so that the caller can total it for the later division.
    return share;
}

// A text holding "-999": the area line or the maximum-TSD line.
void ReadMarker(InitialConditionsRead& ic, const std::string& t) {
    // Lines without -999 are ignored; "-9999" also contains it, so both markers pass this test.
    if (t.find("-999") == std::string::npos) return;
    const char* delim = DelimiterOf(t);
    std::string rest = t;
    const std::string areaWhat = "Error reading area ";
    const std::string first = NextToken(rest, delim);
    if (!textio::IsNumberText(first)) throw ReadFailure{areaWhat};
    const double marker = textio::Val(first);
    // A first field of -999 sets the area and -9999 sets the maximum TSD ("-9999 40" gives 40);
    // any other number is ignored.
    if (marker == -999) {
        ic.area = static_cast<float>(NumberOrFail(rest, delim, areaWhat));
    } else if (marker == -9999) {
        ic.maxTSD = WholeOrFail(rest, delim, "Error reading maximum TSD value ");
    }
}

void ShowCommandFailure(const KelvoError& e) {
    MsgBox("The following error occured: \r\n" + e.description, mb::Critical);
}

}  // namespace

bool ReadInitialConditions(InitialConditionsRead& ic) {
    const Model& m = model();
    const std::string path = textFiles().gICFileName;
    // Cleared before the path check, so a failed read never leaves an earlier file's records in
    // ic.
    ResetOutputs(ic);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        MsgBox("File not found: " + path, mb::Exclamation, kTitle);
        return false;
    }
    int line = 0;
    try {
        auto in = textio::TextReader::FromFile(path);
        int c = 0;
        double total = 0;
        std::string t;
        bool markers = false;
        while (!in.Eof()) {
            t = in.InputText();
            line = in.LineNumber();
            // The first blank line, or the first line holding -999, ends the records. That line is
            // then read as a marker, and every later line is read only as a marker.
            if (IsBlank(t) || t.find("-999") != std::string::npos) {
                markers = true;
                break;
            }
            total += ReadRecord(ic, t, c, path);
        }
        // The region's current area stands unless a -999 line follows; a region out of range gives
        // 0, which ApplyInitialConditions turns into 100.
        ic.area = m.gRegionArea.InRange(m.gCurRegion) ? m.gRegionArea(m.gCurRegion) : 0.0f;
        ic.maxTSD = 0;
        if (markers) {
            ReadMarker(ic, t);
            while (!in.Eof()) {
                t = in.InputText();
                line = in.LineNumber();
                ReadMarker(ic, t);
            }
        }
        // Shares become fractions of the total of all records read: shares 30 and 10 become 0.75
        // and 0.25. Records passed over add nothing to the total.
        if (total > 0) {
            for (int cl = 0; cl <= MaxClassSlots; ++cl)
                for (int k = 1; k <= ic.counts(cl); ++k)
                    ic.shares(cl, k) = static_cast<float>(ic.shares(cl, k) / total);
        }
    } catch (const ReadFailure& f) {
        // line is the last line read, so the message points at the failing record or marker.
        MsgBox(f.what + " at line " + std::to_string(line) + " in the file " + path, mb::Exclamation, kTitle);
        return false;
    } catch (const ReadStop& s) {
        MsgBox(s.message, mb::Exclamation, kTitle);
        return false;
    } catch (const KelvoError& e) {
        MsgBox(e.description + " at line " + std::to_string(line) + " in the file " + path,
               mb::Exclamation, kTitle);
        return false;
    }
    return true;
}

void ApplyInitialConditions(const InitialConditionsRead& ic) {
    Model& m = model();
    const int r = m.gCurRegion;
    // A zero or negative area falls back to 100; a maximum TSD below 1 counts as not given.
    m.gRegionArea.at(r) = ic.area > 0 ? ic.area : 100.0f;
    m.gICMaxTSD.at(r) = ic.maxTSD;
    m.gICHasMaxTSD.at(r) = ic.maxTSD >= 1;
    const int K = ic.MaxRecords();
    // The model's record dimension only grows, keeping other regions' records; its region and
    // class bounds stay as they are.
    if (K > m.gICTSD.UBound(3)) {
        const int R = m.gICCount.UBound(1);
        const int C = m.gICCount.UBound(2);
        m.gICAges.RedimPreserve(R, C, 1, K);
        m.gICTSD.RedimPreserve(R, C, K);
        m.gICProportion.RedimPreserve(R, C, K);
    }
    const int C = m.gICCount.UBound(2);
    const int KR = m.gICTSD.UBound(3);
    // Every class of this region is cleared first, so classes absent from the file end up with no
    // records.
    for (int c = 0; c <= C; ++c) {
        m.gICCount(r, c) = 0;
        for (int k = 0; k <= KR; ++k) {
            m.gICAges(r, c, 0, k) = 0;
            m.gICAges(r, c, 1, k) = 0;
            m.gICTSD(r, c, k) = 0;
            m.gICProportion(r, c, k) = 0;
        }
    }
    for (int c = 1; c <= MaxClassSlots && c <= C; ++c) {
        const int n = ic.counts(c);
        for (int k = 1; k <= n; ++k) {
            m.gICAges(r, c, 0, k) = ic.ages(c, 0, k);
            m.gICAges(r, c, 1, k) = ic.ages(c, 1, k);
            m.gICTSD(r, c, k) = ic.tsd(c, k);
            m.gICProportion(r, c, k) = ic.shares(c, k);
        }
        m.gICCount(r, c) = static_cast<int16_t>(n);
    }
}

void WriteICRecordLine(textio::TextWriter& out, int16_t stage, const std::string& coverCode, float share,
                       int16_t minAge, int16_t maxAge, int16_t tsd) {
    // The field order matches ReadRecord: stage, code, share, minimum age, maximum age, TSD.
    out.Int(stage).Text(" ").Text(coverCode).Zone().Single(share).Int(minAge).Int(maxAge).Int(tsd).EndLine();
}

void WriteICAreaLine(textio::TextWriter& out, float area) { out.Int(-999).Single(area).EndLine(); }

void WriteICMaxTSDLine(textio::TextWriter& out, int16_t maxTSD) { out.Int(-9999).Int(maxTSD).EndLine(); }

// Classes are visited in gSlotClass order, leaving out classes without a cover and records without
// a positive share. The area line always follows the records, and the -9999 line only when the
// region has a maximum TSD, keeping the order ReadInitialConditions expects.
void WriteInitialConditions(textio::TextWriter& out, int16_t region) {
    const Model& m = model();
    const int p = m.gCurPVT;
    for (int s = 0; s <= m.gSlotClass.UBound(1); ++s) {
        const int c = m.gSlotClass(s);
        if (c <= 0 || c > MaxClassSlots || m.gClassCover(p, c) <= 0) continue;
        const std::string code = GetCoverTypeCode(m.gClassCover(p, c));
        for (int k = 1; k <= m.gICCount(region, c); ++k) {
            const float share = m.gICProportion(region, c, k);
            if (share <= 0) continue;
            WriteICRecordLine(out, m.gClassStage(p, c), code, share, m.gICAges(region, c, 0, k),
                              m.gICAges(region, c, 1, k), m.gICTSD(region, c, k));
        }
    }
    WriteICAreaLine(out, m.gRegionArea(region));
    if (m.gICHasMaxTSD(region)) WriteICMaxTSDLine(out, m.gICMaxTSD(region));
}

bool SaveInitialConditions(const std::string& folder, int16_t region) {
    Model& m = model();
    // Region 0 means the current region.
    if (region == 0) region = m.gCurRegion;
    std::string& file = textFiles().gICFileName;
    std::string path;
    // With a folder, the file is named after the project and written without asking; otherwise the
    // user picks the path, and cancelling writes nothing.
    if (!folder.empty()) {
        path = PathInFolder(folder, m.gProjectName + ".IC");
    } else {
        FileDialogRequest req;
        req.filter = "Initial Conditions files (*.ic)|*.ic|All files (*.*)|*.*";
        req.title = "Save Initial Values As";
        req.fileName = file.empty() ? m.gProjectName + ".ic" : file;
        path = PromptSavePath(req);
        if (path.empty()) return false;
    }
    // gICFileName follows the written file, so the next save dialog starts from it.
    file = path;
    textio::TextWriter out;
    out.Open(path);
    WriteInitialConditions(out, region);
    out.Close();
    return true;
}

void MenuFileImportIC_Click() {
    if (textFileHooks().ClassPropertiesWindowCount() >= 1) {
        MsgBox("Please close all Class Properties forms before importing the Initial Conditions.",
               mb::Exclamation);
        return;
    }
    try {
        FileDialogRequest req;
        req.filter =
            "Initial Conditions files (*.ic)|*.ic|Final Conditions files (*.fc)|*.fc|All files (*.*)|*.*";
        req.title = "Read Conditions";
        req.fileName = ".IC";
        const std::string path = host().files->ShowOpen(req);
        if (path.empty()) return;
        std::string& named = textFiles().gICFileName;
        // ReadInitialConditions takes its path from gICFileName, so the chosen file is put there
        // first and the previous name is kept for restoring.
        const std::string before = std::exchange(named, path);
        InitialConditionsRead ic;
        // A failed read leaves the region, and the file it names, as they were.
        if (!ReadInitialConditions(ic)) {
            named = before;
            return;
        }
        ApplyInitialConditions(ic);
        // Marked as set up, as a project file's conditions are: the project
        // save stores only conditions that are set up.
        runStatusBar().SetPanelEnabled(RunStatusBar::InitConds, true);
        model().gICSetUp = true;
        textFileHooks().SetProjectModified(true);
    } catch (const KelvoError& e) {
        ShowCommandFailure(e);
    }
}

void MenuFileExportIC_Click() {
    try {
        // With no folder the user is asked for the path, and region 0 writes the current region.
        SaveInitialConditions("", 0);
    } catch (const KelvoError& e) {
        ShowCommandFailure(e);
    }
}
