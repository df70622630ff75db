#pragma once
// Puts the results graphs into the main window: the Run menu's "Graph
// Results" command, the Results window as a child window, the unloading of
// that window by a run or a reset of the model, and the unloading of the
// options window when the project closes.
class MainForm;
class frmGraphOpt;
class GraphFrmHost;

void ConnectGraphCommands(MainForm& form);

// MenuRunGraphResults_Click: shows the options window modally, loading it
// first when it is not loaded.
void MenuRunGraphResults_Click(MainForm& form);
// MenuPGraphs_Click: prints the Results window's graphs to the default
// printer, without a print dialog.
void MenuPGraphs_Click();
// The options window while it is loaded, else nullptr.
frmGraphOpt* GraphOptionsWindow();
// Unloads the options window (its remembered choices go with it).
void UnloadGraphOptions();
// The Results window of the main window (nullptr before ConnectGraphCommands).
GraphFrmHost* ResultsWindowHost();
