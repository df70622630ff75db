#pragma once
// Values between the database (DbValue) and the model (Variant, numbers,
// texts), in one place so the table savers and loaders convert alike.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/model/Variant.h"
#include "platform/sqlite_db.h"

// Integers and reals become numbers, texts texts; null and empty stay so.
Variant ToVariant(const DbValue& v);
// Whole numbers go to the database as integers, other numbers as reals.
DbValue ToDbValue(const Variant& v);

// A single-precision value as the database keeps it: the double nearest to
// its shortest decimal form of seven to nine significant digits that reads
// back as the same single (0.3f is stored as 0.3, not as 0.30000001192...;
// 1/3 as 0.33333334).
double SingleForDb(float v);

// The text of a field without blanks at either end; null reads as "".
std::string TrimmedText(const DbValue& v);

// The first n characters of a UTF-8 text (never cuts a character in two).
std::string LeftChars(const std::string& s, std::size_t n);
