#pragma once
// One rule, used by the load and by the writer's plan alike: a class takes
// its texts only from the descriptor file its own class line names. A file
// gives nothing to a class that names another file or none, so no text is
// read twice and no class takes another's.
#include <memory>
#include <string>
#include <vector>

#include "formats/AttributeFileParts.h"
#include "platform/textio.h"

namespace attfile {

// What the class lines of one text-file attribute name, and what the next
// load then gives back.
struct DescriptorPlan {
    std::string written;  // the descriptor file this save writes; "" for none
    std::unique_ptr<textio::TextWriter> out;
    std::vector<std::string> named;  // by class slot: the file the class line names
    std::vector<int> notKept;        // classes whose text the next load would not give back
};

// The class lines of attribute k when no descriptor file is written: each
// class names the file that gives it exactly the text it holds (the file
// its text was read from or last written to, else the attribute's), a class
// whose file is missing keeps naming it, and every other class names none.
// notKept names the classes whose text the next load would not give back.
DescriptorPlan KeepPlan(const Layout& l, int k);

// The class lines of attribute k when the descriptor file is written now:
// it holds every text of the attribute, and every class names it but one
// whose own file is missing.
DescriptorPlan WritePlan(const Layout& l, int k, const std::string& path);

// Reads the descriptor files the text-file attributes name, each once for
// its attribute, and gives every class the texts of the file its own line
// names. A missing file's replacement stands for it at every class that
// names it. A record of a class no table knows stops an import; a load
// keeps the rest and says so once. False when the user declined to choose
// a replacement; `replaced` tells whether one was chosen.
bool ReadDescriptorFiles(AttributeRead& r, bool& replaced);

std::string JoinedText(const AttributeRead& r, int c, int k);

}  // namespace attfile
