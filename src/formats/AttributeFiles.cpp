#include "formats/AttributeFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "attributes/CAttrs.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "formats/PathwaySets.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "store/CProject.h"

namespace {

constexpr char LF = '\n';
constexpr const char* CRLF = "\r\n";
constexpr const char* kReadTitle = "ERROR: Attribute file";
constexpr const char* kSaveError = "Error occurred while saving Attribute files.";
constexpr const char* kAttFilter = "Attribute files (*.ATT)|*.ATT|All files (*.*)|*.*";

enum AttributeKind { Categorical = 0, Numerical = 1, TextFile = 2, PictureFile = 3, Calculated = 4, Other = 5 };

const char* const kKindTexts[] = {"Level/group", "Numerical", "Text filename", "Picture filename"};

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::string Lower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

int ClassifyKind(const std::string& field) {
    const std::string f = Lower(Trim(field));
    const auto has = [&](const char* word) { return f.find(word) != std::string::npos; };
    if (has("level") || has("group") || has("class")) return Categorical;
    if (has("number") || has("value") || has("numerical")) return Numerical;
    if (has("text")) return TextFile;
    if (has("picture")) return PictureFile;
    if (has("calcul")) return Calculated;
    return Other;
}

int CurrentPVTNumber() {
    const Model& m = model();
    return m.gPVTNumbers.InRange(m.gCurPVT) ? m.gPVTNumbers(m.gCurPVT) : 0;
}

CProject& Project() {
    EnsureProject();
    return *gProject();
}

// ---- writing ------------------------------------------------------------------

struct Layout {
    int16_t maxIndex = -1;
    MArray<int32_t, 1> kinds;
    MArray<std::string, 1> names, units;
    MArray<Variant, 2> classValues;
    MArray<std::string, 2> categories;
    MArray<std::string, 3> texts;  // (class, slot, attribute)
    std::vector<std::shared_ptr<CAttr>> attrs;  // by attribute index

    int Count() const { return maxIndex + 1; }
};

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

void WriteQuotedList(textio::TextWriter& out, const std::vector<std::string>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out.Raw(", ");
        out.Quoted(items[i]);
    }
    out.EndLine();
}

// A class code as the class lines write it: as a number, or as it stands
// where the number would read back as another code ("1PP", "1E3", "0100").
std::string CodeField(const std::string& code) {
    const std::string number = textio::StrDouble(textio::Val(code));
    return Trim(number) == code ? number : code;
}

// The descriptor file name of a text-file attribute at class c: its
// Description at the classes it has a value for.
std::string TextFileField(const CAttr& attr, int c) {
    for (const auto& v : attr.Values())
        if (v->StateClassID() == c) return attr.Description();
    return {};
}

bool HasDescriptiveText(const Layout& l, int c, int k) {
    for (int s = 0; s <= l.texts.UBound(2); ++s)
        if (!l.texts(c, s, k).empty()) return true;
    return false;
}

struct DescriptorFile {
    std::string path;
    std::unique_ptr<textio::TextWriter> out;
};

