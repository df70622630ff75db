#include "formats/AttributeFiles.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "attributes/CAttrs.h"
#include "core/NameCharacters.h"
#include "core/TextFileContext.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "formats/AttributeFileParts.h"
#include "formats/DescriptorFiles.h"
#include "formats/DescriptorTextRule.h"
#include "formats/PathwaySets.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/staged_files.h"
#include "platform/textio.h"
#include "store/CProject.h"

using namespace attfile;

namespace {

namespace fs = std::filesystem;

constexpr const char* kSaveError = "Error occurred while saving Attribute files.";

const char* const kKindTexts[] = {"Level/group", "Numerical", "Text filename", "Picture filename"};

Layout GetLayout(const CProject& project) {
    Layout l;
    project.GetAttrArrays(l.maxIndex, l.kinds, l.names, l.units, l.classValues, l.categories, l.texts);
    for (const auto* set : {project.AttrCategoricals().get(), project.AttrNumerics().get(),
                            project.AttrText().get(), project.AttrPictures().get()})
        for (const auto& attr : *set) l.attrs.push_back(attr);
    return l;
}

void WritePrefix(textio::TextWriter& out, int pvt, int count) {
    out.Raw(textio::StrInt(pvt)).Raw(',').Raw(textio::StrInt(count)).Raw(',');
}

// A text in quotes, as the reader gives it back; one it would not is not
// written (the values the windows and the reader take all are).
void WriteQuoted(textio::TextWriter& out, const std::string& text) {
    if (!textio::QuotedFieldCarries(text))
        throw KelvoError(textio::kInvalidProcedureCall, "SaveAttributeFile", "A text the file cannot carry");
    out.Quoted(text);
}

void WriteQuotedList(textio::TextWriter& out, const std::vector<std::string>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out.Raw(", ");
        WriteQuoted(out, items[i]);
    }
    out.EndLine();
}

// A class code as the class lines write it: as a number, or as it stands
// where the number would read back as another code ("1PP", "1E3", "0100").
std::string CodeField(const std::string& code) {
    const std::string number = textio::StrDouble(textio::Val(code));
    return Trim(number) == code ? number : code;
}

void WriteAttributeFile(const Layout& l, const std::string& path, std::vector<DescriptorPlan>& plans) {
    const Model& m = model();
    const int n = l.Count();
    const int pvt = CurrentPVTNumber();
    textio::TextWriter out;
    out.Open(path);
    for (auto& plan : plans)
        if (!plan.written.empty()) {
            plan.out = std::make_unique<textio::TextWriter>();
            plan.out->Open(plan.written);
        }

    WritePrefix(out, pvt, n);
    WriteQuotedList(out, std::vector<std::string>(l.names.begin(), l.names.end()));
    WritePrefix(out, pvt, n);
    std::vector<std::string> kinds;
    for (int k = 0; k < n; ++k) kinds.push_back(kKindTexts[std::clamp(l.kinds(k), 0, 3)]);
    WriteQuotedList(out, kinds);
    WritePrefix(out, pvt, n);
    WriteQuotedList(out, std::vector<std::string>(l.units.begin(), l.units.end()));

    const int p = m.gCurPVT;
    for (int c = 0; c <= Classes(); ++c) {
        if (!ClassExists(c)) continue;
        const std::string code = CodeField(ClassCodeOf(p, c));
        out.Raw(textio::StrInt(pvt)).Raw(',').Raw(code).Raw(',');
        for (int k = 0; k < n; ++k) {
            if (k > 0) out.Raw(", ");
            switch (l.kinds(k)) {
            case Numerical: out.Raw(textio::StrDouble(textio::Val(l.classValues(c, k).toText()))); break;
            case TextFile:
                WriteQuoted(out, Trim(plans[static_cast<std::size_t>(k)].named[static_cast<std::size_t>(c)]));
                break;
            default: WriteQuoted(out, Trim(l.classValues(c, k).toText())); break;
            }
        }
        out.EndLine();
        for (int k = 0; k < n; ++k) {
            const auto& plan = plans[static_cast<std::size_t>(k)];
            if (!plan.out) continue;
            for (int s = 0; s <= l.texts.UBound(2); ++s) {
                const std::string& text = l.texts(c, s, k);
                if (text.empty()) continue;
                plan.out->Raw(textio::StrInt(pvt)).Raw(',').Raw(code).Int(s).EndLine();
                WriteDescriptorText(*plan.out, text);
            }
        }
    }
    out.Close();
    for (auto& plan : plans)
        if (plan.out) plan.out->Close();
}

