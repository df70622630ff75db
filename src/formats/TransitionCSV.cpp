/*
 * Exports and imports a project's probabilistic or deterministic transitions as CSV files. A
 * CsvKind describes each file: the word used in titles and messages, its header columns, and which
 * table and query apply. Export runs a joined query on the model's project ID and writes a header
 * line and then one line per record. Import checks the header, takes the project named in the
 * first data row, deletes that project's transitions of this kind, then adds one record per row
 * inside a database transaction that is committed only after the last row. The menu handlers run
 * their checks first, and imports also close the project's windows and diagram before running
 * under the busy pointer.
 */
#include "formats/TransitionCSV.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/ProjectWindowRegistry.h"
#include "core/clsDBEngine.h"
#include "core/model/CodeLookups.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "diagram/Diagram.h"
#include "store/ProjectCommands.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "core/StoreWindows.h"

namespace {

// What differs between the two files.
struct CsvKind {
    // Used to build the dialog titles, the file filter, the default file name and every message
    // text.
    const char* word;  // "Probabilistic" / "Deterministic"
    bool probabilistic;
    // The header texts in file order. An import requires exactly this count and order, and export
    // writes each row's fields in the same order.
    std::vector<std::string> columns;
};

// A function-local static, so it is built on first use and shared by every call afterwards.
const CsvKind& ProbKind() {
    static const CsvKind k{"Probabilistic",
                           true,
                           {"Project_Name", "Region_Name", "ProbabilisticTransitionType_Name",
                            "StateClass_CoverType_Abbreviation", "StateClass_StructuralStage_Abbreviation",
                            "ToStateClass_CoverType_Abbreviation", "ToStateClass_StructuralStage_Abbreviation",
                            "MinAge", "MaxAge", "TSDMin", "TSDMax", "Probability", "Proportion", "RelativeAge",
                            "KeepRelAge", "RelTSD"}};
    return k;
}

const CsvKind& DetKind() {
    static const CsvKind k{"Deterministic",
                           false,
                           {"Project_Name", "StateClass_CoverType_Abbreviation",
                            "StateClass_StructuralStage_Abbreviation", "ToStateClass_CoverType_Abbreviation",
                            "ToStateClass_StructuralStage_Abbreviation", "StartAge", "EndAge"}};
    return k;
}

// A description and a pattern separated by '|', giving two choices: CSV files and all files.
std::string Filter(const CsvKind& k) {
    return std::string(k.word) + " Transitions files (*.csv)|*.csv|All files (*.*)|*.*";
}

// A check of the import that ends it with its own text.
struct ImportStop {
    // Shown as it stands in the error box. Because ImportStop is not a std::exception, the generic
    // handler in ImportCSV never catches it and never appends a failure place to it.
    std::string text;
};

// Formats v with a fixed number of decimals, for example Fixed(0.5, 4) gives "0.5000".
std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// The selected columns match ProbKind's header one for one; pt.TSD is written under TSDMin. The
// single parameter is the project ID.
const char* const kProbQuery =
    "SELECT p.Name, r.Name, tt.Name, fc.Abbreviation, fs.Abbreviation, tc.Abbreviation, ts.Abbreviation, "
    "pt.MinAge, pt.MaxAge, pt.TSD, pt.TSDMax, pt.Probability, pt.Proportion, pt.RelativeAge, pt.KeepRelAge, "
    "pt.RelTSD "
    "FROM Project p "
    "JOIN ProbabilisticTransition pt ON pt.PVTID = p.PVTID "
    "JOIN Region r ON r.RegionID = pt.RegionID "
    "JOIN ProbabilisticTransitionType tt ON tt.ProbabilisticTransitionTypeID = pt.ProbabilisticTransitionTypeID "
    "JOIN StateClass f ON f.StateClassID = pt.StateClassID "
    "JOIN CoverType fc ON fc.CoverTypeID = f.CoverTypeID "
    "JOIN StructuralStage fs ON fs.StructuralStageID = f.StructuralStageID "
    "JOIN StateClass t ON t.StateClassID = pt.ToStateClassID "
    "JOIN CoverType tc ON tc.CoverTypeID = t.CoverTypeID "
    "JOIN StructuralStage ts ON ts.StructuralStageID = t.StructuralStageID "
    "WHERE p.ProjectID = ?";

const char* const kDetQuery =
    "SELECT p.Name, fc.Abbreviation, fs.Abbreviation, tc.Abbreviation, ts.Abbreviation, dt.StartAge, dt.EndAge "
    "FROM Project p "
    "JOIN DeterministicTransition dt ON dt.PVTID = p.PVTID "
    "JOIN StateClass f ON f.StateClassID = dt.StateClassID "
    "JOIN CoverType fc ON fc.CoverTypeID = f.CoverTypeID "
    "JOIN StructuralStage fs ON fs.StructuralStageID = f.StructuralStageID "
    "JOIN StateClass t ON t.StateClassID = dt.ToStateClassID "
    "JOIN CoverType tc ON tc.CoverTypeID = t.CoverTypeID "
    "JOIN StructuralStage ts ON ts.StructuralStageID = t.StructuralStageID "
    "WHERE p.ProjectID = ?";

// A real field is written as a double and any other kind as an integer, so whole numbers in the
// database keep no decimal part.
void WriteNumber(textio::TextWriter& out, const DbValue& v) {
    if (v.kind() == DbValue::Kind::Real) out.WriteDouble(v.AsDouble());
    else out.WriteInt(v.AsInt64());
}

// Returns false when the dialog is cancelled or the export fails; a failure has then already been
// reported in a message box.
bool ExportCSV(const CsvKind& k) {
    FileDialogRequest req;
    req.title = std::string("Export ") + k.word + " Transitions";
    req.filter = Filter(k);
    req.fileName = std::string(k.word) + " Transitions.csv";
    const std::string path = host().files->ShowSave(req);
    if (path.empty()) return false;
    textio::TextWriter out;
    try {
        std::error_code ec;
        // Owner write permission is added so that a read-only file can still be removed. Errors
        // from that step are swallowed through ec, but a failed remove throws and is reported by
        // the handler below.
        if (std::filesystem::exists(path, ec)) {
            std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ec);
            std::filesystem::remove(path);
        }
        out.Open(path);
        for (const std::string& c : k.columns) out.WriteText(c);
        out.WriteEnd();
        Recordset rs = DbQuery(k.probabilistic ? kProbQuery : kDetQuery, {model().gProjectID});
        // The count is read before the rows are walked and is used only in the success message.
        const long count = rs.RecordCount();
        for (; !rs.Eof(); rs.MoveNext()) {
            if (k.probabilistic) {
                // Fields 0 to 6 are names and abbreviations, and 7 to 10 are the ages and TSD
                // bounds. Probability gets 4 decimals and Proportion 2. KeepRelAge is written as
                // TRUE/FALSE, which is exactly the text the import compares against.
                for (int i = 0; i <= 6; ++i) out.WriteText(rs.Fields(i).AsText());
                for (int i = 7; i <= 10; ++i) WriteNumber(out, rs.Fields(i));
                out.WriteText(Fixed(rs.Fields(11).AsDouble(), 4));
                out.WriteText(Fixed(rs.Fields(12).AsDouble(), 2));
                WriteNumber(out, rs.Fields(13));
                out.WriteText(rs.Fields(14).AsBool() ? "TRUE" : "FALSE");
                WriteNumber(out, rs.Fields(15));
            } else {
                for (int i = 0; i <= 4; ++i) out.WriteText(rs.Fields(i).AsText());
                WriteNumber(out, rs.Fields(5));
                WriteNumber(out, rs.Fields(6));
            }
            out.WriteEnd();
        }
        MsgBox("Successfully exported " + std::to_string(count) + " " + k.word + " Transitions.", mb::Information,
               std::string("Export ") + k.word + " Transitions Complete");
        out.Close();
        return true;
    } catch (const std::exception& e) {
        // Closing may itself throw a KelvoError; it is swallowed so that the original error is the
        // one shown.
        try {
            out.Close();
        } catch (const KelvoError&) {
        }
        MsgBox(e.what(), mb::Exclamation, std::string("Export ") + k.word + " Transitions Error");
        return false;
    }
}

