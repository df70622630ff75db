#pragma once
// Pieces the transition-type grids of the multiplier editors share.
#include <array>
#include <string>
#include <vector>

namespace landscape {

// "TG 1".."TG 3" of a type: its group names split at commas and trimmed.
std::array<std::string, 3> TypeGroupCells(const std::string& code);

// A row passes the group filter when the filter is empty or one of its
// group cells equals it exactly.
bool MatchesGroupFilter(const std::array<std::string, 3>& groups, const std::string& filter);

// The shortest decimal text of a single-precision value with a 0 before a
// leading point ("0.5", "1", "1.25").
std::string ShortSingleText(float v);

// Transition-group names by code (element 0 unused), for the group lists.
std::vector<std::string> TransGroupNameList();

}  // namespace landscape
