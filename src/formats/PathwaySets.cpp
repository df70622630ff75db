#include "formats/PathwaySets.h"

#include <algorithm>

#include "core/model/CodeLookups.h"

namespace {

int ClassLimit(const Model& m) { return std::clamp<int>(m.gNumClasses, 0, MaxClassSlots); }

}  // namespace

std::string ClassCodeOf(int p, int c) {
    // What a project load gives the class, whatever the pathway file called
    // it: files written now are read by the same code after a restart.
    const Model& m = model();
    return StateClassCode(m.gClassStage(p, c), GetCoverTypeCode(m.gClassCover(p, c)));
}

namespace {

// The class of set p that the pathway file just read named by this code.
int FindClassByFileCode(const Model& m, int p, const std::string& code) {
    const auto& codes = textFiles().PVTClassCodes;
    const int n = ClassLimit(m);
    for (int c = 1; c <= n; ++c)
        if (m.gClassCover(p, c) > 0 && codes.InRange(p, c) && codes(p, c) == code) return c;
    return 0;
}

}  // namespace

int FindClassByCode(int p, const std::string& code) {
    const Model& m = model();
    if (const int c = FindClassByFileCode(m, p, code)) return c;
    const int n = ClassLimit(m);
    for (int c = 1; c <= n; ++c)
        if (m.gClassCover(p, c) > 0 && ClassCodeOf(p, c) == code) return c;
    return 0;
}

int16_t ClassNumberOfCode(const std::string& code) {
    const Model& m = model();
    const int c = FindClassByFileCode(m, m.gCurPVT, code);
    if (c > 0 && c <= m.gStateClassCodes.UBound(2)) return static_cast<int16_t>(m.gStateClassCodes(1, c).toNumber());
    return GetClassNumber(code);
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
    int n = ClassLimit(m);
    while (n > 0 && m.gClassCover(p, n) <= 0) --n;
    m.gStateClassCodes.Redim(1, 0);
    m.gStateClassParts.Redim(2, 0);
    for (int c = 1; c <= n; ++c) {
        // The class code is the stage followed by the cover-type code, as
        // after a project load; the pathway file's own codes still find its
        // classes in the files read with it (FindClassByCode).
        const std::string code = m.gClassCover(p, c) > 0
                                     ? StateClassCode(m.gClassStage(p, c), GetCoverTypeCode(m.gClassCover(p, c)))
                                     : std::string();
        const int16_t number = SetClassDictEntry(code, static_cast<int16_t>(c));
        SetClassParts(number, m.gClassCover(p, c), m.gClassStage(p, c), static_cast<int16_t>(c));
    }
}
