#pragma once
// The open database's program-wide settings (table GlobalSettings), copied
// into the session whenever a database is opened: UpdateGlobalSettings first,
// then ReadGlobalSettings. Errors go to the caller.
#include <cstdint>
#include <optional>

class clsDBEngine;

// The values of the table's first row.
struct GlobalSettingsRow {
    bool HideVariationMenu = true;
    int16_t MaxGrp = 30;
};
// The first row read by the rule of a project load: a value of the wrong
// kind (text, a fraction in MaxGrp, a number out of its range, no value) is
// refused, naming the table and the field. Nothing with no row.
std::optional<GlobalSettingsRow> ReadGlobalSettingsRow(clsDBEngine& db);
// Copies a row into the session; with no row the session keeps its values.
void ApplyGlobalSettings(const std::optional<GlobalSettingsRow>& row);
// Reads the first row and applies it. Returns true.
bool ReadGlobalSettings(clsDBEngine& db);
// Shows the Variation menu for good once a project of the database names a
// variation file. Returns true.
bool UpdateGlobalSettings(clsDBEngine& db);
