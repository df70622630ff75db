#pragma once
// File > Import > Definitions and File > Export > Definitions: the menu
// commands over the definition-file readers and writers. Files are chosen
// through the host's file dialogs; a cancelled dialog ends a command quietly.

// "&Import" > "&Definitions" > "&All files...".
void MenuFileImportDefAll_Click();
// "&Disturbances...", "&Cover types...", "&Structural stages...".
void MenuFileImportDefDists_Click();
void MenuFileImportDefCover_Click();
void MenuFileImportDefStage_Click();
// "&Export" > "&Definitions...".
void MenuFileExportDef_Click();

// Reads all five definition files from the folder of one file the user
// picks, with that file's extension; file names are matched without regard
// to letter case. Returns false when the dialog was cancelled (nothing is
// read). Raises KelvoError when the chosen name has no extension.
bool ImportAllDefinitionFiles();
// The same for File > New, which needs all five: false also when some file
// was missing or refused (its message shown); the definition menus are then
// left as they were.
bool ImportNewProjectDefinitions();

// Writes the five files (cover, coverc, distgrp, distcode, STRUCTUR), into
// the export folder without dialogs when one is set, else through a Save As
// dialog each. Returns false when a dialog was cancelled (the files before
// it stay written). Failures are raised to the caller.
bool ExportDefinitionFiles();
