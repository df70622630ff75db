/*
 * Splits lines into trimmed tokens and cuts names out of path texts. NextToken trims its Line,
 * cuts at the first delimiter and leaves the trimmed rest in Line, so a caller reads one line
 * token by token with repeated calls. GetFileBaseName and GetParentPath share one search for the
 * last backslash or slash.
 */
#include "platform/textio_routines.h"

#include <algorithm>

#include "platform/kelvo_error.h"
#include "platform/textio.h"

namespace {

// Only the blank counts here; NextToken turns tabs into blanks before its second trim. An
// all-blank text becomes empty.
void TrimSpaces(std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    const auto last = s.find_last_not_of(' ');
    s.erase(last + 1);
    s.erase(0, first);
}

std::string_view::size_type LastSeparator(std::string_view path) {
    return path.find_last_of("\\/");
}

}  // namespace

std::string NextToken(std::string& Line, std::string_view Delim) {
    TrimSpaces(Line);
    if (Line.find('\t') != std::string::npos) {
        std::replace(Line.begin(), Line.end(), '\t', ' ');
        TrimSpaces(Line);
    }
    // An empty line holds no delimiter, not even an empty one.
    const auto p = Line.empty() ? std::string::npos : Line.find(Delim);
    if (p == std::string::npos) {
        std::string token;
        token.swap(Line);
        return token;
    }
    // Erasing p + 1 drops only the delimiter's first character: "a ,b" with Delim "," gives token
    // "a " and leaves Line as "b".
    std::string token = Line.substr(0, p);
    Line.erase(0, p + 1);
    TrimSpaces(Line);
    return token;
}

std::string GetFileBaseName(std::string_view Path) {
    const auto sep = LastSeparator(Path);
    const std::string_view name = sep == std::string_view::npos ? Path : Path.substr(sep + 1);
    if (name.empty())
        throw KelvoError(textio::kInvalidProcedureCall, "Kelvo",
                         "Invalid procedure call or argument");
    // With no point, find gives npos and substr keeps the whole component: "C:\data\run.v2.txt"
    // gives "run", and "notes" gives "notes".
    return std::string(name.substr(0, name.find('.')));
}

std::string GetParentPath(std::string_view Path) {
    const auto sep = LastSeparator(Path);
    if (sep == std::string_view::npos) return {};
    return std::string(Path.substr(0, sep));
}

std::string MakeSafeFileName(std::string_view Name) {
    std::string s(Name);
    // Works byte by byte; all listed characters are ASCII, so bytes of multi-byte UTF-8 characters
    // never match and pass unchanged.
    for (char& c : s) {
        switch (c) {
            case ',': case '\\': case '/': case ':': case '*':
            case '?': case '<': case '>': case '|': case '"':
                c = '_';
                break;
            default:
                break;
        }
    }
    return s;
}

std::string ReplaceChar(std::string& Text, std::string_view Find, std::string_view Repl) {
    if (!Repl.empty()) {
        // Only the first character of Repl is used. Text is changed in place, and the return value
        // is a copy of it.
        for (char& c : Text)
            if (Find.find(c) != std::string_view::npos) c = Repl.front();
    }
    return Text;
}
