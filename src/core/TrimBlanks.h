#pragma once
// Blanks (spaces only) off both ends, as the attribute texts, the import
// and the log path are trimmed.
#include <string>
#include <string_view>

inline std::string TrimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}
