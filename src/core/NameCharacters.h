#pragma once
// Names as the program's own text files carry them.
#include <string>

// A name as one word: runs of blanks and tabs become one "_"; blanks at
// either end go.
std::string JoinWords(std::string name);
