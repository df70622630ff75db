/*
 * Helpers for the transition-type grids: splitting group names into three cells, filtering rows by
 * group, short float text and the list of group names.
 */
#include "multipliers/landscape/TypeRows.h"

#include "core/model/Model.h"
#include "editors/definitions/Definitions.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"

namespace landscape {

std::array<std::string, 3> TypeGroupCells(const std::string& code) {
    std::array<std::string, 3> cells;
    std::string rest = GetTransGroups(code);
    // Only the first three comma-separated names are kept, and missing ones stay empty.
    for (std::size_t i = 0; i < cells.size() && !rest.empty(); ++i) cells[i] = NextToken(rest, ",");
    return cells;
}

bool MatchesGroupFilter(const std::array<std::string, 3>& groups, const std::string& filter) {
    if (filter.empty()) return true;
    for (const std::string& g : groups)
        if (g == filter) return true;
    return false;
}

std::string ShortSingleText(float v) {
    std::string t = textio::SingleText(v);
    // Adds a leading zero: ".5" becomes "0.5", and "-.5" becomes "-0.5".
    if (t.size() > 1 && t[0] == '.') return "0" + t;
    if (t.size() > 2 && t[0] == '-' && t[1] == '.') return "-0" + t.substr(1);
    return t;
}

std::vector<std::string> TransGroupNameList() {
    const Model& m = model();
    // Sized UBound+1 so that index g holds group g. A negative UBound gives an empty list.
    std::vector<std::string> names(static_cast<std::size_t>(std::max(0, m.gTransGroupNames.UBound() + 1)));
    for (int g = 1; g <= m.gTransGroupNames.UBound(); ++g) names[static_cast<std::size_t>(g)] = m.gTransGroupNames(g);
    return names;
}

}  // namespace landscape
