#pragma once
// The open database's program-wide settings (table GlobalSettings), copied
// into the session whenever a database is opened: UpdateGlobalSettings first,
// then ReadGlobalSettings. Errors go to the caller unchanged.
class clsDBEngine;

// Copies HideVariationMenu and MaxGrp of the table's first row into the
// session; with no row the session keeps its values. Returns true.
bool ReadGlobalSettings(clsDBEngine& db);
// Shows the Variation menu for good once a project of the database names a
// variation file. Returns true.
bool UpdateGlobalSettings(clsDBEngine& db);
