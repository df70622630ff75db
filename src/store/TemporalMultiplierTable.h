#pragma once
// Temporal multipliers gTemporalMults(simulation, timestep, type index):
// 1.0 means no change; only other values are stored.
#include <cstdint>

// Dimensions gTemporalMults (entries with every index 1 or more carry the
// multipliers). A table of ones takes no memory: it keeps only its bounds
// (gTemporalMultBounds) and gets its elements when a caller is about to set
// multipliers (modes 1 and 2).
// Mode 0: bounds exactly (0..simulations, 0..timesteps, 0..types), every
// multiplier 1, no elements. Mode 1: each bound becomes the larger of the
// current one and the argument, every multiplier 1, elements made. Mode 2:
// bounds as mode 1, keeping the multipliers, elements made; when the table
// has elements and no bound grows nothing changes.
void RedimTemporalMultipliers(int16_t simulations, int16_t timesteps, int16_t types, int32_t mode);
// The run settings changed: the bounds grow as in mode 2, but a table of
// ones stays without elements.
void GrowTemporalMultipliers(int16_t simulations, int16_t timesteps, int16_t types);

// Writes the multipliers other than 1.0 of the types in use, simulations
// 1..gNumberMC and timesteps 1..gYears (as far as the table reaches).
void SaveTemporalMultipliers();
// Sizes the table to the run settings, or to the largest stored simulation
// and timestep when larger, and fills it from the stored rows; without
// stored rows the table keeps no elements.
void LoadTemporalMultipliers();