bool WriteAttributeFile(const Layout& l, const std::string& path, std::vector<DescriptorFile>& des) {
    const Model& m = model();
    const int n = l.Count();
    const int pvt = CurrentPVTNumber();
    textio::TextWriter out;
    out.Open(path);

    WritePrefix(out, pvt, n);
    WriteQuotedList(out, std::vector<std::string>(l.names.begin(), l.names.end()));

    WritePrefix(out, pvt, n);
    des.resize(static_cast<std::size_t>(n));
    std::vector<std::string> kinds;
    for (int k = 0; k < n; ++k) {
        kinds.push_back(kKindTexts[std::clamp(l.kinds(k), 0, 3)]);
        if (l.kinds(k) != TextFile) continue;
        if (MsgBox("Do you also wish to save the text descriptors for the attribute:\n\"" + l.names(k) + "\" ?",
                   mb::YesNoCancel, "Query") != mb::Yes)
            continue;
        FileDialogRequest req;
        req.filter = "Descriptor files (*.DES)|*.DES|All files (*.*)|*.*";
        req.title = "Save Descriptor Text As";
        req.fileName = textFiles().gFileBaseName + ".DES";
        const std::string chosen = PromptSavePath(req);
        if (chosen.empty()) continue;
        auto& d = des[static_cast<std::size_t>(k)];
        d.path = chosen;
        d.out = std::make_unique<textio::TextWriter>();
        d.out->Open(chosen);
    }
    WriteQuotedList(out, kinds);

    WritePrefix(out, pvt, n);
    WriteQuotedList(out, std::vector<std::string>(l.units.begin(), l.units.end()));

    const int p = m.gCurPVT;
    const int classes = std::clamp<int>(m.gNumClasses, 0, MaxClassSlots);
    for (int c = 0; c <= classes; ++c) {
        if (m.gClassCover(p, c) <= 0) continue;
        const std::string code = CodeField(ClassCodeOf(p, c));
        out.Raw(textio::StrInt(pvt)).Raw(',').Raw(code).Raw(',');
        for (int k = 0; k < n; ++k) {
            if (k > 0) out.Raw(", ");
            const auto& d = des[static_cast<std::size_t>(k)];
            switch (l.kinds(k)) {
            case Numerical: out.Raw(textio::StrDouble(textio::Val(l.classValues(c, k).toText()))); break;
            case TextFile:
                out.Quoted(Trim(d.out && HasDescriptiveText(l, c, k) ? d.path
                                                                       : TextFileField(*l.attrs[static_cast<std::size_t>(k)], c)));
                break;
            default: out.Quoted(Trim(l.classValues(c, k).toText())); break;
            }
        }
        out.EndLine();
        for (int k = 0; k < n; ++k) {
            const auto& d = des[static_cast<std::size_t>(k)];
            if (!d.out) continue;
            for (int s = 0; s <= l.texts.UBound(2); ++s) {
                const std::string& text = l.texts(c, s, k);
                if (text.empty()) continue;
                d.out->Raw(textio::StrInt(pvt)).Raw(',').Raw(code).Int(s).EndLine();
                d.out->Quoted(text).EndLine();
            }
        }
    }
    out.Close();
    for (auto& d : des)
        if (d.out) d.out->Close();
    return true;
}

// ---- reading ------------------------------------------------------------------

enum class ReadStage { BeforeOpen, Open, Closed };

struct AttrReadFailure {
    std::string message;
};

struct FileAttribute {
    std::string name, units;
    int kind = Other;
};

// Rows exist only for the classes the files give values or texts for, so
// what is held grows with the files, not with classes x attributes.
struct AttributeRead {
    int pvt = 0;
    std::vector<FileAttribute> attrs;
    // Class slot -> value per attribute; a row is the class line received.
    std::map<int, std::vector<std::string>> values;
    // (class slot, attribute) -> descriptive text per text slot 0..textSlots.
    std::map<std::pair<int, int>, std::vector<std::string>> texts;
    int textSlots = 0;

    std::string* Value(int c, int k) {
        const auto it = values.find(c);
        return it == values.end() ? nullptr : &it->second[static_cast<std::size_t>(k)];
    }
    std::string& Text(int c, int s, int k) {
        auto& slots = texts[{c, k}];
        if (slots.empty()) slots.resize(static_cast<std::size_t>(textSlots) + 1);
        return slots[static_cast<std::size_t>(s)];
    }
};

// The class slot of set p with the cover type and stage of the class that
// has this code in the state-class table; 0 when the set has none, -1 when
// the code is unknown.
int ClassOfCode(int p, const std::string& code) {
    const Model& m = model();
    const int16_t number = ClassNumberOfCode(code);
    if (number == -1) return -1;
    const int16_t row = FindStateClass(number, "");
    if (row < 0) return -1;
    const int16_t cover = m.gStateClassParts(1, row), stage = m.gStateClassParts(2, row);
    const int classes = std::clamp<int>(m.gNumClasses, 0, MaxClassSlots);
    for (int c = 1; c <= classes; ++c)
        if (m.gClassCover(p, c) == cover && m.gClassStage(p, c) == stage) return c;
    return 0;
}

void DropFields(textio::TextReader& in, int n) {
    for (int k = 0; k < n; ++k) in.InputText();
}