// The descriptor question of attribute k, naming the classes to which a No
// would not give back the text they hold (lost, or gained from a file).
std::string DescriptorQuestion(const Layout& l, int k, const std::vector<int>& notKept) {
    std::string q = "Do you also wish to save the text descriptors for the attribute:\n\"" + l.names(k) + "\" ?";
    if (notKept.empty()) return q;
    q += "\n\nIf not, the next load will not give these classes the texts they hold now:";
    for (std::size_t i = 0; i < notKept.size(); ++i)
        q += (i > 0 ? ", " : " ") + NumberToLetters(static_cast<int16_t>(notKept[i])) + " (" +
             ClassCodeOf(model().gCurPVT, notKept[i]) + ")";
    return q;
}

// The refusal of a file that another file of the save already is.
std::string OwnedFileMessage(const std::string& file, const std::string& whose) {
    return "The file:\n" + file + "\n" + whose + "\n\nPlease choose another file.";
}

constexpr int kFree = -2;
constexpr int kTheAttributeFile = -1;

// Whose file of this save matches: the attribute file, another text
// attribute whose plan writes the file or names it in its class lines (a
// plan not yet answered counts as the No's, which keeps the files it names),
// else kFree.
int OwnerOf(const Layout& l, const std::vector<DescriptorPlan>& plans, int k, const std::string& attPath,
            const std::function<bool(const std::string&)>& matches) {
    if (matches(attPath)) return kTheAttributeFile;
    for (int j = 0; j < l.Count(); ++j) {
        if (j == k || l.kinds(j) != TextFile) continue;
        const auto& plan = plans[static_cast<std::size_t>(j)];
        if (!plan.written.empty() && matches(plan.written)) return j;
        for (const std::string& file : plan.named)
            if (!file.empty() && matches(file)) return j;
    }
    return kFree;
}

// The descriptor file proposed to attribute k: the base name's, else the
// first of <base>2.DES, <base>3.DES, ... that no other file of this save is
// named. The dialog puts a bare name into the folder it shows, so only the
// names are compared.
std::string ProposedDescriptorFile(const Layout& l, const std::vector<DescriptorPlan>& plans, int k,
                                   const std::string& attPath) {
    const std::string base = textFiles().gFileBaseName;
    for (int i = 1;; ++i) {
        const std::string name = base + (i > 1 ? std::to_string(i) : std::string()) + ".DES";
        const fs::path own = fs::path(name).filename();
        if (OwnerOf(l, plans, k, attPath, [&](const std::string& f) { return fs::path(f).filename() == own; }) == kFree)
            return name;
    }
}

// Why attribute k cannot write its descriptors into this file: the class
// lines could not carry its name, or it is another file of this save; ""
// when it can.
std::string DescriptorFileRefusal(const Layout& l, const std::vector<DescriptorPlan>& plans, int k,
                                  const std::string& attPath, const std::string& file) {
    if (std::string refusal = FileNameRefusal(file, "A descriptor file name"); !refusal.empty()) return refusal;
    const int owner = OwnerOf(l, plans, k, attPath, [&](const std::string& f) { return SameFile(f, file); });
    if (owner == kFree) return std::string();
    return OwnedFileMessage(file, owner == kTheAttributeFile
                                      ? "is the attribute file being saved."
                                      : "is the descriptor file of the attribute:\n\"" + l.names(owner) + "\"");
}

// Why the attribute file cannot be written over this file: a text
// attribute names it as a descriptor file, whose texts it would replace;
// "" when it can.
std::string AttributeFileRefusal(const Layout& l, const std::string& file) {
    for (int k = 0; k < l.Count(); ++k) {
        if (l.kinds(k) != TextFile) continue;
        const CAttr& attr = *l.attrs[static_cast<std::size_t>(k)];
        bool named = !attr.Description().empty() && SameFile(attr.Description(), file);
        for (const auto& v : attr.Values())
            named = named || (!v->DescriptorFile().empty() && SameFile(v->DescriptorFile(), file));
        if (named) return OwnedFileMessage(file, "is the descriptor file of the attribute:\n\"" + l.names(k) + "\"");
    }
    return std::string();
}

