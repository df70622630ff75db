#include "multipliers/landscape/LCFFile.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/SelectDatabase.h"
#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "formats/LFMFile.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "sim/multiplier_files.h"
#include "store/CProject.h"

namespace landscape {

namespace {

const char* const kFilter = "LCF files (*.LCF)|*.LCF|All files (*.*)|*.*";
const char* const kKind = "landscape condition (.LCF)";

struct UnknownCode {
    std::string code;
};

// Least bytes of a definition record: eight fields, each ended by a
// separator. Bounds the variable count by what the file can hold.
constexpr std::size_t kDefinitionBytes = 8;

// Fields 4..7 of a definition are the percent breakpoints 1..4.
bool IsBreakpointField(int f) { return f >= 4 && f <= 7; }

void ReadDefinitions(textio::TextReader& in, MArray<Variant, 2>& Defs, LCFWorking& w) {
    const Model& m = model();
    const NumericAttributeNames attrs = ProjectNumericAttributes();
    const int n = in.InputCount(static_cast<long long>(in.BytesLeft() / kDefinitionBytes));
    w.links.Redim(n, 0);
    w.typeLCF.Redim(m.gNumTransTypes);
    Defs.Redim(n, 9);
    for (int v = 1; v <= n; ++v) {
        int K = 0;
        for (int f = 1; f <= 8; ++f) {
            const std::string field = in.InputText();
            // A type is linked to one variable at most.
            if (f == 8) K = textio::CountValue(field, m.gNumTransTypes, in.LineNumber());
            if (f == 1 || f == 2) {
                Defs(v, f) = Variant(field);
                continue;
            }
            const double value = textio::Val(field);
            // The file holds 0 for a breakpoint left empty: it stays empty.
            Defs(v, f) = IsBreakpointField(f) && value == 0 ? Variant() : Variant(value);
        }
        const std::string& attr = Defs(v, 2).text();
        for (std::size_t i = 0; i < attrs.names.size(); ++i) {
            if (attrs.names[i] != attr) continue;
            Defs(v, 2) = attrs.categoricals + static_cast<int>(i);
            break;
        }
        // The codes first: a count the file does not back ends the reading
        // before the table grows to it.
        std::vector<int16_t> types;
        for (int j = 1; j <= K; ++j) {
            const std::string code = in.InputText();
            const int16_t number = GetTransTypeNumber(code);
            if (number < 0) throw UnknownCode{code};
            types.push_back(m.gTransTypeIndex.at(number));
        }
        if (K > w.links.UBound(2)) w.links.RedimPreserve(n, K);
        w.links(v, 0) = K;
        for (int j = 1; j <= K; ++j) {
            const int16_t t = types[static_cast<std::size_t>(j - 1)];
            w.links(v, j) = t;
            w.typeLCF.at(t) = static_cast<int16_t>(v);
        }
    }
}

}  // namespace

NumericAttributeNames ProjectNumericAttributes() {
    NumericAttributeNames out;
    const auto& project = gProject();
    if (!project) return out;
    out.categoricals = project->AttrCategoricals()->Count();
    const CAttrs& numerics = *project->AttrNumerics();
    for (int32_t i = 1; i <= numerics.Count(); ++i) out.names.push_back(numerics.Item(i)->Name());
    return out;
}

void ReadLCFFile(MArray<Variant, 2>& Defs, bool& Ok, LCFWorking& work) {
    Model& m = model();
    Ok = false;
    const std::string named = m.gProjectFiles.at(9);
    // A batch cannot ask for a file that is not where the project says: the
    // reading below fails on it.
    const bool asNamed = m.gBulkLoad && (FileExists(named) || runSettings().gBatchRunning);
    std::string path = named;
    if (!asNamed) {
        // A load says which file it could not find before it asks for another.
        if (m.gBulkLoad)
            ReportMultiplierFile("The LCF file " + named + " does not exist.\r\n\r\nChoose another file or file location.",
                                 mb::OKOnly | mb::Exclamation, "LCF ERROR", {kKind, named},
                                 KelvoError(kelvo_err::FileNotFound, "ReadLCFFile", "File not found"));
        FileDialogRequest req;
        req.filter = kFilter;
        req.title = "Load LCF Information As";
        req.fileName = textFiles().gFileBaseName + ".LCF";
        path = host().files->ShowOpen(req);
        if (path.empty()) return;
    }
    // A failure counts against the file the project names: a load keeps
    // naming it, also when the file chosen in its place is refused.
    const std::string& place = m.gBulkLoad ? named : path;
    std::optional<textio::TextReader> in;
    const auto line = [&] { return in ? in->LineNumber() : 0; };
    try {
        in.emplace(textio::TextReader::FromFile(path));
        ReadDefinitions(*in, Defs, work);
        Ok = true;
    } catch (const UnknownCode& u) {
        ReportMultiplierFile("\r\nThe following disturbance found in " + path + " is not listed in DISTCODE.TXT.\r\n\r\n"
                             "     Disturbance number\r\n     " + u.code +
                                 "\r\n\r\nPlease fix the files and import the project again.",
                             mb::OKOnly | mb::Exclamation, "LCF ERROR", {kKind, place, line(), u.code},
                             KelvoError(ErrUnknownDistCode, "ReadLCFFile", "Unknown transition type code"));
        return;
    } catch (const KelvoError& e) {
        ReportMultiplierFile("Error occurred while loading file " + path + "\r\n" + e.description + "(" +
                                 std::to_string(e.number) + ")",
                             mb::OKOnly | mb::Exclamation, "LCF ERROR", {kKind, place, line()}, e);
        return;
    }
    // A file chosen is the project's once it is read; chosen in place of the
    // one a load could not find, it is the user's change, for a save to keep.
    m.gProjectFiles.at(9) = path;
    if (m.gBulkLoad && path != named) statusStrip().SetModified(true);
}

void WriteLCFLines(textio::TextWriter& out, const std::vector<LCFGridRow>& rows,
                   const MArray<int16_t, 2>& links) {
    const Model& m = model();
    out.Int(static_cast<long long>(rows.size())).EndLine();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LCFGridRow& row = rows[i];
        out.Quoted(row[1]).Raw(',').Quoted(row[2]);
        for (int c = 3; c <= 8; ++c) out.Raw(',').Raw(textio::CStrDouble(textio::Val(row[static_cast<std::size_t>(c)])));
        out.EndLine();
        const int v = static_cast<int>(i) + 1;
        const int K = static_cast<int>(textio::Val(row[8]));
        for (int j = 1; j <= K; ++j) {
            const int t = links.at(v, j);
            out.Text(GetTransTypeCode(m.gTypeCodeByIndex.at(t))).EndLine();
        }
    }
}

