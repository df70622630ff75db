#pragma once
class MainForm;

// The Variation menu's landscape, feedback and trend file commands, and the
// TSD groups and transition multiplier windows of the run settings and the
// status bar.
void ConnectLandscapeEditorCommands(MainForm& form);
