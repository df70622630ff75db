#include "formats/AttributeFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "attributes/CAttrs.h"
#include "core/NameCharacters.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "formats/PathwaySets.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/staged_files.h"
#include "platform/textio.h"
#include "sim/multiplier_files.h"
#include "store/CProject.h"

namespace {

constexpr char LF = '\n';
constexpr const char* CRLF = "\r\n";
constexpr const char* kReadTitle = "ERROR: Attribute file";
constexpr const char* kSaveError = "Error occurred while saving Attribute files.";
constexpr const char* kInitialSectionError =
    "Error reading initial section of attributes file. Please check filename or structure.";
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

// A descriptor file's name from a dialog, shown again while the name chosen
// holds a character that the class lines cannot carry; "" when cancelled.
std::string AskCarriedFileName(const std::function<std::string()>& ask) {
    for (;;) {
        const std::string chosen = ask();
        const std::string refusal = FileNameRefusal(chosen, "A descriptor file name");
        if (refusal.empty()) return chosen;
        MsgBox(refusal, mb::Exclamation);
    }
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

int Classes() { return std::clamp<int>(model().gNumClasses, 0, MaxClassSlots); }

bool ClassExists(int c) { return model().gClassCover(model().gCurPVT, c) > 0; }

// The text a text-file attribute holds for class c: the value's text, kept
// in text slot 1.
const std::string& HeldText(const Layout& l, int c, int k) { return l.texts(c, 1, k); }

// What the class lines of one text-file attribute name, and what the next
// load then gives back.
struct DescriptorPlan {
    std::string written;  // the descriptor file this save writes; "" for none
    std::unique_ptr<textio::TextWriter> out;
    std::vector<std::string> named;  // by class slot: the file the class line names
    std::vector<int> notKept;        // classes whose text the next load would not give back
};

// A text as descriptor-file lines: one quoted line per line of the text,
// a quote inside it doubled. A text line never starts a record, and no
// text runs on into the next record. A plain text is written as before.
// The reader joins the lines with CR LF, the program's line break.
void WriteDescriptorText(textio::TextWriter& out, const std::string& text) {
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find_first_of("\r\n", at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        for (std::size_t q = 0; (q = line.find('"', q)) != std::string::npos; q += 2) line.insert(q, 1, '"');
        out.Raw('"').Raw(line).Raw('"').EndLine();
        if (end == std::string::npos) break;
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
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
    // (class slot, attribute) -> descriptive text per text slot.
    std::map<std::pair<int, int>, std::vector<std::string>> texts;
    // A class was found by a pathway file's own code, which only the
    // session that imported that file knows: a load would not find it.
    bool sessionCodes = false;

    std::string* Value(int c, int k) {
        const auto it = values.find(c);
        return it == values.end() ? nullptr : &it->second[static_cast<std::size_t>(k)];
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

// The lines of an attribute file, each read whole. A field that the writer
// could not write back as it was read is refused here, naming the file, the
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
        const std::string cut = ". A text in double quotes cannot hold a double quote followed by a comma.";
        if (fields_.size() > want && n > 0) {
            const std::string more = "The line holds more than its " + std::to_string(n) + " " + plural;
            // A quoted text cut short by a quote and a comma leaves its rest
            // as a field of its own that holds a quote.
            for (std::size_t i = skip + 1; i < fields_.size(); ++i)
                if (fields_[i - 1].quoted && !fields_[i].quoted && fields_[i].text.find('"') != std::string::npos)
                    Refuse(fields_[i - 1].end - 1,
                           more + ": the double quote here is followed by a comma and so ends " + label(i - 1) + cut);
            const textio::LineField& last = fields_[want - 1];
            if (last.quoted)
                Refuse(last.end - 1,
                       more + ": the double quote here is followed by a comma and so ends " + label(want - 1) + cut);
            Refuse(fields_[want].at, more + ": another one begins here, after " + label(want - 1) + ".");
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

    // The number that field i holds, or "" for none; refused when it holds
    // anything no number holds, or a number beyond range.
    std::string NumberValue(std::size_t i, const std::string& name) const {
        const textio::LineField& f = fields_[i];
        const std::string value = Trim(f.text);
        const std::string of = "The value \"" + value + "\" of the numeric attribute \"" + name + "\"";
        if (const UncarriedAt bad = FindUncarried(f.text, NameKind::Number); !bad.said.empty())
            Refuse(f.textAt + bad.at, of + " holds " + bad.said + ", which no number holds.");
        try {
            textio::Val(value);
        } catch (const KelvoError&) {
            Refuse(f.textAt + f.text.find_first_not_of(" \t"), of + " is beyond the range of numbers.");
        }
        return value;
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
            row[static_cast<std::size_t>(k)] = a.kind == Numerical ? in.NumberValue(i, a.name) : Trim(fields[i].text);
        }
        r.values[c] = std::move(row);
    }
}

int TextSlot(int slot) {
    const Model& m = model();
    if (slot <= 3) return std::max(slot, 0);
    if (slot > MaxDistCode) return -1;
    return m.gTransTypeIndex(slot) + 3;
}

void AppendText(std::string& to, const std::string& piece) { to += to.empty() ? piece : " " + piece; }

bool FileUsable(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0 && !ec;
}

// One record of a descriptor file for the current pathway set.
struct DescriptorRecord {
    std::string code;
    int slot = 0;
    std::string text;
};

enum class HeaderKind { None, Own, Other };

// A record header is an unquoted line whose first field is the set number
// followed by a comma: the current set's number starts a record; another
// short number starts one of another set, whose texts are ignored.
HeaderKind HeaderOf(const std::string& line, int pvt) {
    const auto first = line.find_first_not_of(" \t");
    const auto comma = line.find(',');
    if (first == std::string::npos || line[first] == '"' || comma == std::string::npos) return HeaderKind::None;
    const std::string number = Trim(line.substr(0, comma));
    if (!textio::IsNumberText(number)) return HeaderKind::None;
    const double value = textio::Val(number);
    if (value == pvt) return HeaderKind::Own;
    return value > 0 && number.size() < 4 ? HeaderKind::Other : HeaderKind::None;
}

// Quoted text from line[at] on, a doubled quote read as one, up to the
// closing quote; open stays true when the line ends first.
void TakeQuoted(const std::string& line, std::size_t& at, bool& open, std::string& text) {
    while (at < line.size()) {
        const char ch = line[at++];
        if (ch != '"') {
            text += ch;
        } else if (at < line.size() && line[at] == '"') {
            text += '"';
            ++at;
        } else {
            open = false;
            return;
        }
    }
}

// Adds one line of a record's text. Lines join with a line break; a quote
// left open by an earlier build's raw line break goes on over the next
// lines; unquoted fields after a comma join after a blank, as they did.
void TakeTextLine(const std::string& line, std::size_t at, bool& open, std::string& text, bool& started) {
    bool joinBlank = false;
    if (open) {
        text += CRLF;
        TakeQuoted(line, at, open, text);
        joinBlank = true;
    } else {
        if (Trim(line.substr(at)).empty()) return;
        if (started) text += CRLF;
    }
    started = true;
    while (!open) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        if (at < line.size() && line[at] == ',' && joinBlank) ++at;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        if (at >= line.size()) return;
        if (joinBlank) text += ' ';
        joinBlank = true;
        if (line[at] == '"') {
            open = true;
            TakeQuoted(line, ++at, open, text);
        } else {
            const std::size_t end = std::min(line.find(',', at), line.size());
            text += Trim(line.substr(at, end - at));
            at = end;
        }
    }
}

// The records of the current set, each with its text as written.
std::vector<DescriptorRecord> ParseDescriptorFile(const std::string& path, int pvt) {
    auto in = textio::TextReader::FromFile(path);
    std::vector<DescriptorRecord> records;
    DescriptorRecord* record = nullptr;
    bool open = false, started = false;
    while (!in.Eof()) {
        const std::string line = in.LineInput();
        const HeaderKind header = HeaderOf(line, pvt);
        if (header == HeaderKind::None) {
            if (record) TakeTextLine(line, 0, open, record->text, started);
            continue;
        }
        record = nullptr;
        open = started = false;
        if (header == HeaderKind::Other) continue;
        // Code and slot share the field after the set number: "1100 1".
        textio::TextReader fields(line.substr(line.find(',') + 1));
        const std::string rest = fields.Eof() ? std::string() : Trim(fields.InputText());
        const auto blank = rest.find(' ');
        DescriptorRecord r;
        r.code = blank == std::string::npos ? rest : rest.substr(0, blank);
        r.slot = blank == std::string::npos ? 0 : static_cast<int>(textio::Val(rest.substr(blank)));
        records.push_back(std::move(r));
        record = &records.back();
        // A text on the header's own line, after another comma.
        if (!fields.Eof()) TakeTextLine(fields.LineInput(), 0, open, record->text, started);
    }
    return records;
}

// ---- which file gives which class its text -------------------------------------
// One rule, used by the load and by the writer's plan alike: a class takes
// its texts only from the descriptor file its own class line names. A file
// gives nothing to a class that names another file or none, so no text is
// read twice and no class takes another's.

// The text slots 0..this of a class.
int LastTextSlot() { return model().gNumTransTypes + 3; }

// What one descriptor file gives the classes of the current set.
struct DescriptorTexts {
    std::map<int, std::vector<std::string>> slots;  // class slot -> text per text slot
    std::set<int> bySessionCode;  // classes found by a pathway file's code, which a later load does not know
    std::string undefined;  // the first code of a record no class has
};

// Reads one descriptor file: records of a header (set number, class code
// and text slot) and the class's text.
DescriptorTexts ReadDescriptorFile(const std::string& path) {
    const Model& m = model();
    const int lastSlot = LastTextSlot();
    DescriptorTexts t;
    for (const DescriptorRecord& record : ParseDescriptorFile(path, CurrentPVTNumber())) {
        if (ClassNumberOfCode(record.code) == -1) {
            if (t.undefined.empty()) t.undefined = record.code;
            continue;
        }
        const int c = ClassOfCode(m.gCurPVT, record.code);
        const int slot = TextSlot(record.slot);
        if (c <= 0 || slot < 0 || slot > lastSlot) continue;
        auto& slots = t.slots[c];
        if (slots.empty()) slots.resize(static_cast<std::size_t>(lastSlot) + 1);
        AppendText(slots[static_cast<std::size_t>(slot)], record.text);
        if (GetClassNumber(record.code) == -1) t.bySessionCode.insert(c);
    }
    for (auto& [c, slots] : t.slots) slots[0] = Trim(slots[0]);
    return t;
}

// A class's slot texts as one value text: the non-empty ones, each on its
// own line.
std::string Joined(const std::vector<std::string>& slots) {
    std::string joined;
    for (const std::string& text : slots) {
        if (text.empty()) continue;
        joined += text + CRLF;
    }
    if (!joined.empty()) joined.resize(joined.size() - 2);
    return joined;
}

// The text a project load takes for class c from a file its line names.
std::string TextALoadTakes(const DescriptorTexts& t, int c) {
    const auto it = t.slots.find(c);
    if (it == t.slots.end() || t.bySessionCode.contains(c)) return std::string();
    return Joined(it->second);
}

// The descriptor file a class's text was to come from when that file is
// missing from disk: the load could not read it, so the class keeps naming
// it for the next load to ask for; null otherwise.
const std::string* MissingDescriptorFile(const CAttValue& v) {
    const std::string& file = v.DescriptorFile();
    return !file.empty() && !FileUsable(file) ? &file : nullptr;
}

// The class lines of attribute k when no descriptor file is written: each
// class names the file that gives it exactly the text it holds (the file
// its text was read from or last written to, else the attribute's), a class
// whose file is missing keeps naming it, and every other class names none.
// notKept names the classes whose text the next load would not give back.
DescriptorPlan KeepPlan(const Layout& l, int k) {
    DescriptorPlan plan;
    plan.named.assign(static_cast<std::size_t>(Classes()) + 1, std::string());
    const CAttr& attr = *l.attrs[static_cast<std::size_t>(k)];
    std::map<std::string, DescriptorTexts> read;  // each file read once
    const auto takes = [&](const std::string& file, int c) {
        auto it = read.find(file);
        if (it == read.end()) {
            DescriptorTexts t;
            try {
                t = ReadDescriptorFile(file);
            } catch (const KelvoError&) {
                // A file that cannot be read gives no text.
            }
            it = read.emplace(file, std::move(t)).first;
        }
        return TextALoadTakes(it->second, c);
    };
    for (const auto& v : attr.Values()) {
        const int c = v->StateClassID();
        if (c < 1 || c > Classes() || !ClassExists(c)) continue;
        const std::string& held = HeldText(l, c, k);
        std::string& named = plan.named[static_cast<std::size_t>(c)];
        if (const std::string* missing = MissingDescriptorFile(*v)) {
            named = *missing;
        } else if (!held.empty()) {
            for (const std::string* file : {&v->DescriptorFile(), &attr.Description()})
                if (!file->empty() && FileUsable(*file) && takes(*file, c) == held) {
                    named = *file;
                    break;
                }
        }
        if (!held.empty() && (named.empty() || MissingDescriptorFile(*v))) plan.notKept.push_back(c);
    }
    std::sort(plan.notKept.begin(), plan.notKept.end());
    return plan;
}

// The class lines of attribute k when the descriptor file is written now:
// it holds every text of the attribute, and every class names it but one
// whose own file is missing.
DescriptorPlan WritePlan(const Layout& l, int k, const std::string& path) {
    DescriptorPlan plan;
    plan.written = path;
    bool anyText = false;
    for (int c = 1; c <= Classes(); ++c) anyText = anyText || (ClassExists(c) && !HeldText(l, c, k).empty());
    // An empty file would be refused by the load: then no class names it.
    plan.named.assign(static_cast<std::size_t>(Classes()) + 1, anyText ? path : std::string());
    for (const auto& v : l.attrs[static_cast<std::size_t>(k)]->Values()) {
        const int c = v->StateClassID();
        const std::string* missing = MissingDescriptorFile(*v);
        if (missing && c >= 1 && c <= Classes() && HeldText(l, c, k).empty())
            plan.named[static_cast<std::size_t>(c)] = *missing;
    }
    return plan;
}

// A descriptor file that can be read: the one named, or, when it is missing
// or empty, the one the user chooses instead; false when none is chosen.
bool UsableDescriptorFile(std::string& file) {
    if (!FileUsable(file)) {
        ReportMultiplierFile(std::string("Attribute description file does not exist.") + LF + LF +
                                 "Choose another file or file location.",
                             mb::OKOnly, "Error", {"descriptor (.DES)", file},
                             KelvoError(kelvo_err::FileNotFound, "ReadAttributeFile", "it is missing or empty"));
        FileDialogRequest req;
        req.filter = "Description files (*.Des)|*.DES|Text files (*.Txt)|*.TXT|All files (*.*)|*.*";
        req.title = "Open Description or Text File";
        req.fileName = file;
        const std::string chosen = AskCarriedFileName([&] { return host().files->ShowOpen(req); });
        if (chosen.empty()) return false;
        file = chosen;
    }
    return true;
}

// Reads the descriptor files the text-file attributes name, each once for
// its attribute, and gives every class the texts of the file its own line
// names. A missing file's replacement stands for it at every class that
// names it. A record of a class no table knows stops an import; a load
// keeps the rest and says so once. False when the user declined to choose
// a replacement; `replaced` tells whether one was chosen.
bool ReadDescriptorFiles(AttributeRead& r, bool& replaced) {
    const Model& m = model();
    const int classes = std::clamp<int>(m.gNumClasses, 0, MaxClassSlots);
    bool told = false;
    for (int k = 0; k < static_cast<int>(r.attrs.size()); ++k) {
        if (r.attrs[static_cast<std::size_t>(k)].kind != TextFile) continue;
        std::map<std::string, std::string> chosen;  // name in the file -> file read
        std::map<std::string, DescriptorTexts> read;
        std::set<std::string> skipped;  // missing, and no file chosen in its place
        for (int c = 1; c <= classes; ++c) {
            std::string* file = r.Value(c, k);
            if (!file || file->empty()) continue;
            if (skipped.contains(*file)) continue;
            if (const auto done = chosen.find(*file); done != chosen.end()) {
                *file = done->second;
            } else {
                const std::string named = *file;
                if (!UsableDescriptorFile(*file)) {
                    // A load reads the rest of the project and keeps the
                    // file named, so that the next load reads it once it is
                    // back; a batch does not run the project without it.
                    if (!m.gBulkLoad || runSettings().gBatchRunning) return false;
                    skipped.insert(named);
                    continue;
                }
                replaced = replaced || *file != named;
                chosen[named] = *file;
                chosen[*file] = *file;
            }
            auto given = read.find(*file);
            if (given == read.end()) {
                given = read.emplace(*file, ReadDescriptorFile(*file)).first;
                if (!given->second.undefined.empty()) {
                    const std::string message =
                        std::string(CRLF) + "The following class found in " + m.gAttFileName + " is not defined." +
                        CRLF + CRLF + "     Class Code" + CRLF + "     " + given->second.undefined + CRLF +
                        CRLF + "Please fix the files and import the project again.";
                    // An import stops there. A project's load keeps its
                    // other attributes and texts: earlier builds saved
                    // projects naming a descriptor file in a pathway file's
                    // codes, which no load knows.
                    if (!m.gBulkLoad) throw AttrReadFailure{message};
                    if (!told) MsgBox(message, mb::Exclamation, kReadTitle);
                    told = true;
                }
            }
            const DescriptorTexts& texts = given->second;
            if (const auto own = texts.slots.find(c); own != texts.slots.end()) {
                r.texts[{c, k}] = own->second;
                r.sessionCodes = r.sessionCodes || texts.bySessionCode.contains(c);
            }
        }
    }
    return true;
}

std::string JoinedText(const AttributeRead& r, int c, int k) {
    const auto texts = r.texts.find({c, k});
    return texts == r.texts.end() ? std::string() : Joined(texts->second);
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
            return v;
        };
        if (a.kind == TextFile) {
            // Every class holds a text, empty when it has none, so that a
            // text given later has its place; the attribute keeps the last
            // descriptor file named.
            for (int c = 1; c <= classes; ++c) {
                const std::string* file = r.values.contains(c) ? &r.values.at(c)[static_cast<std::size_t>(k)] : nullptr;
                if (file && !file->empty()) attr->Description(*file);
                addValue(c, 0, JoinedText(r, c, k))->DescriptorFile(file ? *file : std::string());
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

namespace {

// The descriptor question of attribute k, naming the classes whose texts a
// No leaves in no file.
std::string DescriptorQuestion(const Layout& l, int k, const std::vector<int>& notKept) {
    std::string q = "Do you also wish to save the text descriptors for the attribute:\n\"" + l.names(k) + "\" ?";
    if (notKept.empty()) return q;
    q += "\n\nIf not, no file will keep the texts of these classes:";
    for (std::size_t i = 0; i < notKept.size(); ++i)
        q += (i > 0 ? ", " : " ") + NumberToLetters(static_cast<int16_t>(notKept[i])) + " (" +
             ClassCodeOf(model().gCurPVT, notKept[i]) + ")";
    return q;
}

// Asks, for every text-file attribute in turn, whether its descriptors are
// written, and where. False when the user cancels.
bool ChooseDescriptorFiles(const Layout& l, std::vector<DescriptorPlan>& plans) {
    plans.resize(static_cast<std::size_t>(l.Count()));
    for (int k = 0; k < l.Count(); ++k) {
        if (l.kinds(k) != TextFile) continue;
        auto& plan = plans[static_cast<std::size_t>(k)];
        plan = KeepPlan(l, k);
        const int answer = MsgBox(DescriptorQuestion(l, k, plan.notKept), mb::YesNoCancel, "Query");
        if (answer == mb::Cancel) return false;
        if (answer != mb::Yes) continue;
        FileDialogRequest req;
        req.filter = "Descriptor files (*.DES)|*.DES|All files (*.*)|*.*";
        req.title = "Save Descriptor Text As";
        req.fileName = textFiles().gFileBaseName + ".DES";
        const std::string chosen = AskCarriedFileName([&] { return PromptSavePath(req); });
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
            path = PromptSavePath(req);
            if (path.empty()) return AttributeFilesWrite::Cancelled;
        } else {
            path = PathInFolder(folder, m.gProjectName + ".ATT");
        }
        std::vector<DescriptorPlan> plans;
        if (!ChooseDescriptorFiles(layout, plans)) return AttributeFilesWrite::Cancelled;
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
