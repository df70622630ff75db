// Import of calculated attributes from an attribute file: three header
// lines name the attribute columns, "-9999"/"-999" lines give limits per
// time interval and "distid" blocks give values per transition type and
// state class. Every step and problem goes to the import log.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/TrimBlanks.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "platform/host.h"
#include "platform/textio.h"
#include "store/CProject.h"

namespace {

struct Line {
    int number = 0;
    std::string text;
    std::vector<std::string> fields;
};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Every comma splits; each field is trimmed and loses one quote at each end.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        std::string f = TrimBlanks(line.substr(start, comma - start));
        if (!f.empty() && f.front() == '"') f.erase(0, 1);
        if (!f.empty() && f.back() == '"') f.pop_back();
        out.push_back(std::move(f));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

const std::string& Field(const Line& l, size_t i) {
    if (i >= l.fields.size())
        throw KelvoError(kelvo_err::SubscriptOutOfRange, "CProject", "Subscript out of range");
    return l.fields[i];
}

double FieldDouble(const Line& l, size_t i) {
    const std::string& f = Field(l, i);
    if (!textio::IsNumberText(f))
        throw KelvoError(kelvo_err::TypeMismatch, "CProject", "Type mismatch");
    return textio::Val(f);
}

int16_t FieldInt(const Line& l, size_t i) { return textio::CInt(FieldDouble(l, i)); }

int16_t ToInt16(int32_t v) {
    if (v < INT16_MIN || v > INT16_MAX)
        throw KelvoError(kelvo_err::Overflow, "CProject", "Overflow");
    return static_cast<int16_t>(v);
}

bool EndsValuesBlock(const std::string& key) {
    return key == "-9999" || key == "-999" || Lower(key) == "distid";
}

// The file's non-blank lines, one after the other.
class AttributeFile {
public:
    explicit AttributeFile(const std::string& path)
        : reader_(textio::TextReader::FromFile(path)) {}

    bool Eof() const { return reader_.Eof(); }

    // The next non-blank line, trimmed; its length, or -2 at the end.
    int ReadNextLine(Line& out) {
        while (!reader_.Eof()) {
            std::string text = TrimBlanks(reader_.LineInput());
            ++lineNo_;
            if (text.empty()) continue;
            out.number = lineNo_;
            out.fields = SplitFields(text);
            out.text = std::move(text);
            SetCurrent(out);
            return static_cast<int>(out.text.size());
        }
        return -2;
    }

    // The line in hand, named in the log when a line cannot be read.
    void SetCurrent(const Line& l) {
        currentNumber_ = l.number;
        currentText_ = l.text;
    }
    int CurrentNumber() const { return currentNumber_; }
    const std::string& CurrentText() const { return currentText_; }

private:
    textio::TextReader reader_;
    int lineNo_ = 0;
    int currentNumber_ = 0;
    std::string currentText_;
};

// Entries go to the log only while it is open (it may have failed to open).
struct ImportLog {
    CLogFile& log;
    void operator()(int32_t type, const std::string& a, const std::string& b) const {
        if (log.IsOpen()) log.Log(type, a, b);
    }
};

// Limits of one calculated attribute from a "-999" line, over the intervals
// of the "-9999" header before it. -2 when the header has no interval or no
// calculated attribute has the line's name.
int32_t ReadLimitsLine(CAttrs& attCalcs, const Line& header, const Line& line) {
    const int16_t n = FieldInt(header, 2);
    if (n < 1) return -2;
    const std::string& name = Field(line, 2);
    CAttr* attr = nullptr;
    for (const auto& a : attCalcs) {
        if (a->Name() == name) {
            attr = a.get();
            break;
        }
    }
    if (!attr) return -2;

    struct Span {
        int16_t start, end;
        double min, max;
    };
    std::vector<Span> spans;   // the whole line first: no half-read limits
    int32_t start = FieldInt(header, 3);
    for (int j = 0; j < n; ++j) {
        const int16_t end = FieldInt(header, j + 4);
        spans.push_back({ToInt16(start), end, FieldDouble(line, 2 * j + 3),
                         FieldDouble(line, 2 * j + 4)});
        start = static_cast<int32_t>(end) + 1;
    }
    for (const Span& s : spans) attr->Limits().MakeNew(s.start, s.end, s.min, s.max);
    return n;
}

// Values of the ordinal-th calculated attribute from a "distid" line and the
// rows after it, up to the line that ends the block, which becomes pending.
// -2 when the line gives no usable count of class columns.
int32_t ReadValuesBlock(AttributeFile& file, CAttrs& attCalcs, const Line& line,
                        int32_t ordinal, std::optional<Line>& pending, const ImportLog& note) {
    const std::string& count = Field(line, 3);
    const int16_t n = textio::IsNumberText(count) ? textio::CInt(textio::Val(count)) : 0;
    if (n < 1) return -2;
    CAttr& attr = *attCalcs.Item(ordinal);
    std::vector<std::string> classCodes;
    std::vector<int16_t> classes;
    for (int j = 0; j < n; ++j) {
        classCodes.push_back(Field(line, j + 4));
        classes.push_back(FindStateClass(GetClassNumber(classCodes.back()), ""));
    }
    const Model& m = model();
    Line row;
    while (file.ReadNextLine(row) >= 0) {
        const std::string& code = Field(row, 1);
        if (EndsValuesBlock(code)) {
            pending = std::move(row);
            break;
        }
        const int16_t number = GetTransTypeNumber(code);
        if (number < 0 || number > m.gTransTypeIndex.UBound(1)) {
            MsgBox("Invalid disturbance code '" + code + "' in attribute file.", mb::OKOnly,
                   "ERROR");
            continue;
        }
        const int16_t t = m.gTransTypeIndex(number);
        if (t == 0) {
            MsgBox("The disturbance code " + code +
                       " is not present in the disturbance code file: " + m.gDefinitionFiles(1) +
                       ". The multiplier will not be used.",
                   mb::OKOnly, "ERROR");
            note(letWarning,
                 "Missing ProbabilisticTransitionType for the given code.  The "
                 "CalculatedAttributeValue record will be skipped for this StateClass.",
                 code);
            continue;
        }
        // The whole row first: a bad number adds nothing of it.
        std::vector<double> values(n);
        for (int j = 0; j < n; ++j)
            if (classes[j] >= 0) values[j] = FieldDouble(row, j + 4);
        for (int j = 0; j < n; ++j) {
            if (classes[j] < 0) {
                note(letWarning,
                     "Missing StateClass for the given code.  The CalculatedAttributeValue "
                     "record will be skipped for this StateClass.",
                     classCodes[j]);
                continue;
            }
            attr.Values().MakeNew(classes[j], t, values[j]);
        }
    }
    return n;
}

}  // namespace

