#pragma once
// Area limits by transition type (gProbMult rows R + 1, R + 2), area limits
// by transition group per time interval (gIntervalStarts, gGroupAreaLimits)
// and transition multipliers by region (gProbMult rows 1..R). Stored rows
// name their type by its code, matched as exact text.

// Savers, in this order, after the TSD groups; they need the dictionaries
// of the definitions and the Region rows just written. A limit or multiplier
// of a type or group that has no stored row is not written.
// While the load could not read the .mlt the project names (gMultFileUnread),
// the file holds the values no stored row gave: the savers then write, of
// the area limits by type and the multipliers, only the rows the project had
// (as loaded or changed since) and the values changed since the load or the
// last save (KeepStoredMultipliers), so that the model's defaults never
// take the place of the file's values at the next load.
void SaveAreaLimitsByType();
void SaveAreaLimitsByGroup();
// One row per region for every type in use (gTransTypeInUse).
void SaveTransitionMultipliers();
// Remembers the multipliers and area limits by type as memory holds them,
// beside the rows the database holds of them: at the end of a load, and
// after a save is committed.
void KeepStoredMultipliers();

// Loaders, in this order, after the definitions, the pathway set and the
// initial conditions (and after a multiplier file named by the project).
// Without stored rows the values already in memory stand, except that a
// project without interval rows and without a multiplier file loads with no
// intervals and no group limits. A stored area limit or multiplier takes the
// place of the file's for its own type (and region); the file's values stand
// where no row is stored.
void LoadAreaLimitsByType();
// Starts stored falling are read in rising order, each interval with the
// limits stored under its number; the change is noted for the caller
// (LoadChangesMade).
void LoadAreaLimitsByGroup();
void LoadTransitionMultipliers();
