#pragma once
// A summary of a project's last results kept in the database: every class's
// share at the last timestep (OutputEndingConditions), every transition
// group's mean over the graphs' mean intervals
// (OutputProbabilisticTransitionMean) and when the results were produced
// (OutputTime, whose row marks that the project has stored output).
//
// Stored rows name classes and groups by key, and every project save gives
// those new keys (the old rows go with the class and group rows they refer
// to). So output loaded from the database is held here by class codes and
// group numbers, and every save that keeps it writes it again under the new
// keys.
#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/DBOutputState.h"

// Deletes the project's stored output in a transaction of its own (nested in
// the caller's). 0 when done, -1 when projectID is not above 0. A failure
// rolls that transaction back and is raised with ":DBRelated.DeleteDBOutput()"
// added to its source.
int32_t DeleteDBOutput(int32_t projectID);

// Classes of the project without an ending-conditions row plus rows whose
// class the project does not have; -1 when projectID is not above 0.
int32_t CountOutputClassMismatch(int32_t projectID);

// Stores the current output of the open project (gProjectID): the results of
// the last run when gResultsValid, else the loaded output under the new keys.
// Loaded output that no longer fits the project's classes (a class added or
// taken away since) is deleted instead and gOutputInDB cleared. Advances the
// progress window.
void SaveOutputToDB();
// Writes the loaded output again under the new keys, whether or not the
// results of a run are in memory: the save's way of keeping stored output
// it does not replace. Same class check as SaveOutputToDB.
void KeepLoadedOutput();

// Each rewrites one table for gProjectID from the results (gResultsValid),
// else from the loaded output; true when done.
bool SaveECToDB();
bool SavePTMeanOutToDB();
bool SaveOutputTimeToDB();

// Loads the stored output of gProjectID: the output time into the main
// window's OutputTime (two empty values without a row) and, when there is a
// row, the ending conditions (clearing the class statistics of any earlier
// run) and the group means. Clears gDeleteDBOutput.
void LoadDBOutput();
void LoadOutputTimeFromDB();
void LoadECFromDB();
void LoadPTMeanOutFromDB();

// Date-and-time values as the database keeps them ("YYYY-MM-DD hh:mm:ss",
// local time); nullopt for empty or unreadable text.
std::string DbDateText(std::time_t t);
std::optional<std::time_t> ParseDbDate(const std::string& text);