// A line cut at every comma, double quotes removed.
std::vector<std::string> SplitFields(const std::string& line) {
    // Starts with one empty field, so an empty line gives one empty field. Quoting is not
    // honoured: a comma inside quotes still splits the field. For example, "a",b,,c gives a, b, an
    // empty field, and c.
    std::vector<std::string> fields(1);
    for (char ch : line) {
        if (ch == ',') fields.emplace_back();
        else if (ch != '"') fields.back() += ch;
    }
    return fields;
}

// The lookups of one import, built from the project the file names.
struct Lookups {
    // The type names map to codes and the codes to IDs. Cover and stage abbreviations map to
    // codes, state-class keys map to IDs, and region names map to region IDs. Find yields an empty
    // optional when a key is missing.
    CodeNameDictionary typeNames, coverAbbrevs, stageAbbrevs;
    CodeIDDictionary typeCodes, classCodes, regions;
};

// The class key of a cover and a stage abbreviation; the check texts name
// the columns (from 1).
int32_t ClassID(const Lookups& l, const std::string& cover, const std::string& stage, bool to, int row,
                const CsvKind& k) {
    const std::string prefix = std::string("The ") + k.word + " TransitionType file contains the unrecognized ";
    const std::string where = "' in row #" + std::to_string(row) + ". Import Aborted.";
    const char* side = to ? "ToStateClassID_" : "StateClass_";
    const auto coverCode = l.coverAbbrevs.Find(cover);
    if (!coverCode) throw ImportStop{prefix + side + "CoverType_Abbreviation '" + cover + where};
    const auto stageCode = l.stageAbbrevs.Find(stage);
    if (!stageCode) throw ImportStop{prefix + side + "StructuralStage_Abbreviation '" + stage + where};
    const auto id = l.classCodes.Find(StateClassKey(*stageCode, *coverCode));
    if (!id)
        throw ImportStop{prefix + (to ? "To StateClass (CT/SS) '" : "StateClass (CT/SS) '") + cover + "/" + stage +
                         where};
    return *id;
}

