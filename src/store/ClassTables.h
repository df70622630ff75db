#pragma once
// Cover types, structural stages and state classes. A class is stored as the
// keys of its cover type and stage; its code is the stage code in decimal
// followed by the cover-type code.

// Each rewrites the project's rows and rebuilds its dictionary; the class
// save needs the cover-type and stage dictionaries of the two before it.
void SaveCoverTypesToDB();
void SaveStagesToDB();
// A class whose cover type or stage has no stored row is not stored.
void SaveStateClassesToDB();

// Cover types get internal numbers 1000, 1001, ... in key order. A project
// without cover types loads with an empty cover-type table.
void LoadCoverTypesFromDB();
// Stage codes 0..99 only.
void LoadStagesFromDB();
// Classes get indexes 1, 2, ... in key order into slot 1 and the class code
// tables. More than 480 classes fail the load.
void LoadStateClassesFromDB();
