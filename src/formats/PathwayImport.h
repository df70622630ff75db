#pragma once
// File > Import > PVT: a pathway file (either layout) with its scenario and
// location files becomes the model. Everything is read first; a missing or
// broken file, or a cancelled dialog or set chooser, leaves the model as it
// was.
#include <string>

namespace textio {
class TextReader;
}

// The menu command: refuses while Class Properties windows are open, asks
// the substantial-change question, imports and enables the project menus.
void MenuFileImportPVT_Click();
// An import given up had reset the model, which closed the project's
// diagram and with it the project: its identity goes too, so that nothing
// is saved over the stored project and File > Open can open it again.
void CloseAbandonedProject();

// Imports PathwayFileNames(1) (asking for it when empty), then the scenario
// and location files. result is 0 on success and -2147467259 otherwise.
// Failures are reported (MainForm.ImportPVT) and raised again with the
// extended description; cancels end quietly.
void ImportPVT(long& result);

// True when the file is in the parameter layout: its third line holds no
// letter. A file that cannot be read is reported and gives false.
bool IsPVTSchemaNew(const std::string& path);

// The readers of the two layouts, into the model as it stands (the import
// resets it first). Failures raise KelvoError with the reader's description.
void ReadOldPVT(textio::TextReader& in);
void ReadParaPVT(textio::TextReader& in);
