/*
 * Reads the variation files as a chain: year sequence groups, then year-type multipliers, then an
 * annual multiplier sequence that is either normalized or not. Each path goes into its project
 * slot (1, 2, 4 or 5) only after its file has been read, and the next menu items are enabled
 * through the window's hooks. OpenVariationFiles catches every error in one place, using kind,
 * path and record to say which stage failed. InstallLandscapeFileReaders hands this reader and the
 * trend and feedback readers to the project loads.
 */
#include "multipliers/landscape/VariationMenu.h"

#include <array>
#include <string>
#include <vector>

#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "sim/AnnualMultFile.h"
#include "sim/multiplier_files.h"
#include "core/TextFileContext.h"
#include "multipliers/annual/YearSequenceGroups.h"
#include "multipliers/landscape/LCFFile.h"
#include "multipliers/landscape/TrendFile.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"
#include "store/ProjectFiles.h"

namespace landscape {

// A function-local static, so the hooks exist on first use. While enableMenuItem is unset,
// EnableMenuItem does nothing.
VariationMenuHooks& variationMenuHooks() {
    static VariationMenuHooks hooks;
    return hooks;
}

namespace {

constexpr const char* kAnnualTitle = "ERROR: Annual Multiplier files";

// A code the project lacks, in the group file or the year-type file.
using UnknownVariationCode = annual::UnknownYsgCode;

// Throws the shared UnknownYsgCode type, so unknown codes from ReadYsgFile and from ReadYTMFile
// reach the same handler.
int16_t VariationTypeIndex(const std::string& code) {
    const int16_t number = GetTransTypeNumber(code);
    if (number < 0) throw UnknownVariationCode{code};
    return model().gTransTypeIndex.at(number);
}

// The user's file for a slot, or the recorded one while a project is being
// loaded; "" on a cancel. The slot records a chosen file only once it has
// been read.
std::string ChooseSlotFile(int slot, const char* filter, const char* title, const char* extension) {
    // During a bulk load no dialog appears. An empty recorded slot yields "", which callers treat
    // like a cancel.
    const Model& m = model();
    if (m.gBulkLoad) return m.gProjectFiles.at(slot);
    FileDialogRequest req;
    req.filter = filter;
    req.title = title;
    req.fileName = textFiles().gFileBaseName + extension;
    return host().files->ShowOpen(req);
}

std::string UnknownCodeMessage(const std::string& path, const std::string& code) {
    return "\r\nThe following probabilistic transition code in " + path +
           " is not defined in this project.\r\n\r\n     Disturbance\r\n     " + code +
           "\r\n\r\nPlease fix the files and import the project again.";
}

void EnableMenuItem(const char* name) {
    if (variationMenuHooks().enableMenuItem) variationMenuHooks().enableMenuItem(name);
}

// The groups straight into the program-wide arrays. The member table
// grows only with members the file holds.
void ReadYSGFile(const std::string& path, int& record) {
    // Receives ReadYsgFile's callbacks and writes them straight into the model. Groups sizes every
    // array first: one member column and five fractions per group.
    struct IntoModel : annual::YsgFileSink {
        Model& m = model();
        void Groups(int n) override {
            m.gYSGMembers.Redim(n, 1);
            m.gYSGNames.Redim(n);
            m.gYSGFractions.Redim(n, 5);
            m.gTypeYSG.Redim(m.gNumTransTypes);
        }
        void Name(int y, const std::string& name) override { m.gYSGNames(y) = name; }
        // Percent becomes a fraction, so 25 is stored as 0.25.
        void Percent(int y, int k, double percent) override {
            m.gYSGFractions(y, k) = static_cast<float>(percent / 100);
        }
        void Members(int y, int) override {
            // The count grows with each member read, so that a read stopped
            // half-way leaves a count of what the group holds.
            m.gYSGMembers(y, 0) = 0;
        }
        void Member(int y, int j, int16_t t) override {
            // Widens the member columns to j while keeping their contents, so the largest group
            // sets the width.
            if (j > m.gYSGMembers.UBound(2)) m.gYSGMembers.RedimPreserve(m.gYSGMembers.UBound(1), j);
            m.gYSGMembers(y, j) = t;
            m.gYSGMembers(y, 0) = static_cast<int16_t>(j);
            // A type listed in two groups keeps the group read last.
            m.gTypeYSG.at(t) = static_cast<int16_t>(y);
        }
    } sink;
    auto in = textio::TextReader::FromFile(path);
    ReadYsgFile(in, sink, record);
}

void ReadYTMFile(const std::string& path, int& record) {
    Model& m = model();
    auto in = textio::TextReader::FromFile(path);
    // Five multipliers per type index. Each line is a code followed by its five numbers.
    m.gYearTypeMults.Redim(5, m.gNumTransTypes);
    while (!in.Eof()) {
        std::string line = in.InputText();
        ++record;
        std::string rest = NextToken(line, "\n");
        if (rest.empty()) break;
        const int16_t t = VariationTypeIndex(NextToken(rest, " "));
        for (int k = 1; k <= 5; ++k)
            m.gYearTypeMults.at(k, t) = static_cast<float>(NumberField(NextToken(rest, " ")));
    }
}

// The slot of the annual multiplier sequence to read; 0 for none.
int ChooseAnnualSlot() {
    // Slot 4 holds the non-normalized sequence and slot 5 the normalized one. A bulk load with at
    // most one recorded uses that one. With both recorded, the choice falls to the batch rule or
    // to the prompt. Batch runs always take 5, and the prompt maps Yes to 5, No to 4 and Cancel to
    // 0.
    const Model& m = model();
    const bool mse = !m.gProjectFiles.at(4).empty(), nse = !m.gProjectFiles.at(5).empty();
    if (m.gBulkLoad && !(mse && nse)) return mse ? 4 : nse ? 5 : 0;
    if (runSettings().gBatchRunning) return 5;
    const int answer = MsgBox(
        "Do you want to load the NORMALIZED multiplier sequence? Otherwise, Kelvo assumes you wish to load "
        "the non-normalized multiplier sequence. Select the Cancel button to load no multipliers.",
        mb::YesNoCancel, "Choose Annual Multiplier File");
    return answer == mb::Yes ? 5 : answer == mb::No ? 4 : 0;
}

}  // namespace

namespace {

// The three stages of "Open variation files"; false when a file failed.
bool OpenVariationFiles() {
    // kind, path and record are reset at each stage so the handlers name the file and line in
    // progress.
    Model& m = model();
    int record = 0;
    std::string path;
    const char* kind = "year sequence group (.YSG)";
    try {
        // Skipped when bulk loading with slot 1 empty, which also skips the YTM stage. The annual
        // stage still runs.
        if (!(m.gBulkLoad && m.gProjectFiles.at(1).empty())) {
            path = ChooseSlotFile(1, "YSG files (*.YSG)|*.YSG|All files (*.*)|*.*", "Load YSG Information ", ".YSG");
            // A cancel ends the whole chain as a success, leaving the later stages unread.
            if (path.empty()) return true;
            ReadYSGFile(path, record);
            m.gProjectFiles.at(1) = path;
            EnableMenuItem("MenuVarTypeMult");
            if (!(m.gBulkLoad && m.gProjectFiles.at(2).empty())) {
                record = 0;
                kind = "year-type multiplier (.YTM)";
                path = ChooseSlotFile(2, "YTM files (*.YTM)|*.YTM|All files (*.*)|*.*", "Load Year-type multipliers",
                                      ".YTM");
                if (path.empty()) return true;
                ReadYTMFile(path, record);
                m.gProjectFiles.at(2) = path;
                EnableMenuItem("MenuVarAnnual");
            }
        }
        const int slot = ChooseAnnualSlot();
        if (slot == 0) return true;
        record = 0;
        kind = "annual multiplier";
        const bool normalized = slot == 5;
        path = ChooseSlotFile(slot,
                              normalized ? "Normalized multiplier files (*.NSE)|*.NSE|Multiplier files (*.MSE)|*.MSE|"
                                           "All files (*.*)|*.*"
                                         : "Multiplier files (*.MSE)|*.MSE|Normalized multiplier files (*.NSE)|*.NSE|"
                                           "All files (*.*)|*.*",
                              "Load multipliers", normalized ? ".NSE" : ".MSE");
        if (path.empty()) return true;
        auto in = textio::TextReader::FromFile(path);
        const bool read = ReadAnnualMults(in, 0);
        // The slot is recorded even when ReadAnnualMults returns false.
        m.gProjectFiles.at(slot) = path;
        return read;
    } catch (const UnknownVariationCode& u) {
        ReportMultiplierFile(UnknownCodeMessage(path, u.code), mb::OKOnly | mb::Exclamation, kAnnualTitle,
                             {kind, path, record, u.code},
                             KelvoError(ErrUnknownDistCode, "MenuVarOpen", "Unknown transition type code"));
    } catch (const KelvoError& e) {
        ReportMultiplierFile("Error occurred in file '" + path + "' at line " + std::to_string(record),
                             mb::OKOnly | mb::Exclamation, kAnnualTitle, {kind, path, record}, e);
    }
    // Reached only after one of the handlers has shown its report.
    return false;
}

}  // namespace

void MenuVarOpen_Click() { MultiplierFileOutcome(OpenVariationFiles); }

// Must run before a project load calls these readers.
void InstallLandscapeFileReaders() {
    ProjectFileReaders& readers = projectFileReaders();
    readers.trendFile = MenuVarTrendOpen_Click;
    readers.feedbackFiles = MenuVarLCFOpen_Click;
    readers.annualFiles = MenuVarOpen_Click;
}

}  // namespace landscape
