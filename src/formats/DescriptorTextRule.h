#pragma once
// Which descriptor file gives a class its text: one rule, used by the load
// and by the writer's plan alike.
//  - Every file the class lines of an attribute name is read once for that
//    attribute, in the order of the walk over the classes, each file at its
//    first naming.
//  - A class whose own line names a file that holds a record for it takes
//    its text from that file alone.
//  - A class whose line names no file, or a file without its record, takes
//    its text from the first file read that holds a record for it.
//  - A class whose own file cannot be read takes none: its text waits for
//    that file.
// So every text a named file holds comes back, each once and only to the
// class its record names.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/AttributeFileParts.h"
#include "formats/DescriptorFiles.h"
#include "platform/textio.h"

namespace attfile {

// What the rule gives one class.
struct RuleText {
    std::vector<std::string> slots;  // text per text slot
    std::string from;                // the file it came from
    bool bySessionCode = false;      // found by a code only this session knows
};

// Reads a file the rule needs; nothing when it cannot be read. Called once
// for each file named, in the rule's order.
using DescriptorSource = std::function<std::optional<DescriptorTexts>(const std::string& file)>;

// The texts the rule gives the classes whose lines name `named` (by class
// slot, "" for none); a class it gives nothing has no entry.
std::map<int, RuleText> TextsByRule(const std::vector<std::string>& named, const DescriptorSource& read);

// What the class lines of one text-file attribute name, and what the next
// load then gives back.
struct DescriptorPlan {
    std::string written;  // the descriptor file this save writes; "" for none
    std::unique_ptr<textio::TextWriter> out;
    std::vector<std::string> named;  // by class slot: the file the class line names
    std::vector<int> notKept;        // classes whose text the next load would not give back
};

// The class lines of attribute k when no descriptor file is written: a class
// with a text names a file on disk that holds exactly that text for it (the
// file it was read from or last written to first), a class whose file is
// missing keeps naming it, and every other class names none. notKept names
// the classes to which the rule, over the files as they stand on disk,
// would not give back exactly the text they hold: a text lost, or a text
// gained that the class no longer holds.
DescriptorPlan KeepPlan(const Layout& l, int k);

// The class lines of attribute k when the descriptor file is written now:
// it holds every text of the attribute, and every class names it but one
// whose own file is missing.
DescriptorPlan WritePlan(const Layout& l, int k, const std::string& path);

// Reads the descriptor files the text-file attributes name and gives every
// class its text by the rule. A missing file's replacement stands for it at
// every class that names it. A record of a class no table knows stops an
// import; a load keeps the rest and says so once. False when the user
// declined to choose a replacement where the read cannot go without it;
// `replaced` tells whether one was chosen.
bool ReadDescriptorFiles(AttributeRead& r, bool& replaced);

// The text read for class c of attribute k, and the descriptor file it came
// from ("" when it took none).
std::string JoinedText(const AttributeRead& r, int c, int k);
std::string TextSource(const AttributeRead& r, int c, int k);

}  // namespace attfile
