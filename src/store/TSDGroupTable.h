#pragma once
// The TSD group of each transition type (gTSDGroupDict: internal type
// number -> group code) and its table.

// Replaces gTSDGroupDict from the project's rows; needs the type code table.
void LoadTSDGroupsFromDB();
// Rewrites the project's rows; needs gTransTypeIDDict and gGroupIDDict of
// the definitions just saved. An entry whose type or group has no stored row
// is not written.
void SaveTSDGroupsToDB();
