#pragma once
// The main window's entries of the landscape condition and landscape
// feedback multiplier windows.
class MainForm;

void ConnectDisturbanceMultiplierCommands(MainForm& form);
