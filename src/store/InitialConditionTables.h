#pragma once
// The initial conditions of each region: area, maximum TSD and the records
// (class, ages, TSD, proportion) the landscape starts from.
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/MArray.h"

// A project's stored initial conditions by region number and class codes,
// kept over a save that does not write them (they would otherwise go with
// the region and class rows the save replaces).
struct KeptInitialConditions {
    struct Detail {
        std::string stage, cover;
        int32_t minAge = 0, maxAge = 0, tsd = 0;
        double proportion = 0;
    };
    struct Region {
        int32_t regionNumber = 0;
        std::string name, description;
        double area = 0;
        int32_t maxTSD = 0;
        std::vector<Detail> details;
    };
    std::vector<Region> regions;
};

// The stored initial conditions of a stored project, to be handed to
// SaveInitialConditionsToDB. Empty when the initial conditions are set up
// (gICSetUp: the save writes them from memory) or projectID is 0. Take it
// before the first table saver runs.
KeptInitialConditions KeepStoredInitialConditions(int32_t projectID);

// With initial conditions set up: rewrites the project's rows from memory,
// one row per region and one detail per record (share above 0) of a class of
// the stored pathway set, merging records of equal class, minimum age and TSD.
// Otherwise puts back what was kept, under the new region and class keys.
// Failures carry "Error saving Initial Conditions. ".
void SaveInitialConditionsToDB(const KeptInitialConditions& kept = {});

// Reads every region's initial conditions into the six arrays (sized
// afresh); a stored area of 0 or less reads as 100, noted as a default taken
// unless it is the 0 of a region stored without records (one never given
// initial conditions). A record of a class the model does not have fails
// with -2147220985.
void LoadInitialConditionsFromDB(MArray<float, 1>& area, MArray<int16_t, 1>& maxTSD, MArray<float, 3>& proportion,
                                 MArray<int16_t, 4>& ages, MArray<int16_t, 3>& tsd, MArray<int16_t, 2>& count);
// Into the model's arrays.
void LoadInitialConditionsFromDB();

// The project has stored initial conditions (one InitialConditions row or
// more).
bool HasInitialConditionRows(int32_t projectID);
