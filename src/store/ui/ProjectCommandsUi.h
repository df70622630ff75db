#pragma once
// Connects the File menu's project commands to the main window and gives
// the commands their windows (project list, name dialog, diagram, menus).
class MainForm;
class MainFormDiagramHost;

void ConnectProjectCommands(MainForm& form, MainFormDiagramHost& diagramHost);
