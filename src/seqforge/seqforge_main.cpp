/*
 * Carries out the Seqforge menu and button actions on a SeqforgeData, a ParamGrid and the last
 * generated YearTypeTable, reaching the user only through host message boxes and file dialogs.
 * Loading YSGs reads a YSG file and then a YTM file, and changes nothing until both are read.
 * Parameters move between the grid and .PAR files, matched to columns by YSG name. Generation
 * reads the grid and the two count boxes and refuses sizes beyond half the spare memory or the MCM
 * file limit. It then fills a new table per YSG and sequence from one shared generator. Saving the
 * MCM needs a table that covers every loaded YSG.
 */
#include "seqforge/seqforge_main.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <new>

#include <unistd.h>

#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"
#include "seqforge/seqforge_files.h"

namespace seqforge {

namespace {

constexpr const char* kNoYsg = "You must first load YSG information";
constexpr const char* kAllFiles = "|All files (*.*)|*.*";
constexpr const char* kParFilter = "Parameter files |*.PAR";
constexpr int kMaxCount = 32767;

// Returns the message box's answer, which callers compare with mb::No.
int Show(const std::string& prompt, int style = mb::OKOnly, const std::string& title = kSeqforgeTitle) {
    return host().messages->MsgBox(prompt, style, title);
}

// The largest MCM file Seqforge writes: larger ones are more than a run
// reads in reasonable time, and more than many file systems and tools
// handle.
constexpr uint64_t kMaxMcmBytes = uint64_t{2} << 30;

// The memory the system can give without swapping, from /proc/meminfo,
// else the free physical pages.
uint64_t AvailableMemory() {
    // Lines are read as key, number and unit, and MemAvailable is given in kB. When neither source
    // gives a figure the result is 0, which callers treat as unknown.
    std::ifstream in("/proc/meminfo");
    std::string key;
    uint64_t kb = 0;
    std::string unit;
    while (in >> key >> kb >> unit)
        if (key == "MemAvailable:") return kb * 1024;
    const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && size > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(size) : 0;
}

// Rounds up to whole MiB: 1 byte gives "1 MB", 1048577 bytes give "2 MB", and 0 gives "0 MB".
std::string Megabytes(uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

std::string RTrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string Trim(const std::string& s) {
    const std::string r = RTrim(s);
    // For a text of spaces alone, find_first_not_of gives npos, and min turns that into an empty
    // result.
    return r.substr(std::min(r.size(), r.find_first_not_of(' ')));
}

}  // namespace

// Seeded once here; each generation continues from where the previous one left the generator.
SeqforgeMain::SeqforgeMain() { rng_.ReseedState(kSeqforgeSeed); }

void SeqforgeMain::FindFilePrefix(const std::string& path) {
    // The prefix becomes the suggested file name in AskFile, with the dialog's own extension
    // added.
    data_.FilePrefix = GetFileBaseName(path);
    // The dialogs open where the last file was chosen.
    const std::string folder = GetParentPath(path);
    if (!folder.empty()) lastFolder_ = folder;
}

std::string SeqforgeMain::AskFile(bool save, const std::string& title, const std::string& filter,
                                  const std::string& ext) {
    FileDialogRequest req;
    req.title = title;
    req.filter = filter;
    req.fileName = data_.FilePrefix + ext;
    req.initDir = lastFolder_;
    // Callers treat an empty result as a cancelled dialog and stop without a message.
    return save ? host().files->ShowSave(req) : host().files->ShowOpen(req);
}

void SeqforgeMain::ReportFailure(const std::string& procedure, long number,
                                 const std::string& text) {
    Show("Error (" + std::to_string(number) + ") occurred in Main." + procedure + "():\n" + text,
         mb::Exclamation);
}

void SeqforgeMain::ReportEscapedError(const std::exception& e) {
    // A KelvoError keeps its number; any other exception is reported as number 51 with its what()
    // text.
    if (const auto* k = dynamic_cast<const KelvoError*>(&e))
        ReportFailure("EventHandler", k->number, k->description);
    else
        ReportFailure("EventHandler", 51, e.what());
}

bool SeqforgeMain::ReadGridChecked(GridValues& values) {
    const auto bad = ReadGrid(grid_, values);
    if (!bad) return true;
    // The message names the cell's text, the trimmed row heading and the column's YSG name.
    Show("The value \"" + grid_.cell(bad->row, bad->col) + "\" in row " +
             Trim(kRowHeadings[bad->row]) + " of " + grid_.cell(RowName, bad->col) +
             " is not a whole number between -32768 and 32767.",
         mb::Exclamation, "ERROR");
    return false;
}

bool SeqforgeMain::RequireYsgColumns() {
    // Column 0 holds the headings, so more than one column means at least one YSG is loaded.
    if (grid_.cols() > 1) return true;
    Show(kNoYsg);
    return false;
}

bool SeqforgeMain::ReadYSG(bool replace) {
    const std::string ysgPath =
        AskFile(false, "Load YSG Information ", "YSG files (*.YSG)|*.YSG|All files (*.*)|*.*", ".YSG");
    if (ysgPath.empty()) return false;
    std::vector<YsgFileEntry> ysgs;
    std::vector<YtmRecord> ytm;
    // Tracks which file is being read, so an error message names the right one.
    std::string current = ysgPath;
    try {
        auto ysgFile = textio::TextReader::FromFile(ysgPath);
        // Runs before reading, so the YTM dialog suggests the same prefix and folder even though
        // nothing is loaded yet.
        FindFilePrefix(ysgPath);
        ysgs = ReadYsgFile(ysgFile);
        const int before = replace ? 0 : data_.YsgCount();
        // Checked before the YTM file is asked for, against the total after the load.
        if (before + static_cast<long>(ysgs.size()) > kMaxCount)
            throw KelvoError(kelvo_err::Overflow, "Main", "Overflow: too many YSGs");

        const std::string ytmPath = AskFile(false, "Load Year-type multipliers",
                                            "YTM files (*.YTM)|*.YTM|All files (*.*)|*.*", ".YTM");
        // Cancelling here drops the YSGs just read; nothing loaded has changed.
        if (ytmPath.empty()) return false;
        current = ytmPath;
        auto ytmFile = textio::TextReader::FromFile(ytmPath);
        ytm = ReadYtmFile(ytmFile);
    } catch (const KelvoError& e) {
        ReportFailure("ReadYSG", e.number, current + ": " + e.description);
        return false;
    }

    // Both files read: only now is anything loaded replaced.
    const int first = (replace ? 0 : data_.YsgCount()) + 1;
    if (replace) data_.ForgetYsgs();
    AddYsgs(data_, ysgs, ytm);
    // Columns beyond the new count are dropped, and columns that remain keep their cell texts;
    // only the names of new YSGs are written.
    grid_.SetCols(data_.YsgCount() + 1);
    for (int y = first; y <= data_.YsgCount(); ++y) grid_.SetCell(RowName, y, data_.ysgs[y].name);
    parametersEnabled_ = true;
    return true;
}

bool SeqforgeMain::MenuFileNewYSG_Click() {
    // A No answer stops before any file dialog opens.
    if (Show("This will remove any information that has already been defined. Continue?",
             mb::YesNo) == mb::No)
        return false;
    if (!ReadYSG(true)) return false;
    Show("YSG and YTM information successfully read!");
    return true;
}

bool SeqforgeMain::MenuFileAddYSG_Click() {
    if (!ReadYSG(false)) return false;
    Show("YSG and YTM information successfully read!");
    return true;
}

bool SeqforgeMain::MenuFileSaveParam_Click() {
    if (!RequireYsgColumns()) return false;
    // The grid is checked only after a path is chosen; the file gets the floored values.
    const std::string path =
        AskFile(true, "Save Parameters As", std::string(kParFilter) + kAllFiles, ".PAR");
    if (path.empty()) return false;
    GridValues values;
    if (!ReadGridChecked(values)) return false;
    try {
        textio::TextWriter out;
        out.Open(path);
        FindFilePrefix(path);
        WriteParFile(out, grid_, values);
        out.Close();
    } catch (const KelvoError& e) {
        ReportFailure("MenuFileSaveParam_Click", e.number, path + ": " + e.description);
        return false;
    }
    return true;
}

bool SeqforgeMain::MenuFileLoadParam_Click() {
    if (!RequireYsgColumns()) return false;
    const std::string path =
        AskFile(false, "Load Parameters As", std::string(kParFilter) + kAllFiles, ".PAR");
    if (path.empty()) return false;
    ParFile par;
    try {
        auto in = textio::TextReader::FromFile(path);
        FindFilePrefix(path);
        par = ReadParFile(in);
    } catch (const KelvoError& e) {
        ReportFailure("MenuFileLoadParam_Click", e.number, path + ": " + e.description);
        return false;
    }
    // Each file column is matched to a grid column by exact name, and unknown names are shown and
    // skipped. When the file holds the same name twice, the later column wins.
    for (int k = 0; k < par.count; ++k) {
        const std::string& name = par.rows[RowName][k];
        const int col = grid_.FindColumn(name);
        if (col == 0) {
            Show("YSG: " + name + " is not in your table of YSGs. Values will not be loaded.",
                 mb::OKOnly, "YSG error");
            continue;
        }
        // Rows 1 to 7 are copied as text and not checked until the grid is next read; row 0 stays.
        for (int r = RowRandom; r <= RowPrePost; ++r) grid_.SetCell(r, col, par.rows[r][k]);
    }
    return true;
}

bool SeqforgeMain::BeforeEdit(int row, int col) {
    // The Random row, the heading column and columns past the last YSG edit without a question.
    if (row == RowRandom || col < 1 || col >= grid_.cols()) return true;
    // Compared after trailing spaces are trimmed; the "No" written below is the exact text that
    // generation treats as using the parameters.
    if (RTrim(grid_.cell(RowRandom, col)) != "Yes") return true;
    if (Show("Do you really want to use these parameters? If so, then the random option above "
             "will be turned off.",
             mb::YesNo) == mb::No)
        return false;
    grid_.SetCell(RowRandom, col, "No");
    return true;
}

bool SeqforgeMain::MenuFileExit_Click() {
    // True means the user chose to exit.
    return Show("Do you really want to exit?", mb::YesNo, kSeqforgeTitle) != mb::No;
}

}  // namespace seqforge

namespace seqforge {

namespace {

// Reads a count box: floor of its number. On a box that is no number, or
// whose whole part is below 1 or beyond 16 bits, shows the message and
// returns 0; a whole part below 1 is also written back into the box, and
// shown there (rewritten) before the message comes up.
int ReadCountBox(std::string& box, const std::function<void()>& rewritten, const std::string& belowOne,
                 const std::string& tooLarge) {
    // Not a number leaves the box as it was: "abc" shows the belowOne message and returns 0.
    // "12.9" gives 12, "0.7" rewrites the box to the text of 0, and "-3.2" rewrites it to that of
    // -4.
    const auto v = ParseNumberText(box);
    if (!v) {
        Show(belowOne, mb::Exclamation, "ERROR");
        return 0;
    }
    const double whole = std::floor(*v);
    if (whole < 1) {
        box = textio::DoubleText(whole);
        rewritten();
        Show(belowOne, mb::Exclamation, "ERROR");
        return 0;
    }
    if (whole > kMaxCount) {
        Show(tooLarge, mb::Exclamation, "ERROR");
        return 0;
    }
    return static_cast<int>(whole);
}

// The two boxes as generation and saving read them: false after a message
// when either holds no usable count.
bool ReadYearsAndSequences(std::string& txtYears, std::string& txtMC, int& years, int& sequences,
                           const SeqforgeMain::BoxesShown& boxesShown) {
    // Redisplays both boxes after one is rewritten; with no boxesShown callback it does nothing.
    const std::function<void()> rewritten = [&] {
        if (boxesShown) boxesShown(txtYears, txtMC);
    };
    // Only truly empty boxes get this message; a box of blanks fails later as not a number.
    if (txtYears.empty() || txtMC.empty()) {
        Show("You must ensure that you enter values for both the number of years and the number "
             "of sequences.",
             mb::Exclamation);
        return false;
    }
    years = ReadCountBox(txtYears, rewritten, "You must enter a positive number of years",
                         "The number of years must not exceed 32767.");
    // The sequences box is left unread when the years fail.
    if (years < 1) return false;
    sequences = ReadCountBox(txtMC, rewritten,
                             "You must enter a number 1 or greater for the number of sequences to create.",
                             "The number of sequences must not exceed 32767.");
    return sequences >= 1;
}

}  // namespace

bool SeqforgeMain::cmdGenerate_Click(std::string& txtYears, std::string& txtMC) {
    if (!RequireYsgColumns()) return false;
    GridValues values;
    if (!ReadGridChecked(values)) return false;
    int years = 0, sequences = 0;
    if (!ReadYearsAndSequences(txtYears, txtMC, years, sequences, boxesShown)) return false;

    const int ysgCount = data_.YsgCount();
    // Refused before anything is allocated: a table larger than the memory
    // at hand is not reported by the allocation on Linux, it is paged out or
    // the program is killed.
    const uint64_t tableBytes = static_cast<uint64_t>(ysgCount) * static_cast<uint64_t>(sequences) *
                                static_cast<uint64_t>(years) * sizeof(int16_t);
    // A positive memoryForTable replaces the system figure; a figure of 0 skips the check.
    const uint64_t memory = memoryForTable > 0 ? memoryForTable : AvailableMemory();
    if (memory > 0 && tableBytes > memory / 2) {
        Show("The sequences for " + std::to_string(years) + " years and " + std::to_string(sequences) +
                 " sequences need " + Megabytes(tableBytes) + " of memory; this computer has " +
                 Megabytes(memory / 2) + " to spare. Enter fewer years or sequences.",
             mb::Exclamation, "ERROR");
        return false;
    }
    // Checked only after the memory test passes.
    const uint64_t fileBytes = McmFileBytes(data_, ysgCount, sequences, years);
    if (fileBytes > kMaxMcmBytes) {
        Show("The MCM file for " + std::to_string(years) + " years and " + std::to_string(sequences) +
                 " sequences would take more than " + Megabytes(fileBytes) + "; Seqforge writes files of up to " +
                 Megabytes(kMaxMcmBytes) + ". Enter fewer years or sequences.",
             mb::Exclamation, "ERROR");
        return false;
    }
    YearTypeTable table;
    try {
        // A failed allocation is reported as error 7, and the previous table stays in place.
        table = YearTypeTable(ysgCount, sequences, years);
    } catch (const std::bad_alloc&) {
        ReportFailure("cmdGenerate_Click", 7, "Out of memory");
        return false;
    }
    for (int y = 1; y <= ysgCount; ++y) {
        const GridColumn& col = values.cols[y];
        // Only the exact text "No" uses the outbreak rows; any other Random text, "Yes" or blank
        // included, draws random years from the YSG's shares.
        const bool outbreak = col.random == "No";
        OutbreakParams p;
        if (outbreak) {
            p.minOutbreak = col.value[RowMinOutbreak];
            p.maxOutbreak = col.value[RowMaxOutbreak];
            p.minInterval = col.value[RowMinInterval];
            p.maxInterval = col.value[RowMaxInterval];
            p.lastOutbreak = col.value[RowLastOutbreak];
            p.prePost = col.value[RowPrePost];
        }
        for (int s = 1; s <= sequences; ++s) {
            // Every sequence of every YSG draws from the same rng_ in turn, so rows differ from
            // one another.
            if (outbreak)
                GenerateOutbreakYears(p, rng_, table.row(y, s), years);
            else
                GenerateRandomYears(data_.ysgs[y].shares.data(), rng_, table.row(y, s), years);
        }
    }
    // The stored table is replaced only after every row is filled.
    yearTypeSeq_ = std::move(table);
    saveMcmEnabled_ = true;
    return true;
}

bool SeqforgeMain::MenuFileSaveMCM_Click(std::string& txtYears, std::string& txtMC) {
    if (!RequireYsgColumns()) return false;
    // Without a generated table this returns false with no message.
    if (yearTypeSeq_.empty()) return false;
    // The table covers the YSGs of the last generation only.
    if (data_.YsgCount() > yearTypeSeq_.ysgs()) {
        Show("YSG information was added after the last generation. Generate the sequences again "
             "before saving the MCM file.",
             mb::Exclamation);
        return false;
    }
    // The boxes as they read now; the table holds no years or sequences
    // beyond those of the last generation.
    int years = 0, sequences = 0;
    // The boxes are read again here and may differ from the values used at generation.
    if (!ReadYearsAndSequences(txtYears, txtMC, years, sequences, boxesShown)) return false;
    // Told only once the file holds them: a cancelled dialog writes nothing.
    const bool shortened = years > yearTypeSeq_.years() || sequences > yearTypeSeq_.sequences();
    years = std::min(years, yearTypeSeq_.years());
    sequences = std::min(sequences, yearTypeSeq_.sequences());
    const std::string path =
        AskFile(true, "Save Multiplier Sequence As", std::string("Multiplier files |*.MCM") + kAllFiles,
                ".MCM");
    if (path.empty()) return false;
    try {
        textio::TextWriter out;
        out.Open(path);
        FindFilePrefix(path);
        WriteMCM(out, data_, yearTypeSeq_, years, sequences);
        out.Close();
    } catch (const KelvoError& e) {
        ReportFailure("MenuFileSaveMCM_Click", e.number, path + ": " + e.description);
        return false;
    }
    // Shown only after the file has been written.
    if (shortened)
        Show("The last generation made " + std::to_string(yearTypeSeq_.years()) + " years and " +
                 std::to_string(yearTypeSeq_.sequences()) +
                 " sequences, fewer than the boxes ask for. The MCM file has been written for " +
                 std::to_string(years) + " years and " + std::to_string(sequences) +
                 " sequences; generate again for more.",
             mb::Information);
    return true;
}

}  // namespace seqforge
