#pragma once
// Binds every subsystem's commands and windows to the main window. The
// program calls it once after making the main window; window tests that
// drive the whole program call it the same way.
class MainForm;

void ConnectMainWindow(MainForm& mainForm);