void SaveLCFFile(const std::vector<LCFGridRow>& rows, const MArray<int16_t, 2>& links) {
    Model& m = model();
    FileDialogRequest req;
    req.filter = kFilter;
    req.title = "Save LCF Information As";
    req.fileName = textFiles().gFileBaseName + ".LCF";
    try {
        const std::string path = PromptSavePath(req);
        if (path.empty()) return;
        m.gProjectFiles.at(9) = path;
        textio::TextWriter out;
        out.Open(path);
        WriteLCFLines(out, rows, links);
        out.Close();
    } catch (const KelvoError&) {
        MsgBox("Error occurred while saving file", mb::OKOnly, "LCF ERROR");
    }
}

namespace {

// Definitions, then multipliers; false when a file failed.
bool OpenFeedbackFiles() {
    Model& m = model();
    const char* stage = "Error occured before information from LCF files was loaded.";
    const char* kind = kKind;
    try {
        if (!(m.gBulkLoad && m.gProjectFiles.at(9).empty())) {
            LCFWorking work;
            MArray<Variant, 2> defs;
            bool ok = false;
            ReadLCFFile(defs, ok, work);
            if (!ok) return false;
            stage = "Error occured while allocating loaded information from LCF parameters file";
            const int n = defs.UBound(1);
            m.gLCFLinkTable.Redim(work.links.UBound(1), work.links.UBound(2));
            m.gLCFDefs.Redim(n, 8);
            for (int v = 1; v <= n; ++v) {
                for (int f = 1; f <= 8; ++f) m.gLCFDefs(v, f) = defs(v, f);
                const int K = textio::CInt(m.gLCFDefs(v, 8).toNumber());
                for (int j = 0; j <= K; ++j) m.gLCFLinkTable.at(v, j) = work.links.at(v, j);
            }
            m.gTypeLCF.Redim(m.gNumTransTypes);
            for (int t = 1; t <= m.gNumTransTypes; ++t) m.gTypeLCF(t) = work.typeLCF.at(t);
        }
        if (!(m.gBulkLoad && m.gProjectFiles.at(10).empty())) {
            stage = "Error occured while allocating loaded information from LCF multipliers file";
            kind = "landscape feedback multiplier (.LFM)";
            MArray<Variant, 2> mults(m.gNumTransTypes, 6);
            bool ok = false;
            sim::FeedbackFiles given;
            ReadLFMFile(mults, ok, &given);
            if (!ok) return false;
            for (int t = 1; t <= m.gNumTransTypes; ++t)
                for (int b = 1; b <= 6; ++b) m.gLFMults.at(t, b) = mults(t, b);
            sim::landscapeState().gLFMultsFiles = std::move(given);
        }
        return true;
    } catch (const KelvoError& e) {
        ReportMultiplierFile(stage, mb::OKOnly, "LCF ERROR", {kind, m.gProjectFiles.at(kind == kKind ? 9 : 10), -1}, e);
    }
    return false;
}

}  // namespace

void MenuVarLCFOpen_Click() { MultiplierFileOutcome(OpenFeedbackFiles); }

}  // namespace landscape
