#pragma once
// The scenario file (.SCN): the management regions and, per region, the
// probabilistic transitions that have a probability there, with their age
// window and minimum TSD. Classes are named by their state-class code
// (parameter layout) or by stage and cover type (older layout). The writer
// writes the layout PVTSchemaNew names; the reader takes the file's own.
namespace textio {
class TextWriter;
class TextReader;
}  // namespace textio

// Writes the scenario file of every pathway set held: into the export
// folder when one is set, else to the known path or through the Save As
// dialog. Returns false when the dialog was cancelled or writing failed
// ("Error writing file" has then been shown).
bool SaveScenarioFile();
void WriteScenarioLines(textio::TextWriter& out);

// Reads the scenario file named by PathwayFileNames(2), asking for it when
// that is empty. On failure the model is left as it was and the error is
// raised with the number and description of the failure (DialogCancel for a
// cancelled dialog). Updates the status strip after a complete read.
void ReadScenarioFile();

// The reading itself, on the model in place; the pathway-file import runs
// it inside its own all-or-nothing step.
void ReadScenarioInPlace();
// The status strip after a complete read.
void ShowScenarioRead();

// File > Import > "&Scenario...".
void MenuFileImportScen_Click();
