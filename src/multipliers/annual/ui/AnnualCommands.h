#pragma once
class MainForm;
// The Variation menu's year sequence group, year-type multiplier and
// annual multiplier entries.
void ConnectAnnualMultiplierCommands(MainForm& form);
