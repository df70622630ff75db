#pragma once
// Temporal multipliers gTemporalMults(simulation, timestep, type index):
// 1.0 means no change; only other values are stored.
#include <cstdint>

// Dimensions gTemporalMults (entries with every index 1 or more carry the
// multipliers). Mode 0: exactly (0..simulations, 0..timesteps, 0..types),
// every multiplier 1. Mode 1: each bound becomes the larger of the current
// one and the argument, every multiplier 1. Mode 2: bounds as mode 1,
// keeping the multipliers; when no bound grows nothing changes.
void RedimTemporalMultipliers(int16_t simulations, int16_t timesteps, int16_t types, int32_t mode);

// Writes the multipliers other than 1.0 of the types in use, simulations
// 1..gNumberMC and timesteps 1..gYears (as far as the table reaches).
void SaveTemporalMultipliers();
// Sizes the table to the run settings, or to the largest stored simulation
// and timestep when larger, and fills it from the stored rows.
void LoadTemporalMultipliers();