int32_t CProject::LoadAttCalcs(const std::string& path) {
    log_.OpenLog(false);
    // The log is closed on every way out; entries only go to an open log.
    struct Closer {
        CLogFile& log;
        ~Closer() { log.CloseLog(); }
    } closer{log_};
    const ImportLog note{log_};

    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        note(letError, "Attribute file does not exist.", path);
        return -1;
    }

    std::optional<AttributeFile> file;
    try {
        file.emplace(path);
        note(letInfo, "Opened attribute file.", path);

        // Header: names, kinds and units of the attribute columns.
        Line l1, l2, l3;
        if (file->ReadNextLine(l1) < 0) {
            note(letError, "Line 1 not found.", "");
            return -2;
        }
        if (l1.fields.size() < 3) {
            note(letError, "Line 1 found, but missing PVTno and the number of attributes.", "");
            return -2;
        }
        const int16_t columns = FieldInt(l1, 1);
        if (file->ReadNextLine(l2) < 0) {
            note(letError, "Line 2 not found.", "");
            return -2;
        }
        if (file->ReadNextLine(l3) < 0) {
            note(letError, "Line 3 not found.", "");
            return -2;
        }
        struct Column {
            std::string name, units;
        };
        std::vector<Column> calculated;   // read whole before the set is touched
        for (int i = 0; i < columns; ++i) {
            file->SetCurrent(l2);
            if (Lower(Field(l2, i + 2)) != "calculated") continue;
            file->SetCurrent(l1);
            std::string name = Field(l1, i + 2);
            file->SetCurrent(l3);
            calculated.push_back({std::move(name), Field(l3, i + 2)});
        }
        attCalcs_->Clear();
        for (const Column& c : calculated) attCalcs_->MakeNew(c.name, c.units, "", false);

        // Body.
        std::optional<Line> limitsHeader;
        std::optional<Line> pending;
        int32_t ordinal = 1;
        int status = 0;
        while (status >= 0 && (pending || !file->Eof())) {
            Line line;
            if (pending) {
                line = std::move(*pending);
                pending.reset();
                file->SetCurrent(line);
            } else {
                status = file->ReadNextLine(line);
                if (status < 0) continue;
            }
            const std::string& key = Field(line, 1);
            if (key == "-9999") {
                limitsHeader = line;
            } else if (key == "-999") {
                if (!limitsHeader) {
                    note(letError, "-999 found prior to a line starting with -9999.", "");
                    return -2;
                }
                status = ReadLimitsLine(*attCalcs_, *limitsHeader, line);
            } else if (Lower(key) == "distid") {
                status = ReadValuesBlock(*file, *attCalcs_, line, ordinal, pending, note);
                ++ordinal;
            }
        }
    } catch (const KelvoError& e) {
        if (file && file->CurrentNumber() > 0)
            note(letError, "Line " + std::to_string(file->CurrentNumber()) + ": " + e.description,
                 file->CurrentText());
        else
            note(letError, e.description, path);
        throw;
    }

    note(letInfo, "Closed attribute file.", path);
    return attCalcs_->Count();
}