void ReadClassSection(textio::TextReader& in, AttributeRead& r) {
    const Model& m = model();
    const int n = static_cast<int>(r.attrs.size());
    const int fields = std::max(n, 1);  // the empty field of a line without attributes
    int comparison = CurrentPVTNumber();
    int target = m.gCurPVT;
    int unknownSetAnswer = 0;  // 0 not asked, else the answer
    bool suppressCouplet = false;
    while (!in.Eof()) {
        const std::string setField = in.InputText();
        const std::string code = in.InputText();
        if (code == "-9999" || code == "-999") break;
        const int16_t number = ClassNumberOfCode(code);
        if (number == -1) {
            DropFields(in, fields);
            continue;
        }
        const double setNumber = textio::Val(setField);
        if (setNumber != comparison) {
            int slot = 0;
            for (int j = 1; j <= std::clamp<int>(m.ScenarioHeader.NumPVTs, 0, MaxPVTIndex) && slot == 0; ++j)
                if (m.gPVTNumbers(j) == setNumber) slot = j;
            if (slot > 0) {
                target = slot;
            } else {
                if (unknownSetAnswer == 0)
                    unknownSetAnswer = MsgBox(std::string("PVT does not exist in PVT file") + LF +
                                                  "Class attributes: PVT number  " + setField + LF + LF +
                                                  "Press YES to ignore warnings and use attributes anyways, or N0 "
                                                  "to only accept information from matching PVTs.",
                                              mb::YesNo, "Warning");
                if (unknownSetAnswer != mb::Yes) {
                    in.LineInput();
                    continue;
                }
                target = m.gCurPVT;
            }
        }
        const int c = ClassOfCode(target, code);
        if (c <= 0) {
            if (!suppressCouplet) {
                const int16_t row = FindStateClass(number, "");
                const bool suppress =
                    MsgBox(std::string("Class (couplet) in attributes file does not exist in PVT file") + LF +
                               "Cover Type ID  " + std::to_string(row > 0 ? m.gStateClassParts(1, row) : 0) + LF +
                               "Structural Stage  " + std::to_string(row > 0 ? m.gStateClassParts(2, row) : 0) +
                               LF + LF + "Do you want to suppress all further messages of this sort?",
                           mb::YesNo, "Warning") == mb::Yes;
                suppressCouplet = suppress;
            }
            DropFields(in, fields);
            continue;
        }
        comparison = m.gPVTNumbers(target);
        if (n == 0) DropFields(in, 1);
        std::vector<std::string> row(static_cast<std::size_t>(n));
        for (auto& value : row) value = Trim(in.InputText());
        if (n > 0) r.values[c] = std::move(row);
    }
}

int TextSlot(int slot) {
    const Model& m = model();
    if (slot <= 3) return std::max(slot, 0);
    if (slot > MaxDistCode) return -1;
    return m.gTransTypeIndex(slot) + 3;
}

void AppendText(std::string& to, const std::string& piece) { to += to.empty() ? piece : " " + piece; }

// One descriptor file: records of a header (set number, class code and text
// slot) and the class's text.
void ReadDescriptorFile(const std::string& path, int k, AttributeRead& r) {
    const Model& m = model();
    const int pvt = CurrentPVTNumber();
    auto in = textio::TextReader::FromFile(path);
    int recordClass = 0, recordSlot = -1;
    while (!in.Eof()) {
        const std::string field = in.InputText();
        if (Trim(field).empty()) break;
        if (textio::Val(field) == pvt) {
            std::string rest = Trim(in.InputText());
            const auto blank = rest.find(' ');
            const std::string code = blank == std::string::npos ? rest : rest.substr(0, blank);
            const int slot = blank == std::string::npos ? 0 : static_cast<int>(textio::Val(rest.substr(blank)));
            if (ClassNumberOfCode(code) == -1)
                throw AttrReadFailure{std::string(CRLF) + "The following class found in " + model().gAttFileName +
                                      " is not defined." + CRLF + CRLF + "     Class Code" + CRLF + "     " + code +
                                      CRLF + CRLF + "Please fix the files and import the project again."};
            recordClass = std::max(ClassOfCode(m.gCurPVT, code), 0);
            recordSlot = TextSlot(slot);
            if (recordClass > 0 && recordSlot >= 0 && recordSlot <= r.textSlots) {
                const std::string first = in.InputText();
                AppendText(r.Text(recordClass, recordSlot, k), first.empty() ? std::string("\r") : first);
            } else {
                recordClass = 0;
            }
        } else if (textio::Val(field) > 0 && Trim(field).size() < 4) {
            recordClass = 0;
        } else if (recordClass > 0) {
            AppendText(r.Text(recordClass, recordSlot, k), field);
        }
    }
}

bool FileUsable(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0 && !ec;
}

