#include "formats/DescriptorTextRule.h"

#include <map>
#include <optional>
#include <set>

#include "attributes/CAttrs.h"
#include "core/TextFileContext.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "formats/DescriptorFiles.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "sim/multiplier_files.h"

using namespace attfile;

namespace {

// The descriptor file a class's text was to come from when that file is
// missing from disk: the load could not read it, so the class keeps naming
// it for the next load to ask for; null otherwise.
const std::string* MissingDescriptorFile(const CAttValue& v) {
    const std::string& file = v.DescriptorFile();
    return !file.empty() && !FileUsable(file) ? &file : nullptr;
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

// A file as it stands on disk, as the next load reads it: nothing when it
// is missing or cannot be read, and no record of a class found by a code
// that only this session knows.
std::optional<DescriptorTexts> AsTheNextLoadReads(const std::string& file) {
    if (!FileUsable(file)) return std::nullopt;
    try {
        DescriptorTexts t = ReadDescriptorFile(file);
        for (const int c : t.bySessionCode) t.slots.erase(c);
        t.bySessionCode.clear();
        return t;
    } catch (const KelvoError&) {
        return std::nullopt;
    }
}

}  // namespace

namespace attfile {

std::map<int, RuleText> TextsByRule(const std::vector<std::string>& named, const DescriptorSource& read) {
    using File = std::pair<std::string, std::optional<DescriptorTexts>>;
    std::vector<File> files;  // in the rule's order
    std::map<std::string, std::size_t> index;
    for (std::size_t c = 1; c < named.size(); ++c) {
        const std::string& file = named[c];
        if (file.empty() || index.contains(file)) continue;
        index.emplace(file, files.size());
        files.emplace_back(file, read(file));
    }
    std::map<int, RuleText> given;
    const auto take = [&given](int c, const File& f) {
        if (!f.second) return false;
        const auto record = f.second->slots.find(c);
        if (record == f.second->slots.end()) return false;
        given[c] = RuleText{record->second, f.first, f.second->bySessionCode.contains(c)};
        return true;
    };
    for (std::size_t c = 1; c < named.size(); ++c) {
        const int cls = static_cast<int>(c);
        if (!named[c].empty()) {
            const File& own = files[index.at(named[c])];
            // A file that cannot be read keeps the text it may hold.
            if (!own.second || take(cls, own)) continue;
        }
        for (const File& f : files)
            if (take(cls, f)) break;
    }
    return given;
}

DescriptorPlan KeepPlan(const Layout& l, int k) {
    DescriptorPlan plan;
    plan.named.assign(static_cast<std::size_t>(Classes()) + 1, std::string());
    const CAttr& attr = *l.attrs[static_cast<std::size_t>(k)];
    std::map<std::string, std::optional<DescriptorTexts>> disk;  // each file read once
    const auto onDisk = [&disk](const std::string& file) -> const std::optional<DescriptorTexts>& {
        auto it = disk.find(file);
        if (it == disk.end()) it = disk.emplace(file, AsTheNextLoadReads(file)).first;
        return it->second;
    };
    // Every file the attribute names, where a text may stand.
    std::map<int, const CAttValue*> values;
    std::vector<const std::string*> files;
    for (const auto& v : attr.Values()) {
        values[v->StateClassID()] = v.get();
        if (!v->DescriptorFile().empty()) files.push_back(&v->DescriptorFile());
    }
    if (!attr.Description().empty()) files.push_back(&attr.Description());

    for (int c = 1; c <= Classes(); ++c) {
        if (!ClassExists(c)) continue;
        const auto value = values.find(c);
        const CAttValue* v = value == values.end() ? nullptr : value->second;
        const std::string& held = HeldText(l, c, k);
        std::string& named = plan.named[static_cast<std::size_t>(c)];
        if (const std::string* missing = v ? MissingDescriptorFile(*v) : nullptr) {
            named = *missing;
            continue;
        }
        if (held.empty()) continue;
        const auto holds = [&](const std::string& file) {
            const auto& t = onDisk(file);
            if (!t) return false;
            const auto record = t->slots.find(c);
            return record != t->slots.end() && Joined(record->second) == held;
        };
        if (v && holds(v->DescriptorFile())) {
            named = v->DescriptorFile();
        } else {
            for (const std::string* file : files)
                if (holds(*file)) {
                    named = *file;
                    break;
                }
        }
    }
    // What the next load gives, by the rule itself.
    const auto given = TextsByRule(plan.named, [&onDisk](const std::string& file) { return onDisk(file); });
    for (int c = 1; c <= Classes(); ++c) {
        if (!ClassExists(c)) continue;
        const auto text = given.find(c);
        if ((text == given.end() ? std::string() : Joined(text->second.slots)) != HeldText(l, c, k))
            plan.notKept.push_back(c);
    }
    return plan;
}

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

bool ReadDescriptorFiles(AttributeRead& r, bool& replaced) {
    const Model& m = model();
    const int classes = Classes();
    bool told = false;
    for (int k = 0; k < static_cast<int>(r.attrs.size()); ++k) {
        if (r.attrs[static_cast<std::size_t>(k)].kind != TextFile) continue;
        std::map<std::string, std::string> chosen;  // name in the file -> file read
        std::set<std::string> skipped;  // missing, and no file chosen in its place
        std::vector<std::string> named(static_cast<std::size_t>(classes) + 1);
        for (int c = 1; c <= classes; ++c) {
            std::string* file = r.Value(c, k);
            if (!file || file->empty()) continue;
            if (const auto done = chosen.find(*file); done != chosen.end()) {
                *file = done->second;
            } else if (!skipped.contains(*file)) {
                const std::string asNamed = *file;
                if (UsableDescriptorFile(*file)) {
                    replaced = replaced || *file != asNamed;
                    chosen[asNamed] = *file;
                    chosen[*file] = *file;
                } else {
                    // A load reads the rest of the project and keeps the
                    // file named, so that the next load reads it once it is
                    // back; a batch does not run the project without it.
                    if (!m.gBulkLoad || runSettings().gBatchRunning) return false;
                    skipped.insert(asNamed);
                }
            }
            named[static_cast<std::size_t>(c)] = *file;
        }
        const auto read = [&](const std::string& file) -> std::optional<DescriptorTexts> {
            if (skipped.contains(file)) return std::nullopt;
            DescriptorTexts t = ReadDescriptorFile(file);
            if (!t.undefined.empty()) {
                const std::string message = std::string(CRLF) + "The following class found in " + m.gAttFileName +
                                            " is not defined." + CRLF + CRLF + "     Class Code" + CRLF + "     " +
                                            t.undefined + CRLF + CRLF +
                                            "Please fix the files and import the project again.";
                // An import stops there. A project's load keeps its other
                // attributes and texts: earlier builds saved projects naming
                // a descriptor file in a pathway file's codes, which no load
                // knows.
                if (!m.gBulkLoad) throw AttrReadFailure{message};
                if (!told) MsgBox(message, mb::Exclamation, kReadTitle);
                told = true;
            }
            return t;
        };
        for (auto& [c, text] : TextsByRule(named, read)) {
            r.texts[{c, k}] = std::move(text.slots);
            r.textFrom[{c, k}] = std::move(text.from);
            r.sessionCodes = r.sessionCodes || text.bySessionCode;
        }
    }
    return true;
}

std::string JoinedText(const AttributeRead& r, int c, int k) {
    const auto texts = r.texts.find({c, k});
    return texts == r.texts.end() ? std::string() : Joined(texts->second);
}

std::string TextSource(const AttributeRead& r, int c, int k) {
    const auto from = r.textFrom.find({c, k});
    return from == r.textFrom.end() ? std::string() : from->second;
}

}  // namespace attfile
