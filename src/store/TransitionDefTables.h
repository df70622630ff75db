#pragma once
// Transition groups, probabilistic transition types and the membership of
// each type in up to three groups.

// Rewrites the project's groups, types and memberships and rebuilds
// gGroupIDDict and gTransTypeIDDict. The first definitions step of a save.
void SaveTransitionDefsToDB();
// Reads them back, sizes every per-type array of the model for the loaded
// types (with their defaults) and rebuilds both dictionaries. A project
// without groups or types loads with empty tables. Error -1 when the
// database holds more groups, or a higher group code, than MaxDistGrps.
void LoadTransitionDefsFromDB();