// Parses the text with Val and converts it to 16 bits with CInt; a value that does not fit is left
// to CInt to report.
int16_t Whole(const std::string& field) { return textio::CInt(textio::Val(field)); }

// Data rows one import takes: its row number (from 2) is a 16-bit count.
constexpr long long kMaxDataRows = 32765;

// Returns true only after a committed import. A cancelled dialog, a refused check, a cancelled
// prompt or a failure all roll back and return false.
bool ImportCSV(const CsvKind& k) {
    FileDialogRequest req;
    req.title = std::string("Import ") + k.word + " Transitions";
    req.filter = Filter(k);
    const std::string path = host().files->ShowOpen(req);
    if (path.empty()) return false;

    const std::string errorTitle = std::string("Import ") + k.word + " Transitions Error";
    const size_t columns = k.columns.size();
    const std::string table = k.probabilistic ? "ProbabilisticTransition" : "DeterministicTransition";
    clsDBEngine& db = gDB();
    // Started before the file is read, so the delete and every added record form one unit.
    db.StartTrans();
    std::string name;
    // Row 1 is the header, so the first data row is 2. The count is advanced only after a row is
    // added, so row minus 2 is the number of rows imported.
    int row = 2;
    // The data row being read and its numeric field, for the place of a
    // failure.
    bool inRows = false;
    std::optional<size_t> field;
    std::string fieldText;
    try {
        auto in = textio::TextReader::FromFile(path);
        // For an empty file the header checks are skipped and no rows are read. The transaction
        // then commits and the import reports 0 transitions with an empty project name.
        if (!in.Eof()) {
            const auto header = SplitFields(in.LineInput());
            if (header.size() != columns)
                throw ImportStop{std::string("The ") + k.word +
                                 " Transitions file does not contain the expected number of fields in the header "
                                 "row. Import aborted."};
            for (size_t i = 0; i < columns; ++i) {
                if (header[i] != k.columns[i])
                    throw ImportStop{std::string("The ") + k.word + " Transitions file requires a header column named '" +
                                     k.columns[i] + "' in column " + std::to_string(i + 1) + ". Import aborted."};
            }
        }
        // The row number is counted in 16 bits: a longer file is refused
        // before anything is replaced.
        const long long dataLines = in.LinesLeft();
        if (dataLines > kMaxDataRows)
            throw ImportStop{std::string("The ") + k.word + " Transitions file holds " + std::to_string(dataLines) +
                             " transitions in rows 2 to " + std::to_string(dataLines + 1) + "; an import takes at most " +
                             std::to_string(kMaxDataRows) + ". Import aborted.\r\n\r\nFile '" + path + "'."};
        Lookups l;
        int32_t pvtID = 0;
        const std::string prefix = std::string("The ") + k.word + " TransitionType file contains ";
        // Records the column and its text before converting and clears them afterwards, so a
        // conversion that throws leaves the failing column named for FailurePlace.
        auto whole = [&](const std::vector<std::string>& f, size_t i) {
            field = i;
            fieldText = f[i];
            const int16_t v = Whole(f[i]);
            field.reset();
            return v;
        };
        while (!in.Eof()) {
            inRows = true;
            const auto f = SplitFields(in.LineInput());
            if (f.size() != columns)
                throw ImportStop{std::string("The ") + k.word +
                                 " Transitions file does not contain the expected number of fields in row " +
                                 std::to_string(row) + ". Import aborted."};
            // The first data row decides the project; the lookups are built once here and reused
            // for every later row.
            if (row == 2) {
                name = f[0];
                Recordset rs = DbQuery("SELECT PVTID, ProjectID FROM Project WHERE Name = ?", {name});
                if (rs.Eof())
                    throw ImportStop{"Unable to find a project of name '" + name +
                                     "' in current database. Import Aborted."};
                pvtID = rs.Fields(0).AsLong();
                const int32_t projectID = rs.Fields(1).AsLong();
                // With several projects of the same name, the first record found is used.
                // Cancelling rolls back without any further message.
                if (rs.RecordCount() > 1 &&
                    MsgBox("There is more than one project of name '" + name + "' in current database. Proceed ?",
                           mb::OKCancel | mb::Question, kProgramTitle) == mb::Cancel) {
                    db.RollbckTrans();
                    return false;
                }
                // The delete runs before any row is checked, but it sits inside the transaction,
                // so a later failure restores the deleted rows.
                DbExecute("DELETE FROM " + table + " WHERE PVTID = ?", {pvtID});
                // Region and transition-type lookups are needed only for the probabilistic file.
                if (k.probabilistic) {
                    l.typeNames = BuildCodeNameDictionary(ckTransType, projectID);
                    l.typeCodes = BuildCodeIDDictionary(ckTransType, projectID);
                    Recordset regions = DbQuery("SELECT RegionID, Name FROM Region WHERE PVTID = ?", {pvtID});
                    for (; !regions.Eof(); regions.MoveNext())
                        l.regions.Add(regions.Fields(1).AsText(), regions.Fields(0).AsLong());
                }
                l.coverAbbrevs = BuildCodeNameDictionary(ckCoverType, projectID);
                l.stageAbbrevs = BuildCodeNameDictionary(ckStage, projectID);
                l.classCodes = BuildCodeIDDictionary(ckStateClass, projectID);
            }
            // Every row must name the same project as row 2.
            if (f[0] != name)
                throw ImportStop{prefix + "records for more than one project. Import Aborted."};
            const std::string where = "' in row #" + std::to_string(row) + ". Import Aborted.";
            if (k.probabilistic) {
                const auto region = l.regions.Find(f[1]);
                if (!region) throw ImportStop{prefix + "the unrecognized region '" + f[1] + where};
                const auto code = l.typeNames.Find(f[2]);
                // The name must map to a code and that code to an ID; a miss at either step gives
                // the same message.
                const auto type = code ? l.typeCodes.Find(*code) : std::nullopt;
                if (!type)
                    throw ImportStop{prefix + "the unrecognized ProbabilisticTransitionType_Name '" + f[2] + where};
                const int32_t from = ClassID(l, f[3], f[4], false, row, k);
                const int32_t to = ClassID(l, f[5], f[6], true, row, k);
                // The values follow AddRecord's order, not the file's order. For example,
                // Probability (column 12) comes eighth, after MinAge and MaxAge. Probability and
                // Proportion go through Val without the field tracking, so a failure there carries
                // no column name.
                db.AddRecord(table,
                             {pvtID, *region, *type, from, to, whole(f, 7), whole(f, 8), textio::Val(f[11]),
                              whole(f, 9), whole(f, 13), f[14] == "TRUE", textio::Val(f[12]), whole(f, 10),
                              whole(f, 15)},
                             true);
            } else {
                const int32_t from = ClassID(l, f[1], f[2], false, row, k);
                const int32_t to = ClassID(l, f[3], f[4], true, row, k);
                db.AddRecord(table, {pvtID, from, to, whole(f, 5), whole(f, 6)}, true);
            }
            ++row;
        }
        // Reached only when every row has been added.
        db.CommtTrans();
    } catch (const ImportStop& s) {
        db.RollbckTrans();
        MsgBox(s.text, mb::Exclamation, errorTitle);
        return false;
    } catch (const std::exception& e) {
        db.RollbckTrans();
        std::string text = e.what();
        // A failure after the header adds its place: the file, the row, the KelvoError number (0
        // for other errors), and the field text with its column when a conversion failed.
        if (inRows) {
            const auto* ke = dynamic_cast<const KelvoError*>(&e);
            text += "\r\n\r\n" + FailurePlace(path, row, ke ? ke->number : 0L, fieldText,
                                                field ? "'" + k.columns[*field] + "'" : std::string());
        }
        MsgBox(text, mb::Exclamation, errorTitle);
        return false;
    }
    // For example, three data rows leave row at 5, so the message reports 3.
    MsgBox("Successfully imported " + std::to_string(row - 2) + " " + k.word + " Transitions into project '" + name +
               "'.",
           mb::Information, std::string("Import ") + k.word + " Transitions Complete.");
    return true;
}

