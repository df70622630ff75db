/*
 * Checks typed text against the characters its files split at, and words the refusals the windows
 * show. UncarriedCharacter picks a check by kind: either a scan for the first character from a
 * fixed set (FirstOf), or a scan for the first character no number holds (FirstNonNumber). The
 * refusal builders wrap that answer in a sentence, and JoinWords turns a name into one word.
 */
#include "core/NameCharacters.h"

#include "platform/textio_routines.h"

namespace {

// A refused character and the words a message uses for it.
struct Character {
    char ch;
    const char* said;
};

constexpr Character kBlank{' ', "a space"};
constexpr Character kTab{'\t', "a tab"};
constexpr Character kComma{',', "a comma"};
constexpr Character kQuote{'"', "a double quote"};

// The order of the text decides, not the order of the set: for "a,b c" with blanks and commas
// refused, the comma comes first, so "a comma" is returned. Empty text gives "".
std::string FirstOf(std::string_view text, std::initializer_list<Character> refused) {
    for (const char ch : text)
        for (const Character& c : refused)
            if (ch == c.ch) return c.said;
    return {};
}

// The first character of a number's text that no number holds: digits,
// sign, point and exponent pass; blanks only around it.
std::string FirstNonNumber(std::string_view text) {
    // Blanks and tabs at either end are cut off first, so " 12 " passes; text of blanks only gives
    // "".
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // Only the characters are checked, not their order, so "1-2e" passes.
        if ((ch >= '0' && ch <= '9') || ch == '.' || ch == '+' || ch == '-' || ch == 'e' || ch == 'E') continue;
        // A blank, tab, comma or quote inside is named in words; "1 2" gives "a space".
        std::string said = FirstOf(text.substr(i, 1), {kBlank, kTab, kComma, kQuote});
        if (!said.empty()) return said;
        // The whole character, however many bytes it takes.
        std::size_t end = i + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        // Continuation bytes (10xxxxxx) are taken along, so a multi-byte UTF-8 character is quoted
        // whole.
        return "\"" + std::string(text.substr(i, end - i)) + "\"";
    }
    return {};
}

}  // namespace

std::string UncarriedCharacter(std::string_view text, NameKind kind) {
    switch (kind) {
    case NameKind::ListedWord: return FirstOf(text, {kBlank, kTab, kComma, kQuote});
    case NameKind::DefinitionWord: return FirstOf(text, {kBlank, kTab});
    case NameKind::QuotedText: return FirstOf(text, {kQuote});
    case NameKind::Number: return FirstNonNumber(text);
    }
    // Reached only with a value outside the enum.
    return {};
}

std::string RegionNameRefusal(std::string_view name) {
    const std::string refused = UncarriedCharacter(name, NameKind::ListedWord);
    if (refused.empty()) return {};
    return "A Region name must not contain " + refused + ". Please enter another name.";
}

std::string FileNameRefusal(std::string_view path, std::string_view what) {
    const std::string refused = UncarriedCharacter(path, NameKind::QuotedText);
    if (refused.empty()) return {};
    return std::string(what) + " must not contain " + refused + ". Please choose another file.";
}

// Pieces are joined with "_" in the order NextToken returns them, until name is empty.
std::string JoinWords(std::string name) {
    std::string joined = NextToken(name, " ");
    while (!name.empty()) {
        joined += '_';
        joined += NextToken(name, " ");
    }
    return joined;
}