// Asks, for every text-file attribute in turn, whether its descriptors are
// written, and where. No two attributes share a file: a file another
// attribute writes or keeps, or the attribute file, is refused, and each
// attribute's plan for a No is made before the first question, so that no
// Yes writes over a file a later No keeps. False when the user cancels.
bool ChooseDescriptorFiles(const Layout& l, const std::string& attPath, std::vector<DescriptorPlan>& plans) {
    plans.resize(static_cast<std::size_t>(l.Count()));
    for (int k = 0; k < l.Count(); ++k)
        if (l.kinds(k) == TextFile) plans[static_cast<std::size_t>(k)] = KeepPlan(l, k);
    for (int k = 0; k < l.Count(); ++k) {
        if (l.kinds(k) != TextFile) continue;
        auto& plan = plans[static_cast<std::size_t>(k)];
        const int answer = MsgBox(DescriptorQuestion(l, k, plan.notKept), mb::YesNoCancel, "Query");
        if (answer == mb::Cancel) return false;
        if (answer != mb::Yes) continue;
        FileDialogRequest req;
        req.filter = "Descriptor files (*.DES)|*.DES|All files (*.*)|*.*";
        req.title = "Save Descriptor Text As";
        req.fileName = ProposedDescriptorFile(l, plans, k, attPath);
        const std::string chosen = PromptSavePath(
            req, [&](const std::string& file) { return DescriptorFileRefusal(l, plans, k, attPath, file); });
        if (chosen.empty()) return false;
        plan = WritePlan(l, k, chosen);
    }
    return true;
}

}  // namespace

AttributeFilesWrite SaveAttributeFile(bool& askName, std::string& folder) {
    Model& m = model();
    TextFileState& tf = textFiles();
    try {
        const Layout layout = GetLayout(Project());
        std::string path;
        if (folder.empty() || askName) {
            FileDialogRequest req;
            req.filter = kAttFilter;
            req.title = "Save Attribute File As";
            req.fileName = m.gAttFileName.empty() ? tf.gFileBaseName + ".ATT" : m.gAttFileName;
            path = PromptSavePath(req, [&](const std::string& file) { return AttributeFileRefusal(layout, file); });
            if (path.empty()) return AttributeFilesWrite::Cancelled;
        } else {
            path = PathInFolder(folder, m.gProjectName + ".ATT");
        }
        std::vector<DescriptorPlan> plans;
        if (!ChooseDescriptorFiles(layout, path, plans)) return AttributeFilesWrite::Cancelled;
        {
            // The files are put in place together once all are whole; an
            // export that stages its files already puts them in place with
            // its own.
            std::optional<textio::StagedFiles> staged;
            if (!textio::StagedFiles::Current()) staged.emplace();
            WriteAttributeFile(layout, path, plans);
            if (staged) staged->Commit();
        }
        // Only files written whole become the project's.
        m.gAttFileName = path;
        bool whole = true;
        for (std::size_t k = 0; k < plans.size(); ++k) {
            whole = whole && plans[k].notKept.empty();
            const auto& named = plans[k].named;
            if (plans[k].written.empty() || std::all_of(named.begin(), named.end(), [](const auto& f) { return f.empty(); }))
                continue;
            CAttr& attr = *layout.attrs[k];
            attr.Description(plans[k].written);
            for (const auto& v : attr.Values())
                if (!v->Text().empty()) v->DescriptorFile(plans[k].written);
        }
        // Texts left in no file are still to be saved.
        tf.gAttributesChanged = !whole;
        return AttributeFilesWrite::Written;
    } catch (const KelvoError&) {
        MsgBox(kSaveError, mb::OKOnly, "ERROR");
        return AttributeFilesWrite::Failed;
    }
}

DescriptorFileNames::DescriptorFileNames() {
    if (!gProject()) return;
    for (const auto& attr : *gProject()->AttrText()) {
        attrs_.emplace_back(attr, attr->Description());
        for (const auto& v : attr->Values()) values_.emplace_back(v, v->DescriptorFile());
    }
}

void DescriptorFileNames::Restore() const {
    for (const auto& [attr, file] : attrs_) attr->Description(file);
    for (const auto& [v, file] : values_) v->DescriptorFile(file);
}

void MenuFileExportAttrs_Click() {
    // Only a save writes a file of no attribute (so that the project's old
    // file cannot bring deleted attributes back); an export of none is refused.
    if (GetLayout(Project()).Count() == 0) {
        MsgBox(kSaveError, mb::OKOnly, "ERROR");
        return;
    }
    TextFileState& tf = textFiles();
    bool ask = tf.gAttFileSaveAs;
    std::string folder = tf.gExportFolder;
    SaveAttributeFile(ask, folder);
}