// Reads one descriptor file, asking for another when it is missing or
// empty; false when the user declines to choose one.
bool ReadOneDescriptorFile(std::string& file, int k, AttributeRead& r) {
    if (!FileUsable(file)) {
        MsgBox(std::string("Attribute description file does not exist.") + LF + LF +
                   "Choose another file or file location.",
               mb::OKOnly, "Error");
        FileDialogRequest req;
        req.filter = "Description files (*.Des)|*.DES|Text files (*.Txt)|*.TXT|All files (*.*)|*.*";
        req.title = "Open Description or Text File";
        req.fileName = file;
        const std::string chosen = host().files->ShowOpen(req);
        if (chosen.empty()) return false;
        file = chosen;
    }
    ReadDescriptorFile(file, k, r);
    return true;
}

// Reads the descriptor files the text-file attributes name. False when the
// user declined to choose a replacement for a missing file.
bool ReadDescriptorFiles(AttributeRead& r) {
    const Model& m = model();
    const int classes = std::clamp<int>(m.gNumClasses, 0, MaxClassSlots);
    for (int k = 0; k < static_cast<int>(r.attrs.size()); ++k) {
        if (r.attrs[static_cast<std::size_t>(k)].kind != TextFile) continue;
        std::string last = "none";
        for (int c = 1; c <= classes; ++c) {
            std::string* file = r.Value(c, k);
            if (!file) continue;
            if (!file->empty() && *file != last && !ReadOneDescriptorFile(*file, k, r)) return false;
            if (!file->empty()) last = *file;
            const auto texts = r.texts.find({c, k});
            if (texts != r.texts.end()) texts->second[0] = Trim(texts->second[0]);
        }
    }
    return true;
}

std::string JoinedText(const AttributeRead& r, int c, int k) {
    std::string joined;
    const auto texts = r.texts.find({c, k});
    if (texts == r.texts.end()) return joined;
    for (const std::string& text : texts->second) {
        if (text.empty()) continue;
        joined += text + CRLF;
    }
    if (!joined.empty()) joined.resize(joined.size() - 2);
    return joined;
}

void WarnDuplicates(const CAttrs& attrs, const char* kind) {
    std::vector<std::string> reported;
    for (int i = 1; i <= attrs.Count(); ++i) {
        const std::string& name = attrs.Item(i)->Name();
        if (std::find(reported.begin(), reported.end(), name) != reported.end()) continue;
        for (int j = i + 1; j <= attrs.Count(); ++j) {
            if (attrs.Item(j)->Name() != name) continue;
            MsgBox(std::string("The ") + kind + " attribute '" + name + "' is duplicated. " +
                       "This may cause some confusion later. After reading in the file, please go to the structure "
                       "definition and change one of the names.",
                   mb::Information, "Warning");
            reported.push_back(name);
            break;
        }
    }
}

void BuildAttributes(const AttributeRead& r, bool replace) {
    const Model& m = model();
    CProject& project = Project();
    CAttrs* sets[] = {project.AttrCategoricals().get(), project.AttrNumerics().get(), project.AttrText().get(),
                      project.AttrPictures().get()};
    int32_t offset = 0;
    if (!replace)
        for (CAttrs* set : sets) offset += set->Count();
    // Built whole before the sets are touched: a value that fails to convert
    // leaves the attributes held before.
    std::vector<std::shared_ptr<CAttr>> built[PictureFile + 1];

    const int classes = std::clamp<int>(m.gNumClasses, 0, MaxClassSlots);
    for (int k = 0; k < static_cast<int>(r.attrs.size()); ++k) {
        const FileAttribute& a = r.attrs[static_cast<std::size_t>(k)];
        if (a.kind > PictureFile) continue;
        auto attr = std::make_shared<CAttr>();
        attr->ID(offset + k);
        attr->Name(a.name);
        attr->Units(a.units);
        const auto addValue = [&](int c, double value, std::string text) {
            auto v = std::make_shared<CAttValue>();
            v->ID(c);
            v->StateClassID(c);
            v->value(value);
            v->Text(std::move(text));
            attr->Values().Add(v);
        };
        if (a.kind == TextFile) {
            // The classes that name a descriptor file; the attribute keeps
            // the last file named.
            for (const auto& [c, row] : r.values) {
                const std::string& file = row[static_cast<std::size_t>(k)];
                if (c > classes || file.empty()) continue;
                attr->Description(file);
                addValue(c, 0, JoinedText(r, c, k));
            }
        } else {
            for (const auto& [c, row] : r.values) {
                const std::string& value = row[static_cast<std::size_t>(k)];
                addValue(c, textio::Val(value), value);
            }
        }
        built[a.kind].push_back(std::move(attr));
    }
    for (int kind = Categorical; kind <= PictureFile; ++kind) {
        if (replace) sets[kind]->Clear();
        for (auto& attr : built[kind]) sets[kind]->Add(std::move(attr));
    }
}

}  // namespace

