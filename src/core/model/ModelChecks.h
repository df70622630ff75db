#pragma once
// Consistency checks of the current pathway set (gCurPVT).

// Resolves every transition's destination (cover, stage) to a class index,
// builds gCurPathToClass, gCurPathRelAge, gDetSuccessor, gDetPredecessor and
// gTransTypeInUse, warns about duplicate classes, missing destinations and
// unlisted transition codes, gives the current region one initial-condition
// record per class, loads the diagram and resets the annual multipliers of
// the types in use.
void CheckClasses();

// The unlisted-code warning and gTransTypeInUse on their own.
void CheckDisturbanceCodes();
