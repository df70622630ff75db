#pragma once
// Saving the project in memory into the open database in one transaction:
// the Project row, every model table in key order, the calculated
// attributes and the stored simulation output. Either all of it is written
// or, on any failure, nothing: the transaction is rolled back, gProjectID is
// put back and the failure is raised to the caller with its number, source
// and description. Runs without windows (batch, tests).

// isNew: a new Project row and PVT row (gProjectID gets the new key);
// otherwise the rows of gProjectID are rewritten, which fails when that
// Project row is no longer in the database. True once committed.
bool SaveProjectToDB(bool isNew);
