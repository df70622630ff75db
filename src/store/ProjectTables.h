#pragma once
// The savers and loaders of a project's tables. Each runs inside the
// caller's one transaction and raises its failures; none shows anything.
// SaveProjectToDB (SaveProject.h) and LoadProjectFromDB (LoadProject.h) run
// them for the whole project, with the stored output (StoredOutput.h).
//
// Save order (after the Project row exists and gProjectID holds its key;
// take KeepStoredInitialConditions(gProjectID) of a stored project first):
//   SaveTransitionDefsToDB, SaveCoverTypesToDB, SaveStagesToDB,
//   SaveStateClassesToDB, SavePVTToDB(isNew), SaveInitialConditionsToDB(kept),
//   SaveTSDGroupsToDB, SaveAreaLimitsByType, SaveAreaLimitsByGroup,
//   SaveTransitionMultipliers, SaveTemporalMultipliers, UpdateProjectRecord.
//
// Load order (after CheckGMeanTimeInt and the Project row are read and the
// model arrays reset):
//   LoadTransitionDefsFromDB, LoadCoverTypesFromDB, LoadStagesFromDB,
//   LoadStateClassesFromDB, LoadPVTFromDB (regions, transitions, TSD groups,
//   locations), LoadInitialConditionsFromDB, LoadAreaLimitsByType,
//   LoadAreaLimitsByGroup, LoadTransitionMultipliers, LoadTemporalMultipliers.
#include "store/AreaLimitTables.h"
#include "sim/CDetailedOutput.h"
#include "store/ClassTables.h"
#include "store/InitialConditionTables.h"
#include "store/PVTTables.h"
#include "store/ProjectRecord.h"
#include "store/TSDGroupTable.h"
#include "store/TemporalMultiplierTable.h"
#include "store/TransitionDefTables.h"
#include "store/TransitionTables.h"
