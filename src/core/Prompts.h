#pragma once
// Prompts that many commands share: the Save As prompt of every text file
// the program writes, and the prompt for one number.
#include <cstdint>
#include <fstream>
#include <string>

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
