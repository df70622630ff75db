#pragma once
// The attribute file (.ATT) and the descriptor files (.DES): the project's
// file attributes (categorical, numerical, text-file, picture-file), one
// value per state class of the current pathway set.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/TextFileContext.h"

class CAttr;
class CAttValue;

// Writes the attribute file: into folder/<project name>.ATT when a folder
// is given and askName is false, else through the Save As dialog; text-file
// attributes may also write descriptor files. Every question is answered
// before a file is written, and the files are put in place together once
// all are whole; only then do they become the project's (gAttFileName, the
// text attributes' descriptor files). A class line names a descriptor file
// only where a project load reads the class's text back from it. The
// attributes count as saved (gAttributesChanged cleared) only when the files
// on disk hold every text; the descriptor question names the classes whose
// texts a No leaves in no file. Cancel at any dialog or question writes
// nothing; a failed write shows "Error occurred while saving Attribute
// files." An empty attribute set writes a file with no attribute, so that a
// stale file cannot bring deleted attributes back.
AttributeFilesWrite SaveAttributeFile(bool& askName, std::string& folder);

// The descriptor files the text attributes name, kept by a command that
// writes the attribute file among others, to put back when it fails.
class DescriptorFileNames {
public:
    DescriptorFileNames();
    void Restore() const;

private:
    std::vector<std::pair<std::shared_ptr<CAttr>, std::string>> attrs_;
    std::vector<std::pair<std::shared_ptr<CAttValue>, std::string>> values_;
};

// Reads gAttFileName while bulk loading, else asks whether to replace or
// add to the attributes held and which file to read. Every descriptor file
// the class lines name is read once; a class takes its descriptive text
// from the file its own line names when that file holds its record, else
// from the first file read that does (DescriptorTextRule.h), so every text
// comes back once and to its own class. The collections change only after
// the whole file and its descriptor files were read; problems are shown
// under "ERROR: Attribute file"; an import of a file of no attribute is
// refused. Returns true when read. A project load in the windows reads the
// rest without a descriptor file that is missing and not chosen in its
// place, which the classes go on naming; a file the user chooses in its
// place leaves the attributes to be saved (gAttributesChanged).
bool ReadAttributeFile();

// File > Export > "&Attributes..." (refused, writing nothing, when the
// project has no file attribute) and File > Import > "&Attributes...".
void MenuFileExportAttrs_Click();
void MenuFileImportAttrs_Click();

// Creates the project object when none is open.
void EnsureProject();
