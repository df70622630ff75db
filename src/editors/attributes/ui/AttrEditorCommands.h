#pragma once
// Installs the three attribute editors behind the run-settings dialog's
// buttons. The editors have no menu entries of their own.
class MainForm;

void ConnectAttributeEditorCommands(MainForm& form);
