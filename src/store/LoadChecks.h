#pragma once
// The stored rows of a project that the table loaders could not place in the
// model (a class, type or region key that names nothing, a number too large
// for the model), found before anything is read. The loaders join their
// rows to the rows they refer to, so without this a row that refers to
// nothing would silently be left out, and a later save would drop it. A
// row is the project's when any of its keys names a row of the project;
// every other key of it must then name one too. Each row must also take a
// place of its own in the model (one area limit per transition type, one
// diagram place per class...) that a save writes back: a second row in a
// taken place, or a row in a place the model lacks, would be lost the same
// way.
#include <cstdint>
#include <optional>

// Raises a refusal naming the project, the table, the row as the user knows
// it and the field of the first such row, and the place it shares. pvtID
// empty: the project names no pathway set, which is refused too.
void RefuseRowsTheLoadCannotPlace(int32_t projectID, std::optional<int32_t> pvtID);
