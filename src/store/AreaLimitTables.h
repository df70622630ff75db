#pragma once
// Area limits by transition type (gProbMult rows R + 1, R + 2), area limits
// by transition group per time interval (gIntervalStarts, gGroupAreaLimits)
// and transition multipliers by region (gProbMult rows 1..R). Stored rows
// name their type by its code, matched as exact text.

// Savers, in this order, after the TSD groups; they need the dictionaries
// of the definitions and the Region rows just written. A limit or multiplier
// of a type or group that has no stored row is not written.
void SaveAreaLimitsByType();
void SaveAreaLimitsByGroup();
// One row per region for every type in use (gTransTypeInUse).
void SaveTransitionMultipliers();

// Loaders, in this order, after the definitions, the pathway set and the
// initial conditions (and after a multiplier file named by the project).
// Without stored rows the values already in memory stand, except that a
// project without interval rows and without a multiplier file loads with no
// intervals and no group limits.
// The two return whether the project had stored rows.
bool LoadAreaLimitsByType();
// Starts stored falling are read in rising order, each interval with the
// limits stored under its number; the change is noted for the caller
// (LoadChangesMade).
void LoadAreaLimitsByGroup();
bool LoadTransitionMultipliers();
