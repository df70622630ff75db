#pragma once
// The project's one pathway set (PVT row), its management regions (Region)
// and the diagram slot of each class (Location). The model holds the set in
// pathway-set slot 1.
#include <cstdint>

// Loads the pathway set gPVTID into slot 1: resets the model arrays, then
// regions, deterministic transitions, multiplier defaults, TSD groups,
// probabilistic transitions and locations, and checks the classes. False
// (model freshly reset) when the database has no such PVT row. Needs the
// definitions and the class tables loaded first.
bool LoadPVTFromDB();
void LoadRegionsFromDB();
void LoadLocationsFromDB();

// Writes the PVT row (a new one with a new gPVTID when isNew), then
// locations, regions, deterministic and probabilistic transitions. Needs
// the dictionaries of types, cover types, stages and classes rebuilt by the
// definition savers. Failures carry "Error saving PVT. " in front.
bool SavePVTToDB(bool isNew);
// Rewrites the regions of gPVTID and fills gRegionIDs.
bool SaveRegionsToDB();
bool SaveLocationsToDB();

// RegionID of region number regionNumber of gPVTID; -1 when none.
int32_t GetRegionID(int16_t regionNumber);
