#include "formats/DescriptorTextRule.h"

#include <algorithm>
#include <map>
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

}  // namespace

namespace attfile {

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

}  // namespace attfile
