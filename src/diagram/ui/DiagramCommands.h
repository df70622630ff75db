#pragma once
// Connects the Diagram menu and the class pop-up menu to the class
// commands, answers the commands' questions from the main window, opens the
// Class Properties windows and prints the diagram.
#include <QString>

class MainForm;
class QPrinter;
class QWidget;

void ConnectDiagramCommands(MainForm& form);

// The Class Properties window registered under key, or a new one of the
// given kind; nullptr while no Class Properties window can be made.
QWidget* GetClassPropertiesWindow(MainForm& form, const QString& key, int16_t kind);
// ShowClassProperties: opens or brings forward the window of gSelectedBox.
void ShowClassPropertiesWindow(MainForm& form);

// Prints the loaded diagram, one page per window height of the diagram
// laid out at the page's width, with the legend and the pathway set's name
// at the top of each page. Raises an error when the printer cannot be
// painted on. Returns the number of pages.
int PrintDiagramPages(QPrinter& printer);
// MenuPSPD_Click: asks for the printer, then prints.
void MenuPSPD_Click(MainForm& form);