void EnsureProject() {
    if (!gProject()) gProject() = std::make_shared<CProject>();
}

bool SaveAttributeFile(bool& askName, std::string& folder) {
    Model& m = model();
    TextFileState& tf = textFiles();
    std::vector<DescriptorFile> des;
    try {
        const Layout layout = GetLayout(Project());
        std::string path;
        if (folder.empty() || askName) {
            FileDialogRequest req;
            req.filter = kAttFilter;
            req.title = "Save Attribute File As";
            req.fileName = m.gAttFileName.empty() ? tf.gFileBaseName + ".ATT" : m.gAttFileName;
            path = PromptSavePath(req);
            if (path.empty()) return false;
        } else {
            path = PathInFolder(folder, m.gProjectName + ".ATT");
        }
        m.gAttFileName = path;
        WriteAttributeFile(layout, path, des);
        tf.gAttributesChanged = false;
        return true;
    } catch (const KelvoError&) {
        for (auto& d : des)
            if (d.out) d.out.reset();
        MsgBox(kSaveError, mb::OKOnly, "ERROR");
        return false;
    }
}

bool ReadAttributeFile() {
    Model& m = model();
    CProject& project = Project();
    bool replace = true;
    if (!m.gBulkLoad) {
        const int held = project.AttrCategoricals()->Count() + project.AttrNumerics()->Count() +
                         project.AttrText()->Count() + project.AttrPictures()->Count();
        if (held > 0) {
            const int answer = MsgBox("Attributes are already loaded from file: " + m.gAttFileName + LF +
                                          "Press YES to overwrite these attributes, NO to add these to the existing "
                                          "attributes, and CANCEL to stop.",
                                      mb::YesNoCancel, "Attributes");
            if (answer == mb::Cancel) return false;
            replace = answer == mb::Yes;
        }
        FileDialogRequest req;
        req.filter = kAttFilter;
        req.title = "Open Attribute File";
        req.fileName = ".ATT";
        const std::string chosen = host().files->ShowOpen(req);
        if (chosen.empty()) return false;
        m.gAttFileName = chosen;
    }
    const std::string path = m.gAttFileName;

    ReadStage stage = ReadStage::BeforeOpen;
    try {
        // The calculated-attribute section comes first; its failures are this
        // reader's too, so that a project naming a damaged file still loads.
        stage = ReadStage::Open;
        project.LoadAttCalcs(path);
        stage = ReadStage::BeforeOpen;
        AttributeRead r;
        {
            auto in = textio::TextReader::FromFile(path);
            stage = ReadStage::Open;
            r.pvt = textio::CInt(NumberField(in.InputNumberText()));
            // Three header lines follow, each with a field per attribute.
            const int n = in.InputCount(static_cast<long long>(in.BytesLeft() / 3));
            r.attrs.resize(static_cast<std::size_t>(n));
            // Without attributes each line still ends in one empty field.
            if (n == 0) DropFields(in, 1);
            for (auto& a : r.attrs) a.name = in.InputText();
            DropFields(in, n == 0 ? 3 : 2);
            for (auto& a : r.attrs) a.kind = ClassifyKind(in.InputText());
            DropFields(in, n == 0 ? 3 : 2);
            for (auto& a : r.attrs) a.units = in.InputText();
            r.textSlots = m.gNumTransTypes + 3;
            ReadClassSection(in, r);
        }
        stage = ReadStage::Closed;
        if (!ReadDescriptorFiles(r)) return false;
        BuildAttributes(r, replace);
        WarnDuplicates(*project.AttrCategoricals(), "Categorical");
        WarnDuplicates(*project.AttrNumerics(), "Numeric");
    } catch (const AttrReadFailure& f) {
        MsgBox(f.message, mb::Exclamation, kReadTitle);
        return false;
    } catch (const KelvoError& e) {
        std::string message;
        if (stage == ReadStage::Open)
            message = "Error reading initial section of attributes file. Please check filename or structure.";
        else if (stage == ReadStage::Closed)
            message = "Error reading text file.  Please check filename or structure.";
        else if (e.number == kelvo_err::FileNotFound)
            message = "Attribute file not found: " + path;
        MsgBox(message, mb::Exclamation, kReadTitle);
        return false;
    }
    textFileHooks().SetMenuEnabled(m.gProjectID != 0, m.gResultsValid, false);
    return true;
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

void MenuFileImportAttrs_Click() { ReadAttributeFile(); }
