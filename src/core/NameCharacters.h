#pragma once
// The characters a name or code typed in a window may hold. Each kind of
// field travels in text files whose readers split at some characters; a
// name holding one of them would come back cut, so the windows refuse it
// where it is typed.
#include <string>
#include <string_view>

enum class NameKind {
    // Codes, transition-type names, cover-type and stage abbreviations and
    // region names: pathway, scenario and location lines split at blanks
    // and end at a comma, and the comma-separated transition files drop
    // quotes and split at every comma.
    ListedWord,
    // Cover-type, stage and group names: only their definition file, split
    // at blanks.
    DefinitionWord,
    // Attribute names and units, categorical values, picture and descriptor
    // file names: quoted fields of the attribute file.
    QuotedText,
    // Numbers typed in a grid or a box: the value is read from the start of
    // the text up to the first character that no number holds, so a number
    // is refused every other one (blanks around it aside).
    Number,
};

// The first character of text that the files of its kind cannot carry, as
// a message names it ("a comma"); "" when the text comes back whole.
std::string UncarriedCharacter(std::string_view text, NameKind kind);

// Why a region name cannot be taken; "" when it can.
std::string RegionNameRefusal(std::string_view name);

// Why a file name chosen for a quoted field of the attribute file cannot be
// taken ("A picture file name must not contain ..."); "" when it can.
std::string FileNameRefusal(std::string_view path, std::string_view what);

// A name as one word: runs of blanks and tabs become one "_"; blanks at
// either end go.
std::string JoinWords(std::string name);
