#pragma once
// Comma-separated files of the transitions stored in the project database:
// probabilistic (16 columns) and deterministic (7 columns). Everything is
// named by its text (project, region, type, cover-type and stage
// abbreviations), never by a key. The exports read the stored rows of the
// open project; the imports replace the stored rows of the project the file
// names, in one transaction, and never touch the model in memory.
#include <string>
#include <vector>

std::vector<std::string> GetProbTransCSVColNames();
std::vector<std::string> GetDetTransCSVColNames();

// True when the file was written.
bool ExportProbTransitionsCSV();
bool ExportDetTransitionsCSV();
// True when the import was committed; false when cancelled, declined or
// failed (then nothing in the database changed).
bool ImportProbTransitionsCSV();
bool ImportDetTransitionsCSV();

// File > Export > Transitions and File > Import > Transitions.
void MenuFileExportTransProb_Click();
void MenuFileExportTransDeterm_Click();
void MenuFileImportTransProb_Click();
void MenuFileImportTransDeterm_Click();
