#pragma once
// Token reader and file-name routines shared by Kelvo's and Seqforge's
// text-file readers and writers.
#include <string>
#include <string_view>

// The next token of Line up to the first Delim (compared exactly). Line is
// trimmed of blanks (tabs count as blanks) and keeps the trimmed rest after
// the delimiter's first character; without a delimiter the whole line is
// the token and Line becomes "". The token keeps blanks that stood just
// before the delimiter.
std::string NextToken(std::string& Line, std::string_view Delim = " ");

// Last path component up to its first "."; the whole component when it has
// none. "\" and "/" both separate components. Raises KelvoError 5 for an
// empty path or one ending in a separator.
std::string GetFileBaseName(std::string_view Path);

// Path without its last component and the separator before it; "" when Path
// has no separator.
std::string GetParentPath(std::string_view Path);

// Name with each of , \ / : * ? < > | and the double quote replaced by "_".
std::string MakeSafeFileName(std::string_view Name);

// Overwrites in place every character of Text that occurs in Find with the
// first character of Repl (nothing changes when Repl is empty); returns the
// changed Text.
std::string ReplaceChar(std::string& Text, std::string_view Find, std::string_view Repl);
