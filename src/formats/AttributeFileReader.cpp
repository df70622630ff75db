#include "formats/AttributeFiles.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "attributes/CAttrs.h"
#include "core/TextFileContext.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "formats/AttributeFileParts.h"
#include "formats/PathwaySets.h"
#include "formats/DescriptorTextRule.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "sim/multiplier_files.h"
#include "store/CProject.h"

using namespace attfile;

namespace {

constexpr const char* kInitialSectionError =
    "Error reading initial section of attributes file. Please check filename or structure.";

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

enum class ReadStage { BeforeOpen, Open, Closed };

// The lines of an attribute file, each read whole. A line whose fields
// cannot be held (a quote never closed, more or fewer fields than
// attributes, a number beyond range) is refused here, naming the file, the
// line and the character, before anything read is used.
class AttributeLines {
public:
    explicit AttributeLines(const std::string& path) : in_(textio::TextReader::FromFile(path)), path_(path) {}

    bool Eof() const { return in_.Eof(); }
    std::size_t BytesLeft() const { return in_.BytesLeft(); }
    int Line() const { return in_.LineNumber(); }
    const std::vector<textio::LineField>& Next() {
        in_.InputLineFields(fields_);
        return fields_;
    }

    [[noreturn]] void Refuse(std::size_t at, const std::string& what) const {
        throw AttrReadFailure{"Line " + std::to_string(in_.LineNumber()) + ", character " +
                              std::to_string(in_.CharacterAt(at)) + " of the attribute file " + path_ + ":" + LF +
                              what + LF + LF + "Nothing was read from the file; please correct it."};
    }

    // The line read last holds `skip` leading fields and then one field for
    // each of n attributes, `of(k)` naming attribute k's ("the name of
    // attribute 1"), `plural` the kind of field ("names"); every quote that
    // opens one of them closes.
    void RequireFields(std::size_t skip, int n, const char* plural, const std::function<std::string(int)>& of) const {
        const auto label = [&](std::size_t i) {
            return i >= skip && i < skip + static_cast<std::size_t>(n) ? of(static_cast<int>(i - skip)) : "a field";
        };
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (!fields_[i].closed)
                Refuse(fields_[i].at, "The double quote that opens " + label(i) +
                                          " is never closed: no double quote after it is followed by a comma or "
                                          "the end of the line.");
        const std::size_t want = skip + static_cast<std::size_t>(n);
        if (fields_.size() > want && n > 0) {
            const std::string more = "The line holds more than its " + std::to_string(n) + " " + plural;
            // A quoted text cut short by a quote and a comma leaves its rest
            // as a field of its own that holds a quote.
            for (std::size_t i = skip + 1; i < fields_.size(); ++i)
                if (fields_[i - 1].quoted && !fields_[i].quoted && fields_[i].text.find('"') != std::string::npos)
                    Refuse(fields_[i - 1].end - 1,
                           more + ": the double quote here is followed by a comma and so ends " + label(i - 1) +
                               ". A text in double quotes cannot hold a double quote followed by a comma.");
            const textio::LineField& extra = fields_[want];
            if (fields_.size() == want + 1 && !extra.quoted && extra.text.empty())
                Refuse(extra.at, "The line ends with a comma after the last of its " + std::to_string(n) + " " +
                                     plural + ".");
            Refuse(extra.at, more + ": another one begins here, after " + label(want - 1) + ".");
        }
        if (fields_.size() < want && !fields_.empty()) {
            const std::string ends = "The line ends after " +
                                     std::to_string(fields_.size() > skip ? fields_.size() - skip : 0) + " of its " +
                                     std::to_string(n) + " " + plural;
            // A quote that no quote closes before the next comma takes the
            // fields after it into one text.
            for (std::size_t i = skip; i < fields_.size(); ++i)
                if (fields_[i].quoted && fields_[i].text.find(',') != std::string::npos)
                    Refuse(fields_[i].at, ends + ": the double quote here opens " + label(i) +
                                              " and is not closed before the comma after it.");
            Refuse(fields_.back().end, ends + ".");
        }
    }

