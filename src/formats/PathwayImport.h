#pragma once
// File > Import > PVT: a pathway file (either layout) with its scenario and
// location files becomes the model. Everything is read first; a missing or
// broken file, or a cancelled dialog or set chooser, leaves the open project
// as it was, its diagram and its Modified mark included.
#include <string>

namespace textio {
class TextReader;
}

// The menu command: refuses while Class Properties windows are open, asks
// the substantial-change question, imports and enables the project menus.
void MenuFileImportPVT_Click();

// Imports PathwayFileNames(1) (asking for it when empty), then the scenario
// and location files. result is 0 on success and -2147467259 otherwise.
// Failures are reported (MainForm.ImportPVT) and raised again with the
// extended description; cancels end quietly.
void ImportPVT(long& result);

// The reading of ImportPVT, for an import that stages it (StagedImport):
// the model is reset without its windows, the three files are read and the
// set to work on is chosen. Failures are reported as ImportPVT reports them
// and raised again; a cancelled dialog or chooser raises the dialog's
// cancel (kelvo_err::DialogCancel) unreported.
void ReadPathwayFiles();
// Once what was read has taken the open project's place: the set's classes
// checked, the strip and the diagram show it, the project marked Modified.
void ShowPathwayFiles();

// True when the file is in the parameter layout: its third line holds no
// letter. A file that cannot be read is reported and gives false.
bool IsPVTSchemaNew(const std::string& path);

// The readers of the two layouts, into the model as it stands (the import
// resets it first). Failures raise KelvoError with the reader's description.
void ReadOldPVT(textio::TextReader& in);
void ReadParaPVT(textio::TextReader& in);
