#pragma once
// The characters a name or code typed in a window may hold. Each kind of
// field travels in text files whose readers split at some characters; a
// name holding one of them would come back cut, so the windows refuse it
// where it is typed.
#include <string>
#include <string_view>

enum class NameKind {
    RegionName,      // scenario region lines: split at blanks, ended by a comma
    Code,            // definition, pathway, scenario and location lines, class codes
    TypeName,        // definition, pathway and scenario lines
    DefinitionWord,  // other definition names and abbreviations: split at blanks
    QuotedText,      // attribute names and units: quoted fields of the attribute file
};

// The first character of text that the files of its kind cannot carry, as
// a message names it ("a comma"); "" when the text comes back whole.
std::string UncarriedCharacter(std::string_view text, NameKind kind);

// Why a region name cannot be taken; "" when it can.
std::string RegionNameRefusal(std::string_view name);

// A name as one word: runs of blanks and tabs become one "_"; blanks at
// either end go.
std::string JoinWords(std::string name);
