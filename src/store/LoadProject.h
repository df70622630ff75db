#pragma once
#include <string>
#include <vector>

// Loading the project gProjectID from the open database into memory: its
// Project row, every model table, a new project object with its calculated
// attributes, the files the project names, the multipliers and limits and
// the stored simulation output; then the status bar, status strip and the
// diagram's caption. Runs without windows (batch, tests).
//
// The caller sets gProjectID (and may set gProjectName). A project whose
// row, or whose current region, is not in the database loads nothing and
// shows nothing. A null where a number is expected leaves that setting as it
// was. Any other failure is raised with "Error opening the project." and a
// line break in front of its description, for the caller to show. gBulkLoad
// is set for the load and false again on every way out.
void LoadProjectFromDB();

// The stored values the last load found empty or out of range and replaced
// with a default (one line each, naming the table, the region where there is
// one, and the field). A project loaded with defaults differs from its rows.
const std::vector<std::string>& LoadDefaultsTaken();

// What the last load changed in what it read, so that the project opens
// whole: starts of the area-limit intervals stored falling by an earlier
// build, read in rising order with their limits. A line for each change,
// naming the project, table and field; empty when none. The project in
// memory then differs from its rows in what the next save stores.
std::string LoadChangesMade();
