#include "formats/PathwaySets.h"

#include <algorithm>

#include "core/model/CodeLookups.h"

namespace {

int ClassLimit(const Model& m) { return std::clamp<int>(m.gNumClasses, 0, MaxClassSlots); }

}  // namespace

std::string ClassCodeOf(int p, int c) {
    const Model& m = model();
    if (p == m.gCurPVT && c <= m.gStateClassCodes.UBound(2)) {
        std::string code = m.gStateClassCodes(0, c).toText();
        if (!code.empty()) return code;
    }
    const auto& codes = textFiles().PVTClassCodes;
    if (codes.InRange(p, c) && !codes(p, c).empty()) return codes(p, c);
    return StateClassCode(m.gClassStage(p, c), GetCoverTypeCode(m.gClassCover(p, c)));
}

int FindClassByCode(int p, const std::string& code) {
    const Model& m = model();
    const int n = ClassLimit(m);
    for (int c = 1; c <= n; ++c)
        if (m.gClassCover(p, c) > 0 && ClassCodeOf(p, c) == code) return c;
    return 0;
}

int FindClassByParts(int p, int16_t cover, int16_t stage) {
    const Model& m = model();
    int found = 0;
    const int n = ClassLimit(m);
    for (int c = 1; c <= n; ++c)
        if (m.gClassCover(p, c) == cover && m.gClassStage(p, c) == stage) found = c;
    return found;
}

void LoadStateClassTable(int p) {
    Model& m = model();
    const auto& codes = textFiles().PVTClassCodes;
    int n = ClassLimit(m);
    while (n > 0 && m.gClassCover(p, n) <= 0) --n;
    m.gStateClassCodes.Redim(1, 0);
    m.gStateClassParts.Redim(2, 0);
    for (int c = 1; c <= n; ++c) {
        const std::string code = codes.InRange(p, c) ? codes(p, c) : std::string();
        const int16_t number = SetClassDictEntry(code, static_cast<int16_t>(c));
        SetClassParts(number, m.gClassCover(p, c), m.gClassStage(p, c), static_cast<int16_t>(c));
    }
}
