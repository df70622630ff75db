#include "formats/DescriptorFiles.h"

#include <algorithm>
#include <vector>

#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "formats/AttributeFileParts.h"
#include "formats/PathwaySets.h"
#include "platform/textio.h"

using namespace attfile;

namespace {

int TextSlot(int slot) {
    const Model& m = model();
    if (slot <= 3) return std::max(slot, 0);
    if (slot > MaxDistCode) return -1;
    return m.gTransTypeIndex(slot) + 3;
}

void AppendText(std::string& to, const std::string& piece) { to += to.empty() ? piece : " " + piece; }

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

}  // namespace

namespace attfile {

// The text slots 0..this of a class.
int LastTextSlot() { return model().gNumTransTypes + 3; }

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

}  // namespace attfile