// The checks every transition command makes first; true to go on.
bool MayProceed() {
    // Any open Class Properties window stops the command; otherwise the save-changes prompt
    // decides.
    if (textFileHooks().ClassPropertiesWindowCount() >= 1) {
        MsgBox("Please close all Class Properties forms before proceeding.", mb::Exclamation);
        return false;
    }
    return PromptSaveChanges();
}

// An import writes into the database under the project, which is closed
// first: its windows and its diagram with it.
bool MayProceedClosing() {
    // With no Class Properties windows open, the project windows are first asked whether they may
    // close. With one open, MayProceed shows its message and refuses. Only after both checks pass
    // are the windows and the diagram closed.
    if (textFileHooks().ClassPropertiesWindowCount() < 1 && !ProjectWindowsAllow(ProjectChange::Closed)) return false;
    if (!MayProceed()) return false;
    CloseProjectWindows(ProjectChange::Closed);
    projectWindows().DiagramFormUnload();
    return true;
}

// The operation's result is not used here, because each operation has already shown its own
// outcome.
void RunBusy(bool (*operation)()) {
    storeWindows().SetBusyPointer(true);
    operation();
    storeWindows().SetBusyPointer(false);
}

}  // namespace

// Each call returns a copy of the column list.
std::vector<std::string> GetProbTransCSVColNames() { return ProbKind().columns; }
std::vector<std::string> GetDetTransCSVColNames() { return DetKind().columns; }

bool ExportProbTransitionsCSV() { return ExportCSV(ProbKind()); }
bool ExportDetTransitionsCSV() { return ExportCSV(DetKind()); }
bool ImportProbTransitionsCSV() { return ImportCSV(ProbKind()); }
bool ImportDetTransitionsCSV() { return ImportCSV(DetKind()); }

void MenuFileExportTransProb_Click() {
    if (MayProceed()) RunBusy(ExportProbTransitionsCSV);
}

void MenuFileExportTransDeterm_Click() {
    if (MayProceed()) RunBusy(ExportDetTransitionsCSV);
}

void MenuFileImportTransProb_Click() {
    if (MayProceedClosing()) RunBusy(ImportProbTransitionsCSV);
}

void MenuFileImportTransDeterm_Click() {
    if (MayProceedClosing()) RunBusy(ImportDetTransitionsCSV);
}
