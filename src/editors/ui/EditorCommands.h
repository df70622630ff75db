#pragma once
// Connects the main window's commands that open the model editors.
class MainForm;

void ConnectEditorCommands(MainForm& form);
