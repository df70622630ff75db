#pragma once
// Connects the File menu's text-file commands to the main window and gives
// the text-file code its window hooks.
class MainForm;

void ConnectFormatCommands(MainForm& form);
