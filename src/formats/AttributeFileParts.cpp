#include "formats/AttributeFileParts.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include "core/NameCharacters.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "formats/AttributeFiles.h"
#include "formats/PathwaySets.h"
#include "platform/host.h"
#include "store/CProject.h"

namespace attfile {

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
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

int Classes() { return std::clamp<int>(model().gNumClasses, 0, MaxClassSlots); }

bool ClassExists(int c) { return model().gClassCover(model().gCurPVT, c) > 0; }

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

bool FileUsable(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0 && !ec;
}

}  // namespace attfile

void EnsureProject() {
    if (!gProject()) gProject() = std::make_shared<CProject>();
}
