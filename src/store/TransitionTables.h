#pragma once
// Deterministic and probabilistic transitions of the pathway set gPVTID,
// held in pathway-set slot 1. In memory a pathway's probability is the
// stored probability times its proportion.
#include <cstdint>

void LoadDeterministicFromDB();
// Reads each region's rows by the region's name; the k-th row of a type for
// a class fills that class's k-th pathway of the type, appending pathways
// (and widening the pathway arrays) as needed.
void LoadProbabilisticFromDB();

// Prepares the stored ages of the current set, then rewrites the rows.
bool SaveDeterministicToDB();
// Needs gRegionIDs from SaveRegionsToDB. Refuses a pathway whose destination
// is no class of the set. Failures carry "Error saving Scenario. ".
bool SaveProbabilisticToDB();

// StateClassID of the first class with this cover type and stage; 0 when
// none.
int32_t LookupTransitionForSave(int16_t toStage, int16_t toCover);
