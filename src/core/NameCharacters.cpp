#include "core/NameCharacters.h"

#include "platform/textio_routines.h"

namespace {

struct Character {
    char ch;
    const char* said;
};

constexpr Character kBlank{' ', "a space"};
constexpr Character kTab{'\t', "a tab"};
constexpr Character kComma{',', "a comma"};
constexpr Character kQuote{'"', "a double quote"};

std::string FirstOf(std::string_view text, std::initializer_list<Character> refused) {
    for (const char ch : text)
        for (const Character& c : refused)
            if (ch == c.ch) return c.said;
    return {};
}

}  // namespace

std::string UncarriedCharacter(std::string_view text, NameKind kind) {
    switch (kind) {
    case NameKind::ListedWord: return FirstOf(text, {kBlank, kTab, kComma, kQuote});
    case NameKind::DefinitionWord: return FirstOf(text, {kBlank, kTab});
    case NameKind::QuotedText: return FirstOf(text, {kQuote});
    }
    return {};
}

std::string RegionNameRefusal(std::string_view name) {
    const std::string refused = UncarriedCharacter(name, NameKind::ListedWord);
    if (refused.empty()) return {};
    return "A Region name must not contain " + refused + ". Please enter another name.";
}

std::string JoinWords(std::string name) {
    std::string joined = NextToken(name, " ");
    while (!name.empty()) {
        joined += '_';
        joined += NextToken(name, " ");
    }
    return joined;
}
