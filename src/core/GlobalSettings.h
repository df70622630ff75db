#pragma once
// The open database's program-wide settings (table GlobalSettings), copied
// into the session whenever a database is opened: UpdateGlobalSettings first,
// then ReadGlobalSettings. Errors go to the caller.
class clsDBEngine;
class Recordset;

// The table's rows, read by the rule of a project load: a value of the
// wrong kind (text, a fraction in MaxGrp, a number out of its range) is
// refused, naming the table and the field.
Recordset GlobalSettingsRows(clsDBEngine& db);
// Copies HideVariationMenu and MaxGrp of the table's first row into the
// session; with no row the session keeps its values. Returns true.
bool ReadGlobalSettings(clsDBEngine& db);
// Shows the Variation menu for good once a project of the database names a
// variation file. Returns true.
bool UpdateGlobalSettings(clsDBEngine& db);
