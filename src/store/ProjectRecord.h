#pragma once
// The Project row: made at a project's first save, rewritten at the end of
// every save, and the repair of an outdated graph-interval text before a
// load. All run inside the caller's transaction and raise their failures.
#include <string>

class CDetailedOutput;
class Recordset;

// Inserts the open project's row and sets gProjectID to its new key; the
// setting texts kept by the load follow the project to it.
void InsertProjectRecord();

// Writes every column of the row gProjectID from memory (the detailed-output
// columns from the project's settings) and empties gMultFileName. Fails when
// the current region gCurRegion has no Region row of the pathway set: a
// project stored without its region could never be loaded again.
bool UpdateProjectRecord(const CDetailedOutput& detailedOutput);

// Remembers the setting texts of the row gProjectID as stored, beside what
// memory makes of them right after the load, so that a save writes back a
// text the user and the run left alone as it was stored. Called at the end
// of a load.
void KeepLoadedSettingTexts();

// Sets GMeanTimeInt of the row gProjectID to null when it holds the older
// "T"/"F" form.
void CheckGMeanTimeInt();

// The detailed-output columns of a Project row (DOPath .. DOTransByClassSummTS,
// by name) into the settings, in the order the project load takes them.
// UseTSD, read between them, goes to runSettings().gUseTSD. A null column
// leaves its setting as it was.
void TakeDetailedOutputColumns(const Recordset& row, CDetailedOutput& detailedOutput);
