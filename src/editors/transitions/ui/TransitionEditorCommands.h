#pragma once
// The main window's entries for the transition editors, and the openings
// that the class deletion of the pathway diagram uses.
#include <cstdint>

class MainForm;

// Shows the Probabilistic / Deterministic Transitions window modally.
// deletingClass is gDeletingClass: 0 normally, or the diagram slot of the
// class being deleted + 1 for the deleting-class mode. Returns the window's
// Cancelled: true when the user abandoned (the deletion must not go on).
bool ShowProbabilisticTransitions(int16_t deletingClass);
bool ShowDeterministicTransitions(int16_t deletingClass);

// MenuDiagramEditPathwaysProb and MenuDiagramEditPathwaysDeterm: refused
// while a Class Properties window is open.
void ConnectTransitionEditorCommands(MainForm& form);