    // The number that starts field i (a value is that number with the field
    // as its text): only a number beyond range cannot be held. `what` names
    // the field for the refusal ("the value", "the pathway set number"),
    // `of` what it belongs to ("" for nothing).
    double NumberAtStart(std::size_t i, const std::string& what, const std::string& of = "") const {
        const textio::LineField& f = fields_[i];
        try {
            return textio::Val(f.text);
        } catch (const KelvoError&) {
            Refuse(f.textAt + f.text.find_first_not_of(" \t"),
                   "The number that begins " + what + " \"" + Trim(f.text) + "\"" +
                       (of.empty() ? std::string() : " of \"" + of + "\"") + " is beyond the range of numbers.");
        }
    }

private:
    textio::TextReader in_;
    std::string path_;
    std::vector<textio::LineField> fields_;
};

void ReadClassSection(AttributeLines& in, AttributeRead& r) {
    const Model& m = model();
    const int n = static_cast<int>(r.attrs.size());
    int comparison = CurrentPVTNumber();
    int target = m.gCurPVT;
    int unknownSetAnswer = 0;  // 0 not asked, else the answer
    bool suppressCouplet = false;
    while (!in.Eof()) {
        const std::vector<textio::LineField>& fields = in.Next();
        if (fields.empty()) continue;  // a blank line
        const std::string& setField = fields[0].text;
        const std::string code = fields.size() > 1 ? fields[1].text : std::string();
        if (code == "-9999" || code == "-999") break;
        // The values of a line that gives no class are not read.
        const int16_t number = ClassNumberOfCode(code);
        if (number == -1) continue;
        const double setNumber = in.NumberAtStart(0, "the pathway set number");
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
                if (unknownSetAnswer != mb::Yes) continue;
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
            continue;
        }
        comparison = m.gPVTNumbers(target);
        if (GetClassNumber(code) == -1) r.sessionCodes = true;
        if (n == 0) continue;
        in.RequireFields(2, n, "values",
                         [&](int k) { return "the value of \"" + r.attrs[static_cast<std::size_t>(k)].name + "\""; });
        std::vector<std::string> row(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            const FileAttribute& a = r.attrs[static_cast<std::size_t>(k)];
            const std::size_t i = 2 + static_cast<std::size_t>(k);
            if (a.kind == Categorical || a.kind == Numerical || a.kind == PictureFile)
                in.NumberAtStart(i, "the value", a.name);
            row[static_cast<std::size_t>(k)] = Trim(fields[i].text);
        }
        r.values[c] = std::move(row);
    }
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

// A file of no attribute: its import would only take every attribute away.
// (A project's save writes one when the project has none; its load reads it.)
bool NamesNoAttribute(const std::string& path) {
    try {
        auto in = textio::TextReader::FromFile(path);
        in.InputNumberText();
        const std::string count = in.InputNumberText();
        return textio::IsNumberText(count) && textio::Val(count) == 0;
    } catch (const KelvoError&) {
        return false;  // the read reports it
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
    // Built whole before the sets are touched (every value's number was
    // found in range where it was read).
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
            return v;
        };
        if (a.kind == TextFile) {
            // Every class holds a text, empty when it has none, so that a
            // text given later has its place; the attribute keeps the last
            // descriptor file named. A value keeps the file its text came
            // from, else the one its line names.
            for (int c = 1; c <= classes; ++c) {
                const std::string* file = r.values.contains(c) ? &r.values.at(c)[static_cast<std::size_t>(k)] : nullptr;
                if (file && !file->empty()) attr->Description(*file);
                const std::string from = TextSource(r, c, k);
                addValue(c, 0, JoinedText(r, c, k))->DescriptorFile(!from.empty() ? from : file ? *file : std::string());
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
        if (NamesNoAttribute(chosen)) {
            MsgBox(kInitialSectionError, mb::Exclamation, kReadTitle);
            return false;
        }
        m.gAttFileName = chosen;
    }
    const std::string path = m.gAttFileName;

    ReadStage stage = ReadStage::BeforeOpen;
    try {
        // The calculated-attribute section comes first; its failures are this
        // reader's too, so that a project naming a damaged file still loads.
        stage = ReadStage::Open;
        // Attributes added to those held keep the calculated ones when the
        // file carries none (as every file the writer writes).
        const std::shared_ptr<CAttrs> heldCalcs = replace ? nullptr : project.AttCalcs();
        if (heldCalcs) project.AttCalcs(std::make_shared<CAttrs>());
        project.LoadAttCalcs(path);
        if (heldCalcs && project.AttCalcs()->Count() == 0) project.AttCalcs(heldCalcs);
        stage = ReadStage::BeforeOpen;
        AttributeRead r;
        {
            AttributeLines in(path);
            stage = ReadStage::Open;
            // Three header lines, each of the set number, the count and a
            // field per attribute (one empty field when there is none).
            const auto header = [&]() -> const std::vector<textio::LineField>& {
                const auto& fields = in.Next();
                if (fields.size() < 2) throw KelvoError(kelvo_err::InputPastEnd, "Kelvo", "Input past end of file");
                return fields;
            };
            const auto& first = header();
            r.pvt = textio::CInt(NumberField(first[0].text));
            // Two more lines follow, each with a field per attribute.
            const int n = textio::CountValue(first[1].text, static_cast<long long>(in.BytesLeft() / 2), in.Line());
            r.attrs.resize(static_cast<std::size_t>(n));
            const auto ofAttribute = [](const char* what) {
                return [what](int k) { return std::string("the ") + what + " of attribute " + std::to_string(k + 1); };
            };
            // Field of attribute k in a header line.
            const auto of = [](const std::vector<textio::LineField>& line, int k) -> const std::string& {
                return line[2 + static_cast<std::size_t>(k)].text;
            };
            in.RequireFields(2, n, "names", ofAttribute("name"));
            for (int k = 0; k < n; ++k) r.attrs[static_cast<std::size_t>(k)].name = of(first, k);
            const auto& kinds = header();
            in.RequireFields(2, n, "kinds", ofAttribute("kind"));
            for (int k = 0; k < n; ++k) r.attrs[static_cast<std::size_t>(k)].kind = ClassifyKind(of(kinds, k));
            const auto& units = header();
            in.RequireFields(2, n, "units", ofAttribute("units"));
            for (int k = 0; k < n; ++k) r.attrs[static_cast<std::size_t>(k)].units = of(units, k);
            ReadClassSection(in, r);
        }
        stage = ReadStage::Closed;
        bool descriptorReplaced = false;
        if (!ReadDescriptorFiles(r, descriptorReplaced)) return false;
        BuildAttributes(r, replace);
        // The files read hold what is now in memory, for the next load too,
        // unless attributes were added to those held, a descriptor file was
        // chosen in place of the one named, or a class was found by a code
        // that a load does not know: then only a new file keeps them.
        textFiles().gAttributesChanged = !replace || descriptorReplaced || r.sessionCodes;
        WarnDuplicates(*project.AttrCategoricals(), "Categorical");
        WarnDuplicates(*project.AttrNumerics(), "Numeric");
    } catch (const AttrReadFailure& f) {
        // A value refused where it is read ends a batch's project as any
        // other file it cannot read.
        ReportMultiplierFile(f.message, mb::Exclamation, kReadTitle, {"attribute (.ATT)", path, -1},
                             KelvoError(kelvo_err::TypeMismatch, "ReadAttributeFile", f.message));
        return false;
    } catch (const KelvoError& e) {
        std::string message;
        int line = -1;  // the file's own failure, not the opening's
        if (stage == ReadStage::Open)
            message = kInitialSectionError;
        else if (stage == ReadStage::Closed)
            message = "Error reading text file.  Please check filename or structure.";
        else if (e.number == kelvo_err::FileNotFound)
            message = "Attribute file not found: " + path;
        if (stage == ReadStage::BeforeOpen) line = 0;
        ReportMultiplierFile(message, mb::Exclamation, kReadTitle, {"attribute (.ATT)", path, line}, e);
        return false;
    }
    textFileHooks().SetMenuEnabled(m.gProjectID != 0, m.gResultsValid, false);
    return true;
}

void MenuFileImportAttrs_Click() {
    Model& m = model();
    CProject& project = Project();
    // The reader names the file and replaces the calculated attributes
    // before it reads the rest: a file it refuses must take neither.
    const std::string named = m.gAttFileName;
    const std::shared_ptr<CAttrs> calcs = project.AttCalcs();
    auto working = std::make_shared<CAttrs>();
    working->Clone(calcs.get());
    project.AttCalcs(working);
    if (ReadAttributeFile()) {
        // The attributes read are the project's now: Close and Exit must ask
        // before giving them up.
        textFileHooks().SetProjectModified(true);
        return;
    }
    m.gAttFileName = named;
    project.AttCalcs(calcs);
}
