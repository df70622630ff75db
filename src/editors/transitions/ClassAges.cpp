/*
 * Builds the deterministic grid's question about changed class ages, and stores a class's new
 * start and end ages in the current pathway set, first offering to move the matching age windows
 * of the class's probabilistic transitions.
 */
#include "editors/transitions/ClassAges.h"

#include "core/model/Model.h"
#include "editors/transitions/GridRows.h"
#include "platform/host.h"

std::string DetermAgeQuestion(const std::string& letters) {
    return "The age boundaries of Class " + letters +
           " have changed. Do you want the model to automatically update "
           "the ages of those disturbances whose age boundaries matched the previous class age boundaries?"
           "\n\nNOTE: This will not affect the disturbance age boundaries that are different from the original class ages.";
}

bool UpdateClassAgeBoundaries(int16_t cls, int16_t newStart, int16_t newEnd, const std::string& prompt,
                              std::string* startCell, std::string* endCell) {
    Model& m = model();
    const int p = m.gCurPVT;
    // The old ages are read before asking, for the comparisons on Yes and for restoring the
    // caller's cells on Cancel.
    const int16_t oldStart = m.gClassStartAge(p, cls);
    const int16_t oldEnd = m.gClassEndAge(p, cls);
    const int answer = MsgBox(prompt, mb::YesNoCancel, "Warning");
    // Any answer other than Yes or No, such as Cancel or closing the box, counts as Cancel.
    if (answer != mb::Yes && answer != mb::No) {
        if (startCell) *startCell = std::to_string(oldStart);
        if (endCell) *endCell = std::to_string(oldEnd);
        return false;
    }
    if (answer == mb::Yes) {
        // Each bound is compared on its own for every transition and region. With old ages 0-50
        // and new 10-60, a window 0-80 becomes 10-80 and 20-50 becomes 20-60.
        for (int n = 1; n <= m.gClassPathCount(p, cls); ++n)
            for (int r = 1; r <= m.gNumRegions; ++r) {
                I16& lo = m.gPathAgeRange(0, p, r, cls, n);
                I16& hi = m.gPathAgeRange(1, p, r, cls, n);
                if (lo == oldStart) lo = newStart;
                if (hi == oldEnd) hi = newEnd;
            }
    }
    m.gClassStartAge(p, cls) = newStart;
    m.gClassEndAge(p, cls) = newEnd;
    SetBoxAgesCaption(cls, newStart, newEnd);
    return true;
}
