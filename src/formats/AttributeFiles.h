#pragma once
// The attribute file (.ATT) and the descriptor files (.DES): the project's
// file attributes (categorical, numerical, text-file, picture-file), one
// value per state class of the current pathway set.
#include <string>

// Writes the attribute file: into folder/<project name>.ATT when a folder
// is given and askName is false, else through the Save As dialog; text-file
// attributes may also write descriptor files. The class lines name only
// descriptor files that a project load reads back. Returns false when cancelled
// or when writing failed (then "Error occurred while saving Attribute
// files." has been shown). An empty attribute set writes a file with no
// attribute, so that a stale file cannot bring deleted attributes back.
bool SaveAttributeFile(bool& askName, std::string& folder);

// Reads gAttFileName while bulk loading, else asks whether to replace or
// add to the attributes held and which file to read. The collections change
// only after the whole file and its descriptor files were read; problems
// are shown under "ERROR: Attribute file"; an import of a file of no
// attribute is refused. Returns true when read.
bool ReadAttributeFile();

// File > Export > "&Attributes..." (refused, writing nothing, when the
// project has no file attribute) and File > Import > "&Attributes...".
void MenuFileExportAttrs_Click();
void MenuFileImportAttrs_Click();

// Creates the project object when none is open.
void EnsureProject();
