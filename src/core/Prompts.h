#pragma once
// Prompts that many commands share: the Save As prompt of every text file
// the program writes, and the prompt for one number.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/host.h"

// Shows the Save As dialog until the user accepts a file (asking before an
// existing, non-empty file is overwritten), then opens it for output, emptied.
// The chosen name is left in FileDialog.fileName. On Cancel FileDialog.fileName
// is "" and no file is open; returns whether a file is open. A file that
// cannot be opened raises error 75.
bool PromptSaveFile(FileDialogRequest& FileDialog, std::ofstream& FileNum);

// Asks for a number until the answer is valid or empty. NumberKind 0 takes
// whole numbers of 0 or more, above 0 any number of 0 or more, below 0 any
// number. Answer gets the trimmed text; "" when cancelled or left empty.
bool InputPositiveNumber(const std::string& Prompt, const std::string& DefaultText,
                         std::string& Answer, int16_t NumberKind);

// The number a text begins with: optional sign, digits, decimal point and
// exponent (E or D); blanks, tabs and line feeds inside are skipped; 0 when
// the text does not begin with a number.
double Val(std::string_view text);

// A number written the shortest way, as the runtime writes it: up to 15
// significant digits, exponent form ("1E+15", "1E-05") outside 1E-4..1E15.
std::string NumberToText(double v);
