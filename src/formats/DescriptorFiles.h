#pragma once
// Descriptor files (.DES): records of a header (set number, class code and
// text slot) and the class's descriptive text.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace textio { class TextWriter; }

namespace attfile {

// What one descriptor file gives the classes of the current set.
struct DescriptorTexts {
    std::map<int, std::vector<std::string>> slots;  // class slot -> text per text slot
    std::set<int> bySessionCode;  // classes found by a pathway file's code, which a later load does not know
    std::string undefined;  // the first code of a record no class has
};

// The text slots 0..this of a class.
int LastTextSlot();

// Reads one descriptor file: records of a header (set number, class code
// and text slot) and the class's text.
DescriptorTexts ReadDescriptorFile(const std::string& path);

// A class's slot texts as one value text: the non-empty ones, each on its
// own line.
std::string Joined(const std::vector<std::string>& slots);

// A text as descriptor-file lines: one quoted line per line of the text,
// a quote inside it doubled. A text line never starts a record, and no
// text runs on into the next record. A plain text is written as before.
// The reader joins the lines with CR LF, the program's line break.
void WriteDescriptorText(textio::TextWriter& out, const std::string& text);

}  // namespace attfile
